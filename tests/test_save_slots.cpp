// Save slots: names, the slot scan, writing and reading whole slot files,
// saves that fail, and saves killed part way that never lose the old game.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "hm_game/hm_game.h"
#include "menu/menu.h"
#include "menu/menu_internal.h"
#include "options/options.h"
#include "paths/paths.h"
#include "savegame/save_slots.h"
#include "savegame/savegame.h"
#include "support/free_data_screen.h"
#include "support/saved_state.h"
#include "support/test_level.h"
#include "support/test_support.h"
#include "text/text.h"
#include "variants/variants.h"
#include "zu_ca/ca_maps.h"
#include "zu_ca/ca_maps_writer.h"

namespace {

namespace fs = std::filesystem;

// Shared by the whole test program, so SetUp empties it before each slot test. The tests then
// count its entries from zero.
std::vector<std::string> notices;
// A plain function that is assigned to saveNotice, which is why it collects into a global and not
// into the fixture.
void RecordNotice(const char* text) { notices.emplace_back(text); }

TEST(SaveNames, AutomaticNamesFollowTheLevel) {
    const int variant = CurrentVariantIndex();
    // The 2 gives the episode. Episode and level are counted from 0 but named from 1, so episode 2
    // with levelIndex 4 becomes E3M5.
    Game_BeginNew(1, 2);
    newGameRequested = false;
    gameProgress.levelIndex = 4;
    SetCurrentVariant(0);
    EXPECT_EQ(Save_AutomaticName(), "E3M5");
    // This variant names by level alone, with two digits: levelIndex 6 gives MAP07. The variant in
    // use before the test is put back at the end, and as the checks are EXPECT, a failure does not
    // skip that.
    SetCurrentVariant(4);
    gameProgress.episode = 0;
    gameProgress.levelIndex = 6;
    EXPECT_EQ(Save_AutomaticName(), "MAP07");
    SetCurrentVariant(variant);
}

TEST(SaveNames, AutomaticLookingNames) {
    struct Case {
        const char* name;
        bool automatic;
    };
    // The cases pin the pattern: E, digit, M, digit, or MAP and two digits, in either case and
    // only at the start of the name. Text after the match is ignored, and an empty name counts as
    // automatic.
    const Case cases[] = {
        {"", true},          {"e1m2", true},   {"E3M9", true},     {"e1M2 and more", true},
        {"MAP07", true},     {"map21", true},  {"Map01x", true},   {"E1", false},
        {"E1M", false},      {"EXM1", false},  {"MAP7", false},    {"MAPX1", false},
        {"my game", false},  {"1E1M", false},  {"MA07", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Save_NameLooksAutomatic(c.name), c.automatic) << c.name;
}

class SaveSlots : public ::testing::Test {
protected:
    // Order matters. The directory and extension are set before the level archive is written, the
    // archive exists before CA_OpenMaps, and the maps are open and a game begun before
    // Level_Build.
    void SetUp() override {
        // Saves and game data share one temporary directory, so the slot scans run with the level
        // files lying beside the slots.
        launchOptions.configDir = dir.str();
        dataDir = dir.str();
        fileExtension = "tst";
        saveGameFileName = "savegam?.tst";
        SetCurrentVariant(0);
        notices.clear();
        saveNotice = RecordNotice;

        test::TestLevel level;
        level.Object(10, 10) = 19;
        level.Object(12, 10) = 108;
        level.Object(14, 12) = 30;
        ASSERT_TRUE(test::WriteLevels(dir.str(), level, 1, "slots"));
        CA_OpenMaps();
        Game_BeginNew(2, 0);
        newGameRequested = false;
        savedGameLoaded = false;
        US_SeedRandom(false);
        Level_Build();
    }
    void TearDown() override {
        saveNotice = nullptr;
        CA_CloseMaps();
        savedGameLoaded = false;
    }

    // Builds the bytes a slot file should hold: the name padded with zeros to saveNameBytes, then
    // the game as it stands now. Set gameProgress before calling. The name is copied without a
    // length check, so it must fit in the field.
    static std::vector<uint8_t> SlotImage(const char* name) {
        std::vector<uint8_t> file(saveNameBytes, 0);
        std::memcpy(file.data(), name, std::strlen(name));
        Save_WriteGame(file, 0, 0);
        return file;
    }

    // Lists temporaries in the directory itself, not in subdirectories. A failed save must leave
    // none, while a killed one may.
    std::vector<fs::path> Leftovers() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path().filename().string().find(".tmp-") != std::string::npos)
                out.push_back(entry.path());
        return out;
    }

