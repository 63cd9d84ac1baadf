// Control-panel services the screens use, in one place.
#pragma once

#include "input/input.h"

void Scr_Backdrop();
void Scr_Banner(int y);
// The controls as the menus read them.
void Scr_PollControls(CursorSample* out);
// Waits until tics have passed or the direction is let go.
void Scr_HoldOff(int tics);
