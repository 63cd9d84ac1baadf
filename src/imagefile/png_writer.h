// PNG files through libpng: screenshots of the frame buffer, the generator's
// contact sheets and the data tool's exports are written here, and tests read
// them back. Every image is 8 bits a channel, not interlaced, and carries no
// time stamp, so the same pixels always give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The PNG file for a w x h image of rgb (3 bytes a pixel, rows top to
// bottom, no padding). Empty when the size is not positive or too large.
std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* rgb);
// The same with an alpha channel (4 bytes a pixel).
std::vector<uint8_t> EncodePngRgba(int width, int height, const uint8_t* rgba);

// Writes the file through a temporary that replaces path only when complete.
// Returns false when anything fails.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgb);
bool WritePngRgba(const std::string& path, int width, int height, const uint8_t* rgba);

// A decoded PNG as 4 bytes a pixel (RGBA), rows top to bottom.
struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};
// Decodes any PNG libpng reads; false (and an empty image) on damaged or
// unreadable data.
bool DecodePng(const uint8_t* data, size_t size, PngImage* out);
bool ReadPng(const std::string& path, PngImage* out);
