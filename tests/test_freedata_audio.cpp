// The free data set's audio: every sound and song of each layout, parsed by
// the rules the engine's archive reader and sound streams apply.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "freedata/audio/audio_parts.h"
#include "freedata/content.h"
#include "freedata/layouts.h"
#include "freedata/pages/paint.h"
#include "paths/paths.h"
#include "sound/sound.h"
#include "sound/sound_ids.h"
#include "sound/sound_offline.h"
#include "support/saved_state.h"
#include "support/test_support.h"
#include "variants/variants.h"
#include "zu_ca/ca_audio.h"
#include "zu_ca/ca_audio_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t U32(const Bytes& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t U16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

const std::map<std::string, AudioContent>& Built() {
    static const std::map<std::string, AudioContent> built = [] {
        std::map<std::string, AudioContent> m;
        for (const LayoutInfo& l : AllLayouts()) m[l.name] = BuildAudioContent(l);
        return m;
    }();
    return built;
}

int SongCount(int variant) {
    int n = 0;
    for (int song = 0; song < musicIds; ++song)
        n += LayoutLookup(gameVariants[variant].musicMap, song) != -1;
    return n;
}

// Registers a song may write: the waveform-select and note-select
// registers, the rhythm register, and the slot and channel registers of
// channels 1..8 (channel 0 belongs to the sound effects).
bool SongRegisterAllowed(uint8_t reg) {
    if (reg == 0x01 || reg == 0x08 || reg == 0xBD) return true;
    const int hi = reg & 0xE0;
    if (hi == 0x20 || hi == 0x40 || hi == 0x60 || hi == 0x80 || hi == 0xE0) {
        const int off = reg & 0x1F;
        const bool slot = (off & 7) <= 5 && off <= 0x15;
        return slot && off != 0x00 && off != 0x03;
    }
    const int group = reg & 0xF0, ch = reg & 0x0F;
    return (group == 0xA0 || group == 0xB0 || group == 0xC0) && ch >= 1 && ch <= 8;
}

struct SongRecord {
    uint8_t reg, value;
    uint16_t delay;
};

// The register data of a song chunk as the music stream takes it.
std::vector<SongRecord> SongRecords(const Bytes& chunk) {
    std::vector<SongRecord> out;
    if (chunk.size() < 2) return out;
    const uint16_t first = U16(chunk, 0);
    const size_t start = first != 0 ? 2 : 0;
    const size_t length = first != 0 ? first : chunk.size();
    for (size_t at = start; at + 4 <= start + length && at + 4 <= chunk.size(); at += 4)
        out.push_back({chunk[at], chunk[at + 1], U16(chunk, at + 2)});
    return out;
}

// Runs the music stream's tick loop and gives the ticks at which the first
// record is played, over the first `loops` passes.
std::vector<uint32_t> FirstRecordTicks(const std::vector<SongRecord>& recs, int loops) {
    std::vector<uint32_t> when;
    size_t cursor = 0;
    uint32_t tick = 0, nextEvent = 0, absolute = 0;
    while (static_cast<int>(when.size()) < loops && absolute < 50'000'000u) {
        while (nextEvent <= tick) {
            if (cursor == 0) when.push_back(absolute);
            nextEvent = tick + recs[cursor].delay;
            ++cursor;
            if (cursor >= recs.size()) break;
        }
        ++tick;
        ++absolute;
        if (cursor >= recs.size()) {
            cursor = 0;
            tick = 0;
            nextEvent = 0;
        }
    }
    return when;
}

