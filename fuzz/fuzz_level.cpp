// Fuzzes the game world: a level made from the input is built the way a map
// leaves it in mapPlanes, then played for a bounded number of frames driven
// by demo-like control frames from the input, without a window: the doors,
// the push wall, every actor (the player's controls included), and after
// the last frame the wall and sprite passes of the 3D view into an 8-bit
// off-screen frame buffer. One input costs a few milliseconds: the view is
// drawn once (the fuzzer reaches any moment of play by the number of
// frames it gives), and the page file is built once per process.
//
// Input layout (missing bytes read as zero):
//   0      game variant (index modulo the variant count)
//   1      bits 0..1 difficulty, bit 2 outer ring of walls, bit 3 demo rules,
//          bit 4 the small page file, bits 5..7 the view size
//   2      level index (and the episode of the first game)
//   3      bits 0..3 frame tics (0 and 11 up mean 4), bit 4 both keys, 99
//          ammo and the best gun, bit 5 god mode, bit 6 no clipping (the
//          debug key), bit 7 the weapon drawn over the view
//   4..5   bytes of the wall-plane runs, 6..7 bytes of the object-plane runs
//   then   the wall runs, the object runs, and 4-byte control frames:
//          buttons 0..7 as bits (as a demo keeps them), next weapon,
//          previous weapon, sidestep left and right as bits 0..3 (not under
//          demo rules), a signed turn and a signed move per tic.
//
// Wall runs are (code, length) pairs, cycled until the plane is full; the
// code byte is biased toward floor areas, walls, doors and the ambush code,
// with some raw 16-bit words. Object runs are (gap, code) pairs: gap empty
// tiles, then one object, cycled until the plane is full.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "enemies/state_table.h"
#include "platform/fatal.h"
#include "text/text.h"
#include "zu_ca/ca_maps.h"
#include "zu_ca/zu_ca.h"

namespace {

using fuzz::Fatal;
using fuzz::ThrowingTrap;

constexpr int maxFrames = 128;

// Reads input bytes; past the end every byte is zero.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    uint16_t Word() {
        const uint16_t lo = Byte();
        return static_cast<uint16_t>(lo | (Byte() << 8));
    }
};

// The page file the input asks for; reloaded when it differs from the
// loaded one or when a fatal error released it.
void LoadPages(bool small) {
    static int loaded = -1;
    if (pmPageCount != 0 && loaded == small) return;
    static fuzz::Bytes built[2];
    if (built[small].empty()) built[small] = fuzz::BuildPageFile(small ? 3 : 140);
    PM_ReleasePageFile();
    PM_LoadPageFileFromMemory({built[small].data(), built[small].size()});
    loaded = small;
}

uint16_t WallCode(uint8_t b, Reader& in) {
    if (b < 96) return static_cast<uint16_t>(firstAreaCode + b % 37);  // floor of an area
    if (b < 160) return static_cast<uint16_t>(1 + (b - 96));           // walls 1..64
    if (b < 172) return static_cast<uint16_t>(firstDoorCode + (b - 160));
    if (b < 180) return ambushCode;
    if (b < 200) return static_cast<uint16_t>(b - 180 + 63);  // 63..82, round the push wall
    if (b < 220) return static_cast<uint16_t>(b - 220 + 144 + 20);  // just past the areas
    return in.Word();
}

uint16_t ObjectCode(uint8_t b, Reader& in) {
    if (b < 16) return static_cast<uint16_t>(19 + b % 4);  // player starts
    if (b < 32) return static_cast<uint16_t>(90 + (b - 16) % 10);  // arrows, push wall, exit
    if (b < 48) return static_cast<uint16_t>(23 + (b - 32) * 3);  // statics
    if (b < 240) return static_cast<uint16_t>(b + 20);       // 68..259: enemies and more
    if (b < 250) return static_cast<uint16_t>(b - 240 + 251);  // 251..260
    return in.Word();
}

