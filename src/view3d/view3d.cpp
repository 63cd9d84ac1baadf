#include "view3d/view3d.h"

WallPageTables wallPageTables;

void ResetWallPageTables() { wallPageTables = WallPageTables{}; }

void BuildWallPageTables() {
    northSouthPages[0] = 0;
    eastWestPages[0] = 0;
    for (int code = 1; code < 64; ++code) {
        northSouthPages[code] = static_cast<uint16_t>(2 * code - 2);
        eastWestPages[code] = static_cast<uint16_t>(2 * code - 1);
    }
}
