/*
 * Defines the seen-tile grid and the wall page tables: code 3 gets pages 4 and 5, code 0 page 0.
 */
#include "view3d/view3d.h"

uint8_t seenTiles[64][64];
uint16_t northSouthPages[64];
uint16_t eastWestPages[64];

void BuildWallPageTables() {
    northSouthPages[0] = 0;
    eastWestPages[0] = 0;
    for (int code = 1; code < 64; ++code) {
        northSouthPages[code] = static_cast<uint16_t>(2 * code - 2);
        eastWestPages[code] = static_cast<uint16_t>(2 * code - 1);
    }
}
