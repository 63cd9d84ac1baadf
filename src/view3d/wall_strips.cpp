// Wall heights and the scaled drawing of one wall strip.
#include <cstddef>

#include "view3d/raycast_internal.h"
#include "view3d/view3d.h"
#include "zu_pm/zu_pm.h"
#include "zu_vl/zu_vl.h"

int pendingColumn;
const uint8_t* pendingTexels;

namespace {

// Stands in for a wall page that holds fewer bytes than a wall needs.
const uint8_t blankWall[wallPageSize] = {};

}  // namespace

const uint8_t* WallPageTexels(int page) {
    const ByteView texels = PM_GetPageView(page);
    if (texels.size < wallPageSize) return blankWall;
    return texels.data;
}

int32_t WallHeightAt(int32_t hitX, int32_t hitY) {
    const int64_t dx = int64_t{hitX} - eyeX, dy = int64_t{hitY} - eyeY;
    int64_t depth = ((dx * headingCos + 0x8000) >> 16) - ((dy * headingSin + 0x8000) >> 16);
    if (depth < nearDistance) depth = nearDistance;
    const auto height = static_cast<int32_t>(wallHeightFactor / (depth >> 8));
    if (height < smallestWallHeight) smallestWallHeight = height;
    return height;
}

// The strip is centred on the view's middle row and drawn from its bottom
// texel up. Each row uses up 32 units and each texel supplies `half` units,
// so the 64 texels cover 2 * half rows; the error term says when to move to
// the next texel.
void EmitColumn() {
    const int32_t half = columnHeights[static_cast<size_t>(pendingColumn)] >> 3;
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

    const uint8_t* texels = pendingTexels;
    uint8_t* pixel = viewPixels + static_cast<ptrdiff_t>(bottomRow) * viewPitch + pendingColumn;
    uint8_t colour = texels[texel];
    for (int32_t row = bottomRow; row >= topRow; --row, pixel -= viewPitch) {
        *pixel = colour;
        error -= 32;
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
