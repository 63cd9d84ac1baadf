// The free data set's audio: every sound and song of each layout, parsed by
// the rules the engine's archive reader and sound streams apply.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "freedata/audio/audio_parts.h"
#include "freedata/content.h"
#include "freedata/layouts.h"
#include "paths/paths.h"
#include "sound/sound.h"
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
