// Four-plane pictures: reordering row-ordered pictures into planes, copying
// planes into surfaces, and drawing pictures and surfaces at pixelScale.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/fatal.h"
#include "zu_vl/vl_internal.h"
#include "zu_vl/vl_sdl.h"

namespace {

// Byte of pixel (column, row) in a four-plane picture of w x h.
inline size_t PlanarIndex(int column, int row, int w, int h) {
    return static_cast<size_t>(column >> 2) +
           static_cast<size_t>(w >> 2) *
               (static_cast<size_t>(h) * static_cast<size_t>(column & 3) + static_cast<size_t>(row));
}

// Draws a pw x ph block of source pixels into the frame buffer, each as a
// pixelScale square, top-left at device (x, y). fetch(j, i) gives the index
// of source pixel (j, i). Everything outside the frame buffer is skipped.
template <typename Fetch>
void DrawBlocks(const Fetch& fetch, int pw, int ph, int64_t x, int64_t y) {
    const int64_t s = pixelScale;
    if (!frameBuffer || s <= 0 || pw <= 0 || ph <= 0) return;
    const int64_t W = frameBuffer->w, H = frameBuffer->h;
    // The source columns and rows whose blocks touch the frame buffer.
    const int64_t j0 = x < 0 ? -x / s : 0, i0 = y < 0 ? -y / s : 0;
    const int64_t j1 = std::min<int64_t>(pw, W - x <= 0 ? 0 : (W - x + s - 1) / s);
    const int64_t i1 = std::min<int64_t>(ph, H - y <= 0 ? 0 : (H - y + s - 1) / s);
    if (j0 >= j1 || i0 >= i1) return;
    uint8_t* pixels = VL_BeginPixelAccess(frameBuffer);
    if (!pixels) return;
    const int64_t pitch = frameBufferPitch;
    const int64_t spanLeft = std::max<int64_t>(x + j0 * s, 0);
    const int64_t spanRight = std::min<int64_t>(x + j1 * s, W);
    for (int64_t i = i0; i < i1; ++i) {
        const int64_t top = std::max<int64_t>(y + i * s, 0);
        const int64_t bottom = std::min<int64_t>(y + (i + 1) * s, H);
        uint8_t* row = pixels + top * pitch;
        if (s == 1) {
            for (int64_t j = j0; j < j1; ++j)
                row[x + j] = fetch(static_cast<int>(j), static_cast<int>(i));
        } else {
            for (int64_t j = j0; j < j1; ++j) {
                const uint8_t value = fetch(static_cast<int>(j), static_cast<int>(i));
                const int64_t left = std::max<int64_t>(x + j * s, 0);
                const int64_t right = std::min<int64_t>(x + (j + 1) * s, W);
                std::memset(row + left, value, static_cast<size_t>(right - left));
            }
        }
        // The block's other rows repeat the first one.
        for (int64_t r = top + 1; r < bottom; ++r)
            std::memcpy(pixels + r * pitch + spanLeft, row + spanLeft,
                        static_cast<size_t>(spanRight - spanLeft));
    }
    VL_EndPixelAccess(frameBuffer);
}

// Narrows the part (sx, sy, pw, ph) to the w x h picture, moving the device
// corner (x, y) by the blocks cut off at the left and top.
bool ClipSource(int w, int h, int& sx, int& sy, int& pw, int& ph, int64_t& x, int64_t& y) {
    const int64_t s = pixelScale;
    int64_t left = sx, top = sy, width = pw, height = ph;
    if (left < 0) {
        width += left;
        x -= left * s;
        left = 0;
    }
    if (top < 0) {
        height += top;
        y -= top * s;
        top = 0;
    }
    width = std::min<int64_t>(width, int64_t{w} - left);
    height = std::min<int64_t>(height, int64_t{h} - top);
    if (width <= 0 || height <= 0) return false;
    sx = static_cast<int>(left);
    sy = static_cast<int>(top);
    pw = static_cast<int>(width);
    ph = static_cast<int>(height);
    return true;
}

}  // namespace

