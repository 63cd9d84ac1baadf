// The mouse grab and the full-screen switch.
#include <SDL.h>

#include "input/input.h"
#include "input/input_internal.h"
#include "options/options.h"
#include "platform/clock.h"
#include "platform/window.h"

namespace {
constexpr bool& playerPlaying = inputState.playerPlaying;
constexpr bool& controlPanelActive = inputState.controlPanelActive;

bool GrabWanted() {
    if (!windowFocused) return false;
    // In full screen the focused window takes the mouse even while paused, with the control panel
    // open or with the grab option off.
    if (IN_InFullScreen()) return true;
    return launchOptions.grabMouse && !pauseRequested && !controlPanelActive && playerPlaying;
}

// How long a warp's motion may take to come back before it is given up on.
constexpr uint32_t warpEchoLimitMs = 300;

// Reading the relative state also resets it, so the next IN_ReadMouseMotion starts from zero.
void DiscardRelativeMotion() { SDL_GetRelativeMouseState(nullptr, nullptr); }

void Grab() {
    inputState.grabTook = SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
    DiscardRelativeMotion();
}

// Whether the pointer is where our last warp put it.
bool PointerAtWarpTarget() {
    if (!mainWindow || SDL_GetMouseFocus() != mainWindow) return false;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    return x == inputState.warpX && y == inputState.warpY;
}

// A warp reaches SDL as an ordinary motion of the pointer, and with some
// display servers only later, after the motion was discarded here: until
// the pointer shows at the target, all relative motion is the warp's.
void WarpPointer(int x, int y) {
    SDL_WarpMouseInWindow(mainWindow, x, y);
    inputState.warpX = x;
    inputState.warpY = y;
    inputState.warpAtMs = SYS_Milliseconds();
    inputState.warpPending = !PointerAtWarpTarget();
}

// The pointer is left near the lower-right corner, away from the picture.
void Release() {
    SDL_SetRelativeMouseMode(SDL_FALSE);
    DiscardRelativeMotion();
    if (mainWindow) {
        int w = 0, h = 0;
        SDL_GetWindowSize(mainWindow, &w, &h);
        WarpPointer(w - 16, h - 16);
    }
    DiscardRelativeMotion();
}

bool VideoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

void IN_SettleWarp() {
    if (!inputState.warpPending) return;
    if (!VideoUp()) {
        inputState.warpPending = false;
        return;
    }
    DiscardRelativeMotion();
    if (PointerAtWarpTarget() || SYS_Milliseconds() - inputState.warpAtMs > warpEchoLimitMs)
        inputState.warpPending = false;
}

bool IN_InFullScreen() {
    // SDL's desktop full-screen flag includes this bit, so the test covers that mode too.
    return mainWindow && (SDL_GetWindowFlags(mainWindow) & SDL_WINDOW_FULLSCREEN);
}

void IN_UpdateMouseGrab() {
    const bool want = GrabWanted();
    if (want && mouseGrabbed) {
        // SDL may let relative mode go on its own (a focus change seen by
        // the display server): a grab it took once and lost is taken again.
        if (VideoUp() && inputState.grabTook && !SDL_GetRelativeMouseMode()) Grab();
        return;
    }
    if (want == mouseGrabbed) return;
    mouseGrabbed = want;
    if (!VideoUp()) return;
    if (want)
        Grab();
    else
        Release();
}

void IN_RestoreMouseGrab() {
    if (!GrabWanted() || !mouseGrabbed || !VideoUp()) {
        IN_UpdateMouseGrab();
        return;
    }
    // Asking SDL for the mode it already has does nothing, so the grab is
    // let go and taken anew; that confines the pointer again as well.
    SDL_SetRelativeMouseMode(SDL_FALSE);
    Grab();
}

void IN_ReadMouseMotion(int* dx, int* dy) {
    *dx = *dy = 0;
    if (!VideoUp()) return;
    IN_SettleWarp();
    if (inputState.warpPending) return;
    SDL_GetRelativeMouseState(dx, dy);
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
