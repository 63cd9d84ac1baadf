// What the rest of the game world reads of the 3D view: the eye and its
// heading this frame, the tiles the rays passed, the aiming columns and the
// view-size setting. The view module (view3d) sets them and keeps them, with
// the rest of its state, in the records below; the world uses only the names
// given here.
#pragma once

#include <cstdint>

// Palette index of the play-screen border when the debug keys have not
// changed it.
inline constexpr int normalBorderColour = 127;

// The view settings the player (or the debug keys) choose.
struct ViewSettings {
    // The configured view size, 4..21: 21 whole screen without the status
    // bar, 20 full width above the status bar, below that a smaller framed
    // view. The settings file stores it (as viewSize).
    int viewSizeStep = 19;
    int borderColour = normalBorderColour;  // palette index of the play-screen border
    bool crosshairOn = false;
    bool fpsCounterOn = false;  // the debug frames-per-second counter
};
extern ViewSettings viewSettings;
// Puts viewSettings back to its start values.
void ResetViewSettings();

// The view's size and place on the display and its projection, set by
// SetViewGeometry.
struct ViewGeometry {
    int viewColumns = 0;       // multiple of 16
    int viewRows = 0;          // even
    int viewCentreColumn = 0;  // viewColumns / 2 - 1
    int aimSpread = 0;         // viewColumns / 10
    int viewLeft = 0;          // device position of the view's top-left pixel
    int viewTop = 0;
    int viewOffset = 0;  // viewTop rows and viewLeft bytes into the frame buffer
    int32_t projectionScale = 0;
    int32_t wallHeightFactor = 0;
};
extern ViewGeometry viewGeometry;
// Puts viewGeometry back to its start values (no view until the next
// SetViewGeometry).
void ResetViewGeometry();

// The eye of this frame, worked out by the frame set-up, and the tiles its
// rays passed.
struct ViewEye {
    // The eye (Fixed16) and the sine and cosine of its heading; the
    // listener of positioned sounds.
    int32_t eyeX = 0, eyeY = 0;
    int32_t headingSin = 0, headingCos = 0;
    int eyeTileX = 0, eyeTileY = 0;
    int standTileX = 0, standTileY = 0;  // the player's own tile
    int viewFineAngle = 0;               // facing in tenths of a degree
    // Tiles a ray passed through this frame, indexed [x][y].
    uint8_t seenTiles[64][64] = {};
};
extern ViewEye viewEye;
// Puts viewEye back to its start values. The record stays where it is, so
// the addresses the statics keep into seenTiles stay valid.
void ResetViewEye();

// What the presentation of the 3D frames carries from one frame to the next.
struct FramePresentation {
    // The next 3D frame is brought in with a dissolve (set when a level
    // starts).
    bool dissolveInPending = false;
    // The frames-per-second counter: frames and tics counted since the value
    // shown was last worked out.
    int32_t fpsFramesCounted = 0;
    int32_t fpsTicsCounted = 0;
    int32_t fpsShown = 0;
};
extern FramePresentation framePresentation;
// Puts framePresentation back to its start values.
void ResetFramePresentation();

// The eye sits this far behind the player.
inline constexpr int32_t eyeOffset = 0x5700;

inline constexpr auto& seenTiles = viewEye.seenTiles;
inline constexpr auto& eyeX = viewEye.eyeX;
inline constexpr auto& eyeY = viewEye.eyeY;
inline constexpr auto& headingSin = viewEye.headingSin;
inline constexpr auto& headingCos = viewEye.headingCos;

inline constexpr auto& viewCentreColumn = viewGeometry.viewCentreColumn;
inline constexpr auto& aimSpread = viewGeometry.aimSpread;

inline constexpr auto& viewSizeStep = viewSettings.viewSizeStep;
inline constexpr auto& dissolveInPending = framePresentation.dissolveInPending;
