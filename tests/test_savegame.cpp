// Saved games: the checksum, the layout round trip, a loaded game that
// plays on exactly as the game that was never saved, damage inside and
// outside the checked blocks, cut and out-of-range files, editions that
// share their tables, and the area of a moved wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "actors/actors.h"
#include "doors/doors.h"
#include "enemies/kind_states.h"
#include "enemies/state_table.h"
#include "hm_game/hm_game.h"
#include "paths/paths.h"
#include "player/player.h"
#include "playloop/playloop.h"
#include "savegame/savegame.h"
#include "actors/routines.h"
#include "support/maps_levels.h"
#include "support/saved_state.h"
#include "support/saved_variant.h"
#include "support/test_level.h"
#include "support/test_support.h"
#include "text/text.h"
#include "variants/variants.h"
#include "view3d/view3d.h"
#include "zu_ca/ca_maps.h"
#include "zu_ca/ca_maps_writer.h"

namespace {

// Filled through the saveNotice hook, one entry for each message. Many tests require exactly one
// entry or none, so a loop that loads several files has to clear the list between cases.
std::vector<std::string> notices;
void RecordNotice(const char* text) { notices.emplace_back(text); }

// Everything the saved game keeps, with pointers turned into list
// positions and table indexes so that two runs compare.
struct World {
    // One flat run of bytes in the fixed order Snapshot writes them. Its length grows with the
    // number of actors and of statics in use, so two worlds with different counts never compare
    // equal.
    std::vector<uint8_t> bytes;
    bool operator==(const World&) const = default;
};

// Where two snapshots first differ, for the failure message.
std::string FirstDifference(const World& a, const World& b) {
    // Only the common length is compared byte by byte. The sizes are reported only when one
    // snapshot is a prefix of the other, so an extra actor normally shows up first as a differing
    // byte.
    const size_t n = std::min(a.bytes.size(), b.bytes.size());
    for (size_t i = 0; i < n; ++i)
        if (a.bytes[i] != b.bytes[i]) return "first difference at byte " + std::to_string(i);
    if (a.bytes.size() != b.bytes.size())
        return "sizes " + std::to_string(a.bytes.size()) + " and " + std::to_string(b.bytes.size());
    return "equal";
}

// Counts from the player, who is position 0. A null pointer gives -1, and a pointer that is not in
// the list gives -2, so the two cases stay apart in a snapshot.
int ListPosition(const ActorObj* actor) {
    int i = 0;
    for (const ActorObj* a = playerActor; a; a = a->nextActor, ++i)
        if (a == actor) return i;
    return actor ? -2 : -1;
}

// Appends the object's memory as it stands, padding included. Pass plain numbers or arrays of
// them: a pointer or a padded struct could differ between two equal worlds.
template <typename T>
void Put(std::vector<uint8_t>& out, const T& v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof v);
}

World Snapshot() {
    World w;
    auto& o = w.bytes;
    const GameProgress& g = gameProgress;
    // Every value is widened to 32 bits before it is stored, so the snapshot does not depend on
    // the width of the fields. The braces make the compiler reject a conversion that could lose
    // bits.
    for (int32_t v : {int32_t{g.difficulty}, int32_t{g.levelIndex}, g.scoreAtLevelStart, g.score,
                      g.extraLifeScore, int32_t{g.lives}, int32_t{g.health}, int32_t{g.ammo},
                      int32_t{g.keys}, g.strongestWeapon, g.weaponInHand, g.selectedWeapon,
                      int32_t{g.facePose}, int32_t{g.attackPhase}, int32_t{g.attackTimer},
                      int32_t{g.weaponPose}, int32_t{g.episode}, int32_t{g.secretsFound},
                      int32_t{g.treasureFound}, int32_t{g.enemiesKilled},
                      int32_t{g.secretsOnLevel}, int32_t{g.treasureOnLevel},
                      int32_t{g.enemiesOnLevel}, g.levelTime, g.deathSourceX, g.deathSourceY,
                      int32_t{g.victoryRunning}})
        Put(o, v);
    Put(o, tileGrid);
    for (auto& row : occupantGrid)
        for (uintptr_t cell : row) {
            // A cell holds either an actor or a plain number. Actors are stored as 1000 plus their
            // list position, so the player gives 1000 and the next actor 1001. The raw pointer
            // would change whenever a load allocates actors elsewhere.
            const ActorObj* a = ActorInCell(cell);
            Put(o, a ? int64_t{1000 + ListPosition(a)} : static_cast<int64_t>(cell));
        }
    Put(o, areaLinks);
    for (bool b : playerAreas) Put(o, uint8_t{b});
    for (const ActorObj* a = playerActor; a; a = a->nextActor) {
        ActorObj copy = *a;
        copy.nextActor = copy.prevActor = nullptr;
        copy.curState = nullptr;
        // The state is a pointer into the state table, so its index is stored instead. The fields
        // that follow are written one by one, which keeps the list pointers and any padding out of
        // the snapshot.
        Put(o, StateIndexOf(a->curState));
        for (int32_t v : {copy.alwaysActive, int32_t{copy.ticsLeft}, int32_t{copy.kind},
                          static_cast<int32_t>(copy.actorFlags), copy.stepLeft,
                          int32_t{copy.heading}, copy.posX, copy.posY, int32_t{copy.cellX},
                          int32_t{copy.cellY}, int32_t{copy.areaId}, int32_t{copy.facing},
                          int32_t{copy.health}, copy.pace, int32_t{copy.scratch},
                          int32_t{copy.reactTics}, int32_t{copy.outOfSight}})
            Put(o, v);
    }
    Put(o, laststatobj - staticList);
    // Slots past the end index mean nothing.
    for (const StaticObj* sp = staticList; sp < laststatobj; ++sp) {
        const StaticObj& s = *sp;
        Put(o, s.cellX);
        Put(o, s.cellY);
        Put(o, s.sprite);
        // The pointer into the grid of seen tiles becomes an offset from its first cell, with -1
        // for a static that has none.
        Put(o, s.seenCell ? s.seenCell - &seenTiles[0][0] : -1);
        Put(o, s.staticFlags);
        Put(o, s.itemKind);
    }
    Put(o, doorOpenness);
    // Every slot of the door list is compared, not just the first doorCount, so a load must also
    // leave the unused slots as they were.
    for (const DoorObj& d : doorList) {
        Put(o, d.doorX);
        Put(o, d.doorY);
        Put(o, d.vertical);
        Put(o, d.lockKind);
        Put(o, d.doorAction);
        Put(o, d.openTics);
    }
    for (int v : {int{pushTics}, int{pushTile}, int{pushX}, int{pushY}, int{pushDir},
                  int{pushOffset}})
        Put(o, v);
    return w;
}

