// The program's one window, created and destroyed by the display (zu_vl);
// the input module reads it for focus, mouse warps and full-screen changes.
// Null while no window is open.
#pragma once

struct SDL_Window;

extern SDL_Window* mainWindow;
