// What one frame of play hands from the play loop to the rest of the game
// world: the controls read for the frame, the palette-flash counters the
// player's damage and pick-ups set, and the idle time of the face.
#pragma once

#include <cstdint>

// ---- the frame clock ----

// Tics the current frame covers: 1..10 in play, always 4 in demos.
extern int32_t frameTics;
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

// The always-run setting (the settings file keeps it).
extern bool alwaysRun;
// Whether the player runs this frame: the sprint button differs from the
// always-run setting.
bool RunningThisFrame();

// ---- palette-flash counters ----
// The play loop turns them into the red and white palettes.

inline constexpr int32_t bonusFlashLength = 18;
extern int32_t damageFlashTics;
extern int32_t bonusFlashTics;
void FlashDamage(int amount);
void FlashBonus();

// Second game: tics since the player last moved.
extern int32_t idleFaceTics;
inline constexpr int32_t idleFaceDelay = 2100;
