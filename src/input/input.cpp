// The input manager's state, opening and closing, and the event handlers.
#include "input/input.h"

#include <SDL.h>

#include "input/input_internal.h"
#include "input/key_codes.h"
#include "options/options.h"
#include "platform/clock.h"
#include "platform/fatal.h"
#include "platform/window.h"

InputState inputState;

void IN_ResetState() { inputState = InputState{}; }

// The engine's key codes are SDL's.
static_assert(keyBackspace == SDLK_BACKSPACE && keyTab == SDLK_TAB && keyReturn == SDLK_RETURN &&
              keyEscape == SDLK_ESCAPE && keySpace == SDLK_SPACE);
static_assert(keyDigit('1') == SDLK_1 && keyLetter('g') == SDLK_g && keyLetter('z') == SDLK_z);
static_assert(keyF1 == SDLK_F1 && keyF(6) == SDLK_F6 && keyF(10) == SDLK_F10 &&
              keyF(12) == SDLK_F12);
static_assert(keyArrowRight == SDLK_RIGHT && keyArrowLeft == SDLK_LEFT &&
              keyArrowDown == SDLK_DOWN && keyArrowUp == SDLK_UP);
static_assert(keyLeftCtrl == SDLK_LCTRL && keyLeftShift == SDLK_LSHIFT && keyLeftAlt == SDLK_LALT);

namespace {

// With no main window, no event counts as ours.
bool IsOurWindow(uint32_t windowId) {
    return mainWindow && windowId == SDL_GetWindowID(mainWindow);
}

void HandleWindowEvent(const SDL_WindowEvent& e) {
    if (!IsOurWindow(e.windowID)) return;
    switch (e.event) {
        case SDL_WINDOWEVENT_RESIZED:
            // Sizes reported in full screen are not kept, so the window's own size is there to go
            // back to.
            if (!IN_InFullScreen()) {
                savedWindowWidth = static_cast<uint32_t>(e.data1);
                savedWindowHeight = static_cast<uint32_t>(e.data2);
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED: windowVisible = false; break;
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: windowVisible = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: windowFocused = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: windowFocused = false; break;
        default: break;
    }
    // Focus or visibility may just have changed, so the grab is settled after the flags are set.
    IN_UpdateMouseGrab();
}

// Stops at 255 instead of wrapping to 0. The readers decrement a stored key count before comparing
// it with 0, so a count in the maps must be at least 1.
void Owe(uint8_t& count) {
    if (count < 255) ++count;
}

// When the queue is full the oldest key gives way, so the latest typing is kept.
void RememberTyped(int32_t key, uint8_t ch) {
    auto& typed = inputState.typedKeys;
    if (typed.size() >= typedKeyLimit) typed.pop_front();
    typed.push_back(TypedKey{key, ch});
}

// Clears only the held state. Presses still owed stay, so a tap that begins and ends within one
// pump is seen by the next reader.
void HandleKeyRelease(const SDL_Keysym& k) {
    keyDown[IN_RemapKey(k.sym, (k.mod & KMOD_NUM) != 0)] = false;
}

// repeated: the press is the keyboard's own repeat of a held key.
void HandleKeyPress(int32_t code, SDL_Scancode scancode, uint16_t mod, bool repeated) {
    // Alt with either Return key switches full screen and is swallowed here: it is neither
    // remembered as typed nor owed as a press.
    const bool isReturn = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
    if (isReturn && (mod & KMOD_ALT)) {
        IN_ToggleFullScreen();
        return;
    }
    lastKey = code;
    if (code == SDLK_F4 && IN_KeyDown(SDLK_LALT)) ShutdownAndExit();
    lastKey = IN_RemapKey(code, (mod & KMOD_NUM) != 0);
    const uint8_t ch = IN_KeyChar(lastKey, (mod & (KMOD_SHIFT | KMOD_CAPS)) != 0);
    if (ch) lastChar = ch;
    // Repeats are remembered too, so holding a key types its character again and again.
    RememberTyped(lastKey, ch);
    // A held key reads as pressed anyway; only a fresh press is owed.
    if (!repeated) {
        Owe(inputState.pressesOwed[lastKey]);
        if (lastKey != SDLK_TAB && IN_KeyDown(SDLK_TAB)) inputState.pressWithTabOwed = true;
        // A plain press needs Tab neither held nor still owed, which is stricter than the line
        // above. If Tab was tapped and released but not yet read, this key sets no
        // pressWithTabOwed and still does not count as plain. Every plain press is also entered in
        // pressesOwed.
        if (lastKey != SDLK_TAB && !IN_KeyHeldOrPending(SDLK_TAB)) Owe(inputState.plainPressesOwed[lastKey]);
    }
    keyDown[lastKey] = true;
    if (lastKey == SDLK_PAUSE) pauseRequested = true;
}

// Bit i belongs to mousePressesOwed[i]: the right button gives 2, which is 1 << 1, so its presses
// are counted at index 1. Other buttons give 0 and change nothing.
uint32_t MouseBit(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 4;
        default: return 0;
    }
}

void HandleMouseButton(const SDL_MouseButtonEvent& e) {
    if (!mouseAvailable || !windowFocused) return;
    const uint32_t bit = MouseBit(e.button);
    if (e.state == SDL_PRESSED) {
        mouseButtons |= bit;
        for (int i = 0; i < 3; ++i)
            if (bit == (1u << i)) Owe(inputState.mousePressesOwed[i]);
    } else
        mouseButtons &= ~bit;
}

void HandleWheel(const SDL_MouseWheelEvent& e) {
    if (!mouseAvailable || !windowFocused) return;
    const bool up = e.y > 0;
    // The wheel acts as a key so that it can be read like one. It has no release event, so one is
    // noted as owed below.
    HandleKeyPress(up ? wheelUpKey : wheelDownKey, SDL_SCANCODE_UNKNOWN, KMOD_NONE, false);
    // A pump can see both directions, so each has its own flag.
    inputState.wheelReleaseOwed[up ? 0 : 1] = true;
}

// Posts a key-up event of our own, so that the release takes the same path through IN_HandleEvent
// as a real key's.
void PushWheelRelease(int32_t key) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    e.key.timestamp = SDL_GetTicks();
    e.key.windowID = mainWindow ? SDL_GetWindowID(mainWindow) : 0;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

}  // namespace

