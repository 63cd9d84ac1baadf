// The map archive reader and its two expanders.
#include "zu_ca/ca_maps.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "paths/paths.h"
#include "platform/bytes.h"
#include "platform/data_source.h"
#include "platform/fatal.h"
#include "zu_ca/zu_ca.h"

// Reads the map archive and expands two planes of one map at a time into fixed 64 x 64 word
// buffers. Opening drops the previous archive, takes the run marker and offsets from the header
// file, then parses the map headers those offsets point to. Loading a map reads each compressed
// plane into the scratch buffer or a heap block and undoes the near/far copies, if the archive has
// them, and then the word runs. All of this shares caMaps, so a map can be loaded only between
// opening and closing.
CaMapState caMaps;

namespace {

// The fixed source lines the allocation-failure messages name.
constexpr int headBufferLine = 604;
constexpr int mapHeaderLine = 644;
constexpr int planesLine = 661;
constexpr int planeReadLine = 1167;
constexpr int copyBufferLine = 1190;

// The header file is read into a buffer of this size.
constexpr int headBufferBytes = 402;

// These are references into caMaps, which closing overwrites in place, so they stay valid across
// reopening.
constexpr auto& mapFile = caMaps.mapFile;
constexpr auto& mapFilePath = caMaps.mapFilePath;

// A negative offset is refused before the cast, which would turn it into a huge position.
bool SeekAndRead(DataSource& file, int32_t offset, void* buffer, size_t bytes) {
    return offset >= 0 && file.ReadAt(static_cast<uint64_t>(offset), buffer, bytes);
}

void ZeroFrom(uint16_t* destination, int32_t from, int32_t total) {
    if (from < total)
        std::memset(destination + from, 0, static_cast<size_t>(total - from) * sizeof(uint16_t));
}

// The word-run expander over any word source; word(i) gives source word i
// of sourceWords.
template <typename WordAt>
void ExpandRuns(WordAt word, int32_t sourceWords, uint16_t* destination, int32_t length,
                uint16_t tag) {
    // The length is in bytes and an odd last byte is ignored: 7 bytes make 3 words.
    const int32_t total = length > 0 ? length / 2 : 0;
    int32_t out = 0;
    int32_t in = 0;
    while (out < total && in < sourceWords) {
        uint16_t w = word(in++);
        if (w != tag) {
            destination[out++] = w;
            continue;
        }
        // A marker without both its count and its value ends the expansion.
        if (sourceWords - in < 2) break;
        int32_t count = word(in);
        uint16_t value = word(in + 1);
        in += 2;
        // With 6 words left, a run of 10 writes 6 and the loop ends. A literal equal to the marker
        // has to be stored as a run of one.
        if (count > total - out) count = total - out;
        for (int32_t i = 0; i < count; ++i) destination[out++] = value;
    }
    ZeroFrom(destination, out, total);
}

// Decoded field by field because the file's packed little-endian layout need not match the struct
// in memory: offsets at 0, sizes at 12, width and height at 18 and 20, name from 22 to 37.
MapHeader ParseMapHeader(const uint8_t* bytes) {
    MapHeader h{};
    for (int p = 0; p < 3; ++p) {
        h.planeOffset[p] = ReadLE32s(bytes + 4 * p);
        h.planeBytes[p] = ReadLE16(bytes + 12 + 2 * p);
    }
    h.width = ReadLE16(bytes + 18);
    h.height = ReadLE16(bytes + 20);
    std::memcpy(h.name, bytes + 22, sizeof h.name);
    return h;
}

// Reads the run marker and the header offsets; offsets the file does not
// hold in full stay negative (absent).
void ReadHeadFile(DataSource& head, int32_t offsets[mapCountMax]) {
    for (int m = 0; m < mapCountMax; ++m) offsets[m] = -1;
    auto* buffer = static_cast<uint8_t*>(std::malloc(headBufferBytes));
    if (!buffer) OutOfMemoryAt("src/zu_ca", headBufferLine);
    // At most 242 bytes are read, which fit the larger buffer; a shorter file simply yields fewer
    // offsets.
    const size_t got = static_cast<size_t>(std::min<uint64_t>(head.Size(), mapHeadBytes));
    if (!head.ReadAt(0, buffer, got)) {
        std::free(buffer);
        return;
    }
    if (got >= 2) runMarker = ReadLE16(buffer);
    // Entry m is taken only when all four of its bytes were read: a 10-byte file gives offsets 0
    // and 1, and the rest stay -1.
    for (int m = 0; m < mapCountMax && 2 + 4 * static_cast<size_t>(m) + 4 <= got; ++m)
        offsets[m] = ReadLE32s(buffer + 2 + 4 * m);
    std::free(buffer);
}

// Prefers "gamemaps." and falls back to "maptemp."; the choice also decides whether ExpandPlane
// undoes near/far copies. If neither opens, the message names "gamemaps.".
void OpenMapFile() {
    std::string gamemaps = DataFilePath("gamemaps.", fileExtension);
    mapFile = DataSource::OpenFile(gamemaps);
    if (mapFile.IsOpen()) {
        mapsCopyCompressed = true;
        mapFilePath = gamemaps;
        return;
    }
    std::string maptemp = DataFilePath("maptemp.", fileExtension);
    mapFile = DataSource::OpenFile(maptemp);
    if (!mapFile.IsOpen()) FailOpen(gamemaps);
    mapsCopyCompressed = false;
    mapFilePath = maptemp;
}

// The planes start zeroed, which is what they hold if the first load cannot read its data.
void AllocatePlanes() {
    for (auto& plane : mapPlanes) {
        plane = static_cast<uint16_t*>(std::calloc(mapPlaneWords, sizeof(uint16_t)));
        if (!plane) OutOfMemoryAt("src/zu_ca", planesLine);
    }
}

void ReadMapHeaders(const int32_t offsets[mapCountMax]) {
    uint8_t bytes[mapHeaderBytes];
    for (int m = 0; m < mapCountMax; ++m) {
        if (offsets[m] < 0) continue;
        auto* header = static_cast<MapHeader*>(std::malloc(sizeof(MapHeader)));
        if (!header) OutOfMemoryAt("src/zu_ca", mapHeaderLine);
        if (!SeekAndRead(mapFile, offsets[m], bytes, sizeof bytes)) {
            // A header past the end of the file: the map stays absent.
            std::free(header);
            continue;
        }
        *header = ParseMapHeader(bytes);
        // Stored only once it is complete; caMaps then owns the block until CA_CloseMaps frees it.
        mapHeaders[m] = header;
    }
}

// Expands one plane's compressed bytes (its leading length word included)
// into plane.
void ExpandPlane(const uint8_t* data, int32_t bytes, uint16_t* plane) {
    if (!mapsCopyCompressed) {
        // For fewer than 2 bytes the length passed on is zero or negative, which the expander
        // treats as no source, so the plane becomes zero.
        ExpandWordRunsBytes(data + 2, bytes - 2, plane, mapPlaneBytes, runMarker);
        return;
    }
    if (bytes < 2) {
        ZeroFrom(plane, 0, mapPlaneWords);
        return;
    }
    // The leading word gives the size after the near/far step; clearing its lowest bit keeps the
    // buffer to whole words.
    const int32_t expandedBytes = ReadLE16(data) & ~1;
    if (expandedBytes < 2) {
        ZeroFrom(plane, 0, mapPlaneWords);
        return;
    }
    auto* buffer = static_cast<uint16_t*>(std::malloc(static_cast<size_t>(expandedBytes)));
    if (!buffer) OutOfMemoryAt("src/zu_ca", copyBufferLine);
    // Fills the whole buffer even for damaged data, so the next step never reads uninitialized
    // words.
    NearFarExpand(data + 2, bytes - 2, buffer, expandedBytes);
    // The first expanded word is the word-run length, which the plane's
    // fixed size makes redundant.
    ExpandWordRuns(buffer + 1, expandedBytes - 2, plane, mapPlaneBytes, runMarker);
    std::free(buffer);
}

}  // namespace

