// 16-bit PCM WAV files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bytes of a WAV file of interleaved 16-bit frames.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int channels, int rate);
// Writes the file whole; false with a message on failure.
bool WriteWavFile(const std::string& path, const std::vector<int16_t>& samples, int channels, int rate,
                  std::string& error);
