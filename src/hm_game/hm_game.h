// The campaign, level set-up and demos.
#pragma once

#include "hm_game/level_state.h"

void Game_BeginNew(int difficulty, int episode);
void Game_RunCampaign();
// Plays demo n; returns the play loop's outcome (7 when aborted).
int Demo_RunPlayback(int demo);
void Demo_Capture();
void SetWarpStart(int episode, int levelIndex);

// Positional sound of things in the level (Fixed16 map positions).
void Level_PlaySoundAt(int sound, int32_t x, int32_t y);
void Level_UpdateSoundPositions();
