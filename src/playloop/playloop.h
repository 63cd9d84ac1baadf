// The per-frame play loop: the controls of each frame, the frame timing, the
// palette flashes and the in-game keys.
//
// ReadControls fills this frame's controls (level/frame_state.h) once per
// frame; the player's routines read them. The default binding table lives here until the
// settings file keeps its own copy: the settings file and the control menus
// change these same tables.
#pragma once

#include <cstdint>

#include "level/frame_state.h"
#include "view3d/palette_flash.h"

// ---- bindings ----

// The movement keys, in the settings file's order.
enum MovementKey : int { MOVE_Forward = 0, MOVE_TurnRight = 1, MOVE_Backward = 2, MOVE_TurnLeft = 3 };
inline constexpr int movementKeyCount = 4;
inline constexpr int mouseBindingCount = 4;  // left, right, middle, a fourth
inline constexpr int joystickBindingCount = 32;

// The control settings of the session, which the settings file keeps.
struct ControlSettings {
    // SDL key codes; 0 for an unbound button.
    int32_t movementKeys[movementKeyCount] = {};
    int32_t buttonKeys[buttonCount] = {};
    // The ButtonId each mouse button (left, right, middle, fourth) and each
    // joystick button triggers; BTN_None for none.
    int32_t mouseBindings[mouseBindingCount] = {};
    int32_t joystickBindings[joystickBindingCount] = {};
    bool mouseEnabled = true;
    bool joystickEnabled = true;
    // 0..9; 0 ignores the mouse's motion on that axis.
    int32_t mouseSensitivityX = 5;
    int32_t mouseSensitivityY = 5;
};
extern ControlSettings controlSettings;
inline constexpr auto& movementKeys = controlSettings.movementKeys;
inline constexpr auto& buttonKeys = controlSettings.buttonKeys;
inline constexpr auto& mouseBindings = controlSettings.mouseBindings;
inline constexpr auto& joystickBindings = controlSettings.joystickBindings;
inline constexpr auto& mouseEnabled = controlSettings.mouseEnabled;
inline constexpr auto& joystickEnabled = controlSettings.joystickEnabled;
inline constexpr auto& mouseSensitivityX = controlSettings.mouseSensitivityX;
inline constexpr auto& mouseSensitivityY = controlSettings.mouseSensitivityY;

// Puts every binding back to the compiled-in defaults.
void ResetControlBindings();
// Puts the whole of controlSettings back to its start values: the default
// bindings, mouse and joystick enabled, both sensitivities 5.
void ResetControlSettings();

// ---- timing ----

// (The frame clock is in level/frame_state.h.)
// Once per frame: timing, then the buttons and the movement amounts from the
// keyboard, mouse and joystick, or from the demo being played; a recorded
// demo gets this frame appended.
void ReadControls();

// ---- the rest of a frame ----

// Once per frame after drawing: pause, control panel, cheats, debug keys.
void HandleGameKeys();
// The play loop's own state for the session: the debug keys, the debug
// pacing and the song last started.
struct PlayLoopState {
    bool debugKeysEnabled = false;  // the debug keys have been unlocked this run
    // Debug pacing settings: each frame waits singleStepDelay x 8 ms (and
    // does not count the wait as game time) and extraFrameDelay x 8 ms.
    int32_t singleStepDelay = 0;
    int32_t extraFrameDelay = 0;
    int playingSongAudio = -1;  // audio identifier of the song now playing (or last played)
};
extern PlayLoopState playLoopState;
// Puts playLoopState back to its start values.
void ResetPlayLoopState();

inline constexpr auto& debugKeysEnabled = playLoopState.debugKeysEnabled;
// The key held to give a debug command (Tab).
inline constexpr int32_t debugModifierKey = 9;
// Runs the debug command whose key is held; true when the view frame needs
// redrawing.
bool RunDebugKey();

inline constexpr auto& singleStepDelay = playLoopState.singleStepDelay;
inline constexpr auto& extraFrameDelay = playLoopState.extraFrameDelay;

// The level's song for the current game, episode and level.
int LevelSong();
inline constexpr int firstSongAudio = 309;

// Opens the control panel from play with the key that asked for it (Escape
// for the menu button). The control panel sits above the game world, so the
// start-up installs it; until then the keys that open it do nothing.
using ControlPanelOpener = void (*)(int32_t key);
void SetDefaultControlPanelOpener(ControlPanelOpener opener);

// Shows the help pages during play (the H key, when the extra settings
// allow it); installed by the start-up like the control panel.
using HelpPagesOpener = void (*)();
void SetHelpPagesOpener(HelpPagesOpener opener);
