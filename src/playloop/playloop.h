// The per-frame play loop: the controls of each frame, the frame timing, the
// palette flashes and the in-game keys.
//
// ReadControls fills the control globals below once per frame; the player's
// routines read them. The default binding table lives here until the
// settings file keeps its own copy: the settings file and the control menus
// change these same tables.
#pragma once

#include <cstdint>

#include "zu_vl/zu_vl.h"  // Palette

// ---- buttons ----

// Index into buttonsDown and buttonsHeld.
enum ButtonId : int {
    BTN_None = -1,  // an unbound mouse or joystick button
    BTN_Fire = 0,
    BTN_Sidestep = 1,
    BTN_Sprint = 2,
    BTN_Interact = 3,
    BTN_Weapon1 = 4,
    BTN_Weapon2 = 5,
    BTN_Weapon3 = 6,
    BTN_Weapon4 = 7,
    BTN_WeaponNext = 8,
    BTN_WeaponPrev = 9,
    BTN_Menu = 10,
    BTN_Pause = 11,
    BTN_SidestepLeft = 12,
    BTN_SidestepRight = 13,
    BTN_Forward = 14,
    BTN_Backward = 15,
    BTN_TurnLeft = 16,
    BTN_TurnRight = 17,
};
inline constexpr int buttonCount = 18;
// A demo frame keeps buttons 0..7 (fire to the fourth weapon) as bits.
inline constexpr int demoButtonCount = 8;

// This frame's buttons, and last frame's.
extern uint8_t buttonsDown[buttonCount];
extern uint8_t buttonsHeld[buttonCount];
// This frame's turning (positive turns right, clockwise seen from above) and
// moving (negative is forward) amounts.
extern int32_t turnInput;
extern int32_t moveInput;

// ---- bindings ----

// The movement keys, in the settings file's order.
enum MovementKey : int { MOVE_Forward = 0, MOVE_TurnRight = 1, MOVE_Backward = 2, MOVE_TurnLeft = 3 };
inline constexpr int movementKeyCount = 4;
inline constexpr int mouseBindingCount = 4;  // left, right, middle, a fourth
inline constexpr int joystickBindingCount = 32;

// SDL key codes; 0 for an unbound button.
extern int32_t movementKeys[movementKeyCount];
extern int32_t buttonKeys[buttonCount];
// The ButtonId each mouse button (left, right, middle, fourth) and each
// joystick button triggers; BTN_None for none.
extern int32_t mouseBindings[mouseBindingCount];
extern int32_t joystickBindings[joystickBindingCount];
extern bool mouseEnabled;
extern bool joystickEnabled;
// 0..9; 0 ignores the mouse's motion on that axis.
extern int32_t mouseSensitivityX;
extern int32_t mouseSensitivityY;
extern bool alwaysRun;

// Puts every binding back to the compiled-in defaults.
void ResetControlBindings();

// Whether the player runs this frame: the sprint button differs from the
// always-run setting.
bool RunningThisFrame();

// ---- timing ----

// The tic count at which the previous frame was timed.
extern int32_t lastTicCount;
// Longest stretch of game time one frame may cover.
inline constexpr int32_t maxFrameTics = 10;
inline constexpr int32_t demoFrameTics = 4;

// Normal-play timing: waits for the next tic when none has passed, caps the
// frame at maxFrameTics.
void MeasureFrameTics();
// Sets lastTicCount to now (time spent in a pause or a menu is not game
// time).
void RetimeFrameClock();
// Once per frame: timing, then the buttons and the movement amounts from the
// keyboard, mouse and joystick, or from the demo being played; a recorded
// demo gets this frame appended.
void ReadControls();

// ---- palette flashes ----

inline constexpr int redPaletteCount = 6;
inline constexpr int whitePaletteCount = 3;
inline constexpr int32_t bonusFlashLength = 18;

extern int32_t damageFlashTics;
extern int32_t bonusFlashTics;
extern uint8_t paletteShifted;
extern Palette redPalettes[redPaletteCount];
extern Palette whitePalettes[whitePaletteCount];

// Builds the flash palettes from basePalette (once, at start-up).
void BuildFlashPalettes();
void FlashDamage(int amount);
void FlashBonus();
// One frame of the flashes: applies the red or white palette this frame's
// counters ask for (not presented; it shows with the frame), or the base
// palette once they have run out, and counts them down by frameTics.
void StepFlashPalettes();
// Puts the base palette back at once when a flash is showing.
void EndFlashPalette();
// The flash steps a counter asks for: 0 none, else the 1-based palette.
int RedFlashStep(int32_t damageTics);
int WhiteFlashStep(int32_t bonusTics);

// ---- the rest of a frame ----

// Second game: tics since the player last moved.
extern int32_t idleFaceTics;
inline constexpr int32_t idleFaceDelay = 2100;

// Once per frame after drawing: pause, control panel, cheats, debug keys.
void HandleGameKeys();
// Whether the debug keys have been unlocked this run.
extern bool debugKeysEnabled;
// The key held to give a debug command (Tab).
inline constexpr int32_t debugModifierKey = 9;
// Runs the debug command whose key is held; true when the view frame needs
// redrawing.
bool RunDebugKey();

// Debug pacing settings: each frame waits singleStepDelay x 8 ms (and does
// not count the wait as game time) and extraFrameDelay x 8 ms.
extern int32_t singleStepDelay;
extern int32_t extraFrameDelay;

// The level's song for the current game, episode and level.
int LevelSong();
inline constexpr int firstSongAudio = 309;

// Opens the control panel from play with the key that asked for it (Escape
// for the menu button). The control panel sits above the game world, so the
// start-up installs it; until then the keys that open it do nothing.
using ControlPanelOpener = void (*)(int32_t key);
void SetDefaultControlPanelOpener(ControlPanelOpener opener);
