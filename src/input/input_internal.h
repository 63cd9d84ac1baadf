// Pieces of the input manager shared between its files.
#pragma once

#include <SDL.h>

#include "platform/window.h"

// Handles one event as the pumps do.
void IN_HandleEvent(const SDL_Event& e);
// Queues the releases of the wheel keys pressed during this pump.
void IN_ReleaseWheelKeys();

void IN_OpenJoystick();
void IN_CloseJoystick();

// Game controllers (with the gamepad setting on): IN_Open opens the first
// one connected, the pumps hand their events to IN_HandleGamepadEvent
// (true when the event was a controller's), IN_Close lets it go.
void IN_OpenGamepads();
void IN_CloseGamepads();
bool IN_HandleGamepadEvent(const SDL_Event& e);

// The window's id for events the manager makes itself, 0 without one.
inline uint32_t mainWindowId() { return mainWindow ? SDL_GetWindowID(mainWindow) : 0; }

// While a pointer warp of our own is on its way, the relative motion it
// brings is thrown away once the pointer shows at the warp's target.
void IN_SettleWarp();

// Whether the game window is in (desktop) full screen; false without one.
bool IN_InFullScreen();
