// The configuration directory, the search for the data files and their
// case-insensitive lookup, and the choice of the edition from the files
// found.
#include "paths/paths.h"

#include <SDL.h>
#include <sys/stat.h>
#include <sys/types.h>
#ifdef _WIN32
#include <direct.h>
#endif

#include <cstdio>
#include <filesystem>
#include <new>

#include "options/options.h"
#include "platform/fatal.h"
#include "variants/variants.h"

// Settles at start-up where the settings and the game data live, then answers path questions from
// the result. DiscoverDataFiles drives it: it fixes launchOptions.configDir, fills
// dataDirCandidates, tests pairs of data-set extension and directory with HasCompleteDataSet, and
// stores the winner in pathState. IdentifyVariant and DataFilePath read dataDir from there, so
// they depend on that store having happened. When no data set is found, control leaves through
// ShutdownAndExit, not through a return value.
PathState pathState;

namespace {

constexpr auto& configFilePath = pathState.configFilePath;

// Start-up notes are flushed at once, so that they are visible even when
// the program is stopped before it ends normally.
void Note(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

std::string ExecutableDir() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    // SDL owns the buffer until SDL_free, so the text is copied first. It ends with a separator,
    // which callers trim where a doubled one matters.
    std::string dir = base;
    SDL_free(base);
    return dir;
}

std::optional<std::string> PerUserDir() {
    // SDL creates this directory itself when it can, so a path from here normally exists already
    // when ResolveConfigDir tests it.
    char* pref = SDL_GetPrefPath("", "tolvane");
    if (!pref) return std::nullopt;
    std::string dir = pref;
    SDL_free(pref);
    return dir;
}

// The executable's directory when a file can be created in it.
std::optional<std::string> WritableExecutableDir() {
    std::string dir = ExecutableDir();
    if (dir.empty()) return std::nullopt;
    // Write access is tested by really creating a file. The name must differ from tolvane.cfg,
    // because "wb" would empty an existing file and the remove below would delete it.
    const std::string probe = JoinPath(dir, "tolvane.cfg.tmp");
    FILE* f = std::fopen(probe.c_str(), "wb");
    if (!f) return std::nullopt;
    std::fclose(f);
    std::remove(probe.c_str());
    return dir;
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

long long FileSize(const std::string& path) {
    struct stat st;
    // -1 matches no fingerprint size, and as a header size it divides down to 0 offsets in
    // IdentifyVariant.
    if (stat(path.c_str(), &st) != 0) return -1;
    return static_cast<long long>(st.st_size);
}

bool MakeDirectory(const std::string& path) {
#ifdef _WIN32
    // Creation also fails when the name already exists, so ResolveConfigDir asks IsDirectory
    // first.
    return _mkdir(path.c_str()) == 0;
#else
    return mkdir(path.c_str(), 0777) == 0;
#endif
}

// Only ASCII letters change case: file names in other scripts are left as
// they are whatever the C library's locale says.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Lowered(std::string s) {
    for (char& c : s) c = AsciiLower(c);
    return s;
}

std::string Uppered(std::string s) {
    for (char& c : s) c = AsciiUpper(c);
    return s;
}

// The order of adding is the order of searching. Duplicates are found by exact text only, so "."
// and the full path of the same directory can both be listed.
void AddCandidate(const std::string& dir) {
    if (dir.empty()) return;
    if (dataDirCandidates.size() >= static_cast<size_t>(maxDataDirCandidates)) return;
    for (const std::string& known : dataDirCandidates)
        if (known == dir) return;
    dataDirCandidates.push_back(dir);
}

// The stem brings its own dot: "vswap." and "hm6" make "vswap.hm6".
bool HasDataFile(const std::string& dir, const char* stem, const std::string& ext) {
    return FindFileAnyCase(JoinPath(dir, stem + ext)).has_value();
}

[[noreturn]] void ReportMissingData() {
    std::string locations;
    for (const std::string& dir : dataDirCandidates) locations += "\n  " + dir;
    locations += "\n";
    if (launchOptions.gameExtension)
        ShutdownAndExit("No complete data files found for \"%s\".\nSearched locations:%s",
                        launchOptions.gameExtension->c_str(), locations.c_str());
    ShutdownAndExit(
        "No complete Harrowmark 3-D or Cindervault data files found.\nSearched locations:%s",
        locations.c_str());
}

// Graphics-file sizes that tell the editions of one data set apart.
struct Fingerprint {
    const char* extension;
    long long graphicsSize;
    int variant;
};

// The variant is an index into gameVariants, so reordering that table means changing these numbers
// too. Both extension and size must match: an hm6 graphics file of 302374 bytes gives variant 2.
constexpr Fingerprint fingerprints[] = {
    {"hm6", 275774, 0}, {"hm6", 276096, 0}, {"hm6", 334506, 1},
    {"hm6", 302374, 2}, {"hm1", 326568, 3},
};

}  // namespace

