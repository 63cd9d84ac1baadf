// Full-screen pictures (title, credits) expanded from the archive straight
// into the frame buffer, each pixel a pixelScale block.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "zu_ca/ca_graphics.h"
#include "zu_vh/zu_vh.h"
#include "zu_vl/vl_sdl.h"

namespace {

// Writes a four-plane 320 x 200 picture into the frame buffer, every pixel
// a pixelScale x pixelScale block, clipped to the surface.
void DrawPlanesToFrameBuffer(const uint8_t* planes) {
    SDL_Surface* surface = frameBuffer;
    if (!surface || pixelScale == 0 || surface->format->BytesPerPixel != 1) return;
    bool locked = SDL_MUSTLOCK(surface);
    if (locked && SDL_LockSurface(surface) != 0) return;

    const size_t scale = pixelScale;
    const size_t rowBytes = 320 * scale;
    const size_t width = std::min(rowBytes, static_cast<size_t>(std::max(surface->w, 0)));
    const size_t height = static_cast<size_t>(std::max(surface->h, 0));
    const size_t pitch = static_cast<size_t>(surface->pitch);
    uint8_t* pixels = static_cast<uint8_t*>(surface->pixels);
    std::vector<uint8_t> row(rowBytes);
    for (size_t y = 0; y < 200 && y * scale < height; ++y) {
        for (size_t x = 0; x < 320; ++x) {
            uint8_t colour = planes[(x >> 2) + (x & 3) * 16000 + y * 80];
            std::memset(row.data() + x * scale, colour, scale);
        }
        for (size_t r = 0; r < scale && y * scale + r < height; ++r)
            std::memcpy(pixels + (y * scale + r) * pitch, row.data(), width);
    }
    if (locked) SDL_UnlockSurface(surface);
}

}  // namespace

void CA_DrawFullScreenPicture(int logical) {
    // A picture claiming less than a screen leaves the rest colour 0.
    std::vector<uint8_t> planes(fullScreenBytes, 0);
    if (CA_ExpandFullScreenPicture(logical, planes.data())) DrawPlanesToFrameBuffer(planes.data());
}