void FillWallPlane(Reader runs, bool ring) {
    uint16_t* plane = mapPlanes[0];
    int cell = 0;
    if (runs.size == 0) {
        for (; cell < mapPlaneWords; ++cell) plane[cell] = firstAreaCode;
    }
    while (cell < mapPlaneWords) {
        if (runs.at >= runs.size) runs.at = 0;
        const uint16_t code = WallCode(runs.Byte(), runs);
        int length = 1 + (runs.Byte() & 63);
        for (; length > 0 && cell < mapPlaneWords; --length) plane[cell++] = code;
    }
    if (ring)
        for (int i = 0; i < mapSide; ++i) {
            plane[i] = plane[(mapSide - 1) * mapSide + i] = 1;
            plane[i * mapSide] = plane[i * mapSide + mapSide - 1] = 1;
        }
}

void FillObjectPlane(Reader runs) {
    uint16_t* plane = mapPlanes[1];
    std::memset(plane, 0, mapPlaneBytes);
    if (runs.size == 0) return;
    int cell = 0;
    while (cell < mapPlaneWords) {
        if (runs.at >= runs.size) runs.at = 0;
        cell += runs.Byte();
        const uint16_t code = ObjectCode(runs.Byte(), runs);
        if (cell < mapPlaneWords) plane[cell++] = code;
    }
}

// Everything a level and its play leave behind, back to a new game's start.
void ResetWorld(int difficulty, int episode, int levelIndex, bool demoRules) {
    for (auto& plane : mapPlanes)
        if (!plane) plane = static_cast<uint16_t*>(std::calloc(mapPlaneWords, sizeof(uint16_t)));
    // Spawning the bosses adjusts durations in the state table.
    RestoreStateTable();
    Game_BeginNew(difficulty, episode);
    newGameRequested = false;
    gameProgress.levelIndex = static_cast<int16_t>(levelIndex);
    savedGameLoaded = false;
    recordingDemo = false;
    playingDemo = demoRules;
    carryOverPending = false;
    ResetPushBlock();
    fuzz::ResetFrameValues();
    US_SeedRandom(false);
}

// The frames the input gives, then the view of where play stopped.
void PlayFrames(Reader& in, int32_t tics, bool withWeapon) {
    for (int frame = 0; frame < maxFrames && in.at < in.size; ++frame) {
        const uint8_t bits = in.Byte();
        const uint8_t more = in.Byte();
        const auto turn = static_cast<int8_t>(in.Byte());
        const auto move = static_cast<int8_t>(in.Byte());
        frameTics = tics;
        fuzz::SetControls(bits, more, turn, move);
        fuzz::PlayFrame();
        if (playOutcome != 0) break;
    }
    fuzz::DrawView(withWeapon);
}

