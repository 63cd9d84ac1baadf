// The audio archive: writer -> reader round trips, effect sets per sound
// mode, songs, and damaged headers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "paths/paths.h"
#include "sound/sound.h"
#include "support/saved_state.h"
#include "support/test_support.h"
#include "variants/variants.h"
#include "zu_ca/ca_audio.h"
#include "zu_ca/ca_audio_writer.h"
#include "zu_ca/ca_maps.h"

namespace {

using ::testing::HasSubstr;
using Bytes = std::vector<uint8_t>;

// Distinct content per logical identifier, so that a chunk read from the
// wrong place shows.
Bytes PcEffectOf(int logical) {
    // Lengths run from 5 to 11 tones, so chunks with neighbouring identifiers differ in size as
    // well as content. Identifier 3 gives 5 + 3 = 8 tones, 3 to 10, under priority 1003.
    Bytes tones(static_cast<size_t>(5 + logical % 7));
    for (size_t i = 0; i < tones.size(); ++i) tones[i] = static_cast<uint8_t>(logical + i);
    return CA_PcSpeakerEffectChunk(static_cast<uint16_t>(1000 + logical), tones);
}

std::array<uint8_t, 16> InstrumentOf(int logical) {
    // The cast wraps at 256, so FM identifier 103 starts at 309 - 256 = 53 and counts up from
    // there.
    std::array<uint8_t, 16> inst{};
    for (size_t i = 0; i < inst.size(); ++i) inst[i] = static_cast<uint8_t>(logical * 3 + i);
    return inst;
}

Bytes NotesOf(int logical) {
    // Identifier 103 gives 3 + 103 % 11 = 7 notes, the first being 0x80 + 103 = 0xE7. With its
    // priority of 2103 and block 103 % 8 = 7, each field of the chunk can be told apart.
    Bytes notes(static_cast<size_t>(3 + logical % 11));
    for (size_t i = 0; i < notes.size(); ++i) notes[i] = static_cast<uint8_t>(0x80 + logical + i);
    return notes;
}

Bytes FmEffectOf(int logical) {
    return CA_FmEffectChunk(static_cast<uint16_t>(2000 + logical), InstrumentOf(logical),
                            static_cast<uint8_t>(logical % 8), NotesOf(logical));
}

Bytes SongOf(int logical) {
    std::vector<SongEvent> events;
    // Song identifier 310 gives 4 + 0 = 4 events, which take 16 bytes after the two-byte length.
    // The first event's first byte is 0xA0, at position 2 of the chunk.
    for (int i = 0; i < 4 + logical % 5; ++i)
        events.push_back({static_cast<uint8_t>(0xA0 + i), static_cast<uint8_t>(logical),
                          static_cast<uint16_t>(i * 7)});
    return CA_SongChunk(events);
}

// Every chunk the variant has, each built from its logical identifier.
std::vector<Bytes> FullArchive(int variant) {
    // Chunks start out empty, and the identifiers from audioDigiBase up to audioMusicBase stay
    // that way because no branch below fills them.
    std::vector<Bytes> chunks(static_cast<size_t>(CA_AudioChunkCount(variant)));
    for (int logical = 0; logical < audioIds; ++logical) {
        int c = CA_AudioChunkFor(variant, logical);
        // A lacking identifier comes back negative; cast to size_t it would index far outside the
        // vector.
        if (c < 0) continue;
        if (logical < audioFmBase)
            chunks[static_cast<size_t>(c)] = PcEffectOf(logical);
        else if (logical < audioDigiBase)
            chunks[static_cast<size_t>(c)] = FmEffectOf(logical);
        else if (logical >= audioMusicBase)
            chunks[static_cast<size_t>(c)] = SongOf(logical);
    }
    return chunks;
}

Bytes LoadedBytes(int logical) {
    // An unloaded chunk becomes an empty vector, which differs from all the generated chunks, so a
    // comparison fails cleanly instead of reading through null.
    const uint8_t* p = CA_AudioChunk(logical);
    return p ? Bytes(p, p + CA_AudioChunkSize(logical)) : Bytes{};
}

// The members are built before SetUp runs, so saved sees the globals while they still hold their
// earlier values. It is declared after dir and therefore destroyed before it.
class AudioArchive : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = dir.str();
        audioExtension = "tst";
        SetCurrentVariant(0);
    }
    void TearDown() override {
        // The archive is closed here, while the temporary directory still exists; dir is destroyed
        // after TearDown.
        CA_CloseAudio();
        SetCurrentVariant(0);
    }
    void WriteAndOpen(const std::vector<Bytes>& chunks) {
        // ASSERT_TRUE returns from this helper, so a failed write skips the open.
        ASSERT_TRUE(CA_WriteAudioArchive(dir.str(), "tst", chunks));
        CA_OpenAudio();
    }
    void SetMode(int mode) {
        // The device is set first, so the global and the loaded set agree on the mode, as they do
        // when the game switches devices.
        effectDevice = mode;
        CA_LoadEffectSet(mode);
    }

    test::TempDir dir;
    test::SavedState<std::string, std::string, int> saved{dataDir, audioExtension, effectDevice};
};

