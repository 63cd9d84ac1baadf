// What the fuzz targets share: fatal errors turned into an exception the
// target catches, the free data set of every layout as starting material,
// writing seed inputs, and the game world run without a window (the level
// and saved-game targets).
//
// Seeding: with TOLVANE_FUZZ_SEEDS=<dir> set, a target's start-up turns the
// free data set of every layout into inputs of its own format and writes
// them into <dir>, to be passed as a corpus directory. The data sets are
// made by the free-data generator, once, under TOLVANE_FUZZ_FREEDATA
// (default <dir>/../freedata) and reused by the other targets.
#pragma once

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "actors/actors.h"
#include "doors/doors.h"
#include "freedata/assemble.h"
#include "freedata/layouts.h"
#include "hm_game/hm_game.h"
#include "paths/paths.h"
#include "platform/clock.h"
#include "platform/fatal.h"
#include "platform/trig.h"
#include "player/player.h"
#include "playloop/playloop.h"
#include "variants/variants.h"
#include "view3d/frame.h"
#include "view3d/view3d.h"
#include "zu_ca/ca_graphics.h"
#include "zu_pm/pm_writer.h"
#include "zu_pm/zu_pm.h"
#include "zu_vl/vl_sdl.h"

namespace fuzz {

struct Fatal {};
[[noreturn]] inline void ThrowingTrap(int, const char*) { throw Fatal{}; }

using Bytes = std::vector<uint8_t>;

// One layout's files by the name before the extension ("vswap", "vgagraph").
struct DataSet {
    LayoutInfo layout;
    std::map<std::string, Bytes> files;
    const Bytes& operator[](const std::string& stem) const {
        static const Bytes none;
        auto it = files.find(stem);
        return it == files.end() ? none : it->second;
    }
};

// Opens the graphics archive of a data set from memory.
inline void OpenGraphicsOf(const DataSet& set) {
    const Bytes &dict = set["vgadict"], &head = set["vgahead"], &graph = set["vgagraph"];
    CA_OpenGraphicsFromMemory({dict.data(), dict.size()}, {head.data(), head.size()}, {graph.data(), graph.size()});
}

inline Bytes ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The free data set of every layout, generated on first use into root.
inline std::vector<DataSet> FreeDataSets(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::vector<DataSet> sets;
    for (const LayoutInfo& layout : AllLayouts()) {
        const fs::path dir = root / layout.name;
        if (!fs::exists(dir / "done")) {
            // Written beside and renamed, so that a target started at the
            // same time never sees half a set.
            const fs::path part = root / (layout.name + ".part" + std::to_string(getpid()));
            fs::create_directories(part);
            if (!WriteDataSet(layout, part.string()).empty()) std::abort();
            std::ofstream(part / "done") << "\n";
            std::error_code ec;
            fs::rename(part, dir, ec);
            if (ec) fs::remove_all(part);
        }
        DataSet set{layout, {}};
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            const size_t dot = name.find('.');
            if (dot == std::string::npos || name == "done") continue;
            set.files[name.substr(0, dot)] = ReadWhole(entry.path());
        }
        sets.push_back(std::move(set));
    }
    return sets;
}

// The edition of a layout, with the extensions its files carry.
inline void UseLayout(const LayoutInfo& layout) {
    SetCurrentVariant(layout.variant);
    fileExtension = layout.fileExt;
    graphicsExtension = audioExtension = layout.baseExt;
    graphicsHeaderReduction = layout.headerReduction;
}

// Seeds taken from a data set's graphics archive: opens it from memory
// with fatal errors thrown, lets collect add seeds, and keeps what was
// gathered when the engine refuses a chunk on the way.
template <class Collect>
std::vector<Bytes> GraphicsSeeds(const DataSet& set, Collect&& collect) {
    UseLayout(set.layout);
    std::vector<Bytes> seeds;
    SetFatalTrap(ThrowingTrap);
    try {
        OpenGraphicsOf(set);
        collect(seeds);
    } catch (const Fatal&) {
    } catch (const std::exception&) {
    }
    CA_CloseGraphics();
    SetFatalTrap(nullptr);
    return seeds;
}

// Writes the seeds that make(set) gives for every layout's data set, when
// TOLVANE_FUZZ_SEEDS is set. Called from LLVMFuzzerInitialize.
inline void WriteSeeds(const char* tag,
                       const std::function<std::vector<Bytes>(const DataSet&)>& make) {
    namespace fs = std::filesystem;
    const char* out = std::getenv("TOLVANE_FUZZ_SEEDS");
    if (!out || !*out) return;
    const char* given = std::getenv("TOLVANE_FUZZ_FREEDATA");
    const fs::path root = given && *given ? fs::path(given) : fs::path(out) / ".." / "freedata";
    fs::create_directories(out);
    fs::create_directories(root);
    for (const DataSet& set : FreeDataSets(root)) {
        const std::vector<Bytes> seeds = make(set);
        for (size_t i = 0; i < seeds.size(); ++i) {
            const fs::path path =
                fs::path(out) / (std::string(tag) + "-" + set.layout.name + "-" + std::to_string(i));
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(seeds[i].data()),
                       static_cast<std::streamsize>(seeds[i].size()));
        }
    }
}

