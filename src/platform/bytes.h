// A bounded view of bytes held elsewhere: a pointer and the number of bytes
// that may be read from it.
#pragma once

#include <cstddef>
#include <cstdint>

struct ByteView {
    const uint8_t* data;
    size_t size;
};
