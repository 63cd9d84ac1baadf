// The player on small hand-drawn levels: placement, steering and collision,
// the use command, weapon choice and the four weapons' attacks, damage,
// pick-ups, score and lives, and the victory turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/routines.h"
#include "config/config.h"
#include "hm_game/hm_game.h"
#include "platform/trig.h"
#include "player/player.h"
#include "playloop/playloop.h"
#include "variants/variants.h"
#include "world_fixture.h"

namespace {

using namespace world;

// The two variants differ in what the tests below can observe. The exit spot puts a runner on the
// map in variant 0 but not in variant 4, and the exit relic is picked up under variant 4.
constexpr int firstGameVariant = 0;
constexpr int secondGameVariant = 4;

// Sounds pile up in heardSounds until something clears it, so a test that loops over cases has to
// empty the list before a case whose result depends on silence or on a count.
bool Heard(int sound) {
    return std::any_of(heardSounds.begin(), heardSounds.end(),
                       [&](const HeardSound& h) { return h.sound == sound; });
}
int TimesHeard(int sound) {
    return static_cast<int>(std::count_if(heardSounds.begin(), heardSounds.end(),
                                          [&](const HeardSound& h) { return h.sound == sound; }));
}

// The random byte that the k-th next US_NextRandom call will return.
uint8_t UpcomingRandom(int k) { return randomTable[(randomIndex + k) & 255]; }

// The first random index from which the next byte satisfies the test.
template <typename Test>
int IndexWhereNext(Test test) {
    // The table is read one place past the index, as in UpcomingRandom(1). Setting randomIndex to
    // the returned i therefore makes the matching byte the very next one drawn, and i = 255 wraps
    // round to entry 0.
    for (int i = 0; i < 256; ++i)
        if (test(randomTable[(i + 1) & 255])) return i;
    // ADD_FAILURE marks the test as failed but lets it run on. Unlike FAIL it also works in a
    // function that returns a value, which is why a fallback index follows.
    ADD_FAILURE() << "no such random byte";
    return 0;
}

// Fixture for every test here. It puts the player's globals into a known state, drives the player
// one frame at a time through the routine of his current state, and places targets that a shot can
// hit.
class Player : public WorldTest {
protected:
    // Nearly everything set here is a global that would otherwise keep its value from the previous
    // test. The base fixture goes first, so that the values below are laid over its state and not
    // overwritten by it.
    void SetUp() override {
        WorldTest::SetUp();
        ComputeTrigTables();
        SetCurrentVariant(firstGameVariant);
        std::fill(std::begin(buttonsDown), std::end(buttonsDown), 0);
        std::fill(std::begin(buttonsHeld), std::end(buttonsHeld), 0);
        turnInput = moveInput = 0;
        alwaysRun = false;
        damageFlashTics = bonusFlashTics = 0;
        godMode = 0;
        noClip = 0;
        thrustTotal = 0;
        turnRemainder = 0;
        faceTics = grinTics = 0;
        recentHurter = killerActor = nullptr;
        playOutcome = 0;
        carryOverPending = false;
        levelInPlay = false;
        // Together these two define the sights. An actor at column 159 is dead centre, and one at
        // 159 + 32 = 191 is the first to the right that a shot misses.
        viewCentreColumn = 159;
        aimSpread = 32;

        GameProgress& g = gameProgress;
        // At difficulty 2 damage counts in full. Tests that expect the quarter damage of
        // difficulty 0 set it themselves.
        g.difficulty = 2;
        g.health = 100;
        g.ammo = 8;
        g.lives = 3;
        // The best weapon owned, the one in hand and the one chosen start out equal. They part
        // when ammunition runs out or a choice is made during an attack, so a test that changes
        // one often has to set the others too.
        g.strongestWeapon = g.weaponInHand = g.selectedWeapon = WPN_Handgun;
        g.extraLifeScore = extraLifePoints;
        BuildGrid(openRoom);
    }

    // The two cheat flags are dropped before the base fixture tears down, so that a test which
    // switched them on cannot affect a later one that uses another fixture.
    void TearDown() override {
        noClip = 0;
        godMode = 0;
        WorldTest::TearDown();
    }

    // One frame of play: last frame's buttons become the held ones, then the
    // player's state runs its routine.
    void Frame(std::initializer_list<ButtonId> down = {}) {
        // This copy must come before the clearing below, or no button would ever count as held. It
        // takes what the last routine left in buttonsDown, so a press which that routine erased is
        // not held in this frame either.
        std::copy(std::begin(buttonsDown), std::end(buttonsDown), std::begin(buttonsHeld));
        std::fill(std::begin(buttonsDown), std::end(buttonsDown), 0);
        for (ButtonId b : down) buttonsDown[b] = 1;
        // The routine may change curState itself, so two calls in a row can run different
        // routines: the idle one sees the fire button, and the attack one runs from the next frame
        // on.
        playerActor->curState->perFrame(playerActor);
    }

    // States are entries of stateTable, so comparing addresses is enough to tell them apart.
    bool Idle() const { return playerActor->curState == &stateTable[ST_PlayerIdle]; }
    bool Attacking() const { return playerActor->curState == &stateTable[ST_PlayerAttack]; }

