// The map archive: expanding a level's two planes, loading them through the
// reader, and what the near/far-copy stage saves over word runs alone.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "paths/paths.h"
#include "zu_ca/ca_maps.h"
#include "zu_ca/ca_maps_writer.h"

namespace {

// A level-like map: rooms of varied walls and area codes with doors, an
// outer wall, and a sparse object plane.
MapLevel BenchLevel() {
    std::mt19937 rng(42);
    MapLevel level;
    std::vector<uint16_t>& walls = level.planes[0];
    std::vector<uint16_t>& objects = level.planes[1];
    walls.assign(mapPlaneWords, 0);
    objects.assign(mapPlaneWords, 0);
    for (int y = 0; y < mapSide; ++y)
        for (int x = 0; x < mapSide; ++x) {
            // Rooms are numbered in rows of eight. At x = 10, y = 17 the room is 2 * 8 + 1 = 17,
            // not on an edge, so the tile gets 108 + 17 = 125; its west wall at x = 8 gets 1 + 17
            // % 17 = 1.
            const int room = (y / 8) * 8 + x / 8;
            const bool edge = x % 8 == 0 || y % 8 == 0 || x == mapSide - 1 || y == mapSide - 1;
            walls[static_cast<size_t>(y * mapSide + x)] =
                static_cast<uint16_t>(edge ? 1 + room % 17 : 108 + room % 36);
        }
    for (int r = 0; r < 64; ++r) {
        const int x = (r % 8) * 8, y = (r / 8) * 8;
        // Doors sit in a room's west and north walls: room 9 starts at (8, 8) and gets 90 at (8,
        // 12) and 91 at (12, 8). The tests on x and y keep the outer wall closed.
        if (x > 0) walls[static_cast<size_t>((y + 4) * mapSide + x)] = 90;
        if (y > 0) walls[static_cast<size_t>(y * mapSide + x + 4)] = 91;
    }
    // Two draws can land on one tile, where the later one wins, so 150 is the upper limit of
    // objects. Codes run from 23 to 112.
    for (int i = 0; i < 150; ++i)
        objects[static_cast<size_t>(rng() % mapPlaneWords)] = static_cast<uint16_t>(23 + rng() % 90);
    level.name = "bench";
    return level;
}

// Both planes as the reader finds them in "gamemaps.".
struct StoredPlanes {
    std::vector<uint8_t> plane[2];
};

StoredPlanes Compressed(const MapLevel& level, MapFileForm form) {
    StoredPlanes s;
    for (int p = 0; p < 2; ++p) s.plane[p] = CA_CompressPlane(level.planes[p], form, defaultRunMarker);
    return s;
}

void BM_ExpandLevelPlanes(benchmark::State& state) {
    const MapLevel level = BenchLevel();
    const StoredPlanes stored = Compressed(level, MapFileForm::copyCompressed);
    std::vector<uint16_t> planes[2] = {std::vector<uint16_t>(mapPlaneWords),
                                       std::vector<uint16_t>(mapPlaneWords)};
    for (auto _ : state) {
        for (int p = 0; p < 2; ++p) {
            const std::vector<uint8_t>& data = stored.plane[p];
            // The first two bytes give the size in bytes, low byte first, of the stage between the
            // two expansions: 0x34, 0x12 means 0x1234 = 4660 bytes, or 2330 words.
            const int32_t expanded = data[0] | (data[1] << 8);
            std::vector<uint16_t> buffer(static_cast<size_t>(expanded / 2));
            NearFarExpand(data.data() + 2, static_cast<int32_t>(data.size() - 2), buffer.data(),
                          expanded);
            // The buffer's first word is not run data, so the source starts one word in and is two
            // bytes shorter. The marker must be the one Compressed packed with.
            ExpandWordRuns(buffer.data() + 1, expanded - 2, planes[p].data(), mapPlaneBytes,
                           defaultRunMarker);
        }
        benchmark::DoNotOptimize(planes[0].data());
        benchmark::DoNotOptimize(planes[1].data());
    }
    // Compared outside the timed loop, so the check adds nothing to the figures, yet a wrong
    // expansion still fails the benchmark.
    if (planes[0] != level.planes[0] || planes[1] != level.planes[1])
        state.SkipWithError("planes differ from the level");

    const StoredPlanes runs = Compressed(level, MapFileForm::runsOnly);
    const double copyBytes = static_cast<double>(stored.plane[0].size() + stored.plane[1].size());
    const double runBytes = static_cast<double>(runs.plane[0].size() + runs.plane[1].size());
    state.counters["gamemaps_bytes"] = copyBytes;
    state.counters["maptemp_bytes"] = runBytes;
    // Below 1 when near/far copies shrink the planes further than word runs alone.
    state.counters["ratio_vs_runs"] = copyBytes / runBytes;
    state.counters["ratio_vs_raw"] = copyBytes / (2.0 * mapPlaneBytes);
}
BENCHMARK(BM_ExpandLevelPlanes);

// The same through the reader: two seeks and reads from the open map file.
void BM_LoadMapPlanes(benchmark::State& state) {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array, not a
    // pointer to a literal.
    char name[] = "/tmp/tolvane-bench-maps-XXXXXX";
    if (!mkdtemp(name)) {
        state.SkipWithError("no scratch directory");
        return;
    }
    const std::string dir = name;
    std::vector<std::optional<MapLevel>> maps = {BenchLevel()};
    const std::string savedDir = dataDir, savedExt = fileExtension;
    if (!CA_WriteMapArchive(dir, "bch", maps, MapFileForm::copyCompressed)) {
        state.SkipWithError("could not write the archive");
        return;
    }
    // Set before CA_OpenMaps and put back after CA_CloseMaps, because both are globals that
    // outlive this function.
    dataDir = dir;
    fileExtension = "bch";
    CA_OpenMaps();
    for (auto _ : state) {
        CA_LoadMapPlanes(0);
        benchmark::DoNotOptimize(mapPlanes[0][0]);
    }
    CA_CloseMaps();
    dataDir = savedDir;
    fileExtension = savedExt;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_LoadMapPlanes);

// The writer's cost for one level (both compressors, three planes).
void BM_CompressLevel(benchmark::State& state) {
    std::vector<std::optional<MapLevel>> maps = {BenchLevel()};
    for (auto _ : state) {
        MapArchiveFiles files = CA_BuildMapArchive(maps, MapFileForm::copyCompressed);
        benchmark::DoNotOptimize(files.maps.data());
    }
}
BENCHMARK(BM_CompressLevel);

}  // namespace
