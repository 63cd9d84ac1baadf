// A whole 64 x 64 level for tests that go through the map archive: walls
// round an open inside of area 0, and an empty object plane.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zu_ca/ca_maps.h"
#include "zu_ca/ca_maps_writer.h"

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

// Writes `level` as each of the first `mapCount` maps of a map archive with
// the extension "tst" in `dir`; the maps are called `name`.
inline bool WriteLevels(const std::string& dir, const TestLevel& level, int mapCount = 1,
                        const std::string& name = "test") {
    std::vector<std::optional<MapLevel>> maps(static_cast<size_t>(mapCount));
    for (auto& m : maps) {
        m.emplace();
        m->planes[0] = level.walls;
        m->planes[1] = level.objects;
        m->name = name;
    }
    return CA_WriteMapArchive(dir, "tst", maps, MapFileForm::copyCompressed);
}

}  // namespace test
