// One level of play: the frame loop that reads the controls, moves the doors
// and the push wall, steps every actor, shows the palette flashes, draws the
// 3D view, counts the level's time and handles the in-game keys, until the
// level ends.
#include <cstring>

#include "actors/actors.h"
#include "automap/automap.h"
#include "doors/doors.h"
#include "input/input.h"
#include "level/level_sound.h"
#include "level/level_state.h"
#include "player/player.h"
#include "playloop/play_loop.h"
#include "playloop/playloop.h"
#include "platform/clock.h"
#include "text/text.h"
#include "variants/variants.h"
#include "view3d/frame.h"
#include "zu_vl/zu_vl.h"

PlayLoopState playLoopState;

void ResetPlayLoopState() { playLoopState = PlayLoopState{}; }

namespace {

PlayLevelHook playLevelHook = nullptr;

// Milliseconds each step of the debug pacing settings waits.
constexpr uint32_t pacingStepMs = 8;

void StartLevelState() {
    playOutcome = 0;
    Automap_Reset();
    SetComposedFrameHook(Automap_AfterCompose);
    RetimeFrameClock();
    turnRemainder = 0;
    faceTics = 0;
    idleFaceTics = 0;
    std::memset(buttonsDown, 0, sizeof buttonsDown);
    damageFlashTics = bonusFlashTics = 0;
    paletteShifted = 0;
    // During a demo only a press that starts after this point ends it.
    if (playingDemo) IN_ArmPressWatch();
}

void StepActors() {
    for (actorCursor = playerActor; actorCursor; actorCursor = actorCursor->nextActor)
        RunActor(actorCursor);
}

// Second game: after half a minute without moving the face looks around.
void StepIdleFace() {
    if (!CurrentVariant().isSecondGame) return;
    idleFaceTics += frameTics;
    if (idleFaceTics <= idleFaceDelay) return;
    idleFaceTics = 0;
    if (viewSizeStep != 21) StatusFace((US_NextRandom() & 1) ? picFaceIdle2 : picFaceIdle1);
    faceTics = 0;
}

void DebugPacing() {
    if (singleStepDelay > 0) {
        SYS_Sleep(static_cast<uint32_t>(singleStepDelay) * pacingStepMs);
        RetimeFrameClock();
    }
    if (extraFrameDelay > 0) SYS_Sleep(static_cast<uint32_t>(extraFrameDelay) * pacingStepMs);
}

void PlayOneFrame() {
    ReadControls();
    playerMadeNoise = 0;
    AdvanceDoors();
    AdvancePushBlock();
    StepActors();
    StepFlashPalettes();
    RenderFrame3D();
    StepIdleFace();
    gameProgress.levelTime += frameTics;
    Level_UpdateSoundPositions();
    if (paletteFadedOut) VL_FadeToPalette(0, 255, basePalette, 30);
    HandleGameKeys();
    // Whatever this frame did not take of the taps since the last one is
    // not kept for a later frame.
    IN_DropPresses();
    IN_UpdateMouseGrab();
    DebugPacing();
    if (playingDemo && IN_NewPressSeen()) {
        IN_ForgetKeys();
        playOutcome = 7;
    }
}

}  // namespace

void SetPlayLevelHook(PlayLevelHook hook) { playLevelHook = hook; }

void PlayLevelLoop() {
    playOutcome = 0;
    if (playLevelHook) {
        playLevelHook();
        return;
    }
    StartLevelState();
    IN_SetPlaying(!playingDemo);
    do {
        PlayOneFrame();
    } while (playOutcome == 0 && !newGameRequested);
    IN_SetPlaying(false);
    // A death keeps its red screen for the death sequence.
    if (playOutcome != 2) EndFlashPalette();
}
