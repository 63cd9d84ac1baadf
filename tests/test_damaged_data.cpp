// Damaged copies of the free data set, one file changed at a time, loaded
// and drawn through the engine's own readers: the page file (walls,
// sprites, digitized sounds), the maps, the graphics archive (fonts and
// text, tiles, latches, every picture, full-screen pictures, the title
// palette, demos) and the audio archive. Each case either plays on or ends
// with a message that names what is damaged; under the sanitizer build no
// case may read or write outside what was loaded.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fmchip/fmchip.h"
#include "freedata/layouts.h"
#include "hm_game/hm_game.h"
#include "imagefile/png_writer.h"
#include "paths/paths.h"
#include "sound/sound.h"
#include "support/free_data_set.h"
#include "support/saved_state.h"
#include "support/test_support.h"
#include "text/text.h"
#include "variants/variants.h"
#include "view3d/raycast_internal.h"
#include "zu_ca/zu_ca.h"
#include "zu_pm/zu_pm.h"
#include "zu_vh/zu_vh.h"
#include "zu_vl/vl_sdl.h"
#include "zu_vl/zu_vl.h"

namespace {

using Files = std::map<std::string, std::vector<uint8_t>>;

// The free data set of a layout, kept in memory; each case writes its own
// copy with one file changed.
const Files& DataSetOf(const std::string& layout) {
    namespace fs = std::filesystem;
    static std::map<std::string, Files> cache;
    auto it = cache.find(layout);
    if (it != cache.end()) return it->second;
    const fs::path dir = test::SharedFreeDataSet(layout);
    Files files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename() != "done")
            files[entry.path().filename().string()] = test::ReadFile(entry.path());
    return cache.emplace(layout, std::move(files)).first->second;
}

