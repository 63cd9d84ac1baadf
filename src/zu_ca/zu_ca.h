// The graphics, map and audio archives.
#pragma once

#include "zu_ca/ca_audio.h"
#include "zu_ca/ca_graphics.h"
#include "zu_ca/ca_maps.h"

// Closes the three archive files and frees every loaded graphics chunk,
// pictureSizes and the loaded sound effects. Safe when nothing was opened.
void CA_Shutdown();
