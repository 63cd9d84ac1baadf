// The campaign, level set-up, demos and the positional sound of level things.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hm_game/level_state.h"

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

// Set while a death restarts the level (the level then dissolves in instead
// of showing the "get ready" screen).
extern bool restartAfterDeath;
// The song position a loaded game resumes its level music from.
extern int32_t savedMusicPosition;
// The position of the level song a save records: where play left the song
// when the control panel halted it.
extern int32_t musicPositionToSave;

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
// The area code (107 or more) an ambush tile at (x, y) takes from its
// neighbours, in the order left, below, above, right; 106 when none has
// one. Neighbours outside the map are not looked at.
uint16_t Level_AmbushAreaCode(int x, int y);

// Plane-0 codes with a meaning of their own.
inline constexpr uint16_t ambushCode = 106;
inline constexpr uint16_t firstAreaCode = 107;
inline constexpr uint16_t firstDoorCode = 90;
inline constexpr uint16_t lastDoorCode = 101;
// The object-plane code of a moving wall.
inline constexpr uint16_t pushWallMarker = 98;

// ---- demos ----

// Header bytes before the first frame, and the bytes of one frame.
inline constexpr uint32_t demoHeaderBytes = 4;
inline constexpr uint32_t demoFrameBytes = 3;
// The recording buffer.
inline constexpr uint32_t demoCaptureBytes = 8192;
// The built-in demos are graphics chunks from this logical identifier on.
inline constexpr int firstDemoChunk = 198;
inline constexpr int builtInDemoCount = 4;

// The demo being played or recorded: demoBuffer[demoPosition] is the next
// frame; demoEnd is where playback stops (always a whole number of frames
// after the header) or, while recording, the end of the buffer.
extern uint8_t* demoBuffer;
extern uint32_t demoPosition;
extern uint32_t demoEnd;

// Plays built-in demo n; returns the play loop's outcome (7 when aborted by
// the player). A demo the edition lacks, one whose header is incomplete or
// claims fewer than its own 4 bytes, and one whose level the map archive
// lacks are not played and give 1, as if watched to the end.
int Demo_RunPlayback(int demo);
// Asks for a level, plays it while recording, then stores the recording.
void Demo_Capture();
// Completes the header of the recording and asks where to write it.
void Demo_StoreCapture();
// The next played-back frame; false (nothing read) at the end of the demo.
bool Demo_ReadFrame(uint8_t* buttons, int8_t* turn, int8_t* move);
// Appends a recorded frame. False when the recording must end: the write
// position has come within 8 bytes of the buffer's end (or there was no
// room for the frame at all).
bool Demo_WriteFrame(uint8_t buttons, int8_t turn, int8_t move);
// Ends the recording and writes its length into the header.
void Demo_FinishCaptureHeader();
// Writes the recording to "DEMO?." (the digit in place of "?") plus the
// edition's extension in the current directory, without truncating an
// existing file; false when it could not be written.
bool Demo_WriteCaptureFile(int digit);

// Header fields of demo data of the given size: the level byte and the
// number of bytes that playback may read (header included; 0 when the
// header cannot be read). Frames past the recorded length or past the data
// are not played; a partial last frame is dropped.
struct DemoHeader {
    uint8_t level;
    uint32_t playableEnd;
};
DemoHeader Demo_ParseHeader(const uint8_t* data, size_t size);

// ---- positional sound ----

// 0 full volume .. 8 silence, for the two stereo sides.
struct SoundAttenuation {
    uint8_t a;
    uint8_t b;
};
inline constexpr int attenuationRows = 15;
inline constexpr int attenuationColumns = 30;
extern const uint8_t attenuationA[attenuationRows][attenuationColumns];
extern const uint8_t attenuationB[attenuationRows][attenuationColumns];

// The listener: the eye position and the sine and cosine of the view angle.
struct SoundListener {
    int32_t x;
    int32_t y;
    int32_t sine;
    int32_t cosine;
};
// The listener as the 3D view sees the level: the eye behind the player.
SoundListener Level_SoundListener();
SoundAttenuation Level_AttenuationFrom(const SoundListener& listener, int32_t x, int32_t y);
// Attenuation of a sound at the Fixed16 map position (x, y).
SoundAttenuation Level_SoundAttenuation(int32_t x, int32_t y);
void Level_PlaySoundAt(int sound, int32_t x, int32_t y);
// Re-places every positioned sound that is still playing (once a frame).
void Level_UpdateSoundPositions();
// The sound manager calls this when a digitized channel has finished.
void Level_ForgetSoundChannel(int channel);

inline constexpr int positionedChannelCount = 8;
struct PositionedSound {
    bool active;
    int32_t x;
    int32_t y;
};
extern PositionedSound positionedSounds[positionedChannelCount];
