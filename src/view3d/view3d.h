// The 3D view: ray caster, sprites, weapon and view frame.
//
// The wall pass of a 3D frame is DrawWalls3D(): the frame set-up, the
// ceiling and floor, CastWalls and the last pending strip. The rest of the
// frame (sprites, weapon, presentation) draws on top of what it leaves.
#pragma once

#include <cstdint>

#include "level/view_state.h"

// (seenTiles, the eye and its heading, and the aiming columns are in
// level/view_state.h.)

// Wall code -> page of its north/south and east/west faces; empty until
// BuildWallPageTables fills them at start-up.
struct WallPageTables {
    uint16_t northSouthPages[64] = {};
    uint16_t eastWestPages[64] = {};
};
extern WallPageTables wallPageTables;
void BuildWallPageTables();
// Empties the tables, as before BuildWallPageTables.
void ResetWallPageTables();
inline constexpr auto& northSouthPages = wallPageTables.northSouthPages;
inline constexpr auto& eastWestPages = wallPageTables.eastWestPages;

// ---- view geometry (SetViewGeometry) ----

// Nothing nearer than nearDistance is drawn larger than a wall at that
// depth.
inline constexpr int32_t nearDistance = 0x5800;
inline constexpr uint8_t floorColour = 0x19;

// (viewGeometry is in level/view_state.h.)
inline constexpr auto& viewColumns = viewGeometry.viewColumns;
inline constexpr auto& viewRows = viewGeometry.viewRows;
inline constexpr auto& viewLeft = viewGeometry.viewLeft;
inline constexpr auto& viewTop = viewGeometry.viewTop;
inline constexpr auto& viewOffset = viewGeometry.viewOffset;
inline constexpr auto& projectionScale = viewGeometry.projectionScale;
inline constexpr auto& wallHeightFactor = viewGeometry.wallHeightFactor;

// Sets the view size (device pixels, rounded down to 16 columns and an even
// number of rows, and never larger than the frame buffer) and the per-column
// ray angles in columnAngles. Returns true.
bool SetViewGeometry(unsigned width, unsigned height);

// ---- per-frame values (frame set-up) ----

// What the frame set-up leaves for drawing the frame.
struct ViewFrame {
    uint8_t* viewPixels = nullptr;  // frame-buffer address of the view's top-left pixel
    int viewPitch = 0;              // bytes from one row of the view to the next
    int32_t smallestWallHeight = 0;
};
extern ViewFrame viewFrame;
// Puts viewFrame back to its start values.
void ResetViewFrame();

inline constexpr auto& viewPixels = viewFrame.viewPixels;
inline constexpr auto& viewPitch = viewFrame.viewPitch;
inline constexpr auto& smallestWallHeight = viewFrame.smallestWallHeight;
// (The eye is in viewEye, level/view_state.h.)
inline constexpr auto& eyeTileX = viewEye.eyeTileX;
inline constexpr auto& eyeTileY = viewEye.eyeTileY;
inline constexpr auto& standTileX = viewEye.standTileX;
inline constexpr auto& standTileY = viewEye.standTileY;
inline constexpr auto& viewFineAngle = viewEye.viewFineAngle;

// Palette index of the ceiling on the level being played.
uint8_t CeilingColour();

// The first steps of a 3D frame: clears seenTiles (marking the player's
// tile), takes pixel access to the frame buffer, works out the eye, the
// heading and the grid-line distances, fills the ceiling and the floor and
// resets the column state. False when the frame buffer gives no pixel
// access (or the view does not fit it): the frame is skipped and nothing
// is held. On true the caller releases the pixel access with
// VL_UnlockFrame() once the frame is drawn.
bool SetupFrame3D();

// Draws the walls of one 3D frame: SetupFrame3D, CastWalls and the final
// EmitColumn. Same result and same pixel-access contract as SetupFrame3D.
bool DrawWalls3D();
// The frame set-up and the casting of DrawWalls3D without drawing anything:
// the seen tiles, the column heights and the strips are known, the view is
// still to be drawn.
bool CastWalls3D();

// ---- the caster ----

// (The caster's column state is in view3d/raycast_internal.h.)

// Casts every view column after the frame set-up, drawing each strip as the
// next one is found and leaving the last one pending.
void CastWalls();
// Draws the pending strip.
void EmitColumn();
// Height in 1/8 device pixels of a wall hit at (hitX, hitY); lowers
// smallestWallHeight.
int32_t WallHeightAt(int32_t hitX, int32_t hitY);
