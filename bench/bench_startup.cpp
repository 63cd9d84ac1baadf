// Start-up tables.
#include <benchmark/benchmark.h>

#include "platform/trig.h"

static void BM_ComputeTrigTables(benchmark::State& state) {
    for (auto _ : state) {
        ComputeTrigTables();
        // One entry is handed to DoNotOptimize so the computed tables count as used.
        benchmark::DoNotOptimize(trigSine[45]);
    }
}
BENCHMARK(BM_ComputeTrigTables);
