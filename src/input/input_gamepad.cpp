// Game controllers through SDL's controller interface and its database of
// mappings: one pad at a time, taken when it is connected and let go when it
// is removed, while the game runs.
//
// In play the controls read the pad's sticks, triggers and buttons each
// frame (IN_ReadGamepad). Everywhere else (menus, the line editor, pagers,
// waits) the pad speaks as keys: the d-pad and the left stick as arrow
// keys, A as Return, B and Start as Escape, so every screen that reads keys
// works with the pad without knowing of it. Start is Escape in play too,
// which opens the menu.
#include <SDL.h>

#include <string>

#include "input/input.h"
#include "input/input_internal.h"
#include "options/extras.h"
#include "options/options.h"

GamepadSample gamepadSample;

namespace {

struct PadState {
    SDL_GameController* pad = nullptr;
    SDL_JoystickID id = -1;
    // The left stick's last direction as an arrow key (0 none), so that a
    // push reads as one press in the menus.
    int32_t stickArrow = 0;
};
PadState padState;

void PushKey(int32_t key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.timestamp = SDL_GetTicks();
    e.key.windowID = mainWindowId();
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

// The key a button stands for outside play (and Start in play), 0 for none.
int32_t KeyOfButton(uint8_t button, bool inPlay) {
    if (button == SDL_CONTROLLER_BUTTON_START) return SDLK_ESCAPE;
    if (inPlay) return 0;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return SDLK_UP;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return SDLK_DOWN;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return SDLK_LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return SDLK_RIGHT;
        case SDL_CONTROLLER_BUTTON_A: return SDLK_RETURN;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK: return SDLK_ESCAPE;
        default: return 0;
    }
}

bool InPlay() { return inputState.playerPlaying && !inputState.controlPanelActive; }

// The arrow the left stick points to, with a wide dead zone so that a
// resting stick says nothing.
int32_t StickArrow(int x, int y) {
    constexpr int threshold = 20000;
    if (y < -threshold) return SDLK_UP;
    if (y > threshold) return SDLK_DOWN;
    if (x < -threshold) return SDLK_LEFT;
    if (x > threshold) return SDLK_RIGHT;
    return 0;
}

void OpenPad(int deviceIndex) {
    if (padState.pad || !SDL_IsGameController(deviceIndex)) return;
    padState.pad = SDL_GameControllerOpen(deviceIndex);
    if (!padState.pad) return;
    padState.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(padState.pad));
    gamepadSample = GamepadSample{};
    gamepadSample.connected = true;
}

void ClosePad() {
    if (padState.pad) SDL_GameControllerClose(padState.pad);
    padState = PadState{};
    gamepadSample = GamepadSample{};
}

void OpenFirstPad() {
    for (int i = 0; i < SDL_NumJoysticks() && !padState.pad; ++i) OpenPad(i);
}

}  // namespace

void IN_OpenGamepads() {
    if (!extraSettings.gamepad) return;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    // Mappings of the player's own, beside the settings, add to SDL's.
    const std::string mappings =
        (launchOptions.configDir.empty() ? std::string(".") : launchOptions.configDir) + "/gamecontrollerdb.txt";
    if (SDL_RWops* file = SDL_RWFromFile(mappings.c_str(), "rb")) SDL_GameControllerAddMappingsFromRW(file, 1);
    SDL_GameControllerEventState(SDL_ENABLE);
    OpenFirstPad();
}

void IN_CloseGamepads() { ClosePad(); }

bool IN_HandleGamepadEvent(const SDL_Event& e) {
    if (!extraSettings.gamepad) return false;
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            OpenPad(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (e.cdevice.which == padState.id) {
                ClosePad();
                OpenFirstPad();
            }
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (e.cbutton.which != padState.id || e.cbutton.button >= 32) return true;
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            const uint32_t bit = 1u << e.cbutton.button;
            if (down)
                gamepadSample.buttons |= bit;
            else
                gamepadSample.buttons &= ~bit;
            if (const int32_t key = KeyOfButton(e.cbutton.button, InPlay())) PushKey(key, down);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.which != padState.id || e.caxis.axis >= gamepadAxisCount) return true;
            gamepadSample.axes[e.caxis.axis] = e.caxis.value;
            if (!InPlay()) {
                const int32_t arrow = StickArrow(gamepadSample.axes[SDL_CONTROLLER_AXIS_LEFTX],
                                                 gamepadSample.axes[SDL_CONTROLLER_AXIS_LEFTY]);
                if (arrow != padState.stickArrow) {
                    if (padState.stickArrow) PushKey(padState.stickArrow, false);
                    if (arrow) PushKey(arrow, true);
                    padState.stickArrow = arrow;
                }
            }
            return true;
        }
        default: return false;
    }
}

void IN_Rumble(uint16_t strength, uint32_t ms) {
    if (padState.pad && extraSettings.rumble) SDL_GameControllerRumble(padState.pad, strength, strength, ms);
}

// The names the controls use for the pad's buttons and axes are SDL's.
static_assert(gamepadA == SDL_CONTROLLER_BUTTON_A && gamepadB == SDL_CONTROLLER_BUTTON_B &&
              gamepadX == SDL_CONTROLLER_BUTTON_X && gamepadY == SDL_CONTROLLER_BUTTON_Y &&
              gamepadBack == SDL_CONTROLLER_BUTTON_BACK &&
              gamepadLeftShoulder == SDL_CONTROLLER_BUTTON_LEFTSHOULDER &&
              gamepadRightShoulder == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
static_assert(gamepadLeftX == SDL_CONTROLLER_AXIS_LEFTX && gamepadLeftY == SDL_CONTROLLER_AXIS_LEFTY &&
              gamepadRightX == SDL_CONTROLLER_AXIS_RIGHTX &&
              gamepadTriggerLeft == SDL_CONTROLLER_AXIS_TRIGGERLEFT &&
              gamepadTriggerRight == SDL_CONTROLLER_AXIS_TRIGGERRIGHT &&
              gamepadAxisCount == SDL_CONTROLLER_AXIS_MAX);
