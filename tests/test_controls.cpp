// The controls of a frame: tics from the 70 Hz clock, buttons and movement
// from keys, mouse and joystick through the bindings, and demo frames.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstring>
#include <vector>

#include "actors/actors.h"
#include "hm_game/hm_game.h"
#include "input/input.h"
#include "options/options.h"
#include "playloop/controls_internal.h"
#include "playloop/playloop.h"
#include "platform/clock.h"
#include "support/input_script.h"

namespace {

// Mouse motion handed to the controls instead of SDL's relative state.
int fakeDx = 0, fakeDy = 0;
// Reading consumes the motion, so a test sets fakeDx and fakeDy before each frame that should see
// movement, and a later frame sees none.
void FakeMotion(int* dx, int* dy) {
    *dx = fakeDx;
    *dy = fakeDy;
    fakeDx = fakeDy = 0;
}

// The controls live in globals, so every test starts from a known state: focus on, no keys or
// buttons down, walking, both mouse sensitivities 5, no demo running, and mouse motion taken from
// FakeMotion.
class Controls : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::StartSdlForInput(); }

    void SetUp() override {
        IN_Close();
        launchOptions = LaunchOptions{};
        // Index -1 leaves the joystick out. It must be set before IN_Open, which takes the index
        // from launchOptions; the joystick test closes and reopens the input for the same reason.
        launchOptions.joystickIndex = -1;
        IN_Open();
        windowFocused = true;
        mouseButtons = 0;
        test::DrainEvents();
        IN_ForgetKeys();
        ResetControlBindings();
        mouseEnabled = true;
        joystickEnabled = true;
        mouseSensitivityX = mouseSensitivityY = 5;
        alwaysRun = false;
        playingDemo = recordingDemo = false;
        playOutcome = 0;
        std::memset(buttonsDown, 0, sizeof buttonsDown);
        std::memset(buttonsHeld, 0, sizeof buttonsHeld);
        fakeDx = fakeDy = 0;
        SetMouseMotionReader(FakeMotion);
    }

    // Demo tests point demoBuffer at a vector local to the test body, which is already destroyed
    // when this runs, so the pointer and both positions are cleared here. The motion reader goes
    // back to nullptr so FakeMotion does not outlast the test.
    void TearDown() override {
        SetMouseMotionReader(nullptr);
        playingDemo = recordingDemo = false;
        demoBuffer = nullptr;
        demoPosition = demoEnd = 0;
        mouseButtons = 0;
        IN_Close();
        test::DrainEvents();
        IN_ForgetKeys();
    }

    // One frame of controls that covers exactly `tics` tics of the clock.
    void FrameOf(int tics) {
        RetimeFrameClock();
        // A tic lasts 100/7 ms, about 14.29. The division rounds down and the added millisecond
        // carries the clock over the boundary: 2 tics give 200 / 7 + 1 = 29 ms. From 5000 ms, the
        // start of tic 350, that lands on tic 352. The count is exact only when the frame starts
        // at or close to a tic boundary.
        virtual_clock::Advance(static_cast<uint32_t>(tics) * 100 / 7 + 1);
        ReadControls();
    }
};

// ---- timing ----

struct TimingCase {
    uint32_t startMs;     // virtual time when the previous frame was timed
    // Any negative value makes the test use the tic at startMs; 500 puts the previous frame far
    // ahead of the clock, which stands at tic 70.
    int32_t lastTics;     // lastTicCount left by the previous frame (-1: at startMs)
    uint32_t elapsedMs;   // time the frame took
    int32_t frameTics;    // expected
    int32_t lastAfter;    // expected lastTicCount (-1: now in tics)
};

