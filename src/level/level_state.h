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

// The tally of each level finished in this game (kill, secret and treasure
// ratios in percent, time in seconds), summed up after the last level.
struct LevelTally {
    int32_t killRatio = 0;
    int32_t secretRatio = 0;
    int32_t treasureRatio = 0;
    int32_t seconds = 0;
};
inline constexpr int levelTallyCount = 20;

// The progress of the game being played: what a saved game keeps of the
// campaign besides the level itself.
struct CampaignProgress {
    GameProgress gameProgress{};
    LevelTally levelTallies[levelTallyCount] = {};
};
extern CampaignProgress campaignProgress;
// Puts campaignProgress back to its start values (everything zero).
void ResetCampaignProgress();

inline constexpr auto& gameProgress = campaignProgress.gameProgress;
inline constexpr auto& levelTallies = campaignProgress.levelTallies;

// What the campaign, the play loop and the saved games tell each other
// between levels: why play began, how it ended, and what carries over.
struct PlayFlags {
    // The position of the level song a save records: where play left the
    // song when the control panel halted it.
    int32_t musicPositionToSave = 0;
    // The second game's move from the pick-up on level 20 to level 21; not
    // saved.
    int32_t carryOverX = 0;
    int32_t carryOverY = 0;
    int32_t carryOverAngle = 0;
    bool carryOverPending = false;
    // Campaign flags.
    bool newGameRequested = false;
    bool savedGameLoaded = false;
    bool levelInPlay = false;
    bool recordingDemo = false;
    bool playingDemo = false;
    // What ended the play loop: 1 level completed, 2 died, 6 victory,
    // 7 aborted, 9 secret exit; anything else restarts the level.
    int playOutcome = 0;
};
extern PlayFlags playFlags;
// Puts playFlags back to its start values (nothing requested, nothing in
// play, no carry-over).
void ResetPlayFlags();

inline constexpr auto& musicPositionToSave = playFlags.musicPositionToSave;
inline constexpr auto& carryOverX = playFlags.carryOverX;
inline constexpr auto& carryOverY = playFlags.carryOverY;
inline constexpr auto& carryOverAngle = playFlags.carryOverAngle;
inline constexpr auto& carryOverPending = playFlags.carryOverPending;
inline constexpr auto& newGameRequested = playFlags.newGameRequested;
inline constexpr auto& savedGameLoaded = playFlags.savedGameLoaded;
inline constexpr auto& levelInPlay = playFlags.levelInPlay;
inline constexpr auto& recordingDemo = playFlags.recordingDemo;
inline constexpr auto& playingDemo = playFlags.playingDemo;
inline constexpr auto& playOutcome = playFlags.playOutcome;

#include "zu_ca/ca_maps.h"  // mapSide

inline constexpr int areaCount = 37;

// The grids of the level in play, indexed [x][y]. The level set-up fills
// them, the game world works on them and saved games keep them. (The tiles
// the view saw are the view's, in level/view_state.h.)
struct LevelGrids {
    // 0 open; 1..106 a solid tile's wall code; 64 the moving wall;
    // 0x40 | code a wall beside a door; 0x80 | index a door.
    uint8_t tileGrid[mapSide][mapSide] = {};
    // What occupies a tile: 0 empty; 1..127 solid (a wall code, 64 for a
    // blocking static); 0x80 | index a door; a larger value is the address
    // of the ActorObj standing there.
    uintptr_t occupantGrid[mapSide][mapSide] = {};
    // Open doors between two floor areas, counted both ways.
    uint8_t areaLinks[areaCount][areaCount] = {};
    // The areas joined to the player's through open doors.
    bool playerAreas[areaCount] = {};
};
extern LevelGrids levelGrids;
// Clears every grid.
void ResetLevelGrids();

inline constexpr auto& tileGrid = levelGrids.tileGrid;
inline constexpr auto& occupantGrid = levelGrids.occupantGrid;
inline constexpr auto& areaLinks = levelGrids.areaLinks;
inline constexpr auto& playerAreas = levelGrids.playerAreas;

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
