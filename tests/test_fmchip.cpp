// The FM chip model, checked against its own formulas (frequency, levels,
// rate tables, key scaling, low-frequency oscillators) and against measured
// properties of what it renders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fmchip/fmchip.h"
#include "support/fm_song.h"

namespace {

constexpr double nativeRate = 49716.0;

std::unique_ptr<FmChip> NewChip(uint32_t rate = 44100) {
    auto chip = std::make_unique<FmChip>();
    FmChip_Reset(*chip, rate);
    return chip;
}

void Write(FmChip& chip, uint16_t reg, uint8_t value) { FmChip_WriteRegister(chip, reg, value); }

// One sine operator on channel 0: the modulator never attacks and stays
// silent, the carrier attacks at once and holds its level.
struct Tone {
    uint16_t fnum = 0x200;
    int block = 4;
    int mult = 1;
    int totalLevel = 0;
    int ksl = 0;
    bool tremolo = false;
    bool vibrato = false;
    uint8_t depth = 0;  // register 0xBD: bit 7 deep tremolo, bit 6 deep vibrato
};

void PlayTone(FmChip& chip, const Tone& t) {
    Write(chip, 0xBD, t.depth);
    Write(chip, 0x20, 0x21);
    Write(chip, 0x60, 0x00);
    Write(chip, 0x23, static_cast<uint8_t>((t.tremolo ? 0x80 : 0) | (t.vibrato ? 0x40 : 0) | 0x20 | t.mult));
    Write(chip, 0x43, static_cast<uint8_t>(t.ksl << 6 | t.totalLevel));
    Write(chip, 0x63, 0xF0);
    Write(chip, 0x83, 0x00);
    Write(chip, 0xC0, 0x00);
    Write(chip, 0xA0, static_cast<uint8_t>(t.fnum & 0xFF));
    Write(chip, 0xB0, static_cast<uint8_t>(0x20 | t.block << 2 | t.fnum >> 8));
}

// Output A of `n` native samples.
std::vector<double> Native(FmChip& chip, size_t n) {
    std::vector<double> out(n);
    int16_t s[4];
    for (size_t i = 0; i < n; ++i) {
        FmChip_GenerateSample(chip, s);
        out[i] = s[0];
    }
    return out;
}

std::vector<double> Rendered(FmChip& chip, size_t frames, int channel = 0) {
    std::vector<int16_t> buf(frames * 2);
    FmChip_Render(chip, buf.data(), frames);
    std::vector<double> out(frames);
    for (size_t i = 0; i < frames; ++i) out[i] = buf[2 * i + channel];
    return out;
}

void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        double ang = -2 * std::acos(-1.0) / static_cast<double>(len);
        std::complex<double> wl(std::cos(ang), std::sin(ang));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (size_t k = 0; k < len / 2; ++k) {
                auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= wl;
            }
        }
    }
}

// Frequency of the strongest spectral peak: a Hann-windowed FFT of the first
// power-of-two samples, refined by a parabola through the log magnitudes.
double PeakFrequency(const std::vector<double>& x, double rate) {
    size_t n = 1;
    while (n * 2 <= x.size()) n *= 2;
    std::vector<std::complex<double>> a(n);
    const double pi = std::acos(-1.0);
    for (size_t i = 0; i < n; ++i) a[i] = x[i] * (0.5 - 0.5 * std::cos(2 * pi * static_cast<double>(i) / static_cast<double>(n)));
    Fft(a);
    size_t best = 1;
    for (size_t i = 1; i < n / 2; ++i)
        if (std::abs(a[i]) > std::abs(a[best])) best = i;
    double l = std::log(std::abs(a[best - 1])), c = std::log(std::abs(a[best])), r = std::log(std::abs(a[best + 1]));
    double offset = 0.5 * (l - r) / (l - 2 * c + r);
    return (static_cast<double>(best) + offset) * rate / static_cast<double>(n);
}

double Peak(const std::vector<double>& x, size_t from = 0, size_t to = SIZE_MAX) {
    double p = 0;
    for (size_t i = from; i < std::min(to, x.size()); ++i) p = std::max(p, std::abs(x[i]));
    return p;
}

double Db(double ratio) { return 20 * std::log10(ratio); }

// The chip's frequency formula: F-number x 49716 x 2^(block - 20) x multiple,
// multiple 0 meaning one half.
double ToneFrequency(const Tone& t) {
    static constexpr double multiple[16] = {0.5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 12, 12, 15, 15};
    return t.fnum * nativeRate * std::ldexp(1.0, t.block - 20) * multiple[t.mult];
}

TEST(FmChip, FullLevel) {
    auto chip = NewChip();
    // A sine at full level peaks at the first exponent entry.
    // A negative output is the one's complement of the positive one.
    PlayTone(*chip, {});
    auto x = Native(*chip, 200);
    EXPECT_EQ(*std::max_element(x.begin(), x.end()), 4084);
    EXPECT_EQ(*std::min_element(x.begin(), x.end()), -4085);
}

TEST(FmChip, SilentAfterReset) {
    auto chip = NewChip();
    auto left = Rendered(*chip, 4096, 0);
    auto chip2 = NewChip();
    auto right = Rendered(*chip2, 4096, 1);
    EXPECT_EQ(Peak(left), 0);
    EXPECT_EQ(Peak(right), 0);
}

