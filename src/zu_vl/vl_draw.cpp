// Pixel access, fills and lines in the frame buffer.
#include <cstring>

#include "zu_vl/vl_internal.h"
#include "zu_vl/vl_sdl.h"

// Fills and lines all end in FillClipped, which cuts a 64-bit rectangle to the frame buffer and
// writes it row by row between VL_BeginPixelAccess and VL_EndPixelAccess. That pair locks only
// surfaces SDL says need it. A non-null result must be matched by one end call on the same
// surface; after nullptr none is due.
uint8_t* VL_BeginPixelAccess(SDL_Surface* surface) {
    if (!surface) return nullptr;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return nullptr;
    return static_cast<uint8_t*>(surface->pixels);
}

void VL_EndPixelAccess(SDL_Surface* surface) {
    if (surface && SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

uint8_t VL_ReadPixel(int x, int y) {
    // Outside positions read as 0, which a caller cannot tell from a pixel of colour 0.
    if (!frameBuffer || x < 0 || y < 0 || x >= frameBuffer->w || y >= frameBuffer->h) return 0;
    uint8_t* pixels = VL_BeginPixelAccess(frameBuffer);
    if (!pixels) return 0;
    const uint8_t value = pixels[static_cast<size_t>(y) * frameBufferPitch + x];
    VL_EndPixelAccess(frameBuffer);
    return value;
}

namespace {

// Fills a rectangle given in 64 bits, clipped to the frame buffer.
void FillClipped(int64_t x, int64_t y, int64_t w, int64_t h, int colour) {
    if (!frameBuffer) return;
    ClipBox box = VL_Clip(x, y, w, h, frameBuffer->w, frameBuffer->h);
    if (box.empty()) return;
    uint8_t* pixels = VL_BeginPixelAccess(frameBuffer);
    if (!pixels) return;
    uint8_t* row = pixels + static_cast<size_t>(box.y) * frameBufferPitch + box.x;
    // Rows advance by the pitch, which may exceed the width. Only the low 8 bits of colour are
    // stored: 261 fills with 5.
    for (int i = 0; i < box.h; ++i, row += frameBufferPitch)
        std::memset(row, static_cast<uint8_t>(colour), static_cast<size_t>(box.w));
    VL_EndPixelAccess(frameBuffer);
}

// Widened before multiplying, so a large coordinate cannot overflow int.
int64_t Scaled(int v) { return int64_t{v} * pixelScale; }

}  // namespace

void VL_FillRect(int x, int y, int width, int height, int colour) {
    FillClipped(x, y, width, height, colour);
}

void VL_FillRectScaled(int x, int y, int width, int height, int colour) {
    FillClipped(Scaled(x), Scaled(y), Scaled(width), Scaled(height), colour);
}

void VL_HorizLine(int x, int y, int length, int colour) { FillClipped(x, y, length, 1, colour); }

void VL_VertLine(int x, int y, int length, int colour) { FillClipped(x, y, 1, length, colour); }

void VL_HorizLineScaled(int x1, int x2, int y, int colour) {
    // Both ends are drawn: x1 = 10, x2 = 12 gives 3, at pixelScale 2 a 6 x 2 bar starting at
    // device column 20.
    const int64_t length = int64_t{x2} - x1 + 1;
    if (pixelScale == 1)
        FillClipped(x1, y, length, 1, colour);
    else
        FillClipped(Scaled(x1), Scaled(y), length * pixelScale, pixelScale, colour);
}

void VL_VertLineScaled(int y1, int y2, int x, int colour) {
    const int64_t length = int64_t{y2} - y1 + 1;
    if (pixelScale == 1)
        FillClipped(x, y1, 1, length, colour);
    else
        FillClipped(Scaled(x), Scaled(y1), pixelScale, length * pixelScale, colour);
}
