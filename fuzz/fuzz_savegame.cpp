// Fuzzes loading saved games: raw bytes, or a real saved game with bytes
// patched and its end cut, is loaded over a level of a map archive written
// at start-up. A game that loads is then played for a few frames, the view
// drawn now and then into an off-screen frame buffer, and saved again.
//
// Input layout (missing bytes read as zero):
//   0      game variant (index modulo the variant count)
//   1      bit 0: the rest is the file itself; else it patches a saved game
//          bits 1..4: frames played after a successful load (0..15)
//          bit 5: the view is drawn on the first of them (drawing is most of
//          the time an input takes); bit 6: the loaded game is saved again
//   2..3   patch mode: the length the saved game is cut to (0xFFFF: whole)
//   then   patch mode: (offset, value) triples, offset 16-bit into the saved
//          game (taken modulo its length), value XORed into that byte
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "actors/actors.h"
#include "doors/doors.h"
#include "enemies/state_table.h"
#include "hm_game/hm_game.h"
#include "paths/paths.h"
#include "player/player.h"
#include "playloop/playloop.h"
#include "savegame/savegame.h"
#include "platform/fatal.h"
#include "platform/trig.h"
#include "text/text.h"
#include "variants/variants.h"
#include "view3d/frame.h"
#include "view3d/view3d.h"
#include "zu_ca/ca_maps.h"
#include "zu_ca/ca_maps_writer.h"
#include "zu_pm/pm_writer.h"
#include "zu_pm/zu_pm.h"
#include "zu_vl/vl_sdl.h"
#include "zu_vl/zu_vl.h"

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

void WritePageFile(const std::string& path) {
    PageFileWriter writer;
    std::array<uint8_t, spritePixels> image{};
    for (int p = 0; p < 140; ++p) {
        image.fill(static_cast<uint8_t>(1 + p % 250));
        writer.AddWall(image);
    }
    writer.BeginSprites();
    int sprites = 0;
    for (int v = 0; v < variantCount; ++v) {
        SetCurrentVariant(v);
        for (int l = 0; l < spriteIds; ++l) sprites = std::max(sprites, SpriteNumberOf(l) + 1);
    }
    for (int n = 0; n < sprites; ++n) {
        for (int i = 0; i < spritePixels; ++i)
            image[static_cast<size_t>(i)] = static_cast<uint8_t>((i / 64 + n) % 7 == 0 ? 255 : n % 250);
        writer.AddSprite(image, 255);
    }
    if (!writer.WriteTo(path)) std::abort();
}

void QuietNotice(const char*) {}

void StepFrame(int frame, bool draw) {
    frameTics = 1 + frame % 4;
    std::memcpy(buttonsHeld, buttonsDown, sizeof buttonsDown);
    std::memset(buttonsDown, 0, sizeof buttonsDown);
    buttonsDown[BTN_Fire] = frame % 3 == 0;
    buttonsDown[BTN_Interact] = frame % 5 == 0;
    turnInput = (frame % 16 < 8 ? 5 : -7) * frameTics;
    moveInput = (frame % 4 == 0 ? 20 : -40) * frameTics;
    playerMadeNoise = 0;
    AdvanceDoors();
    AdvancePushBlock();
    for (actorCursor = playerActor; actorCursor; actorCursor = actorCursor->nextActor)
        RunActor(actorCursor);
    if (draw && DrawWalls3D()) {
        DrawSprites();
        VL_EndPixelAccess(frameBuffer);
    }
    Level_UpdateSoundPositions();
    gameProgress.levelTime += frameTics;
}

// A saved game of each variant, taken after some play on map 1.
std::array<std::vector<uint8_t>, variantCount> baseGames;

void ResetFrameValues() {
    std::memset(buttonsDown, 0, sizeof buttonsDown);
    std::memset(buttonsHeld, 0, sizeof buttonsHeld);
    turnInput = moveInput = 0;
    thrustTotal = 0;
    turnRemainder = 0;
    faceTics = grinTics = 0;
    godMode = 0;
    noClip = 0;
    damageFlashTics = bonusFlashTics = 0;
    recentHurter = killerActor = nullptr;
    carryOverPending = false;
    playOutcome = 0;
    levelInPlay = true;
}

void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ComputeTrigTables();
    BuildWallPageTables();
    frameBuffer = SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 8, SDL_PIXELFORMAT_INDEX8);
    if (!frameBuffer) std::abort();
    frameBufferPitch = frameBuffer->pitch;
    pixelScale = 1;
    SetViewGeometry(304, 152);

    // The level archive is written once, at start, into a directory of the
    // process's own.
    static std::string dir = [] {
        std::string name = "/tmp/tolvane-fuzz-savegame-XXXXXX";
        if (!mkdtemp(name.data())) std::abort();
        return name;
    }();
    std::vector<std::optional<MapLevel>> maps(mapCount);
    for (int m = 0; m < mapCount; ++m) maps[static_cast<size_t>(m)] = MakeMap(m);
    if (!CA_WriteMapArchive(dir, "fzg", maps, MapFileForm::copyCompressed)) std::abort();
    WritePageFile(dir + "/vswap.fzg");
    dataDir = dir;
    fileExtension = "fzg";
    PM_LoadPageFile();
    CA_OpenMaps();
    saveNotice = QuietNotice;

    SetFatalTrap(ThrowingTrap);
    for (int v = 0; v < variantCount; ++v) {
        SetCurrentVariant(v);
        RestoreStateTable();
        Game_BeginNew(3, 0);
        newGameRequested = false;
        gameProgress.levelIndex = 1;
        savedGameLoaded = false;
        US_SeedRandom(false);
        try {
            Level_Build();
            ResetFrameValues();
            godMode = 1;
            for (int f = 0; f < 120; ++f) StepFrame(f, false);
        } catch (const Fatal&) {
        }
        Save_WriteGame(baseGames[static_cast<size_t>(v)], 0, 0);
    }
    SetFatalTrap(nullptr);
}

}  // namespace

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
        for (size_t at = 4; at + 3 <= size; at += 3) {
            const size_t offset = static_cast<size_t>(data[at] | (data[at + 1] << 8)) % file.size();
            file[offset] ^= data[at + 2];
        }
        if (cut != 0xFFFF && cut < file.size()) file.resize(cut);
    }

    SetFatalTrap(ThrowingTrap);
    try {
        SetCurrentVariant(variant);
        RestoreStateTable();
        ResetFrameValues();
        savedGameLoaded = true;
        const ByteView view{file.data(), file.size()};
        if (Save_ReadGame(view, 0, 0)) {
            const bool draw = mode & 32;
            for (int f = 0; f < frames && playOutcome == 0; ++f) StepFrame(f, draw && f == 0);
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
