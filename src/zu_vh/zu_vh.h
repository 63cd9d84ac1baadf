// Pictures from the graphics archive, 8x8 tiles and latched pictures.
//
// The latches are pictures converted once at start-up into plain 8-bit
// surfaces (row order), so that the status bar and the window frames are
// copied without plane arithmetic.
//
// The latch surfaces themselves are in zu_vh/vh_latches.h.
#pragma once

inline constexpr int tileCount = 72;

// Expands a 320 x 200 four-plane picture from the graphics archive straight
// into the frame buffer; nothing when the edition or the archive lacks it.
void CA_DrawFullScreenPicture(int logical);

void VH_LoadLatches();
void VH_FreeLatches();
// Copies the whole latch of logical picture L, each pixel a pixelScale
// block, with its top left at device pixel (x, y). False when there is no
// such latch.
bool VH_DrawLatchScaled(int logical, int x, int y);
void VH_DrawPicture(int x, int y, int logical);
void VH_DrawPictureAt(int x, int y, int logical);
void VH_DrawLatched(int x8, int y, int logical);
void VH_DrawLatchedAt(int x8, int y, int logical);
void VH_DrawTile8(int x, int y, int tile);
