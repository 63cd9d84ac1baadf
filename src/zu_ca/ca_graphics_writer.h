// Writing graphics archives: a Huffman encoder that builds its dictionary
// from the data, the builder of the three archive files, and the layouts of
// the chunks the engine reads (four-plane pictures, fonts, demos).
//
// Arguments that cannot form a valid archive (a chunk number outside the
// header, a glyph wider than a font allows, ...) throw std::invalid_argument;
// file errors are returned.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "variants/variants.h"
#include "zu_ca/ca_graphics.h"

using HuffmanDictionary = std::array<HuffNode, huffmanNodeCount>;

// A dictionary in which every byte with a nonzero count has a code, the
// root being node 254. A single distinct byte gets a one-bit code (both of
// the root's children are that byte); with no counts at all every node
// yields byte 0.
HuffmanDictionary BuildHuffmanDictionary(const std::array<uint64_t, 256>& counts);
HuffmanDictionary BuildHuffmanDictionary(std::span<const uint8_t> data);

// The code of data under the dictionary, bits from the least significant
// upwards, the last byte padded with zero bits. Throws when data holds a
// byte the dictionary cannot produce.
std::vector<uint8_t> HuffmanEncode(std::span<const uint8_t> data,
                                   const HuffmanDictionary& dictionary);

// Reorders a row-order picture (width a multiple of 4) into four planes:
// plane p holds the pixels whose x mod 4 is p, row after row.
std::vector<uint8_t> PackFourPlanes(std::span<const uint8_t> rows, int width, int height);

// A font: every glyph has the font's height; glyph 128 is the line-input
// cursor. A glyph of width 0 is absent.
struct FontGlyph {
    int width = 0;
    std::vector<uint8_t> pixels;  // width x height, row order; nonzero is ink
};
struct FontSpec {
    int height = 0;
    std::array<FontGlyph, 256> glyphs;
};
// The font chunk: 16-bit height, 256 16-bit bitmap offsets, 256 signed 8-bit
// widths, then the bitmaps.
std::vector<uint8_t> BuildFontChunk(const FontSpec& font);

// One demo frame: button bits and the two signed controls.
struct DemoFrame {
    uint8_t buttons = 0;
    int8_t x = 0;
    int8_t y = 0;
};
// The demo chunk: level byte, 16-bit total length, a zero byte, 3 bytes per
// frame.
std::vector<uint8_t> BuildDemoChunk(uint8_t level, std::span<const DemoFrame> frames);

// The three files of an archive.
struct GraphicsArchiveFiles {
    std::vector<uint8_t> dictionary;  // "vgadict."
    std::vector<uint8_t> header;      // "vgahead."
    std::vector<uint8_t> data;        // "vgagraph."
};

// Collects chunks by chunk number and writes the archive. Each chunk is
// given in its expanded form; the builder adds the length field (except for
// the tile chunk) and the picture-size table of chunk 0, which is built from
// the sizes given with SetPicture unless chunk 0 is set explicitly.
class GraphicsArchiveBuilder {
public:
    // offsetCount offsets in the header: chunks 0 .. offsetCount - 2 and the
    // end offset. tileChunk is the chunk number of the 8 x 8 tiles.
    GraphicsArchiveBuilder(int offsetCount, int tileChunk);
    // The layout of an edition: its tile chunk, and a header of
    // graphicsChunkCount + 1 - headerReduction offsets.
    GraphicsArchiveBuilder(const GameVariant& variant, int headerReduction);

    int OffsetCount() const { return offsetCount_; }
    int TileChunk() const { return tileChunk_; }

    void SetChunk(int chunk, std::vector<uint8_t> bytes);
    // A four-plane picture and its size in pixels.
    void SetPicture(int chunk, int width, int height, std::vector<uint8_t> planes);
    void RemoveChunk(int chunk);
    bool HasChunk(int chunk) const { return chunks_.count(chunk) != 0; }

    // The same by logical identifier through the variant given at
    // construction; false (nothing stored) when the variant lacks it or the
    // chunk lies beyond the header.
    bool SetLogical(int logical, std::vector<uint8_t> bytes);
    bool SetLogicalPicture(int logical, int width, int height, std::vector<uint8_t> planes);

    GraphicsArchiveFiles Build() const;
    // Writes dir/vgadict.<ext>, dir/vgahead.<ext> and dir/vgagraph.<ext>,
    // each through a temporary file renamed into place. On failure returns
    // false with a message in *error (when given).
    bool Write(const std::string& dir, const std::string& extension,
               std::string* error = nullptr) const;

private:
    int ChunkOfLogical(int logical) const;
    std::vector<uint8_t> PictureSizeTable() const;

    int offsetCount_;
    int tileChunk_;
    const GameVariant* variant_ = nullptr;
    std::map<int, std::vector<uint8_t>> chunks_;
    std::map<int, PicSize> sizes_;
};

