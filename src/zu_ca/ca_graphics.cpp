// The graphics archive reader. The dictionary and the offsets are read once;
// chunks are read from the open chunk file when first asked for and kept
// until freed. Every size and offset in the files is checked before it is
// used, so a damaged archive ends the program with a message naming the file
// instead of reading or writing outside a buffer.
#include "zu_ca/ca_graphics.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "options/options.h"
#include "platform/data_source.h"
#include "paths/paths.h"
#include "platform/bytes.h"
#include "platform/fatal.h"
#include "variants/variants.h"
#include "zu_ca/zu_ca.h"

CaGraphicsState caGraphics;

namespace {

constexpr const char* moduleName = "src/zu_ca";

struct FreeDeleter {
    void operator()(uint8_t* p) const { std::free(p); }
};
// Buffers are held this way so that a fatal error raised in the middle of a
// load (which may unwind when a trap is installed) frees them.
using Buffer = std::unique_ptr<uint8_t, FreeDeleter>;

constexpr auto& graphicsFile = caGraphics.graphicsFile;
constexpr auto& graphicsPath = caGraphics.graphicsPath;
constexpr auto& graphicsFileSize = caGraphics.graphicsFileSize;

Buffer Allocate(size_t bytes, int line, bool zeroed = false) {
    void* p = zeroed ? std::calloc(std::max<size_t>(bytes, 1), 1)
                     : std::malloc(std::max<size_t>(bytes, 1));
    if (!p) OutOfMemoryAt(moduleName, line);
    return Buffer(static_cast<uint8_t*>(p));
}

DataSource OpenDataFile(const std::string& path) {
    DataSource source = DataSource::OpenFile(path);
    if (!source.IsOpen()) FailOpen(path);
    return source;
}

void ReadDictionary(DataSource& file, const std::string& path) {
    uint8_t bytes[huffmanDictionaryBytes];
    if (!file.ReadAt(0, bytes, sizeof bytes))
        ShutdownAndExit("%s: the dictionary is damaged (%llu bytes instead of %i)", path.c_str(),
                        static_cast<unsigned long long>(file.Size()), huffmanDictionaryBytes);
    for (int k = 0; k < huffmanNodeCount; ++k) {
        huffmanNodes[k].childOnZero = static_cast<uint16_t>(ReadLE16(bytes + 4 * k));
        huffmanNodes[k].childOnOne = static_cast<uint16_t>(ReadLE16(bytes + 4 * k + 2));
    }
}

void ReadOffsets(DataSource& file, const std::string& path) {
    const long held = static_cast<long>(std::min<uint64_t>(file.Size() / 3, INT32_MAX));
    int expected = ExpectedGraphicsOffsets();
    if (!launchOptions.ignoreChunkCount && held != expected)
        ShutdownAndExit(
            "%s does not match the detected game version (%s):\nit contains %i offsets instead "
            "of %i!\n\n(For mod developers: perhaps you forgot to update the layout tables?)",
            path.c_str(), CurrentVariant().layoutId, static_cast<int>(held), expected);

    // Offsets the file does not hold stay absent.
    size_t count = static_cast<size_t>(std::max(CurrentVariant().graphicsChunkCount + 1, 0));
    chunkOffset.assign(count, -1);
    size_t wanted = std::min(count, static_cast<size_t>(held));
    std::vector<uint8_t> bytes(wanted * 3);
    if (!file.ReadAt(0, bytes.data(), bytes.size())) return;
    for (size_t i = 0; i < wanted; ++i) {
        uint32_t v = ReadLE24(bytes.data() + 3 * i);
        chunkOffset[i] = v == absentChunkOffset ? -1 : static_cast<int32_t>(v);
    }
}

// Where a chunk's bytes lie in the chunk file.
struct StoredChunk {
    long offset = 0;
    long size = 0;
};

// False for an absent chunk: no offset, or no present offset after it to
// give its size. Offsets that contradict the file end the program.
bool LocateChunk(int chunk, StoredChunk& out) {
    if (chunk < 0 || static_cast<size_t>(chunk) >= chunkOffset.size()) return false;
    if (chunkOffset[static_cast<size_t>(chunk)] < 0) return false;
    out.offset = chunkOffset[static_cast<size_t>(chunk)];
    size_t next = static_cast<size_t>(chunk) + 1;
    while (next < chunkOffset.size() && chunkOffset[next] < 0) ++next;
    if (next >= chunkOffset.size()) return false;
    out.size = chunkOffset[next] - out.offset;
    if (out.size < 0)
        ShutdownAndExit("%s: chunk %i has a damaged offset", graphicsPath.c_str(), chunk);
    if (out.offset + out.size > graphicsFileSize)
        ShutdownAndExit("%s: chunk %i reaches past the end of the file", graphicsPath.c_str(),
                        chunk);
    return true;
}

// A chunk's Huffman code and the number of bytes it expands to.
struct ChunkCode {
    const uint8_t* code = nullptr;
    size_t codeLength = 0;
    uint32_t expanded = 0;
    Buffer owned;
};

enum class ReadResult { absent, failed, ok };

// Reads a chunk's stored bytes, into the scratch buffer when allowed and
// they fit, else into an allocation reported at allocLine. The tile chunk
// is all code; every other chunk starts with its expanded length.
ReadResult ReadChunkCode(int chunk, bool isTile, bool scratchAllowed, int allocLine,
                         ChunkCode& out) {
    StoredChunk stored;
    if (!graphicsFile.IsOpen() || !LocateChunk(chunk, stored)) return ReadResult::absent;
    size_t size = static_cast<size_t>(stored.size);
    if (!isTile && size < 4)
        ShutdownAndExit("%s: damaged chunk %i", graphicsPath.c_str(), chunk);

    uint8_t* data = caScratch;
    if (!scratchAllowed || size > static_cast<size_t>(caScratchSize)) {
        out.owned = Allocate(size, allocLine);
        data = out.owned.get();
    }
    if (!graphicsFile.ReadAt(static_cast<uint64_t>(stored.offset), data, size))
        return ReadResult::failed;

    if (isTile) {
        out.code = data;
        out.codeLength = size;
        out.expanded = tileChunkBytes;
        return ReadResult::ok;
    }
    out.expanded = ReadLE32(data);
    out.code = data + 4;
    out.codeLength = size - 4;
    // Nothing to expand is the decoder's own complaint.
    if (out.expanded == 0) ShutdownAndExit("length or dest is null!");
    if (out.expanded > graphicsChunkLimit)
        ShutdownAndExit("%s: chunk %i claims an expanded length of %u bytes",
                        graphicsPath.c_str(), chunk, out.expanded);
    return ReadResult::ok;
}

void ExpandChunk(const ChunkCode& code, uint8_t* destination, uint32_t length, int chunk) {
    if (!HuffmanDecode(code.code, code.codeLength, destination, length, huffmanNodes))
        ShutdownAndExit("%s: damaged chunk %i", graphicsPath.c_str(), chunk);
}

// Chunk 0 holds a width and a height for every picture chunk from 3 up to
// the tile chunk; its length field is not needed, the table's size follows
// from the tile chunk's number.
void ReadPictureSizes() {
    int tileChunk = GraphicsChunkOf(gfxTiles8);
    if (tileChunk <= gfxFirstPicture) return;
    uint32_t entries = static_cast<uint32_t>(tileChunk - gfxFirstPicture);
    Buffer table = Allocate(entries * 4, 550);

    ChunkCode code;
    if (ReadChunkCode(0, false, false, 555, code) != ReadResult::ok)
        ShutdownAndExit("%s: the picture size table (chunk 0) is missing", graphicsPath.c_str());
    ExpandChunk(code, table.get(), entries * 4, 0);

    for (int logical = gfxFirstPicture; logical <= gfxLastPicture; ++logical) {
        int chunk = GraphicsChunkOf(logical);
        if (chunk < gfxFirstPicture || chunk >= tileChunk) continue;
        const uint8_t* entry = table.get() + 4 * (chunk - gfxFirstPicture);
        pictureSizes[logical - gfxFirstPicture] = {static_cast<uint16_t>(ReadLE16(entry)),
                                                   static_cast<uint16_t>(ReadLE16(entry + 2))};
    }
}

}  // namespace

