// What the fuzz targets share: fatal errors turned into an exception the
// target catches, the free data set of every layout as starting material,
// and writing seed inputs.
//
// Seeding: with TOLVANE_FUZZ_SEEDS=<dir> set, a target's start-up turns the
// free data set of every layout into inputs of its own format and writes
// them into <dir>, to be passed as a corpus directory. The data sets are
// made by the free-data generator, once, under TOLVANE_FUZZ_FREEDATA
// (default <dir>/../freedata) and reused by the other targets.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "freedata/assemble.h"
#include "freedata/layouts.h"
#include "paths/paths.h"
#include "variants/variants.h"

namespace fuzz {

struct Fatal {};
[[noreturn]] inline void ThrowingTrap(int, const char*) { throw Fatal{}; }

using Bytes = std::vector<uint8_t>;

// One layout's files by the name before the extension ("vswap", "vgagraph").
struct DataSet {
    LayoutInfo layout;
    std::map<std::string, Bytes> files;
    const Bytes& operator[](const std::string& stem) const {
        static const Bytes none;
        auto it = files.find(stem);
        return it == files.end() ? none : it->second;
    }
};

inline Bytes ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The free data set of every layout, generated on first use into root.
inline std::vector<DataSet> FreeDataSets(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::vector<DataSet> sets;
    for (const LayoutInfo& layout : AllLayouts()) {
        const fs::path dir = root / layout.name;
        if (!fs::exists(dir / "done")) {
            // Written beside and renamed, so that a target started at the
            // same time never sees half a set.
            const fs::path part = root / (layout.name + ".part" + std::to_string(getpid()));
            fs::create_directories(part);
            if (!WriteDataSet(layout, part.string()).empty()) std::abort();
            std::ofstream(part / "done") << "\n";
            std::error_code ec;
            fs::rename(part, dir, ec);
            if (ec) fs::remove_all(part);
        }
        DataSet set{layout, {}};
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            const size_t dot = name.find('.');
            if (dot == std::string::npos || name == "done") continue;
            set.files[name.substr(0, dot)] = ReadWhole(entry.path());
        }
        sets.push_back(std::move(set));
    }
    return sets;
}

// The edition of a layout, with the extensions its files carry.
inline void UseLayout(const LayoutInfo& layout) {
    SetCurrentVariant(layout.variant);
    fileExtension = layout.fileExt;
    graphicsExtension = audioExtension = layout.baseExt;
    graphicsHeaderReduction = layout.headerReduction;
}

// Writes the seeds that make(set) gives for every layout's data set, when
// TOLVANE_FUZZ_SEEDS is set. Called from LLVMFuzzerInitialize.
inline void WriteSeeds(const char* tag,
                       const std::function<std::vector<Bytes>(const DataSet&)>& make) {
    namespace fs = std::filesystem;
    const char* out = std::getenv("TOLVANE_FUZZ_SEEDS");
    if (!out || !*out) return;
    const char* given = std::getenv("TOLVANE_FUZZ_FREEDATA");
    const fs::path root = given && *given ? fs::path(given) : fs::path(out) / ".." / "freedata";
    fs::create_directories(out);
    fs::create_directories(root);
    for (const DataSet& set : FreeDataSets(root)) {
        const std::vector<Bytes> seeds = make(set);
        for (size_t i = 0; i < seeds.size(); ++i) {
            const fs::path path =
                fs::path(out) / (std::string(tag) + "-" + set.layout.name + "-" + std::to_string(i));
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(seeds[i].data()),
                       static_cast<std::streamsize>(seeds[i].size()));
        }
    }
}

inline void Put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace fuzz
