// The play screen around the 3D view, and the player's death sequence.
#pragma once

// The next 3D frame is brought in with a dissolve (set when a level starts).
extern bool dissolveInPending;

// The status-bar picture, the view frame and every status-bar field.
void DrawPlayScreenAll();
// The death sequence; it takes one of the player's spare lives and, when
// one was left, restores the player's health, ammunition and weapons.
void PlayDeathTurn();
