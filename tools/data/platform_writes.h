// The data tool's one way to write a file: complete or not at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace data {
bool WriteFileSafely(const std::string& path, const uint8_t* bytes, size_t size);
}
