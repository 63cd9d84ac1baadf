// Fuzzes the settings-file reader: the input is the file's bytes. Half of
// the runs also go through the real start-up reader from a scratch file. A
// file that was read is written back and must read again to the same
// settings.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/config.h"
#include "fuzz_support.h"
#include "input/input.h"
#include "options/options.h"
#include "paths/paths.h"
#include "sound/sound.h"
#include "platform/fatal.h"

namespace {

void Reset() {
    Config_DefaultHighScores();
    Config_ApplyDefaults();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetFatalTrap(fuzz::ThrowingTrap);
    Reset();
    // The devices present come from the first byte, so the hardware checks
    // see every combination.
    const uint8_t hardware = size ? data[0] : 0;
    fmAvailable = hardware & 1;
    digiAvailable = hardware & 2;
    mouseAvailable = hardware & 4;
    try {
        if (hardware & 8) {
            const std::string& dir = fuzz::ScratchDir("config");
            launchOptions.configDir = dir;
            ResetPathState();
            fuzz::WriteFile(dir + "/tolvane.cfg", data, size);
            static const bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
            (void)quiet;
            Config_Load();
        } else if (Config_Parse(data, size) == ConfigStatus::Read) {
            const std::vector<uint8_t> written = Config_Serialise();
            if (written.size() != configFileBytes) std::abort();
            Reset();
            if (Config_Parse(written.data(), written.size()) != ConfigStatus::Read) std::abort();
            if (Config_Serialise() != written) std::abort();
        }
    } catch (const fuzz::Fatal&) {
        // No reading of a settings file may end the program.
        std::abort();
    }
    return 0;
}