// One frame of play with the given controls, as the play loop runs it
// without drawing.
void PlayFrame(uint8_t buttons, int8_t turn, int8_t move, int32_t tics = 4) {
    // The order matters. The old buttons move to buttonsHeld before the new ones are set, doors
    // and the sliding wall advance before the actors, and the actors run in list order with the
    // player first. Turn and move are scaled by the tics, so a move of -30 over 4 tics becomes
    // -120.
    frameTics = tics;
    std::memcpy(buttonsHeld, buttonsDown, sizeof buttonsDown);
    std::memset(buttonsDown, 0, sizeof buttonsDown);
    // Bit i of the mask becomes button i, so a mask of 9 presses buttons 0 and 3.
    for (int i = 0; i < demoButtonCount; ++i) buttonsDown[i] = (buttons >> i) & 1;
    turnInput = turn * tics;
    moveInput = move * tics;
    playerMadeNoise = 0;
    AdvanceDoors();
    AdvancePushBlock();
    for (actorCursor = playerActor; actorCursor; actorCursor = actorCursor->nextActor)
        RunActor(actorCursor);
    gameProgress.levelTime += tics;
}

// A scripted walk: forward and turning, firing and using now and then.
void PlayScript(int from, int frames) {
    // The controls depend on nothing but the frame number, so a script cut in two at a save gives
    // the same input as one run straight through. Frame 77 divides by 7 and by 11, giving buttons
    // 9; 77 / 20 is 3, which picks turn 6; and 77 % 5 is 2, so the move is -30.
    for (int f = from; f < from + frames; ++f) {
        const uint8_t buttons = static_cast<uint8_t>((f % 7 == 0 ? 1 : 0) | (f % 11 == 0 ? 8 : 0));
        const auto turn = static_cast<int8_t>((f / 20) % 3 == 0 ? 6 : ((f / 20) % 3 == 1 ? -4 : 0));
        PlayFrame(buttons, turn, static_cast<int8_t>(f % 5 == 0 ? 0 : -30));
    }
}

// The values of the running frame that the file does not hold.
struct FrameValues {
    // Position in the random sequence. Without it the continued game would draw other numbers and
    // drift away from the game it is compared with.
    int random;
    int32_t thrust;
    int16_t turn;
    int32_t face, grin;
    int32_t damage, bonus;
    uint8_t held[buttonCount];
    uint8_t down[buttonCount];
    int32_t fineX, fineY;
    // Call this at the moment of the save, before any further frame runs. The values in braces
    // follow the order of the fields, and the two button arrays start empty and are copied in
    // afterwards.
    static FrameValues Take() {
        FrameValues v{randomIndex, thrustTotal, turnRemainder, faceTics, grinTics,
                      damageFlashTics, bonusFlashTics, {}, {}, playerFineX, playerFineY};
        std::memcpy(v.held, buttonsHeld, sizeof v.held);
        std::memcpy(v.down, buttonsDown, sizeof v.down);
        return v;
    }
    // Belongs after the load, because starting a game, building a level or loading in between may
    // change these globals.
    void Restore() const {
        randomIndex = random;
        thrustTotal = thrust;
        turnRemainder = turn;
        faceTics = face;
        grinTics = grin;
        damageFlashTics = damage;
        bonusFlashTics = bonus;
        std::memcpy(buttonsHeld, held, sizeof held);
        std::memcpy(buttonsDown, down, sizeof down);
    }
};

