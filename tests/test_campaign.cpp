// The campaign loop driven by scripted level outcomes, the next-level rule of
// both games, new games, and the demo header and frame buffer.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "actors/actors.h"
#include "hm_game/hm_game.h"
#include "paths/paths.h"
#include "playloop/play_loop.h"
#include "platform/clock.h"
#include "screens/campaign_screens.h"
#include "support/input_script.h"
#include "support/saved_state.h"
#include "support/saved_variant.h"
#include "support/test_level.h"
#include "support/test_support.h"
#include "variants/variants.h"
#include "text/text.h"
#include "zu_ca/ca_graphics.h"
#include "zu_ca/ca_graphics_writer.h"
#include "zu_ca/ca_maps.h"
#include "zu_ca/ca_maps_writer.h"

namespace {

// ---- the next level ----

struct NextCase {
    bool secondGame;
    int episode;
    int level;
    int outcome;
    int next;
};

TEST(NextLevel, BothGamesExitsSecretExitsAndReturns) {
    const NextCase cases[] = {
        // First game: normal exits go on, any secret exit goes to map 9,
        // map 9 returns to the episode's map.
        {false, 0, 0, 1, 1},
        {false, 0, 7, 1, 8},
        {false, 1, 8, 1, 9},
        {false, 0, 0, 9, 9},
        {false, 4, 5, 9, 9},
        {false, 0, 9, 1, 1},
        {false, 1, 9, 1, 1},
        {false, 2, 9, 1, 7},
        {false, 3, 9, 1, 3},
        {false, 4, 9, 1, 5},
        {false, 5, 9, 9, 3},
        // Second game: two secret levels with their entries and returns.
        {true, 0, 0, 1, 1},
        {true, 0, 3, 9, 18},
        {true, 0, 18, 1, 4},
        {true, 0, 11, 9, 19},
        {true, 0, 19, 1, 12},
        {true, 0, 3, 1, 4},
        {true, 0, 17, 1, 18},
        {true, 0, 5, 9, 5},
        {true, 0, 19, 9, 19},
    };
    for (const NextCase& c : cases)
        EXPECT_EQ(Game_NextLevel(c.secondGame, c.episode, c.level, c.outcome), c.next)
            << (c.secondGame ? "second" : "first") << " game, episode " << c.episode
            << ", level " << c.level << ", outcome " << c.outcome;
}

TEST(BeginNew, ResetsTheRunningGame) {
    gameProgress.score = 12345;
    gameProgress.lives = 0;
    gameProgress.keys = 3;
    gameProgress.levelIndex = 7;
    levelTallies[0] = {100, 50, 25, 90};
    levelTallies[levelTallyCount - 1] = {1, 2, 3, 4};
    newGameRequested = false;
    Game_BeginNew(2, 4);
    // A second game in the same run starts without the first one's tallies.
    for (const LevelTally& t : levelTallies) {
        EXPECT_EQ(t.killRatio, 0);
        EXPECT_EQ(t.secretRatio, 0);
        EXPECT_EQ(t.treasureRatio, 0);
        EXPECT_EQ(t.seconds, 0);
    }
    const GameProgress& g = gameProgress;
    EXPECT_TRUE(newGameRequested);
    EXPECT_EQ(g.difficulty, 2);
    EXPECT_EQ(g.episode, 4);
    EXPECT_EQ(g.levelIndex, 0);
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(g.scoreAtLevelStart, 0);
    EXPECT_EQ(g.extraLifeScore, 40000);
    EXPECT_EQ(g.lives, 3);
    EXPECT_EQ(g.health, 100);
    EXPECT_EQ(g.ammo, 8);
    EXPECT_EQ(g.keys, 0);
    EXPECT_EQ(g.strongestWeapon, 1);
    EXPECT_EQ(g.weaponInHand, 1);
    EXPECT_EQ(g.selectedWeapon, 1);
    SetWarpStart(3, 6);
    EXPECT_EQ(g.episode, 3);
    EXPECT_EQ(g.levelIndex, 6);
    newGameRequested = false;
}

// ---- the campaign loop ----

// One scripted level: the outcome the play loop ends with, and what it
// changes while "playing" (score gained, a carry-over request).
struct Step {
    int outcome;
    int32_t scoreGained = 0;
    bool carryOver = false;
};

// What the campaign had set up each time a level was played.
struct Played {
    int map;  // levelIndex + 10 * episode
    int lives;
    int32_t score;
    int keys;
};

std::vector<Step> script;
size_t scriptPosition;
std::vector<Played> played;

void ScriptedLevel() {
    played.push_back({gameProgress.levelIndex + 10 * gameProgress.episode, gameProgress.lives,
                      gameProgress.score, gameProgress.keys});
    if (scriptPosition >= script.size()) {
        // Out of script: lose every life so the campaign ends.
        gameProgress.lives = 0;
        playOutcome = 2;
        return;
    }
    const Step& step = script[scriptPosition++];
    gameProgress.score += step.scoreGained;
    gameProgress.keys = 2;
    if (step.carryOver) {
        carryOverPending = true;
        carryOverX = (5 << 16) + 0x8000;
        carryOverY = (6 << 16) + 0x8000;
        carryOverAngle = 180;
    }
    playOutcome = step.outcome;
}

// The screens between the levels stand aside: the campaign's own rules are
// tested here.
void NoScreen() {}
void NoHighScore(int32_t, int) {}
const CampaignScreenHooks noScreens = {NoScreen, NoScreen, NoScreen, NoHighScore};

class Campaign : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = dir.str();
        fileExtension = "tst";
        // Every map: walls round an open area with the player in it.
        test::TestLevel level;
        level.Object(10, 10) = 19;
        ASSERT_TRUE(test::WriteLevels(dir.str(), level, mapCountMax, "map"));
        CA_OpenMaps();
        virtual_clock::Install();
        SetPlayLevelHook(ScriptedLevel);
        SetCampaignScreenHooks(&noScreens);
        script.clear();
        scriptPosition = 0;
        played.clear();
        savedGameLoaded = false;
        carryOverPending = false;
    }
    void TearDown() override {
        SetPlayLevelHook(nullptr);
        SetCampaignScreenHooks(nullptr);
        virtual_clock::Uninstall();
        CA_CloseMaps();
        newGameRequested = false;
    }

    void Run(int variant, int episode, int level, std::vector<Step> steps) {
        SetCurrentVariant(variant);
        Game_BeginNew(2, episode);
        gameProgress.levelIndex = static_cast<int16_t>(level);
        script = std::move(steps);
        scriptPosition = 0;
        played.clear();
        Game_RunCampaign();
    }

    static std::vector<int> Maps() {
        std::vector<int> maps;
        for (const Played& p : played) maps.push_back(p.map);
        return maps;
    }

    test::TempDir dir;
    test::SavedState<std::string, std::string> saved{dataDir, fileExtension};
    test::SavedVariant savedVariant;
};

