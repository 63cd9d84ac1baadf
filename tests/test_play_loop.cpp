// The play loop: palette flashes, pause, the cheats, level music, and whole
// levels played from demos recorded on a level written with the map writer.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "actors/actors.h"
#include "freedata/assemble.h"
#include "freedata/layouts.h"
#include "doors/doors.h"
#include "hm_game/hm_game.h"
#include "input/input.h"
#include "options/options.h"
#include "paths/paths.h"
#include "platform/trig.h"
#include "player/player.h"
#include "playloop/game_keys_internal.h"
#include "playloop/play_loop.h"
#include "playloop/playloop.h"
#include "platform/clock.h"
#include "support/input_script.h"
#include "support/saved_state.h"
#include "support/saved_variant.h"
#include "support/test_level.h"
#include "support/test_support.h"
#include "variants/variants.h"
#include "zu_ca/ca_maps.h"
#include "zu_ca/ca_maps_writer.h"
#include "zu_ca/zu_ca.h"
#include "view3d/frame.h"
#include "view3d/view3d.h"
#include "zu_pm/zu_pm.h"
#include "zu_vl/vl_sdl.h"
#include "zu_vl/zu_vl.h"

namespace {

// The index of the first variant of the wanted game that is not a demo edition, or 0 if the table
// has none.
int VariantIndex(bool secondGame) {
    for (int i = 0; i < variantCount; ++i)
        if (gameVariants[i].isSecondGame == secondGame && !gameVariants[i].isDemoEdition) return i;
    return 0;
}

// ---- flash palettes ----

class Flashes : public ::testing::Test {
protected:
    // Red is i, green 255 - i and blue 7 * i modulo 256, so no two entries are alike and a palette
    // with shifted or mixed-up entries cannot pass for the right one. The flash palettes are
    // computed from basePalette, so they are built again after it changes.
    void SetUp() override {
        for (int i = 0; i < 256; ++i)
            basePalette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                              static_cast<uint8_t>((i * 7) & 255), 255};
        BuildFlashPalettes();
        damageFlashTics = bonusFlashTics = 0;
        paletteShifted = 0;
        VL_ApplyPalette(basePalette, false);
    }
    void TearDown() override {
        basePaletteKept.reset();
        BuildFlashPalettes();
        damageFlashTics = bonusFlashTics = 0;
        paletteShifted = 0;
    }
    // Compares the colours of all 256 entries with what is on show now; alpha is left out.
    static bool Showing(const Colour* palette) {
        for (int i = 0; i < 256; ++i)
            if (livePalette[i].r != palette[i].r || livePalette[i].g != palette[i].g ||
                livePalette[i].b != palette[i].b)
                return false;
        return true;
    }
    // Put back in TearDown, before the flash palettes are made from it again.
    std::optional<test::SavedState<Palette>> basePaletteKept{std::in_place, basePalette};
};

// Red step n moves each channel n/8 of the way toward (256, 0, 0), and white step n moves it n/20
// of the way toward (256, 248, 0), both truncating. For 100, 80, 9 at red step 3: 100 + 156 * 3 /
// 8 = 158, 80 - 30 = 50 and 9 - 3 = 6. For 200, 100, 40 at white step 2: 200 + 5, 100 + 14 and 40
// - 4.
TEST_F(Flashes, PalettesMoveTowardRedAndWhite) {
    struct Case {
        Colour base;
        bool red;
        int step;
        Colour expected;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, true, 1, {32, 0, 0, 0}},
        {{0, 0, 0, 0}, true, 6, {192, 0, 0, 0}},
        {{255, 255, 255, 0}, true, 6, {255, 64, 64, 0}},    // 255 - 255 * 6 / 8 = 64
        {{100, 80, 9, 0}, true, 3, {158, 50, 6, 0}},
        {{0, 0, 0, 0}, false, 3, {38, 37, 0, 0}},
        {{255, 255, 255, 0}, false, 1, {255, 255, 243, 0}},  // -7 / 20 truncates to 0
        {{255, 255, 255, 0}, false, 3, {255, 254, 217, 0}},  // green above 248 moves down
        {{200, 100, 40, 0}, false, 2, {205, 114, 36, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.red ? "red " : "white ") << c.step << " of "
                                        << int(c.base.r) << "," << int(c.base.g) << ","
                                        << int(c.base.b));
        // One entry is enough to check the arithmetic, but the tables must be rebuilt for each
        // case. Steps count from 1 and the palette arrays from 0, hence the step - 1 below.
        basePalette[17] = c.base;
        BuildFlashPalettes();
        const Colour& out = c.red ? redPalettes[c.step - 1][17] : whitePalettes[c.step - 1][17];
        EXPECT_EQ(out.r, c.expected.r);
        EXPECT_EQ(out.g, c.expected.g);
        EXPECT_EQ(out.b, c.expected.b);
        EXPECT_EQ(out.a, 0);
    }
}

