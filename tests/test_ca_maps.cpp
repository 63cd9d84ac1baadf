// The map archive: writer -> reader round trips, the two expanders on
// hand-made data, and damaged files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "paths/paths.h"
#include "support/maps_levels.h"
#include "support/saved_state.h"
#include "support/test_support.h"
#include "zu_ca/ca_maps.h"
#include "zu_ca/ca_maps_writer.h"

namespace {

using ::testing::HasSubstr;
using Words = std::vector<uint16_t>;
using Bytes = std::vector<uint8_t>;

// Fills output words past the requested length, so a write outside the asked range shows up as a
// mismatch.
constexpr uint16_t sentinel = 0x5A5A;

// CA_OpenMaps finds its files through the globals dataDir and fileExtension, so each test gets a
// temporary directory of its own and an extension to match. TearDown runs before the members are
// destroyed, so the archive is closed while the directory object still exists.
class MapArchive : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = dir.str();
        fileExtension = "tst";
    }
    void TearDown() override {
        CA_CloseMaps();
    }

    // Must stay void, because ASSERT_TRUE returns from the enclosing function without a value.
    void Write(const std::vector<std::optional<MapLevel>>& maps, MapFileForm form,
               uint16_t tag = defaultRunMarker) {
        ASSERT_TRUE(CA_WriteMapArchive(dir.str(), "tst", maps, form, tag));
    }

    // Copies the global buffer, so the result survives later loads. It needs an open archive:
    // mapPlanes[0] is null when none was ever opened.
    Words Plane(int p) const { return Words(mapPlanes[p], mapPlanes[p] + mapPlaneWords); }

    test::TempDir dir;
    // Constructed before SetUp runs, and so before the two globals are changed.
    test::SavedState<std::string, std::string> saved{dataDir, fileExtension};
};

// The third plane is built from the same arguments for every level, and no test here compares it
// after loading; only planes 0 and 1 are checked.
MapLevel Level(Words walls, Words objects, std::string name = "level") {
    MapLevel level;
    level.planes[0] = std::move(walls);
    level.planes[1] = std::move(objects);
    level.planes[2] = test::RandomPlane(99, 4);
    level.name = std::move(name);
    return level;
}

// The plane pairs every round trip is run on.
std::vector<MapLevel> VariedLevels() {
    // Copy tags are the high byte of a word, so 0xA7A7 and 0xA800 force escapes or copies, while
    // 0x00A7 has the same value in the low byte and must pass as plain data. The last name exceeds
    // the 16-byte name field.
    return {
        Level(test::UniformPlane(0), test::UniformPlane(0), "empty"),
        Level(test::UniformPlane(defaultRunMarker), test::UniformPlane(0xA7A7), "markers"),
        Level(test::UniformPlane(0xA800), test::UniformPlane(0x00A7), "copy tags"),
        Level(test::RandomPlane(1), test::RandomPlane(2), "noise"),
        Level(test::RandomPlane(3, 3), test::RandomPlane(4, 2), "few values"),
        Level(test::LevelWallPlane(5), test::LevelObjectPlane(6), "a level"),
        Level(test::LevelWallPlane(7), test::LevelObjectPlane(8), "a name longer than 16 bytes"),
    };
}

