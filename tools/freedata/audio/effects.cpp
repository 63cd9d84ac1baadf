// The two effect versions of a sound: PC-speaker tone bytes and an FM
// effect (instrument, block and note bytes), both from the sound's contour.
#include <algorithm>
#include <array>
#include <cmath>

#include "freedata/audio/audio_parts.h"

namespace {

// The FM chip runs at 49716 Hz; a frequency number f in block b sounds at
// f * 49716 / 2^(20 - b) Hz.
constexpr double fmClock = 49716.0;

// Instrument bytes as the effect header holds them: modulator/carrier
// pairs for registers 0x20, 0x40, 0x60, 0x80 and 0xE0.
struct EffectPatch {
    uint8_t m20, c20, m40, c40, m60, c60, m80, c80, mE0, cE0;
};

// A short struck noise: the carrier dies away by itself even while the key
// is held (no sustain), the modulator at full depth with a high ratio.
constexpr EffectPatch burstPatch{0x0C, 0x01, 0x00, 0x00, 0xF3, 0xF5, 0x24, 0x46, 0x00, 0x00};
// A held grinding noise for doors, walls and breath.
constexpr EffectPatch grindPatch{0x2B, 0x21, 0x02, 0x04, 0xF2, 0xE2, 0x14, 0x24, 0x00, 0x00};
// A reedy voice for cries and shouts; half-sine modulator for rasp.
constexpr EffectPatch voicePatch{0x21, 0x21, 0x12, 0x02, 0xF3, 0xD2, 0x15, 0x14, 0x01, 0x00};
// A clear held tone for the menus and tallies.
constexpr EffectPatch tonePatch{0x22, 0x21, 0x26, 0x02, 0xF2, 0xF2, 0x13, 0x13, 0x00, 0x00};
// A bell for treasure, keys and lives: an odd ratio and a falling carrier.
constexpr EffectPatch bellPatch{0x27, 0x21, 0x1C, 0x00, 0xF5, 0xF3, 0x34, 0x25, 0x00, 0x00};
// A soft low thud.
constexpr EffectPatch thudPatch{0x01, 0x01, 0x2C, 0x00, 0xF5, 0xF6, 0x46, 0x47, 0x00, 0x00};

const EffectPatch& PatchFor(SoundKind k) {
    using K = SoundKind;
    switch (k) {
    case K::Bump: return thudPatch;
    case K::Handgun:
    case K::AutoGun:
    case K::Gatling:
    case K::EnemyShot:
    case K::HeavyShot:
    case K::Explosion:
    case K::Bite:
    case K::Clank:
    case K::WeaponPickup: return burstPatch;
    case K::DoorOpen:
    case K::DoorClose:
    case K::PushWall:
    case K::Launch:
    case K::Flame:
    case K::Breath: return grindPatch;
    case K::Alert:
    case K::BossAlert:
    case K::Death:
    case K::BossDeath:
    case K::Bark:
    case K::PlayerDeath:
    case K::Shout:
    case K::FoodScrap:
    case K::NothingToUse:
    case K::Refuse: return voicePatch;
    case K::Treasure:
    case K::KeyPickup:
    case K::ExtraLife:
    case K::GatlingPickup:
    case K::TallyPerfect:
    case K::HealthBig: return bellPatch;
    default: return tonePatch;
    }
}

// The multiplier field that gives a frequency multiple closest to `want`
// (field 0 is one half, 11 is 10, 13 is 12, 14 and 15 are 15).
uint8_t MultiplierField(int want) {
    static constexpr int times2[16] = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20, 24, 24, 30, 30};
    int best = 1;
    for (int f = 0; f < 16; ++f)
        if (std::abs(times2[f] - 2 * want) < std::abs(times2[best] - 2 * want)) best = f;
    return static_cast<uint8_t>(best);
}

int Times2Of(uint8_t field) {
    static constexpr int times2[16] = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20, 24, 24, 30, 30};
    return times2[field & 15];
}

}  // namespace

uint8_t SpeakerToneFor(double hz) {
    if (hz <= 0) return 0;
    const long v = std::lround(1193180.0 / 60.0 / hz);
    return static_cast<uint8_t>(std::clamp<long>(v, 1, 255));
}

FmPitch FmPitchFor(double hz) {
    for (int block = 0; block < 8; ++block) {
        const long f = std::lround(hz * std::ldexp(1.0, 20 - block) / fmClock);
        if (f <= 1023) return {static_cast<int>(std::max(1L, f)), block};
    }
    return {1023, 7};
}

double FmHzOf(int fnum, int block) { return fnum * fmClock / std::ldexp(1.0, 20 - block); }

std::vector<uint8_t> BuildSpeakerEffect(const SoundSpec& spec) {
    const SoundContour c = RenderContour(spec);
    std::vector<uint8_t> tones;
    tones.reserve(c.hz.size());
    for (double hz : c.hz) tones.push_back(SpeakerToneFor(hz));
    return CA_PcSpeakerEffectChunk(spec.priority, tones);
}

std::vector<uint8_t> BuildFmEffect(const SoundSpec& spec) {
    const SoundContour c = RenderContour(spec);
    const EffectPatch& patch = PatchFor(spec.kind);
    double top = 0;
    for (double hz : c.hz) top = std::max(top, hz);

    // The note byte is only the low eight bits of the frequency number, so
    // the block tops out near 1550 Hz; higher sounds play through a larger
    // carrier multiplier instead (the modulator keeps its ratio).
    int carrierTimes = 1;
    while (top / carrierTimes > 1500.0 && carrierTimes < 8) carrierTimes *= 2;
    const int baseHalf = Times2Of(patch.c20);  // twice the patch's own carrier ratio
    const double carrierRatio = baseHalf / 2.0 * carrierTimes;
    const double modRatio = Times2Of(patch.m20) / 2.0 * carrierTimes;
    const uint8_t c20 = static_cast<uint8_t>((patch.c20 & 0xF0) |
                                             MultiplierField(static_cast<int>(carrierRatio)));
    const uint8_t m20 = static_cast<uint8_t>(
        (patch.m20 & 0xF0) | MultiplierField(std::min(15, static_cast<int>(std::lround(modRatio)))));
    // The frequency the channel must run at so that the carrier sounds at hz.
    const double scale = Times2Of(c20) / 2.0;

    int block = 7;
    if (top > 0) {
        for (block = 0; block < 7; ++block)
            if (std::lround(top / scale * std::ldexp(1.0, 20 - block) / fmClock) <= 255) break;
    }
    std::vector<uint8_t> notes;
    notes.reserve(c.hz.size());
    for (double hz : c.hz) {
        if (hz <= 0) {
            notes.push_back(0);
            continue;
        }
        const long f = std::lround(hz / scale * std::ldexp(1.0, 20 - block) / fmClock);
        notes.push_back(static_cast<uint8_t>(std::clamp<long>(f, 1, 255)));
    }
    const std::array<uint8_t, 16> instrument{m20,        c20,        patch.m40, patch.c40,
                                             patch.m60,  patch.c60,  patch.m80, patch.c80,
                                             patch.mE0,  patch.cE0,  0,         0,
                                             0,          0,          0,         0};
    return CA_FmEffectChunk(spec.priority, instrument, static_cast<uint8_t>(block), notes);
}
