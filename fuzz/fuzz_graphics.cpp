// Fuzzes the graphics archive reader. The input is split into:
//   byte 0: edition (bits 0-2), ignore the chunk count (bit 3), scale - 1
//           (bits 4-5), apply the edition's header reduction (bit 6)
//   byte 1: the logical identifier drawn as a full-screen picture
//   1020 bytes of dictionary (fewer when the input is short)
//   a 16-bit little-endian header length, the header, and the chunk data.
// The three files are written to a temporary directory and read like a
// data set: open, load every logical identifier, draw one full-screen
// picture, close. Fatal errors are turned into exceptions.
//
// With TOLVANE_FUZZ_SEEDS=<dir> set, start-up writes a few well-formed
// archives there in this input format, as a starting corpus.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "options/options.h"
#include "paths/paths.h"
#include "platform/fatal.h"
#include "variants/variants.h"
#include "zu_ca/ca_graphics_writer.h"
#include "zu_ca/zu_ca.h"
#include "zu_vl/vl_sdl.h"

namespace {

using fuzz::Fatal;
using fuzz::ThrowingTrap;

std::string workDir;
SDL_Surface* surface = nullptr;

void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::vector<uint8_t> SeedInput(int variant, uint8_t flags, uint8_t drawn,
                               const GraphicsArchiveFiles& files) {
    std::vector<uint8_t> in{static_cast<uint8_t>(variant | flags), drawn};
    in.insert(in.end(), files.dictionary.begin(), files.dictionary.end());
    in.push_back(static_cast<uint8_t>(files.header.size()));
    in.push_back(static_cast<uint8_t>(files.header.size() >> 8));
    in.insert(in.end(), files.header.begin(), files.header.end());
    in.insert(in.end(), files.data.begin(), files.data.end());
    return in;
}

void WriteSeeds(const std::string& dir) {
    std::filesystem::create_directories(dir);
    for (int variant = 0; variant < variantCount; ++variant) {
        int reduction = gameVariants[variant].isShareware ? 5 : 0;
        GraphicsArchiveBuilder b(gameVariants[variant], reduction);
        uint32_t x = 12345u + static_cast<uint32_t>(variant);
        auto next = [&] { return static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24); };
        for (int logical = gfxFirstPicture; logical <= gfxLastPicture; logical += 7) {
            std::vector<uint8_t> pixels(static_cast<size_t>(8 * (1 + logical % 5)));
            for (auto& p : pixels) p = next() & 0x1F;
            b.SetLogicalPicture(logical, 8, 1 + logical % 5, pixels);
        }
        std::vector<uint8_t> tiles(tileChunkBytes);
        for (auto& t : tiles) t = next() & 0x0F;
        b.SetLogical(gfxTiles8, tiles);
        std::vector<uint8_t> screen(fullScreenBytes / 8);
        for (auto& s : screen) s = next() & 0x07;
        b.SetLogical(115, screen);
        b.SetLogical(198, {1, 7, 0, 0, 1, 2, 3});
        std::vector<uint8_t> in =
            SeedInput(variant, reduction ? 0x40 : 0, 115, b.Build());
        WriteBytes(dir + "/seed-" + std::to_string(variant), in.data(), in.size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/tolvane-fuzz-gfx-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    workDir = pattern;
    dataDir = workDir;
    graphicsExtension = "fz";
    surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 400, 8, SDL_PIXELFORMAT_INDEX8);
    if (!surface) std::abort();
    frameBuffer = surface;
    frameBufferPitch = surface->pitch;
    SetFatalTrap(ThrowingTrap);
    if (const char* seeds = std::getenv("TOLVANE_FUZZ_SEEDS")) WriteSeeds(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    uint8_t control = data[0];
    int drawn = data[1] % graphicsIds;
    data += 2;
    size -= 2;
    size_t dictionary = size < huffmanDictionaryBytes ? size : huffmanDictionaryBytes;
    WriteBytes(workDir + "/vgadict.fz", data, dictionary);
    data += dictionary;
    size -= dictionary;
    size_t header = 0;
    if (size >= 2) {
        header = static_cast<size_t>(data[0] | data[1] << 8);
        data += 2;
        size -= 2;
        if (header > size) header = size;
    }
    WriteBytes(workDir + "/vgahead.fz", data, header);
    WriteBytes(workDir + "/vgagraph.fz", data + header, size - header);

    int variant = (control & 7) % variantCount;
    SetCurrentVariant(variant);
    launchOptions.ignoreChunkCount = (control & 8) != 0;
    pixelScale = 1u + ((control >> 4) & 3);
    graphicsHeaderReduction = (control & 0x40) && gameVariants[variant].isShareware ? 5 : 0;

    try {
        CA_OpenGraphics();
        for (int logical = 0; logical < graphicsIds; ++logical) {
            CA_LoadGraphic(logical);
            CA_FreeGraphic(logical);
        }
        CA_DrawFullScreenPicture(drawn);
    } catch (const Fatal&) {
    }
    CA_CloseGraphics();
    return 0;
}
