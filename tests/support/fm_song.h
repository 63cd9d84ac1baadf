// A register stream that plays like a song on the FM chip: nine melodic
// voices with distinct instruments, or six voices and the five drums of
// rhythm mode. Shared by the chip's tests and its benchmark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fmchip/fmchip.h"

struct FmSongEvent {
    uint32_t frame;  // output frame at which the write is queued
    uint16_t reg;
    uint8_t value;
};

inline std::vector<FmSongEvent> FmTestSong(bool rhythm, uint32_t seconds, uint32_t rate) {
    static constexpr uint8_t slotOffset[9] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};
    // Per instrument: characteristics, levels, attack/decay, sustain/release
    // for modulator and carrier, then feedback/connection and waveforms.
    static constexpr uint8_t patches[4][11] = {
        {0x21, 0x21, 0x1A, 0x00, 0xF3, 0xF2, 0x44, 0x45, 0x0C, 0x00, 0x00},  // organ-like
        {0xE1, 0x61, 0x23, 0x03, 0xD5, 0xA4, 0x34, 0x26, 0x0A, 0x01, 0x00},  // strings with vibrato
        {0x01, 0x11, 0x4F, 0x00, 0xF1, 0xD2, 0x53, 0x74, 0x06, 0x00, 0x02},  // plucked bass
        {0x02, 0x01, 0x29, 0x05, 0xF8, 0xF6, 0x75, 0x86, 0x01, 0x03, 0x01},  // bell, AM
    };
    static constexpr uint16_t scale[8] = {0x157, 0x182, 0x1B0, 0x202, 0x241, 0x287, 0x2AE, 0x157};
    std::vector<FmSongEvent> ev;
    auto w = [&](uint32_t frame, uint16_t reg, uint8_t value) { ev.push_back({frame, reg, value}); };
    w(0, 0x01, 0x20);
    w(0, 0xBD, static_cast<uint8_t>(0xC0 | (rhythm ? 0x20 : 0)));
    int voices = rhythm ? 6 : 9;
    for (int ch = 0; ch < 9; ++ch) {
        const uint8_t* p = patches[ch % 4];
        uint8_t off = slotOffset[ch];
        w(0, static_cast<uint16_t>(0x20 + off), p[0]);
        w(0, static_cast<uint16_t>(0x23 + off), p[1]);
        w(0, static_cast<uint16_t>(0x40 + off), p[2]);
        w(0, static_cast<uint16_t>(0x43 + off), p[3]);
        w(0, static_cast<uint16_t>(0x60 + off), p[4]);
        w(0, static_cast<uint16_t>(0x63 + off), p[5]);
        w(0, static_cast<uint16_t>(0x80 + off), p[6]);
        w(0, static_cast<uint16_t>(0x83 + off), p[7]);
        w(0, static_cast<uint16_t>(0xC0 + ch), static_cast<uint8_t>(p[8] | p[9]));
        w(0, static_cast<uint16_t>(0xE0 + off), p[10]);
        w(0, static_cast<uint16_t>(0xE3 + off), 0);
    }
    if (rhythm) {
        w(0, 0xA6, 0x57);  // bass drum pitch
        w(0, 0xB6, 0x09);
        w(0, 0xA7, 0x03);  // hi-hat and snare
        w(0, 0xB7, 0x0A);
        w(0, 0xA8, 0x57);  // tom and cymbal
        w(0, 0xB8, 0x09);
    }
    // Eighth notes at 120 beats a minute; each voice has its own pattern.
    const uint32_t step = rate / 4;
    const uint32_t steps = seconds * 4;
    for (uint32_t n = 0; n < steps; ++n) {
        uint32_t frame = 1 + n * step;
        for (int ch = 0; ch < voices; ++ch) {
            if ((n + static_cast<uint32_t>(ch)) % static_cast<uint32_t>(1 + ch % 3) != 0) continue;
            uint16_t fnum = scale[(n * (ch + 1) + static_cast<uint32_t>(ch) * 3) % 8];
            int block = 2 + ch % 4;
            w(frame, static_cast<uint16_t>(0xB0 + ch), static_cast<uint8_t>((fnum >> 8) | (block << 2)));
            w(frame, static_cast<uint16_t>(0xA0 + ch), static_cast<uint8_t>(fnum & 0xFF));
            w(frame, static_cast<uint16_t>(0xB0 + ch), static_cast<uint8_t>(0x20 | (fnum >> 8) | (block << 2)));
        }
        if (rhythm) {
            static constexpr uint8_t drums[8] = {0x11, 0x01, 0x09, 0x01, 0x15, 0x03, 0x09, 0x05};
            w(frame, 0xBD, 0xC0 | 0x20);
            w(frame, 0xBD, static_cast<uint8_t>(0xC0 | 0x20 | drums[n % 8]));
        }
    }
    return ev;
}

// Renders `frames` stereo frames of the stream into `out` (2 values a
// frame), queueing each write at its frame as a sequencer would.
inline void FmPlaySong(FmChip& chip, const std::vector<FmSongEvent>& events, uint32_t frames, int16_t* out) {
    size_t next = 0;
    uint32_t at = 0;
    while (at < frames) {
        while (next < events.size() && events[next].frame <= at) {
            FmChip_QueueWrite(chip, events[next].reg, events[next].value);
            ++next;
        }
        uint32_t until = next < events.size() ? events[next].frame : frames;
        if (until > frames) until = frames;
        FmChip_Render(chip, out + 2 * size_t{at}, until - at);
        at = until;
    }
}