TEST_F(MapArchive, BothFormsLoadTheWrittenPlanes) {
    const std::vector<MapLevel> levels = VariedLevels();
    std::vector<std::optional<MapLevel>> maps(levels.begin(), levels.end());
    // Marker 0 equals every word of the "empty" level, and 0xA7A7 equals every object word of
    // "markers" while also carrying a copy tag in its high byte. Both make the data collide with
    // the marker.
    for (uint16_t tag : {defaultRunMarker, uint16_t{0}, uint16_t{0xA7A7}}) {
        for (MapFileForm form : {MapFileForm::copyCompressed, MapFileForm::runsOnly}) {
            SCOPED_TRACE(testing::Message() << "tag " << tag << " form " << static_cast<int>(form));
            // A fresh directory per round keeps the other form's map file from lying beside the
            // new one, so the form that CA_OpenMaps detects is the one just written.
            test::TempDir formDir;
            dataDir = formDir.str();
            ASSERT_TRUE(CA_WriteMapArchive(formDir.str(), "tst", maps, form, tag));
            CA_OpenMaps();
            EXPECT_EQ(runMarker, tag);
            EXPECT_EQ(mapsCopyCompressed, form == MapFileForm::copyCompressed);
            for (size_t m = 0; m < levels.size(); ++m) {
                SCOPED_TRACE(levels[m].name);
                ASSERT_NE(mapHeaders[m], nullptr);
                EXPECT_EQ(mapHeaders[m]->width, 64);
                EXPECT_EQ(mapHeaders[m]->height, 64);
                // A name that fills all 16 bytes has no terminator, hence strnlen. The longest
                // name comes back as "a name longer th".
                EXPECT_EQ(std::string(mapHeaders[m]->name, strnlen(mapHeaders[m]->name, 16)),
                          levels[m].name.substr(0, 16));
                CA_LoadMapPlanes(static_cast<int>(m));
                EXPECT_EQ(currentMapNumber, static_cast<int>(m));
                EXPECT_EQ(Plane(0), levels[m].planes[0]);
                EXPECT_EQ(Plane(1), levels[m].planes[1]);
            }
            // Closes the archive before formDir goes out of scope and the next round opens
            // another.
            CA_CloseMaps();
        }
    }
}

TEST_F(MapArchive, AbsentMapsHaveNoHeaderAndCannotBeLoaded) {
    // Entries left as nullopt are absent maps. Numbers from 12 up are not in the list at all and
    // must come out as absent too.
    std::vector<std::optional<MapLevel>> maps(12);
    maps[0] = Level(test::LevelWallPlane(1), test::LevelObjectPlane(1));
    maps[11] = Level(test::LevelWallPlane(2), test::LevelObjectPlane(2));
    Write(maps, MapFileForm::copyCompressed);
    CA_OpenMaps();
    for (int m = 0; m < mapCountMax; ++m)
        EXPECT_EQ(mapHeaders[m] != nullptr, m == 0 || m == 11) << "map " << m;
    CA_LoadMapPlanes(11);
    EXPECT_EQ(Plane(0), maps[11]->planes[0]);
    // 1 is a gap inside the written list, 12 is the first number past its end, 59 and 60 lie at
    // the upper limit, and -1 is below the table. All must end in the same fatal message rather
    // than an index out of range.
    for (int m : {1, 12, 59, 60, -1}) {
        std::string message = test::FatalMessageOf([m] { CA_LoadMapPlanes(m); });
        EXPECT_THAT(message, HasSubstr("CA_LoadMapPlanes: Map " + std::to_string(m)));
        EXPECT_THAT(message, HasSubstr("gamemaps.tst"));
        CA_OpenMaps();  // the fatal path shut the archive down
    }
}

// The files are added one at a time, so each open gets one step further: no head, a head without
// map data, then a head with the runs-only file.
TEST_F(MapArchive, MissingFilesEndTheProgram) {
    EXPECT_THAT(test::FatalMessageOf([] { CA_OpenMaps(); }),
                HasSubstr("Can't open " + dir.str() + "/maphead.tst!"));
    std::vector<std::optional<MapLevel>> maps(1);
    maps[0] = Level(test::UniformPlane(1), test::UniformPlane(2));
    MapArchiveFiles files = CA_BuildMapArchive(maps, MapFileForm::runsOnly);
    test::WriteFile(dir / "maphead.tst", files.head);
    // With neither map file the message names the copy-compressed one.
    EXPECT_THAT(test::FatalMessageOf([] { CA_OpenMaps(); }),
                HasSubstr("Can't open " + dir.str() + "/gamemaps.tst!"));
    test::WriteFile(dir / "maptemp.tst", files.maps);
    EXPECT_EQ(test::FatalMessageOf([] { CA_OpenMaps(); }), "<none>");
    EXPECT_FALSE(mapsCopyCompressed);
}

