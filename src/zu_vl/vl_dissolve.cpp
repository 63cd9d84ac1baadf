// The dissolve: a new picture replaces the shown one pixel by pixel in the
// order of a feedback shift sequence, which visits every position once.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "input/input.h"
#include "options/options.h"
#include "platform/clock.h"
#include "zu_vl/vl_internal.h"
#include "zu_vl/vl_sdl.h"

namespace {

// Feedback masks by the sequence's total bit count, 17 to 25.
constexpr uint32_t dissolveMasks[] = {
    0x00012000, 0x00020400, 0x00040023, 0x00090000, 0x00140000,
    0x00300000, 0x00420000, 0x00E10000, 0x01200000,
};
constexpr int fewestBits = 17, mostBits = 25;

int BitsFor(unsigned size) {
    int n = 0;
    while ((1ull << n) < size) ++n;
    return n;
}

constexpr auto& columnBits = dissolveState.columnBits;

// Shows the whole source at once, as the end of every dissolve.
void ShowWholeSource(SDL_Surface* source) {
    VL_ConvertToOutput(source, 0, 0, source->w, source->h);
    VL_Present();
}

}  // namespace

void VL_SetupDissolve() {
    columnBits = BitsFor(launchOptions.displayWidth);
    dissolveRowBits = BitsFor(launchOptions.displayHeight);
    int total = columnBits + dissolveRowBits;
    if (total < fewestBits) total = fewestBits;
    if (total > mostBits) total = mostBits;
    dissolveMask = dissolveMasks[total - fewestBits];
}

bool VL_Dissolve(SDL_Surface* source, int x0, int y0, int width, int height, int frames,
                 bool abortable) {
    IN_ArmPressWatch();
    uint32_t frame = ticClock();
    if (!source || !VL_BeginPixelAccess(source)) return false;
    const uint8_t* in = static_cast<const uint8_t*>(source->pixels);

    // The drawn rectangle lies inside both the source and the output.
    const int limitW = outputSurface ? std::min(source->w, outputSurface->w) : 0;
    const int limitH = outputSurface ? std::min(source->h, outputSurface->h) : 0;
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    if (frames < 1) frames = 1;
    // At least one pixel a frame, or a tiny rectangle would never finish.
    uint32_t perFrame = static_cast<uint32_t>(
        static_cast<uint64_t>(width) * static_cast<uint64_t>(height) / static_cast<unsigned>(frames));
    if (perFrame == 0) perFrame = 1;

    const int bytes = outputSurface ? outputSurface->format->BytesPerPixel : 4;
    const uint32_t rowMask = (1u << dissolveRowBits) - 1;
    // A sequence that went round its whole period without ending is over as
    // well (it cannot happen with the table's masks, but bounds the loop).
    uint64_t budget = uint64_t{1} << mostBits;
    uint32_t r = 0, saved = 0;
    bool first = true, done = width == 0 || height == 0;

    while (!done) {
        IN_PumpEvents();
        if (abortable && IN_NewPressSeen()) {
            VL_EndPixelAccess(source);
            ShowWholeSource(source);
            return true;
        }
        uint8_t* out = VL_BeginPixelAccess(outputSurface);
        r = saved;
        for (int pass = first ? 1 : 0; pass <= 1 && !done; ++pass) {
            for (uint32_t drawn = 0; drawn < perFrame;) {
                const uint32_t x = r >> dissolveRowBits, y = r & rowMask;
                const uint32_t next = (r >> 1) ^ ((r & 1) ? 0 : dissolveMask);
                if (x < static_cast<uint32_t>(width) && y < static_cast<uint32_t>(height)) {
                    ++drawn;
                    const int64_t px = int64_t{x0} + x, py = int64_t{y0} + y;
                    if (out && px >= 0 && py >= 0 && px < limitW && py < limitH) {
                        const uint8_t index = in[py * source->pitch + px];
                        // The low bytes of the value, as the library stores
                        // pixels of every depth on this byte order.
                        std::memcpy(out + py * outputSurface->pitch + px * bytes,
                                    &outputColours[index], bytes);
                    }
                }
                if (next == 0 || --budget == 0) {
                    done = true;
                    break;
                }
                r = next;
            }
            if (pass == 0 || first) saved = r;
        }
        if (done) {
            if (out) VL_EndPixelAccess(outputSurface);
            break;
        }
        first = false;
        if (out) VL_EndPixelAccess(outputSurface);
        VL_Present();

        ++frame;
        const int32_t ahead = static_cast<int32_t>(frame - ticClock());
        if (ahead > 0) SYS_Sleep(static_cast<uint32_t>(ahead) * 100u / 7u);
    }
    VL_EndPixelAccess(source);
    ShowWholeSource(source);
    return false;
}
