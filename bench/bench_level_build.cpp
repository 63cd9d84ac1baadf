// Building a level from the maps in memory: the grids, doors, statics and
// actors of every map of the free data set's first episode, one map per
// iteration in turn.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "freedata/assemble.h"
#include "freedata/layouts.h"
#include "hm_game/hm_game.h"
#include "paths/paths.h"
#include "variants/variants.h"
#include "zu_ca/ca_maps.h"
#include "zu_ca/zu_ca.h"

namespace {

struct FreeDataMaps {
    std::string dir;
    FreeDataMaps() {
        const std::optional<LayoutInfo> layout = FindLayout("hm6");
        if (!layout) std::abort();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tolvane-bench-level-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        if (!WriteDataSet(*layout, dir).empty()) std::abort();
        dataDir = dir;
        fileExtension = layout->fileExt;
        graphicsExtension = audioExtension = layout->baseExt;
        SetCurrentVariant(layout->variant);
        ApplyVariantSettings(layout->baseExt, layout->fileExt);
    }
    ~FreeDataMaps() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void LevelBuild(benchmark::State& state) {
    static FreeDataMaps maps;
    CA_OpenMaps();
    CA_OpenAudio();
    int map = 0;
    for (auto _ : state) {
        // The maps the archive has, in turn.
        do map = (map + 1) % 10;
        while (!mapHeaders[map]);
        Game_BeginNew(3, 0);
        gameProgress.levelIndex = static_cast<int16_t>(map);
        newGameRequested = false;
        Level_Build();
        benchmark::DoNotOptimize(tileGrid[0][0]);
    }
    CA_Shutdown();
}
BENCHMARK(LevelBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
