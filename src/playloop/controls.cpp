// The controls of one frame: the frame's tics from the 70 Hz clock, then the
// buttons and the movement amounts from the keyboard, the mouse and the
// joystick through the binding tables, or from the demo being played back.
//
// The binding tables start from the compiled-in defaults below; the settings
// file and the control menus overwrite the same tables.
#include <algorithm>
#include <cstring>

#include "actors/actors.h"
#include "input/input.h"
#include "input/key_codes.h"
#include "level/demo_frames.h"
#include "level/level_state.h"
#include "options/extras.h"
#include "playloop/controls_internal.h"
#include "playloop/playloop.h"
#include "platform/clock.h"


ControlSettings controlSettings;

namespace {

// The compiled-in bindings.
constexpr int32_t defaultMovementKeys[movementKeyCount] = {keyArrowUp, keyArrowRight,
                                                           keyArrowDown, keyArrowLeft};
constexpr int32_t defaultButtonKeys[buttonCount] = {
    keyLeftCtrl,   keyLeftAlt,    keyLeftShift,  keySpace,
    keyDigit('1'), keyDigit('2'), keyDigit('3'), keyDigit('4')};
constexpr int32_t defaultMouseBindings[mouseBindingCount] = {BTN_Fire, BTN_Sidestep, BTN_Interact,
                                                             BTN_None};
// Joystick buttons 0..9; the rest are unbound.
constexpr int32_t defaultJoystickBindings[] = {
    BTN_Fire,          BTN_Sidestep, BTN_Interact, BTN_Sprint,     BTN_SidestepLeft,
    BTN_SidestepRight, BTN_Menu,     BTN_Pause,    BTN_WeaponPrev, BTN_WeaponNext};

// Joystick deflection beyond which the stick counts as pushed.
constexpr int stickThreshold = 64;
// Keyboard movement per tic, walking and running.
constexpr int32_t walkPerTic = 35;
constexpr int32_t runPerTic = 70;
// Largest movement amount per tic of the frame.
constexpr int32_t maxInputPerTic = 100;

void SetButton(int32_t id) {
    if (id >= 0 && id < buttonCount) buttonsDown[id] = 1;
}

// Fixed 4-tic frames while a demo is recorded or played back; a clock that
// has fallen far behind is re-based instead of being caught up.
void DemoFrameTiming() {
    lastTicCount += demoFrameTics;
    const uint32_t target = FirstMillisecondOf(static_cast<uint32_t>(lastTicCount));
    const uint32_t now = SYS_Milliseconds();
    if (static_cast<int32_t>(now - target) > 8)
        lastTicCount = static_cast<int32_t>(TicsFromMilliseconds(now));
    else if (static_cast<int32_t>(target - now) > 0)
        SYS_Sleep(target - now);
    frameTics = demoFrameTics;
}

void ReadDemoFrame() {
    uint8_t bits = 0;
    int8_t turn = 0, move = 0;
    if (Demo_ReadFrame(&bits, &turn, &move)) {
        for (int i = 0; i < demoButtonCount; ++i) buttonsDown[i] = (bits >> i) & 1;
        turnInput = turn * frameTics;
        moveInput = move * frameTics;
    }
    if (demoPosition >= demoEnd) playOutcome = 1;
}

void RecordDemoFrame() {
    turnInput /= frameTics;
    moveInput /= frameTics;
    uint8_t bits = 0;
    for (int i = 0; i < demoButtonCount; ++i)
        if (buttonsDown[i]) bits = static_cast<uint8_t>(bits | (1 << i));
    // The recording ends when the buffer is nearly full; this frame is still
    // played with the rounded amounts, as playback will play it.
    if (!Demo_WriteFrame(bits, static_cast<int8_t>(turnInput & 0xFF),
                         static_cast<int8_t>(moveInput & 0xFF)))
        playOutcome = 1;
    turnInput *= frameTics;
    moveInput *= frameTics;
}

MouseMotionReader mouseMotionReader = IN_ReadMouseMotion;

}  // namespace

void ResetControlBindings() {
    std::copy(std::begin(defaultMovementKeys), std::end(defaultMovementKeys), movementKeys);
    std::copy(std::begin(defaultButtonKeys), std::end(defaultButtonKeys), buttonKeys);
    std::copy(std::begin(defaultMouseBindings), std::end(defaultMouseBindings), mouseBindings);
    std::fill(std::begin(joystickBindings), std::end(joystickBindings), BTN_None);
    std::copy(std::begin(defaultJoystickBindings), std::end(defaultJoystickBindings),
              joystickBindings);
}

