// Pieces of the input manager shared between its files.
#pragma once

#include <SDL.h>

// Handles one event as the pumps do.
void IN_HandleEvent(const SDL_Event& e);
// Queues the releases of the wheel keys pressed during this pump.
void IN_ReleaseWheelKeys();

void IN_OpenJoystick();
void IN_CloseJoystick();

// While a pointer warp of our own is on its way, the relative motion it
// brings is thrown away once the pointer shows at the warp's target.
void IN_SettleWarp();

// Whether the game window is in (desktop) full screen; false without one.
bool IN_InFullScreen();
