// Placeholders: the behaviour of these routines is not written yet, so each
// does nothing. A routine's stub is removed here when its real body is added
// in the player or enemy modules.
#include "actors/routines.h"

