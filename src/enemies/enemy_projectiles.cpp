// Things the bosses throw and launch: the aiming angle, the launch of each
// projectile, its flight until it strikes a wall or the player, and the
// smoke that missiles leave behind.
#include <cmath>
#include <cstdlib>

#include "actors/routines.h"
#include "enemies/enemies.h"
#include "level/level_state.h"
#include "platform/trig.h"
#include "actors/actors.h"
#include "text/text.h"
#include "sound/sound_ids.h"
#include "level/level_sound.h"

namespace {

// Radians in one turn. AimAngle uses it both to lift negative angles and to scale to degrees, so
// the two steps must share the same value.
constexpr double fullTurn = 6.283185314;

// Launch and flight both find their row by kind. A kind handed to LaunchProjectile must have a
// row, because its fields are read straight away.
struct Projectile {
    ActorKind kind;
    StateId flight;
    // Distance per tic, with 0x10000 to a tile: 8192 is an eighth of a tile, so a missile crosses
    // one tile in 8 tics.
    int32_t pace;
    int launchSound;
    StateId blast;  // ST_Null: it vanishes on a wall
    int damageBase;
};

// clang-format off
constexpr Projectile projectiles[] = {
    {AK_Missile,       ST_MissileFly,       8192, soundMissileLaunch,      ST_Blast1,       30},
    {AK_HeavyMissile,  ST_HeavyMissileFly,  8192, soundHeavyMissileLaunch, ST_HeavyBlast1,  30},
    {AK_Bolt,          ST_BoltFly1,         8192, soundBoltLaunch,         ST_Null,         30},
    {AK_Vial,          ST_VialFly1,         8192, soundVialThrow,          ST_Null,         20},
    {AK_Flame,         ST_FlameFly1,        4608, soundFlameLaunch,        ST_Null,          0},
};
// clang-format on

const Projectile* ProjectileOf(ActorKind kind) {
    for (const Projectile& p : projectiles)
        if (p.kind == kind) return &p;
    return nullptr;
}

// A wall, a door panel or a blocking static; outside the map counts as solid.
bool CellIsSolid(int x, int y) {
    if (x < 0 || x >= mapSide || y < 0 || y >= mapSide) return true;
    const uintptr_t cell = occupantGrid[x][y];
    // A cell that holds an actor is not solid, so projectiles fly through other enemies.
    return cell != 0 && !ActorInCell(cell);
}

// Offset along an angle: (distance x sine + rounding) >> 16, in 64 bits.
int32_t Along(int32_t distance, int32_t sine) {
    // The product needs 64 bits: a step of 32768 times a sine of 0x10000 is already 2^31, one past
    // the int32_t range. Adding 0x8000 rounds to the nearest unit.
    return static_cast<int32_t>((static_cast<int64_t>(distance) * sine + 0x8000) >> 16);
}

int16_t WrapAngle(int angle) {
    // The remainder keeps the sign of the angle, so -4 stays -4 here and becomes 356 below, while
    // 360 becomes 0.
    angle %= 360;
    return static_cast<int16_t>(angle < 0 ? angle + 360 : angle);
}

}  // namespace

int16_t AimAngle(Fixed16 fromX, Fixed16 fromY, Fixed16 toX, Fixed16 toY) {
    // Taken as from minus to because y grows south: a target due north gives a positive dy and 90
    // degrees, one due south gives -90, lifted to 270.
    const float dy = static_cast<float>(fromY - toY);
    const float dx = static_cast<float>(toX - fromX);
    float a = std::atan2(dy, dx);
    if (a < 0) a = static_cast<float>(static_cast<double>(a) + fullTurn);
    // Rounding can land a hair past the full turn; that is east again.
    return WrapAngle(static_cast<int>(static_cast<double>(a) / fullTurn * 360.0));
}

int16_t AimAtPlayer(const ActorObj* shooter) {
    return AimAngle(shooter->posX, shooter->posY, playerActor->posX, playerActor->posY);
}

ActorObj* LaunchProjectile(const ActorObj* shooter, ActorKind kind, int16_t facing) {
    const Projectile* p = ProjectileOf(kind);
    ActorObj* shot = GetNewActor();
    shot->curState = &stateTable[p->flight];
    shot->ticsLeft = 1;
    shot->kind = kind;
    shot->cellX = shooter->cellX;
    shot->cellY = shooter->cellY;
    shot->areaId = shooter->areaId;
    shot->posX = shooter->posX;
    shot->posY = shooter->posY;
    // Flight steers by facing in degrees, so the eight-way heading stays unused.
    shot->heading = HD_None;
    shot->facing = facing;
    shot->pace = p->pace;
    shot->actorFlags = AF_NeverOccupy;
    shot->alwaysActive = 1;
    Level_PlaySoundAt(p->launchSound, shot->posX, shot->posY);
    return shot;
}