void IN_HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: ShutdownAndExit();
        case SDL_WINDOWEVENT: HandleWindowEvent(e.window); break;
        case SDL_KEYUP: HandleKeyRelease(e.key.keysym); break;
        case SDL_KEYDOWN:
            HandleKeyPress(e.key.keysym.sym, e.key.keysym.scancode, e.key.keysym.mod, e.key.repeat != 0);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: HandleMouseButton(e.button); break;
        case SDL_MOUSEWHEEL: HandleWheel(e.wheel); break;
        default: IN_HandleGamepadEvent(e); break;
    }
}

void IN_ReleaseWheelKeys() {
    bool (&owed)[2] = inputState.wheelReleaseOwed;
    if (owed[0]) PushWheelRelease(wheelUpKey);
    if (owed[1]) PushWheelRelease(wheelDownKey);
    owed[0] = owed[1] = false;
}

// Looks the key up with find, since indexing the map would add an entry for every key asked about.
bool IN_KeyDown(int32_t key) {
    auto it = keyDown.find(key);
    return it != keyDown.end() && it->second;
}

// Uses up one owed press per call, then falls back on the held state. Two quick taps between calls
// give true, true and then false.
bool IN_KeyPressed(int32_t key) {
    auto& owed = inputState.pressesOwed;
    auto it = owed.find(key);
    if (it != owed.end()) {
        // The entry must go when it reaches 0, because IN_KeyHeldOrPending takes its mere presence
        // as a pending press.
        if (--it->second == 0) owed.erase(it);
        return true;
    }
    return IN_KeyDown(key);
}

