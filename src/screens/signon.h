// The built-in sign-on pictures: 320x200 palette indexes in row order.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> BuildSignOnPicture(bool secondGame);