void LaunchMissile(ActorObj* actor) { LaunchProjectile(actor, AK_Missile, AimAtPlayer(actor)); }

void LaunchAimedMissile(ActorObj* actor) {
    int16_t facing = AimAtPlayer(actor);
    ActorKind kind = AK_Missile;
    if (actor->kind == AK_Colonel) {
        // The Colonel fires too, and spreads his pair of missiles.
        FireAtPlayer(actor);
        // Both shots run this same function, and the current state tells them apart: one goes 4
        // degrees clockwise, the other 4 counter-clockwise. An aim of 2 gives 358 and 6.
        const bool first = actor->curState == &stateTable[ST_ColonelShoot2];
        facing = WrapAngle(facing + (first ? -4 : 4));
        kind = AK_HeavyMissile;
    } else if (actor->kind == AK_Sovereign) {
        kind = AK_Bolt;
    }
    LaunchProjectile(actor, kind, facing);
}

void ThrowVial(ActorObj* actor) { LaunchProjectile(actor, AK_Vial, AimAtPlayer(actor)); }

void ImpostorFlame(ActorObj* actor) {
    // This has to come before the launch, which takes a new actor. With none free the Impostor
    // gives up the attack and goes back to the chase.
    if (!freeActors) {
        SetActorState(actor, &stateTable[ST_ImpostorChase1]);
        return;
    }
    LaunchProjectile(actor, AK_Flame, AimAtPlayer(actor));
}

void ProjectileFlight(ActorObj* actor) {
    const Projectile* p = ProjectileOf(actor->kind);
    const int32_t step = actor->pace * frameTics;
    const int facing = WrapAngle(actor->facing);
    // The cosine is read as the sine 90 degrees on, so with facing up to 359 the table must reach
    // index 449.
    int32_t dx = Along(step, trigSine[facing + 90]);
    int32_t dy = -Along(step, trigSine[facing]);
    if (dx > 0x10000) dx = 0x10000;
    if (dy > 0x10000) dy = 0x10000;
    actor->posX += dx;
    actor->posY += dy;

    // Tests each cell under a box an eighth of a tile to either side. At posX 0x51000 the edges
    // are 0x4F000 and 0x53000, so columns 4 and 5 are both looked at. Walls come before the
    // player: a shot touching both in one step does no damage.
    for (int x = (actor->posX - 0x2000) >> 16; x <= (actor->posX + 0x2000) >> 16; ++x)
        for (int y = (actor->posY - 0x2000) >> 16; y <= (actor->posY + 0x2000) >> 16; ++y) {
            if (!CellIsSolid(x, y)) continue;
            if (p && p->blast != ST_Null) {
                Level_PlaySoundAt(soundMissileBlast, actor->posX, actor->posY);
                SetActorState(actor, &stateTable[p->blast]);
            } else {
                actor->curState = nullptr;
            }
            return;
        }

    const ActorObj* player = playerActor;
    // Each axis is tested alone, just under three quarters of a tile, so the hit area is a square
    // and its corners reach slightly over one tile.
    if (std::abs(actor->posX - player->posX) <= 0xBFFF && std::abs(actor->posY - player->posY) <= 0xBFFF) {
        const int base = p ? p->damageBase : 0;
        HurtPlayer((US_NextRandom() >> 3) + base, actor);
        actor->curState = nullptr;
        return;
    }
    // Reached only while the shot flies on. EmitPuff copies this cell for the smoke.
    actor->cellX = static_cast<uint16_t>(actor->posX >> 16);
    actor->cellY = static_cast<uint16_t>(actor->posY >> 16);
}

void EmitPuff(ActorObj* actor) {
    ActorObj* puff = GetNewActor();
    puff->curState = &stateTable[actor->kind == AK_HeavyMissile ? ST_HeavyPuff1 : ST_Puff1];
    puff->ticsLeft = 6;
    puff->cellX = actor->cellX;
    puff->cellY = actor->cellY;
    puff->areaId = actor->areaId;
    puff->posX = actor->posX;
    puff->posY = actor->posY;
    puff->kind = AK_Corpse;
    puff->alwaysActive = 1;
    puff->actorFlags = AF_NeverOccupy;
}