// Tic numbers are milliseconds * 70 / 1000, rounded down. With 143 ms elapsed the clock reads 1143
// ms, tic 80, ten past tic 70. With 358 ms it reads tic 95; the frame counts 10, yet lastTicCount
// still moves to 95, so the other 15 tics are dropped and not carried into the next frame.
TEST_F(Controls, FrameTicsFromTheClockAreOneToTen) {
    const TimingCase cases[] = {
        {1000, -1, 0, 1, 71},      // nothing passed: wait for the next tic, count one
        {1000, -1, 10, 1, 71},     // still within the tic: same
        {1000, -1, 15, 1, -1},     // one tic
        {1000, -1, 100, 7, -1},    // seven tics
        {1000, -1, 143, 10, -1},   // ten tics
        {1000, -1, 358, 10, -1},   // 25 tics count as 10
        {1000, 500, 0, 1, 71},     // the clock is behind lastTicCount: re-based
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.startMs << " elapsed " << c.elapsedMs);
        test::InputScript script(c.startMs);
        // This has to be read before the clock advances, because it stands for the moment the
        // previous frame was timed.
        lastTicCount = c.lastTics < 0 ? static_cast<int32_t>(ticClock()) : c.lastTics;
        virtual_clock::Advance(c.elapsedMs);
        MeasureFrameTics();
        EXPECT_EQ(frameTics, c.frameTics);
        // The tic is read after MeasureFrameTics because a frame that waits moves the virtual
        // clock itself.
        const int32_t expectedLast = c.lastAfter < 0 ? static_cast<int32_t>(ticClock()) : c.lastAfter;
        EXPECT_EQ(lastTicCount, expectedLast);
        // A frame is never timed ahead of the clock.
        EXPECT_LE(lastTicCount, static_cast<int32_t>(ticClock()));
    }
}

TEST_F(Controls, AZeroTicFrameSleepsToTheNextTicBoundary) {
    test::InputScript script(1000);  // 1000 ms is tic 70, tic 71 starts at 1015 ms
    // This sets lastTicCount to the current tic, 70, so the measurement right after it finds no
    // tic passed and has to wait.
    RetimeFrameClock();
    MeasureFrameTics();
    EXPECT_EQ(frameTics, 1);
    EXPECT_EQ(virtual_clock::Now(), 1015u);  // the first millisecond of tic 71
    EXPECT_EQ(lastTicCount, 71);
}

// A demo frame aims at lastTicCount + 4, here 70 + 4 = 74, however long the frame really took.
// That fixed length lets a recording play back with the same amounts on a machine of another
// speed.
TEST_F(Controls, DemoFramesAreAlwaysFourTics) {
    struct Case {
        bool recording;
        uint32_t elapsedMs;  // time since the previous frame's target
        uint32_t nowAfter;   // expected virtual time after the frame
    };
    const Case cases[] = {
        {false, 0, 1058},    // quick frame: sleeps until tic 74 (1058 ms)
        {true, 0, 1058},
        {false, 30, 1058},   // part of the way there: sleeps the rest
        {false, 62, 1062},   // 4 ms late: no sleep, no re-basing
        {true, 200, 1200},   // far behind: re-based to now without sleeping
    };
    std::vector<uint8_t> buffer(demoCaptureBytes, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "elapsed " << c.elapsedMs);
        test::InputScript script(1000);
        lastTicCount = 70;
        playingDemo = !c.recording;
        recordingDemo = c.recording;
        demoBuffer = buffer.data();
        demoPosition = demoHeaderBytes;
        // Playback gets three frames of data, so the single frame read here is not the last one.
        // Recording gets the whole capture size, far enough from its end not to stop.
        demoEnd = c.recording ? demoCaptureBytes : demoHeaderBytes + 3 * demoFrameBytes;
        virtual_clock::Advance(c.elapsedMs);
        ReadControls();
        EXPECT_EQ(frameTics, 4);
        EXPECT_EQ(virtual_clock::Now(), c.nowAfter);
        // At 1200 ms the clock is at tic 84, ten past the target, and lastTicCount jumps there. At
        // 1062 ms it is still in tic 74, so the target stands.
        if (c.elapsedMs >= 200)
            EXPECT_EQ(lastTicCount, static_cast<int32_t>(ticClock()));
        else
            EXPECT_EQ(lastTicCount, 74);
    }
}

// ---- keys, running, strafing ----

struct KeyCase {
    const char* name;
    std::vector<SDL_Keycode> held;
    bool alwaysRun;
    int tics;
    // Negative turns left and positive turns right. Keys give 35 per tic walking and 70 running,
    // so two tics give 70 or 140.
    int32_t turn;
    // Negative is forward and positive is back, on the same scale per tic as turn.
    int32_t move;
    std::vector<int> buttons;  // ButtonIds expected down
};

