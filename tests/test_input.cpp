// The input manager, driven by real SDL events and SDL's virtual joystick.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "input/input.h"
#include "input/key_names.h"
#include "options/options.h"
#include "platform/clock.h"
#include "support/input_script.h"
#include "support/test_support.h"
#include "zu_vl/vl_sdl.h"

namespace {

// Feeds made-up SDL events and a virtual joystick to the input manager and checks what it reports.
// Each test queues events, has them handled by a pump, a cursor read or a wait, and then looks at
// globals such as lastKey and mouseButtons or at the IN_ functions. Waits run on the virtual clock
// of an InputScript, which hands in further events while the wait sleeps. SetUp closes the input,
// sets the options and opens it again, in that order, because opening acts on the joystick
// options. The X11 tests at the end use a real display server and real time.
class Input : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::StartSdlForInput(); }

    void SetUp() override {
        IN_Close();
        launchOptions = LaunchOptions{};
        launchOptions.joystickIndex = -1;  // only the virtual joysticks of a test
        launchOptions.configDir = configDir.str();
        IN_SetPlaying(false);
        IN_SetControlPanelActive(false);
        pauseRequested = false;
        windowFocused = true;
        mouseButtons = 0;
        // Zero stands for no remembered size, which the full screen test relies on.
        savedWindowWidth = savedWindowHeight = 0;
        IN_Open();
        test::DrainEvents();
    }

    void TearDown() override {
        IN_Close();
        IN_SetPlaying(false);
        if (window) {
            // Cleared before the window is destroyed, so the input is not left with a pointer to a
            // dead window.
            mainWindow = nullptr;
            SDL_DestroyWindow(window);
            window = nullptr;
        }
        // Destroying a window can queue events of its own; they must not reach the next test.
        test::DrainEvents();
    }

    // A window of our own stands in for the game window.
    uint32_t OpenWindow(int w = 640, int h = 400) {
        window = SDL_CreateWindow("input test", 0, 0, w, h, SDL_WINDOW_RESIZABLE);
        EXPECT_NE(window, nullptr) << SDL_GetError();
        mainWindow = window;
        // Creating the window queues focus and other window events. They are thrown away and the
        // two flags set by hand, so each test starts from the same state whatever the video driver
        // sends.
        test::DrainEvents();
        windowFocused = true;
        windowVisible = true;
        return SDL_GetWindowID(window);
    }

    test::TempDir configDir;
    // Null unless the test called OpenWindow; TearDown destroys it.
    SDL_Window* window = nullptr;
};

// The status of the program's end that fn causes, or -1 when it returns.
template <typename Fn>
int ExitStatusOf(Fn fn, std::string* message = nullptr) {
    // While the guard lives, the end of the program arrives as a FatalError that can be caught
    // here.
    test::FatalTrapGuard guard;
    try {
        fn();
    } catch (const test::FatalError& e) {
        // Written only when the program would have ended; after a plain return the caller's string
        // is as it was.
        if (message) *message = e.what();
        return e.status;
    }
    return -1;
}

TEST_F(Input, KeysAreRemappedForBothPressAndRelease) {
    // The Num Lock bit in mod decides for the keypad: 8 is Up without it and stays KP_8 with it.
    // The 5 has no arrow and stays itself without Num Lock too. The right-hand Ctrl, Shift and Alt
    // count as the left-hand ones.
    struct Case {
        SDL_Keycode key;
        uint16_t mod;
        int32_t seenAs;
    } cases[] = {
        {SDLK_KP_8, KMOD_NONE, SDLK_UP},     {SDLK_KP_8, KMOD_NUM, SDLK_KP_8},
        {SDLK_KP_2, KMOD_NONE, SDLK_DOWN},   {SDLK_KP_4, KMOD_NONE, SDLK_LEFT},
        {SDLK_KP_6, KMOD_NONE, SDLK_RIGHT},  {SDLK_KP_6, KMOD_NUM, SDLK_KP_6},
        {SDLK_KP_5, KMOD_NONE, SDLK_KP_5},   {SDLK_RCTRL, KMOD_NONE, SDLK_LCTRL},
        {SDLK_RSHIFT, KMOD_NONE, SDLK_LSHIFT}, {SDLK_RALT, KMOD_NONE, SDLK_LALT},
        {SDLK_KP_ENTER, KMOD_NONE, SDLK_RETURN}, {SDLK_a, KMOD_NONE, SDLK_a},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        IN_ForgetKeys();
        test::Push({test::KeyPress(c.key, c.mod)});
        IN_PumpEvents();
        EXPECT_EQ(lastKey, c.seenAs);
        EXPECT_TRUE(IN_KeyDown(c.seenAs));
        // For a key that is not remapped both codes are the same, and this check would contradict
        // the one above.
        if (c.seenAs != c.key) {
            EXPECT_FALSE(IN_KeyDown(c.key));
        }
        // The release has to go through the same remapping as the press. Otherwise letting go of
        // keypad 8 would clear KP_8 and leave Up held down for good.
        test::Push({test::KeyRelease(c.key, c.mod)});
        IN_PumpEvents();
        EXPECT_FALSE(IN_KeyDown(c.seenAs));
        EXPECT_EQ(lastKey, c.seenAs);  // a release leaves the last press
    }
}

