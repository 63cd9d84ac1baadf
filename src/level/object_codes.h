// Codes of the map planes that the level set-up and the game world both
// read: the wall plane's special codes and the object plane's markers.
#pragma once

#include <cstdint>

// Plane-0 codes with a meaning of their own.
inline constexpr uint16_t ambushCode = 106;
inline constexpr uint16_t firstAreaCode = 107;
inline constexpr uint16_t firstDoorCode = 90;
inline constexpr uint16_t lastDoorCode = 101;
// The object-plane code of a moving wall.
inline constexpr uint16_t pushWallMarker = 98;
