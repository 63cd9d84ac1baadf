// The screens the campaign shows between levels and at the end of a game.
#pragma once

#include <cstdint>

// Before a level is played.
void ShowGetReady();
// After a level is left: the tally, with its bonuses added to the score.
void ShowLevelTally();
// After the game is won.
void ShowVictory();
// After a game ends: enters the score in the table when it qualifies.
void EnterHighScore(int32_t score, int level);