TEST(FmChip, SineFrequencyAndLevel) {
    struct Case {
        Tone tone;
        double amplitude;  // 4084 x 2^(-total level / 8)
    };
    const Case cases[] = {
        {{.fnum = 0x200, .block = 4}, 4084},
        {{.fnum = 0x2AE, .block = 4}, 4084},
        {{.fnum = 0x158, .block = 5, .totalLevel = 8}, 2042},
        {{.fnum = 0x100, .block = 3, .mult = 2, .totalLevel = 16}, 1021},
        {{.fnum = 0x3FE, .block = 2, .mult = 0, .totalLevel = 4}, 4084 * 0.7071},
        {{.fnum = 0x120, .block = 6, .mult = 3, .totalLevel = 24}, 510.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fnum " << c.tone.fnum << " block " << c.tone.block << " mult " << c.tone.mult);
        auto chip = NewChip();
        PlayTone(*chip, c.tone);
        auto x = Native(*chip, 1 << 16);
        double expected = ToneFrequency(c.tone);
        EXPECT_NEAR(PeakFrequency(x, nativeRate), expected, expected * 2e-4);
        EXPECT_NEAR(Peak(x, 100), c.amplitude, c.amplitude * 0.01);
    }
}

TEST(FmChip, KeyScaleLevelPerOctave) {
    // Attenuation grows by 6, 3 or 1.5 dB an octave for the KSL fields 3, 1
    // and 2, and not at all for 0.
    const double perOctave[4] = {0, 3, 1.5, 6};
    for (int ksl = 0; ksl < 4; ++ksl) {
        SCOPED_TRACE(ksl);
        double peaks[2];
        for (int i = 0; i < 2; ++i) {
            auto chip = NewChip();
            PlayTone(*chip, {.fnum = 0x200, .block = 3 + i, .ksl = ksl});
            peaks[i] = Peak(Native(*chip, 4000), 100);
        }
        EXPECT_NEAR(Db(peaks[0] / peaks[1]), perOctave[ksl], 0.1);
    }
}

// Peak of each window of `width` samples.
std::vector<double> WindowPeaks(const std::vector<double>& x, size_t width) {
    std::vector<double> peaks;
    for (size_t i = 0; i + width <= x.size(); i += width) peaks.push_back(Peak(x, i, i + width));
    return peaks;
}

TEST(FmChip, TremoloDepth) {
    struct Case {
        uint8_t depth;
        double db;  // 26 or 6 steps of 0.1875 dB
    };
    for (Case c : {Case{0x80, 4.875}, Case{0x00, 1.125}}) {
        auto chip = NewChip();
        PlayTone(*chip, {.fnum = 0x200, .block = 6, .tremolo = true, .depth = c.depth});
        auto peaks = WindowPeaks(Native(*chip, 3 * 13440), 64);
        auto [lo, hi] = std::minmax_element(peaks.begin() + 4, peaks.end());
        EXPECT_NEAR(Db(*hi / *lo), c.db, 0.1) << int{c.depth};
        // The tone has 32 samples a cycle, so each window holds the same
        // phases and the tremolo's 210 steps of 64 samples show exactly.
        bool halfPeriod = true;
        for (size_t i = 4; i + 210 < peaks.size(); ++i) {
            ASSERT_EQ(peaks[i], peaks[i + 210]) << i;
            halfPeriod = halfPeriod && peaks[i] == peaks[i + 105];
        }
        EXPECT_FALSE(halfPeriod);
    }
    // Without the tremolo enable the level stays put.
    auto chip = NewChip();
    PlayTone(*chip, {.fnum = 0x200, .block = 6, .depth = 0x80});
    auto peaks = WindowPeaks(Native(*chip, 13440), 64);
    auto [lo, hi] = std::minmax_element(peaks.begin() + 4, peaks.end());
    EXPECT_EQ(*lo, *hi);
}

// Frequency from interpolated rising zero crossings in [from, to).
double CrossingFrequency(const std::vector<double>& x, size_t from, size_t to) {
    double first = -1, last = -1;
    int cycles = -1;
    for (size_t i = from + 1; i < to; ++i) {
        if (x[i - 1] < 0 && x[i] >= 0) {
            double t = static_cast<double>(i - 1) + (-x[i - 1]) / (x[i] - x[i - 1]);
            if (first < 0) first = t;
            last = t;
            ++cycles;
        }
    }
    return cycles * nativeRate / (last - first);
}

TEST(FmChip, VibratoDepthAndRate) {
    // F-number 0x200 gives a vibrato range of 4: positions 0..7 of the
    // 1024-sample vibrato steps shift it by 0, +1, +2, +1, 0, -1, -2, -1
    // (shallow) or twice that (deep).
    struct Case {
        uint8_t depth;
        int scale;
    };
    const int steps[8] = {0, 1, 2, 1, 0, -1, -2, -1};
    for (Case c : {Case{0x00, 1}, Case{0x40, 2}}) {
        auto chip = NewChip();
        PlayTone(*chip, {.fnum = 0x200, .block = 6, .vibrato = true, .depth = c.depth});
        auto x = Native(*chip, 8 * 1024 * 2);
        for (int pos = 0; pos < 16; ++pos) {
            size_t from = static_cast<size_t>(pos) * 1024 + 40, to = from + 960;
            double expected = (0x200 + steps[pos % 8] * c.scale) * nativeRate * std::ldexp(1.0, 6 - 20);
            EXPECT_NEAR(CrossingFrequency(x, from, to), expected, expected * 2e-4) << "depth " << c.scale << " position " << pos;
        }
    }
}

// Rates: rate = ks + register x 4, rate_hi = rate >> 2 (15 from 64 on),
// rate_lo = rate & 3. One envelope step takes 2^(13 - rate_hi) x 4 / (4 +
// rate_lo) samples on average for rate_hi up to 14; rate_hi 15 steps by 4
// every sample.
double StepsPerSample(int rate) {
    int hi = rate >= 64 ? 15 : rate >> 2, lo = rate & 3;
    if (hi == 15) return 4;
    return std::ldexp(1.0, hi - 13) * (4 + lo) / 4;
}

// Rate scaling: ksv = block x 2 + F-number bit 9, shifted right by 2 unless
// KSR is set.
int RateOf(int reg, int block, uint16_t fnum, bool ksr) {
    int ksv = block * 2 + ((fnum >> 9) & 1);
    return (ksr ? ksv : ksv >> 2) + reg * 4;
}

// Samples until `done` holds for the carrier of channel 0, at most `limit`.
template <typename Pred>
long SamplesUntil(FmChip& chip, long limit, Pred done) {
    int16_t s[4];
    for (long n = 0; n < limit; ++n) {
        if (done(chip.slots[3])) return n;
        FmChip_GenerateSample(chip, s);
    }
    return -1;
}

void SetCarrier(FmChip& chip, int ar, int dr, int sl, int rr, bool ksr, bool egt, int block, uint16_t fnum) {
    Write(chip, 0x60, 0x00);
    Write(chip, 0x23, static_cast<uint8_t>((egt ? 0x20 : 0) | (ksr ? 0x10 : 0) | 1));
    Write(chip, 0x63, static_cast<uint8_t>(ar << 4 | dr));
    Write(chip, 0x83, static_cast<uint8_t>(sl << 4 | rr));
    Write(chip, 0xA0, static_cast<uint8_t>(fnum & 0xFF));
    Write(chip, 0xB0, static_cast<uint8_t>(0x20 | block << 2 | fnum >> 8));
}

TEST(FmChip, EnvelopeTimes) {
    struct Case {
        char phase;  // attack, decay or release
        int reg;
        int block;
        uint16_t fnum;
        bool ksr;
    };
    const Case cases[] = {
        {'a', 4, 0, 0x100, false}, {'a', 7, 4, 0x200, false}, {'a', 9, 4, 0x200, true}, {'a', 10, 0, 0x100, false},
        {'d', 3, 0, 0x100, false}, {'d', 6, 4, 0x200, true},  {'d', 9, 7, 0x300, false}, {'d', 12, 0, 0x100, false},
        {'d', 14, 6, 0x200, true}, {'r', 5, 0, 0x100, false}, {'r', 8, 5, 0x200, true},  {'r', 13, 2, 0x100, false},
    };
    // Attack steps: level += (NOT level) >> 3 per step from 511 down to 0.
    auto attackSteps = [] {
        int level = 511, steps = 0;
        while (level != 0) {
            level = (level + ((~level) >> 3)) & 0x1FF;
            ++steps;
        }
        return steps;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.phase << " reg " << c.reg << " block " << c.block << " ksr " << c.ksr);
        auto chip = NewChip();
        int rate = RateOf(c.reg, c.block, c.fnum, c.ksr);
        double expected = 0;
        long measured = 0;
        if (c.phase == 'a') {
            ASSERT_LT(rate >> 2, 12);
            SetCarrier(*chip, c.reg, 0, 0, 0, c.ksr, true, c.block, c.fnum);
            expected = attackSteps() / StepsPerSample(rate);
            measured = SamplesUntil(*chip, 1 << 24, [](const FmSlot& s) { return s.egRout == 0; });
        } else if (c.phase == 'd') {
            // Decay to sustain level 8: 128 steps.
            SetCarrier(*chip, 15, c.reg, 8, 0, c.ksr, true, c.block, c.fnum);
            SamplesUntil(*chip, 10, [](const FmSlot& s) { return s.egRout == 0; });
            expected = 128 / StepsPerSample(rate);
            measured = SamplesUntil(*chip, 1 << 24, [](const FmSlot& s) { return s.egState == FmEnvState::sustain; });
            EXPECT_EQ(chip->slots[3].egRout, 128);
        } else {
            // Release from full level until the slot is off (504 steps).
            SetCarrier(*chip, 15, 0, 0, c.reg, c.ksr, true, c.block, c.fnum);
            SamplesUntil(*chip, 10, [](const FmSlot& s) { return s.egRout == 0; });
            Write(*chip, 0xB0, static_cast<uint8_t>(c.block << 2 | c.fnum >> 8));
            expected = 504 / StepsPerSample(rate);
            measured = SamplesUntil(*chip, 1 << 24, [](const FmSlot& s) { return s.egRout == 0x1FF; });
        }
        ASSERT_GE(measured, 0);
        EXPECT_NEAR(static_cast<double>(measured), expected, expected * 0.04 + 8);
    }
}

