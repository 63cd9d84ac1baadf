// The 3D view: ray caster, sprites, weapon and view frame.
#pragma once

#include <cstdint>

// Tiles a ray passed through this frame, indexed [x][y].
extern uint8_t seenTiles[64][64];

// Wall code -> page of its north/south and east/west faces.
extern uint16_t northSouthPages[64];
extern uint16_t eastWestPages[64];
void BuildWallPageTables();

void SetViewGeometry(unsigned width, unsigned height);