void CA_OpenGraphics() {
    CA_CloseGraphics();
    const std::string dictionaryPath = DataFilePath("vgadict.", graphicsExtension);
    DataSource dictionary = OpenDataFile(dictionaryPath);
    ReadDictionary(dictionary, dictionaryPath);
    const std::string headPath = DataFilePath("vgahead.", graphicsExtension);
    DataSource head = OpenDataFile(headPath);
    ReadOffsets(head, headPath);
    graphicsPath = DataFilePath("vgagraph.", graphicsExtension);
    graphicsFile = OpenDataFile(graphicsPath);
    graphicsFileSize = static_cast<long>(std::min<uint64_t>(graphicsFile.Size(), LONG_MAX));
    ReadPictureSizes();
}

void CA_OpenGraphicsFromMemory(ByteView dictionary, ByteView head, ByteView chunks) {
    CA_CloseGraphics();
    DataSource dictionarySource = DataSource::Memory(dictionary);
    ReadDictionary(dictionarySource, "vgadict." + graphicsExtension);
    DataSource headSource = DataSource::Memory(head);
    ReadOffsets(headSource, "vgahead." + graphicsExtension);
    graphicsPath = "vgagraph." + graphicsExtension;
    graphicsFile = DataSource::Memory(chunks);
    graphicsFileSize = static_cast<long>(std::min<uint64_t>(graphicsFile.Size(), LONG_MAX));
    ReadPictureSizes();
}

