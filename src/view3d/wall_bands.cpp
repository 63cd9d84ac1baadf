// Drawing the walls of a frame in bands of columns.
//
// A wall strip is a column of the view, and writing a column of a large
// frame touches a new cache line (and soon a new memory page) with every
// pixel. So each band of columns is first drawn column by column into a
// buffer of its own, where a column is contiguous, and then turned into
// rows of the view, sixteen by sixteen pixels at a time. The bands are
// shared out over the drawing threads; each writes only its own columns of
// the view and reads only what the caster left, so the frame is the same
// whatever the number of threads.
#include <cstring>
#include <memory>
#include <vector>

#include "view3d/frame.h"
#include "view3d/raycast_internal.h"
#include "view3d/view3d.h"
#include "zu_vl/vl_workers.h"
#include "zu_vl/zu_vl.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {


// Columns per band: 64 columns of the tallest views stay within a core's
// second-level cache.
constexpr int bandColumns = 64;

struct BandBuffer {
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
};
// The column buffer of each drawing thread, grown as the view needs.
struct WallBandScratch {
    std::vector<BandBuffer> bandBuffers;
};
WallBandScratch wallBandScratch;
constexpr auto& bandBuffers = wallBandScratch.bandBuffers;

uint8_t* BandBufferOf(int worker, size_t size) {
    BandBuffer& b = bandBuffers[static_cast<size_t>(worker)];
    if (b.size < size) {
        b.bytes = std::make_unique<uint8_t[]>(size);
        b.size = size;
    }
    return b.bytes.get();
}

// Sixteen columns of `rows` bytes each (column c at columns + c * rows),
// rows r..r+15 of them, into sixteen bytes of each of those rows of the
// view (rows `pitch` apart).
#if defined(__SSE2__)
void Block16(const uint8_t* columns, int rows, int r, uint8_t* out, ptrdiff_t pitch) {
        __m128i a[16];
        for (int c = 0; c < 16; ++c)
            a[c] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns + static_cast<ptrdiff_t>(c) * rows + r));
        // Interleave pairs of columns, then pairs of pairs and so on: after
        // four rounds each register holds one row of sixteen columns.
        __m128i b[16], d[16], e[16];
        for (int i = 0; i < 8; ++i) {
            b[i] = _mm_unpacklo_epi8(a[2 * i], a[2 * i + 1]);      // rows 0..7 of columns 2i, 2i+1
            b[i + 8] = _mm_unpackhi_epi8(a[2 * i], a[2 * i + 1]);  // rows 8..15
        }
        for (int h = 0; h < 2; ++h)
            for (int i = 0; i < 4; ++i) {
                const __m128i x = b[h * 8 + 2 * i], y = b[h * 8 + 2 * i + 1];
                d[h * 8 + i] = _mm_unpacklo_epi16(x, y);      // rows 8h..8h+3 of columns 4i..4i+3
                d[h * 8 + i + 4] = _mm_unpackhi_epi16(x, y);  // rows 8h+4..8h+7
            }
        for (int q = 0; q < 4; ++q)
            for (int i = 0; i < 2; ++i) {
                const __m128i x = d[q * 4 + 2 * i], y = d[q * 4 + 2 * i + 1];
                e[q * 4 + i] = _mm_unpacklo_epi32(x, y);      // rows 4q, 4q+1 of columns 8i..8i+7
                e[q * 4 + i + 2] = _mm_unpackhi_epi32(x, y);  // rows 4q+2, 4q+3
            }
        // For rows 4q..4q+3: e[4q] and e[4q + 1] hold rows 4q and 4q+1 of
        // columns 0..7 and 8..15, e[4q + 2] and e[4q + 3] the next two rows.
        for (int q = 0; q < 4; ++q) {
            const int row = r + 4 * q;
            const __m128i lo0 = e[q * 4 + 0], hi0 = e[q * 4 + 1];
            const __m128i lo1 = e[q * 4 + 2], hi1 = e[q * 4 + 3];
            uint8_t* o = out + static_cast<ptrdiff_t>(row) * pitch;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi64(lo0, hi0));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + pitch), _mm_unpackhi_epi64(lo0, hi0));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 2 * pitch), _mm_unpacklo_epi64(lo1, hi1));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 3 * pitch), _mm_unpackhi_epi64(lo1, hi1));
        }
}
#endif

}  // namespace

// Sixteen rows at a time across the whole band, so that each row of the
// view is visited once per sixteen rows and written a cache line at a time.
void ColumnsToRows(const uint8_t* columns, int count, int rows, uint8_t* out, ptrdiff_t pitch) {
    const auto stride = static_cast<ptrdiff_t>(rows);
    int r = 0;
#if defined(__SSE2__)
    for (; r + 16 <= rows; r += 16)
        for (int g = 0; g < count; g += 16) Block16(columns + g * stride, rows, r, out + g, pitch);
#endif
    for (; r < rows; ++r) {
        uint8_t* o = out + static_cast<ptrdiff_t>(r) * pitch;
        for (int c = 0; c < count; ++c) o[c] = columns[c * stride + r];
    }
}

namespace {

void DrawBand(int band, int worker, uint8_t ceiling, bool sprites, int stripsBefore) {
    const int rows = viewRows;
    const int first = band * bandColumns;
    const int count = first + bandColumns < viewColumns ? bandColumns : viewColumns - first;
    // The last column's drawing may spill 7 bytes past it.
    uint8_t* buffer = BandBufferOf(worker, static_cast<size_t>(bandColumns) * static_cast<size_t>(rows) + 8);
    const uint8_t* lastTexels = nullptr;
    int32_t lastHeight = -1;
    for (int i = 0; i < count; ++i) {
        uint8_t* column = buffer + static_cast<size_t>(i) * static_cast<size_t>(rows);
        const auto col = static_cast<size_t>(first + i);
        const uint8_t* texels = first + i < stripsBefore ? stripTexels[col] : nullptr;
        const int32_t h = columnHeights[col];
        // Neighbours on the same texels at the same height are common on
        // near walls, where a texel column spans several view columns.
        if (i > 0 && texels == lastTexels && h == lastHeight)
            std::memcpy(column, column - rows, static_cast<size_t>(rows));
        else
            DrawWallColumn(column, ceiling, texels, h);
        lastTexels = texels;
        lastHeight = h;
    }
    if (sprites) DrawSpriteBatchColumns(buffer, first, count);
    // The view is a whole number of 16-column groups wide.
    ColumnsToRows(buffer, count, rows, viewPixels + first, viewPitch);
}

}  // namespace

void ResetWallBandScratch() { wallBandScratch = WallBandScratch{}; }

void DrawWallBands(uint8_t ceiling, bool sprites, int stripsBefore) {
    if (viewColumns <= 0 || viewRows <= 0) return;
    const auto workers = static_cast<size_t>(VL_DrawThreads());
    if (bandBuffers.size() < workers) bandBuffers.resize(workers);
    VL_RunParallelFor(int64_t{viewColumns} * viewRows, (viewColumns + bandColumns - 1) / bandColumns,
                      [ceiling, sprites, stripsBefore](int band, int worker) {
                          DrawBand(band, worker, ceiling, sprites, stripsBefore);
                      });
}
