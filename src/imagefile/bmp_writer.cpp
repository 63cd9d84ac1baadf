/*
 * Builds a whole BMP file in memory: a file header, an info header, 256 palette entries and the
 * pixel rows, appended in that order to one byte vector. The sizes are worked out before the first
 * byte goes out, since the headers already state the total size and the pixel offset.
 */
#include "imagefile/bmp_writer.h"

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    // Low byte first, so 0x1234 goes out as 0x34, 0x12.
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

constexpr uint32_t fileHeaderBytes = 14, infoHeaderBytes = 40, paletteBytes = 256 * 4;
constexpr int maxSide = 1 << 15;

}  // namespace

std::vector<uint8_t> EncodeBmp8(int width, int height, const uint8_t* pixels, size_t pitch,
                                const uint8_t (*palette)[3]) {
    // A pitch below the width would make rows overlap in the source, so it is refused too.
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide || !pixels || !palette ||
        pitch < static_cast<size_t>(width))
        return {};
    // Rows are stored bottom up, each padded to four bytes.
    const uint32_t rowBytes = (static_cast<uint32_t>(width) + 3u) & ~3u;
    // Width 5 gives rowBytes 8. At the largest size, 32768 x 32768, this is 2^30, so adding
    // dataOffset still fits 32 bits.
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height);
    const uint32_t dataOffset = fileHeaderBytes + infoHeaderBytes + paletteBytes;
    std::vector<uint8_t> out;
    out.reserve(dataOffset + imageBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, dataOffset + imageBytes);
    Put32(out, 0);
    Put32(out, dataOffset);
    Put32(out, infoHeaderBytes);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);   // planes
    Put16(out, 8);   // bits per pixel
    Put32(out, 0);   // no compression
    Put32(out, imageBytes);
    Put32(out, 2835);  // 72 dots per inch
    Put32(out, 2835);
    Put32(out, 256);  // colours used
    Put32(out, 0);
    for (int i = 0; i < 256; ++i) {
        // BMP palette entries are blue, green, red and a zero byte, the reverse of the caller's
        // order.
        out.push_back(palette[i][2]);
        out.push_back(palette[i][1]);
        out.push_back(palette[i][0]);
        out.push_back(0);
    }
    for (int y = height - 1; y >= 0; --y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * pitch;
        out.insert(out.end(), row, row + width);
        out.insert(out.end(), rowBytes - static_cast<uint32_t>(width), 0);
    }
    return out;
}