TEST_F(Input, TypedCharactersFollowShiftAndCapsLock) {
    // Caps Lock acts as Shift on digits as well, so 0 gives ')'. The backquote and tilde belong to
    // SDLK_AT here, while SDLK_BACKQUOTE has no character.
    struct Case {
        SDL_Keycode key;
        uint16_t mod;
        uint8_t ch;
    } cases[] = {
        {SDLK_a, KMOD_NONE, 'a'},      {SDLK_a, KMOD_CAPS, 'A'},       {SDLK_z, KMOD_LSHIFT, 'Z'},
        {SDLK_1, KMOD_NONE, '1'},      {SDLK_1, KMOD_RSHIFT, '!'},     {SDLK_0, KMOD_CAPS, ')'},
        {SDLK_QUOTE, KMOD_NONE, '\''}, {SDLK_QUOTE, KMOD_SHIFT, '"'},  {SDLK_SLASH, KMOD_SHIFT, '?'},
        {SDLK_EQUALS, KMOD_SHIFT, '+'}, {SDLK_LEFTBRACKET, KMOD_SHIFT, '{'},
        {SDLK_BACKSLASH, KMOD_NONE, '\\'}, {SDLK_AT, KMOD_NONE, '`'}, {SDLK_AT, KMOD_SHIFT, '~'},
        {SDLK_SPACE, KMOD_SHIFT, ' '}, {SDLK_BACKSPACE, KMOD_NONE, 8}, {SDLK_RETURN, KMOD_NONE, 13},
        {SDLK_KP_ENTER, KMOD_NONE, 13}, {SDLK_TAB, KMOD_NONE, 9},
        // Keys without a character leave lastChar cleared.
        {SDLK_ESCAPE, KMOD_NONE, 0},   {SDLK_BACKQUOTE, KMOD_NONE, 0}, {SDLK_F1, KMOD_NONE, 0},
        {SDLK_KP_8, KMOD_NUM, 0},      {SDLK_DELETE, KMOD_NONE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        // Needed because a key without a character does not touch lastChar: Escape, which follows
        // Tab in the table, would otherwise still show Tab's 9.
        IN_ForgetKeys();
        // The release in the tap does not clear lastChar, so it can be read after both events.
        test::PushTap(c.key, c.mod);
        IN_PumpEvents();
        EXPECT_EQ(lastChar, c.ch);
    }
    // A key without a character keeps the character of the press before it.
    IN_ForgetKeys();
    test::PushTap(SDLK_q);
    test::PushTap(SDLK_ESCAPE);
    IN_PumpEvents();
    EXPECT_EQ(lastKey, SDLK_ESCAPE);
    EXPECT_EQ(lastChar, 'q');
}

TEST_F(Input, PauseKeyRequestsAPauseAndForgettingClearsEverything) {
    test::PushTap(SDLK_PAUSE);
    test::Push({test::KeyPress(SDLK_x)});
    IN_PumpEvents();
    EXPECT_TRUE(pauseRequested);
    EXPECT_TRUE(IN_KeyDown(SDLK_x));
    IN_ForgetKeys();
    EXPECT_EQ(lastKey, 0);
    EXPECT_EQ(lastChar, 0);
    EXPECT_FALSE(IN_KeyDown(SDLK_x));
    // Forgetting empties the table itself instead of marking each key as up.
    EXPECT_TRUE(keyDown.empty());
    // Asking about a key with no entry must answer false.
    EXPECT_FALSE(IN_KeyDown(0x12345));  // never seen
}

TEST_F(Input, WheelNotchIsAPressNowAndAReleaseAtTheNextPump) {
    // The size of a notch does not matter, so 3 is still one press. Just a positive y means up; 0
    // falls to the down key.
    struct Case {
        int y;
        int32_t key;
    } cases[] = {{1, wheelUpKey}, {3, wheelUpKey}, {-1, wheelDownKey}, {0, wheelDownKey}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        IN_ForgetKeys();
        test::Push({test::Wheel(c.y)});
        IN_PumpEvents();
        EXPECT_EQ(lastKey, c.key);
        EXPECT_EQ(lastChar, 0);
        EXPECT_TRUE(IN_KeyDown(c.key));
        // Nothing new is queued, so it is the pump itself that lets the wheel key go. The wheel
        // has no release event to wait for.
        IN_PumpEvents();
        EXPECT_FALSE(IN_KeyDown(c.key));
        EXPECT_EQ(lastKey, c.key);
    }

    // Both directions in one pump are both released at the next.
    test::Push({test::Wheel(1), test::Wheel(-1)});
    IN_PumpEvents();
    EXPECT_TRUE(IN_KeyDown(wheelUpKey));
    EXPECT_TRUE(IN_KeyDown(wheelDownKey));
    // Both keys are held at once, but lastKey names the one that came later.
    EXPECT_EQ(lastKey, wheelDownKey);
    IN_PumpEvents();
    EXPECT_FALSE(IN_KeyDown(wheelUpKey));
    EXPECT_FALSE(IN_KeyDown(wheelDownKey));

    // Without focus the wheel does nothing.
    IN_ForgetKeys();
    // Set after the forgetting, and the wheel event is dropped when it is handled, so neither
    // lastKey nor the held state changes.
    windowFocused = false;
    test::Push({test::Wheel(1)});
    IN_PumpEvents();
    EXPECT_EQ(lastKey, 0);
    EXPECT_FALSE(IN_KeyDown(wheelUpKey));
}

// The mask has left as 1, right as 2 and middle as 4, which is not SDL's order, where middle comes
// before right. Left and right give 3; with middle added and left let go it is 2 + 4 = 6.
TEST_F(Input, MouseButtonsCountOnlyWithFocusAndAMouse) {
    test::Push({test::MouseButton(SDL_BUTTON_LEFT, true)});
    IN_PumpEvents();
    EXPECT_EQ(IN_MouseButtonMask(), 1u);
    test::Push({test::MouseButton(SDL_BUTTON_RIGHT, true)});
    IN_PumpEvents();
    EXPECT_EQ(IN_MouseButtonMask(), 3u);
    test::Push({test::MouseButton(SDL_BUTTON_MIDDLE, true), test::MouseButton(SDL_BUTTON_LEFT, false)});
    IN_PumpEvents();
    EXPECT_EQ(IN_MouseButtonMask(), 6u);
    test::Push({test::MouseButton(SDL_BUTTON_X1, true)});  // not one of the three
    IN_PumpEvents();
    EXPECT_EQ(IN_MouseButtonMask(), 6u);

    windowFocused = false;
    // The release is lost without focus, so the right button stays in the word and it remains 6.
    test::Push({test::MouseButton(SDL_BUTTON_RIGHT, false)});
    IN_PumpEvents();
    EXPECT_EQ(mouseButtons, 6u);

    windowFocused = true;
    // Without a mouse the new press is not stored, and the mask reads 0 although mouseButtons
    // still holds its old 6.
    mouseAvailable = false;
    test::Push({test::MouseButton(SDL_BUTTON_LEFT, true)});
    IN_PumpEvents();
    EXPECT_EQ(mouseButtons, 6u);
    EXPECT_EQ(IN_MouseButtonMask(), 0u);
    // Put back because the flag is a global shared with the tests that follow.
    mouseAvailable = true;
}

TEST_F(Input, QuitRequestAndAltF4EndTheProgramNormally) {
    // A value no ending would give, so an empty string afterwards proves that the ending supplied
    // it.
    std::string message = "unset";
    test::Push({SDL_Event{SDL_QUIT}});
    EXPECT_EQ(ExitStatusOf(IN_PumpEvents, &message), 0);
    EXPECT_EQ(message, "");

    // Leaving the poll loop by an exception leaves SDL's poll marker queued.
    test::DrainEvents();
    IN_Open();
    test::Push({test::KeyPress(SDLK_F4)});
    // A status of -1 means that IN_PumpEvents returned as usual.
    EXPECT_EQ(ExitStatusOf(IN_PumpEvents), -1) << "F4 alone is an ordinary key";
    EXPECT_EQ(lastKey, SDLK_F4);

    message = "unset";
    // F4 carries the Alt state in its own modifiers, as a real keyboard event would. This is the
    // right Alt, which counts like the left.
    test::Push({test::KeyPress(SDLK_RALT, KMOD_RALT), test::KeyPress(SDLK_F4, KMOD_RALT)});
    EXPECT_EQ(ExitStatusOf(IN_PumpEvents, &message), 0);
    EXPECT_EQ(message, "");
}

TEST_F(Input, WindowEventsTrackFocusVisibilityAndSizeOfTheGameWindowOnly) {
    const uint32_t id = OpenWindow();
    test::Push({test::WindowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST),
                test::WindowEvent(id, SDL_WINDOWEVENT_MINIMIZED)});
    IN_PumpEvents();
    EXPECT_FALSE(windowFocused);
    EXPECT_FALSE(windowVisible);

    // An id that is not the game window's. Focus and visibility were both lost above, so taking
    // these events by mistake would turn the flags back to true.
    test::Push({test::WindowEvent(id + 1000, SDL_WINDOWEVENT_FOCUS_GAINED),
                test::WindowEvent(id + 1000, SDL_WINDOWEVENT_RESTORED)});
    IN_PumpEvents();
    EXPECT_FALSE(windowFocused) << "another window's event";
    EXPECT_FALSE(windowVisible);

    // The new size of 800 by 500 must also land in the remembered size, which leaving full screen
    // goes back to.
    test::Push({test::WindowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED),
                test::WindowEvent(id, SDL_WINDOWEVENT_RESTORED),
                test::WindowEvent(id, SDL_WINDOWEVENT_RESIZED, 800, 500)});
    IN_PumpEvents();
    EXPECT_TRUE(windowFocused);
    EXPECT_TRUE(windowVisible);
    EXPECT_EQ(savedWindowWidth, 800u);
    EXPECT_EQ(savedWindowHeight, 500u);

    // Events are handled in order: the first hides the window, and maximizing makes it visible
    // again just as restoring does.
    test::Push({test::WindowEvent(id, SDL_WINDOWEVENT_MINIMIZED),
                test::WindowEvent(id, SDL_WINDOWEVENT_MAXIMIZED)});
    IN_PumpEvents();
    EXPECT_TRUE(windowVisible);
}

