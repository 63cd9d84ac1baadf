// Placeholder for the debug-key commands, which belong with the screens: no
// key does anything yet.
#include "playloop/playloop.h"

bool RunDebugKey() { return false; }