// Fixture that points the game's data directory at a temporary directory and catches its notices.
// The saved games themselves stay in memory as byte vectors; only the map archive is written to
// disk.
class SaveGame : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = dir.str();
        fileExtension = "tst";
        savedGameLoaded = playingDemo = recordingDemo = false;
        notices.clear();
        saveNotice = RecordNotice;
        RestoreStateTable();
    }
    // Several tests close the maps themselves at the end of each pass, so this close can come when
    // no archive is open.
    void TearDown() override {
        saveNotice = nullptr;
        CA_CloseMaps();
        savedGameLoaded = false;
    }

    // Writes the level as every map of the archive, opens it and starts a
    // game on map `level`.
    void Start(const test::TestLevel& level, int variant = 0, int levelIndex = 0) {
        // The variant is chosen before the archive is written and opened. The level index is set
        // after Game_BeginNew and before Level_Build, because the build works from the current
        // game progress.
        SetCurrentVariant(variant);
        // A failed ASSERT here leaves only Start, not the test that called it, so later failures
        // in the same test may just follow from this one.
        ASSERT_TRUE(test::WriteLevels(dir.str(), level, 10));
        CA_OpenMaps();
        Game_BeginNew(2, 0);
        newGameRequested = false;
        gameProgress.levelIndex = static_cast<int16_t>(levelIndex);
        // Seeding before the build gives each run the same random sequence, which the tests that
        // compare two runs rely on.
        US_SeedRandom(false);
        Level_Build();
        // Buttons, thrust and turn remainder are globals that outlive a test, so they are cleared
        // here to keep one test's last frame out of the next one's first.
        std::memset(buttonsDown, 0, sizeof buttonsDown);
        std::memset(buttonsHeld, 0, sizeof buttonsHeld);
        thrustTotal = 0;
        turnRemainder = 0;
        // Some tests switch this on and leave it on, so each start turns it off again. A test that
        // wants it must set it after Start.
        godMode = 0;
    }

    // Two rooms joined by doors, items and props about, soldiers standing
    // and patrolling, and the player in the first room.
    static test::TestLevel BusyLevel(uint32_t seed) {
        // The generator is seeded only from the argument, so the same seed gives the same level
        // each time. The edition test depends on that when it builds the level twice.
        test::TestLevel level;
        std::mt19937 rng(seed);
        // Column 32 splits the map in two, and the tiles to its right get an area number of their
        // own. The doors set into this column at rows 10, 30 and 50 are the openings between the
        // rooms.
        for (int y = 1; y < 63; ++y) level.Wall(32, y) = test::levelWall;
        for (int y = 1; y < 63; ++y)
            for (int x = 33; x < 63; ++x) level.Wall(x, y) = test::levelArea0 + 1;
        for (int y : {10, 30, 50}) level.Wall(32, y) = static_cast<uint16_t>(90 + 2 * (rng() % 2 == 0));
        for (int i = 0; i < 12; ++i) {
            const int x = 2 + static_cast<int>(rng() % 28), y = 2 + static_cast<int>(rng() % 60);
            // The player's start at (16, 32) is kept free of walls. The same cell is passed over
            // when the items are placed.
            if (x != 16 || y != 32) level.Wall(x, y) = static_cast<uint16_t>(1 + rng() % 8);
        }
        for (int i = 0; i < 30; ++i) {
            const int x = 2 + static_cast<int>(rng() % 60), y = 2 + static_cast<int>(rng() % 60);
            // Codes below 107 include the random walls 1 to 8 and the doors 90 and 92, so nothing
            // is put on those tiles. Skipped tiles and tiles drawn twice mean that 30 is the upper
            // limit of objects placed here, not the exact count.
            if (level.Wall(x, y) < 107 || (x == 16 && y == 32)) continue;
            static constexpr uint16_t codes[] = {24, 26, 29, 30, 36, 47, 49, 52, 108, 112, 117, 121, 127, 131, 138};
            level.Object(x, y) = codes[rng() % std::size(codes)];
        }
        // These two are written after the random objects, so the soldier at (24, 32) replaces
        // whatever was drawn for that cell.
        level.Object(16, 32) = 20;  // the player, facing east
        level.Object(24, 32) = 110;  // a soldier ahead of him
        return level;
    }

    // Uses EXPECT because a fatal ASSERT cannot return from a function that has a result. After a
    // failed write the caller still receives whatever bytes were produced.
    static std::vector<uint8_t> Save() {
        std::vector<uint8_t> out;
        EXPECT_TRUE(Save_WriteGame(out, 0, 0));
        return out;
    }

    // Raises savedGameLoaded for the read and lowers it afterwards whatever the outcome. A test
    // that wants to see the reader clear the flag on failure has to call Save_ReadGame itself.
    static bool Load(const std::vector<uint8_t>& file) {
        savedGameLoaded = true;
        const bool ok = Save_ReadGame({file.data(), file.size()}, 0, 0);
        savedGameLoaded = false;
        return ok;
    }

    // The members are destroyed in reverse order, so the saved globals are put back before the
    // temporary directory they pointed to goes away.
    test::TempDir dir;
    test::SavedState<std::string, std::string> saved{dataDir, fileExtension};
    test::SavedVariant savedVariant;
};

// Offsets of the blocks for the first game.
constexpr size_t tallyAt = 71;
// Each offset is the previous one plus the length of the block before it. The tiles take 64 * 64
// single bytes and the occupants two bytes a cell, which puts the tiles at 199, the occupants at
// 4295 and the areas at 12487.
constexpr size_t tilesAt = tallyAt + 128;
constexpr size_t occupantsAt = tilesAt + 4096;
constexpr size_t areasAt = occupantsAt + 8192;
// The area links fill 37 * 37 = 1369 bytes and 37 more follow them, so the first actor record, the
// player's, begins at 13893.
constexpr size_t actorsAt = areasAt + 1369 + 37;

