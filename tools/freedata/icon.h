// The program's icon: a figure of the free data set drawn by the same
// painter as its sprites, on a dark tile.
#pragma once

#include <string>

// Writes a size x size PNG (size a multiple of 64) and returns "" or what
// went wrong.
std::string WriteIcon(const std::string& path, int size);