inline void Put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// The game world without a window.

// A page file of the given number of wall pages (each one solid colour)
// and one sprite page per sprite number of every game. A sprite is a band
// of 16 columns (placed by its number, so that some reach an edge) broken
// by a transparent line every seventh row: small pages, quick to copy and
// to decode, with several posts per column.
inline Bytes BuildPageFile(int walls) {
    PageFileWriter writer;
    std::array<uint8_t, spritePixels> image{};
    for (int p = 0; p < walls; ++p) {
        image.fill(static_cast<uint8_t>(1 + p % 250));
        writer.AddWall(image);
    }
    writer.BeginSprites();
    int sprites = 0;
    const int current = CurrentVariantIndex();
    for (int v = 0; v < variantCount; ++v) {
        SetCurrentVariant(v);
        for (int l = 0; l < spriteIds; ++l) sprites = std::max(sprites, SpriteNumberOf(l) + 1);
    }
    SetCurrentVariant(current);
    for (int n = 0; n < sprites; ++n) {
        const int left = n * 5 % (spriteSide - 15);
        for (int i = 0; i < spritePixels; ++i) {
            const int x = i % spriteSide, y = i / spriteSide;
            const bool opaque = x >= left && x < left + 16 && (y + n) % 7 != 0;
            image[static_cast<size_t>(i)] = static_cast<uint8_t>(opaque ? n % 250 : 255);
        }
        writer.AddSprite(image, 255);
    }
    return writer.Build();
}

// Once per process: the headless drivers, a virtual clock (the pauses of
// the world, such as the death view's, pass at once), the trigonometric
// and wall-page tables and an 8-bit 320 x 200 frame buffer at scale 1.
inline void SetUpWorldOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    virtual_clock::Install();
    ComputeTrigTables();
    BuildWallPageTables();
    frameBuffer = SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 8, SDL_PIXELFORMAT_INDEX8);
    if (!frameBuffer) std::abort();
    frameBufferPitch = frameBuffer->pitch;
    pixelScale = 1;
}

// The per-frame values of the play loop and the player back to rest, as a
// level starts them.
inline void ResetFrameValues() {
    std::memset(buttonsDown, 0, sizeof buttonsDown);
    std::memset(buttonsHeld, 0, sizeof buttonsHeld);
    std::memset(seenTiles, 0, sizeof seenTiles);
    turnInput = moveInput = 0;
    thrustTotal = 0;
    turnRemainder = 0;
    faceTics = grinTics = 0;
    godMode = 0;
    noClip = 0;
    damageFlashTics = bonusFlashTics = 0;
    playerMadeNoise = 0;
    recentHurter = killerActor = nullptr;
    carryOverPending = false;
    playOutcome = 0;
    levelInPlay = true;
}

// The controls of one frame: the demo buttons as bits (as a demo keeps
// them), and unless demo rules are on, next and previous weapon and the
// two sidesteps as bits 0..3 of extra; turn and move are per tic.
inline void SetControls(uint8_t demoButtons, uint8_t extra, int turn, int move) {
    std::memcpy(buttonsHeld, buttonsDown, sizeof buttonsDown);
    std::memset(buttonsDown, 0, sizeof buttonsDown);
    for (int i = 0; i < demoButtonCount; ++i) buttonsDown[i] = (demoButtons >> i) & 1;
    if (!playingDemo) {
        static constexpr ButtonId more[4] = {BTN_WeaponNext, BTN_WeaponPrev, BTN_SidestepLeft,
                                             BTN_SidestepRight};
        for (int i = 0; i < 4; ++i) buttonsDown[more[i]] = (extra >> i) & 1;
    }
    turnInput = turn * frameTics;
    moveInput = move * frameTics;
}

// The 3D view into the frame buffer: walls, sprites and, when asked, the
// weapon (large and costly, and the same on every level).
inline void DrawView(bool withWeapon) {
    if (!DrawWalls3D()) return;
    DrawSprites();
    if (withWeapon) DrawWeaponAndMarks();
    VL_EndPixelAccess(frameBuffer);
}

// One frame of play once the controls are set: doors, the push wall and
// every actor (the player first), then the positioned sounds and the
// level time.
inline void PlayFrame() {
    playerMadeNoise = 0;
    AdvanceDoors();
    AdvancePushBlock();
    for (actorCursor = playerActor; actorCursor; actorCursor = actorCursor->nextActor)
        RunActor(actorCursor);
    Level_UpdateSoundPositions();
    gameProgress.levelTime += frameTics;
}

}  // namespace fuzz
