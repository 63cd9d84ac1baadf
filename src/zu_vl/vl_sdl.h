// The SDL objects behind the display: the window, the renderer, the surfaces
// and the drawing routines that take a surface. Only the presentation
// modules and the start-up include this; the game world draws through
// zu_vl/zu_vl.h.
#pragma once

#include <SDL.h>

#include "platform/window.h"
#include "zu_vl/zu_vl.h"

// mainWindow is in platform/window.h.
extern SDL_Renderer* mainRenderer;
extern SDL_Texture* screenTexture;
extern SDL_Surface* outputSurface;
extern SDL_Surface* frameBuffer;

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
