// The wall pass of a 3D frame on a maze of rooms: casting alone (rays and
// strips) and the whole pass with the ceiling and floor, at three output
// sizes. Each iteration looks a different way, so the figures average
// over views along corridors, into rooms and through doors.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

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

// The page file, the trigonometric tables and the level, made once.
struct RaycastWorld {
    std::string dir;

    RaycastWorld() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) std::abort();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tolvane-bench-ray-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;

        PageFileWriter w;
        std::array<uint8_t, spritePixels> img;
        for (int k = 0; k < 40; ++k) {  // codes 1..16 and the door pages
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    img[static_cast<size_t>(y * 64 + x)] =
                        static_cast<uint8_t>(((x / 8 + y / 8) & 1) ? 16 + k : 80 + ((x ^ y) & 31));
            w.AddWall(img);
        }
        w.BeginSprites();
        img.fill(0);
        w.AddSprite(img, 0);
        if (!w.WriteTo(dir + "/vswap.bch")) std::abort();
        dataDir = dir;
        fileExtension = "bch";
        SetCurrentVariant(0);
        PM_LoadPageFile();
        ComputeTrigTables();
        BuildWallPageTables();
        BuildMaze();
    }
    ~RaycastWorld() {
        PM_ReleasePageFile();
        VL_CloseDisplay();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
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
    World();
    if (frameBuffer && static_cast<unsigned>(frameBuffer->w) == width &&
        static_cast<unsigned>(frameBuffer->h) == height)
        return;
    VL_CloseDisplay();
    launchOptions.displayWidth = width;
    launchOptions.displayHeight = height;
    launchOptions.fullScreen = false;
    VL_OpenDisplay();
    SetViewGeometry(width, height);
}

// The player in the middle of a room near the centre of the maze, turned
// by a different angle each frame.
void Aim(int frame) {
    playerActor->posX = (4 * roomPitch + 3) << 16 | 0x8000;
    playerActor->posY = (4 * roomPitch + 2) << 16 | 0x4000;
    playerActor->cellX = static_cast<uint16_t>(playerActor->posX >> 16);
    playerActor->cellY = static_cast<uint16_t>(playerActor->posY >> 16);
    playerActor->facing = static_cast<int16_t>((frame * 37) % 360);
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

void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({640, 400})->Args({1920, 1200})->Args({3840, 2400})->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_CastWalls)->Apply(Sizes);
BENCHMARK(BM_WallPass)->Apply(Sizes);

}  // namespace
