// What the screens' files share among themselves.
#pragma once

#include <cstdint>
#include <string>

// A number in large digits ending at logical x = right, on the given row of
// 8-pixel units.
void DrawBigNumberRight(int right, int row, int32_t value);
// The breathing starts its count again from now.
void RestartBreathing();
// Breathes while a sound effect plays (bounded).
void BreatheWhileEffectPlays();

void FadeOutScreen();
void FadeInScreen();
// Fills the screen above the status bar with the tally's background.
void FillTallyBackground();
// Loads palette chunk c as a 256-colour palette into out; false (out left
// as the base palette) when the chunk is missing or short.
struct Colour;
bool LoadChunkPalette(int chunk, Colour* out);
