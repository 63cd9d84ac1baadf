// Game controllers with the gamepad setting on: a controller attached or
// removed while the game runs, its sticks, triggers and buttons in play,
// and its buttons speaking as keys in the menus. SDL's virtual joystick
// stands in for the controller.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "hm_game/hm_game.h"
#include "input/input.h"
#include "input/key_codes.h"
#include "options/extras.h"
#include "options/options.h"
#include "playloop/controls_internal.h"
#include "playloop/playloop.h"
#include "platform/clock.h"
#include "support/input_script.h"

namespace {

// Drives the controller code through SDL's own virtual joystick. A test attaches the pad, sets
// axes or buttons on joy_, then lets the input see them, through FrameOf for play or IN_PumpEvents
// for menus. The results are read from globals such as gamepadSample, moveInput, buttonsDown and
// lastKey. As those globals outlive a test, SetUp and TearDown both close the input and reset it.
class Gamepad : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::StartSdlForInput(); }

    void SetUp() override {
        IN_Close();
        launchOptions = LaunchOptions{};
        // With -1 no plain joystick is chosen, so the pad can act through the gamepad setting
        // alone.
        launchOptions.joystickIndex = -1;
        ResetExtraSettings();
        extraSettings.gamepad = true;
        IN_Open();
        windowFocused = true;
        test::DrainEvents();
        IN_ForgetKeys();
        ResetControlBindings();
        // Mouse and joystick control are off, so they add nothing to the turn and move values
        // checked below.
        mouseEnabled = false;
        joystickEnabled = false;
        playingDemo = recordingDemo = false;
        std::memset(buttonsDown, 0, sizeof buttonsDown);
    }
    void TearDown() override {
        // Detaching comes first, while the input is still open, so that the pump in Detach can
        // handle the removal.
        Detach();
        IN_SetPlaying(false);
        IN_Close();
        ResetExtraSettings();
        test::DrainEvents();
        IN_ForgetKeys();
    }

    void Attach() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // One axis and one button for each controller constant, so the tests can pass those
        // constants straight in as joystick indices.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index_, 0) << SDL_GetError();
        joy_ = SDL_JoystickOpen(index_);
        ASSERT_NE(joy_, nullptr);
        // Put to rest before the first pump: a trigger axis at 0 would count as half pulled, since
        // -32768 to 32767 maps to 0 to 32767.
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) SDL_JoystickSetVirtualAxis(joy_, a, Rest(a));
        IN_PumpEvents();
    }
    // A trigger at rest is the joystick axis at its lowest.
    static int16_t Rest(int axis) {
        return axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT ? -32768 : 0;
    }
    void Detach() {
        // joy_ doubles as the attached flag, so TearDown may call this again after a test has
        // detached the pad itself.
        if (!joy_) return;
        SDL_JoystickClose(joy_);
        SDL_JoystickDetachVirtual(index_);
        joy_ = nullptr;
        IN_PumpEvents();
    }
    void FrameOf(int tics) {
        RetimeFrameClock();
        // A tic is 100/7 ms. The division rounds down, so 1 is added: two tics give 200/7 = 28,
        // then 29 ms, just past the 28.57 needed.
        virtual_clock::Advance(static_cast<uint32_t>(tics) * 100 / 7 + 1);
        ReadControls();
    }

    int index_ = -1;
    SDL_Joystick* joy_ = nullptr;
};

