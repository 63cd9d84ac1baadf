// Fuzzes the settings-file reader: the input is the file's bytes, and its
// first byte also says which devices are present, so that the hardware
// checks see every combination. A file that was read (whole or as far as
// it goes) is written back and must read again, whole, to the same
// settings.
//
// Seeds: the file a first start writes, with each combination of devices.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "config/config.h"
#include "fuzz_support.h"
#include "input/input.h"
#include "platform/fatal.h"
#include "sound/sound.h"

namespace {

std::vector<fuzz::Bytes> Seeds(const fuzz::DataSet& set) {
    fuzz::UseLayout(set.layout);
    std::vector<fuzz::Bytes> seeds;
    if (set.layout.variant != 0 && set.layout.variant != variantCount - 1) return seeds;
    for (int hardware = 0; hardware < 8; ++hardware) {
        fmAvailable = hardware & 1;
        digiAvailable = hardware & 2;
        mouseAvailable = hardware & 4;
        Config_DefaultHighScores();
        Config_ApplyDefaults();
        seeds.push_back(Config_Serialise());
    }
    fmAvailable = digiAvailable = mouseAvailable = false;
    return seeds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::WriteSeeds("config", Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetFatalTrap(fuzz::ThrowingTrap);
    Config_DefaultHighScores();
    Config_ApplyDefaults();
    const uint8_t hardware = size ? data[0] : 0;
    fmAvailable = hardware & 1;
    digiAvailable = hardware & 2;
    mouseAvailable = hardware & 4;
    try {
        const ConfigStatus status = Config_Parse(data, size);
        if (status == ConfigStatus::Read || status == ConfigStatus::Partial) {
            const std::vector<uint8_t> written = Config_Serialise();
            if (written.size() != configFileBytes) std::abort();
            Config_DefaultHighScores();
            Config_ApplyDefaults();
            if (Config_Parse(written.data(), written.size()) != ConfigStatus::Read) std::abort();
            if (Config_Serialise() != written) std::abort();
        }
    } catch (const fuzz::Fatal&) {
        // No settings file may end the program.
        std::abort();
    }
    return 0;
}
