// The song composer: every song of the free data set is written here as FM
// register writes. A song has a key, a mode, a tempo, a palette of
// instruments and an arrangement chosen by what it is played for (and, for
// the levels, by the episode it belongs to). Its form runs through an
// intro, an A and a B section, a break, further A and B sections, a solo
// and a last lifted A before a two-bar turn leads back to the top; a pass
// lasts at least a minute and a half. The seed of each song is its number,
// so every build writes the same notes.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "freedata/audio/audio_parts.h"
#include "freedata/audio/song_instruments.h"

namespace {

namespace ins = song_instruments;
using ins::Patch;

// Channel 0 belongs to the sound effects; channels 6..8 are the drums.
constexpr int melodyChannel = 1;
constexpr int padChannelA = 2;
constexpr int padChannelB = 3;
constexpr int bassChannel = 4;
constexpr int sideChannel = 5;  // arpeggios or a counter-melody
constexpr int stepsPerBar = 16;
// A pass lasts at least this long (700 ticks a second).
constexpr int minimumPassTicks = 700 * 92;

// Register offset of each channel's modulator slot; the carrier is 3 above.
constexpr std::array<uint8_t, 9> modulatorOffset = {0x00, 0x01, 0x02, 0x08, 0x09,
                                                    0x0A, 0x10, 0x11, 0x12};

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
constexpr Scale lydianScale{0, 2, 4, 6, 7, 9, 11};

using Progression = std::array<int, 4>;  // chord roots as scale degrees, one per bar
const std::vector<Progression> darkProgressions{{0, 5, 3, 4}, {0, 3, 4, 0}, {0, 6, 5, 6}, {0, 5, 6, 4},
                                                {0, 2, 3, 4}, {0, 3, 5, 4}, {0, 6, 3, 4}, {0, 4, 5, 3}};
const std::vector<Progression> brightProgressions{{0, 4, 5, 3}, {0, 3, 4, 4}, {0, 5, 3, 4}, {0, 2, 3, 4},
                                                  {0, 3, 0, 4}, {0, 5, 1, 4}, {0, 1, 3, 4}, {0, 3, 1, 4}};
const std::vector<Progression> grimProgressions{{0, 1, 0, 6}, {0, 5, 1, 0}, {0, 6, 5, 1},
                                                {0, 0, 5, 6}, {0, 1, 5, 4}, {0, 3, 1, 0}};
// The break moves away from the tonic.
const std::vector<Progression> breakProgressions{{5, 5, 3, 4}, {3, 3, 5, 4}, {5, 3, 5, 4}, {3, 5, 3, 4},
                                                 {1, 1, 4, 4}, {6, 5, 3, 4}};

// One bar of drums: a character per step, 'x' a hit.
struct DrumBar {
    const char* kick;
    const char* snare;
    const char* hat;
    const char* tom;
};
constexpr DrumBar marchDrums{"x...x...x...x...", "....x.......x.x.", "x.x.x.x.x.x.x.x.", "................"};
constexpr DrumBar rockDrums{"x.....x.x.......", "....x.......x...", "x.x.x.x.x.x.x.x.", "................"};
constexpr DrumBar driveDrums{"x.x.x.x.x.x.x.x.", "....x.......x...", "xxxxxxxxxxxxxxxx", "...............x"};
constexpr DrumBar halftimeDrums{"x.........x.....", "........x.......", "x.x.x.x.x.x.x.x.", "................"};
constexpr DrumBar bounceDrums{"x..x..x...x..x..", "....x.......x...", "..x...x...x...x.", "................"};
constexpr DrumBar softDrums{"x.......x.......", "................", "..x...x...x...x.", "................"};
constexpr DrumBar sparseDrums{"x...............", "................", "................", "........x...x..."};
constexpr DrumBar floorDrums{"x...x...x...x...", "....x.......x...", "..x...x...x...x.", "................"};
constexpr DrumBar shuffleDrums{"x.....x...x.....", "....x.......x..x", "x..x..x.x..x..x.", "................"};
constexpr DrumBar tribalDrums{"x.....x.x.......", "................", "................", "..x.x.....x.x.x."};
constexpr DrumBar pulseDrums{"x.......x.......", "................", "....x.......x...", "................"};
constexpr DrumBar gallopDrums{"x..x..x.x..x..x.", "....x.......x...", "x.x.x.x.x.x.x.x.", "................"};
constexpr DrumBar silentDrums{"................", "................", "................", "................"};
// The last bar of a phrase ends with a fill; the last bar of a break rolls.
constexpr DrumBar snareFill{"x.......x.......", "....x...x.x.xxxx", "x.x.x.x.........", "................"};
constexpr DrumBar tomFill{"x.......x.......", "....x..........x", "x.x.x.x.........", "........x.x.xx.x"};
constexpr DrumBar rollFill{"x...............", "x.x.x.x.xxxxxxxx", "................", "................"};

// A bass figure: notes of one bar as (start step, steps, chord tone: 0 root,
// 1 fifth, 2 octave, 3 third).
struct BassNote {
    int start, steps, tone;
};
using BassFigure = std::vector<BassNote>;
const BassFigure pulseBass{{0, 2, 0}, {2, 2, 0}, {4, 2, 0}, {6, 2, 2}, {8, 2, 0}, {10, 2, 0}, {12, 2, 0}, {14, 2, 2}};
const BassFigure rockBass{{0, 3, 0}, {3, 1, 0}, {4, 4, 0}, {8, 3, 0}, {11, 1, 1}, {12, 4, 2}};
const BassFigure walkBass{{0, 4, 0}, {4, 4, 3}, {8, 4, 1}, {12, 4, 2}};
const BassFigure halfBass{{0, 8, 0}, {8, 8, 1}};
const BassFigure gallopBass{{0, 2, 0}, {2, 1, 0}, {3, 1, 0}, {4, 2, 0}, {6, 1, 0}, {7, 1, 0},
                            {8, 2, 1}, {10, 1, 1}, {11, 1, 1}, {12, 2, 2}, {14, 1, 2}, {15, 1, 2}};
const BassFigure bounceBass{{0, 2, 0}, {4, 2, 1}, {6, 2, 2}, {8, 2, 0}, {12, 2, 1}, {14, 2, 2}};
const BassFigure octaveBass{{0, 2, 0}, {2, 2, 2}, {4, 2, 0}, {6, 2, 2}, {8, 2, 0}, {10, 2, 2}, {12, 2, 0}, {14, 2, 2}};
const BassFigure pedalBass{{0, 16, 0}};
const BassFigure syncBass{{0, 3, 0}, {3, 3, 0}, {6, 2, 1}, {8, 3, 0}, {11, 3, 2}, {14, 2, 1}};

// Melody rhythms of one bar in steps; a negative length is a rest.
using BarRhythm = std::vector<int>;
using RhythmPool = std::vector<BarRhythm>;
const RhythmPool sparseRhythms{{8, 8}, {12, 4}, {4, 12}, {6, 2, 8}, {-4, 4, 8}, {16}};
const RhythmPool mediumRhythms{{4, 4, 4, 4}, {6, 2, 4, 4}, {4, 2, 2, 8}, {3, 3, 2, 8}, {-2, 2, 4, 4, 4}, {4, 4, 8}};
const RhythmPool denseRhythms{{2, 2, 4, 2, 2, 4}, {2, 2, 2, 2, 4, 4}, {3, 3, 2, 2, 2, 4}, {2, 4, 2, 4, 4},
                              {1, 1, 2, 4, 2, 2, 4}};
const RhythmPool dottedRhythms{{6, 2, 6, 2}, {3, 1, 4, 3, 1, 4}, {6, 2, 8}, {3, 1, 3, 1, 8}, {-2, 6, 2, 6}};

// How the chords are struck.
enum class PadStyle { Held, Halves, Pulse, Offbeat, Stabs };

// What a song's part may be played with, by mood or by episode.
struct Palette {
    std::vector<Patch> leadA, leadB, counter, bass, pad, arp;
    std::vector<const DrumBar*> grooves;
    std::vector<const BassFigure*> figures;
    std::vector<Scale> scales;
    std::vector<PadStyle> padStyles;
    const std::vector<Progression>* progressions;
    const RhythmPool* rhythmsA;
    const RhythmPool* rhythmsB;
    int slowest, fastest;  // ticks per sixteenth
    int lift;              // semitones the last A is raised by
};

template <typename T>
const T& Pick(AudioRng& rng, const std::vector<T>& items) {
    return items[static_cast<size_t>(rng.Below(static_cast<int>(items.size())))];
}

// Which episode a level's song belongs to; songs outside the level tables
// share the first group. The first game reuses each group's songs in the
// later episodes.
int FlavourOf(bool secondGame, int song) {
    static constexpr int firstGroups[3][4] = {{5, 14, 12, 15}, {11, 28, 27, 7}, {9, 30, 32, 31}};
    static const std::vector<int> secondGroups[3] = {{6, 0, 3, 25, 2, 27}, {12, 32, 11, 5, 15, 14}, {31, 24}};
    if (!secondGame) {
        for (int g = 0; g < 3; ++g)
            for (int s : firstGroups[g])
                if (s == song) return g;
        return song % 3;
    }
    for (int g = 0; g < 3; ++g)
        for (int s : secondGroups[g])
            if (s == song) return 3 + g;
    return 3 + song % 3;
}

const Palette& LevelPalette(int flavour) {
    using namespace ins;
    static const Palette palettes[6] = {
        // The garrison: marches, brass and reeds.
        {{brass, horn, mutedHorn, reed}, {clarinet, flute, oboe}, {horn, clarinet, strings},
         {tuba, pickedBass, fingerBass}, {brassPad, strings}, {harp, pluck},
         {&marchDrums, &rockDrums, &floorDrums}, {&rockBass, &walkBass, &pulseBass},
         {minorScale, dorianScale, harmonicScale, majorScale}, {PadStyle::Held, PadStyle::Pulse, PadStyle::Halves},
         &darkProgressions, &mediumRhythms, &dottedRhythms, 78, 96, 2},
        // The works: driving rock, fuzz and synthesizers.
        {{fuzzLead, sawLead, bright, pulseLead}, {reed, violin, organLead}, {organLead, pulseLead, oboe},
         {synthBass, acidBass, slapBass}, {organ, reedOrgan}, {clav, koto, pluck},
         {&driveDrums, &rockDrums, &shuffleDrums}, {&pulseBass, &octaveBass, &syncBass},
         {phrygianScale, minorScale, mixolydianScale}, {PadStyle::Offbeat, PadStyle::Stabs, PadStyle::Pulse},
         &darkProgressions, &denseRhythms, &mediumRhythms, 70, 86, 3},
        // The crypts: organ, harpsichord and choir over half-time drums.
        {{harpsichord, organLead, choirLead, violin}, {bell, ocarina, oboe}, {choirLead, strings, horn},
         {fretless, fingerBass, subBass}, {choir, drone, glassPad}, {glass, celesta, musicBox},
         {&halftimeDrums, &tribalDrums, &pulseDrums}, {&halfBass, &walkBass, &pedalBass},
         {harmonicScale, phrygianScale, minorScale}, {PadStyle::Held, PadStyle::Halves},
         &grimProgressions, &sparseRhythms, &mediumRhythms, 88, 104, 1},
        // The second game's first levels: a castle's strings and horns.
        {{violin, horn, clarinet, brass}, {flute, ocarina, reed}, {strings, horn, oboe},
         {fingerBass, tuba, pickedBass}, {strings, warmPad}, {harp, celesta},
         {&marchDrums, &bounceDrums, &floorDrums}, {&walkBass, &rockBass, &bounceBass},
         {dorianScale, minorScale, mixolydianScale}, {PadStyle::Held, PadStyle::Offbeat},
         &darkProgressions, &mediumRhythms, &dottedRhythms, 76, 94, 2},
        // Its middle levels: keys and plucked strings, brisk and bouncing.
        {{keys, banjo, pulseLead, bright}, {vibes, marimba, clarinet}, {keys, oboe, flute},
         {slapBass, synthBass, fingerBass}, {reedOrgan, warmPad}, {steelDrum, koto, pluck},
         {&bounceDrums, &shuffleDrums, &floorDrums}, {&bounceBass, &syncBass, &octaveBass},
         {mixolydianScale, majorScale, dorianScale, lydianScale}, {PadStyle::Stabs, PadStyle::Offbeat},
         &brightProgressions, &mediumRhythms, &denseRhythms, 72, 88, 2},
        // Its last levels: grim fuzz and brass over galloping drums.
        {{fuzzLead, brass, sawLead}, {choirLead, violin, reed}, {horn, organLead, strings},
         {acidBass, synthBass, tuba}, {brassPad, drone}, {clav, glass},
         {&gallopDrums, &driveDrums, &tribalDrums}, {&gallopBass, &pulseBass, &syncBass},
         {harmonicScale, phrygianScale}, {PadStyle::Pulse, PadStyle::Held},
         &grimProgressions, &denseRhythms, &dottedRhythms, 66, 80, 1},
    };
    return palettes[std::clamp(flavour, 0, 5)];
}

const Palette& RolePalette(SongRole role) {
    using namespace ins;
    static const Palette title{{brass, horn}, {violin, choirLead}, {horn, strings},
                               {tuba, fingerBass}, {strings, brassPad}, {harp},
                               {&marchDrums}, {&rockBass, &walkBass},
                               {harmonicScale, minorScale}, {PadStyle::Held},
                               &darkProgressions, &mediumRhythms, &dottedRhythms, 86, 96, 2};
    static const Palette menu{{flute, ocarina, keys}, {vibes, clarinet}, {oboe, flute},
                              {fretless, fingerBass}, {warmPad, glassPad}, {celesta, musicBox, glass},
                              {&softDrums}, {&halfBass, &walkBass},
                              {dorianScale, majorScale, lydianScale}, {PadStyle::Held, PadStyle::Halves},
                              &brightProgressions, &sparseRhythms, &mediumRhythms, 100, 110, 2};
    static const Palette boss{{fuzzLead, sawLead, brass}, {bright, reed, choirLead}, {organLead, horn},
                              {acidBass, synthBass, pickedBass}, {brassPad, organ}, {clav, koto},
                              {&driveDrums, &gallopDrums}, {&gallopBass, &octaveBass},
                              {harmonicScale, phrygianScale}, {PadStyle::Stabs, PadStyle::Pulse},
                              &grimProgressions, &denseRhythms, &denseRhythms, 58, 66, 1};
    static const Palette secret{{marimba, bell, vibes}, {banjo, steelDrum, ocarina}, {keys, flute},
                                {slapBass, fretless}, {reedOrgan, glassPad}, {musicBox, steelDrum},
                                {&bounceDrums, &shuffleDrums}, {&bounceBass, &syncBass},
                                {mixolydianScale, dorianScale, lydianScale}, {PadStyle::Offbeat, PadStyle::Stabs},
                                &brightProgressions, &mediumRhythms, &dottedRhythms, 78, 90, 2};
    static const Palette finale{{brass, choirLead}, {fuzzLead, violin}, {horn, strings},
                                {tuba, acidBass}, {choir, brassPad}, {glass},
                                {&driveDrums, &marchDrums}, {&pulseBass, &gallopBass},
                                {harmonicScale}, {PadStyle::Held, PadStyle::Pulse},
                                &grimProgressions, &denseRhythms, &mediumRhythms, 66, 72, 1};
    static const Palette tally{{bright, marimba, pulseLead}, {keys, vibes}, {clarinet, flute},
                               {slapBass, synthBass}, {organ, reedOrgan}, {pluck, steelDrum},
                               {&bounceDrums, &floorDrums}, {&bounceBass, &octaveBass},
                               {majorScale}, {PadStyle::Stabs, PadStyle::Offbeat},
                               &brightProgressions, &mediumRhythms, &denseRhythms, 64, 72, 2};
    static const Palette scores{{keys, reed, vibes}, {clarinet, flute}, {oboe, horn},
                                {fingerBass, fretless}, {warmPad, strings}, {harp, celesta},
                                {&softDrums, &shuffleDrums}, {&walkBass},
                                {majorScale, mixolydianScale}, {PadStyle::Halves, PadStyle::Offbeat},
                                &brightProgressions, &mediumRhythms, &dottedRhythms, 88, 96, 2};
    static const Palette victory{{brass, horn, mutedHorn}, {violin, bright}, {strings, clarinet},
                                 {tuba, pickedBass}, {brassPad, strings}, {harp, celesta},
                                 {&marchDrums, &floorDrums}, {&rockBass, &walkBass},
                                 {majorScale, lydianScale}, {PadStyle::Held, PadStyle::Pulse},
                                 &brightProgressions, &dottedRhythms, &mediumRhythms, 80, 88, 2};
    static const Palette prologue{{ocarina, flute, choirLead}, {oboe, bell}, {strings, choirLead},
                                  {subBass, fretless}, {drone, choir}, {glass, celesta},
                                  {&sparseDrums, &pulseDrums}, {&pedalBass, &halfBass},
                                  {phrygianScale, harmonicScale}, {PadStyle::Held},
                                  &grimProgressions, &sparseRhythms, &sparseRhythms, 106, 116, 1};
    static const Palette hidden{{banjo, marimba, bell}, {pulseLead, keys}, {flute, ocarina},
                                {slapBass, synthBass}, {reedOrgan, organ}, {musicBox, steelDrum},
                                {&bounceDrums, &shuffleDrums}, {&bounceBass, &octaveBass},
                                {mixolydianScale, lydianScale}, {PadStyle::Stabs, PadStyle::Offbeat},
                                &brightProgressions, &denseRhythms, &mediumRhythms, 68, 76, 3};
    switch (role) {
    case SongRole::Title: return title;
    case SongRole::Menu: return menu;
    case SongRole::Boss: return boss;
    case SongRole::Secret: return secret;
    case SongRole::Finale: return finale;
    case SongRole::Tally: return tally;
    case SongRole::Scores: return scores;
    case SongRole::Victory: return victory;
    case SongRole::Prologue: return prologue;
    case SongRole::Hidden: return hidden;
    case SongRole::Level: break;
    }
    return title;
}

// What the break does: drums alone, a quiet bed of chords and bass, or the
// arpeggio alone over a held bass.
enum class BreakKind { Drums, Quiet, Arpeggio };

struct Style {
    int ticksPerStep;
    int root;  // MIDI number of the tonic in the chords' octave
    Scale scale;
    Progression progA, progB, progBreak;
    Patch leadA, leadB, counter, bass, pad, padBreak, arp;
    DrumBar grooveA, grooveB, grooveBreak;
    const BassFigure* bassA;
    const BassFigure* bassB;
    const RhythmPool* rhythmsA;
    const RhythmPool* rhythmsB;
    PadStyle padA, padB;
    bool arpInA;  // the side channel plays arpeggios in A (else in B)
    BreakKind breakKind;
    int lift;
    int introBars;
    std::array<double, 3> drumTuning;  // bass drum, hi-hat/snare, tom/cymbal in Hz
};

template <typename T>
T PickOther(AudioRng& rng, const std::vector<T>& items, const T& not_) {
    for (int tries = 0; tries < 8; ++tries) {
        const T& p = Pick(rng, items);
        if (!(p == not_)) return p;
    }
    return items.size() > 1 && items[0] == not_ ? items[1] : items[0];
}

Style StyleFor(SongRole role, int flavour, AudioRng& rng) {
    const Palette& p = role == SongRole::Level ? LevelPalette(flavour) : RolePalette(role);
    Style s{};
    s.ticksPerStep = p.slowest + rng.Below(p.fastest - p.slowest + 1);
    s.root = 48 + rng.Below(8);  // C3..G3
    s.scale = Pick(rng, p.scales);
    const std::vector<Progression>* set = p.progressions;
    if (role == SongRole::Level && (s.scale == majorScale || s.scale == mixolydianScale || s.scale == lydianScale))
        set = &brightProgressions;
    s.progA = Pick(rng, *set);
    s.progB = PickOther(rng, *set, s.progA);
    s.progBreak = Pick(rng, breakProgressions);
    s.leadA = Pick(rng, p.leadA);
    s.leadB = PickOther(rng, p.leadB, s.leadA);
    s.counter = PickOther(rng, p.counter, s.leadB);
    s.bass = Pick(rng, p.bass);
    s.pad = Pick(rng, p.pad);
    s.padBreak = PickOther(rng, p.pad, s.pad);
    s.arp = Pick(rng, p.arp);
    const DrumBar* grooveA = Pick(rng, p.grooves);
    s.grooveA = *grooveA;
    s.grooveB = *PickOther(rng, p.grooves, grooveA);
    s.bassA = Pick(rng, p.figures);
    s.bassB = PickOther(rng, p.figures, s.bassA);
    s.rhythmsA = p.rhythmsA;
    s.rhythmsB = p.rhythmsB;
    s.padA = Pick(rng, p.padStyles);
    s.padB = PickOther(rng, p.padStyles, s.padA);
    s.arpInA = rng.Below(2) == 0;
    s.breakKind = static_cast<BreakKind>(rng.Below(3));
    s.grooveBreak = s.breakKind == BreakKind::Drums ? tribalDrums
                    : s.breakKind == BreakKind::Quiet ? sparseDrums
                                                      : pulseDrums;
    s.lift = p.lift;
    s.introBars = rng.Below(2) == 0 ? 2 : 4;
    s.drumTuning = {50.0 + rng.Below(15), 330.0 + 10.0 * rng.Below(10), 140.0 + 10.0 * rng.Below(6)};
    return s;
}

// MIDI note of a scale degree (0 = tonic; may be negative or above 6).
int NoteOf(const Style& s, int degree) {
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    const int index = degree - octave * 7;
    return s.root + 12 * octave + s.scale[static_cast<size_t>(index)];
}

double HzOfMidi(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Level drops (in 0.75 dB steps of the carrier) that balance the parts
// against each other and the whole song against the sound effects.
constexpr int musicDrop = 7;
constexpr int padDrop = 6, bassDrop = 1, counterDrop = 4, arpDrop = 7;
constexpr int drumDrop = 8;

// The register writes of a song on a tick grid, ordered at the end.
class Score {
public:
    void Write(int tick, uint8_t reg, uint8_t value, bool release = false) {
        events_.push_back({tick, release ? 0 : 1, seq_++, reg, value});
    }
    // Loads an instrument into a channel unless it is there already.
    void SetPatch(int tick, int ch, const Patch& p, int volumeDrop) {
        Loaded& now = loaded_[static_cast<size_t>(ch)];
        if (now.valid && now.patch == p && now.drop == volumeDrop) return;
        now = {true, p, volumeDrop};
        const uint8_t o = modulatorOffset[static_cast<size_t>(ch)];
        const int carrierLevel = std::min(0x3F, (p.c40 & 0x3F) + volumeDrop + musicDrop);
        Write(tick, static_cast<uint8_t>(0x20 + o), p.m20);
        Write(tick, static_cast<uint8_t>(0x23 + o), p.c20);
        // Side by side (connection bit set) the modulator is heard too and
        // takes the same drop.
        const int modulatorLevel =
            (p.c0 & 1) ? std::min(0x3F, (p.m40 & 0x3F) + volumeDrop + musicDrop) : (p.m40 & 0x3F);
        Write(tick, static_cast<uint8_t>(0x40 + o), static_cast<uint8_t>((p.m40 & 0xC0) | modulatorLevel));
        Write(tick, static_cast<uint8_t>(0x43 + o), static_cast<uint8_t>((p.c40 & 0xC0) | carrierLevel));
        Write(tick, static_cast<uint8_t>(0x60 + o), p.m60);
        Write(tick, static_cast<uint8_t>(0x63 + o), p.c60);
        Write(tick, static_cast<uint8_t>(0x80 + o), p.m80);
        Write(tick, static_cast<uint8_t>(0x83 + o), p.c80);
        Write(tick, static_cast<uint8_t>(0xE0 + o), p.mE0);
        Write(tick, static_cast<uint8_t>(0xE3 + o), p.cE0);
        Write(tick, static_cast<uint8_t>(0xC0 + ch), p.c0);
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
    struct Loaded {
        bool valid = false;
        Patch patch{};
        int drop = 0;
    };
    std::vector<Ev> events_;
    std::array<Loaded, 9> loaded_{};
    int seq_ = 0;
};

// The gap left between notes so that each is heard as struck.
int Gap(int ticksPerStep) { return std::max(3, ticksPerStep / 6); }

void TuneDrum(Score& score, int tick, int which, double hz) {
    const FmPitch p = FmPitchFor(hz);
    score.Write(tick, static_cast<uint8_t>(0xA6 + which), static_cast<uint8_t>(p.fnum & 0xFF));
    score.Write(tick, static_cast<uint8_t>(0xB6 + which), static_cast<uint8_t>((p.block << 2) | (p.fnum >> 8)));
}

void SetUpDrums(Score& score, const Style& s) {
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
    for (size_t i = 0; i < slots.size(); ++i) {
        const auto& slot = slots[i];
        // The bass drum's modulator sets its tone, not its level.
        const int level = std::min(0x3F, slot[2] + (i == 0 ? 0 : drumDrop));
        score.Write(0, static_cast<uint8_t>(0x20 + slot[0]), slot[1]);
        score.Write(0, static_cast<uint8_t>(0x40 + slot[0]), static_cast<uint8_t>(level));
        score.Write(0, static_cast<uint8_t>(0x60 + slot[0]), slot[3]);
        score.Write(0, static_cast<uint8_t>(0x80 + slot[0]), slot[4]);
        score.Write(0, static_cast<uint8_t>(0xE0 + slot[0]), 0);
    }
    score.Write(0, 0xC6, 0x04);
    score.Write(0, 0xC7, 0x00);
    score.Write(0, 0xC8, 0x00);
    for (int i = 0; i < 3; ++i) TuneDrum(score, 0, i, s.drumTuning[static_cast<size_t>(i)]);
    score.Write(0, 0xBD, rhythmOn);
}

// One bar of drums. A bar with toms tunes each tom a little lower than the
// one before (a falling fill) and puts the tuning back afterwards.
void PlayDrumBar(Score& score, const Style& s, const DrumBar& bar, int barStart, bool crash) {
    const int tps = s.ticksPerStep;
    int toms = 0;
    for (int step = 0; step < stepsPerBar; ++step) {
        uint8_t hits = 0;
        if (bar.kick[step] == 'x') hits |= kickBit;
        if (bar.snare[step] == 'x') hits |= snareBit;
        if (bar.hat[step] == 'x') hits |= hatBit;
        if (bar.tom[step] == 'x') hits |= tomBit;
        if (crash && step == 0) hits = static_cast<uint8_t>((hits & ~hatBit) | cymbalBit);
        if (hits == 0) continue;
        const int t = barStart + step * tps;
        if (hits & tomBit) TuneDrum(score, t, 2, s.drumTuning[2] * (1.5 - 0.12 * toms++));
        score.Write(t, 0xBD, static_cast<uint8_t>(rhythmOn | hits));
        score.Write(t + tps / 2, 0xBD, rhythmOn, true);
    }
    if (toms > 0) TuneDrum(score, barStart + stepsPerBar * tps - 1, 2, s.drumTuning[2]);
}

// Chord tones of the chord on `degree` as scale degrees: root, third, fifth.
int ChordTone(int degree, int which) { return degree + 2 * which; }

// True when scale degree d belongs to the triad on chordRoot.
bool InChord(int d, int chordRoot) {
    const int r = ((d - chordRoot) % 7 + 7) % 7;
    return r == 0 || r == 2 || r == 4;
}

struct MelodyNote {
    int step;    // from the start of the phrase
    int steps;
    int degree;  // scale degree in the melody's octave
};
using Phrase = std::vector<MelodyNote>;

// Closing rhythms: the last bar of a phrase ends on a long note.
const RhythmPool endingRhythms{{4, 4, 8}, {8, 8}, {2, 2, 4, 8}, {4, 12}, {6, 2, 8}, {12, -4}};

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
Phrase MakePhrase(const RhythmPool& pool, const Progression& prog, AudioRng& rng, int lift, bool cadence) {
    const BarRhythm r1 = Pick(rng, pool);
    const BarRhythm r2 = rng.Below(5) < 3 ? r1 : Pick(rng, pool);
    const BarRhythm r3 = Pick(rng, pool);
    const BarRhythm r4 = Pick(rng, endingRhythms);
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

    Phrase out;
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
                if (step % 8 == 0 || steps >= 4) d = NearestChordTone(d, prog[static_cast<size_t>(bar)]);
                if (d == previous && ++repeats >= 2) {
                    d = NearestChordTone(d + (rng.Below(2) ? 2 : -2), prog[static_cast<size_t>(bar)]);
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
        // End on the tonic so a section comes home, or on a tone of the
        // last chord for a phrase that goes on.
        last.degree = cadence ? (last.degree >= 4 ? 7 : 0) : NearestChordTone(last.degree, prog[3]);
    }
    return out;
}

// Keeps the first two bars of a phrase and answers them with two new ones.
Phrase Varied(const Phrase& base, const RhythmPool& pool, const Progression& prog, AudioRng& rng, int lift,
              bool cadence) {
    const Phrase fresh = MakePhrase(pool, prog, rng, lift, cadence);
    Phrase out;
    for (const MelodyNote& n : base)
        if (n.step < 2 * stepsPerBar) out.push_back(n);
    for (const MelodyNote& n : fresh)
        if (n.step >= 2 * stepsPerBar) out.push_back(n);
    return out;
}

enum class Part { Intro, A, B, Break, Solo, LiftedA, Turn };

struct Section {
    Part part;
    int bars;
};

int SectionBars(Part part, const Style& s) {
    switch (part) {
    case Part::Intro: return s.introBars;
    case Part::Break: return 4;
    case Part::Turn: return 2;
    default: return 8;
    }
}

// The form: intro, A, B, break, then A, B, solo and break again as long as
// the pass is shorter than the minimum, and a lifted A and the turn last.
std::vector<Section> FormOf(const Style& s) {
    const int barTicks = s.ticksPerStep * stepsPerBar;
    std::vector<Section> form;
    int bars = 0;
    auto add = [&](Part p) {
        form.push_back({p, SectionBars(p, s)});
        bars += form.back().bars;
    };
    for (Part p : {Part::Intro, Part::A, Part::B, Part::Break}) add(p);
    static constexpr Part middle[] = {Part::A, Part::B, Part::Solo, Part::Break};
    const int tail = SectionBars(Part::LiftedA, s) + SectionBars(Part::Turn, s);
    for (int i = 0; (bars + tail) * barTicks < minimumPassTicks; ++i) add(middle[i % 4]);
    add(Part::LiftedA);
    add(Part::Turn);
    return form;
}

// The melodies of a song: the A theme and its answer, the B theme and its
// answer, a solo; each repeat of a section gets a fresh answer.
struct Themes {
    Phrase a, b, solo;
};

struct SongWriter {
    const Style& s;
    Score& score;
    AudioRng& rng;
    Themes themes;
    int tps, barTicks, gap;

    SongWriter(const Style& style, Score& sc, AudioRng& r)
        : s(style), score(sc), rng(r), tps(style.ticksPerStep), barTicks(style.ticksPerStep * stepsPerBar),
          gap(Gap(style.ticksPerStep)) {
        themes.a = MakePhrase(*s.rhythmsA, s.progA, rng, 0, false);
        themes.b = MakePhrase(*s.rhythmsB, s.progB, rng, 2, false);
        themes.solo = MakePhrase(denseRhythms, s.progA, rng, 3, false);
    }

    void Melody(int ch, int start, const Phrase& phrase, int transpose, int octave) {
        for (const MelodyNote& n : phrase)
            score.Note(ch, start + n.step * tps, n.steps * tps - gap, NoteOf(s, n.degree) + 12 * octave + transpose);
    }

    // Chords of one bar on the two pad channels, struck in the pad style.
    void Chords(int barStart, int chord, PadStyle style, int transpose) {
        const int third = NoteOf(s, ChordTone(chord, 1)) + transpose;
        const int fifth = NoteOf(s, ChordTone(chord, 2)) + transpose;
        auto strike = [&](int step, int steps) {
            score.Note(padChannelA, barStart + step * tps, steps * tps - gap, third);
            score.Note(padChannelB, barStart + step * tps, steps * tps - gap, fifth);
        };
        switch (style) {
        case PadStyle::Held: strike(0, 16); break;
        case PadStyle::Halves: strike(0, 8), strike(8, 8); break;
        case PadStyle::Pulse:
            for (int i = 0; i < 4; ++i) strike(4 * i, 4);
            break;
        case PadStyle::Offbeat:
            for (int i = 0; i < 4; ++i) strike(4 * i + 2, 2);
            break;
        case PadStyle::Stabs: strike(0, 3), strike(6, 2), strike(10, 3); break;
        }
    }

    void Bass(int barStart, int chord, const BassFigure& figure, int transpose) {
        for (const BassNote& bn : figure) {
            int midi = NoteOf(s, chord) - 12;
            if (bn.tone == 1) midi = NoteOf(s, chord + 4) - 12;
            if (bn.tone == 2) midi = NoteOf(s, chord);
            if (bn.tone == 3) midi = NoteOf(s, chord + 2) - 12;
            score.Note(bassChannel, barStart + bn.start * tps, bn.steps * tps - gap, midi + transpose);
        }
    }

    void Arpeggio(int barStart, int chord, int turn, int transpose) {
        static constexpr int upDown[8] = {0, 1, 2, 3, 2, 1, 0, 1};
        for (int i = 0; i < 8; ++i) {
            const int which = upDown[(i + turn) % 8];
            const int midi = NoteOf(s, ChordTone(chord, which % 3)) + 24 + (which == 3 ? 12 : 0);
            score.Note(sideChannel, barStart + 2 * i * tps, 2 * tps - gap, midi + transpose);
        }
    }

    // A slow counter-melody: one chord tone a half bar, moving by step
    // against the melody.
    void Counter(int barStart, int chord, int bar, int transpose) {
        static constexpr int tones[4] = {1, 2, 1, 0};
        for (int h = 0; h < 2; ++h) {
            const int d = ChordTone(chord, tones[(2 * bar + h) % 4]) + 7;
            score.Note(sideChannel, barStart + 8 * h * tps, 8 * tps - gap, NoteOf(s, d) + transpose);
        }
    }

    void Drums(int barStart, const DrumBar& groove, int bar, int bars, bool fills, int fillTurn) {
        const bool last = bar == bars - 1;
        const DrumBar& d = fills && last ? ((fillTurn % 2 == 0) ? snareFill : tomFill)
                           : fills && bar % 4 == 3 ? tomFill
                                                   : groove;
        PlayDrumBar(score, s, d, barStart, bar == 0);
    }

    void Write(const Section& sec, int start, int index) {
        const Progression& progA = s.progA;
        switch (sec.part) {
        case Part::Intro: {
            // Chords swell in, the bass enters, the drums join for the
            // second half and roll into the A section.
            score.SetPatch(start, padChannelA, s.pad, padDrop);
            score.SetPatch(start, padChannelB, s.pad, padDrop);
            score.SetPatch(start, bassChannel, s.bass, bassDrop);
            score.SetPatch(start, sideChannel, s.arp, arpDrop);
            for (int bar = 0; bar < sec.bars; ++bar) {
                const int b = start + bar * barTicks;
                const int chord = progA[static_cast<size_t>(bar % 4)];
                Chords(b, chord, PadStyle::Held, 0);
                if (bar >= sec.bars / 2 - 1) Bass(b, chord, halfBass, 0);
                if (bar >= sec.bars / 2) Arpeggio(b, chord, bar, 0);
                const DrumBar& d = bar == sec.bars - 1 ? rollFill : bar >= sec.bars / 2 ? s.grooveA : sparseDrums;
                PlayDrumBar(score, s, d, b, false);
            }
            break;
        }
        case Part::A:
        case Part::LiftedA: {
            const bool lifted = sec.part == Part::LiftedA;
            const int transpose = lifted ? s.lift : 0;
            score.SetPatch(start, melodyChannel, lifted ? s.leadB : s.leadA, 0);
            score.SetPatch(start, padChannelA, s.pad, padDrop);
            score.SetPatch(start, padChannelB, s.pad, padDrop);
            const bool arp = s.arpInA;
            score.SetPatch(start, sideChannel, arp ? s.arp : s.counter, arp ? arpDrop : counterDrop);
            Melody(melodyChannel, start, themes.a, transpose, 1);
            Melody(melodyChannel, start + 4 * barTicks,
                   Varied(themes.a, *s.rhythmsA, progA, rng, 0, lifted || index % 2 == 1), transpose, 1);
            for (int bar = 0; bar < sec.bars; ++bar) {
                const int b = start + bar * barTicks;
                const int chord = progA[static_cast<size_t>(bar % 4)];
                Chords(b, chord, s.padA, transpose);
                Bass(b, chord, *s.bassA, transpose);
                if (arp) Arpeggio(b, chord, bar + index, transpose);
                else if (lifted || bar >= 4) Counter(b, chord, bar, transpose);
                Drums(b, s.grooveA, bar, sec.bars, true, index);
            }
            break;
        }
        case Part::B: {
            score.SetPatch(start, melodyChannel, s.leadB, 0);
            const bool arp = !s.arpInA;
            score.SetPatch(start, sideChannel, arp ? s.arp : s.counter, arp ? arpDrop : counterDrop);
            Melody(melodyChannel, start, themes.b, 0, 1);
            Melody(melodyChannel, start + 4 * barTicks, Varied(themes.b, *s.rhythmsB, s.progB, rng, 2, index % 2),
                   0, 1);
            for (int bar = 0; bar < sec.bars; ++bar) {
                const int b = start + bar * barTicks;
                const int chord = s.progB[static_cast<size_t>(bar % 4)];
                Chords(b, chord, s.padB, 0);
                Bass(b, chord, *s.bassB, 0);
                if (arp) Arpeggio(b, chord, bar, 0);
                else Counter(b, chord, bar, 0);
                Drums(b, s.grooveB, bar, sec.bars, true, index + 1);
            }
            break;
        }
        case Part::Break: {
            // The band thins out over the break's own harmony; a snare roll
            // brings it back.
            score.SetPatch(start, padChannelA, s.padBreak, padDrop);
            score.SetPatch(start, padChannelB, s.padBreak, padDrop);
            score.SetPatch(start, sideChannel, s.arp, arpDrop - 2);
            for (int bar = 0; bar < sec.bars; ++bar) {
                const int b = start + bar * barTicks;
                const int chord = s.progBreak[static_cast<size_t>(bar % 4)];
                if (s.breakKind != BreakKind::Drums || bar >= 2) Chords(b, chord, PadStyle::Held, 0);
                if (s.breakKind == BreakKind::Arpeggio) Arpeggio(b, chord, bar, 0);
                Bass(b, chord, s.breakKind == BreakKind::Drums ? pulseBass : pedalBass, 0);
                PlayDrumBar(score, s, bar == sec.bars - 1 ? rollFill : s.grooveBreak, b, bar == 0);
            }
            break;
        }
        case Part::Solo: {
            // The counter instrument takes the tune, a third up, over the A
            // harmony with the B groove.
            score.SetPatch(start, melodyChannel, s.counter, 0);
            score.SetPatch(start, sideChannel, s.arp, arpDrop);
            score.SetPatch(start, padChannelA, s.pad, padDrop);
            score.SetPatch(start, padChannelB, s.pad, padDrop);
            Melody(melodyChannel, start, themes.solo, 0, 1);
            Melody(melodyChannel, start + 4 * barTicks, Varied(themes.solo, denseRhythms, progA, rng, 3, false), 0,
                   1);
            for (int bar = 0; bar < sec.bars; ++bar) {
                const int b = start + bar * barTicks;
                const int chord = progA[static_cast<size_t>(bar % 4)];
                Chords(b, chord, s.padB, 0);
                Bass(b, chord, *s.bassB, 0);
                Arpeggio(b, chord, 2 * bar, 0);
                Drums(b, s.grooveB, bar, sec.bars, true, index);
            }
            break;
        }
        case Part::Turn: {
            // Subdominant to dominant, the melody holding the fifth, and a
            // fill into the top of the song.
            score.SetPatch(start, melodyChannel, s.leadA, 0);
            for (int bar = 0; bar < sec.bars; ++bar) {
                const int b = start + bar * barTicks;
                const int chord = bar == 0 ? 3 : 4;
                Chords(b, chord, PadStyle::Held, 0);
                Bass(b, chord, *s.bassA, 0);
                PlayDrumBar(score, s, bar == sec.bars - 1 ? tomFill : s.grooveA, b, false);
            }
            score.Note(melodyChannel, start, 2 * barTicks - 2 * gap, NoteOf(s, 4) + 12);
            break;
        }
        }
    }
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
    const SongRole role = SongRoleOf(secondGame, logicalSong);
    const Style s = StyleFor(role, FlavourOf(secondGame, logicalSong), rng);

    Score score;
    score.Write(0, 0x01, 0x20);  // allow the waveform selection
    score.Write(0, 0x08, 0x00);
    SetUpDrums(score, s);

    SongWriter writer(s, score, rng);
    const std::vector<Section> form = FormOf(s);
    int at = 0;
    for (size_t i = 0; i < form.size(); ++i) {
        writer.Write(form[i], at, static_cast<int>(i));
        at += form[i].bars * writer.barTicks;
    }
    if (loopTicks) *loopTicks = at;
    return score.Finish(at);
}