// The run key inverts alwaysRun: either one alone doubles the speed, both together walk.
// BTN_Sprint follows the key alone, so always running does not set it. Holding the strafe key
// leaves the amount in turnInput and only sets BTN_Sidestep; reading it as a sidestep is left to
// whoever uses the controls.
TEST_F(Controls, KeysThroughTheDefaultBindings) {
    const KeyCase cases[] = {
        {"nothing", {}, false, 2, 0, 0, {}},
        {"walk forward", {SDLK_UP}, false, 2, 0, -70, {}},
        {"walk back", {SDLK_DOWN}, false, 3, 0, 105, {}},
        {"turn left", {SDLK_LEFT}, false, 1, -35, 0, {}},
        {"turn right while walking", {SDLK_RIGHT, SDLK_UP}, false, 2, 70, -70, {}},
        {"run forward", {SDLK_UP, SDLK_LSHIFT}, false, 2, 0, -140, {BTN_Sprint}},
        {"right shift runs too", {SDLK_UP, SDLK_RSHIFT}, false, 2, 0, -140, {BTN_Sprint}},
        {"always run", {SDLK_UP}, true, 2, 0, -140, {}},
        {"always run with the run key walks", {SDLK_UP, SDLK_LSHIFT}, true, 2, 0, -70, {BTN_Sprint}},
        {"forward and back cancel", {SDLK_UP, SDLK_DOWN}, false, 2, 0, 0, {}},
        {"strafe: Alt with a turn key", {SDLK_LALT, SDLK_LEFT}, false, 2, -70, 0, {BTN_Sidestep}},
        {"fire and use", {SDLK_LCTRL, SDLK_SPACE}, false, 1, 0, 0, {BTN_Fire, BTN_Interact}},
        {"weapon keys", {SDLK_1, SDLK_4}, false, 1, 0, 0, {BTN_Weapon1, BTN_Weapon4}},
        {"right Ctrl fires", {SDLK_RCTRL}, false, 1, 0, 0, {BTN_Fire}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::InputScript script(5000);
        IN_ForgetKeys();
        alwaysRun = c.alwaysRun;
        for (SDL_Keycode k : c.held) test::Push({test::KeyPress(k)});
        FrameOf(c.tics);
        // The expected amounts are multiples of the tics, so with a wrong tic count the checks
        // below would mean nothing.
        ASSERT_EQ(frameTics, c.tics);
        EXPECT_EQ(turnInput, c.turn);
        EXPECT_EQ(moveInput, c.move);
        // Every button is compared, so one that is down without being listed fails as well as one
        // that is missing.
        for (int b = 0; b < buttonCount; ++b) {
            const bool expected =
                std::find(c.buttons.begin(), c.buttons.end(), b) != c.buttons.end();
            EXPECT_EQ(buttonsDown[b] != 0, expected) << "button " << b;
        }
        // The releases are pumped at once so that no key of this case is still down, or waiting in
        // the queue, when the next one starts.
        for (SDL_Keycode k : c.held) test::Push({test::KeyRelease(k)});
        IN_PumpEvents();
    }
}

TEST_F(Controls, RebindingMovesAndButtonsToOtherKeys) {
    test::InputScript script(5000);
    movementKeys[MOVE_Forward] = SDLK_w;
    buttonKeys[BTN_Fire] = SDLK_f;
    // A turn can come from a movement key or from a button binding. This one gives the normal
    // walking turn, 2 tics * 35 = 70, and also shows up in buttonsDown.
    buttonKeys[BTN_TurnRight] = SDLK_d;  // a movement button bound to a key
    test::Push({test::KeyPress(SDLK_w), test::KeyPress(SDLK_f), test::KeyPress(SDLK_d),
                test::KeyPress(SDLK_UP), test::KeyPress(SDLK_LCTRL)});
    FrameOf(2);
    EXPECT_EQ(moveInput, -70);  // w only; the arrow no longer moves
    EXPECT_EQ(turnInput, 70);
    EXPECT_TRUE(buttonsDown[BTN_Fire]);
    EXPECT_TRUE(buttonsDown[BTN_TurnRight]);
}

// The three frames cover a fresh press (down, not held), a key kept down (both) and a release
// (held, not down). Comparing the two arrays is how a new press is told from a continued one.
TEST_F(Controls, HeldButtonsAreLastFramesButtons) {
    test::InputScript script(5000);
    test::Push({test::KeyPress(SDLK_LCTRL)});
    FrameOf(1);
    EXPECT_TRUE(buttonsDown[BTN_Fire]);
    EXPECT_FALSE(buttonsHeld[BTN_Fire]);
    FrameOf(1);
    EXPECT_TRUE(buttonsDown[BTN_Fire]);
    EXPECT_TRUE(buttonsHeld[BTN_Fire]);
    test::Push({test::KeyRelease(SDLK_LCTRL)});
    FrameOf(1);
    EXPECT_FALSE(buttonsDown[BTN_Fire]);
    EXPECT_TRUE(buttonsHeld[BTN_Fire]);
}

// ---- mouse ----

TEST_F(Controls, MouseMotionScalesWithSensitivity) {
    // Turning is dx * 10 / (13 - sensitivity) and moving is dy * 20 / (13 - sensitivity): at
    // sensitivity 9, 40 counts give 400 / 4 = 100 and 800 / 4 = 200. Motion is not multiplied by
    // the tics, but the limit is: two tics allow 200, which cuts 500 * 10 / 4 = 1250 down.
    struct Case {
        int dx, dy;
        int32_t sensX, sensY;
        int32_t turn, move;
    };
    const Case cases[] = {
        {13, 0, 5, 5, 16, 0},   // 13 * 10 / 8
        {-13, 0, 5, 5, -16, 0},
        {0, 8, 5, 5, 0, 20},    // 8 * 20 / 8
        {40, 40, 9, 9, 100, 200},
        {40, 40, 0, 9, 0, 200},   // horizontal sensitivity 0 ignores sideways motion
        {40, 40, 9, 0, 100, 0},   // vertical 0 ignores forward motion
        {500, -500, 9, 9, 200, -200},  // clamped to 100 per tic
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " s " << c.sensX << "," << c.sensY);
        test::InputScript script(5000);
        mouseSensitivityX = c.sensX;
        mouseSensitivityY = c.sensY;
        fakeDx = c.dx;
        fakeDy = c.dy;
        FrameOf(2);
        EXPECT_EQ(turnInput, c.turn);
        EXPECT_EQ(moveInput, c.move);
    }
}

