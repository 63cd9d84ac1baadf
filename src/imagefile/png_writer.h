// A small PNG writer: 8-bit RGB, no interlace, the image data kept in
// stored (uncompressed) deflate blocks. Enough for screenshots of the frame
// buffer and contact sheets, with no outside library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The PNG file for a w x h image of rgb (3 bytes a pixel, rows top to
// bottom, no padding). Empty when the size is not positive or too large.
std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* rgb);

// Writes EncodePng's result to path through a temporary file that replaces
// it only when complete. Returns false when anything fails.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgb);

// The checksums PNG and zlib use, exposed for tests.
uint32_t PngCrc32(const uint8_t* data, size_t length, uint32_t crc = 0);
uint32_t PngAdler32(const uint8_t* data, size_t length, uint32_t adler = 1);