TEST(FmChip, EnvelopeEdges) {
    // Sustain level 15 decays to at least 496 before sustaining.
    auto chip = NewChip();
    SetCarrier(*chip, 15, 12, 15, 0, false, true, 4, 0x200);
    ASSERT_GE(SamplesUntil(*chip, 1 << 20, [](const FmSlot& s) { return s.egState == FmEnvState::sustain; }), 0);
    EXPECT_GE(chip->slots[3].egRout, 496);

    // Attack rate 15 jumps to full level at once, and a key-on during the
    // release restarts the attack with the phase reset.
    chip = NewChip();
    SetCarrier(*chip, 15, 0, 0, 2, false, true, 4, 0x200);
    EXPECT_EQ(SamplesUntil(*chip, 10, [](const FmSlot& s) { return s.egRout == 0; }), 1);
    Write(*chip, 0xB0, 0x12);
    Native(*chip, 3000);
    EXPECT_EQ(chip->slots[3].egState, FmEnvState::release);
    EXPECT_GT(chip->slots[3].egRout, 0);
    Write(*chip, 0xB0, 0x32);
    int16_t s[4];
    FmChip_GenerateSample(*chip, s);
    EXPECT_EQ(chip->slots[3].egRout, 0);
    EXPECT_EQ(chip->slots[3].egState, FmEnvState::attack);
    EXPECT_EQ(chip->slots[3].phase, chip->slots[3].phaseInc[0]);
}