// SetUp opens no window, so there is no game window whose id could match, and the focus flag must
// survive.
TEST_F(Input, WindowEventsWithoutAGameWindowAreIgnored) {
    test::Push({test::WindowEvent(1, SDL_WINDOWEVENT_FOCUS_LOST)});
    IN_PumpEvents();
    EXPECT_TRUE(windowFocused);
}

TEST_F(Input, MouseIsGrabbedOnlyWhilePlayingWithFocus) {
    const uint32_t id = OpenWindow(640, 400);
    EXPECT_FALSE(mouseGrabbed);
    IN_SetPlaying(true);
    EXPECT_TRUE(mouseGrabbed);

    // Losing focus lets the pointer go, near the lower-right corner.
    SDL_WarpMouseInWindow(window, 5, 5);
    test::Push({test::WindowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST)});
    IN_PumpEvents();
    EXPECT_FALSE(mouseGrabbed);
    int x = -1, y = -1;
    SDL_GetMouseState(&x, &y);
    // Checked only where SDL says the pointer is in this window, as not every video driver tracks
    // it. The expected place is 16 pixels in from the right and bottom edges, at 624, 384.
    if (SDL_GetMouseFocus() == window) {
        EXPECT_EQ(x, 640 - 16);
        EXPECT_EQ(y, 400 - 16);
    }
    test::Push({test::WindowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED)});
    IN_PumpEvents();
    EXPECT_TRUE(mouseGrabbed);

    // Writing the flag alone changes nothing yet; the grab follows at the next IN_UpdateMouseGrab.
    // IN_SetPlaying and IN_SetControlPanelActive bring the grab up to date themselves.
    pauseRequested = true;
    IN_UpdateMouseGrab();
    EXPECT_FALSE(mouseGrabbed);
    pauseRequested = false;
    IN_UpdateMouseGrab();
    EXPECT_TRUE(mouseGrabbed);

    IN_SetControlPanelActive(true);
    EXPECT_FALSE(mouseGrabbed);
    IN_SetControlPanelActive(false);
    EXPECT_TRUE(mouseGrabbed);

    // The launch option overrules play: the game is still running with focus here, yet the mouse
    // is let go.
    launchOptions.grabMouse = false;
    IN_UpdateMouseGrab();
    EXPECT_FALSE(mouseGrabbed);

    IN_SetPlaying(false);
    // Now the option allows the grab but play has stopped, so the option by itself must not take
    // the mouse.
    launchOptions.grabMouse = true;
    IN_UpdateMouseGrab();
    EXPECT_FALSE(mouseGrabbed);
}

TEST_F(Input, AltReturnTogglesFullScreenAndIsNotAKeyPress) {
    OpenWindow(640, 400);
    // A display size unlike the window's 640 by 400, so the later checks can tell which of the two
    // was used.
    launchOptions.displayWidth = 960;
    launchOptions.displayHeight = 600;

    test::Push({test::KeyPress(SDLK_RETURN, KMOD_LALT)});
    IN_PumpEvents();
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
    // The chord is used up before it gets to the key state, so a menu would not also take it as
    // Return.
    EXPECT_EQ(lastKey, 0);
    EXPECT_FALSE(IN_KeyDown(SDLK_RETURN));
    // The window's size is stored on the way into full screen, to be given back on the way out.
    EXPECT_EQ(savedWindowWidth, 640u);
    EXPECT_EQ(savedWindowHeight, 400u);
    EXPECT_TRUE(mouseGrabbed) << "full screen always holds the mouse";

    // The keypad's Enter and the right Alt work the same way as Return with the left Alt.
    test::Push({test::KeyPress(SDLK_KP_ENTER, KMOD_RALT)});
    IN_PumpEvents();
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 400);
    EXPECT_EQ(lastKey, 0);
    // The grab came from full screen alone, as the test is not in play, so it ends along with it.
    EXPECT_FALSE(mouseGrabbed);

    // With no size remembered, leaving full screen uses the display size.
    test::Push({test::KeyPress(SDLK_RETURN, KMOD_LALT)});
    IN_PumpEvents();
    // Cleared while in full screen, because going in has just stored a size. On the way out the
    // input must then fall back to 960 by 600 and remember that instead.
    savedWindowWidth = savedWindowHeight = 0;
    test::Push({test::KeyPress(SDLK_RETURN, KMOD_LALT)});
    IN_PumpEvents();
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(savedWindowWidth, 960u);
    EXPECT_EQ(savedWindowHeight, 600u);

    // Return without Alt is an ordinary key.
    test::PushTap(SDLK_RETURN);
    IN_PumpEvents();
    EXPECT_EQ(lastKey, SDLK_RETURN);
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
}

