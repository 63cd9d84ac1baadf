// What the render verbs read: the edition found in a directory and the
// chunks of its audio archive, read whole and bounded by the files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A failure the tool reports: a message for the user and the exit status.
struct ToolError {
    std::string message;
};

// Finds the data set in dir (any of the five extensions), selects its
// edition and points the engine's file lookup at it. Throws ToolError.
void OpenDataSet(const std::string& dir);

// The audio archive of the open data set, read whole.
struct AudioArchive {
    std::vector<int32_t> offsets;
    std::vector<uint8_t> data;
    // Chunk c's bytes, bounded by the file; empty for a missing chunk.
    std::vector<uint8_t> Chunk(int c) const;
    int ChunkCount() const { return offsets.empty() ? 0 : static_cast<int>(offsets.size()) - 1; }
};
AudioArchive ReadAudioArchive();

// Parses a whole-number argument; nullopt when it is not one.
std::optional<long> ParseWhole(const std::string& text);

// Installs a fatal trap that turns the engine's fatal errors into a
// ToolError, so that a damaged file ends the tool with its message.
class EngineErrorTrap {
public:
    EngineErrorTrap();
    ~EngineErrorTrap();
    EngineErrorTrap(const EngineErrorTrap&) = delete;
    EngineErrorTrap& operator=(const EngineErrorTrap&) = delete;
};

// Prints "tolvane-data: message" on standard error; returns the status.
int ReportFailure(const std::string& message, int status = 1);
// Writes interleaved 16-bit frames as a WAV file, whole or not at all.
bool WriteWavFile(const std::string& path, const std::vector<int16_t>& samples, int channels, int rate,
                  std::string& error);