TEST(FreeDataAudio, EverySoundAndSongOfTheEditionIsThereAndNothingElse) {
    for (const LayoutInfo& l : AllLayouts()) {
        const AudioContent& content = Built().at(l.name);
        int sounds = 0, songs = 0;
        for (int logical = 0; logical < audioIds; ++logical) {
            if (logical >= audioDigiBase && logical < audioMusicBase) {
                EXPECT_FALSE(content.chunks.count(logical)) << l.name << " " << logical;
                continue;
            }
            const bool wanted = CA_AudioChunkFor(l.variant, logical) != -1;
            EXPECT_EQ(content.chunks.count(logical) == 1, wanted) << l.name << " logical " << logical;
            if (wanted && logical < audioFmBase) ++sounds;
            if (wanted && logical >= audioMusicBase) ++songs;
        }
        EXPECT_EQ(content.chunks.size(), static_cast<size_t>(2 * sounds + songs)) << l.name;
        EXPECT_EQ(sounds, gameVariants[l.variant].soundCount) << l.name;
        EXPECT_EQ(songs, SongCount(l.variant)) << l.name;
    }
}

TEST(FreeDataAudio, EffectChunksMatchTheirHeaders) {
    for (const LayoutInfo& l : AllLayouts()) {
        const AudioContent& content = Built().at(l.name);
        for (int sound = 0; sound < soundIds; ++sound) {
            if (!content.chunks.count(sound)) continue;
            SCOPED_TRACE(l.name + " sound " + std::to_string(sound));
            const Bytes& pc = content.chunks.at(audioPcBase + sound);
            const Bytes& fm = content.chunks.at(audioFmBase + sound);
            ASSERT_GT(pc.size(), 6u);
            EXPECT_EQ(U32(pc, 0), pc.size() - 6);
            const uint16_t priority = U16(pc, 4);
            EXPECT_GT(priority, 0);
            EXPECT_TRUE(std::any_of(pc.begin() + 6, pc.end(), [](uint8_t t) { return t != 0; }));

            ASSERT_GT(fm.size(), static_cast<size_t>(fmEffectHeaderBytes));
            EXPECT_EQ(U32(fm, 0), fm.size() - fmEffectHeaderBytes);
            EXPECT_EQ(U16(fm, 4), priority) << "both devices rank a sound alike";
            const uint8_t* inst = fm.data() + 6;
            EXPECT_FALSE(inst[6] == 0 && inst[7] == 0) << "the player refuses such an instrument";
            EXPECT_LE(inst[8], 3);
            EXPECT_LE(inst[9], 3);
            EXPECT_LE(fm[22], 7) << "block";
            // Both versions last equally long (one byte per 1/140 s).
            EXPECT_EQ(U32(fm, 0), U32(pc, 0));
            EXPECT_TRUE(std::any_of(fm.begin() + fmEffectHeaderBytes, fm.end(),
                                    [](uint8_t t) { return t != 0; }));
            // Effects last from a blip to a few seconds.
            EXPECT_LE(U32(pc, 0), 140u * 3);
        }
    }
}

TEST(FreeDataAudio, BothDevicesPlayTheSamePitches) {
    // Frequency multiple of each multiplier field, times two.
    static constexpr int times2[16] = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20, 24, 24, 30, 30};
    for (int sound = 0; sound < soundIds; ++sound) {
        const SoundSpec spec = SoundSpecOf(sound);
        const Bytes pc = BuildSpeakerEffect(spec);
        const Bytes fm = BuildFmEffect(spec);
        // Two operators in series sound at the common divisor of their
        // frequency multiples: the carrier's harmonic where the voice's
        // resonance lies is not its pitch.
        const double heard = std::gcd(times2[fm[6] & 15], times2[fm[6 + 1] & 15]) / 2.0;
        int sounding = 0, agreeing = 0;
        for (size_t i = 0; i + 6 < pc.size(); ++i) {
            const uint8_t tone = pc[6 + i], note = fm[fmEffectHeaderBytes + i];
            EXPECT_EQ(tone == 0, note == 0) << "sound " << sound << " step " << i;
            if (tone == 0 || note == 0) continue;
            const double speakerHz = 1193180.0 / (tone * 60.0);
            const double fmHz = FmHzOf(note, fm[22]) * heard;
            ++sounding;
            agreeing += fmHz / speakerHz > 0.88 && fmHz / speakerHz < 1.12;
        }
        EXPECT_GE(agreeing * 10, sounding * 9) << "sound " << sound;
    }
}

