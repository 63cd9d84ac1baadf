// Waiting for acknowledgement, and the keyboard read as a controller.
#include <SDL.h>

#include "input/input.h"
#include "platform/clock.h"

namespace {

constexpr int watchedButtons = watchedPressButtons;
constexpr bool (&heldAtArm)[watchedButtons] = inputState.heldAtArm;

// Joystick button 0 lands on bit 4, above the mouse bits, so the 18 watched bits reach joystick
// buttons 0 to 13.
uint64_t ButtonWord() { return (IN_JoystickButtonMask() << 4) | IN_MouseButtonMask(); }

bool Held(uint64_t word, int bit) { return (word >> bit) & 1; }

}  // namespace

void IN_ArmPressWatch() {
    IN_PumpEvents();
    IN_ForgetKeys();  // also the mouse presses owed from before
    const uint64_t word = ButtonWord();
    for (int i = 0; i < watchedButtons; ++i) heldAtArm[i] = Held(word, i);
}

bool IN_NewPressSeen() {
    IN_PumpEvents();
    if (lastKey != 0) {
        // The press that ends the wait is taken: whatever comes next does
        // not see it again.
        IN_DropPresses();
        return true;
    }
    const uint64_t word = ButtonWord();
    // A click that came and went between two looks counts as a new press.
    for (int i = 0; i < 3; ++i)
        if (inputState.mousePressesOwed[i]) {
            inputState.mousePressesOwed[i] = 0;
            heldAtArm[i] = false;
            if (!Held(word, i)) return true;
        }
    for (int i = 0; i < watchedButtons; ++i) {
        if (!Held(word, i)) {
            heldAtArm[i] = false;
            continue;
        }
        if (heldAtArm[i]) continue;
        // A new press ends the wait once the button is let go, so that it
        // does not also act on whatever comes next.
        while (Held(ButtonWord(), i)) IN_WaitForEvent();
        return true;
    }
    return false;
}

void IN_AwaitPress() {
    IN_ArmPressWatch();
    do {
        IN_WaitForEvent();
    } while (!IN_NewPressSeen());
}

bool IN_WaitInput(int tics) {
    const uint32_t start = ticClock();
    IN_ArmPressWatch();
    for (;;) {
        // Looks for a press before checking the time, so even with tics at 0 there is one look and
        // one short sleep.
        IN_PumpEvents();
        if (IN_NewPressSeen()) return true;
        SYS_Sleep(5);
        if (static_cast<int64_t>(ticClock() - start) >= tics) return false;
    }
}

namespace {
void ReadCursor(CursorSample* out, bool (*pressed)(int32_t)) {
    IN_PumpEvents();
    int x = 0, y = 0;
    if (pressed(SDLK_HOME)) {
        x = -1;
        y = -1;
    } else if (pressed(SDLK_PAGEUP)) {
        x = 1;
        y = -1;
    } else if (pressed(SDLK_END)) {
        x = -1;
        y = 1;
    } else if (pressed(SDLK_PAGEDOWN)) {
        x = 1;
        y = 1;
    }
    if (pressed(SDLK_UP))
        y = -1;
    else if (pressed(SDLK_DOWN))
        y = 1;
    if (pressed(SDLK_LEFT))
        x = -1;
    else if (pressed(SDLK_RIGHT))
        x = 1;

    static constexpr int32_t compass[9] = {7, 0, 1, 6, compassNone, 2, 5, 4, 3};
    *out = CursorSample{};
    out->pressed0 = pressed(SDLK_LCTRL);
    out->pressed1 = pressed(SDLK_LALT);
    out->xSpeed = static_cast<int16_t>(x * 127);
    out->ySpeed = static_cast<int16_t>(y * 127);
    out->x = x;
    out->y = y;
    out->compassCode = compass[(y + 1) * 3 + (x + 1)];
}
}  // namespace

void IN_ReadKeyboardCursor(CursorSample* out) { ReadCursor(out, IN_KeyPressed); }

void IN_HeldKeyboardCursor(CursorSample* out) { ReadCursor(out, IN_KeyDown); }
