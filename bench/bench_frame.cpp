// A whole 3D frame with sprites: walls, 80 statics and 24 rotating actors in
// a pillared hall, the weapon and the crosshair, at three output sizes.
// "Compose" is everything drawn into the frame buffer; "Render" is
// RenderFrame3D, which also presents the frame. The figures average over a
// fixed tour of views into crowds and along the walls.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "view_bench_world.h"

#include "actors/actors.h"
#include "doors/doors.h"
#include "enemies/state_table.h"
#include "level/level_state.h"
#include "options/options.h"
#include "paths/paths.h"
#include "platform/trig.h"
#include "variants/variants.h"
#include "view3d/frame.h"
#include "view3d/raycast_internal.h"
#include "view3d/view3d.h"
#include "zu_pm/pm_writer.h"
#include "zu_pm/zu_pm.h"
#include "zu_vl/vl_sdl.h"

namespace {

constexpr int hallFirst = 8, hallLast = 40;  // open tiles, walls around

// A round figure with a darker rim, transparent (255) outside.
std::array<uint8_t, spritePixels> FigureImage(int n) {
    std::array<uint8_t, spritePixels> img;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int dx = x - 32, dy = y - 36;
            const int r2 = dx * dx * 3 + dy * dy;
            uint8_t c = 255;
            if (r2 < 27 * 27 * 2) c = static_cast<uint8_t>(r2 < 22 * 22 * 2 ? 32 + (n + y / 4) % 64 : 20);
            img[static_cast<size_t>(y * 64 + x)] = c;
        }
    return img;
}

struct FrameWorld {
    ActorState walking{1, 0, 0, nullptr, nullptr, 0, "walk"};
    view_bench::PageFileWorld pages{"tolvane-bench-frame", "frm", 24, SpriteCount(), FigureImage, 255};

    static int SpriteCount() {
        SetCurrentVariant(0);
        int sprites = 0;
        for (int l = 0; l < spriteIds; ++l) sprites = std::max(sprites, SpriteNumberOf(l) + 1);
        return sprites;
    }

    // The other benchmarks share the level and the page file: each run of
    // these starts by putting its own back.
    void Prepare() {
        pages.Load();
        BuildHall();
    }

    void BuildHall() {
        std::memset(tileGrid, 1, sizeof tileGrid);
        for (int x = hallFirst; x <= hallLast; ++x)
            for (int y = hallFirst; y <= hallLast; ++y)
                tileGrid[x][y] = (x % 6 == 0 && y % 6 == 0) ? static_cast<uint8_t>(2 + (x + y) % 8) : 0;
        ResetStatics();
        for (int i = 0; i < 80; ++i) {
            const int x = hallFirst + 1 + (i * 7) % (hallLast - hallFirst - 1);
            const int y = hallFirst + 1 + (i * 11) % (hallLast - hallFirst - 1);
            if (tileGrid[x][y]) continue;
            StaticObj* s = laststatobj++;
            s->cellX = static_cast<uint8_t>(x);
            s->cellY = static_cast<uint8_t>(y);
            s->sprite = static_cast<int16_t>(2 + i % 40);
            s->seenCell = &seenTiles[x][y];
            s->staticFlags = 0;
            s->itemKind = 0;
        }
        // The first eight consecutive sprites the edition has.
        for (int l = 100; l + 8 < spriteIds; ++l) {
            bool all = true;
            for (int r = 0; r < 8; ++r) all = all && SpriteNumberOf(l + r) >= 0;
            if (all) {
                walking.sprite = static_cast<int16_t>(l);
                break;
            }
        }
        ResetActorList();
        playerActor->curState = &stateTable[ST_PlayerIdle];
        for (int i = 0; i < 24; ++i) {
            ActorObj* a = GetNewActor();
            a->kind = AK_Rifleman;
            a->curState = &walking;
            a->heading = static_cast<Heading>(i % 8);
            a->posX = ((hallFirst + 2 + (i * 5) % 28) << 16) + 0x8000;
            a->posY = ((hallFirst + 3 + (i * 13) % 26) << 16) + 0x4000;
            a->cellX = static_cast<uint16_t>(a->posX >> 16);
            a->cellY = static_cast<uint16_t>(a->posY >> 16);
        }
        gameProgress = GameProgress{};
        gameProgress.health = 100;
        gameProgress.weaponInHand = 1;
        crosshairOn = true;
    }
};

FrameWorld& World() {
    static FrameWorld world;
    return world;
}

void OpenDisplay(unsigned width, unsigned height) {
    World().Prepare();
    view_bench::OpenDisplay(width, height);
    ApplyViewSize(21);
}

