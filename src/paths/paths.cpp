// Placeholder until data-file discovery is built.
#include "paths/paths.h"

#include "startup/startup.h"

std::vector<std::string> dataDirCandidates;
std::string dataDir = ".";
std::string fileExtension;
std::string graphicsExtension;
std::string audioExtension;

void ResolveConfigDir() {}
void CollectDataDirs() {}
void DiscoverDataFiles() {}
bool HasCompleteDataSet(const std::string&, const std::string&, const std::string&) {
    return false;
}
std::optional<std::string> FindFileAnyCase(const std::string&) { return std::nullopt; }
std::string DataFilePath(const std::string& name, const std::string& ext) {
    return dataDir + pathSeparator + name + ext;
}
std::string ConfigFilePath() { return "./tolvane.cfg"; }
void FailOpen(const std::string& path) { ShutdownAndExit("Can't open %s!\n", path.c_str()); }
std::string JoinPath(const std::string& dir, const std::string& name) {
    return dir + pathSeparator + name;
}
void ResetPathState() {}
