/*
 * Supplies the render verbs with their input and their way of failing. OpenDataSet must come
 * first, because it sets the global directory and extensions from which ReadAudioArchive builds
 * its paths. Chunks are then cut from the archive held in memory, without further file access.
 * Trouble with the data set travels as a ToolError up to the verb, which prints it through
 * ReportFailure; WriteWavFile returns its error as text instead.
 */
#include "data/render_input.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "data/outputs.h"
#include "paths/paths.h"
#include "platform/safe_file.h"
#include "platform/fatal.h"
#include "variants/variants.h"

namespace {

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ToolError{"cannot read \"" + path + "\""};
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw ToolError{"cannot read \"" + path + "\""};
    return bytes;
}

// Leaves by exception, so control doesn't return to the engine code that failed. Trailing line
// ends go because ReportFailure adds its own.
[[noreturn]] void ThrowEngineError(int, const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    throw ToolError{text.empty() ? "the engine stopped" : text};
}

}  // namespace

// The destructor sets the trap to null instead of restoring an earlier one, so two of these must
// not be nested.
EngineErrorTrap::EngineErrorTrap() { SetFatalTrap(ThrowEngineError); }
EngineErrorTrap::~EngineErrorTrap() { SetFatalTrap(nullptr); }

void OpenDataSet(const std::string& dir) {
    for (const char* ext : dataSetExtensions) {
        // The first extension with a complete set wins, so the order of dataSetExtensions decides
        // when a directory holds several.
        if (!HasCompleteDataSet(dir, ext, ext)) continue;
        dataDir = dir;
        fileExtension = ext;
        graphicsExtension = ext;
        audioExtension = ext;
        SetCurrentVariant(std::string(ext) == "hm3" ? 1 : IdentifyVariant(ext));
        return;
    }
    throw ToolError{"no complete data set in \"" + dir + "\""};
}

AudioArchive ReadAudioArchive() {
    AudioArchive a;
    const std::vector<uint8_t> head = ReadWholeFile(DataFilePath("audiohed.", audioExtension));
    // Eight bytes are two offsets, the least that can bound one chunk: its start and its end.
    if (head.size() < 8) throw ToolError{"the audio header \"" + DataFilePath("audiohed.", audioExtension) + "\" is empty"};
    for (size_t at = 0; at + 4 <= head.size(); at += 4)
        a.offsets.push_back(static_cast<int32_t>(head[at] | (head[at + 1] << 8) | (head[at + 2] << 16) |
                                                 (static_cast<uint32_t>(head[at + 3]) << 24)));
    a.data = ReadWholeFile(DataFilePath("audiot.", audioExtension));
    return a;
}

// The next offset is the chunk's end, cut to the file size: offsets 100 and 250 in a file of 200
// bytes give 100 bytes.
std::vector<uint8_t> AudioArchive::Chunk(int c) const {
    if (c < 0 || c >= ChunkCount()) return {};
    const int64_t start = offsets[static_cast<size_t>(c)];
    const int64_t end = offsets[static_cast<size_t>(c) + 1];
    const int64_t size = static_cast<int64_t>(data.size());
    if (start < 0 || end <= start || start >= size) return {};
    return {data.begin() + start, data.begin() + (end < size ? end : size)};
}

std::optional<long> ParseWhole(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // strtol sets errno on overflow but doesn't clear it on success, so an old value would look
    // like a failure.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return std::nullopt;
    return value;
}

int ReportFailure(const std::string& message, int status) {
    std::fprintf(stderr, "tolvane-data: %s\n", message.c_str());
    return status;
}

bool WriteWavFile(const std::string& path, const std::vector<int16_t>& samples, int channels, int rate,
                  std::string& error) {
    // The division drops an incomplete last frame.
    const size_t frames = channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
    const std::vector<uint8_t> bytes = data::WavFile(channels, rate, 16, samples.data(), frames);
    const FileWriteResult written = SYS_ReplaceFile(path, ByteView(bytes));
    if (!written.ok) error = "cannot write \"" + path + "\": " + written.error;
    return written.ok;
}
