// Fuzzes the graphics archive reader and the readers of what it loads. The
// input is split into:
//   byte 0: edition (bits 0-2), ignore the chunk count (bit 3), scale - 1
//           (bit 4), header reduction 0, 3, 5 or 0 (bits 6-7)
//   byte 1: the logical identifier drawn as a full-screen picture (modulo
//           the identifier count); bits 5-7 the part of the glyphs and
//           tiles drawn
//   1020 bytes of dictionary (fewer when the input is short)
//   a 16-bit little-endian header length, the header, and the chunk data.
// The three files are opened from memory like a data set; the fonts, tiles,
// latches, pictures, palette and demos are loaded and drawn, every other
// identifier loaded, one full-screen picture drawn. Fatal errors are turned
// into exceptions.
//
// Seeds: each layout's archive rebuilt three times with a handful of its
// chunks: the fonts and the palette; the tiles, a demo and some latches;
// the first pictures.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <vector>

#include "fuzz_consumers.h"
#include "fuzz_support.h"
#include "options/options.h"
#include "platform/fatal.h"
#include "zu_ca/ca_graphics_writer.h"
#include "zu_ca/zu_ca.h"
#include "zu_vh/zu_vh.h"
#include "zu_vl/vl_sdl.h"

namespace {

using fuzz::Fatal;
using fuzz::ThrowingTrap;

constexpr int reductions[4] = {0, 3, 5, 0};

fuzz::Bytes SeedInput(uint8_t control, uint8_t drawn, const GraphicsArchiveFiles& files) {
    fuzz::Bytes in{control, drawn};
    in.insert(in.end(), files.dictionary.begin(), files.dictionary.end());
    fuzz::Put16(in, static_cast<uint32_t>(files.header.size()));
    in.insert(in.end(), files.header.begin(), files.header.end());
    in.insert(in.end(), files.data.begin(), files.data.end());
    return in;
}

// Three small archives per layout rather than one large one: every byte
// of an input is Huffman-decoded bit by bit, so the cost of an input is
// its size, and the fuzzer mixes the groups by crossing inputs over.
std::vector<fuzz::Bytes> Seeds(const fuzz::DataSet& set) {
    return fuzz::GraphicsSeeds(set, [&](std::vector<fuzz::Bytes>& seeds) {
        const GameVariant& v = CurrentVariant();
        const std::vector<std::vector<int>> groups = {
            {1, 2, 186},
            {gfxTiles8, firstDemoChunk, v.latchFirst, v.latchFirst + 1, v.latchLast},
            {gfxFirstPicture, gfxFirstPicture + 1, gfxFirstPicture + 2, gfxFirstPicture + 3}};
        uint8_t control = static_cast<uint8_t>(set.layout.variant);
        const int r = set.layout.headerReduction;
        control |= r == 3 ? 0x40 : r == 5 ? 0x80 : 0;
        for (const std::vector<int>& group : groups) {
            GraphicsArchiveBuilder b(v, set.layout.headerReduction);
            for (int logical : group) {
                CA_LoadGraphic(logical);
                const ByteView chunk = CA_GraphicView(logical);
                if (!chunk.data) continue;
                std::vector<uint8_t> bytes(chunk.data, chunk.data + chunk.size);
                // A demo is cut to a few hundred frames.
                if (logical == firstDemoChunk && bytes.size() > 1200) bytes.resize(1200);
                const PicSize size = PictureSize(logical);
                if (logical >= gfxFirstPicture && logical <= gfxLastPicture)
                    b.SetLogicalPicture(logical, size.width, size.height, bytes);
                else
                    b.SetLogical(logical, bytes);
            }
            seeds.push_back(SeedInput(control, static_cast<uint8_t>(group.back()), b.Build()));
        }
    });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::WriteSeeds("graphics", Seeds);
    graphicsExtension = "fz";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t control = data[0];
    const int drawn = data[1] % graphicsIds;
    const unsigned part = data[1] >> 5;
    data += 2;
    size -= 2;
    const size_t dictionary = std::min<size_t>(size, huffmanDictionaryBytes);
    const ByteView dict{data, dictionary};
    data += dictionary;
    size -= dictionary;
    size_t header = 0;
    if (size >= 2) {
        header = static_cast<size_t>(data[0] | data[1] << 8);
        data += 2;
        size -= 2;
        if (header > size) header = size;
    }
    const ByteView head{data, header};
    const ByteView chunks{data + header, size - header};

    SetCurrentVariant((control & 7) % variantCount);
    launchOptions.ignoreChunkCount = (control & 8) != 0;
    fuzz::UseFrameBuffer(1u + ((control >> 4) & 1));
    graphicsHeaderReduction = reductions[control >> 6];

    SetFatalTrap(ThrowingTrap);
    try {
        CA_OpenGraphicsFromMemory(dict, head, chunks);
        CA_LoadGraphic(1);
        CA_LoadGraphic(2);
        for (int logical = gfxFirstPicture; logical <= gfxLastPicture; ++logical)
            CA_LoadGraphic(logical);
        for (int logical = gfxTiles8 + 1; logical < graphicsIds; ++logical) CA_LoadGraphic(logical);
        fuzz::DrawEverythingLoaded(true, part);
        CA_DrawFullScreenPicture(drawn);
    } catch (const Fatal&) {
    }
    VH_FreeLatches();
    CA_CloseGraphics();
    SetFatalTrap(nullptr);
    return 0;
}