TEST_F(Controls, MouseButtonsThroughTheirTable) {
    struct Case {
        uint8_t button;  // SDL button
        bool enabled;
        // No button has the number -1, so the comparison in the loop then demands that all of them
        // are up.
        int expected;  // ButtonId or -1
    };
    const Case cases[] = {
        {SDL_BUTTON_LEFT, true, BTN_Fire},
        {SDL_BUTTON_RIGHT, true, BTN_Sidestep},
        {SDL_BUTTON_MIDDLE, true, BTN_Interact},
        {SDL_BUTTON_LEFT, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.button));
        test::InputScript script(5000);
        mouseEnabled = c.enabled;
        test::Push({test::MouseButton(c.button, true)});
        FrameOf(1);
        for (int b = 0; b < buttonCount; ++b) EXPECT_EQ(buttonsDown[b] != 0, b == c.expected) << b;
        test::Push({test::MouseButton(c.button, false)});
        IN_PumpEvents();
    }
    // An unbound entry sets nothing.
    test::InputScript script(5000);
    mouseEnabled = true;
    mouseBindings[0] = BTN_None;
    test::Push({test::MouseButton(SDL_BUTTON_LEFT, true)});
    FrameOf(1);
    for (int b = 0; b < buttonCount; ++b) EXPECT_FALSE(buttonsDown[b]) << b;
}

// Negative motion must mirror positive motion: -70 / 8 is -8, where rounding down would give -9
// and make the view drift to one side. Sensitivity 0 needs its own case, since the formula would
// still give 1000 / 13 = 76.
TEST_F(Controls, MouseAmountsRoundTowardZero) {
    EXPECT_EQ(MouseTurnAmount(7, 5), 8);    // 70 / 8
    EXPECT_EQ(MouseTurnAmount(-7, 5), -8);
    EXPECT_EQ(MouseMoveAmount(3, 1), 5);    // 60 / 12
    EXPECT_EQ(MouseMoveAmount(-3, 1), -5);
    EXPECT_EQ(MouseTurnAmount(100, 0), 0);
}