// The 60 tics last 15 frames of 4. The step is tics / 10 + 1 with a ceiling of 6, so 60, 56 and 52
// give 6, then 48, 44 and 40 give 5, down to 8 and 4, which give 1.
TEST_F(Flashes, DamageFlashFadesStepByStepAndRedBeatsWhite) {
    frameTics = 4;
    FlashDamage(60);
    std::vector<int> steps;
    bool bonusGiven = false;
    while (damageFlashTics > 0) {
        // The step is read before StepFlashPalettes, which shows the palette for the tics still
        // left and then takes the frame's tics off.
        const int red = RedFlashStep(damageFlashTics);
        steps.push_back(red);
        // Given in the third frame, the bonus flash counts 18, 14, 10, 6, 2 and is used up in the
        // seventh, well before the red one ends. White therefore must never be seen.
        if (!bonusGiven && steps.size() == 3) {
            FlashBonus();  // a pick-up during the damage flash
            bonusGiven = true;
        }
        StepFlashPalettes();
        EXPECT_TRUE(Showing(redPalettes[red - 1])) << "frame " << steps.size();
        EXPECT_EQ(paletteShifted, 1);
    }
    const std::vector<int> expected = {6, 6, 6, 5, 5, 5, 4, 4, 3, 3, 3, 2, 2, 1, 1};
    EXPECT_EQ(steps, expected);
    // The pick-up flash ran out behind the red one; the next frame is normal.
    EXPECT_EQ(bonusFlashTics, 0);
    // The last red frame brings the counter to 0 but still shows step 1. It takes one more call,
    // with both counters at 0, to bring the base palette back.
    StepFlashPalettes();
    EXPECT_TRUE(Showing(basePalette));
    EXPECT_EQ(paletteShifted, 0);
}

// The step is tics / 6 + 1 with a ceiling of 3, and 0 when no flash is running: 5 gives 1, 6 gives
// 2, and from 12 on it stays 3.
TEST_F(Flashes, BonusFlashWhiteSteps) {
    struct Case {
        int32_t tics;
        int step;
    };
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{5, 1}, Case{6, 2}, Case{12, 3}, Case{18, 3},
                   Case{40, 3}})
        EXPECT_EQ(WhiteFlashStep(c.tics), c.step) << c.tics;
    // Seven does not divide 18, so the last frame has 4 tics left and takes 7; the counter must
    // stop at 0 and not go negative.
    frameTics = 7;
    FlashBonus();
    StepFlashPalettes();  // 18 tics: step 3, then 11 left
    EXPECT_TRUE(Showing(whitePalettes[2]));
    StepFlashPalettes();  // step 2, 4 left
    EXPECT_TRUE(Showing(whitePalettes[1]));
    StepFlashPalettes();  // step 1, none left
    EXPECT_TRUE(Showing(whitePalettes[0]));
    EXPECT_EQ(bonusFlashTics, 0);
    StepFlashPalettes();
    EXPECT_TRUE(Showing(basePalette));
}

// One frame of one tic leaves nearly the whole damage flash to run, so what brings the base
// palette back here is EndFlashPalette and not the countdown.
TEST_F(Flashes, EndFlashPaletteRestoresTheBasePalette) {
    frameTics = 1;
    FlashDamage(30);
    StepFlashPalettes();
    ASSERT_EQ(paletteShifted, 1);
    EndFlashPalette();
    EXPECT_EQ(paletteShifted, 0);
    EXPECT_TRUE(Showing(basePalette));
}

// ---- level music ----

TEST(LevelMusic, SongOfEachLevel) {
    // The last two rows lie outside the song table, by episode in one game and by level in the
    // other. They give the same songs, 5 and 6, as episode 0, level 0 of their games, so an index
    // out of range must be caught and not read.
    struct Case {
        bool second;
        int episode, level, song;
    };
    const Case cases[] = {
        {false, 0, 0, 5},  {false, 0, 9, 1},  {false, 2, 9, 37}, {false, 5, 9, 18},
        {false, 1, 6, 7},  {true, 0, 0, 6},   {true, 0, 3, 25},  {true, 0, 20, 20},
        {false, 9, 0, 5},   // beyond the table: the game's first song
        {true, 0, 40, 6},
    };
    const test::SavedVariant savedVariant;
    for (const Case& c : cases) {
        SetCurrentVariant(VariantIndex(c.second));
        gameProgress.episode = static_cast<int16_t>(c.episode);
        gameProgress.levelIndex = static_cast<int16_t>(c.level);
        EXPECT_EQ(LevelSong(), c.song) << c.second << " " << c.episode << " " << c.level;
    }
}

// ---- whole levels ----

constexpr uint16_t wall = test::levelWall;
constexpr uint16_t area0 = test::levelArea0;
constexpr uint16_t area1 = 108;
constexpr uint16_t liftSwitch = 21;

using test::TestLevel;

// What a played level leaves behind, compared between runs.
struct Outcome {
    int playOutcome;
    std::vector<int64_t> progress;
    std::vector<std::tuple<int, int32_t, int32_t, int, int>> actors;  // kind, x, y, facing, health
    std::vector<int> doorPositions;
    // The defaulted comparison covers each member, so one added to Outcome is compared between
    // runs without further work, provided Capture fills it.
    bool operator==(const Outcome&) const = default;
};

// Flattens the progress into one type so that two runs compare, and print on failure, as plain
// vectors. Fields are listed by hand: one added to GameProgress is not compared until it is added
// here.
std::vector<int64_t> ProgressFields(const GameProgress& g) {
    return {g.difficulty,     g.levelIndex,      g.scoreAtLevelStart, g.score,
            g.extraLifeScore, g.lives,           g.health,            g.ammo,
            g.keys,           g.strongestWeapon, g.weaponInHand,      g.selectedWeapon,
            g.facePose,       g.attackPhase,     g.attackTimer,       g.weaponPose,
            g.episode,        g.secretsFound,    g.treasureFound,     g.enemiesKilled,
            g.secretsOnLevel, g.treasureOnLevel, g.enemiesOnLevel,    g.levelTime,
            g.deathSourceX,   g.deathSourceY,    g.victoryRunning};
}

