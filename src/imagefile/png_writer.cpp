// PNG encoding and decoding with libpng, in memory.
#include "imagefile/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/safe_file.h"

namespace {

// libpng reports errors by longjmp; warnings are of no use to the callers.
void IgnoreWarning(png_structp, png_const_charp) {}
// A damaged file is the caller's to report: the error only unwinds, without
// libpng's own line on standard error.
[[noreturn]] void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// The io pointer is the vector that Encode gave to png_set_write_fn, so the file grows in memory
// in the order libpng emits it.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// Given a null flush callback, libpng would use its default, which treats the io pointer as a
// FILE*; here it is a vector.
void NoFlush(png_structp) {}

std::vector<uint8_t> Encode(int width, int height, const uint8_t* pixels, int channels) {
    if (!pixels || width <= 0 || height <= 0) return {};
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
    // The test is strict: 16384 x 16384 pixels of 4 bytes are exactly 1 GiB and pass, one more row
    // is refused.
    if (rowBytes * static_cast<size_t>(height) > (size_t{1} << 30)) return {};

    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, IgnoreWarning);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    // An error in any libpng call below lands here a second time, with setjmp returning nonzero.
    // The structs are then freed and the bytes gathered so far are dropped, so a caller gets a
    // whole file or an empty vector.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return {};
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    // Rows follow each other without padding: in an RGB picture 10 pixels wide, row 2 starts at
    // byte 60.
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(pixels + static_cast<size_t>(y) * rowBytes));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// An empty vector is how Encode reports failure; stopping on it keeps a failed encoding from
// replacing the file at path.
bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
    return !bytes.empty() && SYS_ReplaceFile(path, bytes).ok;
}

// A read position in the caller's bytes, which it does not own. at never passes size.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    // Comparing with what is left, rather than adding length to at, cannot overflow. png_error
    // does not return; it jumps to the setjmp of the read half that is running.
    if (length > r->size - r->at) png_error(png, "truncated");
    std::memcpy(out, r->data + r->at, length);
    r->at += length;
}

}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* rgb) {
    return Encode(width, height, rgb, 3);
}

std::vector<uint8_t> EncodePngRgba(int width, int height, const uint8_t* rgba) {
    return Encode(width, height, rgba, 4);
}

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgb) {
    return WriteWhole(path, EncodePng(width, height, rgb));
}

bool WritePngRgba(const std::string& path, int width, int height, const uint8_t* rgba) {
    return WriteWhole(path, EncodePngRgba(width, height, rgba));
}

namespace {

// The two halves of a read, each with a setjmp of its own. libpng reports a
// damaged file by jumping back to that setjmp, so these functions hold no
// object that needs destroying (a jump would skip it); what they learn goes
// out through the pointers.
bool ReadPngHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height,
                   size_t* rowBytes) {
    if (setjmp(png_jmpbuf(png))) return false;
    // Refuse images whose pixels alone would pass 1 GiB.
    png_set_user_limits(png, 16384, 16384);
    png_read_info(png, info);
    // Together these conversions bring every colour type to 8-bit RGBA: palettes and low-bit greys
    // are expanded, 16-bit channels cut to 8, grey copied to three channels, and an opaque alpha
    // added where the file has none.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // The row size read below is that of the converted pixels only after this call, so it has to
    // follow all the conversions.
    png_read_update_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    *rowBytes = png_get_rowbytes(png, info);
    return true;
}

// Needs one pointer for each row, each to a full converted row. Reading on to the end chunk makes
// a file that breaks off after its pixels fail as well.
bool ReadPngRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, PngImage* out) {
    *out = {};
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, IgnoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Starts at 0 although the signature has been checked, because libpng reads those 8 bytes
    // again itself.
    Reader reader{data, size, 0};
    png_set_read_fn(png, &reader, ReadBytes);
    png_uint_32 width = 0, height = 0;
    size_t rowBytes = 0;
    // The buffer below is handed out as 4 bytes a pixel, so any other row size is refused before
    // anything is allocated.
    bool ok = ReadPngHeader(png, info, &width, &height, &rowBytes) && width > 0 && height > 0 &&
              rowBytes == size_t{width} * 4;
    PngImage image;
    std::vector<png_bytep> rows;
    if (ok) {
        image.width = static_cast<int>(width);
        image.height = static_cast<int>(height);
        image.rgba.resize(rowBytes * height);
        rows.resize(height);
        // These pointers lead into image.rgba, which must not be resized until the rows are read.
        for (size_t y = 0; y < height; ++y) rows[y] = image.rgba.data() + rowBytes * y;
        ok = ReadPngRows(png, rows.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return false;
    *out = std::move(image);
    return true;
}

bool ReadPng(const std::string& path, PngImage* out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return DecodePng(bytes.data(), bytes.size(), out);
}