uint32_t Get24(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16;
}
void Put24(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 3; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

constexpr uint32_t firstLatch = UINT32_MAX;       // pointChunk: the edition's first latch
constexpr uint32_t smallestPicture = UINT32_MAX;  // pointChunk: the smallest picture chunk

enum class Kind {
    fewBytes,    // bytes at `at` (a fraction of the file in 1/1000) xor 0x5A
    runOfFF,     // `length` bytes of 0xFF from `at`
    truncate,    // the file cut to `at` / 1000 of its length
    headerWord,  // 16-bit word at byte `at` set to `value`
    pointChunk,  // graphics header: logical `at` takes the offset of logical `value`
    pageBytes,   // page file: `length` bytes of page `at` (from its start) set to `value`
    copyChunk,   // chunk file: the stored bytes of logical `value` written over logical `at`
    chunkBytes,  // chunk file: `length` bytes of logical `at` (from its start) set to `value`
};

constexpr const char* playOnOrName = "";

struct Case {
    const char* name;
    const char* layout;
    const char* file;  // name without the extension
    Kind kind;
    uint32_t at;
    uint32_t value = 0;
    uint32_t length = 0;
    // nullptr: the data must play on; playOnOrName: it plays on or ends
    // with a message naming the damaged file (where the damage lands
    // depends on the data set's contents); else a text the message must hold.
    const char* expect = nullptr;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

size_t Fraction(const std::vector<uint8_t>& b, uint32_t permille) {
    return static_cast<size_t>(uint64_t{b.size()} * permille / 1000);
}

// The offset of page `page` in a page file.
uint32_t PageOffset(const std::vector<uint8_t>& vswap, uint32_t page) {
    return Get32(vswap, 6 + 4 * page);
}

// Where the stored bytes of a logical graphics identifier lie in the chunk
// file, from the intact header; size 0 when absent.
struct Stored {
    size_t offset = 0, size = 0;
};
Stored StoredChunk(const std::vector<uint8_t>& head, int logical) {
    const int chunk = GraphicsChunkOf(logical);
    if (chunk < 0 || 3 * static_cast<size_t>(chunk) + 6 > head.size()) return {};
    const uint32_t a = Get24(head, 3 * static_cast<size_t>(chunk));
    const uint32_t b = Get24(head, 3 * static_cast<size_t>(chunk) + 3);
    if (a == 0xFFFFFF || b == 0xFFFFFF || b <= a) return {};
    return {a, b - a};
}

void Damage(std::vector<uint8_t>& b, const Case& c, const Files& intact) {
    switch (c.kind) {
    case Kind::fewBytes:
        for (size_t i = Fraction(b, c.at), n = 0; i < b.size() && n < 4; ++i, ++n) b[i] ^= 0x5A;
        break;
    case Kind::runOfFF:
        for (size_t i = Fraction(b, c.at), n = 0; i < b.size() && n < c.length; ++i, ++n)
            b[i] = 0xFF;
        break;
    case Kind::truncate:
        b.resize(Fraction(b, c.at));
        break;
    case Kind::headerWord:
        Put16(b, c.at, c.value);
        break;
    case Kind::pointChunk: {
        const int target = c.at == firstLatch ? CurrentVariant().latchFirst : static_cast<int>(c.at);
        const int chunk = GraphicsChunkOf(target);
        int source = GraphicsChunkOf(static_cast<int>(c.value));
        if (c.value == smallestPicture) {
            // The picture chunk with the fewest stored bytes, so that the
            // target's size-table entry asks for more than it holds.
            uint32_t best = UINT32_MAX;
            for (int logical = gfxFirstPicture; logical <= gfxLastPicture; ++logical) {
                const int k = GraphicsChunkOf(logical);
                if (k < 0 || k == chunk || 3 * static_cast<size_t>(k) + 6 > b.size()) continue;
                const uint32_t stored = Get24(b, 3 * static_cast<size_t>(k) + 3) - Get24(b, 3 * static_cast<size_t>(k));
                if (stored < best) best = stored, source = k;
            }
        }
        Put24(b, 3 * static_cast<size_t>(chunk), Get24(b, 3 * static_cast<size_t>(source)));
        break;
    }
    case Kind::copyChunk: {
        const std::vector<uint8_t>* head = nullptr;
        for (const auto& [name, bytes] : intact)
            if (name.rfind("vgahead.", 0) == 0) head = &bytes;
        const int target = c.at == firstLatch ? CurrentVariant().latchFirst : static_cast<int>(c.at);
        const Stored to = StoredChunk(*head, target);
        Stored from = StoredChunk(*head, static_cast<int>(c.value));
        if (c.value == smallestPicture) {
            from = {};
            for (int logical = gfxFirstPicture; logical <= gfxLastPicture; ++logical) {
                const Stored k = StoredChunk(*head, logical);
                if (k.size && k.offset != to.offset && (!from.size || k.size < from.size)) from = k;
            }
        }
        // The copy fits the target's stored bytes; the rest of them stay.
        const size_t n = std::min(from.size, to.size);
        std::memmove(b.data() + to.offset, b.data() + from.offset, n);
        break;
    }
    case Kind::chunkBytes: {
        const std::vector<uint8_t>* head = nullptr;
        for (const auto& [name, bytes] : intact)
            if (name.rfind("vgahead.", 0) == 0) head = &bytes;
        const Stored chunk = StoredChunk(*head, static_cast<int>(c.at));
        for (size_t i = chunk.offset; i < chunk.offset + std::min<size_t>(c.length, chunk.size); ++i)
            b[i] = static_cast<uint8_t>(c.value);
        break;
    }
    case Kind::pageBytes: {
        const uint32_t page = c.at == UINT32_MAX ? Get32(b, 0) % 65536 - 1 : c.at;
        const size_t start = PageOffset(b, page);
        for (size_t i = start; i < start + c.length && i < b.size(); ++i)
            b[i] = static_cast<uint8_t>(c.value);
        break;
    }
    }
}

// A running sum of every byte read, so that nothing is optimised away and
// every read is one the sanitizer sees.
uint32_t touched = 0;
void Touch(ByteView v) {
    for (size_t i = 0; i < v.size; ++i) touched += v.data[i];
}

// Loads and draws everything the data set holds, the way the program does.
void LoadAndDrawEverything() {
    PM_LoadPageFile();
    for (int page = 0; page < pmFirstSpritePage && page < pmPageCount; ++page)
        touched += WallPageTexels(page)[wallPageSize - 1];
    for (int logical = 0; logical < 1000; ++logical) {
        if (SpriteNumberOf(logical) < 0) continue;
        if (SpriteNumberOf(logical) + pmFirstSpritePage >= pmPageCount) continue;
        const ByteView sprite = PM_GetSpriteView(logical);
        uint8_t pixels[spritePixels];
        bool covered[spritePixels];
        PM_DecodeSprite(sprite.data, static_cast<uint32_t>(sprite.size), pixels, covered);
    }
    SD_BuildDigiList();
    for (int i = 0; i < digiCount; ++i) Touch(PM_DigiSoundView(i));

    CA_OpenMaps();
    for (int m = 0; m < mapCountMax; ++m)
        if (mapHeaders[m]) CA_LoadMapPlanes(m);

    CA_OpenGraphics();
    CA_LoadGraphic(1);
    CA_LoadGraphic(2);
    std::string all;
    for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
    for (int font : {0, 1}) {
        activeFont = font;
        uint16_t w = 0, h = 0;
        VH_MeasureText(all.c_str(), &w, &h);
        penX = penY = 0;
        VH_DrawText(all.c_str());
    }
    VH_LoadLatches();
    for (int t = 0; t < tileCount; ++t) VH_DrawTile8(8 * (t % 40), 8 * (t / 40), t);
    for (int logical = gfxFirstPicture; logical <= gfxLastPicture; ++logical) {
        VH_DrawLatched(0, 0, logical);
        CA_LoadGraphic(logical);
        VH_DrawPicture(0, 0, logical);
        CA_FreeGraphic(logical);
    }
    for (int logical : {115, 117}) CA_DrawFullScreenPicture(logical);
    Colour palette[256] = {};
    CA_LoadGraphic(186);
    VL_ExpandPalette6(CA_GraphicView(186), palette, 256);
    for (int logical = gfxTiles8 + 1; logical < graphicsIds; ++logical) {
        CA_LoadGraphic(logical);
        Touch(CA_GraphicView(logical));
    }
    for (int demo = 0; demo < builtInDemoCount; ++demo) {
        const ByteView chunk = CA_GraphicView(firstDemoChunk + demo);
        const DemoHeader header = Demo_ParseHeader(chunk.data, chunk.size);
        for (uint32_t i = demoHeaderBytes; i < header.playableEnd; ++i) touched += chunk.data[i];
    }

    CA_OpenAudio();
    for (int mode : {1, 2}) {
        effectDevice = mode;
        CA_LoadEffectSet(mode);
        for (int logical = 0; logical < 206; ++logical) {
            Touch(CA_AudioView(logical));
            if (const FmEffect* fm = CA_FmEffect(logical)) Touch({fm->notes, fm->length});
        }
    }
    for (int logical = 206; logical < 400; ++logical) {
        if (AudioChunkOf(logical) < 0) continue;
        CA_FetchAudio(logical);
        Touch(CA_AudioView(logical));
        CA_DropAudio(logical);
    }
}

class Damaged : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 400, 8, SDL_PIXELFORMAT_INDEX8);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        frameBuffer = surface;
        frameBufferPitch = surface->pitch;
        pixelScale = 2;
    }
    void TearDown() override {
        {
            test::FatalTrapGuard guard;
            VH_FreeLatches();
            PM_ReleasePageFile();
            CA_Shutdown();
        }
        SDL_FreeSurface(surface);
        dataDir = ".";
        effectDevice = 0;
        activeFont = 0;
        SetCurrentVariant(0);
    }

    SDL_Surface* surface = nullptr;
    test::SavedState<SDL_Surface*, int, unsigned> savedDisplay{frameBuffer, frameBufferPitch,
                                                               pixelScale};
};