// Plays real levels without a player. Open writes a level into the temporary directory and opens
// the maps; Record or a hand-filled buffer supplies the demo bytes; Playback runs them through
// PlayLevelLoop; and Capture takes the result down. Much of the state is global, so SetUp and
// TearDown both put it into a known condition.
class PlayLoop : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        test::StartSdlForInput();
        ComputeTrigTables();
    }

    void SetUp() override {
        SetCurrentVariant(VariantIndex(false));
        dataDir = dir.str();
        fileExtension = "tst";
        // Input is closed and opened again around the change of launchOptions, so that it starts
        // under the fresh options and not those of an earlier test.
        IN_Close();
        launchOptions = LaunchOptions{};
        launchOptions.joystickIndex = -1;
        IN_Open();
        // Events still queued are thrown away before the key state is cleared; in the other order
        // a later pump could bring an old press back.
        test::DrainEvents();
        IN_ForgetKeys();
        ResetControlBindings();
        savedGameLoaded = playingDemo = recordingDemo = newGameRequested = false;
        pauseRequested = false;
        paletteFadedOut = false;
        playOutcome = 0;
        godMode = 0;
        std::memset(buttonsDown, 0, sizeof buttonsDown);
        std::memset(buttonsHeld, 0, sizeof buttonsHeld);
    }

    void TearDown() override {
        CA_CloseMaps();
        savedGameLoaded = playingDemo = recordingDemo = newGameRequested = false;
        pauseRequested = false;
        // demoBuffer may point at this same block, so both pointers are cleared together and no
        // global is left pointing at freed memory.
        if (ownBuffer) std::free(ownBuffer);
        demoBuffer = ownBuffer = nullptr;
        demoPosition = demoEnd = 0;
        SetPlayLevelHook(nullptr);
        IN_Close();
        test::DrainEvents();
        IN_ForgetKeys();
        godMode = 0;
    }

    void Open(const TestLevel& level) {
        // A failed ASSERT returns from Open alone, which skips CA_OpenMaps; the calling test runs
        // on.
        ASSERT_TRUE(test::WriteLevels(dir.str(), level, 1, "loop"));
        CA_OpenMaps();
    }

    // A level with a player, a patrolling soldier, a door on the patrol's way
    // and a pick-up in front of the player.
    static TestLevel BusyLevel() {
        TestLevel level;
        level.Object(10, 10) = 20;  // the player, facing east
        level.Object(14, 10) = 52;  // a pick-up on his way (static 29)
        // The wall runs from north to south and cuts the level in two. The door replaces one of
        // its cells, so it has to be placed after this loop.
        for (int y = 1; y < mapSide - 1; ++y) level.Wall(30, y) = wall;
        level.Wall(30, 20) = 90;                  // a vertical door in that wall
        level.Object(25, 20) = 113;               // a soldier patrolling east toward it
        level.Object(40, 40) = 108;               // and one standing far away
        return level;
    }

    // Records a level with the scripted input; the recording stops after
    // `frames` frames.
    Outcome Record(int frames) {
        Game_BeginNew(3, 0);
        gameProgress.levelIndex = 0;
        // Zeroed memory, so whatever the recording does not write reads as standing still. The
        // fixture owns the block and demoBuffer merely points at it.
        ownBuffer = static_cast<uint8_t*>(std::calloc(demoCaptureBytes, 1));
        demoBuffer = ownBuffer;
        demoBuffer[0] = 0;
        demoPosition = demoHeaderBytes;
        // The end lies 8 bytes past the last wanted frame. The recording test finds demoPosition
        // exactly at the header plus `frames` frames, so the loop stops with that margin unused.
        demoEnd = demoHeaderBytes + frames * demoFrameBytes + 8;
        recordingDemo = true;
        newGameRequested = false;
        Level_Build();
        PlayLevelLoop();
        Outcome o = Capture();
        // Playback takes the level and the end of the demo from the header, so the header must be
        // completed before the buffer can be played.
        Demo_FinishCaptureHeader();
        return o;
    }

    // Plays the recording back the way a built-in demo is played.
    Outcome Playback() {
        const DemoHeader header = Demo_ParseHeader(ownBuffer, demoCaptureBytes);
        Game_BeginNew(1, 0);
        gameProgress.levelIndex = header.level;
        // Set by hand to the 3 that Record starts its game with, and before Level_Build. The
        // difficulty is one of the compared progress fields, so a replay at the 1 given to
        // Game_BeginNew could not match.
        gameProgress.difficulty = 3;
        demoBuffer = ownBuffer;
        demoPosition = demoHeaderBytes;
        // The end comes from the header and not from the buffer size, so the unused zeros behind
        // the recording are not played as frames.
        demoEnd = header.playableEnd;
        newGameRequested = false;
        playingDemo = true;
        Level_Build();
        PlayLevelLoop();
        playingDemo = false;
        return Capture();
    }

    // Plays a demo of `frames` frames in which the player stands still.
    Outcome PlayStandingDemo(int frames) {
        // Frames of zero bytes mean no buttons and no movement, so just the header has to be
        // filled in. Byte 0, the level, stays 0; bytes 1 and 2 hold the total length, header
        // included, low byte first. At three bytes a frame, 530 frames take 1590 bytes, more than
        // one byte could express.
        if (ownBuffer) std::free(ownBuffer);
        ownBuffer = static_cast<uint8_t*>(std::calloc(demoCaptureBytes, 1));
        const uint32_t length = demoHeaderBytes + static_cast<uint32_t>(frames) * demoFrameBytes;
        ownBuffer[1] = static_cast<uint8_t>(length & 0xFF);
        ownBuffer[2] = static_cast<uint8_t>(length >> 8);
        return Playback();
    }

    static Outcome Capture() {
        Outcome o;
        o.playOutcome = playOutcome;
        o.progress = ProgressFields(gameProgress);
        // The walk starts at the player, so actors[0] is the player and the rest follow in list
        // order. The tests rely on that order when they pick an actor by index.
        for (ActorObj* a = playerActor; a; a = a->nextActor)
            o.actors.emplace_back(a->kind, a->posX, a->posY, a->facing, a->health);
        for (int i = 0; i < doorCount; ++i) o.doorPositions.push_back(doorOpenness[i]);
        return o;
    }

    test::TempDir dir;
    // Taken while the fixture is constructed, before SetUp changes both strings, and put back when
    // it is destroyed, after TearDown.
    test::SavedState<std::string, std::string> saved{dataDir, fileExtension};
    test::SavedVariant savedVariant;
    // The demo bytes, from calloc and so released with free, or null. A test that frees the block
    // itself must null the pointer, or TearDown would free it again.
    uint8_t* ownBuffer = nullptr;
};

