// The SDL objects behind the display: the window, the renderer, the surfaces
// and the drawing routines that take a surface. Only the presentation
// modules and the start-up include this; the game world draws through
// zu_vl/zu_vl.h.
#pragma once

#include <SDL.h>

#include "platform/window.h"
#include "zu_vl/zu_vl.h"

// What VL_OpenDisplay creates in the window (mainWindow, in
// platform/window.h): the renderer, the streaming texture the output is
// uploaded into, the output surface in the window's format and the 8-bit
// frame buffer. Only VL_CloseDisplay releases them and puts the record back
// to its start values (all null); the resets of the other display records
// leave it as it is.
struct DisplayDevice {
    SDL_Renderer* mainRenderer = nullptr;
    SDL_Texture* screenTexture = nullptr;
    SDL_Surface* outputSurface = nullptr;
    SDL_Surface* frameBuffer = nullptr;
};
extern DisplayDevice displayDevice;

inline constexpr auto& mainRenderer = displayDevice.mainRenderer;
inline constexpr auto& screenTexture = displayDevice.screenTexture;
inline constexpr auto& outputSurface = displayDevice.outputSurface;
inline constexpr auto& frameBuffer = displayDevice.frameBuffer;

// The engine's colour as SDL's, and back.
inline SDL_Color VL_ToSdl(Colour c) { return SDL_Color{c.r, c.g, c.b, c.a}; }
inline Colour VL_FromSdl(SDL_Color c) { return Colour{c.r, c.g, c.b, c.a}; }
// Sets all 256 colours of an SDL palette from an engine palette.
int VL_SetSdlPalette(SDL_Palette* target, const Colour* palette);

bool VL_Dissolve(SDL_Surface* source, int x, int y, int width, int height, int frames,
                 bool abortable);
uint8_t* VL_BeginPixelAccess(SDL_Surface* surface);
void VL_EndPixelAccess(SDL_Surface* surface);
void VL_PlanarToSurface(ByteView picture, int width, int height, SDL_Surface* surface, int x,
                        int y);
void VL_DrawSurfaceScaled(SDL_Surface* surface, int sourceX, int sourceY, int width, int height,
                          int x, int y);

// Where the renderer is the library's software renderer, a shown frame is
// stretched to the output's size while it is converted, over the drawing
// threads, and the renderer only copies it; an accelerated renderer gets
// the texture at the frame's size and scales it itself. Both show the same
// picture. Tests turn the stretching off (false) to compare the two; true
// puts back the choice by renderer.
void VL_AllowCpuStretch(bool allowed);
// Whether the next present stretches on the processor.
bool VL_StretchesOnCpu();
