// Files the data tool writes: WAV sound, PNG images from palette indexes,
// JSON text, and a progress line on a terminal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/decode.h"

namespace data {

// A WAV file of 16-bit signed samples (interleaved when stereo) or of
// unsigned 8-bit mono samples.
std::vector<uint8_t> WavFile(int channels, int rate, int bits, const void* samples, size_t frames);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool WriteText(const std::string& path, const std::string& text);
// The image in the edition's palette; transparent pixels get alpha 0.
bool WriteIndexedPng(const std::string& path, const IndexedImage& image, bool withAlpha);
std::string JsonString(const std::string& text);

// "\r<what> n/total" on standard error when it is a terminal; nothing else.
class Progress {
public:
    explicit Progress(const std::string& what, int total);
    void Step(int n);
    ~Progress();

private:
    std::string what_;
    int total_;
    bool shown_;
};

}  // namespace data