void CA_CloseGraphics() {
    graphicsFile.Close();
    for (uint8_t* chunk : graphicsChunks) std::free(chunk);
    caGraphics = CaGraphicsState{};
}

void CA_LoadGraphic(int logical) {
    if (logical < 0 || logical >= graphicsIds || graphicsChunks[logical]) return;
    int chunk = GraphicsChunkOf(logical);
    if (chunk < 0) return;
    bool isTile = logical == gfxTiles8;
    ChunkCode code;
    if (ReadChunkCode(chunk, isTile, true, 1033, code) != ReadResult::ok) return;
    Buffer result = Allocate(code.expanded, 978);
    ExpandChunk(code, result.get(), code.expanded, chunk);
    graphicsChunks[logical] = result.release();
    graphicsChunkBytes[logical] = code.expanded;
}

void CA_FreeGraphic(int logical) {
    if (logical < 0 || logical >= graphicsIds) return;
    std::free(graphicsChunks[logical]);
    graphicsChunks[logical] = nullptr;
    graphicsChunkBytes[logical] = 0;
}

ByteView CA_GraphicView(int logical) {
    if (logical < 0 || logical >= graphicsIds || !graphicsChunks[logical]) return {nullptr, 0};
    return {graphicsChunks[logical], graphicsChunkBytes[logical]};
}

const std::string& CA_GraphicsPath() { return graphicsPath; }

bool CA_ExpandFullScreenPicture(int logical, uint8_t* planes) {
    int chunk = GraphicsChunkOf(logical);
    if (chunk < 0) return false;
    ChunkCode code;
    if (ReadChunkCode(chunk, logical == gfxTiles8, false, 1087, code) != ReadResult::ok)
        return false;
    ExpandChunk(code, planes, std::min(code.expanded, fullScreenBytes), chunk);
    return true;
}

bool HuffmanDecode(const uint8_t* source, size_t sourceLength, uint8_t* destination,
                   uint32_t length, const HuffNode* nodes) {
    if (length == 0 || !destination) ShutdownAndExit("length or dest is null!");
    uint8_t* out = destination;
    uint8_t* const end = destination + length;
    // Children indexed by the bit, so the walk needs no branch to pick one.
    uint16_t child[huffmanNodeCount][2];
    for (int k = 0; k < huffmanNodeCount; ++k) {
        child[k][0] = nodes[k].childOnZero;
        child[k][1] = nodes[k].childOnOne;
    }
    unsigned node = huffmanRoot;
    for (size_t pos = 0; pos < sourceLength; ++pos) {
        unsigned byte = source[pos];
        // Bits are taken from the least significant upwards.
        for (unsigned bit = 0; bit < 8; ++bit, byte >>= 1) {
            unsigned value = child[node][byte & 1];
            if (value < 256) {
                *out++ = static_cast<uint8_t>(value);
                if (out == end) return true;
                node = huffmanRoot;
            } else {
                node = value - 256;
                if (node >= static_cast<unsigned>(huffmanNodeCount)) return false;
            }
        }
    }
    return false;
}

PicSize PictureSize(int logical) {
    if (logical < gfxFirstPicture || logical > gfxLastPicture) return {0, 0};
    return pictureSizes[logical - gfxFirstPicture];
}