// Steps over the 85-byte actor records until it has passed the closing one, which begins with four
// 0xFF bytes. A player and two others take three records plus the closing one, so the result is
// 13893 + 340 = 14233. If the closing record is missing, the walk stops when fewer than 85 bytes
// are left.
size_t StaticsAt(const std::vector<uint8_t>& file) {
    size_t at = actorsAt;
    while (at + 85 <= file.size()) {
        const bool end = file[at] == 0xFF && file[at + 1] == 0xFF && file[at + 2] == 0xFF &&
                         file[at + 3] == 0xFF;
        at += 85;
        if (end) break;
    }
    return at;  // the static-list index
}

TEST(SaveChecksum, SumsTheXorOfNeighbouringBytes) {
    struct Case {
        std::vector<uint8_t> bytes;
        uint32_t sum;
    };
    // For 1, 2, 3 the neighbours give 1 ^ 2 = 3 and 2 ^ 3 = 1, together 4. An empty run and a
    // single byte have no neighbouring pair, so both sum to 0. The last case gives 255 twice, 510,
    // which shows that the sum is not cut to a byte.
    const Case cases[] = {{{1, 2, 3}, 4}, {{}, 0}, {{0xAB}, 0}, {{0xFF, 0x00}, 255},
                          {{7, 7, 7, 7}, 0}, {{0x0F, 0xF0, 0x0F}, 510}};
    for (const Case& c : cases) EXPECT_EQ(Save_Checksum(c.bytes.data(), c.bytes.size()), c.sum);
}

TEST_F(SaveGame, FileHasTheLayoutsBlocksAndLengths) {
    Start(BusyLevel(3));
    PlayScript(0, 30);
    const std::vector<uint8_t> file = Save();
    const size_t statics = StaticsAt(file);
    // The closing record is one of those StaticsAt passes, so it is taken off to get the number of
    // actors.
    const size_t actors = (statics - actorsAt) / 85 - 1;
    EXPECT_EQ(actors, static_cast<size_t>(actorCount));
    // After the actors the length is fixed at 7588 bytes, because all 400 static slots are written
    // however many are in use. The 10 bytes are the moving wall's values, and the last four hold
    // the music position.
    EXPECT_EQ(file.size(), statics + 2 + 17 * 400 + 128 + 640 + 10 + 4 + 4);
    // Progress as its packed record; the difficulty and the health.
    EXPECT_EQ(file[0], 2);
    // Numbers of two bytes are stored low byte first.
    EXPECT_EQ(file[18] | (file[19] << 8), gameProgress.health);
    // The grid in memory order, x outer.
    EXPECT_EQ(file[tilesAt + 5 * 64 + 9], tileGrid[5][9]);
    // The static-list end index.
    EXPECT_EQ(file[statics] | (file[statics + 1] << 8), laststatobj - staticList);
}

TEST_F(SaveGame, LoadedGameHasTheSavedWorld) {
    Start(BusyLevel(5));
    PlayScript(0, 120);
    const World before = Snapshot();
    const std::vector<uint8_t> file = Save();

    // Another game on another map in between.
    Game_BeginNew(0, 0);
    gameProgress.levelIndex = 3;
    Level_Build();
    // Makes sure the game in between really differs. Otherwise a load that did nothing would pass
    // the comparison below.
    ASSERT_FALSE(Snapshot() == before);

    ASSERT_TRUE(Load(file));
    EXPECT_TRUE(Snapshot() == before) << FirstDifference(Snapshot(), before);
    EXPECT_TRUE(notices.empty());
}

TEST_F(SaveGame, LoadedGamePlaysOnLikeTheGameNeverSaved) {
    for (uint32_t seed : {7u, 11u, 23u}) {
        SCOPED_TRACE(seed);
        Start(BusyLevel(seed));
        godMode = 1;  // the player lives through the fight and shoots back
        gameProgress.ammo = 99;
        gameProgress.strongestWeapon = gameProgress.selectedWeapon = gameProgress.weaponInHand = 2;
        PlayScript(0, 150);
        const std::vector<uint8_t> file = Save();
        // Taken together with the save, before play goes on, so that the loaded game can resume
        // with the same random position, thrust and buttons.
        const FrameValues frame = FrameValues::Take();
        const World atSave = Snapshot();
        PlayScript(150, 300);
        const World played = Snapshot();
        // The game has moved on: enemies have woken and fought.
        ASSERT_FALSE(played == atSave);
        // The count of woken enemies and the spent ammunition show that the stretch being compared
        // holds a real fight. In a quiet level the final comparison would prove little.
        int awake = 0;
        for (const ActorObj* a = playerActor->nextActor; a; a = a->nextActor)
            awake += (a->actorFlags & AF_Attacking) != 0;
        EXPECT_GT(awake, 0);
        EXPECT_LT(gameProgress.ammo, 99);

        // Begins with another difficulty and builds the level afresh, so the comparison holds only
        // if the load brings the saved values back.
        Game_BeginNew(1, 0);
        Level_Build();
        ASSERT_TRUE(Load(file));
        frame.Restore();
        PlayScript(150, 300);
        EXPECT_TRUE(Snapshot() == played) << FirstDifference(Snapshot(), played);
        CA_CloseMaps();
    }
}

