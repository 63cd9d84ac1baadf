// The control panel driven by synthetic input: keys, mouse buttons and
// motion, and a virtual joystick, on the free data set's menu pictures.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "hm_game/hm_game.h"
#include "input/input.h"
#include "input/key_names.h"
#include "menu/menu.h"
#include "menu/menu_internal.h"
#include "savegame/save_slots.h"
#include "options/options.h"
#include "paths/paths.h"
#include "playloop/playloop.h"
#include "sound/sound.h"
#include "platform/clock.h"
#include "startup/startup.h"
#include "support/free_data_set.h"
#include "support/input_script.h"
#include "support/test_support.h"
#include "text/text.h"
#include "variants/variants.h"
#include "view3d/frame.h"
#include "zu_ca/zu_ca.h"
#include "zu_vl/zu_vl.h"

namespace {

using test::KeyPress;
using test::KeyRelease;
using test::MouseButton;


// A step list for the input script. A tapped key is held for a dozen
// sleeps, so that a poll sees it held even when a fade or a redraw takes
// some of those sleeps; that is still shorter than the hold-off after a
// move, so one tap moves once.
constexpr int holdSleeps = 12;
// A recorded list of input that does nothing until Into replays it on an InputScript. Each method
// appends one closure and returns the object, so steps chain in the order they will be played.
struct Steps {
    std::vector<std::function<void(test::InputScript&)>> list;
    // One tap is the press, 12 idle sleeps, the release and 2 more idle sleeps, which separate it
    // from a following tap of the same key.
    Steps& Tap(SDL_Keycode key) {
        list.push_back([key](test::InputScript& s) {
            s.Then({KeyPress(key)}).Idle(holdSleeps).Then({KeyRelease(key)}).Idle(2);
        });
        return *this;
    }
    // Unlike Tap this has no hold between press and release; it is the same as QuickTaps(key, 1,
    // 2).
    Steps& Type(SDL_Keycode key) {
        list.push_back([key](test::InputScript& s) { s.ThenTap(key).Idle(2); });
        return *this;
    }
    // Pressed and let go before the next poll, as a quick player or a tool
    // typing keys does: n taps in one go, gap sleeps apart.
    Steps& QuickTaps(SDL_Keycode key, int n, int gap) {
        list.push_back([key, n, gap](test::InputScript& s) {
            for (int i = 0; i < n; ++i) s.ThenTap(key).Idle(gap);
        });
        return *this;
    }
    // Press and release go out in one batch, so a poll that looks only at the buttons held would
    // miss the click.
    Steps& QuickClick(uint8_t button) {
        list.push_back([button](test::InputScript& s) {
            s.Then({MouseButton(button, true), MouseButton(button, false)}).Idle(2);
        });
        return *this;
    }
    Steps& Click(uint8_t button) {
        list.push_back([button](test::InputScript& s) {
            s.Then({MouseButton(button, true)})
                .Idle(holdSleeps)
                .Then({MouseButton(button, false)})
                .Idle(2);
        });
        return *this;
    }
    // Leaves the key down for the steps that follow, as for Shift or Alt. Pair it with Release; a
    // key still down at the end is forgotten when Drive cleans up.
    Steps& Hold(SDL_Keycode key) {
        list.push_back([key](test::InputScript& s) { s.Then({KeyPress(key)}).Idle(2); });
        return *this;
    }
    Steps& Release(SDL_Keycode key) {
        list.push_back([key](test::InputScript& s) { s.Then({KeyRelease(key)}).Idle(2); });
        return *this;
    }
    // The action runs while the script plays, not when the list is built, so whatever it captures
    // by reference must live until Drive returns. The idle sleeps afterwards give the menu time to
    // poll the state it changed.
    Steps& Do(std::function<void()> action) {
        list.push_back([action](test::InputScript& s) { s.ThenDo(action).Idle(holdSleeps); });
        return *this;
    }
    // The idle sleeps at the front keep the first press from arriving at the very first sleep of
    // the code under test.
    void Into(test::InputScript& s) const {
        s.Idle(3);
        for (const auto& step : list) step(s);
    }
};

// Opens the display, graphics, sound and input on a free data set for each test and resets the
// globals the panel works on. Tests build a Steps list and pass it to Drive together with the menu
// call, which then blocks on its own loop while the script supplies the input.
class Menu : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The test's window never has the keyboard focus; without this SDL
        // would drop the virtual joystick's presses.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        test::StartSdlForInput();
    }

    void SetUp() override { Open("hm6"); }

    static std::string DataSet(const std::string& name) { return test::SharedFreeDataSet(name); }

    // May be called again within a test to change the game or the scale, since it closes first.
    // The paths, variant and launch options are set before the openers, which take no arguments
    // and so can learn of them only through these globals. A scale of 2 asks for a 640 by 400
    // display.
    void Open(const std::string& ext, int scale = 1) {
        Close();
        ResetPathState();
        dataDir = DataSet(ext);
        fileExtension = graphicsExtension = audioExtension = ext;
        graphicsHeaderReduction = 0;
        SetCurrentVariant(IdentifyVariant(ext));
        ApplyVariantSettings(ext, ext);
        launchOptions.displayWidth = 320 * scale;
        launchOptions.displayHeight = 200 * scale;
        launchOptions.configDir = config.str();
        VL_OpenDisplay();
        CA_OpenGraphics();
        CA_OpenAudio();
        IN_Open();
        US_StartUserServices();
        IN_FillKeyNames();
        ApplyViewSize(15);
        ResetControlBindings();
        mouseEnabled = true;
        joystickEnabled = false;
        levelInPlay = false;
        newGameRequested = false;
        savedGameLoaded = false;
        playOutcome = 0;
        CP_ResetPanelState();
        CP_ResetScreenState();
        CP_ResetMenuTables();
        episodeAvailable = {true, true, true, true, true, true};
        opened = true;
        // Events left from opening the window or from an earlier test would otherwise count as the
        // first input of this one.
        test::DrainEvents();
        IN_ForgetKeys();
        mouseButtons = 0;
        // From here on the menus get their motion from the test, so a real mouse moving on the
        // host can't steer the cursor.
        CP_SetMouseMotionReader(MotionReader);
        pendingMotionX = pendingMotionY = 0;
    }

    // Mouse motion as the menus read it: what the test has queued since the
    // last read.
    static inline int pendingMotionX = 0, pendingMotionY = 0;
    // Reading also clears, so a queued motion counts for one poll only; the next one gets 0, 0.
    static void MotionReader(int* dx, int* dy) {
        *dx = pendingMotionX;
        *dy = pendingMotionY;
        pendingMotionX = pendingMotionY = 0;
    }

    // Shuts down in the reverse order of Open. The flag makes a second call return at once, which
    // Open relies on for its first call and TearDown after any other.
    void Close() {
        if (!opened) return;
        IN_Close();
        CA_CloseAudio();
        CA_CloseGraphics();
        VL_CloseDisplay();
        opened = false;
    }

    void TearDown() override {
        Close();
        CP_SetMouseMotionReader(nullptr);
        test::DrainEvents();
        mouseButtons = 0;
    }

    // Runs fn while the steps are fed in, one per sleep.
    template <typename Fn>
    auto Drive(const Steps& steps, Fn&& fn) {
        // Declared before the script, so it is destroyed after it: first the script goes, then
        // leftover events, held keys and a pending pause are cleared. Being a destructor, it also
        // runs when fn leaves by an exception. The result of fn is already taken by then.
        struct Reset {
            ~Reset() {
                test::DrainEvents();
                IN_ForgetKeys();
                mouseButtons = 0;
                pauseRequested = false;
            }
        } reset;
        test::InputScript script;
        steps.Into(script);
        return fn();
    }

    test::TempDir config;
    bool opened = false;
};

