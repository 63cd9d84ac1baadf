// Pieces of the input manager shared between its files.
#pragma once

#include <SDL.h>

// Handles one event as the pumps do.
void IN_HandleEvent(const SDL_Event& e);
// Queues the releases of the wheel keys pressed during this pump.
void IN_ReleaseWheelKeys();

void IN_OpenJoystick();
void IN_CloseJoystick();

// Whether the game window is in (desktop) full screen; false without one.
bool IN_InFullScreen();
