// How enemies move each frame: standing watch, patrolling along the arrows
// of the object plane, and the chases, which walk tile by tile, open doors
// on the way and decide when to attack.
#include <cstdio>
#include <cstdlib>

#include "actors/routines.h"
#include "doors/doors.h"
#include "enemies/enemies.h"
#include "level/level_state.h"
#include "platform/fatal.h"
#include "text/text.h"
#include "level/object_codes.h"

namespace {

constexpr int32_t tileStep = 0x10000;

using Pick = void (*)(ActorObj*);

enum class Doors : uint8_t {
    closedToIt,  // the kind never opens doors
    demoWalksIn,  // opens doors; under the demo rules Walk has already entered the door tile
    always,       // opens doors and enters the door tile once it is open
};

void SnapToCellCentre(ActorObj* actor) {
    actor->posX = (static_cast<int32_t>(actor->cellX) << 16) + 0x8000;
    actor->posY = (static_cast<int32_t>(actor->cellY) << 16) + 0x8000;
}

// The door an actor waits for: asked again to open; true once it is fully
// open and the actor may go on.
bool DoorLetsThrough(ActorObj* actor, Doors doors) {
    const int door = -actor->stepLeft - 1;
    RequestDoorOpen(door);
    if (door < 0 || door >= doorListSize || doorList[door].doorAction != DA_Open) return false;
    actor->stepLeft = tileStep;
    if (doors == Doors::always || !DemoRulesActive()) Walk(actor);
    return true;
}

// The walking loop of the chases and the patrol: spends this frame's
// movement, choosing a new heading at every tile centre it reaches.
void WalkTheFrame(ActorObj* actor, Doors doors, Pick pick, void (*reached)(ActorObj*) = nullptr) {
    if (actor->heading == HD_None) {
        pick(actor);
        if (actor->heading == HD_None) return;
    }
    int32_t move = actor->pace * frameTics;
    while (move != 0) {
        if (actor->stepLeft < 0 && doors != Doors::closedToIt) {
            if (!DoorLetsThrough(actor, doors)) return;
        }
        if (move < actor->stepLeft) {
            MoveObj(actor, move);
            return;
        }
        if (reached) reached(actor);
        SnapToCellCentre(actor);
        const int32_t spent = actor->stepLeft;
        pick(actor);
        move -= spent;
        if (actor->heading == HD_None) return;
    }
}

// The patrol's heading: an arrow on the tile turns it; then it steps on.
void PickPathHeading(ActorObj* actor) {
    const bool inGrid = actor->cellX < mapSide && actor->cellY < mapSide;
    const uint16_t code = inGrid ? mapPlanes[1][actor->cellY * mapSide + actor->cellX] : 0;
    if (code >= firstArrowCode && code <= lastArrowCode)
        actor->heading = static_cast<Heading>(code - firstArrowCode);
    actor->stepLeft = tileStep;
    if (!Walk(actor)) actor->heading = HD_None;
}

void CheckPathTile(ActorObj* actor) {
    if (actor->cellX < mapSide && actor->cellY < mapSide) return;
    char message[80];
    std::snprintf(message, sizeof message, "T_Path hit a wall at %u,%u, dir %u",
                  static_cast<unsigned>(actor->cellX), static_cast<unsigned>(actor->cellY),
                  static_cast<unsigned>(actor->heading));
    ShutdownAndExit("%s", message);
}

StateId AttackStateOf(ActorKind kind) {
    switch (kind) {
        case AK_Rifleman: return ST_RiflemanShoot1;
        case AK_Lieutenant: return ST_LieutenantShoot1;
        case AK_Trooper: return ST_TrooperShoot1;
        case AK_GatlingChief: return ST_GatlingChiefShoot1;
        case AK_Juggernaut: return ST_JuggernautShoot1;
        case AK_Abomination: return ST_AbominationShoot1;
        case AK_Tyrant: return ST_TyrantShoot1;
        case AK_Warden: return ST_WardenShoot1;
        case AK_Jailer: return ST_JailerShoot1;
        case AK_Brawler: return ST_BrawlerShoot1;
        case AK_Alchemist: return ST_AlchemistThrow1;
        case AK_Bombardier: return ST_BombardierThrow1;
        case AK_Quartermaster: return ST_QuartermasterShoot1;
        case AK_Grenadier: return ST_GrenadierShoot1;
        case AK_Sovereign: return ST_SovereignShoot1;
        case AK_Colonel: return ST_ColonelShoot1;
        case AK_Impostor: return ST_ImpostorFire1;
        case AK_Hound: return ST_HoundLeap1;
        default: return ST_Null;
    }
}

// Enters the kind's attack; false for a kind that has none.
bool StartAttack(ActorObj* actor) {
    const StateId attack = AttackStateOf(actor->kind);
    if (attack == ST_Null) return false;
    SetActorState(actor, &stateTable[attack]);
    return true;
}

// The chance in 256 this frame that a gunman takes his shot.
int ShotChance(const ActorObj* actor, int dist) {
    if (dist == 0) return 300;
    if (dist == 1) {
        const ActorObj* player = playerActor;
        const bool close = DemoRulesActive()
                               ? actor->stepLeft < 0x4000
                               : std::abs(actor->posX - player->posX) < 0x14000 &&
                                     std::abs(actor->posY - player->posY) < 0x14000;
        if (close) return 300;
    }
    return static_cast<int>(static_cast<unsigned>(frameTics * 16) / static_cast<unsigned>(dist));
}

}  // namespace

