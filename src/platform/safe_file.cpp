/*
 * Replaces a file through a chain of create, write, sync, close and rename. In SYS_ReplaceFile the
 * string step names the first stage that failed, and once it is set the rename is skipped. As the
 * rename comes last, path names either the old contents or the complete new ones.
 */
#include "platform/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Tells apart the temporary files of one process, even across threads; the process id in the name
// separates processes.
std::atomic<unsigned> temporaryCounter{0};

// "save.cfg" gives ".", "/save.cfg" gives "/" and "a/save.cfg" gives "a".
std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

FileWriteResult Failure(const std::string& what, const std::string& path, int error) {
    return {false, what + " " + path + ": " + std::strerror(error)};
}

// Writes every byte, going on after short writes and interrupted calls.
bool WriteAll(int fd, ByteView data) {
    size_t done = 0;
    while (done < data.size) {
        const ssize_t n = ::write(fd, data.data + done, data.size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The rename is only durable once the directory entry is on disk. Some file
// systems refuse to sync a directory; that is not a failure of the write.
void SyncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileWriteResult SYS_ReplaceFile(const std::string& path, ByteView data) {
    if (path.empty()) return {false, "No file name given"};
    if (!data.data && data.size) return {false, "No data for " + path};
    const std::string temporary = path + ".tmp-" + std::to_string(::getpid()) + "-" +
                                  std::to_string(temporaryCounter.fetch_add(1));
    // O_EXCL makes a leftover file of the same name an error instead of overwriting it.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Failure("Can't create", temporary, errno);

    int error = 0;
    std::string step;
    if (!WriteAll(fd, data)) {
        error = errno;
        step = "Can't write";
    } else if (::fsync(fd) != 0) {
        error = errno;
        step = "Can't sync";
    }
    // The descriptor is closed even after a failure, but its error counts only when no earlier one
    // is recorded.
    if (::close(fd) != 0 && step.empty()) {
        error = errno;
        step = "Can't close";
    }
    if (step.empty() && std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
        step = "Can't replace";
    }
    if (!step.empty()) {
        std::remove(temporary.c_str());
        return Failure(step, step == "Can't replace" ? path : temporary, error);
    }
    SyncDirectory(DirectoryOf(path));
    return {true, {}};
}
