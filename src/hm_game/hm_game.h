// The campaign, level set-up, demos and the positional sound of level things.
#pragma once

#include <cstddef>
#include <cstdint>

#include "level/demo_frames.h"
#include "level/level_sound.h"
#include "level/level_state.h"
#include "level/object_codes.h"

// ---- the campaign ----

// Resets gameProgress for a new game on the given difficulty and episode
// (level 0) and sets newGameRequested.
void Game_BeginNew(int difficulty, int episode);
// Runs levels until game over, victory, or the end of a demo edition.
void Game_RunCampaign();
// The start of a warp from the command line: episode and level of the game
// that Game_BeginNew has just set up.
void SetWarpStart(int episode, int levelIndex);

// The level that follows levelIndex when a level is left with outcome 1
// (normal exit) or 9 (secret exit).
int Game_NextLevel(bool secondGame, int episode, int levelIndex, int outcome);

// What the campaign loop keeps from one level to the next.
struct CampaignState {
    // Set while a death restarts the level (the level then dissolves in
    // instead of showing the "get ready" screen).
    bool restartAfterDeath = false;
    // The song position a loaded game resumes its level music from.
    int32_t savedMusicPosition = 0;
};
extern CampaignState campaignState;
// No restart pending, music from the start.
void Game_ResetCampaignState();

inline constexpr auto& restartAfterDeath = campaignState.restartAfterDeath;
inline constexpr auto& savedMusicPosition = campaignState.savedMusicPosition;

// ---- level set-up ----

// Builds the current level (levelIndex, episode) from the map archive.
void Level_Build();
// The part of Level_Build that works on the planes already in mapPlanes:
// the grids, the actor, door and static lists, the doors, the spawns and
// the ambush tiles (the level's counts and the random seed are the
// caller's). Tests and fuzz targets build levels this way without a map
// archive.
void Level_BuildFromPlanes();
// Walks the object plane and spawns what each code asks for.
void Level_SpawnObjects();

// ---- demos ----
// (The frames and the demo buffer are in level/demo_frames.h.)

// Plays built-in demo n; returns the play loop's outcome (7 when aborted by
// the player). A demo the edition lacks, one whose header is incomplete or
// claims fewer than its own 4 bytes, and one whose level the map archive
// lacks are not played and give 1, as if watched to the end.
int Demo_RunPlayback(int demo);
// Whether Demo_RunPlayback(demo) would play the demo (it is left unloaded).
bool Demo_CanPlay(int demo);
// Asks for a level, plays it while recording, then stores the recording.
void Demo_Capture();
// Completes the header of the recording and asks where to write it.
void Demo_StoreCapture();
// Ends the recording and writes its length into the header.
void Demo_FinishCaptureHeader();
// Writes the recording to "DEMO?." (the digit in place of "?") plus the
// edition's extension in the current directory, without truncating an
// existing file; false when it could not be written.
bool Demo_WriteCaptureFile(int digit);

// ---- the game's fingerprint ----

// A 64-bit hash of the game's state: progress, the random index, the actors,
// statics, doors, push wall and the level's grids. Taken over explicit
// fields with fixed widths and with pointers turned into indexes, so it is
// the same in every build and on every run of the same game.
uint64_t Game_StateHash();