void NearFarExpand(const uint8_t* source, int32_t sourceLength, uint16_t* destination,
                   int32_t length) {
    const int32_t total = length > 0 ? length / 2 : 0;
    int32_t remaining = total;
    int32_t out = 0;
    int32_t in = 0;
    while (remaining > 0 && sourceLength - in >= 2) {
        const uint16_t w = ReadLE16(source + in);
        // The low byte is the count and the high byte the kind; a word whose high byte is neither
        // tag is a literal.
        const int32_t count = w & 0xFF;
        const uint8_t kind = static_cast<uint8_t>(w >> 8);
        if (kind != nearCopyTag && kind != farCopyTag) {
            destination[out++] = w;
            in += 2;
            --remaining;
            continue;
        }
        if (sourceLength - in < 3) break;
        const uint8_t third = source[in + 2];
        // The bytes 00 A7 34 stand for the single word 0xA734.
        if (count == 0) {
            // An escaped literal whose high byte is a copy tag.
            destination[out++] = static_cast<uint16_t>((kind << 8) | third);
            in += 3;
            --remaining;
            continue;
        }
        int32_t from;
        if (kind == nearCopyTag) {
            // Distance 0 would copy the word being written; a distance past
            // the start would copy from before the output.
            if (third == 0 || third > out) break;
            // The distance counts words back from the output position: after one word 9, the bytes
            // 04 A7 01 append four more 9s.
            from = out - third;
            in += 3;
        } else {
            if (sourceLength - in < 4) break;
            // A far copy names an absolute word index in the output: 02 A8 05 00 copies words 5
            // and 6.
            from = ReadLE16(source + in + 2);
            // Only words already written may be copied; an overlapping copy
            // from an earlier word reads each word after it was written.
            if (from >= out) break;
            in += 4;
        }
        // Unlike a word run, a copy that is too long is dropped whole: with 3 words left and a
        // count of 5 nothing is copied and those 3 words become zero.
        remaining -= count;
        if (remaining < 0) break;
        // Must go word by word in ascending order, since an overlapping copy reads words this loop
        // has just written; a block copy would break that.
        for (int32_t i = 0; i < count; ++i) destination[out++] = destination[from++];
    }
    ZeroFrom(destination, out, total);
}

