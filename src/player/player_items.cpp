// What the player picks up, and the score, lives, ammunition, health,
// weapons and keys that pick-ups, kills and the level tally give him.
#include <algorithm>
#include <cstdint>

#include "doors/doors.h"
#include "level/level_state.h"
#include "player/player.h"
#include "level/frame_state.h"
#include "sound/sound_ids.h"
#include "level/view_state.h"
#include "level/level_sound.h"

namespace {

constexpr int grinFrames = 38;
constexpr int outcomeCompleted = 1;

// One pick-up kind: the sound it makes when taken, or -1 for none.
int PickUpSound(ItemKind kind) {
    // Kinds without a sound fall to -1, which CollectItem checks before it plays anything.
    switch (kind) {
        case IK_Scraps: return soundScrapsPickUp;
        case IK_Snack: return soundFoodPickUp;
        case IK_Medkit: return soundMedkitPickUp;
        case IK_Key1:
        case IK_Key2:
        case IK_Key3:
        case IK_Key4: return soundKeyPickUp;
        case IK_Treasure100: return soundCupPickUp;
        case IK_Treasure500: return soundChalicePickUp;
        case IK_Treasure1000: return soundCasketPickUp;
        case IK_Treasure5000: return soundCrownPickUp;
        case IK_AmmoClip:
        case IK_SmallClip: return soundClipPickUp;
        case IK_AutoGun: return soundAutoGunPickUp;
        case IK_GatlingGun: return soundGatlingPickUp;
        case IK_Meal: return soundFoodPickUp;
        case IK_LifeBonus: return soundExtraLife;
        case IK_AmmoCrate: return soundAmmoCratePickUp;
        default: return -1;
    }
}

// Whether the player can take the item now; what he cannot use stays lying.
bool CanTake(ItemKind kind) {
    const GameProgress& g = gameProgress;
    switch (kind) {
        // Scraps are for a nearly dead player only: at health 10 they can be taken, at 11 they
        // stay on the floor. Food and medkits need only health below the maximum.
        case IK_Scraps: return g.health <= 10;
        case IK_Snack:
        case IK_Medkit:
        case IK_Meal: return g.health < maxHealth;
        case IK_AmmoClip:
        case IK_SmallClip:
        case IK_AmmoCrate: return g.ammo < maxAmmo;
        case IK_Decor:
        case IK_Block: return false;
        // Keys, treasure, weapons and the other remaining kinds can be taken even when they add
        // nothing new. The comparison rejects item codes past the end of the known kinds.
        default: return static_cast<int>(kind) < itemKindCount;
    }
}

// Scores the treasure and counts it towards the level's treasure found. The life bonus raises that
// count itself because it brings no points.
void TakeTreasure(int points) {
    AddScore(points);
    ++gameProgress.treasureFound;
}

void TakeEffect(ItemKind kind) {
    GameProgress& g = gameProgress;
    switch (kind) {
        case IK_Scraps: AddHealth(1); break;
        case IK_Snack: AddHealth(4); break;
        case IK_Medkit: AddHealth(25); break;
        case IK_Key1:
        case IK_Key2:
        case IK_Key3:
        // The subtraction turns the kind into a key number from 0 to 3, so the four key kinds must
        // keep consecutive values.
        case IK_Key4: AddKey(kind - IK_Key1); break;
        case IK_Treasure100: TakeTreasure(100); break;
        case IK_Treasure500: TakeTreasure(500); break;
        case IK_Treasure1000: TakeTreasure(1000); break;
        case IK_Treasure5000: TakeTreasure(5000); break;
        case IK_AmmoClip: AddAmmo(8); break;
        case IK_SmallClip: AddAmmo(4); break;
        case IK_AutoGun: AddWeapon(WPN_AutoGun); break;
        case IK_GatlingGun:
            grinTics = grinFrames;
            AddWeapon(WPN_GatlingGun);
            if (viewSizeStep != 21) StatusFace(picFaceGrin);
            // Restarting the face timer gives the grin its time before UpdatePlayerFace looks at
            // it again.
            faceTics = 0;
            break;
        case IK_Meal: AddHealth(10); break;
        case IK_LifeBonus:
            // The cap in AddHealth makes this a full recovery: health 1 plus 99 is exactly 100,
            // and anything higher is cut to 100.
            AddHealth(99);
            AddAmmo(25);
            AddLife();
            ++g.treasureFound;
            break;
        case IK_AmmoCrate: AddAmmo(25); break;
        case IK_ExitRelic:
            // The second game's relic carries the player into the next level
            // where he stands.
            carryOverPending = true;
            // Position and facing are saved together with the pending flag, before the outcome
            // marks the level as completed.
            carryOverX = playerActor->posX;
            carryOverY = playerActor->posY;
            carryOverAngle = playerActor->facing;
            playOutcome = outcomeCompleted;
            break;
        default: break;
    }
}

}  // namespace