TEST_F(SaveGame, DamagedCheckedBlockCostsThePenaltyButLoads) {
    Start(BusyLevel(9));
    // Each value is set away from what the penalty leaves behind, so every check below can tell a
    // reduced value from one that was left alone.
    gameProgress.score = 12345;
    gameProgress.lives = 5;
    gameProgress.ammo = 50;
    gameProgress.strongestWeapon = gameProgress.weaponInHand = gameProgress.selectedWeapon = 3;
    std::vector<uint8_t> file = Save();
    // Flipping the lowest bit changes the XOR with each of the two neighbours by one. If the
    // neighbours' own lowest bits differ, the two changes cancel and the sum stays the same, so
    // another byte chosen here needs neighbours that agree in that bit.
    file[tilesAt + 64 * 10 + 10] ^= 0x01;  // a tile byte (still open or a wall)

    ASSERT_TRUE(Load(file));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], saveCorruptedMessage);
    const GameProgress& g = gameProgress;
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(g.scoreAtLevelStart, 0);
    EXPECT_EQ(g.lives, 1);
    EXPECT_EQ(g.ammo, 8);
    EXPECT_EQ(g.strongestWeapon, 1);
    EXPECT_EQ(g.weaponInHand, 1);
    EXPECT_EQ(g.selectedWeapon, 1);
}

TEST_F(SaveGame, DamageOutsideTheCheckedBlocksGoesUnnoticed) {
    Start(BusyLevel(9));
    gameProgress.score = 777;
    std::vector<uint8_t> file = Save();
    const int16_t health = playerActor->health;
    // Offset 57 of an actor record is the low byte of its health, so a health of 100 comes back as
    // 116. The load is expected to keep the changed number and give no notice.
    file[actorsAt + 57] ^= 0x10;      // the player's record
    file[areasAt + 3] ^= 0x01;        // an area link
    file[file.size() - 1] ^= 0x01;    // the music position
    ASSERT_TRUE(Load(file));
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(gameProgress.score, 777);
    EXPECT_EQ(playerActor->health, static_cast<int16_t>(health ^ 0x10));
}

TEST_F(SaveGame, CutFileLoadsNothing) {
    Start(BusyLevel(13));
    PlayScript(0, 40);
    const std::vector<uint8_t> file = Save();
    const size_t statics = StaticsAt(file);
    const World running = Snapshot();
    // The cuts fall inside different blocks: 70 is one byte short of the 71 that come before the
    // tallies, occupantsAt + 1 splits a two-byte cell, and size - 9 loses the last byte of the
    // moving wall's values. The last cut takes one byte of the music position.
    for (size_t cut : {size_t{0}, size_t{1}, size_t{70}, tilesAt + 100, occupantsAt + 1,
                       actorsAt + 40, statics, statics + 2 + 17 * 200 + 5, statics + 2 + 17 * 399,
                       file.size() - 9, file.size() - 1}) {
        SCOPED_TRACE(cut);
        notices.clear();
        std::vector<uint8_t> part(file.begin(), file.begin() + static_cast<ptrdiff_t>(cut));
        // Calls the reader directly rather than through Load, which would lower the flag itself
        // and hide whether the reader did.
        savedGameLoaded = true;
        EXPECT_FALSE(Save_ReadGame({part.data(), part.size()}, 0, 0));
        EXPECT_FALSE(savedGameLoaded);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0], saveUnsupportedMessage);
        // The running game must be unchanged after every cut, including those near the end of the
        // file, so the reader may not alter the world before it knows the file is complete.
        EXPECT_TRUE(Snapshot() == running);
    }
}

