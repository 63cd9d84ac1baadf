// What one frame of play hands from the play loop to the rest of the game
// world: the controls read for the frame, the palette-flash counters the
// player's damage and pick-ups set, and the idle time of the face.
#pragma once

#include <cstdint>

// ---- the frame clock ----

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

// The always-run setting, which the player chooses and the settings file
// keeps.
struct RunSetting {
    bool alwaysRun = false;
};
extern RunSetting runSetting;
// Always-run off.
void ResetRunSetting();
inline constexpr auto& alwaysRun = runSetting.alwaysRun;

// Whether the player runs this frame: the sprint button differs from the
// always-run setting.
bool RunningThisFrame();

// ---- palette-flash counters ----
// The play loop turns them into the red and white palettes.

inline constexpr int32_t bonusFlashLength = 18;
void FlashDamage(int amount);
void FlashBonus();

inline constexpr int32_t idleFaceDelay = 2100;

// ---- the record ----

// What the play loop hands the game world each frame, and the counters the
// world hands back: the clock, the controls, the flashes and the face's
// idle time.
struct FrameState {
    // Tics the current frame covers: 1..10 in play, always 4 in demos.
    int32_t frameTics = 1;
    // The tic count at which the previous frame was timed.
    int32_t lastTicCount = 0;
    // This frame's buttons, and last frame's.
    uint8_t buttonsDown[buttonCount] = {};
    uint8_t buttonsHeld[buttonCount] = {};
    // This frame's turning (positive turns right, clockwise seen from
    // above) and moving (negative is forward) amounts.
    int32_t turnInput = 0;
    int32_t moveInput = 0;
    int32_t damageFlashTics = 0;
    int32_t bonusFlashTics = 0;
    // Second game: tics since the player last moved.
    int32_t idleFaceTics = 0;
};
extern FrameState frameState;
// Puts frameState back to its start values: one tic per frame, nothing
// pressed, no flash.
void ResetFrameState();

inline constexpr auto& frameTics = frameState.frameTics;
inline constexpr auto& lastTicCount = frameState.lastTicCount;
inline constexpr auto& buttonsDown = frameState.buttonsDown;
inline constexpr auto& buttonsHeld = frameState.buttonsHeld;
inline constexpr auto& turnInput = frameState.turnInput;
inline constexpr auto& moveInput = frameState.moveInput;
inline constexpr auto& damageFlashTics = frameState.damageFlashTics;
inline constexpr auto& bonusFlashTics = frameState.bonusFlashTics;
inline constexpr auto& idleFaceTics = frameState.idleFaceTics;