TEST_F(PlayLoop, RecordedDemoReplaysToTheSameGameTwice) {
    TestLevel level = BusyLevel();
    Open(level);
    const int frames = 90;
    Outcome recorded;
    {
        // One frame per sleep: walk east to the pick-up, turn, run, fire.
        test::InputScript script(3000);
        // The idle sleeps add up to 48 with six key steps between them, so the script is over well
        // within the 90 frames and the recording ends with the player standing still.
        script.Idle(2)
            .Then({test::KeyPress(SDLK_UP)})
            .Idle(20)
            .Then({test::KeyPress(SDLK_LEFT)})
            .Idle(5)
            .Then({test::KeyRelease(SDLK_LEFT), test::KeyPress(SDLK_LSHIFT)})
            .Idle(10)
            .Then({test::KeyPress(SDLK_LCTRL)})
            .Idle(3)
            .Then({test::KeyRelease(SDLK_LCTRL), test::KeyRelease(SDLK_UP),
                   test::KeyPress(SDLK_RIGHT)})
            .Idle(8)
            .Then({test::KeyRelease(SDLK_RIGHT), test::KeyRelease(SDLK_LSHIFT)});
        recorded = Record(frames);
    }
    ASSERT_EQ(recorded.playOutcome, 1);
    // Outcome 1 is how a demo that runs to its end finishes. Each frame then counts as 4 tics of
    // game time whatever the clock did, 360 for these 90.
    EXPECT_EQ(demoPosition, demoHeaderBytes + frames * demoFrameBytes);
    EXPECT_EQ(gameProgress.levelTime, frames * 4);

    // The player walked, the patrol moved on.
    ASSERT_GE(recorded.actors.size(), 3u);
    // Positions are 16.16 fixed point, and actors start in the middle of a cell: (10 << 16) +
    // 0x8000 is 10.5 cells. Without these two checks a level in which nothing moved would replay
    // perfectly and prove nothing.
    EXPECT_NE(std::get<1>(recorded.actors[0]), (10 << 16) + 0x8000);
    EXPECT_NE(std::make_pair(std::get<1>(recorded.actors[1]), std::get<2>(recorded.actors[1])),
              std::make_pair((25 << 16) + 0x8000, (20 << 16) + 0x8000));
    IN_ForgetKeys();

    Outcome first, second;
    {
        // The argument is where the virtual clock starts. The two replays start at 50000 and 7,
        // and the recording at 3000, so a result that depended on the time of day would differ.
        test::InputScript script(50000);
        first = Playback();
    }
    {
        test::InputScript script(7);
        second = Playback();
    }
    EXPECT_EQ(first.playOutcome, 1);
    EXPECT_EQ(first, second);
    // The recording is compared part by part, so a failure names what drifted: the progress, the
    // actors or the doors.
    EXPECT_EQ(first.progress, recorded.progress);
    EXPECT_EQ(first.actors, recorded.actors);
    EXPECT_EQ(first.doorPositions, recorded.doorPositions);
}

TEST_F(PlayLoop, ANewPressDuringPlaybackAbortsTheDemo) {
    Open(BusyLevel());
    {
        test::InputScript script(3000);
        // The key is never released, so the player walks for the whole recording.
        script.Then({test::KeyPress(SDLK_UP)});
        Record(60);
    }
    // Up is still held from the recording. It is forgotten first, so that the tap of a is the
    // press that ends the demo.
    IN_ForgetKeys();
    test::InputScript script(3000);
    script.Idle(10).ThenTap(SDLK_a);
    const Outcome o = Playback();
    // Outcome 7 instead of the 1 of a finished demo, with demo bytes left over and less than the
    // full 240 tics played.
    EXPECT_EQ(o.playOutcome, 7);
    EXPECT_LT(demoPosition, demoEnd);
    EXPECT_LT(gameProgress.levelTime, 60 * 4);
    EXPECT_GT(gameProgress.levelTime, 0);
}

