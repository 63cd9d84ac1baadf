// Constant tables of the FM chip model, all built by rule.
#pragma once

#include <cstdint>

// Longest run of native samples made at once.
inline constexpr int fmMaxBlock = 64;

// One native sample of the noise register: 36 steps of new bit = bit 0 XOR
// bit 14 shifted in at bit 22, nine at a time (within nine steps every new
// bit still comes from the old register).
inline uint32_t FmNoiseSample(uint32_t n) {
    for (int i = 0; i < 4; ++i) {
        uint32_t fresh = (n ^ (n >> 14)) & 0x1FF;
        n = (n >> 9) | (fresh << 14);
    }
    return n;
}

// Attenuations from this one on have an amplitude of 0.
inline constexpr uint32_t fmLevelCap = 12 * 256;

struct FmTables {
    // Attenuation of a quarter sine wave in 1/256 of a halving.
    uint16_t logSine[256];
    // Per waveform and 10-bit phase: bit 15 = negative half, bits 0..14 the
    // attenuation (0x1000 = silent).
    uint16_t wave[8][1024];
    // Linear amplitude of the fractional part of an attenuation.
    uint16_t exponent[256];
    // The amplitude of a whole attenuation: exponent[a & 0xFF] >> (a >> 8),
    // for a up to fmLevelCap; every greater one leaves nothing (from 12
    // halvings on, the largest exponent is shifted out).
    uint16_t amplitude[fmLevelCap + 1];
    // Envelope shift by envelope-state toggle, envelope add value, envelope
    // timer low bits and rate index (rate_hi * 4 + rate_lo; fmRateOff for a
    // rate register of 0).
    uint8_t envShift[2][14][4][65];
    // The 23-bit noise register is linear in its bits: noiseJump[k][b] is
    // where bit b alone gets to after k native samples, and any register
    // after k samples is the XOR of those of its bits.
    uint32_t noiseJump[fmMaxBlock + 1][23];
};

inline constexpr int fmRateOff = 64;

extern const FmTables fmTables;

inline constexpr uint8_t fmMultTimes2[16] = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20, 24, 24, 30, 30};
inline constexpr uint8_t fmKeyScaleRom[16] = {0, 32, 40, 45, 48, 51, 53, 55, 56, 58, 59, 60, 61, 62, 63, 64};
inline constexpr uint8_t fmKeyScaleShift[4] = {8, 1, 2, 0};
// Envelope increment steps by rate_lo and the envelope timer's low bits.
inline constexpr uint8_t fmEnvStep[4][4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 1, 0}, {1, 1, 1, 0}};
// First slot of each channel; its carrier is that slot + 3.
inline constexpr uint8_t fmChannelSlot[18] = {0, 1, 2, 6, 7, 8, 12, 13, 14, 18, 19, 20, 24, 25, 26, 30, 31, 32};
inline constexpr uint16_t fmSilent = 0x1000;
