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

extern std::vector<std::string> dataDirCandidates;
extern std::string dataDir;            // "." until discovery chooses
extern std::string fileExtension;      // maps, page file, saved games, demos
extern std::string graphicsExtension;  // graphics archive
extern std::string audioExtension;     // audio archive

// The five data-set extensions in their search order.
inline constexpr const char* dataSetExtensions[5] = {"hm6", "cvd", "hm3", "hm1", "cvm"};

void ResolveConfigDir();
void CollectDataDirs();
// Both of the above, the search for a complete data set, and the choice of
// the variant with its settings. Ends the program when nothing is found.
void DiscoverDataFiles();

bool HasCompleteDataSet(const std::string& dir, const std::string& fileExt,
                        const std::string& baseExt);

// The first spelling of the last path component (as given, lower, upper,
// upper with lower extension, capitalised) that names an existing regular
// file.
std::optional<std::string> FindFileAnyCase(const std::string& path);

// dataDir + separator + name + ext, or the existing spelling of it.
std::string DataFilePath(const std::string& name, const std::string& ext);

// configDir (or ".") + separator + "tolvane.cfg".
std::string ConfigFilePath();

// Ends the program with "Can't open <path>!\n".
[[noreturn]] void FailOpen(const std::string& path);

// Joins parts with the separator.
std::string JoinPath(const std::string& dir, const std::string& name);

// Resets all path state to its defaults (for tests).
void ResetPathState();