TEST_F(MapArchive, CloseIsSafeWhenNeverOpenedAndTwice) {
    CA_CloseMaps();
    // With no archive open the load returns quietly, unlike the load of an absent map from an open
    // archive, which is fatal.
    CA_LoadMapPlanes(0);  // nothing open: nothing happens
    CA_CloseMaps();
    EXPECT_EQ(mapPlanes[0], nullptr);
}

// Damaged files: reading stops where the data ends, nothing outside the
// buffers is touched, and a plane that cannot be read keeps its content.
TEST_F(MapArchive, DamagedFilesLoadWhatCanBeRead) {
    std::vector<std::optional<MapLevel>> maps(3);
    maps[0] = Level(test::LevelWallPlane(1), test::LevelObjectPlane(1));
    maps[1] = Level(test::LevelWallPlane(2), test::LevelObjectPlane(2));
    maps[2] = Level(test::LevelWallPlane(3), test::LevelObjectPlane(3));
    MapArchiveFiles files = CA_BuildMapArchive(maps, MapFileForm::copyCompressed);

    // maphead holds two bytes, then one 4-byte little-endian header offset per map, so map 1's
    // offset starts at byte 6. It reads the undamaged head, so later patches to the copies don't
    // affect it.
    auto headerOffset = [&](int m) {
        const uint8_t* p = files.head.data() + 2 + 4 * m;
        return static_cast<size_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (p[3] << 24));
    };
    auto put32 = [](Bytes& bytes, size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    // Map 1's object plane lies past the end of the file.
    Bytes damaged = files.maps;
    // A map header begins with the 4-byte start offsets of its planes, so plane 1's is at +4. The
    // header itself stays readable, which is why map 1 still counts as present.
    put32(damaged, headerOffset(1) + 4, static_cast<uint32_t>(damaged.size() + 100));
    // Map 2's header runs past the end of the file.
    Bytes head = files.head;
    // Only 10 bytes remain from this offset, too few for a header, whose length fields alone reach
    // byte 13. Map 2 is therefore treated as absent.
    put32(head, 2 + 4 * 2, static_cast<uint32_t>(damaged.size() - 10));
    test::WriteFile(dir / "maphead.tst", head);
    test::WriteFile(dir / "gamemaps.tst", damaged);

    CA_OpenMaps();
    ASSERT_NE(mapHeaders[0], nullptr);
    ASSERT_NE(mapHeaders[1], nullptr);
    EXPECT_EQ(mapHeaders[2], nullptr);
    // Map 0 is loaded first to put known words in both buffers. Map 1 then replaces plane 0 only,
    // and plane 1 must still show map 0's objects.
    CA_LoadMapPlanes(0);
    CA_LoadMapPlanes(1);
    EXPECT_EQ(Plane(0), maps[1]->planes[0]);
    EXPECT_EQ(Plane(1), maps[0]->planes[1]) << "an unreadable plane keeps what it held";
}

TEST_F(MapArchive, MapHeadShorterThanItsOffsetsLeavesTheRestAbsent) {
    std::vector<std::optional<MapLevel>> maps(4);
    for (auto& m : maps) m = Level(test::UniformPlane(1), test::UniformPlane(2));
    MapArchiveFiles files = CA_BuildMapArchive(maps, MapFileForm::runsOnly);
    // 0 and 1 cut the file inside its two leading bytes. 11 keeps the offsets of maps 0 and 1 and
    // a single byte of map 2's, which must not be taken for an offset.
    for (size_t keep : {size_t{0}, size_t{1}, size_t{2 + 4 * 2 + 1}}) {
        SCOPED_TRACE(keep);
        test::WriteFile(dir / "maphead.tst", Bytes(files.head.begin(), files.head.begin() + keep));
        test::WriteFile(dir / "maptemp.tst", files.maps);
        // Each round opens again without CA_CloseMaps in between, so opening also has to replace
        // the headers of the previous round.
        CA_OpenMaps();
        // Map m is present only if its whole offset was kept: map 1 ends at byte 10, within 11,
        // while map 2 would need 14.
        for (int m = 0; m < 4; ++m)
            EXPECT_EQ(mapHeaders[m] != nullptr, 2 + 4 * static_cast<size_t>(m) + 4 <= keep);
    }
}