TEST(FreeDataAudio, PrioritiesRankWhatMatters) {
    // (higher, lower): a later request of the lower one must not cut the
    // higher one off.
    const std::vector<std::pair<int, int>> ranks = {
        {10, 102},  // the player's death over a blast
        {41, 25},   // the lift switch over gunfire
        {51, 23},   // a boss's death cry over a soldier's
        {25, 0},    // gunfire over a wall bump
        {25, 22},   // gunfire over an alert shout
        {45, 32},   // an extra life over ammunition
        {102, 59},  // a blast over an enemy shot
        {33, 5},    // choosing over moving in a menu
        {19, 0},    // a door over a bump
    };
    for (auto [hi, lo] : ranks)
        EXPECT_GT(SoundSpecOf(hi).priority, SoundSpecOf(lo).priority) << hi << " over " << lo;
}

TEST(FreeDataAudio, SpeakerAndFmPitchesFollowTheirFormulas) {
    // Tone byte v sounds at 1193180 / (v * 60) Hz.
    for (double hz : {100.0, 440.0, 1000.0, 2500.0}) {
        const uint8_t v = SpeakerToneFor(hz);
        ASSERT_GT(v, 0);
        const double back = 1193180.0 / (v * 60.0);
        EXPECT_NEAR(back / hz, 1.0, 0.2) << hz;
    }
    EXPECT_EQ(SpeakerToneFor(0), 0);
    EXPECT_EQ(SpeakerToneFor(1.0), 255);  // below the lowest tone: the lowest
    for (double hz : {32.7, 110.0, 440.0, 1760.0, 4000.0}) {
        const FmPitch p = FmPitchFor(hz);
        EXPECT_LE(p.fnum, 1023);
        EXPECT_LE(p.block, 7);
        EXPECT_NEAR(FmHzOf(p.fnum, p.block) / hz, 1.0, 0.01) << hz;
        if (p.block > 0) {
            EXPECT_GE(p.fnum, 512) << "smallest block that holds it";
        }
    }
}

TEST(FreeDataAudio, SongsAreValidLoopingRegisterStreams) {
    for (const LayoutInfo& l : AllLayouts()) {
        const AudioContent& content = Built().at(l.name);
        std::set<Bytes> distinct;
        for (int song = 0; song < musicIds; ++song) {
            const auto it = content.chunks.find(audioMusicBase + song);
            if (it == content.chunks.end()) continue;
            SCOPED_TRACE(l.name + " song " + std::to_string(song));
            const Bytes& chunk = it->second;
            distinct.insert(chunk);
            ASSERT_GE(chunk.size(), 6u);
            const uint16_t length = U16(chunk, 0);
            ASSERT_NE(length, 0);
            EXPECT_EQ(length, chunk.size() - 2);
            EXPECT_EQ(length % 4, 0);
            const std::vector<SongRecord> recs = SongRecords(chunk);

            uint32_t total = 0;
            uint8_t keys[9] = {};
            uint8_t rhythm = 0;
            int keyOns[9] = {}, drumHits = 0;
            for (const SongRecord& r : recs) {
                ASSERT_TRUE(SongRegisterAllowed(r.reg)) << std::hex << int(r.reg);
                total += r.delay;
                if ((r.reg & 0xF0) == 0xB0 && r.reg != 0xBD) {
                    const int ch = r.reg & 0x0F;
                    if ((r.value & 0x20) && !(keys[ch] & 0x20)) ++keyOns[ch];
                    keys[ch] = r.value;
                }
                if (r.reg == 0xBD) {
                    if (r.value & 0x1F & ~rhythm) ++drumHits;
                    rhythm = r.value;
                    EXPECT_TRUE(r.value & 0x20) << "rhythm mode stays on";
                }
            }
            // Between ten seconds and four minutes a pass.
            EXPECT_GE(total, 700u * 10);
            EXPECT_LE(total, 700u * 240);
            // Melody, chords and bass sound; the drums play; nothing is left
            // keyed when the song starts over.
            for (int ch : {1, 2, 3, 4}) EXPECT_GT(keyOns[ch], 4) << "channel " << ch;
            EXPECT_GT(drumHits, 16);
            for (int ch = 1; ch <= 8; ++ch) EXPECT_FALSE(keys[ch] & 0x20) << "channel " << ch;
            EXPECT_EQ(rhythm & 0x1F, 0);

            // The stream loops by itself, and a pass takes exactly the sum
            // of its delays (the last record waits one tick).
            EXPECT_EQ(recs.back().delay, 1);
            const std::vector<uint32_t> starts = FirstRecordTicks(recs, 3);
            ASSERT_EQ(starts.size(), 3u);
            EXPECT_EQ(starts[0], 0u);
            EXPECT_EQ(starts[1], total);
            EXPECT_EQ(starts[2], 2 * total);
        }
        EXPECT_EQ(distinct.size(), static_cast<size_t>(SongCount(l.variant))) << l.name;
    }
}

