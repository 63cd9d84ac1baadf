// The two effect versions of a sound: PC-speaker tone bytes and an FM
// effect (instrument, block and note bytes), both from the sound's contour.
#include <algorithm>
#include <array>
#include <cmath>

#include <numeric>

#include "freedata/audio/audio_parts.h"
#include "freedata/audio/song_instruments.h"

namespace {

// The FM chip runs at 49716 Hz; a frequency number f in block b sounds at
// f * 49716 / 2^(20 - b) Hz.
constexpr double fmClock = 49716.0;

using song_instruments::Op;
using EffectPatch = song_instruments::Patch;  // the feedback/connection byte is not used

// The effect player sets neither feedback nor the waveform selection, so
// every effect instrument is two plain sine operators in series; the
// modulator's multiplier and level make the timbre. Every release is the
// fastest: the player ends a note by dropping the channel to the lowest
// block, and a note still fading there would hum far below hearing.
constexpr EffectPatch Effect(Op m, Op c) {
    m.release = 15;
    c.release = 15;
    return song_instruments::Make(m, c, 0);
}

// A soft low thud.
constexpr EffectPatch thudPatch = Effect({1, 20, 15, 6, 15, 15, 0, false}, {1, 0, 15, 5, 15, 15, 0, false});
// A short struck noise: the carrier dies away by itself even while the key
// is held, the modulator at full depth with a high ratio.
constexpr EffectPatch burstPatch = Effect({12, 0, 15, 3, 2, 15}, {1, 0, 15, 5, 4, 15, 0, false});
// A blast: deeper and slower to die than a shot.
constexpr EffectPatch blastPatch = Effect({15, 0, 15, 2, 2, 15}, {1, 0, 15, 3, 3, 15, 0, false});
// A metal slide for doors: an odd ratio over a held carrier.
constexpr EffectPatch metalPatch = Effect({7, 6, 15, 2, 2, 15}, {1, 0, 13, 2, 1, 15});
// Stone grinding on stone: a low, rough held tone.
constexpr EffectPatch stonePatch = Effect({3, 2, 15, 1, 1, 15}, {1, 0, 12, 1, 1, 15});
// A hiss for flames, breath, launches and the knife.
constexpr EffectPatch hissPatch = Effect({15, 0, 15, 0, 0, 15}, {1, 0, 12, 1, 1, 15});
// A plain buzz for the refusals.
constexpr EffectPatch buzzPatch = Effect({1, 16, 15, 2, 2, 15}, {1, 0, 15, 2, 1, 15});
// A clear held tone for the menus and tallies.
constexpr EffectPatch tonePatch = Effect({2, 38, 15, 2, 2, 15}, {1, 0, 15, 2, 1, 15});
// A bell for treasure, keys and lives: an odd ratio and a carrier that dies
// away under the held key.
constexpr EffectPatch bellPatch = Effect({7, 28, 15, 4, 6, 15}, {1, 0, 15, 4, 12, 15, 0, false});

// The voices: a modulator at the fundamental and a carrier on the harmonic
// where the voice's strongest resonance lies; the modulator's level is how
// pressed the voice is, and its decay lets the first moment of each
// syllable sound brighter than the rest.
EffectPatch VoicePatch(Voice v) {
    struct Row {
        int modMult, modLevel, carrierMult;
        bool vibrato, tremolo;
    };
    static constexpr Row rows[] = {
        {1, 16, 1, false, false},  // None (unused)
        {1, 22, 3, true, false},   // Rifleman: an open "ah"
        {1, 26, 2, false, false},  // Trooper: a round "oh"
        {1, 20, 4, false, false},  // Lieutenant: a thin "eh"
        {1, 14, 2, false, false},  // Hound: a bright yelp
        {1, 40, 1, true, true},    // Wraith: a hollow "oo"
        {1, 10, 2, false, false},  // Brute: a rough roar
        {1, 16, 3, true, false},   // Officer: a barked "ah"
        {0, 8, 1, false, true},    // Mutant: a growl an octave under itself
        {1, 18, 1, true, false},   // Player: a low "uh"
        {1, 22, 5, true, false},   // Escapee: a high "ee"
        {3, 12, 1, false, false},  // Sovereign: a metallic drone
        {1, 28, 6, true, false},   // Scholar: a nasal whine
    };
    const Row& r = rows[static_cast<size_t>(v)];
    return Effect({r.modMult, r.modLevel, 15, 3, 3, 15, 0, true, r.vibrato, r.tremolo},
                  {r.carrierMult, 0, 14, 1, 1, 15, 0, true, r.vibrato, false});
}

EffectPatch PatchFor(const SoundSpec& spec) {
    using K = SoundKind;
    switch (spec.kind) {
    case K::Bump: return thudPatch;
    case K::Handgun:
    case K::AutoGun:
    case K::Gatling:
    case K::EnemyShot:
    case K::HeavyShot:
    case K::Bite:
    case K::Clank:
    case K::WeaponPickup: return burstPatch;
    case K::Explosion: return blastPatch;
    case K::DoorOpen:
    case K::DoorClose: return metalPatch;
    case K::PushWall: return stonePatch;
    case K::Knife:
    case K::Launch:
    case K::Flame:
    case K::Bolt:
    case K::Breath: return hissPatch;
    case K::Alert:
    case K::BossAlert:
    case K::Death:
    case K::BossDeath:
    case K::Bark:
    case K::PlayerDeath:
    case K::Shout: return VoicePatch(spec.voice == Voice::None ? Voice::Player : spec.voice);
    case K::FoodScrap:
    case K::NothingToUse:
    case K::Refuse: return buzzPatch;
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

double FmHeardMultiple(uint8_t modulator20, uint8_t carrier20) {
    return std::gcd(Times2Of(modulator20), Times2Of(carrier20)) / 2.0;
}

std::vector<uint8_t> BuildFmEffect(const SoundSpec& spec) {
    const SoundContour c = RenderContour(spec);
    const EffectPatch patch = PatchFor(spec);
    double top = 0;
    for (double hz : c.hz) top = std::max(top, hz);

    // The note byte is only the low eight bits of the frequency number, so
    // the block tops out near 1550 Hz; higher sounds play through larger
    // multipliers of both operators instead.
    const double heard = FmHeardMultiple(patch.m20, patch.c20);
    int times = 1;
    while (top / heard / times > 1500.0 && times < 8) times *= 2;
    const uint8_t c20 = static_cast<uint8_t>((patch.c20 & 0xF0) |
                                             MultiplierField(std::min(15, Times2Of(patch.c20) * times / 2)));
    // The modulator takes the field nearest its scaled ratio among those
    // that keep the pitch (the common divisor) scaled alike; a ratio the
    // chip lacks becomes a nearby one.
    const int keep = std::gcd(Times2Of(patch.m20), Times2Of(patch.c20)) * times;
    const int wantModulator = Times2Of(patch.m20) * times;
    int modField = -1;
    for (int f = 0; f < 16; ++f) {
        if (std::gcd(Times2Of(static_cast<uint8_t>(f)), Times2Of(c20)) != keep) continue;
        if (modField < 0 || std::abs(Times2Of(static_cast<uint8_t>(f)) - wantModulator) <
                                std::abs(Times2Of(static_cast<uint8_t>(modField)) - wantModulator))
            modField = f;
    }
    if (modField < 0) modField = MultiplierField(std::min(15, wantModulator / 2));
    const uint8_t m20 = static_cast<uint8_t>((patch.m20 & 0xF0) | modField);
    // The frequency the channel must run at so that the sound is heard at hz.
    const double scale = FmHeardMultiple(m20, c20);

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
