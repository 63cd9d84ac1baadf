// Doors, floor areas, the push wall and static objects on small hand-drawn
// levels.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/saved_variant.h"
#include "support/test_support.h"
#include "variants/variants.h"
#include "world_fixture.h"

namespace {

using namespace world;

// Fixed-point with 16 fraction bits: 0x5800 is 22528 / 65536, about 0.34 of a tile. The cases
// below place bodies this far from a tile's edge to test just inside and just outside.
constexpr Fixed16 radius = 0x5800;

// Area a (0) west of door 0 at (5, 1), area b (1) east of it.
const std::vector<std::string> twoRooms = {
    "##########",  //
    "#aaaa|bbb#",  //
    "##########",
};
// The same turned on its side: door 0 at (1, 5), area a north, b south.
const std::vector<std::string> twoRoomsUpright = {
    "###", "#a#", "#a#", "#a#", "#a#", "#-#", "#b#", "#b#", "#b#", "###",
};
// Three areas in a row joined by door 0 at (4, 1) and door 1 at (8, 1).
const std::vector<std::string> threeRooms = {
    "#############",  //
    "#aaa|bbb|ccc#",  //
    "#############",
};

// Each call to AdvanceDoors is one frame, so the count equals tics only while frameTics is 1.
void RunDoorTics(int tics) {
    for (int t = 0; t < tics; ++t) AdvanceDoors();
}

// Counts calls to AdvanceDoors until door 0 reaches the state, or gives -1 after the limit. The
// state is tested after each step, so the answer is at least 1 even if the door was already there.
int FramesUntil(DoorAction action, int limit = 1000) {
    for (int f = 1; f <= limit; ++f) {
        AdvanceDoors();
        if (doorList[0].doorAction == action) return f;
    }
    return -1;
}

class Doors : public WorldTest {
protected:
    // Opens door 0 all the way from closed.
    void OpenFully(int door = 0) {
        // Sets the state directly, which skips UseDoor and its lock check; the opening sound and
        // the area link still come from AdvanceDoors. The loop has no limit, so do not call this
        // while victoryRunning holds the doors still.
        doorList[door].doorAction = DA_Opening;
        while (doorList[door].doorAction != DA_Open) AdvanceDoors();
    }
};

TEST_F(Doors, PlacedDoorMarksItsTileAndTheWallsBesideIt) {
    BuildGrid({
        "#######",  //
        "#a|b.-#",  //
        "#a#b...",  //
        "#######",
    });
    // Door 0: vertical at (2, 1); door 1: horizontal at (5, 1).
    ASSERT_EQ(doorCount, 2);
    EXPECT_EQ(doorList[0].doorX, 2);
    EXPECT_EQ(doorList[0].doorY, 1);
    EXPECT_EQ(doorList[0].vertical, 1);
    EXPECT_EQ(doorList[0].doorAction, DA_Closed);
    EXPECT_EQ(doorList[1].vertical, 0);
    // A door's tile holds 0x80 plus its number in both grids, so door 1 reads 0x81.
    EXPECT_EQ(tileGrid[2][1], 0x80);
    EXPECT_EQ(occupantGrid[2][1], 0x80u);
    EXPECT_EQ(tileGrid[5][1], 0x81);
    EXPECT_EQ(occupantGrid[5][1], 0x81u);
    // The doorway takes its area from the west (vertical) or north (horizontal).
    EXPECT_EQ(FloorAreaAt(2, 1), 0);
    // The map plane is indexed by row first, y * mapSide + x, while the grids take x first. The
    // tile north of door 1 is wall, so its doorway takes over a wall code instead of an area.
    EXPECT_EQ(mapPlanes[0][1 * mapSide + 5], wallCode);
    // The panel's walls are marked; an open tile beside a panel is not.
    EXPECT_EQ(tileGrid[2][0], wallCode | 0x40);
    // Bit 0x40 is added to the wall's own code, which stays readable beneath it. A vertical door
    // marks the walls to its north and south, a horizontal one those to its west and east.
    EXPECT_EQ(tileGrid[2][2], wallCode | 0x40);
    EXPECT_EQ(tileGrid[4][1], 0);
    EXPECT_EQ(tileGrid[6][1], wallCode | 0x40);
    EXPECT_EQ(doorOpenness[0], 0);
}

TEST_F(Doors, SixtyFifthDoorEndsTheProgram) {
    BuildGrid({"#"});
    // Spreads the doors over rows 1, 3 and 5, thirty to a row, so that no two share a tile: door
    // 63 lands at (4, 5). This fills the list exactly, and the next door must fail.
    for (int i = 0; i < doorListSize; ++i) PlaceDoor(1 + i % 30, 1 + 2 * (i / 30), true, 0);
    EXPECT_EQ(doorCount, doorListSize);
    EXPECT_EQ(test::FatalMessageOf([] { PlaceDoor(40, 40, true, 0); }), "64+ doors on level!");
    RestorePlanes();
}

TEST_F(Doors, OpensIn64TicsStaysOpen300AndCloses) {
    struct Case {
        int tics;
        int framesToOpen;
        int framesOpen;
    };
    // Frame counts round up when the tics do not divide evenly. At 10 tics a frame, 6 frames give
    // 60 of the 64 tics, so opening takes 7; at 3 a frame, 21 give 63, so it takes 22.
    const Case cases[] = {{1, 64, 300}, {4, 16, 75}, {10, 7, 30}, {3, 22, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tics << " tics a frame");
        ResetDoors();
        BuildGrid(twoRooms);
        PutPlayer(2, 1);
        heardSounds.clear();
        frameTics = c.tics;
        EXPECT_FALSE(playerAreas[1]);
        UseDoor(0);
        EXPECT_EQ(doorList[0].doorAction, DA_Opening);

        EXPECT_EQ(FramesUntil(DA_Open), c.framesToOpen);
        // 64 steps of 1024 would make 65536, one more than 16 bits hold, so fully open is 0xFFFF.
        EXPECT_EQ(doorOpenness[0], 0xFFFF);
        EXPECT_EQ(occupantGrid[5][1], 0u);
        // The link is kept in both directions, and both entries must rise and fall together.
        EXPECT_EQ(areaLinks[0][1], 1);
        EXPECT_EQ(areaLinks[1][0], 1);
        EXPECT_TRUE(playerAreas[1]);

        EXPECT_EQ(FramesUntil(DA_Closing), c.framesOpen);
        // The doorway is marked as taken from the first moment of closing, although the areas stay
        // joined until the door is shut.
        EXPECT_EQ(occupantGrid[5][1], 0x80u);
        EXPECT_TRUE(playerAreas[1]);  // joined until fully shut

        EXPECT_EQ(FramesUntil(DA_Closed), c.framesToOpen);
        EXPECT_EQ(doorOpenness[0], 0);
        EXPECT_EQ(areaLinks[0][1], 0);
        EXPECT_EQ(areaLinks[1][0], 0);
        EXPECT_FALSE(playerAreas[1]);
        // One sound for opening and one for closing, however many frames each takes.
        EXPECT_EQ(heardSounds, (std::vector<HeardSound>{{19, true}, {20, true}}));
    }
}

TEST_F(Doors, RefusesToCloseOnABodyInOrBesideTheDoorway) {
    enum Who { Actor, Player };
    struct Case {
        const char* name;
        Who who;
        int cell;        // tile along the passage where it stands (the door is at 5)
        Fixed16 along;   // its position along the passage
        bool blocks;
    };
    // The doorway spans 5 << 16 to 6 << 16. A body at (5 << 16) - radius + 0x100 reaches 0x100, or
    // 1/256 of a tile, into it and blocks. The player at exactly (6 << 16) + radius only touches
    // the edge and does not.
    const Case cases[] = {
        {"an actor in the doorway", Actor, 5, (5 << 16) + 0x8000, true},
        {"the player in the doorway", Player, 5, (5 << 16) + 0x8000, true},
        {"the player reaching in from before", Player, 4, (5 << 16) - radius + 0x100, true},
        {"the player clear before", Player, 4, (5 << 16) - radius - 0x100, false},
        {"the player reaching in from after", Player, 6, (6 << 16) + radius - 0x100, true},
        {"the player clear after", Player, 6, (6 << 16) + radius, false},
        {"an actor reaching in from before", Actor, 4, (5 << 16) - radius + 0x100, true},
        {"an actor clear before", Actor, 4, (4 << 16) + 0x8000, false},
        {"an actor reaching in from after", Actor, 6, (6 << 16) + radius - 0x100, true},
        {"an actor clear after", Actor, 6, (6 << 16) + 0x8000, false},
    };
    for (bool vertical : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (vertical ? " (vertical)" : " (horizontal)"));
            ResetActorList();
            ResetDoors();
            BuildGrid(vertical ? twoRooms : twoRoomsUpright);
            // Turns a distance along the passage into a tile: (along, 1) for the vertical door,
            // (1, along) for the horizontal one. Both maps have the door at 5, so one table serves
            // both.
            auto tile = [&](int along) { return vertical ? std::pair{along, 1} : std::pair{1, along}; };
            auto [dx, dy] = tile(5);
            // Tile 8 is three tiles past the door, where the player cannot block it while the
            // other body is tested.
            auto [far, farY] = tile(8);
            PutPlayer(far, farY);
            OpenFully();

            auto [bx, by] = tile(c.cell);
            if (c.who == Actor) {
                // The actor's cell comes from PutActor and only its exact position is changed. The
                // positions in the table lie within the cell given beside them, so the two agree.
                ActorObj* a = PutActor(bx, by, AK_Rifleman);
                (vertical ? a->posX : a->posY) = c.along;
            } else {
                Fixed16 across = Centre(1);
                MovePlayerTo(vertical ? c.along : across, vertical ? across : c.along);
                ASSERT_EQ(playerActor->cellX, bx);
                ASSERT_EQ(playerActor->cellY, by);
            }
            // An unblocked door needs 300 tics open and 64 to close, 364 in all, so 400 is enough
            // to find it shut.
            RunDoorTics(400);  // retries every frame past its 300 tics
            EXPECT_EQ(doorList[0].doorAction, c.blocks ? DA_Open : DA_Closed);
            if (c.blocks) {
                // Once the way is clear it closes at the next try.
                if (c.who == Actor) {
                    RemoveObj(lastSpawned);
                    // The doorway or the tile beside it must also be emptied in the grid, or the
                    // door would still find it taken.
                    occupantGrid[bx][by] = 0;
                } else {
                    PutPlayer(far, farY);
                }
                // A single frame is enough because the 300 tics have long passed and the door
                // tries again each frame.
                AdvanceDoors();
                EXPECT_EQ(doorList[0].doorAction, DA_Closing);
                EXPECT_EQ(occupantGrid[dx][dy], 0x80u);
            }
        }
    }
}

