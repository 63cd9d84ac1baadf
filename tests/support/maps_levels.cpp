/*
 * Builds 64 x 64 planes of 16-bit codes, stored row by row. The random ones seed their own
 * generator, so equal seeds give equal planes, and adding or moving a draw changes everything
 * after it. LevelWallPlane works in passes that overwrite each other: rooms, doors, then the outer
 * wall. LevelObjectPlane takes no account of the walls.
 */
#include "support/maps_levels.h"

#include <random>

namespace test {

namespace {
constexpr int side = 64;
constexpr int room = 8;  // rooms are 8 x 8 tiles with shared walls

size_t At(int x, int y) { return static_cast<size_t>(y * side + x); }
}  // namespace

std::vector<uint16_t> UniformPlane(uint16_t value) {
    return std::vector<uint16_t>(side * side, value);
}

std::vector<uint16_t> RandomPlane(uint32_t seed, uint32_t alphabet) {
    std::mt19937 rng(seed);
    std::vector<uint16_t> plane(side * side);
    // alphabet must not be 0; the values run from 0 to alphabet - 1.
    for (auto& w : plane) w = static_cast<uint16_t>(rng() % alphabet);
    return plane;
}

std::vector<uint16_t> LevelWallPlane(uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint16_t> plane(side * side, 0);
    for (int ry = 0; ry < side / room; ++ry) {
        for (int rx = 0; rx < side / room; ++rx) {
            const uint16_t wall = static_cast<uint16_t>(1 + rng() % 20);
            // Codes run from 108 to 143 and repeat after 36 rooms, so rooms 0 and 36 share 108.
            const uint16_t area = static_cast<uint16_t>(108 + (ry * 8 + rx) % 36);
            for (int y = ry * room; y < (ry + 1) * room; ++y)
                for (int x = rx * room; x < (rx + 1) * room; ++x) {
                    // A room draws only its left and top walls; its right and bottom ones belong
                    // to the neighbours.
                    const bool edge = x == rx * room || y == ry * room;
                    plane[At(x, y)] = edge ? wall : area;
                }
            if (rng() % 3 == 0) plane[At(rx * room + 3, ry * room + 3)] = wall;  // a pillar
            if (rng() % 5 == 0) plane[At(rx * room + 5, ry * room + 2)] = 106;  // ambush
        }
    }
    // Doors in the shared walls: even codes in vertical walls, odd in
    // horizontal ones.
    for (int ry = 0; ry < side / room; ++ry)
        for (int rx = 0; rx < side / room; ++rx) {
            // Always even, from 0 to 10, so adding it to 90 or 91 keeps the parity: a draw of 5
            // gives 100 or 101. Pillars and ambush tiles avoid row and column 4 of a room, so they
            // never block a door.
            const uint16_t lock = static_cast<uint16_t>(2 * (rng() % 6));
            if (rx > 0) plane[At(rx * room, ry * room + 4)] = static_cast<uint16_t>(90 + lock);
            if (ry > 0) plane[At(rx * room + 4, ry * room)] = static_cast<uint16_t>(91 + lock);
        }
    // The outer wall.
    for (int i = 0; i < side; ++i) {
        // Closes column and row 63, which no room has walled.
        plane[At(i, 0)] = plane[At(i, side - 1)] = 1;
        plane[At(0, i)] = plane[At(side - 1, i)] = 1;
    }
    return plane;
}

std::vector<uint16_t> LevelObjectPlane(uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint16_t> plane(side * side, 0);
    plane[At(3, 3)] = 19;
    for (int i = 0; i < 120; ++i) {
        // Stays within 1 to 62, off the outer wall. A later object can replace an earlier one, so
        // 120 is an upper limit.
        const int x = 1 + static_cast<int>(rng() % (side - 2));
        const int y = 1 + static_cast<int>(rng() % (side - 2));
        plane[At(x, y)] = static_cast<uint16_t>(i % 3 == 0 ? 108 + rng() % 36 : 23 + rng() % 50);
    }
    return plane;
}

}  // namespace test
