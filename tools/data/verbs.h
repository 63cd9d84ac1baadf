// The verbs of tolvane-data. Each takes the arguments after its name and
// returns the exit status; each lives in its own file.
#pragma once

#include <string>
#include <vector>

using VerbArgs = std::vector<std::string>;

int RenderSongVerb(const VerbArgs& args);
int RenderSoundVerb(const VerbArgs& args);

// Prints "tolvane-data: message" on standard error; returns the status.
int ReportFailure(const std::string& message, int status = 1);