// The separator is added even after an empty dir, which would turn "tolvane.cfg" into
// "/tolvane.cfg"; ConfigFilePath therefore passes "." instead.
std::string JoinPath(const std::string& dir, const std::string& name) {
    return dir + pathSeparator + name;
}

std::string TrimTrailingSeparators(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

void ResolveConfigDir() {
    std::string& dir = launchOptions.configDir;
    // A given empty directory is the current one: nothing to look for or
    // create.
    if (dir.empty() && launchOptions.configDirGiven) return;
    if (dir.empty()) {
        std::optional<std::string> chosen = WritableExecutableDir();
        if (!chosen) chosen = PerUserDir();
        if (!chosen) {
            // configDir stays empty here, and ConfigFilePath later reads that as ".".
            Note("The config directory is not known, using the current directory.\n");
            return;
        }
        std::string trimmed = TrimTrailingSeparators(*chosen);
        // The longest path accepted here has 255 characters.
        if (trimmed.size() >= maxConfigDirLength)
            ShutdownAndExit("The path of the config directory \"%s\" is too long.",
                            trimmed.c_str());
        dir = trimmed;
    }
    // Only the last level is created; a missing parent is the user's to fix.
    // A plain file of that name fails the creation too.
    if (!IsDirectory(dir) && !MakeDirectory(dir))
        ShutdownAndExit("The configuration directory \"%s\" could not be created.", dir.c_str());
}

std::string InstalledFreeDataDir() {
#ifdef TOLVANE_FREEDATA_RELDIR
    const std::string base = TrimTrailingSeparators(ExecutableDir());
    if (base.empty()) return "";
    // The ".." is resolved in the text alone, without asking the disk: "/usr/bin/../share/x"
    // becomes "/usr/share/x".
    const std::string dir =
        std::filesystem::path(JoinPath(base, TOLVANE_FREEDATA_RELDIR)).lexically_normal().string();
    if (IsDirectory(dir)) return TrimTrailingSeparators(dir);
#endif
    return "";
}

void CollectDataDirs() {
    // A list filled beforehand replaces both default places instead of adding to them.
    if (!dataDirCandidates.empty()) return;
    AddCandidate(".");
    AddCandidate(ExecutableDir());
}

// Maps and the page file follow fileExt, graphics and audio follow baseExt. A mission can thus
// have "cv1" maps beside "cvd" graphics. Either gamemaps or maptemp will do for the maps.
bool HasCompleteDataSet(const std::string& dir, const std::string& fileExt,
                        const std::string& baseExt) {
    if (!HasDataFile(dir, "gamemaps.", fileExt) && !HasDataFile(dir, "maptemp.", fileExt))
        return false;
    if (!HasDataFile(dir, "vswap.", fileExt) || !HasDataFile(dir, "maphead.", fileExt))
        return false;
    for (const char* stem : {"vgahead.", "vgagraph.", "vgadict.", "audiohed.", "audiot."})
        if (!HasDataFile(dir, stem, baseExt)) return false;
    return true;
}

int IdentifyVariant(const std::string& ext) {
    const long long graphicsSize = FileSize(DataFilePath("vgagraph.", ext));
    const long long headerSize = FileSize(DataFilePath("vgahead.", ext));
    for (const Fingerprint& f : fingerprints)
        if (ext == f.extension && graphicsSize == f.graphicsSize) return f.variant;

    // The header is counted as three bytes an entry, with one entry more than there are chunks.
    // For a variant of 149 chunks that is 150 entries or 450 bytes; a shareware one is expected to
    // have five fewer, 145.
    const long long offsets = headerSize / 3;
    int first = -1;
    for (int i = 0; i < variantCount; ++i) {
        const GameVariant& v = gameVariants[i];
        if (ext != v.dataExtension) continue;
        if (first < 0) first = i;
        const long long expected = v.graphicsChunkCount + 1 - (v.isShareware ? 5 : 0);
        if (offsets == expected) return i;
    }
    // With no matching count the first variant of this extension is taken, or index 0 when no
    // variant has the extension.
    return first < 0 ? 0 : first;
}

void DiscoverDataFiles() {
    try {
        ResolveConfigDir();
        CollectDataDirs();
        const LaunchOptions& o = launchOptions;
        const std::string* chosenDir = nullptr;
        std::string baseExt, fileExt;
        for (const char* e : dataSetExtensions) {
            if (o.gameExtension && *o.gameExtension != e) continue;
            fileExt = e;
            if (o.missionNumber > 0) {
                if (fileExt != "cvd") continue;
                // Only the two low bits of the mission number count: 1 gives "cv1", and so does 5.
                fileExt = "cv" + std::to_string(o.missionNumber & 3);
            }
            // Extensions are the outer loop, so an hm6 set in the last directory wins over a cvd
            // set in the first.
            for (const std::string& d : dataDirCandidates) {
                if (HasCompleteDataSet(d, fileExt, e)) {
                    // This points into dataDirCandidates, which must not grow or shrink until
                    // dataDir has been copied from it.
                    chosenDir = &d;
                    break;
                }
            }
            if (chosenDir) {
                baseExt = e;
                break;
            }
        }
        // An installed copy of the game carries the free data set beside it;
        // it is played only when no data set of the player's own is found
        // (of the game asked for, when one is).
        static std::string installedFreeData;
        // Missions are left out because this search uses one extension for all files, while a
        // mission needs its own for the maps.
        if (!chosenDir && o.missionNumber <= 0) {
            installedFreeData = InstalledFreeDataDir();
            for (const char* e : dataSetExtensions) {
                if (o.gameExtension && *o.gameExtension != e) continue;
                if (!installedFreeData.empty() && HasCompleteDataSet(installedFreeData, e, e)) {
                    chosenDir = &installedFreeData;
                    fileExt = baseExt = e;
                    break;
                }
            }
        }
        if (!chosenDir) ReportMissingData();

        // These must be set before IdentifyVariant runs, since it finds its files through dataDir.
        dataDir = *chosenDir;
        fileExtension = fileExt;
        graphicsExtension = baseExt;
        audioExtension = baseExt;
        Note("Data dir: " + dataDir + " (" + baseExt + ")\n");

        // An hm3 set is variant 1 without a look at its file sizes.
        SetCurrentVariant(baseExt == "hm3" ? 1 : IdentifyVariant(baseExt));
        ApplyVariantSettings(baseExt, fileExtension);
        std::fflush(stdout);
    } catch (const std::bad_alloc&) {
        ShutdownAndExit("Out of memory");
    }
}

std::optional<std::string> FindFileAnyCase(const std::string& path) {
    // Only the last component is respelled; the directory part must already have the right case.
    const size_t cut = path.find_last_of("/\\");
    const size_t start = cut == std::string::npos ? 0 : cut + 1;
    const std::string dir = path.substr(0, start);
    const std::string name = path.substr(start);

    std::vector<std::string> spellings{name, Lowered(name), Uppered(name)};
    const size_t dot = name.find_last_of('.');
    // For "vgagraph.hm6" this adds "VGAGRAPH.hm6". A name whose only dot comes first has no
    // extension to treat separately.
    if (dot != std::string::npos && dot > 0)
        spellings.push_back(Uppered(name.substr(0, dot)) + Lowered(name.substr(dot)));
    if (name.size() > 1)
        spellings.push_back(std::string(1, AsciiUpper(name[0])) + Lowered(name.substr(1)));

    // The first hit wins, so the spelling as given is preferred. Other mixtures, such as
    // "VgaGraph.hm6" when asked for "vgagraph.hm6", are not found.
    for (const std::string& spelling : spellings) {
        std::string candidate = dir + spelling;
        if (IsRegularFile(candidate)) return candidate;
    }
    return std::nullopt;
}

std::string DataFilePath(const std::string& name, const std::string& ext) {
    std::string path = JoinPath(dataDir, name + ext);
    if (std::optional<std::string> found = FindFileAnyCase(path)) return *found;
    // The plain path is returned for a missing file, so the caller still has a name to try or
    // report.
    return path;
}

std::string ConfigFilePath() {
    // The path is kept after the first call, so configDir must be settled before then; later
    // changes show only after ResetPathState.
    if (!configFilePath) {
        const std::string& dir = launchOptions.configDir;
        configFilePath = JoinPath(dir.empty() ? std::string(".") : dir, "tolvane.cfg");
    }
    return *configFilePath;
}

void FailOpen(const std::string& path) { ShutdownAndExit("Can't open %s!\n", path.c_str()); }

// Assigning in place keeps the aliases such as dataDir valid. The candidate list and the kept
// config path are dropped, but launchOptions is not touched.
void ResetPathState() { pathState = PathState{}; }
