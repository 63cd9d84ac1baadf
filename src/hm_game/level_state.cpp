/*
 * Defines the state that the campaign loop, level building, demos and state hash share.
 */
#include "hm_game/level_state.h"

GameProgress gameProgress{};
LevelTally levelTallies[levelTallyCount]{};
int32_t carryOverX = 0;
int32_t carryOverY = 0;
int32_t carryOverAngle = 0;
bool carryOverPending = false;

bool levelInPlay = false;
bool recordingDemo = false;
bool playingDemo = false;
int playOutcome = 0;

uint8_t tileGrid[mapSide][mapSide];
// Pointer-wide because a cell holds either a small code or an actor's address.
uintptr_t occupantGrid[mapSide][mapSide];
uint8_t areaLinks[areaCount][areaCount];
bool playerAreas[areaCount];
bool newGameRequested = false;
bool savedGameLoaded = false;