TEST_F(SaveGame, NumbersOutsideTheTablesAndTheWorldAreRefused) {
    Start(BusyLevel(17));
    PlayScript(0, 20);
    const std::vector<uint8_t> file = Save();
    const size_t statics = StaticsAt(file);
    const size_t firstStatic = statics + 2;
    const size_t doors = firstStatic + 17 * 400 + 128;
    // The cases below change the first static and the record after the player's, so the level must
    // hold at least one static and a second actor.
    ASSERT_GT(laststatobj - staticList, 0);
    ASSERT_GT(actorCount, 1);
    const auto word = [](std::vector<uint8_t>& f, size_t at, uint16_t v) {
        f[at] = static_cast<uint8_t>(v);
        f[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    using Bytes = std::vector<uint8_t>;
    // One way to damage a good file. The function receives the offset of the static-list index and
    // the offset of the first door; blocks before the actors have fixed offsets and need no
    // argument.
    struct Damage {
        const char* what;
        std::function<void(Bytes&, size_t statics, size_t doors)> apply;
    };
    // The moving-wall values start after the doors: tics, tile, x, y,
    // direction, offset.
    const auto wall = [](Bytes& f, size_t d, int tics, int x, int y, int dir) {
        // Door records take 640 bytes, so the wall's values start right behind them. Tics, x and y
        // are two bytes each, while tile and direction are one. The offset that comes last keeps
        // the value it was saved with.
        const size_t at = d + 640;
        f[at] = static_cast<uint8_t>(tics), f[at + 1] = static_cast<uint8_t>(tics >> 8);
        f[at + 2] = 5;
        f[at + 3] = static_cast<uint8_t>(x), f[at + 4] = 0;
        f[at + 5] = static_cast<uint8_t>(y), f[at + 6] = 0;
        f[at + 7] = static_cast<uint8_t>(dir);
    };
    // Writes 64, the mark of a tile a moving wall covers, into the tile block. Cases mark just the
    // tiles they need, so that a single rule is left broken.
    const auto markMoving = [](Bytes& f, int x, int y) { f[tilesAt + static_cast<size_t>(x * 64 + y)] = 64; };
    // The number the file uses for this state, which is looked up because it is not the index in
    // the running game's own table.
    const int64_t houndChase = LayoutLookup(CurrentVariant().stateToSaved, ST_HoundChase1);
    const Damage cases[] = {
        {"player state past the table",
         [](std::vector<uint8_t>& f, size_t, size_t) { f[actorsAt + 10] = 0x40, f[actorsAt + 11] = 0x01; }},
        {"actor state -1",
         [](std::vector<uint8_t>& f, size_t, size_t) {
             // The state number takes eight bytes from offset 10 of the record, so all of them
             // must be 0xFF to make -1. Adding 85 skips the player's record.
             for (int i = 0; i < 8; ++i) f[actorsAt + 85 + 10 + i] = 0xFF;
         }},
        {"actor cell off the map", [](std::vector<uint8_t>& f, size_t, size_t) { f[actorsAt + 85 + 38] = 64; }},
        {"actor pace beyond a tile a tic",
         [](std::vector<uint8_t>& f, size_t, size_t) { f[actorsAt + 85 + 62] = 0x41; }},
        {"actor kind", [](std::vector<uint8_t>& f, size_t, size_t) { f[actorsAt + 85 + 6] = 200; }},
        {"player in an enemy's state",
         [](std::vector<uint8_t>& f, size_t, size_t) { f[actorsAt + 10] = 20, f[actorsAt + 11] = 0; }},
        {"enemy in the player's state",
         [](std::vector<uint8_t>& f, size_t, size_t) {
             for (int i = 0; i < 8; ++i) f[actorsAt + 85 + 10 + i] = i == 0 ? 1 : 0;
         }},
        {"watching actors marked as alerted",
         [](std::vector<uint8_t>& f, size_t s, size_t) {
             // The condition stops before the closing record, which begins 85 bytes ahead of the
             // statics, so only real actors get the flag. An actor still watching for the player
             // may not carry it.
             for (size_t at = actorsAt + 85; at + 85 < s; at += 85) f[at + 18] |= AF_Attacking;
         }},
        {"static sprite past the table",
         [](std::vector<uint8_t>& f, size_t s, size_t) { f[s + 2 + 2] = 0xF0, f[s + 2 + 3] = 0x01; }},
        {"static end past the list",
         [](std::vector<uint8_t>& f, size_t s, size_t) { f[s] = 0x91, f[s + 1] = 0x01; }},
        {"static cell off the map", [](std::vector<uint8_t>& f, size_t s, size_t) { f[s + 2] = 200; }},
        {"door off the map", [](std::vector<uint8_t>& f, size_t, size_t d) { f[d] = 64; }},
        {"door action", [](std::vector<uint8_t>& f, size_t, size_t d) { f[d + 4] = 9; }},
        {"tile of a door past the list", [](std::vector<uint8_t>& f, size_t, size_t) { f[tilesAt + 200] = 0xC5; }},
        {"occupant actor past the list",
         [](std::vector<uint8_t>& f, size_t, size_t) { f[occupantsAt + 400] = 0x95, f[occupantsAt + 401] = 0x80; }},
        {"occupant that is neither", [](std::vector<uint8_t>& f, size_t, size_t) { f[occupantsAt + 401] = 0x12; }},
        {"difficulty", [](std::vector<uint8_t>& f, size_t, size_t) { f[0] = 9; }},
        {"map past the archive", [](std::vector<uint8_t>& f, size_t, size_t) { f[2] = 9, f[44] = 5; }},
        {"map the archive lacks", [](std::vector<uint8_t>& f, size_t, size_t) { f[44] = 2; }},
        {"weapon", [](std::vector<uint8_t>& f, size_t, size_t) { f[28] = 7; }},
        {"push wall off the map",
         [](std::vector<uint8_t>& f, size_t, size_t d) { f[d + 640 + 3] = 70; }},
        // One bit: a save made while no wall moved now has one moving from
        // the corner of the map towards its north edge.
        {"moving wall's tics while no wall moves", [](Bytes& f, size_t, size_t d) { f[d + 640] ^= 64; }},
        {"moving wall with two tiles behind it",
         [&](Bytes& f, size_t, size_t d) {
             wall(f, d, 256, 10, 10, 1);
             markMoving(f, 10, 10), markMoving(f, 11, 10);
         }},
        {"moving wall heading off the map",
         [&](Bytes& f, size_t, size_t d) {
             // Column 63 is the last one, so a wall moving in direction 1 would next enter column
             // 64.
             wall(f, d, 20, 63, 10, 1);
             markMoving(f, 63, 10);
         }},
        {"moving wall over tiles not marked as moving", [&](Bytes& f, size_t, size_t d) { wall(f, d, 20, 10, 10, 1); }},
        {"moving wall into a tile not marked",
         [&](Bytes& f, size_t, size_t d) {
             wall(f, d, 150, 10, 10, 2);
             markMoving(f, 10, 10);
         }},
        {"moving wall of the moving-block code",
         [&](Bytes& f, size_t, size_t d) {
             // Both tiles under the wall are marked as they should be, which leaves the wall's own
             // tile number as the only wrong value.
             wall(f, d, 20, 10, 10, 1);
             f[d + 640 + 2] = 64;
             markMoving(f, 10, 10), markMoving(f, 11, 10);
         }},
        {"player's time left -1", [](Bytes& f, size_t, size_t) { f[actorsAt + 4] = f[actorsAt + 5] = 0xFF; }},
        {"player's time left in a state without time", [](Bytes& f, size_t, size_t) { f[actorsAt + 4] = 3; }},
        {"enemy's time left negative", [](Bytes& f, size_t, size_t) { f[actorsAt + 85 + 5] |= 0x80; }},
        {"a rifleman in a hound's state",
         [&](Bytes& f, size_t, size_t) {
             // Kind and state are each valid by themselves; it is the pairing that has to be
             // refused.
             f[actorsAt + 85 + 6] = AK_Rifleman;
             for (int i = 0; i < 8; ++i)
                 f[actorsAt + 85 + 10 + static_cast<size_t>(i)] = static_cast<uint8_t>(houndChase >> (8 * i));
         }},
        {"a second player", [](Bytes& f, size_t, size_t) { f[actorsAt + 85 + 6] = AK_Player; }},
    };
    (void)word;
    const World running = Snapshot();
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        notices.clear();
        std::vector<uint8_t> damaged = file;
        c.apply(damaged, statics, doors);
        EXPECT_FALSE(Load(damaged));
        // Some cases also change the tile block, which the checksum covers. Even so the one notice
        // must be that the file is unsupported, so a bad number outweighs the penalty for a wrong
        // sum.
        EXPECT_EQ(notices, std::vector<std::string>{saveUnsupportedMessage});
        EXPECT_TRUE(Snapshot() == running);
        if (!(Snapshot() == running)) Level_Build();  // the next case starts from the running game
    }
}

// Saves taken on every frame of a fight while a wall slides and doors open
// and close, in both games: each loads without a word and plays on.
TEST_F(SaveGame, EveryMomentOfARealGameLoads) {
    for (int variant : {0, 4}) {
        SCOPED_TRACE(variant);
        test::TestLevel level = BusyLevel(29);
        // Clears a patch of 7 by 5 tiles around the sliding wall, because a random wall or object
        // in its path could stop it.
        for (int y = 38; y <= 42; ++y)
            for (int x = 12; x <= 18; ++x) {
                level.Wall(x, y) = test::levelArea0;
                level.Object(x, y) = 0;
            }
        level.Wall(14, 40) = 5;
        level.Object(14, 40) = pushWallMarker;
        Start(level, variant);
        godMode = 1;
        gameProgress.ammo = 99;
        gameProgress.keys = 0xF;
        gameProgress.strongestWeapon = gameProgress.selectedWeapon = gameProgress.weaponInHand = 2;
        ASSERT_GT(doorCount, 0);

        std::vector<std::vector<uint8_t>> saves;
        bool wallMoving = false, doorOpening = false, doorClosing = false;
        std::set<int> states;
        for (int f = 0; f < 400; ++f) {
            if (f == 3) StartPushBlock(14, 40, 1);
            // Uses every door at frames 1, 61, 121 and so on, so that the saves catch doors both
            // opening and closing.
            if (f % 60 == 1)
                for (int d = 0; d < doorCount; ++d) UseDoor(d);
            PlayScript(f, 1);
            // Each save is taken after its frame has run, and all are kept until the fight is
            // over. Loading one during the fight would disturb the game being recorded.
            saves.push_back(Save());
            wallMoving |= pushTics != 0;
            for (int d = 0; d < doorCount; ++d) {
                doorOpening |= doorList[d].doorAction == DA_Opening;
                doorClosing |= doorList[d].doorAction == DA_Closing;
            }
            for (const ActorObj* a = playerActor->nextActor; a; a = a->nextActor)
                states.insert(StateIndexOf(a->curState));
        }
        // These checks show that the saves do cover a sliding wall and doors moving both ways.
        // Without them the loads below could pass on a level where nothing happened.
        ASSERT_TRUE(wallMoving);
        ASSERT_TRUE(doorOpening);
        ASSERT_TRUE(doorClosing);
        EXPECT_GT(states.size(), 10u) << "enemies stood, walked, fought and fell";

        for (size_t i = 0; i < saves.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(Load(saves[i]));
            ASSERT_TRUE(notices.empty()) << notices[0];
            // Eight more frames make the loaded doors, wall and actors act on their values, which
            // a bad reference might survive if it were only loaded. The next load then replaces
            // the world.
            PlayScript(static_cast<int>(i), 8);
        }
        CA_CloseMaps();
    }
}

// Every state an actor of each kind can be in, in each game, is one a
// saved game may hold.
TEST_F(SaveGame, EveryStateOfEveryKindLoads) {
    for (int variant : {0, 4}) {
        SCOPED_TRACE(variant);
        Start(BusyLevel(31), variant);
        const std::vector<uint8_t> plain = Save();
        ActorObj* actor = GetNewActor();
        // The middle of tile 20 in 16.16 fixed point: 20 * 65536 + 32768 = 1343488. Position and
        // cell have to agree, so both are set by hand.
        actor->posX = (20 << 16) + 0x8000;
        actor->posY = (20 << 16) + 0x8000;
        actor->cellX = actor->cellY = 20;
        actor->heading = HD_None;
        const std::vector<uint8_t> withActor = Save();
        ASSERT_GT(withActor.size(), plain.size());
        int checked = 0;
        const GameSet games = GameOf(CurrentVariant());
        for (int kind = AK_Player + 1; kind < actorKindCount; ++kind) {
            for (int16_t state : StatesOfKind(static_cast<ActorKind>(kind), games)) {
                SCOPED_TRACE(std::string(ActorKindName(kind)) + " in " + stateTable[static_cast<size_t>(state)].name);
                actor->kind = static_cast<ActorKind>(kind);
                actor->curState = &stateTable[static_cast<size_t>(state)];
                // Kind, state, time left and flags must fit together or the reader refuses the
                // file. The time therefore comes from the state itself, and the attack flag is
                // left off only for states whose routine still watches or patrols.
                actor->ticsLeft = actor->curState->duration;
                const ActorRoutine watch = actor->curState->perFrame;
                actor->actorFlags = watch == WatchForPlayer || watch == T_Path ? 0u : AF_Attacking;
                const std::vector<uint8_t> file = Save();
                notices.clear();
                ASSERT_TRUE(Load(file));
                EXPECT_TRUE(notices.empty());
                // The old pointer need not lead to the loaded actor, so it is fetched again from
                // the end of the list, where the newest actor was saved. The check on its kind
                // confirms that it is the same one.
                actor = listTail;
                ASSERT_EQ(actor->kind, kind);
                ++checked;
            }
        }
        // Guards against an empty or very short list of states, with which the loops would pass
        // without testing much.
        EXPECT_GT(checked, 100);
        CA_CloseMaps();
    }
}

TEST_F(SaveGame, EditionsSharingTheTablesReadEachOthersFiles) {
    // Every edition is paired with every edition of its group, itself included: 16 pairs in the
    // first group and 4 in the second.
    for (const auto& group : {std::vector<int>{0, 1, 2, 3}, std::vector<int>{4, 5}}) {
        for (int from : group) {
            for (int to : group) {
                SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to));
                Start(BusyLevel(21), from);
                PlayScript(0, 60);
                const std::vector<uint8_t> file = Save();
                const World saved = Snapshot();
                CA_CloseMaps();
                // Writes and opens the archive again for the other edition. The seed is the same,
                // so the file meets the same map it was saved on.
                Start(BusyLevel(21), to);
                ASSERT_TRUE(Load(file));
                EXPECT_TRUE(Snapshot() == saved);
                EXPECT_TRUE(notices.empty());
                CA_CloseMaps();
            }
        }
    }
}