TEST(FreeDataAudio, SongsDifferInTempo) {
    std::set<int> tempos;
    for (int song = 0; song < musicIds; ++song) {
        int ticks = 0;
        const std::vector<SongEvent> events = ComposeSong(false, song, &ticks);
        ASSERT_FALSE(events.empty());
        uint32_t sum = 0;
        for (const SongEvent& e : events) sum += e.delay;
        EXPECT_EQ(sum, static_cast<uint32_t>(ticks));
        tempos.insert(ticks);
    }
    EXPECT_GE(tempos.size(), 12u);
}

// What the music stream plays of a song, channel by channel: the tick of
// every key-on and the instrument (the slot and connection registers, less
// the carrier's level, which only balances the parts) loaded at that time.
struct KeyOn {
    uint32_t tick;
    int channel;
    std::vector<uint8_t> instrument;
};
std::vector<KeyOn> KeyOns(const std::vector<SongRecord>& recs) {
    static constexpr uint8_t modulatorSlot[9] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};
    uint8_t regs[256] = {};
    std::vector<KeyOn> out;
    uint32_t tick = 0;
    for (const SongRecord& r : recs) {
        if (r.reg >= 0xB1 && r.reg <= 0xB5 && (r.value & 0x20) && !(regs[r.reg] & 0x20)) {
            const int ch = r.reg - 0xB0;
            const uint8_t o = modulatorSlot[ch];
            const uint8_t c0 = regs[0xC0 + ch];
            // Side by side the modulator's level balances the part too.
            out.push_back({tick, ch,
                           {regs[0x20 + o], regs[0x23 + o], static_cast<uint8_t>(c0 & 1 ? 0 : regs[0x40 + o]),
                            regs[0x60 + o], regs[0x63 + o], regs[0x80 + o], regs[0x83 + o], regs[0xE0 + o],
                            regs[0xE3 + o], c0}});
        }
        regs[r.reg] = r.value;
        tick += r.delay;
    }
    return out;
}

// Every song of both games, by (second game, logical song).
std::vector<std::pair<bool, int>> AllSongs() {
    std::vector<std::pair<bool, int>> songs;
    for (const char* name : {"hm6", "cvd"}) {
        const LayoutInfo l = *FindLayout(name);
        for (int song = 0; song < musicIds; ++song)
            if (LayoutLookup(gameVariants[l.variant].musicMap, song) != -1)
                songs.push_back({gameVariants[l.variant].isSecondGame, song});
    }
    return songs;
}

std::vector<SongRecord> RecordsOf(bool secondGame, int song) {
    return SongRecords(CA_SongChunk(ComposeSong(secondGame, song)));
}

