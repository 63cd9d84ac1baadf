// Writing map archives: "maphead." with "gamemaps." (word runs, then
// near/far copies) or "maptemp." (word runs only), as the map reader reads
// them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "zu_ca/ca_maps.h"

// Any word may mark runs; this is the customary one.
inline constexpr uint16_t defaultRunMarker = 0xABCD;

// One level: three planes of 64 x 64 words, [y * 64 + x]. Plane 0 holds
// walls, doors and areas, plane 1 objects; plane 2 is stored but not read.
// An empty plane is written as all zero.
struct MapLevel {
    std::array<std::vector<uint16_t>, 3> planes;
    std::string name;  // up to 16 bytes are kept
};

enum class MapFileForm {
    copyCompressed,  // "gamemaps."
    runsOnly,        // "maptemp."
};

struct MapArchiveFiles {
    std::vector<uint8_t> head;  // "maphead."
    std::vector<uint8_t> maps;  // "gamemaps." or "maptemp."
};

// Word runs: a word that repeats at least 3 times, and every occurrence of
// tag itself, becomes tag, count, value.
std::vector<uint16_t> CA_CompressWordRuns(std::span<const uint16_t> words, uint16_t tag);

// Near/far copies of earlier words: near copies reach back up to 255 words,
// far copies start at any earlier word below 65536. Literal words whose
// high byte is a copy tag are escaped.
std::vector<uint8_t> CA_CompressNearFar(std::span<const uint16_t> words);

// A plane's stored bytes, its leading length words included. Throws
// std::invalid_argument unless the plane has 4096 words (or none).
std::vector<uint8_t> CA_CompressPlane(std::span<const uint16_t> plane, MapFileForm form,
                                      uint16_t tag);

// Both files' bytes for maps[m] (std::nullopt = map m absent); at most 60
// maps, else std::invalid_argument.
MapArchiveFiles CA_BuildMapArchive(std::span<const std::optional<MapLevel>> maps,
                                   MapFileForm form, uint16_t tag = defaultRunMarker);

// Builds the archive and writes "maphead." + ext and "gamemaps." + ext or
// "maptemp." + ext into dir, each through a temporary file and a rename.
// Returns false when a file could not be written.
bool CA_WriteMapArchive(const std::string& dir, const std::string& ext,
                        std::span<const std::optional<MapLevel>> maps, MapFileForm form,
                        uint16_t tag = defaultRunMarker);
