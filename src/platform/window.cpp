/*
 * Gives the one shared window pointer its storage, null at start-up.
 */
#include "platform/window.h"

SDL_Window* mainWindow = nullptr;