// The same switch ends the level in two ways, chosen by the floor code under the player: outcome 1
// from area1 and 9 from area0. The player starts right beside the switch and faces it, so no
// walking is needed.
TEST_F(PlayLoop, LiftSwitchEndsTheLevel) {
    struct Case {
        uint16_t floor;  // the player's floor code
        int outcome;
    };
    for (Case c : {Case{area1, 1}, Case{area0, 9}}) {
        SCOPED_TRACE(c.floor);
        TestLevel level;
        level.Object(10, 10) = 20;  // facing east, toward the switch
        level.Wall(11, 10) = liftSwitch;
        level.Wall(10, 10) = c.floor;
        Open(level);
        // Demo frames: stand, then press use, then stand for a while.
        ownBuffer = static_cast<uint8_t*>(std::calloc(demoCaptureBytes, 1));
        // A frame is three bytes with the buttons first, so the fourth byte holds the buttons of
        // the second frame.
        std::vector<uint8_t> frames = {0, 0, 0, 1u << BTN_Interact, 0, 0};
        // The thirty spare frames set the two ways of ending apart: running out of demo would give
        // 32 * 4 = 128 tics, while the switch ends the level at 8.
        for (int i = 0; i < 30; ++i) frames.insert(frames.end(), {0, 0, 0});
        const uint32_t length = demoHeaderBytes + static_cast<uint32_t>(frames.size());
        ownBuffer[0] = 0;
        ownBuffer[1] = static_cast<uint8_t>(length & 0xFF);
        ownBuffer[2] = static_cast<uint8_t>(length >> 8);
        std::memcpy(ownBuffer + demoHeaderBytes, frames.data(), frames.size());
        test::InputScript script(3000);
        const Outcome o = Playback();
        EXPECT_EQ(o.playOutcome, c.outcome);
        // The switch turns into the next tile number, 22, which is its thrown state.
        EXPECT_EQ(tileGrid[11][10], liftSwitch + 1);
        EXPECT_EQ(gameProgress.levelTime, 2 * 4);  // ended on the frame of the press
        // The next case writes its own level and allocates its own buffer, so the maps are closed
        // and the block is freed here instead of in TearDown.
        CA_CloseMaps();
        std::free(ownBuffer);
        ownBuffer = nullptr;
    }
}

TEST_F(PlayLoop, SecondGameFaceLooksAroundAfterHalfAMinuteStill) {
    struct Case {
        bool secondGame;
        int frames;
        // Frame 525 brings the count to exactly 2100, which is not yet past the limit. Frame 526
        // passes it and sets the count to 0, and the four frames up to 530 make 16. At 70 tics a
        // second the limit is 30 seconds. The first game never counts.
        int32_t idleAfter;
    };
    // 525 frames of 4 tics reach 2100; the next one passes it and starts over.
    for (Case c : {Case{true, 525, 2100}, Case{true, 530, 16}, Case{false, 530, 0}}) {
        SCOPED_TRACE(testing::Message() << c.secondGame << " " << c.frames);
        SetCurrentVariant(VariantIndex(c.secondGame));
        TestLevel level;
        level.Object(10, 10) = 20;
        Open(level);
        test::InputScript script(3000);
        EXPECT_EQ(PlayStandingDemo(c.frames).playOutcome, 1);
        EXPECT_EQ(idleFaceTics, c.idleAfter);
        CA_CloseMaps();
    }
}

TEST_F(PlayLoop, DebugPacingSlowsFramesButNotGameTime) {
    TestLevel level;
    level.Object(10, 10) = 20;
    Open(level);
    struct Case {
        int32_t singleStep, extra;
    };
    std::vector<uint32_t> elapsed;
    // Demo frames sleep to their own pace; the debug waits come on top.
    for (Case c : {Case{0, 0}, Case{5, 0}, Case{0, 8}}) {
        singleStepDelay = c.singleStep;
        extraFrameDelay = c.extra;
        test::InputScript script(3000);
        PlayStandingDemo(20);
        // Each script starts the virtual clock at 3000 again, so the difference is the time of
        // this run alone.
        elapsed.push_back(virtual_clock::Now() - 3000);
        EXPECT_EQ(gameProgress.levelTime, 20 * 4);
    }
    singleStepDelay = extraFrameDelay = 0;
    // A single-step delay of 5 must add at least 25 ms to each of the 20 frames, 500 ms in all,
    // while the game time checked above stays at 80 tics.
    EXPECT_GE(elapsed[1], elapsed[0] + 20 * 25);
    // One frame fewer than the twenty is asked for, 19 * 64 = 1216 ms, which leaves room for a
    // frame without a full wait.
    EXPECT_GE(elapsed[2], 19u * 64);  // 64 ms a frame, beyond the demo's 57
    EXPECT_GT(elapsed[2], elapsed[0]);
}

TEST_F(PlayLoop, HookReplacesThePlayOfALevel) {
    // The lambda captures nothing, so its counter has to be static. A static keeps its value when
    // the test is repeated in one process, hence the reset that follows.
    static int calls = 0;
    calls = 0;
    SetPlayLevelHook([] {
        ++calls;
        playOutcome = 6;
    });
    playOutcome = 3;
    // No level was opened, so the real loop would have nothing to play; the hook must run in its
    // place, and its outcome 6 must stand.
    PlayLevelLoop();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(playOutcome, 6);
}