TEST(AudioChunkFor, AgreesWithTheCurrentVariantsLookup) {
    for (int v = 0; v < variantCount; ++v) {
        // AudioChunkOf reads the current variant while CA_AudioChunkFor takes one as an argument,
        // so the variant must be selected before the two can be compared.
        SetCurrentVariant(v);
        // The range goes one past each end, so both lookups must also agree on identifiers that
        // are out of bounds.
        for (int logical = -1; logical <= audioIds; ++logical)
            ASSERT_EQ(CA_AudioChunkFor(v, logical), AudioChunkOf(logical))
                << "variant " << v << " logical " << logical;
        EXPECT_GE(CA_AudioChunkCount(v), 3 * gameVariants[v].soundCount);
    }
    SetCurrentVariant(0);
    // Fixed values catch an error that both lookups share: FM effect 4 is chunk 90 and song 1 is
    // chunk 261, while song 0 and a variant past the table give -1.
    EXPECT_EQ(CA_AudioChunkFor(0, 103 + 4), 90);
    EXPECT_EQ(CA_AudioChunkFor(0, 309 + 1), 261);
    EXPECT_EQ(CA_AudioChunkFor(0, 309), -1);
    EXPECT_EQ(CA_AudioChunkFor(variantCount, 0), -1);
}

// The order of the mode changes matters, because what is released depends on the mode being left.
// Each pass must therefore end with the close that puts loadedSoundMode back to 0.
TEST_F(AudioArchive, EffectSetsFollowTheSoundMode) {
    for (int variant : {0, 4}) {
        SCOPED_TRACE(variant);
        SetCurrentVariant(variant);
        WriteAndOpen(FullArchive(variant));
        // Sounds the variant lacks must be null whether or not their set is loaded, hence loaded
        // && present rather than loaded alone.
        auto expectLoaded = [&](int first, bool loaded) {
            for (int i = first; i < first + soundIds; ++i) {
                const bool present = AudioChunkOf(i) != -1;
                EXPECT_EQ(CA_AudioChunk(i) != nullptr, loaded && present) << "logical " << i;
            }
        };

        SetMode(1);
        expectLoaded(audioPcBase, true);
        expectLoaded(audioFmBase, false);
        // A non-null pointer could still hold another sound's bytes, so the contents are compared
        // too.
        for (int i = 0; i < soundIds; ++i) {
            if (AudioChunkOf(i) != -1) {
                EXPECT_EQ(LoadedBytes(i), PcEffectOf(i)) << i;
            }
        }

        SetMode(2);
        expectLoaded(audioPcBase, false);
        expectLoaded(audioFmBase, true);

        SetMode(1);  // FM -> PC speaker frees the FM effects and loads 0..102
        expectLoaded(audioPcBase, true);
        expectLoaded(audioFmBase, false);

        SetMode(0);  // effects off: the FM effects are loaded for their priorities
        expectLoaded(audioPcBase, false);
        expectLoaded(audioFmBase, true);
        // The FM effects are already in memory from mode 0, so this step must keep them and still
        // record the new mode.
        SetMode(2);
        expectLoaded(audioFmBase, true);
        EXPECT_EQ(loadedSoundMode, 2);
        SetMode(0);
        SetMode(1);  // leaving mode 0 releases nothing
        expectLoaded(audioFmBase, true);
        expectLoaded(audioPcBase, true);
        CA_CloseAudio();
        EXPECT_EQ(loadedSoundMode, 0);
        expectLoaded(audioPcBase, false);
    }
}

