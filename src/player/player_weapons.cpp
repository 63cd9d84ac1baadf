// The four weapons: their attack steps, and what a shot and a stab hit.
#include <cstdlib>

#include "doors/doors.h"
#include "player/player.h"
#include "sound/sound_ids.h"
#include "text/text.h"
#include "level/view_state.h"
#include "level/level_sound.h"

// Each weapon: wind-up, the strike, the follow-through (where the automatic
// guns go round again while the button is held) and the end.
const std::array<std::array<AttackStep, attackSteps>, weaponCount> attackTable = {{
    {{{6, AC_None, 1}, {6, AC_Stab, 2}, {6, AC_None, 3}, {6, AC_End, 4}}},
    {{{6, AC_None, 1}, {6, AC_Fire, 2}, {6, AC_None, 3}, {6, AC_End, 4}}},
    {{{6, AC_None, 1}, {6, AC_Fire, 2}, {6, AC_RepeatIfHeld, 3}, {6, AC_End, 4}}},
    {{{6, AC_None, 1}, {6, AC_Fire, 2}, {6, AC_RepeatAndFire, 3}, {6, AC_End, 4}}},
}};

namespace {

// The blade reaches this far along the view.
constexpr Fixed16 bladeReach = 0x18000;

int GunSoundOf(int weapon) {
    switch (weapon) {
        case WPN_Handgun: return soundHandgunShot;
        case WPN_AutoGun: return soundAutoGunShot;
        default: return soundGatlingShot;
    }
}

// The nearest shootable actor drawn this frame close enough to the middle
// of the view to be aimed at; null when there is none.
ActorObj* NearestInSights() {
    ActorObj* target = nullptr;
    for (ActorObj* a = playerActor->nextActor; a; a = a->nextActor) {
        if ((a->actorFlags & (AF_Shootable | AF_OnScreen)) != (AF_Shootable | AF_OnScreen))
            continue;
        if (std::abs(a->screenX - viewCentreColumn) >= aimSpread) continue;
        if (!target || a->viewDepth < target->viewDepth) target = a;
    }
    return target;
}

int CellDistance(const ActorObj* a) {
    const int dx = std::abs(a->cellX - playerActor->cellX);
    const int dy = std::abs(a->cellY - playerActor->cellY);
    return dx > dy ? dx : dy;
}

}  // namespace

void FireGun() {
    Level_PlaySound(GunSoundOf(gameProgress.weaponInHand));
    playerMadeNoise = 1;

    ActorObj* target = NearestInSights();
    if (!target || !ClearLineToPlayer(target)) return;

    const int dist = CellDistance(target);
    int damage;
    if (dist < 2) {
        damage = US_NextRandom() / 4;
    } else if (dist < 4) {
        damage = US_NextRandom() / 6;
    } else {
        if (US_NextRandom() / 12 < dist) return;  // missed at long range
        damage = US_NextRandom() / 6;
    }
    HurtActor(target, damage);
}

void StabKnife() {
    Level_PlaySound(soundStab);
    ActorObj* target = NearestInSights();
    if (target && target->viewDepth <= bladeReach) HurtActor(target, US_NextRandom() >> 4);
}
