/*
 * Holds the campaign, play and grid records, and answers which floor area a tile belongs to and
 * whether that area joins the player's.
 */
#include "level/level_state.h"

#include "level/object_codes.h"

CampaignProgress campaignProgress;
PlayFlags playFlags;
LevelGrids levelGrids;

void ResetCampaignProgress() { campaignProgress = CampaignProgress{}; }
void ResetPlayFlags() { playFlags = PlayFlags{}; }
void ResetLevelGrids() { levelGrids = LevelGrids{}; }

uint16_t Level_AmbushAreaCode(int x, int y) {
    static constexpr int stepX[4] = {-1, 0, 0, 1};
    static constexpr int stepY[4] = {0, 1, -1, 0};
    for (int i = 0; i < 4; ++i) {
        const int nx = x + stepX[i], ny = y + stepY[i];
        if (nx < 0 || nx >= mapSide || ny < 0 || ny >= mapSide) continue;
        const uint16_t code = mapPlanes[0][ny * mapSide + nx];
        if (code >= firstAreaCode) return code;
    }
    return ambushCode;
}

uint8_t FloorAreaAt(int x, int y) {
    if (!mapPlanes[0] || !TileInGrid(x, y)) return 0xFF;
    // Code 110 gives area 3; code 106 gives -1, which the byte stores as 255, so AreaIsValid
    // rejects it.
    return static_cast<uint8_t>((mapPlanes[0][y * mapSide + x] & 0xFF) - areaFloorCodeBase);
}

// The range check comes first, so 0xFF never indexes playerAreas.
bool AreaIsLive(int area) { return AreaIsValid(area) && playerAreas[area]; }
