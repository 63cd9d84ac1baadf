// The enemies' attacks on the player: gunfire with a hit chance that falls
// with distance, the Brawler's blows, the hound's bite, and the Sovereign's
// count of bolts; with the few sounds that go with them.
#include <cstdlib>

#include "actors/routines.h"
#include "doors/doors.h"
#include "enemies/enemies.h"
#include "actors/actors.h"
#include "text/text.h"
#include "sound/sound_ids.h"
#include "level/level_sound.h"

namespace {

constexpr int32_t runningThrust = 6000;

int ShotSoundOf(ActorKind kind) {
    switch (kind) {
        case AK_Trooper: return soundTrooperShot;
        case AK_GatlingChief:
        case AK_Juggernaut:
        case AK_Tyrant: return soundHeavyShot;
        case AK_Quartermaster: return soundMissileLaunch;
        default: return soundEnemyShot;
    }
}

}  // namespace

void FireAtPlayer(ActorObj* actor) {
    // Out of earshot and out of sight: the shot does not happen.
    if (!AreaIsLive(actor->areaId)) return;
    if (ClearLineToPlayer(actor)) {
        int dist = CellDistanceToPlayer(actor);
        // The rapid-fire guns are more accurate at range.
        if (actor->kind == AK_Trooper || actor->kind == AK_GatlingChief) dist = dist * 2 / 3;
        const int base = thrustTotal < runningThrust ? 256 : 160;
        const int chance = base - dist * ((actor->actorFlags & AF_OnScreen) ? 16 : 8);
        if (US_NextRandom() < chance) {
            const uint8_t r = US_NextRandom();
            const int damage = dist < 2 ? r >> 2 : dist < 4 ? r >> 3 : r >> 4;
            HurtPlayer(damage, actor);
        }
    }
    Level_PlaySoundAt(ShotSoundOf(actor->kind), actor->posX, actor->posY);
}

void FireAndStrike(ActorObj* actor) {
    FireAtPlayer(actor);
    if (CellDistanceToPlayer(actor) <= 1) HurtPlayer(10, actor);
}

void HoundBite(ActorObj* actor) {
    Level_PlaySoundAt(soundHoundBite, actor->posX, actor->posY);
    const ActorObj* player = playerActor;
    if (std::abs(player->posX - actor->posX) <= 0x20000 &&
        std::abs(player->posY - actor->posY) <= 0x20000 && US_NextRandom() < 180)
        HurtPlayer(US_NextRandom() >> 4, actor);
}

void ClankSound(ActorObj* actor) {
    if (AreaIsLive(actor->areaId)) Level_PlaySoundAt(soundJuggernautClank, actor->posX, actor->posY);
}

void DeathSting(ActorObj*) { Level_PlaySound(soundScrapsPickUp); }

void SovereignBreath(ActorObj*) { Level_PlaySound(soundSovereignBreath); }

void SovereignReset(ActorObj* actor) { actor->scratch = 0; }

void SovereignCount(ActorObj* actor) {
    const int16_t before = actor->scratch;
    actor->scratch = static_cast<int16_t>(before + 1);
    if (before == 2) {
        // Three bolts: it has to catch its breath.
        SetActorState(actor, &stateTable[ST_SovereignTired1]);
    } else if (US_NextRandom() & 1) {
        SetActorState(actor, &stateTable[ST_SovereignChase1]);
    }
}
