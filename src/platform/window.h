// The program's one window, created and destroyed by the display (zu_vl);
// the input module reads it for focus, mouse warps and full-screen changes.
// Null while no window is open.
#pragma once

struct SDL_Window;

extern SDL_Window* mainWindow;

// Where a window for a picture of width x height goes: centred and, when
// it does not fit the desktop's usable area, scaled down to fit with the
// picture's aspect (fittedWidth x fittedHeight); for full screen, the whole
// desktop, so that the picture fills it even where no window manager
// resizes full-screen windows.
struct WindowPlace {
    int x = 0, y = 0, width = 0, height = 0;
    int fittedWidth = 0, fittedHeight = 0;
};
WindowPlace SYS_WindowPlace(int width, int height, bool fullScreen);

// Sets the window to full screen or back to a window of width x height,
// moving and sizing it as SYS_WindowPlace says.
void SYS_SetFullScreen(bool fullScreen, int width, int height);
