// Placing the enemies of a level: kind, state, hit points by difficulty,
// pace, heading, flags, the count of the level's enemies, ambush tiles,
// patrols on their way, and the death frames the bosses fit to the sound.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "enemies/kind_states.h"
#include "enemies/spawn.h"
#include "hm_game/hm_game.h"
#include "sound/sound.h"
#include "support/saved_state.h"
#include "variants/variants.h"
#include "world_fixture.h"

namespace {

using namespace world;

// The border is solid, so open floor runs from (1, 1) to (8, 5). The tests spawn well inside it,
// which leaves a patrol at (3, 3) a free tile on all four sides.
const std::vector<std::string> room = {
    "##########",  //
    "#........#",  //
    "#........#",  //
    "#........#",  //
    "#........#",  //
    "#........#",  //
    "##########",
};

// The base set-up runs first, then the grid is built, and only then is the player put in its far
// corner, away from the tiles the tests spawn on. Tests that reset the actor list or use another
// map must build the grid again themselves.
class EnemySpawn : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        BuildGrid(room);
        PutPlayer(8, 5);
    }
    // The boss sound test overwrites both of these globals and does not put them back itself, so
    // their values are held here for the length of each test.
    test::SavedState<int, bool> savedSound{digiDevice, digiAvailable};
};

using Spawn = std::function<void(int x, int y)>;

// One row ties a spawn call to what the new actor must look like right after it. The kind and
// state pair also serves as the key by which the last test looks up entries of the kind table.
struct Placed {
    const char* name;
    Spawn spawn;
    ActorKind kind;
    StateId state;
    int32_t pace;
    std::array<int16_t, 4> health;  // by difficulty
    Heading heading;
    uint32_t flags;
    int32_t alwaysActive;
    int counted;  // enemiesOnLevel after the spawn
};

