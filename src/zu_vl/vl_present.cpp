// Showing a frame: the 8-bit frame buffer converted through the palette
// into outputSurface and handed to the renderer.
//
// The renderer scales the frame-sized texture to the output, keeping the
// picture's proportions with black bars. An accelerated renderer does that
// for nothing; the library's software renderer does it on one thread, at
// several times the cost of the conversion. So with the software renderer
// the display keeps a second texture at the size the picture has on the
// output and fills it in the pass that converts the frame, over the drawing
// threads; the renderer then only copies it into place. The stretch samples
// the pixel under each output pixel's centre, as the renderer's own scaling
// does, and the output rectangle is the one the renderer itself fills, found
// by drawing into it once whenever the output changes size.
#include <algorithm>
#include <cstring>
#include <vector>

#include "zu_vl/vl_internal.h"
#include "zu_vl/vl_sdl.h"
#include "zu_vl/vl_workers.h"

namespace {

// Rows per piece of work of the conversion and the stretch.
constexpr int bandRows = 32;

// The output-sized picture of the software renderer: where it goes on the
// output, and for each of its columns and rows the frame's column and row
// it shows. firstRowOf[r] is the first output row showing frame row r or a
// later one (frame height + 1 entries).
struct StretchTarget {
    bool allowed = true;
    SDL_Texture* texture = nullptr;
    int outputW = 0, outputH = 0;  // the output size the target was made for
    int frameW = 0, frameH = 0;
    SDL_Rect rect{0, 0, 0, 0};
    std::vector<int32_t> columnOf;
    std::vector<int32_t> rowOf;
    std::vector<int32_t> firstRowOf;
    bool identityColumns = false;
};
StretchTarget target;

PresentHook presentHook = nullptr;

bool SoftwareRenderer() {
    SDL_RendererInfo info;
    if (!mainRenderer || SDL_GetRendererInfo(mainRenderer, &info) != 0) return false;
    return (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Source index under the centre of each of `to` output pixels spread over
// `from` source pixels, in 16.16 fixed point.
std::vector<int32_t> CentreSamples(int from, int to) {
    std::vector<int32_t> map(static_cast<size_t>(to));
    const int64_t step = (int64_t{from} << 16) / to;
    int64_t pos = step / 2;
    for (int i = 0; i < to; ++i, pos += step)
        map[static_cast<size_t>(i)] = static_cast<int32_t>(std::min<int64_t>(pos >> 16, from - 1));
    return map;
}

// The rectangle the renderer fills when it copies a texture to the whole
// logical area: a white texel drawn there over black, read back through
// the output's middle row and column.
bool ProbeRect(int outputW, int outputH, SDL_Rect& rect) {
    const uint32_t format = outputSurface->format->format;
    SDL_Texture* white = SDL_CreateTexture(mainRenderer, format, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!white) return false;
    const uint32_t texel = SDL_MapRGB(outputSurface->format, 255, 255, 255);
    SDL_UpdateTexture(white, nullptr, &texel, 4);
    SDL_SetRenderDrawColor(mainRenderer, 0, 0, 0, 255);
    SDL_RenderClear(mainRenderer);
    SDL_RenderCopy(mainRenderer, white, nullptr, nullptr);
    SDL_DestroyTexture(white);
    int logicalW = 0, logicalH = 0;
    SDL_RenderGetLogicalSize(mainRenderer, &logicalW, &logicalH);
    SDL_RenderSetLogicalSize(mainRenderer, 0, 0);
    std::vector<uint32_t> row(static_cast<size_t>(outputW)), column(static_cast<size_t>(outputH));
    const SDL_Rect across{0, outputH / 2, outputW, 1}, down{outputW / 2, 0, 1, outputH};
    const bool read = SDL_RenderReadPixels(mainRenderer, &across, format, row.data(), outputW * 4) == 0 &&
                      SDL_RenderReadPixels(mainRenderer, &down, format, column.data(), 4) == 0;
    SDL_RenderClear(mainRenderer);
    if (logicalW > 0 && logicalH > 0) SDL_RenderSetLogicalSize(mainRenderer, logicalW, logicalH);
    if (!read) return false;
    auto span = [texel](const std::vector<uint32_t>& line, int& first, int& count) {
        const uint32_t mask = outputSurface->format->Rmask | outputSurface->format->Gmask |
                              outputSurface->format->Bmask;
        int a = -1, b = -1;
        for (int i = 0; i < static_cast<int>(line.size()); ++i)
            if ((line[static_cast<size_t>(i)] & mask) == (texel & mask)) {
                if (a < 0) a = i;
                b = i;
            }
        first = a;
        count = b - a + 1;
        return a >= 0;
    };
    return span(row, rect.x, rect.w) && span(column, rect.y, rect.h);
}

void DropTexture() {
    if (target.texture) SDL_DestroyTexture(target.texture);
    target.texture = nullptr;
    target.outputW = target.outputH = 0;
}

// Makes the target fit the output as it is now; false when the frame is to
// go through the renderer's own scaling.
bool TargetReady() {
    if (!target.allowed || !outputSurface || outputSurface->format->BytesPerPixel != 4 || !SoftwareRenderer())
        return false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(mainRenderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    if (target.texture && w == target.outputW && h == target.outputH && target.frameW == outputSurface->w &&
        target.frameH == outputSurface->h)
        return true;
    DropTexture();
    SDL_Rect rect;
    if (!ProbeRect(w, h, rect)) return false;
    target.texture = SDL_CreateTexture(mainRenderer, outputSurface->format->format, SDL_TEXTUREACCESS_STREAMING,
                                       rect.w, rect.h);
    if (!target.texture) return false;
    target.outputW = w;
    target.outputH = h;
    target.frameW = outputSurface->w;
    target.frameH = outputSurface->h;
    target.rect = rect;
    target.columnOf = CentreSamples(target.frameW, rect.w);
    target.rowOf = CentreSamples(target.frameH, rect.h);
    target.firstRowOf.assign(static_cast<size_t>(target.frameH) + 1, rect.h);
    for (int y = rect.h - 1; y >= 0; --y)
        for (int r = target.rowOf[static_cast<size_t>(y)]; r >= 0 && target.firstRowOf[static_cast<size_t>(r)] > y; --r)
            target.firstRowOf[static_cast<size_t>(r)] = y;
    target.identityColumns = rect.w == target.frameW;
    return true;
}

// Output rows [from, to) of the stretched picture from the 32-bit rows of
// outputSurface.
void StretchRows(uint8_t* texels, int texPitch, int from, int to) {
    const auto* out = static_cast<const uint8_t*>(outputSurface->pixels);
    const int outPitch = outputSurface->pitch;
    const int w = target.rect.w;
    const int32_t* columnOf = target.columnOf.data();
    for (int y = from; y < to; ++y) {
        auto* d = reinterpret_cast<uint32_t*>(texels + static_cast<size_t>(y) * texPitch);
        const int r = target.rowOf[static_cast<size_t>(y)];
        if (y > from && target.rowOf[static_cast<size_t>(y) - 1] == r) {
            std::memcpy(d, texels + static_cast<size_t>(y - 1) * texPitch, static_cast<size_t>(w) * 4);
            continue;
        }
        const auto* s = reinterpret_cast<const uint32_t*>(out + static_cast<size_t>(r) * outPitch);
        if (target.identityColumns) {
            std::memcpy(d, s, static_cast<size_t>(w) * 4);
            continue;
        }
        for (int x = 0; x < w; ++x) d[x] = s[columnOf[x]];
    }
}

// Converts frame rows [from, to) of `source` into outputSurface.
void ConvertRows(const uint8_t* in, int inPitch, int from, int to) {
    auto* out = static_cast<uint8_t*>(outputSurface->pixels);
    const int outPitch = outputSurface->pitch, w = outputSurface->w;
    const uint32_t* colours = outputColours;
    for (int row = from; row < to; ++row) {
        const uint8_t* s = in + static_cast<size_t>(row) * inPitch;
        auto* d = reinterpret_cast<uint32_t*>(out + static_cast<size_t>(row) * outPitch);
        int i = 0;
        for (; i + 4 <= w; i += 4) {
            d[i] = colours[s[i]];
            d[i + 1] = colours[s[i + 1]];
            d[i + 2] = colours[s[i + 2]];
            d[i + 3] = colours[s[i + 3]];
        }
        for (; i < w; ++i) d[i] = colours[s[i]];
    }
}

// Fills the target texture: with a source, frame rows are converted into
// outputSurface band by band and each band's output rows stretched from
// them at once; without one, outputSurface is stretched as it is.
bool FillTarget(SDL_Surface* source) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(target.texture, nullptr, &pixels, &pitch) != 0) return false;
    auto* texels = static_cast<uint8_t*>(pixels);
    const uint8_t* in = nullptr;
    if (source && !(in = VL_BeginPixelAccess(source))) source = nullptr;
    uint8_t* out = VL_BeginPixelAccess(outputSurface);
    if (!out) {
        if (source) VL_EndPixelAccess(source);
        SDL_UnlockTexture(target.texture);
        return false;
    }
    const int frameRows = target.frameH;
    const int bands = (frameRows + bandRows - 1) / bandRows;
    // Shared out by the larger of the two pictures, as the frame's own
    // drawing is (a 640 x 400 frame shown 640 x 480 stays on this thread).
    const int64_t pixelsDone = std::max(int64_t{target.rect.w} * target.rect.h, int64_t{frameRows} * target.frameW);
    const int inPitch = source ? source->pitch : 0;
    VL_RunParallelFor(pixelsDone, bands, [&](int band, int) {
        const int from = band * bandRows, to = std::min(from + bandRows, frameRows);
        if (source) ConvertRows(in, inPitch, from, to);
        StretchRows(texels, pitch, target.firstRowOf[static_cast<size_t>(from)],
                    target.firstRowOf[static_cast<size_t>(to)]);
    });
    VL_EndPixelAccess(outputSurface);
    if (source) VL_EndPixelAccess(source);
    SDL_UnlockTexture(target.texture);
    return true;
}

// The renderer copies the target into its rectangle, unscaled, and fills
// the bars around it.
void CopyTargetToOutput() {
    int logicalW = 0, logicalH = 0;
    SDL_RenderGetLogicalSize(mainRenderer, &logicalW, &logicalH);
    SDL_RenderSetLogicalSize(mainRenderer, 0, 0);
    const SDL_Rect& r = target.rect;
    const int w = target.outputW, h = target.outputH;
    SDL_Rect bars[4];
    int count = 0;
    if (r.y > 0) bars[count++] = {0, 0, w, r.y};
    if (r.y + r.h < h) bars[count++] = {0, r.y + r.h, w, h - r.y - r.h};
    if (r.x > 0) bars[count++] = {0, r.y, r.x, r.h};
    if (r.x + r.w < w) bars[count++] = {r.x + r.w, r.y, w - r.x - r.w, r.h};
    if (count > 0) {
        SDL_SetRenderDrawColor(mainRenderer, 0, 0, 0, 255);
        SDL_RenderFillRects(mainRenderer, bars, count);
    }
    SDL_RenderCopy(mainRenderer, target.texture, nullptr, &r);
    SDL_RenderPresent(mainRenderer);
    if (logicalW > 0 && logicalH > 0) SDL_RenderSetLogicalSize(mainRenderer, logicalW, logicalH);
}

// Whether the picture covers the renderer's whole output, so that nothing
// of an earlier frame can show around it.
bool PictureCoversOutput() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(mainRenderer, &w, &h) != 0) return false;
    return outputSurface && w == outputSurface->w && h == static_cast<int>(presentedHeight);
}

