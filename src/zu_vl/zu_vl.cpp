// The window, the renderer and the surfaces, and showing a frame.
#include "platform/fatal.h"
#include "zu_vl/vl_sdl.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "options/extras.h"
#include "options/options.h"
#include "variants/variants.h"
#include "zu_vl/vl_internal.h"
#include "zu_vl/vl_workers.h"

// Holds the display's shared records and carries a frame from palette indices to window colours.
// VL_OpenDisplay builds the chain of window, renderer, texture, output surface and frame buffer,
// and VL_CloseDisplay takes it down. Between the two, indices written to the frame buffer are
// looked up by VL_ConvertToOutput and stored in the output surface. The colours come from
// livePalette, which is mirrored in the frame buffer's SDL palette and in outputColours, so a
// palette change has to be carried to both. The palette and column resets test for the surfaces
// first and can therefore run while no display is open.
DisplayDevice displayDevice;
DisplaySettings displaySettings;
PaletteState paletteState;
ColumnTables columnTables;
DissolveState dissolveState;

namespace {

// Conversions of at least this many pixels are shared out, in bands of
// this many rows.
constexpr int64_t parallelConvertPixels = 256 * 1024;
constexpr int convertBandRows = 32;

// The library's own start-up failures end the program here, before the exit
// path has anything to shut down.
[[noreturn]] void DisplayFailure() {
    std::fflush(stdout);
    std::exit(1);
}

}  // namespace

// The pitch describes the open frame buffer rather than a setting, so it is read back from the
// surface once the record has been replaced.
void VL_ResetDisplaySettings() {
    displaySettings = DisplaySettings{};
    if (frameBuffer) frameBufferPitch = frameBuffer->pitch;
}

// The record is replaced first, because the two calls after it copy livePalette into the frame
// buffer's palette and into outputColours.
void VL_ResetPalettes() {
    paletteState = PaletteState{};
    VL_SyncFramePalette();
    VL_RebuildOutputColours();
}

// With a frame buffer open, the tables get one zero entry per frame column again, the same size
// VL_OpenDisplay gives them. Without one they stay as a fresh record has them.
void VL_ResetColumnTables() {
    columnTables = ColumnTables{};
    if (!frameBuffer) return;
    try {
        columnAngles.assign(static_cast<size_t>(frameBuffer->w), 0);
        columnHeights.assign(static_cast<size_t>(frameBuffer->w), 0);
    } catch (const std::bad_alloc&) {
        OutOfMemoryAt("src/zu_vl", __LINE__);
    }
}

void VL_ResetDissolve() { dissolveState = DissolveState{}; }

// Whole multiples of 320x200 that fit in both directions: 640x400 gives 2, and 1920x1080 gives
// min(6, 5) = 5. A size below 320 wide or 200 high gives 0.
unsigned VL_ScaleFor(unsigned width, unsigned height) {
    return std::min(width / 320u, height / 200u);
}

// `palette` must hold at least 256 entries. The result is SDL's own: 0 on success, negative on
// failure.
int VL_SetSdlPalette(SDL_Palette* target, const Colour* palette) {
    SDL_Color colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = VL_ToSdl(palette[i]);
    return SDL_SetPaletteColors(target, colours, 0, 256);
}

bool VL_HasFrame() { return frameBuffer != nullptr; }

FrameSize VL_FrameSize() {
    if (!frameBuffer) return {};
    return {frameBuffer->w, frameBuffer->h};
}

// Pair this with VL_UnlockFrame, and use the pointer only between the two calls. Rows are
// frameBufferPitch bytes apart, which can be more than the frame's width.
uint8_t* VL_LockFrame() { return VL_BeginPixelAccess(frameBuffer); }

void VL_UnlockFrame() { VL_EndPixelAccess(frameBuffer); }

bool VL_DissolveFrame(int x, int y, int width, int height, int frames, bool abortable) {
    return VL_Dissolve(frameBuffer, x, y, width, height, frames, abortable);
}