TEST_F(Input, AltReturnWithoutAWindowDoesNothing) {
    test::Push({test::KeyPress(SDLK_RETURN, KMOD_LALT)});
    IN_PumpEvents();
    // The key press is swallowed even though there was no window to switch.
    EXPECT_EQ(lastKey, 0);
    EXPECT_FALSE(mouseGrabbed);
}

TEST_F(Input, KeyboardCursorReadsHeldKeysAsACompass) {
    // The compass starts at 0 for up and goes clockwise in eighths, so right is 2, down 4 and left
    // 6; 8 means no direction. Home alone gives -1, -1; with Down held as well y becomes 1, so the
    // result is -1, 1 and code 5.
    struct Case {
        std::vector<SDL_Keycode> held;
        int x, y, compass;
    } cases[] = {
        {{}, 0, 0, 8},
        {{SDLK_UP}, 0, -1, 0},
        {{SDLK_RIGHT}, 1, 0, 2},
        {{SDLK_DOWN}, 0, 1, 4},
        {{SDLK_LEFT}, -1, 0, 6},
        {{SDLK_HOME}, -1, -1, 7},
        {{SDLK_PAGEUP}, 1, -1, 1},
        {{SDLK_END}, -1, 1, 5},
        {{SDLK_PAGEDOWN}, 1, 1, 3},
        {{SDLK_UP, SDLK_DOWN}, 0, -1, 0},      // Up wins over Down
        {{SDLK_LEFT, SDLK_RIGHT}, -1, 0, 6},   // Left wins over Right
        {{SDLK_HOME, SDLK_DOWN}, -1, 1, 5},    // arrows override the corner keys
        {{SDLK_PAGEUP, SDLK_LEFT}, -1, -1, 7},
        {{SDLK_KP_8}, 0, -1, 0},               // keypad arrows with Num Lock off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.compass);
        IN_ForgetKeys();
        for (SDL_Keycode k : c.held) test::Push({test::KeyPress(k)});
        CursorSample s;
        // The test has not pumped, so the read has to take in the queued presses itself.
        IN_ReadKeyboardCursor(&s);
        EXPECT_EQ(s.x, c.x);
        EXPECT_EQ(s.y, c.y);
        // A key has no half way, so the speed is full or nothing: -127, 0 or 127.
        EXPECT_EQ(s.xSpeed, c.x * 127);
        EXPECT_EQ(s.ySpeed, c.y * 127);
        EXPECT_EQ(s.compassCode, c.compass);
        EXPECT_EQ(s.pressed0, 0);
        EXPECT_EQ(s.pressed1, 0);
    }
    IN_ForgetKeys();
    // Right Ctrl is remapped to left Ctrl and so sets pressed0; Alt sets pressed1.
    test::Push({test::KeyPress(SDLK_RCTRL), test::KeyPress(SDLK_LALT)});
    CursorSample s;
    IN_ReadKeyboardCursor(&s);
    EXPECT_EQ(s.pressed0, 1);
    EXPECT_EQ(s.pressed1, 1);
    EXPECT_EQ(s.pressed2, 0);
    EXPECT_EQ(s.pressed3, 0);
}

// ---- presses between two reads ----

SDL_Event KeyRepeat(SDL_Keycode key) {
    // SDL reports auto-repeat as further key-down events with a nonzero repeat field, and the
    // input must tell them from real presses by it.
    SDL_Event e = test::KeyPress(key);
    e.key.repeat = 1;
    return e;
}