TEST_F(AudioArchive, FmEffectsBecomeRecords) {
    WriteAndOpen(FullArchive(0));
    SetMode(2);
    int checked = 0;
    for (int i = audioFmBase; i < audioDigiBase; ++i) {
        if (AudioChunkOf(i) == -1) {
            EXPECT_EQ(CA_FmEffect(i), nullptr);
            continue;
        }
        SCOPED_TRACE(i);
        const FmEffect* fm = CA_FmEffect(i);
        ASSERT_NE(fm, nullptr);
        const Bytes notes = NotesOf(i);
        // The record's length and noteBytes agree here because the chunk holds as many notes as it
        // claims; ShortFmEffectsAreCutOrSkipped covers a chunk that does not.
        EXPECT_EQ(fm->length, notes.size());
        EXPECT_EQ(fm->noteBytes, notes.size());
        EXPECT_EQ(fm->priority, 2000 + i);
        const std::array<uint8_t, 16> inst = InstrumentOf(i);
        EXPECT_TRUE(std::equal(inst.begin(), inst.end(), fm->instrument));
        EXPECT_EQ(fm->block, i % 8);
        EXPECT_EQ(Bytes(fm->notes, fm->notes + fm->noteBytes), notes);
        // The raw chunk stays readable beside the decoded record.
        EXPECT_EQ(LoadedBytes(i), FmEffectOf(i));
        ++checked;
    }
    // Without this count the test would pass if the lookup answered -1 for the whole range.
    EXPECT_GT(checked, 80);
    EXPECT_EQ(CA_FmEffect(0), nullptr);
}

// A logical sound the edition lacks is never loaded, even when the file has
// a chunk that a wrong lookup would take.
TEST_F(AudioArchive, SoundsTheVariantLacksAreNeverLoaded) {
    // Each chunk in the file holds a valid effect, so a lookup that ignored the -1 would load
    // something and be noticed.
    std::vector<Bytes> chunks(static_cast<size_t>(CA_AudioChunkCount(0)), PcEffectOf(1));
    WriteAndOpen(chunks);
    // The checks on sound 3 mean nothing unless this edition really lacks it.
    ASSERT_EQ(AudioChunkOf(3), -1);
    SetMode(1);
    EXPECT_EQ(CA_AudioChunk(3), nullptr);
    EXPECT_EQ(CA_FetchAudio(3), 0u);
    SetMode(2);
    EXPECT_EQ(CA_AudioChunk(audioFmBase + 3), nullptr);
    EXPECT_EQ(CA_FetchAudio(audioMusicBase + 0), 0u);  // song 0 is not in this edition
    EXPECT_EQ(CA_FetchAudio(-1), 0u);
    EXPECT_EQ(CA_FetchAudio(audioIds), 0u);
}