// The table is built on the first call and shared by reference afterwards. The soldier rows show
// how the direction argument maps to a heading: 0 is east, 1 north, 2 west and 3 south. The
// standing hound is the exception, since it starts in its patrol state with no heading although 0
// is passed. A routine that already takes just x and y is named directly; the others are wrapped
// in a lambda that fixes their extra arguments.
const std::vector<Placed>& PlacedTable() {
    constexpr uint32_t S = AF_Shootable, A = AF_Ambush;
    static const std::vector<Placed> table = {
        {"stand rifleman", [](int x, int y) { SpawnStandingSoldier(0, x, y, 1); }, AK_Rifleman,
         ST_RiflemanStand, 512, {25, 25, 25, 25}, HD_North, S, 0, 1},
        {"stand lieutenant", [](int x, int y) { SpawnStandingSoldier(1, x, y, 2); }, AK_Lieutenant,
         ST_LieutenantStand, 512, {50, 50, 50, 50}, HD_West, S, 0, 1},
        {"stand trooper", [](int x, int y) { SpawnStandingSoldier(2, x, y, 3); }, AK_Trooper,
         ST_TrooperStand, 512, {100, 100, 100, 100}, HD_South, S, 0, 1},
        {"stand abomination", [](int x, int y) { SpawnStandingSoldier(8, x, y, 0); }, AK_Abomination,
         ST_AbominationStand, 512, {45, 55, 55, 65}, HD_East, S, 0, 1},
        {"stand hound", [](int x, int y) { SpawnStandingSoldier(3, x, y, 0); }, AK_Hound,
         ST_HoundPatrol1, 1500, {1, 1, 1, 1}, HD_None, S, 0, 1},
        {"patrol rifleman", [](int x, int y) { SpawnPatrolSoldier(0, x, y, 0); }, AK_Rifleman,
         ST_RiflemanPatrol1, 512, {25, 25, 25, 25}, HD_East, S, 1, 1},
        {"patrol lieutenant", [](int x, int y) { SpawnPatrolSoldier(1, x, y, 0); }, AK_Lieutenant,
         ST_LieutenantPatrol1, 512, {50, 50, 50, 50}, HD_East, S, 1, 1},
        {"patrol trooper", [](int x, int y) { SpawnPatrolSoldier(2, x, y, 0); }, AK_Trooper,
         ST_TrooperPatrol1, 512, {100, 100, 100, 100}, HD_East, S, 1, 1},
        {"patrol hound", [](int x, int y) { SpawnPatrolSoldier(3, x, y, 0); }, AK_Hound,
         ST_HoundPatrol1, 1500, {1, 1, 1, 1}, HD_East, S, 1, 1},
        {"patrol abomination", [](int x, int y) { SpawnPatrolSoldier(8, x, y, 0); }, AK_Abomination,
         ST_AbominationPatrol1, 512, {45, 55, 55, 65}, HD_East, S, 1, 1},
        {"corpse", [](int x, int y) { SpawnCorpse(x, y); }, AK_Corpse, ST_RiflemanDead, 0,
         {0, 0, 0, 0}, HD_None, AF_OccupyIfFree, 0, 0},
        {"wisp one", [](int x, int y) { SpawnWisp(9, x, y); }, AK_Wisp, ST_WispOne1, 1500,
         {25, 25, 25, 25}, HD_East, A, 0, 1},
        {"wisp two", [](int x, int y) { SpawnWisp(10, x, y); }, AK_Wisp, ST_WispTwo1, 1500,
         {25, 25, 25, 25}, HD_East, A, 0, 1},
        {"wisp three", [](int x, int y) { SpawnWisp(11, x, y); }, AK_Wisp, ST_WispThree1, 1500,
         {25, 25, 25, 25}, HD_East, A, 0, 1},
        {"wisp four", [](int x, int y) { SpawnWisp(12, x, y); }, AK_Wisp, ST_WispFour1, 1500,
         {25, 25, 25, 25}, HD_East, A, 0, 1},
        {"wraith", [](int x, int y) { SpawnWraith(x, y); }, AK_Wraith, ST_WraithWander1, 0,
         {5, 10, 15, 25}, HD_None, S | AF_ScoreOnce | A, 0, 1},
        {"gatling chief", SpawnGatlingChief, AK_GatlingChief, ST_GatlingChiefStand, 512,
         {850, 950, 1050, 1200}, HD_None, S | A, 0, 1},
        {"alchemist", SpawnAlchemist, AK_Alchemist, ST_AlchemistStand, 512, {850, 950, 1550, 2400},
         HD_None, S | A, 0, 1},
        {"impostor", SpawnImpostor, AK_Impostor, ST_ImpostorStand, 512, {200, 300, 400, 500}, HD_None,
         S | A, 0, 1},
        {"juggernaut", SpawnJuggernaut, AK_Juggernaut, ST_JuggernautStand, 512, {800, 950, 1050, 1200},
         HD_None, S | A, 0, 1},
        {"warden", SpawnWarden, AK_Warden, ST_WardenStand, 512, {850, 950, 1050, 1200}, HD_None, S | A,
         0, 1},
        {"bombardier", SpawnBombardier, AK_Bombardier, ST_BombardierStand, 512, {850, 950, 1050, 1200},
         HD_None, S | A, 0, 1},
        {"quartermaster", SpawnQuartermaster, AK_Quartermaster, ST_QuartermasterStand, 512,
         {850, 950, 1050, 1200}, HD_None, S | A, 0, 1},
        {"sovereign", SpawnSovereign, AK_Sovereign, ST_SovereignStand, 0, {1450, 1550, 1650, 2000},
         HD_None, S | A, 0, 1},
        {"jailer", SpawnJailer, AK_Jailer, ST_JailerStand, 0, {850, 950, 1050, 1200}, HD_None, S | A, 0,
         1},
        {"brawler", SpawnBrawler, AK_Brawler, ST_BrawlerStand, 0, {1050, 1150, 1250, 1400}, HD_None,
         S | A, 0, 1},
        {"grenadier", SpawnGrenadier, AK_Grenadier, ST_GrenadierStand, 0, {950, 1050, 1150, 1300},
         HD_None, S | A, 0, 1},
        {"colonel", SpawnColonel, AK_Colonel, ST_ColonelStand, 0, {1250, 1350, 1450, 1600}, HD_None,
         S | A, 0, 1},
    };
    return table;
}

