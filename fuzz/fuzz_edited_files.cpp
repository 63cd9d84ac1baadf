// Fuzzes the readers of the files tolvane-data build takes from people:
// the first byte of the input chooses the reader (JSON, WAV, PNG mapped to
// the palette), the rest is the file, held in a buffer of exactly its size.
// Every reader must say what is wrong instead of reading past the end.
//
// Seeds: each layout's first wall as PNG, first digitized sound as WAV, and
// a map in the exporter's JSON form.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/outputs.h"
#include "data/readers.h"
#include "fuzz_support.h"
#include "imagefile/png_writer.h"
#include "variants/variants.h"
#include "zu_pm/zu_pm.h"

namespace {

enum Reader : uint8_t { jsonReader, wavReader, pngReader, readerCount };

fuzz::Bytes Tagged(Reader r, const std::vector<uint8_t>& file) {
    fuzz::Bytes out{static_cast<uint8_t>(r)};
    out.insert(out.end(), file.begin(), file.end());
    return out;
}

std::vector<fuzz::Bytes> Seeds(const fuzz::DataSet& set) {
    std::vector<fuzz::Bytes> seeds;
    SetCurrentVariant(set.layout.variant);
    PM_LoadPageFileFromMemory(set["vswap"]);
    const ByteView wall = PM_GetPageView(0);
    if (wall.size >= 4096) {
        std::vector<uint8_t> rgb(64 * 64 * 3);
        for (int x = 0; x < 64; ++x)
            for (int y = 0; y < 64; ++y) data::PaletteRgb(wall.data[x * 64 + y], &rgb[(y * 64 + x) * 3]);
        seeds.push_back(Tagged(pngReader, EncodePng(64, 64, rgb.data())));
    }
    const ByteView sound = PM_GetPageView(pmFirstSoundPage);
    seeds.push_back(Tagged(wavReader, data::WavFile(1, 7042, 8, sound.data, sound.size)));
    PM_ReleasePageFile();
    std::string json = "{\n  \"map\": 0,\n  \"name\": \"Vault \\u00e9\",\n  \"width\": 64,\n  \"walls\": [\n";
    for (int y = 0; y < 4; ++y) json += "    [1,107,107,1,98],\n";
    json += "    []\n  ],\n  \"things\": [{\"x\": 1, \"y\": 2, \"code\": 19, \"kind\": \"player start\"}]\n}\n";
    seeds.push_back(Tagged(jsonReader, std::vector<uint8_t>(json.begin(), json.end())));
    return seeds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::WriteSeeds("edited", Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The file alone, in a buffer of its own size.
    const std::vector<uint8_t> file(data + 1, data + size);
    std::string problem;
    switch (data[0] % readerCount) {
    case jsonReader: {
        data::Json json;
        if (data::ParseJson(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()), &json, &problem)) {
            // Walk what was read the way build does.
            if (const data::Json* rows = json.Get("walls"))
                for (const data::Json& row : rows->items)
                    for (const data::Json& cell : row.items) (void)cell.IsWhole(0, 0xFFFF);
        } else if (problem.empty()) {
            std::abort();
        }
        break;
    }
    case wavReader: {
        data::WavSound sound;
        if (data::ReadWav(file, &sound, &problem)) {
            const std::vector<uint8_t> out = data::ToUnsigned8(sound, 7042);
            if (!sound.mono.empty() && out.empty()) std::abort();
        } else if (problem.empty()) {
            std::abort();
        }
        break;
    }
    default: {
        SetCurrentVariant(0);
        data::PaletteImage image;
        if (data::DecodePngToPalette(file, nullptr, &image, &problem)) {
            if (image.image.pixels.size() != static_cast<size_t>(image.width) * image.height) std::abort();
        } else if (problem.empty()) {
            std::abort();
        }
        break;
    }
    }
    return 0;
}
