// Damage taken by the player: the difficulty's mercy, god mode, death, the
// red flash and the face that shows it.
#include "level/level_state.h"
#include "player/player.h"
#include "level/frame_state.h"
#include "variants/variants.h"

PlayerHurters playerHurters;

void ResetPlayerHurters() { playerHurters = PlayerHurters{}; }

namespace {

constexpr int outcomeDied = 2;
// Above this the second game shows the face of a heavy hit.
constexpr int heavyHit = 30;

}  // namespace

void HurtPlayer(int damage, ActorObj* attacker) {
    GameProgress& g = gameProgress;
    recentHurter = attacker;
    if (g.victoryRunning) return;
    if (g.difficulty == 0) damage >>= 2;

    if (!godMode) {
        const int health = g.health - damage;
        g.health = static_cast<int16_t>(health > 0 ? health : 0);
        if (health <= 0) {
            playOutcome = outcomeDied;
            killerActor = attacker;
        }
    }
    if (godMode != 2) FlashDamage(damage);
    StatusHealth();
    DrawFaceStatus();

    if (CurrentVariant().isSecondGame && damage > heavyHit && g.health > 0 && !godMode &&
        !StatusBarHidden()) {
        StatusFace(picFaceHeavyHit);
        faceTics = 0;
    }
}
