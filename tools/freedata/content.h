// What the free data set holds, as plain data before it is packed into the
// archive formats. Each part of the content is made by its own generator;
// the assembler packs them with the engine's writers.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "freedata/layouts.h"

// A picture in row order (width * height palette indexes).
struct PictureArt {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

struct GraphicsContent {
    // Logical picture identifiers (3..182) and their art; the assembler packs
    // them into four planes and builds the size table.
    std::map<int, PictureArt> pictures;
    // Every other chunk by logical identifier, already in its final expanded
    // form: fonts (1, 2), the 8x8 tiles (183, 4608 bytes), palettes, text
    // pages, demos (198..201).
    std::map<int, std::vector<uint8_t>> rawChunks;
};

// A 64x64 image in row order; for sprites `transparent` marks the colour
// that is not drawn.
struct Image64 {
    std::array<uint8_t, 64 * 64> pixels{};
};

struct PageContent {
    std::vector<Image64> walls;  // wall and door pages in page order
    // Sprites by their number in the page file (spriteMap values); a missing
    // entry becomes an empty page.
    std::vector<std::optional<Image64>> sprites;
    uint8_t transparent = 255;
    // Digitized sounds in the order of the page file's sound index.
    std::vector<std::vector<uint8_t>> sounds;
};

struct AudioContent {
    // Chunks by logical audio identifier: 0..102 PC-speaker effects,
    // 103..205 FM effects (with their 23-byte header), 309.. songs.
    std::map<int, std::vector<uint8_t>> chunks;
};

GraphicsContent BuildGraphicsContent(const LayoutInfo& layout);
PageContent BuildPageContent(const LayoutInfo& layout);
AudioContent BuildAudioContent(const LayoutInfo& layout);