// ---- joystick ----

TEST_F(Controls, JoystickStickAndButtons) {
    // The virtual device has 2 axes, 12 buttons and no hats. The handle opened next is the test's
    // own, used to set the device's state.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 12, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* joy = SDL_JoystickOpen(index);
    ASSERT_NE(joy, nullptr) << SDL_GetError();
    IN_Close();
    launchOptions.joystickIndex = index;
    IN_Open();
    ASSERT_TRUE(IN_HasJoystick());

    // The stick works like keys, not in proportion: past the dead zone 20000 and 30000 both give
    // the walking 35 per tic. Axis values are shifted right by 8 first, so 16000 becomes 62 and is
    // ignored while 20000 becomes 78 and counts.
    struct Case {
        int16_t x, y;
        int button;  // joystick button held, -1 none
        bool enabled;
        int32_t turn, move;
        int expectedButton;
    };
    const Case cases[] = {
        {0, 0, -1, true, 0, 0, -1},
        {20000, 0, -1, true, 70, 0, -1},        // right
        {-20000, -30000, -1, true, -70, -70, -1},  // left and forward
        {0, 20000, 3, true, 0, 140, BTN_Sprint},   // button 3 runs
        {16000, 0, -1, true, 0, 0, -1},          // 62 after the shift: inside the dead zone
        {20000, 0, 0, false, 0, 0, -1},          // joystick off
        {0, 0, 4, true, 0, 0, BTN_SidestepLeft},
        {0, 0, 9, true, 0, 0, BTN_WeaponNext},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " button " << c.button);
        test::InputScript script(5000);
        joystickEnabled = c.enabled;
        SDL_JoystickSetVirtualAxis(joy, 0, c.x);
        SDL_JoystickSetVirtualAxis(joy, 1, c.y);
        // All twelve buttons are written for each case, which also releases the one the previous
        // case held.
        for (int b = 0; b < 12; ++b) SDL_JoystickSetVirtualButton(joy, b, b == c.button);
        FrameOf(2);
        EXPECT_EQ(turnInput, c.turn);
        EXPECT_EQ(moveInput, c.move);
        for (int b = 0; b < buttonCount; ++b)
            EXPECT_EQ(buttonsDown[b] != 0, b == c.expectedButton) << b;
    }
    // The input code lets go of the joystick first, then the test closes its own handle, and only
    // then is the device detached.
    IN_Close();
    SDL_JoystickClose(joy);
    SDL_JoystickDetachVirtual(index);
}

// ---- demo frames ----