TEST_P(Damaged, Case) {
    const Case& c = GetParam();
    const LayoutInfo layout = *FindLayout(c.layout);
    fileExtension = layout.fileExt;
    graphicsExtension = audioExtension = layout.baseExt;
    SetCurrentVariant(layout.variant);
    ApplyVariantSettings(layout.baseExt, layout.fileExt);

    test::TempDir dir;
    std::string damaged;
    for (const auto& [name, bytes] : DataSetOf(c.layout)) {
        std::vector<uint8_t> copy = bytes;
        if (name.rfind(std::string(c.file) + ".", 0) == 0) {
            Damage(copy, c, DataSetOf(c.layout));
            ASSERT_NE(copy, bytes) << "the case changes nothing in " << name;
            damaged = name;
        }
        test::WriteFile(dir / name, copy);
    }
    ASSERT_FALSE(damaged.empty()) << c.file;
    dataDir = dir.str();

    const std::string message = test::FatalMessageOf(LoadAndDrawEverything);
    if (!c.expect) {
        EXPECT_EQ(message, "<none>") << damaged;
    } else if (c.expect == playOnOrName) {
        if (message != "<none>") {
            EXPECT_NE(message.find(damaged), std::string::npos) << message;
        }
    } else {
        EXPECT_NE(message.find(c.expect), std::string::npos) << damaged << ": " << message;
    }
}

