// Placeholder until the display is built: nothing is shown.
#include "zu_vl/zu_vl.h"

SDL_Window* mainWindow = nullptr;
SDL_Renderer* mainRenderer = nullptr;
SDL_Texture* screenTexture = nullptr;
SDL_Surface* outputSurface = nullptr;
int outputBits = 32;
SDL_Surface* frameBuffer = nullptr;
int frameBufferPitch = 0;
unsigned pixelScale = 2;
Palette basePalette;
Palette livePalette;
bool paletteFadedOut = false;
std::vector<int16_t> columnAngles;
std::vector<int32_t> columnHeights;
int dissolveRowBits = 0;
uint32_t dissolveMask = 0;

void VL_OpenDisplay() {}
void VL_CloseDisplay() {}
void VL_ApplyPalette(const SDL_Color*, bool) {}
void VL_ExpandPalette6(const uint8_t*, SDL_Color*, int) {}
void VL_FadeToColor(int, int, int, int, int, int) {}
void VL_FadeToPalette(int, int, const SDL_Color*, int) {}
void VL_ShowFrame() {}
void VL_Present() {}
void VL_SetupDissolve() {}
bool VL_Dissolve(SDL_Surface*, int, int, int, int, int, bool) { return false; }
uint8_t* VL_BeginPixelAccess(SDL_Surface*) { return nullptr; }
void VL_EndPixelAccess(SDL_Surface*) {}
uint8_t VL_ReadPixel(int, int) { return 0; }
void VL_FillRect(int, int, int, int, int) {}
void VL_FillRectScaled(int, int, int, int, int) {}
void VL_HorizLine(int, int, int, int) {}
void VL_VertLine(int, int, int, int) {}
void VL_HorizLineScaled(int, int, int, int) {}
void VL_VertLineScaled(int, int, int, int) {}
void VL_MungePic(uint8_t*, unsigned, unsigned) {}
void VL_PlanarToSurface(const uint8_t*, int, int, SDL_Surface*, int, int) {}
void VL_DrawPlanar(const uint8_t*, int, int, int, int) {}
void VL_DrawPlanarPart(const uint8_t*, int, int, int, int, int, int, int, int) {}
void VL_DrawSurfaceScaled(SDL_Surface*, int, int, int, int, int, int) {}