// ---- the cursor loop ----

MenuItem Item(int16_t state, const char* text) {
    // Without a routine, choosing the item does no more than end CP_RunMenu with its index.
    MenuItem m{state, "", nullptr};
    CP_SetItemText(m, text);
    return m;
}

TEST_F(Menu, CursorSkipsDisabledItemsWrapsAndJumpsByLetter) {
    struct Case {
        const char* name;
        int16_t start;
        Steps steps;
        int result;
        int current;
    };
    // States 0 are disabled and passed over; 1, 2 and 3 can all hold the cursor. Two items start
    // with A, at 0 and 5, so that the letter search has somewhere to go in both directions.
    auto menu = [] {
        return std::vector<MenuItem>{Item(1, "Alpha"), Item(0, "Bravo"), Item(1, "Charlie"),
                                     Item(3, "Delta"), Item(0, "Echo"),  Item(2, "Alpine")};
    };
    // Two traces: from 5, the first Up passes the disabled 4 and lands on 3, the second lands on
    // 2, and Return gives 2. From 0, the letter A finds Alpine at 5 before Alpha; from 5 it wraps
    // round to 0. E matches only the disabled Echo, so the cursor stays where it was.
    Case cases[] = {
        {"down skips a disabled item", 0, Steps().Tap(SDLK_DOWN).Tap(SDLK_RETURN), 2, 2},
        {"an absent item is landed on", 2, Steps().Tap(SDLK_DOWN).Tap(SDLK_SPACE), 3, 3},
        {"down past the end wraps", 5, Steps().Tap(SDLK_DOWN).Tap(SDLK_RETURN), 0, 0},
        {"up past the top wraps", 0, Steps().Tap(SDLK_UP).Tap(SDLK_RETURN), 5, 5},
        {"up skips disabled items", 5, Steps().Tap(SDLK_UP).Tap(SDLK_UP).Tap(SDLK_RETURN), 2, 2},
        {"a disabled start goes to the first enabled", 1, Steps().Tap(SDLK_RETURN), 0, 0},
        {"no start goes to the first enabled", -1, Steps().Tap(SDLK_RETURN), 0, 0},
        {"escape is back", 2, Steps().Tap(SDLK_ESCAPE), -1, 2},
        {"letters search forward first", 0, Steps().Type(SDLK_a).Tap(SDLK_RETURN), 5, 5},
        {"and wrap once", 5, Steps().Type(SDLK_a).Tap(SDLK_RETURN), 0, 0},
        {"a letter of a disabled item only", 0, Steps().Type(SDLK_e).Tap(SDLK_RETURN), 0, 0},
        {"upper case is the same", 0, Steps().Hold(SDLK_LSHIFT).Type(SDLK_d).Release(SDLK_LSHIFT)
                                          .Tap(SDLK_RETURN),
         3, 3},
        {"left ctrl chooses", 2, Steps().Tap(SDLK_LCTRL), 2, 2},
        {"left click chooses", 3, Steps().Click(SDL_BUTTON_LEFT), 3, 3},
        {"right click is back", 3, Steps().Click(SDL_BUTTON_RIGHT), -1, 3},
        {"right click with alt held stays", 3,
         Steps().Hold(SDLK_LALT).Click(SDL_BUTTON_RIGHT).Release(SDLK_LALT).Tap(SDLK_RETURN), 3,
         3},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Items and layout are built anew for each case because the menu moves layout.current.
        std::vector<MenuItem> items = menu();
        MenuLayout layout{40, 40, static_cast<int16_t>(items.size()), c.start, 20};
        const int result = Drive(c.steps, [&] { return CP_RunMenu(layout, items.data()); });
        // The result and the cursor are checked apart: backing out returns -1, yet layout.current
        // and lastMenuPick still hold the item the cursor was on.
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(layout.current, c.current);
        EXPECT_EQ(lastMenuPick, c.current);
        test::DrainEvents();
        IN_ForgetKeys();
    }
}

