// Planes for map archive tests: uniform, random and level-like.
#pragma once

#include <cstdint>
#include <vector>

namespace test {

std::vector<uint16_t> UniformPlane(uint16_t value);
// Words drawn from the whole 16-bit range, or from a few values when
// alphabet is small.
std::vector<uint16_t> RandomPlane(uint32_t seed, uint32_t alphabet = 0x10000);
// A wall plane in the shape of a level: an outer wall, rooms of varied wall
// kinds and area codes, doors in their walls, pillars and ambush tiles.
std::vector<uint16_t> LevelWallPlane(uint32_t seed);
// An object plane to go with it: a start, sparse items and enemies.
std::vector<uint16_t> LevelObjectPlane(uint32_t seed);

}  // namespace test
