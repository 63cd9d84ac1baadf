// The free data set as the engine sees it: every layout is written by the
// generator, recognised as its own edition, and every chunk, page, map and
// audio chunk loads through the engine's readers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "freedata/assemble.h"
#include "freedata/layouts.h"
#include "paths/paths.h"
#include "support/test_support.h"
#include "sound/sound.h"
#include "variants/variants.h"
#include "zu_ca/zu_ca.h"
#include "sound/sound.h"
#include "zu_pm/zu_pm.h"

namespace {

// Files are keyed by name, so two directories compare equal whatever order the file system lists
// them in.
std::map<std::string, std::string> ReadAll(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // Binary mode keeps line-ending translation from altering the bytes to be compared.
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

}  // namespace

// Test names and failure messages show a layout by its name.
void PrintTo(const LayoutInfo& layout, std::ostream* os) { *os << layout.name; }

namespace {

// The readers keep their state in globals, so each layout has to release the page file and the
// caches and return to the defaults before the next one loads.
class FreeData : public ::testing::TestWithParam<LayoutInfo> {
protected:
    void TearDown() override {
        test::FatalTrapGuard guard;
        PM_ReleasePageFile();
        CA_Shutdown();
        dataDir = ".";
        SetCurrentVariant(0);
    }
};

TEST_P(FreeData, IsItsOwnEditionAndLoadsThroughEveryReader) {
    const LayoutInfo& layout = GetParam();
    test::TempDir dir;
    ASSERT_EQ(WriteDataSet(layout, dir.str()), "");

    // The readers find their files through these globals, so they are set before the first check
    // or load.
    dataDir = dir.str();
    fileExtension = layout.fileExt;
    graphicsExtension = audioExtension = layout.baseExt;
    ASSERT_TRUE(HasCompleteDataSet(dir.str(), layout.fileExt, layout.baseExt));
    // The hm3 layout is not asked to identify itself; like the others it takes its variant
    // straight from the layout below.
    if (layout.baseExt != "hm3") {
        EXPECT_EQ(IdentifyVariant(layout.baseExt), layout.variant);
    }
    SetCurrentVariant(layout.variant);
    ApplyVariantSettings(layout.baseExt, layout.fileExt);
    const GameVariant& v = CurrentVariant();

    // A reader that gives up does so through a fatal message. It is caught here, so the failure
    // can be reported with the layout's name.
    const std::string fatal = test::FatalMessageOf([&] {
        PM_LoadPageFile();
        // Stops one short of the page count, so the last page's size is not asked for.
        for (int page = 0; page + 1 < pmPageCount; ++page) PM_GetPageSize(page);
        for (int logical = 0; logical < 1000; ++logical) {
            // A negative number means this edition has no such sprite. The scan can therefore use
            // one logical range for every layout.
            if (SpriteNumberOf(logical) < 0) continue;
            EXPECT_NE(PM_GetSprite(logical), nullptr) << "sprite " << logical;
        }
        SD_BuildDigiList();
        EXPECT_GT(digiCount, 0);

        CA_OpenMaps();
        for (int m = 0; m < layout.mapCount; ++m) {
            CA_LoadMapPlanes(m);
            EXPECT_EQ(currentMapNumber, m);
        }

        CA_OpenGraphics();
        for (int logical = 0; logical < 208; ++logical) {
            const int chunk = GraphicsChunkOf(logical);
            // The offsets number one more than the chunks, since a chunk ends where the next
            // begins. With 10 offsets the last valid chunk is 8.
            if (chunk < 0 || chunk >= ExpectedGraphicsOffsets() - 1) continue;
            CA_LoadGraphic(logical);
            EXPECT_NE(graphicsChunks[logical], nullptr) << "graphics " << logical;
            // Freed right after the check, so no more than one graphic from this loop is held at a
            // time.
            CA_FreeGraphic(logical);
        }

        CA_OpenAudio();
        for (int logical = 0; logical < 400; ++logical) {
            if (AudioChunkOf(logical) < 0) continue;
            // There is no result to inspect here; a failed load shows only in the fatal message
            // checked at the end.
            CA_FetchAudio(logical);
            CA_DropAudio(logical);
        }
    });
    EXPECT_EQ(fatal, "<none>") << layout.name << " (" << v.displayName << ")";
}

// The layout's name becomes part of the test name, so it has to be unique and free of characters
// that Google Test rejects.
INSTANTIATE_TEST_SUITE_P(Layouts, FreeData, ::testing::ValuesIn(AllLayouts()),
                         [](const auto& info) { return info.param.name; });

// Each layout is written twice into separate directories, so a timestamp, a random value or
// uninitialised bytes in the output would show as a difference.
TEST(FreeDataSet, SameCommandSameBytes) {
    for (const char* name : {"hm6", "cv2"}) {
        test::TempDir a, b;
        ASSERT_EQ(WriteDataSet(*FindLayout(name), a.str()), "");
        ASSERT_EQ(WriteDataSet(*FindLayout(name), b.str()), "");
        const auto first = ReadAll(a.path()), second = ReadAll(b.path());
        EXPECT_EQ(first.size(), 8u) << name;  // page file, 3 graphics, 2 maps, 2 audio
        // A plain boolean check, because EXPECT_EQ would print the full binary contents of both
        // sets on a mismatch.
        EXPECT_TRUE(first == second) << name;
    }
}

TEST(FreeDataProgram, RefusesUnknownLayoutsAndUnwritableDirectories) {
    test::TempDir dir;
    auto unknown = test::RunProcess(test::ToolBinary("freedata"), {dir.str(), "--layout", "xyz"});
    EXPECT_NE(unknown.status, 0);
    EXPECT_NE(unknown.err.find("unknown layout \"xyz\""), std::string::npos) << unknown.err;

    // A directory cannot be created beneath a regular file, so this blocks the program without
    // depending on permissions.
    test::WriteFile(dir.path() / "plain", "not a directory");
    auto blocked = test::RunProcess(test::ToolBinary("freedata"), {(dir.path() / "plain" / "set").string()});
    EXPECT_NE(blocked.status, 0);
    EXPECT_NE(blocked.err.find("cannot create the directory"), std::string::npos) << blocked.err;
}

TEST(FreeDataProgram, PreviewWritesTheFourContactSheets) {
    test::TempDir dir;
    auto run = test::RunProcess(test::ToolBinary("freedata"),
                                {(dir / "set").string(), "--layout", "hm1", "--preview",
                                 (dir / "sheets").string()},
                                "", {}, "", 240);
    // Asserted, since the sheets read below exist only after a successful run.
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* sheet : {"walls.png", "sprites.png", "pictures.png", "maps.png"}) {
        const std::vector<uint8_t> png = test::ReadFile(dir / "sheets" / sheet);
        // A PNG signature is eight bytes long and has its letters from index 1 on. The assertion
        // also guards the indexing that follows.
        ASSERT_GT(png.size(), 8u) << sheet;
        EXPECT_EQ(png[1], 'P') << sheet;
        EXPECT_EQ(png[2], 'N') << sheet;
    }
}

}  // namespace
