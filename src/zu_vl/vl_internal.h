// Helpers shared by the display's source files; not for other modules.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "zu_vl/zu_vl.h"

// The output-format value of each palette index under livePalette; valid
// for the 4-byte output formats, rebuilt whenever the palette is applied.
inline constexpr auto& outputColours = paletteState.outputColours;

// Rebuilds outputColours from livePalette for outputSurface's format.
void VL_RebuildOutputColours();

// Converts the rectangle (x, y, w, h) of an 8-bit surface through
// livePalette into outputSurface at the same position, clipped to both.
void VL_ConvertToOutput(SDL_Surface* source, int x, int y, int w, int h);

// A rectangle clipped to a surface of limitW x limitH; empty when nothing
// of it lies inside. Coordinates are taken in 64 bits so that scaled or
// huge values cannot overflow.
struct ClipBox {
    int x, y, w, h;
    bool empty() const { return w <= 0 || h <= 0; }
};
ClipBox VL_Clip(int64_t x, int64_t y, int64_t w, int64_t h, int limitW, int limitH);

// Copies livePalette's colours into the frame buffer's own palette, so that
// anything that reads the surface (screenshots) sees the colours in force.
void VL_SyncFramePalette();

// Releases the output-sized texture and the stretch tables that presenting
// on a software renderer keeps (vl_present.cpp).
void VL_ReleasePresentTarget();
