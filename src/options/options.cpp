// Placeholder until the option parser is built.
#include "options/options.h"

LaunchOptions launchOptions;

void ParseCommandLine(int, char**) {}
std::string UsageText(int) { return {}; }