// A press that comes and goes between two polls still counts, once.
TEST_F(Menu, QuickTapsCountOnceEach) {
    struct Case {
        const char* name;
        Steps steps;
        int result;
    };
    // For the wrap case, two taps up from 0 go to 5 and then 4, and Space picks 4. A tap lost
    // between polls or counted twice would end on another index.
    Case cases[] = {
        {"three taps in one go move three items", Steps().QuickTaps(SDLK_DOWN, 3, 0).QuickTaps(SDLK_RETURN, 1, 0), 3},
        {"three taps a sleep apart", Steps().QuickTaps(SDLK_DOWN, 3, 1).QuickTaps(SDLK_RETURN, 1, 0), 3},
        {"taps up wrap", Steps().QuickTaps(SDLK_UP, 2, 1).QuickTaps(SDLK_SPACE, 1, 0), 4},
        {"a quick escape is back", Steps().QuickTaps(SDLK_ESCAPE, 1, 0), -1},
        {"a quick ctrl chooses", Steps().QuickTaps(SDLK_DOWN, 1, 0).QuickTaps(SDLK_LCTRL, 1, 0), 1},
        {"a quick click chooses", Steps().QuickTaps(SDLK_DOWN, 2, 0).QuickClick(SDL_BUTTON_LEFT), 2},
        {"a quick right click is back", Steps().QuickClick(SDL_BUTTON_RIGHT), -1},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MenuItem> items;
        for (const char* t : {"One", "Two", "Three", "Four", "Five", "Six"}) items.push_back(Item(1, t));
        MenuLayout layout{40, 40, static_cast<int16_t>(items.size()), 0, 20};
        EXPECT_EQ(Drive(c.steps, [&] { return CP_RunMenu(layout, items.data()); }), c.result);
    }
}

int routineCalls = 0;
void CountingRoutine(int) { ++routineCalls; }

