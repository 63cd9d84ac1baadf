// Huffman decoding of graphics chunks, in bytes of output per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "zu_ca/ca_graphics_writer.h"

namespace {

// A 320 x 200 picture with flat areas, gradients and some noise, packed into
// four planes as full-screen pictures are stored.
std::vector<uint8_t> PictureLike() {
    std::vector<uint8_t> rows(320 * 200);
    uint32_t seed = 1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            seed = seed * 1664525u + 1013904223u;
            uint8_t v = static_cast<uint8_t>(16 + (x / 20) + (y / 25) * 16);
            if ((seed >> 24) < 24) v = static_cast<uint8_t>(seed >> 8);
            rows[static_cast<size_t>(y * 320 + x)] = v;
        }
    return PackFourPlanes(rows, 320, 200);
}

// Every byte equally likely: the longest average code.
std::vector<uint8_t> Noise() {
    std::vector<uint8_t> bytes(64000);
    uint32_t seed = 7;
    for (auto& b : bytes) b = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
    return bytes;
}

void DecodeBenchmark(benchmark::State& state, const std::vector<uint8_t>& data) {
    HuffmanDictionary dictionary = BuildHuffmanDictionary(data);
    std::vector<uint8_t> code = HuffmanEncode(data, dictionary);
    std::vector<uint8_t> out(data.size());
    for (auto _ : state) {
        bool ok = HuffmanDecode(code.data(), code.size(), out.data(),
                                static_cast<uint32_t>(out.size()), dictionary.data());
        benchmark::DoNotOptimize(ok);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(out.size()));
    state.counters["ratio"] = static_cast<double>(code.size()) / static_cast<double>(data.size());
}

void BM_HuffmanDecodePicture(benchmark::State& state) { DecodeBenchmark(state, PictureLike()); }
void BM_HuffmanDecodeNoise(benchmark::State& state) { DecodeBenchmark(state, Noise()); }

}  // namespace

BENCHMARK(BM_HuffmanDecodePicture);
BENCHMARK(BM_HuffmanDecodeNoise);