TEST_F(Controls, RecordedFramesReadBackAsTheSameControls) {
    std::vector<uint8_t> buffer(demoCaptureBytes, 0);
    // Each step lists changes only; a key stays down until a later step releases it. Step 1
    // therefore still walks forward from step 0, now running: 4 tics * -70 = -280.
    struct Step {
        std::vector<SDL_Keycode> press;
        std::vector<SDL_Keycode> release;
        int dx;
    };
    const Step steps[] = {
        {{SDLK_UP}, {}, 0},
        {{SDLK_LSHIFT, SDLK_LEFT}, {}, 0},
        {{SDLK_LCTRL}, {SDLK_LSHIFT, SDLK_LEFT}, 9},  // mouse turn 11: 2 per tic
        {{SDLK_SPACE, SDLK_3}, {SDLK_UP}, -30},
        {{SDLK_DOWN, SDLK_LALT}, {SDLK_LCTRL, SDLK_SPACE, SDLK_3}, 0},
        {{}, {SDLK_DOWN, SDLK_LALT}, 0},
    };
    struct Seen {
        // Only the first demoButtonCount buttons are kept, as a demo frame stores no others.
        std::array<uint8_t, demoButtonCount> buttons;
        int32_t turn, move;
    };
    std::vector<Seen> recorded;

    {
        test::InputScript script(2000);
        recordingDemo = true;
        demoBuffer = buffer.data();
        demoPosition = demoHeaderBytes;
        demoEnd = demoCaptureBytes;
        RetimeFrameClock();
        for (const Step& s : steps) {
            for (SDL_Keycode k : s.press) test::Push({test::KeyPress(k)});
            for (SDL_Keycode k : s.release) test::Push({test::KeyRelease(k)});
            fakeDx = s.dx;
            ReadControls();
            ASSERT_EQ(frameTics, 4);
            ASSERT_EQ(playOutcome, 0);
            Seen seen{};
            // Recording has already rounded the amounts to what a frame can store, so these are
            // the values playback must reproduce. A mouse turn of 90 / 8 = 11 becomes 11 / 4 = 2
            // per tic, and the frame itself uses 8.
            std::memcpy(seen.buttons.data(), buttonsDown, demoButtonCount);
            seen.turn = turnInput;
            seen.move = moveInput;
            recorded.push_back(seen);
            // Recorded amounts are whole multiples of the frame's tics.
            EXPECT_EQ(turnInput % 4, 0);
            EXPECT_EQ(moveInput % 4, 0);
        }
        recordingDemo = false;
    }
    EXPECT_EQ(demoPosition, demoHeaderBytes + std::size(steps) * demoFrameBytes);
    EXPECT_EQ(recorded[2].turn, 8);
    EXPECT_EQ(recorded[1].move, -280);
    EXPECT_EQ(recorded[1].turn, -280);  // running turn of 70 per tic

    test::InputScript script(9000);
    // The end of the recording is saved before demoPosition is rewound, so playback stops exactly
    // after the last recorded frame.
    const uint32_t end = demoPosition;
    playingDemo = true;
    demoPosition = demoHeaderBytes;
    demoEnd = end;
    IN_ForgetKeys();
    RetimeFrameClock();
    for (size_t i = 0; i < recorded.size(); ++i) {
        SCOPED_TRACE(i);
        // Live input is not read while a demo plays.
        test::Push({test::KeyPress(SDLK_RIGHT)});
        // A right turn key and mouse motion are offered in every frame; if either were read,
        // turnInput would differ from the recording.
        fakeDx = 50;
        ReadControls();
        EXPECT_EQ(frameTics, 4);
        EXPECT_EQ(0, std::memcmp(buttonsDown, recorded[i].buttons.data(), demoButtonCount));
        for (int b = demoButtonCount; b < buttonCount; ++b) EXPECT_FALSE(buttonsDown[b]);
        EXPECT_EQ(turnInput, recorded[i].turn);
        EXPECT_EQ(moveInput, recorded[i].move);
        // The outcome is set by the frame that uses up the last bytes, not by an extra frame after
        // it, and that frame's controls still count.
        EXPECT_EQ(playOutcome, i + 1 == recorded.size() ? 1 : 0);
    }
}

TEST_F(Controls, RecordingStopsEightBytesBeforeTheBufferEnds) {
    std::vector<uint8_t> buffer(64, 0);
    test::InputScript script(2000);
    recordingDemo = true;
    demoBuffer = buffer.data();
    demoPosition = demoHeaderBytes;
    demoEnd = 64;
    test::Push({test::KeyPress(SDLK_UP)});
    int frames = 0;
    // The limit of 100 frames ends the loop if recording never stops.
    while (playOutcome == 0 && frames < 100) {
        ReadControls();
        ++frames;
        // The frame's movement stays the rounded amount even on the last one.
        EXPECT_EQ(moveInput, -140);
    }
    // Frames end at 7, 10 .. 58: the one that reaches 58 (within 8 of 64) stops it.
    EXPECT_EQ(playOutcome, 1);
    EXPECT_EQ(demoPosition, 58u);
    // The header is 4 bytes and a frame 3, so (58 - 4) / 3 = 18 frames. The frame ending at 55 is
    // still below 64 - 8 = 56 and lets recording go on.
    EXPECT_EQ(frames, 18);
    EXPECT_EQ(buffer[4], 0);
    // A frame holds movement per tic as a signed byte, with the buttons at offset 0 and forward
    // movement at offset 2. Walking forward is stored as -35, and 4 tics turn it back into the
    // -140 checked above.
    EXPECT_EQ(static_cast<int8_t>(buffer[6]), -35);
}

}  // namespace
