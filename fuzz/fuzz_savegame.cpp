// Fuzzes loading saved games: raw bytes, or a real saved game with bytes
// patched and its end cut, is loaded over a level of a map archive built in
// memory at start-up. A game that loads is then played for a few frames,
// the view drawn into an off-screen frame buffer, and saved again.
//
// Input layout (missing bytes read as zero):
//   0      game variant (index modulo the variant count)
//   1      bit 0: the rest is the file itself; else it patches a saved game
//          bits 1..4: frames played after a successful load (0..15)
//          bit 5: the view is drawn after them (drawing is most of the time
//          an input takes); bit 6: the loaded game is saved again
//   2..3   patch mode: the length the saved game is cut to (0xFFFF: whole)
//   then   patch mode: (offset, value) triples, offset 16-bit into the saved
//          game (taken modulo its length), value XORed into that byte
//
// Seeds (TOLVANE_FUZZ_SEEDS): whole saved games of both games in the first
// form, taken at moments of a scripted fight on the target's own maps: a
// wall in motion, doors opening and closing, enemies standing, chasing,
// shooting and dead. The longest input allowed is set above the size of a
// saved game with a full actor list, unless -max_len is given.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "doors/doors.h"
#include "enemies/state_table.h"
#include "platform/fatal.h"
#include "savegame/savegame.h"
#include "text/text.h"
#include "zu_ca/ca_maps.h"
#include "zu_ca/ca_maps_writer.h"

namespace {

using fuzz::Fatal;
using fuzz::ThrowingTrap;

constexpr int side = 64;
constexpr int mapCount = 12;

size_t At(int x, int y) { return static_cast<size_t>(y * side + x); }

// Rooms with doors of every lock, a moving wall, statics of both games and
// enemies of many kinds; map m varies the placement a little.
MapLevel MakeMap(int m) {
    MapLevel level;
    auto& walls = level.planes[0];
    auto& objects = level.planes[1];
    walls.assign(side * side, 107);
    objects.assign(side * side, 0);
    level.planes[2].assign(side * side, 0);
    for (int i = 0; i < side; ++i) {
        walls[At(i, 0)] = walls[At(i, side - 1)] = 1;
        walls[At(0, i)] = walls[At(side - 1, i)] = 1;
    }
    for (int y = 1; y < side - 1; ++y) {
        walls[At(20, y)] = 3;
        walls[At(40, y)] = 5;
        for (int x = 21; x < 40; ++x) walls[At(x, y)] = 108;
        for (int x = 41; x < side - 1; ++x) walls[At(x, y)] = 109;
    }
    for (int d = 0; d < 6; ++d) {
        walls[At(20, 5 + 9 * d)] = static_cast<uint16_t>(90 + 2 * d);
        walls[At(40, 8 + 9 * d)] = static_cast<uint16_t>(90 + 2 * ((d + m) % 6));
    }
    walls[At(10, 30)] = 7;
    objects[At(10, 30)] = pushWallMarker;
    walls[At(30, 12)] = 106;  // ambush
    objects[At(5 + m % 3, 30)] = static_cast<uint16_t>(19 + m % 4);
    uint32_t r = 12345u + static_cast<uint32_t>(m) * 7919u;
    const auto next = [&r] { return r = r * 1103515245u + 12345u, (r >> 16) & 0x7FFF; };
    for (int i = 0; i < 70; ++i) {
        const int x = 1 + static_cast<int>(next() % 62), y = 1 + static_cast<int>(next() % 62);
        if (walls[At(x, y)] < 107 || objects[At(x, y)] != 0) continue;
        objects[At(x, y)] = static_cast<uint16_t>(i % 3 == 0 ? 23 + next() % 52 : 106 + next() % 154);
    }
    level.name = "fuzz";
    return level;
}

void QuietNotice(const char*) {}

// A frame of play with controls that turn, walk, fire and open doors.
void StepFrame(int frame) {
    frameTics = 1 + frame % 4;
    const uint8_t buttons = static_cast<uint8_t>((frame % 3 == 0 ? 1 << BTN_Fire : 0) |
                                                 (frame % 5 == 0 ? 1 << BTN_Interact : 0));
    fuzz::SetControls(buttons, 0, frame % 16 < 8 ? 5 : -7, frame % 4 == 0 ? 20 : -40);
    fuzz::PlayFrame();
}

// A saved game of each variant, taken after some play on map 1 with the
// moving wall on its way and the doors opening.
std::array<std::vector<uint8_t>, variantCount> baseGames;

// The level archive and the page file, built once; opened again when a
// fatal error (which shuts every archive) closed them.
MapArchiveFiles maps;
fuzz::Bytes pages;

void OpenArchives() {
    if (pmPageCount == 0) PM_LoadPageFileFromMemory({pages.data(), pages.size()});
    if (!mapPlanes[0])
        CA_OpenMapsFromMemory({maps.head.data(), maps.head.size()},
                              {maps.maps.data(), maps.maps.size()}, true);
}

// The push wall of every map and the player's start beside it.
constexpr int pushWallX = 10, pushWallY = 30;

// A new game of the variant on map 1, played for the given frames: the
// player pushes the wall at pushAt, works every door (with every key)
// every 60 frames from doorsAt, turns, walks and fires. atFrame is called
// after each frame with its number.
template <typename AtFrame>
void PlayScenario(int variant, int frames, int pushAt, int doorsAt, AtFrame&& atFrame) {
    SetCurrentVariant(variant);
    RestoreStateTable();
    Game_BeginNew(3, 0);
    newGameRequested = false;
    gameProgress.levelIndex = 1;
    savedGameLoaded = false;
    US_SeedRandom(false);
    try {
        OpenArchives();
        Level_Build();
        fuzz::ResetFrameValues();
        godMode = 1;
        gameProgress.keys = 0xF;
        gameProgress.ammo = 99;
        for (int f = 0; f < frames; ++f) {
            if (f == pushAt) StartPushBlock(pushWallX, pushWallY, 1);
            if (f >= doorsAt && (f - doorsAt) % 60 == 0)
                for (int d = 0; d < doorCount; ++d) UseDoor(d);
            StepFrame(f);
            atFrame(f);
        }
    } catch (const Fatal&) {
    }
}

void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    fuzz::SetUpWorldOnce();
    SetViewGeometry(304, 152);
    std::vector<std::optional<MapLevel>> levels(mapCount);
    for (int m = 0; m < mapCount; ++m) levels[static_cast<size_t>(m)] = MakeMap(m);
    maps = CA_BuildMapArchive(levels, MapFileForm::copyCompressed);
    pages = fuzz::BuildPageFile(140);
    fileExtension = "fzg";
    saveNotice = QuietNotice;

