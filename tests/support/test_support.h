// Shared helpers for the tests: fatal errors as exceptions, temporary
// directories, files and running the real program as a subprocess.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace test {

// Thrown in place of the process exit while a FatalTrapGuard is alive.
struct FatalError : std::runtime_error {
    int status;
    FatalError(int s, const std::string& message) : std::runtime_error(message), status(s) {}
};

class FatalTrapGuard {
public:
    FatalTrapGuard();
    ~FatalTrapGuard();
    FatalTrapGuard(const FatalTrapGuard&) = delete;
    FatalTrapGuard& operator=(const FatalTrapGuard&) = delete;
};

// The message of the fatal error that fn raises, or "<none>" when it returns.
template <typename Fn>
std::string FatalMessageOf(Fn&& fn) {
    FatalTrapGuard guard;
    try {
        fn();
    } catch (const FatalError& e) {
        return e.what();
    }
    return "<none>";
}

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Makes `dir` the working directory while it lives; the one before comes
// back when it goes away.
class InDirectory {
public:
    explicit InDirectory(const std::filesystem::path& dir) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~InDirectory() { std::filesystem::current_path(previous_); }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
void WriteFile(const std::filesystem::path& path, const std::string& text);
std::vector<uint8_t> ReadFile(const std::filesystem::path& path);

struct ProcessResult {
    int status = -1;  // exit status, or 128 + signal
    std::string out;
    std::string err;
};

// Runs program with args (argv[0] is program unless argv0 is given) in
// directory cwd, with extra environment variables, and waits for it.
// SDL's dummy drivers are set unless env overrides them.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& cwd = "",
                         const std::map<std::string, std::string>& env = {},
                         const std::string& argv0 = "", int timeoutSeconds = 60);

// Paths of the built programs.
std::string TolvaneBinary();
std::string ToolBinary(const std::string& name);  // "freedata" -> tolvane-freedata
std::string SourceDir();

}  // namespace test