TEST_F(Doors, ClosingDoorReopensWhenSomeoneStepsIn) {
    for (bool player : {false, true}) {
        SCOPED_TRACE(player ? "the player" : "an actor");
        ResetActorList();
        ResetDoors();
        BuildGrid(twoRooms);
        PutPlayer(2, 1);
        OpenFully();
        TryCloseDoor(0);
        ASSERT_EQ(doorList[0].doorAction, DA_Closing);
        // 20 of the 64 closing tics leave the door partly open, so reopening has to continue from
        // the middle.
        RunDoorTics(20);
        uint16_t partly = doorOpenness[0];
        EXPECT_LT(partly, 0xFFFF);

        if (player)
            PutPlayer(5, 1);
        else
            occupantGrid[5][1] = CellHolding(PutActor(5, 1, AK_Rifleman));
        // The frame that notices the body only turns the door round. The opening starts on the
        // next frame with 1024, one tic's share of the 64, which is why the check below expects
        // exactly one step.
        AdvanceDoors();
        EXPECT_EQ(doorList[0].doorAction, DA_Opening);
        AdvanceDoors();
        EXPECT_EQ(doorOpenness[0], partly + 1024);
        EXPECT_EQ(areaLinks[0][1], 1);  // still counted once
    }
}

TEST_F(Doors, UseOpensClosesAndHonoursLocks) {
    enum Start { Closed, Opening, Open, Closing };
    struct Case {
        const char* name;
        int lock;
        int16_t keys;
        Start start;
        DoorAction after;
        bool lockedSound;
    };
    // Lock n, from 1 to 4, needs bit n - 1 of the keys: lock 2 refuses 0b0001, and lock 4 takes
    // 0b1000 but not 0b0111. Lock 5 is outside that range and asks for no key.
    const Case cases[] = {
        {"plain closed door opens", 0, 0, Closed, DA_Opening, false},
        {"locked without the key", 1, 0, Closed, DA_Closed, true},
        {"locked with its key", 1, 0b0001, Closed, DA_Opening, false},
        {"locked with another key only", 2, 0b0001, Closed, DA_Closed, true},
        {"fourth lock with the fourth key", 4, 0b1000, Closed, DA_Opening, false},
        {"fourth lock with the others", 4, 0b0111, Closed, DA_Closed, true},
        {"a lift door needs no key", 5, 0, Closed, DA_Opening, false},
        {"an open door starts closing", 0, 0, Open, DA_Closing, false},
        {"a door still opening keeps opening", 0, 0, Opening, DA_Opening, false},
        {"a closing door reopens", 0, 0, Closing, DA_Opening, false},
        {"locked and open: the key is still asked for", 3, 0, Open, DA_Open, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetActorList();
        ResetDoors();
        BuildGrid(twoRooms);
        PutPlayer(2, 1);
        switch (c.start) {
            case Closed: break;
            // 10 of the 64 opening tics, so the door is caught midway.
            case Opening: doorList[0].doorAction = DA_Opening; RunDoorTics(10); break;
            case Open: OpenFully(); break;
            case Closing: OpenFully(); TryCloseDoor(0); break;
        }
        doorList[0].lockKind = static_cast<uint8_t>(c.lock);
        gameProgress.keys = c.keys;
        // Cleared after the setup, because OpenFully has already recorded an opening sound.
        heardSounds.clear();
        UseDoor(0);
        EXPECT_EQ(doorList[0].doorAction, c.after);
        // A refusal gives exactly the one sound. Otherwise the list may be empty or begin with a
        // door sound, but not with 7.
        if (c.lockedSound)
            EXPECT_EQ(heardSounds, (std::vector<HeardSound>{{7, false}}));
        else
            EXPECT_TRUE(heardSounds.empty() || heardSounds[0].sound != 7);
    }
}

TEST_F(Doors, RequestKeepsAnOpenDoorOpenLonger) {
    BuildGrid(twoRooms);
    PutPlayer(2, 1);
    RequestDoorOpen(0);
    EXPECT_EQ(doorList[0].doorAction, DA_Opening);
    OpenFully();
    // 250 tics leave the door 50 short of closing. The request resets the counter, so the full 300
    // must pass again instead of the remaining 50.
    RunDoorTics(250);
    RequestDoorOpen(0);
    EXPECT_EQ(doorList[0].openTics, 0);
    EXPECT_EQ(FramesUntil(DA_Closing), 300);
}

TEST_F(Doors, AreasJoinThroughOpenDoorsAndPartWhenTheyClose) {
    BuildGrid(threeRooms);
    PutPlayer(2, 1);
    // Takes a snapshot of the flags for the map's three areas, so a step can be checked with one
    // comparison.
    auto live = [] { return std::vector<bool>{playerAreas[0], playerAreas[1], playerAreas[2]}; };
    EXPECT_EQ(live(), (std::vector<bool>{true, false, false}));

    // The far door opens out of earshot: no sound, and the far rooms are
    // joined to each other but not to the player's.
    OpenFully(1);
    EXPECT_EQ(live(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(heardSounds.empty());

    OpenFully(0);
    EXPECT_EQ(live(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(heardSounds, (std::vector<HeardSound>{{19, true}}));

    // Door 0 shuts (door 1 stays open, kept so by a request): both far rooms
    // leave the player's together.
    heardSounds.clear();
    // One tic short of the limit, so door 0 starts closing almost at once. That and 64 tics of
    // closing fit in the 80 rounds below.
    doorList[0].openTics = 299;
    for (int t = 0; t < 80; ++t) {
        // Repeated every round, as each request sets door 1's open time back to 0 and keeps it
        // from reaching 300.
        RequestDoorOpen(1);
        AdvanceDoors();
    }
    EXPECT_EQ(doorList[0].doorAction, DA_Closed);
    EXPECT_EQ(doorList[1].doorAction, DA_Open);
    // Area 2 is linked only to area 1, so losing area 1 cuts it off as well, although door 1 is
    // still open.
    EXPECT_EQ(live(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(areaLinks[1][2], 1);
    EXPECT_EQ(heardSounds, (std::vector<HeardSound>{{20, true}}));

    // The far door now closes where the player cannot hear it.
    heardSounds.clear();
    RunDoorTics(400);
    EXPECT_EQ(doorList[1].doorAction, DA_Closed);
    EXPECT_TRUE(heardSounds.empty());
    EXPECT_EQ(areaLinks[1][2], 0);
}

TEST_F(Doors, SeedingMarksOnlyThePlayersArea) {
    BuildGrid(threeRooms);
    PutPlayer(6, 1);
    // The link is set by hand with both doors shut. Seeding must ignore it and mark area 1 alone,
    // while the refresh follows it to area 2.
    areaLinks[1][2] = areaLinks[2][1] = 1;
    SeedPlayerAreas();
    EXPECT_EQ((std::vector<bool>{playerAreas[0], playerAreas[1], playerAreas[2]}),
              (std::vector<bool>{false, true, false}));
    RefreshPlayerAreas();
    EXPECT_TRUE(playerAreas[2]);
    // A player standing where no area is marks nothing.
    playerActor->areaId = 200;
    SeedPlayerAreas();
    RefreshPlayerAreas();
    for (bool live : playerAreas) EXPECT_FALSE(live);
}

TEST_F(Doors, NothingMovesDuringTheVictoryReplay) {
    BuildGrid(twoRooms);
    PutPlayer(2, 1);
    UseDoor(0);
    // Set after UseDoor, so the door is already opening. 100 tics would be more than enough to
    // finish, yet neither the state nor the openness may change.
    gameProgress.victoryRunning = 1;
    RunDoorTics(100);
    EXPECT_EQ(doorOpenness[0], 0);
    EXPECT_EQ(doorList[0].doorAction, DA_Opening);
}

// ---- the push wall ----

// The block at (3, 1) is pushed east along a corridor.
const std::vector<std::string> corridor = {
    "#########",  //
    "#.......#",  //
    "#########",
};
// The code the tests follow from (3, 1) to the tile where the block comes to rest.
constexpr uint8_t blockCode = 5;

class PushWall : public WorldTest {
protected:
    // Also called by hand, after TearDown, in tests that run several cases, so each case begins
    // with a fresh corridor.
    void SetUp() override {
        WorldTest::SetUp();
        BuildGrid(corridor);
        // Both grids must hold the block's code: tileGrid for the wall itself, occupantGrid to
        // keep the tile taken.
        tileGrid[3][1] = blockCode;
        occupantGrid[3][1] = blockCode;
        // StartPushBlock zeroes this mark when it accepts a push and leaves it at 98 when it
        // refuses.
        mapPlanes[1][1 * mapSide + 3] = 98;
        PutPlayer(2, 1);
    }
    void RunPush(int tics) {
        for (int t = 0; t < tics; ++t) AdvancePushBlock();
    }
};

TEST_F(PushWall, SlidesTwoTilesAndRestsAsAWall) {
    // The last argument, 1, pushes east: the block goes from x 3 by way of 4 to 5.
    StartPushBlock(3, 1, 1);
    EXPECT_EQ(gameProgress.secretsFound, 1);
    EXPECT_EQ(heardSounds, (std::vector<HeardSound>{{47, false}}));
    EXPECT_EQ(pushTile, blockCode);
    // While the block moves, 64 marks both the tile it is leaving and the one it is entering, and
    // its real code is kept in pushTile.
    EXPECT_EQ(tileGrid[3][1], 64);
    EXPECT_EQ(tileGrid[4][1], 64);
    EXPECT_EQ(occupantGrid[4][1], blockCode);
    EXPECT_EQ(mapPlanes[1][1 * mapSide + 3], 0);  // cannot be pushed again

    // pushTics starts at 1, so 126 more make 127. The offset rises by one every two tics, and 127
    // / 2 rounds down to 63, the last step before the next tile.
    RunPush(126);
    EXPECT_EQ(pushOffset, 63);
    EXPECT_EQ(pushX, 3);
    RunPush(1);  // 128 tics: one tile travelled
    EXPECT_EQ(pushX, 4);
    EXPECT_EQ(pushOffset, 0);
    EXPECT_EQ(tileGrid[3][1], 0);
    EXPECT_EQ(occupantGrid[3][1], 0u);
    EXPECT_EQ(FloorAreaAt(3, 1), 0);
    // On arriving at tile 4 the block claims tile 5 at once, so nothing can enter the tile ahead
    // of it.
    EXPECT_EQ(tileGrid[5][1], 64);
    EXPECT_EQ(occupantGrid[5][1], blockCode);

    // Another 128 tics bring the total to 256, two tiles. pushTics returns to 0, which means that
    // no block is moving.
    RunPush(128);
    EXPECT_EQ(pushTics, 0);
    EXPECT_EQ(tileGrid[4][1], 0);
    EXPECT_EQ(occupantGrid[4][1], 0u);
    EXPECT_EQ(tileGrid[5][1], blockCode);
    EXPECT_EQ(occupantGrid[5][1], blockCode);
    EXPECT_EQ(tileGrid[6][1], 0);

    // A second push of the same tile, now floor, does nothing.
    StartPushBlock(3, 1, 1);
    EXPECT_EQ(pushTics, 0);
    EXPECT_EQ(gameProgress.secretsFound, 1);
}

TEST_F(PushWall, LongFramesStillMoveTileByTile) {
    frameTics = 10;
    StartPushBlock(3, 1, 1);
    int frames = 0;
    // The limit of 100 frames ends the test if the block never comes to rest.
    while (pushTics != 0 && frames < 100) {
        AdvancePushBlock();
        ++frames;
    }
    // After 25 frames the count is 251, still below 256; the 26th makes it 261.
    EXPECT_EQ(frames, 26);  // 1 + 26 x 10 passes 256
    EXPECT_EQ(tileGrid[5][1], blockCode);
    EXPECT_EQ(tileGrid[3][1], 0);
    EXPECT_EQ(tileGrid[4][1], 0);
}

TEST_F(PushWall, StopsAfterOneTileWhenTheSecondIsTaken) {
    enum What { Wall, Static, Actor, PlayerTouching, PlayerClear };
    struct Case {
        const char* name;
        What what;
        bool stops;
    };
    const Case cases[] = {
        {"a wall", Wall, true},
        {"a blocking static", Static, true},
        {"an actor", Actor, true},
        {"the player's body reaches the tile", PlayerTouching, true},
        {"the player just clear of it", PlayerClear, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All the cases run inside one test, so the fixture is rebuilt by hand to undo the
        // previous push.
        TearDown();
        SetUp();
        switch (c.what) {
            case Wall: tileGrid[5][1] = occupantGrid[5][1] = wallCode; break;
            // 64 in occupantGrid is the mark PlaceStatic leaves for a blocking object; tileGrid
            // stays empty, so only the occupant check can stop the block.
            case Static: occupantGrid[5][1] = 64; break;
            case Actor: PutActor(5, 1, AK_Rifleman); break;
            // The player stands in tile 6, but the body reaches 0x100 back into tile 5. The next
            // case moves it to exactly the radius, where it only touches the edge.
            case PlayerTouching: MovePlayerTo((6 << 16) + radius - 0x100, Centre(1)); break;
            case PlayerClear: MovePlayerTo((6 << 16) + radius, Centre(1)); break;
        }
        StartPushBlock(3, 1, 1);
        // With the starting 1 this makes 128 tics, the moment the first tile is done and the
        // second is tested.
        RunPush(127);
        if (c.stops) {
            EXPECT_EQ(pushTics, 0);
            EXPECT_EQ(tileGrid[4][1], blockCode);
            EXPECT_EQ(occupantGrid[4][1], blockCode);
            EXPECT_EQ(tileGrid[3][1], 0);
        } else {
            EXPECT_NE(pushTics, 0);
            EXPECT_EQ(tileGrid[5][1], 64);
        }
        // The secret is counted when the push starts, so stopping early does not take it back.
        EXPECT_EQ(gameProgress.secretsFound, 1);
    }
}

TEST_F(PushWall, RefusesWhenTheTileBehindIsTaken) {
    enum What { Wall, Static, Actor, Door };
    const What cases[] = {Wall, Static, Actor, Door};
    for (What what : cases) {
        SCOPED_TRACE(static_cast<int>(what));
        TearDown();
        SetUp();
        switch (what) {
            case Wall: tileGrid[4][1] = occupantGrid[4][1] = wallCode; break;
            case Static: occupantGrid[4][1] = 64; break;
            case Actor: PutActor(4, 1, AK_Rifleman); break;
            // Even a closed door counts as taken, so a block cannot be pushed into a doorway.
            case Door: PlaceDoor(4, 1, true, 0); break;
        }
        StartPushBlock(3, 1, 1);
        // The refusal uses the same sound as a locked door.
        EXPECT_EQ(heardSounds, (std::vector<HeardSound>{{7, false}}));
        EXPECT_EQ(gameProgress.secretsFound, 0);
        EXPECT_EQ(pushTics, 0);
        EXPECT_EQ(tileGrid[3][1], blockCode);
        // The mark survives a refusal, so the block can still be pushed once the way is clear.
        EXPECT_EQ(mapPlanes[1][1 * mapSide + 3], 98);
    }
}

TEST_F(PushWall, OnlyOneBlockMovesAtATime) {
    tileGrid[6][1] = occupantGrid[6][1] = blockCode;
    StartPushBlock(3, 1, 1);
    RunPush(10);
    StartPushBlock(6, 1, 3);
    // The second call must leave the running push alone: its position, the secret count and the
    // other block stay as they were.
    EXPECT_EQ(pushX, 3);
    EXPECT_EQ(gameProgress.secretsFound, 1);
    EXPECT_EQ(tileGrid[6][1], blockCode);
}

// ---- statics ----

int VariantIndex(bool secondGame) {
    // Takes the first variant of the wanted game; index 0 is the fallback when none matches.
    for (int i = 0; i < variantCount; ++i)
        if (gameVariants[i].isSecondGame == secondGame) return i;
    return 0;
}

class Statics : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Chosen before anything is placed, because the same row can mean different things in the
        // two games, as row 15 does below.
        SetCurrentVariant(VariantIndex(false));
        BuildGrid(corridor);
    }
    test::SavedVariant savedVariant;
};

TEST_F(Statics, PlaceStaticByRow) {
    struct Case {
        const char* name;
        bool secondGame;
        int row;
        bool loaded;
        int16_t sprite;
        uint32_t flags;
        uint8_t kind;
        bool blocks;
        int treasure;
    };
    // In these cases the sprite is the row plus 2, so row 29 gives 31. The end row is the
    // exception: its -1 marks a free slot, although the entry is still added to the list.
    const Case cases[] = {
        {"decoration", false, 0, false, 2, 0, 0, false, 0},
        {"blocking prop", false, 1, false, 3, 0, 0, true, 0},
        {"food", false, 6, false, 8, SF_Pickup, IK_Snack, false, 0},
        {"key", false, 20, false, 22, SF_Pickup, IK_Key1, false, 0},
        {"treasure counts", false, 29, false, 31, SF_Pickup, IK_Treasure100, false, 1},
        {"life bonus counts", false, 33, false, 35, SF_Pickup, IK_LifeBonus, false, 1},
        {"treasure of a loaded game is not counted again", false, 32, true, 34, SF_Pickup, IK_Treasure5000, false, 0},
        {"first game's row 15 is decoration", false, 15, false, 17, 0, 0, false, 0},
        {"second game's row 15 blocks", true, 15, false, 17, 0, 0, true, 0},
        {"second game's exit relic", true, 51, false, 53, SF_Pickup, IK_ExitRelic, false, 0},
        {"the end row: an invisible free slot", false, 49, false, -1, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCurrentVariant(VariantIndex(c.secondGame));
        ResetStatics();
        // A blocking object from an earlier case would otherwise leave its 64 on this tile.
        occupantGrid[4][1] = 0;
        gameProgress.treasureOnLevel = 0;
        savedGameLoaded = c.loaded;
        PlaceStatic(4, 1, c.row);
        // laststatobj points one past the last entry in use, so a single object puts it at slot 1.
        ASSERT_EQ(laststatobj, staticList + 1);
        const StaticObj& s = staticList[0];
        EXPECT_EQ(s.cellX, 4);
        EXPECT_EQ(s.cellY, 1);
        EXPECT_EQ(s.sprite, c.sprite);
        // The object keeps a pointer to its tile's entry in seenTiles, so it sees later changes
        // there.
        EXPECT_EQ(s.seenCell, &seenTiles[4][1]);
        EXPECT_EQ(s.staticFlags, c.flags);
        // The kind has a meaning only for pickups, so it is not checked for decoration and props.
        if (c.flags) {
            EXPECT_EQ(s.itemKind, c.kind);
        }
        EXPECT_EQ(occupantGrid[4][1], c.blocks ? 64u : 0u);
        EXPECT_EQ(gameProgress.treasureOnLevel, c.treasure);
    }
}

TEST_F(Statics, The400thStaticEndsTheProgram) {
    // PlaceStatic takes one entry less than the list holds: 399 objects fit and the next one is
    // fatal. The last slot can still be filled by a drop.
    for (int i = 0; i < staticListSize - 1; ++i) PlaceStatic(1, 1, 0);
    EXPECT_EQ(laststatobj, staticList + staticListSize - 1);
    EXPECT_EQ(test::FatalMessageOf([] { PlaceStatic(1, 1, 0); }), "Too many static objects!\n");
    RestorePlanes();
}

TEST_F(Statics, DropsReuseFreedSlotsAndAreLostWhenTheListIsFull) {
    PlaceStatic(1, 1, 0);
    PlaceStatic(2, 1, 6);
    PlaceStatic(3, 1, 0);
    // A drop goes to the end while no slot is free.
    PlaceItemType(IK_SmallClip, 5, 1);
    ASSERT_EQ(laststatobj, staticList + 4);
    EXPECT_EQ(staticList[3].sprite, 28);
    EXPECT_EQ(staticList[3].itemKind, IK_SmallClip);
    EXPECT_EQ(staticList[3].staticFlags, SF_Pickup);
    EXPECT_EQ(staticList[3].seenCell, &seenTiles[5][1]);

    // Picked-up items free their slots; the first free one is taken.
    staticList[2].sprite = -1;
    // Both slots 1 and 2 are freed, the higher one first. The drop must take slot 1, so the search
    // goes by position and not by the order of freeing.
    staticList[1].sprite = -1;
    PlaceItemType(IK_Key1, 6, 1);
    EXPECT_EQ(laststatobj, staticList + 4);
    EXPECT_EQ(staticList[1].sprite, 22);
    EXPECT_EQ(staticList[1].cellX, 6);
    EXPECT_EQ(staticList[1].itemKind, IK_Key1);
    PlaceItemType(IK_Medkit, 7, 1);
    EXPECT_EQ(staticList[2].sprite, 27);
    // Reusing slots leaves the end of the list where it was.
    EXPECT_EQ(laststatobj, staticList + 4);

    // All 400 slots in use: the drop is silently lost.
    for (StaticObj* s = laststatobj; s < staticList + staticListSize; ++s) s->sprite = 2;
    laststatobj = staticList + staticListSize;
    PlaceItemType(IK_SmallClip, 2, 1);
    EXPECT_EQ(laststatobj, staticList + staticListSize);
    // Joins column and sprite into one number: a small clip in column 2 would be 228. The earlier
    // clip in column 5 gives 528 and does not trip the check.
    for (const StaticObj& s : staticList) EXPECT_NE(s.cellX * 100 + s.sprite, 2 * 100 + 28);
    // One freed slot takes the next drop.
    staticList[200].sprite = -1;
    PlaceItemType(IK_SmallClip, 2, 1);
    EXPECT_EQ(staticList[200].sprite, 28);
}

TEST_F(Statics, DropOfAKindTheGameLacksEndsTheProgram) {
    // SetUp selected the first game, whose objects include no such kind. A missing kind is fatal,
    // while a full list only loses the drop.
    EXPECT_EQ(test::FatalMessageOf([] { PlaceItemType(IK_AmmoCrate, 2, 1); }),
              "PlaceItemType: couldn't find type!");
    RestorePlanes();
}

}  // namespace