// A plane whose data is cut short or whose lengths lie: the expanders stop
// and the plane's remainder is zero.
TEST_F(MapArchive, TruncatedPlaneDataLeavesZeros) {
    const Words walls = test::LevelWallPlane(4);
    for (MapFileForm form : {MapFileForm::copyCompressed, MapFileForm::runsOnly}) {
        std::vector<std::optional<MapLevel>> maps(1);
        maps[0] = Level(walls, test::UniformPlane(7));
        MapArchiveFiles files = CA_BuildMapArchive(maps, form);
        // With a single map, its header is the last thing in the file.
        const size_t header = files.maps.size() - mapHeaderBytes;
        // Three 4-byte plane offsets fill the first 12 bytes of the header; plane 0's 16-bit
        // stored length follows. It is read before the loop because the loop overwrites it.
        const uint16_t stored = static_cast<uint16_t>(files.maps[header + 12] |
                                                      (files.maps[header + 13] << 8));
        // No data at all, two odd lengths that end inside a word, and a cut about halfway through
        // the stored plane.
        for (uint16_t bytes : {uint16_t{0}, uint16_t{1}, uint16_t{3}, uint16_t(stored / 2)}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(form) << " bytes " << bytes);
            files.maps[header + 12] = static_cast<uint8_t>(bytes);
            files.maps[header + 13] = static_cast<uint8_t>(bytes >> 8);
            test::WriteFile(dir / "maphead.tst", files.head);
            // Both forms share the fixture's directory here, so the file of the earlier form has
            // to go before the next open. Removing a file that doesn't exist is not an error.
            std::filesystem::remove(dir / "gamemaps.tst");
            std::filesystem::remove(dir / "maptemp.tst");
            test::WriteFile(dir / (form == MapFileForm::copyCompressed ? "gamemaps.tst"
                                                                        : "maptemp.tst"),
                            files.maps);
            CA_OpenMaps();
            CA_LoadMapPlanes(0);
            Words plane = Plane(0);
            // Counts the words that match before the first difference; from there on everything
            // must be zero. Wall words that are themselves 0 may carry the count past the real
            // cut, which does no harm to the check.
            size_t good = 0;
            while (good < plane.size() && plane[good] == walls[good]) ++good;
            EXPECT_LT(good, plane.size());
            for (size_t i = good; i < plane.size(); ++i)
                ASSERT_EQ(plane[i], 0) << "word " << i << " after the data ran out";
            // Only plane 0's length was changed, so the object plane must still load whole.
            EXPECT_EQ(Plane(1), test::UniformPlane(7));
        }
    }
}

// NearFarExpand on hand-written data. Output words beyond the requested
// length must stay untouched.
struct NearFarCase {
    const char* what;
    // Words are stored low byte first: 0x34, 0x12 is 0x1234.
    Bytes source;
    int32_t length;  // bytes of output
    // Holds just the whole words that length covers; its size also fixes where the sentinel words
    // start.
    Words expected;
};

