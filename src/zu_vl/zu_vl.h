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

// How the picture is laid out on the output: the output's bits per pixel,
// the integer scale of the 320x200 logical screen, the height the picture
// is shown at (displayHeight, or 6/5 of it with aspect correction; the
// window's minimum size and the renderer's logical size are displayWidth x
// presentedHeight) and the distance in bytes between the frame buffer's
// rows. VL_OpenDisplay sets them from the launch options and the window.
struct DisplaySettings {
    int outputBits = 32;
    unsigned pixelScale = 2;
    unsigned presentedHeight = 400;
    int frameBufferPitch = 0;
};
extern DisplaySettings displaySettings;
// Puts displaySettings back to its start values, which the next
// VL_OpenDisplay replaces. While a frame buffer is open, frameBufferPitch
// stays that of the frame buffer, so rows are never addressed with a pitch
// the buffer does not have.
void VL_ResetDisplaySettings();

inline constexpr auto& outputBits = displaySettings.outputBits;
inline constexpr auto& pixelScale = displaySettings.pixelScale;
inline constexpr auto& presentedHeight = displaySettings.presentedHeight;
inline constexpr auto& frameBufferPitch = displaySettings.frameBufferPitch;

// The palettes: the game's base palette, the one in force (livePalette,
// what a shown frame is converted through), whether the last fade went to a
// flat colour, a fade's start and step palettes, and the output-format
// value of each index under livePalette (outputColours, see
// vl_internal.h).
struct PaletteState {
    Palette basePalette;
    Palette livePalette;
    bool paletteFadedOut = false;
    Palette fadeStart;
    Palette fadeStep;
    uint32_t outputColours[256] = {};
};
extern PaletteState paletteState;
// Puts paletteState back to its start values (every colour black). While
// the display is open, the frame buffer's own palette and outputColours
// follow the reset livePalette.
void VL_ResetPalettes();

inline constexpr auto& basePalette = paletteState.basePalette;
inline constexpr auto& livePalette = paletteState.livePalette;
inline constexpr auto& paletteFadedOut = paletteState.paletteFadedOut;

// One entry per device column of the frame buffer, for the ray caster: the
// ray angle and the wall height of the column. Empty while no display is
// open; VL_OpenDisplay sizes them to the display's width.
struct ColumnTables {
    std::vector<int16_t> columnAngles;
    std::vector<int32_t> columnHeights;
};
extern ColumnTables columnTables;
// Puts columnTables back to their start values: empty, or all zero at the
// frame buffer's width while one is open (the ray caster indexes them by
// column without a size check).
void VL_ResetColumnTables();

inline constexpr auto& columnAngles = columnTables.columnAngles;
inline constexpr auto& columnHeights = columnTables.columnHeights;

// The dissolve's sequence: a position is (column << dissolveRowBits) | row,
// columnBits and dissolveRowBits wide, stepped by a shift with feedback
// dissolveMask. VL_SetupDissolve sets them from the display size.
struct DissolveState {
    int columnBits = 0;
    int dissolveRowBits = 0;
    uint32_t dissolveMask = 0;
};
extern DissolveState dissolveState;
// Puts dissolveState back to its start values; until VL_SetupDissolve runs
// again, a dissolve shows its picture at once.
void VL_ResetDissolve();

inline constexpr auto& dissolveRowBits = dissolveState.dissolveRowBits;
inline constexpr auto& dissolveMask = dissolveState.dissolveMask;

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