// Each row is run afresh for difficulties 0 to 3, even where the hit points do not vary, so a
// routine that wrongly depends on difficulty is caught too.
TEST_F(EnemySpawn, EachRoutinePlacesItsKindOnEveryDifficulty) {
    for (const Placed& p : PlacedTable())
        for (int16_t difficulty = 0; difficulty < 4; ++difficulty) {
            SCOPED_TRACE(std::string(p.name) + " on difficulty " + std::to_string(difficulty));
            // Everything a previous spawn may have changed is rebuilt: the actors, the grid and
            // the counts. Without this the expected count of 1 would hold for the first row at
            // most. The player has to be put back after the list is reset.
            ResetActorList();
            BuildGrid(room);
            PutPlayer(8, 5);
            gameProgress = GameProgress{};
            // The difficulty is set after the progress is cleared, which would wipe it, and before
            // the spawn, which picks the hit points. For the alchemist on difficulty 2 the
            // expected value is the third one, 1550.
            gameProgress.difficulty = difficulty;
            p.spawn(3, 2);
            ActorObj* a = lastSpawned;
            // A routine that placed nothing would leave the player as the last actor spawned.
            // Stopping here keeps the checks below from reporting on the wrong actor.
            ASSERT_NE(a, playerActor);
            EXPECT_EQ(a->kind, p.kind);
            EXPECT_EQ(StateIndexOf(a->curState), p.state);
            EXPECT_EQ(a->pace, p.pace);
            EXPECT_EQ(a->health, p.health[static_cast<size_t>(difficulty)]);
            EXPECT_EQ(a->heading, p.heading);
            // The whole flag word is compared, not single bits, so a surplus flag fails just as a
            // missing one does.
            EXPECT_EQ(a->actorFlags, p.flags);
            EXPECT_EQ(a->alwaysActive, p.alwaysActive);
            EXPECT_EQ(gameProgress.enemiesOnLevel, p.counted);
            // A wisp is entered as killed the moment it is placed. It raises both counts by one,
            // so the number of enemies still to be killed does not grow.
            EXPECT_EQ(gameProgress.enemiesKilled, p.kind == AK_Wisp ? 1 : 0);
            EXPECT_EQ(a->areaId, 0);
        }
}

// With a loaded game the counts come from the save, so placing the actors must not add to them a
// second time.
TEST_F(EnemySpawn, ARestoredGameKeepsItsOwnCounts) {
    savedGameLoaded = true;
    for (const Placed& p : PlacedTable()) {
        SCOPED_TRACE(p.name);
        ResetActorList();
        BuildGrid(room);
        // The two values are different and not zero, so an increment, a reset to zero and a mix-up
        // of the counts would all show. A wisp that ignored the loaded game would give 8 and 4.
        gameProgress.enemiesOnLevel = 7;
        gameProgress.enemiesKilled = 3;
        p.spawn(3, 2);
        EXPECT_EQ(gameProgress.enemiesOnLevel, 7);
        EXPECT_EQ(gameProgress.enemiesKilled, 3);
    }
}

// Soldiers accept types 0 to 3 and 8, wisps accept 9 to 12. The wisp calls try the values just
// outside that range, and 8 is a good reminder that a type valid for one routine is not valid for
// the other.
TEST_F(EnemySpawn, UnknownTypesPlaceNothing) {
    SpawnStandingSoldier(4, 3, 2, 0);
    SpawnPatrolSoldier(5, 3, 2, 0);
    SpawnWisp(8, 3, 2);
    SpawnWisp(13, 3, 2);
    // The one actor left is the player from the set-up.
    EXPECT_EQ(actorCount, 1);
    EXPECT_EQ(gameProgress.enemiesOnLevel, 0);
}