void CollectItem(StaticObj* item) {
    // A sprite of -1 marks a static that is already free, so touching a collected item again does
    // nothing.
    if (!item || item->sprite == -1) return;
    const auto kind = static_cast<ItemKind>(item->itemKind);
    if (!CanTake(kind)) return;
    const int sound = PickUpSound(kind);
    if (sound >= 0) Level_PlaySound(sound);
    TakeEffect(kind);
    FlashBonus();
    // Freed last, and only after CanTake agreed, so a refused item stays where it is and can be
    // taken later.
    item->sprite = -1;
}

void AddScore(int points) {
    GameProgress& g = gameProgress;
    // A restored record may hold any values; the sums stay in range.
    const int64_t score = int64_t{g.score} + points;
    g.score = static_cast<int32_t>(std::clamp<int64_t>(score, INT32_MIN, INT32_MAX));
    // A large award can pass several thresholds, and each one gives a life. With the next life at
    // 40000, a score going from 39900 to 44900 gives one life and moves the threshold to 80000.
    // The second condition stops the loop before the threshold itself could overflow.
    while (g.score >= g.extraLifeScore && g.extraLifeScore <= INT32_MAX - extraLifePoints) {
        g.extraLifeScore += extraLifePoints;
        AddLife();
    }
    StatusScore();
}

// At the limit of nine lives the count stays put, but the sound still plays.
void AddLife() {
    if (gameProgress.lives < maxLives) ++gameProgress.lives;
    StatusLives();
    Level_PlaySound(soundExtraLife);
}

void AddAmmo(int rounds) {
    GameProgress& g = gameProgress;
    // An empty gun put away for the blade comes back out.
    if (g.ammo <= 0 && g.attackPhase == 0) {
        g.weaponInHand = g.selectedWeapon;
        StatusWeapon();
    }
    const int ammo = g.ammo + rounds;
    // Rounds over the limit are lost: 95 plus 8 is stored as 99.
    g.ammo = static_cast<int16_t>(ammo > maxAmmo ? maxAmmo : ammo);
    StatusAmmo();
}

void AddHealth(int points) {
    GameProgress& g = gameProgress;
    const int health = g.health + points;
    // Only the upper end is capped here: 90 plus 25 becomes 100.
    g.health = static_cast<int16_t>(health > maxHealth ? maxHealth : health);
    StatusHealth();
    DrawFaceStatus();
}

void AddWeapon(int weapon) {
    GameProgress& g = gameProgress;
    // The rounds come first because AddAmmo may bring the old selected weapon back into the hand;
    // a stronger new weapon then replaces it. A weapon no better than the strongest one owned
    // gives just its six rounds.
    AddAmmo(6);
    if (weapon > g.strongestWeapon) g.strongestWeapon = g.weaponInHand = g.selectedWeapon = weapon;
    StatusWeapon();
}

void AddKey(int key) {
    if (key < 0 || key > 3) return;
    // Each key is one bit, so key 2 sets the value 4 and a second copy of the same key changes
    // nothing.
    gameProgress.keys = static_cast<int16_t>(gameProgress.keys | (1 << key));
    StatusKeys();
}
