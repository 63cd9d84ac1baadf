// The window, the 8-bit frame buffer, the palette, fades, the dissolve and
// the drawing primitives.
//
// Everything is drawn as palette indexes into frameBuffer; showing a frame
// converts it through livePalette into outputSurface and hands that to the
// renderer. Every primitive clips to the surface it writes: coordinates
// outside it are simply not drawn.
//
// This header is the display as the rest of the engine sees it, with the
// engine's own colour and frame types; the SDL objects behind it are in
// zu_vl/vl_sdl.h, for the presentation modules and the start-up only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/bytes.h"

// One palette entry, 8 bits per component (alpha is carried along and is
// 255 in every palette the program builds).
struct Colour {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};
using Palette = Colour[256];

// The size of the frame buffer in device pixels.
struct FrameSize {
    int width = 0, height = 0;
};

extern int outputBits;
extern int frameBufferPitch;
extern unsigned pixelScale;
extern Palette basePalette;
extern Palette livePalette;
extern bool paletteFadedOut;
extern std::vector<int16_t> columnAngles;
extern std::vector<int32_t> columnHeights;
extern int dissolveRowBits;
extern uint32_t dissolveMask;

// The height the picture is shown at: displayHeight, or 6/5 of it with
// aspect correction. The window's minimum size and the renderer's logical
// size are displayWidth x presentedHeight.
extern unsigned presentedHeight;

// The standard palette of the first or the second game (256 entries).
const Colour* VL_StandardPalette(bool secondGame);

// Integer scale of the 320x200 logical screen for a display size.
unsigned VL_ScaleFor(unsigned width, unsigned height);

// Opens the window and everything drawn into it, sized from launchOptions.
// Failures of the library print their message and exit with status 1.
void VL_OpenDisplay();
// Releases what VL_OpenDisplay created (the program itself never needs to;
// tests do, to open displays of several sizes in one process).
void VL_CloseDisplay();
void VL_ApplyPalette(const Colour* palette, bool present);
// Expands up to count 6-bit RGB triples, as many as the source holds
// whole; returns the number of colours written.
int VL_ExpandPalette6(ByteView source, Colour* destination, int count);
void VL_FadeToColor(int first, int last, int red, int green, int blue, int steps);
void VL_FadeToPalette(int first, int last, const Colour* target, int steps);
void VL_ShowFrame();
void VL_Present();
// Called after every present, with outputSurface holding what was shown;
// tests and frame-capturing tools watch the screen through it. nullptr
// removes it.
using PresentHook = void (*)();
void VL_SetPresentHook(PresentHook hook);
void VL_SetupDissolve();

// Whether the frame buffer exists (it does once the display is open), and
// its size ({0, 0} before).
bool VL_HasFrame();
FrameSize VL_FrameSize();
// Direct access to the frame buffer's rows (frameBufferPitch bytes apart):
// lock, write, unlock. nullptr without a frame buffer.
uint8_t* VL_LockFrame();
void VL_UnlockFrame();
// Dissolves the rectangle of the frame buffer onto the screen (see
// VL_Dissolve).
bool VL_DissolveFrame(int x, int y, int width, int height, int frames, bool abortable);
uint8_t VL_ReadPixel(int x, int y);
void VL_FillRect(int x, int y, int width, int height, int colour);
void VL_FillRectScaled(int x, int y, int width, int height, int colour);
void VL_HorizLine(int x, int y, int length, int colour);
void VL_VertLine(int x, int y, int length, int colour);
void VL_HorizLineScaled(int x1, int x2, int y, int colour);
void VL_VertLineScaled(int y1, int y2, int x, int colour);

// Pictures in the four-plane layout: pixel (x, y) of a w x h picture is
// byte (x % 4) * (w / 4 * h) + y * (w / 4) + x / 4. A picture must hold
// VL_PlanarBytes(w, h) bytes (w * h when w is a multiple of 4); the
// operations below draw nothing from a view that holds fewer.
void VL_MungePic(uint8_t* picture, unsigned width, unsigned height);
uint64_t VL_PlanarBytes(int width, int height);
bool VL_PlanarFits(ByteView picture, int width, int height);
void VL_DrawPlanar(ByteView picture, int width, int height, int x, int y);
void VL_DrawPlanarPart(ByteView picture, int fullWidth, int fullHeight, int sourceX, int sourceY,
                       int x, int y, int partWidth, int partHeight);