void VL_SyncFramePalette() {
    if (!frameBuffer || !frameBuffer->format->palette) return;
    VL_SetSdlPalette(frameBuffer->format->palette, livePalette);
}

// outputColours holds livePalette already packed in the output surface's pixel format, so
// converting a pixel is one table lookup. It must be rebuilt after livePalette changes, or 4-byte
// output keeps the old colours.
void VL_RebuildOutputColours() {
    if (!outputSurface) return;
    const SDL_PixelFormat* format = outputSurface->format;
    for (int i = 0; i < 256; ++i)
        outputColours[i] = SDL_MapRGB(format, livePalette[i].r, livePalette[i].g, livePalette[i].b);
}

// Cuts a rectangle to 0..limitW by 0..limitH. The sums are done in 64 bits, so int arguments near
// their limits cannot overflow. For example x = -10, w = 50 with limitW = 320 gives x1 = 0 and x2
// = 40, a box 40 wide at 0. A rectangle that is empty or wholly outside comes back as all zeros.
ClipBox VL_Clip(int64_t x, int64_t y, int64_t w, int64_t h, int limitW, int limitH) {
    int64_t x1 = std::max<int64_t>(x, 0), y1 = std::max<int64_t>(y, 0);
    int64_t x2 = std::min<int64_t>(x + w, limitW), y2 = std::min<int64_t>(y + h, limitH);
    if (w <= 0 || h <= 0 || x2 <= x1 || y2 <= y1) return {0, 0, 0, 0};
    return {static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2 - x1),
            static_cast<int>(y2 - y1)};
}

// Converts one rectangle of an 8-bit surface to the same position in the output surface. The box
// is clipped to the smaller of the two surfaces, so the row loops need no bounds checks. Sources
// that are not one byte per pixel are ignored.
void VL_ConvertToOutput(SDL_Surface* source, int x, int y, int w, int h) {
    if (!source || !outputSurface || source->format->BytesPerPixel != 1) return;
    ClipBox box = VL_Clip(x, y, w, h, std::min(source->w, outputSurface->w),
                          std::min(source->h, outputSurface->h));
    if (box.empty()) return;
    if (outputSurface->format->BytesPerPixel != 4) {
        // Uncommon window formats go through the library's own conversion.
        SDL_Rect rect{box.x, box.y, box.w, box.h};
        SDL_Palette* palette = source->format->palette;
        // SDL's blit takes its colours from the source's palette, not from outputColours, so that
        // palette is brought up to date first.
        if (palette) VL_SetSdlPalette(palette, livePalette);
        SDL_BlitSurface(source, &rect, outputSurface, &rect);
        return;
    }
    uint8_t* in = VL_BeginPixelAccess(source);
    if (!in) return;
    uint8_t* out = VL_BeginPixelAccess(outputSurface);
    // The source is already open for access here, so it has to be closed before giving up.
    if (!out) {
        VL_EndPixelAccess(source);
        return;
    }
    const uint32_t* colours = outputColours;
    const int inPitch = source->pitch, outPitch = outputSurface->pitch;
    // Large rectangles are converted in bands of rows over the drawing
    // threads; each band writes only its own rows.
    const int bands = int64_t{box.w} * box.h >= parallelConvertPixels
                          ? (box.h + convertBandRows - 1) / convertBandRows
                          : 1;
    // A 1920x1080 box is over the limit and makes (1080 + 31) / 32 = 34 bands; the last starts at
    // row 1056 and is cut to 24 rows. A 640x400 box has 256000 pixels, under 262144, and stays one
    // band of all its rows, which runs on the calling thread.
    const int perBand = bands > 1 ? convertBandRows : box.h;
    VL_RunParallel(bands, [&](int band, int) {
        const int first = box.y + band * perBand;
        const int last = std::min(first + perBand, box.y + box.h);
        for (int row = first; row < last; ++row) {
            const uint8_t* s = in + static_cast<size_t>(row) * inPitch + box.x;
            // The pitch counts bytes, so the row offset is added before the cast; box.x counts
            // pixels and is added after it.
            uint32_t* d = reinterpret_cast<uint32_t*>(out + static_cast<size_t>(row) * outPitch) + box.x;
            int n = box.w, i = 0;
            for (; i + 4 <= n; i += 4) {
                d[i] = colours[s[i]];
                d[i + 1] = colours[s[i + 1]];
                d[i + 2] = colours[s[i + 2]];
                d[i + 3] = colours[s[i + 3]];
            }
            // Finishes the up to three pixels left over from the groups of four: a width of 10 is
            // 8 above and 2 here.
            for (; i < n; ++i) d[i] = colours[s[i]];
        }
    });
    // VL_RunParallel returns only when all bands are done, so no thread is still using the pixels
    // when access ends.
    VL_EndPixelAccess(outputSurface);
    VL_EndPixelAccess(source);
}