TEST(FreeDataAudio, SongsDevelopOverAMinuteAndAHalf) {
    for (auto [second, song] : AllSongs()) {
        SCOPED_TRACE(std::string(second ? "second" : "first") + " game song " + std::to_string(song));
        const std::vector<SongRecord> recs = RecordsOf(second, song);
        uint32_t total = 0;
        for (const SongRecord& r : recs) total += r.delay;
        EXPECT_GE(total, 700u * 90) << "a pass lasts a minute and a half";
        // The data stays well inside what a song chunk's length word holds.
        EXPECT_LE(recs.size() * 4, 0xFFFFu * 3 / 4);

        const std::vector<KeyOn> keys = KeyOns(recs);
        std::vector<uint32_t> tune;
        std::set<std::vector<uint8_t>> leads;
        for (const KeyOn& k : keys) {
            if (k.channel != 1) continue;
            tune.push_back(k.tick);
            leads.insert(k.instrument);
        }
        ASSERT_FALSE(tune.empty());
        // An intro before the tune comes in, and a break of at least three
        // seconds without it somewhere in the middle.
        EXPECT_GE(tune.front(), 700u * 2) << "intro";
        uint32_t longestRest = 0;
        for (size_t i = 1; i < tune.size(); ++i) longestRest = std::max(longestRest, tune[i] - tune[i - 1]);
        EXPECT_GE(longestRest, 700u * 3) << "break";
        // The tune changes hands between its sections.
        EXPECT_GE(leads.size(), 2u);
    }
}

TEST(FreeDataAudio, TheSongsShareAWidePaletteOfInstruments) {
    std::map<std::vector<uint8_t>, int> songsUsing;
    const std::vector<std::pair<bool, int>> songs = AllSongs();
    for (auto [second, song] : songs) {
        std::set<std::vector<uint8_t>> used;
        for (const KeyOn& k : KeyOns(RecordsOf(second, song))) used.insert(k.instrument);
        EXPECT_GE(used.size(), 6u) << song;
        for (const auto& i : used) ++songsUsing[i];
    }
    EXPECT_GE(songsUsing.size(), 36u);
    for (const auto& [instrument, count] : songsUsing)
        EXPECT_LE(count * 2, static_cast<int>(songs.size())) << "one instrument in most songs";
}

TEST(FreeDataAudio, EachEpisodeOfTheFirstGameHasItsOwnLeads) {
    // The level songs of each group of episodes, as the level table plays
    // them: their tunes open on instruments no other group opens with.
    const std::vector<std::vector<int>> groups = {{5, 14, 12, 15}, {11, 28, 27, 7}, {9, 30, 32, 31}};
    std::vector<std::set<std::vector<uint8_t>>> leads(groups.size());
    for (size_t g = 0; g < groups.size(); ++g)
        for (int song : groups[g])
            for (const KeyOn& k : KeyOns(RecordsOf(false, song)))
                if (k.channel == 1) {
                    leads[g].insert(k.instrument);
                    break;
                }
    for (size_t a = 0; a < groups.size(); ++a)
        for (size_t b = a + 1; b < groups.size(); ++b)
            for (const auto& i : leads[a]) EXPECT_FALSE(leads[b].count(i)) << "groups " << a << " and " << b;
}

TEST(FreeDataAudio, SongsDifferByWhatTheyArePlayedFor) {
    // Ticks per pass divided by bars is not visible from outside, so the
    // mood is judged by the pace of the drums: a boss fight runs faster
    // than the menu and the title.
    auto hitsPerSecond = [](bool second, int song) {
        const std::vector<SongRecord> recs = RecordsOf(second, song);
        uint32_t total = 0;
        int hits = 0;
        uint8_t rhythm = 0;
        for (const SongRecord& r : recs) {
            if (r.reg == 0xBD) {
                if (r.value & 0x1F & ~rhythm) ++hits;
                rhythm = r.value;
            }
            total += r.delay;
        }
        return hits * 700.0 / total;
    };
    EXPECT_GT(hitsPerSecond(false, 4), 1.5 * hitsPerSecond(false, 17)) << "boss over menu";
    EXPECT_GT(hitsPerSecond(false, 29), hitsPerSecond(false, 10)) << "boss over title";
    EXPECT_GT(hitsPerSecond(true, 29), 1.5 * hitsPerSecond(true, 35)) << "boss over prologue";
}

