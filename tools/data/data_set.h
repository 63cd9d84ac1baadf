// Opening a data set for the data tool: finding which edition a directory
// holds, opening its archives through the engine's own readers, and turning
// the engine's fatal errors into exceptions so that one bad chunk is one
// reported problem, not the end of the tool.
#pragma once

#include <string>
#include <vector>

namespace data {

struct DataSet {
    std::string dir;
    std::string baseExt;  // hm6, cvd, hm3, hm1 or cvm
    std::string fileExt;  // the maps' and page file's extension (cv1..cv3 for a mission)
    int variant = 0;      // index into gameVariants
};

// A fatal error of the engine's readers, caught instead of ending the tool.
struct DataFault {
    std::string message;
};

// Finds the first complete data set in dir, in the engine's order (a
// mission's maps count when the second game's files are there). Returns
// false with a message when there is none.
bool FindDataSet(const std::string& dir, DataSet* out, std::string* error);

// Chooses the set's edition and opens the page file and the map, graphics
// and audio archives. Throws DataFault when one of them cannot be opened.
void OpenArchives(const DataSet& set);
// Closes what OpenArchives opened; safe after a failed open.
void CloseArchives();

// Runs f with the engine's fatal exit turned into a DataFault. Returns true
// when f ran through; otherwise message holds the engine's message.
template <typename F>
bool Guarded(F&& f, std::string* message);

// The files of the set that exist, as (name as found, size in bytes).
struct FileEntry {
    std::string name;
    long long size;
};
std::vector<FileEntry> ListFiles(const DataSet& set);

// Runs f with standard output sent to nowhere (the engine's readers print
// notes that are no part of the tool's own output).
void Quietly(void (*f)(const void*), const void* context);

void InstallFaultTrap();

// Guarded, for a tool that goes on after a fault: the engine closes its
// archives on its way to a fatal exit, so they are opened again for what
// follows (which throws DataFault when even that fails).
template <typename F>
bool GuardedReopen(const DataSet& set, F&& f, std::string* message);

template <typename F>
bool Guarded(F&& f, std::string* message) {
    InstallFaultTrap();
    try {
        f();
        return true;
    } catch (const DataFault& fault) {
        if (message) *message = fault.message;
        return false;
    }
}

template <typename F>
bool GuardedReopen(const DataSet& set, F&& f, std::string* message) {
    if (Guarded(f, message)) return true;
    OpenArchives(set);
    return false;
}

}  // namespace data
