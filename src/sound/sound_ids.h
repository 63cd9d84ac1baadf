// Logical sound numbers named by the engine and by the free-data generator,
// so that both mean the same sound by the same name. The edition's layout
// table turns a logical number into the number its files use. Each number
// has exactly one name; where the game plays one sound for two purposes the
// comment says so.
#pragma once

#include <cstddef>
#include <iterator>

// ---- The player and the world ---------------------------------------------
// Walking into a wall; also the menus' step of the view size and the blink of
// the binding cursor.
inline constexpr int soundWallBump = 0;
// A locked door, a wall that will not move, an episode that is not there.
inline constexpr int soundNoWay = 7;
inline constexpr int soundPlayerDeath = 10;
inline constexpr int soundDoorOpening = 19;
inline constexpr int soundDoorClosing = 20;
inline constexpr int soundNothingToUse = 21;
inline constexpr int soundPushWall = 47;
inline constexpr int soundLiftSwitch = 41;
// The second game's passage to the carry-over level.
inline constexpr int soundCarryOver = 81;
// Registered with a digitized version in every edition, never requested by
// the game itself.
inline constexpr int soundSpareThud = 17;

// ---- The player's weapons -------------------------------------------------
inline constexpr int soundStab = 24;
inline constexpr int soundHandgunShot = 25;
inline constexpr int soundAutoGunShot = 27;
inline constexpr int soundGatlingShot = 12;

// ---- Pick-ups -------------------------------------------------------------
inline constexpr int soundKeyPickUp = 13;
inline constexpr int soundAutoGunPickUp = 31;
inline constexpr int soundClipPickUp = 32;
// Snacks and meals.
inline constexpr int soundFoodPickUp = 34;
inline constexpr int soundMedkitPickUp = 35;
inline constexpr int soundCupPickUp = 36;
inline constexpr int soundChalicePickUp = 37;
inline constexpr int soundCasketPickUp = 38;
inline constexpr int soundGatlingPickUp = 39;  // the face grins while it plays
// An extra life; also the close of the second game's demo.
inline constexpr int soundExtraLife = 45;
inline constexpr int soundCrownPickUp = 46;
// Scraps eaten when nearly dead; also the Sovereign's dying sting.
inline constexpr int soundScrapsPickUp = 62;
inline constexpr int soundAmmoCratePickUp = 93;

// ---- Menus ----------------------------------------------------------------
inline constexpr int soundMenuMove = 5;
inline constexpr int soundMenuStep = 6;  // the half step of the cursor
inline constexpr int soundMenuBind = 29;
inline constexpr int soundMenuConfirm = 33;
inline constexpr int soundMenuBack = 40;

// ---- The level tally ------------------------------------------------------
inline constexpr int soundTallyTick = 43;
// A count finished; also god mode switched on.
inline constexpr int soundTallyDone = 44;
// A ratio of none; also god mode switched off.
inline constexpr int soundTallyNone = 48;
inline constexpr int soundTallyPerfect = 49;

// ---- Enemies: alerted ------------------------------------------------------
inline constexpr int soundWraithWail = 3;
inline constexpr int soundRiflemanAlert = 22;
inline constexpr int soundHoundBark = 42;
inline constexpr int soundTrooperAlert = 52;
// The Juggernaut, and the Tyrant after him.
inline constexpr int soundJuggernautAlert = 54;
inline constexpr int soundGatlingChiefAlert = 56;
inline constexpr int soundImpostorAlert = 64;
inline constexpr int soundAlchemistAlert = 66;
inline constexpr int soundLieutenantAlert = 68;
inline constexpr int soundJailerAlert = 72;
inline constexpr int soundGrenadierAlert = 74;
inline constexpr int soundColonelAlert = 77;
inline constexpr int soundSovereignAlert = 94;
inline constexpr int soundBombardierAlert = 96;
inline constexpr int soundQuartermasterAlert = 97;
inline constexpr int soundWardenAlert = 98;

