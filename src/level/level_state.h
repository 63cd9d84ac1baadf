// The state of a running game and the level's grids that every part of the
// game world works on.
#pragma once

#include <cstdint>

// The running game. Saved games store it as a packed 71-byte little-endian
// record in this field order, written field by field.
struct GameProgress {
    int16_t difficulty;  // 0 baby .. 3 hard
    int16_t levelIndex;  // map within the episode, or the level number of the second game
    int32_t scoreAtLevelStart;
    int32_t score;
    int32_t extraLifeScore;
    int16_t lives;
    int16_t health;
    int16_t ammo;
    int16_t keys;  // bit set, bit 0 the first key
    int32_t strongestWeapon;
    int32_t weaponInHand;
    int32_t selectedWeapon;
    int16_t facePose;
    int16_t attackPhase;
    int16_t attackTimer;
    int16_t weaponPose;
    int16_t episode;
    int16_t secretsFound;
    int16_t treasureFound;
    int16_t enemiesKilled;
    int16_t secretsOnLevel;
    int16_t treasureOnLevel;
    int16_t enemiesOnLevel;
    int32_t levelTime;  // tics on this level
    int32_t deathSourceX;
    int32_t deathSourceY;
    uint8_t victoryRunning;
};
inline constexpr int gameProgressBytes = 71;

extern GameProgress gameProgress;

// The tally of each level finished in this game (kill, secret and treasure
// ratios in percent, time in seconds), summed up after the last level.
struct LevelTally {
    int32_t killRatio;
    int32_t secretRatio;
    int32_t treasureRatio;
    int32_t seconds;
};
inline constexpr int levelTallyCount = 20;
extern LevelTally levelTallies[levelTallyCount];

// The position of the level song a save records: where play left the song
// when the control panel halted it.
extern int32_t musicPositionToSave;

// The second game's move from the pick-up on level 20 to level 21; not saved.
extern int32_t carryOverX;
extern int32_t carryOverY;
extern int32_t carryOverAngle;
extern bool carryOverPending;

// Campaign flags.
extern bool newGameRequested;
extern bool savedGameLoaded;
extern bool levelInPlay;
extern bool recordingDemo;
extern bool playingDemo;
// What ended the play loop: 1 level completed, 2 died, 6 victory, 7 aborted,
// 9 secret exit; anything else restarts the level.
extern int playOutcome;

#include "zu_ca/ca_maps.h"  // mapSide

// 0 open; 1..106 a solid tile's wall code; 64 the moving wall; 0x40 | code
// a wall beside a door; 0x80 | index a door. Indexed [x][y].
extern uint8_t tileGrid[mapSide][mapSide];
// What occupies a tile, indexed [x][y]: 0 empty; 1..127 solid (a wall code,
// 64 for a blocking static); 0x80 | index a door; a larger value is the
// address of the ActorObj standing there.
extern uintptr_t occupantGrid[mapSide][mapSide];

inline constexpr int areaCount = 37;
// Open doors between two floor areas, counted both ways.
extern uint8_t areaLinks[areaCount][areaCount];
// The areas joined to the player's through open doors.
extern bool playerAreas[areaCount];

// The area code (107 or more) an ambush tile at (x, y) takes from its
// neighbours, in the order left, below, above, right; 106 when none has
// one. Neighbours outside the map are not looked at.
uint16_t Level_AmbushAreaCode(int x, int y);

// The tile lies on the 64 x 64 map.
inline bool TileInGrid(int x, int y) { return x >= 0 && x < mapSide && y >= 0 && y < mapSide; }

// Floor codes 107..143 of map plane 0 are the areas 0..36.
inline constexpr int areaFloorCodeBase = 107;

// The area of a tile: the low byte of its plane-0 code less 107, kept in a
// byte as the actor record keeps it (a tile without an area gives a value of
// 37 or more). 0xFF outside the grid or without a loaded map.
uint8_t FloorAreaAt(int x, int y);
inline bool AreaIsValid(int area) { return area >= 0 && area < areaCount; }
// The area is joined to the player's through open doors (false for a value
// that is not an area).
bool AreaIsLive(int area);
