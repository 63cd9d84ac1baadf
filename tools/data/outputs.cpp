/*
 * Builds WAV and PNG files in memory and hands the finished bytes to SYS_ReplaceFile, which does
 * the writing. WavFile just returns its bytes, while WriteIndexedPng encodes and then goes through
 * WriteBytes. The Write functions report failure as false without a message, so the caller has to
 * word one. JsonString and Progress touch no files: one quotes text, the other talks to the
 * terminal.
 */
#include "data/outputs.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "imagefile/png_writer.h"
#include "platform/safe_file.h"

namespace data {

// Stereo 16-bit sound has a blockAlign of 4, so 100 frames make 400 data bytes, a RIFF size of 436
// and a file of 444 bytes.
std::vector<uint8_t> WavFile(int channels, int rate, int bits, const void* samples, size_t frames) {
    const uint32_t blockAlign = static_cast<uint32_t>(channels * bits / 8);
    const uint32_t dataBytes = static_cast<uint32_t>(frames * blockAlign);
    std::vector<uint8_t> out(44 + size_t{dataBytes});
    size_t at = 0;
    // Stores the low byte first, as WAV requires, whatever the byte order of the host.
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out[at++] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto tag = [&](const char* t) {
        std::memcpy(&out[at], t, 4);
        at += 4;
    };
    tag("RIFF");
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(static_cast<uint32_t>(channels), 2);
    put(static_cast<uint32_t>(rate), 4);
    put(static_cast<uint32_t>(rate) * blockAlign, 4);
    put(blockAlign, 2);
    put(static_cast<uint32_t>(bits), 2);
    tag("data");
    put(dataBytes, 4);
    // Samples go in as they lie in memory, so 16-bit ones need a little-endian host. The test
    // keeps a null pointer from an empty vector away from memcpy.
    if (dataBytes) std::memcpy(out.data() + at, samples, dataBytes);
    return out;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    return SYS_ReplaceFile(path, bytes).ok;
}

bool WriteText(const std::string& path, const std::string& text) {
    return SYS_ReplaceFile(path, ByteView(reinterpret_cast<const uint8_t*>(text.data()), text.size())).ok;
}

bool WriteIndexedPng(const std::string& path, const IndexedImage& image, bool withAlpha) {
    std::vector<uint8_t> rgba(image.pixels.size() * 4);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        PaletteRgb(image.pixels[i], &rgba[i * 4]);
        rgba[i * 4 + 3] = (!withAlpha || image.opaque[i]) ? 255 : 0;
        // Clears the colour under transparent pixels, so that the file doesn't carry palette
        // colours nobody can see.
        if (withAlpha && !image.opaque[i]) rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 0;
    }
    if (withAlpha) return WriteBytes(path, EncodePngRgba(image.width, image.height, rgba.data()));
    std::vector<uint8_t> rgb(image.pixels.size() * 3);
    for (size_t i = 0; i < image.pixels.size(); ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
    return WriteBytes(path, EncodePng(image.width, image.height, rgb.data()));
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

Progress::Progress(const std::string& what, int total)
    : what_(what), total_(total), shown_(isatty(STDERR_FILENO) != 0) {}

void Progress::Step(int n) {
    if (!shown_) return;
    std::fprintf(stderr, "\r%s %d/%d ", what_.c_str(), n, total_);
    std::fflush(stderr);
}

Progress::~Progress() {
    // The 12 spaces wipe what is left of a longer counter such as "120/400".
    if (shown_) std::fprintf(stderr, "\r%s done%*s\n", what_.c_str(), 12, "");
}

}  // namespace data
