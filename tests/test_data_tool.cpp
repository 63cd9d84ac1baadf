// tolvane-data: info, check and export on the free data set of every
// layout and on damaged copies of it; exports read back and compared with
// what the engine's own readers decode.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/data_set.h"
#include "data/decode.h"
#include "data/verbs.h"
#include "freedata/assemble.h"
#include "freedata/layouts.h"
#include "imagefile/png_writer.h"
#include "support/test_support.h"
#include "zu_ca/zu_ca.h"
#include "zu_pm/zu_pm.h"

namespace {

namespace fs = std::filesystem;

std::string Tool() { return test::ToolBinary("data"); }

// The layout name must be one that FindLayout knows, since its result is dereferenced at once. A
// failed write ends only this helper, because ASSERT_EQ returns from the function it stands in;
// the failure is recorded and the calling test runs on.
void WriteSet(const std::string& layout, const test::TempDir& dir) {
    ASSERT_EQ(WriteDataSet(*FindLayout(layout), dir.str()), "");
}

std::string Describe(const std::vector<data::Problem>& problems) {
    std::string text;
    for (const auto& p : problems) text += p.file + ": " + p.item + ": " + p.what + "\n";
    return text;
}

TEST(DataTool, FreeDataOfEveryLayoutIsClean) {
    for (const LayoutInfo& layout : AllLayouts()) {
        // A fresh directory for each layout keeps the files of one set from lying beside those of
        // another when the check runs.
        test::TempDir dir;
        WriteSet(layout.name, dir);
        const auto problems = data::CheckDataSet(dir.str());
        EXPECT_TRUE(problems.empty()) << layout.name << ":\n" << Describe(problems);
    }
}

// One file of the set changed at a time; the tool lists what is wrong and
// never crashes.
TEST(DataTool, DamagedCopiesAreListedNotCrashedOn) {
    // Written once and copied for each case below, so that damage never adds up from one case to
    // the next.
    test::TempDir clean;
    WriteSet("hm6", clean);
    // The text in how selects one of the branches in the loop; a word that none of them compares
    // against would leave the copy undamaged.
    struct Damage {
        const char* file;
        const char* how;
    };
    const Damage damages[] = {
        {"vgagraph.hm6", "ff-chunk"}, {"vgagraph.hm6", "truncate"}, {"vgahead.hm6", "big-word"},
        {"vswap.hm6", "truncate"},  {"vswap.hm6", "big-word"},    {"gamemaps.hm6", "truncate"},
        {"maphead.hm6", "big-word"}, {"audiot.hm6", "truncate"},  {"audiohed.hm6", "ff-run"},
    };
    for (const Damage& d : damages) {
        test::TempDir dir;
        fs::copy(clean.path(), dir.path(), fs::copy_options::recursive);
        std::vector<uint8_t> bytes = test::ReadFile(dir / d.file);
        const std::string how = d.how;
        // Keeps the first two thirds: 3000 bytes become 2000, so whatever lay in the last third is
        // gone while the start still reads as before.
        if (how == "truncate") bytes.resize(bytes.size() * 2 / 3);
        if (how == "ff-run")
            for (size_t i = bytes.size() / 3; i < bytes.size() / 3 + 64 && i < bytes.size(); ++i) bytes[i] = 0xFF;
        if (how == "ff-chunk") {
            // A compressed picture whose middle is overwritten may still
            // decode to the right size; the stored size at the head of a
            // chunk cannot be overwritten unnoticed. The chunk taken is the
            // one that holds the byte a third into the file.
            const std::vector<uint8_t> head = test::ReadFile(dir / "vgahead.hm6");
            size_t start = 0;
            // Entries are three bytes, low byte first. The bound needs all three to be present, so
            // leftover bytes at the end of the file are not read.
            for (size_t at = 0; at + 3 <= head.size(); at += 3) {
                const size_t offset = head[at] | (head[at + 1] << 8) | (head[at + 2] << 16);
                // The largest offset not beyond the third is the start of the chunk around it, in
                // whatever order the entries come. With a file of 9000 bytes and offsets 0, 1200,
                // 2900 and 3500, the limit is 3000 and start ends as 2900.
                if (offset != 0xFFFFFF && offset <= bytes.size() / 3) start = std::max(start, offset);
            }
            for (size_t i = start; i < start + 64 && i < bytes.size(); ++i) bytes[i] = 0xFF;
        }
        // The first four bytes stay as they are. In the page file that keeps the page count and
        // the first sprite page, while the first sound page and the first page's offset become all
        // ones, as does the low half of the second offset.
        if (how == "big-word")
            for (size_t i = 4; i < 12 && i < bytes.size(); ++i) bytes[i] = 0xFF;
        test::WriteFile(dir / d.file, bytes);
        const auto result = test::RunProcess(Tool(), {"check", dir.str()});
        const std::string label = std::string(d.file) + " " + d.how;
        // The status must be exactly 1, not merely non-zero, so a run that ends in some other way
        // does not pass for one that found the damage.
        EXPECT_EQ(result.status, 1) << label << "\n" << result.out << result.err;
        EXPECT_NE(result.out.find("problem"), std::string::npos) << label << "\n" << result.out;
    }
}

// Stores the low byte first: 0xFFF0 goes in as F0 FF. Nothing is bounds checked, so at + 1 must
// lie inside the vector.
void PutWord(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

uint16_t Word(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The offset of the page file's last page: the index of digitized sounds.
size_t IndexPageOffset(const std::vector<uint8_t>& vswap) {
    const size_t count = Word(vswap, 0);
    // The offsets start after three header words of two bytes each and take four bytes per page.
    // With 10 pages the last one is at 6 + 4 * 9 = 42. The count must be at least 1, or the
    // subtraction wraps round.
    const size_t at = 6 + 4 * (count - 1);
    // The top byte is widened before the shift. As a plain int, a byte of 0x80 or more would reach
    // the sign bit and spread into the upper half of a 64-bit size_t.
    return vswap[at] | vswap[at + 1] << 8 | vswap[at + 2] << 16 | size_t{vswap[at + 3]} << 24;
}

// Files the game cannot play though every read of them stays in bounds:
// check names what is wrong, and export goes on past it to the end, saying
// that it skipped something in its exit status.
TEST(DataTool, UnplayableHeadersAreReportedAndExportGoesOn) {
    test::TempDir clean;
    WriteSet("hm1", clean);
    struct Case {
        const char* name;
        const char* file;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // each changes the file's bytes in place.
        void (*damage)(std::vector<uint8_t>&);
        const char* problem;  // in check's output
        bool exportSkips;
    };
    // Most new values are worked out from the set's own page count, so they stay just out of range
    // if the free data changes size. For the last sound case, 100 pages with sounds from page 80
    // would give an entry of 98: less than the index page's number 99, yet 80 + 98 = 178 is far
    // past it.
    const Case cases[] = {
        {"first sprite page past the page count", "vswap.hm1",
         [](std::vector<uint8_t>& b) { PutWord(b, 2, static_cast<uint16_t>(Word(b, 0) + 5)); },
         "first sprite page", true},
        {"first sound page past the page count", "vswap.hm1",
         [](std::vector<uint8_t>& b) { PutWord(b, 4, static_cast<uint16_t>(Word(b, 0) + 1)); },
         "first sound page", true},
        {"sound index entry past the index page", "vswap.hm1",
         [](std::vector<uint8_t>& b) { PutWord(b, IndexPageOffset(b) + 4, 0xFFF0); },
         "digitized sound 1: starts at sound page 65520", true},
        {"sound index entry past the sound pages", "vswap.hm1",
         [](std::vector<uint8_t>& b) {
             // Below the index page, but counted from the first sound page
             // it lands past it.
             PutWord(b, IndexPageOffset(b) + 4, static_cast<uint16_t>(Word(b, 0) - 2));
         },
         "past the sound pages", true},
        {"empty map header", "maphead.hm1", [](std::vector<uint8_t>& b) { b.clear(); },
         "maphead.hm1: header: holds 0 bytes", false},
        {"one-byte map header", "maphead.hm1", [](std::vector<uint8_t>& b) { b.resize(1); },
         "maphead.hm1: header: holds 1 byte: no run marker", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The export goes to a directory of its own, so the text page looked for at the end can
        // only come from this run.
        test::TempDir dir, out;
        fs::copy(clean.path(), dir.path(), fs::copy_options::recursive);
        std::vector<uint8_t> bytes = test::ReadFile(dir / c.file);
        c.damage(bytes);
        test::WriteFile(dir / c.file, bytes);

        const auto check = test::RunProcess(Tool(), {"check", dir.str()});
        EXPECT_EQ(check.status, 1) << check.out << check.err;
        EXPECT_NE(check.out.find(c.problem), std::string::npos) << check.out;

        const auto exported = test::RunProcess(
            Tool(), {"export", dir.str(), out.str(), "--only", "walls,sprites,maps,sounds,texts"}, "", {}, "", 300);
        // The two map header cases expect 0: check reports the short header, but export leaves
        // nothing out because of it.
        EXPECT_EQ(exported.status, c.exportSkips ? 1 : 0) << exported.err;
        if (c.exportSkips) {
            EXPECT_NE(exported.err.find("skipped"), std::string::npos) << exported.err;
        }
        // It went on to the end: the text pages come last.
        EXPECT_TRUE(fs::exists(out / "texts/text-197.txt")) << exported.err;
    }
}

TEST(DataTool, InfoNamesTheEditionFilesAndMaps) {
    test::TempDir dir;
    WriteSet("cvd", dir);
    const auto result = test::RunProcess(Tool(), {"info", dir.str()});
    ASSERT_EQ(result.status, 0) << result.err;
    // Only labels and file names are looked for, not the values after them, so the test does not
    // depend on the contents of the free data.
    for (const char* expected : {"Edition: ", "vswap.cvd", "gamemaps.cvd", "Page file: ", "Maps:", "Songs:"})
        EXPECT_NE(result.out.find(expected), std::string::npos) << expected << "\n" << result.out;
}

TEST(DataTool, BadArgumentsAreRefused) {
    test::TempDir empty;
    // In order: no command, an unknown one, a missing directory, one argument too many, no output
    // directory, and an unknown kind after a valid one. The last shows that the whole list is
    // examined, not just its first name.
    const std::vector<std::vector<std::string>> cases = {
        {}, {"frobnicate"}, {"info"}, {"check", "a", "b"}, {"export", empty.str()},
        {"export", empty.str(), (empty / "out").string(), "--only", "walls,nonsense"},
    };
    for (const auto& args : cases) {
        const auto result = test::RunProcess(Tool(), args);
        EXPECT_NE(result.status, 0) << ::testing::PrintToString(args);
        EXPECT_FALSE(result.err.empty()) << ::testing::PrintToString(args);
    }
    // These arguments are well formed but the directory holds no set, so the message is expected
    // on standard output, where check lists its findings, and not as a usage error.
    const auto none = test::RunProcess(Tool(), {"check", empty.str()});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.out.find("no complete data set"), std::string::npos) << none.out;
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    // The cast keeps the top byte unsigned, since shifting a byte of 0x80 or more by 24 as an int
    // would run into the sign bit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

// The exported files against the engine's own readers: pixels through the
// palette, transparency of sprites, samples, planes.
TEST(DataTool, ExportReadsBackAsTheEngineDecodesIt) {
    test::TempDir dir, out;
    WriteSet("hm6", dir);
    // Songs are rendered through the chip, which takes long; the render
    // tool's own tests cover that path.
    const auto result = test::RunProcess(
        Tool(), {"export", dir.str(), out.str(), "--only", "walls,sprites,pictures,fonts,tiles,maps,sounds,texts"},
        "", {}, "", 300);
    ASSERT_EQ(result.status, 0) << result.err;

    // The test process now opens the same set for itself. The PM_, CA_ and decode calls below read
    // from these archives, so they have to come between OpenArchives and CloseArchives.
    data::DataSet set;
    std::string error;
    ASSERT_TRUE(data::FindDataSet(dir.str(), &set, &error)) << error;
    data::OpenArchives(set);

    PngImage wall;
    ASSERT_TRUE(ReadPng((out / "walls/wall-003.png").string(), &wall));
    ASSERT_EQ(wall.width, 64);
    const uint8_t* page = PM_GetPage(3);
    for (int x : {0, 17, 63})
        for (int y : {0, 31, 63}) {
            uint8_t rgb[3];
            // Wall pages are stored column by column, PNG pixels row by row. For x 17 and y 31 the
            // page byte is 17 * 64 + 31 = 1119, while the pixel is 31 * 64 + 17 = 2001 and starts
            // at byte 8004. A picture with its axes swapped would be compared at the wrong points
            // here.
            data::PaletteRgb(page[x * 64 + y], rgb);
            const uint8_t* px = &wall.rgba[(static_cast<size_t>(y) * 64 + x) * 4];
            EXPECT_EQ(std::vector<uint8_t>(px, px + 3), std::vector<uint8_t>(rgb, rgb + 3)) << x << "," << y;
        }

    PngImage sprite;
    ASSERT_TRUE(ReadPng((out / "sprites/sprite-000.png").string(), &sprite));
    uint8_t pixels[spritePixels];
    bool covered[spritePixels];
    // Sprite 0 of the export is the page at pmFirstSpritePage. The decoder gives colours and
    // coverage separately, and it is the coverage that must come back as alpha, either 0 or 255.
    PM_DecodeSprite(PM_GetPage(pmFirstSpritePage), PM_GetPageSize(pmFirstSpritePage), pixels, covered);
    int transparent = 0;
    for (int i = 0; i < spritePixels; ++i) {
        EXPECT_EQ(sprite.rgba[i * 4 + 3], covered[i] ? 255 : 0) << i;
        transparent += !covered[i];
    }
    // Without at least one uncovered pixel, the loop above would say nothing about transparency.
    EXPECT_GT(transparent, 0);

    const auto wav = test::ReadFile(out / "sounds/digi-000.wav");
    // A plain PCM WAV file has a 44-byte header whose last four bytes, from offset 40, give the
    // length of the sample data. The check guards the reads that follow.
    ASSERT_GE(wav.size(), 44u);
    std::vector<uint8_t> samples;
    ASSERT_TRUE(data::DecodeDigiSound(0, &samples, &error)) << error;
    EXPECT_EQ(Le32(wav, 40), samples.size());
    // Compared byte for byte: the export must hold the decoded samples without any scaling or
    // padding.
    EXPECT_EQ(std::vector<uint8_t>(wav.begin() + 44, wav.end()), samples);

    std::ifstream json(out / "maps/map-00.json");
    std::stringstream text;
    text << json.rdbuf();
    // Fills mapPlanes, which the row below is built from.
    CA_LoadMapPlanes(0);
    std::string firstRow = "[";
    for (int x = 0; x < 64; ++x) firstRow += (x ? "," : "") + std::to_string(mapPlanes[0][x]);
    // The brackets on both sides make the match cover a whole row: exactly 64 numbers, parted by
    // commas without spaces.
    EXPECT_NE(text.str().find(firstRow + "]"), std::string::npos);
    EXPECT_TRUE(fs::exists(out / "maps/map-00.png"));
    EXPECT_TRUE(fs::exists(out / "fonts/font-001.png"));
    EXPECT_TRUE(fs::exists(out / "tiles/tiles.png"));
    EXPECT_TRUE(fs::exists(out / "texts/text-197.txt"));
    EXPECT_TRUE(fs::exists(out / "sounds/adlib-000.wav"));
    EXPECT_TRUE(fs::exists(out / "sounds/speaker-000.wav"));
    data::CloseArchives();
}

TEST(DataTool, ExportIsTheSameEachTimeAndHonoursOnly) {
    test::TempDir dir, a, b;
    WriteSet("hm1", dir);
    ASSERT_EQ(test::RunProcess(Tool(), {"export", dir.str(), a.str(), "--only", "pictures,maps"}).status, 0);
    ASSERT_EQ(test::RunProcess(Tool(), {"export", dir.str(), b.str(), "--only", "pictures,maps"}).status, 0);
    std::vector<std::string> kinds;
    for (const auto& entry : fs::directory_iterator(a.path())) kinds.push_back(entry.path().filename());
    // A directory iterator gives its entries in no fixed order, so the names are sorted before
    // they are compared with the list.
    std::sort(kinds.begin(), kinds.end());
    // edition.json names the layout whatever is exported.
    EXPECT_EQ(kinds, (std::vector<std::string>{"edition.json", "maps", "pictures"}));
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(a.path())) {
        if (!entry.is_regular_file()) continue;
        ++files;
        // The same path under the second export: maps/map-00.png in a is held against
        // maps/map-00.png in b.
        const fs::path other = b.path() / fs::relative(entry.path(), a.path());
        EXPECT_EQ(test::ReadFile(entry.path()), test::ReadFile(other)) << entry.path();
    }
    // Keeps the comparison from passing on an export that wrote next to nothing.
    EXPECT_GT(files, 20);
}

}  // namespace
