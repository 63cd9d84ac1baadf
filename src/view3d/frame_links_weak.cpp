// Stand-in for the player's pick-up routine (see frame_links.h). It is a
// weak definition: the player's own definition replaces it at link time.
#include "view3d/frame_links.h"

// Nothing is collected.
[[gnu::weak]] void CollectItem(StaticObj*) {}