TEST_F(Menu, ChoosingAnItemRunsItsRoutineAndTheMoveRoutineFollowsTheCursor) {
    std::vector<MenuItem> items = {Item(1, "One"), Item(1, "Two")};
    items[1].routine = CountingRoutine;
    MenuLayout layout{40, 40, 2, 0, 20};
    routineCalls = 0;
    // Static, so that the move routine can reach it without a capture; it is cleared above each
    // run because it outlives the test body.
    static std::vector<int> moves;
    moves.clear();
    const int result = Drive(Steps().Tap(SDLK_DOWN).Tap(SDLK_RETURN), [&] {
        return CP_RunMenu(layout, items.data(), [](int i) { moves.push_back(i); });
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(routineCalls, 1);
    // An empty list must stop the test here, as front() and back() on it are undefined. The first
    // entry is 0 because the move routine is also called for the starting item, before any key
    // moves the cursor.
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.front(), 0);
    EXPECT_EQ(moves.back(), 1);
}

TEST_F(Menu, TheCursorIsDrawnAtItsItemAndTheItemsInTheirColours) {
    std::vector<MenuItem> items = {Item(1, "One"), Item(0, "Two"), Item(2, "Three")};
    MenuLayout layout{40, 40, 3, 2, 30};
    // CP_DrawItems is called directly, without the menu loop around it, so the graphic, the font
    // and the background are set up by hand.
    CA_LoadGraphic(2);
    activeFont = 1;
    VL_FillRectScaled(0, 0, 320, 200, CP_MenuBackground());
    CP_DrawItems(layout, items.data());
    auto inkOnLine = [&](int line, uint8_t colour) {
        for (int y = 40 + 13 * line; y < 40 + 13 * line + 13; ++y)
            for (int x = 70; x < 200; ++x)
                if (VL_ReadPixel(x, y) == colour) return true;
        return false;
    };
    EXPECT_TRUE(inkOnLine(0, 23));
    EXPECT_TRUE(inkOnLine(1, 43));  // disabled colour of the first game
    EXPECT_TRUE(inkOnLine(2, 71));  // marked, under the cursor
    // The marked item must show the cursor's colour alone; a pixel of 74 would mean it was drawn
    // as if the cursor were elsewhere.
    EXPECT_FALSE(inkOnLine(2, 74));
}

// ---- reading the controls ----

TEST_F(Menu, MouseMotionAndButtonsReadAsDirectionsAndButtons) {
    // The codes run clockwise in steps of two from 0 for up: 2 right, 4 down, 6 left. When both
    // axes are large, as in 80, 80, the horizontal one wins. A motion of 30 is too small to count,
    // and 80 is enough.
    struct Case {
        int dx, dy;
        int compass;
    } cases[] = {
        {0, -80, 0}, {0, 80, 4}, {80, 0, 2}, {-80, 0, 6}, {80, 80, 2}, {30, -30, compassNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        pendingMotionX = c.dx;
        pendingMotionY = c.dy;
        EXPECT_EQ(CP_PollControls().compassCode, c.compass);
    }
    mouseEnabled = false;
    // Far more than the 80 that counted above, so only the mouse switch can explain a reading of
    // none. It is set back to 0 afterwards, as a poll with the mouse off may leave it unread.
    pendingMotionY = 190;
    EXPECT_EQ(CP_PollControls().compassCode, compassNone) << "the mouse is off";
    pendingMotionY = 0;

    mouseEnabled = true;
    // The sample's order is left, right, middle, while SDL numbers them left 1, middle 2, right 3.
    // Pressing the middle button must therefore set pressed2, not pressed1.
    test::Push({MouseButton(SDL_BUTTON_MIDDLE, true)});
    CursorSample ci = CP_PollControls();
    EXPECT_FALSE(ci.pressed0);
    EXPECT_FALSE(ci.pressed1);
    EXPECT_TRUE(ci.pressed2);
    test::Push({MouseButton(SDL_BUTTON_MIDDLE, false), MouseButton(SDL_BUTTON_RIGHT, true)});
    ci = CP_PollControls();
    EXPECT_TRUE(ci.pressed1);
    EXPECT_FALSE(ci.pressed2);
    test::Push({MouseButton(SDL_BUTTON_RIGHT, false)});
}

// Adds a virtual joystick with two axes and twelve buttons. It has to be attached and its index
// stored before Menu::SetUp, which opens the input devices. The joystick and mouse switches are
// set after it, because Open turns the joystick off and the mouse on.
class MenuJoystick : public Menu {
protected:
    void SetUp() override {
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 12, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        handle = SDL_JoystickOpen(device);
        ASSERT_NE(handle, nullptr);
        launchOptions.joystickIndex = device;
        Menu::SetUp();
        ASSERT_TRUE(IN_HasJoystick());
        joystickEnabled = true;
        mouseEnabled = false;
    }
    // The base class goes first so that the input code lets go of the joystick before the device
    // is closed and detached. The index returns to 0 for the tests without a joystick, and the
    // last drain removes events caused by the detaching.
    void TearDown() override {
        Menu::TearDown();
        SDL_JoystickClose(handle);
        SDL_JoystickDetachVirtual(device);
        launchOptions.joystickIndex = 0;
        test::DrainEvents();
    }
    // Returns the action instead of doing it, ready for Steps::Do. To act at once, call the
    // result, as in Button(7, true)().
    std::function<void()> Button(int b, bool down) {
        return [this, b, down] {
            SDL_JoystickSetVirtualButton(handle, b, down ? SDL_PRESSED : SDL_RELEASED);
        };
    }
    std::function<void()> Axis(int axis, int16_t value) {
        return [this, axis, value] { SDL_JoystickSetVirtualAxis(handle, axis, value); };
    }
    // The virtual device keeps its state from case to case, and Drive clears only keys and mouse
    // buttons, so a button left down would act in the next case.
    void Centre() {
        for (int b = 0; b < 12; ++b) SDL_JoystickSetVirtualButton(handle, b, SDL_RELEASED);
        SDL_JoystickSetVirtualAxis(handle, 0, 0);
        SDL_JoystickSetVirtualAxis(handle, 1, 0);
    }
    int device = -1;
    SDL_Joystick* handle = nullptr;
};

TEST_F(MenuJoystick, StickMovesTheCursorAndButtonsChooseOrGoBack) {
    std::vector<MenuItem> items = {Item(1, "One"), Item(1, "Two"), Item(1, "Three")};
    struct Case {
        const char* name;
        Steps steps;
        int result;
    };
    // A deflection of 60 << 8 is 15360 of at most 32767 and must not move the cursor, while 32000
    // must. Each case returns the stick to the centre before pressing a button, so that it moves
    // only once. Up from item 0 wraps to 2.
    Case cases[] = {
        {"stick down, button 0", Steps().Do(Axis(1, 32000)).Do(Axis(1, 0)).Do(Button(0, true))
                                     .Do(Button(0, false)),
         1},
        {"stick up wraps, button 0", Steps().Do(Axis(1, -32000)).Do(Axis(1, 0)).Do(Button(0, true))
                                         .Do(Button(0, false)),
         2},
        {"small deflection does nothing", Steps().Do(Axis(1, 60 << 8)).Do(Axis(1, 0))
                                              .Do(Button(0, true)).Do(Button(0, false)),
         0},
        {"button 1 is back", Steps().Do(Button(1, true)).Do(Button(1, false)), -1},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Centre();
        MenuLayout layout{40, 40, 3, 0, 20};
        EXPECT_EQ(Drive(c.steps, [&] { return CP_RunMenu(layout, items.data()); }), c.result);
    }
    // A mouse button in use keeps the joystick out.
    mouseEnabled = true;
    test::Push({MouseButton(SDL_BUTTON_LEFT, true)});
    SDL_JoystickSetVirtualButton(handle, 1, SDL_PRESSED);
    const CursorSample ci = CP_PollControls();
    EXPECT_TRUE(ci.pressed0);
    EXPECT_FALSE(ci.pressed1);
    SDL_JoystickSetVirtualButton(handle, 1, SDL_RELEASED);
    test::Push({MouseButton(SDL_BUTTON_LEFT, false)});
}

TEST_F(MenuJoystick, JoystickRowsBindTheLowestButtonAndFreeTheOldOne) {
    // Customize Mouse/JS, first joystick row (Run Open Fire Strafe): the
    // first column is Run, held by joystick button 3 by default.
    ASSERT_EQ(joystickBindings[3], BTN_Sprint);
    // The mouse is off, so the cursor starts on the first joystick row.
    Drive(Steps()
              .Tap(SDLK_RETURN)
              .Do([&] {
                  // Both buttons go down within one step, the higher first, so a poll finds them
                  // together and the order of pressing can't make 5 win.
                  Button(7, true)();
                  Button(5, true)();
              })
              .Do([&] {
                  Button(7, false)();
                  Button(5, false)();
              })
              .Tap(SDLK_ESCAPE)
              .Tap(SDLK_ESCAPE),
          [] {
              CP_CustomizeButtons(0);
              return 0;
          });
    // Run moves from button 3 to 5 and leaves 3 empty, since an action sits on one joystick button
    // at a time. Button 7 keeps its own action.
    EXPECT_EQ(joystickBindings[5], BTN_Sprint);
    EXPECT_EQ(joystickBindings[3], BTN_None);
    EXPECT_EQ(joystickBindings[7], BTN_Pause) << "of two buttons pressed together the lowest";
}

// ---- questions ----

TEST_F(Menu, YesNoQuestionAnswers) {
    struct Case {
        const char* name;
        Steps steps;
        bool yes;
    };
    // In the last case Q and Return must both be passed over: had either counted as yes, the
    // answer would be true before N arrived.
    Case cases[] = {
        {"Y", Steps().Tap(SDLK_y), true},
        {"N", Steps().Tap(SDLK_n), false},
        {"Escape", Steps().Tap(SDLK_ESCAPE), false},
        {"left button", Steps().Click(SDL_BUTTON_LEFT), true},
        {"right button", Steps().Click(SDL_BUTTON_RIGHT), false},
        {"Ctrl", Steps().Tap(SDLK_LCTRL), true},
        {"other keys wait", Steps().Tap(SDLK_q).Tap(SDLK_RETURN).Tap(SDLK_n), false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Drive(c.steps, [] { return CP_AskYesNo("Sure?\nReally?"); }), c.yes);
    }
}

// Naming an empty slot clears the slot's inside first: while the name is
// edited nothing of "- empty -" is left beside it, at any screen scale.
TEST_F(Menu, NamingAnEmptySlotClearsItsField) {
    Open("hm6", 2);
    saveSlotUsed[0] = false;
    // A value the count can't produce, so the test also fails if the step that counts never runs.
    int leftover = -1;
    Drive(Steps()
              .Tap(SDLK_RETURN)
              .Do([&] {
                  // The slot's inside right of where the automatic name and
                  // the edit cursor end, in screen pixels.
                  leftover = 0;
                  // At scale 2 the area of rows 57 to 64 and columns 150 to 243 becomes 16 by 188
                  // screen pixels, 3008 in all. It is read while the name is still being edited,
                  // before the two Escapes leave the edit and the menu.
                  for (int y = 2 * 57; y < 2 * 65; ++y)
                      for (int x = 2 * 150; x < 2 * 244; ++x)
                          if (VL_ReadPixel(x, y) != CP_MenuBackground()) ++leftover;
              })
              .Tap(SDLK_ESCAPE)
              .Tap(SDLK_ESCAPE),
          [] { return CP_SaveMenu(false); });
    EXPECT_EQ(leftover, 0);
}

TEST_F(Menu, NoticeIsCentredInTheWindowAndFramed) {
    textBoxH = 200;
    // Colour 41 is none of the colours looked for below, so the scans can't stop on the
    // background.
    VL_FillRectScaled(0, 0, 320, 200, 41);
    CP_Notice("Thinking...");
    // Framed bar of colour 23 around the middle of the screen, its outline
    // 19 above and 0 below.
    EXPECT_EQ(VL_ReadPixel(160, 100), 23);
    // Walks from the middle of the screen up to the light outline and down to the dark one. The
    // bounds keep the reads on the screen when no frame was drawn, and the height check then
    // fails.
    int top = 100, bottom = 100;
    while (top > 0 && VL_ReadPixel(160, top) != 19) --top;
    while (bottom < 199 && VL_ReadPixel(160, bottom) != 0) ++bottom;
    EXPECT_NEAR((top + bottom) / 2, 100, 2);
    EXPECT_EQ(bottom - top, 13 + 10);  // one line of the large font and the margins
}

TEST(QuitMessage, IndexComesFromTwoRandomBytes) {
    // For a second byte of 0 or 1 the expected values fit r1 & (7 + r2). With 0x0D, a second byte
    // of 0 gives 0x0D & 7 = 5, and 1 gives 0x0D & 8 = 8. With 1 only bit 3 of the first byte
    // matters, so 0x07 gives 0 and the result is either 0 or 8.
    struct Case {
        uint8_t r1, r2;
        int index;
    } cases[] = {{0, 0, 0}, {0xFF, 0, 7}, {0xFF, 1, 8}, {0x07, 1, 0}, {0x0D, 1, 8}, {0x0D, 0, 5}};
    for (const Case& c : cases) EXPECT_EQ(CP_QuitMessageIndex(c.r1, c.r2), c.index);
    // Covers each first byte with both values of the second. Index 8 may appear only when the
    // second byte is 1.
    for (int r1 = 0; r1 < 256; ++r1)
        for (int r2 = 0; r2 < 2; ++r2) {
            const int i = CP_QuitMessageIndex(static_cast<uint8_t>(r1), static_cast<uint8_t>(r2));
            EXPECT_TRUE((i >= 0 && i <= 7) || i == 8);
            if (r2 == 0) {
                EXPECT_LE(i, 7);
            }
        }
}

// ---- the main menu and the game start ----

TEST_F(Menu, NewGameThroughEpisodeAndDifficulty) {
    Drive(Steps()
              .Tap(SDLK_RETURN)  // New Game
              .Tap(SDLK_DOWN)    // episode 2
              .Tap(SDLK_RETURN)
              .Tap(SDLK_UP)  // "Don't hurt me."
              .Tap(SDLK_RETURN),
          [] {
              CP_Enter(0);
              return 0;
          });
    EXPECT_TRUE(newGameRequested);
    // The difficulty cursor starts on 2, so one step up gives 1. Episodes count from 0, so the
    // second one is stored as 1.
    EXPECT_EQ(gameProgress.difficulty, 1);
    EXPECT_EQ(gameProgress.episode, 1);
    EXPECT_FALSE(controlPanelOpen);
    EXPECT_EQ(activeFont, 0);
    CP_RestoreViewScores();
}

TEST_F(Menu, MissingEpisodeShowsTheOrderNoticeAndStaysInTheMenu) {
    // Starts at 1 to leave the first episode present, which the player falls back on after the
    // notice.
    for (size_t e = 1; e < 6; ++e) episodeAvailable[e] = false;
    Drive(Steps()
              .Tap(SDLK_RETURN)
              .Tap(SDLK_DOWN)
              .Tap(SDLK_RETURN)  // episode 2 is missing: the notice
              .Tap(SDLK_SPACE)   // acknowledged
              .Tap(SDLK_UP)
              .Tap(SDLK_RETURN)  // episode 1
              .Tap(SDLK_RETURN),  // "Bring 'em on!"
          [] {
              CP_Enter(0);
              return 0;
          });
    EXPECT_TRUE(newGameRequested);
    EXPECT_EQ(gameProgress.episode, 0);
    EXPECT_EQ(gameProgress.difficulty, 2);
    // Absent is not the same as disabled: the cursor can still land on such an entry, and choosing
    // it brings up the notice.
    EXPECT_EQ(episodeMenuItems[2].state, itemAbsent);
}

TEST_F(Menu, InPlayTheCursorStartsOnBackToGameAndEscapeAsksToQuit) {
    levelInPlay = true;
    gameProgress.lives = 3;
    // Escape asks to quit, N declines, and Return then chooses whatever the cursor is on. As no
    // step moves the cursor, leaving the panel with the game still going shows that it stood on
    // "Back to Game".
    Drive(Steps().Tap(SDLK_ESCAPE).Tap(SDLK_n).Tap(SDLK_RETURN), [] {
        CP_Enter(SDLK_ESCAPE);
        return 0;
    });
    EXPECT_STREQ(mainMenuItems[mainBackTo].text, "Back to Game");
    EXPECT_EQ(mainMenuItems[mainSaveGame].state, itemEnabled);
    EXPECT_FALSE(newGameRequested);
    EXPECT_EQ(playOutcome, 0);
    EXPECT_EQ(gameProgress.lives, 3);
    levelInPlay = false;
    mainMenuItems[mainSaveGame].state = itemDisabled;
}

TEST_F(Menu, EndGameFromTheMenuAndFromF7) {
    struct Case {
        const char* name;
        int32_t key;
        Steps steps;
        bool ends;
    };
    Case cases[] = {
        {"End Game, yes", SDLK_ESCAPE, Steps().Tap(SDLK_UP).Tap(SDLK_RETURN).Tap(SDLK_y), true},
        {"End Game, no", SDLK_ESCAPE,
         // the cursor is back on "Back to Game" after the question
         Steps().Tap(SDLK_UP).Tap(SDLK_RETURN).Tap(SDLK_n).Tap(SDLK_RETURN), false},
        {"F7, yes", SDLK_F7, Steps().Tap(SDLK_y), true},
        {"F7, no", SDLK_F7, Steps().Tap(SDLK_ESCAPE), false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set up again for each case, because a case answered with yes has ended the game and
        // taken the lives and the quick slot with it.
        CP_MarkGameRunning();
        levelInPlay = true;
        playOutcome = 0;
        gameProgress.lives = 3;
        quickSlotReady = true;
        Drive(c.steps, [&] {
            CP_Enter(c.key);
            return 0;
        });
        EXPECT_EQ(playOutcome, c.ends ? 2 : 0);
        EXPECT_EQ(gameProgress.lives, c.ends ? 0 : 3);
        EXPECT_EQ(quickSlotReady, !c.ends);
        // Opening the panel with Escape during play enables "Save Game", and a no leaves it so. F7
        // asks its question without enabling the item, so it is disabled after either answer.
        EXPECT_EQ(mainMenuItems[mainSaveGame].state, c.key == SDLK_F7 || c.ends ? itemDisabled
                                                                                : itemEnabled);
        // The entry that offered "End Game" must be back to showing the scores, with a routine to
        // run when chosen.
        if (c.ends && c.key == SDLK_ESCAPE) {
            EXPECT_STREQ(mainMenuItems[mainViewScores].text, "View Scores");
            EXPECT_NE(mainMenuItems[mainViewScores].routine, nullptr);
        }
    }
    levelInPlay = false;
    CP_RestoreViewScores();
    mainMenuItems[mainSaveGame].state = itemDisabled;
}

// ---- after a game ----

// The panel opened during play enabled "Save Game"; the game then ended by
// itself (the last life lost). The menu of the title cycle has no game to
// save and offers the scores again.
TEST_F(Menu, AfterAGameOverSaveGameIsDisabledAgain) {
    CP_MarkGameRunning();
    levelInPlay = true;
    gameProgress.lives = 3;
    Drive(Steps().Tap(SDLK_ESCAPE).Tap(SDLK_n).Tap(SDLK_RETURN), [] {
        CP_Enter(SDLK_ESCAPE);
        return 0;
    });
    ASSERT_EQ(mainMenuItems[mainSaveGame].state, itemEnabled);
    // Only the flag changes here, as when play ends outside the panel. Putting the menu right is
    // left to the next CP_Enter.
    levelInPlay = false;
    // The second visit taps Return alone, so it leaves the menu only if the cursor is still on
    // this entry.
    ASSERT_EQ(mainMenuLayout.current, mainBackTo);
    Drive(Steps().Tap(SDLK_RETURN), [] {  // "Back to Demo"
        CP_Enter(0);
        return 0;
    });
    EXPECT_EQ(mainMenuItems[mainSaveGame].state, itemDisabled);
    EXPECT_STREQ(mainMenuItems[mainViewScores].text, "View Scores");
    EXPECT_NE(mainMenuItems[mainViewScores].routine, nullptr);
}

TEST_F(Menu, QuitWithYesEndsTheProgramNormallyAndWritesTheSettings) {
    // Answering yes doesn't come back through CP_Enter, so the wrapper catches the end of the
    // program. An empty message stands for a normal exit. Up from the first entry wraps to the
    // quit entry.
    const std::string message = test::FatalMessageOf([&] {
        Drive(Steps().Tap(SDLK_UP).Tap(SDLK_RETURN).Tap(SDLK_y), [] {
            CP_Enter(0);
            return 0;
        });
    });
    EXPECT_EQ(message, "");
    // The directory is the one Open put into launchOptions.configDir. If no file was written,
    // file_size throws and the test fails as well.
    EXPECT_EQ(std::filesystem::file_size(config / "tolvane.cfg"), 730u);
}

// ---- settings ----

TEST_F(Menu, ViewSizeStopsAtItsEndsAndEscapeKeepsTheOldSize) {
    struct Case {
        const char* name;
        int start;
        Steps steps;
        int result;
    };
    // Up and Right both enlarge, Down and Left both shrink, within 4 to 21. From 15, Up, Right and
    // Up give 18. From 5, Left reaches 4 and the two Downs change nothing.
    Case cases[] = {
        {"up three", 15, Steps().Tap(SDLK_UP).Tap(SDLK_RIGHT).Tap(SDLK_UP).Tap(SDLK_RETURN), 18},
        {"down one", 15, Steps().Tap(SDLK_DOWN).Tap(SDLK_RETURN), 14},
        {"escape", 15, Steps().Tap(SDLK_UP).Tap(SDLK_ESCAPE), 15},
        {"stops at 21", 20, Steps().Tap(SDLK_UP).Tap(SDLK_UP).Tap(SDLK_UP).Tap(SDLK_RETURN), 21},
        {"stops at 4", 5, Steps().Tap(SDLK_LEFT).Tap(SDLK_DOWN).Tap(SDLK_DOWN).Tap(SDLK_RETURN), 4},
        {"ctrl accepts", 10, Steps().Tap(SDLK_DOWN).Tap(SDLK_LCTRL), 9},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApplyViewSize(c.start);
        Drive(c.steps, [] {
            CP_ViewSizeMenu(0);
            return 0;
        });
        EXPECT_EQ(viewSizeStep, c.result);
    }
}

TEST_F(Menu, SensitivitySlidersAndCancelRestoresBoth) {
    struct Case {
        const char* name;
        Steps steps;
        int x, y;
    };
    // Left and Right change the slider the cursor is on, and Down goes from x to y. In the Escape
    // case the values pass through 6 and 4 before both return to 5. Six steps right from 5 would
    // make 11, but the slider ends at 9.
    Case cases[] = {
        {"right twice, keep", Steps().Tap(SDLK_RIGHT).Tap(SDLK_RIGHT).Tap(SDLK_RETURN), 7, 5},
        {"down, left, keep", Steps().Tap(SDLK_DOWN).Tap(SDLK_LEFT).Tap(SDLK_SPACE), 5, 4},
        {"both changed, escape", Steps().Tap(SDLK_RIGHT).Tap(SDLK_DOWN).Tap(SDLK_LEFT)
                                     .Tap(SDLK_ESCAPE),
         5, 5},
        {"stops at 9", Steps().Tap(SDLK_RIGHT).Tap(SDLK_RIGHT).Tap(SDLK_RIGHT).Tap(SDLK_RIGHT)
                           .Tap(SDLK_RIGHT).Tap(SDLK_RIGHT).Tap(SDLK_RETURN),
         9, 5},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        mouseSensitivityX = mouseSensitivityY = 5;
        Drive(c.steps, [] {
            CP_SensitivityMenu(0);
            return 0;
        });
        EXPECT_EQ(mouseSensitivityX, c.x);
        EXPECT_EQ(mouseSensitivityY, c.y);
    }
}

TEST_F(Menu, ControlMenuSwitchesFlipTheirSettings) {
    alwaysRun = false;
    crosshairOn = false;
    mouseEnabled = true;
    Drive(Steps()
              .Type(SDLK_a)  // "Always Run"
              .Tap(SDLK_RETURN)
              .Type(SDLK_c)  // the next item starting with C: "Crosshair"
              .Tap(SDLK_RETURN)
              .Type(SDLK_m)  // "Mouse Enabled"
              .Tap(SDLK_RETURN)
              .Tap(SDLK_ESCAPE),
          [] {
              CP_ControlMenu(0);
              return 0;
          });
    EXPECT_TRUE(alwaysRun);
    EXPECT_TRUE(crosshairOn);
    EXPECT_FALSE(mouseEnabled);
    EXPECT_EQ(controlMenuItems[1].state, itemDisabled) << "sensitivity follows the mouse switch";
    // Open doesn't set these two itself, so they are put back here for later tests.
    alwaysRun = false;
    crosshairOn = false;
}

TEST_F(Menu, KeyboardRowsBindTheNextKeyAndEscapeCancels) {
    Drive(Steps()
              .Tap(SDLK_RETURN)  // row Run Open Fire Strafe
              .Type(SDLK_RETURN)  // pick for Run
              .Type(SDLK_r)
              .Tap(SDLK_RIGHT)  // Open
              .Type(SDLK_RETURN)
              .Type(SDLK_ESCAPE)  // cancelled
              .Tap(SDLK_RIGHT)    // Fire
              .Tap(SDLK_RIGHT)    // Strafe
              .Tap(SDLK_RIGHT)    // wraps to Run
              .Type(SDLK_RETURN)
              .Type(SDLK_t)
              .Tap(SDLK_ESCAPE)  // leave the row
              .Tap(SDLK_DOWN)    // Left Right Frwd Bkwrd
              .Tap(SDLK_RETURN)
              .Tap(SDLK_LEFT)  // wraps to Bkwrd
              .Type(SDLK_RETURN)
              .Type(SDLK_s)
              .Tap(SDLK_ESCAPE)
              .Tap(SDLK_ESCAPE),
          [] {
              CP_CustomizeKeys(0);
              return 0;
          });
    // Run was bound to R first and then to T, so the later key replaces the earlier one. Open
    // keeps Space because its pick was cancelled with Escape, and Forward is untouched by the
    // change to its neighbour.
    EXPECT_EQ(buttonKeys[BTN_Sprint], SDLK_t);
    EXPECT_EQ(buttonKeys[BTN_Interact], SDLK_SPACE);
    EXPECT_EQ(movementKeys[MOVE_Backward], SDLK_s);
    EXPECT_EQ(movementKeys[MOVE_Forward], SDLK_UP);
}

TEST_F(Menu, MouseRowSkipsItsFirstColumnAndMovesAnActionBetweenButtons) {
    ASSERT_EQ(mouseBindings[2], BTN_Interact);
    Drive(Steps()
              .Tap(SDLK_RETURN)  // the mouse row: the cursor starts on Open
              .Click(SDL_BUTTON_RIGHT)
              .Tap(SDLK_ESCAPE)
              .Tap(SDLK_ESCAPE),
          [] {
              CP_CustomizeButtons(0);
              return 0;
          });
    // The game counts left 0, right 1 and middle 2. Binding Open to the right button overwrites
    // what that button did and clears the middle one, so the action never sits on two buttons.
    // Fire on the left button is unaffected.
    EXPECT_EQ(mouseBindings[1], BTN_Interact);
    EXPECT_EQ(mouseBindings[2], BTN_None);
    EXPECT_EQ(mouseBindings[0], BTN_Fire);
}

TEST_F(Menu, BindingCellsShowKeyNamesAndButtonNumbers) {
    using menu_detail::CellText;
    const menu_detail::BindRowSpec& keys = menu_detail::keyboardRows[0];
    const menu_detail::BindRowSpec& moves = menu_detail::keyboardRows[1];
    const menu_detail::BindRowSpec& mouse = menu_detail::buttonRows[0];
    const menu_detail::BindRowSpec& strafe = menu_detail::buttonRows[3];
    // 13 is SDL's code for Return, so that cell has a name. The next value belongs to no named key
    // and must show as a question mark instead of an empty cell.
    buttonKeys[BTN_Sprint] = 13;
    buttonKeys[BTN_Interact] = 0x12345;
    EXPECT_EQ(CellText(keys, 0), "Return");
    EXPECT_EQ(CellText(keys, 1), "?");
    EXPECT_EQ(CellText(keys, 2), "LCtrl");
    EXPECT_EQ(CellText(moves, 2), "Up");
    EXPECT_EQ(CellText(mouse, 0), "") << "no mouse button runs";
    // The columns are Run, Open, Fire and Strafe. Fire sits on button 0 and shows b00, Open on
    // button 2 shows b02, and an action without a button gives an empty cell.
    EXPECT_EQ(CellText(mouse, 2), "b00");
    EXPECT_EQ(CellText(mouse, 1), "b02");
    EXPECT_EQ(CellText(strafe, 0), "b04");
    EXPECT_EQ(strafe.columns, 2);
    // Bit 0 of the mask stands for the first column; being clear, it makes the cursor start on
    // Open in the mouse row.
    EXPECT_EQ(mouse.allowed & 1u, 0u);
    EXPECT_STREQ(CP_KeyName(SDLK_ESCAPE), "Esc");
    EXPECT_STREQ(CP_KeyName(wheelUpKey), "MWUP");
    ResetControlBindings();
}

TEST_F(Menu, SoundItemsFollowTheDevicesPresent) {
    struct Case {
        bool fm, digi;
        std::vector<int> enabled;
    } cases[] = {
        {false, false, {0, 1}},
        {true, false, {0, 1, 2, 10, 11}},
        {true, true, {0, 1, 2, 5, 7, 10, 11}},
        {false, true, {0, 1, 2, 5, 7, 10, 11}},
    };
    // The flags describe the devices found at opening, so they are saved here and put back after
    // the cases.
    const bool fm = fmAvailable, digi = digiAvailable;
    for (const Case& c : cases) {
        fmAvailable = c.fm;
        digiAvailable = c.digi;
        CP_ApplySoundItemStates();
        std::vector<int> enabled;
        for (int i = 0; i < 12; ++i)
            if (soundMenuItems[i].state != itemDisabled) enabled.push_back(i);
        EXPECT_EQ(enabled, c.enabled);
    }
    fmAvailable = fm;
    digiAvailable = digi;
}

TEST_F(Menu, SecondGameUsesItsOwnColoursAndGroups) {
    Open("cvd");
    EXPECT_EQ(CP_MenuBackground(), 157);
    EXPECT_EQ(CP_ItemColour(itemDisabled, false), 155);
    // After the declined quit question, two steps up from the first entry wrap to the quit entry
    // and then reach the one above it, which leaves the panel without starting a game.
    Drive(Steps().Tap(SDLK_ESCAPE).Tap(SDLK_n).Tap(SDLK_UP).Tap(SDLK_UP).Tap(SDLK_RETURN), [] {
        CP_Enter(0);
        return 0;
    });
    EXPECT_FALSE(newGameRequested);
    // Every picture group the panel loaded has been released again.
    for (int group : {0, 3}) {
        // Negative ids are unused places in a group and must be skipped before they index
        // graphicsChunks. A null chunk means the picture is not loaded.
        for (int16_t id : CurrentVariant().pictureGroups[static_cast<size_t>(group)])
            if (id >= 0) {
                EXPECT_EQ(graphicsChunks[id], nullptr) << "picture " << id;
            }
    }
}

}  // namespace
