// The graphics, map and audio archives.
#pragma once

#include "zu_ca/ca_audio.h"
#include "zu_ca/ca_graphics.h"
#include "zu_ca/ca_maps.h"

#include <cstdint>

// Compressed chunks and planes of up to this size are read here, so that
// most loads allocate only their result. Shared by the graphics, map and
// audio readers.
inline constexpr int caScratchSize = 4096;
extern uint8_t caScratch[caScratchSize];

// Closes the three archive files and frees every loaded graphics chunk,
// pictureSizes and the loaded sound effects. Safe when nothing was opened.
void CA_Shutdown();