constexpr uint32_t lastPage = UINT32_MAX;

const Case cases[] = {
    // The page file.
    {"PagesCountHuge", "hm6", "vswap", Kind::headerWord, 0, 0xFFFF, 0, "Illegal page offset"},
    {"PagesSpritesLate", "hm6", "vswap", Kind::headerWord, 2, 0xFFFF},
    {"PagesSoundsEarly", "hm6", "vswap", Kind::headerWord, 4, 1},
    {"PagesTableFF", "hm6", "vswap", Kind::runOfFF, 1, 0, 64, "Illegal page offset"},
    {"PagesCut", "hm6", "vswap", Kind::truncate, 500, 0, 0, "Illegal page offset"},
    {"PagesHeaderCut", "hm6", "vswap", Kind::truncate, 1, 0, 0, "vswap.hm6"},
    {"SpriteColumnsFF", "hm6", "vswap", Kind::pageBytes, 0, 0xFF, 200},
    {"SoundIndexFF", "hm6", "vswap", Kind::pageBytes, lastPage, 0xFF, 64},
    {"PagesFewBytes", "hm6", "vswap", Kind::fewBytes, 700},
    // The maps.
    {"MapHeadFF", "hm6", "maphead", Kind::runOfFF, 0, 0, 40},
    {"MapHeadMarker", "hm6", "maphead", Kind::headerWord, 0, 0},
    {"MapsFF", "hm6", "gamemaps", Kind::runOfFF, 300, 0, 200},
    {"MapsCut", "hm6", "gamemaps", Kind::truncate, 600},
    // The graphics archive.
    {"DictionaryFewBytes", "hm6", "vgadict", Kind::fewBytes, 500, 0, 0, "damaged chunk"},
    {"DictionaryCut", "hm6", "vgadict", Kind::truncate, 900, 0, 0, "vgadict.hm6"},
    {"GraphicsHeaderCut", "hm6", "vgahead", Kind::truncate, 500, 0, 0, "vgahead.hm6"},
    {"GraphicsHeaderFF", "hm6", "vgahead", Kind::runOfFF, 20, 0, 30},
    {"LatchPointedOn", "hm6", "vgahead", Kind::pointChunk, firstLatch, 115, 0, "damaged offset"},
    {"SizeTableFromPicture", "hm6", "vgagraph", Kind::copyChunk, 0, smallestPicture, 0,
     "picture chunk"},
    {"FontFromPicture", "hm6", "vgagraph", Kind::copyChunk, 1, smallestPicture},
    {"LatchFromPicture", "hm6", "vgagraph", Kind::copyChunk, firstLatch, smallestPicture, 0,
     "picture chunk"},
    {"PictureFromPicture", "hm6", "vgagraph", Kind::copyChunk, 115, smallestPicture, 0,
     "picture chunk"},
    {"TilesFromPicture", "hm6", "vgagraph", Kind::copyChunk, 183, smallestPicture, 0, playOnOrName},
    {"DemoFromPicture", "hm6", "vgagraph", Kind::copyChunk, firstDemoChunk, smallestPicture},
    {"ChunksFF", "hm6", "vgagraph", Kind::chunkBytes, 1, 0xFF, 300, "vgagraph.hm6"},
    {"ChunksFewBytes", "hm6", "vgagraph", Kind::fewBytes, 100, 0, 0, playOnOrName},
    {"ChunksCut", "hm6", "vgagraph", Kind::truncate, 700, 0, 0, "vgagraph.hm6"},
    {"TitlePaletteShort", "cvd", "vgagraph", Kind::copyChunk, 186, smallestPicture},
    {"FontFromPalette", "cvd", "vgagraph", Kind::copyChunk, 2, 186},
    // The audio archive.
    {"AudioHeadFF", "hm6", "audiohed", Kind::runOfFF, 100, 0, 40},
    {"AudioHeadCut", "hm6", "audiohed", Kind::truncate, 300},
    {"AudioFewBytes", "hm6", "audiot", Kind::fewBytes, 50},
    {"AudioCut", "hm6", "audiot", Kind::truncate, 400},
};

