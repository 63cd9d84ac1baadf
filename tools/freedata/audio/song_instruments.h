// The songs' instruments: two-operator FM patches grouped by the part they
// play (leads, struck leads, basses, pads, arpeggios). Each is written out
// field by field so that it reads as what it sounds like.
#pragma once

#include <cstdint>

namespace song_instruments {

// One operator: frequency multiplier field (0 is one half, 1..10 as they
// are, 12 and 15), total level (0 loudest, 0.75 dB a step), attack, decay,
// sustain level and release rates, waveform, and whether the level holds
// while the key is down (off: the note dies away by itself).
struct Op {
    int mult, level, attack, decay, sustain, release;
    int wave = 0;
    bool holds = true;
    bool vibrato = false;
    bool tremolo = false;
};

// Register bytes of a two-operator instrument: modulator and carrier bytes
// for 0x20, 0x40, 0x60, 0x80 and 0xE0, then the feedback/connection byte
// of 0xC0.
struct Patch {
    uint8_t m20, c20, m40, c40, m60, c60, m80, c80, mE0, cE0, c0;
    bool operator==(const Patch&) const = default;
};

constexpr uint8_t Reg20(const Op& o) {
    return static_cast<uint8_t>((o.tremolo ? 0x80 : 0) | (o.vibrato ? 0x40 : 0) | (o.holds ? 0x20 : 0) |
                                (o.mult & 0x0F));
}
constexpr Patch Make(const Op& m, const Op& c, int feedback, bool additive = false) {
    return Patch{Reg20(m),
                 Reg20(c),
                 static_cast<uint8_t>(m.level & 0x3F),
                 static_cast<uint8_t>(c.level & 0x3F),
                 static_cast<uint8_t>((m.attack << 4) | m.decay),
                 static_cast<uint8_t>((c.attack << 4) | c.decay),
                 static_cast<uint8_t>((m.sustain << 4) | m.release),
                 static_cast<uint8_t>((c.sustain << 4) | c.release),
                 static_cast<uint8_t>(m.wave & 3),
                 static_cast<uint8_t>(c.wave & 3),
                 static_cast<uint8_t>(((feedback & 7) << 1) | (additive ? 1 : 0))};
}

// Held leads: the modulator's level sets the brightness, its attack the
// swell, feedback the buzz.
constexpr Patch reed = Make({1, 25, 15, 3, 2, 6, 1}, {1, 0, 13, 3, 2, 6}, 5);
constexpr Patch bright = Make({2, 20, 15, 2, 1, 5}, {1, 0, 15, 2, 1, 5}, 4);
constexpr Patch flute = Make({1, 42, 8, 5, 4, 5, 0, true, true}, {1, 0, 7, 4, 1, 5, 0, true, true}, 7);
constexpr Patch brass = Make({1, 22, 7, 3, 1, 5}, {1, 0, 7, 3, 1, 5}, 6);
constexpr Patch clarinet = Make({2, 27, 14, 3, 1, 6}, {1, 0, 13, 3, 1, 6}, 3);
constexpr Patch oboe = Make({1, 18, 15, 4, 2, 6, 1}, {2, 0, 13, 3, 2, 6}, 3);
constexpr Patch ocarina = Make({1, 50, 10, 4, 2, 5, 0, true, true}, {1, 0, 10, 4, 2, 5, 0, true, true}, 0);
constexpr Patch violin = Make({1, 24, 6, 3, 2, 6, 0, true, true}, {1, 0, 6, 2, 1, 6, 0, true, true}, 6);
constexpr Patch fuzzLead = Make({1, 10, 15, 2, 1, 6, 1}, {1, 0, 15, 2, 1, 6, 1}, 7);
constexpr Patch sawLead = Make({1, 14, 15, 1, 0, 6}, {1, 0, 15, 1, 0, 6}, 7);
constexpr Patch mutedHorn = Make({1, 20, 12, 6, 5, 6}, {1, 0, 11, 2, 1, 6}, 5);
constexpr Patch organLead = Make({2, 6, 15, 0, 0, 6}, {1, 0, 15, 0, 0, 6}, 3, true);
constexpr Patch horn = Make({1, 30, 6, 3, 2, 5}, {1, 0, 5, 3, 1, 5}, 2);
constexpr Patch choirLead = Make({2, 36, 5, 3, 2, 5, 0, true, true}, {1, 0, 4, 3, 1, 5, 0, true, true, true}, 3);
constexpr Patch pulseLead = Make({1, 16, 15, 2, 1, 6, 3}, {1, 0, 15, 2, 1, 6}, 4);
// Struck leads: the carrier dies away while the key is held.
constexpr Patch vibes = Make({4, 30, 15, 6, 15, 5, 0, false}, {1, 0, 15, 3, 15, 5, 0, false, false, true}, 0);
constexpr Patch keys = Make({1, 28, 15, 5, 8, 6, 0, false}, {1, 0, 15, 3, 15, 5, 0, false}, 2);
constexpr Patch harpsichord = Make({3, 20, 15, 5, 6, 7, 0, false}, {1, 0, 15, 4, 15, 6, 0, false}, 5);
constexpr Patch marimba = Make({4, 28, 15, 8, 15, 8, 0, false}, {1, 0, 15, 6, 15, 7, 0, false}, 0);
constexpr Patch bell = Make({7, 34, 15, 4, 7, 5, 0, false}, {2, 0, 15, 2, 15, 5, 0, false}, 0);
constexpr Patch banjo = Make({3, 18, 15, 7, 15, 7, 0, false}, {1, 0, 15, 5, 15, 6, 0, false}, 4);
// Basses.
constexpr Patch pickedBass = Make({1, 18, 15, 5, 5, 10, 0, false}, {1, 0, 15, 4, 4, 8}, 6);
constexpr Patch synthBass = Make({1, 14, 15, 4, 3, 6}, {1, 0, 15, 4, 3, 8}, 5);
constexpr Patch fingerBass = Make({0, 26, 15, 3, 4, 8}, {1, 0, 15, 3, 3, 8}, 3);
constexpr Patch slapBass = Make({2, 16, 15, 8, 8, 9, 0, false}, {1, 0, 15, 6, 6, 8}, 4);
constexpr Patch fretless = Make({1, 38, 12, 3, 2, 6, 0, true, true}, {1, 0, 11, 3, 2, 6}, 1);
constexpr Patch tuba = Make({1, 26, 8, 3, 2, 6}, {1, 0, 8, 3, 2, 6}, 5);
constexpr Patch acidBass = Make({1, 12, 15, 6, 9, 7, 1, false}, {1, 0, 15, 2, 1, 8}, 7);
constexpr Patch subBass = Make({2, 40, 15, 3, 3, 8}, {1, 0, 15, 2, 2, 8}, 0, true);
// Pads: slow attacks, held.
constexpr Patch strings = Make({1, 28, 6, 4, 1, 5, 0, true, true}, {1, 0, 5, 2, 1, 5, 0, true, true}, 6);
constexpr Patch organ = Make({2, 6, 15, 0, 0, 5}, {1, 0, 15, 0, 0, 5}, 1, true);
constexpr Patch choir = Make({2, 38, 4, 3, 2, 5, 0, true, true}, {1, 0, 3, 3, 1, 4, 0, true, true}, 2);
constexpr Patch warmPad = Make({1, 44, 5, 3, 2, 4}, {1, 0, 4, 2, 1, 4}, 1);
constexpr Patch glassPad = Make({3, 34, 6, 4, 3, 4}, {1, 0, 5, 3, 2, 4, 0, true, false, true}, 0);
constexpr Patch brassPad = Make({1, 26, 5, 3, 2, 5}, {1, 0, 5, 3, 1, 5}, 5);
constexpr Patch reedOrgan = Make({3, 10, 15, 0, 0, 5}, {1, 0, 15, 0, 0, 5}, 4, true);
constexpr Patch drone = Make({0, 30, 4, 2, 1, 4}, {1, 0, 3, 2, 1, 4}, 4);
// Arpeggios and plucks.
constexpr Patch pluck = Make({1, 32, 15, 6, 8, 8, 0, false}, {1, 0, 15, 6, 15, 6, 0, false}, 3);
constexpr Patch glass = Make({3, 36, 15, 5, 15, 5, 0, false}, {1, 0, 15, 5, 15, 5, 0, false}, 1);
constexpr Patch musicBox = Make({10, 36, 15, 6, 15, 6, 0, false}, {2, 0, 15, 5, 15, 5, 0, false}, 0);
constexpr Patch celesta = Make({4, 40, 15, 5, 15, 6, 0, false}, {2, 0, 15, 4, 15, 5, 0, false}, 0);
constexpr Patch harp = Make({2, 34, 15, 5, 15, 6, 0, false}, {1, 0, 15, 5, 15, 5, 0, false}, 2);
constexpr Patch koto = Make({5, 26, 15, 7, 15, 7, 0, false}, {1, 0, 15, 5, 15, 6, 0, false}, 4);
constexpr Patch steelDrum = Make({5, 30, 15, 6, 15, 6, 0, false}, {2, 0, 15, 5, 15, 6, 0, false}, 1);
constexpr Patch clav = Make({1, 10, 15, 8, 15, 8, 1, false}, {1, 0, 15, 7, 15, 7, 0, false}, 6);

}  // namespace song_instruments
