// The actor pool, the state machine, movement on the grid, heading choice,
// line of sight, waking up and damage, on small hand-drawn levels.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"
#include "world_fixture.h"

namespace {

using namespace world;

// The slot number of an actor, found by pointer distance, so the pointer must lie inside objlist.
// The player holds slot 0 in these tests.
int IndexOf(const ActorObj* a) { return static_cast<int>(a - objlist); }

// Follows nextActor from the player to the end of the live list.
std::vector<int> ForwardOrder() {
    std::vector<int> order;
    for (ActorObj* a = playerActor; a; a = a->nextActor) order.push_back(IndexOf(a));
    return order;
}

// Follows prevActor from the tail and puts each index in front, so the result reads in the same
// order as ForwardOrder. Comparing the two finds a link that was mended in one direction only.
std::vector<int> BackwardOrder() {
    std::vector<int> order;
    for (ActorObj* a = listTail; a; a = a->prevActor) order.insert(order.begin(), IndexOf(a));
    return order;
}

// ---- pool ----

class ActorPool : public WorldTest {};

// The player already holds slot 0, so the loop makes objlistSize - 1 calls, and an untouched pool
// hands out slots 1, 2, 3 and so on in index order. actorCount includes the player, which is why
// it ends at objlistSize. One call more must end in a fatal error and not in a null pointer.
TEST_F(ActorPool, HandsOut149RecordsThenEndsTheProgram) {
    EXPECT_EQ(actorCount, 1);
    EXPECT_EQ(listTail, playerActor);
    EXPECT_EQ(freeActors, &objlist[1]);
    for (int i = 1; i < objlistSize; ++i) {
        ActorObj* a = GetNewActor();
        ASSERT_EQ(a, &objlist[i]);
        EXPECT_EQ(lastSpawned, a);
        EXPECT_EQ(listTail, a);
    }
    EXPECT_EQ(actorCount, objlistSize);
    EXPECT_EQ(freeActors, nullptr);
    EXPECT_EQ(ForwardOrder().size(), static_cast<size_t>(objlistSize));
    EXPECT_EQ(test::FatalMessageOf([] { GetNewActor(); }),
              "GetNewActor: No free spots in objlist!");
    RestorePlanes();
}

// The first actor gets slot 1 and the second slot 2. Once the first is removed its slot heads the
// free list, so the next call must return that same record, with the old health and flags wiped
// and linked behind slot 2 as the new tail.
TEST_F(ActorPool, NewRecordsComeZeroed) {
    ActorObj* a = GetNewActor();
    a->health = 77;
    a->actorFlags = AF_Shootable;
    ActorObj* b = GetNewActor();
    RemoveObj(a);
    ActorObj* again = GetNewActor();
    ASSERT_EQ(again, a);
    EXPECT_EQ(again->health, 0);
    EXPECT_EQ(again->actorFlags, 0u);
    EXPECT_EQ(again->prevActor, b);
    EXPECT_EQ(again->nextActor, nullptr);
}

// Walks over the live list start at playerActor, so RemoveObj refuses that record with a fatal
// error instead of unlinking it.
TEST_F(ActorPool, RemovingThePlayerEndsTheProgram) {
    EXPECT_EQ(test::FatalMessageOf([] { RemoveObj(playerActor); }),
              "RemoveObj: Tried to remove the player!");
    RestorePlanes();
}

// A removal has to mend both links, the tail and the count, wherever the record stood. In "tail
// then head" slots 1 to 4 are spawned, 4 and then 1 are removed, and 0, 2, 3 must remain in both
// directions. The next spawn then reuses slot 1 and hangs it behind slot 3.
TEST_F(ActorPool, ListOrderAfterRemoves) {
    struct Case {
        const char* name;
        int spawned;
        std::vector<int> removed;  // objlist indices, in removal order
        std::vector<int> left;
    };
    const Case cases[] = {
        {"middle", 3, {2}, {0, 1, 3}},
        {"tail", 3, {3}, {0, 1, 2}},
        {"first after the player", 3, {1}, {0, 2, 3}},
        {"tail then head", 4, {4, 1}, {0, 2, 3}},
        {"everyone", 3, {2, 3, 1}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetActorList();
        for (int i = 0; i < c.spawned; ++i) GetNewActor();
        for (int index : c.removed) {
            ActorObj* a = &objlist[index];
            // Read before the removal to compare afterwards: RemoveObj puts the record on the free
            // list but must leave its nextActor alone.
            ActorObj* next = a->nextActor;
            RemoveObj(a);
            EXPECT_EQ(a->curState, nullptr);
            EXPECT_EQ(a->nextActor, next);  // a loop standing on it can go on
            // The freed record becomes the head of the free list, so slots are reused last in,
            // first out.
            EXPECT_EQ(freeActors, a);
        }
        EXPECT_EQ(ForwardOrder(), c.left);
        EXPECT_EQ(BackwardOrder(), c.left);
        EXPECT_EQ(actorCount, static_cast<int>(c.left.size()));
        // The record removed last is handed out first, at the tail.
        ActorObj* reused = GetNewActor();
        EXPECT_EQ(IndexOf(reused), c.removed.back());
        EXPECT_EQ(listTail, reused);
        EXPECT_EQ(reused->prevActor, &objlist[c.left.back()]);
    }
}

// A spawned actor stands at the centre of its tile: column 4 gives 4 * 0x10000 + 0x8000 = 0x48000.
// Its area comes from the floor code, where 107 + 5 means area 5. Its first tic count is drawn at
// random so that actors sharing a state do not animate in step; a state of duration 0 has no count
// to stagger and keeps 0.
TEST_F(ActorPool, SpawnPlacesTheActorAndStaggersItsAnimation) {
    BuildGrid(openRoom);
    SetFloorCode(4, 3, 107 + 5);
    struct Case {
        int16_t duration;
        bool demo;
        int randomStart;
    };
    const Case cases[] = {{0, false, 10}, {0, true, 10}, {6, false, 10}, {6, true, 10},
                          {7, false, 200}, {7, true, 200}, {1, false, 33}, {1, true, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "duration " << c.duration << " demo " << c.demo);
        ResetActorList();
        stateTable[3].duration = c.duration;
        recordingDemo = c.demo;
        randomIndex = c.randomStart;
        SpawnActorAt(4, 3, &stateTable[3]);
        ActorObj* a = lastSpawned;
        int expected = 0;
        if (c.duration) {
            // The generator steps its index before it reads, hence the + 1, and the index wraps at
            // 256. The remainder lies between 0 and duration - 1; outside a demo one is added,
            // which gives 1 to duration. A duration of 1 therefore yields 1 normally and 0 in a
            // demo.
            expected = randomTable[(c.randomStart + 1) & 255] % c.duration + (c.demo ? 0 : 1);
        }
        EXPECT_EQ(a->ticsLeft, expected);
        EXPECT_EQ(a->curState, &stateTable[3]);
        EXPECT_EQ(a->cellX, 4);
        EXPECT_EQ(a->cellY, 3);
        EXPECT_EQ(a->posX, 0x48000);
        EXPECT_EQ(a->posY, 0x38000);
        EXPECT_EQ(a->heading, HD_None);
        EXPECT_EQ(a->areaId, 5);
        EXPECT_EQ(occupantGrid[4][3], CellHolding(a));
        // Empties the tile by hand, because the next case spawns on the same one.
        occupantGrid[4][3] = 0;
    }
}

// ---- the state machine ----

std::vector<std::string> trace;

// The index is read from curState during the call, so "exit 3" also proves that the machine had
// not yet switched to the next state when it ran the exit routine.
void TraceExit(ActorObj* a) { trace.push_back("exit " + std::to_string(StateIndexOf(a->curState))); }
void TraceFrame(ActorObj* a) {
    trace.push_back("frame " + std::to_string(StateIndexOf(a->curState)));
}
// Clearing curState is how a routine asks for its actor to be removed. It does not call RemoveObj
// itself; RunActor takes the actor off the list once the routine has returned.
void RemoveSelf(ActorObj* a) {
    trace.push_back("remove");
    a->curState = nullptr;
}
// Changes the state from inside an exit routine. The machine still advances afterwards, from state
// 7 to its successor, so the per-frame routine of state 7 is not run in that call.
void JumpToSeven(ActorObj* a) {
    trace.push_back("jump");
    SetActorState(a, &stateTable[7]);
}

// The fields of a state that the state machine tests depend on. index and next are positions in
// stateTable, and a next of 0 is the null state, which removes the actor.
struct FakeState {
    int index;
    int16_t duration;
    ActorRoutine perFrame;
    ActorRoutine onExit;
    int next;
};

// Overwrites four fields of each listed entry and leaves the rest of the table as it was. Entries
// written by an earlier case stay until RestoreStateTable is called.
void WriteStates(const std::vector<FakeState>& states) {
    for (const FakeState& s : states) {
        ActorState& st = stateTable[static_cast<size_t>(s.index)];
        st.duration = s.duration;
        st.perFrame = s.perFrame;
        st.onExit = s.onExit;
        st.nextIndex = s.next;
    }
}

class StateMachine : public WorldTest {
protected:
    // The trace is one variable shared by all tests here, so it has to be emptied before each of
    // them.
    void SetUp() override {
        WorldTest::SetUp();
        BuildGrid(openRoom);
        PutPlayer(1, 1);
        trace.clear();
    }
};

// RunActor takes frameTics off ticsLeft and, while nothing is left, runs the exit routine, moves
// on and adds the next duration. In the first case 3 - 10 is -7, and states 4, 5 and 6 add 3 each
// for -4, -1 and 2: three exits run, but only state 6 gets its per-frame call. In the last case 1
// - 1 is 0, the jump to state 7 brings 5 and its successor adds 4, which makes 9.
TEST_F(StateMachine, StepsThroughStatesByTics) {
    struct Case {
        const char* name;
        std::vector<FakeState> states;
        int start;
        int16_t ticsLeft;
        int tics;
        int frames;
        std::vector<std::string> trace;
        int endState;  // -1: removed
        int16_t endTics;
    };
    const Case cases[] = {
        {"a long frame passes a chain of short states, keeping the overshoot",
         {{3, 3, nullptr, TraceExit, 4},
          {4, 3, nullptr, TraceExit, 5},
          {5, 3, nullptr, TraceExit, 6},
          {6, 3, TraceFrame, TraceExit, 3}},
         3, 3, 10, 1, {"exit 3", "exit 4", "exit 5", "frame 6"}, 6, 2},
        {"time left in the state: only its per-frame routine",
         {{3, 8, TraceFrame, TraceExit, 4}}, 3, 8, 4, 1, {"frame 3"}, 3, 4},
        {"a state without duration runs its routine every frame and stays",
         {{3, 0, TraceFrame, TraceExit, 4}}, 3, 0, 10, 3, {"frame 3", "frame 3", "frame 3"}, 3, 0},
        {"passing into the null state removes the actor",
         {{3, 2, TraceFrame, TraceExit, 0}}, 3, 2, 2, 1, {"exit 3"}, -1, 0},
        {"an exit routine that clears the state removes the actor",
         {{3, 1, TraceFrame, RemoveSelf, 4}, {4, 5, TraceFrame, nullptr, 4}}, 3, 1, 1, 1,
         {"remove"}, -1, 0},
        {"a per-frame routine that clears the state removes the actor",
         {{3, 0, RemoveSelf, nullptr, 4}}, 3, 0, 1, 1, {"remove"}, -1, 0},
        {"entering a state without duration stops the count",
         {{3, 2, nullptr, nullptr, 4}, {4, 0, TraceFrame, TraceExit, 5}}, 3, 2, 5, 1,
         {"frame 4"}, 4, 0},
        {"an exit routine's state is followed by its successor",
         {{3, 1, nullptr, JumpToSeven, 4},
          {7, 5, TraceFrame, nullptr, 8},
          {8, 4, TraceFrame, nullptr, 8}},
         3, 1, 1, 1, {"jump", "frame 8"}, 8, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the entries written by the case before, which this case may not overwrite.
        RestoreStateTable();
        WriteStates(c.states);
        ResetActorList();
        PutPlayer(1, 1);
        trace.clear();
        ActorObj* a = PutActor(5, 5, AK_Rifleman);
        // Lets the actor run whatever its area, so that the tic count alone decides what happens.
        a->alwaysActive = 1;
        a->curState = &stateTable[static_cast<size_t>(c.start)];
        a->ticsLeft = c.ticsLeft;
        frameTics = c.tics;
        // Stops as soon as the actor has been removed, since its record is then back on the free
        // list and must not be run again.
        for (int f = 0; f < c.frames && a->curState; ++f) RunActor(a);
        EXPECT_EQ(trace, c.trace);
        if (c.endState < 0) {
            EXPECT_EQ(a->curState, nullptr);
            EXPECT_EQ(ForwardOrder(), std::vector<int>{0});
            EXPECT_EQ(freeActors, a);
        } else {
            EXPECT_EQ(StateIndexOf(a->curState), c.endState);
            EXPECT_EQ(a->ticsLeft, c.endTics);
        }
    }
}

// Slots 1 to 3 run states 3 to 5, and the middle actor removes itself while the cursor stands on
// it. The loop then reads nextActor from a freed record, which works only because RemoveObj leaves
// that link in place. If it were cleared, "frame 5" would be missing from the trace.
TEST_F(StateMachine, RemovingTheSteppedActorLetsTheLoopGoOn) {
    WriteStates({{3, 0, TraceFrame, nullptr, 3}, {4, 0, RemoveSelf, nullptr, 4},
                 {5, 0, TraceFrame, nullptr, 5}});
    for (int s = 3; s <= 5; ++s) {
        ActorObj* a = PutActor(2 + s, 4, AK_Rifleman);
        a->alwaysActive = 1;
        a->curState = &stateTable[static_cast<size_t>(s)];
    }
    for (actorCursor = playerActor->nextActor; actorCursor; actorCursor = actorCursor->nextActor)
        RunActor(actorCursor);
    EXPECT_EQ(trace, (std::vector<std::string>{"frame 3", "remove", "frame 5"}));
    EXPECT_EQ(ForwardOrder(), (std::vector<int>{0, 1, 3}));
}

// The flags decide how RunActor writes the actor into occupantGrid. A shootable actor overwrites
// whatever the cell holds, AF_OccupyIfFree writes only into an empty cell, and AF_NeverOccupy
// leaves the grid alone.
TEST_F(StateMachine, MarksItsCellByItsFlags) {
    WriteStates({{3, 0, TraceFrame, nullptr, 3}});
    struct Case {
        const char* name;
        uint32_t flags;
        bool cellHeldByOther;
        bool expectOwn;
    };
    const Case cases[] = {
        {"a live actor takes its cell", AF_Shootable, false, true},
        {"a live actor takes its cell even over another", AF_Shootable, true, true},
        {"a projectile never does", AF_NeverOccupy, false, false},
        {"a body takes an empty cell", AF_OccupyIfFree, false, true},
        {"a body never hides another actor", AF_OccupyIfFree, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetActorList();
        PutPlayer(1, 1);
        ActorObj* other = PutActor(6, 6, AK_Rifleman);
        ActorObj* a = PutActor(4, 4, AK_Rifleman, c.flags);
        a->alwaysActive = 1;
        a->curState = &stateTable[3];
        // Set after both actors are placed, so that the cell's contents before the run are known
        // and a mark found later comes from RunActor.
        occupantGrid[4][4] = c.cellHeldByOther ? CellHolding(other) : 0;
        RunActor(a);
        if (c.expectOwn)
            EXPECT_EQ(occupantGrid[4][4], CellHolding(a));
        else
            EXPECT_NE(occupantGrid[4][4], CellHolding(a));
    }
}

// The letters a and b become areas 0 and 1, with a closed door between them. frameTics equals the
// state's duration of 5, so each run that takes place brings the count to 0, calls the exit
// routine, reloads 5 and calls the per-frame routine. The first call must do none of this: no
// trace, no tics used up and no mark in the grid.
TEST_F(StateMachine, DormantActorSleepsUntilItsAreaJoinsThePlayers) {
    BuildGrid({
        "##########",  //
        "#aaaa|bbb#",  //
        "##########",
    });
    PutPlayer(2, 1);
    WriteStates({{3, 5, TraceFrame, TraceExit, 3}});
    ActorObj* a = PutActor(7, 1, AK_Rifleman);
    a->curState = &stateTable[3];
    a->ticsLeft = 5;
    occupantGrid[7][1] = 0;
    frameTics = 5;
    RunActor(a);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(a->ticsLeft, 5);
    EXPECT_EQ(occupantGrid[7][1], 0u);

    a->alwaysActive = 1;  // a patrol or an actor in view runs anyway
    RunActor(a);
    EXPECT_EQ(trace, (std::vector<std::string>{"exit 3", "frame 3"}));
    a->alwaysActive = 0;
    trace.clear();
    // Joins the two areas by hand. The link is counted in both directions, and RefreshPlayerAreas
    // must follow so that the set of areas reached from the player's is worked out again.
    ++areaLinks[0][1];
    ++areaLinks[1][0];
    RefreshPlayerAreas();
    RunActor(a);
    EXPECT_EQ(trace, (std::vector<std::string>{"exit 3", "frame 3"}));
    EXPECT_EQ(occupantGrid[7][1], CellHolding(a));
}

// ---- movement ----

class Motion : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        BuildGrid(openRoom);
        PutPlayer(1, 1);
    }
};

// The table is indexed by heading, counterclockwise from east, with y growing to the south. A
// diagonal moves the full distance on both axes, yet stepLeft drops by that distance only once.
// HD_None, the last entry, changes neither the position nor stepLeft.
TEST_F(Motion, MoveObjSlidesAlongTheHeading) {
    const int signs[headingCount][2] = {{1, 0},  {1, -1}, {0, -1}, {-1, -1}, {-1, 0},
                                        {-1, 1}, {0, 1},  {1, 1},  {0, 0}};
    for (int h = 0; h < headingCount; ++h) {
        SCOPED_TRACE(h);
        ResetActorList();
        PutPlayer(1, 1);
        ActorObj* a = PutActor(6, 5, AK_Rifleman);
        a->heading = static_cast<Heading>(h);
        a->stepLeft = 0x10000;
        MoveObj(a, 0x3000);
        EXPECT_EQ(a->posX, Centre(6) + signs[h][0] * 0x3000);
        EXPECT_EQ(a->posY, Centre(5) + signs[h][1] * 0x3000);
        EXPECT_EQ(a->stepLeft, h == HD_None ? 0x10000 : 0x10000 - 0x3000);
    }
    // The headings end at 8, so 9 is the first value that MoveObj must reject.
    ActorObj* a = PutActor(3, 5, AK_Rifleman);
    a->heading = static_cast<Heading>(9);
    EXPECT_EQ(test::FatalMessageOf([a] { MoveObj(a, 0x100); }), "MoveObj: bad dir!");
    RestorePlanes();
}

// The actor stands one tile west of the player and moves 0x800 towards him. When the step is
// undone, both the position and stepLeft must be back at their old values, or the actor would lose
// track of how far it is from the next tile centre. The check applies only while outOfSight is 0
// and the actor's area is joined to the player's.
TEST_F(Motion, MoveObjKeepsOffThePlayerWhileInSight) {
    struct Case {
        const char* name;
        int16_t outOfSight;
        bool areaLive;
        bool moves;
    };
    const Case cases[] = {
        {"in sight: the step is undone", 0, true, false},
        {"out of sight: it may close in", 1, true, true},
        {"in an area cut off from the player's", 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetActorList();
        PutPlayer(4, 4);
        ActorObj* a = PutActor(3, 4, AK_Wisp, 0);
        a->heading = HD_East;
        a->stepLeft = 0x10000;
        a->outOfSight = c.outOfSight;
        if (!c.areaLive) a->areaId = 5;
        MoveObj(a, 0x800);
        EXPECT_EQ(a->posX, Centre(3) + (c.moves ? 0x800 : 0));
        EXPECT_EQ(a->stepLeft, c.moves ? 0x10000 - 0x800 : 0x10000);
    }
}

// stepLeft tells the outcomes apart: 0x10000 is a whole tile to go, 0 means no step, and a
// negative value is a wait for door n, stored as -(n + 1), so door 1 gives -2. Walk returns true
// for a wait as well. Outside a demo the waiting actor keeps its cell; in a demo its cell is
// already the doorway. Diagonal steps also need both neighbouring cells free and do not open
// doors.
TEST_F(Motion, WalkStartsAStepWhereTheWayIsFree) {
    enum What { Nothing, Wall, Shootable, Body, Door };
    struct Case {
        const char* name;
        ActorKind kind;
        int heading;
        What what;
        int dx, dy;  // where the thing stands, from the walker
        bool demo;
        bool started;
        bool moved;
        int32_t stepLeft;
        DoorAction door;  // of the door at (dx, dy) afterwards
    };
    const Case cases[] = {
        {"into an empty cell", AK_Rifleman, HD_East, Nothing, 1, 0, false, true, true, 0x10000, DA_Closed},
        {"into a wall", AK_Rifleman, HD_East, Wall, 1, 0, false, false, false, 0, DA_Closed},
        {"into a live actor", AK_Rifleman, HD_South, Shootable, 0, 1, false, false, false, 0, DA_Closed},
        {"over a body", AK_Rifleman, HD_West, Body, -1, 0, false, true, true, 0x10000, DA_Closed},
        {"into a door: asks it open and waits", AK_Rifleman, HD_North, Door, 0, -1, false, true, false, -2, DA_Opening},
        {"into a door in a demo: waits in the doorway", AK_Trooper, HD_North, Door, 0, -1, true, true, true, -2, DA_Opening},
        {"a hound cannot open doors", AK_Hound, HD_East, Door, 1, 0, false, false, false, 0, DA_Closed},
        {"an impostor cannot open doors", AK_Impostor, HD_East, Door, 1, 0, false, false, false, 0, DA_Closed},
        {"a wisp cannot open doors", AK_Wisp, HD_East, Door, 1, 0, false, false, false, 0, DA_Closed},
        {"a wraith cannot open doors", AK_Wraith, HD_East, Door, 1, 0, false, false, false, 0, DA_Closed},
        {"diagonal into the open", AK_Rifleman, HD_NorthEast, Nothing, 1, -1, false, true, true, 0x10000, DA_Closed},
        {"diagonal past a wall beside the path", AK_Rifleman, HD_NorthEast, Wall, 1, 0, false, false, false, 0, DA_Closed},
        {"diagonal past the other side's wall", AK_Rifleman, HD_SouthWest, Wall, 0, 1, false, false, false, 0, DA_Closed},
        {"diagonal past a body", AK_Rifleman, HD_SouthEast, Body, 1, 0, false, true, true, 0x10000, DA_Closed},
        {"diagonal into a door", AK_Rifleman, HD_NorthWest, Door, -1, -1, false, false, false, 0, DA_Closed},
        {"standing still", AK_Rifleman, HD_None, Nothing, 1, 0, false, false, false, 0, DA_Closed},
        {"a corpse is carried through walls", AK_Corpse, HD_East, Wall, 1, 0, false, true, true, 0x10000, DA_Closed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetActorList();
        ResetDoors();
        BuildGrid(openRoom);
        PutPlayer(1, 1);
        PlaceDoor(8, 7, true, 0);  // so that the door under test has index 1
        const int x = 4, y = 4;
        for (int ty = 3; ty <= 5; ++ty)
            for (int tx = 3; tx <= 5; ++tx) SetFloorCode(tx, ty, 107 + 2);
        const int tx = x + c.dx, ty = y + c.dy;
        // The thing goes in before the walker is placed. A door is laid for east-west passage when
        // it stands in the walker's own row, that is when dy is 0.
        switch (c.what) {
            case Nothing: break;
            case Wall: tileGrid[tx][ty] = wallCode; occupantGrid[tx][ty] = wallCode; break;
            case Shootable: PutActor(tx, ty, AK_Rifleman, AF_Shootable); break;
            case Body: PutActor(tx, ty, AK_Rifleman, AF_OccupyIfFree); break;
            case Door: PlaceDoor(tx, ty, c.dy == 0, 0); break;
        }
        recordingDemo = c.demo;
        ActorObj* a = PutActor(x, y, c.kind);
        a->heading = static_cast<Heading>(c.heading);
        // The tiles around the walker belong to area 2, so starting from 9 shows whether Walk took
        // over the area of the new cell.
        a->areaId = 9;
        EXPECT_EQ(Walk(a), c.started);
        const int hx = c.heading == HD_None ? 0 : headingStepX[static_cast<size_t>(c.heading)];
        const int hy = c.heading == HD_None ? 0 : headingStepY[static_cast<size_t>(c.heading)];
        EXPECT_EQ(a->cellX, c.moved ? x + hx : x);
        EXPECT_EQ(a->cellY, c.moved ? y + hy : y);
        EXPECT_EQ(a->stepLeft, c.stepLeft);
        // A finished step takes the area of the new cell; a door wait keeps the old one.
        EXPECT_EQ(a->areaId, c.stepLeft == 0x10000 ? 2 : 9);
        if (c.what == Door) {
            EXPECT_EQ(doorList[1].doorAction, c.door);
        }
    }
}

// A heading outside the known range must end the program before it is used to work out a target
// cell.
TEST_F(Motion, WalkWithABadHeadingEndsTheProgram) {
    ActorObj* a = PutActor(4, 4, AK_Rifleman);
    a->heading = static_cast<Heading>(12);
    EXPECT_EQ(test::FatalMessageOf([a] { Walk(a); }), "Walk: Bad dir");
    RestorePlanes();
}

// The door has index 0, so the wait is stored as -1 and -stepLeft - 1 gives the index back. The
// actor stays in cell 4 while the door opens, which takes 64 calls of AdvanceDoors: before each of
// them the door must not yet count as open, and after the last it must.
TEST_F(Motion, ActorAtAClosedDoorWaitsForItThenStepsIn) {
    BuildGrid({
        "##########",  //
        "#aaaa|bbb#",  //
        "##########",
    });
    PutPlayer(8, 1);
    ActorObj* a = PutActor(4, 1, AK_Lieutenant);
    a->heading = HD_East;
    ASSERT_TRUE(Walk(a));
    EXPECT_EQ(a->stepLeft, -1);
    EXPECT_EQ(a->cellX, 4);
    EXPECT_EQ(doorList[0].doorAction, DA_Opening);
    for (int t = 0; t < 64; ++t) {
        EXPECT_NE(doorList[0].doorAction, DA_Open) << t;
        AdvanceDoors();
        // Asking again while it opens changes nothing.
        RequestDoorOpen(-a->stepLeft - 1);
    }
    EXPECT_EQ(doorList[0].doorAction, DA_Open);
    // Once it is open the doorway is free and the step goes through.
    ASSERT_TRUE(Walk(a));
    EXPECT_EQ(a->cellX, 5);
    EXPECT_EQ(a->stepLeft, 0x10000);
    EXPECT_EQ(a->areaId, 0);  // the doorway belongs to the area before it
}

// ---- choosing a heading ----

enum class Picker { Chase, Dodge, Flee };

// One pick of a heading: the actor starts at (x, y) with the given heading, and the player's cell
// is (px, py). flags are added to AF_Shootable, and randomHigh chooses whether the next random
// number is a high or a low one, which settles the order in which directions are tried.
struct PickCase {
    const char* name;
    Picker picker;
    std::vector<std::string> rows;
    int x, y;
    Heading heading;
    uint32_t flags;
    int px, py;
    bool randomHigh;
    Heading expected;
};

// A corridor one tile high. At its east end the only free neighbour lies to the west, so an actor
// facing east can leave only by turning back.
const std::vector<std::string> deadEnd = {
    "#######",  //
    "#.....#",  //
    "#######",
};
// A single open cell, where every heading is blocked.
const std::vector<std::string> closet = {
    "###",  //
    "#.#",  //
    "###",
};
// The wall at (3, 3) blocks the step east from (2, 3) and the diagonal step from (2, 2), which
// forces a picker on to its next choice.
const std::vector<std::string> roomWithPillar = {
    "########",  //
    "#......#",  //
    "#......#",  //
    "#..#...#",  //
    "#......#",  //
    "#......#",  //
    "########",
};

class Headings : public WorldTest, public testing::WithParamInterface<PickCase> {};

// A picker does more than set the heading: it also starts the step, so the actor's cell is already
// the neighbouring one and a whole tile is left to go. When no way is free the heading is HD_None,
// the cell stays and stepLeft is 0.
TEST_P(Headings, PicksAndStartsTheStep) {
    const PickCase& c = GetParam();
    BuildGrid(c.rows);
    PutPlayer(1, 1);
    MovePlayerTo(Centre(c.px), Centre(c.py));  // may stand in a wall: only its cell counts
    ActorObj* a = PutActor(c.x, c.y, AK_Rifleman, AF_Shootable | c.flags);
    a->heading = c.heading;
    // Placed so that the picker's next draw is of the wanted kind, which makes the random choice
    // repeatable.
    randomIndex = RandomIndexBefore(c.randomHigh);
    switch (c.picker) {
        case Picker::Chase: PickChaseHeading(a); break;
        case Picker::Dodge: PickDodgeHeading(a); break;
        case Picker::Flee: PickFleeHeading(a); break;
    }
    EXPECT_EQ(a->heading, c.expected);
    const int sx = headingStepX[c.expected], sy = headingStepY[c.expected];
    EXPECT_EQ(a->cellX, c.x + sx);
    EXPECT_EQ(a->cellY, c.y + sy);
    EXPECT_EQ(a->stepLeft, c.expected == HD_None ? 0 : 0x10000);
    // A fresh attack lasts for one pick only; the flag must be gone even if the case began with
    // it.
    EXPECT_FALSE(a->actorFlags & AF_FreshAttack);
}

const std::vector<std::string>& room = openRoom;

// In the first case the player is 4 tiles away in x and 1 in y, so east is tried first. With the
// pillar, the chase from (2, 3) finds east blocked and takes south, the smaller difference.
// Dodging from (2, 2) towards (6, 4) would go diagonally through (3, 3), so there the random
// number picks between east and south. Fleeing from the corner (1, 1) ends without a heading
// although east and south are open, because both lead towards the player.
INSTANTIATE_TEST_SUITE_P(
    Mazes, Headings,
    testing::Values(
        PickCase{"chase: the larger difference first", Picker::Chase, room, 2, 2, HD_None, 0, 6, 3, false, HD_East},
        PickCase{"chase: larger y difference", Picker::Chase, room, 2, 2, HD_None, 0, 3, 5, false, HD_South},
        PickCase{"chase: blocked first choice takes the second", Picker::Chase, roomWithPillar, 2, 3, HD_None, 0, 6, 4, false, HD_South},
        PickCase{"chase: never simply turns back, keeps on", Picker::Chase, room, 4, 2, HD_West, 0, 6, 2, false, HD_West},
        PickCase{"chase: a dead end turns back last", Picker::Chase, deadEnd, 5, 1, HD_East, 0, 1, 1, true, HD_West},
        PickCase{"chase: shut in, stands", Picker::Chase, closet, 1, 1, HD_East, 0, 5, 5, false, HD_None},
        PickCase{"chase: no lead, a high random tries north first", Picker::Chase, room, 3, 3, HD_None, 0, 3, 3, true, HD_North},
        PickCase{"chase: no lead, a low random tries west first", Picker::Chase, room, 3, 3, HD_None, 0, 3, 3, false, HD_West},
        PickCase{"dodge: a fresh attack cuts the corner", Picker::Dodge, room, 2, 2, HD_None, AF_FreshAttack, 6, 4, false, HD_SouthEast},
        PickCase{"dodge: low random, the larger axis first", Picker::Dodge, roomWithPillar, 2, 2, HD_None, 0, 6, 4, false, HD_East},
        PickCase{"dodge: high random, the other axis first", Picker::Dodge, roomWithPillar, 2, 2, HD_None, 0, 6, 4, true, HD_South},
        PickCase{"dodge: reverses only when nothing else is free", Picker::Dodge, deadEnd, 5, 1, HD_East, 0, 1, 1, false, HD_West},
        PickCase{"dodge: a fresh attack may reverse at once", Picker::Dodge, deadEnd, 3, 1, HD_East, AF_FreshAttack, 1, 1, true, HD_West},
        PickCase{"flee: away from the player", Picker::Flee, room, 4, 3, HD_None, 0, 6, 3, false, HD_West},
        PickCase{"flee: against a wall, along the other axis", Picker::Flee, room, 1, 3, HD_None, 0, 3, 3, false, HD_North},
        PickCase{"flee: cornered, the fallback list", Picker::Flee, roomWithPillar, 1, 1, HD_None, 0, 3, 3, false, HD_None}),
    [](const testing::TestParamInfo<PickCase>& info) { return "case" + std::to_string(info.index); });

// ---- line of sight ----

class Sight : public WorldTest {};

// A door lets the line through once its openness reaches the fine position where the line meets
// it, so 896 passes and 895 does not. It need not be fully open, and the same rule holds for both
// directions of the line.
TEST_F(Sight, LineToPlayerStopsAtWallsAndDoorsNotOpenEnough) {
    enum What { Nothing, Wall, Door };
    struct Case {
        const char* name;
        bool alongRow;  // the line runs east-west (else north-south)
        What what;
        uint16_t openness;
        bool clear;
    };
    // Both ends are tile centres on line 3 (fine position 3 * 256 + 128 = 896),
    // so the line meets the door at 896.
    const Case cases[] = {
        {"open floor", true, Nothing, 0, true},
        {"a wall", true, Wall, 0, false},
        {"a closed door", true, Door, 0, false},
        {"a door open past the meeting point", true, Door, 896, true},
        {"a door not quite open enough", true, Door, 895, false},
        {"a fully open door", true, Door, 0xFFFF, true},
        {"north-south: a wall", false, Wall, 0, false},
        {"north-south: a closed door", false, Door, 0, false},
        {"north-south: a door open enough", false, Door, 2000, true},
        {"north-south: a door half open", false, Door, 0x7FFF, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetActorList();
        ResetDoors();
        BuildGrid(openRoom);
        // Turns a position along the line into a tile, so one table serves both directions: at(4)
        // is (4, 3) on a row and (3, 4) on a column. The actor stands at 1, the player at 7 and
        // the obstacle half-way between.
        auto at = [&](int along) { return c.alongRow ? std::pair{along, 3} : std::pair{3, along}; };
        auto [ax, ay] = at(1);
        auto [px, py] = at(7);
        auto [tx, ty] = at(4);
        if (c.what == Wall) tileGrid[tx][ty] = wallCode;
        if (c.what == Door) {
            PlaceDoor(tx, ty, c.alongRow, 0);
            doorOpenness[0] = c.openness;
        }
        PutPlayer(px, py);
        ActorObj* a = PutActor(ax, ay, AK_Rifleman);
        EXPECT_EQ(ClearLineToPlayer(a), c.clear);
    }
}

// The line from (2, 2) to (5, 5) runs through (3, 3) and (4, 4). The tile (3, 2) touches it only
// at a corner, so a wall there must not block the view, while one on (3, 3) must.
TEST_F(Sight, DiagonalLineCrossesTheTilesBetween) {
    BuildGrid(openRoom);
    PutPlayer(5, 5);
    ActorObj* a = PutActor(2, 2, AK_Rifleman);
    EXPECT_TRUE(ClearLineToPlayer(a));
    tileGrid[3][2] = wallCode;  // beside the line, not crossed by it
    EXPECT_TRUE(ClearLineToPlayer(a));
    tileGrid[3][3] = wallCode;
    EXPECT_FALSE(ClearLineToPlayer(a));
}

// A heading limits sight to the half of the level in front of the actor, unless the player is very
// near, as one tile behind. For a diagonal the dividing line is slanted: facing north-east, (3, 1)
// lies ahead since 3 - 1 is positive, and (1, 3) lies behind since 1 - 3 is negative. In a demo
// that last position is seen all the same.
TEST_F(Sight, SeesOnlyAheadUnlessClose) {
    struct Case {
        const char* name;
        Heading heading;
        int dx, dy;  // the player's tile from the actor's
        bool demo;
        bool sees;
    };
    const Case cases[] = {
        {"east, player east", HD_East, 3, 0, false, true},
        {"west, player east", HD_West, 3, 0, false, false},
        {"north, player south", HD_North, 0, 3, false, false},
        {"south, player south", HD_South, 0, 3, false, true},
        {"standing, any side", HD_None, -3, -2, false, true},
        {"west, player right behind", HD_West, 1, 0, false, true},
        {"north-east, player east", HD_NorthEast, 3, 1, false, true},
        {"north-east, player south", HD_NorthEast, 1, 3, false, false},
        {"north-east, player south, in a demo", HD_NorthEast, 1, 3, true, true},
        {"south-west, player east", HD_SouthWest, 3, -1, false, false},
        {"south-east, player west", HD_SouthEast, -3, 1, false, false},
        {"north-west, player south-west", HD_NorthWest, -3, 2, false, true},
        {"north-west, player south", HD_NorthWest, 1, 3, false, false},
        {"south-west, player north", HD_SouthWest, -1, -3, false, false},
        {"south-east, player south", HD_SouthEast, 1, 3, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetActorList();
        BuildGrid(openRoom);
        recordingDemo = c.demo;
        PutPlayer(4 + c.dx, 4 + c.dy);
        ActorObj* a = PutActor(4, 4, AK_Rifleman);
        a->heading = c.heading;
        EXPECT_EQ(CanSeePlayer(a), c.sees);
        // With the area cut off the answer must be no in every case, even where the heading and
        // the line would allow sight.
        a->areaId = 3;  // an area cut off from the player's
        EXPECT_FALSE(CanSeePlayer(a));
    }
}

// Noise wakes an actor whichever way it faces, but only in an area joined to the player's and only
// if it is not in ambush. Sight works for both. The door between the areas starts closed and
// unlinked, which is the cut-off case.
TEST_F(Sight, WakesBySightOrByNoiseInAJoinedArea) {
    struct Case {
        const char* name;
        uint32_t flags;
        bool noise;
        Heading heading;
        bool joined;
        bool notices;
    };
    const Case cases[] = {
        {"sees the player ahead", 0, false, HD_East, true, true},
        {"facing away in silence", 0, false, HD_West, true, false},
        {"facing away, hears a shot", 0, true, HD_West, true, true},
        {"in an area cut off, hears nothing", 0, true, HD_East, false, false},
        {"in ambush, ignores a shot behind it", AF_Ambush, true, HD_West, true, false},
        {"in ambush, sees the player", AF_Ambush, false, HD_East, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetActorList();
        ResetDoors();
        BuildGrid({
            "############",  //
            "#aaaa|bbbbbb#",  //
            "############",
        });
        PutPlayer(9, 1);
        if (c.joined) {
            // The door stands open: the areas are joined and the line passes.
            doorOpenness[0] = 0xFFFF;
            ++areaLinks[0][1];
            ++areaLinks[1][0];
            RefreshPlayerAreas();
        }
        ActorObj* a = PutActor(2, 1, AK_Rifleman, AF_Shootable | c.flags);
        a->heading = c.heading;
        playerMadeNoise = c.noise;
        EXPECT_FALSE(SightPlayer(a));
        // SightPlayer returns false on the call that notices the player, because it only starts
        // the reaction delay then. A nonzero reactTics is therefore the sign that the actor has
        // noticed.
        EXPECT_EQ(a->reactTics != 0, c.notices);
        if (c.flags & AF_Ambush) {
            EXPECT_EQ((a->actorFlags & AF_Ambush) == 0, c.notices);
        }
    }
}

// The first call notices the player and sets the delay, later calls count it down, and the call
// that reaches zero returns true and puts the actor into attack mode. With one tic per call a
// delay of 2 gives false, false, true. Kinds whose expected delay is 0 never start to attack
// through SightPlayer.
TEST_F(Sight, ReactsAfterTheKindsDelay) {
    BuildGrid(openRoom);
    PutPlayer(6, 4);
    struct Case {
        ActorKind kind;
        int divisor;  // delay = 1 + random / divisor; 0: fixed delay below
        int fixed;
    };
    const Case cases[] = {
        {AK_Rifleman, 4, 0},   {AK_Lieutenant, 0, 2},  {AK_Trooper, 6, 0},   {AK_Abomination, 6, 0},
        {AK_Hound, 8, 0},      {AK_GatlingChief, 0, 1}, {AK_Tyrant, 0, 1},   {AK_Wraith, 0, 1},
        {AK_Colonel, 0, 1},    {AK_Vial, 0, 0},         {AK_Escapee, 0, 0},  {AK_Missile, 0, 0},
        {AK_Bolt, 0, 0},       {AK_Corpse, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ActorKindName(c.kind));
        ActorObj* a = PutActor(2, 4, c.kind);
        a->heading = HD_East;
        randomIndex = 40;
        // The index is set to 40 and steps before the read, so the draw is entry 41. The added 1
        // keeps the delay from being zero when the division gives 0.
        int delay = c.divisor ? 1 + randomTable[41] / c.divisor : c.fixed;
        frameTics = 1;
        EXPECT_FALSE(SightPlayer(a));
        EXPECT_EQ(a->reactTics, delay);
        for (int t = 1; t < delay; ++t) EXPECT_FALSE(SightPlayer(a)) << t;
        if (delay) {
            EXPECT_TRUE(SightPlayer(a));
            EXPECT_EQ(a->reactTics, 0);
            EXPECT_TRUE(a->actorFlags & AF_Attacking);
            EXPECT_TRUE(a->actorFlags & AF_FreshAttack);
        } else {
            EXPECT_FALSE(a->actorFlags & AF_Attacking);
        }
        // Frees both the record and the tile for the next kind, which is placed on the same spot.
        RemoveObj(a);
        occupantGrid[2][4] = 0;
    }
}

// Looking for the player belongs to actors not yet alerted, so a call with AF_Attacking set is
// treated as a fatal error.
TEST_F(Sight, AnAttackingActorMustNotLookForThePlayer) {
    BuildGrid(openRoom);
    PutPlayer(6, 4);
    ActorObj* a = PutActor(2, 4, AK_Rifleman, AF_Shootable | AF_Attacking);
    EXPECT_EQ(test::FatalMessageOf([a] { SightPlayer(a); }),
              "An actor in ATTACKMODE called SightPlayer!");
    RestorePlanes();
}

// ---- damage ----

class Damage : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        BuildGrid(openRoom);
        PutPlayer(1, 1);
    }
};

// An actor that is not yet attacking takes double damage: 25 - 2 * 5 leaves 15, and 25 - 2 * 13
// leaves -1. Health of exactly 0 already counts as slain. The huge hit gives 10 - 100000 = -99990,
// which must be held at -32768; cut down to 16 bits it would become 31082 and the actor would seem
// alive.
TEST_F(Damage, HurtDoublesASurpriseHitAndAlerts) {
    struct Case {
        const char* name;
        bool attacking;
        int16_t health;
        int damage;
        int16_t left;
        bool slain;
    };
    const Case cases[] = {
        {"surprised: double damage, then alerted", false, 25, 5, 15, false},
        {"already attacking: plain damage", true, 25, 5, 20, false},
        {"surprised to death", false, 25, 13, -1, true},
        {"exactly to zero", true, 25, 25, 0, true},
        {"a huge hit does not wrap around", true, 10, 100000, -32768, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetActorList();
        PutPlayer(1, 1);
        gameProgress.enemiesKilled = 0;
        playerMadeNoise = 0;
        ActorObj* a = PutActor(4, 4, AK_Rifleman, AF_Shootable | (c.attacking ? uint32_t{AF_Attacking} : 0u));
        a->health = c.health;
        HurtActor(a, c.damage);
        // A hit counts as noise even when the actor was already attacking.
        EXPECT_EQ(playerMadeNoise, 1);
        EXPECT_EQ(a->health, c.left);
        EXPECT_EQ(gameProgress.enemiesKilled, c.slain ? 1 : 0);
        EXPECT_EQ((a->actorFlags & AF_Shootable) == 0, c.slain);
        if (!c.slain) {
            EXPECT_TRUE(a->actorFlags & AF_Attacking);
            // Only the hit that alerts the actor marks the attack as fresh; one that was attacking
            // before does not get the flag again.
            EXPECT_EQ((a->actorFlags & AF_FreshAttack) != 0, !c.attacking);
        }
    }
}

// While an actor walks, its cell is already the one it is heading for, so the body's cell has to
// be worked out again from the position. Its old mark is cleared from the grid, and the flags
// change from shootable to taking a cell only when it is free.
TEST_F(Damage, SlainActorLeavesABodyWhereItStood) {
    ActorObj* a = PutActor(4, 4, AK_Rifleman);
    // Half-way into the next tile: the body falls where the actor is.
    a->posX = Centre(4) + 0x9000;
    // Differs on purpose from the tile under posX: 0x48000 + 0x9000 is 0x51000, which lies in
    // column 5.
    a->cellX = 6;
    occupantGrid[5][4] = CellHolding(a);
    SlayActor(a);
    EXPECT_EQ(a->cellX, 5);
    EXPECT_EQ(a->cellY, 4);
    EXPECT_EQ(occupantGrid[5][4], 0u);
    EXPECT_EQ(gameProgress.enemiesKilled, 1);
    EXPECT_FALSE(a->actorFlags & AF_Shootable);
    EXPECT_TRUE(a->actorFlags & AF_OccupyIfFree);
}

// A negative stepLeft is a wait for a door and must become 0, so that the alerted actor can choose
// a new way at once. A step under way, such as 0x8000 with half a tile to go, is kept so that the
// actor still arrives at a tile centre.
TEST_F(Damage, AlertGivesUpADoorWait) {
    const int32_t before[] = {-3, -1, 0, 0x8000};
    const int32_t after[] = {0, 0, 0, 0x8000};
    for (size_t i = 0; i < std::size(before); ++i) {
        ActorObj* a = PutActor(2 + static_cast<int>(i), 4, AK_Rifleman);
        a->stepLeft = before[i];
        AlertActor(a);
        EXPECT_EQ(a->stepLeft, after[i]);
        EXPECT_EQ(a->actorFlags & (AF_Attacking | AF_FreshAttack), AF_Attacking | AF_FreshAttack);
    }
}

}  // namespace