void VL_MungePic(uint8_t* picture, unsigned width, unsigned height) {
    if (width % 4 != 0) ShutdownAndExit("VL_MungePic: Not divisable by 4!");
    const size_t size = static_cast<size_t>(width) * height;
    if (size == 0) return;
    uint8_t* copy = new (std::nothrow) uint8_t[size];
    if (!copy) OutOfMemoryAt("src/zu_vh", __LINE__);
    std::memcpy(copy, picture, size);
    uint8_t* out = picture;
    for (unsigned plane = 0; plane < 4; ++plane)
        for (unsigned y = 0; y < height; ++y)
            for (unsigned k = 0; k < width / 4; ++k) *out++ = copy[y * width + 4 * k + plane];
    delete[] copy;
}

uint64_t VL_PlanarBytes(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    // The last byte any pixel uses lies in one of the last four columns
    // (each in its own plane), on the last row.
    uint64_t needed = 0;
    for (int column = std::max(0, width - 4); column < width; ++column)
        needed = std::max<uint64_t>(needed, PlanarIndex(column, height - 1, width, height) + 1);
    return needed;
}

bool VL_PlanarFits(ByteView picture, int width, int height) {
    return picture.data && picture.size >= VL_PlanarBytes(width, height);
}

void VL_PlanarToSurface(ByteView view, int width, int height, SDL_Surface* surface, int x,
                        int y) {
    if (!VL_PlanarFits(view, width, height) || !surface || surface->format->BytesPerPixel != 1)
        return;
    const uint8_t* picture = view.data;
    ClipBox box = VL_Clip(x, y, width, height, surface->w, surface->h);
    if (box.empty()) return;
    uint8_t* pixels = VL_BeginPixelAccess(surface);
    if (!pixels) return;
    for (int row = box.y; row < box.y + box.h; ++row) {
        uint8_t* out = pixels + static_cast<size_t>(row) * surface->pitch;
        const int i = row - y;
        for (int column = box.x; column < box.x + box.w; ++column)
            out[column] = picture[PlanarIndex(column - x, i, width, height)];
    }
    VL_EndPixelAccess(surface);
}

void VL_DrawPlanar(ByteView picture, int width, int height, int x, int y) {
    VL_DrawPlanarPart(picture, width, height, 0, 0, x, y, width, height);
}

void VL_DrawPlanarPart(ByteView view, int fullWidth, int fullHeight, int sourceX, int sourceY,
                       int x, int y, int partWidth, int partHeight) {
    if (!VL_PlanarFits(view, fullWidth, fullHeight)) return;
    const uint8_t* picture = view.data;
    int64_t dx = x, dy = y;
    if (!ClipSource(fullWidth, fullHeight, sourceX, sourceY, partWidth, partHeight, dx, dy))
        return;
    auto fetch = [&](int j, int i) {
        return picture[PlanarIndex(sourceX + j, sourceY + i, fullWidth, fullHeight)];
    };
    DrawBlocks(fetch, partWidth, partHeight, dx, dy);
}

void VL_DrawSurfaceScaled(SDL_Surface* surface, int sourceX, int sourceY, int width, int height,
                          int x, int y) {
    if (!surface || surface->format->BytesPerPixel != 1) return;
    int64_t dx = x, dy = y;
    if (!ClipSource(surface->w, surface->h, sourceX, sourceY, width, height, dx, dy)) return;
    const uint8_t* pixels = VL_BeginPixelAccess(surface);
    if (!pixels) return;
    const int pitch = surface->pitch;
    auto fetch = [&](int j, int i) {
        return pixels[static_cast<size_t>(sourceY + i) * pitch + static_cast<size_t>(sourceX + j)];
    };
    DrawBlocks(fetch, width, height, dx, dy);
    VL_EndPixelAccess(surface);
}
