// Wall heights and the scaled drawing of one wall strip.
#include <array>
#include <cstddef>
#include <cstring>

#include "view3d/raycast_internal.h"
#include "view3d/view3d.h"
#include "zu_pm/zu_pm.h"
#include "zu_vl/zu_vl.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The same strip in a column of its own buffer, for strips of at least 64
// rows. Row k counted up from the strip's bottom row takes texel 63 -
// floor(32k / half) (the error term's moves after k rows, in closed form),
// so texel m covers the rows k from ceil(m * half / 32) up to the next
// texel's first. The runs are written from the top down, eight bytes at a
// time: a run's last store may spill into the rows below it, which the runs
// after it write again, and the spill of the last run is covered by what
// DrawWallColumn writes below the strip (the column needs 7 bytes of room
// after it).
void DrawTallStrip(uint8_t* column, const uint8_t* texels, int32_t half) {
    const int32_t rows = viewRows, mid = rows / 2;
    const int32_t base = mid + half;  // one row below the strip's bottom row
    const int32_t kMin = base - 1 >= rows ? base - rows : 0;
    const int32_t kEnd = mid - half > 0 ? 2 * half : base;  // one past the top row's k
    const int32_t mFirst = static_cast<int32_t>((int64_t{32} * (kEnd - 1)) / half);
    const int32_t mLast = static_cast<int32_t>((int64_t{32} * kMin) / half);
    uint8_t* const bottom = column + base;
    int32_t kTo = kEnd;
    int64_t mHalf = int64_t{mFirst} * half;
    int32_t m = mFirst;
    if (half <= 8 * 32) {
        // No texel covers more than eight rows: one store each. Only the
        // last texel can be cut short at the view's bottom.
        for (; m > mLast; --m, mHalf -= half) {
            const auto kFrom = static_cast<int32_t>((mHalf + 31) >> 5);
            const uint64_t pattern = 0x0101010101010101ull * texels[63 - m];
            std::memcpy(bottom - kTo, &pattern, 8);
            kTo = kFrom;
        }
    }
    for (; m >= mLast; --m, mHalf -= half) {
        int32_t kFrom = static_cast<int32_t>((mHalf + 31) >> 5);
        if (kFrom < kMin) kFrom = kMin;
        const uint64_t pattern = 0x0101010101010101ull * texels[63 - m];
        uint8_t* p = bottom - kTo;
        const int32_t n = kTo - kFrom;
        std::memcpy(p, &pattern, 8);
        for (int32_t i = 8; i < n; i += 8) std::memcpy(p + i, &pattern, 8);
        kTo = kFrom;
    }
}

// floor(65536 / half) + 1 for half 1..31: floor(32k / half) is then
// (32k * inverse) >> 16 for every k below 64 (32k < 2^11, and the
// inverse's excess over 65536 / half is below 1).
constexpr std::array<uint32_t, 32> shortStripInverse = [] {
    std::array<uint32_t, 32> t{};
    for (uint32_t half = 1; half < 32; ++half) t[half] = 65536 / half + 1;
    return t;
}();

// A strip of fewer than 64 rows in a column of its own buffer, row by row
// with the texel of the closed form above.
void DrawShortStrip(uint8_t* column, const uint8_t* texels, int32_t half) {
    const int32_t rows = viewRows, mid = rows / 2;
    const int32_t base = mid + half;
    const int32_t kFrom = base - 1 >= rows ? base - rows : 0;
    const int32_t kEnd = mid - half > 0 ? 2 * half : base;
    const uint32_t inverse = shortStripInverse[static_cast<size_t>(half)];
    for (int32_t k = kFrom; k < kEnd; ++k)
        column[base - 1 - k] = texels[63 - ((static_cast<uint32_t>(k) * 32 * inverse) >> 16)];
}

// n bytes of v, sixteen at a time (the runs of a column are a few hundred
// bytes, where a call of memset costs as much as the stores).
inline void FillBytes(uint8_t* p, uint8_t v, int32_t n) {
#if defined(__SSE2__)
    if (n >= 16) {
        const __m128i pattern = _mm_set1_epi8(static_cast<char>(v));
        int32_t i = 0;
        for (; i + 16 < n; i += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), pattern);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n - 16), pattern);
        return;
    }
#endif
    if (n > 0) FillRun(p, v, static_cast<size_t>(n));
}

}  // namespace

void DrawWallColumn(uint8_t* column, uint8_t ceiling, const uint8_t* texels, int32_t h) {
    const int32_t rows = viewRows, mid = rows / 2;
    const int32_t half = h >> 3;
    if (half < 32) {
        FillBytes(column, ceiling, mid);
        FillBytes(column + mid, floorColour, rows - mid);
        if (texels && half > 0) DrawShortStrip(column, texels, half);
        return;
    }
    const int32_t topRow = mid - half > 0 ? mid - half : 0;
    const int32_t below = mid + half < rows ? mid + half : rows;
    if (texels) {
        DrawTallStrip(column, texels, half);
    } else {
        FillBytes(column + topRow, ceiling, mid - topRow);
        FillBytes(column + mid, floorColour, below - mid);
    }
    FillBytes(column, ceiling, topRow);
    FillBytes(column + below, floorColour, rows - below);
}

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