TEST_F(Campaign, FirstGameThroughTheSecretLevelAndBack) {
    Run(0, 2, 6, {{1}, {9}, {1}, {1}, {6}});
    // 26 -> 27, secret exit to 29, which returns to episode 2's map 7.
    EXPECT_EQ(Maps(), (std::vector<int>{26, 27, 29, 27, 28}));
    EXPECT_FALSE(levelInPlay);
    EXPECT_FALSE(newGameRequested);
}

TEST_F(Campaign, SecondGameSecretLevelsAndVictory) {
    Run(4, 0, 3, {{9}, {1}, {1}, {3}, {6}});
    // 3 -> secret 18 -> back to 4 -> 5; outcome 3 restarts 5; victory.
    EXPECT_EQ(Maps(), (std::vector<int>{3, 18, 4, 5, 5}));
    Run(4, 0, 11, {{9}, {1}, {6}});
    EXPECT_EQ(Maps(), (std::vector<int>{11, 19, 12}));
}

TEST_F(Campaign, DeathRestartsTheLevelWithItsStartingScoreUntilGameOver) {
    Run(0, 0, 0, {{1, 500}, {2, 300}, {2, 100}, {2}, {2}});
    ASSERT_EQ(played.size(), 5u);
    EXPECT_EQ(Maps(), (std::vector<int>{0, 1, 1, 1, 1}));
    // The score the level was entered with comes back after each death.
    EXPECT_EQ(played[1].score, 500);
    EXPECT_EQ(played[2].score, 500);
    EXPECT_EQ(played[3].score, 500);
    // Keys are dropped when a level is left.
    EXPECT_EQ(played[1].keys, 0);
    // Three spare lives: restarts with 2, 1 and 0; dying with none ends it.
    EXPECT_EQ(played[1].lives, 3);
    EXPECT_EQ(played[2].lives, 2);
    EXPECT_EQ(played[4].lives, 0);
    EXPECT_EQ(gameProgress.lives, -1);
    EXPECT_EQ(scriptPosition, 5u);
}