TEST_F(Gamepad, AttachedMidPlayItMovesTurnsAndFiresAndRemovedItLetsGo) {
    IN_SetPlaying(true);
    // The script starts the virtual clock at 5000 ms, the clock FrameOf moves on.
    test::InputScript script(5000);
    FrameOf(2);
    EXPECT_FALSE(gamepadSample.connected);
    Attach();
    ASSERT_TRUE(gamepadSample.connected);

    // An axis of -1 matches no axis and leaves them at rest; an expectedButton of -1 means that no
    // game button may be down.
    struct Case {
        int axis;
        int16_t value;
        int button;  // controller button held, -1 none
        int32_t turnSign, moveSign;
        int expectedButton;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTY, -32767, -1, 0, -1, -1},           // forward
        {SDL_CONTROLLER_AXIS_LEFTY, 3000, -1, 0, 0, -1},              // inside the dead zone
        {SDL_CONTROLLER_AXIS_RIGHTX, 32767, -1, 1, 0, -1},            // turn right
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, -1, 0, 0, BTN_Fire},
        {SDL_CONTROLLER_AXIS_LEFTX, -30000, -1, 0, 0, BTN_SidestepLeft},
        {-1, 0, SDL_CONTROLLER_BUTTON_A, 0, 0, BTN_Interact},
        {-1, 0, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0, 0, BTN_WeaponNext},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "axis " << c.axis << " button " << c.button);
        // Every axis and button is set anew for each case, so nothing stays pushed from the case
        // before.
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
            SDL_JoystickSetVirtualAxis(joy_, a, a == c.axis ? c.value : Rest(a));
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) SDL_JoystickSetVirtualButton(joy_, b, b == c.button);
        FrameOf(2);
        // Reduces the value to its sign, so a forward move of -40 gives 0 - 1 = -1 and the exact
        // speed stays free.
        EXPECT_EQ((turnInput > 0) - (turnInput < 0), c.turnSign) << turnInput;
        EXPECT_EQ((moveInput > 0) - (moveInput < 0), c.moveSign) << moveInput;
        for (int b = 0; b < buttonCount; ++b)
            EXPECT_EQ(buttonsDown[b] != 0, b == c.expectedButton) << b;
    }

    // The stick is still pushed forward when the pad goes, so a reading kept from before would
    // show up as movement.
    SDL_JoystickSetVirtualAxis(joy_, SDL_CONTROLLER_AXIS_LEFTY, -32767);
    Detach();
    EXPECT_FALSE(gamepadSample.connected);
    FrameOf(2);
    EXPECT_EQ(moveInput, 0) << "a removed controller moves nothing";
}

TEST_F(Gamepad, StartOpensTheMenuInPlayAndTheButtonsAreKeysInMenus) {
    Attach();
    IN_SetPlaying(true);
    SDL_JoystickSetVirtualButton(joy_, SDL_CONTROLLER_BUTTON_START, 1);
    IN_PumpEvents();  // the controller's event
    IN_PumpEvents();  // the key it stands for
    EXPECT_EQ(lastKey, keyEscape);
    // Start is let go before the menu cases, one of which expects Escape again.
    SDL_JoystickSetVirtualButton(joy_, SDL_CONTROLLER_BUTTON_START, 0);
    IN_PumpEvents();
    IN_PumpEvents();

    IN_SetPlaying(false);
    struct Case {
        int button;
        int32_t key;
    };
    for (const Case c : {Case{SDL_CONTROLLER_BUTTON_DPAD_DOWN, keyArrowDown}, Case{SDL_CONTROLLER_BUTTON_A, keyReturn},
                         Case{SDL_CONTROLLER_BUTTON_B, keyEscape}}) {
        SCOPED_TRACE(c.button);
        // Cleared because a release leaves lastKey standing, and an old value could pass for the
        // new press.
        lastKey = 0;
        SDL_JoystickSetVirtualButton(joy_, c.button, 1);
        IN_PumpEvents();
        IN_PumpEvents();
        EXPECT_EQ(lastKey, c.key);
        SDL_JoystickSetVirtualButton(joy_, c.button, 0);
        IN_PumpEvents();
        IN_PumpEvents();
        EXPECT_FALSE(IN_KeyDown(c.key));
    }
    lastKey = 0;
    // Up is negative on this axis; in play the same push means forward.
    SDL_JoystickSetVirtualAxis(joy_, SDL_CONTROLLER_AXIS_LEFTY, -30000);
    IN_PumpEvents();
    IN_PumpEvents();
    EXPECT_EQ(lastKey, keyArrowUp) << "the left stick moves through menus too";
}

TEST_F(Gamepad, OffByDefaultTheControllerIsNotUsed) {
    IN_Close();
    // Takes back the setting SetUp turned on, between close and open so that the input opens
    // without it.
    ResetExtraSettings();
    IN_Open();
    Attach();
    EXPECT_FALSE(gamepadSample.connected);
    IN_SetPlaying(true);
    test::InputScript script(5000);
    SDL_JoystickSetVirtualAxis(joy_, SDL_CONTROLLER_AXIS_LEFTY, -32767);
    FrameOf(2);
    EXPECT_EQ(moveInput, 0);
}

}  // namespace
