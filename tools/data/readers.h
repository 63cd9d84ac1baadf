// Readers of the files people edit and hand back to the build verb: WAV
// sound, JSON text and PNG images mapped to the palette. Every one of them
// takes untrusted bytes: reads are bounded by the bytes given, sizes are
// capped, and what is wrong comes back as a message instead of a crash.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/decode.h"
#include "platform/bytes.h"

namespace data {

// Reads a whole file of at most maxBytes; false with a message otherwise.
bool ReadWholeFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>* out, std::string* problem);

// ---- WAV -------------------------------------------------------------------

// A sound as its file holds it, mixed down to one channel.
struct WavSound {
    int rate = 0;
    int channels = 0;
    int bits = 0;      // per sample: 8, 16, 24 or 32
    bool floating = false;
    std::vector<float> mono;  // -1 .. 1
    // The file's own bytes when it is 8-bit unsigned mono, so that a sound
    // at the digitized rate goes back sample for sample.
    std::vector<uint8_t> unsigned8;
};
// PCM of 8, 16, 24 or 32 bits, or 32-bit float, 1 to 8 channels, any rate
// from 1000 to 384000 Hz, plain or in the extensible format.
bool ReadWav(ByteView bytes, WavSound* out, std::string* problem);
// The sound at `rate` as unsigned 8-bit samples: its own bytes when it is
// already 8-bit mono at that rate, else filtered and resampled.
std::vector<uint8_t> ToUnsigned8(const WavSound& sound, int rate);

// ---- JSON ------------------------------------------------------------------

struct Json {
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    double number = 0;
    std::string text;  // a string's bytes (escapes below U+0100 as single bytes)
    std::vector<Json> items;
    // An object's members: keys[i] names values[i].
    std::vector<std::string> keys;
    std::vector<Json> values;

    // A member of an object, or null when there is none or this is no object.
    const Json* Get(std::string_view key) const;
    // A number that is a whole number from lo to hi.
    bool IsWhole(long lo, long hi) const;
};
// The whole text as one value; a message with the line of the fault
// otherwise. Nesting deeper than 64 and texts beyond 64 MiB are refused.
bool ParseJson(std::string_view text, Json* out, std::string* problem);

// ---- PNG to palette ----------------------------------------------------------

// An image read from a PNG file of any colour type and mapped to the
// edition's palette.
struct PaletteImage {
    int width = 0;
    int height = 0;
    IndexedImage image;  // pixels and coverage (alpha below half: uncovered)
    int inexact = 0;     // pixels whose colour is no palette entry
};
// Maps every pixel to the palette: an exact colour to its entry (the entry
// of `hint` at that pixel when hint has the same size and that entry's
// colour matches, since a palette may hold one colour twice), any other to
// the nearest entry.
bool DecodePngToPalette(ByteView bytes, const IndexedImage* hint, PaletteImage* out, std::string* problem);

}  // namespace data