TEST_F(SaveGame, MovedWallLeavesFloorOfTheNeighbourArea) {
    test::TestLevel level;
    // A wall block at (10, 10) with the moving-wall marker; the player
    // stands west of it facing east; area 3 lies around the far side.
    for (int y = 5; y < 16; ++y)
        for (int x = 11; x < 16; ++x) level.Wall(x, y) = test::levelArea0 + 3;
    level.Wall(10, 10) = 5;
    level.Object(10, 10) = pushWallMarker;
    level.Object(8, 10) = 20;  // the player, facing east
    Start(level);
    StartPushBlock(10, 10, 1);
    ASSERT_NE(pushTics, 0);
    // Runs until the wall has stopped. The limit of 100 frames, 400 tics, keeps a wall that never
    // stops from hanging the test, and the check after the loop reports it.
    for (int i = 0; i < 100 && pushTics != 0; ++i) PlayFrame(0, 0, 0, 4);
    ASSERT_EQ(pushTics, 0);
    ASSERT_EQ(tileGrid[10][10], 0);
    const std::vector<uint8_t> file = Save();

    ASSERT_TRUE(Load(file));
    EXPECT_EQ(gameProgress.secretsFound, 1);
    // The planes are indexed by row times mapSide plus column. They have no block in the file, so
    // the load itself must turn the wall's old place into floor and clear its marker. It takes
    // area 0 from the left, not area 3 from the far side.
    EXPECT_EQ(mapPlanes[0][10 * mapSide + 10], test::levelArea0 + 0);  // the left neighbour's
    EXPECT_EQ(mapPlanes[1][10 * mapSide + 10], 0);
    EXPECT_EQ(FloorAreaAt(10, 10), 0);
}

TEST_F(SaveGame, NegativeMusicPositionResumesFromTheStart) {
    Start(BusyLevel(2));
    // The value goes into the file as it is set here, and the load brings it up to 0. The second
    // half, with 4321, shows that a position above zero passes through unchanged.
    musicPositionToSave = -50;
    std::vector<uint8_t> file = Save();
    ASSERT_TRUE(Load(file));
    EXPECT_EQ(savedMusicPosition, 0);
    musicPositionToSave = 4321;
    file = Save();
    ASSERT_TRUE(Load(file));
    EXPECT_EQ(savedMusicPosition, 4321);
    // A global that Start does not reset, so it is put back here to keep it out of the files later
    // tests save.
    musicPositionToSave = 0;
}

}  // namespace
