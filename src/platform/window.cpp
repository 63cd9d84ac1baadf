/*
 * Works out a window's position and size from the desktop SDL reports, and applies them to the
 * open window. The placement is computed without touching the window, and the switch between full
 * screen and windowed then uses it. When SDL reports no area, the requested size stays, centred.
 */
#include "platform/window.h"

#include <SDL.h>

#include <algorithm>

SDL_Window* mainWindow = nullptr;

namespace {

// The desktop's usable area on the display the window is (or will be) on;
// false when the library cannot tell.
bool UsableArea(SDL_Rect* area, bool whole) {
    // A failed index lookup is negative and becomes display 0.
    const int display = mainWindow ? std::max(0, SDL_GetWindowDisplayIndex(mainWindow)) : 0;
    if (whole) return SDL_GetDisplayBounds(display, area) == 0 && area->w > 0 && area->h > 0;
    return SDL_GetDisplayUsableBounds(display, area) == 0 && area->w > 0 && area->h > 0;
}

}  // namespace

WindowPlace SYS_WindowPlace(int width, int height, bool fullScreen) {
    WindowPlace place;
    place.x = place.y = SDL_WINDOWPOS_CENTERED;
    place.width = place.fittedWidth = width;
    place.height = place.fittedHeight = height;
    SDL_Rect area{};
    if (fullScreen) {
        if (UsableArea(&area, true)) place = {area.x, area.y, area.w, area.h, width, height};
        return place;
    }
    // Also keeps zero sizes out of the divisions below.
    if (width <= 0 || height <= 0 || !UsableArea(&area, false)) return place;
    if (width <= area.w && height <= area.h) return place;
    // The largest size of the picture's aspect inside the area.
    const double scale = std::min(static_cast<double>(area.w) / width, static_cast<double>(area.h) / height);
    // 1600 x 1200 in a 1200 x 600 area scales by min(0.75, 0.5) to 800 x 600.
    place.width = place.fittedWidth = std::max(1, static_cast<int>(width * scale));
    place.height = place.fittedHeight = std::max(1, static_cast<int>(height * scale));
    return place;
}

void SYS_SetFullScreen(bool fullScreen, int width, int height) {
    if (!mainWindow) return;
    const WindowPlace place = SYS_WindowPlace(width, height, fullScreen);
    if (fullScreen) {
        SDL_SetWindowPosition(mainWindow, place.x, place.y);
        SDL_SetWindowSize(mainWindow, place.width, place.height);
        SDL_SetWindowFullscreen(mainWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(mainWindow, 0);
        SDL_SetWindowSize(mainWindow, place.width, place.height);
        // Comes after the size, because SDL centres using the window's current size.
        SDL_SetWindowPosition(mainWindow, place.x, place.y);
    }
}