// A word with high byte 0xA7 copies as many words as its low byte says, from a distance in words
// given by the next byte. 0xA8 does the same from a 16-bit word index counted from the output's
// start. Count 0 is an escape: the next byte is the low byte of a literal word. So 11 22 03 A7 01
// writes 0x2211, then three more words, each read from one word back.
TEST(NearFarExpand, HandWrittenData) {
    // A copy that is too long or points at words not yet written is dropped whole and ends the
    // expansion: a count of 3 with two words of room gives {1, 0, 0}, and the literal 5 after a
    // bad near copy is never reached. Overlapping copies must run forward word by word, since they
    // read what they have just written.
    const std::vector<NearFarCase> cases = {
        {"plain words", {0x34, 0x12, 0xCD, 0xAB}, 4, {0x1234, 0xABCD}},
        {"escaped near tag", {0x00, 0xA7, 0x12}, 2, {0xA712}},
        {"escaped far tag", {0x00, 0xA8, 0x34, 0x11, 0x22}, 4, {0xA834, 0x2211}},
        {"near copy of distance 1", {0x11, 0x22, 0x03, 0xA7, 0x01}, 8,
         {0x2211, 0x2211, 0x2211, 0x2211}},
        {"near copy of distance 2 overlapping",
         {0x01, 0x00, 0x02, 0x00, 0x03, 0xA7, 0x02}, 10, {1, 2, 1, 2, 1}},
        {"far copy from the start", {0x01, 0x00, 0x02, 0x00, 0x02, 0xA8, 0x00, 0x00}, 8,
         {1, 2, 1, 2}},
        {"far copy overlapping its output", {0x07, 0x00, 0x03, 0xA8, 0x00, 0x00}, 8,
         {7, 7, 7, 7}},
        {"copy longer than the output left", {0x01, 0x00, 0x03, 0xA7, 0x01}, 6, {1, 0, 0}},
        {"copy exactly filling the output", {0x01, 0x00, 0x02, 0xA7, 0x01}, 6, {1, 1, 1}},
        {"near copy before the start", {0x01, 0x00, 0x01, 0xA7, 0x02, 0x05, 0x00}, 6, {1, 0, 0}},
        {"near copy of distance 0", {0x01, 0x00, 0x01, 0xA7, 0x00, 0x05, 0x00}, 6, {1, 0, 0}},
        {"far copy of a word not yet written", {0x01, 0x00, 0x01, 0xA8, 0x01, 0x00}, 6,
         {1, 0, 0}},
        {"far copy far beyond", {0x01, 0x00, 0x02, 0xA8, 0xFF, 0xFF}, 6, {1, 0, 0}},
        {"source ends inside a word", {0x01, 0x00, 0x02}, 6, {1, 0, 0}},
        {"source ends inside a near copy", {0x01, 0x00, 0x02, 0xA7}, 6, {1, 0, 0}},
        {"source ends inside a far copy", {0x01, 0x00, 0x02, 0xA8, 0x00}, 6, {1, 0, 0}},
        {"source ends inside an escape", {0x00, 0xA8}, 4, {0, 0}},
        {"empty source", {}, 4, {0, 0}},
        {"odd length rounds down", {0x01, 0x00, 0x02, 0x00, 0x03, 0x00}, 5, {1, 2}},
        {"no output", {0x01, 0x00}, 0, {}},
        {"negative length", {0x01, 0x00}, -4, {}},
    };
    for (const NearFarCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Four extra words stand guard behind the output, and expected is padded the same way, so
        // one comparison covers both the result and the untouched tail.
        Words out(c.expected.size() + 4, sentinel);
        NearFarExpand(c.source.data(), static_cast<int32_t>(c.source.size()), out.data(),
                      c.length);
        Words expected = c.expected;
        expected.resize(out.size(), sentinel);
        EXPECT_EQ(out, expected);
    }
}

struct WordRunCase {
    const char* what;
    Words source;
    // Counted in bytes of output, although source and expected are in words.
    int32_t length;
    Words expected;
};

