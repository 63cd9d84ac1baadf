// Placeholder until pictures and latches are built.
#include "zu_vh/zu_vh.h"

SDL_Surface* tileSurface = nullptr;

void VH_LoadLatches() {}
void VH_FreeLatches() {}
void VH_DrawPicture(int, int, int) {}
void VH_DrawPictureAt(int, int, int) {}
void VH_DrawLatched(int, int, int) {}
void VH_DrawLatchedAt(int, int, int) {}
void VH_DrawTile8(int, int, int) {}