void ExpandWordRuns(const uint16_t* source, int32_t sourceLength, uint16_t* destination,
                    int32_t length, uint16_t tag) {
    ExpandRuns([source](int32_t i) { return source[i]; }, sourceLength > 0 ? sourceLength / 2 : 0,
               destination, length, tag);
}

void ExpandWordRunsBytes(const uint8_t* source, int32_t sourceLength, uint16_t* destination,
                         int32_t length, uint16_t tag) {
    ExpandRuns([source](int32_t i) { return ReadLE16(source + 2 * i); },
               sourceLength > 0 ? sourceLength / 2 : 0, destination, length, tag);
}

void CA_OpenMaps() {
    // Frees an earlier archive first and resets the run marker and headers, so nothing of it
    // remains if the new files are short.
    CA_CloseMaps();
    std::string headPath = DataFilePath("maphead.", fileExtension);
    DataSource head = DataSource::OpenFile(headPath);
    if (!head.IsOpen()) FailOpen(headPath);
    int32_t offsets[mapCountMax];
    ReadHeadFile(head, offsets);
    head.Close();

    OpenMapFile();
    ReadMapHeaders(offsets);
    AllocatePlanes();
}

// With no file name to tell the format, the caller must say whether the planes are
// copy-compressed.
void CA_OpenMapsFromMemory(ByteView head, ByteView maps, bool copyCompressed) {
    CA_CloseMaps();
    DataSource headSource = DataSource::Memory(head);
    int32_t offsets[mapCountMax];
    ReadHeadFile(headSource, offsets);
    mapFile = DataSource::Memory(maps);
    mapsCopyCompressed = copyCompressed;
    mapFilePath = (copyCompressed ? "gamemaps." : "maptemp.") + fileExtension;
    ReadMapHeaders(offsets);
    AllocatePlanes();
}

void CA_CloseMaps() {
    mapFile.Close();
    for (MapHeader* header : mapHeaders) std::free(header);
    for (uint16_t* plane : mapPlanes) std::free(plane);
    // Clearing the pointers is what lets a second call free nothing.
    caMaps = CaMapState{};
}

void CA_LoadMapPlanes(int map) {
    // Without an open archive this returns quietly; the test below would otherwise end the
    // program.
    if (!mapFile.IsOpen() || !mapPlanes[0] || !mapPlanes[1]) return;
    if (map < 0 || map >= mapCountMax || !mapHeaders[map])
        ShutdownAndExit("CA_LoadMapPlanes: Map %i is not in %s", map, mapFilePath.c_str());
    // Set before any data is read, so it names this map even when a plane fails to load.
    currentMapNumber = map;
    const MapHeader& header = *mapHeaders[map];
    for (int p = 0; p < 2; ++p) {
        const int32_t bytes = header.planeBytes[p];
        uint8_t* data = caScratch;
        // The shared scratch buffer serves planes that fit it; a larger one gets its own block,
        // the only case freed below.
        if (bytes > caScratchSize) {
            data = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(bytes)));
            if (!data) OutOfMemoryAt("src/zu_ca", planeReadLine);
        }
        const bool read = SeekAndRead(mapFile, header.planeOffset[p], data, static_cast<size_t>(bytes));
        if (read) ExpandPlane(data, bytes, mapPlanes[p]);
        if (data != caScratch) std::free(data);
        // A failed read ends the loading here: the planes keep what they held.
        if (!read) return;
    }
}
