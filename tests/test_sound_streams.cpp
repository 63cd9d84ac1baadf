// The music sequencer and the two effect streams without an audio device:
// tick timing, looping, starting at a saved position, the FM effect's
// 140 Hz steps and the PC-speaker square wave.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "sound/sound_offline.h"
#include "sound/sound_streams.h"
#include "zu_ca/ca_audio.h"
#include "zu_ca/ca_audio_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Fresh {
    SoundStreams s;
    explicit Fresh(int rate = 44100) { Streams_Reset(s, rate); }
};

void Start(SoundStreams& s, const Bytes& chunk, uint32_t offset = 0) {
    ASSERT_TRUE(Streams_StartMusic(s, chunk.data(), chunk.size(), offset));
}

TEST(SoundStreams, RecordsPlayAtTheirTicksAndTheSongLoops) {
    const SongEvent events[] = {{0xA1, 1, 3}, {0xA2, 2, 0}, {0xA3, 3, 2}};
    const Bytes song = CA_SongChunk(events);
    Fresh f;
    Start(f.s, song);
    // Cursor (bytes) after each tick: the first record at tick 0, the next
    // two together at tick 3, the last record's delay is never waited for.
    const size_t expected[] = {4, 4, 4, 0, 4, 4, 4, 0, 4};
    for (size_t tick = 0; tick < std::size(expected); ++tick) {
        Streams_MusicStep(f.s);
        EXPECT_EQ(f.s.music.cursor, expected[tick]) << tick;
    }
    EXPECT_EQ(Streams_SongPassTicks(song.data(), song.size()), 4u);
    EXPECT_EQ(SoundOffline_SongPassFrames(song.data(), song.size(), 44100), 4u * 63);
}

TEST(SoundStreams, RenderingStepsOneTickPerFramesPerTick) {
    std::vector<SongEvent> events(200, SongEvent{0xA1, 0, 1});
    const Bytes song = CA_SongChunk(events);
    for (int rate : {22050, 44100, 48000}) {
        SCOPED_TRACE(rate);
        Fresh f(rate);
        EXPECT_EQ(f.s.framesPerTick, rate / 700);
        Start(f.s, song);
        std::vector<int16_t> out(2 * 4096);
        // The first tick runs before the first frame; split renders add up.
        Streams_RenderMusic(f.s, out.data(), 1);
        EXPECT_EQ(f.s.music.tick, 1u);
        Streams_RenderMusic(f.s, out.data(), f.s.framesPerTick * 10 - 1);
        EXPECT_EQ(f.s.music.tick, 10u);
        Streams_RenderMusic(f.s, out.data(), 1);
        EXPECT_EQ(f.s.music.tick, 11u);
        Streams_RenderMusic(f.s, out.data(), 2048);
        EXPECT_EQ(f.s.music.tick, 11u + 2048 / f.s.framesPerTick);
    }
}

TEST(SoundStreams, StartingAtASavedPositionRestoresRegistersWithNotesOff) {
    const SongEvent events[] = {
        {0x21, 0x01, 0}, {0xA1, 0x50, 0}, {0xB1, 0x31, 10}, {0xBD, 0x3F, 10}, {0xA1, 0x60, 5}, {0xB1, 0x32, 5},
    };
    const Bytes song = CA_SongChunk(events);
    Fresh f;
    Start(f.s, song, 8);  // four records replayed
    EXPECT_EQ(f.s.music.cursor, 16u);
    EXPECT_EQ(f.s.music.bytesLeft, 8);
    std::vector<int16_t> out(2 * 64);
    Streams_RenderMusic(f.s, out.data(), 40);
    const FmChip& chip = *f.s.chip;
    // The fifth record played at the first tick; the replayed key-on and
    // rhythm keys stayed off, the rhythm mode bit stayed on.
    EXPECT_EQ(chip.channels[1].fnum, 0x160);
    EXPECT_EQ(chip.channels[1].block, 4);
    EXPECT_EQ(chip.slots[1].key, 0);
    EXPECT_EQ(chip.slots[4].key, 0);
    EXPECT_EQ(chip.rhythm, 0x20);
    EXPECT_EQ(chip.slots[1].mult, 1);

    // An offset of the song's length in words or more is refused; one less
    // is accepted; a halt at once returns where it started.
    const uint32_t words = static_cast<uint32_t>(std::size(events) * 2);
    EXPECT_FALSE(Streams_StartMusic(f.s, song.data(), song.size(), words));
    EXPECT_TRUE(Streams_StartMusic(f.s, song.data(), song.size(), words - 2));
    EXPECT_EQ(Streams_HaltMusic(f.s, true), static_cast<int32_t>(words - 2));
    Start(f.s, song);
    EXPECT_EQ(Streams_HaltMusic(f.s, true), 0);
    EXPECT_FALSE(f.s.music.active);
}

