/*
 * Carries a file replacement through a chain of stages (open, write, sync, close, rename) that
 * share one success flag. After a failure the later stages are skipped, except the close, and the
 * first error text is the one returned.
 */
#include "config/config_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace config_io {

FileWriteResult SYS_ReplaceFile(const std::string& path, ByteView data) {
    FileWriteResult result;
    // The process id keeps two running copies from writing to the same temporary file.
    const std::string temporary = path + ".tmp-" + std::to_string(getpid());
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        result.error = temporary + ": " + std::strerror(errno);
        return result;
    }
    size_t done = 0;
    bool ok = true;
    while (ok && done < data.size) {
        // write may take fewer bytes than asked, so each pass continues from done.
        const ssize_t n = write(fd, data.data + done, data.size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false; else done += static_cast<size_t>(n);
    }
    if (!ok) result.error = temporary + ": " + std::strerror(errno);
    if (ok && fsync(fd) != 0) {
        ok = false;
        result.error = temporary + ": " + std::strerror(errno);
    }
    if (close(fd) != 0 && ok) {
        ok = false;
        result.error = temporary + ": " + std::strerror(errno);
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        result.error = path + ": " + std::strerror(errno);
    }
    if (!ok) std::remove(temporary.c_str());
    result.ok = ok;
    return result;
}

}  // namespace config_io