TEST_F(PlayLoop, PauseWaitsForAKeyAndIsNotGameTime) {
    struct Case {
        const char* name;
        bool byButton;  // the pause button instead of the Pause key
    };
    for (Case c : {Case{"Pause key", false}, Case{"pause button", true}}) {
        SCOPED_TRACE(c.name);
        test::InputScript script(10000);
        script.Idle(30).ThenTap(SDLK_x);
        IN_ForgetKeys();
        std::memset(buttonsDown, 0, sizeof buttonsDown);
        // The button is set straight in the state that HandleGameKeys reads, while the key goes
        // through the event queue and the pump, which turns it into pauseRequested.
        if (c.byButton) {
            buttonsDown[BTN_Pause] = 1;
        } else {
            test::Push({test::KeyPress(SDLK_PAUSE)});
            IN_PumpEvents();
            ASSERT_TRUE(pauseRequested);
        }
        // Stamped just before the pause. If the wait did not set it again, it would lag behind the
        // clock afterwards, and the next frame would count the pause as play.
        lastTicCount = static_cast<int32_t>(ticClock());
        HandleGameKeys();
        EXPECT_FALSE(pauseRequested);
        EXPECT_TRUE(script.finished());
        // The clock was re-timed after the wait: the next frame is short.
        EXPECT_EQ(lastTicCount, static_cast<int32_t>(ticClock()));
        // Each of the 30 idle sleeps moves the virtual clock by at least 5 ms, so more than 150 ms
        // went by in the pause.
        EXPECT_GT(virtual_clock::Now(), 10000u + 30 * 5);
    }
}

TEST_F(PlayLoop, NothingHappensWhileFadedOutOrInADemo) {
    // Each condition is tried on its own, so either must be enough to keep the keys from being
    // handled.
    for (int which = 0; which < 2; ++which) {
        paletteFadedOut = which == 0;
        playingDemo = which == 1;
        // A pending pause serves as the probe: handling it would clear the flag and wait, so a
        // flag still set and a sleep count of 0 show that nothing was handled.
        pauseRequested = true;
        test::InputScript script(10000);
        HandleGameKeys();
        EXPECT_TRUE(pauseRequested);  // no pause wait happened
        EXPECT_EQ(script.sleepsSoFar(), 0);
    }
    paletteFadedOut = false;
    playingDemo = false;
    pauseRequested = false;
}

TEST_F(PlayLoop, FullSupplyCheat) {
    Game_BeginNew(2, 0);
    gameProgress.score = 5000;
    gameProgress.levelTime = 100;
    test::InputScript script(10000);
    // The cheat shows a message that waits for a key. Without this tap the call would have nothing
    // to end its wait.
    script.Idle(3).ThenTap(SDLK_RETURN);
    // Three presses and no releases, so all three letters are held at once when the keys are
    // looked at.
    test::Push({test::KeyPress(SDLK_s), test::KeyPress(SDLK_u), test::KeyPress(SDLK_p)});
    IN_PumpEvents();
    HandleGameKeys();
    EXPECT_TRUE(script.finished());  // the message waited for a key
    EXPECT_EQ(gameProgress.health, 100);
    EXPECT_EQ(gameProgress.ammo, 99);
    EXPECT_EQ(gameProgress.keys, 3);
    EXPECT_EQ(gameProgress.score, 0);
    // The cheat has a price: the score is wiped, and 42000 tics, ten minutes at 70 a second, are
    // added to the level time.
    EXPECT_EQ(gameProgress.levelTime, 100 + 42000);
    EXPECT_EQ(gameProgress.strongestWeapon, WPN_GatlingGun);
}

TEST_F(PlayLoop, GodModeCombinationOnlyInTheSecondGame) {
    struct Case {
        bool secondGame;
        int32_t before, after;
    };
    // The combination switches between off and on, and both 1 and 2 count as on, so 2 goes to 0
    // and not to 1. In the first game the same keys change nothing.
    for (Case c : {Case{false, 0, 0}, Case{true, 0, 1}, Case{true, 1, 0}, Case{true, 2, 0}}) {
        SCOPED_TRACE(testing::Message() << c.secondGame << " " << c.before);
        SetCurrentVariant(VariantIndex(c.secondGame));
        godMode = c.before;
        test::InputScript script(10000);
        script.Idle(2).ThenTap(SDLK_RETURN);
        IN_ForgetKeys();
        test::Push({test::KeyPress(SDLK_g), test::KeyPress(SDLK_o), test::KeyPress(SDLK_d)});
        IN_PumpEvents();
        HandleGameKeys();
        EXPECT_EQ(godMode, c.after);
        // The keys are forgotten after the message.
        if (c.secondGame) {
            // No release was ever pushed, so without the forgetting the combination would still be
            // held and would switch the mode back in the next frame.
            EXPECT_FALSE(CombinationHeld(godModeCombination));
        }
    }
}

TEST_F(PlayLoop, DebugKeysUnlockOnlyWithTheDebugOption) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        launchOptions.debugMode = debug;
        // Cleared for each case, so that a true afterwards can come from this key combination
        // alone.
        debugKeysEnabled = false;
        test::InputScript script(10000);
        script.Idle(2).ThenTap(SDLK_RETURN);
        IN_ForgetKeys();
        test::Push({test::KeyPress(SDLK_b), test::KeyPress(SDLK_u), test::KeyPress(SDLK_g)});
        IN_PumpEvents();
        HandleGameKeys();
        EXPECT_EQ(debugKeysEnabled, debug);
    }
    debugKeysEnabled = false;
}

