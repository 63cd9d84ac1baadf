// Level set-up from maps written at test time: the grids, doors, statics,
// what each object code spawns in each game and on each difficulty, and the
// ambush tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "actors/actors.h"
#include "doors/doors.h"
#include "hm_game/hm_game.h"
#include "paths/paths.h"
#include "player/player.h"
#include "support/saved_state.h"
#include "support/saved_variant.h"
#include "support/test_level.h"
#include "support/test_support.h"
#include "variants/variants.h"
#include "zu_ca/ca_maps.h"
#include "zu_ca/ca_maps_writer.h"

namespace {

constexpr uint16_t wall = test::levelWall;
// Floor codes start here: area0 + n is open floor in area n, so a player standing on area0 + 5
// gets areaId 5.
constexpr uint16_t area0 = test::levelArea0;

using test::TestLevel;

// A test fills a TestLevel in memory; Build writes it out as map files, opens them and runs
// Level_Build. The outcome is global: tileGrid, occupantGrid, mapPlanes, doorList, staticList,
// gameProgress and the actor list that starts at playerActor. A test that goes through Open again
// has to call CA_CloseMaps in between.
class LevelBuild : public ::testing::Test {
protected:
    void SetUp() override {
        // CA_OpenMaps takes no arguments, so the directory and the extension reach it through
        // these globals.
        dataDir = dir.str();
        fileExtension = "tst";
        // With savedGameLoaded set, Level_Build keeps the old counts, so the tests of fresh levels
        // need it off.
        savedGameLoaded = playingDemo = recordingDemo = false;
        gameProgress = {};
        gameProgress.difficulty = 3;
    }
    void TearDown() override {
        // The archive is closed while its directory still exists; dir goes away with the fixture,
        // after this.
        CA_CloseMaps();
        savedGameLoaded = false;
    }

    // Writes the level as each of `mapCount` maps and opens the archive.
    void Open(const TestLevel& level, int mapCount = 1) {
        ASSERT_TRUE(test::WriteLevels(dir.str(), level, mapCount));
        CA_OpenMaps();
    }

    void Build(const TestLevel& level) {
        Open(level);
        Level_Build();
    }

    // Lists the actors behind the player, who heads the list. Their order is the order of
    // creation, on which several tests rely.
    static std::vector<ActorObj*> Actors() {
        std::vector<ActorObj*> out;
        for (ActorObj* a = playerActor->nextActor; a; a = a->nextActor) out.push_back(a);
        return out;
    }

