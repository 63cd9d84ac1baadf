// Fuzzes the map archive reader: the input is split into a header file and
// a map file, both are opened from memory, and every existing map is
// loaded. The two expanders also run on the raw input.
//
// Seeds: each layout's first two maps, rebuilt in both map file forms.
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/fatal.h"
#include "zu_ca/ca_maps.h"
#include "zu_ca/ca_maps_writer.h"

namespace {

using fuzz::Fatal;
using fuzz::ThrowingTrap;

// Writes the layout that LLVMFuzzerTestOneInput takes apart: a form flag in bit 0, the header's
// length in two bytes, the header, then the map file. The map file needs no length because it is
// whatever remains.
fuzz::Bytes SeedInput(bool copyCompressed, const MapArchiveFiles& files) {
    fuzz::Bytes in{static_cast<uint8_t>(copyCompressed ? 1 : 0)};
    fuzz::Put16(in, static_cast<uint32_t>(files.head.size()));
    in.insert(in.end(), files.head.begin(), files.head.end());
    in.insert(in.end(), files.maps.begin(), files.maps.end());
    return in;
}

std::vector<fuzz::Bytes> Seeds(const fuzz::DataSet& set) {
    fuzz::UseLayout(set.layout);
    std::vector<fuzz::Bytes> seeds;
    const fuzz::Bytes &head = set["maphead"], &maps = set["gamemaps"];
    SetFatalTrap(ThrowingTrap);
    try {
        CA_OpenMapsFromMemory({head.data(), head.size()}, {maps.data(), maps.size()}, true);
        std::vector<std::optional<MapLevel>> levels;
        // Counts the levels kept, not the slots tried, so empty slots do not use up the two.
        for (int m = 0; m < mapCountMax && levels.size() < 2; ++m) {
            if (!mapHeaders[m]) continue;
            CA_LoadMapPlanes(m);
            MapLevel level;
            // Each level takes its own copy of the planes, since every load is read from the same
            // mapPlanes.
            for (int p = 0; p < 2; ++p) level.planes[p].assign(mapPlanes[p], mapPlanes[p] + mapPlaneWords);
            level.name = "seed";
            levels.push_back(level);
        }
        // The flag and the form must agree, as the flag decides how the target opens the archive.
        seeds.push_back(SeedInput(true, CA_BuildMapArchive(levels, MapFileForm::copyCompressed)));
        seeds.push_back(SeedInput(false, CA_BuildMapArchive(levels, MapFileForm::runsOnly)));
    } catch (const Fatal&) {
    } catch (const std::exception&) {
    }
    CA_CloseMaps();
    SetFatalTrap(nullptr);
    return seeds;
}

void ExpandRaw(const uint8_t* data, size_t size) {
    static uint16_t out[mapPlaneWords];
    // At most 65536 input bytes reach the two byte-wise expanders.
    const auto length = static_cast<int32_t>(size > 0x10000 ? 0x10000 : size);
    NearFarExpand(data, length, out, mapPlaneBytes);
    ExpandWordRunsBytes(data, length, out, mapPlaneBytes, 0xABCD);
    // An odd last byte is dropped: 5 bytes give 2 words.
    std::vector<uint16_t> words(size / 2);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<uint16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    // Taking the tag from the input's first word ensures that it occurs at least once in a
    // non-empty run of words.
    const uint16_t tag = words.empty() ? 0 : words[0];
    ExpandWordRuns(words.data(), static_cast<int32_t>(words.size() * 2), out, mapPlaneBytes, tag);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::WriteSeeds("maps", Seeds);
    fileExtension = "fz";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs before the length check, so inputs too short for an archive still reach the expanders.
    ExpandRaw(data, size);
    if (size < 3) return 0;
    // Byte 0 chooses the map file's form, bytes 1..2 the header file's length.
    const bool copyCompressed = data[0] & 1;
    size_t headBytes = static_cast<size_t>(data[1] | (data[2] << 8));
    data += 3;
    size -= 3;
    // Keeps the subtraction below from wrapping: length bytes 0x10, 0x01 ask for 272, but with 100
    // bytes left the header takes all 100 and the map file is empty.
    if (headBytes > size) headBytes = size;

    SetFatalTrap(ThrowingTrap);
    try {
        CA_OpenMapsFromMemory({data, headBytes}, {data + headBytes, size - headBytes},
                              copyCompressed);
        // A fatal error in one map ends the loop, so later maps of that input are not loaded.
        for (int m = 0; m < mapCountMax; ++m)
            if (mapHeaders[m]) CA_LoadMapPlanes(m);
    } catch (const Fatal&) {
    }
    // Reached after success and after a caught error alike, so no archive stays open for the next
    // input.
    CA_CloseMaps();
    SetFatalTrap(nullptr);
    return 0;
}
