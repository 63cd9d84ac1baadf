/*
 * On Windows, clears the system-menu bit in the main window's style; elsewhere it compiles to an
 * empty function.
 */
#include "startup/platform_window.h"

#ifdef _WIN32
#include <SDL.h>
#include <SDL_syswm.h>
#include <windows.h>

#include "zu_vl/vl_sdl.h"

void RemoveWindowSystemMenu() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!mainWindow || !SDL_GetWindowWMInfo(mainWindow, &info)) return;
    HWND hwnd = info.info.win.window;
    LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    SetWindowLongA(hwnd, GWL_STYLE, style & ~WS_SYSMENU);
    // Applies the changed frame style; the other flags keep size, position and stacking.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
}
#else
void RemoveWindowSystemMenu() {}
#endif
