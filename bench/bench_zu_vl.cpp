// Presenting a frame: the 8-bit frame buffer turned into the 32-bit output
// and shown (stretched while converted, or scaled by the renderer), against
// showing a frame that is already 32-bit and against a plain copy of the
// 32-bit bytes.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "options/options.h"
#include "zu_vl/vl_internal.h"
#include "zu_vl/vl_sdl.h"

namespace {

// Opens a headless display of the benchmark's size with a patterned frame.
struct DisplayOf {
    explicit DisplayOf(const benchmark::State& state) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_Init(SDL_INIT_VIDEO);
        launchOptions.displayWidth = static_cast<uint32_t>(state.range(0));
        launchOptions.displayHeight = static_cast<uint32_t>(state.range(1));
        launchOptions.fullScreen = false;
        VL_OpenDisplay();
        auto* pixels = static_cast<uint8_t*>(frameBuffer->pixels);
        for (int y = 0; y < frameBuffer->h; ++y)
            for (int x = 0; x < frameBuffer->w; ++x)
                pixels[y * frameBuffer->pitch + x] = static_cast<uint8_t>(x * 7 + y * 3);
        VL_ShowFrame();
    }
    ~DisplayOf() { VL_CloseDisplay(); }
    int64_t Pixels() const { return int64_t{frameBuffer->w} * frameBuffer->h; }
};

void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({640, 400})->Args({1920, 1200})->Args({3840, 2400})->Unit(benchmark::kMicrosecond);
}

void BM_ShowFrame(benchmark::State& state) {
    DisplayOf display(state);
    for (auto _ : state) VL_ShowFrame();
    state.SetItemsProcessed(state.iterations() * display.Pixels());
}
BENCHMARK(BM_ShowFrame)->Apply(Sizes);

// The same with the frame-sized texture scaled by the renderer, as an
// accelerated renderer is given it (on the software renderer the frame is
// otherwise stretched while it is converted).
void BM_ShowFrameScaled(benchmark::State& state) {
    DisplayOf display(state);
    VL_AllowCpuStretch(false);
    for (auto _ : state) VL_ShowFrame();
    VL_AllowCpuStretch(true);
    state.SetItemsProcessed(state.iterations() * display.Pixels());
}
BENCHMARK(BM_ShowFrameScaled)->Apply(Sizes);

// The same upload and present of a frame that needs no conversion.
void BM_Present32(benchmark::State& state) {
    DisplayOf display(state);
    for (auto _ : state) VL_Present();
    state.SetItemsProcessed(state.iterations() * display.Pixels());
}
BENCHMARK(BM_Present32)->Apply(Sizes);

// The conversion alone, against copying the finished 32-bit bytes.
void BM_ConvertToOutput(benchmark::State& state) {
    DisplayOf display(state);
    for (auto _ : state) {
        VL_ConvertToOutput(frameBuffer, 0, 0, frameBuffer->w, frameBuffer->h);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * display.Pixels());
}
BENCHMARK(BM_ConvertToOutput)->Apply(Sizes);

void BM_Copy32(benchmark::State& state) {
    DisplayOf display(state);
    const size_t bytes = static_cast<size_t>(outputSurface->pitch) * outputSurface->h;
    std::vector<uint8_t> copy(bytes);
    for (auto _ : state) {
        std::memcpy(copy.data(), outputSurface->pixels, bytes);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * display.Pixels());
}
BENCHMARK(BM_Copy32)->Apply(Sizes);

}  // namespace
