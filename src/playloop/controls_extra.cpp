// The controls beyond the classic bindings, each off unless the extra
// settings turn it on: the modern key layout, the game controller, raw
// mouse turning, and the rumble when the player is hit. They add to what
// the classic bindings read; they never run while a demo plays back.
#include <algorithm>
#include <cstdlib>

#include "input/input.h"
#include "input/key_codes.h"
#include "level/frame_state.h"
#include "level/level_state.h"
#include "options/extras.h"
#include "playloop/controls_internal.h"
#include "playloop/playloop.h"

namespace {

// Dead zones of the sticks and the point where a trigger counts as pulled.
constexpr int stickDeadZone = 8000;
constexpr int strafeThreshold = 16000;
constexpr int triggerThreshold = 12000;
constexpr int axisFull = 32767;

struct ExtraControlsState {
    int32_t rawTurnRemainder = 0;  // tenths of a turn unit carried between frames
    int lastHealth = -1;
};
ExtraControlsState extraControls;

void Set(int button) {
    if (button >= 0 && button < buttonCount) buttonsDown[button] = 1;
}

bool PadButton(int b) { return (gamepadSample.buttons >> b) & 1u; }

// An axis beyond its dead zone, scaled to -full..full of the given amount.
int32_t Scaled(int16_t axis, int32_t full) {
    const int v = axis;
    if (std::abs(v) < stickDeadZone) return 0;
    const int sign = v < 0 ? -1 : 1;
    const int64_t beyond = std::abs(v) - stickDeadZone;
    return static_cast<int32_t>(sign * beyond * full / (axisFull - stickDeadZone));
}

}  // namespace

void ResetExtraControls() { extraControls = ExtraControlsState{}; }

void ReadExtraButtons() {
    if (extraSettings.keyPreset == KeyPreset::Modern) {
        if (IN_KeyDown(keyLetter('a'))) Set(BTN_SidestepLeft);
        if (IN_KeyDown(keyLetter('d'))) Set(BTN_SidestepRight);
        if (IN_KeyDown(keyLetter('w'))) Set(BTN_Forward);
        if (IN_KeyDown(keyLetter('s'))) Set(BTN_Backward);
        if (IN_KeyDown(keyLetter('e'))) Set(BTN_Interact);
    }
    if (extraSettings.gamepad && gamepadSample.connected) {
        const int16_t* axes = gamepadSample.axes;
        if (axes[gamepadTriggerRight] > triggerThreshold) Set(BTN_Fire);
        if (axes[gamepadTriggerLeft] > triggerThreshold) Set(BTN_Sprint);
        if (PadButton(gamepadA)) Set(BTN_Interact);
        if (PadButton(gamepadB)) Set(BTN_Sidestep);
        if (PadButton(gamepadX) || PadButton(gamepadRightShoulder)) Set(BTN_WeaponNext);
        if (PadButton(gamepadY) || PadButton(gamepadLeftShoulder)) Set(BTN_WeaponPrev);
        if (PadButton(gamepadBack)) Set(BTN_Pause);
        if (axes[gamepadLeftX] < -strafeThreshold) Set(BTN_SidestepLeft);
        if (axes[gamepadLeftX] > strafeThreshold) Set(BTN_SidestepRight);
    }
}

void ReadExtraMovement(int32_t delta) {
    if (extraSettings.gamepad && gamepadSample.connected) {
        // The left stick walks (running at full deflection with the run
        // trigger), the right stick turns, both in proportion.
        moveInput += Scaled(gamepadSample.axes[gamepadLeftY], delta);
        turnInput += Scaled(gamepadSample.axes[gamepadRightX], delta * 2);
    }
}

int32_t RawMouseTurn(int dx) {
    const int32_t tenths = dx * extraSettings.rawMouseScale + extraControls.rawTurnRemainder;
    extraControls.rawTurnRemainder = tenths % 10;
    return tenths / 10;
}

void RumbleOnHits() {
    const int health = gameProgress.health;
    if (extraControls.lastHealth >= 0 && health < extraControls.lastHealth) {
        const int lost = extraControls.lastHealth - health;
        IN_Rumble(static_cast<uint16_t>(std::min(65535, 12000 + lost * 2000)), 200);
    }
    extraControls.lastHealth = health;
}
