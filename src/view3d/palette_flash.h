// The red and white palettes the damage and pick-up flashes show, stepped
// once a frame from the counters in level/frame_state.h.
#pragma once

#include <cstdint>

#include "level/frame_state.h"
#include "zu_vl/zu_vl.h"  // Palette

inline constexpr int redPaletteCount = 6;
inline constexpr int whitePaletteCount = 3;
// The flash palettes, and whether the palette shown is one of them.
struct PaletteFlash {
    uint8_t paletteShifted = 0;
    Palette redPalettes[redPaletteCount] = {};
    Palette whitePalettes[whitePaletteCount] = {};
};
extern PaletteFlash paletteFlash;
// Puts paletteShifted back to its start value; the flash palettes, built
// from the base palette at start-up, are kept.
void ResetPaletteFlash();
inline constexpr auto& paletteShifted = paletteFlash.paletteShifted;
inline constexpr auto& redPalettes = paletteFlash.redPalettes;
inline constexpr auto& whitePalettes = paletteFlash.whitePalettes;

// Builds the flash palettes from basePalette (once, at start-up).
void BuildFlashPalettes();
// One frame of the flashes: applies the red or white palette this frame's
// counters ask for (not presented; it shows with the frame), or the base
// palette once they have run out, and counts them down by frameTics.
void StepFlashPalettes();
// Puts the base palette back at once when a flash is showing.
void EndFlashPalette();
// The flash steps a counter asks for: 0 none, else the 1-based palette.
int RedFlashStep(int32_t damageTics);
int WhiteFlashStep(int32_t bonusTics);