void ResetControlSettings() {
    controlSettings = ControlSettings{};
    ResetControlBindings();
}

namespace {
// The tables hold the defaults from the start.
[[maybe_unused]] const bool bindingsReady = (ResetControlBindings(), true);
}  // namespace


void SetMouseMotionReader(MouseMotionReader reader) {
    mouseMotionReader = reader ? reader : IN_ReadMouseMotion;
}

int32_t MouseTurnAmount(int dx, int32_t sensitivity) {
    if (sensitivity <= 0) return 0;
    return dx * 10 / (13 - std::min<int32_t>(sensitivity, 9));
}

int32_t MouseMoveAmount(int dy, int32_t sensitivity) {
    if (sensitivity <= 0) return 0;
    return dy * 20 / (13 - std::min<int32_t>(sensitivity, 9));
}


void ReadControls() {
    IN_PumpEvents();

    if (playingDemo || recordingDemo)
        DemoFrameTiming();
    else
        MeasureFrameTics();

    std::memcpy(buttonsHeld, buttonsDown, sizeof buttonsDown);
    turnInput = moveInput = 0;
    std::memset(buttonsDown, 0, sizeof buttonsDown);

    if (playingDemo) {
        ReadDemoFrame();
        return;
    }

    for (int i = 0; i < buttonCount; ++i)
        if (buttonKeys[i] != 0 && IN_KeyPressed(buttonKeys[i])) buttonsDown[i] = 1;

    // A button tapped since the last frame is down for this frame.
    if (mouseEnabled) {
        const uint32_t mask = IN_TakeMouseButtons();
        for (int i = 0; i < 3; ++i)
            if (mask & (1u << i)) SetButton(mouseBindings[i]);
    }

    if (joystickEnabled) {
        const uint64_t mask = IN_JoystickButtonMask();
        for (int i = 0; i < joystickBindingCount; ++i)
            if (mask & (uint64_t{1} << i)) SetButton(joystickBindings[i]);
    }

    ReadExtraButtons();
    const int32_t delta = frameTics * (RunningThisFrame() ? runPerTic : walkPerTic);
    if (IN_KeyDown(movementKeys[MOVE_Forward])) moveInput -= delta;
    if (IN_KeyDown(movementKeys[MOVE_Backward])) moveInput += delta;
    if (IN_KeyDown(movementKeys[MOVE_TurnLeft])) turnInput -= delta;
    if (IN_KeyDown(movementKeys[MOVE_TurnRight])) turnInput += delta;

    // Raw mouse turning is added after the limit below, so that a fast
    // turn is not cut short.
    int32_t rawTurn = 0;
    if (mouseEnabled) {
        int dx = 0, dy = 0;
        mouseMotionReader(&dx, &dy);
        if (extraSettings.rawMouse) {
            rawTurn = RawMouseTurn(dx);
        } else {
            turnInput += MouseTurnAmount(dx, mouseSensitivityX);
            moveInput += MouseMoveAmount(dy, mouseSensitivityY);
        }
    }
    ReadExtraMovement(delta);

    // The stick, and the movement buttons (which a key or a joystick button
    // may be bound to), move like the movement keys.
    int x = 0, y = 0;
    if (joystickEnabled) IN_JoystickAxes(&x, &y);
    if (x > stickThreshold || buttonsDown[BTN_TurnRight])
        turnInput += delta;
    else if (x < -stickThreshold || buttonsDown[BTN_TurnLeft])
        turnInput -= delta;
    if (y > stickThreshold || buttonsDown[BTN_Backward])
        moveInput += delta;
    else if (y < -stickThreshold || buttonsDown[BTN_Forward])
        moveInput -= delta;

    const int32_t limit = frameTics * maxInputPerTic;
    turnInput = std::clamp(turnInput, -limit, limit);
    moveInput = std::clamp(moveInput, -limit, limit);
    // Raw turning may go ten times past the limit (half a turn in a tic at
    // most); a recording keeps within what a demo frame holds, and sidestepping
    // within the classic limit.
    const int32_t rawLimit = recordingDemo || buttonsDown[BTN_Sidestep] ? limit : 10 * limit;
    turnInput = std::clamp(turnInput + rawTurn, -rawLimit, rawLimit);
    RumbleOnHits();

    if (recordingDemo) RecordDemoFrame();
}
