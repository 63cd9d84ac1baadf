// Which logical sounds have a digitized version, which digitized sound of the
// page file plays for each, and which mixer channel it must use.
//
// Four tables: the first game registers A and, unless shareware, B; the
// second game C and, unless it is the demo edition, D. Two logical sounds may
// share one digitized sound. The free data generator builds its page file's
// sounds from these same tables.
#pragma once

#include <span>

#include "sound/sound_ids.h"

struct DigiSoundRow {
    int sound;    // logical sound 0..102
    int digi;     // digitized sound index in the page file's list
    int channel;  // mixer channel the sound is pinned to, -1 for any
};

inline constexpr DigiSoundRow digiSoundMapA[] = {
    {soundRiflemanAlert,          0, -1},
    {soundHoundBark,              1, -1},
    {soundDoorClosing,            2, -1},
    {soundDoorOpening,            3, -1},
    {soundAutoGunShot,            4,  0},
    {soundHandgunShot,            5,  0},
    {soundGatlingShot,            6,  0},
    {soundTrooperAlert,           7, -1},
    {soundGatlingChiefAlert,      8, -1},
    {soundGatlingChiefDeath,      9, -1},
    {soundHeavyShot,             10,  1},
    {soundTrooperShot,           11, -1},
    {soundRiflemanDeath1,        12, -1},
    {soundRiflemanDeath2,        13, -1},
    {soundRiflemanDeath3,        13, -1},
    {soundSpareThud,             14, -1},
    {soundPushWall,              15, -1},
    {soundTrooperDeath,          20, -1},
    {soundEnemyShot,             21, -1},
    {soundScrapsPickUp,          22, -1},
    {soundEscapeeShout,          32, -1},
};
inline constexpr DigiSoundRow digiSoundMapB[] = {
    {soundHoundDeath,            16, -1},
    {soundAbominationDeath,      17, -1},
    {soundJuggernautAlert,       18, -1},
    {soundTyrantDeath,           19, -1},
    {soundImpostorAlert,         23, -1},
    {soundAlchemistDeath,        24, -1},
    {soundAlchemistAlert,        25, -1},
    {soundImpostorDeath,         26, -1},
    {soundLieutenantAlert,       27, -1},
    {soundLieutenantDeath,       28, -1},
    {soundHoundBite,             29, -1},
    {soundLiftSwitch,            30, -1},
    {soundJuggernautClank,       31, -1},
    {soundJuggernautDeath,       33, -1},
    {soundRiflemanDeath4,        34, -1},
    {soundRiflemanDeath5,        35, -1},
    {soundBombardierDeath,       36, -1},
    {soundBombardierAlert,       37, -1},
    {soundQuartermasterAlert,    38, -1},
    {soundRareDeath,             39, -1},
    {soundRiflemanDeath6,        40, -1},
    {soundRiflemanDeath7,        41, -1},
    {soundRiflemanDeath8,        42, -1},
    {soundWardenAlert,           43, -1},
    {soundWardenDeath,           44, -1},
    {soundQuartermasterDeath,    45, -1},
};
inline constexpr DigiSoundRow digiSoundMapC[] = {
    {soundRiflemanAlert,          0, -1},
    {soundDoorClosing,            2, -1},
    {soundDoorOpening,            3, -1},
    {soundAutoGunShot,            4,  0},
    {soundHandgunShot,            5,  0},
    {soundGatlingShot,            6,  0},
    {soundTrooperAlert,           7, -1},
    {soundHeavyShot,              8,  1},
    {soundTrooperShot,            9, -1},
    {soundRiflemanDeath1,        10, -1},
    {soundRiflemanDeath2,        11, -1},
    {soundSpareThud,             12, -1},
    {soundPushWall,              13, -1},
    {soundAbominationDeath,      15, -1},
    {soundTrooperDeath,          16, -1},
    {soundEnemyShot,             17, -1},
    {soundScrapsPickUp,          18, -1},
    {soundLiftSwitch,            22, -1},
    {soundRiflemanDeath4,        23, -1},
    {soundRiflemanDeath3,        23, -1},
    {soundRiflemanDeath5,        24, -1},
    {soundRareDeath,             25, -1},
    {soundRiflemanDeath6,        26, -1},
    {soundRiflemanDeath7,        27, -1},
    {soundRiflemanDeath8,        28, -1},
    {soundGatlingPickUp,         38, -1},
};
inline constexpr DigiSoundRow digiSoundMapD[] = {
    {soundHoundBark,              1, -1},
    {soundHoundDeath,            14, -1},
    {soundLieutenantAlert,       19, -1},
    {soundLieutenantDeath,       20, -1},
    {soundHoundBite,             21, -1},
    {soundJailerAlert,           29, -1},
    {soundJailerDeath,           30, -1},
    {soundGrenadierAlert,        31, -1},
    {soundGrenadierDeath,        32, -1},
    {soundBrawlerDeath,          33, -1},
    {soundColonelAlert,          34, -1},
    {soundColonelDeath,          35, -1},
    {soundSovereignAlert,        36, -1},
    {soundSovereignDeath,        37, -1},
    {soundCarryOver,             39, -1},
};

// The tables an edition registers, in order (the second is empty when the
// edition has only the first).
struct DigiSoundTables {
    std::span<const DigiSoundRow> first;
    std::span<const DigiSoundRow> second;
};

constexpr DigiSoundTables DigiSoundTablesFor(bool secondGame, bool shareware, bool demoEdition) {
    if (!secondGame) return {digiSoundMapA, shareware ? std::span<const DigiSoundRow>{} : digiSoundMapB};
    return {digiSoundMapC, demoEdition ? std::span<const DigiSoundRow>{} : digiSoundMapD};
}