    test::TempDir dir;
    // Members are constructed before SetUp runs, so this sees both globals before they are
    // overwritten.
    test::SavedState<std::string, std::string> saved{dataDir, fileExtension};
    test::SavedVariant savedVariant;
};

TEST_F(LevelBuild, WallsBecomeSolidTilesAndOpenFloorStaysEmpty) {
    TestLevel level;
    level.Wall(5, 6) = 12;
    level.Wall(63, 10) = 105;
    level.Wall(7, 7) = area0 + 3;
    level.Object(20, 20) = 19;
    Build(level);
    EXPECT_EQ(tileGrid[5][6], 12);
    // A wall's code stands in both grids, while a floor code such as area0 + 3 becomes 0 in both.
    EXPECT_EQ(occupantGrid[5][6], 12u);
    EXPECT_EQ(tileGrid[63][10], 105);
    EXPECT_EQ(occupantGrid[0][0], wall);
    // tileGrid is indexed [x][y]: (6, 5) is open floor.
    EXPECT_EQ(tileGrid[6][5], 0);
    EXPECT_EQ(occupantGrid[6][5], 0u);
    EXPECT_EQ(tileGrid[7][7], 0);
    EXPECT_EQ(occupantGrid[7][7], 0u);
}

// Even codes give vertical doors, and each pair of codes shares a lock: 90 and 91 have lock 0, 100
// and 101 have lock 5. Code c stands in column 2 + 2 * (c - 90), so the doors reach from column 2
// to 24.
TEST_F(LevelBuild, DoorCodesPlaceDoorsWithOrientationAndLock) {
    TestLevel level;
    // Row by row: codes 90..101 along row 10, one door every other tile.
    for (int c = 90; c <= 101; ++c) level.Wall(2 + 2 * (c - 90), 10) = static_cast<uint16_t>(c);
    level.Object(30, 30) = 19;
    Build(level);
    ASSERT_EQ(doorCount, 12);
    for (int c = 90; c <= 101; ++c) {
        SCOPED_TRACE(c);
        const DoorObj& door = doorList[c - 90];
        EXPECT_EQ(door.doorX, 2 + 2 * (c - 90));
        EXPECT_EQ(door.doorY, 10);
        EXPECT_EQ(door.vertical != 0, c % 2 == 0);
        EXPECT_EQ(door.lockKind, (c - 90) / 2);
    }
}

// The scan finishes a row before it goes down, so the door at (40, 3) comes before the one at (5,
// 8) despite its larger column. A door's index follows from this order.
TEST_F(LevelBuild, DoorsArePlacedInRowOrder) {
    TestLevel level;
    level.Wall(40, 3) = 90;
    level.Wall(5, 8) = 91;
    level.Wall(20, 8) = 92;
    Build(level);
    ASSERT_EQ(doorCount, 3);
    EXPECT_EQ(doorList[0].doorX, 40);
    EXPECT_EQ(doorList[1].doorX, 5);
    EXPECT_EQ(doorList[2].doorX, 20);
}

// All 24 maps hold the same level, so only the number is checked: it has to be 3, the place within
// the episode, and not an index into the whole archive.
TEST_F(LevelBuild, MapOfTheEpisodeIsLoadedAndNumberedWithinIt) {
    TestLevel level;
    Open(level, 24);
    gameProgress.episode = 2;
    gameProgress.levelIndex = 3;
    Level_Build();
    EXPECT_EQ(currentMapNumber, 3);
}

TEST_F(LevelBuild, PlayerStartsOnItsTileFacingTheCodesDirection) {
    const std::array<int, 4> facing = {90, 0, 270, 180};  // north, east, south, west
    for (int c = 19; c <= 22; ++c) {
        SCOPED_TRACE(c);
        TestLevel level;
        level.Wall(12, 9) = area0 + 5;
        level.Object(12, 9) = static_cast<uint16_t>(c);
        Build(level);
        EXPECT_EQ(playerActor->kind, AK_Player);
        EXPECT_EQ(playerActor->cellX, 12);
        EXPECT_EQ(playerActor->cellY, 9);
        // Positions have 16 fraction bits, and 0x8000 is half a tile, so the player stands in the
        // middle: 12 * 65536 + 32768 = 819200.
        EXPECT_EQ(playerActor->posX, (12 << 16) + 0x8000);
        EXPECT_EQ(playerActor->posY, (9 << 16) + 0x8000);
        EXPECT_EQ(playerActor->facing, facing[c - 19]);
        EXPECT_EQ(playerActor->areaId, 5);
        // The player's own area has to be marked as soon as the level is built.
        EXPECT_TRUE(playerAreas[5]);
        CA_CloseMaps();
    }
}

TEST_F(LevelBuild, StaticsAndSecretsAreCountedAndLevelCountsReset) {
    // Leftovers of an earlier level, all different from zero, so that a missing reset shows.
    gameProgress.secretsFound = 4;
    gameProgress.enemiesKilled = 9;
    gameProgress.levelTime = 777;
    pushTics = 12;
    recentHurter = killerActor = &objlist[5];
    TestLevel level;
    level.Object(3, 3) = 23;   // first static row
    level.Object(4, 3) = 72;   // last static row of both games
    level.Object(5, 3) = 98;   // moving wall
    level.Object(6, 3) = 98;
    level.Object(7, 3) = 99;   // nothing
    Build(level);
    // laststatobj points just past the last static in use, so the difference is their number.
    // Codes 23 and 72 count; the two moving walls and code 99 do not.
    EXPECT_EQ(laststatobj - staticList, 2);
    EXPECT_EQ(staticList[0].cellX, 3);
    EXPECT_EQ(staticList[1].cellX, 4);
    EXPECT_EQ(gameProgress.secretsOnLevel, 2);
    EXPECT_EQ(gameProgress.secretsFound, 0);
    EXPECT_EQ(gameProgress.enemiesKilled, 0);
    EXPECT_EQ(gameProgress.levelTime, 0);
    EXPECT_EQ(pushTics, 0);
    EXPECT_EQ(recentHurter, nullptr);
    EXPECT_EQ(killerActor, nullptr);
}

// Counting afresh would find one secret and one enemy in this map. The values 3 and 7 stand for
// the saved game's and must survive the build.
TEST_F(LevelBuild, LoadedGameKeepsItsCounts) {
    TestLevel level;
    level.Object(5, 3) = 98;
    level.Object(8, 8) = 108;
    Open(level);
    gameProgress.secretsOnLevel = 3;
    gameProgress.enemiesOnLevel = 7;
    gameProgress.secretsFound = 1;
    gameProgress.levelTime = 500;
    savedGameLoaded = true;
    Level_Build();
    EXPECT_EQ(gameProgress.secretsOnLevel, 3);
    EXPECT_EQ(gameProgress.enemiesOnLevel, 7);
    EXPECT_EQ(gameProgress.secretsFound, 1);
    EXPECT_EQ(gameProgress.levelTime, 500);
}

// Soldier codes: every group of four, the enemy kind it places and the
// smallest difficulty on which it does.
struct SoldierGroup {
    // The code for the first of four directions; the next three codes turn the same soldier.
    uint16_t first;
    ActorKind kind;
    bool patrol;
    int minDifficulty;
};

// Riflemen, lieutenants, troopers and hounds repeat 36 codes higher for difficulty 2 and 72 higher
// for difficulty 3, as in 108, 144 and 180. Abominations repeat in steps of 18: 216, 234 and 252.
constexpr SoldierGroup soldierGroups[] = {
    {108, AK_Rifleman, false, 0},     {112, AK_Rifleman, true, 0},
    {116, AK_Lieutenant, false, 0},   {120, AK_Lieutenant, true, 0},
    {126, AK_Trooper, false, 0},      {130, AK_Trooper, true, 0},
    {134, AK_Hound, false, 0},        {138, AK_Hound, true, 0},
    {144, AK_Rifleman, false, 2},     {148, AK_Rifleman, true, 2},
    {152, AK_Lieutenant, false, 2},   {156, AK_Lieutenant, true, 2},
    {162, AK_Trooper, false, 2},      {166, AK_Trooper, true, 2},
    {170, AK_Hound, false, 2},        {174, AK_Hound, true, 2},
    {180, AK_Rifleman, false, 3},     {184, AK_Rifleman, true, 3},
    {188, AK_Lieutenant, false, 3},   {192, AK_Lieutenant, true, 3},
    {198, AK_Trooper, false, 3},      {202, AK_Trooper, true, 3},
    {206, AK_Hound, false, 3},        {210, AK_Hound, true, 3},
    {216, AK_Abomination, false, 0},  {220, AK_Abomination, true, 0},
    {234, AK_Abomination, false, 2},  {238, AK_Abomination, true, 2},
    {252, AK_Abomination, false, 3},  {256, AK_Abomination, true, 3},
};

TEST_F(LevelBuild, SoldierGroupsSpawnByDifficulty) {
    for (const SoldierGroup& group : soldierGroups)
        for (int difficulty = 0; difficulty <= 3; ++difficulty) {
            SCOPED_TRACE(testing::Message() << "code " << group.first << " difficulty "
                                            << difficulty);
            TestLevel level;
            // Four soldiers, one per direction, with room to walk.
            for (int d = 0; d < 4; ++d) level.Object(10 + 4 * d, 20) = group.first + d;
            level.Object(40, 40) = 19;
            Open(level);
            // Reset in every round, because the difficulty of 3 from SetUp would make every group
            // spawn.
            gameProgress = {};
            gameProgress.difficulty = static_cast<int16_t>(difficulty);
            Level_Build();
            // The limit is a minimum, so on difficulty 3 all the groups appear.
            const bool spawns = difficulty >= group.minDifficulty;
            const std::vector<ActorObj*> actors = Actors();
            ASSERT_EQ(actors.size(), spawns ? 4u : 0u);
            EXPECT_EQ(gameProgress.enemiesOnLevel, spawns ? 4 : 0);
            for (int d = 0; d < static_cast<int>(actors.size()); ++d) {
                EXPECT_EQ(actors[d]->kind, group.kind);
                // A standing hound waits on its tile without a heading.
                const bool waitingHound = group.kind == AK_Hound && !group.patrol;
                // The four map directions lie two headings apart, so d from 0 to 3 gives HD_East +
                // 0, 2, 4 and 6.
                EXPECT_EQ(actors[d]->heading,
                          waitingHound ? HD_None : static_cast<Heading>(HD_East + 2 * d));
                EXPECT_EQ(actors[d]->posX, ((10 + 4 * d) << 16) + 0x8000);
            }
            CA_CloseMaps();
        }
}

// Codes that place one thing in one of the two games only.
struct GameOnlyCode {
    uint16_t code;
    bool secondGame;
    ActorKind kind;  // AK_Empty: a static
};

constexpr GameOnlyCode gameOnlyCodes[] = {
    {73, true, AK_Empty},          {74, true, AK_Empty},
    {106, true, AK_Wraith},        {107, true, AK_Sovereign},
    {125, true, AK_Jailer},        {142, true, AK_Brawler},
    {143, true, AK_Grenadier},     {161, true, AK_Colonel},
    {160, false, AK_Impostor},     {178, false, AK_Juggernaut},
    {179, false, AK_Quartermaster}, {196, false, AK_Alchemist},
    {197, false, AK_Warden},       {214, false, AK_GatlingChief},
    {215, false, AK_Bombardier},   {224, false, AK_Wisp},
    {225, false, AK_Wisp},         {226, false, AK_Wisp},
    {227, false, AK_Wisp},
};

TEST_F(LevelBuild, CodesOfOneGameSpawnOnlyInThatGame) {
    for (const GameOnlyCode& entry : gameOnlyCodes)
        for (int variant : {0, 3, 4, 5}) {
            SCOPED_TRACE(testing::Message() << "code " << entry.code << " variant " << variant);
            // Chosen before Build, since the variant decides which codes spawn.
            SetCurrentVariant(variant);
            // The code has to spawn exactly when its game and the variant's game are the same.
            const bool expected = CurrentVariant().isSecondGame == entry.secondGame;
            TestLevel level;
            level.Object(30, 30) = entry.code;
            level.Object(40, 40) = 19;
            Build(level);
            const std::vector<ActorObj*> actors = Actors();
            if (entry.kind == AK_Empty) {
                // A code of the other game must leave no static, and in neither case may an actor
                // appear.
                EXPECT_EQ(laststatobj - staticList, expected ? 1 : 0);
                EXPECT_TRUE(actors.empty());
            } else {
                ASSERT_EQ(actors.size(), expected ? 1u : 0u);
                if (expected) {
                    EXPECT_EQ(actors[0]->kind, entry.kind);
                    EXPECT_EQ(actors[0]->cellX, 30);
                }
                EXPECT_EQ(gameProgress.enemiesOnLevel, expected ? 1 : 0);
            }
            CA_CloseMaps();
        }
}

TEST_F(LevelBuild, CodesOfBothGamesAndCodesThatPlaceNothing) {
    for (int variant : {0, 4}) {
        SetCurrentVariant(variant);
        TestLevel level;
        level.Object(30, 30) = 124;  // a body, in both games, not counted
        // Codes that mean nothing to the object scan.
        int x = 2;
        // Most of these lie right beside codes in use: 18 is just below the player starts, 105
        // just below 106, 228 just above the last wisp. 90 is a door on the wall plane but means
        // nothing among the objects, and 0xFFFF is the largest value a map word holds.
        for (int c : {1, 18, 75, 90, 97, 99, 105, 228, 233, 242, 251, 260, 0xFFFF})
            level.Object(x++, 50) = static_cast<uint16_t>(c);
        Build(level);
        const std::vector<ActorObj*> actors = Actors();
        ASSERT_EQ(actors.size(), 1u) << "variant " << variant;
        EXPECT_EQ(actors[0]->kind, AK_Corpse);
        EXPECT_EQ(gameProgress.enemiesOnLevel, 0);
        EXPECT_EQ(laststatobj - staticList, 0);
        CA_CloseMaps();
    }
}

// Each object has its own kind, which makes the order visible. Row 5 comes first although its
// column is the largest, and within row 9 column 3 comes before column 20.
TEST_F(LevelBuild, ObjectsAreCreatedInRowOrder) {
    TestLevel level;
    level.Object(50, 5) = 108;
    level.Object(3, 9) = 116;
    level.Object(20, 9) = 126;
    level.Object(1, 30) = 216;
    Build(level);
    const std::vector<ActorObj*> actors = Actors();
    ASSERT_EQ(actors.size(), 4u);
    EXPECT_EQ(actors[0]->kind, AK_Rifleman);
    EXPECT_EQ(actors[1]->kind, AK_Lieutenant);
    EXPECT_EQ(actors[2]->kind, AK_Trooper);
    EXPECT_EQ(actors[3]->kind, AK_Abomination);
}

// An ambush tile's neighbours (left, below, above, right); 0 keeps the
// level's wall there.
struct AmbushCase {
    const char* name;
    std::array<uint16_t, 4> neighbours;
    // What the wall plane holds at the ambush tile after the build.
    uint16_t expected;
};

// The build replaces the ambush code on the wall plane by a neighbour's area, trying left, below,
// above and right. A neighbour counts only if it is floor with an area, so with a wall on the left
// and area0 + 2 below, the tile becomes area0 + 2.
TEST_F(LevelBuild, AmbushTileTakesTheFirstNeighbourAreaInOrder) {
    const AmbushCase cases[] = {
        {"left wins", {area0 + 1, area0 + 2, area0 + 3, area0 + 4}, area0 + 1},
        {"left wall: below", {wall, area0 + 2, area0 + 3, area0 + 4}, area0 + 2},
        {"left and below walls: above", {wall, wall, area0 + 3, area0 + 4}, area0 + 3},
        {"only right", {wall, wall, wall, area0 + 4}, area0 + 4},
        {"no area: stays", {wall, wall, wall, wall}, ambushCode},
        {"an ambush neighbour is no area", {wall, ambushCode, wall, area0 + 9}, area0 + 9},
    };
    for (const AmbushCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestLevel level;
        const int x = 20, y = 20;
        level.Wall(x, y) = ambushCode;
        level.Wall(x - 1, y) = c.neighbours[0];
        level.Wall(x, y + 1) = c.neighbours[1];
        level.Wall(x, y - 1) = c.neighbours[2];
        level.Wall(x + 1, y) = c.neighbours[3];
        Build(level);
        // The plane is stored row by row, while tileGrid below is indexed [x][y].
        EXPECT_EQ(mapPlanes[0][y * mapSide + x], c.expected);
        // The tile is open floor in both grids, even where no area was found and the plane keeps
        // ambushCode.
        EXPECT_EQ(tileGrid[x][y], 0);
        EXPECT_EQ(occupantGrid[x][y], 0u);
        CA_CloseMaps();
    }
}

// Neighbours outside the map have to be skipped. On a plane stored row by row, the word before
// column 0 belongs to the end of the row above, so a plain index step to the left would read the
// wrong tile.
TEST_F(LevelBuild, AmbushTilesAtTheMapEdgeLookOnlyInside) {
    TestLevel level;
    level.Wall(0, 10) = ambushCode;         // left edge: below is tried next
    level.Wall(0, 11) = area0 + 6;
    level.Wall(63, 63) = ambushCode;        // bottom right corner: above, then nothing
    level.Wall(63, 62) = area0 + 7;
    level.Wall(10, 0) = ambushCode;         // top edge, walls around
    level.Wall(10, 1) = wall;
    Build(level);
    EXPECT_EQ(mapPlanes[0][10 * mapSide + 0], area0 + 6);
    EXPECT_EQ(mapPlanes[0][63 * mapSide + 63], area0 + 7);
    EXPECT_EQ(mapPlanes[0][0 * mapSide + 10], ambushCode);
    EXPECT_EQ(tileGrid[10][0], 0);
}

TEST_F(LevelBuild, StandingSoldierOnAnAmbushTileLiesInWaitInTheNeighbourArea) {
    TestLevel level;
    level.Wall(20, 20) = ambushCode;
    level.Wall(19, 20) = wall;
    level.Wall(20, 21) = area0 + 4;
    level.Object(20, 20) = 109;  // standing rifleman, facing north
    level.Object(40, 40) = 19;
    Build(level);
    const std::vector<ActorObj*> actors = Actors();
    ASSERT_EQ(actors.size(), 1u);
    // The tile itself names no area. The left neighbour is a wall, so the soldier gets area 4 from
    // the tile below, the same one that the plane shows afterwards.
    EXPECT_EQ(actors[0]->areaId, 4);
    EXPECT_TRUE(actors[0]->actorFlags & AF_Ambush);
    EXPECT_EQ(mapPlanes[0][20 * mapSide + 20], area0 + 4);
    EXPECT_EQ(tileGrid[20][20], 0);
    // The soldier, not the wall marker, occupies the tile.
    EXPECT_EQ(occupantGrid[20][20], reinterpret_cast<uintptr_t>(actors[0]));
}

// Building from planes already in memory gives the level the archive gives.
TEST_F(LevelBuild, PlanesAlreadyLoadedBuildTheSameLevel) {
    TestLevel level;
    level.Wall(10, 5) = 90;  // a door in a wall column
    level.Wall(10, 4) = level.Wall(10, 6) = wall;
    level.Wall(20, 20) = ambushCode;
    level.Object(20, 20) = 109;
    level.Object(30, 30) = 112;  // patrol
    level.Object(5, 5) = 19;
    level.Object(7, 7) = 24;  // a static
    Build(level);
    // Copies, because the second build writes into the same globals.
    const std::vector<uint8_t> tiles(&tileGrid[0][0], &tileGrid[0][0] + sizeof tileGrid);
    const std::vector<uintptr_t> occupants(&occupantGrid[0][0],
                                           &occupantGrid[0][0] + mapPlaneWords);
    const std::vector<uint16_t> floor(mapPlanes[0], mapPlanes[0] + mapPlaneWords);
    const int actors = actorCount;
    const auto statics = laststatobj - staticList;
    const int doors = doorCount;

    // The planes need their original contents again, as the first build replaced the ambush code
    // in mapPlanes[0] by an area.
    std::copy(level.walls.begin(), level.walls.end(), mapPlanes[0]);
    std::copy(level.objects.begin(), level.objects.end(), mapPlanes[1]);
    Level_BuildFromPlanes();
    // These comparisons also demand that the second build clears what the first left behind. An
    // occupant may be an actor's address, so each actor has to land in the same record as before.
    EXPECT_EQ(std::vector<uint8_t>(&tileGrid[0][0], &tileGrid[0][0] + sizeof tileGrid), tiles);
    EXPECT_EQ(std::vector<uintptr_t>(&occupantGrid[0][0], &occupantGrid[0][0] + mapPlaneWords),
              occupants);
    EXPECT_EQ(std::vector<uint16_t>(mapPlanes[0], mapPlanes[0] + mapPlaneWords), floor);
    EXPECT_EQ(actorCount, actors);
    EXPECT_EQ(laststatobj - staticList, statics);
    EXPECT_EQ(doorCount, doors);
}

// A map without a player start still builds and plays: the player's record
// stays unplaced (no state, so it is never stepped) and the enemies run.
TEST_F(LevelBuild, MapWithoutAPlayerStartBuildsAndItsActorsRun) {
    TestLevel level;
    level.Object(20, 20) = 108;  // standing rifleman
    level.Object(30, 30) = 112;  // patrolling rifleman
    Build(level);
    EXPECT_EQ(playerActor->curState, nullptr);
    ASSERT_EQ(Actors().size(), 2u);
    // Row 30 is scanned after row 20, so the patrol is the second actor.
    const ActorObj* patrol = Actors()[1];
    const Fixed16 patrolX = patrol->posX;
    gameProgress.health = 100;
    frameTics = 4;
    // 100 frames of 4 tics each, 400 tics in all, give the patrol time to walk.
    for (int frame = 0; frame < 100; ++frame) {
        AdvanceDoors();
        AdvancePushBlock();
        // The walk starts at the player's record, which is in the list although it has no state,
        // so RunActor has to cope with it.
        for (actorCursor = playerActor; actorCursor; actorCursor = actorCursor->nextActor)
            RunActor(actorCursor);
    }
    EXPECT_EQ(playerActor->curState, nullptr);
    EXPECT_EQ(Actors().size(), 2u);
    EXPECT_GT(patrol->posX, patrolX);  // walking east
    // No enemy may have hurt a player who is not on the map.
    EXPECT_EQ(gameProgress.health, 100);
}

}  // namespace