// Every press is owed to the reader until a read takes it, so a tap that fits between two pumps is
// not lost. Three taps answer true three times and then false. A key still held answers true at
// every read, whether or not a press is owed.
TEST_F(Input, APressThatCameAndWentCountsOnceWhenRead) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;  // all seen by one pump
        std::vector<bool> reads;        // IN_KeyPressed(Down), one read after another
        bool held;                      // IN_KeyDown(Down) at the end
    } cases[] = {
        {"one tap", {test::KeyPress(SDLK_DOWN), test::KeyRelease(SDLK_DOWN)}, {true, false}, false},
        {"three taps",
         {test::KeyPress(SDLK_DOWN), test::KeyRelease(SDLK_DOWN), test::KeyPress(SDLK_DOWN),
          test::KeyRelease(SDLK_DOWN), test::KeyPress(SDLK_DOWN), test::KeyRelease(SDLK_DOWN)},
         {true, true, true, false},
         false},
        {"held", {test::KeyPress(SDLK_DOWN)}, {true, true, true}, true},
        {"the keyboard's repeats are no presses of their own",
         {test::KeyPress(SDLK_DOWN), KeyRepeat(SDLK_DOWN), KeyRepeat(SDLK_DOWN), test::KeyRelease(SDLK_DOWN)},
         {true, false},
         false},
        {"remapped like the held state",
         {test::KeyPress(SDLK_KP_2), test::KeyRelease(SDLK_KP_2)}, {true, false}, false},
        {"another key owes Down nothing", {test::KeyPress(SDLK_UP), test::KeyRelease(SDLK_UP)}, {false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IN_ForgetKeys();
        for (const SDL_Event& e : c.events) test::Push({e});
        IN_PumpEvents();
        for (size_t i = 0; i < c.reads.size(); ++i) EXPECT_EQ(IN_KeyPressed(SDLK_DOWN), c.reads[i]) << "read " << i;
        // Reading presses must not change the held state, so it is checked after the reads.
        EXPECT_EQ(IN_KeyDown(SDLK_DOWN), c.held);
    }
}

// The keys of their own (the automap's M) act on a fresh stroke made while
// Tab was up: a stroke of a Tab combination belongs to the debug keys, even
// when Tab came and went in the same pump. (Keys forgotten while Tab is held
// are told by the library's keyboard state, which pushed events do not set;
// the end-to-end score test plays that case.)
TEST_F(Input, AFreshPressIsAStrokeMadeWhileTabWasUp) {
    // Unlike IN_KeyPressed, holding the key does not keep this true. In the two taps case M is
    // still down after the second stroke, yet the third read is false.
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;  // all seen by one pump
        std::vector<bool> reads;        // IN_TakeFreshPress(M), one read after another
    } cases[] = {
        {"one tap", {test::KeyPress(SDLK_m), test::KeyRelease(SDLK_m)}, {true, false}},
        {"two taps", {test::KeyPress(SDLK_m), test::KeyRelease(SDLK_m), test::KeyPress(SDLK_m)}, {true, true, false}},
        {"held and repeating", {test::KeyPress(SDLK_m), KeyRepeat(SDLK_m), KeyRepeat(SDLK_m)}, {true, false}},
        {"with Tab held",
         {test::KeyPress(SDLK_TAB), test::KeyPress(SDLK_m), test::KeyRelease(SDLK_m), test::KeyRelease(SDLK_TAB)},
         {false}},
        {"after Tab was let go", {test::KeyPress(SDLK_TAB), test::KeyRelease(SDLK_TAB)}, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IN_ForgetKeys();
        for (const SDL_Event& e : c.events) test::Push({e});
        IN_PumpEvents();
        for (size_t i = 0; i < c.reads.size(); ++i) EXPECT_EQ(IN_TakeFreshPress(SDLK_m), c.reads[i]) << "read " << i;
        // Some cases leave M down. Letting go of both keys here keeps a held key from running into
        // the next case.
        test::Push({test::KeyRelease(SDLK_m), test::KeyRelease(SDLK_TAB)});
        IN_PumpEvents();
    }
}

// The debug keys' chord: a letter struck while Tab is held, seen by a later
// read even when Tab (and the letter) are up again by then.
TEST_F(Input, ALetterStruckWhileTabIsHeldIsSeenAsTheChordUntilTheNextDrop) {
    // The order of the strokes decides. Tab and then Q is a chord even if both are up again by the
    // read; Q and then Tab is not, and a repeat of Q does not turn it into one.
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;  // all seen by one pump
        bool chord;
    } cases[] = {
        {"held together", {test::KeyPress(SDLK_TAB), test::KeyPress(SDLK_q)}, true},
        {"struck in order and let go before the read",
         {test::KeyPress(SDLK_TAB), test::KeyPress(SDLK_q), test::KeyRelease(SDLK_q), test::KeyRelease(SDLK_TAB)},
         true},
        {"the letter first", {test::KeyPress(SDLK_q), test::KeyPress(SDLK_TAB)}, false},
        {"Tab let go before the letter",
         {test::KeyPress(SDLK_TAB), test::KeyRelease(SDLK_TAB), test::KeyPress(SDLK_q)},
         false},
        {"Tab alone", {test::KeyPress(SDLK_TAB), test::KeyRelease(SDLK_TAB)}, false},
        {"a repeat of a letter held before Tab", {test::KeyPress(SDLK_q), test::KeyPress(SDLK_TAB), KeyRepeat(SDLK_q)},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IN_ForgetKeys();
        for (const SDL_Event& e : c.events) test::Push({e});
        IN_PumpEvents();
        EXPECT_EQ(IN_PressCameWithTab(), c.chord);
        EXPECT_EQ(IN_PressCameWithTab(), c.chord) << "reading it takes nothing";
        // In the first case both keys are still down here, so the chord must end with the drop and
        // not wait for a release.
        IN_DropPresses();
        EXPECT_FALSE(IN_PressCameWithTab()) << "dropped with the other presses";
    }
    // Forgetting the keys forgets the chord too.
    IN_ForgetKeys();
    test::Push({test::KeyPress(SDLK_TAB), test::KeyPress(SDLK_e)});
    IN_PumpEvents();
    IN_ForgetKeys();
    EXPECT_FALSE(IN_PressCameWithTab());
}

TEST_F(Input, OwedPressesGoWithForgettingAndDroppingButHeldKeysStay) {
    // Runs the same events through both functions to show where they differ: dropping clears the
    // owed presses, forgetting clears the held keys and the typed keys as well.
    for (bool forget : {false, true}) {
        SCOPED_TRACE(forget ? "IN_ForgetKeys" : "IN_DropPresses");
        IN_ForgetKeys();
        test::PushTap(SDLK_x);
        // Y is left held while X and the left click are already over, so the checks can tell an
        // owed press from a held key.
        test::Push({test::KeyPress(SDLK_y), test::MouseButton(SDL_BUTTON_LEFT, true),
                    test::MouseButton(SDL_BUTTON_LEFT, false)});
        IN_PumpEvents();
        if (forget)
            IN_ForgetKeys();
        else
            IN_DropPresses();
        EXPECT_FALSE(IN_KeyPressed(SDLK_x));
        EXPECT_EQ(IN_KeyPressed(SDLK_y), !forget);  // still held unless forgotten
        // No button is held by now, so a value other than 0 would be the click still owed.
        EXPECT_EQ(IN_TakeMouseButtons(), 0u);
        // The typed keys are a queue of their own, which IN_DropPresses leaves alone.
        EXPECT_EQ(IN_TakeTypedKey(), forget ? false : true);
        // Y is still down after the round that only drops; it is let go before the next one.
        test::Push({test::KeyRelease(SDLK_y)});
        IN_PumpEvents();
    }
}

TEST_F(Input, KeyboardCursorSeesATapOnceAndTheHeldCursorOnlyWhatIsHeld) {
    test::Push({test::KeyPress(SDLK_DOWN), test::KeyRelease(SDLK_DOWN), test::KeyPress(SDLK_LCTRL),
                test::KeyRelease(SDLK_LCTRL)});
    CursorSample s;
    // Called before the reading version to show that it takes nothing: the tap must still be there
    // for the next call.
    IN_HeldKeyboardCursor(&s);
    EXPECT_EQ(s.compassCode, compassNone) << "nothing is held";
    EXPECT_EQ(s.pressed0, 0);
    IN_ReadKeyboardCursor(&s);
    // Code 4 is down. The Ctrl tap is owed separately and arrives in the same sample as pressed0.
    EXPECT_EQ(s.compassCode, 4);
    EXPECT_EQ(s.pressed0, 1);
    IN_ReadKeyboardCursor(&s);
    EXPECT_EQ(s.compassCode, compassNone) << "the tap was taken";
    EXPECT_EQ(s.pressed0, 0);
}

TEST_F(Input, AQuickClickCountsOnceAndEndsAWait) {
    test::Push({test::MouseButton(SDL_BUTTON_RIGHT, true), test::MouseButton(SDL_BUTTON_RIGHT, false),
                test::MouseButton(SDL_BUTTON_MIDDLE, true)});
    IN_PumpEvents();
    EXPECT_EQ(IN_MouseButtonMask(), 4u);
    // The right click that is over gives 2 and the held middle button 4, so 6. Taking them clears
    // the click, and the held button is reported again next time.
    EXPECT_EQ(IN_TakeMouseButtons(), 6u);
    EXPECT_EQ(IN_TakeMouseButtons(), 4u) << "the click was taken, the held button stays";
    // Just queued here; the wait below sees the release, which must not end it.
    test::Push({test::MouseButton(SDL_BUTTON_MIDDLE, false)});

    // A click that comes and goes between two looks of a wait ends it.
    test::InputScript script;
    // Press and release come in the same step, so at no look of the wait is the button found down.
    // The wait has to go by the owed press.
    script.Idle(5).Then({test::MouseButton(SDL_BUTTON_LEFT, true), test::MouseButton(SDL_BUTTON_LEFT, false)});
    EXPECT_TRUE(IN_WaitInput(700));
    // Finished means that every step was played, so the wait did not end before the click.
    EXPECT_TRUE(script.finished());
}

TEST_F(Input, TypedKeysComeInTheOrderTypedAndKeepTheNewest) {
    test::PushTap(SDLK_t);
    test::PushTap(SDLK_e, KMOD_LSHIFT);
    test::PushTap(SDLK_BACKSPACE);
    IN_PumpEvents();
    EXPECT_EQ(lastKey, SDLK_BACKSPACE);
    TypedKey k;
    // The character is stored with each key at the time of typing, so the E typed with Shift keeps
    // its capital after later keys.
    const TypedKey want[] = {{SDLK_t, 't'}, {SDLK_e, 'E'}, {SDLK_BACKSPACE, 8}};
    for (const TypedKey& w : want) {
        // Peeking must leave the key in the queue, or the take after it would get the next one.
        ASSERT_TRUE(IN_PeekTypedKey(&k));
        ASSERT_TRUE(IN_TakeTypedKey(&k));
        EXPECT_EQ(k.key, w.key);
        EXPECT_EQ(k.ch, w.ch);
    }
    EXPECT_FALSE(IN_TakeTypedKey(&k));

    // Even taps are B and odd ones A. With an even typedKeyLimit the last tap, number
    // typedKeyLimit + 4 counted from 0, is a B, while a queue that kept the oldest keys would end
    // on an A. The check on k below needs the limit to be even.
    for (size_t i = 0; i < typedKeyLimit + 5; ++i) test::PushTap(i % 2 ? SDLK_a : SDLK_b);
    IN_PumpEvents();
    size_t n = 0;
    while (IN_TakeTypedKey(&k)) ++n;
    EXPECT_EQ(n, typedKeyLimit);
    // The failing take that ends the loop must leave k as it was, so k still holds the last key
    // taken.
    EXPECT_EQ(k.key, SDLK_b) << "the last one typed is kept";
}

// ---- waits ----

TEST_F(Input, WaitInputTimesOutOnTheVirtualClock) {
    // The virtual clock starts at 1000 ms, which is why the checks below subtract that much.
    test::InputScript script(1000);
    EXPECT_FALSE(IN_WaitInput(70));
    // 70 tics are 1000 ms; the wait looks every 5 ms.
    EXPECT_GE(script.now() - 1000, 1000u);
    // Leaves room for one more look of 5 ms after the time is up, but not for two.
    EXPECT_LT(script.now() - 1000, 1010u);
    // A wait of no tics gives up instead of waiting without end.
    EXPECT_FALSE(IN_WaitInput(0));
}

TEST_F(Input, WaitInputEndsOnAKeyPressedDuringTheWait) {
    test::InputScript script;
    // A key already down when the wait starts does not count; its release
    // neither; a new press does.
    test::Push({test::KeyPress(SDLK_a)});
    script.Idle(10).Then({test::KeyRelease(SDLK_a)}).Idle(10).Then({test::KeyPress(SDLK_b)});
    EXPECT_TRUE(IN_WaitInput(700));
    EXPECT_TRUE(script.finished());
    // Each idle look and each step with events costs one sleep: 10 + 1 + 10 + 1 = 22. A higher
    // count would mean that the wait went on after the press of B.
    EXPECT_EQ(script.sleepsSoFar(), 22);
    EXPECT_EQ(lastKey, SDLK_b);
}

TEST_F(Input, HeldMouseButtonEndsAWaitOnlyWhenPressedAgain) {
    for (bool awaitPress : {false, true}) {
        SCOPED_TRACE(awaitPress ? "IN_AwaitPress" : "IN_WaitInput");
        test::InputScript script;
        // Queued before the wait, so the button counts as held from the start and does not end it.
        test::Push({test::MouseButton(SDL_BUTTON_LEFT, true)});
        script.Idle(20)
            .Then({test::MouseButton(SDL_BUTTON_LEFT, false)})
            .Idle(5)
            .Then({test::MouseButton(SDL_BUTTON_LEFT, true)})
            .Idle(5)
            .Then({test::MouseButton(SDL_BUTTON_LEFT, false)});
        // IN_AwaitPress gives no result to check; that it returned with the script finished is the
        // proof.
        if (awaitPress)
            IN_AwaitPress();
        else
            EXPECT_TRUE(IN_WaitInput(700));
        // The wait ends once the new press is let go again.
        EXPECT_TRUE(script.finished());
        // The last release was handled inside the wait, so a menu that follows does not find the
        // button still down.
        EXPECT_EQ(mouseButtons, 0u);
        test::DrainEvents();
    }
}

// The buttons are judged one by one: left stays held throughout, and pressing and letting go of
// right is enough. The 1 left in mouseButtons at the end is the left button.
TEST_F(Input, OtherMouseButtonEndsTheWaitWhileOneIsHeld) {
    test::InputScript script;
    test::Push({test::MouseButton(SDL_BUTTON_LEFT, true)});
    script.Idle(5)
        .Then({test::MouseButton(SDL_BUTTON_RIGHT, true)})
        .Idle(3)
        .Then({test::MouseButton(SDL_BUTTON_RIGHT, false)});
    EXPECT_TRUE(IN_WaitInput(700));
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(mouseButtons, 1u);
}

TEST_F(Input, WaitTimesOutWhileAButtonStaysHeld) {
    test::InputScript script;
    test::Push({test::MouseButton(SDL_BUTTON_MIDDLE, true)});
    EXPECT_FALSE(IN_WaitInput(35));
    // 35 tics are half a second, so the wait must have used up its 500 ms although a button was
    // down the whole time.
    EXPECT_GE(script.now(), 500u);
}

// ---- joystick ----

class Joystick : public Input {
protected:
    // Attaches a virtual joystick and makes it the one the launch options
    // choose.
    void Attach(int axes, int buttons, int hats) {
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, hats);
        ASSERT_GE(device, 0) << SDL_GetError();
        handle = SDL_JoystickOpen(device);
        ASSERT_NE(handle, nullptr) << SDL_GetError();
        launchOptions.joystickIndex = device;
    }

    // The base class closes the input first, so the input gives up the device before it is
    // detached. Resetting both fields lets this run twice, as it does in the hat test, which calls
    // it by hand in a loop.
    void TearDown() override {
        Input::TearDown();
        if (handle) SDL_JoystickClose(handle);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        handle = nullptr;
        device = -1;
        test::DrainEvents();
    }

    // The joystick is chosen when the input opens, so options changed after SetUp need a close and
    // an open to count.
    void Open() {
        IN_Close();
        IN_Open();
    }

    int device = -1;
    // The test's own handle on the device, through which it moves the axes, buttons and hats.
    SDL_Joystick* handle = nullptr;
};