// A four-plane picture needs the bytes up to the last one any pixel uses;
// a view one byte shorter is drawn not at all.
TEST_F(Damaged, PlanarPicturesNeedAllTheirBytes) {
    EXPECT_EQ(VL_PlanarBytes(8, 2), 16u);
    EXPECT_EQ(VL_PlanarBytes(5, 3), 12u);  // column 3 of row 2 is byte 3 * 3 + 2
    EXPECT_EQ(VL_PlanarBytes(3, 2), 1u);   // narrower than a plane row: every pixel is byte 0
    EXPECT_EQ(VL_PlanarBytes(0, 9), 0u);
    std::vector<uint8_t> picture(16, 9);
    SDL_FillRect(surface, nullptr, 0);
    VL_DrawPlanar({picture.data(), 15}, 8, 2, 0, 0);
    EXPECT_EQ(static_cast<uint8_t*>(surface->pixels)[0], 0);
    VL_DrawPlanar({picture.data(), 16}, 8, 2, 0, 0);
    EXPECT_EQ(static_cast<uint8_t*>(surface->pixels)[0], 9);
}

// The readers' memory openers (used by the fuzz targets) load what the
// file openers load.
TEST_F(Damaged, MemoryOpenersLoadWhatFilesLoad) {
    const LayoutInfo layout = *FindLayout("cvd");
    fileExtension = layout.fileExt;
    graphicsExtension = audioExtension = layout.baseExt;
    SetCurrentVariant(layout.variant);
    graphicsHeaderReduction = layout.headerReduction;
    const Files& files = DataSetOf("cvd");
    test::TempDir dir;
    for (const auto& [name, bytes] : files) test::WriteFile(dir / name, bytes);
    dataDir = dir.str();
    auto file = [&](const std::string& stem) -> ByteView {
        for (const auto& [name, bytes] : files)
            if (name.rfind(stem + ".", 0) == 0) return {bytes.data(), bytes.size()};
        return {nullptr, 0};
    };

    struct Loaded {
        std::vector<std::vector<uint8_t>> parts;
        void Add(ByteView v) { parts.emplace_back(v.data, v.data + v.size); }
    };
    auto everything = [](Loaded& out) {
        for (int page = 0; page < pmPageCount; ++page) out.Add(PM_GetPageView(page));
        SD_BuildDigiList();
        for (int i = 0; i < digiCount; ++i) out.Add(PM_DigiSoundView(i));
        for (int m = 0; m < mapCountMax; ++m) {
            if (!mapHeaders[m]) continue;
            CA_LoadMapPlanes(m);
            for (auto* plane : mapPlanes)
                out.Add({reinterpret_cast<const uint8_t*>(plane), mapPlaneBytes});
        }
        for (int logical = 0; logical < graphicsIds; ++logical) {
            CA_LoadGraphic(logical);
            out.Add(CA_GraphicView(logical));
        }
        for (int logical = 0; logical < 400; ++logical) {
            CA_FetchAudio(logical);
            out.Add(CA_AudioView(logical));
        }
    };
    Loaded fromFiles, fromMemory;
    EXPECT_EQ(test::FatalMessageOf([&] {
                  PM_LoadPageFile();
                  CA_OpenMaps();
                  CA_OpenGraphics();
                  CA_OpenAudio();
                  everything(fromFiles);
                  PM_LoadPageFileFromMemory(file("vswap"));
                  CA_OpenMapsFromMemory(file("maphead"), file("gamemaps"), true);
                  CA_OpenGraphicsFromMemory(file("vgadict"), file("vgahead"), file("vgagraph"));
                  CA_OpenAudioFromMemory(file("audiohed"), file("audiot"));
                  everything(fromMemory);
              }),
              "<none>");
    EXPECT_GT(fromFiles.parts.size(), 1000u);
    EXPECT_TRUE(fromFiles.parts == fromMemory.parts);
}