// ---- Enemies: death cries -------------------------------------------------
// The rifleman's eight cries, in the order the random pick indexes them (the
// shareware edition uses the first two only).
inline constexpr int soundRiflemanDeath1 = 30;
inline constexpr int soundRiflemanDeath2 = 23;
inline constexpr int soundRiflemanDeath3 = 26;
inline constexpr int soundRiflemanDeath4 = 87;
inline constexpr int soundRiflemanDeath5 = 88;
inline constexpr int soundRiflemanDeath6 = 90;
inline constexpr int soundRiflemanDeath7 = 91;
inline constexpr int soundRiflemanDeath8 = 92;
// Now and then any soldier's cry on a few levels.
inline constexpr int soundRareDeath = 89;
inline constexpr int soundHoundDeath = 11;
inline constexpr int soundGatlingChiefDeath = 51;
inline constexpr int soundAbominationDeath = 53;
inline constexpr int soundTyrantDeath = 55;
inline constexpr int soundTrooperDeath = 57;
inline constexpr int soundJuggernautDeath = 58;
inline constexpr int soundAlchemistDeath = 65;
inline constexpr int soundImpostorDeath = 67;
inline constexpr int soundLieutenantDeath = 69;
inline constexpr int soundJailerDeath = 73;
inline constexpr int soundGrenadierDeath = 75;
inline constexpr int soundBrawlerDeath = 76;
inline constexpr int soundColonelDeath = 78;
inline constexpr int soundSovereignDeath = 79;
inline constexpr int soundBombardierDeath = 95;
inline constexpr int soundWardenDeath = 99;
inline constexpr int soundQuartermasterDeath = 100;

// ---- Enemies: attacks and other noises ------------------------------------
inline constexpr int soundEnemyShot = 59;
// The gatling chief, the Juggernaut and the Tyrant.
inline constexpr int soundHeavyShot = 60;
inline constexpr int soundTrooperShot = 61;
inline constexpr int soundHoundBite = 70;
inline constexpr int soundVialThrow = 9;
inline constexpr int soundBoltLaunch = 71;
inline constexpr int soundHeavyMissileLaunch = 80;
inline constexpr int soundFlameLaunch = 83;
// A missile leaving; also the Quartermaster's shot.
inline constexpr int soundMissileLaunch = 101;
inline constexpr int soundMissileBlast = 102;
inline constexpr int soundSovereignBreath = 82;
inline constexpr int soundJuggernautClank = 84;
// The victory runner's shout as he leaps.
inline constexpr int soundEscapeeShout = 86;

// Every name above, so that a build fails when two names mean one sound.
inline constexpr int namedSounds[] = {
    soundWallBump, soundNoWay, soundPlayerDeath, soundDoorOpening, soundDoorClosing,
    soundNothingToUse, soundPushWall, soundLiftSwitch, soundCarryOver, soundSpareThud,
    soundStab, soundHandgunShot, soundAutoGunShot, soundGatlingShot, soundKeyPickUp,
    soundAutoGunPickUp, soundClipPickUp, soundFoodPickUp, soundMedkitPickUp, soundCupPickUp,
    soundChalicePickUp, soundCasketPickUp, soundGatlingPickUp, soundExtraLife, soundCrownPickUp,
    soundScrapsPickUp, soundAmmoCratePickUp, soundMenuMove, soundMenuStep, soundMenuBind,
    soundMenuConfirm, soundMenuBack, soundTallyTick, soundTallyDone, soundTallyNone,
    soundTallyPerfect, soundWraithWail, soundRiflemanAlert, soundHoundBark, soundTrooperAlert,
    soundJuggernautAlert, soundGatlingChiefAlert, soundImpostorAlert, soundAlchemistAlert,
    soundLieutenantAlert, soundJailerAlert, soundGrenadierAlert, soundColonelAlert,
    soundSovereignAlert, soundBombardierAlert, soundQuartermasterAlert, soundWardenAlert,
    soundRiflemanDeath1, soundRiflemanDeath2, soundRiflemanDeath3, soundRiflemanDeath4,
    soundRiflemanDeath5, soundRiflemanDeath6, soundRiflemanDeath7, soundRiflemanDeath8,
    soundRareDeath, soundHoundDeath, soundGatlingChiefDeath, soundAbominationDeath,
    soundTyrantDeath, soundTrooperDeath, soundJuggernautDeath, soundAlchemistDeath,
    soundImpostorDeath, soundLieutenantDeath, soundJailerDeath, soundGrenadierDeath,
    soundBrawlerDeath, soundColonelDeath, soundSovereignDeath, soundBombardierDeath,
    soundWardenDeath, soundQuartermasterDeath, soundEnemyShot, soundHeavyShot,
    soundTrooperShot, soundHoundBite, soundVialThrow, soundBoltLaunch, soundHeavyMissileLaunch,
    soundFlameLaunch, soundMissileLaunch, soundMissileBlast, soundSovereignBreath,
    soundJuggernautClank, soundEscapeeShout,
};

namespace sound_ids_check {
constexpr bool EachNamedOnce() {
    for (size_t i = 0; i < std::size(namedSounds); ++i) {
        if (namedSounds[i] < 0 || namedSounds[i] > 102) return false;
        for (size_t j = i + 1; j < std::size(namedSounds); ++j)
            if (namedSounds[i] == namedSounds[j]) return false;
    }
    return true;
}
static_assert(EachNamedOnce(), "each logical sound has one name, in 0..102");
}  // namespace sound_ids_check
