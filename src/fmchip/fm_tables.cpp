/*
 * Fills the chip model's lookup tables once, during static initialisation. BuildTables computes
 * the log-sine and exponent rows first, because the waveform and amplitude tables are derived from
 * them. Waveforms are stored as attenuations with a sign bit, so volume can be added before the
 * exponent turns the sum into an amplitude.
 */
#include "fmchip/fm_tables.h"

#include <cmath>

namespace {

uint16_t SineWave(const uint16_t* logSine, int p, bool mayBeNegative) {
    // The second quarter reads the table backwards: phase 0x100 gives index 0xFF, 0x1FF gives 0.
    uint16_t value = (p & 0x100) ? logSine[~p & 0xFF] : logSine[p & 0xFF];
    bool negative = mayBeNegative && (p & 0x200);
    return static_cast<uint16_t>(value | (negative ? 0x8000 : 0));
}

uint16_t DoubleSpeedWave(const uint16_t* logSine, int p, bool mayBeNegative) {
    if (p & 0x200) return fmSilent;
    uint16_t value = (p & 0x80) ? logSine[((p ^ 0xFF) * 2) & 0xFF] : logSine[(p * 2) & 0xFF];
    bool negative = mayBeNegative && (p & 0x300) == 0x100;
    return static_cast<uint16_t>(value | (negative ? 0x8000 : 0));
}

uint16_t WaveEntry(const uint16_t* logSine, int wave, int p) {
    switch (wave) {
    case 0: return SineWave(logSine, p, true);
    case 1: return (p & 0x200) ? fmSilent : SineWave(logSine, p, false);
    case 2: return SineWave(logSine, p, false);
    case 3: return (p & 0x100) ? fmSilent : logSine[p & 0xFF];
    case 4: return DoubleSpeedWave(logSine, p, true);
    case 5: return DoubleSpeedWave(logSine, p, false);
    case 6: return (p & 0x200) ? 0x8000 : 0;
    default:
        // The falling half mirrors the rising one: phase 0x200 gives 0x8000 | 4088, 0x3FF gives
        // 0x8000.
        if (p & 0x200) return static_cast<uint16_t>(0x8000 | (((p & 0x1FF) ^ 0x1FF) * 8));
        return static_cast<uint16_t>(p * 8);
    }
}

int EnvelopeShift(int toggle, int add, int timerLo, int index) {
    // Without this exit, index 64 would split into hi 16, lo 0 and still step whenever toggle is
    // set.
    if (index == fmRateOff) return 0;
    int hi = index >> 2, lo = index & 3;
    if (hi < 12) {
        if (!toggle) return 0;
        // Slow rates step only at certain add values: index 22 (hi 5, lo 2) steps at add 7 and 8,
        // not at 9.
        switch (hi + add) {
        case 12: return 1;
        case 13: return (lo >> 1) & 1;
        case 14: return lo & 1;
        default: return 0;
        }
    }
    int shift = (hi & 3) + fmEnvStep[lo][timerLo];
    // The sum can reach 4 (hi 15 plus a step of 1), so it is capped at 3.
    if (shift & 4) shift = 3;
    if (shift == 0) shift = toggle;
    return shift;
}

FmTables BuildTables() {
    FmTables t{};
    const double pi = std::acos(-1.0);
    for (int i = 0; i < 256; ++i) {
        // The half-step offset keeps the sine above 0, where the logarithm is finite; entry 0
        // becomes 2137.
        t.logSine[i] = static_cast<uint16_t>(std::lround(-256.0 * std::log2(std::sin((i + 0.5) * pi / 512.0))));
        t.exponent[i] = static_cast<uint16_t>(2 * std::lround(1024.0 * std::exp2((255 - i) / 256.0)));
    }
    for (uint32_t a = 0; a <= fmLevelCap; ++a) t.amplitude[a] = static_cast<uint16_t>(t.exponent[a & 0xFF] >> (a >> 8));
    for (int toggle = 0; toggle < 2; ++toggle)
        for (int add = 0; add < 14; ++add)
            for (int lo = 0; lo < 4; ++lo)
                for (int i = 0; i <= fmRateOff; ++i)
                    t.envShift[toggle][add][lo][i] = static_cast<uint8_t>(EnvelopeShift(toggle, add, lo, i));
    for (int w = 0; w < 8; ++w)
        for (int p = 0; p < 1024; ++p) t.wave[w][p] = WaveEntry(t.logSine, w, p);
    for (int b = 0; b < 23; ++b) {
        uint32_t n = 1u << b;
        for (int k = 0; k <= fmMaxBlock; ++k) {
            // Stored before advancing, so row 0 leaves the register unchanged.
            t.noiseJump[k][b] = n;
            n = FmNoiseSample(n);
        }
    }
    return t;
}

}  // namespace

const FmTables fmTables = BuildTables();
