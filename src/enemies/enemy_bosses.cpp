// The ends of the bosses and the returning wraith: the Juggernaut's second
// phase, the wraith rising again, the replay of a boss's death seen from a
// step away, and the end of the game.
#include <cstdlib>

#include "actors/routines.h"
#include "enemies/enemies.h"
#include "level/level_state.h"
#include "platform/trig.h"
#include "level/view_state.h"
#include "sound/sound_ids.h"
#include "level/level_sound.h"

namespace {

constexpr int victoryOutcome = 6;
constexpr int32_t boxRadius = 0x5800;

bool CellIsSolid(int x, int y) {
    if (x < 0 || x >= mapSide || y < 0 || y >= mapSide) return true;
    const uintptr_t cell = occupantGrid[x][y];
    return cell != 0 && !ActorInCell(cell);
}

// Whether any cell under the square of half-width boxRadius around (x, y)
// holds something solid (or, when asked, a shootable actor).
bool BoxBlocked(Fixed16 x, Fixed16 y, bool shootableBlocks) {
    for (int cx = (x - boxRadius) >> 16; cx <= (x + boxRadius) >> 16; ++cx)
        for (int cy = (y - boxRadius) >> 16; cy <= (y + boxRadius) >> 16; ++cy) {
            if (CellIsSolid(cx, cy)) return true;
            if (!shootableBlocks) continue;
            const ActorObj* other = ActorInCell(occupantGrid[cx][cy]);
            if (other && (other->actorFlags & AF_Shootable)) return true;
        }
    return false;
}

bool BoxInsideMap(Fixed16 x, Fixed16 y) {
    return x - boxRadius >= 0 && y - boxRadius >= 0 && ((x + boxRadius) >> 16) < mapSide &&
           ((y + boxRadius) >> 16) < mapSide;
}

StateId ReplayStateOf(ActorKind kind) {
    switch (kind) {
        case AK_Alchemist: return ST_AlchemistReplay;
        case AK_Tyrant: return ST_TyrantReplay;
        case AK_Bombardier: return ST_BombardierReplay;
        case AK_Quartermaster: return ST_QuartermasterReplay;
        default: return ST_Null;
    }
}

// Puts the camera behind the player's line to the boss, at least 1.25 tiles
// from it and farther while walls are in the way. A spot is searched for
// only while the camera stays on the map; if none is found there, the
// camera keeps the place where the player stood when the boss fell.
void PlaceDeathCamera(ActorObj* player, const ActorObj* boss) {
    const int facing = player->facing;
    for (int32_t r = 0x14000;; r += 0x1000) {
        const Fixed16 x = boss->posX - static_cast<int32_t>((static_cast<int64_t>(r) * trigSine[facing + 90] + 0x8000) >> 16);
        const Fixed16 y = boss->posY + static_cast<int32_t>((static_cast<int64_t>(r) * trigSine[facing] + 0x8000) >> 16);
        if (!BoxInsideMap(x, y)) {
            player->posX = gameProgress.deathSourceX;
            player->posY = gameProgress.deathSourceY;
            return;
        }
        if (!BoxBlocked(x, y, false)) {
            player->posX = x;
            player->posY = y;
            return;
        }
    }
}

}  // namespace

void ArmorShed(ActorObj* actor) {
    SpawnActorAt(actor->cellX, actor->cellY, &stateTable[ST_TyrantChase1]);
    ActorObj* tyrant = lastSpawned;
    tyrant->pace = 2560;
    tyrant->posX = actor->posX;
    tyrant->posY = actor->posY;
    tyrant->stepLeft = actor->stepLeft;
    tyrant->heading = actor->heading;
    tyrant->actorFlags = (actor->actorFlags | AF_Shootable) & ~static_cast<uint32_t>(AF_OccupyIfFree);
    tyrant->kind = AK_Tyrant;
    tyrant->health = TyrantHitPoints();
}

void WraithReturn(ActorObj* actor) {
    const ActorObj* player = playerActor;
    if (std::abs(player->posX - actor->posX) <= 0x10000 && std::abs(player->posY - actor->posY) <= 0x10000)
        return;
    if (BoxBlocked(actor->posX, actor->posY, true)) return;
    actor->actorFlags |= AF_Shootable | AF_Ambush;
    actor->actorFlags &= ~static_cast<uint32_t>(AF_Attacking | AF_OccupyIfFree);
    actor->heading = HD_None;
    // Its hit points stay as they were: the next hit lays it down again.
    SetActorState(actor, &stateTable[ST_WraithWander1]);
}

void BeginDeathView(ActorObj* actor) {
    DeathViewPause();
    if (gameProgress.victoryRunning) {
        // The replay has been seen.
        playOutcome = victoryOutcome;
        return;
    }
    gameProgress.victoryRunning = 1;
    DeathViewCurtain();

    ActorObj* player = playerActor;
    SetActorState(player, &stateTable[ST_ViewHold]);
    player->posX = gameProgress.deathSourceX;
    player->posY = gameProgress.deathSourceY;
    player->facing = AimAngle(player->posX, player->posY, actor->posX, actor->posY);
    PlaceDeathCamera(player, actor);
    playerFineX = player->posX >> 8;
    playerFineY = player->posY >> 8;
    player->cellX = static_cast<uint16_t>(player->posX >> 16);
    player->cellY = static_cast<uint16_t>(player->posY >> 16);
    DeathViewFrame();
    dissolveInPending = true;

    const StateId replay = ReplayStateOf(actor->kind);
    if (replay != ST_Null) SetActorState(actor, &stateTable[replay]);
}

void DeclareVictory(ActorObj*) { playOutcome = victoryOutcome; }

void EscapeeShout(ActorObj* actor) { Level_PlaySoundAt(soundEscapeeShout, actor->posX, actor->posY); }