    // A target in the middle of the view, awake (so a hit is not doubled)
    // and tough enough to survive.
    ActorObj* Target(int x, int y, Fixed16 depth) {
        // Position on screen and depth are filled in by hand because no view is drawn in these
        // tests. The health of 1000 lets a test read the damage as 1000 minus what is left.
        ActorObj* a = PutActor(x, y, AK_Rifleman, AF_Shootable | AF_OnScreen | AF_Attacking);
        a->health = 1000;
        a->screenX = static_cast<int16_t>(viewCentreColumn);
        a->viewDepth = depth;
        return a;
    }
};

// ---- placement ----

TEST_F(Player, SpawnFacesTheMapDirectionAndSettles) {
    struct Case {
        int dir;
        int facing;
    };
    // The facing is 90 - 90 * dir, wrapped into 0 to 359: direction 0 gives 90 (north), 1 gives 0
    // (east), 2 gives -90, which is 270 (south), and 3 gives 180 (west).
    for (Case c : {Case{0, 90}, Case{1, 0}, Case{2, 270}, Case{3, 180}}) {
        SCOPED_TRACE(c.dir);
        // Area numbers are floor codes counted from 107, so this tile belongs to area 5. The spawn
        // has to read it both for areaId and for the playerAreas entry checked below.
        SetFloorCode(3, 4, 107 + 5);
        SpawnPlayerAt(3, 4, c.dir);
        const ActorObj* p = playerActor;
        EXPECT_EQ(p->facing, c.facing);
        EXPECT_EQ(p->kind, AK_Player);
        EXPECT_EQ(p->curState, &stateTable[ST_PlayerIdle]);
        EXPECT_EQ(p->posX, Centre(3));
        EXPECT_EQ(p->posY, Centre(4));
        EXPECT_EQ(p->cellX, 3);
        EXPECT_EQ(p->cellY, 4);
        EXPECT_EQ(p->areaId, 5);
        // The comparison is for equality, so a spawn that leaves any other flag set fails as well.
        EXPECT_EQ(p->actorFlags, AF_NeverOccupy);
        EXPECT_TRUE(playerAreas[5]);
    }
}

// ---- movement and collision ----

TEST_F(Player, PushMovesAlongTheAngleAndCapsTheThrust) {
    struct Case {
        int angle;
        int32_t speed;
        Fixed16 dx, dy;
        int32_t thrust;
    };
    // In the last row the step is cut to 0xAFFF, one less than twice the body's reach of 0x5800. A
    // single step thus stays shorter than the body is wide, while thrustTotal still receives the
    // full 0x20000.
    const Case cases[] = {
        {0, 0x4000, 0x4000, 0, 0x4000},        // east
        {90, 0x4000, 0, -0x4000, 0x4000},      // north is toward smaller y
        {180, 0x2000, -0x2000, 0, 0x2000},     // west
        {270, 0x2000, 0, 0x2000, 0x2000},      // south
        {450, 0x2000, 0, -0x2000, 0x2000},     // an angle past 359 wraps
        {0, 0x20000, 0xAFFF, 0, 0x20000},      // the step is capped, the sum is not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        PutPlayer(5, 4);
        // Set to zero for each row so that the check sees the thrust of one push alone.
        thrustTotal = 0;
        PushPlayer(c.angle, c.speed);
        EXPECT_EQ(playerActor->posX, Centre(5) + c.dx);
        EXPECT_EQ(playerActor->posY, Centre(4) + c.dy);
        EXPECT_EQ(thrustTotal, c.thrust);
    }
}

TEST_F(Player, WallsStopTheBodyAtItsReach) {
    PutPlayer(9, 4);  // the wall is the tile to the east
    // The body reaches 0x5800 from the centre: 0x2800 more fits, a bit more
    // would touch the wall tile.
    PushPlayer(0, 0x27FF);
    // A tile's centre lies 0x8000 from its edge, and 0x8000 - 0x5800 leaves 0x2800 of free floor.
    // The step of 0x27FF stops one unit short of that and is accepted without a sound.
    EXPECT_EQ(playerActor->posX, Centre(9) + 0x27FF);
    EXPECT_TRUE(heardSounds.empty());
    // The two steps would add up to 0x280F, past the limit of 0x2800. The refused step is dropped
    // whole: the player is not moved up flush against the wall, and sound 0 is played.
    PushPlayer(0, 0x10);
    EXPECT_EQ(playerActor->posX, Centre(9) + 0x27FF);
    EXPECT_TRUE(Heard(0)) << "the wall bump";
}

TEST_F(Player, BlockedDiagonalsSlideAlongTheWall) {
    struct Case {
        const char* what;
        Fixed16 x, y;
        int angle;
        bool xMoves, yMoves;
    };
    // Tile 0 is the wall and ends at 1 << 16. Adding the reach of 0x5800 and a gap of 0x100 leaves
    // less room than the diagonal step needs, since 0x1000 at 45 degrees moves about 0xB50 along
    // each axis.
    const Fixed16 nearWest = (1 << 16) + 0x5800 + 0x100;   // just off the west wall
    const Fixed16 nearNorth = (1 << 16) + 0x5800 + 0x100;  // just off the north wall
    const Case cases[] = {
        {"north-west against the west wall keeps the north part", nearWest, Centre(4), 135, false,
         true},
        {"north-east against the north wall keeps the east part", Centre(4), nearNorth, 45, true,
         false},
        {"into the corner stays", nearWest, nearNorth, 135, false, false},
        {"open floor takes both parts", Centre(4), Centre(4), 45, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The player is first placed on a tile and then shifted to the exact spot, because
        // PutPlayer takes whole tiles only.
        PutPlayer(1, 1);
        MovePlayerTo(c.x, c.y);
        PushPlayer(c.angle, 0x1000);
        // Only whether each axis moved is compared. The length of a diagonal part depends on the
        // rounding of the trig tables.
        EXPECT_EQ(playerActor->posX != c.x, c.xMoves);
        EXPECT_EQ(playerActor->posY != c.y, c.yMoves);
    }
}

TEST_F(Player, ShootableActorsBlockWithinATile) {
    PutPlayer(3, 4);
    ActorObj* guard = PutActor(5, 4, AK_Rifleman);
    // Up to one tile from the guard's centre is his.
    PushPlayer(0, 0x1000);
    EXPECT_EQ(playerActor->posX, Centre(3) + 0x1000);
    // One unit further than a full tile from the guard's centre is still allowed. The push of 0x10
    // would bring the player inside that distance, so it is refused.
    MovePlayerTo(Centre(4) - 1, Centre(4));
    PushPlayer(0, 0x10);
    EXPECT_EQ(playerActor->posX, Centre(4) - 1);
    // Nor can he walk north past the guard's shoulder.
    MovePlayerTo(Centre(4), Centre(4));
    // The player now stands exactly one tile west of the guard, and the step north leaves that
    // distance unchanged. It is refused all the same, so a distance of exactly one tile counts as
    // blocked, and the two axes are judged separately rather than as a circle.
    PushPlayer(90, 0x1000);
    EXPECT_EQ(playerActor->posY, Centre(4));

    // A body is not in the way.
    guard->actorFlags &= ~AF_Shootable;
    PushPlayer(0, 0x1000);
    EXPECT_EQ(playerActor->posX, Centre(4) + 0x1000);
}

TEST_F(Player, TheMovingWallBlocksOnlyWithItsFace) {
    // The block leaves tile (4, 4) half way (offset 32 of 64).
    struct Case {
        int dir;
        Fixed16 blockedX, blockedY;  // the last position that touches the face
        Fixed16 freeX, freeY;        // one step further away
    };
    // One step of pushOffset is 1 << 10, so offset 32 is 0x8000, half a tile.
    constexpr Fixed16 off = 32 << 10;
    constexpr Fixed16 reach = 0x5800;
    // For direction 1 the rear face has moved to 0x40000 + 0x8000 = 0x48000, and minus the reach
    // that is 0x42800: blocked there, free at 0x427FF. For direction 0 the face lies at 0x40000 -
    // 0x8000 + 0xFC00 = 0x47C00, and plus the reach that is 0x4D400: blocked there, free one unit
    // further south.
    const Case cases[] = {
        {0, Centre(4), (4 << 16) - off + 0xFC00 + reach, Centre(4),
         (4 << 16) - off + 0xFC00 + reach + 1},
        {1, (4 << 16) + off - reach, Centre(4), (4 << 16) + off - reach - 1, Centre(4)},
        {2, Centre(4), (4 << 16) + off - reach, Centre(4), (4 << 16) + off - reach - 1},
        {3, (4 << 16) - off + 0xFC00 + reach, Centre(4), (4 << 16) - off + 0xFC00 + reach + 1,
         Centre(4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        BuildGrid(openRoom);
        // The tile being left holds 64 in both grids, while the tile being entered holds 64 in
        // tileGrid but the wall code as its occupant. The grids alone cannot say how far the block
        // has come; that follows from pushX, pushY, pushDir and pushOffset.
        tileGrid[4][4] = 64;
        occupantGrid[4][4] = 64;
        const int nx = 4 + pushStepX[c.dir], ny = 4 + pushStepY[c.dir];
        tileGrid[nx][ny] = 64;
        occupantGrid[nx][ny] = wallCode;
        pushX = pushY = 4;
        pushDir = static_cast<uint8_t>(c.dir);
        pushOffset = 32;
        pushTics = 10;
        EXPECT_FALSE(PlayerFits(c.blockedX, c.blockedY));
        EXPECT_TRUE(PlayerFits(c.freeX, c.freeY));
    }
    // The block is still half way at this point. Its state is global, so it is cleared here and
    // does not reach the next test.
    ResetPushBlock();
}

TEST_F(Player, NoClipPassesWallsInsideTheOuterRing) {
    PutPlayer(9, 4);
    noClip = 1;
    PushPlayer(0, 0x8000);
    // The step ends exactly on the western edge of tile 10, which is the wall that stopped the
    // player in the test of the body's reach.
    EXPECT_EQ(playerActor->posX, Centre(9) + 0x8000);
    EXPECT_EQ(playerActor->cellX, 10);
    // Not out to the edge of the map.
    MovePlayerTo(0x3F0000 - 0x100, Centre(4));
    // Column 63 begins at 0x3F0000 and this step would end at 0x3F0100. It is refused, and the
    // position stays where it was instead of being clamped to the edge.
    PushPlayer(0, 0x200);
    EXPECT_EQ(playerActor->posX, 0x3F0000 - 0x100);
}

TEST_F(Player, CompatMultiplyIsMagnitudeAndSign) {
    struct Case {
        int32_t a, b, product;
    };
    // In the first row 0x10000 behaves like the fraction 0xFFFF: 0x4000 * 0xFFFF is 0x3FFFC000,
    // and its upper half is 0x3FFF. The row with -3 is -1.5 and must give -1, where a plain
    // arithmetic shift of the signed product would give -2.
    const Case cases[] = {
        {0x4000, 0x10000, 0x3FFF},  // a whole unit counts as just under one
        {0x4000, -0x10000, -0x3FFF},
        {-0x4000, 0x8000, -0x2000},
        {-3, 0x8000, -1},  // rounds toward zero on both sides
        {3, 0x8000, 1},
        {0, -5, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CompatFixedMul(c.a, c.b), c.product) << c.a << " " << c.b;
}

TEST_F(Player, DemosMoveWithTheCompatMultiply) {
    PutPlayer(5, 4);
    // With this set, the push that gives exactly 0x4000 in normal play gives 0x3FFF. A demo
    // replays recorded input, so even a difference of one unit a step would add up and lead the
    // player off the recorded path.
    playingDemo = true;
    PushPlayer(0, 0x4000);
    EXPECT_EQ(playerActor->posX, Centre(5) + 0x3FFF);
}

// ---- steering ----

TEST_F(Player, TurningKeepsTheRemainderOfWholeDegrees) {
    struct Case {
        int facing;
        int32_t turn;
        int facingAfter;
        int16_t remainder;
    };
    // Twenty units of turn make one degree. A turn of 45 is two degrees with 5 left over, and -45
    // gives -2 with -5, so the remainder keeps the sign of the turn. With 19 nothing turns yet and
    // all of it is kept for the next frame.
    const Case cases[] = {
        {90, 45, 88, 5},    // right turn lowers the angle
        {90, -45, 92, -5},  // left turn raises it
        {1, 60, 358, 0},    // wraps below 0
        {359, -20, 0, 0},   // wraps past 359
        {90, 19, 90, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        PutPlayer(5, 4);
        playerActor->facing = static_cast<int16_t>(c.facing);
        // The leftover is carried from one SteerPlayer call to the next, so without this reset the
        // rows would influence each other.
        turnRemainder = 0;
        turnInput = c.turn;
        SteerPlayer();
        EXPECT_EQ(playerActor->facing, c.facingAfter);
        EXPECT_EQ(turnRemainder, c.remainder);
        EXPECT_EQ(playerActor->posX, Centre(5));
    }
}

// A negative moveInput walks forward at 150 per unit and a positive one backward at 100 per unit.
// The sidestep buttons move 5250 per tic, doubled when running, and alwaysRun reverses the meaning
// of the sprint button. Only the sidestep buttons scale with frameTics here; moveInput and
// turnInput are used as they are.
TEST_F(Player, WalkingAndSidestepping) {
    struct Case {
        const char* what;
        std::vector<ButtonId> buttons;
        bool alwaysRunOn;
        int32_t turn, move;
        Fixed16 dx, dy;
    };
    // The player faces east; frameTics is 2.
    const Case cases[] = {
        {"forward", {}, false, 0, -40, 40 * 150, 0},
        {"backward is slower", {}, false, 0, 40, -40 * 100, 0},
        {"sidestep left goes north", {BTN_SidestepLeft}, false, 0, 0, 0, -2 * 5250},
        {"sidestep right goes south", {BTN_SidestepRight}, false, 0, 0, 0, 2 * 5250},
        {"running sidestep", {BTN_SidestepLeft, BTN_Sprint}, false, 0, 0, 0, -2 * 10500},
        {"always run", {BTN_SidestepLeft}, true, 0, 0, 0, -2 * 10500},
        {"always run with sprint walks", {BTN_SidestepLeft, BTN_Sprint}, true, 0, 0, 0, -2 * 5250},
        {"turning right with sidestep held", {BTN_Sidestep}, false, 20, 0, 0, 20 * 150},
        {"turning left with sidestep held", {BTN_Sidestep}, false, -20, 0, 0, -20 * 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutPlayer(5, 4);
        playerActor->facing = 0;
        frameTics = 2;
        alwaysRun = c.alwaysRunOn;
        std::fill(std::begin(buttonsDown), std::end(buttonsDown), 0);
        for (ButtonId b : c.buttons) buttonsDown[b] = 1;
        turnInput = c.turn;
        moveInput = c.move;
        SteerPlayer();
        EXPECT_EQ(playerActor->posX - Centre(5), c.dx);
        EXPECT_EQ(playerActor->posY - Centre(4), c.dy);
        // A turn input of 20 would be exactly one degree, so the two rows with the sidestep button
        // held show that the turn is spent on moving and not used a second time for turning.
        EXPECT_EQ(playerActor->facing, 0);
        // The loop never resets thrustTotal, so the total has to start afresh for each row instead
        // of growing from the last one.
        EXPECT_EQ(thrustTotal, std::abs(c.dx) + std::abs(c.dy));
    }
}

TEST_F(Player, PlayerTickWalksAndSettlesTheFinePosition) {
    PutPlayer(5, 4);
    playerActor->facing = 0;
    moveInput = -100;
    Frame();
    // The move is 100 * 150 = 15000. The fine position checked next is the 16.16 position without
    // its lowest 8 bits, and it has to be brought up to date in the same frame as the move.
    EXPECT_EQ(playerActor->posX, Centre(5) + 15000);
    EXPECT_EQ(playerFineX, playerActor->posX >> 8);
    EXPECT_EQ(playerFineY, playerActor->posY >> 8);
    EXPECT_EQ(playerActor->cellX, playerActor->posX >> 16);
}

// ---- the use command ----

TEST_F(Player, FacingPicksTheTileInFront) {
    struct Case {
        int facing;
        int dx, dy, dir;
    };
    // The pairs of angles sit on the borders between quarters: 45 to 134 is north, 135 to 224
    // west, 225 to 315 south and the rest east. South includes 315, so it spans 91 degrees and
    // east only 89.
    const Case cases[] = {{0, 1, 0, 1},     {44, 1, 0, 1},    {45, 0, -1, 0},  {134, 0, -1, 0},
                          {135, -1, 0, 3},  {224, -1, 0, 3},  {225, 0, 1, 2},  {315, 0, 1, 2},
                          {316, 1, 0, 1},   {359, 1, 0, 1}};
    for (const Case& c : cases) {
        const FacedTile t = FacedTileOf(10, 20, c.facing);
        EXPECT_EQ(t.x, 10 + c.dx) << c.facing;
        EXPECT_EQ(t.y, 20 + c.dy) << c.facing;
        EXPECT_EQ(t.dir, c.dir) << c.facing;
    }
}

TEST_F(Player, DoorsOpenOnUseAndLockedOnesWantTheirKey) {
    struct Case {
        const char* what;
        int lock;
        int16_t keys;
        bool held;
        bool opens;
        int sound;  // -1 none expected
    };
    // The keys are bits, and lock n needs bit n - 1. Lock 2 therefore wants the value 2, and a
    // player whose keys are 1 is refused with sound 7. A button still held fails earlier, with
    // sound 21.
    const Case cases[] = {
        {"plain door", 0, 0, false, true, -1},
        {"first key door without the key", 1, 0, false, false, 7},
        {"first key door with it", 1, 1, false, true, -1},
        {"second key door with only the first key", 2, 1, false, false, 7},
        {"second key door with it", 2, 2, false, true, -1},
        {"button still held from before", 0, 0, true, false, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildGrid({"#####", "#...#", "#####"});
        // The grid is drawn without a door and the door list is emptied first, so the door placed
        // next is certain to be doorList[0].
        ResetDoors();
        PlaceDoor(3, 1, true, c.lock);
        PutPlayer(2, 1);
        playerActor->facing = 0;
        gameProgress.keys = c.keys;
        heardSounds.clear();
        buttonsHeld[BTN_Interact] = c.held ? 1 : 0;
        buttonsDown[BTN_Interact] = 1;
        UsePlayerCommand();
        EXPECT_EQ(doorList[0].doorAction == DA_Opening, c.opens);
        if (c.opens) {
            // Opening a door marks the button as held, so that one long press does not work the
            // door again in the following frame.
            EXPECT_TRUE(buttonsHeld[BTN_Interact]);
        }
        if (c.sound >= 0) {
            EXPECT_TRUE(Heard(c.sound));
        }
    }
}

TEST_F(Player, UsingTheEmptyFloorDoesNothing) {
    PutPlayer(5, 4);
    playerActor->facing = 90;
    // UsePlayerCommand is called without any button set in buttonsDown and still acts. Checking
    // that the button is down is the job of the player's frame routine.
    UsePlayerCommand();
    EXPECT_TRUE(Heard(21));
    EXPECT_EQ(playOutcome, 0);
}

TEST_F(Player, TheLiftSwitchEndsTheLevel) {
    struct Case {
        const char* what;
        int switchDx, switchDy, facing;
        uint16_t floor;
        int outcome;
    };
    // The switch only answers a player who faces it along the east-west axis. The floor code under
    // the player, not the switch, picks the outcome: 107 gives 9 and 108 gives 1.
    const Case cases[] = {
        {"from the west", 1, 0, 0, 108, 1},
        {"from the east", -1, 0, 180, 108, 1},
        {"on the secret floor", 1, 0, 0, 107, 9},
        {"from the south it is only a wall", 0, -1, 90, 108, 0},
        {"from the north neither", 0, 1, 270, 108, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildGrid(openRoom);
        SetFloorCode(5, 4, c.floor);
        PutPlayer(5, 4);
        playerActor->facing = static_cast<int16_t>(c.facing);
        const int sx = 5 + c.switchDx, sy = 4 + c.switchDy;
        tileGrid[sx][sy] = 21;
        occupantGrid[sx][sy] = 21;
        playOutcome = 0;
        heardSounds.clear();
        // A use that works can leave the button marked as held, as it does with a door, and a held
        // button would spoil the next row.
        buttonsHeld[BTN_Interact] = 0;
        UsePlayerCommand();
        EXPECT_EQ(playOutcome, c.outcome);
        // A thrown switch changes from tile 21 to 22. A refused use leaves the tile as it was and
        // plays sound 21 instead of 41.
        EXPECT_EQ(tileGrid[sx][sy], c.outcome ? 22 : 21);
        EXPECT_EQ(Heard(41), c.outcome != 0);
        EXPECT_EQ(Heard(21), c.outcome == 0);
    }
}

TEST_F(Player, UseStartsAPushWallEvenWithTheButtonHeld) {
    PutPlayer(5, 4);
    playerActor->facing = 180;
    tileGrid[4][4] = wallCode;
    occupantGrid[4][4] = wallCode;
    // The map planes are stored row by row, so tile (4, 4) is at y * mapSide + x. The marker in
    // plane 1 is what sets this wall apart from an ordinary one.
    mapPlanes[1][4 * mapSide + 4] = pushWallMarker;
    // This is the same state that makes a door refuse. A push wall starts regardless, so the held
    // check must not come before the test for the marker.
    buttonsHeld[BTN_Interact] = 1;
    UsePlayerCommand();
    EXPECT_EQ(pushTics, 1);
    EXPECT_EQ(pushX, 4);
    EXPECT_EQ(pushY, 4);
    EXPECT_EQ(pushDir, 3);
    EXPECT_FALSE(Heard(21));
    ResetPushBlock();
}

TEST_F(Player, PlayerTickUsesOnlyWhileTheButtonIsDown) {
    BuildGrid({"#####", "#...#", "#####"});
    ResetDoors();
    PlaceDoor(3, 1, true, 0);
    PutPlayer(2, 1);
    playerActor->facing = 0;
    // A frame without the button leaves the door closed and also leaves the held state clear, so
    // the press in the next frame counts as new.
    Frame();
    EXPECT_EQ(doorList[0].doorAction, DA_Closed);
    Frame({BTN_Interact});
    EXPECT_EQ(doorList[0].doorAction, DA_Opening);
}

TEST_F(Player, AClosedDoorStopsThePlayerUntilItIsOpen) {
    BuildGrid({"#######", "#..|..#", "#######"});
    PutPlayer(2, 1);
    playerActor->facing = 0;
    moveInput = -60;  // 9000 a frame toward the door
    // From the tile's centre there is room for 0x2800, or 10240, before the body meets the door.
    // One step of 9000 fits, the second would not, and the remaining frames change nothing.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(playerActor->cellX, 2);
    EXPECT_LE(playerActor->posX + 0x5800, 3 << 16) << "the body stops short of the door";

    moveInput = 0;
    Frame({BTN_Interact});
    // The limit of 200 keeps a door that never opens from hanging the test; the ASSERT below then
    // ends it. Frame runs only the player's routine, so once open the door stays as it is while he
    // walks through.
    for (int i = 0; i < 200 && doorList[0].doorAction != DA_Open; ++i) AdvanceDoors();
    ASSERT_EQ(doorList[0].doorAction, DA_Open);
    moveInput = -60;
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(playerActor->cellX, 5) << "through the doorway and on to the far wall";
}

// ---- weapon choice ----

TEST_F(Player, WeaponKeysChooseAmongTheWeaponsCarried) {
    struct Case {
        const char* what;
        int best, current;
        ButtonId button;
        bool held;
        int ammo;
        int chosen;
    };
    // Weapons are numbered 0 for the blade, 1 for the handgun, 2 for the auto gun and 3 for the
    // gatling gun, so number key n chooses weapon n - 1. Next and previous need a fresh press,
    // while a number key also works when held. Without ammunition the choice stays as it is.
    const Case cases[] = {
        {"next", 3, 1, BTN_WeaponNext, false, 8, 2},
        {"next wraps past the best to the blade", 2, 2, BTN_WeaponNext, false, 8, 0},
        {"previous", 3, 2, BTN_WeaponPrev, false, 8, 1},
        {"previous wraps below the blade to the best", 3, 0, BTN_WeaponPrev, false, 8, 3},
        {"a held next key waits for a new press", 3, 1, BTN_WeaponNext, true, 8, 1},
        {"number key", 3, 3, BTN_Weapon1, false, 8, 0},
        {"number key held works", 3, 3, BTN_Weapon2, true, 8, 1},
        {"number key for a weapon not carried", 1, 1, BTN_Weapon4, false, 8, 1},
        {"no ammunition, no choice", 3, 0, BTN_Weapon3, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutPlayer(5, 4);
        GameProgress& g = gameProgress;
        g.strongestWeapon = c.best;
        g.weaponInHand = g.selectedWeapon = c.current;
        g.ammo = static_cast<int16_t>(c.ammo);
        std::fill(std::begin(buttonsDown), std::end(buttonsDown), 0);
        std::fill(std::begin(buttonsHeld), std::end(buttonsHeld), 0);
        buttonsDown[c.button] = 1;
        buttonsHeld[c.button] = c.held ? 1 : 0;
        // The routine is called directly because Frame would replace the held buttons set just
        // above with the previous row's pressed ones.
        playerActor->curState->perFrame(playerActor);
        EXPECT_EQ(g.weaponInHand, c.chosen);
        EXPECT_EQ(g.selectedWeapon, c.chosen);
    }
}

// ---- attacks ----

struct Burst {
    int shots;        // rounds fired
    int frames;       // frames until the player is back to walking
    int weaponAfter;  // in hand once the attack ends
};

// Adds a way to run one attack from the press of the button until the player is idle again, and to
// sum it up in a Burst.
class Attacks : public Player {
protected:
    // Fire pressed on the first frame and held for holdFrames frames in all;
    // 6-tic frames run one attack step each.
    Burst Run(int weapon, int ammo, int holdFrames) {
        GameProgress& g = gameProgress;
        // The blade is weapon 0, but the handgun is always carried, so the best weapon is never
        // set below 1.
        g.strongestWeapon = std::max(weapon, 1);
        g.weaponInHand = g.selectedWeapon = weapon;
        g.ammo = static_cast<int16_t>(ammo);
        PutPlayer(5, 4);
        frameTics = 6;
        // Frame turns leftover presses into held ones. Clearing them here makes the first press of
        // fire a new one, which an attack by the handgun needs.
        std::fill(std::begin(buttonsDown), std::end(buttonsDown), 0);
        Burst b{0, 0, 0};
        for (int frame = 0; frame < 200; ++frame) {
            if (frame < holdFrames)
                Frame({BTN_Fire});
            else
                Frame();
            // Frame 0 is the one with the press, so the count starts after it and a result of 4
            // means four frames later. If the attack has not ended within 200 frames, frames stays
            // 0 and the comparison fails.
            if (frame > 0 && Idle()) {
                b.frames = frame;
                break;
            }
        }
        // Shots are counted by the ammunition spent, which is why a stab with the blade gives 0.
        b.shots = ammo - g.ammo;
        b.weaponAfter = g.weaponInHand;
        return b;
    }
};

TEST_F(Attacks, EachWeaponFiresAtItsOwnRate) {
    struct Case {
        const char* what;
        int weapon, ammo, hold;
        Burst expected;
    };
    // With fire down on frames 0 to 8 the auto gun spends 4 rounds and the gatling gun 8, and both
    // are back to walking on frame 10. A tap ends on frame 4 with 1 and 2 rounds. With only 2
    // rounds the auto gun stops on frame 6 although fire is still down, and the blade comes out.
    const Case cases[] = {
        {"the handgun fires once per press", WPN_Handgun, 8, 12, {1, 4, WPN_Handgun}},
        {"the auto gun once per two steps while held", WPN_AutoGun, 20, 9, {4, 10, WPN_AutoGun}},
        {"the auto gun tapped", WPN_AutoGun, 20, 1, {1, 4, WPN_AutoGun}},
        {"the gatling gun twice per two steps", WPN_GatlingGun, 20, 9, {8, 10, WPN_GatlingGun}},
        {"the gatling gun tapped", WPN_GatlingGun, 20, 1, {2, 4, WPN_GatlingGun}},
        {"an empty handgun ends on the blade", WPN_Handgun, 0, 1, {0, 3, WPN_Blade}},
        {"an empty gatling gun ends on the blade", WPN_GatlingGun, 0, 9, {0, 3, WPN_Blade}},
        {"the auto gun runs dry and puts itself away", WPN_AutoGun, 2, 20, {2, 6, WPN_Blade}},
        {"the blade uses no ammunition", WPN_Blade, 5, 1, {0, 4, WPN_Blade}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heardSounds.clear();
        const Burst b = Run(c.weapon, c.ammo, c.hold);
        EXPECT_EQ(b.shots, c.expected.shots);
        EXPECT_EQ(b.frames, c.expected.frames);
        EXPECT_EQ(b.weaponAfter, c.expected.weaponAfter);
        // The phase and the pose must both return to 0, or the next attack would start part way
        // through and the weapon would stay drawn in its firing position.
        EXPECT_EQ(gameProgress.attackPhase, 0);
        EXPECT_EQ(gameProgress.weaponPose, 0);
        const int gunSound = c.weapon == WPN_Handgun ? 25 : c.weapon == WPN_AutoGun ? 27 : 12;
        // Each round plays the gun's sound once, so an empty gun is silent. Ending on the blade is
        // no stab either, which is why sound 24 is expected only in the row that starts with the
        // blade.
        EXPECT_EQ(TimesHeard(gunSound), c.weapon == WPN_Blade ? 0 : c.expected.shots);
        EXPECT_EQ(TimesHeard(24), c.weapon == WPN_Blade ? 1 : 0);
    }
}

TEST_F(Attacks, TheAttackShowsTheWeaponFrames) {
    PutPlayer(5, 4);
    frameTics = 6;
    Frame({BTN_Fire});
    ASSERT_TRUE(Attacking());
    // The first pose is read right after the press: the frame that starts the attack already shows
    // pose 1. Each 6-tic frame then moves on by one, and the fifth reading is the resting pose.
    std::vector<int> poses = {gameProgress.weaponPose};
    for (int i = 0; i < 4; ++i) {
        Frame();
        poses.push_back(gameProgress.weaponPose);
    }
    EXPECT_EQ(poses, (std::vector<int>{1, 2, 3, 4, 0}));
}

TEST_F(Attacks, PressesDuringAnAttackAreIgnored) {
    PutPlayer(5, 4);
    frameTics = 6;
    Frame({BTN_Fire});
    Frame();
    Frame({BTN_Fire});  // a second press while the shot is under way
    // The attack routine erases a new press, so it is not stored up for a second shot. Fire kept
    // down since the attack began is treated differently, as it is what keeps the auto gun and the
    // gatling gun firing.
    EXPECT_EQ(buttonsDown[BTN_Fire], 0);
    Frame();
    Frame();
    EXPECT_TRUE(Idle());
    EXPECT_EQ(gameProgress.ammo, 7);
}

TEST_F(Attacks, AWeaponChosenDuringTheAttackIsTakenAfterIt) {
    PutPlayer(5, 4);
    frameTics = 6;
    gameProgress.strongestWeapon = WPN_AutoGun;
    Frame({BTN_Fire});
    // Only the choice changes here; the weapon in hand has to stay the handgun until the attack is
    // over, since the attack steps depend on the weapon being fired.
    gameProgress.selectedWeapon = WPN_AutoGun;
    for (int i = 0; i < 4 && !Idle(); ++i) Frame();
    EXPECT_TRUE(Idle());
    EXPECT_EQ(gameProgress.weaponInHand, WPN_AutoGun);
}

TEST_F(Attacks, AmmunitionBringsBackTheChosenGun) {
    GameProgress& g = gameProgress;
    g.ammo = 0;
    g.weaponInHand = WPN_Blade;
    g.selectedWeapon = WPN_AutoGun;
    // Not while the blade is in the middle of a stab.
    g.attackPhase = 2;
    AddAmmo(4);
    EXPECT_EQ(g.weaponInHand, WPN_Blade);
    // The count goes back to 0 so that the second call starts just as the first one did and only
    // attackPhase differs between them.
    g.ammo = 0;
    g.attackPhase = 0;
    AddAmmo(4);
    EXPECT_EQ(g.weaponInHand, WPN_AutoGun);
    EXPECT_EQ(g.ammo, 4);
}

// ---- what a shot and a stab hit ----

TEST_F(Player, GunDamageFallsWithDistance) {
    struct Case {
        const char* what;
        int dist;
        bool longShotHits;  // for 4 tiles or more: whether the random byte allows it
    };
    const Case cases[] = {
        {"next to the player", 1, false},
        {"two tiles", 2, false},
        {"three tiles", 3, false},
        {"six tiles, lucky", 6, true},
        {"six tiles, unlucky", 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetActorList();
        BuildGrid(openRoom);
        PutPlayer(2, 4);
        ActorObj* target = Target(2 + c.dist, 4, c.dist << 16);
        gameProgress.weaponInHand = WPN_Handgun;
        // From 4 tiles on, the first byte decides whether the shot hits at all: r / 12 must be at
        // least the distance, so at 6 tiles the byte has to be 72 or more. Nearer shots skip that
        // draw, and any fixed index will do.
        if (c.dist >= 4)
            randomIndex = IndexWhereNext([&](uint8_t r) { return (r / 12 >= c.dist) == c.longShotHits; });
        else
            randomIndex = 7;
        // Worked out before the shot, because FireGun moves the random index on. Next to the
        // player the damage is a quarter of the byte, up to 3 tiles a sixth. A long shot has
        // already used one byte for the hit, so its damage comes from the second.
        int expected = 0;
        if (c.dist <= 1)
            expected = UpcomingRandom(1) / 4;
        else if (c.dist <= 3)
            expected = UpcomingRandom(1) / 6;
        else if (c.longShotHits)
            expected = UpcomingRandom(2) / 6;
        playerMadeNoise = 0;
        FireGun();
        EXPECT_EQ(1000 - target->health, expected);
        EXPECT_EQ(playerMadeNoise, 1);
        EXPECT_TRUE(Heard(25));
    }
}

TEST_F(Player, TheShotGoesToTheNearestActorInTheSights) {
    PutPlayer(2, 4);
    // At two tiles the damage is the byte divided by 6, so a byte of 8 or more takes off at least
    // 1. A smaller one could come to 0 and make a hit look like a miss.
    randomIndex = IndexWhereNext([](uint8_t r) { return r >= 8; });
    // The farther target is put on the map first, so a search that simply took the first actor in
    // the list would not pass. The two nearest actors each fail one condition only: one is a
    // column too far aside, the other lacks the on-screen flag.
    ActorObj* far = Target(5, 4, 3 << 16);
    ActorObj* near = Target(4, 4, 2 << 16);
    ActorObj* wide = Target(3, 4, 1 << 16);
    wide->screenX = static_cast<int16_t>(viewCentreColumn + aimSpread);  // just outside
    ActorObj* unseen = Target(3, 5, 1 << 16);
    unseen->actorFlags &= ~AF_OnScreen;
    FireGun();
    EXPECT_LT(near->health, 1000);
    EXPECT_EQ(far->health, 1000);
    EXPECT_EQ(wide->health, 1000);
    EXPECT_EQ(unseen->health, 1000);
}

TEST_F(Player, AWallInFrontOfTheNearestTargetWastesTheShot) {
    PutPlayer(2, 4);
    ActorObj* behind = Target(6, 4, 4 << 16);
    ActorObj* farther = Target(8, 3, 6 << 16);
    // Both targets still have the on-screen flag and a central column, so those alone would allow
    // a hit. The shot has to check the line to its target for walls, and here neither actor loses
    // health.
    tileGrid[4][4] = wallCode;
    occupantGrid[4][4] = wallCode;
    FireGun();
    EXPECT_EQ(behind->health, 1000);
    EXPECT_EQ(farther->health, 1000);
}

TEST_F(Player, TheBladeReachesAbout1Point5Tiles) {
    struct Case {
        Fixed16 depth;
        bool hits;
    };
    // The limit is 0x18000, one and a half tiles, and it is included. The target stands on the
    // same tile in all three rows, so the depth in view is what decides and not the distance in
    // tiles.
    for (Case c : {Case{0x10000, true}, Case{0x18000, true}, Case{0x18001, false}}) {
        SCOPED_TRACE(c.depth);
        ResetActorList();
        BuildGrid(openRoom);
        PutPlayer(2, 4);
        ActorObj* target = Target(3, 4, c.depth);
        // The stab's damage is the byte shifted right by 4, so anything below 16 would be 0 and
        // could not be told from a miss.
        randomIndex = IndexWhereNext([](uint8_t r) { return r >= 16; });
        const int expected = UpcomingRandom(1) >> 4;
        playerMadeNoise = 0;
        heardSounds.clear();
        StabKnife();
        EXPECT_EQ(1000 - target->health, c.hits ? expected : 0);
        EXPECT_EQ(playerMadeNoise, c.hits ? 1 : 0) << "a stab makes noise only when it hits";
        EXPECT_TRUE(Heard(24));
    }
}

// ---- damage ----

TEST_F(Player, DamageByDifficultyAndGodMode) {
    struct Case {
        const char* what;
        int difficulty;
        int god;
        int damage;
        int healthLost;
        int flash;
    };
    // At difficulty 0 the damage is divided by 4 first, and the flash uses the reduced figure: 10
    // becomes 2, and 3 becomes 0 with no flash. God mode 1 keeps the flash but spares the health,
    // and 2 drops both.
    const Case cases[] = {
        {"baby takes a quarter", 0, 0, 10, 2, 2},
        {"a quarter rounded down", 0, 0, 3, 0, 0},
        {"easy takes it all", 1, 0, 10, 10, 10},
        {"medium", 2, 0, 25, 25, 25},
        {"hard", 3, 0, 25, 25, 25},
        {"god mode flashes but does not hurt", 2, 1, 25, 0, 25},
        {"quiet god mode does neither", 2, 2, 25, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActorObj* guard = PutActor(3, 3, AK_Rifleman);
        gameProgress.health = 100;
        gameProgress.difficulty = static_cast<int16_t>(c.difficulty);
        godMode = c.god;
        damageFlashTics = 0;
        HurtPlayer(c.damage, guard);
        EXPECT_EQ(100 - gameProgress.health, c.healthLost);
        EXPECT_EQ(damageFlashTics, c.flash);
        // The attacker is recorded in every row, even when god mode or rounding leaves no damage.
        EXPECT_EQ(recentHurter, guard);
        EXPECT_EQ(playOutcome, 0);
    }
}

TEST_F(Player, DeathEndsThePlayAndRemembersTheKiller) {
    ActorObj* guard = PutActor(3, 3, AK_Rifleman);
    gameProgress.health = 5;
    HurtPlayer(30, guard);
    // Taking 30 from 5 stops at 0 and does not go negative. Outcome 2 is the player's death.
    EXPECT_EQ(gameProgress.health, 0);
    EXPECT_EQ(playOutcome, 2);
    EXPECT_EQ(killerActor, guard);
}

TEST_F(Player, NoDamageOnceTheVictoryRuns) {
    ActorObj* guard = PutActor(3, 3, AK_Rifleman);
    gameProgress.victoryRunning = 1;
    HurtPlayer(50, guard);
    EXPECT_EQ(gameProgress.health, 100);
    EXPECT_EQ(damageFlashTics, 0);
    // The attacker is still noted while the victory runs, so that step has to come before the
    // early way out.
    EXPECT_EQ(recentHurter, guard);
}

TEST_F(Player, EnemyFireReachesThePlayerThroughTheHook) {
    // The hound's bite is an enemy routine that calls HurtPlayer.
    PutPlayer(3, 4);
    ActorObj* hound = PutActor(4, 4, AK_Hound);
    // A bite that lands (below 180) and does some harm (16 or more).
    for (int i = 0; i < 256; ++i)
        if (randomTable[(i + 1) & 255] < 180 && randomTable[(i + 2) & 255] >= 16) {
            // Two bytes in a row have to fit, one for the hit and one for the harm, which
            // IndexWhereNext cannot look for. With the index at i, the bite draws entries i + 1
            // and i + 2.
            randomIndex = i;
            break;
        }
    HoundBite(hound);
    EXPECT_LT(gameProgress.health, 100);
    EXPECT_EQ(recentHurter, hound);
}

// ---- pick-ups ----

TEST_F(Player, EachPickUpHasItsEffectAndItsLimits) {
    struct Case {
        const char* what;
        ItemKind kind;
        int health, ammo;
        bool taken;
        int healthAfter, ammoAfter;
        int sound;
    };
    // Each limit is tried on both sides: scraps work at 10 health but not at 11, and food,
    // medicine and ammunition stop at 100 and 99. An item that would change nothing stays on the
    // floor for later.
    const Case cases[] = {
        {"scraps when nearly dead", IK_Scraps, 10, 8, true, 11, 8, 62},
        {"scraps are left otherwise", IK_Scraps, 11, 8, false, 11, 8, -1},
        {"a snack", IK_Snack, 50, 8, true, 54, 8, 34},
        {"a snack at full health stays", IK_Snack, 100, 8, false, 100, 8, -1},
        {"a medkit", IK_Medkit, 50, 8, true, 75, 8, 35},
        {"a medkit tops up to 100", IK_Medkit, 90, 8, true, 100, 8, 35},
        {"a meal", IK_Meal, 95, 8, true, 100, 8, 34},
        {"a meal at full health stays", IK_Meal, 100, 8, false, 100, 8, -1},
        {"a clip", IK_AmmoClip, 100, 8, true, 100, 16, 32},
        {"a clip tops up to 99", IK_AmmoClip, 100, 95, true, 100, 99, 32},
        {"a clip at 99 stays", IK_AmmoClip, 100, 99, false, 100, 99, -1},
        {"a dropped clip", IK_SmallClip, 100, 8, true, 100, 12, 32},
        {"an ammunition crate", IK_AmmoCrate, 100, 8, true, 100, 33, 93},
        {"a crate at 99 stays", IK_AmmoCrate, 100, 99, false, 100, 99, -1},
        {"the life bonus", IK_LifeBonus, 20, 90, true, 100, 99, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutPlayer(5, 4);
        gameProgress.health = static_cast<int16_t>(c.health);
        gameProgress.ammo = static_cast<int16_t>(c.ammo);
        bonusFlashTics = 0;
        heardSounds.clear();
        StaticObj item{5, 4, 100, nullptr, SF_Pickup, static_cast<uint8_t>(c.kind)};
        CollectItem(&item);
        // A collected item is marked by sprite -1. A refused one must keep its sprite, make no
        // sound and cause no flash, which is why the flash and the sounds are cleared before each
        // row.
        EXPECT_EQ(item.sprite == -1, c.taken);
        EXPECT_EQ(gameProgress.health, c.healthAfter);
        EXPECT_EQ(gameProgress.ammo, c.ammoAfter);
        EXPECT_EQ(bonusFlashTics, c.taken ? bonusFlashLength : 0);
        if (c.sound >= 0) {
            EXPECT_TRUE(Heard(c.sound));
        } else {
            EXPECT_TRUE(heardSounds.empty());
        }
    }
}

TEST_F(Player, KeysTreasureAndLives) {
    struct Case {
        ItemKind kind;
        int16_t keys;
        int32_t score;
        int16_t treasure;
        int16_t lives;
        int sound;
    };
    // Each key adds its own bit, 1, 2, 4 or 8, matching the locks of the doors. The life bonus
    // counts as a treasure found but brings no score.
    const Case cases[] = {
        {IK_Key1, 1, 0, 0, 3, 13},       {IK_Key2, 2, 0, 0, 3, 13},
        {IK_Key3, 4, 0, 0, 3, 13},       {IK_Key4, 8, 0, 0, 3, 13},
        {IK_Treasure100, 0, 100, 1, 3, 36},    {IK_Treasure500, 0, 500, 1, 3, 37},
        {IK_Treasure1000, 0, 1000, 1, 3, 38},  {IK_Treasure5000, 0, 5000, 1, 3, 46},
        {IK_LifeBonus, 0, 0, 1, 4, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        GameProgress& g = gameProgress;
        g.keys = 0;
        g.score = 0;
        g.treasureFound = 0;
        g.lives = 3;
        heardSounds.clear();
        StaticObj item{5, 4, 100, nullptr, SF_Pickup, static_cast<uint8_t>(c.kind)};
        CollectItem(&item);
        EXPECT_EQ(item.sprite, -1);
        EXPECT_EQ(g.keys, c.keys);
        EXPECT_EQ(g.score, c.score);
        EXPECT_EQ(g.treasureFound, c.treasure);
        EXPECT_EQ(g.lives, c.lives);
        EXPECT_TRUE(Heard(c.sound));
    }
}

TEST_F(Player, WeaponPickUpsGiveTheGunAndSixRounds) {
    struct Case {
        ItemKind kind;
        int bestBefore;
        int best, inHand;
        int grin;
        int sound;
    };
    // A gun better than the best one owned is taken in hand and becomes the chosen weapon. In the
    // last row the best is already 3, so the handgun stays in hand and only the 6 rounds are
    // added, 10 to 16. Only the gatling gun starts the grin.
    const Case cases[] = {
        {IK_AutoGun, 1, 2, 2, 0, 31},
        {IK_GatlingGun, 1, 3, 3, 38, 39},
        {IK_AutoGun, 3, 3, 1, 0, 31},  // a lesser gun is only its rounds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        GameProgress& g = gameProgress;
        g.strongestWeapon = c.bestBefore;
        g.weaponInHand = g.selectedWeapon = WPN_Handgun;
        g.ammo = 10;
        grinTics = 0;
        heardSounds.clear();
        StaticObj item{5, 4, 100, nullptr, SF_Pickup, static_cast<uint8_t>(c.kind)};
        CollectItem(&item);
        EXPECT_EQ(g.strongestWeapon, c.best);
        EXPECT_EQ(g.weaponInHand, c.inHand);
        EXPECT_EQ(g.selectedWeapon, c.inHand);
        EXPECT_EQ(g.ammo, 16);
        EXPECT_EQ(grinTics, c.grin);
        EXPECT_TRUE(Heard(c.sound));
    }
}

TEST_F(Player, TheExitRelicCarriesThePlayerOver) {
    SetCurrentVariant(secondGameVariant);
    PutPlayer(5, 4);
    // The offsets from the tile's centre show that the exact position is carried over and not just
    // the tile.
    MovePlayerTo(Centre(5) + 0x1234, Centre(4) - 0x222);
    playerActor->facing = 123;
    StaticObj item{5, 4, 100, nullptr, SF_Pickup, IK_ExitRelic};
    CollectItem(&item);
    EXPECT_EQ(item.sprite, -1);
    EXPECT_TRUE(carryOverPending);
    EXPECT_EQ(carryOverX, Centre(5) + 0x1234);
    EXPECT_EQ(carryOverY, Centre(4) - 0x222);
    EXPECT_EQ(carryOverAngle, 123);
    // Outcome 1 is also what the ordinary lift switch gives, so taking the relic ends the level.
    // It does so without a sound.
    EXPECT_EQ(playOutcome, 1);
    EXPECT_TRUE(heardSounds.empty());
    SetCurrentVariant(firstGameVariant);
}

TEST_F(Player, DecorationsAreNotPickedUp) {
    for (ItemKind kind : {IK_Decor, IK_Block}) {
        // The pickup flag is set on purpose, so it is the kind alone that makes CollectItem leave
        // the item in place.
        StaticObj item{5, 4, 100, nullptr, SF_Pickup, static_cast<uint8_t>(kind)};
        CollectItem(&item);
        EXPECT_EQ(item.sprite, 100);
    }
}

// ---- score and lives ----

TEST_F(Player, AnExtraLifeEvery40000Points) {
    struct Case {
        const char* what;
        int32_t score, next;
        int16_t lives;
        int points;
        int16_t livesAfter;
        int32_t nextAfter;
        int lifeSounds;
    };
    // With 30000 + 100000 the marks at 40000, 80000 and 120000 are passed, giving three lives and
    // a next mark of 160000. At nine lives the count stays, but the sound and the mark go on. In
    // the last row the mark rises once to INT32_MAX - 10000, still below the score; another 40000
    // would overflow, so it stops after one life.
    const Case cases[] = {
        {"short of the mark", 39000, 40000, 3, 500, 3, 40000, 0},
        {"reaching it exactly", 39900, 40000, 3, 100, 4, 80000, 1},
        {"a large bonus passes several", 30000, 40000, 3, 100000, 6, 160000, 3},
        {"at nine lives the sound still plays", 79000, 80000, 9, 5000, 9, 120000, 1},
        {"at the top of the range the score and the mark stop there", INT32_MAX - 10,
         INT32_MAX - 50000, 3, 100, 4, INT32_MAX - 10000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameProgress& g = gameProgress;
        g.score = c.score;
        g.extraLifeScore = c.next;
        g.lives = c.lives;
        heardSounds.clear();
        AddScore(c.points);
        // The sum is formed in 64 bits, since in the last row it would overflow 32 bits before it
        // could be cut to INT32_MAX.
        EXPECT_EQ(g.score, std::min<int64_t>(int64_t{c.score} + c.points, INT32_MAX));
        EXPECT_EQ(g.lives, c.livesAfter);
        EXPECT_EQ(g.extraLifeScore, c.nextAfter);
        EXPECT_EQ(TimesHeard(45), c.lifeSounds);
    }
}

// ---- the exit spot and the victory turn ----

TEST_F(Player, TheExitSpotStartsTheVictory) {
    struct Case {
        int variant;
        bool runner;
    };
    for (Case c : {Case{firstGameVariant, true}, Case{secondGameVariant, false}}) {
        SCOPED_TRACE(c.variant);
        SetCurrentVariant(c.variant);
        // The runner from the first case would otherwise still be in the actor list and be counted
        // in the second.
        ResetActorList();
        gameProgress.victoryRunning = 0;
        BuildGrid(openRoom);
        mapPlanes[1][2 * mapSide + 5] = 99;
        PutPlayer(5, 3);
        // The player starts in the middle of row 3, so 0x9000 carries him just over the edge,
        // 0x8000 away, onto the marked tile in row 2. The victory starts in both variants; only
        // the runner differs.
        PushPlayer(90, 0x9000);
        EXPECT_EQ(playerActor->cellY, 2);
        EXPECT_EQ(gameProgress.victoryRunning, 1);
        int escapees = 0;
        for (ActorObj* a = playerActor->nextActor; a; a = a->nextActor)
            escapees += a->kind == AK_Escapee;
        EXPECT_EQ(escapees, c.runner ? 1 : 0);
        // Only one runner, however long he stands there.
        PushPlayer(0, 0x100);
        int again = 0;
        for (ActorObj* a = playerActor->nextActor; a; a = a->nextActor) again += a->kind == AK_Escapee;
        EXPECT_EQ(again, escapees);
    }
    SetCurrentVariant(firstGameVariant);
}

TEST_F(Player, TheVictoryTurnFacesSouthAndBacksAway) {
    struct Case {
        int facing;
        int after;
    };
    // frameTics 10: 30 degrees a frame, never past south.
    for (Case c : {Case{0, 30}, Case{260, 270}, Case{350, 320}, Case{280, 270}, Case{270, 270}}) {
        SCOPED_TRACE(c.facing);
        PutPlayer(5, 7);
        frameTics = 10;
        gameProgress.victoryRunning = 1;
        playerActor->facing = static_cast<int16_t>(c.facing);
        Frame();
        EXPECT_EQ(playerActor->facing, c.after);
        EXPECT_EQ(playerActor->posY, Centre(7) - 10 * 4096);
    }
    // The backing stops about five tiles north of where it began.
    PutPlayer(5, 7);
    gameProgress.victoryRunning = 1;
    for (int i = 0; i < 200; ++i) Frame();
    // The limit counts from the edge of the starting tile and not from its centre: 0x70000 -
    // 0x53000 = 0x1D000. Each frame moves 0xA000, which does not divide the way evenly, so the
    // last step has to be cut short to land here.
    EXPECT_EQ(playerActor->posY, (7 << 16) - 0x53000);
    // Backing away changes only the fine position. The tile stays the one where the victory began,
    // and the limit can be worked out from it in every frame.
    EXPECT_EQ(playerActor->cellY, 7);
}

TEST_F(Player, TheAttackStateTurnsToo) {
    PutPlayer(5, 7);
    frameTics = 10;
    Frame({BTN_Fire});
    ASSERT_TRUE(Attacking());
    gameProgress.victoryRunning = 1;
    playerActor->facing = 0;
    // The victory may start in the middle of an attack, so the attack routine has to make the same
    // check as the idle one, or the player would finish his shot before turning.
    Frame();
    EXPECT_EQ(playerActor->facing, 30);
}

// ---- the face ----

TEST_F(Player, TheFaceLooksAboutNowAndThen) {
    // A random byte below the tics counted changes the face.
    randomIndex = IndexWhereNext([](uint8_t r) { return r < 5; });
    // Read before the update, which draws two bytes: the first decides whether the face changes,
    // the second which way it looks.
    const uint8_t frameByte = UpcomingRandom(2);
    faceTics = 4;
    frameTics = 1;
    UpdatePlayerFace();
    EXPECT_EQ(faceTics, 0);
    // The top two bits give 0 to 3, but there are only three poses, so 3 is folded onto 1.
    EXPECT_EQ(gameProgress.facePose, (frameByte >> 6) == 3 ? 1 : frameByte >> 6);

    randomIndex = IndexWhereNext([](uint8_t r) { return r > 200; });
    faceTics = 10;
    UpdatePlayerFace();
    // A byte above 200 is not below a count of 11, so the face keeps its pose and the count just
    // goes on.
    EXPECT_EQ(faceTics, 11);
}

TEST_F(Player, InADemoTheGrinIsCountedInFrames) {
    playingDemo = true;
    grinTics = 2;
    faceTics = 300;  // would change the face at once
    UpdatePlayerFace();
    // Each call takes one from the grin, whatever frameTics is, and while it lasts the face count
    // is left alone. By the third call the grin is over, and 300 is above any byte, so the face
    // changes for certain.
    UpdatePlayerFace();
    EXPECT_EQ(grinTics, 0);
    EXPECT_EQ(faceTics, 300);
    UpdatePlayerFace();
    EXPECT_EQ(faceTics, 0);
}

TEST_F(Player, FacePicturesFollowHealth) {
    struct Case {
        int health, frame, picture;
    };
    // There are three pictures for every 16 points of health lost, starting at 151. At 85 the loss
    // of 15 is still in the first group, 84 begins the next at 154, and 1 gives 151 + 3 * 6 + 2 =
    // 171. At 0 or below the picture is 172 and the frame no longer matters.
    const Case cases[] = {{100, 0, 151}, {100, 2, 153}, {85, 1, 152}, {84, 0, 154},
                          {1, 2, 171},   {0, 0, 172},   {-5, 1, 172}};
    for (Case c : cases) EXPECT_EQ(FacePictureFor(c.health, c.frame), c.picture) << c.health;
}

}  // namespace