TEST_F(Campaign, DemoEditionEndsAfterItsSecondLevel) {
    Run(5, 0, 0, {{1}, {1}, {1}});
    EXPECT_EQ(Maps(), (std::vector<int>{0, 1}));
    // The full edition goes on.
    Run(4, 0, 0, {{1}, {1}, {6}});
    EXPECT_EQ(Maps(), (std::vector<int>{0, 1, 2}));
}

TEST_F(Campaign, SecondGameCarriesThePlayerIntoLevelTwenty) {
    Run(4, 0, 19, {{1}, {0, 200, true}, {6}});
    // Level 19's exit returns to 12; on 12 the pick-up moves the player to
    // level 20 without leaving the loop, where the level goes on.
    ASSERT_EQ(Maps(), (std::vector<int>{19, 12, 20}));
    EXPECT_FALSE(carryOverPending);
    EXPECT_EQ(gameProgress.levelIndex, 20);
    EXPECT_EQ(gameProgress.scoreAtLevelStart, 200);
    EXPECT_EQ(playerActor->cellX, 5);
    EXPECT_EQ(playerActor->cellY, 6);
    EXPECT_EQ(playerActor->facing, 180);
}

TEST_F(Campaign, SecondGameLevelTwentyStartsWithTheFirstKey) {
    Run(4, 0, 20, {{6}});
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].keys & 1, 1);
    Run(0, 2, 0, {{6}});
    EXPECT_EQ(played[0].keys, 0);
}

// A new game started from the menu during play starts the campaign afresh.
TEST_F(Campaign, NewGameDuringPlayStartsOver) {
    SetCurrentVariant(0);
    Game_BeginNew(1, 0);
    gameProgress.levelIndex = 4;
    script = {{1}};
    SetPlayLevelHook([] {
        ScriptedLevel();
        if (played.size() == 2) {
            Game_BeginNew(1, 1);
            gameProgress.levelIndex = 2;
        }
    });
    Game_RunCampaign();
    // 4, then 5 where the new game (map 12) begins; it then runs out of lives.
    ASSERT_GE(played.size(), 3u);
    EXPECT_EQ(played[0].map, 4);
    EXPECT_EQ(played[1].map, 5);
    EXPECT_EQ(played[2].map, 12);
    EXPECT_EQ(played[2].lives, 3);
}

// ---- demo playback ----

struct SeenInDemo {
    bool playing;
    int levelIndex, episode, difficulty;
    int randomIndex;
    bool newGame;
    std::vector<DemoFrame> frames;
};
SeenInDemo seenInDemo;

class DemoPlayback : public Campaign {
protected:
    void SetUp() override {
        Campaign::SetUp();
        graphicsExtension = "tst";
        graphicsHeaderReduction = 0;
        SetCurrentVariant(0);
    }
    void TearDown() override {
        CA_CloseGraphics();
        Campaign::TearDown();
    }
    void WriteDemos(const std::map<int, std::vector<uint8_t>>& demos) {
        GraphicsArchiveBuilder builder(CurrentVariant(), 0);
        for (const auto& [n, bytes] : demos) ASSERT_TRUE(builder.SetLogical(198 + n, bytes));
        ASSERT_TRUE(builder.Write(dir.str(), "tst"));
        CA_OpenGraphics();
    }
    test::SavedState<std::string> savedGraphics{graphicsExtension};
};