// Output A of one operator with waveform `wave` over 4 cycles.
std::vector<double> WaveCycles(int wave, bool newMode) {
    auto chip = NewChip();
    if (newMode) Write(*chip, 0x105, 1);
    Write(*chip, 0xE3, static_cast<uint8_t>(wave));
    // 1024 samples a cycle: F-number 0x100, block 1, multiple 1 is
    // 0x100 << 1 >> 1 = 256 phase units of 1/512 a sample.
    PlayTone(*chip, {.fnum = 0x200, .block = 0});
    if (newMode) Write(*chip, 0xC0, 0x30);
    auto x = Native(*chip, 4096 + 8);
    return std::vector<double>(x.begin() + 8, x.end());
}

TEST(FmChip, Waveforms) {
    struct Case {
        int wave;
        double negative;  // fraction of samples below -1
        double silent;    // fraction of samples that are 0 or -1
    };
    // The log sawtooth falls below one unit at attenuation 3072, the last
    // quarter of each half.
    const Case cases[] = {{0, 0.5, 0}, {1, 0, 0.5}, {2, 0, 0}, {3, 0, 0.5}, {4, 0.25, 0.5}, {5, 0, 0.5}, {6, 0.5, 0}, {7, 0.375, 0.25}};
    for (const Case& c : cases) {
        auto x = WaveCycles(c.wave, true);
        double neg = 0, silent = 0;
        for (double v : x) {
            neg += v < -1;
            silent += v == 0 || v == -1;
        }
        EXPECT_NEAR(neg / static_cast<double>(x.size()), c.negative, 0.02) << c.wave;
        EXPECT_NEAR(silent / static_cast<double>(x.size()), c.silent, 0.02) << c.wave;
        // Without the new-mode flag waveforms 4..7 play as 0..3.
        if (c.wave >= 4) {
            EXPECT_EQ(WaveCycles(c.wave, false), WaveCycles(c.wave - 4, false)) << c.wave;
            EXPECT_NE(x, WaveCycles(c.wave - 4, true)) << c.wave;
        }
    }
    // The square wave holds its full level in both halves.
    auto sq = WaveCycles(6, true);
    for (double v : sq) ASSERT_TRUE(v == 4084 || v == -4085) << v;
}

// Patch for channels 6..8 in rhythm tests: both slots of each sound at once
// and hold.
void DrumPatches(FmChip& chip) {
    for (int off : {0x10, 0x11, 0x12, 0x13, 0x14, 0x15}) {
        Write(chip, static_cast<uint16_t>(0x20 + off), 0x21);
        Write(chip, static_cast<uint16_t>(0x40 + off), 0x00);
        Write(chip, static_cast<uint16_t>(0x60 + off), 0xF0);
        Write(chip, static_cast<uint16_t>(0x80 + off), 0x00);
    }
    for (int ch = 6; ch < 9; ++ch) {
        Write(chip, static_cast<uint16_t>(0xA0 + ch), 0x40);
        Write(chip, static_cast<uint16_t>(0xB0 + ch), 0x12);  // block 4, no key
        Write(chip, static_cast<uint16_t>(0xC0 + ch), 0x01);
    }
}

TEST(FmChip, RhythmSoundsOnlyInRhythmMode) {
    struct Case {
        const char* name;
        uint8_t bit;
    };
    const Case cases[] = {{"bass drum", 0x10}, {"snare", 0x08}, {"tom-tom", 0x04}, {"cymbal", 0x02}, {"hi-hat", 0x01}};
    for (const Case& c : cases) {
        for (bool rhythm : {false, true}) {
            auto chip = NewChip();
            DrumPatches(*chip);
            Write(*chip, 0xBD, static_cast<uint8_t>(c.bit | (rhythm ? 0x20 : 0)));
            double peak = Peak(Native(*chip, 8000));
            // At rest each of the six slots gives -1 (a negative zero).
            if (rhythm)
                EXPECT_GT(peak, 500) << c.name;
            else
                EXPECT_LE(peak, 6) << c.name;
        }
    }
    // Leaving rhythm mode releases the drums' keys.
    auto chip = NewChip();
    DrumPatches(*chip);
    Write(*chip, 0xBD, 0x3F);
    Native(*chip, 100);
    Write(*chip, 0xBD, 0x00);
    for (int s = 12; s < 18; ++s) EXPECT_EQ(chip->slots[s].key, 0) << s;
}

