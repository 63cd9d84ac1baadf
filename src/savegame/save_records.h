// The byte images of the records a saved game holds, and little-endian
// access to a buffer being written or read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "actors/actors.h"
#include "doors/doors.h"
#include "level/level_state.h"

namespace saverec {

inline constexpr size_t progressBytes = 71;
inline constexpr size_t tallyBytes = 16;
inline constexpr size_t actorBytes = 85;
inline constexpr size_t staticBytes = 17;
inline constexpr size_t doorBytes = 10;
inline constexpr size_t gridCells = 64 * 64;

// Appends little-endian numbers.
struct Writer {
    std::vector<uint8_t>& out;
    void U8(uint8_t v) { out.push_back(v); }
    void U16(uint16_t v) {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    void U64(uint64_t v) {
        U32(static_cast<uint32_t>(v));
        U32(static_cast<uint32_t>(v >> 32));
    }
    void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void Zeros(size_t n) { out.insert(out.end(), n, 0); }
    size_t Size() const { return out.size(); }
};

// Reads little-endian numbers from a bounded view. A read past the end
// gives zero and marks the reader as short; every later read is short too.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool shortRead = false;

    bool Has(size_t n) const { return !shortRead && n <= size - at; }
    uint8_t U8() {
        if (!Has(1)) {
            shortRead = true;
            return 0;
        }
        return data[at++];
    }
    uint16_t U16() {
        const uint16_t lo = U8();
        return static_cast<uint16_t>(lo | (U8() << 8));
    }
    uint32_t U32() {
        const uint32_t lo = U16();
        return lo | (static_cast<uint32_t>(U16()) << 16);
    }
    uint64_t U64() {
        const uint64_t lo = U32();
        return lo | (static_cast<uint64_t>(U32()) << 32);
    }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    // The next n bytes, or null (and short) when fewer are left.
    const uint8_t* Take(size_t n) {
        if (!Has(n)) {
            shortRead = true;
            return nullptr;
        }
        const uint8_t* p = data + at;
        at += n;
        return p;
    }
};

void WriteProgress(Writer& w, const GameProgress& g);
GameProgress ReadProgress(Reader& r);

// The actor record with its state already turned into the stored number;
// the list links are stored as zeros.
void WriteActor(Writer& w, const ActorObj& a, int64_t storedState);
// The record's fields, links null and state null; the stored state number
// is returned separately.
ActorObj ReadActor(Reader& r, uint64_t* storedState);

// The static with its sprite and seenTiles reference already converted.
void WriteStatic(Writer& w, const StaticObj& s, int16_t storedSprite, uint64_t seenOffset);
// The fields as stored; seenCell null.
StaticObj ReadStatic(Reader& r, uint64_t* seenOffset);

void WriteDoor(Writer& w, const DoorObj& d);
DoorObj ReadDoor(Reader& r);

}  // namespace saverec
