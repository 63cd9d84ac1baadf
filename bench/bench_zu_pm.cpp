// Loading a page file of about 1.5 MB: walls, sprites and sounds as a full
// data set has them.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "paths/paths.h"
#include "sound/sound.h"
#include "zu_pm/pm_writer.h"
#include "sound/sound.h"
#include "zu_pm/zu_pm.h"

namespace {

// A temporary directory holding "vswap.bch", removed when the run ends.
struct BenchPageFile {
    std::string dir;
    size_t bytes = 0;

    BenchPageFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tolvane-bench-pm-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;

        PageFileWriter w;
        std::array<uint8_t, spritePixels> img;
        for (int k = 0; k < 100; ++k) {  // 400 KB of walls
            // Values wrap at 256, and k shifts each whole page, so no two of the 100 walls are
            // alike.
            for (int i = 0; i < spritePixels; ++i) img[i] = static_cast<uint8_t>(i * 7 + k);
            w.AddWall(img);
        }
        for (int k = 0; k < 300; ++k) {  // sprites of varied shapes, about 1 MB
            for (int y = 0; y < spriteSide; ++y)
                for (int x = 0; x < spriteSide; ++x) {
                    int dx = x - 32, dy = y - 32;
                    // The squared radius grows from 300 to 1197, so the discs go from about 17
                    // pixels to past the picture's edge at 32, and every eleventh diagonal is cut
                    // out, which breaks the columns into several pieces.
                    bool opaque = dx * dx + dy * dy < 300 + 3 * k && (x + y + k) % 11 != 0;
                    img[y * spriteSide + x] = opaque ? static_cast<uint8_t>(x + y * k) : 255;
                }
            w.AddSprite(img, 255);
        }
        for (int k = 0; k < 12; ++k) {  // sounds, about 100 KB
            // Lengths run from 3000 to 14000 samples, 102000 in all.
            std::vector<uint8_t> samples(3000 + 1000 * static_cast<size_t>(k));
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<uint8_t>(128 + (i * (k + 3)) % 60);
            w.AddSound(samples);
        }
        const std::string path = dir + "/vswap.bch";
        if (!w.WriteTo(path)) std::abort();
        bytes = std::filesystem::file_size(path);
    }
    ~BenchPageFile() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_LoadPageFile(benchmark::State& state) {
    // Static, because the library may call this function several times to settle the iteration
    // count: the file is written once and removed at program exit.
    static BenchPageFile file;
    const std::string savedDir = dataDir, savedExt = fileExtension;
    dataDir = file.dir;
    fileExtension = "bch";
    for (auto _ : state) {
        PM_LoadPageFile();
        // Part of the timed work, so the figure covers the sound list as well as the load.
        SD_BuildDigiList();
        benchmark::DoNotOptimize(PM_GetPage(pmPageCount - 1));
    }
    // Released once, after the loop: from the second pass on, PM_LoadPageFile runs with no release
    // before it.
    PM_ReleasePageFile();
    dataDir = savedDir;
    fileExtension = savedExt;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(file.bytes));
    state.counters["file_bytes"] = static_cast<double>(file.bytes);
}
BENCHMARK(BM_LoadPageFile)->Unit(benchmark::kMicrosecond);

}  // namespace
