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
// The level's statics: the slots and the end of those in use.
struct StaticList {
    StaticObj staticList[staticListSize]{};
    StaticObj* laststatobj = staticList;  // one past the last slot in use
};
extern StaticList staticSlots;
inline constexpr auto& staticList = staticSlots.staticList;
inline constexpr auto& laststatobj = staticSlots.laststatobj;

// Puts the list back to its start values: every slot cleared, none in use.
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
struct PushBlock {
    uint16_t pushTics = 0;    // tics since the push began; 0 none moving
    uint16_t pushOffset = 0;  // 0..63 in 1/64 tile into the next tile
    uint16_t pushX = 0;       // tile the block is leaving
    uint16_t pushY = 0;
    uint8_t pushDir = 0;   // 0 north, 1 east, 2 south, 3 west
    uint8_t pushTile = 0;  // wall code of the moving block
};
extern PushBlock pushBlock;
inline constexpr auto& pushTics = pushBlock.pushTics;
inline constexpr auto& pushOffset = pushBlock.pushOffset;
inline constexpr auto& pushX = pushBlock.pushX;
inline constexpr auto& pushY = pushBlock.pushY;
inline constexpr auto& pushDir = pushBlock.pushDir;
inline constexpr auto& pushTile = pushBlock.pushTile;

inline constexpr std::array<int8_t, 4> pushStepX = {0, 1, 0, -1};
inline constexpr std::array<int8_t, 4> pushStepY = {-1, 0, 1, 0};

// Puts the push wall back to its start values: nothing moving.
void ResetPushBlock();
void StartPushBlock(int x, int y, int dir);
void AdvancePushBlock();