// The letters b, c, d and e mark floor of areas 1, 2, 3 and 4. Each case walls off one more
// neighbour in the order of the search, so the answer moves from b in the west to e, then c, then
// d.
TEST_F(EnemySpawn, AmbushTileTakesTheAreaOfTheFirstNeighbourWithOne) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        uint8_t area;
    };
    // The guard stands at (2, 2); neighbours are looked at west, south,
    // north, east.
    const Case cases[] = {
        {"west first", {"#####", "#ccc#", "#bXd#", "#eee#", "#####"}, 1},
        {"south when west is a wall", {"#####", "#ccc#", "##Xd#", "#eee#", "#####"}, 4},
        {"north next", {"#####", "#ccc#", "##Xd#", "#####", "#####"}, 2},
        {"east last", {"#####", "#####", "##Xd#", "#####", "#####"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetActorList();
        BuildGrid(c.rows);
        // The X is only a placeholder. The ambush code goes both into the map plane and into the
        // tile grid, so that the spawn has something to clear in each.
        SetFloorCode(2, 2, ambushCode);
        tileGrid[2][2] = static_cast<uint8_t>(ambushCode);
        SpawnStandingSoldier(0, 2, 2, 0);
        ActorObj* a = lastSpawned;
        EXPECT_EQ(tileGrid[2][2], 0);
        // The spawn turns the ambush tile into ordinary floor of the area it found; in the first
        // case the plane must hold firstAreaCode + 1. The plane is indexed by row times mapSide
        // plus column, whereas the grids take x first.
        EXPECT_EQ(mapPlanes[0][2 * mapSide + 2], firstAreaCode + c.area);
        EXPECT_EQ(a->areaId, c.area);
        EXPECT_EQ(a->actorFlags, AF_Shootable | AF_Ambush);
        EXPECT_EQ(a->alwaysActive, 0);
    }
}

// The actor's cell is already the next tile while its position is still the centre of the old one,
// with the full step of 0x10000 ahead. Code that takes cell and position to agree would be wrong
// for a fresh patrol.
TEST_F(EnemySpawn, PatrolStartsOnItsWayIntoTheNextTile) {
    const int d[] = {0, 1, 2, 3};
    // From (3, 3), direction 0 leads to (4, 3), 1 to (3, 2), 2 to (2, 3) and 3 to (3, 4); y grows
    // towards the south.
    const int toX[] = {4, 3, 2, 3}, toY[] = {3, 2, 3, 4};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ResetActorList();
        BuildGrid(room);
        SpawnPatrolSoldier(0, 3, 3, d[i]);
        ActorObj* a = lastSpawned;
        EXPECT_EQ(a->cellX, toX[i]);
        EXPECT_EQ(a->cellY, toY[i]);
        EXPECT_EQ(a->posX, Centre(3));
        EXPECT_EQ(a->posY, Centre(3));
        EXPECT_EQ(a->stepLeft, 0x10000);
        // The tile being left is given up at once and the one ahead is claimed, so the patrol
        // holds exactly the tile it is walking into.
        EXPECT_EQ(occupantGrid[3][3], 0u);
        EXPECT_EQ(occupantGrid[toX[i]][toY[i]], CellHolding(a));
    }
}

TEST_F(EnemySpawn, CorpseBlocksNothingOnlyOutsideDemos) {
    SpawnCorpse(2, 2);
    EXPECT_EQ(lastSpawned->actorFlags, AF_OccupyIfFree);
    playingDemo = true;
    SpawnCorpse(3, 2);
    EXPECT_EQ(lastSpawned->actorFlags, 0u);
    // Playback is switched off before recording is switched on, so each of the two is shown to
    // drop the flag by itself.
    playingDemo = false;
    recordingDemo = true;
    SpawnCorpse(4, 2);
    EXPECT_EQ(lastSpawned->actorFlags, 0u);
    EXPECT_EQ(gameProgress.enemiesOnLevel, 0);
}

