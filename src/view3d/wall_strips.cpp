// Wall heights and the scaled drawing of one wall strip.
#include <cstddef>
#include <cstring>

#include "view3d/raycast_internal.h"
#include "view3d/view3d.h"
#include "zu_pm/zu_pm.h"
#include "zu_vl/zu_vl.h"

namespace {

// Stands in for a wall page that holds fewer bytes than a wall needs.
const uint8_t blankWall[wallPageSize] = {};

}  // namespace

const uint8_t* WallPageTexels(int page) {
    const ByteView texels = PM_GetPageView(page);
    if (texels.size < wallPageSize) return blankWall;
    return texels.data;
}

int32_t ColumnHeightAt(int32_t hitX, int32_t hitY) {
    const int64_t dx = int64_t{hitX} - eyeX, dy = int64_t{hitY} - eyeY;
    int64_t depth = ((dx * headingCos + 0x8000) >> 16) - ((dy * headingSin + 0x8000) >> 16);
    if (depth < nearDistance) depth = nearDistance;
    return static_cast<int32_t>(wallHeightFactor / (depth >> 8));
}

int32_t WallHeightAt(int32_t hitX, int32_t hitY) {
    const int32_t height = ColumnHeightAt(hitX, hitY);
    if (height < smallestWallHeight) smallestWallHeight = height;
    return height;
}

namespace {

// The strip is centred on the view's middle row and drawn from its bottom
// texel up. Each row uses up 32 units and each texel supplies `half` units,
// so the 64 texels cover 2 * half rows; the error term says when to move to
// the next texel. Pitch 1 is a column of its own buffer.
template <ptrdiff_t FixedPitch>
void DrawStripWith(uint8_t* top, ptrdiff_t givenPitch, const uint8_t* texels, int32_t h) {
    const ptrdiff_t pitch = FixedPitch ? FixedPitch : givenPitch;
    const int32_t half = h >> 3;
    const int32_t step = half > 0 ? half : 100;
    const int32_t mid = viewRows / 2;
    const int32_t topRow = mid - half > 0 ? mid - half : 0;
    int32_t bottomRow = mid + half - 1;
    int32_t texel = 63;
    int32_t error = half;

    if (bottomRow >= viewRows) {
        // Rows below the view are skipped as if drawn: after k rows the
        // texel has moved on n times, n being the least count that leaves
        // the error positive.
        const int64_t skipped = int64_t{bottomRow} - viewRows + 1;
        const int64_t used = 32 * skipped - half;
        if (used >= 0) {
            const int64_t moves = used / step + 1;
            texel -= static_cast<int32_t>(moves < 64 ? moves : 64);
            error = static_cast<int32_t>(half - 32 * skipped + moves * step);
        } else {
            error = static_cast<int32_t>(half - 32 * skipped);
        }
        bottomRow = viewRows - 1;
        if (texel < 0) return;
    }

    // The error is positive here. A texel lasts for the rows that take it
    // to zero or below, ceil(error / 32) of them; the rows are written as
    // one run per texel.
    uint8_t colour = texels[texel];
    for (int32_t row = bottomRow; row >= topRow;) {
        int32_t n = (error + 31) / 32;
        if (n > row - topRow + 1) n = row - topRow + 1;
        uint8_t* pixel = top + static_cast<ptrdiff_t>(row) * pitch;
        if (FixedPitch == 1) {
            FillRun(pixel - (n - 1), colour, static_cast<size_t>(n));
        } else {
            for (int32_t i = 0; i < n; ++i, pixel -= pitch) *pixel = colour;
        }
        row -= n;
        error -= 32 * n;
        if (error <= 0) {
            do {
                error += step;
                --texel;
            } while (error <= 0);
            if (texel < 0) break;
            colour = texels[texel];
        }
    }
}

}  // namespace

void DrawStrip(uint8_t* top, ptrdiff_t pitch, const uint8_t* texels, int32_t h) {
    if (pitch == 1)
        DrawStripWith<1>(top, 1, texels, h);
    else
        DrawStripWith<0>(top, pitch, texels, h);
}

void EmitColumn() {
    DrawStrip(viewPixels + pendingColumn, viewPitch, pendingTexels,
              columnHeights[static_cast<size_t>(pendingColumn)]);
}