void WatchDemo() {
    seenInDemo = {playingDemo, gameProgress.levelIndex, gameProgress.episode,
                  gameProgress.difficulty, randomIndex, newGameRequested, {}};
    DemoFrame f;
    while (Demo_ReadFrame(&f.buttons, &f.x, &f.y)) seenInDemo.frames.push_back(f);
    playOutcome = 1;
}

TEST_F(DemoPlayback, BuildsTheDemoLevelAndPlaysItsFrames) {
    const DemoFrame frames[] = {{1, -5, 7}, {0, 127, -128}, {0x80, 0, 0}};
    WriteDemos({{0, BuildDemoChunk(15, frames)}, {2, BuildDemoChunk(70, frames)},
                {3, {4, 2, 0}}});
    SetPlayLevelHook(WatchDemo);
    newGameRequested = true;
    randomIndex = 99;
    EXPECT_EQ(Demo_RunPlayback(0), 1);
    EXPECT_TRUE(seenInDemo.playing);
    EXPECT_EQ(seenInDemo.levelIndex, 15);
    EXPECT_EQ(seenInDemo.episode, 0);
    EXPECT_EQ(seenInDemo.difficulty, 3);
    EXPECT_EQ(seenInDemo.randomIndex, 0);
    EXPECT_FALSE(seenInDemo.newGame);
    EXPECT_EQ(currentMapNumber, 15);
    ASSERT_EQ(seenInDemo.frames.size(), 3u);
    EXPECT_EQ(seenInDemo.frames[1].buttons, 0);
    EXPECT_EQ(seenInDemo.frames[1].x, 127);
    EXPECT_EQ(seenInDemo.frames[1].y, -128);
    EXPECT_FALSE(playingDemo);
    EXPECT_EQ(graphicsChunks[198], nullptr);
    EXPECT_EQ(demoBuffer, nullptr);

    // An aborted demo reports it.
    SetPlayLevelHook([] { playOutcome = 7; });
    EXPECT_EQ(Demo_RunPlayback(0), 7);

    // Demos the archive lacks, whose map is missing or whose header is
    // broken are passed over without playing.
    seenInDemo = {};
    SetPlayLevelHook(WatchDemo);
    EXPECT_TRUE(Demo_CanPlay(0));
    EXPECT_EQ(graphicsChunks[198], nullptr);
    for (int n : {1, 2, 3, 4, -1}) {
        EXPECT_FALSE(Demo_CanPlay(n)) << n;
        EXPECT_EQ(Demo_RunPlayback(n), 1) << n;
        EXPECT_FALSE(seenInDemo.playing) << n;
    }
    EXPECT_EQ(graphicsChunks[200], nullptr);
    EXPECT_EQ(graphicsChunks[201], nullptr);
}

// ---- demo recording ----

struct SeenInCapture {
    bool recording;
    int levelIndex, episode, difficulty;
    int randomIndex;
};
SeenInCapture seenInCapture;
// The line editor reads one key per pass, so typed keys are script steps.
test::InputScript* activeScript = nullptr;

void Type(test::InputScript& script, std::initializer_list<SDL_Keycode> keys) {
    script.Idle(3);
    for (SDL_Keycode k : keys) script.ThenTap(k);
}

void RecordThreeFrames() {
    seenInCapture = {recordingDemo, gameProgress.levelIndex, gameProgress.episode,
                     gameProgress.difficulty, randomIndex};
    Demo_WriteFrame(1, 2, 3);
    Demo_WriteFrame(4, -5, 6);
    Demo_WriteFrame(7, 8, -9);
    playOutcome = 1;
    // The answer to the demo-number prompt that follows.
    if (activeScript) Type(*activeScript, {SDLK_4, SDLK_RETURN});
}