TEST_F(EnemySpawn, BossesFitTheirDeathFramesToTheSound) {
    struct Case {
        const char* name;
        Spawn spawn;
        StateId state;
        int16_t withDigi, withoutDigi, digiUnavailable;
    };
    // The first four bosses keep the long frame unless digitised sound is available with device 0.
    // The other five need it available and a device other than 0; with it unavailable they fall
    // back to the short frame even though device 1 is set.
    const Case cases[] = {
        {"alchemist", SpawnAlchemist, ST_AlchemistDie2, 140, 5, 140},
        {"bombardier", SpawnBombardier, ST_BombardierDie2, 140, 5, 140},
        {"quartermaster", SpawnQuartermaster, ST_QuartermasterDie2, 140, 5, 140},
        {"juggernaut", SpawnJuggernaut, ST_TyrantDie2, 140, 5, 140},
        {"sovereign", SpawnSovereign, ST_SovereignDie2, 105, 1, 1},
        {"jailer", SpawnJailer, ST_JailerDie2, 105, 1, 1},
        {"colonel", SpawnColonel, ST_ColonelDie3, 105, 10, 10},
        {"brawler", SpawnBrawler, ST_BrawlerDie2, 70, 1, 1},
        {"grenadier", SpawnGrenadier, ST_GrenadierDie3, 70, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct Setting {
            bool available;
            int device;
            int16_t expected;
        };
        const Setting settings[] = {
            {true, 2, c.withDigi}, {true, 0, c.withoutDigi}, {false, 1, c.digiUnavailable}};
        for (const Setting& s : settings) {
            // Spawning a boss writes into the shared state table. Without the restore, a duration
            // left by the previous setting could pass for one this spawn had set. The sound
            // globals must be in place before the spawn, which reads them.
            RestoreStateTable();
            ResetActorList();
            digiAvailable = s.available;
            digiDevice = s.device;
            c.spawn(2, 2);
            EXPECT_EQ(stateTable[c.state].duration, s.expected) << s.available << " " << s.device;
        }
    }
    // Nothing else in the table moves.
    for (int i = 0; i < stateCount; ++i) {
        // A state named by any row above is exempt; every other duration must equal its default.
        bool adjusted = false;
        for (const Case& c : cases) adjusted = adjusted || i == c.state;
        if (!adjusted) {
            EXPECT_EQ(stateTable[i].duration, stateTableDefaults[i].duration) << i;
        }
    }
}

TEST_F(EnemySpawn, VictoryRunnerStartsUnderThePlayer) {
    // The player stands off centre in tile (5, 2), so the position checks can tell a copy of the
    // player's exact position from the centre of a tile.
    MovePlayerTo(Centre(5) + 0x1234, Centre(2) - 0x2000);
    SpawnEscapee();
    ActorObj* a = lastSpawned;
    EXPECT_EQ(a->kind, AK_Escapee);
    EXPECT_EQ(StateIndexOf(a->curState), ST_EscapeeRun1);
    EXPECT_EQ(a->cellX, 5);
    // The cell is one tile south of the player's, 3 instead of 2, although the position is the
    // player's own.
    EXPECT_EQ(a->cellY, 3);
    EXPECT_EQ(a->posX, playerActor->posX);
    EXPECT_EQ(a->posY, playerActor->posY);
    EXPECT_EQ(a->heading, HD_North);
    EXPECT_EQ(a->scratch, 6);
    EXPECT_EQ(gameProgress.enemiesOnLevel, 0);
}

// The table of ways into the state machine names the spawn routines; each
// of them must really put its kind into the state named there.
TEST_F(EnemySpawn, PlacedEntriesOfTheKindTableAreWhatTheSpawnsDo) {
    int checked = 0;
    for (const KindEntry& e : KindEntries()) {
        // Entries reached in other ways, and the player, have no row in the spawn table and are
        // passed over.
        if (e.way != EntryWay::Placed || e.kind == AK_Player) continue;
        bool matched = false;
        for (const Placed& p : PlacedTable()) {
            // Kind and state must match in the same row. A rifleman has separate rows for standing
            // and patrolling, so the kind alone would prove too little. A new placed entry
            // therefore needs a row in PlacedTable, whose truth the first test checks.
            if (p.kind != e.kind || p.state != e.state) continue;
            matched = true;
        }
        EXPECT_TRUE(matched) << ActorKindName(e.kind) << " " << StateName(e.state) << " by " << e.by;
        ++checked;
    }
    // If the filter above let nothing through, the loop would pass without comparing a single
    // entry; this bound rules that out.
    EXPECT_GT(checked, 20);
}

}  // namespace
