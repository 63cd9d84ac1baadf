// The Huffman-compressed graphics archive: the dictionary "vgadict.", the
// chunk offsets "vgahead." and the chunk data "vgagraph.".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "platform/data_source.h"

struct HuffNode {
    uint16_t childOnZero;
    uint16_t childOnOne;
};

struct PicSize {
    uint16_t width;
    uint16_t height;
};

inline constexpr int huffmanNodeCount = 255;
inline constexpr int huffmanRoot = 254;
inline constexpr int huffmanDictionaryBytes = huffmanNodeCount * 4;

// The 8 x 8 tile chunk has no length field and always expands to 72 tiles.
inline constexpr uint32_t tileChunkBytes = 72 * 64;
// A full-screen picture: 320 x 200 in four planes of 16000 bytes.
inline constexpr uint32_t fullScreenBytes = 64000;
// No chunk of a 320 x 200 game comes near this; an expanded length above it
// marks a damaged chunk rather than a request for a huge allocation.
inline constexpr uint32_t graphicsChunkLimit = 1u << 20;
// Offset value of an absent chunk in "vgahead.".
inline constexpr uint32_t absentChunkOffset = 0xFFFFFF;

// The open graphics archive, from opening to closing; closing frees the
// loaded chunks and puts it back to its start values.
struct CaGraphicsState {
    HuffNode huffmanNodes[255] = {};
    PicSize pictureSizes[180] = {};     // logical 3..182, (0, 0) where absent
    uint8_t* graphicsChunks[208] = {};  // per logical identifier
    // Bytes of each loaded chunk; 0 when it is not loaded.
    uint32_t graphicsChunkBytes[208] = {};
    // One offset per chunk of the edition plus the end offset; -1 for absent.
    std::vector<int32_t> chunkOffset;
    DataSource graphicsFile;
    std::string graphicsPath;
    long graphicsFileSize = 0;
};
extern CaGraphicsState caGraphics;
inline constexpr auto& huffmanNodes = caGraphics.huffmanNodes;
inline constexpr auto& pictureSizes = caGraphics.pictureSizes;
inline constexpr auto& graphicsChunks = caGraphics.graphicsChunks;
inline constexpr auto& graphicsChunkBytes = caGraphics.graphicsChunkBytes;
inline constexpr auto& chunkOffset = caGraphics.chunkOffset;

// Reads the dictionary, the offsets and the picture-size table and keeps
// the chunk file open. Ends the program on missing or damaged files.
void CA_OpenGraphics();
// The same from the three files' bytes in memory (kept alive by the caller
// until CA_CloseGraphics); messages name the files as in graphicsExtension.
void CA_OpenGraphicsFromMemory(ByteView dictionary, ByteView head, ByteView chunks);
// Closes the chunk file, frees every chunk and puts caGraphics back to
// its start values. Safe when never opened and safe twice.
void CA_CloseGraphics();
// Makes graphicsChunks[logical] available; does nothing when it is already
// loaded or the edition lacks it.
void CA_LoadGraphic(int logical);
void CA_FreeGraphic(int logical);
// The loaded chunk of a logical identifier with its expanded size;
// {nullptr, 0} when it is not loaded.
ByteView CA_GraphicView(int logical);
// The chunk file's path, for messages about damaged chunks.
const std::string& CA_GraphicsPath();
// Expands a 320 x 200 four-plane picture from the file without keeping it,
// into planes (fullScreenBytes long): a picture claiming more than a screen
// is cut off after the screen's bytes, one claiming less leaves the rest of
// planes as it was. False when the edition or the archive lacks it.
bool CA_ExpandFullScreenPicture(int logical, uint8_t* planes);

// Expands exactly length bytes from a source of sourceLength bytes:
// returns false, leaving the output incomplete, when the code needs more
// bytes than that or reaches a node outside the dictionary.
bool HuffmanDecode(const uint8_t* source, size_t sourceLength, uint8_t* destination,
                   uint32_t length, const HuffNode* nodes);

PicSize PictureSize(int logical);
