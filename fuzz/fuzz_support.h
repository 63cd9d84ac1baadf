// What the fuzz targets share: fatal errors turned into an exception the
// target catches, a scratch directory of the process's own, and whole-file
// writes into it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace fuzz {

struct Fatal {};
[[noreturn]] inline void ThrowingTrap(int, const char*) { throw Fatal{}; }

// /tmp/tolvane-fuzz-<tag>-XXXXXX, made on first use.
inline const std::string& ScratchDir(const char* tag) {
    static const std::string dir = [tag] {
        std::string name = std::string("/tmp/tolvane-fuzz-") + tag + "-XXXXXX";
        if (!mkdtemp(name.data())) std::abort();
        return name;
    }();
    return dir;
}

inline void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

}  // namespace fuzz
