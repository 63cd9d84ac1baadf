// The player: placement at level start, movement, and the status bar.
#pragma once

#include <cstdint>

#include "actors/actors.h"

// The actor that last hurt the player, and the one that killed him.
extern ActorObj* recentHurter;
extern ActorObj* killerActor;

// Puts the player on tile (x, y) facing dir: 0 north, 1 east, 2 south,
// 3 west.
void SpawnPlayerAt(int x, int y, int dir);
// Moves the player by speed (Fixed16) along angle (degrees) and settles him
// in the cell and area he then stands in.
void PushPlayer(int angle, int32_t speed);

// Status-bar fields.
void StatusAmmo();
void StatusHealth();
void StatusKeys();
void StatusLevel();
void StatusLives();
void StatusScore();
void StatusWeapon();
void DrawFaceStatus();
void StatusFace(int picture);

// The sum of this frame's thrust speeds; enemies aim worse at a player whose
// sum reaches 6000 (running).
extern int32_t thrustTotal;
// Adds points to the score.
void AddScore(int points);