TEST_F(AudioArchive, SongsAreFetchedOnceAndDropped) {
    WriteAndOpen(FullArchive(0));
    const int song = audioMusicBase + 1;
    const Bytes original = SongOf(song);
    ASSERT_EQ(CA_FetchAudio(song), original.size());
    // The address is kept to show later that the second fetch left the same buffer in place, not
    // merely equal bytes.
    const uint8_t* first = CA_AudioChunk(song);
    EXPECT_EQ(LoadedBytes(song), original);

    // Change the song in the file: a second fetch must not read it again.
    FILE* f = std::fopen((dir / "audiot.tst").c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::vector<Bytes> chunks = FullArchive(0);
    // The song's place is the sum of the sizes of the chunks before it, as the writer lays them
    // end to end; empty chunks add nothing.
    long offset = 0;
    for (int c = 0; c < CA_AudioChunkFor(0, song); ++c) offset += static_cast<long>(chunks[c].size());
    // Skipping the two-byte length lands on the first event's first byte, so 0xA0 becomes 0xEE and
    // the chunk's size is unchanged.
    std::fseek(f, offset + 2, SEEK_SET);
    std::fputc(0xEE, f);
    std::fclose(f);

    EXPECT_EQ(CA_FetchAudio(song), original.size());
    EXPECT_EQ(CA_AudioChunk(song), first);
    EXPECT_EQ(LoadedBytes(song), original);

    CA_DropAudio(song);
    EXPECT_EQ(CA_AudioChunk(song), nullptr);
    EXPECT_EQ(CA_AudioChunkSize(song), 0u);
    CA_DropAudio(song);  // dropping twice is harmless
    // Reopened, the archive reads the changed file.
    CA_CloseAudio();
    CA_OpenAudio();
    ASSERT_EQ(CA_FetchAudio(song), original.size());
    EXPECT_EQ(LoadedBytes(song)[2], 0xEE);
}

TEST_F(AudioArchive, SongLayout) {
    // Two events of four bytes make the leading length 8, stored low byte first. The delay 0x1234
    // likewise ends up as 0x34, 0x12.
    const std::vector<SongEvent> events = {{0x20, 0x01, 5}, {0xB1, 0x32, 0x1234}};
    EXPECT_EQ(CA_SongChunk(events),
              (Bytes{8, 0, 0x20, 0x01, 5, 0, 0xB1, 0x32, 0x34, 0x12}));
    // 16384 events of 4 bytes are 65536 bytes, one more than the 16-bit length can hold.
    EXPECT_THROW(CA_SongChunk(std::vector<SongEvent>(16384)), std::length_error);
    // An effect's length takes four bytes and its priority two, both low byte first, before the
    // tones.
    EXPECT_EQ(CA_PcSpeakerEffectChunk(0x0102, Bytes{9, 8}), (Bytes{2, 0, 0, 0, 2, 1, 9, 8}));
}

// Headers that do not describe the data file: such chunks are absent.
TEST_F(AudioArchive, DamagedHeadersGiveAbsentChunks) {
    SetCurrentVariant(0);
    const int song = audioMusicBase + 1;  // chunk 261
    const int chunk = CA_AudioChunkFor(0, song);
    // Offsets are written as four bytes, low byte first, so -4 becomes FC FF FF FF.
    auto offsets = [](std::vector<int32_t> values) {
        Bytes out;
        for (int32_t v : values)
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return out;
    };
    // A data file of 100 bytes; the song's chunk lies between offsets
    // [chunk] and [chunk + 1].
    auto header = [&](int32_t start, int32_t end) {
        // Zeros fill the entries before the song's. With chunk 261 the header has 261 + 2 = 263
        // offsets, or 1052 bytes, and the song's end is the last of them.
        std::vector<int32_t> values(static_cast<size_t>(chunk), 0);
        values.push_back(start);
        values.push_back(end);
        return offsets(values);
    };
    struct Case {
        const char* what;
        Bytes head;
        // The size the fetch must return, with 0 standing for an absent chunk.
        uint32_t expected;
    };
    Bytes partial = header(10, 20);
    partial.resize(partial.size() - 1);  // the end offset is incomplete
    Bytes extra = header(10, 20);
    extra.push_back(0x77);  // a header length that is not a multiple of 4
    const std::vector<Case> cases = {
        {"good", header(10, 20), 10},
        {"trailing bytes ignored", extra, 10},
        {"end offset incomplete", partial, 0},
        {"out of order", header(20, 10), 0},
        {"empty", header(20, 20), 0},
        {"negative start", header(-4, 20), 0},
        {"end past the file", header(90, 101), 0},
        {"whole file", header(0, 100), 100},
        {"header too short", offsets({0, 10}), 0},
    };
    test::WriteFile(dir / "audiot.tst", Bytes(100, 0x42));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the header changes between cases. It is read on opening, so each pass opens and
        // closes the archive anew.
        test::WriteFile(dir / "audiohed.tst", c.head);
        CA_OpenAudio();
        EXPECT_EQ(CA_FetchAudio(song), c.expected);
        EXPECT_EQ(CA_AudioChunk(song) != nullptr, c.expected != 0);
        CA_CloseAudio();
    }
}

