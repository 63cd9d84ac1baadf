/*
 * Writes a byte view to a uniquely named sibling file, then moves it over the target with one
 * rename. The order is fixed: create, write, sync, close, rename, sync the directory. Once the
 * temporary file exists, a failure up to and including the rename removes it and returns the
 * system's reason.
 */
#include "savegame/file_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::atomic<unsigned> temporaryCounter{0};

// "saves/a" gives "saves", "a" gives "." and "/a" gives "/".
std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

FileWriteResult Failure(const char* what, const std::string& path, int error) {
    return {false, std::string(what) + " " + path + ": " + std::strerror(error)};
}

}  // namespace

FileWriteResult SYS_ReplaceFile(const std::string& path, ByteView data) {
    const std::string temporary = path + ".tmp-" + std::to_string(getpid()) + "-" +
                                  std::to_string(temporaryCounter.fetch_add(1));
    // O_EXCL makes an existing file of this name an error instead of writing into it.
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Failure("Cannot create", temporary, errno);

    size_t done = 0;
    while (done < data.size) {
        const ssize_t n = write(fd, data.data + done, data.size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so it is reported as a full disk.
            const int error = n < 0 ? errno : ENOSPC;
            close(fd);
            unlink(temporary.c_str());
            return Failure("Cannot write", temporary, error);
        }
        done += static_cast<size_t>(n);
    }
    if (fsync(fd) != 0) {
        // Saved first, since close and unlink may overwrite errno.
        const int error = errno;
        close(fd);
        unlink(temporary.c_str());
        return Failure("Cannot sync", temporary, error);
    }
    if (close(fd) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        return Failure("Cannot close", temporary, error);
    }
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        return Failure("Cannot rename to", path, error);
    }
    // The new name itself is made durable by syncing the directory.
    const int dir = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return {true, {}};
}
