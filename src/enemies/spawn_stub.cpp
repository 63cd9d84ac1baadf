// Placeholder spawn routines: each places its actor in the kind's entry
// state with the kind, heading, pace, flags and hit points, and counts it,
// so that level set-up can be driven and checked before the enemies' own
// behaviour exists. The death-sound durations of the boss states are not
// adjusted here.
#include <array>

#include "actors/actors.h"
#include "enemies/spawn.h"
#include "enemies/state_table.h"
#include "hm_game/hm_game.h"

namespace {

// Hit points by difficulty (rows) and enemy type (columns).
constexpr std::array<std::array<int16_t, 22>, 4> hitPoints = {{
    {25, 50, 100, 1, 850, 850, 200, 800, 45, 25, 25, 25, 25, 850, 850, 850, 5, 1450, 850, 1050, 950, 1250},
    {25, 50, 100, 1, 950, 950, 300, 950, 55, 25, 25, 25, 25, 950, 950, 950, 10, 1550, 950, 1150, 1050, 1350},
    {25, 50, 100, 1, 1050, 1550, 400, 1050, 55, 25, 25, 25, 25, 1050, 1050, 1050, 15, 1650, 1050, 1250, 1150, 1450},
    {25, 50, 100, 1, 1200, 2400, 500, 1200, 65, 25, 25, 25, 25, 1200, 1200, 1200, 25, 2000, 1200, 1400, 1300, 1600},
}};

// Difficulty is clamped to the four rows, but the column is not checked: callers must pass 0 to
// 21. Difficulty 2 with column 5 gives 1550.
int16_t HitPoints(int column) {
    int d = gameProgress.difficulty;
    if (d < 0) d = 0;
    if (d > 3) d = 3;
    return hitPoints[d][column];
}

// Adds one per call, so a spawn routine calls it once, after the early returns that place nothing.
void CountEnemy() {
    if (!savedGameLoaded) ++gameProgress.enemiesOnLevel;
}

// The new actor is picked up from the global lastSpawned, which has to be read before anything
// else spawns. Only the kind is set here; pace, health, heading and flags are left to the caller.
ActorObj* Place(int x, int y, StateId state, ActorKind kind) {
    SpawnActorAt(x, y, &stateTable[state]);
    ActorObj* actor = lastSpawned;
    actor->kind = kind;
    return actor;
}

// ST_Null stands for a type not listed here, and the caller then returns before placing or
// counting anything.
StateId StandState(int which) {
    switch (which) {
        case 0: return ST_RiflemanStand;
        case 1: return ST_LieutenantStand;
        case 2: return ST_TrooperStand;
        case 8: return ST_AbominationStand;
        default: return ST_Null;
    }
}

StateId PatrolState(int which) {
    switch (which) {
        case 0: return ST_RiflemanPatrol1;
        case 1: return ST_LieutenantPatrol1;
        case 2: return ST_TrooperPatrol1;
        case 3: return ST_HoundPatrol1;
        case 8: return ST_AbominationPatrol1;
        default: return ST_Null;
    }
}

// Shared set-up of the bosses. With HD_None the walking loops choose a heading on their first
// frame. The column is the one in hitPoints, so column 5 at difficulty 3 gives 2400.
void Boss(int x, int y, StateId state, ActorKind kind, int column, int32_t pace) {
    ActorObj* actor = Place(x, y, state, kind);
    actor->pace = pace;
    actor->health = HitPoints(column);
    actor->heading = HD_None;
    actor->actorFlags = AF_Shootable | AF_Ambush;
    CountEnemy();
}

}  // namespace

void SpawnStandingSoldier(int which, int x, int y, int d) {
    const StateId state = StandState(which);
    if (state == ST_Null) return;
    // The kind is computed from the type, so ActorKind must keep these soldiers in the same order,
    // three above their type: 0 gives 3, 8 gives 11.
    ActorObj* actor = Place(x, y, state, static_cast<ActorKind>(which + 3));
    actor->pace = 512;
    actor->health = HitPoints(which);
    // The four map directions are every second Heading, hence the doubling: d = 3 gives HD_East +
    // 6.
    actor->heading = static_cast<Heading>(HD_East + 2 * d);
    actor->actorFlags = AF_Shootable;
    // A reference, so the assignment below changes the map itself. The plane is indexed by row, y
    // first, while tileGrid takes x first.
    uint16_t& floor = mapPlanes[0][y * mapSide + x];
    if (floor == ambushCode) {
        tileGrid[x][y] = 0;
        // The new code must be stored before the area is worked out, since areaId is derived from
        // it.
        floor = Level_AmbushAreaCode(x, y);
        actor->areaId = static_cast<uint8_t>(floor - firstAreaCode);
        actor->actorFlags |= AF_Ambush;
    }
    CountEnemy();
}

