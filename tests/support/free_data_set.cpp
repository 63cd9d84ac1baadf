/*
 * Hands out the directory of a generated data set, looking first in a map kept by this process,
 * then for a finished directory on disk, and running the generator only when both miss. A lock
 * file per layout lets one process generate at a time, and the generator's time stamp in the
 * directory name gives a rebuilt generator a fresh set. Failures are thrown as exceptions.
 */
#include "support/free_data_set.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <stdexcept>

#include "freedata/assemble.h"
#include "freedata/layouts.h"
#include "support/test_support.h"

namespace test {

namespace {

// Holds an exclusive lock on a file for as long as it lives.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (fd_ < 0) throw std::runtime_error("cannot open the lock " + path.string());
        // A signal can interrupt the wait, which is no failure, so only other errors give up.
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(fd_);
                throw std::runtime_error("cannot lock " + path.string());
            }
        }
    }
    // Closing the descriptor also drops the lock.
    ~FileLock() { ::close(fd_); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_;
};

}  // namespace

std::string SharedFreeDataSet(const std::string& layout) {
    namespace fs = std::filesystem;
    static std::map<std::string, std::string> made;
    if (auto it = made.find(layout); it != made.end()) return it->second;
    const auto info = FindLayout(layout);
    if (!info) throw std::runtime_error("no layout " + layout);
    // The generator is linked into the tests too; its program's time stamp
    // tells one build of it from the next.
    const auto stamp = static_cast<unsigned long long>(
        fs::last_write_time(ToolBinary("freedata")).time_since_epoch().count());
    const fs::path cache = fs::path(TOLVANE_TOOLS_DIR) / "test-cache";
    const fs::path dir = cache / (layout + "-" + std::to_string(stamp));
    fs::create_directories(cache);
    {
        FileLock lock(cache / (layout + ".lock"));
        // Checked under the lock, so a process that waited finds the set its predecessor finished
        // and skips the work.
        if (!fs::exists(dir / "done")) {
            const fs::path scratch = dir.string() + ".part" + std::to_string(::getpid());
            std::error_code ec;
            fs::remove_all(scratch, ec);
            fs::create_directories(scratch);
            const std::string error = WriteDataSet(*info, scratch.string());
            if (!error.empty()) throw std::runtime_error(error);
            WriteFile(scratch / "done", std::string("done\n"));
            // Clears any directory without its "done" file, since a rename onto a non-empty
            // directory fails. Renaming last means dir appears only when complete; an interrupted
            // run leaves just its own .part directory.
            fs::remove_all(dir, ec);
            fs::rename(scratch, dir);
        }
    }
    return made.emplace(layout, dir.string()).first->second;
}

}  // namespace test