class DemoCapture : public Campaign {
protected:
    static void SetUpTestSuite() { test::StartSdlForInput(); }
    void SetUp() override {
        Campaign::SetUp();
        test::DrainEvents();
        inDir.emplace(dir.path());
        demoFileName = "DEMO?.tst";
        seenInCapture = {};
        SetPlayLevelHook(RecordThreeFrames);
    }
    void TearDown() override {
        inDir.reset();
        test::DrainEvents();
        Campaign::TearDown();
    }
    test::SavedState<std::string> savedName{demoFileName};
    std::optional<test::InDirectory> inDir;
};

TEST_F(DemoCapture, RecordsTheChosenLevelAndWritesTheNumberedFile) {
    SetCurrentVariant(0);
    test::InputScript script;
    activeScript = &script;
    randomIndex = 77;
    Type(script, {SDLK_1, SDLK_6, SDLK_RETURN});
    Demo_Capture();
    activeScript = nullptr;
    // Level 16 of the first game is episode 1's map 5.
    EXPECT_TRUE(seenInCapture.recording);
    EXPECT_EQ(seenInCapture.episode, 1);
    EXPECT_EQ(seenInCapture.levelIndex, 5);
    EXPECT_EQ(seenInCapture.difficulty, 3);
    EXPECT_EQ(seenInCapture.randomIndex, 0);
    EXPECT_FALSE(recordingDemo);
    EXPECT_EQ(demoBuffer, nullptr);
    const std::vector<uint8_t> file = test::ReadFile(dir / "DEMO4.tst");
    EXPECT_EQ(file, (std::vector<uint8_t>{15, 13, 0, 0, 1, 2, 3, 4, 0xFB, 6, 7, 8, 0xF7}));
    // Played back, it is map 15 of episode 0.
    const DemoHeader h = Demo_ParseHeader(file.data(), file.size());
    EXPECT_EQ(h.level, 15);
    EXPECT_EQ(h.playableEnd, file.size());
}

TEST_F(DemoCapture, SecondGameRecordsItsLevelNumber) {
    SetCurrentVariant(4);
    test::InputScript script;
    activeScript = &script;
    Type(script, {SDLK_2, SDLK_1, SDLK_RETURN});
    Demo_Capture();
    activeScript = nullptr;
    EXPECT_EQ(seenInCapture.episode, 0);
    EXPECT_EQ(seenInCapture.levelIndex, 20);
    EXPECT_EQ(test::ReadFile(dir / "DEMO4.tst").at(0), 20);
}

TEST_F(DemoCapture, InvalidLevelsAndEscapeRecordNothing) {
    struct Case {
        int variant;
        std::vector<SDL_Keycode> keys;
    };
    const Case cases[] = {
        {4, {SDLK_2, SDLK_2, SDLK_RETURN}},  // the second game has 21 levels
        {3, {SDLK_1, SDLK_1, SDLK_RETURN}},  // the shareware edition 10
        {0, {SDLK_0, SDLK_RETURN}},
        {0, {SDLK_RETURN}},
        {0, {SDLK_ESCAPE}},
    };
    for (const Case& c : cases) {
        SetCurrentVariant(c.variant);
        test::InputScript script;
        test::DrainEvents();
        script.Idle(3);
        for (SDL_Keycode k : c.keys) script.ThenTap(k);
        Demo_Capture();
        EXPECT_FALSE(seenInCapture.recording) << c.variant;
        EXPECT_FALSE(recordingDemo);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "DEMO4.tst"));
}

// ---- demo data ----

TEST(DemoHeader, PlayableLengthIsWholeFramesWithinTheData) {
    struct Case {
        std::vector<uint8_t> data;
        uint8_t level;
        uint32_t end;
    };
    const Case cases[] = {
        {{5, 10, 0, 0, 1, 2, 3, 4, 5, 6}, 5, 10},  // two frames
        {{5, 12, 0, 0, 1, 2, 3, 4, 5, 6}, 5, 10},  // length beyond the data
        {{5, 9, 0, 0, 1, 2, 3, 4, 5, 6}, 5, 7},    // partial last frame dropped
        {{7, 4, 0, 0}, 7, 4},                      // no frames at all
        {{7, 3, 0, 0, 1, 2, 3}, 7, 0},             // length shorter than the header
        {{7, 3, 0}, 0, 0},                         // no whole header
        {{15, 0x01, 0x01, 0}, 15, 4},              // 257 bytes claimed, 4 there
    };
    for (const Case& c : cases) {
        const DemoHeader h = Demo_ParseHeader(c.data.data(), c.data.size());
        EXPECT_EQ(h.level, c.level);
        EXPECT_EQ(h.playableEnd, c.end);
    }
    EXPECT_EQ(Demo_ParseHeader(nullptr, 100).playableEnd, 0u);
}

