// The player's two per-frame routines: walking about (weapon choice, use,
// the start of an attack) and attacking (the weapon's steps run down while
// he keeps moving).
#include "actors/routines.h"
#include "enemies/state_table.h"
#include "level/level_state.h"
#include "player/player.h"
#include "level/frame_state.h"

namespace {

// True only for a button that is down and not yet marked as held, so a handler that sets
// buttonsHeld uses up the press.
bool NewlyPressed(ButtonId button) { return buttonsDown[button] && !buttonsHeld[button]; }

void TakeWeapon(int weapon) {
    // Setting both keeps EndAttack from seeing a leftover choice and switching weapons again.
    gameProgress.weaponInHand = gameProgress.selectedWeapon = weapon;
    StatusWeapon();
}

// The weapon keys work only while there is ammunition to fire.
void ChooseWeapon() {
    GameProgress& g = gameProgress;
    if (g.ammo <= 0) return;
    const int best = g.strongestWeapon;
    if (NewlyPressed(BTN_WeaponNext)) {
        const int next = g.weaponInHand + 1;
        // Stepping past the strongest weapon goes round to the blade: with the auto gun as best, 2
        // is followed by 0. Stepping back from the blade goes to the best weapon.
        TakeWeapon(next > best || next < 0 ? WPN_Blade : next);
    } else if (NewlyPressed(BTN_WeaponPrev)) {
        const int previous = g.weaponInHand - 1;
        TakeWeapon(previous < 0 || previous > best ? best : previous);
    } else {
        // The lowest-numbered key wins if several are down, and keys for weapons beyond the
        // strongest are not looked at.
        for (int n = 0; n <= best && n < weaponCount; ++n)
            if (buttonsDown[BTN_Weapon1 + n]) {
                TakeWeapon(n);
                break;
            }
    }
}

void SettleFineAndCell(ActorObj* player) {
    // The fine position keeps 8 fraction bits, so one unit is 1/256 of a tile.
    playerFineX = player->posX >> 8;
    playerFineY = player->posY >> 8;
    player->cellX = static_cast<uint16_t>(player->posX >> 16);
    player->cellY = static_cast<uint16_t>(player->posY >> 16);
}

void StartAttack(ActorObj* player) {
    GameProgress& g = gameProgress;
    // Without this mark PlayerAttackTick would take the same press for a new one and clear
    // buttonsDown, and the automatic guns would stop repeating.
    buttonsHeld[BTN_Fire] = 1;
    player->curState = &stateTable[ST_PlayerAttack];
    // A weapon number out of range borrows the blade's first step; PlayerAttackTick then ends the
    // attack when that step runs out.
    const int weapon = g.weaponInHand >= 0 && g.weaponInHand < weaponCount ? g.weaponInHand : 0;
    g.attackPhase = 0;
    g.attackTimer = attackTable[static_cast<size_t>(weapon)][0].tics;
    g.weaponPose = attackTable[static_cast<size_t>(weapon)][0].frame;
}

// Back to walking; an empty gun gives way to the blade, and a weapon chosen
// meanwhile is taken up.
void EndAttack(ActorObj* player) {
    GameProgress& g = gameProgress;
    player->curState = &stateTable[ST_PlayerIdle];
    // Only the weapon in hand changes; selectedWeapon keeps the gun so that AddAmmo can bring it
    // back.
    if (g.ammo <= 0) {
        g.weaponInHand = WPN_Blade;
        StatusWeapon();
    } else if (g.selectedWeapon != g.weaponInHand) {
        g.weaponInHand = g.selectedWeapon;
        StatusWeapon();
    }
    g.attackPhase = 0;
    g.weaponPose = 0;
}

// Callers check that ammunition is left, so the count does not go below zero here.
void ShootOnce() {
    FireGun();
    --gameProgress.ammo;
    StatusAmmo();
}

}  // namespace

void PlayerTick(ActorObj* player) {
    if (gameProgress.victoryRunning) {
        VictoryTurn();
        return;
    }
    UpdatePlayerFace();
    ChooseWeapon();
    if (buttonsDown[BTN_Interact]) UsePlayerCommand();
    // The attack's steps begin with the next call, made through the new state; this frame still
    // steers and settles as usual.
    if (NewlyPressed(BTN_Fire)) StartAttack(player);
    SteerPlayer();
    // Steering can carry the player onto the exit spot, where SettleInCell starts the victory
    // sequence.
    if (gameProgress.victoryRunning) return;
    SettleFineAndCell(player);
}

void PlayerAttackTick(ActorObj* player) {
    GameProgress& g = gameProgress;
    UpdatePlayerFace();
    if (g.victoryRunning) {
        VictoryTurn();
        return;
    }
    // Presses made during an attack are not remembered for later.
    if (NewlyPressed(BTN_Fire)) buttonsDown[BTN_Fire] = 0;
    if (NewlyPressed(BTN_Interact)) buttonsDown[BTN_Interact] = 0;

    SteerPlayer();
    if (g.victoryRunning) return;
    SettleFineAndCell(player);

    g.attackTimer = static_cast<int16_t>(g.attackTimer - frameTics);
    // A long frame can finish several steps, so the loop runs until the timer is positive again.
    while (g.attackTimer <= 0) {
        // A record restored with a weapon or step out of range just ends.
        if (g.weaponInHand < 0 || g.weaponInHand >= weaponCount || g.attackPhase < 0 ||
            g.attackPhase >= attackSteps) {
            EndAttack(player);
            return;
        }
        const auto& steps = attackTable[static_cast<size_t>(g.weaponInHand)];
        const AttackStep step = steps[static_cast<size_t>(g.attackPhase)];
        switch (step.code) {
            case AC_End:
                EndAttack(player);
                return;
            case AC_RepeatAndFire:
                if (g.ammo <= 0) break;
                // Going back two and then forward one below returns from step 2 to step 1, the
                // firing step. The gatling gun therefore fires at the end of both steps, every 6
                // tics while held. If the button is up, this last shot is still fired and the
                // attack moves on to its end.
                if (buttonsDown[BTN_Fire]) g.attackPhase = static_cast<int16_t>(g.attackPhase - 2);
                ShootOnce();
                break;
            case AC_Fire:
                // Skipping one extra step takes an empty gun from step 1 straight to step 3, past
                // the repeat step.
                if (g.ammo <= 0)
                    ++g.attackPhase;  // the empty gun skips its shot
                else
                    ShootOnce();
                break;
            case AC_Stab:
                StabKnife();
                break;
            case AC_RepeatIfHeld:
                // The same step back as above but without a shot, so the auto gun fires every 12
                // tics, half as often as the gatling gun.
                if (g.ammo > 0 && buttonsDown[BTN_Fire])
                    g.attackPhase = static_cast<int16_t>(g.attackPhase - 2);
                break;
            default:
                break;
        }
        // Adding instead of assigning carries the overshoot on: a timer of 2 less 5 tics is -3,
        // and 6 more leaves 3. Attack speed thus does not depend on frame length.
        g.attackTimer = static_cast<int16_t>(g.attackTimer + step.tics);
        ++g.attackPhase;
        // A step number outside the table leaves the pose alone; the range check at the top of the
        // loop ends the attack once the timer runs out.
        if (g.attackPhase >= 0 && g.attackPhase < attackSteps)
            g.weaponPose = steps[static_cast<size_t>(g.attackPhase)].frame;
    }
}