// A layout's first maps in this target's input form: every wall run and
// object as a raw word, and the frames of the layout's first demo.
std::vector<fuzz::Bytes> Seeds(const fuzz::DataSet& set) {
    fuzz::UseLayout(set.layout);
    std::vector<fuzz::Bytes> seeds;
    const fuzz::Bytes &head = set["maphead"], &maps = set["gamemaps"];
    SetFatalTrap(ThrowingTrap);
    try {
        CA_OpenMapsFromMemory({head.data(), head.size()}, {maps.data(), maps.size()}, true);
        fuzz::OpenGraphicsOf(set);
        CA_LoadGraphic(firstDemoChunk);
        const ByteView demo = CA_GraphicView(firstDemoChunk);
        const DemoHeader header = Demo_ParseHeader(demo.data, demo.size);
        const bool second = set.layout.secondGame;
        for (int m = 0; m < mapCountMax && seeds.size() < 2; ++m) {
            if (!mapHeaders[m]) continue;
            CA_LoadMapPlanes(m);
            fuzz::Bytes walls, objects, frames;
            for (int cell = 0; cell < mapPlaneWords;) {
                const uint16_t code = mapPlanes[0][cell];
                int run = 1;
                while (run < 64 && cell + run < mapPlaneWords && mapPlanes[0][cell + run] == code) ++run;
                walls.push_back(0xFF);
                fuzz::Put16(walls, code);
                walls.push_back(static_cast<uint8_t>(run - 1));
                cell += run;
            }
            int gap = 0;
            auto object = [&](uint16_t code) {
                objects.push_back(static_cast<uint8_t>(gap));
                objects.push_back(0xFF);
                fuzz::Put16(objects, code);
                gap = 0;
            };
            for (int cell = 0; cell < mapPlaneWords; ++cell) {
                if (mapPlanes[1][cell] == 0) {
                    if (++gap == 255) object(0);
                    continue;
                }
                object(mapPlanes[1][cell]);
            }
            for (int i = 0; i < 20; ++i) gap = 255, object(0);
            const bool demoLevel = header.playableEnd != 0 && header.level == m;
            for (uint32_t i = demoHeaderBytes; demoLevel && i + 3 <= header.playableEnd &&
                                               frames.size() < 4 * maxFrames; i += 3) {
                frames.push_back(demo.data[i]);
                frames.push_back(0);
                frames.push_back(demo.data[i + 1]);
                frames.push_back(demo.data[i + 2]);
            }
            if (frames.empty())
                for (int i = 0; i < 60; ++i) frames.insert(frames.end(), {0, 0, 3, 40});
            const uint8_t level = second ? static_cast<uint8_t>(m % 21)
                                         : static_cast<uint8_t>((m / 10) << 4 | m % 10);
            fuzz::Bytes in{static_cast<uint8_t>(set.layout.variant),
                           static_cast<uint8_t>(demoLevel ? 8 : 0), level,
                           static_cast<uint8_t>(seeds.empty() ? 4 | 128 : 4)};
            fuzz::Put16(in, static_cast<uint32_t>(walls.size()));
            fuzz::Put16(in, static_cast<uint32_t>(objects.size()));
            in.insert(in.end(), walls.begin(), walls.end());
            in.insert(in.end(), objects.begin(), objects.end());
            in.insert(in.end(), frames.begin(), frames.end());
            seeds.push_back(in);
        }
    } catch (const Fatal&) {
    }
    CA_Shutdown();
    SetFatalTrap(nullptr);
    return seeds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::WriteSeeds("level", Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SetUpWorldOnce();
    Reader in{data, size};
    const int variant = in.Byte() % variantCount;
    const uint8_t flags = in.Byte();
    const uint8_t level = in.Byte();
    const uint8_t ticsByte = in.Byte();
    const size_t wallBytes = in.Word();
    const size_t objectBytes = in.Word();

    const bool secondGame = gameVariants[variant].isSecondGame;
    const int episode = secondGame ? 0 : (level >> 4) % 6;
    const int levelIndex = secondGame ? level % 21 : level % 10;
    const int ticsLow = ticsByte & 15;
    const int32_t tics = ticsLow >= 1 && ticsLow <= maxFrameTics ? ticsLow : demoFrameTics;

    Reader walls{data + in.at, std::min(wallBytes, size - in.at)};
    in.at += walls.size;
    Reader objects{data + in.at, std::min(objectBytes, size - in.at)};
    in.at += objects.size;
    Reader frames{data + in.at, size - in.at};

    SetFatalTrap(ThrowingTrap);
    try {
        LoadPages(flags & 16);
        SetCurrentVariant(variant);
        static constexpr unsigned viewWidths[8] = {160, 304, 128, 224, 96, 320, 32, 16};
        const unsigned w = viewWidths[(flags >> 5) & 7];
        SetViewGeometry(w, w == 320 ? 200 : w * 5 / 8);
        ResetWorld(flags & 3, episode, levelIndex, flags & 8);
        FillWallPlane(walls, flags & 4);
        FillObjectPlane(objects);
        Level_BuildFromPlanes();
        if (ticsByte & 16) {
            gameProgress.keys = 3;
            gameProgress.ammo = 99;
            gameProgress.strongestWeapon = gameProgress.weaponInHand = gameProgress.selectedWeapon = 3;
        }
        godMode = (ticsByte & 32) ? 1 : 0;
        noClip = (ticsByte & 64) ? 1 : 0;
        PlayFrames(frames, tics, ticsByte & 128);
    } catch (const Fatal&) {
    }
    SetFatalTrap(nullptr);
    levelInPlay = false;
    playingDemo = false;
    return 0;
}
