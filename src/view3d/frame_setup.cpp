// The first steps of every 3D frame: what the rays need to know about the
// eye, and the ceiling and floor behind the walls.
#include <array>
#include <cstring>

#include "actors/actors.h"
#include "level/level_state.h"
#include "platform/trig.h"
#include "variants/variants.h"
#include "view3d/raycast_internal.h"
#include "view3d/view3d.h"
#include "zu_vl/zu_vl.h"

ViewEye viewEye;
ViewFrame viewFrame;

void ResetViewEye() { viewEye = ViewEye{}; }
void ResetViewFrame() { viewFrame = ViewFrame{}; }

namespace {

// Ceiling colour of each level of the first game, a row per episode.
constexpr std::array<uint8_t, 60> firstGameCeilings = {
    0x1D, 0x1D, 0x1D, 0x1D, 0x1D, 0x1D, 0x1D, 0x1D, 0x1D, 0xBF,  // episode 1
    0x4E, 0x4E, 0x4E, 0x1D, 0x8D, 0x4E, 0x1D, 0x2D, 0x1D, 0x8D,  // episode 2
    0x1D, 0x1D, 0x1D, 0x1D, 0x1D, 0x2D, 0xDD, 0x1D, 0x1D, 0x98,  // episode 3
    0x1D, 0x9D, 0x2D, 0xDD, 0xDD, 0x9D, 0x2D, 0x4D, 0x1D, 0xDD,  // episode 4
    0x7D, 0x1D, 0x2D, 0x2D, 0xDD, 0xD7, 0x1D, 0x1D, 0x1D, 0x2D,  // episode 5
    0x1D, 0x1D, 0x1D, 0x1D, 0xDD, 0xDD, 0x7D, 0xDD, 0xDD, 0xDD,  // episode 6
};

// The second game's levels 1..21.
constexpr std::array<uint8_t, 21> secondGameCeilings = {
    0x6F, 0x4F, 0x1D, 0xDE, 0xDF, 0x2E, 0x7F, 0x9E, 0xAE, 0x7F, 0x1D,
    0xDE, 0xDF, 0xDE, 0xDF, 0xDE, 0xE1, 0xDC, 0x2E, 0x1D, 0xDC,
};

// The commonest ceiling, for a level outside the tables.
constexpr uint8_t defaultCeiling = 0x1D;

void FillCeilingAndFloor() {
    const uint8_t ceiling = CeilingColour();
    const size_t width = static_cast<size_t>(viewColumns);
    uint8_t* row = viewPixels;
    for (int y = 0; y < viewRows; ++y, row += viewPitch)
        std::memset(row, y < viewRows / 2 ? ceiling : floorColour, width);
}

// Rounded 16.16 product with a 64-bit intermediate.
int32_t RoundedProduct(int32_t a, int32_t b) {
    return static_cast<int32_t>((int64_t{a} * b + 0x8000) >> 16);
}

}  // namespace

uint8_t CeilingColour() {
    const int index = gameProgress.episode * 10 + gameProgress.levelIndex;
    if (CurrentVariant().isSecondGame) {
        if (index < 0 || index >= static_cast<int>(secondGameCeilings.size()))
            return defaultCeiling;
        return secondGameCeilings[static_cast<size_t>(index)];
    }
    if (index < 0 || index >= static_cast<int>(firstGameCeilings.size())) return defaultCeiling;
    return firstGameCeilings[static_cast<size_t>(index)];
}

namespace {

// The frame set-up; the ceiling and floor are filled only with `fill`.
bool PrepareFrame(bool fill) {
    std::memset(seenTiles, 0, sizeof seenTiles);
    const ActorObj& player = *playerActor;
    if (player.cellX < 64 && player.cellY < 64) seenTiles[player.cellX][player.cellY] = 1;

    // The view must lie inside the frame buffer and every column needs its
    // angle and height slot; a display opened after the last view change
    // could break either.
    if (!VL_HasFrame() || viewLeft + viewColumns > VL_FrameSize().width ||
        viewTop + viewRows > VL_FrameSize().height ||
        columnAngles.size() < static_cast<size_t>(viewColumns) ||
        columnHeights.size() < static_cast<size_t>(viewColumns))
        return false;
    uint8_t* pixels = VL_LockFrame();
    if (!pixels) return false;
    viewPitch = frameBufferPitch;
    viewPixels = pixels + static_cast<ptrdiff_t>(viewTop) * viewPitch + viewLeft;

    int facing = player.facing % 360;
    if (facing < 0) facing += 360;
    viewFineAngle = facing * 10;
    headingSin = trigSine[facing];
    headingCos = trigSine[facing + 90];

    eyeX = player.posX - RoundedProduct(headingCos, eyeOffset);
    eyeY = player.posY + RoundedProduct(headingSin, eyeOffset);
    eyeTileX = eyeX >> 16;
    eyeTileY = eyeY >> 16;
    standTileX = player.posX >> 16;
    standTileY = player.posY >> 16;

    if (fill) FillCeilingAndFloor();

    distanceEast = 0x10000 - (eyeX & 0xFFFF);
    distanceWest = eyeX & 0xFFFF;
    distanceSouth = 0x10000 - (eyeY & 0xFFFF);
    distanceNorth = eyeY & 0xFFFF;
    smallestWallHeight = viewRows;
    lastFaceKind = -1;
    // A door continues only the strip of the same door in this frame.
    lastTileCode = -1;
    return true;
}

}  // namespace

bool SetupFrame3D() { return PrepareFrame(true); }

// The ceiling and floor are drawn with the strips, band by band.
bool DrawWalls3D() {
    if (!CastWalls3D()) return false;
    DrawWallBands(CeilingColour());
    return true;
}

bool CastWalls3D() {
    if (!PrepareFrame(false)) return false;
    CastAndResolveWalls();
    return true;
}
