// Save slots: names, the slot scan, writing and reading whole slot files,
// saves that fail, and saves killed part way that never lose the old game.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "hm_game/hm_game.h"
#include "options/options.h"
#include "paths/paths.h"
#include "savegame/save_slots.h"
#include "savegame/savegame.h"
#include "support/saved_state.h"
#include "support/test_level.h"
#include "support/test_support.h"
#include "text/text.h"
#include "variants/variants.h"
#include "zu_ca/ca_maps.h"
#include "zu_ca/ca_maps_writer.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> notices;
void RecordNotice(const char* text) { notices.emplace_back(text); }

TEST(SaveNames, AutomaticNamesFollowTheLevel) {
    const int variant = CurrentVariantIndex();
    Game_BeginNew(1, 2);
    newGameRequested = false;
    gameProgress.levelIndex = 4;
    SetCurrentVariant(0);
    EXPECT_EQ(Save_AutomaticName(), "E3M5");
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
    void SetUp() override {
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

    static std::vector<uint8_t> SlotImage(const char* name) {
        std::vector<uint8_t> file(saveNameBytes, 0);
        std::memcpy(file.data(), name, std::strlen(name));
        Save_WriteGame(file, 0, 0);
        return file;
    }

    std::vector<fs::path> Leftovers() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path().filename().string().find(".tmp-") != std::string::npos)
                out.push_back(entry.path());
        return out;
    }

    test::TempDir dir;
    test::SavedState<std::string, std::string, std::string, std::string> saved{
        launchOptions.configDir, dataDir, fileExtension, saveGameFileName};
};

TEST_F(SaveSlots, SlotFilesAreNamedByDigitInTheConfigDirectory) {
    EXPECT_EQ(Save_SlotPath(0), dir.str() + "/savegam0.tst");
    EXPECT_EQ(Save_SlotPath(9), dir.str() + "/savegam9.tst");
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
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        gameProgress.score = 99;
        std::string why;
        const bool ok = Save_WriteSlot(2, "new", 0, 0, &why);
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
        close(ready[1]);
        char go = 0;
        ASSERT_EQ(read(ready[0], &go, 1), 1);
        close(ready[0]);
        // From at once to a few saves in.
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 6000));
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

        Save_ScanSlots();
        for (int s = 0; s < saveSlotCount; ++s) EXPECT_EQ(saveSlotUsed[s], s == 4) << s;
        const std::string name = saveSlotNames[4];
        EXPECT_TRUE(name == "old" || name == "first" || name == "second") << name;
        savedGameLoaded = true;
        ASSERT_TRUE(Save_ReadSlot(4, 0, 0));
        EXPECT_TRUE(notices.empty());
        for (const auto& path : left) fs::remove(path);
        // Start the next round from the old file again.
        test::WriteFile(slot, old);
    }
    // The kills landed both before the first rename and after it.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
    std::printf("kills: %d left the old file, %d a new one, %d temporaries left\n", sawOld,
                sawNew, strays);
}

}  // namespace
