// The mouse grab and the full-screen switch.
#include <SDL.h>

#include "input/input.h"
#include "input/input_internal.h"
#include "options/options.h"
#include "platform/window.h"

namespace {
constexpr bool& playerPlaying = inputState.playerPlaying;
constexpr bool& controlPanelActive = inputState.controlPanelActive;

bool GrabWanted() {
    if (!windowFocused) return false;
    if (IN_InFullScreen()) return true;
    return launchOptions.grabMouse && !pauseRequested && !controlPanelActive && playerPlaying;
}

void DiscardRelativeMotion() { SDL_GetRelativeMouseState(nullptr, nullptr); }

void Grab() {
    SDL_SetRelativeMouseMode(SDL_TRUE);
    DiscardRelativeMotion();
}

// The pointer is left near the lower-right corner, away from the picture.
void Release() {
    SDL_SetRelativeMouseMode(SDL_FALSE);
    DiscardRelativeMotion();
    if (mainWindow) {
        int w = 0, h = 0;
        SDL_GetWindowSize(mainWindow, &w, &h);
        SDL_WarpMouseInWindow(mainWindow, w - 16, h - 16);
    }
    DiscardRelativeMotion();
}
}  // namespace

bool IN_InFullScreen() {
    return mainWindow && (SDL_GetWindowFlags(mainWindow) & SDL_WINDOW_FULLSCREEN);
}

void IN_UpdateMouseGrab() {
    const bool want = GrabWanted();
    if (want == mouseGrabbed) return;
    mouseGrabbed = want;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (want)
        Grab();
    else
        Release();
}

void IN_ReadMouseMotion(int* dx, int* dy) {
    *dx = *dy = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_GetRelativeMouseState(dx, dy);
}

void IN_SetPlaying(bool playing) {
    playerPlaying = playing;
    IN_UpdateMouseGrab();
}

void IN_SetControlPanelActive(bool active) {
    controlPanelActive = active;
    IN_UpdateMouseGrab();
}

void IN_ToggleFullScreen() {
    if (!mainWindow) return;
    if (!IN_InFullScreen()) {
        int w = 0, h = 0;
        SDL_GetWindowSize(mainWindow, &w, &h);
        savedWindowWidth = static_cast<uint32_t>(w);
        savedWindowHeight = static_cast<uint32_t>(h);
        SYS_SetFullScreen(true, w, h);
    } else {
        if (savedWindowWidth == 0 || savedWindowHeight == 0) {
            savedWindowWidth = launchOptions.displayWidth;
            savedWindowHeight = launchOptions.displayHeight;
        }
        SYS_SetFullScreen(false, static_cast<int>(savedWindowWidth), static_cast<int>(savedWindowHeight));
    }
    IN_UpdateMouseGrab();
}