// An FM effect chunk as the archive reader hands it to the effect stream.
FmEffect EffectOf(const Bytes& chunk) {
    FmEffect e{};
    e.length = U32(chunk, 0);
    e.priority = U16(chunk, 4);
    std::copy(chunk.begin() + 6, chunk.begin() + 22, e.instrument);
    e.block = chunk[22];
    e.noteBytes = static_cast<uint32_t>(chunk.size() - fmEffectHeaderBytes);
    e.notes = chunk.data() + fmEffectHeaderBytes;
    return e;
}

double RmsDb(const std::vector<int16_t>& wave, size_t from, size_t to) {
    double sum = 0;
    to = std::min(to, wave.size());
    for (size_t i = from; i < to; ++i) sum += double(wave[i]) * wave[i];
    const double rms = to > from ? std::sqrt(sum / double(to - from)) / 32768.0 : 0;
    return 20 * std::log10(std::max(rms, 1e-9));
}

// RMS of the 50 ms windows within 30 dB of the loudest: how loud a sound
// is while it sounds.
double SoundingDb(const std::vector<int16_t>& stereo, int rate) {
    const size_t w = static_cast<size_t>(rate / 20) * 2;
    std::vector<double> windows;
    for (size_t at = 0; at + w <= stereo.size(); at += w) windows.push_back(RmsDb(stereo, at, at + w));
    if (windows.empty()) return RmsDb(stereo, 0, stereo.size());
    const double top = *std::max_element(windows.begin(), windows.end());
    double sum = 0;
    int n = 0;
    for (double d : windows)
        if (d > top - 30) sum += std::pow(10.0, d / 10), ++n;
    return 10 * std::log10(sum / n);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

TEST(FreeDataAudio, FmEffectsStopWhenTheirNotesEnd) {
    // The player ends an effect by dropping channel 0 to the lowest block;
    // a note still fading there would hum far below hearing. Every effect
    // instrument releases at once, so what follows the last note is silent.
    constexpr int rate = 22050;
    const int framesPerStep = 5 * (rate / 700);
    for (int sound = 0; sound < soundIds; ++sound) {
        const Bytes chunk = BuildFmEffect(SoundSpecOf(sound));
        SCOPED_TRACE("sound " + std::to_string(sound));
        EXPECT_GE(chunk[6 + 6] & 15, 12) << "modulator release";
        EXPECT_GE(chunk[6 + 7] & 15, 12) << "carrier release";
        const FmEffect e = EffectOf(chunk);
        const std::vector<int16_t> wave = SoundOffline_RenderFmEffect(e, rate, rate / 4);
        // The last note ends one step after it starts (the stream plays its
        // first note at the fifth tick); 20 ms later the release is over.
        const size_t end = (static_cast<size_t>(e.length) + 1) * framesPerStep + rate / 50;
        EXPECT_LT(RmsDb(wave, end * 2, wave.size()), -70.0);
        EXPECT_GT(SoundingDb(wave, rate), -40.0) << "the effect itself is heard";
    }
}

TEST(FreeDataAudio, FmEffectsSitWithTheMusic) {
    // As the engine renders them: the effects on channel 0 and the songs
    // on the others, compared while they sound.
    // One channel can never reach the peaks of eight, so the effects' peaks
    // may stay a little under the music's.
    constexpr int rate = 22050;
    std::vector<double> effects, songs, effectPeaks, songPeaks;
    auto peakDb = [](const std::vector<int16_t>& w) {
        int top = 1;
        for (int16_t v : w) top = std::max(top, std::abs(int(v)));
        return 20 * std::log10(top / 32768.0);
    };
    for (int sound = 0; sound < soundIds; ++sound) {
        const Bytes chunk = BuildFmEffect(SoundSpecOf(sound));
        const std::vector<int16_t> wave = SoundOffline_RenderFmEffect(EffectOf(chunk), rate, 0);
        effects.push_back(SoundingDb(wave, rate));
        effectPeaks.push_back(peakDb(wave));
    }
    for (auto [second, song] : std::vector<std::pair<bool, int>>{{false, 5}, {false, 4}, {false, 17}, {true, 6}}) {
        const Bytes chunk = CA_SongChunk(ComposeSong(second, song));
        const std::vector<int16_t> wave = SoundOffline_RenderSong(chunk.data(), chunk.size(), rate, 20ull * rate);
        songs.push_back(SoundingDb(wave, rate));
        songPeaks.push_back(peakDb(wave));
    }
    const double gap = Median(effects) - Median(songs);
    EXPECT_LT(std::fabs(gap), 4.0) << "effects " << Median(effects) << " dB, songs " << Median(songs) << " dB";
    const double peakGap = Median(effectPeaks) - Median(songPeaks);
    EXPECT_GT(peakGap, -8.0) << "effects peak " << Median(effectPeaks) << " dB, songs " << Median(songPeaks) << " dB";
    EXPECT_LT(peakGap, 2.0);
}

TEST(FreeDataAudio, CriesRiseAndFallInTheVoiceOfTheirEnemy) {
    std::map<Voice, std::set<std::vector<uint8_t>>> instruments;
    for (int sound = 0; sound < soundIds; ++sound) {
        const SoundSpec spec = SoundSpecOf(sound);
        if (spec.kind != SoundKind::Alert && spec.kind != SoundKind::Death && spec.kind != SoundKind::BossAlert &&
            spec.kind != SoundKind::BossDeath)
            continue;
        SCOPED_TRACE("sound " + std::to_string(sound));
        EXPECT_NE(spec.voice, Voice::None);
        const Bytes fm = BuildFmEffect(spec);
        instruments[spec.voice].insert(Bytes(fm.begin() + 6, fm.begin() + 16));
        // The pitch moves: its range and its turns.
        const SoundContour c = RenderContour(spec);
        double lo = 1e9, hi = 0;
        int turns = 0, direction = 0;
        for (size_t i = 0; i < c.hz.size(); ++i) {
            if (c.hz[i] <= 0) continue;
            lo = std::min(lo, c.hz[i]);
            hi = std::max(hi, c.hz[i]);
            if (i == 0 || c.hz[i - 1] <= 0 || c.hz[i] == c.hz[i - 1]) continue;
            const int d = c.hz[i] > c.hz[i - 1] ? 1 : -1;
            turns += direction != 0 && d != direction;
            direction = d;
        }
        EXPECT_GE(hi / lo, 1.3) << "a flat cry";
        EXPECT_GE(turns, 1) << "a cry that only slides one way";
    }
    // One instrument per voice, and each voice its own.
    std::set<std::vector<uint8_t>> all;
    for (const auto& [voice, set] : instruments) {
        EXPECT_EQ(set.size(), 1u) << static_cast<int>(voice);
        all.insert(set.begin(), set.end());
    }
    EXPECT_EQ(all.size(), instruments.size());
}

TEST(FreeDataAudio, NoTwoEffectsAreAlike) {
    // Two effects are alike when their pitch steps agree (within 4%,
    // silence with silence) nearly all the way through the longer of the
    // two: the PC speaker, which has no instruments, would play them alike,
    // and so would the FM chip when the instruments match too.
    std::vector<SoundContour> fx;
    for (int sound = 0; sound < soundIds; ++sound) fx.push_back(RenderContour(SoundSpecOf(sound)));
    for (size_t a = 0; a < fx.size(); ++a)
        for (size_t b = a + 1; b < fx.size(); ++b) {
            const std::vector<double>& x = fx[a].hz;
            const std::vector<double>& y = fx[b].hz;
            const size_t n = std::max(x.size(), y.size());
            size_t same = 0;
            for (size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
                if (x[i] <= 0 || y[i] <= 0) same += (x[i] <= 0) == (y[i] <= 0);
                else same += std::fabs(std::log(x[i] / y[i])) < 0.04;
            }
            EXPECT_LT(same * 10, n * 9) << "sounds " << a << " and " << b;
        }
}

TEST(FreeDataAudio, NoTwoDigitizedSoundsAreAlike) {
    // The page file's sounds for different logical sounds: none a copy or
    // a near copy of another (sample correlation at any small offset).
    for (const char* name : {"hm6", "cvd"}) {
        const LayoutInfo l = *FindLayout(name);
        const std::vector<Bytes> sounds = pages::BuildDigiSounds(l);
        std::vector<std::vector<double>> centred;
        for (const Bytes& s : sounds) {
            std::vector<double> v;
            for (uint8_t b : s) v.push_back(b - 128.0);
            centred.push_back(v);
        }
        for (size_t a = 0; a < sounds.size(); ++a)
            for (size_t b = a + 1; b < sounds.size(); ++b) {
                SCOPED_TRACE(std::string(name) + " digitized " + std::to_string(a) + " and " + std::to_string(b));
                EXPECT_NE(sounds[a], sounds[b]);
                double best = 0;
                for (int lag = -64; lag <= 64; lag += 4) {
                    double xy = 0, xx = 1e-9, yy = 1e-9;
                    for (size_t i = 0; i < centred[a].size(); ++i) {
                        const long j = static_cast<long>(i) + lag;
                        if (j < 0 || j >= static_cast<long>(centred[b].size())) continue;
                        xy += centred[a][i] * centred[b][static_cast<size_t>(j)];
                        xx += centred[a][i] * centred[a][i];
                        yy += centred[b][static_cast<size_t>(j)] * centred[b][static_cast<size_t>(j)];
                    }
                    best = std::max(best, xy / std::sqrt(xx * yy));
                }
                EXPECT_LT(best, 0.8);
            }
    }
}

TEST(FreeDataAudio, TwoBuildsAreIdentical) {
    for (const LayoutInfo& l : AllLayouts())
        EXPECT_EQ(BuildAudioContent(l).chunks, Built().at(l.name).chunks) << l.name;
}

// The chunks put into an archive where the edition's audio table says, and
// read back through the engine's reader in both effect modes.
class FreeDataAudioArchive : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = dir.str();
        audioExtension = "fda";
    }
    void TearDown() override {
        CA_CloseAudio();
        SetCurrentVariant(0);
    }
    test::TempDir dir;
    test::SavedState<std::string, std::string, int> saved{dataDir, audioExtension, effectDevice};
};

