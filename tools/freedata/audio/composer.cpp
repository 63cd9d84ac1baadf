// The song composer: every song of the free data set is written here as FM
// register writes. A song is a key, a mode, a tempo and a form of 4-bar
// sections; each section has a chord progression, a melody made of a motif
// and its variations, a bass line, held chords, an optional arpeggio and a
// drum part on the chip's rhythm section. The seed of each song is its
// number, so every build writes the same notes.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "freedata/audio/audio_parts.h"

namespace {

// Channel 0 belongs to the sound effects; channels 6..8 are the drums.
constexpr int melodyChannel = 1;
constexpr int padChannelA = 2;
constexpr int padChannelB = 3;
constexpr int bassChannel = 4;
constexpr int arpChannel = 5;
constexpr int stepsPerBar = 16;

// Register offset of each channel's modulator slot; the carrier is 3 above.
constexpr std::array<uint8_t, 9> modulatorOffset = {0x00, 0x01, 0x02, 0x08, 0x09,
                                                    0x0A, 0x10, 0x11, 0x12};

// A two-operator instrument: modulator and carrier bytes for registers 0x20,
// 0x40, 0x60, 0x80 and 0xE0, then the feedback/connection byte of 0xC0.
struct Patch {
    uint8_t m20, c20, m40, c40, m60, c60, m80, c80, mE0, cE0, c0;
};

constexpr Patch reedLead{0x21, 0x21, 0x19, 0x06, 0xF3, 0xD3, 0x26, 0x26, 0x01, 0x00, 0x0A};
constexpr Patch brightLead{0x22, 0x61, 0x14, 0x06, 0xF2, 0xF2, 0x24, 0x15, 0x02, 0x00, 0x08};
constexpr Patch fluteLead{0x61, 0x61, 0x2A, 0x08, 0x85, 0x74, 0x17, 0x17, 0x00, 0x00, 0x0E};
constexpr Patch brassLead{0x21, 0x21, 0x16, 0x06, 0x73, 0x74, 0x15, 0x16, 0x00, 0x00, 0x0C};
constexpr Patch bellLead{0x07, 0x01, 0x22, 0x06, 0xF4, 0xF2, 0x75, 0x55, 0x00, 0x00, 0x00};
constexpr Patch pickedBass{0x01, 0x01, 0x12, 0x03, 0xF5, 0xF4, 0x5A, 0x48, 0x00, 0x00, 0x0C};
constexpr Patch synthBass{0x21, 0x21, 0x0E, 0x04, 0xF4, 0xF3, 0x26, 0x38, 0x00, 0x00, 0x0A};
constexpr Patch stringPad{0x61, 0x61, 0x1C, 0x12, 0x64, 0x53, 0x25, 0x14, 0x01, 0x00, 0x06};
constexpr Patch organPad{0x21, 0x22, 0x12, 0x12, 0xF0, 0xF0, 0x04, 0x04, 0x00, 0x00, 0x01};
constexpr Patch pluckArp{0x01, 0x01, 0x20, 0x10, 0xF6, 0xF4, 0x88, 0x67, 0x00, 0x00, 0x06};
constexpr Patch glassArp{0x03, 0x01, 0x24, 0x12, 0xF5, 0xF3, 0x76, 0x56, 0x00, 0x00, 0x02};

// Rhythm mode: register 0xBD with bit 5 set; the key bits of the drums.
constexpr uint8_t rhythmOn = 0x20;
constexpr uint8_t kickBit = 0x10, snareBit = 0x08, tomBit = 0x04, cymbalBit = 0x02, hatBit = 0x01;

using Scale = std::array<int, 7>;
constexpr Scale majorScale{0, 2, 4, 5, 7, 9, 11};
constexpr Scale minorScale{0, 2, 3, 5, 7, 8, 10};
constexpr Scale dorianScale{0, 2, 3, 5, 7, 9, 10};
constexpr Scale phrygianScale{0, 1, 3, 5, 7, 8, 10};
constexpr Scale harmonicScale{0, 2, 3, 5, 7, 8, 11};
constexpr Scale mixolydianScale{0, 2, 4, 5, 7, 9, 10};

using Progression = std::array<int, 4>;  // chord roots as scale degrees, one per bar
constexpr Progression darkProgressions[] = {{0, 5, 3, 4}, {0, 3, 4, 0}, {0, 6, 5, 6}, {0, 5, 6, 4},
                                            {0, 2, 3, 4}, {0, 3, 5, 4}};
constexpr Progression brightProgressions[] = {{0, 4, 5, 3}, {0, 3, 4, 4}, {0, 5, 3, 4},
                                              {0, 2, 3, 4}, {0, 3, 0, 4}, {0, 5, 1, 4}};
constexpr Progression grimProgressions[] = {{0, 1, 0, 6}, {0, 5, 1, 0}, {0, 6, 5, 1}, {0, 0, 5, 6}};

// One bar of drums: a character per step, 'x' a hit.
struct DrumBar {
    const char* kick;
    const char* snare;
    const char* hat;
    const char* tom;
};
constexpr DrumBar marchDrums{"x...x...x...x...", "....x.......x.x.", "x.x.x.x.x.x.x.x.",
                             "................"};
constexpr DrumBar rockDrums{"x.....x.x.......", "....x.......x...", "x.x.x.x.x.x.x.x.",
                            "................"};
constexpr DrumBar driveDrums{"x.x.x.x.x.x.x.x.", "....x.......x...", "xxxxxxxxxxxxxxxx",
                             "...............x"};
constexpr DrumBar halftimeDrums{"x.........x.....", "........x.......", "x.x.x.x.x.x.x.x.",
                                "................"};
constexpr DrumBar bounceDrums{"x..x..x...x..x..", "....x.......x...", "..x...x...x...x.",
                              "................"};
constexpr DrumBar softDrums{"x.......x.......", "................", "..x...x...x...x.",
                            "................"};
constexpr DrumBar sparseDrums{"x...............", "................", "................",
                              "........x...x..."};
// The last bar of a section ends with a fill.
constexpr DrumBar snareFill{"x.......x.......", "....x...x.x.xxxx", "x.x.x.x.........",
                            "................"};
constexpr DrumBar tomFill{"x.......x.......", "....x..........x", "x.x.x.x.........",
                          "........x.x.xx.x"};

// A bass figure: notes of one bar as (start step, steps, chord tone: 0 root,
// 1 fifth, 2 octave, 3 third).
struct BassNote {
    int start, steps, tone;
};
using BassFigure = std::vector<BassNote>;
const BassFigure pulseBass{{0, 2, 0}, {2, 2, 0}, {4, 2, 0}, {6, 2, 2},
                           {8, 2, 0}, {10, 2, 0}, {12, 2, 0}, {14, 2, 2}};
const BassFigure rockBass{{0, 3, 0}, {3, 1, 0}, {4, 4, 0}, {8, 3, 0}, {11, 1, 1}, {12, 4, 2}};
const BassFigure walkBass{{0, 4, 0}, {4, 4, 3}, {8, 4, 1}, {12, 4, 2}};
const BassFigure halfBass{{0, 8, 0}, {8, 8, 1}};
const BassFigure gallopBass{{0, 2, 0}, {2, 1, 0}, {3, 1, 0}, {4, 2, 0}, {6, 1, 0}, {7, 1, 0},
                            {8, 2, 1}, {10, 1, 1}, {11, 1, 1}, {12, 2, 2}, {14, 1, 2}, {15, 1, 2}};
const BassFigure bounceBass{{0, 2, 0}, {4, 2, 1}, {6, 2, 2}, {8, 2, 0}, {12, 2, 1}, {14, 2, 2}};

// Melody rhythms of one bar in steps; a negative length is a rest.
using BarRhythm = std::vector<int>;
const std::vector<BarRhythm> sparseRhythms{{8, 8}, {12, 4}, {4, 12}, {6, 2, 8}, {-4, 4, 8}, {16}};
const std::vector<BarRhythm> mediumRhythms{{4, 4, 4, 4}, {6, 2, 4, 4}, {4, 2, 2, 8},
                                           {3, 3, 2, 8}, {-2, 2, 4, 4, 4}, {4, 4, 8}};
const std::vector<BarRhythm> denseRhythms{{2, 2, 4, 2, 2, 4}, {2, 2, 2, 2, 4, 4}, {3, 3, 2, 2, 2, 4},
                                          {2, 4, 2, 4, 4}, {1, 1, 2, 4, 2, 2, 4}};

struct Style {
    int ticksPerStep;
    int root;  // MIDI number of the tonic in the pad's octave
    Scale scale;
    int bars;
    Progression progA, progB;
    Patch lead, bass, pad, arp;
    bool arpeggio;
    DrumBar drums;
    const BassFigure* bassFigure;
    const std::vector<BarRhythm>* rhythms;
};

template <typename T, size_t N>
const T& Pick(AudioRng& rng, const T (&items)[N]) {
    return items[rng.Below(static_cast<int>(N))];
}

Progression OtherProgression(AudioRng& rng, const Progression* set, int count, const Progression& not_) {
    for (int tries = 0; tries < 8; ++tries) {
        const Progression& p = set[rng.Below(count)];
        if (p != not_) return p;
    }
    return set[0] == not_ ? set[1] : set[0];
}

// Mood, key and tempo of a song from its role; the seed picks within them.
Style StyleFor(SongRole role, AudioRng& rng) {
    Style s{};
    const int rootChoice = 48 + rng.Below(8);  // C3..G3
    s.root = rootChoice;
    s.bars = 16;
    s.arpeggio = rng.Below(2) == 0;
    s.pad = rng.Below(3) == 0 ? organPad : stringPad;
    s.arp = rng.Below(2) == 0 ? pluckArp : glassArp;
    s.bass = rng.Below(2) == 0 ? pickedBass : synthBass;
    s.rhythms = &mediumRhythms;
    const Progression* set = darkProgressions;
    int setSize = 6;
    switch (role) {
    case SongRole::Title:
        s.ticksPerStep = 84 + rng.Below(12);
        s.scale = rng.Below(2) ? harmonicScale : minorScale;
        s.lead = brassLead;
        s.drums = marchDrums;
        s.bassFigure = &rockBass;
        break;
    case SongRole::Menu:
        s.ticksPerStep = 100 + rng.Below(10);
        s.scale = rng.Below(2) ? dorianScale : majorScale;
        s.lead = fluteLead;
        s.drums = softDrums;
        s.bassFigure = &halfBass;
        s.arpeggio = true;
        s.rhythms = &sparseRhythms;
        break;
    case SongRole::Level: {
        static constexpr Scale levelScales[] = {minorScale, dorianScale, phrygianScale,
                                                mixolydianScale, harmonicScale, majorScale};
        static constexpr Patch leads[] = {reedLead, brightLead, fluteLead, brassLead, bellLead};
        static constexpr DrumBar drums[] = {rockDrums, driveDrums, halftimeDrums, bounceDrums,
                                            marchDrums};
        static const BassFigure* figures[] = {&pulseBass, &rockBass, &walkBass, &bounceBass,
                                              &gallopBass, &halfBass};
        static const std::vector<BarRhythm>* rhythms[] = {&sparseRhythms, &mediumRhythms,
                                                          &denseRhythms};
        s.ticksPerStep = 72 + rng.Below(25);
        s.scale = Pick(rng, levelScales);
        s.lead = Pick(rng, leads);
        s.drums = Pick(rng, drums);
        s.bassFigure = Pick(rng, figures);
        s.rhythms = Pick(rng, rhythms);
        s.bars = rng.Below(3) == 0 ? 24 : 16;
        if (s.scale == majorScale || s.scale == mixolydianScale) set = brightProgressions;
        break;
    }
    case SongRole::Boss:
        s.ticksPerStep = 60 + rng.Below(8);
        s.scale = rng.Below(2) ? harmonicScale : phrygianScale;
        s.lead = rng.Below(2) ? brightLead : reedLead;
        s.drums = driveDrums;
        s.bassFigure = &gallopBass;
        s.rhythms = &denseRhythms;
        set = grimProgressions;
        setSize = 4;
        break;
    case SongRole::Secret:
        s.ticksPerStep = 80 + rng.Below(10);
        s.scale = rng.Below(2) ? mixolydianScale : dorianScale;
        s.lead = bellLead;
        s.drums = bounceDrums;
        s.bassFigure = &bounceBass;
        s.arpeggio = true;
        if (s.scale == mixolydianScale) set = brightProgressions;
        break;
    case SongRole::Finale:
        s.ticksPerStep = 68 + rng.Below(6);
        s.scale = harmonicScale;
        s.lead = brassLead;
        s.drums = driveDrums;
        s.bassFigure = &pulseBass;
        s.rhythms = &denseRhythms;
        s.bars = 24;
        set = grimProgressions;
        setSize = 4;
        break;
    case SongRole::Tally:
        s.ticksPerStep = 66 + rng.Below(6);
        s.scale = majorScale;
        s.lead = brightLead;
        s.drums = bounceDrums;
        s.bassFigure = &bounceBass;
        s.bars = 8;
        s.arpeggio = true;
        set = brightProgressions;
        break;
    case SongRole::Scores:
        s.ticksPerStep = 88 + rng.Below(6);
        s.scale = majorScale;
        s.lead = reedLead;
        s.drums = softDrums;
        s.bassFigure = &walkBass;
        s.bars = 8;
        set = brightProgressions;
        break;
    case SongRole::Victory:
        s.ticksPerStep = 82 + rng.Below(6);
        s.scale = majorScale;
        s.lead = brassLead;
        s.drums = marchDrums;
        s.bassFigure = &rockBass;
        set = brightProgressions;
        break;
    case SongRole::Prologue:
        s.ticksPerStep = 108 + rng.Below(8);
        s.scale = phrygianScale;
        s.lead = fluteLead;
        s.drums = sparseDrums;
        s.bassFigure = &halfBass;
        s.rhythms = &sparseRhythms;
        s.bars = 8;
        s.arpeggio = false;
        set = grimProgressions;
        setSize = 4;
        break;
    case SongRole::Hidden:
        s.ticksPerStep = 70 + rng.Below(6);
        s.scale = mixolydianScale;
        s.lead = bellLead;
        s.drums = bounceDrums;
        s.bassFigure = &bounceBass;
        s.bars = 8;
        set = brightProgressions;
        break;
    }
    s.progA = set[rng.Below(setSize)];
    s.progB = OtherProgression(rng, set, setSize, s.progA);
    return s;
}

// MIDI note of a scale degree (0 = tonic; may be negative or above 6).
int NoteOf(const Style& s, int degree) {
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    const int index = degree - octave * 7;
    return s.root + 12 * octave + s.scale[index];
}

double HzOfMidi(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// The register writes of a song on a tick grid, ordered at the end.
class Score {
public:
    void Write(int tick, uint8_t reg, uint8_t value, bool release = false) {
        events_.push_back({tick, release ? 0 : 1, seq_++, reg, value});
    }
    void SetPatch(int ch, const Patch& p, int volumeDrop = 0) {
        const uint8_t o = modulatorOffset[ch];
        const int carrierLevel = std::min(0x3F, (p.c40 & 0x3F) + volumeDrop);
        Write(0, static_cast<uint8_t>(0x20 + o), p.m20);
        Write(0, static_cast<uint8_t>(0x23 + o), p.c20);
        Write(0, static_cast<uint8_t>(0x40 + o), p.m40);
        Write(0, static_cast<uint8_t>(0x43 + o), static_cast<uint8_t>((p.c40 & 0xC0) | carrierLevel));
        Write(0, static_cast<uint8_t>(0x60 + o), p.m60);
        Write(0, static_cast<uint8_t>(0x63 + o), p.c60);
        Write(0, static_cast<uint8_t>(0x80 + o), p.m80);
        Write(0, static_cast<uint8_t>(0x83 + o), p.c80);
        Write(0, static_cast<uint8_t>(0xE0 + o), p.mE0);
        Write(0, static_cast<uint8_t>(0xE3 + o), p.cE0);
        Write(0, static_cast<uint8_t>(0xC0 + ch), p.c0);
    }
    // A note from `start` for `length` ticks (the key is released at the
    // end, so notes on one channel must not overlap).
    void Note(int ch, int start, int length, int midi) {
        const FmPitch p = FmPitchFor(HzOfMidi(midi));
        const uint8_t high = static_cast<uint8_t>((p.block << 2) | (p.fnum >> 8));
        Write(start, static_cast<uint8_t>(0xA0 + ch), static_cast<uint8_t>(p.fnum & 0xFF));
        Write(start, static_cast<uint8_t>(0xB0 + ch), static_cast<uint8_t>(0x20 | high));
        Write(start + std::max(1, length), static_cast<uint8_t>(0xB0 + ch), high, true);
    }
    std::vector<SongEvent> Finish(int loopTicks) {
        // The last write's delay is never waited for: the song restarts one
        // tick after it. A closing write one tick before the loop point
        // keeps the loop in time.
        Write(loopTicks - 1, 0xBD, rhythmOn, true);
        std::stable_sort(events_.begin(), events_.end(), [](const Ev& a, const Ev& b) {
            if (a.tick != b.tick) return a.tick < b.tick;
            if (a.cls != b.cls) return a.cls < b.cls;
            return a.seq < b.seq;
        });
        std::vector<SongEvent> out;
        out.reserve(events_.size());
        for (size_t i = 0; i < events_.size(); ++i) {
            const int next = i + 1 < events_.size() ? events_[i + 1].tick : loopTicks;
            out.push_back({events_[i].reg, events_[i].value, static_cast<uint16_t>(next - events_[i].tick)});
        }
        return out;
    }

private:
    struct Ev {
        int tick, cls, seq;
        uint8_t reg, value;
    };
    std::vector<Ev> events_;
    int seq_ = 0;
};

// The gap left between notes so that each is heard as struck.
int Gap(int ticksPerStep) { return std::max(3, ticksPerStep / 6); }

void SetUpDrums(Score& score) {
    // Bass drum on channel 6 (both slots), hi-hat and snare on channel 7,
    // tom and cymbal on channel 8; each channel's pitch tunes its drums.
    static constexpr std::array<std::array<uint8_t, 5>, 6> slots = {{
        // register offset, 0x20, 0x40, 0x60, 0x80
        {0x10, 0x01, 0x0A, 0xF8, 0x0A},  // bass drum modulator
        {0x13, 0x01, 0x04, 0xF7, 0x08},  // bass drum carrier (counts twice)
        {0x11, 0x01, 0x0C, 0xF0, 0x0A},  // hi-hat
        {0x14, 0x01, 0x06, 0xF0, 0x08},  // snare
        {0x12, 0x01, 0x08, 0xF0, 0x08},  // tom
        {0x15, 0x01, 0x0E, 0xF0, 0x06},  // cymbal
    }};
    for (const auto& s : slots) {
        score.Write(0, static_cast<uint8_t>(0x20 + s[0]), s[1]);
        score.Write(0, static_cast<uint8_t>(0x40 + s[0]), s[2]);
        score.Write(0, static_cast<uint8_t>(0x60 + s[0]), s[3]);
        score.Write(0, static_cast<uint8_t>(0x80 + s[0]), s[4]);
        score.Write(0, static_cast<uint8_t>(0xE0 + s[0]), 0);
    }
    score.Write(0, 0xC6, 0x04);
    score.Write(0, 0xC7, 0x00);
    score.Write(0, 0xC8, 0x00);
    const double tunings[3] = {58.0, 380.0, 160.0};
    for (int i = 0; i < 3; ++i) {
        const FmPitch p = FmPitchFor(tunings[i]);
        score.Write(0, static_cast<uint8_t>(0xA6 + i), static_cast<uint8_t>(p.fnum & 0xFF));
        score.Write(0, static_cast<uint8_t>(0xB6 + i), static_cast<uint8_t>((p.block << 2) | (p.fnum >> 8)));
    }
    score.Write(0, 0xBD, rhythmOn);
}

void PlayDrumBar(Score& score, const DrumBar& bar, int barStart, int tps, bool crash) {
    for (int step = 0; step < stepsPerBar; ++step) {
        uint8_t hits = 0;
        if (bar.kick[step] == 'x') hits |= kickBit;
        if (bar.snare[step] == 'x') hits |= snareBit;
        if (bar.hat[step] == 'x') hits |= hatBit;
        if (bar.tom[step] == 'x') hits |= tomBit;
        if (crash && step == 0) hits = static_cast<uint8_t>((hits & ~hatBit) | cymbalBit);
        if (hits == 0) continue;
        const int t = barStart + step * tps;
        score.Write(t, 0xBD, static_cast<uint8_t>(rhythmOn | hits));
        score.Write(t + tps / 2, 0xBD, rhythmOn, true);
    }
}

// Chord tones of the chord on `degree` as scale degrees: root, third, fifth.
int ChordTone(int degree, int which) { return degree + 2 * which; }

// True when scale degree d belongs to the triad on chordRoot.
bool InChord(int d, int chordRoot) {
    const int r = ((d - chordRoot) % 7 + 7) % 7;
    return r == 0 || r == 2 || r == 4;
}

struct MelodyNote {
    int step;    // from the start of the section
    int steps;
    int degree;  // scale degree in the melody's octave
};

// Closing rhythms: the last bar of a phrase ends on a long note.
const std::vector<BarRhythm> endingRhythms{{4, 4, 8}, {8, 8}, {2, 2, 4, 8}, {4, 12}, {6, 2, 8}, {12, -4}};

// The nearest degree to d that belongs to the chord on chordRoot.
int NearestChordTone(int d, int chordRoot) {
    for (int k = 0; k < 4; ++k) {
        if (InChord(d + k, chordRoot)) return d + k;
        if (InChord(d - k, chordRoot)) return d - k;
    }
    return d;
}

// A melody over four bars of a progression. The phrase follows a contour
// (an arch, a fall, a rise or a wave); the second bar answers the first
// with the same rhythm moved along the harmony, the third is free and the
// fourth closes on a long note. Strong steps and long notes land on chord
// tones.
std::vector<MelodyNote> MakePhrase(const Style& s, const Progression& prog, AudioRng& rng, int lift,
                                   bool cadence) {
    const std::vector<BarRhythm>& pool = *s.rhythms;
    const BarRhythm r1 = pool[rng.Below(static_cast<int>(pool.size()))];
    const BarRhythm r2 = rng.Below(5) < 3 ? r1 : pool[rng.Below(static_cast<int>(pool.size()))];
    const BarRhythm r3 = pool[rng.Below(static_cast<int>(pool.size()))];
    const BarRhythm r4 = endingRhythms[rng.Below(static_cast<int>(endingRhythms.size()))];
    const BarRhythm* rhythms[4] = {&r1, &r2, &r3, &r4};

    const int shape = rng.Below(4);
    const double base = lift + rng.Below(3);
    const double span = 4 + rng.Below(4);
    auto target = [&](double x) {
        switch (shape) {
        case 0: return base + span * std::sin(3.14159265 * x);
        case 1: return base + span * (1.0 - x);
        case 2: return base + span * x;
        default: return base + span * 0.5 * (1.0 + std::sin(6.2831853 * 1.5 * x));
        }
    };

    std::vector<MelodyNote> out;
    std::vector<int> firstBar;  // degrees of bar 1, for the answer in bar 2
    int previous = 1000, repeats = 0;
    for (int bar = 0; bar < 4; ++bar) {
        int step = 0, index = 0;
        for (int len : *rhythms[bar]) {
            const int steps = std::abs(len);
            if (len > 0) {
                const int at = bar * stepsPerBar + step;
                int d;
                if (bar == 1 && r2 == r1 && index < static_cast<int>(firstBar.size())) {
                    // A sequence: bar 1 moved by the chord's root motion.
                    int shift = ((prog[1] - prog[0]) % 7 + 7) % 7;
                    if (shift > 3) shift -= 7;
                    d = firstBar[static_cast<size_t>(index)] + shift;
                } else {
                    d = static_cast<int>(std::lround(target(at / 64.0)));
                    if (rng.Below(10) < 3) d += rng.Below(2) ? 1 : -1;
                }
                if (step % 8 == 0 || steps >= 4) d = NearestChordTone(d, prog[bar]);
                if (d == previous && ++repeats >= 2) {
                    d = NearestChordTone(d + (rng.Below(2) ? 2 : -2), prog[bar]);
                    repeats = 0;
                } else if (d != previous) {
                    repeats = 0;
                }
                d = std::clamp(d, -3 + lift, 10 + lift);
                if (bar == 0) firstBar.push_back(d);
                previous = d;
                out.push_back({at, steps, d});
                ++index;
            }
            step += steps;
        }
    }
    if (!out.empty()) {
        MelodyNote& last = out.back();
        // End on the tonic so the song comes home before it loops, or on a
        // tone of the last chord for a phrase that goes on.
        last.degree = cadence ? (last.degree >= 4 ? 7 : 0) : NearestChordTone(last.degree, prog[3]);
    }
    return out;
}

struct Section {
    const Progression* prog;
    std::vector<MelodyNote> melody;
};

}  // namespace

SongRole SongRoleOf(bool secondGame, int song) {
    if (song == 17) return SongRole::Menu;
    if (song == 19) return SongRole::Tally;
    if (song == 34) return SongRole::Victory;
    if (!secondGame) {
        switch (song) {
        case 10: return SongRole::Title;
        case 33: return SongRole::Scores;
        case 4:
        case 29: return SongRole::Boss;
        case 1:
        case 2:
        case 18:
        case 37: return SongRole::Secret;
        default: return SongRole::Level;
        }
    }
    switch (song) {
    case 26: return SongRole::Title;
    case 23: return SongRole::Scores;
    case 35: return SongRole::Prologue;
    case 21: return SongRole::Hidden;
    case 29: return SongRole::Boss;
    case 20: return SongRole::Finale;
    default: return SongRole::Level;
    }
}

std::vector<SongEvent> ComposeSong(bool secondGame, int logicalSong, int* loopTicks) {
    AudioRng rng(static_cast<uint32_t>(logicalSong) * 7919u + (secondGame ? 104729u : 0u));
    const Style s = StyleFor(SongRoleOf(secondGame, logicalSong), rng);
    const int tps = s.ticksPerStep;
    const int barTicks = tps * stepsPerBar;
    const int gap = Gap(tps);

    Score score;
    score.Write(0, 0x01, 0x20);  // allow the waveform selection
    score.Write(0, 0x08, 0x00);
    score.SetPatch(melodyChannel, s.lead);
    score.SetPatch(padChannelA, s.pad, 4);
    score.SetPatch(padChannelB, s.pad, 4);
    score.SetPatch(bassChannel, s.bass);
    score.SetPatch(arpChannel, s.arp, 6);
    SetUpDrums(score);

    // The form: A A' B A'' for 16 bars, A B for 8, A A' B B' A A'' for 24.
    std::vector<Section> form;
    const std::vector<MelodyNote> a = MakePhrase(s, s.progA, rng, 0, false);
    const std::vector<MelodyNote> b = MakePhrase(s, s.progB, rng, 2, false);
    auto varied = [&](const std::vector<MelodyNote>& base, const Progression& prog, int lift,
                      bool cadence) {
        // Keep the first two bars, answer them with two new ones.
        std::vector<MelodyNote> fresh = MakePhrase(s, prog, rng, lift, cadence);
        std::vector<MelodyNote> out;
        for (const MelodyNote& n : base)
            if (n.step < 2 * stepsPerBar) out.push_back(n);
        for (const MelodyNote& n : fresh)
            if (n.step >= 2 * stepsPerBar) out.push_back(n);
        return out;
    };
    if (s.bars == 8) {
        form.push_back({&s.progA, a});
        form.push_back({&s.progB, varied(b, s.progB, 2, true)});
    } else {
        form.push_back({&s.progA, a});
        form.push_back({&s.progA, varied(a, s.progA, 0, false)});
        form.push_back({&s.progB, b});
        if (s.bars == 24) {
            form.push_back({&s.progB, varied(b, s.progB, 2, false)});
            form.push_back({&s.progA, a});
        }
        form.push_back({&s.progA, varied(a, s.progA, 0, true)});
    }

    for (size_t sec = 0; sec < form.size(); ++sec) {
        const int sectionStart = static_cast<int>(sec) * 4 * barTicks;
        const Progression& prog = *form[sec].prog;
        // Melody an octave above the tonic.
        for (const MelodyNote& n : form[sec].melody)
            score.Note(melodyChannel, sectionStart + n.step * tps, n.steps * tps - gap,
                       NoteOf(s, n.degree) + 12);
        // Songs without an arpeggio lift their middle section with a second
        // voice a third below the melody.
        if (!s.arpeggio && form[sec].prog == &s.progB)
            for (const MelodyNote& n : form[sec].melody)
                score.Note(arpChannel, sectionStart + n.step * tps, n.steps * tps - gap,
                           NoteOf(s, n.degree - 2) + 12);
        for (int bar = 0; bar < 4; ++bar) {
            const int barStart = sectionStart + bar * barTicks;
            const int chord = prog[bar];
            // Held chord: third and fifth around the tonic's octave.
            score.Note(padChannelA, barStart, barTicks - gap, NoteOf(s, ChordTone(chord, 1)));
            score.Note(padChannelB, barStart, barTicks - gap, NoteOf(s, ChordTone(chord, 2)));
            // Bass an octave below.
            for (const BassNote& bn : *s.bassFigure) {
                int midi = NoteOf(s, chord) - 12;
                if (bn.tone == 1) midi = NoteOf(s, chord + 4) - 12;
                if (bn.tone == 2) midi = NoteOf(s, chord);
                if (bn.tone == 3) midi = NoteOf(s, chord + 2) - 12;
                score.Note(bassChannel, barStart + bn.start * tps, bn.steps * tps - gap, midi);
            }
            if (s.arpeggio) {
                static constexpr int upDown[8] = {0, 1, 2, 3, 2, 1, 0, 1};
                for (int i = 0; i < 8; ++i) {
                    const int which = upDown[(i + static_cast<int>(sec)) % 8];
                    const int midi = NoteOf(s, ChordTone(chord, which % 3)) + 24 + (which == 3 ? 12 : 0);
                    score.Note(arpChannel, barStart + 2 * i * tps, 2 * tps - gap, midi);
                }
            }
            const bool lastBar = bar == 3;
            const DrumBar& drums =
                lastBar ? ((sec % 2 == 0) ? snareFill : tomFill) : s.drums;
            PlayDrumBar(score, drums, barStart, tps, bar == 0);
        }
    }
    const int total = static_cast<int>(form.size()) * 4 * barTicks;
    if (loopTicks) *loopTicks = total;
    return score.Finish(total);
}