TEST_F(AudioArchive, ShortFmEffectsAreCutOrSkipped) {
    std::vector<Bytes> chunks(static_cast<size_t>(CA_AudioChunkCount(0)));
    const int shortOne = audioFmBase + 0, liar = audioFmBase + 1, bare = audioFmBase + 2;
    // The fixed part takes 4 + 2 + 16 + 1 = 23 bytes for length, priority, instrument and block,
    // so 22 bytes cannot form a record.
    chunks[static_cast<size_t>(CA_AudioChunkFor(0, shortOne))] = Bytes(22, 1);
    // Identifier audioFmBase + 1 is 104, which really has 3 + 104 % 11 = 8 notes. The record's
    // length must come down from 200 to those 8.
    Bytes claimsMore = FmEffectOf(liar);
    claimsMore[0] = 200;  // claims 200 notes, holds fewer
    chunks[static_cast<size_t>(CA_AudioChunkFor(0, liar))] = claimsMore;
    chunks[static_cast<size_t>(CA_AudioChunkFor(0, bare))] =
        CA_FmEffectChunk(7, InstrumentOf(0), 1, Bytes{});
    WriteAndOpen(chunks);
    SetMode(2);
    EXPECT_EQ(CA_FmEffect(shortOne), nullptr);
    ASSERT_NE(CA_FmEffect(liar), nullptr);
    EXPECT_EQ(CA_FmEffect(liar)->length, NotesOf(liar).size());
    ASSERT_NE(CA_FmEffect(bare), nullptr);
    // An effect with no notes is still a record, since its priority is usable.
    EXPECT_EQ(CA_FmEffect(bare)->length, 0u);
    EXPECT_EQ(CA_FmEffect(bare)->priority, 7);
}

TEST_F(AudioArchive, MissingOrEmptyFilesEndTheProgram) {
    EXPECT_THAT(test::FatalMessageOf([] { CA_OpenAudio(); }),
                HasSubstr("Can't open " + dir.str() + "/audiohed.tst!"));
    // An empty header file is reported just like a missing one, although the data file is there.
    test::WriteFile(dir / "audiohed.tst", Bytes{});
    test::WriteFile(dir / "audiot.tst", Bytes(10, 0));
    EXPECT_THAT(test::FatalMessageOf([] { CA_OpenAudio(); }),
                HasSubstr("Can't open " + dir.str() + "/audiohed.tst!"));
    // One offset is enough to get past the header check, so the missing data file is what gets
    // reported.
    test::WriteFile(dir / "audiohed.tst", Bytes{0, 0, 0, 0});
    std::filesystem::remove(dir / "audiot.tst");
    EXPECT_THAT(test::FatalMessageOf([] { CA_OpenAudio(); }),
                HasSubstr("Can't open " + dir.str() + "/audiot.tst!"));
}

TEST_F(AudioArchive, OpeningMarksNoMapLoadedAndClosingIsSafe) {
    CA_CloseAudio();
    CA_LoadEffectSet(effectDevice);  // nothing open: nothing loads
    EXPECT_EQ(CA_AudioChunk(audioFmBase + 4), nullptr);
    // Any value other than -1 would do; it shows that opening the audio archive resets the map
    // number.
    currentMapNumber = 5;
    WriteAndOpen(FullArchive(0));
    EXPECT_EQ(currentMapNumber, -1);
    CA_CloseAudio();
    CA_CloseAudio();
}

}  // namespace