TEST_F(FreeDataAudioArchive, TheEngineReadsEverySoundAndSong) {
    for (const char* name : {"hm6", "cvd"}) {
        const LayoutInfo l = *FindLayout(name);
        SCOPED_TRACE(name);
        const AudioContent& content = Built().at(name);
        std::vector<Bytes> chunks(static_cast<size_t>(CA_AudioChunkCount(l.variant)));
        for (const auto& [logical, bytes] : content.chunks)
            chunks[static_cast<size_t>(CA_AudioChunkFor(l.variant, logical))] = bytes;
        ASSERT_TRUE(CA_WriteAudioArchive(dir.str(), "fda", chunks));
        SetCurrentVariant(l.variant);
        CA_OpenAudio();

        effectDevice = 2;
        CA_LoadEffectSet(effectDevice);
        for (int sound = 0; sound < soundIds; ++sound) {
            if (!content.chunks.count(sound)) continue;
            const FmEffect* fx = CA_FmEffect(audioFmBase + sound);
            ASSERT_NE(fx, nullptr) << sound;
            const Bytes& raw = content.chunks.at(audioFmBase + sound);
            EXPECT_EQ(fx->length, raw.size() - fmEffectHeaderBytes);
            EXPECT_EQ(fx->noteBytes, fx->length);
            EXPECT_EQ(fx->priority, SoundSpecOf(sound).priority);
        }
        effectDevice = 1;
        CA_LoadEffectSet(effectDevice);
        for (int sound = 0; sound < soundIds; ++sound) {
            if (!content.chunks.count(sound)) continue;
            ASSERT_EQ(CA_AudioChunkSize(audioPcBase + sound), content.chunks.at(sound).size()) << sound;
        }
        for (int song = 0; song < musicIds; ++song) {
            const int logical = audioMusicBase + song;
            if (!content.chunks.count(logical)) continue;
            EXPECT_EQ(CA_FetchAudio(logical), content.chunks.at(logical).size()) << song;
            CA_DropAudio(logical);
        }
        CA_CloseAudio();
    }
}

}  // namespace
