// Keyboard, mouse, joystick, window focus and the waits for input.
//
// Every input arrives as an SDL event on the main thread; IN_PumpEvents and
// IN_WaitForEvent turn the queue into the states below. Keys are SDL key
// codes throughout the program, after a small remapping (right-hand
// modifiers read as the left-hand ones, keypad Enter as Return, the keypad
// arrows as arrows while Num Lock is off).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>

// The mouse wheel reads as two keys of its own: a press during the pump that
// saw the notch and a release during the next pump.
inline constexpr int32_t wheelUpKey = 235;
inline constexpr int32_t wheelDownKey = 236;
// Bits 0..3 the mouse buttons, from bit 4 the joystick buttons; the waits
// look at the lowest 18.
inline constexpr int watchedPressButtons = 18;

// One typed key: the remapped key code and its character (0 for none).
struct TypedKey {
    int32_t key = 0;
    uint8_t ch = 0;
};
// The typed keys kept for the line editor; older ones are dropped beyond.
inline constexpr size_t typedKeyLimit = 32;

// What the input manager knows of the keys, the mouse and the window, in one
// record for the session (the open joystick is kept apart, with its handle).
struct InputState {
    std::unordered_map<int32_t, bool> keyDown;
    int32_t lastKey = 0;   // most recent key press after remapping, 0 when cleared
    uint8_t lastChar = 0;  // character of the most recent press that has one
    bool pauseRequested = false;
    bool mouseAvailable = false;
    uint32_t mouseButtons = 0;  // bit 0 left, bit 1 right, bit 2 middle
    bool windowFocused = true;
    bool windowVisible = true;
    bool mouseGrabbed = false;  // relative mouse mode wanted (and asked of SDL)
    uint32_t savedWindowWidth = 0;  // to restore after full screen
    uint32_t savedWindowHeight = 0;
    bool inputOpen = false;

    // Presses not yet taken by a reader, per key (remapped code) and per
    // mouse button (bit 0..2): a press that comes and goes between two reads
    // leaves its count here, so that it still counts once. Held keys repeat
    // through keyDown, not through these counts.
    std::unordered_map<int32_t, uint8_t> pressesOwed;
    // The same for presses made while Tab, the debug keys' modifier, was up.
    std::unordered_map<int32_t, uint8_t> plainPressesOwed;
    uint8_t mousePressesOwed[3] = {0, 0, 0};
    // A fresh press of another key came while Tab was held, and no drop
    // since: the debug keys' chord, even when Tab was let go again before
    // the next read.
    bool pressWithTabOwed = false;
    // Every key press (repeats too) in order, for the line editor, which
    // must see each typed key even when several come between two reads.
    std::deque<TypedKey> typedKeys;

    // A pointer warp of our own whose motion has not come back yet: its
    // target in window pixels and when it was made (program clock).
    bool warpPending = false;
    int warpX = 0, warpY = 0;
    uint32_t warpAtMs = 0;
    // Whether SDL took the last request for relative mode.
    bool grabTook = false;

    // The manager's own bookkeeping: wheel keys pressed during this pump
    // whose release is still owed (up, down), the buttons held when the
    // press watch was armed, and what the grab decision was told.
    bool wheelReleaseOwed[2] = {false, false};
    bool heldAtArm[watchedPressButtons] = {};
    bool playerPlaying = false;
    bool controlPanelActive = false;
};
extern InputState inputState;
// Puts the record back to its start values (the joystick stays as it is).
void IN_ResetState();

inline constexpr auto& keyDown = inputState.keyDown;
inline constexpr auto& lastKey = inputState.lastKey;
inline constexpr auto& lastChar = inputState.lastChar;
inline constexpr auto& pauseRequested = inputState.pauseRequested;
inline constexpr auto& mouseAvailable = inputState.mouseAvailable;
inline constexpr auto& mouseButtons = inputState.mouseButtons;
inline constexpr auto& windowFocused = inputState.windowFocused;
inline constexpr auto& windowVisible = inputState.windowVisible;
inline constexpr auto& mouseGrabbed = inputState.mouseGrabbed;
inline constexpr auto& savedWindowWidth = inputState.savedWindowWidth;
inline constexpr auto& savedWindowHeight = inputState.savedWindowHeight;
inline constexpr auto& inputOpen = inputState.inputOpen;

// The keyboard seen as a controller (used by the menus).
struct CursorSample {
    uint8_t pressed0 = 0, pressed1 = 0, pressed2 = 0, pressed3 = 0;
    int16_t xSpeed = 0, ySpeed = 0;
    int32_t x = 0, y = 0;
    int32_t compassCode = 0;  // 0 north .. 7 north-west clockwise, 8 none
};

inline constexpr int32_t compassNone = 8;

