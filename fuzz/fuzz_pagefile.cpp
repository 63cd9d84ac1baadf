// Feeds arbitrary bytes to the page file reader as "vswap.fuz" and touches
// everything it loaded: every page, every sprite page decoded, every
// digitized sound's bytes.
//
// With TOLVANE_FUZZ_SEED_DIR set, a few small page files made by the writer
// are put into that directory first, to be used as the starting corpus.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "paths/paths.h"
#include "platform/fatal.h"
#include "sound/sound.h"
#include "zu_pm/pm_writer.h"
#include "zu_pm/zu_pm.h"

namespace {

using fuzz::Fatal;
using fuzz::ThrowingTrap;

std::string FuzzDir() {
    static std::string dir = [] {
        auto base = std::filesystem::temp_directory_path() / "tolvane-fuzz-pm-XXXXXX";
        std::string pattern = base.string();
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return dir;
}

void TouchEverything() {
    volatile uint8_t sink = 0;
    for (int i = 0; i < pmPageCount; ++i) {
        const uint8_t* page = PM_GetPage(i);
        uint32_t size = PM_GetPageSize(i);
        if (size > 0) sink = sink + page[0] + page[size - 1];
        if (i >= pmFirstSpritePage && i < pmFirstSoundPage) {
            static uint8_t out[spritePixels];
            static bool covered[spritePixels];
            PM_DecodeSprite(page, size, out, covered);
        }
    }
    for (const DigiSound& s : digiList) {
        if (s.length == 0) continue;
        const uint8_t* p = PM_GetPage(pmFirstSoundPage + static_cast<int>(s.startPage));
        sink = sink + p[0] + p[s.length - 1];
    }
}

std::array<uint8_t, spritePixels> SeedImage(int kind) {
    std::array<uint8_t, spritePixels> img;
    for (int y = 0; y < spriteSide; ++y)
        for (int x = 0; x < spriteSide; ++x) {
            bool opaque = kind == 0 ? (x - 32) * (x - 32) + (y - 32) * (y - 32) < 200
                                    : (x % 7 == 3 && y > 10 && y % 9 != 0);
            img[y * spriteSide + x] = opaque ? static_cast<uint8_t>(x * 3 + y) : 255;
        }
    return img;
}

void WriteSeeds(const std::string& dir) {
    std::vector<uint8_t> sound(300);
    for (size_t i = 0; i < sound.size(); ++i) sound[i] = static_cast<uint8_t>(128 + i % 50);

    PageFileWriter plain;
    plain.AddRawPage(std::vector<uint8_t>(64, 7));
    plain.AddSprite(SeedImage(0), 255);
    plain.AddSound(sound);
    plain.WriteTo(dir + "/seed-plain");

    PageFileWriter odd;
    odd.AddRawPage({1, 2, 3});
    odd.BeginSprites();
    odd.AddEmptyPage();
    odd.AddSprite(SeedImage(1), 255);
    odd.AddSprite(SeedImage(0), 255);
    odd.AddSound(std::vector<uint8_t>(sound.begin(), sound.begin() + 77));
    odd.AddEmptyPage();
    odd.AddSound(sound);
    odd.WriteTo(dir + "/seed-odd");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* seeds = std::getenv("TOLVANE_FUZZ_SEED_DIR"); seeds && *seeds) {
        std::filesystem::create_directories(seeds);
        WriteSeeds(seeds);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string dir = FuzzDir();
    const std::string path = dir + "/vswap.fuz";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);

    dataDir = dir;
    fileExtension = "fuz";
    SetFatalTrap(ThrowingTrap);
    try {
        PM_LoadPageFile();
        SD_BuildDigiList();
        TouchEverything();
    } catch (const Fatal&) {
    }
    PM_ReleasePageFile();
    SetFatalTrap(nullptr);
    return 0;
}