    SetFatalTrap(ThrowingTrap);
    for (int v = 0; v < variantCount; ++v) {
        PlayScenario(v, 120, 100, 110, [](int) {});
        Save_WriteGame(baseGames[static_cast<size_t>(v)], 0, 0);
    }
    SetFatalTrap(nullptr);
}

// Whole saved games in the input's first form, played 8 frames, drawn and
// saved again after loading.
void WriteSavedGameSeeds(const char* dir) {
    namespace fs = std::filesystem;
    fs::create_directories(dir);
    constexpr uint8_t mode = 1 | (8 << 1) | 32 | 64;
    SetFatalTrap(ThrowingTrap);
    for (int v : {0, 2, 4, 5}) {
        int n = 0;
        PlayScenario(v, 420, 20, 5, [&](int f) {
            // The wall starting and half way, doors on the move, and the
            // fight early, at its height and after it.
            if (f != 25 && f != 90 && f != 150 && f != 260 && f != 419) return;
            fuzz::Bytes in{static_cast<uint8_t>(v), mode};
            Save_WriteGame(in, 0, 0);
            const fs::path path = fs::path(dir) / ("savegame-v" + std::to_string(v) + "-" + std::to_string(n++));
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(in.data()), static_cast<std::streamsize>(in.size()));
        });
    }
    SetFatalTrap(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // A saved game with a full actor list is about 34 KB; the default
    // limit (the largest seed) would never let an input grow past it.
    static std::vector<char*> args;
    static char maxLen[] = "-max_len=65536";
    bool given = false;
    for (int i = 1; i < *argc; ++i) given |= std::strncmp((*argv)[i], "-max_len=", 9) == 0;
    if (!given) {
        args.assign(*argv, *argv + *argc);
        args.insert(args.begin() + 1, maxLen);
        args.push_back(nullptr);
        *argv = args.data();
        ++*argc;
    }
    if (const char* seeds = std::getenv("TOLVANE_FUZZ_SEEDS"); seeds && *seeds) {
        SetUpOnce();
        WriteSavedGameSeeds(seeds);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpOnce();
    const int variant = size > 0 ? data[0] % variantCount : 0;
    const uint8_t mode = size > 1 ? data[1] : 0;
    const int frames = (mode >> 1) & 15;

    std::vector<uint8_t> file;
    if (mode & 1) {
        if (size > 2) file.assign(data + 2, data + size);
    } else {
        file = baseGames[static_cast<size_t>(variant)];
        const size_t cut = size > 3 ? static_cast<size_t>(data[2] | (data[3] << 8)) : 0xFFFF;
        for (size_t at = 4; !file.empty() && at + 3 <= size; at += 3) {
            const size_t offset = static_cast<size_t>(data[at] | (data[at + 1] << 8)) % file.size();
            file[offset] ^= data[at + 2];
        }
        if (cut != 0xFFFF && cut < file.size()) file.resize(cut);
    }

    SetFatalTrap(ThrowingTrap);
    try {
        OpenArchives();
        SetCurrentVariant(variant);
        RestoreStateTable();
        fuzz::ResetFrameValues();
        savedGameLoaded = true;
        const ByteView view{file.data(), file.size()};
        if (Save_ReadGame(view, 0, 0)) {
            for (int f = 0; f < frames && playOutcome == 0; ++f) StepFrame(f);
            if (mode & 32) fuzz::DrawView(false);
            if (mode & 64) {
                std::vector<uint8_t> again;
                Save_WriteGame(again, 0, 0);
            }
        }
    } catch (const Fatal&) {
    }
    SetFatalTrap(nullptr);
    savedGameLoaded = false;
    levelInPlay = false;
    return 0;
}
