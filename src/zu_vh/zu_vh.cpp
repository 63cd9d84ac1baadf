// Drawing archive pictures, building and drawing the latches and tiles.
#include "platform/fatal.h"
#include "zu_vh/vh_latches.h"

#include <climits>
#include <cstdint>
#include <string>

#include "variants/variants.h"
#include "zu_ca/ca_graphics.h"
#include "zu_vl/vl_sdl.h"

LatchSurfaces latchSurfaces;

namespace {

// Device coordinates computed in 64 bits; values past the int range are
// far outside any frame buffer and stay so when clamped.
int Device(int64_t v) {
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

// An 8-bit surface carrying the base palette's colours.
SDL_Surface* NewLatchSurface(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurface(0, width, height, 8, 0, 0, 0, 0);
    if (surface && surface->format->palette)
        VL_SetSdlPalette(surface->format->palette, basePalette);
    return surface;
}

// A picture chunk that holds fewer bytes than its size-table entry asks for
// is damaged: the size table or the chunk does not belong to this archive.
[[noreturn]] void DamagedPicture(int logical, PicSize size, size_t held) {
    const std::string& path = CA_GraphicsPath();
    ShutdownAndExit("%s: picture chunk %i holds %zu bytes, too few for its size %u x %u",
                    path.empty() ? "vgagraph" : path.c_str(), GraphicsChunkOf(logical), held,
                    static_cast<unsigned>(size.width), static_cast<unsigned>(size.height));
}

// The loaded picture with its size, checked against the chunk; an empty
// view when it is not loaded.
ByteView LoadedPicture(int logical, PicSize* size) {
    if (logical < gfxFirstPicture || logical > gfxLastPicture) return {nullptr, 0};
    *size = PictureSize(logical);
    const ByteView view = CA_GraphicView(logical);
    if (view.data && !VL_PlanarFits(view, size->width, size->height))
        DamagedPicture(logical, *size, view.size);
    return view;
}

}  // namespace

void VH_LoadLatches() {
    VH_FreeLatches();
    tileSurface = NewLatchSurface(64, 72);
    if (!tileSurface) ShutdownAndExit("Unable to create surface for tiles!");
    CA_LoadGraphic(gfxTiles8);
    // The tile chunk always expands to all 72 tiles; a view is still cut to
    // each tile so that no tile reads past the chunk.
    const ByteView tiles = CA_GraphicView(gfxTiles8);
    for (int t = 0; t < tileCount && tiles.data; ++t) {
        const size_t start = static_cast<size_t>(t) * 64;
        if (start >= tiles.size) break;
        VL_PlanarToSurface({tiles.data + start, tiles.size - start}, 8, 8, tileSurface,
                           (t % 8) * 8, (t / 8) * 8);
    }
    CA_FreeGraphic(gfxTiles8);

    const GameVariant& variant = CurrentVariant();
    const int first = variant.latchFirst, last = variant.latchLast;
    pictureSurfaces.assign(static_cast<size_t>(2 + (last >= first ? last - first + 1 : 0)),
                           nullptr);
    pictureSurfaces[0] = tileSurface;
    for (int logical = first; logical <= last; ++logical) {
        if (GraphicsChunkOf(logical) == -1) continue;
        // The chunk is checked against its size before a surface of that
        // size is made; a chunk that cannot be read leaves the slot empty.
        CA_LoadGraphic(logical);
        PicSize size{};
        const ByteView picture = LoadedPicture(logical, &size);
        if (!picture.data) continue;
        SDL_Surface* surface = NewLatchSurface(size.width, size.height);
        if (!surface) {
            CA_FreeGraphic(logical);
            ShutdownAndExit("Unable to create surface for picture!");
        }
        pictureSurfaces[static_cast<size_t>(2 + logical - first)] = surface;
        VL_PlanarToSurface(picture, size.width, size.height, surface, 0, 0);
        CA_FreeGraphic(logical);
    }
}

void VH_FreeLatches() {
    for (size_t i = 1; i < pictureSurfaces.size(); ++i)
        if (pictureSurfaces[i]) SDL_FreeSurface(pictureSurfaces[i]);
    if (tileSurface) SDL_FreeSurface(tileSurface);
    latchSurfaces = LatchSurfaces{};
}

SDL_Surface* VH_LatchOf(int logical) {
    const int slot = 2 + logical - CurrentVariant().latchFirst;
    if (logical < CurrentVariant().latchFirst || slot >= static_cast<int>(pictureSurfaces.size()))
        return nullptr;
    return pictureSurfaces[static_cast<size_t>(slot)];
}

bool VH_DrawLatchScaled(int logical, int x, int y) {
    SDL_Surface* latch = VH_LatchOf(logical);
    if (!latch) return false;
    VL_DrawSurfaceScaled(latch, 0, 0, latch->w, latch->h, x, y);
    return true;
}

void VH_DrawPicture(int x, int y, int logical) {
    const int64_t s = pixelScale;
    VH_DrawPictureAt(Device((int64_t{x} & ~int64_t{7}) * s), Device(int64_t{y} * s), logical);
}

void VH_DrawPictureAt(int x, int y, int logical) {
    PicSize size{};
    const ByteView picture = LoadedPicture(logical, &size);
    if (picture.data) VL_DrawPlanar(picture, size.width, size.height, x, y);
}

void VH_DrawLatched(int x8, int y, int logical) {
    const int64_t s = pixelScale;
    SDL_Surface* latch = VH_LatchOf(logical);
    if (latch)
        VL_DrawSurfaceScaled(latch, 0, 0, latch->w, latch->h, Device(int64_t{x8} * 8 * s),
                             Device(int64_t{y} * s));
}

void VH_DrawLatchedAt(int x8, int y, int logical) {
    SDL_Surface* latch = VH_LatchOf(logical);
    if (latch) VL_DrawSurfaceScaled(latch, 0, 0, latch->w, latch->h, Device(int64_t{x8} * 8), y);
}

void VH_DrawTile8(int x, int y, int tile) {
    if (!tileSurface || tile < 0 || tile >= tileCount) return;
    const int64_t s = pixelScale;
    VL_DrawSurfaceScaled(tileSurface, (tile % 8) * 8, (tile / 8) * 8, 8, 8, Device(int64_t{x} * s),
                         Device(int64_t{y} * s));
}
