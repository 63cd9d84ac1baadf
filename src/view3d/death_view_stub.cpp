// Placeholders for the screen side of the boss death view (the flash
// palette's end, the pause, the border-colour curtain with its caption, the
// wait for a key, and the view frame), which the 3D view owns; until
// then the replay runs without them.
#include "enemies/enemies.h"

void DeathViewCurtain() {}
void DeathViewFrame() {}