// The frame-sized texture, scaled by the renderer.
void PresentScaled() {
    SDL_UpdateTexture(screenTexture, nullptr, outputSurface->pixels, outputSurface->pitch);
    if (!PictureCoversOutput()) {
        SDL_SetRenderDrawColor(mainRenderer, 0, 0, 0, 255);
        SDL_RenderClear(mainRenderer);
    }
    SDL_RenderCopy(mainRenderer, screenTexture, nullptr, nullptr);
    SDL_RenderPresent(mainRenderer);
}

bool Presentable() { return mainRenderer && screenTexture && outputSurface; }

}  // namespace

void VL_ReleasePresentTarget() {
    DropTexture();
    const bool allowed = target.allowed;
    target = StretchTarget{};
    target.allowed = allowed;
}

void VL_AllowCpuStretch(bool allowed) { target.allowed = allowed; }

bool VL_StretchesOnCpu() { return Presentable() && TargetReady(); }

void VL_ShowFrame() {
    if (!frameBuffer) return;
    if (Presentable() && frameBuffer->format->BytesPerPixel == 1 && frameBuffer->w == outputSurface->w &&
        frameBuffer->h == outputSurface->h && TargetReady() && FillTarget(frameBuffer)) {
        CopyTargetToOutput();
        if (presentHook) presentHook();
        return;
    }
    VL_ConvertToOutput(frameBuffer, 0, 0, frameBuffer->w, frameBuffer->h);
    VL_Present();
}

void VL_Present() {
    if (!Presentable()) return;
    if (TargetReady() && FillTarget(nullptr))
        CopyTargetToOutput();
    else
        PresentScaled();
    if (presentHook) presentHook();
}

void VL_SetPresentHook(PresentHook hook) { presentHook = hook; }
