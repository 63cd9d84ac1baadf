// Replacing the settings file so that a failure never leaves a half-written
// file in place of a good one. Stands in for the platform layer's file
// replacement, with its signature, until that is available here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace config_io {

struct ByteView {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

struct FileWriteResult {
    bool ok = false;
    std::string error;  // empty when ok
};

// Writes data to a temporary file beside path, syncs it and renames it over
// path. On failure the old file is untouched and the temporary file gone.
FileWriteResult SYS_ReplaceFile(const std::string& path, ByteView data);

}  // namespace config_io
