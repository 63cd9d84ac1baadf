// A whole 64 x 64 level for tests that go through the map archive: walls
// round an open inside of area 0, and an empty object plane.
#pragma once

#include <cstdint>
#include <vector>

#include "zu_ca/ca_maps.h"

namespace test {

using Plane = std::vector<uint16_t>;

inline constexpr uint16_t levelWall = 1;
inline constexpr uint16_t levelArea0 = 107;

struct TestLevel {
    Plane walls = Plane(mapPlaneWords, levelArea0);
    Plane objects = Plane(mapPlaneWords, 0);
    TestLevel() {
        for (int i = 0; i < mapSide; ++i) {
            Wall(i, 0) = Wall(i, mapSide - 1) = levelWall;
            Wall(0, i) = Wall(mapSide - 1, i) = levelWall;
        }
    }
    uint16_t& Wall(int x, int y) { return walls[y * mapSide + x]; }
    uint16_t& Object(int x, int y) { return objects[y * mapSide + x]; }
};

}  // namespace test