TEST(SoundStreams, SongChunkForms) {
    // A zero first word makes the whole chunk register data, the word
    // included; a partial record at the end is dropped; a length word beyond
    // the chunk is cut to it.
    const Bytes whole = {0, 0, 2, 0, 0xA1, 0x10, 1, 0, 0xAA};
    Fresh f;
    Start(f.s, whole);
    EXPECT_EQ(f.s.music.length, 8);
    EXPECT_EQ(Streams_SongPassTicks(whole.data(), whole.size()), 3u);
    const Bytes claimsMore = {40, 0, 0xA1, 0x10, 4, 0};
    Start(f.s, claimsMore);
    EXPECT_EQ(f.s.music.length, 4);
    const Bytes empty = {0, 0};
    Start(f.s, empty);
    EXPECT_FALSE(f.s.music.active) << "no whole record: nothing to play";
    EXPECT_FALSE(Streams_StartMusic(f.s, empty.data(), empty.size(), 1));
}

FmEffect EffectOf(const std::vector<uint8_t>& notes, Bytes& storage) {
    const std::array<uint8_t, 16> instrument = {0x01, 0x01, 0x10, 0x00, 0xF0, 0xF0, 0x00, 0x0F, 0, 0};
    storage = CA_FmEffectChunk(9, instrument, 4, notes);
    FmEffect e{};
    e.length = static_cast<uint32_t>(notes.size());
    e.priority = 9;
    std::copy(storage.begin() + 6, storage.begin() + 22, e.instrument);
    e.block = 4;
    e.noteBytes = e.length;
    e.notes = storage.data() + fmEffectHeaderBytes;
    return e;
}

TEST(SoundStreams, FmEffectStepsAt140HzAndFreesItsPriority) {
    Bytes storage;
    const FmEffect e = EffectOf({0x80, 0x90, 0xA0}, storage);
    Fresh f;
    Streams_StartFmEffect(f.s, e);
    f.s.effectPriority = 9;
    std::vector<int16_t> out(2 * 4000);
    // Steps run on every fifth tick: the fifth, tenth and fifteenth.
    Streams_RenderMusic(f.s, out.data(), 14 * 63);
    EXPECT_TRUE(f.s.fmEffect.running);
    EXPECT_EQ(f.s.fmEffect.left, 1u);
    Streams_RenderMusic(f.s, out.data(), 1);
    EXPECT_FALSE(f.s.fmEffect.running);
    EXPECT_EQ(f.s.effectPriority, 0);
    Streams_RenderMusic(f.s, out.data(), 20);
    EXPECT_EQ(f.s.chip->channels[0].fnum, 0xA0);
    EXPECT_EQ(f.s.fmEffect.blockByte, 0x20 | (4 << 2));

    // Note bytes of 0 keep channel 0 silent for the effect's length.
    Bytes quiet;
    const FmEffect silent = EffectOf(std::vector<uint8_t>(7, 0), quiet);
    Fresh g;
    Streams_StartFmEffect(g.s, silent);
    const std::vector<int16_t> rendered = SoundOffline_RenderFmEffect(silent, 44100, 2000);
    for (int16_t v : rendered) ASSERT_EQ(v, 0);
    Streams_RenderMusic(g.s, out.data(), 7 * 5 * 63);
    EXPECT_FALSE(g.s.fmEffect.running);
}