// Tab with a letter, struck while the game was busy: one frame saw Tab held
// and took it, the next sees the letter's press with Tab already let go.
TEST_F(PlayLoop, ADebugChordSpreadOverTwoFramesStillActs) {
    // Outcome 1 means the chord acted, 0 that it did not. What counts is whether Tab was down at
    // the moment E was struck, not what is down when the frame looks: in the last case both come
    // in one pump, but Tab's release is before E's press.
    struct Case {
        const char* name;
        std::vector<SDL_Event> first, second;  // what each frame's pump sees
        int outcome;
    } cases[] = {
        {"Tab in one frame, E struck and both let go before the next",
         {test::KeyPress(SDLK_TAB)},
         {test::KeyPress(SDLK_e), test::KeyRelease(SDLK_e), test::KeyRelease(SDLK_TAB)},
         1},
        {"the whole chord between two frames",
         {},
         {test::KeyPress(SDLK_TAB), test::KeyPress(SDLK_e), test::KeyRelease(SDLK_e), test::KeyRelease(SDLK_TAB)},
         1},
        {"Tab let go before E", {test::KeyPress(SDLK_TAB)},
         {test::KeyRelease(SDLK_TAB), test::KeyPress(SDLK_e), test::KeyRelease(SDLK_e)}, 0},
    };
    debugKeysEnabled = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        paletteFadedOut = false;
        playOutcome = 0;
        IN_ForgetKeys();
        // Each pass stands for one frame: pump, handle, then drop the presses. Dropping them keeps
        // a key from acting twice, yet Tab must still count as held in the second frame, as the
        // first case shows.
        for (const auto* events : {&c.first, &c.second}) {
            for (const SDL_Event& e : *events) test::Push({e});
            IN_PumpEvents();
            HandleGameKeys();
            IN_DropPresses();
        }
        EXPECT_EQ(playOutcome, c.outcome);
    }
    debugKeysEnabled = false;
    playOutcome = 0;
}

// What the control panel was opened with, and what it did.
std::vector<int32_t> panelKeys;
enum class PanelDoes { nothing, startsGame, loadsGame };
PanelDoes panelDoes = PanelDoes::nothing;
// Stands in for the menu. It is passed as a plain function, so what it should do and what it was
// called with are kept in the globals above.
void FakePanel(int32_t key) {
    panelKeys.push_back(key);
    if (panelDoes == PanelDoes::startsGame) newGameRequested = true;
    if (panelDoes == PanelDoes::loadsGame) savedGameLoaded = true;
    // Time passes in the menu.
    virtual_clock::Advance(5000);
}

TEST_F(PlayLoop, ControlPanelKeys) {
    // The menu button opens the panel as Escape does. A game loaded from the panel ends the
    // current level with outcome 7, while one merely requested there leaves the outcome at 0.
    struct Case {
        const char* name;
        SDL_Keycode key;  // pressed, or 0 for the menu button
        PanelDoes does;
        int32_t panelKey;  // what the panel is opened with, 0 for not at all
        int outcome;
    };
    const Case cases[] = {
        {"Escape", SDLK_ESCAPE, PanelDoes::nothing, SDLK_ESCAPE, 0},
        {"F1", SDLK_F1, PanelDoes::nothing, SDLK_F1, 0},
        {"F6", SDLK_F6, PanelDoes::startsGame, SDLK_F6, 0},
        {"F7 directly", SDLK_F7, PanelDoes::nothing, SDLK_F7, 0},
        {"F10 directly", SDLK_F10, PanelDoes::nothing, SDLK_F10, 0},
        {"menu button", 0, PanelDoes::nothing, SDLK_ESCAPE, 0},
        {"a game loaded from the panel", SDLK_ESCAPE, PanelDoes::loadsGame, SDLK_ESCAPE, 7},
        {"F11 is no panel key", SDLK_F11, PanelDoes::nothing, 0, 0},
        {"a letter", SDLK_q, PanelDoes::nothing, 0, 0},
    };
    SetControlPanelOpener(FakePanel);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::InputScript script(10000);
        panelKeys.clear();
        panelDoes = c.does;
        // FakePanel sets these flags, and a case must not inherit them from the one before.
        newGameRequested = savedGameLoaded = false;
        paletteFadedOut = false;
        playOutcome = 0;
        IN_ForgetKeys();
        std::memset(buttonsDown, 0, sizeof buttonsDown);
        if (c.key) {
            test::Push({test::KeyPress(c.key)});
            IN_PumpEvents();
        } else {
            buttonsDown[BTN_Menu] = 1;
        }
        // The frame clock is made current first. The panel then uses 5000 ms, 350 tics at 70 a
        // second, so if HandleGameKeys did not set the clock again afterwards, the check below
        // would be off by that much.
        RetimeFrameClock();
        HandleGameKeys();
        if (c.panelKey) {
            ASSERT_EQ(panelKeys.size(), 1u);
            EXPECT_EQ(panelKeys[0], c.panelKey);
            // The menu's time is not game time, and the keys are forgotten.
            EXPECT_EQ(lastTicCount, static_cast<int32_t>(ticClock()));
            EXPECT_EQ(lastKey, 0);
            // The full panel leaves the screen faded out for the next frame
            // to fade in; F7..F10 draw over the play screen.
            const bool direct = c.key >= SDLK_F7 && c.key <= SDLK_F10;
            // F7 to F10 have consecutive key codes in SDL, so a range test picks them out; the
            // menu button's code 0 falls outside and counts as a full panel.
            EXPECT_EQ(paletteFadedOut, !direct);
        } else {
            EXPECT_TRUE(panelKeys.empty());
        }
        EXPECT_EQ(playOutcome, c.outcome);
    }
    // The opener is global and TearDown does not clear it, so it is removed here.
    SetControlPanelOpener(nullptr);
    newGameRequested = savedGameLoaded = false;
    paletteFadedOut = false;
}

