// Placeholder play screen and death sequence: nothing is drawn, but a death
// takes its life and resets the player as the sequence ends.
#include "doors/doors.h"
#include "hm_game/hm_game.h"
#include "view3d/frame.h"

bool dissolveInPending = false;

void DrawPlayScreenAll() {}

void PlayDeathTurn() {
    GameProgress& g = gameProgress;
    --g.lives;
    if (g.lives < 0) return;
    g.health = 100;
    g.ammo = 8;
    g.keys = 0;
    g.strongestWeapon = g.weaponInHand = g.selectedWeapon = 1;
    g.attackPhase = g.attackTimer = g.weaponPose = 0;
    pushTics = 0;
    pushOffset = 0;
}