// A tour of 48 views: four spots near the hall's middle, twelve headings
// each. Every benchmark runs the tour whole, so all sizes see the same views.
constexpr int tourFrames = 48;

void Aim(int frame) {
    frame %= tourFrames;
    const int spot = frame / 12;
    view_bench::PlacePlayer(((hallFirst + 9 + 5 * (spot & 1)) << 16) + 0x8000,
                            ((hallFirst + 10 + 4 * (spot >> 1)) << 16) + 0x8000,
                            (frame % 12) * 30 + spot * 7);
}

void Compose(benchmark::State& state) {
    OpenDisplay(static_cast<unsigned>(state.range(0)), static_cast<unsigned>(state.range(1)));
    int frame = 0, drawn = 0;
    for (auto _ : state) {
        Aim(frame++);
        if (!ComposeFrame3D()) {
            state.SkipWithError("no pixel access");
            break;
        }
        VL_UnlockFrame();
        drawn += drawListCount;
        benchmark::DoNotOptimize(frameBuffer->pixels);
    }
    state.counters["sprites"] = benchmark::Counter(frame ? double(drawn) / frame : 0);
}

void Render(benchmark::State& state) {
    OpenDisplay(static_cast<unsigned>(state.range(0)), static_cast<unsigned>(state.range(1)));
    int frame = 0;
    for (auto _ : state) {
        Aim(frame++);
        RenderFrame3D();
    }
}

// The yardstick: every pixel of the 8-bit frame written once.
void FillOnce(benchmark::State& state) {
    OpenDisplay(static_cast<unsigned>(state.range(0)), static_cast<unsigned>(state.range(1)));
    int colour = 0;
    for (auto _ : state) {
        VL_FillRect(0, 0, frameBuffer->w, frameBuffer->h, ++colour & 0xFF);
        benchmark::DoNotOptimize(frameBuffer->pixels);
    }
}

// The second yardstick: every pixel of the 8-bit frame written once from a
// texture column with a fixed-point step, the least work a ray caster does
// per pixel, written as a fast one writes it: column by column into a band
// of 64 columns where a column is contiguous, each band then turned into
// rows of the frame.
void TexturedFill(benchmark::State& state) {
    OpenDisplay(static_cast<unsigned>(state.range(0)), static_cast<unsigned>(state.range(1)));
    const int w = frameBuffer->w, h = frameBuffer->h, pitch = frameBuffer->pitch;
    const uint32_t step = (64u << 16) / static_cast<uint32_t>(h);
    constexpr int band = 64;
    std::vector<uint8_t> columns(static_cast<size_t>(band) * static_cast<size_t>(h));
    int page = 0;
    for (auto _ : state) {
        const uint8_t* texture = PM_GetPage(page++ % 24);
        auto* pixels = static_cast<uint8_t*>(frameBuffer->pixels);
        for (int x0 = 0; x0 < w; x0 += band) {
            const int count = std::min(band, w - x0);
            for (int c = 0; c < count; ++c) {
                const uint8_t* column = texture + ((x0 + c) & 63) * 64;
                uint8_t* out = columns.data() + static_cast<size_t>(c) * static_cast<size_t>(h);
                uint32_t t = 0;
                for (int y = 0; y < h; ++y, t += step) out[y] = column[t >> 16];
            }
            ColumnsToRows(columns.data(), count, h, pixels + x0, pitch);
        }
        benchmark::DoNotOptimize(frameBuffer->pixels);
    }
}

// The yardstick of the presented frame: a plain copy of the 32-bit frame.
void CopyFrame32(benchmark::State& state) {
    OpenDisplay(static_cast<unsigned>(state.range(0)), static_cast<unsigned>(state.range(1)));
    const size_t bytes = static_cast<size_t>(outputSurface->pitch) * outputSurface->h;
    std::vector<uint8_t> copy(bytes);
    for (auto _ : state) {
        std::memcpy(copy.data(), outputSurface->pixels, bytes);
        benchmark::DoNotOptimize(copy.data());
    }
}

BENCHMARK(TexturedFill)->Apply(view_bench::Sizes);
BENCHMARK(CopyFrame32)->Apply(view_bench::Sizes);
BENCHMARK(FillOnce)->Apply(view_bench::Sizes);
BENCHMARK(Compose)
    ->Args({640, 400})
    ->Args({1920, 1200})
    ->Args({3840, 2400})
    ->Iterations(4 * tourFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Render)
    ->Args({640, 400})
    ->Args({1920, 1200})
    ->Args({3840, 2400})
    ->Iterations(2 * tourFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
