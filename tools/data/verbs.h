// The verbs of tolvane-data. Each takes the arguments after its name and
// returns the program's exit status.
#pragma once

#include <string>
#include <vector>

namespace data {

using Args = std::vector<std::string>;

int InfoVerb(const Args& args);
int CheckVerb(const Args& args);
int ExportVerb(const Args& args);
int BuildVerb(const Args& args);
// Songs and sounds rendered offline through the engine's sequencer and chip.
int RenderSongVerb(const Args& args);
int RenderSoundVerb(const Args& args);

// One problem check found: the file, the chunk (or page, map, sound) and
// what is wrong with it.
struct Problem {
    std::string file;
    std::string item;
    std::string what;
};
// Every problem of the data set in dir; a set that cannot be found or
// opened is one problem.
std::vector<Problem> CheckDataSet(const std::string& dir);

}  // namespace data