int CellDistanceToPlayer(const ActorObj* actor) {
    const int dx = std::abs(static_cast<int>(actor->cellX) - static_cast<int>(playerActor->cellX));
    const int dy = std::abs(static_cast<int>(actor->cellY) - static_cast<int>(playerActor->cellY));
    return dx > dy ? dx : dy;
}

void WatchForPlayer(ActorObj* actor) { SightPlayer(actor); }

void T_Path(ActorObj* actor) {
    if (SightPlayer(actor)) return;
    WalkTheFrame(actor, Doors::demoWalksIn, PickPathHeading, CheckPathTile);
}

void ChaseAndShoot(ActorObj* actor) {
    if (gameProgress.victoryRunning) return;
    bool dodge = false;
    if (ClearLineToPlayer(actor)) {
        actor->outOfSight = 0;
        const int chance = ShotChance(actor, CellDistanceToPlayer(actor));
        if (US_NextRandom() < chance) {
            StartAttack(actor);
            return;
        }
        dodge = true;
    } else {
        actor->outOfSight = 1;
    }
    WalkTheFrame(actor, Doors::demoWalksIn, dodge ? PickDodgeHeading : PickChaseHeading);
}

void RangedChase(ActorObj* actor) {
    const int dist = CellDistanceToPlayer(actor);
    bool dodge = false;
    if (ClearLineToPlayer(actor)) {
        actor->outOfSight = 0;
        if (US_NextRandom() < frameTics * 8 && freeActors) {
            StartAttack(actor);
            return;
        }
        dodge = true;
    } else {
        actor->outOfSight = 1;
    }
    // Close to the player it backs away rather than come on.
    Pick pick = dist <= 3 ? PickFleeHeading : dodge ? PickDodgeHeading : PickChaseHeading;
    WalkTheFrame(actor, Doors::always, pick);
}

void HoundChase(ActorObj* actor) {
    if (actor->heading == HD_None) {
        PickDodgeHeading(actor);
        if (actor->heading == HD_None) return;
    }
    const ActorObj* player = playerActor;
    int32_t move = actor->pace * frameTics;
    while (move != 0) {
        // Within reach once this frame's run is spent: it leaps.
        if (std::abs(player->posX - actor->posX) - move <= tileStep &&
            std::abs(player->posY - actor->posY) - move <= tileStep) {
            SetActorState(actor, &stateTable[ST_HoundLeap1]);
            return;
        }
        if (move < actor->stepLeft) {
            MoveObj(actor, move);
            return;
        }
        SnapToCellCentre(actor);
        const int32_t spent = actor->stepLeft;
        PickDodgeHeading(actor);
        move -= spent;
        if (actor->heading == HD_None) return;
    }
}

void ImpostorChase(ActorObj* actor) {
    if (ClearLineToPlayer(actor)) {
        actor->outOfSight = 0;
        if (US_NextRandom() < frameTics * 2 && freeActors) {
            SetActorState(actor, &stateTable[ST_ImpostorFire1]);
            return;
        }
    } else {
        actor->outOfSight = 1;
    }
    WalkTheFrame(actor, Doors::closedToIt, PickDodgeHeading);
}

void WanderChase(ActorObj* actor) { WalkTheFrame(actor, Doors::closedToIt, PickChaseHeading); }

// ---- the victory runner ----

void EscapeeRun(ActorObj* actor) {
    constexpr int32_t runPace = 2048;
    if (actor->heading == HD_None) {
        PickPathHeading(actor);
        if (actor->heading == HD_None) return;
    }
    int32_t move = runPace * frameTics;
    while (move != 0) {
        if (move < actor->stepLeft) {
            MoveObj(actor, move);
            return;
        }
        SnapToCellCentre(actor);
        const int32_t spent = actor->stepLeft;
        PickPathHeading(actor);
        move -= spent;
        if (--actor->scratch <= 0) {
            SetActorState(actor, &stateTable[ST_EscapeeLeap1]);
            return;
        }
        if (actor->heading == HD_None) return;
    }
}

void EscapeeLeap(ActorObj* actor) { MoveObj(actor, frameTics * 680); }