// A run is three words: tag, count, value. The tag as data has to be written as a run of one.
// Unlike an overlong copy in NearFarExpand, an overlong run is cut off and not dropped: count 10
// with three words of room writes three.
TEST(ExpandWordRuns, HandWrittenData) {
    constexpr uint16_t tag = 0xFE00;
    const std::vector<WordRunCase> cases = {
        {"literals", {1, 2, 3}, 6, {1, 2, 3}},
        {"a run", {1, tag, 3, 9, 2}, 10, {1, 9, 9, 9, 2}},
        {"the tag as a run of one", {tag, 1, tag}, 2, {tag}},
        {"a run of count 0 writes nothing", {tag, 0, 5, 7}, 4, {7, 0}},
        {"a run past the end is cut off", {1, tag, 10, 9}, 8, {1, 9, 9, 9}},
        {"a run of the largest count", {tag, 0xFFFF, 4}, 6, {4, 4, 4}},
        {"source ends inside a run", {1, tag, 3}, 6, {1, 0, 0}},
        {"source ends early", {1}, 6, {1, 0, 0}},
        {"input beyond the output is ignored", {1, 2, 3, 4}, 4, {1, 2}},
    };
    for (const WordRunCase& c : cases) {
        SCOPED_TRACE(c.what);
        Words out(c.expected.size() + 4, sentinel);
        ExpandWordRuns(c.source.data(), static_cast<int32_t>(c.source.size() * 2), out.data(),
                       c.length, tag);
        Words expected = c.expected;
        expected.resize(out.size(), sentinel);
        EXPECT_EQ(out, expected);

        // The file form reads the same words from little-endian bytes.
        Bytes bytes;
        for (uint16_t w : c.source) {
            bytes.push_back(static_cast<uint8_t>(w));
            bytes.push_back(static_cast<uint8_t>(w >> 8));
        }
        Words fromBytes(out.size(), sentinel);
        ExpandWordRunsBytes(bytes.data(), static_cast<int32_t>(bytes.size()), fromBytes.data(),
                            c.length, tag);
        EXPECT_EQ(fromBytes, expected);
    }
}

// The compressors, checked through the expanders on inputs that stress
// them: copy tags in the data, repeats near and far, long inputs.
Words Expand(const Bytes& compressed, size_t words) {
    // One guard word sits behind the output; it is checked and then removed, so callers can
    // compare the result directly.
    Words out(words + 1, sentinel);
    NearFarExpand(compressed.data(), static_cast<int32_t>(compressed.size()), out.data(),
                  static_cast<int32_t>(words * 2));
    EXPECT_EQ(out.back(), sentinel);
    out.pop_back();
    return out;
}

TEST(MapCompressors, NearFarRoundTrips) {
    // The standard fixes the output sequence of mt19937, so a given seed produces the same values
    // in every run.
    std::mt19937 rng(11);
    std::vector<Words> inputs;
    inputs.push_back({});
    inputs.push_back({0xA7A7});
    // Tag bytes in the high position with the lowest and highest low bytes, then tag bytes in the
    // low position, where no escape is needed.
    inputs.push_back({0xA800, 0xA8FF, 0xA700, 0xA7FF, 0x00A7, 0x00A8});
    Words tags(700);
    // Every word has a copy tag as its high byte and only eight values occur, so escapes and
    // copies mix closely.
    for (auto& w : tags) w = static_cast<uint16_t>((rng() % 2 ? 0xA700 : 0xA800) | (rng() % 4));
    inputs.push_back(tags);
    Words noise(13000);
    for (auto& w : noise) w = static_cast<uint16_t>(rng());
    inputs.push_back(noise);
    Words repeats(13000);
    // After word 600, about seven in eight words repeat one from 1 to 600 words back, a range that
    // crosses the 255-word reach of a near copy. The condition i > 600 keeps the index from going
    // below zero.
    for (size_t i = 0; i < repeats.size(); ++i)
        repeats[i] = i > 600 && rng() % 8 ? repeats[i - 1 - rng() % 600] : uint16_t(rng() % 5);
    inputs.push_back(repeats);
    for (const Words& w : inputs) {
        SCOPED_TRACE(w.size());
        EXPECT_EQ(Expand(CA_CompressNearFar(w), w.size()), w);
    }
}

