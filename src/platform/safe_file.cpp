#include "platform/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

// Tells apart the temporary files of one process, even across threads; the process id in the name
// separates processes.
std::atomic<unsigned> temporaryCounter{0};

// Links followed before a chain counts as a loop.
constexpr int maxLinks = 40;
// Names tried when a temporary name is somehow taken already.
constexpr int temporaryAttempts = 8;
constexpr char temporaryMark[] = ".tmp-";

// "save.cfg" gives ".", "/save.cfg" gives "/" and "a/save.cfg" gives "a".
std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What a file that is not a regular one is, for messages.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a directory";
    if (S_ISFIFO(mode)) return "is a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
    if (S_ISSOCK(mode)) return "is a socket";
    return "is not a regular file";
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

// A part of the temporary name that no other process, in this run or any
// other, picks: a process id alone comes round again (every run in a fresh
// sandbox may be process 2).
std::string UniquePart() {
    static const unsigned long long runTag = [] {
        std::random_device device;
        return (static_cast<unsigned long long>(device()) << 32) ^ device();
    }();
    char text[64];
    std::snprintf(text, sizeof text, "%ld-%016llx-%u", static_cast<long>(::getpid()), runTag,
                  temporaryCounter.fetch_add(1));
    return text;
}

// Creates a fresh temporary file beside target and holds a lock on it for
// as long as the write goes on, so that no other writer takes it for a
// leftover. -1 with errno set when none could be made.
int CreateTemporary(const std::string& target, std::string& name) {
    for (int attempt = 0; attempt < temporaryAttempts; ++attempt) {
        name = target + temporaryMark + UniquePart();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX | LOCK_NB);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// Removes the temporary files that writes of target killed part way left
// in its directory. A temporary file whose writer is still at work is
// locked by it and stays.
void RemoveLeftovers(const std::string& target) {
    const std::string dir = DirectoryOf(target);
    const std::string prefix = NameOf(target) + temporaryMark;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (const dirent* entry = ::readdir(d)) {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0) continue;
        const std::string path = dir + "/" + entry->d_name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(d);
}

}  // namespace

std::string SYS_ReplacementTarget(const std::string& path) {
    std::string at = path;
    for (int i = 0; i < maxLinks; ++i) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        std::vector<char> link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(at.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<size_t>(n) >= link.size()) return at;
        const std::string leadsTo(link.data(), static_cast<size_t>(n));
        at = !leadsTo.empty() && leadsTo[0] == '/' ? leadsTo : DirectoryOf(at) + "/" + leadsTo;
    }
    return at;
}

FileWriteResult SYS_ReplaceFile(const std::string& path, ByteView data) {
    if (path.empty()) return {false, "No file name given"};
    if (!data.data && data.size) return {false, "No data for " + path};
    const std::string target = SYS_ReplacementTarget(path);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return {false, "Can't replace " + path + ": it " + KindOf(st.st_mode)};

    std::string temporary;
    const int fd = CreateTemporary(target, temporary);
    if (fd < 0) return Failure("Can't create", temporary, errno);

    int error = 0;
    std::string step;
    if (!WriteAll(fd, data)) {
        error = errno;
        step = "Can't write";
    } else if (::fsync(fd) != 0) {
        error = errno;
        step = "Can't sync";
    } else if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        // Renamed while still open, so that the lock covers the whole write.
        error = errno;
        step = "Can't replace";
    }
    // The data was synced before the rename: a late close error loses
    // nothing.
    ::close(fd);
    if (!step.empty()) {
        std::remove(temporary.c_str());
        return Failure(step, step == "Can't replace" ? path : temporary, error);
    }
    SyncDirectory(DirectoryOf(target));
    RemoveLeftovers(target);
    return {true, {}};
}

FileReadResult SYS_ReadFile(const std::string& path, size_t limit) {
    FileReadResult result;
    // Not blocking: opening a named pipe would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int openError = errno;
        struct stat st {};
        if (openError == ENOENT) {
            result.missing = true;
            result.error = "not found";
        } else if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            result.error = KindOf(st.st_mode);
        } else {
            result.error = std::strerror(openError);
        }
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.error = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        result.error = KindOf(st.st_mode);
    } else {
        uint8_t chunk[4096];
        result.ok = true;
        while (result.bytes.size() < limit) {
            const size_t want = std::min(sizeof chunk, limit - result.bytes.size());
            const ssize_t n = ::read(fd, chunk, want);
            if (n < 0) {
                if (errno == EINTR) continue;
                result.ok = false;
                result.error = std::strerror(errno);
                break;
            }
            if (n == 0) break;
            result.bytes.insert(result.bytes.end(), chunk, chunk + n);
        }
    }
    ::close(fd);
    if (!result.ok) result.bytes.clear();
    return result;
}
