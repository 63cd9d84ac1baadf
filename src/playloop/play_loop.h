// One level of play and its music.
#pragma once

#include <cstdint>

// Plays the current level until playOutcome is nonzero or the control panel
// starts a new game.
void PlayLevelLoop();
// The level's song from its start, or from a position StopLevelMusic gave.
void StartLevelMusic();
void ResumeLevelMusic(int32_t position);
// Stops the level's song and returns the position it had reached.
int32_t StopLevelMusic();

// Tests and tools can replace the level's play by their own routine, which
// sets playOutcome (and whatever else a level would change). nullptr
// restores the real play loop.
using PlayLevelHook = void (*)();
void SetPlayLevelHook(PlayLevelHook hook);