void SpawnPatrolSoldier(int which, int x, int y, int d) {
    const StateId state = PatrolState(which);
    if (state == ST_Null) return;
    ActorObj* actor = Place(x, y, state, static_cast<ActorKind>(which + 3));
    // The hound (type 3) covers a tile of 65536 units in about 44 tics at 1500; the others need
    // 128 at 512.
    actor->pace = which == 3 ? 1500 : 512;
    actor->health = HitPoints(which);
    actor->heading = static_cast<Heading>(HD_East + 2 * d);
    // One whole tile is left to walk, which matches the cell being moved to the neighbouring tile
    // below while the position is not changed here.
    actor->stepLeft = 0x10000;
    actor->actorFlags = AF_Shootable;
    actor->alwaysActive = 1;
    // It starts on its way to the next tile.
    const int nx = x + headingStepX[actor->heading], ny = y + headingStepY[actor->heading];
    if (nx >= 0 && nx < mapSide && ny >= 0 && ny < mapSide) {
        // The occupancy moves along with the cell: the start tile is freed and the destination is
        // reserved under the actor's address.
        occupantGrid[x][y] = 0;
        occupantGrid[nx][ny] = reinterpret_cast<uintptr_t>(actor);
        actor->cellX = static_cast<uint16_t>(nx);
        actor->cellY = static_cast<uint16_t>(ny);
    }
    CountEnemy();
}

void SpawnCorpse(int x, int y) {
    ActorObj* actor = Place(x, y, ST_RiflemanDead, AK_Corpse);
    // The flag is added to those already set, and left out while a demo plays or is recorded.
    if (!playingDemo && !recordingDemo) actor->actorFlags |= AF_OccupyIfFree;
}

void SpawnWisp(int which, int x, int y) {
    static constexpr StateId states[4] = {ST_WispOne1, ST_WispTwo1, ST_WispThree1, ST_WispFour1};
    if (which < 9 || which > 12) return;
    ActorObj* actor = Place(x, y, states[which - 9], AK_Wisp);
    actor->pace = 1500;
    actor->heading = HD_East;
    actor->actorFlags = AF_Ambush;
    actor->health = HitPoints(which);
    // Counted as met and killed at once: the wisp gets no AF_Shootable, and this keeps the two
    // totals level.
    if (!savedGameLoaded) {
        ++gameProgress.enemiesOnLevel;
        ++gameProgress.enemiesKilled;
    }
}

void SpawnWraith(int x, int y) {
    ActorObj* actor = Place(x, y, ST_WraithWander1, AK_Wraith);
    // Column 16 gives 5, 10, 15 or 25 by difficulty.
    actor->health = HitPoints(16);
    actor->actorFlags = AF_Shootable | AF_ScoreOnce | AF_Ambush;
    CountEnemy();
}

// The last two arguments are the hit-point column and the pace.
void SpawnGatlingChief(int x, int y) { Boss(x, y, ST_GatlingChiefStand, AK_GatlingChief, 4, 512); }
void SpawnAlchemist(int x, int y) { Boss(x, y, ST_AlchemistStand, AK_Alchemist, 5, 512); }
void SpawnImpostor(int x, int y) { Boss(x, y, ST_ImpostorStand, AK_Impostor, 6, 512); }
void SpawnJuggernaut(int x, int y) { Boss(x, y, ST_JuggernautStand, AK_Juggernaut, 7, 512); }
void SpawnWarden(int x, int y) { Boss(x, y, ST_WardenStand, AK_Warden, 13, 512); }
void SpawnBombardier(int x, int y) { Boss(x, y, ST_BombardierStand, AK_Bombardier, 14, 512); }
void SpawnQuartermaster(int x, int y) {
    Boss(x, y, ST_QuartermasterStand, AK_Quartermaster, 15, 512);
}
// With pace 0 the walking loop has no movement to spend, so this boss and the four below do not
// advance until something sets a pace.
void SpawnSovereign(int x, int y) { Boss(x, y, ST_SovereignStand, AK_Sovereign, 17, 0); }
void SpawnJailer(int x, int y) { Boss(x, y, ST_JailerStand, AK_Jailer, 18, 0); }
void SpawnBrawler(int x, int y) { Boss(x, y, ST_BrawlerStand, AK_Brawler, 19, 0); }
void SpawnGrenadier(int x, int y) { Boss(x, y, ST_GrenadierStand, AK_Grenadier, 20, 0); }
void SpawnColonel(int x, int y) { Boss(x, y, ST_ColonelStand, AK_Colonel, 21, 0); }
