// Enemy behaviour on small hand-drawn levels: waking by sight and by noise,
// ambushes, patrols along the arrows, the chance and damage of gunfire, the
// projectiles, hit points and drops of every kind, the bosses' special
// routines, the ends of both games, and the repeatability of a fight.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "actors/routines.h"
#include "enemies/enemies.h"
#include "enemies/spawn.h"
#include "hm_game/hm_game.h"
#include "platform/trig.h"
#include "player/player.h"
#include "support/test_support.h"
#include "variants/variants.h"
#include "view3d/frame.h"
#include "world_fixture.h"

namespace {

using namespace world;

// These are the indexes handed to SetCurrentVariant. TearDown goes back to 0, the same value as
// firstGame, so the next test starts from that edition.
constexpr int firstGame = 0;      // a full edition of the first game
constexpr int sharewareGame = 3;  // its shareware edition
constexpr int secondGame = 4;

// Each string is a row and each character a column, so the open floor runs from x 1 to 14 and y 1
// to 6. Tests that use Room must place the player and the actors inside those limits.
const std::vector<std::string> openRoom = {
    "################",  //
    "#..............#",  //
    "#..............#",  //
    "#..............#",  //
    "#..............#",  //
    "#..............#",  //
    "#..............#",  //
    "################",
};

// One frame of the play loop's actor pass. The player himself is moved by
// the tests, so his own routines are not run.
void RunFrame(bool noise = false) {
    // The flag is rewritten on each call, so a noise lasts for one pass only. A test that wants
    // lasting noise has to pass true every frame.
    playerMadeNoise = noise ? 1 : 0;
    // The player heads the actor list, so starting at his successor is what leaves him out of the
    // pass.
    for (ActorObj* a = playerActor->nextActor; a;) {
        actorCursor = a;
        RunActor(a);
        // The link is read only after the actor has run, so the pass follows the list as the
        // routine left it. An actor that removes itself must therefore keep a usable nextActor.
        a = a->nextActor;
    }
}

// Both ends count, and the test works on the numeric order of the StateId values. A state inserted
// inside a range used here silently becomes part of what the tests accept.
bool InStates(const ActorObj* a, int first, int last) {
    const int s = StateIndexOf(a->curState);
    return s >= first && s <= last;
}

// The sound number and the positioned flag must both match, so a sound played without a position
// does not satisfy a check for a positioned one. CountHeard ignores the flag.
bool Heard(int sound, bool positioned) {
    return std::find(heardSounds.begin(), heardSounds.end(), HeardSound{sound, positioned}) !=
           heardSounds.end();
}

int CountHeard(int sound) {
    return static_cast<int>(std::count_if(heardSounds.begin(), heardSounds.end(),
                                          [sound](const HeardSound& h) { return h.sound == sound; }));
}

// Sets the random index so that the next US_NextRandom gives a byte for
// which the predicate holds; returns that byte.
uint8_t NextRandomWhere(const std::function<bool(uint8_t)>& wanted) {
    // US_NextRandom advances the index before it reads, so the index is left one short of the
    // wanted entry. If entry 0 is the match, i is 255 and the mask wraps 256 back to 0. A test
    // that needs the second byte to come then reads entry randomIndex + 2.
    for (int i = 0; i < 256; ++i)
        if (wanted(randomTable[(i + 1) & 255])) {
            randomIndex = i;
            return randomTable[(i + 1) & 255];
        }
    // This records a failure but does not stop the test. The 0 returned afterwards is also a legal
    // byte, so a caller cannot tell the two apart by the result.
    ADD_FAILURE() << "no such random byte";
    return 0;
}

// The figure is measured from 100, so it means something only if the health was exactly 100 before
// the blow. Room restores that value, and some tests set it again between two attacks.
int16_t DamageTaken() { return static_cast<int16_t>(100 - gameProgress.health); }

// Fixture for the enemy tests. It puts the global game state that the enemies read into a known
// condition before each test and puts part of it back afterwards, because these globals would
// otherwise carry over from one test to the next.
class Enemies : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        ComputeTrigTables();
        SetCurrentVariant(firstGame);
        gameProgress.difficulty = 1;
        gameProgress.health = 100;
        // With a strongest weapon below 2 a slain trooper leaves the automatic gun, which the
        // table of drops relies on.
        gameProgress.strongestWeapon = 1;
        thrustTotal = 0;
        playOutcome = 0;
        dissolveInPending = false;
    }
    // The variant, thrust and outcome are put back first and the base fixture is taken down last,
    // the reverse of the order in SetUp.
    void TearDown() override {
        SetCurrentVariant(0);
        thrustTotal = 0;
        playOutcome = 0;
        WorldTest::TearDown();
    }
    // Starts a fresh open room for one table row. The lists are emptied before the grid is built
    // and the player is placed in it. Difficulty, score, thrust, outcome, frameTics, the variant
    // and the victory flag are left alone, so loops that change those must set them again
    // themselves.
    void Room(int playerX, int playerY) {
        ResetActorList();
        ResetDoors();
        ResetStatics();
        BuildGrid(openRoom);
        PutPlayer(playerX, playerY);
        gameProgress.health = 100;
        heardSounds.clear();
    }
};

// ---- waking up ----

