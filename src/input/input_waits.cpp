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
    // The pump comes first so that presses already queued are handled and then forgotten; in the
    // other order they would set lastKey again and count as new.
    IN_PumpEvents();
    IN_ForgetKeys();
    const uint64_t word = ButtonWord();
    for (int i = 0; i < watchedButtons; ++i) heldAtArm[i] = Held(word, i);
}

bool IN_NewPressSeen() {
    IN_PumpEvents();
    // A wheel notch counts as well, since it is handled as a key press.
    if (lastKey != 0) return true;
    const uint64_t word = ButtonWord();
    for (int i = 0; i < watchedButtons; ++i) {
        if (!Held(word, i)) {
            // Seen up once, the button loses its mark, so its next press counts as new.
            heldAtArm[i] = false;
            continue;
        }
        // Still down since arming, so this is not a new press.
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

void IN_ReadKeyboardCursor(CursorSample* out) {
    IN_PumpEvents();
    int x = 0, y = 0;
    // The diagonal keys set both axes first, then the arrows may override one: Home with Down
    // gives x -1, y 1. Up wins over Down and Left over Right.
    if (IN_KeyDown(SDLK_HOME)) {
        x = -1;
        y = -1;
    } else if (IN_KeyDown(SDLK_PAGEUP)) {
        x = 1;
        y = -1;
    } else if (IN_KeyDown(SDLK_END)) {
        x = -1;
        y = 1;
    } else if (IN_KeyDown(SDLK_PAGEDOWN)) {
        x = 1;
        y = 1;
    }
    if (IN_KeyDown(SDLK_UP))
        y = -1;
    else if (IN_KeyDown(SDLK_DOWN))
        y = 1;
    if (IN_KeyDown(SDLK_LEFT))
        x = -1;
    else if (IN_KeyDown(SDLK_RIGHT))
        x = 1;

    // Three entries for each y from -1 to 1, ordered by x. For x 1, y -1 the index is 0 * 3 + 2 =
    // 2, which gives 1, north-east.
    static constexpr int32_t compass[9] = {7, 0, 1, 6, compassNone, 2, 5, 4, 3};
    *out = CursorSample{};
    // The two remaining buttons stay 0 from the reset above.
    out->pressed0 = IN_KeyDown(SDLK_LCTRL);
    out->pressed1 = IN_KeyDown(SDLK_LALT);
    out->xSpeed = static_cast<int16_t>(x * 127);
    out->ySpeed = static_cast<int16_t>(y * 127);
    out->x = x;
    out->y = y;
    out->compassCode = compass[(y + 1) * 3 + (x + 1)];
}