    test::TempDir dir;
    // Built before SetUp changes these four strings. It is declared after dir and so destroyed
    // first, while the directory still exists.
    test::SavedState<std::string, std::string, std::string, std::string> saved{
        launchOptions.configDir, dataDir, fileExtension, saveGameFileName};
};

TEST_F(SaveSlots, SlotFilesAreNamedByDigitInTheConfigDirectory) {
    EXPECT_EQ(Save_SlotPath(0), dir.str() + "/savegam0.tst");
    EXPECT_EQ(Save_SlotPath(9), dir.str() + "/savegam9.tst");
    // With no config directory the path is the bare file name, without a leading slash that would
    // point at the root.
    launchOptions.configDir.clear();
    EXPECT_EQ(Save_SlotPath(4), "savegam4.tst");
}

TEST_F(SaveSlots, WrittenSlotIsScannedAndLoads) {
    gameProgress.score = 4242;
    std::string error;
    ASSERT_TRUE(Save_WriteSlot(3, "before the door", 0, 0, &error)) << error;
    // A name of 31 characters fills the field; a longer one is cut there.
    ASSERT_TRUE(Save_WriteSlot(7, "0123456789012345678901234567890123456789", 0, 0, &error));
    // A short file still counts as used; its name is what it holds.
    test::WriteFile(dir / "savegam5.tst", std::string("half"));
    Save_ScanSlots();
    for (int slot = 0; slot < saveSlotCount; ++slot)
        EXPECT_EQ(saveSlotUsed[slot], slot == 3 || slot == 5 || slot == 7) << slot;
    EXPECT_STREQ(saveSlotNames[3], "before the door");
    EXPECT_STREQ(saveSlotNames[7], "0123456789012345678901234567890");
    EXPECT_STREQ(saveSlotNames[5], "half");
    EXPECT_EQ(test::ReadFile(dir / "savegam3.tst"), SlotImage("before the door"));

    gameProgress.score = 1;
    savedGameLoaded = true;
    ASSERT_TRUE(Save_ReadSlot(3, 0, 0));
    EXPECT_EQ(gameProgress.score, 4242);
    // The short file holds no game.
    savedGameLoaded = true;
    EXPECT_FALSE(Save_ReadSlot(5, 0, 0));
    EXPECT_FALSE(savedGameLoaded);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], saveUnsupportedMessage);
    // A slot file that is gone loads nothing and says so.
    savedGameLoaded = true;
    EXPECT_FALSE(Save_ReadSlot(1, 0, 0));
    EXPECT_FALSE(savedGameLoaded);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1], saveUnreadableMessage);
}