TEST(FmChip, BassDrumCountsTwice) {
    // The same patch as a melodic channel 6 (FM) and as the bass drum: the
    // drum's carrier is summed twice.
    double peaks[2];
    for (int rhythm = 0; rhythm < 2; ++rhythm) {
        auto chip = NewChip();
        DrumPatches(*chip);
        Write(*chip, 0x50, 0x3F);
        Write(*chip, 0x60, 0x00);
        Write(*chip, 0xC6, 0x00);
        if (rhythm)
            Write(*chip, 0xBD, 0x30);
        else
            Write(*chip, 0xB6, 0x32);
        peaks[rhythm] = Peak(Native(*chip, 4000), 100);
    }
    EXPECT_NEAR(peaks[1], 2 * peaks[0], 2);
}

TEST(FmChip, NoiseRegister) {
    // 36 steps of the shift register a sample: new bit = bit 0 XOR bit 14,
    // shifted in at bit 22.
    auto chip = NewChip();
    uint32_t reference = 1;
    int16_t s[4];
    for (int n = 0; n < 1000; ++n) {
        FmChip_GenerateSample(*chip, s);
        for (int k = 0; k < 36; ++k) reference = (reference >> 1) | (((reference ^ (reference >> 14)) & 1) << 22);
        ASSERT_EQ(chip->noise, reference) << n;
    }
}

TEST(FmChip, NoiseDrumsAreNotPeriodic) {
    // The hi-hat and snare carry the noise generator: their spectrum has no
    // single peak holding most of the energy, unlike the tom-tom's.
    struct Case {
        uint8_t bit;
        bool noisy;
    };
    for (Case c : {Case{0x01, true}, Case{0x08, true}, Case{0x04, false}}) {
        auto chip = NewChip();
        DrumPatches(*chip);
        Write(*chip, 0xBD, static_cast<uint8_t>(0x20 | c.bit));
        auto x = Native(*chip, 1 << 14);
        double mean = 0;
        for (double v : x) mean += v / static_cast<double>(x.size());
        std::vector<std::complex<double>> a;
        for (double v : x) a.emplace_back(v - mean);
        Fft(a);
        double total = 0, best = 0;
        for (size_t i = 1; i < a.size() / 2; ++i) total += std::norm(a[i]);
        for (size_t i = 2; i < a.size() / 2; ++i) best = std::max(best, std::norm(a[i - 1]) + std::norm(a[i]) + std::norm(a[i + 1]));
        if (c.noisy)
            EXPECT_LT(best / total, 0.6) << int{c.bit};
        else
            EXPECT_GT(best / total, 0.9) << int{c.bit};
    }
}

TEST(FmChip, OutputsAndMasks) {
    // In compatibility mode the right output is the left one a native
    // sample late and outputs C and D are silent.
    auto chip = NewChip();
    PlayTone(*chip, {});
    int16_t prev[4] = {}, s[4];
    for (int i = 0; i < 2000; ++i) {
        FmChip_GenerateSample(*chip, s);
        ASSERT_EQ(s[1], prev[0]) << i;
        ASSERT_EQ(s[2], 0);
        ASSERT_EQ(s[3], 0);
        std::copy(s, s + 4, prev);
    }
    // With the new-mode flag, bits 4..7 of 0xC0 route the channel to A..D.
    for (int mask = 0; mask < 16; ++mask) {
        chip = NewChip();
        Write(*chip, 0x105, 1);
        PlayTone(*chip, {});
        Write(*chip, 0xC0, static_cast<uint8_t>(mask << 4));
        int peak[4] = {};
        for (int i = 0; i < 500; ++i) {
            FmChip_GenerateSample(*chip, s);
            for (int k = 0; k < 4; ++k) peak[k] = std::max(peak[k], std::abs(int{s[k]}));
        }
        for (int k = 0; k < 4; ++k) EXPECT_EQ(peak[k] > 0, ((mask >> k) & 1) != 0) << mask << " output " << k;
    }
}

TEST(FmChip, FourOperatorPair) {
    // Channels 0 and 3 paired: a key-on on channel 0 keys all four slots,
    // channel 3's frequency writes are ignored and channel 0 contributes no
    // output list of its own.
    auto chip = NewChip();
    Write(*chip, 0x105, 1);
    Write(*chip, 0x104, 0x01);
    Write(*chip, 0xC0, 0x31);
    Write(*chip, 0xC3, 0x31);
    Write(*chip, 0xA3, 0x55);
    Write(*chip, 0xA0, 0x44);
    Write(*chip, 0xB0, 0x31);
    for (int s : {0, 3, 6, 9}) EXPECT_EQ(chip->slots[s].key, 1) << s;
    EXPECT_EQ(chip->channels[3].fnum, 0x144);
    EXPECT_EQ(chip->channels[0].outCount, 0);
    EXPECT_EQ(chip->channels[3].outCount, 3);  // code 7: P1, M, C
    // Unpairing gives each channel its own two-operator list again.
    Write(*chip, 0x104, 0x00);
    EXPECT_EQ(chip->channels[0].outCount, 2);
    EXPECT_EQ(chip->channels[3].outCount, 2);
}