int Crossings(const std::vector<int16_t>& st, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (st[2 * i] > 0) != (st[2 * (i - 1)] > 0);
    return n;
}

TEST(SoundStreams, SpeakerSquareWave) {
    // Tone 20 is 1193180 / 1200 = 994 Hz; a repeated byte keeps it; 0 is
    // silence; the stream then leaves the buffer alone.
    const uint8_t tones[] = {20, 20, 0, 40};
    const Bytes chunk = CA_PcSpeakerEffectChunk(5, tones);
    SoundStreams s;
    s.sampleRate = 44100;
    Streams_StartSpeaker(s, chunk.data(), chunk.size());
    s.effectNumber = 7;
    const size_t step = 44100 / 140;
    std::vector<int16_t> out(2 * step * 6, 0);
    Streams_AddSpeaker(s, out.data(), static_cast<int>(step * 6));
    for (size_t i = 0; i < 2 * step; ++i) {
        ASSERT_TRUE(out[2 * i] == 8192 || out[2 * i] == -8192) << i;
        ASSERT_EQ(out[2 * i], out[2 * i + 1]);
    }
    // 994 Hz over two steps (1/70 s): about 28 half waves.
    EXPECT_NEAR(Crossings(out, 0, 2 * step), 2 * 994 * 2 / 140.0, 2);
    for (size_t i = 2 * step; i < 3 * step; ++i) ASSERT_EQ(out[2 * i], 0) << i;
    EXPECT_NEAR(Crossings(out, 3 * step, 4 * step), 2 * 497 / 140.0, 2);
    EXPECT_FALSE(s.speaker.running);
    EXPECT_EQ(s.effectNumber, 0);
    std::vector<int16_t> untouched(2 * 500, 1234);
    Streams_AddSpeaker(s, untouched.data(), 500);
    for (int16_t v : untouched) ASSERT_EQ(v, 1234);
    // Adding wraps around instead of clamping.
    std::vector<int16_t> loud(2 * step, 30000);
    Streams_StartSpeaker(s, chunk.data(), chunk.size());
    Streams_AddSpeaker(s, loud.data(), static_cast<int>(step));
    bool wrapped = false;
    for (int16_t v : loud) wrapped |= v < 0;
    EXPECT_TRUE(wrapped);
}

TEST(SoundStreams, SpeakerStopsAtTheChunksEnd) {
    Bytes chunk = CA_PcSpeakerEffectChunk(5, std::vector<uint8_t>{30, 30});
    chunk[0] = 200;  // claims 200 tone bytes, holds 2
    SoundStreams s;
    Streams_StartSpeaker(s, chunk.data(), chunk.size());
    EXPECT_EQ(s.speaker.left, 2u);
    const std::vector<int16_t> out = SoundOffline_RenderSpeaker(chunk.data(), chunk.size(), 44100);
    EXPECT_EQ(out.size(), 2u * 3 * (44100 / 140));
}

TEST(SoundStreams, RenderingIsDeterministic) {
    std::vector<SongEvent> events = {{0x20 + 1, 0x01, 0}, {0x23 + 1, 0x01, 0}, {0x40 + 1, 0x10, 0},
                                     {0x43 + 1, 0x00, 0}, {0x60 + 1, 0xF4, 0}, {0x63 + 1, 0xF4, 0},
                                     {0xA1, 0x98, 0},     {0xB1, 0x31, 300},   {0xB1, 0x11, 100}};
    const Bytes song = CA_SongChunk(events);
    const auto a = SoundOffline_RenderSong(song.data(), song.size(), 44100, 44100);
    const auto b = SoundOffline_RenderSong(song.data(), song.size(), 44100, 44100);
    EXPECT_EQ(a, b);
    long long energy = 0;
    for (int16_t v : a) energy += std::abs(v);
    EXPECT_GT(energy, 0);
}

}  // namespace