TEST_F(SaveSlots, FailedSaveSaysWhyAndKeepsTheOldFile) {
    std::string error;
    ASSERT_TRUE(Save_WriteSlot(2, "old", 0, 0, &error));
    const std::vector<uint8_t> old = test::ReadFile(dir / "savegam2.tst");

    // A full disk: the file-size limit stops the write part way.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Going over the limit would by default kill the child with this signal. Ignored, it turns
        // into a failed write that Save_WriteSlot has to report.
        signal(SIGXFSZ, SIG_IGN);
        // The test relies on a slot file being longer than 1000 bytes; a shorter one would be
        // saved whole and the child would exit with 1. The limit holds in the child only.
        rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        gameProgress.score = 99;
        std::string why;
        const bool ok = Save_WriteSlot(2, "new", 0, 0, &why);
        // The result travels in the exit status, as a check failing in the child would not reach
        // the parent. _exit skips destructors and exit handlers, so the child can't clean up the
        // directory the parent still uses.
        _exit(!ok && !why.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(test::ReadFile(dir / "savegam2.tst"), old);
    EXPECT_TRUE(Leftovers().empty());

    // A directory that is not there.
    launchOptions.configDir = dir.str() + "/missing";
    // Emptied so that the text found afterwards must come from this call.
    error.clear();
    EXPECT_FALSE(Save_WriteSlot(2, "new", 0, 0, &error));
    EXPECT_FALSE(error.empty());
    launchOptions.configDir = dir.str();
    EXPECT_EQ(test::ReadFile(dir / "savegam2.tst"), old);
}

// A child saves into one slot over and over, alternating two games; it is
// killed at a different moment each time. What the slot holds afterwards
// is always one whole file: the one there before, or one of the two saves.
TEST_F(SaveSlots, KilledSaveLeavesTheOldOrTheNewFileWhole) {
    // The expected images use the same names and scores as the child's loop, 100 with "first" and
    // 200 with "second". The old file gets 300, so the three contents all differ.
    gameProgress.score = 100;
    const std::vector<uint8_t> first = SlotImage("first");
    gameProgress.score = 200;
    const std::vector<uint8_t> second = SlotImage("second");
    gameProgress.score = 300;
    std::string error;
    ASSERT_TRUE(Save_WriteSlot(4, "old", 0, 0, &error)) << error;
    const std::vector<uint8_t> old = test::ReadFile(dir / "savegam4.tst");
    const fs::path slot = dir / "savegam4.tst";

    std::mt19937 rng(1234);
    int sawOld = 0, sawNew = 0, strays = 0;
    constexpr int rounds = 150;
    for (int round = 0; round < rounds; ++round) {
        // The pipe tells the parent that the child is running, so the delay is counted from the
        // start of its saves and not from the fork.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            const char go = 1;
            if (write(ready[1], &go, 1) != 1) _exit(2);
            for (int i = 0;; ++i) {
                gameProgress.score = i % 2 == 0 ? 100 : 200;
                std::string why;
                Save_WriteSlot(4, i % 2 == 0 ? "first" : "second", 0, 0, &why);
            }
        }
        // Without closing its own write end, the parent would wait forever in read if the child
        // died before sending its byte.
        close(ready[1]);
        char go = 0;
        ASSERT_EQ(read(ready[0], &go, 1), 1);
        close(ready[0]);
        // From at once to a few saves in.
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 6000));
        // SIGKILL can't be caught, so the child gets no chance to remove its temporary. Strays are
        // therefore counted and not treated as failures.
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::vector<uint8_t> now = test::ReadFile(slot);
        const bool whole = now == old || now == first || now == second;
        ASSERT_TRUE(whole) << "round " << round << ": " << now.size() << " bytes";
        (now == old ? sawOld : sawNew)++;
        const auto left = Leftovers();
        strays += static_cast<int>(left.size());

        // The scan runs while any temporaries are still in the directory, to show that they are
        // not taken for slots. They are removed only at the end of the round.
        Save_ScanSlots();
        for (int s = 0; s < saveSlotCount; ++s) EXPECT_EQ(saveSlotUsed[s], s == 4) << s;
        const std::string name = saveSlotNames[4];
        EXPECT_TRUE(name == "old" || name == "first" || name == "second") << name;
        savedGameLoaded = true;
        // The next child is forked with the game loaded here, so later rounds also need a load to
        // bring back a state that saves to the same bytes.
        ASSERT_TRUE(Save_ReadSlot(4, 0, 0));
        EXPECT_TRUE(notices.empty());
        for (const auto& path : left) fs::remove(path);
        // Start the next round from the old file again.
        test::WriteFile(slot, old);
    }
    // The kills landed both before the first rename and after it.
    EXPECT_GT(sawOld, 0);
    // Both counts depend on timing. The fixed seed repeats the delays, but where each kill lands
    // varies, and the 150 rounds make it likely that both outcomes turn up.
    EXPECT_GT(sawNew, 0);
    std::printf("kills: %d left the old file, %d a new one, %d temporaries left\n", sawOld,
                sawNew, strays);
}

