// The window, the 8-bit frame buffer, the palette, fades, the dissolve and
// the drawing primitives.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

using Palette = SDL_Color[256];

extern SDL_Window* mainWindow;
extern SDL_Renderer* mainRenderer;
extern SDL_Texture* screenTexture;
extern SDL_Surface* outputSurface;
extern int outputBits;
extern SDL_Surface* frameBuffer;
extern int frameBufferPitch;
extern unsigned pixelScale;
extern Palette basePalette;
extern Palette livePalette;
extern bool paletteFadedOut;
extern std::vector<int16_t> columnAngles;
extern std::vector<int32_t> columnHeights;
extern int dissolveRowBits;
extern uint32_t dissolveMask;

void VL_OpenDisplay();
void VL_CloseDisplay();
void VL_ApplyPalette(const SDL_Color* palette, bool present);
void VL_ExpandPalette6(const uint8_t* source, SDL_Color* destination, int count);
void VL_FadeToColor(int first, int last, int red, int green, int blue, int steps);
void VL_FadeToPalette(int first, int last, const SDL_Color* target, int steps);
void VL_ShowFrame();
void VL_Present();
void VL_SetupDissolve();
bool VL_Dissolve(SDL_Surface* source, int x, int y, int width, int height, int frames,
                 bool abortable);
uint8_t* VL_BeginPixelAccess(SDL_Surface* surface);
void VL_EndPixelAccess(SDL_Surface* surface);
uint8_t VL_ReadPixel(int x, int y);
void VL_FillRect(int x, int y, int width, int height, int colour);
void VL_FillRectScaled(int x, int y, int width, int height, int colour);
void VL_HorizLine(int x, int y, int length, int colour);
void VL_VertLine(int x, int y, int length, int colour);
void VL_HorizLineScaled(int x1, int x2, int y, int colour);
void VL_VertLineScaled(int y1, int y2, int x, int colour);

// Pictures in the four-plane layout.
void VL_MungePic(uint8_t* picture, unsigned width, unsigned height);
void VL_PlanarToSurface(const uint8_t* picture, int width, int height, SDL_Surface* surface,
                        int x, int y);
void VL_DrawPlanar(const uint8_t* picture, int width, int height, int x, int y);
void VL_DrawPlanarPart(const uint8_t* picture, int fullWidth, int fullHeight, int sourceX,
                       int sourceY, int x, int y, int partWidth, int partHeight);
void VL_DrawSurfaceScaled(SDL_Surface* surface, int sourceX, int sourceY, int width, int height,
                          int x, int y);
