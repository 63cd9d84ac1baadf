/*
 * Locates a data set on disk and points the engine's readers at it. FindDataSet fills a DataSet,
 * OpenArchives copies its fields into the engine's globals and loads the archives, and ListFiles
 * looks the same names up again for their sizes. The fault trap has to be in place before the
 * loaders run, since it turns their fatal exit into a DataFault that a caller can catch.
 */
#include "data/data_set.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fcntl.h>

#include "options/options.h"
#include "paths/paths.h"
#include "platform/fatal.h"
#include "sound/sound.h"
#include "variants/variants.h"
#include "zu_ca/zu_ca.h"
#include "zu_pm/zu_pm.h"

namespace data {
namespace {

// Leaves by exception, which is how it keeps its promise not to return; the throw unwinds through
// the engine's reader to the nearest catch.
[[noreturn]] void ThrowFault(int, const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // Trailing breaks are already gone, so only inner ones become spaces: "a\nb\n" ends as "a b".
    for (char& c : text)
        if (c == '\n') c = ' ';
    throw DataFault{text};
}

const char* const setFiles[] = {"vswap.", "maphead.", "gamemaps.", "maptemp.", "vgahead.",
                                "vgadict.", "vgagraph.", "audiohed.", "audiot."};

// These four take fileExt and the rest baseExt, so a mission set pairs gamemaps.cv2 with
// vgagraph.cvd.
bool UsesFileExt(const std::string& name) {
    return name == "vswap." || name == "maphead." || name == "gamemaps." || name == "maptemp.";
}

}  // namespace

void InstallFaultTrap() { SetFatalTrap(ThrowFault); }

void Quietly(void (*f)(const void*), const void* context) {
    // Text still buffered belongs to the real output and must leave before the descriptor is
    // redirected.
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (saved >= 0 && null >= 0) dup2(null, STDOUT_FILENO);
    if (null >= 0) close(null);
    // A destructor does the restoring, so output also comes back when f throws. It flushes first,
    // while the descriptor still leads to the null device.
    struct Restore {
        int saved;
        ~Restore() {
            std::fflush(stdout);
            if (saved >= 0) {
                dup2(saved, STDOUT_FILENO);
                close(saved);
            }
        }
    } restore{saved};
    f(context);
}

bool FindDataSet(const std::string& dir, DataSet* out, std::string* error) {
    struct stat st {};
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *error = dir + ": no such directory";
        return false;
    }
    const std::string trimmed = TrimTrailingSeparators(dir);
    for (const char* e : dataSetExtensions) {
        std::vector<std::string> fileExts{e};
        // The plain extension is tried first, so cvd wins over a mission's maps in the same
        // directory.
        if (std::string(e) == "cvd") fileExts = {"cvd", "cv1", "cv2", "cv3"};
        for (const std::string& fileExt : fileExts) {
            if (!HasCompleteDataSet(trimmed, fileExt, e)) continue;
            out->dir = trimmed;
            out->baseExt = e;
            out->fileExt = fileExt;
            dataDir = trimmed;
            out->variant = out->baseExt == "hm3" ? 1 : IdentifyVariant(e);
            return true;
        }
    }
    *error = dir + ": no complete data set (page file, maps, graphics and audio of one edition)";
    return false;
}

void OpenArchives(const DataSet& set) {
    CloseArchives();
    dataDir = set.dir;
    fileExtension = set.fileExt;
    graphicsExtension = set.baseExt;
    audioExtension = set.baseExt;
    SetCurrentVariant(set.variant);
    Quietly([](const void* s) {
        const DataSet& ds = *static_cast<const DataSet*>(s);
        ApplyVariantSettings(ds.baseExt, ds.fileExt);
    }, &set);
    InstallFaultTrap();
    try {
        PM_LoadPageFile();
        SD_BuildDigiList();
        CA_OpenMaps();
        CA_OpenGraphics();
        CA_OpenAudio();
    } catch (const DataFault&) {
        // Archives opened before the failing one are closed again, so the caller gets either all
        // of them or a DataFault.
        CloseArchives();
        throw;
    }
}

void CloseArchives() {
    CA_Shutdown();
    PM_ReleasePageFile();
}

std::vector<FileEntry> ListFiles(const DataSet& set) {
    std::vector<FileEntry> files;
    for (const char* name : setFiles) {
        const std::string ext = UsesFileExt(name) ? set.fileExt : set.baseExt;
        const auto found = FindFileAnyCase(JoinPath(set.dir, std::string(name) + ext));
        if (!found) continue;
        struct stat st {};
        if (stat(found->c_str(), &st) != 0) continue;
        const size_t cut = found->find_last_of("/\\");
        files.push_back({cut == std::string::npos ? *found : found->substr(cut + 1),
                         static_cast<long long>(st.st_size)});
    }
    return files;
}

}  // namespace data
