// Pieces of the controls that tests look at directly.
#pragma once

#include <cstdint>

// Where the mouse's relative motion is read from (the input manager unless a
// test installs its own; nullptr restores it).
using MouseMotionReader = void (*)(int* dx, int* dy);
void SetMouseMotionReader(MouseMotionReader reader);

// Turning from horizontal and moving from vertical mouse motion at a
// sensitivity of 0..9 (0: the axis is ignored).
int32_t MouseTurnAmount(int dx, int32_t sensitivity);
int32_t MouseMoveAmount(int dy, int32_t sensitivity);

// The controls beyond the classic bindings (the extra settings): buttons
// from the modern key layout and the game controller, read before the
// movement; the controller's sticks, added to the movement of a frame worth
// delta; the raw mouse turn for a motion of dx; and the rumble when the
// player lost health since the last frame.
void ReadExtraButtons();
void ReadExtraMovement(int32_t delta);
int32_t RawMouseTurn(int dx);
void RumbleOnHits();
void ResetExtraControls();