uint64_t Hash(const std::vector<int16_t>& x) {
    uint64_t h = 1469598103934665603ull;
    for (int16_t v : x) {
        h ^= static_cast<uint16_t>(v);
        h *= 1099511628211ull;
    }
    return h;
}

std::vector<int16_t> SongOutput(bool rhythm, uint32_t seconds, uint32_t rate) {
    auto chip = NewChip(rate);
    auto events = FmTestSong(rhythm, seconds, rate);
    std::vector<int16_t> out(size_t{seconds} * rate * 2);
    FmPlaySong(*chip, events, seconds * rate, out.data());
    return out;
}

TEST(FmChip, SameStreamSameSamples) {
    for (bool rhythm : {false, true}) {
        auto a = SongOutput(rhythm, 3, 44100);
        auto b = SongOutput(rhythm, 3, 44100);
        EXPECT_EQ(a, b);
        // Not trivially equal: the song is loud and does not clip.
        std::vector<double> left;
        for (size_t i = 0; i < a.size(); i += 2) left.push_back(a[i]);
        EXPECT_GT(Peak(left), 2000);
        EXPECT_LT(Peak(left), 32767);
    }
}

TEST(FmChip, IgnoredRegisters) {
    const uint16_t regs[] = {0xA9, 0xAF, 0xB9, 0xBC, 0xBE, 0xBF, 0xC9, 0xCF, 0x26, 0x27, 0x2E, 0x2F,
                             0x36, 0x3F, 0x46, 0x5F, 0x67, 0x7E, 0x86, 0x9F, 0xE6, 0xFF, 0x1BD, 0x1A9};
    auto plain = NewChip();
    auto noisy = NewChip();
    for (FmChip* chip : {plain.get(), noisy.get()}) PlayTone(*chip, {.vibrato = true});
    for (uint16_t r : regs) Write(*noisy, r, 0xFF);
    EXPECT_EQ(Native(*plain, 20000), Native(*noisy, 20000));
}

TEST(FmChip, WriteBufferTiming) {
    auto chip = NewChip();
    // Queued before any sample: due at native samples 2, 4, 6, so applied
    // at the end of the third, fifth and seventh sample.
    FmChip_QueueWrite(*chip, 0xA0, 0x11);
    FmChip_QueueWrite(*chip, 0xA1, 0x22);
    FmChip_QueueWrite(*chip, 0xA2, 0x33);
    std::vector<int> appliedAfter(3, -1);
    int16_t s[4];
    for (int n = 1; n <= 10; ++n) {
        FmChip_GenerateSample(*chip, s);
        for (int k = 0; k < 3; ++k)
            if (appliedAfter[k] < 0 && chip->channels[k].fnum != 0) appliedAfter[k] = n;
    }
    EXPECT_EQ(appliedAfter, (std::vector<int>{3, 5, 7}));

    // A write queued after a pause is due in the current sample.
    Native(*chip, 100);
    uint64_t now = chip->nativeCounter;
    FmChip_QueueWrite(*chip, 0xA3, 0x44);
    EXPECT_EQ(chip->writes[(chip->writeNext + fmWriteBufferSize - 1) % fmWriteBufferSize].time, now);
    FmChip_GenerateSample(*chip, s);
    EXPECT_EQ(chip->channels[3].fnum, 0x44);

    // Two writes in one output frame land two native samples apart, whatever
    // the output rate.
    for (uint32_t rate : {22050u, 44100u, 48000u}) {
        chip = NewChip(rate);
        int16_t frame[2];
        FmChip_Render(*chip, frame, 1);
        FmChip_QueueWrite(*chip, 0xA0, 0x01);
        FmChip_QueueWrite(*chip, 0xA1, 0x01);
        int first = -1, second = -1;
        for (int n = 0; n < 20; ++n) {
            FmChip_GenerateSample(*chip, s);
            if (first < 0 && chip->channels[0].fnum) first = n;
            if (second < 0 && chip->channels[1].fnum) second = n;
        }
        EXPECT_EQ(second - first, 2) << rate;
    }

    // The 1025th write without rendering applies the oldest at once.
    chip = NewChip();
    FmChip_QueueWrite(*chip, 0xA0, 0x7F);
    for (int i = 1; i < fmWriteBufferSize; ++i) FmChip_QueueWrite(*chip, 0xA1, static_cast<uint8_t>(i));
    EXPECT_EQ(chip->channels[0].fnum, 0);
    FmChip_QueueWrite(*chip, 0xA2, 0x01);
    EXPECT_EQ(chip->channels[0].fnum, 0x7F);
    EXPECT_EQ(chip->channels[1].fnum, 0);
    EXPECT_EQ(chip->nativeCounter, 2u);
}

