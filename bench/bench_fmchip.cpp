// FM synthesis: seconds of audio the chip model renders per second of
// processor time, for a nine-voice song and for six voices with the rhythm
// section, at 44.1 kHz.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "fmchip/fmchip.h"
#include "support/fm_song.h"

namespace {

void BM_FmChipSong(benchmark::State& state) {
    const bool rhythm = state.range(0) != 0;
    constexpr uint32_t rate = 44100, seconds = 10;
    const auto events = FmTestSong(rhythm, seconds, rate);
    std::vector<int16_t> out(size_t{seconds} * rate * 2);
    auto chip = std::make_unique<FmChip>();
    for (auto _ : state) {
        FmChip_Reset(*chip, rate);
        FmPlaySong(*chip, events, seconds * rate, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Reported as "audio seconds per second": the real-time factor.
    state.counters["audio_s_per_s"] =
        benchmark::Counter(static_cast<double>(seconds) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(rhythm ? "6 voices + rhythm" : "9 voices");
}

// Measured in processor time, so that a shared machine's other work does
// not count. Even so the median moves with the load; the best repetition
// (min of the time, max of the rate) shows what one free core does.
BENCHMARK(BM_FmChipSong)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

}  // namespace
