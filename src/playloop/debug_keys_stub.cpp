// Placeholder for the debug-key commands: no key does anything yet.
#include "playloop/playloop.h"

bool RunDebugKey() { return false; }
