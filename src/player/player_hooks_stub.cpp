// Placeholders for the parts of the player that the enemies call, until the
// player's own routines exist: the thrust sum stays 0, points go straight
// onto the score (no extra lives yet), and damage is taken without the
// flash, the face or god mode.
#include "hm_game/level_state.h"
#include "player/player.h"

int32_t thrustTotal = 0;

void AddScore(int points) { gameProgress.score += points; }

void HurtPlayer(int damage, ActorObj* attacker) {
    recentHurter = attacker;
    if (gameProgress.victoryRunning) return;
    if (gameProgress.difficulty == 0) damage >>= 2;
    gameProgress.health = static_cast<int16_t>(gameProgress.health - damage);
    if (gameProgress.health <= 0) {
        gameProgress.health = 0;
        playOutcome = 2;
        killerActor = attacker;
    }
}
