// Replacing a file so that a failure never leaves a half-written file in
// place of a good one, and reading a file without ever waiting on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bytes.h"

struct FileWriteResult {
    bool ok = false;
    std::string error;  // empty when ok
};

// Writes data to a temporary file in the directory of the file to replace
// ("<name>.tmp-<pid>-<random>-<n>", a name no other run repeats), flushes
// and syncs it, renames it over that file and syncs the directory. When
// path is a symbolic link, the file it leads to is the one replaced, in
// its own directory, and the link stays. Something that is not a regular
// file (a directory, a pipe, a device) is never replaced. On any failure
// the old file is untouched, the temporary file is removed and error says
// what went wrong. After a replacement, the temporary files that writes
// killed part way left beside the file are removed.
FileWriteResult SYS_ReplaceFile(const std::string& path, ByteView data);

// The path a replacement of path writes to: path itself, or the file the
// chain of symbolic links starting there leads to (which need not exist).
std::string SYS_ReplacementTarget(const std::string& path);

struct FileReadResult {
    bool ok = false;
    bool missing = false;  // there is no such file
    std::vector<uint8_t> bytes;
    std::string error;  // what the path is or what failed, when not ok
};

// Reads at most limit bytes of the regular file at path (symbolic links
// are followed). It never waits: a directory, a pipe, a device or a socket
// is refused at once with an error that says which it is ("is a
// directory").
FileReadResult SYS_ReadFile(const std::string& path, size_t limit);
