// The wall pass of a 3D frame on a maze of rooms: casting alone (rays and
// strips) and the whole pass with the ceiling and floor, at three output
// sizes. Each iteration looks a different way, so the figures average
// over views along corridors, into rooms and through doors.
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "view_bench_world.h"

#include "actors/actors.h"
#include "doors/doors.h"
#include "level/level_state.h"
#include "options/options.h"
#include "paths/paths.h"
#include "platform/trig.h"
#include "variants/variants.h"
#include "view3d/view3d.h"
#include "zu_pm/pm_writer.h"
#include "zu_pm/zu_pm.h"
#include "zu_vl/vl_sdl.h"

namespace {

constexpr int roomPitch = 7;  // six open tiles and a wall line

// The page file, the trigonometric tables and the level, made once; the
// page file and the maze are put back at the start of every benchmark.
struct RaycastWorld {
    // Codes 1..16 and the door pages; one empty sprite.
    view_bench::PageFileWorld pages{
        "tolvane-bench-ray", "bch", 40, 1,
        [](int) {
            std::array<uint8_t, spritePixels> img;
            img.fill(0);
            return img;
        },
        0};

    void Prepare() {
        pages.Load();
        BuildMaze();
    }

    // Rooms of 6 x 6 tiles in a 9 x 9 block, each with its own wall code;
    // every wall line between two rooms has a gap, a door (closed, half or
    // fully open) or nothing, in a fixed pattern.
    static void BuildMaze() {
        std::memset(tileGrid, 0, sizeof tileGrid);
        std::memset(doorOpenness, 0, sizeof doorOpenness);
        doorCount = 0;
        for (int x = 0; x < 64; ++x)
            for (int y = 0; y < 64; ++y) {
                const bool line = x % roomPitch == 0 || y % roomPitch == 0 || x == 63 || y == 63;
                const int room = (x / roomPitch) * 9 + y / roomPitch;
                if (line) tileGrid[x][y] = static_cast<uint8_t>(1 + room % 16);
            }
        int n = 0;
        for (int rx = 0; rx < 9; ++rx)
            for (int ry = 0; ry < 9; ++ry, ++n) {
                const int x0 = rx * roomPitch, y0 = ry * roomPitch;
                // East wall line of the room, then its south wall line.
                if (x0 + roomPitch < 63) Opening(x0 + roomPitch, y0 + 3, true, n);
                if (y0 + roomPitch < 63) Opening(x0 + 3, y0 + roomPitch, false, n + 1);
            }
    }
    static void Opening(int x, int y, bool vertical, int pattern) {
        switch (pattern % 4) {
        case 0:
        case 1:
            if (doorCount < doorListSize) {
                const int d = doorCount++;
                doorList[d].doorX = static_cast<uint8_t>(x);
                doorList[d].doorY = static_cast<uint8_t>(y);
                doorList[d].vertical = vertical;
                doorList[d].lockKind = static_cast<uint8_t>(pattern % 6);
                doorOpenness[d] = static_cast<uint16_t>((pattern * 0x5555) & 0xFFFF);
                tileGrid[x][y] = static_cast<uint8_t>(0x80 | d);
                // The frame on both sides of the door.
                if (vertical) {
                    tileGrid[x][y - 1] |= 0x40;
                    tileGrid[x][y + 1] |= 0x40;
                } else {
                    tileGrid[x - 1][y] |= 0x40;
                    tileGrid[x + 1][y] |= 0x40;
                }
                break;
            }
            [[fallthrough]];
        case 2:
            tileGrid[x][y] = 0;
            if (vertical) tileGrid[x][y + 1] = 0;
            else tileGrid[x + 1][y] = 0;
            break;
        default:
            break;
        }
    }
};

RaycastWorld& World() {
    static RaycastWorld world;
    return world;
}

void OpenDisplay(unsigned width, unsigned height) {
    World().Prepare();
    view_bench::OpenDisplay(width, height);
    SetViewGeometry(width, height);
}

// The player in the middle of a room near the centre of the maze, turned
// by a different angle each frame.
void Aim(int frame) {
    view_bench::PlacePlayer((4 * roomPitch + 3) << 16 | 0x8000, (4 * roomPitch + 2) << 16 | 0x4000,
                            (frame * 37) % 360);
}

void SetSize(benchmark::State& state) {
    OpenDisplay(static_cast<unsigned>(state.range(0)), static_cast<unsigned>(state.range(1)));
    state.SetLabel(std::to_string(state.range(0)) + "x" + std::to_string(state.range(1)));
}

// The rays and the strips they draw, without the frame set-up and the
// ceiling and floor.
void BM_CastWalls(benchmark::State& state) {
    SetSize(state);
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Aim(frame++);
        if (!SetupFrame3D()) std::abort();
        state.ResumeTiming();
        CastWalls();
        EmitColumn();
        benchmark::DoNotOptimize(columnHeights.data());
        benchmark::ClobberMemory();
    }
    VL_EndPixelAccess(frameBuffer);
    state.SetItemsProcessed(state.iterations() * viewColumns);
}

// The whole wall pass: set-up, ceiling and floor, rays and strips.
void BM_WallPass(benchmark::State& state) {
    SetSize(state);
    int frame = 0;
    for (auto _ : state) {
        Aim(frame++);
        if (!DrawWalls3D()) std::abort();
        VL_EndPixelAccess(frameBuffer);
        benchmark::DoNotOptimize(frameBuffer->pixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_CastWalls)->Apply(view_bench::Sizes);
BENCHMARK(BM_WallPass)->Apply(view_bench::Sizes);

}  // namespace
