// The latched pictures as SDL surfaces, for the presentation modules.
#pragma once

#include <SDL.h>

#include <vector>

#include "zu_vh/zu_vh.h"

// The latches: surfaces the latch loader owns until VH_FreeLatches, which
// frees them and puts the record back to its start (no latches).
struct LatchSurfaces {
    // 64 x 72 pixels: tile t is the 8 x 8 square at ((t % 8) * 8, (t / 8) * 8).
    SDL_Surface* tileSurface = nullptr;
    // Slot 0 is tileSurface, slot 1 is empty, slot 2 + (L - latchFirst)
    // holds logical picture L; slots of pictures the edition lacks are
    // empty.
    std::vector<SDL_Surface*> pictureSurfaces;
};
extern LatchSurfaces latchSurfaces;
inline constexpr auto& tileSurface = latchSurfaces.tileSurface;
inline constexpr auto& pictureSurfaces = latchSurfaces.pictureSurfaces;

// The latch of logical picture L, or nullptr when there is none.
SDL_Surface* VH_LatchOf(int logical);