namespace {

// In widescreen, a full-screen frame is as wide as the desktop's shape
// allows at its height, with the classic screen's tall pixels.
void WidenForTheDesktop() {
    if (!extraSettings.widescreen || !launchOptions.fullScreen) return;
    SDL_Rect whole{};
    if (SDL_GetDisplayBounds(0, &whole) != 0 || whole.w <= 0 || whole.h <= 0) return;
    // The factor 1.2 matches the 6/5 stretch of presentedHeight. A height of 400 on a 1920x1080
    // desktop gives 853.3 columns, rounded down to 848, a multiple of 16. The width is only ever
    // raised, never reduced.
    const double wide = launchOptions.displayHeight * 1.2 * whole.w / whole.h;
    const auto columns = static_cast<unsigned>(wide) & ~15u;
    if (columns > launchOptions.displayWidth) launchOptions.displayWidth = columns;
}

}  // namespace

void VL_OpenDisplay() {
    // This may change launchOptions.displayWidth, so it must come before the sizes are read.
    WidenForTheDesktop();
    const unsigned width = launchOptions.displayWidth, height = launchOptions.displayHeight;
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const bool second = CurrentVariant().isSecondGame;
    std::memcpy(basePalette, VL_StandardPalette(second), sizeof basePalette);

    // Widescreen frames keep the classic screen's tall pixels at any size.
    const bool aspectCorrect = launchOptions.aspectCorrect || extraSettings.widescreen;
    // Only the shown height grows, for example 400 to 480; the surfaces and the texture keep the
    // unstretched height.
    presentedHeight = aspectCorrect ? height * 6u / 5u : height;

    uint32_t flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    if (launchOptions.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const WindowPlace place = SYS_WindowPlace(w, static_cast<int>(presentedHeight), launchOptions.fullScreen);
    mainWindow = SDL_CreateWindow(second ? "Cindervault" : "Harrowmark 3D", place.x, place.y,
                                  place.width, place.height, flags);
    if (!mainWindow) {
        std::printf("Unable to create %ux%u window: %s\n", width, height, SDL_GetError());
        DisplayFailure();
    }
    // The picture's own size is the smallest the window may become, unless
    // that does not fit the desktop: then the window fitted to it is.
    SDL_SetWindowMinimumSize(mainWindow, std::min(w, place.fittedWidth),
                             std::min(static_cast<int>(presentedHeight), place.fittedHeight));

    uint32_t format = SDL_GetWindowPixelFormat(mainWindow);
    // A window that reports no usable format still gets a 32-bit picture.
    if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(format))
        format = SDL_PIXELFORMAT_RGB888;

    mainRenderer = SDL_CreateRenderer(mainWindow, -1, SDL_RENDERER_PRESENTVSYNC);
    // The second attempt accepts the software renderer, so a system without a working vsync
    // renderer can still open the display.
    if (!mainRenderer) mainRenderer = SDL_CreateRenderer(mainWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!mainRenderer) {
        std::printf("Unable to create renderer: %s\n", SDL_GetError());
        DisplayFailure();
    }
    // Rendering is addressed in picture units from here on; SDL scales them to the real output
    // size and keeps the shape when the window is resized.
    SDL_RenderSetLogicalSize(mainRenderer, w, static_cast<int>(presentedHeight));
    // SDL reads this hint when a texture is created, so it must be set before screenTexture is
    // made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");

    screenTexture = SDL_CreateTexture(mainRenderer, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!screenTexture) {
        std::printf("Unable to create texture: %s\n", SDL_GetError());
        DisplayFailure();
    }

    int bits = 0;
    uint32_t rMask = 0, gMask = 0, bMask = 0, aMask = 0;
    // The surface gets its masks from the same format value as the texture, so both have the same
    // pixel layout.
    SDL_PixelFormatEnumToMasks(format, &bits, &rMask, &gMask, &bMask, &aMask);
    outputBits = bits;
    outputSurface = SDL_CreateRGBSurface(0, w, h, bits, rMask, gMask, bMask, aMask);
    if (!outputSurface) {
        std::printf("Unable to set %ux%ux%i screen surface: %s\n", width, height, bits,
                    SDL_GetError());
        DisplayFailure();
    }
    SDL_FillRect(outputSurface, nullptr, 0);

    // This must come before the frame buffer's palette and outputColours are filled, as both are
    // copied from livePalette.
    std::memcpy(livePalette, basePalette, sizeof livePalette);

    frameBuffer = SDL_CreateRGBSurface(0, w, h, 8, 0, 0, 0, 0);
    if (!frameBuffer) {
        std::printf("Unable to create screen buffer surface: %s\n", SDL_GetError());
        DisplayFailure();
    }
    SDL_Palette* palette = SDL_AllocPalette(256);
    if (!palette || VL_SetSdlPalette(palette, livePalette) != 0) {
        std::printf("Unable to set palette colors: %s\n", SDL_GetError());
        DisplayFailure();
    }
    if (SDL_SetSurfacePalette(frameBuffer, palette) != 0) {
        std::printf("Unable to set surface palette: %s\n", SDL_GetError());
        DisplayFailure();
    }
    SDL_FreePalette(palette);  // the surface keeps its own reference

    frameBufferPitch = frameBuffer->pitch;
    pixelScale = VL_ScaleFor(width, height);
    // Needs both the output surface and livePalette, so it cannot move above either.
    VL_RebuildOutputColours();
    paletteFadedOut = false;

    try {
        columnAngles.assign(width, 0);
        columnHeights.assign(width, 0);
    } catch (const std::bad_alloc&) {
        OutOfMemoryAt("src/zu_vl", __LINE__);
    }
}

// Objects go before what they depend on: the texture before its renderer, and the renderer before
// its window. SDL_DestroyRenderer also frees the renderer's textures, so destroying the texture
// afterwards would use a dead handle.
void VL_CloseDisplay() {
    VL_ReleasePresentTarget();
    if (frameBuffer) SDL_FreeSurface(frameBuffer);
    if (outputSurface) SDL_FreeSurface(outputSurface);
    if (screenTexture) SDL_DestroyTexture(screenTexture);
    if (mainRenderer) SDL_DestroyRenderer(mainRenderer);
    if (mainWindow) SDL_DestroyWindow(mainWindow);
    // Null pointers are how the rest of the code sees a closed display: VL_HasFrame turns false,
    // and the palette and conversion routines return early.
    frameBuffer = outputSurface = nullptr;
    screenTexture = nullptr;
    mainRenderer = nullptr;
    mainWindow = nullptr;
    frameBufferPitch = 0;
    columnAngles.clear();
    columnHeights.clear();
}

