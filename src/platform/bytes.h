// Bytes as they come from and go to files: a bounded view of loaded data and
// the little-endian field readers and writers every format uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// A chunk, page or file as it was loaded: the bytes and how many there are.
// Readers check offsets against size, never against a length some table
// claims.
struct ByteView {
    const uint8_t* data = nullptr;
    size_t size = 0;

    ByteView() = default;
    ByteView(const uint8_t* bytes, size_t count) : data(bytes), size(count) {}
    ByteView(const std::vector<uint8_t>& bytes) : data(bytes.data()), size(bytes.size()) {}
    ByteView(std::span<const uint8_t> bytes) : data(bytes.data()), size(bytes.size()) {}

    bool empty() const { return size == 0; }
    // Whether count bytes starting at offset lie inside the view.
    bool Holds(size_t offset, size_t count) const {
        return offset <= size && count <= size - offset;
    }
    // The part from offset on, at most count bytes; empty when offset is
    // past the end.
    ByteView Sub(size_t offset, size_t count = SIZE_MAX) const {
        if (offset >= size) return {};
        const size_t left = size - offset;
        return {data + offset, count < left ? count : left};
    }
};

// Readers of unaligned little-endian fields. The caller has checked that the
// bytes are there.
inline uint16_t ReadLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t ReadLE24(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16;
}
inline uint32_t ReadLE32(const uint8_t* p) {
    return ReadLE24(p) | static_cast<uint32_t>(p[3]) << 24;
}
inline int16_t ReadLE16s(const uint8_t* p) { return static_cast<int16_t>(ReadLE16(p)); }
inline int32_t ReadLE32s(const uint8_t* p) { return static_cast<int32_t>(ReadLE32(p)); }

// Writers into a buffer that has room for the field.
inline void PutLE16(uint8_t* p, uint16_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}
inline void PutLE32(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Appenders for building a file field by field.
inline void AppendLE8(std::vector<uint8_t>& out, uint8_t value) { out.push_back(value); }
inline void AppendLE16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}
inline void AppendLE24(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 3; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
inline void AppendLE32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
inline void AppendLE32s(std::vector<uint8_t>& out, int32_t value) {
    AppendLE32(out, static_cast<uint32_t>(value));
}