TEST_F(Enemies, StandingGuardWakesBySightOrByNoiseThroughJoinedAreas) {
    // The rows vary sight, noise and the ambush flag separately, so a failing row points at one
    // rule. Sight needs the open door and the right direction, noise needs only joined areas, and
    // an ambusher answers to sight alone.
    struct Case {
        const char* name;
        bool doorOpen;
        bool joined;  // the two areas are joined (through this door or another way round)
        int d;        // the guard's direction: 0 east (toward the player), 2 west
        bool noise;
        bool ambush;
        bool wakes;
    };
    const Case cases[] = {
        {"sees through the open door", true, true, 0, false, false, true},
        {"facing away sees nothing", true, true, 2, false, false, false},
        {"facing away hears the shot", true, true, 2, true, false, true},
        {"closed door, joined areas: hears the shot", false, true, 0, true, false, true},
        {"closed door, joined areas, silence: sees nothing", false, true, 0, false, false, false},
        {"closed door between unjoined areas: hears nothing", false, false, 0, true, false, false},
        {"ambush facing away ignores the shot", true, true, 2, true, true, false},
        {"ambush that sees the player wakes", true, true, 0, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetActorList();
        ResetDoors();
        BuildGrid({
            "###########",  //
            "#aaaa|bbbb#",  //
            "###########",
        });
        PutPlayer(8, 1);
        if (c.doorOpen) {
            // The door is opened by hand, without running AdvanceDoors, so all three records have
            // to agree: the openness, the action and the occupant grid. The door stands at column
            // 5 of row 1, and the grid is indexed by x first.
            doorOpenness[0] = 0xFFFF;
            doorList[0].doorAction = DA_Open;
            occupantGrid[5][1] = 0;
        }
        if (c.joined) {
            // The links are counts kept in both directions, here between the areas drawn as a and
            // b. RefreshPlayerAreas must come after the change, since it works out from them which
            // areas the player reaches.
            ++areaLinks[0][1];
            ++areaLinks[1][0];
        }
        RefreshPlayerAreas();
        // The guard stands at (2, 1) and the player at (8, 1), due east on the same row, so
        // direction 0 looks straight at him and direction 2 straight away.
        SpawnStandingSoldier(0, 2, 1, c.d);
        ActorObj* guard = lastSpawned;
        if (c.ambush) guard->actorFlags |= AF_Ambush;
        heardSounds.clear();

        RunFrame(c.noise);
        // Noticing is not yet reacting: the kind's delay comes first.
        EXPECT_FALSE(guard->actorFlags & AF_Attacking);
        // Eighty frames is a ceiling that leaves time for the reaction delay. The loop stops as
        // soon as the guard attacks, and rows that must not wake run through all of it.
        for (int frame = 0; frame < 80 && !(guard->actorFlags & AF_Attacking); ++frame) RunFrame(c.noise);
        EXPECT_EQ((guard->actorFlags & AF_Attacking) != 0, c.wakes);
        if (c.wakes) {
            // The range takes in the shooting states as well as the chase, because a guard that
            // has just woken may open fire within the same frame.
            EXPECT_TRUE(InStates(guard, ST_RiflemanShoot1, ST_RiflemanChase6));
            EXPECT_EQ(guard->pace, 512 * 3);
            EXPECT_TRUE(Heard(22, true));
        } else {
            EXPECT_EQ(StateIndexOf(guard->curState), ST_RiflemanStand);
        }
    }
}

TEST_F(Enemies, EveryKindAnswersAnAlertWithItsSoundChaseAndPace) {
    struct Case {
        ActorKind kind;
        int sound;  // -1 none
        bool positioned;
        StateId chase;
        // Most kinds multiply their pace: 512 becomes 1536 at three times, 2048 at four and 2560
        // at five. The 800 of the wraith and the 3000 of the brawler are not whole multiples of
        // 512.
        int32_t pace;  // from 512
    };
    const Case cases[] = {
        {AK_Rifleman, 22, true, ST_RiflemanChase1, 1536},
        {AK_Lieutenant, 68, true, ST_LieutenantChase1, 2560},
        {AK_Trooper, 52, true, ST_TrooperChase1, 2048},
        {AK_Hound, 42, true, ST_HoundChase1, 1024},
        {AK_GatlingChief, 56, false, ST_GatlingChiefChase1, 1536},
        {AK_Alchemist, 66, false, ST_AlchemistChase1, 1536},
        {AK_Impostor, 64, false, ST_ImpostorChase1, 1536},
        {AK_Juggernaut, 54, false, ST_JuggernautChase1, 1536},
        {AK_Abomination, -1, false, ST_AbominationChase1, 1536},
        {AK_Tyrant, 54, false, ST_TyrantChase1, 2560},
        {AK_Warden, 98, false, ST_WardenChase1, 1536},
        {AK_Bombardier, 96, false, ST_BombardierChase1, 1536},
        {AK_Quartermaster, 97, false, ST_QuartermasterChase1, 1536},
        {AK_Wraith, 3, false, ST_WraithChase1, 800},
        {AK_Sovereign, 94, false, ST_SovereignChase1, 1536},
        {AK_Jailer, 72, false, ST_JailerChase1, 1536},
        {AK_Brawler, -1, false, ST_BrawlerChase1, 3000},
        {AK_Grenadier, 74, false, ST_GrenadierChase1, 2048},
        {AK_Colonel, 77, false, ST_ColonelChase1, 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ActorKindName(c.kind));
        Room(12, 5);
        ActorObj* a = PutActor(3, 3, c.kind);
        a->pace = 512;
        AlertActor(a);
        EXPECT_EQ(StateIndexOf(a->curState), c.chase);
        // Entering the chase must load the full duration of its first frame. A leftover count from
        // the state before would cut the frame short or stretch it.
        EXPECT_EQ(a->ticsLeft, stateTable[c.chase].duration);
        EXPECT_EQ(a->pace, c.pace);
        if (c.sound < 0) {
            EXPECT_TRUE(heardSounds.empty());
        } else {
            // The whole list is compared, so the alert has to play exactly one sound, with the
            // right positioning, and nothing besides.
            EXPECT_EQ(heardSounds, (std::vector<HeardSound>{{c.sound, c.positioned}}));
        }
    }
}

TEST_F(Enemies, AmbushGuardWaitsUntilItSeesThePlayer) {
    Room(12, 3);
    // The floor code has to be in place before the spawn, because it is the spawn that turns it
    // into the ambush flag checked below.
    SetFloorCode(3, 3, ambushCode);
    SpawnStandingSoldier(0, 3, 3, 2);  // facing west, away from the player
    ActorObj* guard = lastSpawned;
    ASSERT_TRUE(guard->actorFlags & AF_Ambush);
    // Noise is made in every one of the 200 frames, so the guard is shown to ignore it for good
    // and not merely to react late.
    for (int frame = 0; frame < 200; ++frame) RunFrame(true);
    EXPECT_EQ(StateIndexOf(guard->curState), ST_RiflemanStand);
    // The player walks round in front of it.
    PutPlayer(1, 3);
    // These frames are silent, so only sight can wake the guard now.
    for (int frame = 0; frame < 80 && !(guard->actorFlags & AF_Attacking); ++frame) RunFrame();
    EXPECT_TRUE(guard->actorFlags & AF_Attacking);
    // Waking uses the ambush up: the flag has to be gone once the guard attacks.
    EXPECT_FALSE(guard->actorFlags & AF_Ambush);
}

// ---- patrols ----

TEST_F(Enemies, PatrolFollowsTheArrowsRoundItsBeat) {
    BuildGrid({
        "##########",  //
        "#aaaaa#bb#",  //
        "#aaaaa#bb#",  //
        "#aaaaa#bb#",  //
        "##########",
    });
    PutPlayer(8, 2);  // in a room of his own: the patrol never notices him
    // Arrows live in map plane 1, stored row by row, as 90 plus the heading. The cell (5, 1) is
    // therefore entry mapSide + 5.
    auto arrow = [](int x, int y, Heading h) { mapPlanes[1][y * mapSide + x] = static_cast<uint16_t>(90 + h); };
    // The four arrows sit on the corners of a 5 by 3 block and turn the guard clockwise as the map
    // is drawn: east along the top, south, west along the bottom, then north.
    arrow(5, 1, HD_South);
    arrow(5, 3, HD_West);
    arrow(1, 3, HD_North);
    arrow(1, 1, HD_East);
    frameTics = 4;
    SpawnPatrolSoldier(0, 1, 1, 0);
    ActorObj* guard = lastSpawned;
    // A patrolling soldier already counts as standing one step ahead of where it was spawned, so
    // the first entry is (2, 1) and not (1, 1). The expected beat begins there for the same
    // reason.
    std::vector<std::pair<int, int>> visited = {{guard->cellX, guard->cellY}};
    for (int frame = 0; frame < 1200; ++frame) {
        RunFrame();
        std::pair<int, int> cell{guard->cellX, guard->cellY};
        // The cell is noted only when it changes, since a step from one tile to the next takes
        // many frames.
        if (cell != visited.back()) visited.push_back(cell);
    }
    const std::vector<std::pair<int, int>> beat = {{2, 1}, {3, 1}, {4, 1}, {5, 1}, {5, 2}, {5, 3},
                                                   {4, 3}, {3, 3}, {2, 3}, {1, 3}, {1, 2}, {1, 1}};
    // The beat has 12 cells, so at least 24 must have been visited. Without this the comparison
    // below could pass on a patrol that never came round a second time.
    ASSERT_GE(visited.size(), beat.size() * 2);
    // The remainder wraps the expected path: entry 12 must be (2, 1) again, entry 13 (3, 1), and
    // so on for as many rounds as were walked.
    for (size_t i = 0; i < visited.size(); ++i) EXPECT_EQ(visited[i], beat[i % beat.size()]) << i;
    EXPECT_FALSE(guard->actorFlags & AF_Attacking);
}

TEST_F(Enemies, PatrolOpensADoorOnItsWay) {
    BuildGrid({
        "##########",  //
        "#aaa-bbb##",  //
        "##########",  //
        "#cc#######",  //
        "##########",
    });
    // The door runs across the corridor: vertical panel at (4, 1).
    ResetDoors();
    BuildGrid({
        "##########",  //
        "#aaa|bbb##",  //
        "##########",  //
        "#cc#######",  //
        "##########",
    });
    // The player is shut in a separate room below, so the guard keeps to its patrol instead of
    // noticing him.
    PutPlayer(1, 3);
    frameTics = 4;
    SpawnPatrolSoldier(0, 1, 1, 0);
    ActorObj* guard = lastSpawned;
    // The doors move only through AdvanceDoors, so it has to run each frame beside the actors, or
    // the guard would wait at the panel until the limit. Reaching column 6 puts it well past the
    // door in column 4.
    for (int frame = 0; frame < 600 && guard->cellX < 6; ++frame) {
        AdvanceDoors();
        RunFrame();
    }
    EXPECT_GE(guard->cellX, 6);
    EXPECT_EQ(guard->cellY, 1);
}

// A door that reads open while its cell still holds it (a damaged saved
// game can restore one) must not turn the patrol waiting at it for ever:
// it waits for the next frame. Run in a child with an alarm, so that a
// regression fails instead of hanging.
TEST_F(Enemies, PatrolAtADoorThatReadsOpenButHoldsItsCellWaits) {
    BuildGrid({
        "##########",  //
        "#aaa|bbb##",  //
        "##########",  //
        "#cc#######",  //
        "##########",
    });
    PutPlayer(1, 3);
    frameTics = 4;
    SpawnPatrolSoldier(0, 2, 1, 0);  // it starts one step on, at (3, 1)
    ActorObj* guard = lastSpawned;
    // A negative stepLeft means that the actor is waiting at a door, and the value carries the
    // door number: -1 stands for door 0. Zero cannot be used for that, since it is an ordinary
    // finished step.
    guard->stepLeft = -1;  // waiting at door 0
    // Action and openness say open, but the occupant grid is deliberately left as it was. The
    // waking test clears that cell when it opens its door; here the disagreement is the whole
    // point.
    doorList[0].doorAction = DA_Open;
    doorOpenness[0] = 0xFFFF;
    // Checks the premise: if the cell were already free, the guard would simply walk through and
    // the case would prove nothing.
    ASSERT_NE(occupantGrid[4][1], 0u);
    // The child exits with 0 if the guard is still at column 3, and otherwise with 10 plus its
    // column, so a guard that stepped into the doorway reports 14. If the routine loops, the alarm
    // kills the child by a signal, which ExitedWithCode(0) does not accept.
    EXPECT_EXIT(
        {
            alarm(20);
            for (int frame = 0; frame < 3; ++frame) RunFrame();
            std::_Exit(guard->cellX == 3 ? 0 : 10 + guard->cellX);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Enemies, PatrolOffTheMapEndsTheProgram) {
    Room(12, 3);
    SpawnPatrolSoldier(0, 3, 3, 0);
    ActorObj* guard = lastSpawned;
    // The guard is moved straight to column 64 with its step finished, so T_Path has to choose the
    // next tile from there. The direction 0 in the expected message is the one given to the spawn.
    guard->cellX = 64;
    guard->cellY = 3;
    guard->stepLeft = 0;
    guard->areaId = 30;  // not the player's: it does not look for him
    EXPECT_EQ(test::FatalMessageOf([guard] { T_Path(guard); }), "T_Path hit a wall at 64,3, dir 0");
    RestorePlanes();
}

// ---- gunfire ----

TEST_F(Enemies, GunfireHitsWithAChanceThatFallsWithDistance) {
    // The chance column follows one rule: 256 less 16 for each tile when on screen, or 8 when off
    // screen. For 5 tiles that gives 176 or 216. Against a thrust of 6000 or more the start is 160
    // instead, so 160 - 80 = 80. Sharpshooting kinds first cut the distance to two thirds: 6
    // counts as 4, so 256 - 64 = 192.
    struct Case {
        const char* name;
        ActorKind kind;
        int dist;
        bool onScreen;
        int32_t thrust;
        int chance;
        // The shift grows with the counted distance: 2 below two tiles, 3 below four and 4 from
        // there on. The greatest damage is therefore 255 >> 2 = 63 at close range and 255 >> 4 =
        // 15 from afar.
        int shift;
        int sound;
    };
    const Case cases[] = {
        {"rifleman at 5, on screen", AK_Rifleman, 5, true, 0, 176, 4, 59},
        {"rifleman at 5 against a running player", AK_Rifleman, 5, true, 6000, 80, 4, 59},
        {"rifleman at 5, off screen", AK_Rifleman, 5, false, 0, 216, 4, 59},
        {"rifleman at 12", AK_Rifleman, 12, true, 5999, 64, 4, 59},
        {"lieutenant next to the player", AK_Lieutenant, 1, true, 0, 240, 2, 59},
        {"lieutenant at 3", AK_Lieutenant, 3, true, 0, 208, 3, 59},
        {"trooper at 6 counts as 4", AK_Trooper, 6, true, 0, 192, 4, 61},
        {"gatling chief at 3 counts as 2", AK_GatlingChief, 3, false, 0, 240, 3, 60},
        {"juggernaut at 2", AK_Juggernaut, 2, false, 0, 240, 3, 60},
        {"tyrant at 4", AK_Tyrant, 4, false, 0, 224, 4, 60},
        {"quartermaster at 1", AK_Quartermaster, 1, false, 0, 248, 2, 101},
        {"jailer at 7", AK_Jailer, 7, true, 0, 144, 4, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool hits : {true, false}) {
            Room(1 + c.dist, 3);
            thrustTotal = c.thrust;
            gameProgress.health = 100;
            // The on-screen flag is set by hand, because no view is drawn here that could set it.
            ActorObj* a = PutActor(1, 3, c.kind, AF_Shootable | (c.onScreen ? uint32_t{AF_OnScreen} : 0u));
            heardSounds.clear();
            // The first byte decides between hit and miss, so it is chosen on the wanted side of
            // the chance. The byte after it is what the damage is made from.
            NextRandomWhere([&](uint8_t r) { return hits ? r < c.chance : r >= c.chance; });
            // FireAtPlayer has not drawn anything yet, so its second draw lies two entries past
            // the current index. Reading it after the call would look at the wrong place.
            const uint8_t second = randomTable[(randomIndex + 2) & 255];
            FireAtPlayer(a);
            EXPECT_EQ(DamageTaken(), hits ? second >> c.shift : 0) << hits;
            // A damage byte below 1 << shift gives a hit worth 0 points, which the health alone
            // cannot tell from a miss. The recorded hurter can.
            EXPECT_EQ(recentHurter, hits ? a : nullptr);
            EXPECT_TRUE(Heard(c.sound, true));
            // Cleared by hand, or a pointer left by the hit would make the next pass, which must
            // miss, look like a hit.
            recentHurter = nullptr;
        }
    }
}

TEST_F(Enemies, GunfireNeedsTheLineAndTheArea) {
    BuildGrid({
        "##########",  //
        "#aaa#bbbb#",  //
        "#aaaabbbb#",  //
        "##########",
    });
    PutPlayer(7, 1);
    // The areas are joined on purpose, so that the first shot passes the area check and only the
    // wall at (4, 1) stands between the two.
    ++areaLinks[0][1];
    ++areaLinks[1][0];
    RefreshPlayerAreas();
    ActorObj* a = PutActor(2, 1, AK_Rifleman);
    // A byte of 0 is below any positive chance, so the missing damage must come from the blocked
    // line and not from bad luck.
    NextRandomWhere([](uint8_t r) { return r == 0; });
    FireAtPlayer(a);  // the wall is in the way: the shot only sounds
    EXPECT_EQ(DamageTaken(), 0);
    EXPECT_TRUE(Heard(59, true));

    heardSounds.clear();
    // Area 5 has no link to the player's area. The routine then has to stop before the gun even
    // sounds, unlike the shot against the wall.
    a->areaId = 5;  // an area the player's does not reach
    FireAtPlayer(a);
    EXPECT_TRUE(heardSounds.empty());
}

TEST_F(Enemies, ChaseShootsAtOnceWhenCloseAndRarelyFromAfar) {
    // Outside the certain cases the chance is 16 times the tics, divided by the distance and
    // rounded down: 4 tics at 10 tiles give 64 / 10 = 6, and 10 tics at 3 tiles give 160 / 3 = 53.
    // In a demo the adjacent soldier in mid-step is not certain and gets 64 / 1 = 64.
    struct Case {
        const char* name;
        int dist;
        int tics;
        bool demo;
        int chance;  // 300: certain
    };
    const Case cases[] = {
        {"adjacent", 1, 1, false, 300},
        {"same tile", 0, 1, false, 300},
        {"ten tiles, four-tic frames", 10, 4, false, 6},
        {"three tiles, ten-tic frames", 3, 10, false, 53},
        {"adjacent in a demo, mid-step", 1, 4, true, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool shoots : {true, false}) {
            // A certain shot has no byte that would prevent it, so the pass that expects no shot
            // is left out.
            if (c.chance == 300 && !shoots) continue;
            Room(2 + c.dist, 3);
            playingDemo = c.demo;
            frameTics = c.tics;
            ActorObj* a = PutActor(2, 3, AK_Rifleman, AF_Shootable | AF_Attacking);
            SetActorState(a, &stateTable[ST_RiflemanChase1]);
            a->pace = 1536;
            a->stepLeft = 0x8000;  // mid-step
            // 255 is the highest byte and fails any chance up to 255. Shooting in spite of it
            // shows that the chance is truly certain and not just large.
            if (c.chance == 300) NextRandomWhere([](uint8_t r) { return r == 255; });
            else NextRandomWhere([&](uint8_t r) { return shoots ? r < c.chance : r >= c.chance; });
            ChaseAndShoot(a);
            EXPECT_EQ(StateIndexOf(a->curState) == ST_RiflemanShoot1, shoots) << shoots;
            EXPECT_EQ(a->outOfSight, 0);
            // Room does not touch the demo flag, so it has to be cleared here before the next
            // pass.
            playingDemo = false;
        }
    }
}

TEST_F(Enemies, ChasersStandStillOnceTheVictoryRuns) {
    Room(10, 3);
    ActorObj* a = PutActor(2, 3, AK_Rifleman, AF_Shootable | AF_Attacking);
    SetActorState(a, &stateTable[ST_RiflemanChase1]);
    a->pace = 1536;
    gameProgress.victoryRunning = 1;
    // The random index is compared as well as the position: the chaser must give up before drawing
    // a number, or the later course of a replayed game would shift.
    const int before = randomIndex;
    ChaseAndShoot(a);
    EXPECT_EQ(a->posX, Centre(2));
    EXPECT_EQ(a->heading, HD_None);
    EXPECT_EQ(randomIndex, before);
}

TEST_F(Enemies, RangedBossesBackAwayWhenThePlayerIsClose) {
    Room(5, 3);
    ActorObj* a = PutActor(3, 3, AK_Bombardier, AF_Shootable | AF_Attacking);
    SetActorState(a, &stateTable[ST_BombardierChase1]);
    a->pace = 1536;
    frameTics = 1;
    // With one tic at two tiles the chance to fire is 16 / 2 = 8, so a byte of 8 or more keeps the
    // boss from shooting and lets the movement show.
    NextRandomWhere([](uint8_t r) { return r >= 8; });
    RangedChase(a);
    EXPECT_EQ(StateIndexOf(a->curState), ST_BombardierChase1);
    EXPECT_EQ(a->heading, HD_West);
    // The boss claims the next tile as soon as the step begins. One tic at pace 1536 moves it by
    // only a small part of a tile, yet its cell is already 2.
    EXPECT_EQ(a->cellX, 2);
}

TEST_F(Enemies, CloseAttacksOfTheHoundAndTheBrawler) {
    // The value is only a switch: -1 asks for a miss and 0 for a hit. The damage itself comes from
    // the second random byte.
    for (int16_t expected : {int16_t{-1}, int16_t{0}}) {
        Room(4, 3);
        gameProgress.health = 100;
        ActorObj* hound = PutActor(3, 3, AK_Hound, AF_Shootable | AF_Attacking);
        // -1: a bite that misses (random 180 or above); 0: one that hits.
        const uint8_t first = NextRandomWhere([&](uint8_t r) { return expected < 0 ? r >= 180 : r < 180; });
        (void)first;
        const uint8_t second = randomTable[(randomIndex + 2) & 255];
        HoundBite(hound);
        // A bite takes a sixteenth of the byte, from 0 to 15 points.
        EXPECT_EQ(DamageTaken(), expected < 0 ? 0 : second >> 4);
        EXPECT_TRUE(Heard(70, true));
    }
    // Out of reach the hound bites the air.
    Room(6, 3);
    ActorObj* hound = PutActor(3, 3, AK_Hound, AF_Shootable | AF_Attacking);
    // The byte 0 would be a hit at close range, so only the three tiles between them can explain
    // the missing damage.
    NextRandomWhere([](uint8_t r) { return r == 0; });
    HoundBite(hound);
    EXPECT_EQ(DamageTaken(), 0);

    // The Brawler's blow lands on top of its (here missed) shot.
    Room(4, 3);
    gameProgress.health = 100;
    ActorObj* brawler = PutActor(3, 3, AK_Brawler, AF_Shootable | AF_Attacking);
    // At one tile the chance to hit is at most 248, so 255 makes the shot miss for certain and the
    // 10 points left over belong to the blow alone.
    NextRandomWhere([](uint8_t r) { return r == 255; });
    FireAndStrike(brawler);
    EXPECT_EQ(DamageTaken(), 10);
    gameProgress.health = 100;
    // From three tiles the blow has to fall short too. The same forced miss keeps the shot out of
    // the result again.
    MovePlayerTo(Centre(6), Centre(3));
    NextRandomWhere([](uint8_t r) { return r == 255; });
    FireAndStrike(brawler);
    EXPECT_EQ(DamageTaken(), 0);
}

TEST_F(Enemies, HoundLeapsWhenItReachesThePlayer) {
    Room(6, 3);
    ActorObj* hound = PutActor(2, 3, AK_Hound, AF_Shootable | AF_Attacking);
    SetActorState(hound, &stateTable[ST_HoundChase1]);
    hound->pace = 3000;
    frameTics = 4;
    // The player stands four tiles away and the hound runs at 3000 units a tic, so 100 frames are
    // far more than it needs. The loop ends as soon as it is in any of the five leap frames.
    for (int frame = 0; frame < 100 && !InStates(hound, ST_HoundLeap1, ST_HoundLeap5); ++frame) RunFrame();
    ASSERT_TRUE(InStates(hound, ST_HoundLeap1, ST_HoundLeap5));
    // The leap may start within one tile, and the hound can have moved by one more frame before
    // the check: 3000 units times 4 tics. The bound is the sum of the two.
    EXPECT_LE(std::abs(hound->posX - playerActor->posX), 0x10000 + 3000 * 4);
}

// ---- projectiles ----

TEST_F(Enemies, ProjectilesFlyAtThePlayerAndHitWithinTheirDamage) {
    // Each upper limit lies 31 above its lower one, as in 30 to 61. The lower limit of the flame
    // is 0, so its hit cannot be proved by the health and needs the recorded hurter.
    struct Case {
        const char* name;
        int variant;
        ActorKind launcher;
        ActorRoutine launch;
        ActorKind projectile;
        int launchSound;
        int minDamage, maxDamage;
    };
    const Case cases[] = {
        {"bombardier's missile", firstGame, AK_Bombardier, LaunchMissile, AK_Missile, 101, 30, 61},
        {"quartermaster's missile", firstGame, AK_Quartermaster, LaunchMissile, AK_Missile, 101, 30, 61},
        {"grenadier's missile", secondGame, AK_Grenadier, LaunchAimedMissile, AK_Missile, 101, 30, 61},
        {"sovereign's bolt", secondGame, AK_Sovereign, LaunchAimedMissile, AK_Bolt, 71, 30, 61},
        {"alchemist's vial", firstGame, AK_Alchemist, ThrowVial, AK_Vial, 9, 20, 51},
        {"impostor's flame", firstGame, AK_Impostor, ImpostorFlame, AK_Flame, 83, 0, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The edition is chosen before the room is built and the launcher placed, since the
        // sovereign, the grenadier and their shots belong to the second game.
        SetCurrentVariant(c.variant);
        Room(10, 3);
        gameProgress.health = 100;
        frameTics = 2;
        ActorObj* boss = PutActor(2, 3, c.launcher, AF_Shootable | AF_Attacking);
        heardSounds.clear();
        c.launch(boss);
        ActorObj* shot = lastSpawned;
        // Makes sure that a new actor really was made. If the launch had failed, lastSpawned could
        // still be the launcher, and the checks below would look at the wrong actor.
        ASSERT_NE(shot, boss);
        EXPECT_EQ(shot->kind, c.projectile);
        EXPECT_EQ(shot->facing, 0);  // the player is due east
        // Tested for equality and not as a single bit: a shot must carry no other flag, so it can
        // neither be shot at nor mark a tile as taken.
        EXPECT_EQ(shot->actorFlags, AF_NeverOccupy);
        EXPECT_EQ(shot->alwaysActive, 1);
        EXPECT_EQ(shot->posX, boss->posX);
        EXPECT_TRUE(Heard(c.launchSound, true));
        // A spent shot gives its record back, so the loop watches both the state and the kind:
        // either one changing means that this flight is over.
        for (int frame = 0; frame < 400 && shot->curState && shot->kind == c.projectile; ++frame) RunFrame();
        EXPECT_EQ(recentHurter, shot);
        EXPECT_GE(DamageTaken(), c.minDamage);
        EXPECT_LE(DamageTaken(), c.maxDamage);
        recentHurter = nullptr;
    }
}

TEST_F(Enemies, MissilesExplodeOnWallsAndOtherProjectilesVanish) {
    struct Case {
        ActorKind kind;
        StateId flight;
        StateId blast;  // ST_Null: removed
        int variant;
    };
    const Case cases[] = {
        {AK_Missile, ST_MissileFly, ST_Blast1, firstGame},
        {AK_HeavyMissile, ST_HeavyMissileFly, ST_HeavyBlast1, secondGame},
        {AK_Bolt, ST_BoltFly1, ST_Null, secondGame},
        {AK_Vial, ST_VialFly1, ST_Null, firstGame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ActorKindName(c.kind));
        SetCurrentVariant(c.variant);
        Room(10, 3);
        ActorObj* boss = PutActor(3, 3, AK_Colonel, AF_Shootable | AF_Attacking);
        // The angle 180 sends the shot west from column 3, so it meets the wall after a short
        // flight while the player stands east of the launcher, out of its way.
        ActorObj* shot = LaunchProjectile(boss, c.kind, 180);  // away from the player, at the wall
        heardSounds.clear();
        bool puffed = false;
        // A flight has at most four frames here, hence the range of flight + 3. Leaving it means
        // that the shot has hit something or is gone.
        for (int frame = 0; frame < 50 && shot->kind == c.kind && InStates(shot, c.flight, c.flight + 3);
             ++frame) {
            // Smoke puffs last only a short while, so the list is searched after every frame. The
            // state range spans the puffs of both kinds of missile.
            RunFrame();
            for (ActorObj* a = playerActor; a; a = a->nextActor)
                puffed = puffed || InStates(a, ST_Puff1, ST_HeavyPuff4);
        }
        if (c.blast != ST_Null) {
            // A missile turns into its own explosion in the same record, which is why the same
            // pointer can still be asked for its state.
            EXPECT_EQ(StateIndexOf(shot->curState), c.blast);
            EXPECT_TRUE(Heard(102, true));
            EXPECT_TRUE(puffed);
        } else {
            // Only the player and the launcher are left, so the record of the shot was freed and
            // nothing was put in its place.
            EXPECT_EQ(actorCount, 2);  // the shot is gone
        }
        EXPECT_EQ(DamageTaken(), 0);
    }
}

TEST_F(Enemies, ColonelSpreadsHisPairOfMissilesAndFires) {
    SetCurrentVariant(secondGame);
    Room(10, 3);
    ActorObj* colonel = PutActor(2, 3, AK_Colonel, AF_Shootable | AF_Attacking);
    heardSounds.clear();
    // The frame the colonel is in decides which missile of the pair is launched, so the state has
    // to be set before the call. The player is due east at angle 0: the first goes 4 degrees to
    // one side, wrapping to 356, and the second 4 degrees to the other.
    SetActorState(colonel, &stateTable[ST_ColonelShoot2]);
    LaunchAimedMissile(colonel);
    EXPECT_EQ(lastSpawned->kind, AK_HeavyMissile);
    EXPECT_EQ(lastSpawned->facing, 356);
    SetActorState(colonel, &stateTable[ST_ColonelShoot4]);
    LaunchAimedMissile(colonel);
    EXPECT_EQ(lastSpawned->facing, 4);
    EXPECT_EQ(CountHeard(59), 2);  // his gun, each time
    EXPECT_EQ(CountHeard(80), 2);
}

TEST_F(Enemies, ImpostorWithoutARecordToSpareChasesInstead) {
    Room(10, 3);
    ActorObj* impostor = PutActor(2, 3, AK_Impostor, AF_Shootable | AF_Attacking);
    SetActorState(impostor, &stateTable[ST_ImpostorFire1]);
    // One tic left makes RunActor finish the frame and reach the launch within a single call.
    impostor->ticsLeft = 1;
    while (freeActors) GetNewActor();
    // Counted once every free record has been taken, so the equality below shows that the attempt
    // added no actor.
    const int count = actorCount;
    RunActor(impostor);
    EXPECT_EQ(StateIndexOf(impostor->curState), ST_ImpostorChase2);
    EXPECT_EQ(actorCount, count);
}

TEST_F(Enemies, AimingAngleCountsCounterClockwiseFromEast) {
    // The map's y grows downward, so a smaller y lies to the north and has to give 90.
    const Fixed16 x = Centre(10), y = Centre(10);
    EXPECT_EQ(AimAngle(x, y, x + 0x30000, y), 0);
    EXPECT_EQ(AimAngle(x, y, x, y - 0x30000), 90);
    EXPECT_EQ(AimAngle(x, y, x - 0x30000, y), 180);
    EXPECT_EQ(AimAngle(x, y, x, y + 0x30000), 270);
    EXPECT_EQ(AimAngle(x, y, x + 0x30000, y - 0x30000), 45);
    // A target one unit below due east has an angle just under 0, which must wrap to 359 and never
    // come out as -1 or 360.
    EXPECT_EQ(AimAngle(x, y, x + 0x30000, y + 1), 359);
    // The two remainders repeat every 13 and every 9 steps, so the 360 rounds go through all 117
    // pairs of offsets. One of the pairs is (0, 0), where the target is at the same point and the
    // result must still lie in range.
    for (int i = 0; i < 360; ++i) {
        const int16_t a = AimAngle(x, y, x + 0x7FFF * ((i * 37) % 13 - 6), y + 0x7FFF * ((i * 11) % 9 - 4));
        EXPECT_TRUE(a >= 0 && a < 360) << a;
    }
}

// ---- hit points, pain, points and drops ----

struct Victim {
    const char* name;
    int variant;
    std::function<void(int, int)> spawn;
    ActorKind kind;
    StateId death;
    int points;
    int drop;  // ItemKind, -1 none
};

// The table is built on the first call, inside a function, so it does not depend on the order in
// which globals are initialised. Soldiers need a lambda, because their spawn also takes a type
// number and a direction. The tyrant has no row, since it appears only out of the juggernaut.
const std::vector<Victim>& Victims() {
    static const std::vector<Victim> table = {
        {"rifleman", firstGame, [](int x, int y) { SpawnStandingSoldier(0, x, y, 0); }, AK_Rifleman,
         ST_RiflemanDie1, 100, IK_SmallClip},
        {"lieutenant", firstGame, [](int x, int y) { SpawnStandingSoldier(1, x, y, 0); }, AK_Lieutenant,
         ST_LieutenantDie1, 400, IK_SmallClip},
        {"trooper", firstGame, [](int x, int y) { SpawnStandingSoldier(2, x, y, 0); }, AK_Trooper,
         ST_TrooperDie1, 500, IK_AutoGun},
        {"hound", firstGame, [](int x, int y) { SpawnPatrolSoldier(3, x, y, 0); }, AK_Hound, ST_HoundDie1,
         200, -1},
        {"abomination", secondGame, [](int x, int y) { SpawnStandingSoldier(8, x, y, 0); },
         AK_Abomination, ST_AbominationDie1, 700, IK_SmallClip},
        {"gatling chief", firstGame, SpawnGatlingChief, AK_GatlingChief, ST_GatlingChiefDie1, 5000, IK_Key1},
        {"alchemist", firstGame, SpawnAlchemist, AK_Alchemist, ST_AlchemistDie1, 5000, -1},
        {"impostor", firstGame, SpawnImpostor, AK_Impostor, ST_ImpostorDie1, 2000, -1},
        {"juggernaut", firstGame, SpawnJuggernaut, AK_Juggernaut, ST_JuggernautDie1, 5000, -1},
        {"warden", firstGame, SpawnWarden, AK_Warden, ST_WardenDie1, 5000, IK_Key1},
        {"bombardier", firstGame, SpawnBombardier, AK_Bombardier, ST_BombardierDie1, 5000, -1},
        {"quartermaster", firstGame, SpawnQuartermaster, AK_Quartermaster, ST_QuartermasterDie1, 5000, -1},
        {"wraith", secondGame, SpawnWraith, AK_Wraith, ST_WraithDie1, 200, -1},
        {"sovereign", secondGame, SpawnSovereign, AK_Sovereign, ST_SovereignDie1, 5000, -1},
        {"jailer", secondGame, SpawnJailer, AK_Jailer, ST_JailerDie1, 5000, IK_Key1},
        {"brawler", secondGame, SpawnBrawler, AK_Brawler, ST_BrawlerDie1, 5000, IK_Key1},
        {"grenadier", secondGame, SpawnGrenadier, AK_Grenadier, ST_GrenadierDie1, 5000, IK_Key1},
        {"colonel", secondGame, SpawnColonel, AK_Colonel, ST_ColonelDie1, 5000, IK_Key1},
    };
    return table;
}

// Walks the slots in use up to laststatobj and skips those whose sprite is -1, which hold nothing
// on the map. The first match wins, and a null result means that no item lies on the tile.
const StaticObj* ItemAt(int x, int y) {
    for (const StaticObj* s = staticList; s < laststatobj; ++s)
        if (s->sprite != -1 && s->cellX == x && s->cellY == y) return s;
    return nullptr;
}

TEST_F(Enemies, EveryKindDiesAfterItsHitPointsAndLeavesItsDrop) {
    for (const Victim& v : Victims())
        for (int16_t difficulty = 0; difficulty < 4; ++difficulty) {
            SCOPED_TRACE(std::string(v.name) + " on difficulty " + std::to_string(difficulty));
            SetCurrentVariant(v.variant);
            Room(12, 5);
            // The whole record is cleared, so that score and kills start from zero for each
            // victim. That also wipes the settings made by SetUp, so difficulty and weapon have to
            // be given again before the spawn, which sets the hit points from the difficulty.
            gameProgress = GameProgress{};
            gameProgress.difficulty = difficulty;
            gameProgress.strongestWeapon = 1;
            v.spawn(4, 3);
            ActorObj* a = lastSpawned;
            a->actorFlags |= AF_Attacking;  // no surprise: every point of damage counts once
            const int16_t hitPoints = a->health;
            // The hound has 1 point at all difficulties. For the rest the lambda turns the kind
            // into its column of the hit point table; the columns are not consecutive, so they are
            // written out pair by pair.
            EXPECT_EQ(hitPoints, v.kind == AK_Hound ? 1 : EnemyHitPoints([&] {
                static const std::pair<ActorKind, int> columns[] = {
                    {AK_Rifleman, 0}, {AK_Lieutenant, 1}, {AK_Trooper, 2}, {AK_GatlingChief, 4},
                    {AK_Alchemist, 5}, {AK_Impostor, 6}, {AK_Juggernaut, 7}, {AK_Abomination, 8},
                    {AK_Warden, 13}, {AK_Bombardier, 14}, {AK_Quartermaster, 15}, {AK_Wraith, 16},
                    {AK_Sovereign, 17}, {AK_Jailer, 18}, {AK_Brawler, 19}, {AK_Grenadier, 20},
                    {AK_Colonel, 21}};
                for (auto [kind, column] : columns)
                    if (kind == v.kind) return column;
                // Reached only if a kind is added to Victims without a column here. A new row
                // there needs a new pair in this list.
                return -1;
            }()));
            // All but one point is taken first, and the victim must survive that without scoring.
            // With 1 hit point there is nothing to take beforehand, so the hound goes straight to
            // the last blow.
            if (hitPoints > 1) {
                HurtActor(a, hitPoints - 1);
                EXPECT_TRUE(a->actorFlags & AF_Shootable);
                EXPECT_EQ(gameProgress.score, 0);
            }
            HurtActor(a, 1);
            EXPECT_FALSE(a->actorFlags & AF_Shootable);
            EXPECT_EQ(StateIndexOf(a->curState), v.death);
            EXPECT_EQ(gameProgress.score, v.points);
            EXPECT_EQ(gameProgress.enemiesKilled, 1);
            // No frame has run since the spawn, so the item must lie on the spawning tile and must
            // have been dropped at the moment of death.
            const StaticObj* item = ItemAt(4, 3);
            if (v.drop < 0) {
                EXPECT_EQ(item, nullptr);
            } else {
                ASSERT_NE(item, nullptr);
                EXPECT_EQ(item->itemKind, v.drop);
            }
        }
}

TEST_F(Enemies, SoldiersShowAPainFrameByTheParityOfTheirHealth) {
    struct Case {
        ActorKind kind;
        int which;
        StateId odd, even;
    };
    const Case cases[] = {
        {AK_Rifleman, 0, ST_RiflemanPainA, ST_RiflemanPainB},
        {AK_Lieutenant, 1, ST_LieutenantPainA, ST_LieutenantPainB},
        {AK_Trooper, 2, ST_TrooperPainA, ST_TrooperPainB},
        {AK_Abomination, 8, ST_AbominationPainA, ST_AbominationPainB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ActorKindName(c.kind));
        // The damages 2 and 3 leave healths that differ by one, so one of them is odd and the
        // other even, whatever the kind started with. Both pain frames are seen.
        for (int damage : {2, 3}) {
            Room(12, 5);
            SpawnStandingSoldier(c.which, 4, 3, 0);
            ActorObj* a = lastSpawned;
            // Marks the soldier as already fighting, so the damage is not doubled. Doubled damage
            // would be 4 or 6, and both passes would end on the same parity.
            a->actorFlags |= AF_Attacking;
            HurtActor(a, damage);
            EXPECT_EQ(StateIndexOf(a->curState), (a->health & 1) ? c.odd : c.even) << a->health;
        }
    }
    // A boss flinches at nothing.
    Room(12, 5);
    SpawnWarden(4, 3);
    ActorObj* boss = lastSpawned;
    HurtActor(boss, 10);  // a surprise: alerted and doubled
    EXPECT_EQ(StateIndexOf(boss->curState), ST_WardenChase1);
    // The 10 points count twice because the boss had not noticed the player: 950 - 20 = 930.
    EXPECT_EQ(boss->health, 950 - 20);
    EXPECT_EQ(boss->pace, 512 * 3);
}

TEST_F(Enemies, TrooperDropsTheAutoGunOnlyToAPlayerWithoutOne) {
    for (int variant : {firstGame, secondGame}) {
        for (int32_t best : {0, 1, 2, 3}) {
            SCOPED_TRACE(std::to_string(variant) + " best weapon " + std::to_string(best));
            SetCurrentVariant(variant);
            Room(12, 5);
            gameProgress.strongestWeapon = best;
            SpawnStandingSoldier(2, 4, 3, 0);
            SlayActor(lastSpawned);
            const StaticObj* item = ItemAt(4, 3);
            ASSERT_NE(item, nullptr);
            // Weapons 0 and 1 rank below the automatic gun, so the gun itself is left. From 2
            // upward the player has it or something better and finds a clip instead.
            EXPECT_EQ(item->itemKind, best < 2 ? IK_AutoGun : IK_SmallClip);
        }
    }
}

TEST_F(Enemies, DeathCriesByKindEditionAndLevel) {
    struct Case {
        const char* name;
        int variant;
        int16_t level;
        ActorKind kind;
        std::vector<int> possible;
        bool positioned;
    };
    const Case cases[] = {
        {"rifleman", firstGame, 0, AK_Rifleman, {30, 23, 26, 87, 88, 90, 91, 92}, true},
        {"shareware rifleman", sharewareGame, 0, AK_Rifleman, {30, 23}, true},
        {"lieutenant", firstGame, 0, AK_Lieutenant, {69}, true},
        {"trooper", firstGame, 0, AK_Trooper, {57}, true},
        {"hound", firstGame, 0, AK_Hound, {11}, true},
        {"abomination", secondGame, 0, AK_Abomination, {53}, true},
        {"gatling chief", firstGame, 0, AK_GatlingChief, {51}, false},
        {"tyrant", firstGame, 0, AK_Tyrant, {55}, false},
        {"quartermaster", firstGame, 0, AK_Quartermaster, {100}, false},
        {"sovereign", secondGame, 0, AK_Sovereign, {79}, false},
        {"colonel", secondGame, 0, AK_Colonel, {78}, false},
        {"wraith: none", secondGame, 0, AK_Wraith, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCurrentVariant(c.variant);
        Room(12, 5);
        gameProgress.levelIndex = c.level;
        ActorObj* a = PutActor(4, 3, c.kind);
        std::vector<int> heard;
        // Every index of the random table is tried once, so the list collects each cry that can
        // occur at all. A cry that should be possible but is never drawn fails the test just as a
        // wrong one does.
        for (int i = 0; i < 256; ++i) {
            randomIndex = i;
            heardSounds.clear();
            DeathCry(a);
            for (const HeardSound& h : heardSounds) {
                EXPECT_EQ(h.positioned, c.positioned);
                heard.push_back(h.sound);
            }
        }
        std::sort(heard.begin(), heard.end());
        // unique removes only neighbours that are equal, so the sort has to come first. The
        // expected list is sorted too, because comparing vectors depends on the order.
        heard.erase(std::unique(heard.begin(), heard.end()), heard.end());
        std::vector<int> possible = c.possible;
        std::sort(possible.begin(), possible.end());
        EXPECT_EQ(heard, possible);
    }
}

TEST_F(Enemies, SoldiersNowAndThenGiveTheRareCryOnTheSecretLevels) {
    // The rare cry takes four conditions together: the right edition, one of its secret levels, an
    // ordinary enemy and a random byte that allows it. The rows that expect no cry break one of
    // the first three.
    struct Case {
        int variant;
        int16_t level;
        ActorKind kind;
        bool rare;
    };
    const Case cases[] = {
        {firstGame, 9, AK_Rifleman, true},     {firstGame, 9, AK_Hound, true},
        {firstGame, 8, AK_Rifleman, false},    {sharewareGame, 9, AK_Rifleman, false},
        {secondGame, 18, AK_Trooper, true},    {secondGame, 19, AK_Abomination, true},
        {secondGame, 9, AK_Lieutenant, false}, {firstGame, 9, AK_Warden, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.variant) + " level " + std::to_string(c.level) + " " +
                     ActorKindName(c.kind));
        SetCurrentVariant(c.variant);
        Room(12, 5);
        gameProgress.levelIndex = c.level;
        ActorObj* a = PutActor(4, 3, c.kind);
        // The byte 0 is fixed for all rows, so where the cry stays away the level, edition or kind
        // must be the cause and not the draw.
        NextRandomWhere([](uint8_t r) { return r == 0; });
        DeathCry(a);
        EXPECT_EQ(Heard(89, true), c.rare);
    }
}

// ---- bosses ----

TEST_F(Enemies, JuggernautShedsItsArmourAndTheTyrantFightsOn) {
    for (int16_t difficulty = 0; difficulty < 4; ++difficulty) {
        SCOPED_TRACE(difficulty);
        Room(12, 3);
        gameProgress.difficulty = difficulty;
        SpawnJuggernaut(4, 3);
        ActorObj* jug = lastSpawned;
        AlertActor(jug);
        // Heading and step are given distinctive values so that the checks below can tell a copied
        // value from a default. The tyrant has to carry on with the step the juggernaut had begun.
        jug->heading = HD_West;
        jug->stepLeft = 0x4321;
        SlayActor(jug);
        // Its last death frame ends in the shedding.
        ASSERT_EQ(stateTable[ST_JuggernautDie3].onExit, ArmorShed);
        // The routine is called directly once the table is known to lead to it, which spares
        // running the death frames and keeps position and step exactly as set above.
        ArmorShed(jug);
        ActorObj* tyrant = lastSpawned;
        ASSERT_EQ(tyrant->kind, AK_Tyrant);
        EXPECT_EQ(tyrant->cellX, jug->cellX);
        EXPECT_EQ(tyrant->cellY, jug->cellY);
        EXPECT_EQ(tyrant->heading, HD_West);
        EXPECT_EQ(tyrant->stepLeft, 0x4321);
        EXPECT_EQ(tyrant->posX, jug->posX);
        EXPECT_EQ(tyrant->posY, jug->posY);
        // The tyrant appears already fighting, at the same 2560 that an alert would give it. It
        // must not be alerted again, or its pace would be raised a second time.
        EXPECT_EQ(tyrant->pace, 2560);
        const int16_t expected[] = {500, 700, 800, 900};
        EXPECT_EQ(tyrant->health, expected[difficulty]);
        EXPECT_TRUE(tyrant->actorFlags & AF_Shootable);
        EXPECT_TRUE(tyrant->actorFlags & AF_Attacking);
        EXPECT_FALSE(tyrant->actorFlags & AF_OccupyIfFree);
        EXPECT_EQ(StateIndexOf(tyrant->curState), ST_TyrantChase1);
        // The body of the juggernaut no longer holds the tile, so the new actor must enter itself
        // in the grid. Otherwise others could walk into it.
        EXPECT_EQ(occupantGrid[4][3], CellHolding(tyrant));
    }
}

TEST_F(Enemies, SovereignFiresAtMostThreeBoltsThenRests) {
    SetCurrentVariant(secondGame);
    int rested = 0;
    for (int seed = 0; seed < 40; ++seed) {
        SCOPED_TRACE(seed);
        BuildGrid({
            "#################################",  //
            "#...............................#",  //
            "#################################",
        });
        ResetActorList();
        // The player stands 30 tiles down the corridor, which gives the boss a clear line along
        // its whole length.
        PutPlayer(31, 1);
        gameProgress.health = 100;
        SpawnSovereign(1, 1);
        ActorObj* boss = lastSpawned;
        AlertActor(boss);
        SetActorState(boss, &stateTable[ST_SovereignShoot1]);
        // Leaves a stale count behind from some earlier use. A new volley has to start counting
        // afresh, or the boss would seem to have fired its three bolts already and would rest
        // after the first.
        boss->scratch = 7;
        // Forty starting points spread over the random table, from 0 to 195 in steps of 5, so that
        // both short and full volleys turn up.
        randomIndex = seed * 5;
        heardSounds.clear();
        frameTics = 2;
        for (int frame = 0; frame < 200 && InStates(boss, ST_SovereignShoot1, ST_SovereignShoot3); ++frame)
            RunFrame();
        const int bolts = CountHeard(71);
        EXPECT_GE(bolts, 1);
        EXPECT_LE(bolts, 3);
        if (bolts == 3) {
            ++rested;
            EXPECT_TRUE(InStates(boss, ST_SovereignTired1, ST_SovereignTired7));
            int tics = 0;
            // The tic limit keeps a boss that never recovers from hanging the test. It has to rest
            // for at least 240 tics and may then either chase or shoot again.
            while (InStates(boss, ST_SovereignTired1, ST_SovereignTired7) && tics < 1000) {
                RunFrame();
                tics += frameTics;
            }
            EXPECT_GE(tics, 240);
            EXPECT_TRUE(InStates(boss, ST_SovereignChase1, ST_SovereignChase6) ||
                        InStates(boss, ST_SovereignShoot1, ST_SovereignShoot3));
        } else {
            EXPECT_TRUE(InStates(boss, ST_SovereignChase1, ST_SovereignChase6));
        }
    }
    // Guards against an empty success: if no volley had reached three bolts, the checks on the
    // rest would never have run.
    EXPECT_GT(rested, 0);
}

TEST_F(Enemies, WraithRisesAgainWhereItFellWithoutPointsTwice) {
    SetCurrentVariant(secondGame);
    Room(12, 5);
    SpawnWraith(3, 3);
    ActorObj* wraith = lastSpawned;
    AlertActor(wraith);
    const int16_t hitPoints = wraith->health;
    HurtActor(wraith, hitPoints);
    EXPECT_EQ(gameProgress.score, 200);
    // With one tic to a frame, the counter measures the time on the ground exactly, and the window
    // from 340 to 359 can be narrow.
    frameTics = 1;
    int tics = 0;
    while (!InStates(wraith, ST_WraithWander1, ST_WraithWander4) && tics < 2000) {
        RunFrame();
        ++tics;
    }
    EXPECT_GE(tics, 340);
    EXPECT_LT(tics, 360);
    EXPECT_EQ(wraith->cellX, 3);
    // It may already have caught sight of the player again (which ends its
    // ambush), but it is not yet attacking.
    EXPECT_EQ(wraith->actorFlags & (AF_Shootable | AF_Attacking | AF_OccupyIfFree), AF_Shootable);
    // The wraith rises without getting its health back, so a single point is enough to fell it
    // again.
    EXPECT_LE(wraith->health, 0);
    // The next hit lays it down again, for nothing.
    HurtActor(wraith, 1);
    EXPECT_EQ(StateIndexOf(wraith->curState), ST_WraithDie1);
    // The score still stands at the 200 points of the first kill, although the wraith has now been
    // felled twice.
    EXPECT_EQ(gameProgress.score, 200);

    // It does not rise under the player's feet.
    MovePlayerTo(wraith->posX + 0xF000, wraith->posY - 0x8000);
    // A thousand tics are far more than the 340 or so it needed the first time, so only the
    // player, standing less than a tile away, can be holding it down.
    for (int t = 0; t < 1000; ++t) RunFrame();
    EXPECT_EQ(StateIndexOf(wraith->curState), ST_WraithWait);
    MovePlayerTo(Centre(10), Centre(5));
    for (int t = 0; t < 20; ++t) RunFrame();
    EXPECT_TRUE(InStates(wraith, ST_WraithWander1, ST_WraithChase4));
}

// Runs frames until the level ends or the limit passes; the frames run.
int RunUntilOutcome(int limit) {
    int frames = 0;
    // The outcome must be 0 on entry, or no frame runs at all. Callers that loop over several
    // bosses reset it first.
    while (playOutcome == 0 && frames < limit) {
        RunFrame();
        ++frames;
    }
    return frames;
}

TEST_F(Enemies, FirstGameBossDeathIsReplayedFromAStepAwayThenWins) {
    struct Case {
        const char* name;
        std::function<void(int, int)> spawn;
        StateId replayFirst, replayLast;
    };
    const Case cases[] = {
        {"alchemist", SpawnAlchemist, ST_AlchemistReplay, ST_AlchemistDead},
        {"bombardier", SpawnBombardier, ST_BombardierReplay, ST_BombardierDead},
        {"quartermaster", SpawnQuartermaster, ST_QuartermasterReplay, ST_QuartermasterDead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Room(10, 5);
        // Room leaves these three alone, so the victory of the boss before would otherwise still
        // be in force and the replay would not begin.
        playOutcome = 0;
        gameProgress.victoryRunning = 0;
        dissolveInPending = false;
        c.spawn(3, 2);
        ActorObj* boss = lastSpawned;
        AlertActor(boss);
        SlayActor(boss);
        // The spot where the player stood is stored at the kill, not when the replay starts. He is
        // moved away next to show that the camera uses the stored spot.
        EXPECT_EQ(gameProgress.deathSourceX, Centre(10));
        EXPECT_EQ(gameProgress.deathSourceY, Centre(5));
        // The player steps aside before the body comes to rest.
        MovePlayerTo(Centre(12), Centre(6));
        frameTics = 4;
        for (int frame = 0; frame < 200 && !gameProgress.victoryRunning; ++frame) RunFrame();
        ASSERT_TRUE(gameProgress.victoryRunning);
        // The end of the death frames must start the replay only. The victory itself has to wait
        // until the body has fallen a second time.
        EXPECT_EQ(playOutcome, 0);
        EXPECT_TRUE(dissolveInPending);
        ActorObj* player = playerActor;
        EXPECT_EQ(StateIndexOf(player->curState), ST_ViewHold);
        // Looking from where the player stood toward the boss, at least 1.25
        // tiles from it.
        EXPECT_EQ(player->facing, AimAngle(Centre(10), Centre(5), boss->posX, boss->posY));
        const double dx = player->posX - boss->posX, dy = player->posY - boss->posY;
        // 0x14000 is 1.25 tiles in 16.16 fixed point, with 2 units allowed for rounding. The upper
        // bound lies one step of 0x1000 further out, so with a clear view the camera must take the
        // very first distance.
        EXPECT_GE(std::sqrt(dx * dx + dy * dy), 0x14000 - 2);
        EXPECT_LT(std::sqrt(dx * dx + dy * dy), 0x15000);
        // The fields derived from the position have to be moved along with it. With posX at
        // 0x38000, playerFineX is 0x380 and the cell is 3.
        EXPECT_EQ(playerFineX, player->posX >> 8);
        EXPECT_EQ(player->cellX, player->posX >> 16);
        EXPECT_TRUE(InStates(boss, c.replayFirst, c.replayLast));
        // The replay runs its death cry again, then the level is won.
        heardSounds.clear();
        RunUntilOutcome(400);
        EXPECT_EQ(playOutcome, 6);
        EXPECT_FALSE(heardSounds.empty());
    }
}

TEST_F(Enemies, TyrantDeathAlsoEndsTheFirstGameWithVictory) {
    Room(10, 5);
    SpawnJuggernaut(3, 2);
    ActorObj* jug = lastSpawned;
    AlertActor(jug);
    SlayActor(jug);
    frameTics = 4;
    ActorObj* tyrant = nullptr;
    for (int frame = 0; frame < 30 && !tyrant; ++frame) {
        RunFrame();
        // The tyrant is made by the last death frame of the juggernaut, so the test has no pointer
        // to it and looks through the list after each frame.
        for (ActorObj* a = playerActor; a; a = a->nextActor)
            if (a->kind == AK_Tyrant) tyrant = a;
    }
    ASSERT_NE(tyrant, nullptr);
    SlayActor(tyrant);
    EXPECT_EQ(StateIndexOf(tyrant->curState), ST_TyrantDie1);
    RunUntilOutcome(1000);
    EXPECT_EQ(playOutcome, 6);
    EXPECT_TRUE(gameProgress.victoryRunning);
}

TEST_F(Enemies, DeathCameraBacksOffPastWhatIsInTheWay) {
    Room(7, 2);
    // Column 4 lies between the boss in column 2 and the player in column 7, right where the
    // camera would first be put.
    occupantGrid[4][2] = 64;  // a blocking static between the player and the boss
    SpawnBombardier(2, 2);
    ActorObj* boss = lastSpawned;
    AlertActor(boss);
    SlayActor(boss);
    boss->ticsLeft = 1;
    SetActorState(boss, &stateTable[ST_BombardierDead]);
    BeginDeathView(boss);
    const ActorObj* player = playerActor;
    EXPECT_EQ(player->facing, 180);
    EXPECT_EQ(player->posY, boss->posY);
    // The first spot whose square is clear of the static's tile.
    EXPECT_GE(player->posX - 0x5800, 5 << 16);
    // The camera's square reaches 0x5800 to each side and moves back in steps of 0x1000. Starting
    // 1.25 tiles from the boss at 0x3C000, the first fit is about 0x56000: its left edge is
    // 0x50800, past column 4 but by less than one step.
    EXPECT_LT(player->posX - 0x5800 - 0x1000, 5 << 16);
}

TEST_F(Enemies, DeathCameraWithNoRoomAtAllStaysWhereThePlayerStood) {
    BuildGrid({
        "####",  //
        "#..#",  //
        "####",
    });
    ResetActorList();
    PutPlayer(2, 1);
    SpawnQuartermaster(1, 1);
    ActorObj* boss = lastSpawned;
    SlayActor(boss);
    BeginDeathView(boss);
    // With two tiles of floor there is no distance that fits, so the search must end and fall back
    // on the player's own place. The replay has to start all the same.
    EXPECT_EQ(playerActor->posX, Centre(2));
    EXPECT_EQ(playerActor->posY, Centre(1));
    EXPECT_EQ(StateIndexOf(boss->curState), ST_QuartermasterReplay);
}

TEST_F(Enemies, SovereignDeathEndsTheSecondGameWithVictory) {
    SetCurrentVariant(secondGame);
    Room(10, 5);
    SpawnSovereign(3, 2);
    ActorObj* boss = lastSpawned;
    AlertActor(boss);
    SlayActor(boss);
    EXPECT_EQ(gameProgress.score, 5000);
    frameTics = 4;
    int tics = 0;
    while (playOutcome == 0 && tics < 2000) {
        RunFrame();
        tics += frameTics;
    }
    EXPECT_EQ(playOutcome, 6);
    // Through the death frames and 130 tics lying still.
    EXPECT_GE(tics, 1 + 1 + 7 * 10 + 130 - 4);
    // The sum above allows 4 tics less than the full time, because the frames are four tics long
    // and the end can fall inside one.
    EXPECT_FALSE(gameProgress.victoryRunning);  // no replay in the second game
}

TEST_F(Enemies, VictoryRunnerRunsSixTilesLeapsAndWins) {
    BuildGrid({
        "#####",  //
        "#...#",  //
        "#...#",  //
        "#...#",  //
        "#...#",  //
        "#...#",  //
        "#...#",  //
        "#...#",  //
        "#...#",  //
        "#...#",  //
        "#...#",  //
        "#####",
    });
    PutPlayer(2, 9);
    // The flag is set by hand, since no boss is killed here. The runner belongs to the victory
    // scene, which is taken to be under way.
    gameProgress.victoryRunning = 1;
    SpawnEscapee();
    ActorObj* runner = lastSpawned;
    frameTics = 4;
    int frames = 0;
    // The range covers the leap and the final state, so the loop also stops if the runner has gone
    // past the leap within a frame.
    while (!InStates(runner, ST_EscapeeLeap1, ST_EscapeeDone) && frames < 500) {
        // The player backs away northward, as his victory turn does.
        if (playerActor->posY > Centre(1)) MovePlayerTo(playerActor->posX, playerActor->posY - 4 * 4096);
        RunFrame();
        ++frames;
    }
    ASSERT_TRUE(InStates(runner, ST_EscapeeLeap1, ST_EscapeeDone));
    // The counter has reached zero, so all the tiles of the run were used up. Starting in row 10
    // and running six tiles north puts the runner in row 4.
    EXPECT_EQ(runner->scratch, 0);
    EXPECT_EQ(runner->cellY, 10 - 6);
    heardSounds.clear();
    RunUntilOutcome(500);
    EXPECT_EQ(playOutcome, 6);
    EXPECT_TRUE(Heard(86, true));
}

// ---- repeatability ----

struct Snapshot {
    // Raw bytes of the whole actor array, pointers included. They can be compared because both
    // fights run in the same process on the same array, so equal histories give equal addresses.
    std::vector<uint8_t> actors;
    GameProgress progress;
    int random;
};

// Plays a fixed script from a fixed start and returns the final state. All that steers the fight
// has to be set here, because the second run begins with whatever the first one left behind.
Snapshot ScriptedFight() {
    BuildGrid({
        "################",  //
        "#..............#",  //
        "#..............#",  //
        "#......#.......#",  //
        "#......#.......#",  //
        "#..............#",  //
        "#..............#",  //
        "################",
    });
    ResetActorList();
    ResetStatics();
    gameProgress = GameProgress{};
    gameProgress.difficulty = 2;
    gameProgress.health = 100;
    gameProgress.strongestWeapon = 1;
    playOutcome = 0;
    // Fixes the place in the random table. All chances are drawn from there, so the same start and
    // the same order of draws must give the same fight.
    randomIndex = 17;
    frameTics = 4;
    PutPlayer(13, 3);
    SpawnStandingSoldier(0, 2, 2, 0);
    SpawnStandingSoldier(2, 3, 5, 0);
    SpawnPatrolSoldier(3, 1, 6, 0);
    SpawnBombardier(4, 1);
    SpawnStandingSoldier(1, 10, 6, 2);
    // The limit of 600 frames bounds the script, and an outcome ends it sooner. Both runs have to
    // stop on the same frame for the snapshots to agree.
    for (int frame = 0; frame < 600 && playOutcome == 0; ++frame) {
        bool shot = frame % 12 == 0;
        if (shot) {
            // The player's shot hits the nearest live enemy.
            for (ActorObj* a = playerActor->nextActor; a; a = a->nextActor)
                if (a->actorFlags & AF_Shootable) {
                    // The loop takes the first shootable actor in list order and stops there. As
                    // each one dies it loses the flag, and the shots pass to the next.
                    HurtActor(a, 9);
                    break;
                }
        }
        // Restored before each pass, so damage does not add up from frame to frame. The frame with
        // the shot also counts as noisy, which is how the script wakes enemies that have not seen
        // the player.
        gameProgress.health = 100;  // he survives the whole script
        RunFrame(shot);
    }
    Snapshot s;
    s.actors.resize(sizeof objlist);
    std::memcpy(s.actors.data(), objlist, sizeof objlist);
    s.progress = gameProgress;
    // The index is kept as well, since one extra draw can leave the actors alike and still change
    // all that follows.
    s.random = randomIndex;
    return s;
}

TEST_F(Enemies, SameScriptedFightEndsTheSameWay) {
    const Snapshot first = ScriptedFight();
    const Snapshot second = ScriptedFight();
    EXPECT_EQ(first.actors, second.actors);
    EXPECT_EQ(std::memcmp(&first.progress, &second.progress, sizeof(GameProgress)), 0);
    EXPECT_EQ(first.random, second.random);
    // Something did happen.
    EXPECT_GT(first.progress.enemiesKilled, 0);
}

}  // namespace