TEST(DemoFrames, RecordedFramesReadBackAndRecordingStopsNearTheEnd) {
    std::vector<uint8_t> buffer(demoCaptureBytes, 0);
    demoBuffer = buffer.data();
    demoPosition = demoHeaderBytes;
    demoEnd = demoCaptureBytes;
    recordingDemo = true;
    int frames = 1;
    while (Demo_WriteFrame(static_cast<uint8_t>(frames), -3, 127)) ++frames;
    // The recording ends once fewer than 9 bytes are left after a frame.
    EXPECT_EQ(frames, static_cast<int>((demoCaptureBytes - 8 - demoHeaderBytes + 2) / 3));
    EXPECT_GE(demoPosition, demoCaptureBytes - 8);
    EXPECT_LT(demoPosition, demoCaptureBytes - 5);
    const uint32_t length = demoPosition;
    Demo_FinishCaptureHeader();
    EXPECT_FALSE(recordingDemo);
    EXPECT_EQ(buffer[1] | (buffer[2] << 8), static_cast<int>(length));
    EXPECT_EQ(buffer[3], 0);

    const DemoHeader h = Demo_ParseHeader(buffer.data(), buffer.size());
    EXPECT_EQ(h.playableEnd, length);
    demoPosition = demoHeaderBytes;
    demoEnd = h.playableEnd;
    uint8_t buttons;
    int8_t turn, move;
    int read = 0;
    while (Demo_ReadFrame(&buttons, &turn, &move)) {
        ++read;
        EXPECT_EQ(buttons, static_cast<uint8_t>(read));
        EXPECT_EQ(turn, -3);
        EXPECT_EQ(move, 127);
    }
    EXPECT_EQ(read, frames);
    EXPECT_EQ(demoPosition, demoEnd);
    demoBuffer = nullptr;
    demoPosition = demoEnd = 0;
}

TEST(DemoFile, WrittenWithItsLengthWithoutTruncatingAndNamedByDigit) {
    test::TempDir dir;
    const test::SavedState<std::string> savedName{demoFileName};
    const test::InDirectory inDir(dir.path());
    demoFileName = "DEMO?.tst";
    // A longer file of that name keeps its tail.
    test::WriteFile(dir / "DEMO3.tst", std::vector<uint8_t>(20, 0xEE));
    std::vector<uint8_t> buffer(demoCaptureBytes, 0);
    buffer[0] = 15;
    for (int i = 4; i < 10; ++i) buffer[i] = static_cast<uint8_t>(i);
    demoBuffer = buffer.data();
    demoPosition = 10;
    Demo_FinishCaptureHeader();
    EXPECT_TRUE(Demo_WriteCaptureFile(3));
    EXPECT_TRUE(Demo_WriteCaptureFile(0));
    EXPECT_FALSE(Demo_WriteCaptureFile(10));
    const std::vector<uint8_t> fresh = test::ReadFile(dir / "DEMO0.tst");
    EXPECT_EQ(fresh, std::vector<uint8_t>(buffer.begin(), buffer.begin() + 10));
    const std::vector<uint8_t> over = test::ReadFile(dir / "DEMO3.tst");
    ASSERT_EQ(over.size(), 20u);
    EXPECT_EQ(std::vector<uint8_t>(over.begin(), over.begin() + 10), fresh);
    EXPECT_EQ(over[10], 0xEE);
    demoBuffer = nullptr;
    demoPosition = 0;
}

}  // namespace
