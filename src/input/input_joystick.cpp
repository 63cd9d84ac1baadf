// The one joystick: opening it, its buttons, its stick and its hat.
#include <SDL.h>

#include <algorithm>

#include "input/input.h"
#include "input/input_internal.h"
#include "options/options.h"
#include "platform/fatal.h"

namespace {
// The open joystick: its handle and what it has; closing puts the record
// back to its start values.
struct JoystickState {
    SDL_Joystick* joyHandle = nullptr;
    int joyButtonCount = 0;
    int joyHatCount = 0;
};
JoystickState joystick;
// References into the record, so assigning a fresh JoystickState on closing resets all three
// together.
constexpr auto& joyHandle = joystick.joyHandle;
constexpr auto& joyButtonCount = joystick.joyButtonCount;
constexpr auto& joyHatCount = joystick.joyHatCount;

int ClampAxis(int v) { return std::clamp(v, -128, 127); }
}  // namespace

void IN_OpenJoystick() {
    const int index = launchOptions.joystickIndex;
    // A negative index selects no joystick. The subsystem check comes before SDL_NumJoysticks,
    // which needs it initialised.
    if (index < 0 || !SDL_WasInit(SDL_INIT_JOYSTICK) || index >= SDL_NumJoysticks()) return;
    joyHandle = SDL_JoystickOpen(index);
    if (!joyHandle) return;  // the program simply runs without a joystick
    // SDL reports errors as negative counts, which become 0 here. The cap of 32 leaves room for
    // input_waits.cpp to shift the button mask up by 4 within 64 bits.
    joyButtonCount = std::min(std::max(SDL_JoystickNumButtons(joyHandle), 0), 32);
    joyHatCount = std::max(SDL_JoystickNumHats(joyHandle), 0);
    const int hat = launchOptions.joystickHatIndex;
    // -1 stands for no hat. On a joystick without hats it is the only value that passes.
    if (hat < -1 || hat >= joyHatCount)
        ShutdownAndExit("The joystickhat param must be between 0 and %i!", joyHatCount - 1);
    // With joystick events on, letting go of a button also wakes IN_WaitForEvent, which
    // IN_NewPressSeen relies on.
    SDL_JoystickEventState(SDL_ENABLE);
}

void IN_CloseJoystick() {
    if (joyHandle) SDL_JoystickClose(joyHandle);
    // The null handle makes a second close do nothing and later reads report no joystick.
    joystick = JoystickState{};
}

bool IN_HasJoystick() { return joyHandle != nullptr; }

uint64_t IN_JoystickButtonMask() {
    if (!joyHandle) return 0;
    // Refreshes the state directly, so the mask does not depend on an event pump having just run.
    SDL_JoystickUpdate();
    uint64_t mask = 0;
    for (int j = 0; j < joyButtonCount; ++j)
        if (SDL_JoystickGetButton(joyHandle, j)) mask |= uint64_t{1} << j;
    return mask;
}

uint32_t IN_MouseButtonMask() { return mouseAvailable ? mouseButtons : 0; }

void IN_JoystickAxes(int* x, int* y) {
    *x = *y = 0;
    if (!joyHandle) return;
    // The shift by 8 below brings SDL's 16-bit axes to the promised range: 32767 becomes 127 and
    // -32768 becomes -128.
    SDL_JoystickUpdate();
    *x = SDL_JoystickGetAxis(joyHandle, 0) >> 8;
    *y = SDL_JoystickGetAxis(joyHandle, 1) >> 8;
    const int hatIndex = launchOptions.joystickHatIndex;
    if (hatIndex < 0 || hatIndex >= joyHatCount) return;
    const uint8_t hat = SDL_JoystickGetHat(joyHandle, hatIndex);
    // The hat adds to the stick and the sum is clamped: 100 with hat right is 227, held to 127,
    // while a stick at -128 with hat right ends at -1.
    if (hat & SDL_HAT_RIGHT) *x = ClampAxis(*x + 127);
    if (hat & SDL_HAT_LEFT) *x = ClampAxis(*x - 127);
    if (hat & SDL_HAT_DOWN) *y = ClampAxis(*y + 127);
    if (hat & SDL_HAT_UP) *y = ClampAxis(*y - 127);
}