// Whether a key is held; a key never seen is not held.
bool IN_KeyDown(int32_t key);
// Whether a key was pressed: held now, or pressed (and maybe let go again)
// since the last read that took its press. Takes one press, so a tap counts
// once and a key held down reads as pressed for as long as it is held.
bool IN_KeyPressed(int32_t key);
// Whether the key was struck, while Tab was up, since the last read that
// took its press (a key held down, or its auto-repeat, does not count, nor a
// stroke that belongs to a Tab combination); takes that press.
bool IN_TakeFreshPress(int32_t key);
// Whether the key is held (also when the keys were forgotten while it was
// down) or has a press no reader took yet; takes nothing.
bool IN_KeyHeldOrPending(int32_t key);
// Whether a fresh press of another key came while Tab was held since the
// presses were last dropped or forgotten (Tab with a letter, struck in
// order, whatever the reads in between saw).
bool IN_PressCameWithTab();
// The mouse buttons held or pressed since the last take (bit 0 left, 1
// right, 2 middle); takes one press of each. 0 while the mouse is not
// available.
uint32_t IN_TakeMouseButtons();
// Forgets the presses no reader took (the held states stay). The play loop
// does this once a frame, so that a key tapped when nothing reads it does not
// act much later.
void IN_DropPresses();
// The oldest typed key not yet taken; false when there is none. Peek leaves
// it in place.
bool IN_PeekTypedKey(TypedKey* out);
bool IN_TakeTypedKey(TypedKey* out = nullptr);

// Clears the key states, opens the joystick chosen at launch and sets the
// mouse grab. Ends the program when the chosen hat does not exist. Does
// nothing when already open.
void IN_Open();
// Closes the joystick. Safe when never opened.
void IN_Close();

// Handles every queued event without waiting.
void IN_PumpEvents();
// Waits until at least one event arrives, then handles it and every event
// queued behind it. Sleeps through SYS_Sleep between looks at the queue.
void IN_WaitForEvent();
// lastKey = 0, lastChar = 0, no key held and no press or typed key owed.
void IN_ForgetKeys();

// Acknowledgement waits. A press counts only when it did not start before
// the watch was armed: a key press after arming, or a mouse or joystick
// button that was up at arming (or released since) and is then pressed and
// released again.
void IN_ArmPressWatch();
bool IN_NewPressSeen();
void IN_AwaitPress();
// Waits for a new press at most tics tics of the game clock; true when one
// came.
bool IN_WaitInput(int tics);

// Bit j for each held joystick button j (at most 32); 0 without a joystick.
uint64_t IN_JoystickButtonMask();
// The mouse buttons (0 while the mouse is not available).
uint32_t IN_MouseButtonMask();
bool IN_HasJoystick();
// Stick position, each -128..127, with the chosen hat added; (0, 0) without
// a joystick.
void IN_JoystickAxes(int* x, int* y);
// The mouse's relative motion since the last read (0, 0 without video). The
// motion that a pointer warp of our own causes is never part of it.
void IN_ReadMouseMotion(int* dx, int* dy);
// Pumps events and reads the cursor keys, Ctrl and Alt as a controller. A
// key tapped since the last read counts as pressed (and its press is taken).
void IN_ReadKeyboardCursor(CursorSample* out);
// The same from the held keys alone, taking no press: for the waits that
// last while a direction or a button is held.
void IN_HeldKeyboardCursor(CursorSample* out);

// Grabs the mouse (relative mode) while the window is focused and either in
// full screen or a level is being played (and the grab is allowed, the game
// is not paused and the control panel is closed); releases it otherwise.
void IN_UpdateMouseGrab();
// The same when play resumes (after a pause, the control panel or a text
// page): when the grab is wanted, relative mode is asked of SDL again even
// if it was asked before, since SDL may have let it go meanwhile.
void IN_RestoreMouseGrab();
// What the game loop and the control panel tell the grab decision: whether
// the player is playing a level (not a demo), and whether the control panel
// is open. Each updates the grab.
void IN_SetPlaying(bool playing);
void IN_SetControlPanelActive(bool active);

// The game controller, as the controls read it in play: the buttons (bit b
// for the controller's button b) and the axes, -32768..32767 (triggers
// 0..32767). All zero with no controller or with the gamepad setting off.
inline constexpr int gamepadA = 0, gamepadB = 1, gamepadX = 2, gamepadY = 3, gamepadBack = 4;
inline constexpr int gamepadLeftShoulder = 9, gamepadRightShoulder = 10;
inline constexpr int gamepadLeftX = 0, gamepadLeftY = 1, gamepadRightX = 2, gamepadRightY = 3;
inline constexpr int gamepadTriggerLeft = 4, gamepadTriggerRight = 5, gamepadAxisCount = 6;
struct GamepadSample {
    bool connected = false;
    uint32_t buttons = 0;
    int16_t axes[gamepadAxisCount] = {};
};
extern GamepadSample gamepadSample;
// Rumbles the controller (when it can and the rumble setting is on) at
// strength 0..65535 for ms milliseconds.
void IN_Rumble(uint16_t strength, uint32_t ms);

// Switches between desktop full screen and a window. Does nothing without a
// window.
void IN_ToggleFullScreen();

// The remapping applied to every key code (numLockOn: the Num Lock state of
// the event).
int32_t IN_RemapKey(int32_t code, bool numLockOn);
// The character of a key code, 0 for none.
uint8_t IN_KeyChar(int32_t code, bool shifted);
