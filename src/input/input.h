// Keyboard, mouse, joystick, window focus and the waits for input.
#pragma once

#include <cstdint>
#include <unordered_map>

extern std::unordered_map<int32_t, bool> keyDown;
extern int32_t lastKey;
extern uint8_t lastChar;
extern bool pauseRequested;
extern bool mouseAvailable;
extern uint32_t mouseButtons;
extern bool windowFocused;
extern bool windowVisible;
extern bool mouseGrabbed;

inline constexpr int32_t wheelUpKey = 235;
inline constexpr int32_t wheelDownKey = 236;

struct CursorSample {
    uint8_t pressed0 = 0, pressed1 = 0, pressed2 = 0, pressed3 = 0;
    int16_t xSpeed = 0, ySpeed = 0;
    int32_t x = 0, y = 0;
    int32_t compassCode = 0;
};

// Whether a key is held; a key never seen is not held.
bool IN_KeyDown(int32_t key);

void IN_Open();
void IN_Close();
void IN_PumpEvents();
void IN_WaitForEvent();
void IN_ForgetKeys();
void IN_ArmPressWatch();
bool IN_NewPressSeen();
void IN_AwaitPress();
bool IN_WaitInput(int tics);
uint64_t IN_JoystickButtonMask();
uint32_t IN_MouseButtonMask();
bool IN_HasJoystick();
void IN_JoystickAxes(int* x, int* y);
void IN_ReadKeyboardCursor(CursorSample* out);
void IN_UpdateMouseGrab();
