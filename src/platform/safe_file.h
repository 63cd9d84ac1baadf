// Replacing a file so that a failure never leaves a half-written file in
// place of a good one.
#pragma once

#include <string>

#include "platform/bytes.h"

struct FileWriteResult {
    bool ok = false;
    std::string error;  // empty when ok
};

// Writes data to a temporary file in the target's directory
// ("<name>.tmp-<pid>-<n>"), flushes and syncs it, renames it over path and
// syncs the directory. On any failure the old file is untouched, the
// temporary file is removed and error says what went wrong.
FileWriteResult SYS_ReplaceFile(const std::string& path, ByteView data);
