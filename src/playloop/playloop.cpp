#include "playloop/playloop.h"

// The play loop does not exist yet.
void BuildFlashPalettes() {}
