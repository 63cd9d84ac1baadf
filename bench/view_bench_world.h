// What the benchmarks of the 3D view share: a headless display of the
// benchmark's size, a page file of patterned walls (and sprites) written
// into a directory of their own, the trigonometric and wall-page tables,
// and the player put at a place and facing.
#pragma once

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "actors/actors.h"
#include "options/options.h"
#include "paths/paths.h"
#include "platform/trig.h"
#include "variants/variants.h"
#include "view3d/view3d.h"
#include "zu_pm/pm_writer.h"
#include "zu_pm/zu_pm.h"
#include "zu_vl/vl_sdl.h"

namespace view_bench {

// The three output sizes every view benchmark runs at.
inline void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({640, 400})->Args({1920, 1200})->Args({3840, 2400})->Unit(benchmark::kMicrosecond);
}

// Wall page k: a checker of two colours of its own with a finer pattern.
inline std::array<uint8_t, spritePixels> WallImage(int k) {
    std::array<uint8_t, spritePixels> img;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            img[static_cast<size_t>(y * 64 + x)] =
                static_cast<uint8_t>(((x / 8 + y / 8) & 1) ? 16 + k : 80 + ((x ^ y) & 31));
    return img;
}

// A page file in a temporary directory of its own, removed at the end;
// Load() makes it the page file in use (the benchmarks of one run share
// the engine's page file and level, so each puts its own back first).
class PageFileWorld {
public:
    using SpriteImage = std::function<std::array<uint8_t, spritePixels>(int)>;

    PageFileWorld(const char* name, const char* extension, int walls, int sprites,
                  const SpriteImage& sprite, uint8_t transparent)
        : ext(extension) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) std::abort();
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        SetCurrentVariant(0);
        PageFileWriter w;
        for (int k = 0; k < walls; ++k) w.AddWall(WallImage(k));
        w.BeginSprites();
        for (int n = 0; n < sprites; ++n) w.AddSprite(sprite(n), transparent);
        if (!w.WriteTo(dir + "/vswap." + ext)) std::abort();
        ComputeTrigTables();
        BuildWallPageTables();
    }
    ~PageFileWorld() {
        PM_ReleasePageFile();
        VL_CloseDisplay();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    PageFileWorld(const PageFileWorld&) = delete;
    PageFileWorld& operator=(const PageFileWorld&) = delete;

    void Load() const {
        SetCurrentVariant(0);
        dataDir = dir;
        fileExtension = ext;
        PM_LoadPageFile();
    }

private:
    std::string dir, ext;
};

// A headless display of width x height; kept when it already has that size.
inline void OpenDisplay(unsigned width, unsigned height) {
    if (frameBuffer && static_cast<unsigned>(frameBuffer->w) == width &&
        static_cast<unsigned>(frameBuffer->h) == height)
        return;
    VL_CloseDisplay();
    launchOptions.displayWidth = width;
    launchOptions.displayHeight = height;
    launchOptions.fullScreen = false;
    VL_OpenDisplay();
}

// The player at (x, y) (Fixed16) facing `facing` degrees.
inline void PlacePlayer(int32_t x, int32_t y, int facing) {
    playerActor->posX = x;
    playerActor->posY = y;
    playerActor->cellX = static_cast<uint16_t>(x >> 16);
    playerActor->cellY = static_cast<uint16_t>(y >> 16);
    playerActor->facing = static_cast<int16_t>(facing);
}

}  // namespace view_bench
