// The map archive: the header file "maphead." and the map file, either
// "gamemaps." (planes compressed with word runs, then with near/far copies)
// or "maptemp." (word runs only).
#pragma once

#include <cstdint>

#include <string>

#include "platform/bytes.h"
#include "platform/data_source.h"

inline constexpr int mapCountMax = 60;
inline constexpr int mapSide = 64;
inline constexpr int mapPlaneWords = mapSide * mapSide;
inline constexpr int mapPlaneBytes = mapPlaneWords * 2;
// Bytes of the header file that are read: the run marker and 60 offsets.
inline constexpr int mapHeadBytes = 2 + 4 * mapCountMax;
// Bytes of one map header in the map file.
inline constexpr int mapHeaderBytes = 38;

// The two kinds of word in near/far-copy data that start a copy.
inline constexpr uint8_t nearCopyTag = 0xA7;
inline constexpr uint8_t farCopyTag = 0xA8;

struct MapHeader {
    int32_t planeOffset[3];
    uint16_t planeBytes[3];
    uint16_t width, height;
    char name[16];  // as stored; not necessarily terminated
};

// The open map archive, from opening to closing; closing frees what it
// holds and puts it back to its start values.
struct CaMapState {
    uint16_t runMarker = 0;
    MapHeader* mapHeaders[mapCountMax] = {};  // nullptr for absent maps
    uint16_t* mapPlanes[2] = {};              // 64 x 64 words each, [y * 64 + x]
    int currentMapNumber = -1;
    // True when the open map file is "gamemaps." (copy-compressed planes).
    bool mapsCopyCompressed = false;
    DataSource mapFile;
    std::string mapFilePath;
};
extern CaMapState caMaps;
inline constexpr auto& runMarker = caMaps.runMarker;
inline constexpr auto& mapHeaders = caMaps.mapHeaders;
inline constexpr auto& mapPlanes = caMaps.mapPlanes;
inline constexpr auto& currentMapNumber = caMaps.currentMapNumber;
inline constexpr auto& mapsCopyCompressed = caMaps.mapsCopyCompressed;

// Reads the header file and every map header, keeps the map file open and
// allocates mapPlanes. Ends the program when a file is missing.
void CA_OpenMaps();
// The same from the header file's and the map file's bytes in memory (kept
// alive by the caller until CA_CloseMaps).
void CA_OpenMapsFromMemory(ByteView head, ByteView maps, bool copyCompressed);
// Closes the map file, frees the headers and planes and puts caMaps back
// to its start values (no map current). Safe when never opened and safe
// twice.
void CA_CloseMaps();
// Loads planes 0 and 1 of map m into mapPlanes. A plane whose data cannot
// be read keeps what it held; data that ends early or is damaged leaves
// the rest of the plane zero. Ends the program when map m does not exist.
void CA_LoadMapPlanes(int map);

// The two expanders. Both write exactly length / 2 words to destination and
// never read more than sourceLength bytes of source. Where the data ends
// early or turns invalid (a copy whose count exceeds the words still to be
// written, a near copy reaching before the start of the output, a far copy
// from a word not yet written) expansion stops there and the remaining
// output words are zero.
void NearFarExpand(const uint8_t* source, int32_t sourceLength, uint16_t* destination,
                   int32_t length);
// Word-run expansion of host-order words: a word equal to tag is followed by
// a count and a value (the value repeated count times); any other word is
// itself. A run reaching past the end of the output is cut off there.
void ExpandWordRuns(const uint16_t* source, int32_t sourceLength, uint16_t* destination,
                    int32_t length, uint16_t tag);
// The same for little-endian words as they lie in a file.
void ExpandWordRunsBytes(const uint8_t* source, int32_t sourceLength, uint16_t* destination,
                         int32_t length, uint16_t tag);
