// Fuzzes the readers of loaded graphics chunks without the archive around
// them: the input puts chunks straight into the graphics store, with the
// size-table entries of pictures, and every reader runs over them (fonts
// and text, tiles and latches, pictures, the title palette, demos).
//
// Input layout:
//   byte 0: edition; byte 1: scale - 1 (bit 0), the part of the glyphs and
//   tiles drawn (bits 1-3)
//   then records: logical identifier (1 byte), width and height (16-bit,
//   used for pictures), length (16-bit), that many chunk bytes.
//
// Seeds: each layout's fonts, tiles, palette, first latches and pictures
// and a demo, as the archive expands them.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_consumers.h"
#include "fuzz_support.h"
#include "platform/fatal.h"
#include "zu_ca/zu_ca.h"

namespace {

using fuzz::Fatal;
using fuzz::ThrowingTrap;

void Record(fuzz::Bytes& in, int logical, PicSize size, ByteView chunk) {
    const size_t n = std::min<size_t>(chunk.size, 0xFFFF);
    in.push_back(static_cast<uint8_t>(logical));
    fuzz::Put16(in, size.width);
    fuzz::Put16(in, size.height);
    fuzz::Put16(in, static_cast<uint32_t>(n));
    in.insert(in.end(), chunk.data, chunk.data + n);
}

std::vector<fuzz::Bytes> Seeds(const fuzz::DataSet& set) {
    return fuzz::GraphicsSeeds(set, [&](std::vector<fuzz::Bytes>& seeds) {
        const GameVariant& v = CurrentVariant();
        const auto part = static_cast<uint8_t>((set.layout.variant * 3 + set.layout.name.size()) % 8);
        fuzz::Bytes in{static_cast<uint8_t>(set.layout.variant), static_cast<uint8_t>(part << 1)};
        for (int logical : {1, 2, gfxTiles8, 186, firstDemoChunk, static_cast<int>(v.latchFirst),
                            v.latchFirst + 1, gfxFirstPicture, gfxFirstPicture + 1}) {
            CA_LoadGraphic(logical);
            ByteView chunk = CA_GraphicView(logical);
            if (!chunk.data) continue;
            if (logical == firstDemoChunk) chunk.size = std::min<size_t>(chunk.size, 1200);
            Record(in, logical, PictureSize(logical), chunk);
        }
        seeds.push_back(in);
    });
}

void Install(const uint8_t* data, size_t size) {
    size_t at = 2;
    while (at + 7 <= size) {
        const int logical = data[at] % graphicsIds;
        const uint16_t w = static_cast<uint16_t>(data[at + 1] | data[at + 2] << 8);
        const uint16_t h = static_cast<uint16_t>(data[at + 3] | data[at + 4] << 8);
        size_t n = static_cast<size_t>(data[at + 5] | data[at + 6] << 8);
        at += 7;
        n = std::min(n, size - at);
        CA_FreeGraphic(logical);
        // An exact-size copy, so that the sanitizer sees any read past it.
        auto* copy = static_cast<uint8_t*>(std::malloc(std::max<size_t>(n, 1)));
        if (!copy) std::abort();
        if (n) std::memcpy(copy, data + at, n);
        graphicsChunks[logical] = copy;
        graphicsChunkBytes[logical] = static_cast<uint32_t>(n);
        if (logical >= gfxFirstPicture && logical <= gfxLastPicture)
            pictureSizes[logical - gfxFirstPicture] = {w, h};
        at += n;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::WriteSeeds("pictures", Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    SetCurrentVariant(data[0] % variantCount);
    fuzz::UseFrameBuffer(1u + (data[1] & 1));
    SetFatalTrap(ThrowingTrap);
    try {
        Install(data, size);
        fuzz::DrawEverythingLoaded(true, data[1] >> 1);
    } catch (const Fatal&) {
    }
    VH_FreeLatches();
    CA_CloseGraphics();
    SetFatalTrap(nullptr);
    return 0;
}
