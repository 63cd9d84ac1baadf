// Statics, doors and the push wall of the level: their lists, the state the
// renderer and the actors read, and the routines that place and move them.
#pragma once

#include <array>
#include <cstdint>

#include "doors/statics_table.h"
#include "level/door_state.h"
#include "level/level_sound.h"
#include "level/level_state.h"

// ---- statics ----
extern StaticObj staticList[staticListSize];
extern StaticObj* laststatobj;  // one past the last slot in use

void ResetStatics();
void PlaceStatic(int x, int y, int row);
void PlaceItemType(ItemKind kind, int x, int y);

// ---- doors ----
void ResetDoors();
void PlaceDoor(int x, int y, bool vertical, int lockKind);
void UseDoor(int door);
void TryCloseDoor(int door);
void AdvanceDoors();

// ---- areas ----
void SeedPlayerAreas();
void RefreshPlayerAreas();


// ---- the push wall (one at a time) ----
extern uint16_t pushTics;    // tics since the push began; 0 none moving
extern uint16_t pushOffset;  // 0..63 in 1/64 tile into the next tile
extern uint16_t pushX;       // tile the block is leaving
extern uint16_t pushY;
extern uint8_t pushDir;   // 0 north, 1 east, 2 south, 3 west
extern uint8_t pushTile;  // wall code of the moving block

inline constexpr std::array<int8_t, 4> pushStepX = {0, 1, 0, -1};
inline constexpr std::array<int8_t, 4> pushStepY = {-1, 0, 1, 0};

void ResetPushBlock();
void StartPushBlock(int x, int y, int dir);
void AdvancePushBlock();