TEST_F(Joystick, ButtonsAxesAndTheChosenHat) {
    // More buttons than the 32 in use and a second hat, so that both limits can be checked.
    Attach(2, 40, 2);
    launchOptions.joystickHatIndex = 1;
    Open();
    ASSERT_TRUE(IN_HasJoystick());

    SDL_JoystickSetVirtualButton(handle, 0, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(handle, 5, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(handle, 31, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(handle, 35, SDL_PRESSED);  // beyond the 32 used
    // Button n is bit n of the mask, so buttons 0, 5 and 31 appear and button 35 leaves no trace.
    EXPECT_EQ(IN_JoystickButtonMask(), (uint64_t{1} << 31) | (1u << 5) | 1u);

    // An axis is shifted right by 8 bits: 32767 gives 127, -32768 gives -128, 255 gives 0. The hat
    // adds 127 either way within -128 to 127, so x at 127 with the hat right stays 127, while y at
    // -128 with the hat down becomes -1.
    struct Case {
        int16_t ax, ay;
        uint8_t hat;
        int x, y;
    } cases[] = {
        {0, 0, SDL_HAT_CENTERED, 0, 0},
        {32767, -32768, SDL_HAT_CENTERED, 127, -128},
        {-256, 255, SDL_HAT_CENTERED, -1, 0},  // arithmetic shift rounds down
        {0, 0, SDL_HAT_RIGHTDOWN, 127, 127},
        {0, 0, SDL_HAT_LEFTUP, -127, -127},
        {32767, -32768, SDL_HAT_RIGHTDOWN, 127, -1},  // clamped, then combined
        {-32768, 32767, SDL_HAT_LEFT, -128, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ax << "," << c.ay << " hat " << int{c.hat});
        SDL_JoystickSetVirtualAxis(handle, 0, c.ax);
        SDL_JoystickSetVirtualAxis(handle, 1, c.ay);
        SDL_JoystickSetVirtualHat(handle, 1, c.hat);
        // If this hat counted too, y would be off by -127 in the centred case.
        SDL_JoystickSetVirtualHat(handle, 0, SDL_HAT_UP);  // not the chosen hat
        // Starts from a value that cannot result, so the test notices if the call leaves x or y
        // unwritten.
        int x = 99, y = 99;
        IN_JoystickAxes(&x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }

    // Without a chosen hat, hats add nothing.
    launchOptions.joystickHatIndex = -1;
    SDL_JoystickSetVirtualAxis(handle, 0, 0);
    SDL_JoystickSetVirtualAxis(handle, 1, 0);
    SDL_JoystickSetVirtualHat(handle, 0, SDL_HAT_RIGHT);
    int x = 99, y = 99;
    IN_JoystickAxes(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    // Once closed, the button mask is empty and the axes are still written, as 0.
    IN_Close();
    EXPECT_FALSE(IN_HasJoystick());
    EXPECT_EQ(IN_JoystickButtonMask(), 0u);
    IN_JoystickAxes(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(Joystick, AHatThatDoesNotExistEndsTheProgram) {
    // The upper bound in the message is the number of hats less one, so a stick without hats names
    // -1. Choosing -1 means no hat and passes even then, but -2 is refused.
    struct Case {
        int hats, chosen;
        const char* message;
    } cases[] = {
        {1, 1, "The joystickhat param must be between 0 and 0!"},
        {2, -2, "The joystickhat param must be between 0 and 1!"},
        {0, 0, "The joystickhat param must be between 0 and -1!"},
        {0, -1, nullptr},
        {2, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hats << " hats, chosen " << c.chosen);
        Attach(2, 4, c.hats);
        launchOptions.joystickHatIndex = c.chosen;
        IN_Close();
        const std::string message = test::FatalMessageOf(IN_Open);
        EXPECT_EQ(message, c.message ? c.message : "<none>");
        // A refused hat must also leave no joystick open.
        EXPECT_EQ(IN_HasJoystick(), c.message == nullptr);
        // Detaches this case's device before the next Attach; the framework calls TearDown once
        // more at the end.
        TearDown();
    }
}

TEST_F(Joystick, AnIndexWithoutADeviceMeansNoJoystick) {
    // Past the end of SDL's list, so no device has this index.
    launchOptions.joystickIndex = SDL_NumJoysticks() + 3;
    launchOptions.joystickHatIndex = 5;  // not checked without a joystick
    Open();
    EXPECT_FALSE(IN_HasJoystick());
    launchOptions.joystickIndex = -1;
    Open();
    EXPECT_FALSE(IN_HasJoystick());
}

TEST_F(Joystick, HeldButtonDoesNotEndAWaitButANewPressDoes) {
    Attach(2, 20, 0);
    Open();
    // Held before the wait begins, so it must not count as a press, and it stays down until the
    // end.
    SDL_JoystickSetVirtualButton(handle, 3, SDL_PRESSED);
    test::InputScript script;
    // A local copy, so the steps below can capture the handle by value.
    SDL_Joystick* j = handle;
    script.Idle(10)
        .ThenDo([j] { SDL_JoystickSetVirtualButton(j, 13, SDL_PRESSED); })
        .Idle(10)
        .ThenDo([j] { SDL_JoystickSetVirtualButton(j, 13, SDL_RELEASED); });
    EXPECT_TRUE(IN_WaitInput(700));
    EXPECT_TRUE(script.finished());

    // Button 14 is bit 18 of the button word, which the waits do not watch.
    script.ThenDo([j] { SDL_JoystickSetVirtualButton(j, 14, SDL_PRESSED); });
    // The full 20 tics pass although the button goes down during them.
    EXPECT_FALSE(IN_WaitInput(20));
    SDL_JoystickSetVirtualButton(j, 14, SDL_RELEASED);
}

// A plain test without the Input fixture, so no SetUp has opened the input for it.
TEST(InputLifecycle, CloseIsSafeWhenNeverOpenedAndTwice) {
    IN_Close();
    IN_Close();
    EXPECT_FALSE(inputOpen);
    EXPECT_FALSE(IN_HasJoystick());
}

TEST(KeyNames, TableNamesEveryListedKeyOnce) {
    IN_FillKeyNames();
    IN_FillKeyNames();  // filling again starts from scratch
    // Without clearing first, the second filling could leave more entries than this.
    EXPECT_EQ(keyNames.size(), 109u);
    // Letters are listed under their lower-case key codes, so 'a' is named "A" while 'A' is
    // unknown. The two Shift keys have different names here although the input remaps one to the
    // other.
    struct Case {
        int32_t code;
        const char* name;
    } cases[] = {
        {0, "None"},           {13, "Return"},       {SDLK_UP, "Up"},         {SDLK_PAGEDOWN, "PgDn"},
        {SDLK_F1, "F1"},       {SDLK_F12, "F12"},    {SDLK_F13, "F13"},       {SDLK_F19, "F19"},
        {SDLK_NUMLOCKCLEAR, "NumLk"}, {SDLK_RSHIFT, "RShft"}, {SDLK_LSHIFT, "Shift"},
        {SDLK_LCTRL, "LCtrl"}, {SDLK_LALT, "Alt"},   {SDLK_RGUI, "RMeta"},    {SDLK_PRINTSCREEN, "PrtSc"},
        {8, "BkSp"},           {9, "Tab"},           {SDLK_PAUSE, "Pause"},   {27, "Esc"},
        {32, "Space"},         {'!', "!"},           {'$', "$"},              {'&', "&"},
        {'@', "@"},            {'0', "0"},           {'a', "A"},              {'z', "Z"},
        {'[', "["},            {'\\', "\\"},         {']', "]"},              {wheelUpKey, "MWUP"},
        {wheelDownKey, "MWDN"},
        // Keys the table does not name.
        {'%', "?"},            {'A', "?"},           {'`', "?"},              {SDLK_F20, "?"},
        {SDLK_KP_5, "?"},      {-1, "?"},
    };
    // A code that is not in the table gives "?", so callers always have a string to draw for the
    // codes tried here.
    for (const Case& c : cases) EXPECT_STREQ(IN_KeyName(c.code), c.name) << c.code;
}

}  // namespace

// ---- the pointer on a real display server ----
// These need a display server that delivers a warp's motion as a later
// event; tests/e2e runs them under Xvfb with SDL_VIDEODRIVER=x11.

class InputOnX11 : public Input {
protected:
    // Skipping returns before the base SetUp has run. TearDown is still called then, and copes
    // because window is null.
    void SetUp() override {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::string(driver) != "x11") GTEST_SKIP() << "needs the x11 video driver";
        Input::SetUp();
        OpenWindow(640, 400);
        SDL_RaiseWindow(window);
        // The window is mapped and the pointer inside it once SDL says so.
        ASSERT_TRUE(PumpUntil([&] {
            // Repeated at every try, since a warp sent before the server has mapped the window may
            // have no effect.
            SDL_WarpMouseInWindow(window, 100, 100);
            return SDL_GetMouseFocus() == window && SDL_GetKeyboardFocus() == window;
        })) << "the window never got the pointer and the keyboard";
        // Handles the events still queued before the focus flag is set, so a late focus change
        // among them cannot undo it.
        IN_PumpEvents();
        windowFocused = true;
    }

    // Pumps events for up to 3 s of real time until done() holds.
    template <typename Fn>
    static bool PumpUntil(Fn done) {
        // Uses SDL's real clock, as the server answers in its own time. The unsigned difference
        // also stays right if the tick count wraps.
        const uint32_t start = SDL_GetTicks();
        while (SDL_GetTicks() - start < 3000) {
            IN_PumpEvents();
            if (done()) return true;
            SDL_Delay(10);
        }
        return false;
    }
};

TEST_F(InputOnX11, MotionOfOurOwnWarpNeverReachesAReader) {
    IN_SetPlaying(true);
    ASSERT_TRUE(mouseGrabbed);
    int dx = 0, dy = 0;
    // Takes the motion gathered so far, so that the totals below start from nothing.
    IN_ReadMouseMotion(&dx, &dy);
    // Letting the grab go warps the pointer to the lower-right corner; its
    // motion comes back from the server later.
    IN_SetPlaying(false);
    int totalX = 0, totalY = 0;
    ASSERT_TRUE(PumpUntil([&] {
        // Read on every try and added up: motion from the warp may turn up in any of the pumps,
        // not just the last.
        IN_ReadMouseMotion(&dx, &dy);
        totalX += dx;
        totalY += dy;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        return x == 640 - 16 && y == 400 - 16;
    })) << "the pointer did not reach the corner";
    // The pointer's position can be right before its motion event is handled, so reading goes on
    // for ten more rounds of 5 ms each.
    for (int i = 0; i < 10; ++i) {
        IN_PumpEvents();
        IN_ReadMouseMotion(&dx, &dy);
        totalX += dx;
        totalY += dy;
        SDL_Delay(5);
    }
    EXPECT_EQ(totalX, 0);
    EXPECT_EQ(totalY, 0);
}

// SDL's relative mode and mouseGrabbed can drift apart. After SDL lets go the flag still says
// grabbed, so code that compared just the flag with the wanted state would do nothing and the
// pointer would stay free.
TEST_F(InputOnX11, AGrabThatSdlLetGoIsTakenAgainWhenPlayGoesOn) {
    IN_SetPlaying(true);
    ASSERT_TRUE(SDL_GetRelativeMouseMode());
    for (bool restore : {false, true}) {
        SCOPED_TRACE(restore ? "IN_RestoreMouseGrab" : "IN_UpdateMouseGrab");
        SDL_SetRelativeMouseMode(SDL_FALSE);  // as SDL does on a focus change
        // Both functions must ask SDL for its real mode and turn it back on.
        if (restore)
            IN_RestoreMouseGrab();
        else
            IN_UpdateMouseGrab();
        EXPECT_TRUE(SDL_GetRelativeMouseMode());
        EXPECT_TRUE(mouseGrabbed);
    }
    // Ending play has to switch off SDL's mode too, even after the grab was taken again.
    IN_SetPlaying(false);
    EXPECT_FALSE(SDL_GetRelativeMouseMode());
}