// Reports only new presses made without Tab; a key that is merely held, or repeating, gives false.
bool IN_TakeFreshPress(int32_t key) {
    auto& plain = inputState.plainPressesOwed;
    auto it = plain.find(key);
    if (it == plain.end()) return false;
    if (--it->second == 0) plain.erase(it);
    auto& owed = inputState.pressesOwed;
    // The same press was counted in both maps, so it is taken from both, or IN_KeyPressed would
    // report it again. It may be gone here already, as IN_KeyPressed lowers only pressesOwed.
    if (auto all = owed.find(key); all != owed.end() && --all->second == 0) owed.erase(all);
    return true;
}

bool IN_KeyHeldOrPending(int32_t key) {
    if (IN_KeyDown(key) || inputState.pressesOwed.count(key) != 0) return true;
    // Forgetting the keys (IN_ForgetKeys) clears keys still held down; the
    // library's own keyboard state still knows them.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    int count = 0;
    const uint8_t* state = SDL_GetKeyboardState(&count);
    const SDL_Scancode scancode = SDL_GetScancodeFromKey(key);
    // A key without a place on the current layout gives SDL_SCANCODE_UNKNOWN; the two bounds keep
    // the index inside SDL's array.
    return state && scancode > SDL_SCANCODE_UNKNOWN && scancode < count && state[scancode];
}

// Joins the buttons held now with one owed press of each. A left click made and released between
// two calls gives 1 on the next call and 0 after it; further clicks come out one per call.
uint32_t IN_TakeMouseButtons() {
    if (!mouseAvailable) return 0;
    uint32_t mask = mouseButtons;
    for (int i = 0; i < 3; ++i) {
        uint8_t& owed = inputState.mousePressesOwed[i];
        if (owed == 0) continue;
        --owed;
        mask |= 1u << i;
    }
    return mask;
}

// Held keys and buttons stay down, and the typed keys stay queued; IN_ForgetKeys clears the keys
// as well.
void IN_DropPresses() {
    inputState.pressesOwed.clear();
    inputState.plainPressesOwed.clear();
    for (uint8_t& owed : inputState.mousePressesOwed) owed = 0;
    inputState.pressWithTabOwed = false;
}

// Reading does not clear the flag; it stays set until the presses are dropped.
bool IN_PressCameWithTab() { return inputState.pressWithTabOwed; }

// Leaves the key in the queue. Unlike in IN_TakeTypedKey, out must not be null.
bool IN_PeekTypedKey(TypedKey* out) {
    const auto& typed = inputState.typedKeys;
    if (typed.empty()) return false;
    *out = typed.front();
    return true;
}

bool IN_TakeTypedKey(TypedKey* out) {
    auto& typed = inputState.typedKeys;
    if (typed.empty()) return false;
    // A null out discards the key.
    if (out) *out = typed.front();
    typed.pop_front();
    return true;
}

void IN_PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) IN_HandleEvent(e);
    // Has to wait until the queue is empty. Pushed inside the loop, the release would be handled
    // in the same pump and the wheel key would never read as held; now it stays down until the
    // next pump.
    IN_ReleaseWheelKeys();
    IN_SettleWarp();
}

void IN_WaitForEvent() {
    // Looking at the queue every 5 ms keeps the wait on the program's clock,
    // so a virtual clock (and whatever it feeds in) drives it too.
    SDL_Event e;
    while (!SDL_PollEvent(&e)) SYS_Sleep(5);
    // The wait has already taken this event off the queue, so it is handled first and the pump
    // then takes the rest in order.
    IN_HandleEvent(e);
    IN_PumpEvents();
}

// A key still held reads as up until its next key-down event. The keyboard's repeat is enough,
// since it sets keyDown although it owes no press.
void IN_ForgetKeys() {
    lastKey = 0;
    lastChar = 0;
    keyDown.clear();
    IN_DropPresses();
    inputState.typedKeys.clear();
}

void IN_Open() {
    // A second call while open changes nothing, so it does not lose keys or open the devices
    // twice.
    if (inputOpen) return;
    IN_ForgetKeys();
    IN_OpenJoystick();
    IN_OpenGamepads();
    IN_UpdateMouseGrab();
    mouseAvailable = true;
    inputOpen = true;
}

void IN_Close() {
    IN_CloseJoystick();
    IN_CloseGamepads();
    // Lets a later IN_Open run in full again.
    inputOpen = false;
}
