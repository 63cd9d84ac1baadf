// Replacing a whole file safely: the new contents are written to a
// temporary file beside the target, synced, and only then renamed over it,
// so the old file stays whole until the new one is complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct ByteView {
    const uint8_t* data;
    size_t size;
};

struct FileWriteResult {
    bool ok;
    std::string error;
};

FileWriteResult SYS_ReplaceFile(const std::string& path, ByteView data);