// A damaged PNG (the data tool reads pictures people edited) is refused
// wherever libpng meets the damage: in the header, or while it expands the
// rows. Nothing the reader made for the rows may be left behind by the
// jump back out of libpng (the sanitizer build reports a leak).
TEST(DamagedPng, RefusedWhereverTheDamageLies) {
    std::vector<uint8_t> rgb(40 * 30 * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 37 % 251);
    const std::vector<uint8_t> good = EncodePng(40, 30, rgb.data());
    ASSERT_GT(good.size(), 200u);
    PngImage image;
    ASSERT_TRUE(DecodePng(good.data(), good.size(), &image));
    ASSERT_EQ(image.width, 40);
    EXPECT_EQ(image.rgba[4 * 41], rgb[3 * 41]);
    // The first chunk after the 8-byte signature is the 13-byte IHDR (25
    // bytes with its length, type and check sum); the image data follows.
    constexpr size_t imageData = 8 + 25;
    struct Case {
        const char* name;
        size_t cutTo;      // the file cut to this many bytes (0: whole)
        size_t flipAt;     // a byte turned over (0: none)
    };
    const Case cases[] = {
        {"cut in the header", 20, 0},
        {"cut before the image data", imageData + 4, 0},
        {"cut in the image data", good.size() / 2, 0},
        {"cut before the end chunk", good.size() - 12, 0},
        {"header check sum", 0, 8 + 8 + 4},
        {"image data turned over", 0, good.size() / 2},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        if (c.cutTo) bad.resize(c.cutTo);
        if (c.flipAt) bad[c.flipAt] ^= 0xFF;
        image.width = 7;
        EXPECT_FALSE(DecodePng(bad.data(), bad.size(), &image)) << c.name;
        EXPECT_EQ(image.width, 0) << c.name;
        EXPECT_TRUE(image.rgba.empty()) << c.name;
    }
}

// A settings file can choose FM music before the sound manager has reset
// the chip (and where the device never opens, it never does): switching
// music off then silences a chip whose channels are not wired to their
// slots yet. Every register, with the rhythm bits on and off, must be taken.
TEST(DamagedState, ChipWrittenBeforeItsReset) {
    auto chip = std::make_unique<FmChip>();
    for (uint8_t value : {0x00, 0x20, 0x3F, 0xC0, 0xFF, 0x00})
        for (uint16_t reg = 0; reg < 0x200; ++reg) FmChip_WriteRegister(*chip, reg, value);
    FmChip_Reset(*chip, 44100);
    FmChip_WriteRegister(*chip, 0xBD, 0x3F);
    int16_t out[4];
    FmChip_GenerateSample(*chip, out);
    SUCCEED();
}

INSTANTIATE_TEST_SUITE_P(Data, Damaged, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