TEST(FmChip, ResamplerKeepsPitch) {
    for (uint32_t rate : {22050u, 44100u, 48000u}) {
        for (Tone tone : {Tone{.fnum = 0x200, .block = 4}, Tone{.fnum = 0x2AE, .block = 5}}) {
            auto chip = NewChip(rate);
            PlayTone(*chip, tone);
            auto x = Rendered(*chip, 1 << 17);
            double expected = ToneFrequency(tone);
            EXPECT_NEAR(PeakFrequency(x, rate), expected, expected * 1e-3) << rate;
            // Level survives the interpolation.
            EXPECT_NEAR(Peak(x, 100), 4084, 4084 * 0.01) << rate;
        }
    }
}

// A stream that lets notes end: every voice is keyed off and released to
// silence, changes its pitch, level, waveform and feedback while silent and
// starts again later; some channels stay untouched for the first second.
// The second register bank plays four-operator pairs routed to all four
// outputs, and the rhythm section is switched on and off again. `frame` is
// the native sample at which a write is applied.
std::vector<FmSongEvent> ReleaseSong(uint32_t seconds) {
    static constexpr uint8_t slotOffset[9] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};
    static constexpr uint16_t scale[6] = {0x16B, 0x181, 0x198, 0x1B0, 0x1CA, 0x1E5};
    const uint32_t step = static_cast<uint32_t>(nativeRate) / 8;
    std::vector<FmSongEvent> ev;
    uint32_t at = 0;
    auto w = [&](uint32_t frame, uint16_t reg, uint8_t value) { ev.push_back({frame, reg, value}); };
    w(0, 0x105, 0x01);
    w(0, 0x104, 0x03);  // channels 9+12 and 10+13 paired
    w(0, 0x01, 0x20);
    w(0, 0xBD, 0xC0);
    for (int bank = 0; bank < 2; ++bank) {
        for (int ch = 0; ch < 9; ++ch) {
            uint16_t b = static_cast<uint16_t>(bank << 8);
            uint8_t off = slotOffset[ch];
            w(0, b | (0x20 + off), static_cast<uint8_t>(0x01 | (ch % 3 == 0 ? 0x40 : 0) | (ch % 4 == 1 ? 0x80 : 0)));
            w(0, b | (0x23 + off), static_cast<uint8_t>(0x01 | (ch % 2 ? 0x20 : 0) | (ch % 5 == 2 ? 0x10 : 0)));
            w(0, b | (0x40 + off), static_cast<uint8_t>(0x18 + ch));
            w(0, b | (0x43 + off), static_cast<uint8_t>((ch % 4) << 6));
            w(0, b | (0x60 + off), 0xE4);
            w(0, b | (0x63 + off), static_cast<uint8_t>(0xC2 + ch));
            w(0, b | (0x80 + off), static_cast<uint8_t>(0x27 + (ch % 3) * 3));
            w(0, b | (0x83 + off), static_cast<uint8_t>(0x38 + (ch % 6)));
            w(0, b | (0xE0 + off), static_cast<uint8_t>(ch % 8));
            w(0, b | (0xE3 + off), static_cast<uint8_t>(bank ? (ch + 3) % 8 : ch % 4));
            w(0, b | (0xC0 + ch), static_cast<uint8_t>((bank ? 0x10 << (ch % 4) : 0x30) | ((ch % 4) << 1) | (ch & 1)));
        }
    }
    const uint32_t steps = seconds * 8;
    for (uint32_t n = 0; n < steps; ++n) {
        at = 1 + n * step;
        for (int voice = 0; voice < 16; ++voice) {
            int bank = voice / 8, ch = voice % 8;
            if (bank == 1 && (ch == 3 || ch == 4)) continue;  // second halves of the pairs
            if (voice >= 12 && n < 8) continue;                // untouched for a while
            uint16_t b = static_cast<uint16_t>(bank << 8);
            uint32_t period = 3 + static_cast<uint32_t>(voice % 4);
            uint32_t phase = (n + static_cast<uint32_t>(voice)) % period;
            uint16_t fnum = scale[(n + static_cast<uint32_t>(voice) * 5) % 6];
            uint8_t block = static_cast<uint8_t>(2 + voice % 5);
            uint8_t hi = static_cast<uint8_t>(block << 2 | fnum >> 8);
            if (phase == 0) {
                w(at, b | (0xA0 + ch), static_cast<uint8_t>(fnum & 0xFF));
                w(at, b | (0xB0 + ch), static_cast<uint8_t>(0x20 | hi));
            } else if (phase == 1) {
                w(at, b | (0xB0 + ch), hi);  // key off: the release begins
            } else if (phase == period - 1) {
                // Silent by now: the patch changes under it.
                uint8_t off = slotOffset[ch];
                w(at, b | (0xA0 + ch), static_cast<uint8_t>(fnum & 0xFF));
                w(at, b | (0xB0 + ch), hi);
                w(at, b | (0x43 + off), static_cast<uint8_t>((n % 4) << 6 | (n % 7)));
                w(at, b | (0xE3 + off), static_cast<uint8_t>(n % 8));
                w(at, b | (0xC0 + ch), static_cast<uint8_t>((bank ? 0xF0 : 0x30) | ((n % 8) << 1) | (n & 1)));
            }
        }
        // The rhythm section for the middle of the song, then melodic again.
        uint32_t third = steps / 3;
        if (n >= third && n < 2 * third) {
            static constexpr uint8_t drums[4] = {0x11, 0x0A, 0x05, 0x1F};
            w(at, 0xBD, 0xE0);
            w(at, 0xBD, static_cast<uint8_t>(0xE0 | drums[n % 4]));
        } else if (n == 2 * third) {
            w(at, 0xBD, 0x00);
        }
    }
    return ev;
}