// A slot file that went away after the scan, or that something else took
// the place of, loads nothing: the campaign is told no game was loaded,
// the player is told why, and the running game goes on as it was.
TEST_F(SaveSlots, AFileThatCannotBeReadLoadsNothing) {
    std::string error;
    ASSERT_TRUE(Save_WriteSlot(6, "kept", 0, 0, &error)) << error;
    Save_ScanSlots();
    ASSERT_TRUE(saveSlotUsed[6]);
    gameProgress.score = 31337;
    gameProgress.health = 77;
    const auto tiles = tileGrid;
    const fs::path slot = dir / "savegam6.tst";
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"deleted", [&] { fs::remove(slot); }},
        {"a directory now", [&] { fs::create_directories(slot / "inside"); }},
        {"a named pipe now", [&] { ASSERT_EQ(::mkfifo(slot.c_str(), 0644), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(slot);
        c.make();
        notices.clear();
        savedGameLoaded = true;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(Save_ReadSlot(6, 0, 0));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(savedGameLoaded);
        EXPECT_EQ(notices, std::vector<std::string>{saveUnreadableMessage});
        EXPECT_NE(out.find(slot.string()), std::string::npos) << out;
        EXPECT_EQ(gameProgress.score, 31337);
        EXPECT_EQ(gameProgress.health, 77);
        EXPECT_TRUE(tileGrid == tiles);
        EXPECT_TRUE(saveSlotUsed[6]) << "the list is as it was";
    }
}

// A slot that is a link: the game is saved into the file it leads to and
// the link stays. One that is not a file is left empty by the scan, which
// says what it is and never waits on it.
TEST_F(SaveSlots, LinksAndThingsThatAreNoFiles) {
    fs::create_directories(dir / "elsewhere");
    test::WriteFile(dir / "elsewhere" / "game", std::string("old"));
    fs::create_symlink("elsewhere/game", dir / "savegam1.tst");
    std::string error;
    gameProgress.score = 555;
    ASSERT_TRUE(Save_WriteSlot(1, "linked", 0, 0, &error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "savegam1.tst"));
    EXPECT_EQ(test::ReadFile(dir / "elsewhere" / "game"), SlotImage("linked"));

    ASSERT_EQ(::mkfifo((dir / "savegam2.tst").c_str(), 0644), 0);
    fs::create_directories(dir / "savegam3.tst");
    testing::internal::CaptureStdout();
    Save_ScanSlots();
    const std::string out = testing::internal::GetCapturedStdout();
    for (int s = 0; s < saveSlotCount; ++s) EXPECT_EQ(saveSlotUsed[s], s == 1) << s;
    EXPECT_STREQ(saveSlotNames[1], "linked");
    EXPECT_NE(out.find((dir / "savegam2.tst").string() + " is a named pipe"), std::string::npos) << out;
    EXPECT_NE(out.find((dir / "savegam3.tst").string() + " is a directory"), std::string::npos) << out;
    // Saving into the pipe's place is refused and leaves it.
    EXPECT_FALSE(Save_WriteSlot(2, "no", 0, 0, &error));
    EXPECT_TRUE(fs::is_fifo(dir / "savegam2.tst"));
}

// Names in slot files are cut to the slot's box, as the line input cuts a
// typed name, so that no name runs over the box's edge.
TEST(SlotNames, NamesFromFilesFitTheBox) {
    test::TempDir dir;
    test::SavedState<std::string> keep{launchOptions.configDir};
    test::FreeDataScreen screen("hm6");
    launchOptions.configDir = dir.str();
    const std::string wide(31, 'W'), narrow = "e1m2", typed = "before the door";
    std::string error;
    ASSERT_TRUE(Save_WriteSlot(0, wide.c_str(), 0, 0, &error)) << error;
    ASSERT_TRUE(Save_WriteSlot(1, narrow.c_str(), 0, 0, &error)) << error;
    ASSERT_TRUE(Save_WriteSlot(2, typed.c_str(), 0, 0, &error)) << error;
    CP_ScanSlots();
    saveNotice = nullptr;
    menu_detail::SelectSmallFont();
    int width = 0, height = 0;
    menu_detail::TextWidth(wide.c_str(), &width, &height);
    ASSERT_GT(width, 121) << "the stored name is wider than the box";
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_TRUE(saveSlotUsed[slot]);
        menu_detail::TextWidth(saveSlotNames[slot], &width, &height);
        EXPECT_LE(width, 121);
    }
    const std::string cut = saveSlotNames[0];
    EXPECT_FALSE(cut.empty());
    EXPECT_EQ(wide.compare(0, cut.size(), cut), 0) << cut;
    menu_detail::TextWidth((cut + "W").c_str(), &width, &height);
    EXPECT_GT(width, 121) << "cut no shorter than it must be";
    EXPECT_EQ(std::string(saveSlotNames[1]), narrow);
    EXPECT_EQ(std::string(saveSlotNames[2]), typed);
    Save_ResetSlots();
}

}  // namespace
