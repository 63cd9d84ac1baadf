// Placing the enemies of a level: each spawn puts its kind in its first
// state with its hit points, pace, heading and flags, and counts it for the
// level's kill ratio. The bosses also fit the length of their death frames
// to the death sound the sound device will play.
#include "enemies/spawn.h"

#include "enemies/enemies.h"
#include "level/level_state.h"
#include "level/object_codes.h"
#include "sound/sound.h"

namespace {

constexpr int32_t walkPace = 512;
constexpr int32_t houndPace = 1500;

void CountEnemy() {
    if (!savedGameLoaded) ++gameProgress.enemiesOnLevel;
}

ActorObj* Place(int x, int y, StateId state, ActorKind kind) {
    SpawnActorAt(x, y, &stateTable[state]);
    ActorObj* actor = lastSpawned;
    actor->kind = kind;
    return actor;
}

Heading HeadingOf(int d) { return static_cast<Heading>(HD_East + 2 * (d & 3)); }

StateId StandState(int which) {
    switch (which) {
        case 0: return ST_RiflemanStand;
        case 1: return ST_LieutenantStand;
        case 2: return ST_TrooperStand;
        // There is no standing hound: it waits on its tile in its walking
        // frames until it notices the player.
        case 3: return ST_HoundPatrol1;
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

// A boss standing still until it notices the player.
ActorObj* PlaceBoss(int x, int y, StateId state, ActorKind kind, int column) {
    ActorObj* actor = Place(x, y, state, kind);
    actor->health = EnemyHitPoints(column);
    actor->heading = HD_None;
    actor->actorFlags = AF_Shootable | AF_Ambush;
    CountEnemy();
    return actor;
}

// The first game's bosses hold their death frame as long as the death sound
// lasts when it is played digitized.
void FitDeathFrame(StateId state) {
    stateTable[state].duration = digiDevice != 0 ? 140 : 5;
}

// The second game's bosses lengthen it only for digitized sound.
void LengthenDeathFrame(StateId state, int16_t tics) {
    if (digiAvailable && digiDevice != 0) stateTable[state].duration = tics;
}

}  // namespace

void SpawnStandingSoldier(int which, int x, int y, int d) {
    const StateId state = StandState(which);
    if (state == ST_Null) return;
    ActorObj* actor = Place(x, y, state, static_cast<ActorKind>(which + 3));
    actor->pace = which == 3 ? houndPace : walkPace;
    actor->health = EnemyHitPoints(which);
    actor->heading = which == 3 ? HD_None : HeadingOf(d);
    actor->actorFlags = AF_Shootable;
    uint16_t& floor = mapPlanes[0][y * mapSide + x];
    if (floor == ambushCode) {
        // An ambush tile: the guard waits there for the player to be seen.
        tileGrid[x][y] = 0;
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
    actor->pace = which == 3 ? houndPace : walkPace;
    actor->health = EnemyHitPoints(which);
    actor->heading = HeadingOf(d);
    actor->stepLeft = 0x10000;
    actor->actorFlags = AF_Shootable;
    actor->alwaysActive = 1;
    // It starts on its way into the next tile, from the centre of its own.
    const int nx = x + headingStepX[actor->heading], ny = y + headingStepY[actor->heading];
    if (nx >= 0 && nx < mapSide && ny >= 0 && ny < mapSide) {
        occupantGrid[x][y] = 0;
        occupantGrid[nx][ny] = CellHolding(actor);
        actor->cellX = static_cast<uint16_t>(nx);
        actor->cellY = static_cast<uint16_t>(ny);
    }
    CountEnemy();
}

void SpawnCorpse(int x, int y) {
    ActorObj* actor = Place(x, y, ST_RiflemanDead, AK_Corpse);
    if (!playingDemo && !recordingDemo) actor->actorFlags |= AF_OccupyIfFree;
}

void SpawnWisp(int which, int x, int y) {
    static constexpr StateId states[4] = {ST_WispOne1, ST_WispTwo1, ST_WispThree1, ST_WispFour1};
    if (which < 9 || which > 12) return;
    ActorObj* actor = Place(x, y, states[which - 9], AK_Wisp);
    actor->pace = houndPace;
    actor->heading = HD_East;
    actor->actorFlags = AF_Ambush;
    actor->health = EnemyHitPoints(which);
    // It cannot be killed, so it counts as killed from the start.
    if (!savedGameLoaded) {
        ++gameProgress.enemiesOnLevel;
        ++gameProgress.enemiesKilled;
    }
}

void SpawnWraith(int x, int y) {
    ActorObj* actor = Place(x, y, ST_WraithWander1, AK_Wraith);
    actor->health = EnemyHitPoints(16);
    actor->actorFlags = AF_Shootable | AF_ScoreOnce | AF_Ambush;
    CountEnemy();
}

void SpawnGatlingChief(int x, int y) {
    PlaceBoss(x, y, ST_GatlingChiefStand, AK_GatlingChief, 4)->pace = walkPace;
}

void SpawnWarden(int x, int y) { PlaceBoss(x, y, ST_WardenStand, AK_Warden, 13)->pace = walkPace; }

void SpawnAlchemist(int x, int y) {
    FitDeathFrame(ST_AlchemistDie2);
    PlaceBoss(x, y, ST_AlchemistStand, AK_Alchemist, 5)->pace = walkPace;
}

void SpawnBombardier(int x, int y) {
    FitDeathFrame(ST_BombardierDie2);
    PlaceBoss(x, y, ST_BombardierStand, AK_Bombardier, 14)->pace = walkPace;
}

void SpawnQuartermaster(int x, int y) {
    FitDeathFrame(ST_QuartermasterDie2);
    PlaceBoss(x, y, ST_QuartermasterStand, AK_Quartermaster, 15)->pace = walkPace;
}

void SpawnJuggernaut(int x, int y) {
    FitDeathFrame(ST_TyrantDie2);
    PlaceBoss(x, y, ST_JuggernautStand, AK_Juggernaut, 7)->pace = walkPace;
}

void SpawnImpostor(int x, int y) { PlaceBoss(x, y, ST_ImpostorStand, AK_Impostor, 6)->pace = walkPace; }

void SpawnSovereign(int x, int y) {
    LengthenDeathFrame(ST_SovereignDie2, 105);
    PlaceBoss(x, y, ST_SovereignStand, AK_Sovereign, 17);
}

void SpawnJailer(int x, int y) {
    LengthenDeathFrame(ST_JailerDie2, 105);
    PlaceBoss(x, y, ST_JailerStand, AK_Jailer, 18);
}

void SpawnColonel(int x, int y) {
    LengthenDeathFrame(ST_ColonelDie3, 105);
    PlaceBoss(x, y, ST_ColonelStand, AK_Colonel, 21);
}

void SpawnBrawler(int x, int y) {
    LengthenDeathFrame(ST_BrawlerDie2, 70);
    PlaceBoss(x, y, ST_BrawlerStand, AK_Brawler, 19);
}

void SpawnGrenadier(int x, int y) {
    LengthenDeathFrame(ST_GrenadierDie3, 70);
    PlaceBoss(x, y, ST_GrenadierStand, AK_Grenadier, 20);
}

void SpawnEscapee() {
    const ActorObj* player = playerActor;
    ActorObj* runner = Place(player->cellX, player->cellY + 1, ST_EscapeeRun1, AK_Escapee);
    runner->posX = player->posX;
    runner->posY = player->posY;
    runner->heading = HD_North;
    runner->scratch = 6;
}