// The built-in demos of the free data set play through the play loop to
// their end, the same way each time, and show the game off: on the demo
// difficulty each plays at least 30 seconds without the player dying, takes
// pick-ups and kills an enemy.
// TOLVANE_BOT_TABLE=1 prints what each demo did.
TEST_F(PlayLoop, BuiltInDemosPlayToTheirEnd) {
    for (const char* name : {"hm6", "cvd"}) {
        const std::optional<LayoutInfo> layout = FindLayout(name);
        ASSERT_TRUE(layout);
        test::TempDir data;
        // The writer returns its error as text, and empty means success. The data goes into a
        // directory that lasts for this pass of the loop alone.
        ASSERT_EQ(WriteDataSet(*layout, data.str()), "");
        dataDir = data.str();
        fileExtension = layout->fileExt;
        graphicsExtension = audioExtension = layout->baseExt;
        SetCurrentVariant(layout->variant);
        ApplyVariantSettings(layout->baseExt, layout->fileExt);

        // A real frame: pick-ups are taken, and shots hit, where the view
        // shows them.
        BuildWallPageTables();
        launchOptions.displayWidth = 320;
        launchOptions.displayHeight = 200;
        VL_OpenDisplay();
        const std::string fatal = test::FatalMessageOf([&] {
            PM_LoadPageFile();
            ApplyViewSize(19);
            CA_OpenMaps();
            CA_OpenGraphics();
            for (int demo = 0; demo < builtInDemoCount; ++demo) {
                SCOPED_TRACE(std::string(name) + " demo " + std::to_string(demo));
                CA_LoadGraphic(firstDemoChunk + demo);
                const DemoHeader header = Demo_ParseHeader(graphicsChunks[firstDemoChunk + demo],
                                                           graphicsChunkBytes[firstDemoChunk + demo]);
                // The chunk can go once the header is parsed: what follows uses just the numbers
                // in it, and Demo_RunPlayback is given the demo's index, not its bytes.
                CA_FreeGraphic(firstDemoChunk + demo);
                ASSERT_GT(header.playableEnd, demoHeaderBytes);
                // The bytes between the header and the playable end, divided by the size of a
                // frame; this gives the exact level time expected below.
                const int32_t frames =
                    static_cast<int32_t>((header.playableEnd - demoHeaderBytes) / demoFrameBytes);
                std::vector<std::pair<int32_t, int32_t>> ends;
                for (int run = 0; run < 2; ++run) {
                    // Pick-ups taken: slots whose item goes while the demo
                    // plays (a clip an enemy drops may fill one again).
                    std::vector<bool> lying(staticListSize, false);
                    int taken = 0;
                    test::InputScript script(1000 + 777 * run);
                    // Eight looks at the item list are queued for each demo frame, so that the
                    // looking does not run out before the demo does.
                    for (int32_t k = 0; k < frames * 8; ++k)
                        script.ThenDo([&lying, &taken] {
                            for (int i = 0; i < staticListSize; ++i) {
                                const StaticObj& o = staticList[i];
                                // An item lies in a slot if the slot is in use, below laststatobj,
                                // still has a sprite and is of the kind that can be picked up.
                                const bool now = &o < laststatobj && o.sprite >= 0 && (o.staticFlags & SF_Pickup);
                                // Adds one when an item was there at the last look and is gone
                                // now. The checks on playingDemo and levelTime keep the clearing
                                // and refilling of the list between levels from counting as
                                // pick-ups.
                                taken += playingDemo && gameProgress.levelTime > 0 && lying[static_cast<size_t>(i)] && !now;
                                lying[static_cast<size_t>(i)] = now;
                            }
                        });
                    const int outcome = Demo_RunPlayback(demo);
                    EXPECT_EQ(outcome, 1) << "after " << gameProgress.levelTime / 70.0 << " s";
                    // Equal to the full length, so the demo neither stopped early through a death
                    // or a key nor ran on. The next check asks for 30 * 70 = 2100 tics, half a
                    // minute.
                    EXPECT_EQ(gameProgress.levelTime, frames * 4);
                    EXPECT_GE(gameProgress.levelTime, 30 * 70);
                    EXPECT_FALSE(playingDemo);
                    EXPECT_GE(taken, 1) << "pick-ups taken";
                    EXPECT_GE(gameProgress.enemiesKilled, 1);
                    // Printed for the first run alone, since the second must be identical.
                    if (run == 0 && std::getenv("TOLVANE_BOT_TABLE"))
                        std::printf("demo %s %d: %.1f s, outcome %d, %d pick-ups, %d kills, health %d, "
                                    "ends at %d,%d\n",
                                    name, demo, gameProgress.levelTime / 70.0, outcome, taken,
                                    gameProgress.enemiesKilled, gameProgress.health, playerActor->cellX,
                                    playerActor->cellY);
                    // Each run adds two pairs, the player's position and then time with outcome.
                    // Entries 0 and 1 are the first run and 2 and 3 the second, which is how they
                    // are compared below.
                    ends.emplace_back(playerActor->posX, playerActor->posY);
                    ends.emplace_back(gameProgress.levelTime, outcome);
                }
                EXPECT_EQ(ends[0], ends[2]);
                EXPECT_EQ(ends[1], ends[3]);
            }
        });
        // A fatal error in loading or playing ends up in this string, so it fails the test with
        // its own message instead of ending the program.
        EXPECT_EQ(fatal, "<none>");
        // Graphics, pages and display are closed before the next data set is written, since that
        // one brings its own files, extensions and variant.
        CA_Shutdown();
        PM_ReleasePageFile();
        VL_CloseDisplay();
    }
}

}  // namespace
