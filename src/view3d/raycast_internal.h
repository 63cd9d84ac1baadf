// What the frame set-up, the caster and the strip drawer share inside the
// 3D view.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// What a column's ray met.
struct ColumnHit {
    int32_t texel;   // texel column offset (a multiple of 64)
    int32_t height;  // the wall's height at the hit point
    int page;        // the page a strip starting here takes
    int tileCode;
    int line;        // grid row or column of a wall face
    int kind;        // -1 none, 0 horizontal-line face, 1 vertical-line face, 2 door
    bool doorSide;   // a face beside a door, which never continues a strip
};

// The caster's state; lives only within one frame.
struct CastScratch {
    // Distances from the eye to the grid lines around it, set by the frame
    // set-up.
    int32_t distanceEast = 0, distanceWest = 0, distanceSouth = 0, distanceNorth = 0;
    // The strip being drawn.
    int pendingColumn = 0;
    const uint8_t* pendingTexels = nullptr;  // the strip's 64 texels
    // The face of the column before.
    int lastFaceKind = -1;  // -1 none yet, 0 horizontal-line face, 1 vertical-line face, 2 door
    int lastFaceLine = 0;
    int lastTileCode = -1;
    int32_t lastTexelOffset = 0;
    // The texels of each column's strip this frame (its height is in
    // columnHeights), left by CastAndResolveWalls.
    std::vector<const uint8_t*> stripTexels;
    // What each column's ray met this frame.
    std::vector<ColumnHit> columnHits;
};
extern CastScratch castScratch;
// Puts castScratch back to its start values.
void ResetCastScratch();

inline constexpr auto& distanceEast = castScratch.distanceEast;
inline constexpr auto& distanceWest = castScratch.distanceWest;
inline constexpr auto& distanceSouth = castScratch.distanceSouth;
inline constexpr auto& distanceNorth = castScratch.distanceNorth;
inline constexpr auto& pendingColumn = castScratch.pendingColumn;
inline constexpr auto& pendingTexels = castScratch.pendingTexels;
inline constexpr auto& lastFaceKind = castScratch.lastFaceKind;
inline constexpr auto& lastFaceLine = castScratch.lastFaceLine;
inline constexpr auto& lastTileCode = castScratch.lastTileCode;
inline constexpr auto& lastTexelOffset = castScratch.lastTexelOffset;
inline constexpr auto& stripTexels = castScratch.stripTexels;
inline constexpr auto& columnHits = castScratch.columnHits;

// The step from a door tile's entry line to its middle plane: half the
// ray's slope, halved arithmetically (rounding toward minus infinity, so a
// ray going the negative way meets the plane where the original caster's
// shift put it).
constexpr int32_t DoorHalfStep(int32_t slope) { return slope >> 1; }

// Casts every view column and decides its strip (stripTexels and
// columnHeights), leaving the last column's strip pending; draws nothing.
void CastAndResolveWalls();

// The height of a wall hit at (hitX, hitY), without touching
// smallestWallHeight.
int32_t ColumnHeightAt(int32_t hitX, int32_t hitY);

// Draws one strip of height h (1/8 device pixels) into a view column whose
// top pixel is `top`, rows `pitch` bytes apart.
void DrawStrip(uint8_t* top, ptrdiff_t pitch, const uint8_t* texels, int32_t h);

// Draws one whole column of the view into a buffer of its own (rows
// contiguous): the ceiling above the middle row, the floor below it and the
// strip of height h over them; without texels only the ceiling and floor.
// The column must be followed by 7 bytes that may be overwritten (the next
// column, or room at the end of the buffer).
void DrawWallColumn(uint8_t* column, uint8_t ceiling, const uint8_t* texels, int32_t h);

// Turns `count` columns (a multiple of 16) of `rows` bytes each, column c
// at columns + c * rows, into rows of the view (rows `pitch` bytes apart).
void ColumnsToRows(const uint8_t* columns, int count, int rows, uint8_t* out, ptrdiff_t pitch);

// Draws the ceiling, the floor and every column's strip into the view, in
// bands of columns over the drawing threads; with `sprites`, also the
// sprites waiting in the sprite batch, over the walls. Columns from
// stripsBefore on get only their ceiling and floor.
void DrawWallBands(uint8_t ceiling, bool sprites = false, int stripsBefore = 1 << 30);
// Releases the column buffers of the drawing threads that DrawWallBands
// keeps from frame to frame.
void ResetWallBandScratch();

// Fills n bytes with v. The runs of a column are mostly short, where a
// call of memset costs more than the stores.
inline void FillRun(uint8_t* p, uint8_t v, size_t n) {
    if (n >= 32) {
        std::memset(p, v, n);
        return;
    }
    const uint64_t pattern = 0x0101010101010101ull * v;
    if (n >= 8) {
        // Eight bytes at a time, the last eight overlapping the ones before.
        size_t i = 0;
        for (; i + 8 < n; i += 8) std::memcpy(p + i, &pattern, 8);
        std::memcpy(p + n - 8, &pattern, 8);
        return;
    }
    if (n >= 4) {
        const auto four = static_cast<uint32_t>(pattern);
        std::memcpy(p, &four, 4);
        std::memcpy(p + n - 4, &four, 4);
        return;
    }
    for (size_t i = 0; i < n; ++i) p[i] = v;
}

// Wall pages hold 64 columns of 64 texels.
inline constexpr uint32_t wallPageSize = 64 * 64;

// The texels of a wall page. A page outside the file ends the program with
// PM_GetPage's message; a page too short to hold a wall is drawn blank.
const uint8_t* WallPageTexels(int page);
