// Codes of the map planes that the level set-up, the game world and the
// free-data generator all read: the wall plane's special codes and every
// code of the object plane.
#pragma once

#include <cstdint>

// ---- Plane 0 ---------------------------------------------------------------
// Wall codes 1..63 are textures; these two are the lift switch before and
// after it is thrown.
inline constexpr uint16_t liftSwitchCode = 21;
inline constexpr uint16_t liftSwitchThrownCode = 22;
// Doors: firstDoorCode + 2 x lock, plus one for a panel running east-west.
inline constexpr uint16_t firstDoorCode = 90;
inline constexpr uint16_t lastDoorCode = 101;
inline constexpr uint16_t ambushCode = 106;
// Floor areas: firstAreaCode + area; area 0 is the secret lift's floor.
inline constexpr uint16_t firstAreaCode = 107;

// ---- Plane 1 ---------------------------------------------------------------
// The player's start: + 0 north, 1 east, 2 south, 3 west.
inline constexpr uint16_t firstStartCode = 19;
inline constexpr uint16_t lastStartCode = 22;
// Statics: firstStaticCode + row of the static table. Both games place rows
// up to lastStaticCode; the second game's table has two more.
inline constexpr uint16_t firstStaticCode = 23;
inline constexpr uint16_t lastStaticCode = 72;
inline constexpr uint16_t lastSecondGameStaticCode = 74;
// Patrol arrows: firstArrowCode + heading (0 east, counter-clockwise in
// eighths of a turn).
inline constexpr uint16_t firstArrowCode = 90;
inline constexpr uint16_t lastArrowCode = 97;
// A moving wall.
inline constexpr uint16_t pushWallMarker = 98;
// The tile the victory runner is started from.
inline constexpr uint16_t exitSpotCode = 99;
inline constexpr uint16_t corpseCode = 124;
// The first game's four wisps (first + colour).
inline constexpr uint16_t firstWispCode = 224;
inline constexpr uint16_t lastWispCode = 227;

// Single enemies; each code spawns in one game only.
inline constexpr uint16_t wraithCode = 106;         // second game
inline constexpr uint16_t sovereignCode = 107;      // second game, final boss
inline constexpr uint16_t jailerCode = 125;         // second game
inline constexpr uint16_t brawlerCode = 142;        // second game
inline constexpr uint16_t grenadierCode = 143;      // second game
inline constexpr uint16_t impostorCode = 160;       // first game
inline constexpr uint16_t colonelCode = 161;        // second game
inline constexpr uint16_t juggernautCode = 178;     // first game, final boss
inline constexpr uint16_t quartermasterCode = 179;  // first game, final boss
inline constexpr uint16_t alchemistCode = 196;      // first game, final boss
inline constexpr uint16_t wardenCode = 197;         // first game
inline constexpr uint16_t gatlingChiefCode = 214;   // first game
inline constexpr uint16_t bombardierCode = 215;     // first game, final boss

// Soldiers: runs of four codes (+ direction 0 east, 1 north, 2 west,
// 3 south) that place one soldier type standing or patrolling, from a
// minimum difficulty on. The types are the hit-point columns: 0 rifleman,
// 1 lieutenant, 2 trooper, 3 hound, 8 abomination.
struct SoldierRun {
    uint16_t first;
    bool patrol;
    uint8_t type;
    int16_t minDifficulty;
};
inline constexpr SoldierRun soldierRuns[] = {
    {108, false, 0, 0}, {112, true, 0, 0}, {116, false, 1, 0}, {120, true, 1, 0},
    {126, false, 2, 0}, {130, true, 2, 0}, {134, false, 3, 0}, {138, true, 3, 0},
    {144, false, 0, 2}, {148, true, 0, 2}, {152, false, 1, 2}, {156, true, 1, 2},
    {162, false, 2, 2}, {166, true, 2, 2}, {170, false, 3, 2}, {174, true, 3, 2},
    {180, false, 0, 3}, {184, true, 0, 3}, {188, false, 1, 3}, {192, true, 1, 3},
    {198, false, 2, 3}, {202, true, 2, 3}, {206, false, 3, 3}, {210, true, 3, 3},
    {216, false, 8, 0}, {220, true, 8, 0}, {234, false, 8, 2}, {238, true, 8, 2},
    {252, false, 8, 3}, {256, true, 8, 3},
};
inline constexpr int soldierRunLength = 4;

// The run that holds code, or null.
constexpr const SoldierRun* SoldierRunOf(uint16_t code) {
    for (const SoldierRun& run : soldierRuns)
        if (code >= run.first && code < run.first + soldierRunLength) return &run;
    return nullptr;
}
