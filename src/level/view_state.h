// What the rest of the game world reads of the 3D view: the eye and its
// heading this frame, the tiles the rays passed, the aiming columns and the
// view-size setting. The view module (view3d) sets them.
#pragma once

#include <cstdint>

// Tiles a ray passed through this frame, indexed [x][y].
extern uint8_t seenTiles[64][64];

// The eye sits this far behind the player.
inline constexpr int32_t eyeOffset = 0x5700;

// This frame's eye (Fixed16) and the sine and cosine of its heading; the
// listener of positioned sounds.
extern int32_t eyeX, eyeY;
extern int32_t headingSin, headingCos;

extern int viewCentreColumn;  // viewColumns / 2 - 1
extern int aimSpread;         // viewColumns / 10

// The configured view size, 4..21: 21 whole screen without the status bar,
// 20 full width above the status bar, below that a smaller framed view. The
// settings file stores it (as viewSize).
extern int viewSizeStep;
// The next 3D frame is brought in with a dissolve (set when a level starts).
extern bool dissolveInPending;
