// Pictures from the graphics archive, 8x8 tiles and latched pictures.
#pragma once

#include <SDL.h>

extern SDL_Surface* tileSurface;

void VH_LoadLatches();
void VH_FreeLatches();
void VH_DrawPicture(int x, int y, int logical);
void VH_DrawPictureAt(int x, int y, int logical);
void VH_DrawLatched(int x8, int y, int logical);
void VH_DrawLatchedAt(int x8, int y, int logical);
void VH_DrawTile8(int x, int y, int tile);
