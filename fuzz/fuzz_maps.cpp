// Fuzzes the map archive reader: the input is split into a header file and
// a map file, both are written to a scratch directory, opened, and every
// existing map is loaded. The two expanders also run on the raw input.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "paths/paths.h"
#include "platform/fatal.h"
#include "zu_ca/ca_maps.h"

namespace {

using fuzz::Fatal;
using fuzz::ThrowingTrap;
using fuzz::WriteFile;

const std::string& ScratchDir() { return fuzz::ScratchDir("maps"); }

void ExpandRaw(const uint8_t* data, size_t size) {
    static uint16_t out[mapPlaneWords];
    const auto length = static_cast<int32_t>(size > 0x10000 ? 0x10000 : size);
    NearFarExpand(data, length, out, mapPlaneBytes);
    ExpandWordRunsBytes(data, length, out, mapPlaneBytes, 0xABCD);
    std::vector<uint16_t> words(size / 2);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<uint16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    const uint16_t tag = words.empty() ? 0 : words[0];
    ExpandWordRuns(words.data(), static_cast<int32_t>(words.size() * 2), out, mapPlaneBytes, tag);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ExpandRaw(data, size);
    if (size < 3) return 0;
    // Byte 0 chooses the map file's form, bytes 1..2 the header file's length.
    const bool copyCompressed = data[0] & 1;
    size_t headBytes = static_cast<size_t>(data[1] | (data[2] << 8));
    data += 3;
    size -= 3;
    if (headBytes > size) headBytes = size;

    const std::string& dir = ScratchDir();
    std::remove((dir + "/gamemaps.fz").c_str());
    std::remove((dir + "/maptemp.fz").c_str());
    WriteFile(dir + "/maphead.fz", data, headBytes);
    WriteFile(dir + (copyCompressed ? "/gamemaps.fz" : "/maptemp.fz"), data + headBytes,
              size - headBytes);
    dataDir = dir;
    fileExtension = "fz";

    SetFatalTrap(ThrowingTrap);
    try {
        CA_OpenMaps();
        for (int m = 0; m < mapCountMax; ++m)
            if (mapHeaders[m]) CA_LoadMapPlanes(m);
    } catch (const Fatal&) {
    }
    CA_CloseMaps();
    SetFatalTrap(nullptr);
    return 0;
}
