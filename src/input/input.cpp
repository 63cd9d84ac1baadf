// Placeholder until the input manager is built.
#include "input/input.h"

std::unordered_map<int32_t, bool> keyDown;
int32_t lastKey = 0;
uint8_t lastChar = 0;
bool pauseRequested = false;
bool mouseAvailable = false;
uint32_t mouseButtons = 0;
bool windowFocused = true;
bool windowVisible = true;
bool mouseGrabbed = false;

bool IN_KeyDown(int32_t key) {
    auto it = keyDown.find(key);
    return it != keyDown.end() && it->second;
}
void IN_Open() {}
void IN_Close() {}
void IN_PumpEvents() {}
void IN_WaitForEvent() {}
void IN_ForgetKeys() {
    lastKey = 0;
    lastChar = 0;
    keyDown.clear();
}
void IN_ArmPressWatch() {}
bool IN_NewPressSeen() { return false; }
void IN_AwaitPress() {}
bool IN_WaitInput(int) { return false; }
uint64_t IN_JoystickButtonMask() { return 0; }
uint32_t IN_MouseButtonMask() { return 0; }
bool IN_HasJoystick() { return false; }
void IN_JoystickAxes(int* x, int* y) { *x = *y = 0; }
void IN_ReadKeyboardCursor(CursorSample* out) { *out = CursorSample{}; }
void IN_UpdateMouseGrab() {}
