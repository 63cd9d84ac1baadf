// A small BMP writer for 8-bit pictures with their palette: the format the
// screenshots are saved in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The BMP file of a w x h picture of palette indexes (rows top to bottom,
// `pitch` bytes apart) with 256 palette entries of red, green, blue. Empty
// when the size is not positive or too large.
std::vector<uint8_t> EncodeBmp8(int width, int height, const uint8_t* pixels, size_t pitch,
                                const uint8_t (*palette)[3]);