// All four outputs of the release song, native sample by native sample,
// with each write queued at its sample.
std::vector<int16_t> ReleaseSongNative(uint32_t seconds) {
    auto chip = NewChip();
    auto events = ReleaseSong(seconds);
    std::vector<int16_t> out;
    size_t next = 0;
    int16_t s[4];
    for (uint32_t n = 0; n < seconds * static_cast<uint32_t>(nativeRate); ++n) {
        for (; next < events.size() && events[next].frame <= n; ++next) FmChip_QueueWrite(*chip, events[next].reg, events[next].value);
        FmChip_GenerateSample(*chip, s);
        out.insert(out.end(), s, s + 4);
    }
    return out;
}

// The release song through the resampler, each write queued at the output
// frame that holds its native sample.
std::vector<int16_t> ReleaseSongRendered(uint32_t seconds, uint32_t rate) {
    auto events = ReleaseSong(seconds);
    for (FmSongEvent& e : events) e.frame = static_cast<uint32_t>(uint64_t{e.frame} * rate / static_cast<uint32_t>(nativeRate));
    auto chip = NewChip(rate);
    std::vector<int16_t> out(size_t{seconds} * rate * 2);
    FmPlaySong(*chip, events, seconds * rate, out.data());
    return out;
}

TEST(FmChip, ReleaseSongIsHeard) {
    // The release song does what it is for: voices fall silent and start
    // again, and all four outputs carry sound.
    auto x = ReleaseSongNative(3);
    int peak[4] = {};
    for (size_t i = 0; i < x.size(); ++i) peak[i % 4] = std::max(peak[i % 4], std::abs(int{x[i]}));
    for (int k = 0; k < 4; ++k) EXPECT_GT(peak[k], 1000) << k;
    auto chip = NewChip();
    auto events = ReleaseSong(3);
    size_t next = 0;
    int silentSlots = 0;
    int16_t s[4];
    for (uint32_t n = 0; n < 2 * static_cast<uint32_t>(nativeRate); ++n) {
        for (; next < events.size() && events[next].frame <= n; ++next) FmChip_QueueWrite(*chip, events[next].reg, events[next].value);
        FmChip_GenerateSample(*chip, s);
        if (n % 1000 == 0)
            for (const FmSlot& slot : chip->slots) silentSlots += slot.phase != 0 && slot.key == 0 && slot.egRout == 0x1FF;
    }
    EXPECT_GT(silentSlots, 100);
}

TEST(FmChip, RenderCallSizesDoNotMatter) {
    // The same stream rendered in one call or in calls of many sizes gives
    // the same samples and leaves the chip at the same native sample.
    for (uint32_t rate : {44100u, 48000u, 49716u}) {
        auto events = FmTestSong(true, 1, rate);
        auto whole = NewChip(rate);
        auto pieces = NewChip(rate);
        for (const FmSongEvent& e : events)
            if (e.frame <= 1) {  // the patches and the first notes
                FmChip_QueueWrite(*whole, e.reg, e.value);
                FmChip_QueueWrite(*pieces, e.reg, e.value);
            }
        const size_t frames = rate / 2;
        std::vector<int16_t> a(frames * 2), b(frames * 2);
        FmChip_Render(*whole, a.data(), frames);
        static constexpr size_t sizes[] = {1, 2, 3, 7, 63, 64, 65, 127, 1000, 4096};
        for (size_t at = 0, k = 0; at < frames; ++k) {
            size_t n = std::min(sizes[k % std::size(sizes)], frames - at);
            FmChip_Render(*pieces, b.data() + 2 * at, n);
            at += n;
        }
        EXPECT_EQ(a, b) << rate;
        EXPECT_EQ(whole->nativeCounter, pieces->nativeCounter) << rate;
        EXPECT_GT(Peak(std::vector<double>(a.begin(), a.end())), 1000) << rate;
    }
}

TEST(FmChip, OutputHash) {
    // Guards optimisations of the sample loop: fixed streams must keep
    // giving these exact samples, at the chip's own rate and through the
    // resampler.
    struct Case {
        const char* song;
        uint32_t rate;  // 0: the four native outputs
        uint64_t hash;
    };
    const Case cases[] = {
        {"melodic", 44100, 11667219603930166127u}, {"rhythm", 44100, 7683014885283426890u},
        {"melodic", 48000, 14170149859852390594u}, {"rhythm", 48000, 14774098850592134493u},
        {"melodic", 22050, 5565558097380441293u},  {"rhythm", 49716, 6050287455097735898u},
        {"release", 0, 13770008112805138023u},     {"release", 44100, 15907109597378138680u},
        {"release", 48000, 253610278753360490u},   {"release", 49716, 2551762053908483260u},
    };
    for (const Case& c : cases) {
        std::string song = c.song;
        uint64_t hash = song == "release" ? Hash(c.rate ? ReleaseSongRendered(4, c.rate) : ReleaseSongNative(4))
                                          : Hash(SongOutput(song == "rhythm", 4, c.rate));
        EXPECT_EQ(hash, c.hash) << song << " " << c.rate;
    }
}

}  // namespace
