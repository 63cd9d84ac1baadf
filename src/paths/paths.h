// Where the settings, saved games and data files are, and how data files
// are named and found.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The platform's directory separator for joins; both '/' and '\\' are
// accepted when a path is split.
#ifdef _WIN32
inline constexpr char pathSeparator = '\\';
#else
inline constexpr char pathSeparator = '/';
#endif

inline constexpr int maxDataDirCandidates = 16;

// A configuration directory path must stay below this length.
inline constexpr size_t maxConfigDirLength = 256;

// Where the data files are and how they are named, for the session.
struct PathState {
    std::vector<std::string> dataDirCandidates;
    std::string dataDir = ".";      // "." until discovery chooses
    std::string fileExtension;      // maps, page file, saved games, demos
    std::string graphicsExtension;  // graphics archive
    std::string audioExtension;     // audio archive
    std::optional<std::string> configFilePath;  // built by ConfigFilePath on first use
};
extern PathState pathState;
inline constexpr auto& dataDirCandidates = pathState.dataDirCandidates;
inline constexpr auto& dataDir = pathState.dataDir;
inline constexpr auto& fileExtension = pathState.fileExtension;
inline constexpr auto& graphicsExtension = pathState.graphicsExtension;
inline constexpr auto& audioExtension = pathState.audioExtension;

// The five data-set extensions in their search order.
inline constexpr const char* dataSetExtensions[5] = {"hm6", "cvd", "hm3", "hm1", "cvm"};

// Fills launchOptions.configDir when the command line did not (the
// executable's directory when writable, else the per-user directory) and
// creates the directory when it is missing.
void ResolveConfigDir();
// "." and the executable's directory, unless the list already has entries.
void CollectDataDirs();
// The free data set an installed game carries ("../share/tolvane/freedata"
// from the executable's directory), or "" when there is none.
std::string InstalledFreeDataDir();
// Both of the above, the search for a complete data set, and the choice of
// the variant with its settings. Ends the program when nothing is found.
void DiscoverDataFiles();

bool HasCompleteDataSet(const std::string& dir, const std::string& fileExt,
                        const std::string& baseExt);

// The variant (index into gameVariants) of the data set with extension ext
// in dataDir, from the size of its graphics file, else from the length of
// its graphics header, else the first variant of that data set.
int IdentifyVariant(const std::string& ext);

// The first spelling of the last path component (as given, lower, upper,
// upper with lower extension, capitalised) that names an existing regular
// file.
std::optional<std::string> FindFileAnyCase(const std::string& path);

// dataDir + separator + name + ext, or the existing spelling of it.
std::string DataFilePath(const std::string& name, const std::string& ext);

// configDir (or ".") + separator + "tolvane.cfg", built on first use.
std::string ConfigFilePath();

// Ends the program with "Can't open <path>!\n".
[[noreturn]] void FailOpen(const std::string& path);

// Joins parts with the separator.
std::string JoinPath(const std::string& dir, const std::string& name);

// path without its trailing '/' and '\\', keeping at least one character.
std::string TrimTrailingSeparators(std::string path);

// Puts pathState back to its start values.
void ResetPathState();