TEST(MapCompressors, NearFarFindsDistantRepeats) {
    std::mt19937 rng(12);
    // Random blocks hold hardly any repeats of their own, so the saving has to come from the
    // second copy of block.
    Words block(300), other(300);
    for (auto& w : block) w = static_cast<uint16_t>(rng());
    for (auto& w : other) w = static_cast<uint16_t>(rng());
    Words input = block;
    input.insert(input.end(), other.begin(), other.end());
    input.insert(input.end(), block.begin(), block.end());  // 600 words back: a far copy
    Bytes compressed = CA_CompressNearFar(input);
    EXPECT_EQ(Expand(compressed, input.size()), input);
    // Two blocks of literals, at most 3 bytes per word, and a few far copies.
    EXPECT_LT(compressed.size(), 2 * 600 + 100 + 20);

    Words near(400, 0);
    for (size_t i = 0; i < near.size(); ++i) near[i] = static_cast<uint16_t>(i % 7);
    // Seven literals take 14 bytes and the other 393 words need two near copies of 3 bytes, 20 in
    // all. The limit of 23 leaves no room for a third copy.
    EXPECT_LT(CA_CompressNearFar(near).size(), 2 * 7 + 3 * 3);
}

TEST(MapCompressors, WordRunsRoundTripAndMarkTheTag) {
    constexpr uint16_t tag = 0xABCD;
    // A lone tag grows to three words because the expander would otherwise read it as the start of
    // a run. Other values become runs from three equal words on; two are shorter as literals.
    EXPECT_EQ(CA_CompressWordRuns(Words{tag}, tag), (Words{tag, 1, tag}));
    EXPECT_EQ(CA_CompressWordRuns(Words{5, 5}, tag), (Words{5, 5}));
    EXPECT_EQ(CA_CompressWordRuns(Words{5, 5, 5}, tag), (Words{tag, 3, 5}));
    std::mt19937 rng(13);
    Words input(70000);
    // About three in four words repeat the previous one. The rest are tag, tag + 1 or tag + 2, so
    // the tag turns up both alone and in runs.
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = i > 0 && rng() % 4 ? input[i - 1] : static_cast<uint16_t>(tag + rng() % 3);
    // A count is 16 bits wide, so 70000 equal words have to be split, for example into 65535 and
    // 4465.
    input.insert(input.end(), 70000, 3);  // a run longer than a count can hold
    Words runs = CA_CompressWordRuns(input, tag);
    Words out(input.size() + 1, sentinel);
    ExpandWordRuns(runs.data(), static_cast<int32_t>(runs.size() * 2), out.data(),
                   static_cast<int32_t>(input.size() * 2), tag);
    EXPECT_EQ(out.back(), sentinel);
    out.pop_back();
    EXPECT_EQ(out, input);
}

TEST(MapCompressors, PlanesMustHave4096Words) {
    EXPECT_THROW(CA_CompressPlane(Words(4095, 0), MapFileForm::runsOnly, 0), std::invalid_argument);
    // A plane full of marker words and copy tags still fits the 16-bit lengths.
    Words worst(mapPlaneWords);
    // No two neighbours are equal, so no run saves space, and each marker word has to be written
    // as a run of one, three words long.
    for (size_t i = 0; i < worst.size(); ++i) worst[i] = i % 2 ? 0xA7A7 : defaultRunMarker;
    Bytes stored = CA_CompressPlane(worst, MapFileForm::copyCompressed, defaultRunMarker);
    EXPECT_LE(stored.size(), 0xFFFFu);
    // All 61 entries are empty, so it is the length of the list that is refused and not the
    // content of a map.
    std::vector<std::optional<MapLevel>> tooMany(61);
    EXPECT_THROW(CA_BuildMapArchive(tooMany, MapFileForm::runsOnly), std::invalid_argument);
}

}  // namespace
