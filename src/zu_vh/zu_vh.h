// Pictures from the graphics archive, 8x8 tiles and latched pictures.
//
// The latches are pictures converted once at start-up into plain 8-bit
// surfaces (row order), so that the status bar and the window frames are
// copied without plane arithmetic.
#pragma once

#include <SDL.h>

#include <vector>

// 64 x 72 pixels: tile t is the 8 x 8 square at ((t % 8) * 8, (t / 8) * 8).
extern SDL_Surface* tileSurface;
inline constexpr int tileCount = 72;

// Slot 0 is tileSurface, slot 1 is empty, slot 2 + (L - latchFirst) holds
// logical picture L; slots of pictures the edition lacks are empty.
extern std::vector<SDL_Surface*> pictureSurfaces;

void VH_LoadLatches();
void VH_FreeLatches();
// The latch of logical picture L, or nullptr when there is none.
SDL_Surface* VH_LatchOf(int logical);
void VH_DrawPicture(int x, int y, int logical);
void VH_DrawPictureAt(int x, int y, int logical);
void VH_DrawLatched(int x8, int y, int logical);
void VH_DrawLatchedAt(int x8, int y, int logical);
void VH_DrawTile8(int x, int y, int tile);
