// The ray caster: one ray per view column, stepped from grid line to grid
// line until it meets a wall face, a door panel or the moving push wall.
//
// A frame's walls are found in two steps. First every column's ray is cast
// on its own (the columns are shared out over the drawing threads) and its
// hit is noted: the face, the texel column, the page a new strip would
// take and the height. Then, in column order on the calling thread, each
// hit either starts a new strip or continues the one of the column before
// (same face, same texels), exactly as a caster that goes column by column
// decides it; that step also fetches the pages and so reports a bad page
// number, and it leaves the strip of every column (texels and height) for
// the drawing.
#include <atomic>
#include <vector>

#include "doors/doors.h"
#include "level/level_state.h"
#include "platform/trig.h"
#include "view3d/raycast_internal.h"
#include "view3d/view3d.h"
#include "zu_pm/zu_pm.h"
#include "zu_vl/vl_workers.h"
#include "zu_vl/zu_vl.h"

CastScratch castScratch;

void ResetCastScratch() { castScratch = CastScratch{}; }

namespace {

enum FaceKind { FK_None = -1, FK_Horizontal = 0, FK_Vertical = 1, FK_Door = 2 };

constexpr uint8_t pushCode = 64;
constexpr uint8_t doorSideBit = 0x40;
constexpr uint8_t doorBit = 0x80;
constexpr int32_t mapLimit = 0x3FFFFF;  // the last Fixed16 coordinate inside the map
// Columns cast by one piece of work.
constexpr int castBand = 64;

// The ray of the column being cast.
struct Ray {
    int col;
    int xStep, yStep;  // +1 east / south, -1 west / north
    int32_t xs, ys;    // x change per row crossed, y change per column crossed
    int32_t X, Y;      // x at the next horizontal line, y at the next vertical line
    int cx, cy;        // next column and row to test
    int32_t texelShift;  // added to the hit coordinate (faces of the moving block)
    ColumnHit* hit;
};

bool HeadsNorth(const Ray& ray) { return ray.yStep < 0; }
bool HeadsWest(const Ray& ray) { return ray.xStep < 0; }

// Rays of several threads mark the same tiles; each mark is a single
// relaxed store of 1, so the order does not matter.
void MarkSeen(int x, int y) {
    std::atomic_ref<uint8_t>(seenTiles[x][y]).store(1, std::memory_order_relaxed);
}

// Texel column of a hit coordinate: bits 10..15 pick one of 64 columns.
int32_t TexelOf(const Ray& ray, int32_t coordinate) {
    return ((coordinate + ray.texelShift) >> 4) & 0xFC0;
}

// A wall face on a horizontal grid line (facing north or south) or, with
// `vertical`, on a vertical one. hitX, hitY is where the ray meets the line
// of the tile it tested; a face met heading north (west) is the far side of
// that tile, one tile further on. `pushed` faces belong to the moving block
// and have no door-side pages.
void HitFace(Ray& ray, bool vertical, int32_t hitX, int32_t hitY, int tileCode, bool pushed) {
    int32_t texel;
    int line;
    if (!vertical) {
        line = hitY >> 16;
        texel = TexelOf(ray, hitX);
        if (HeadsNorth(ray))
            hitY += 0x10000;
        else
            texel = 0xFC0 - texel;
    } else {
        line = hitX >> 16;
        texel = TexelOf(ray, hitY);
        if (HeadsWest(ray)) {
            texel = 0xFC0 - texel;
            hitX += 0x10000;
        }
    }
    const bool doorSide = !pushed && (tileCode & doorSideBit) != 0;
    const int code = tileCode & 0x3F;
    int page = vertical ? eastWestPages[code] : northSouthPages[code];
    if (doorSide) {
        // The faces that look into a door tile show the door frame.
        const int viewerX = vertical ? ray.cx - ray.xStep : hitX >> 16;
        const int viewerY = vertical ? (hitY >> 16) : ray.cy - ray.yStep;
        if (viewerX >= 0 && viewerX < 64 && viewerY >= 0 && viewerY < 64 &&
            (tileGrid[viewerX][viewerY] & doorBit) != 0)
            page = pmFirstSpritePage - (vertical ? 5 : 6);
    }
    *ray.hit = {texel, ColumnHeightAt(hitX, hitY), page, tileCode, line,
                vertical ? FK_Vertical : FK_Horizontal, doorSide};
}

void HitFaceNS(Ray& ray, int32_t hitX, int32_t hitY, int tileCode, bool pushed = false) {
    HitFace(ray, false, hitX, hitY, tileCode, pushed);
}
void HitFaceEW(Ray& ray, int32_t hitX, int32_t hitY, int tileCode, bool pushed = false) {
    HitFace(ray, true, hitX, hitY, tileCode, pushed);
}

// First page of the pair a door's panel uses; the second is for doors
// entered across a vertical line.
int DoorPageBase(int lockKind) {
    const int first = pmFirstSpritePage;
    if (lockKind >= 1 && lockKind <= 4) return first - 2;
    if (lockKind == 5) return first - 4;
    return first - 8;
}

// A door panel hit at (hitX, hitY), the middle plane of the door tile.
void HitDoor(Ray& ray, bool vertical, int tileCode, int32_t texel, int32_t hitX, int32_t hitY) {
    const int door = tileCode & 0x7F;
    const int lockKind = door < doorListSize ? doorList[door].lockKind : 0;
    const int page = DoorPageBase(lockKind) + (vertical ? 1 : 0);
    *ray.hit = {texel, ColumnHeightAt(hitX, hitY), page, tileCode, 0, FK_Door, false};
}

uint16_t OpennessOf(int tileCode) {
    const int door = tileCode & 0x7F;
    // A door code beyond the door list is drawn as a closed door.
    return door < doorListSize ? doorOpenness[door] : 0;
}

// The ray meets a door tile on a horizontal (or vertical) line at
// `coordinate` along it, `slope` per tile crossed. True when the panel in
// the tile's middle plane is hit.
bool TryDoor(Ray& ray, bool vertical, int tileCode, int32_t coordinate, int32_t slope) {
    const int32_t mid = coordinate + DoorHalfStep(slope);
    const uint16_t openness = OpennessOf(tileCode);
    if ((mid >> 16) != (coordinate >> 16) || static_cast<uint16_t>(mid & 0xFFFF) < openness)
        return false;
    const int32_t texel = ((mid - openness) >> 4) & 0xFC0;
    if (!vertical)
        HitDoor(ray, false, tileCode, texel, mid, (ray.cy << 16) + 0x8000);
    else
        HitDoor(ray, true, tileCode, texel, (ray.cx << 16) + 0x8000, mid);
    return true;
}

// ---- the moving push wall ----

// The block's faces are found in the frame of the line being tested:
// "along" runs with the line (x for a horizontal line), "across" crosses it.
struct LineFrame {
    bool vertical;        // the tested line is vertical
    int32_t along;        // where the ray meets the line
    int32_t alongStep;    // change of `along` per line crossed
    int32_t acrossOther;  // the ray's crossing of the next line of the other kind
    int32_t acrossStep;   // its change per line crossed
    int line;             // the tested row (column)
};

int32_t Scaled64(int32_t sixtyFourths, int32_t step) {
    return static_cast<int32_t>((int64_t{sixtyFourths} * step) >> 6);
}

// A face of the block on the tested line or on a line of the other kind.
// Coordinates are given as (along, across) of the frame.
void PushHitSame(Ray& ray, const LineFrame& f, int32_t along, int32_t across) {
    if (!f.vertical)
        HitFaceNS(ray, along, across, pushTile, true);
    else
        HitFaceEW(ray, across, along, pushTile, true);
}
void PushHitOther(Ray& ray, const LineFrame& f, int32_t along, int32_t across) {
    if (!f.vertical)
        HitFaceEW(ray, along, across, pushTile, true);
    else
        HitFaceNS(ray, across, along, pushTile, true);
}

// The ray enters a tile of code 64 across the frame's line. True when a
// face of the moving block finishes the column.
bool TryPushWall(Ray& ray, const LineFrame& f) {
    const int32_t o = pushOffset;
    const int32_t frac = f.along & 0xFFFF;
    const int tileAlong = f.along >> 16;
    const int tileX = f.vertical ? f.line : tileAlong;
    const int tileY = f.vertical ? tileAlong : f.line;
    const bool origin = tileX == pushX && tileY == pushY;
    // The block's direction in the frame: along the line forward (east for a
    // horizontal line, south for a vertical one) or back, or across it.
    const int forwardDir = f.vertical ? 2 : 1, backDir = f.vertical ? 0 : 3;
    const int acrossForwardDir = f.vertical ? 1 : 2;

    if (pushDir == forwardDir || pushDir == backDir) {
        const bool forward = pushDir == forwardDir;
        const int32_t edge = forward ? o * 1024 : (64 - o) * 1024;
        const bool before = forward ? frac < edge : frac > edge;
        if (before != origin) {
            // The ray meets the block on this line.
            ray.texelShift = -edge;
            PushHitSame(ray, f, f.along, f.line << 16);
            return true;
        }
        const int32_t next = frac + f.alongStep;
        if (before) {
            // Vacated part of the origin tile: the block's trailing face.
            if (forward ? next < edge : next > edge) return false;
            const int32_t along = (tileAlong << 16) + edge - (forward ? 0 : 0x10000);
            PushHitOther(ray, f, along, f.acrossOther - Scaled64(64 - o, f.acrossStep));
            return true;
        }
        // The part of the next tile that the block has not reached yet.
        if (forward ? next > edge : next < edge) return false;
        const int32_t along = forward ? (tileAlong << 16) + o * 1024 - 0x10000
                                      : (tileAlong << 16) + 0x10000 - o * 1024;
        PushHitOther(ray, f, along, f.acrossOther - Scaled64(o, f.acrossStep));
        return true;
    }

    const bool acrossForward = pushDir == acrossForwardDir;
    const int32_t near = acrossForward ? o : 64 - o;
    const int32_t far = 64 - near;
    const bool nearCase = acrossForward == origin;
    const int32_t at = f.along + Scaled64(nearCase ? near : far, f.alongStep);
    if ((at >> 16) != tileAlong) return false;
    const int32_t across = (f.line << 16) - far * 1024 + (nearCase ? 0x10000 : 0);
    PushHitSame(ray, f, at, across);
    return true;
}

// The eye is inside a tile of the moving block: the block's face ahead of
// it, when the ray heads the way the block moves.
bool PushPreCheck(Ray& ray) {
    const int32_t o = pushOffset;
    if ((pushDir == 1 && !HeadsWest(ray)) || (pushDir == 3 && HeadsWest(ray))) {
        const int32_t y = ray.Y - Scaled64(64 - o, ray.ys);
        if ((y >> 16) != eyeTileY) return false;
        const int32_t x = (eyeTileX * 64 + (pushDir == 1 ? o : -o)) * 1024;
        HitFaceEW(ray, x, y, pushTile, true);
        return true;
    }
    if ((pushDir == 2 && !HeadsNorth(ray)) || (pushDir == 0 && HeadsNorth(ray))) {
        const int32_t x = ray.X - Scaled64(64 - o, ray.xs);
        if ((x >> 16) != eyeTileX) return false;
        const int32_t y = (eyeTileY * 64 + (pushDir == 2 ? o : -o)) * 1024;
        HitFaceNS(ray, x, y, pushTile, true);
        return true;
    }
    return false;
}

// ---- leaving the map ----

int32_t ClampToMap(int32_t v) { return v < 0 ? 0 : (v > 0x400000 ? 0x400000 : v); }

// The ray found no wall inside the map: it is drawn with page 0 at the
// crossings clamped to the border.
void LeaveMap(Ray& ray, bool duringVertical) {
    const int32_t x = ClampToMap(ray.X), y = ClampToMap(ray.Y);
    if (duringVertical)
        HitFaceNS(ray, x, y, 0);
    else
        HitFaceEW(ray, x, y, 0);
}

// ---- stepping ----

// Tests the horizontal line of row cy. True when the column is finished.
bool TestHorizontal(Ray& ray) {
    if (static_cast<uint32_t>(ray.X) > mapLimit || static_cast<unsigned>(ray.cy) > 63) {
        LeaveMap(ray, false);
        return true;
    }
    const int tx = ray.X >> 16;
    const uint8_t t = tileGrid[tx][ray.cy];
    if (t != 0) {
        if (t & doorBit) {
            if (TryDoor(ray, false, t, ray.X, ray.xs)) return true;
        } else if (t == pushCode) {
            if (TryPushWall(ray, {false, ray.X, ray.xs, ray.Y, ray.ys, ray.cy})) return true;
        } else {
            HitFaceNS(ray, ray.X, ray.cy << 16, t);
            return true;
        }
    }
    MarkSeen(tx, ray.cy);
    ray.cy += ray.yStep;
    ray.X += ray.xs;
    return false;
}

// Tests the vertical line of column cx. True when the column is finished.
bool TestVertical(Ray& ray) {
    if (static_cast<uint32_t>(ray.Y) > mapLimit || static_cast<unsigned>(ray.cx) > 63) {
        LeaveMap(ray, true);
        return true;
    }
    const int ty = ray.Y >> 16;
    const uint8_t t = tileGrid[ray.cx][ty];
    if (t != 0) {
        if (t & doorBit) {
            if (TryDoor(ray, true, t, ray.Y, ray.ys)) return true;
        } else if (t == pushCode) {
            if (TryPushWall(ray, {true, ray.Y, ray.ys, ray.X, ray.xs, ray.cx})) return true;
        } else {
            HitFaceEW(ray, ray.cx << 16, ray.Y, t);
            return true;
        }
    }
    MarkSeen(ray.cx, ty);
    ray.cx += ray.xStep;
    ray.Y += ray.ys;
    return false;
}

// The steps and first crossings of a ray at fine angle a (0..3599).
void AimRay(Ray& ray, int a) {
    const int32_t* T = trigTangent;
    int32_t xDistance, yDistance;
    if (a < 900) {
        ray.xStep = 1, ray.yStep = -1;
        ray.xs = T[899 - a], ray.ys = -T[a];
        xDistance = distanceEast, yDistance = distanceNorth;
    } else if (a < 1800) {
        ray.xStep = -1, ray.yStep = -1;
        ray.xs = -T[a - 900], ray.ys = -T[1799 - a];
        xDistance = distanceWest, yDistance = distanceNorth;
    } else if (a < 2700) {
        ray.xStep = -1, ray.yStep = 1;
        ray.xs = -T[2699 - a], ray.ys = T[a - 1800];
        xDistance = distanceWest, yDistance = distanceSouth;
    } else {
        ray.xStep = 1, ray.yStep = 1;
        ray.xs = T[a - 2700], ray.ys = T[3599 - a];
        xDistance = distanceEast, yDistance = distanceSouth;
    }
    ray.Y = eyeY + static_cast<int32_t>((int64_t{ray.ys} * xDistance + 0x8000) >> 16);
    ray.X = eyeX + static_cast<int32_t>((int64_t{ray.xs} * yDistance + 0x8000) >> 16);
    ray.cx = eyeTileX + ray.xStep;
    ray.cy = eyeTileY + ray.yStep;
}

void CastColumn(Ray& ray) {
    if (static_cast<unsigned>(eyeTileX) < 64 && static_cast<unsigned>(eyeTileY) < 64 &&
        tileGrid[eyeTileX][eyeTileY] == pushCode && PushPreCheck(ray))
        return;
    for (;;) {
        const int rowOfY = ray.Y >> 16;
        if (HeadsNorth(ray) ? rowOfY <= ray.cy : rowOfY >= ray.cy) {
            // The ray reaches row cy first; cross rows until it reaches
            // column cx.
            for (;;) {
                if (TestHorizontal(ray)) return;
                const int columnOfX = ray.X >> 16;
                if (HeadsWest(ray) ? columnOfX <= ray.cx : columnOfX >= ray.cx) break;
            }
        }
        if (TestVertical(ray)) return;
    }
}

void CastBand(int band) {
    const int first = band * castBand;
    const int last = first + castBand < viewColumns ? first + castBand : viewColumns;
    for (int col = first; col < last; ++col) {
        int a = columnAngles[static_cast<size_t>(col)] + viewFineAngle;
        if (a < 0) a += 3600;
        if (a >= 3600) a -= 3600;
        Ray ray{};
        ray.col = col;
        ray.hit = &columnHits[static_cast<size_t>(col)];
        AimRay(ray, a);
        ray.texelShift = 0;
        CastColumn(ray);
    }
}

// The column-by-column decision: a hit on the same face (or door) as the
// column before continues its strip; within a group of four columns, with
// the same texels, even its height.
void ResolveColumn(int col, const ColumnHit& h) {
    const bool continues =
        h.kind == FK_Door ? lastTileCode == h.tileCode
                          : lastFaceKind == h.kind && lastFaceLine == h.line &&
                                lastTileCode == h.tileCode && !h.doorSide;
    auto& heights = columnHeights;
    const auto c = static_cast<size_t>(col);
    if (continues) {
        if ((col & 3) != 0 && h.texel == lastTexelOffset) {
            heights[c] = heights[c - 1];
        } else {
            heights[c] = h.height;
            if (h.height < smallestWallHeight) smallestWallHeight = h.height;
            pendingTexels += h.texel - lastTexelOffset;
            lastTexelOffset = h.texel;
        }
    } else {
        if (h.kind != FK_Door) lastFaceLine = h.line;
        lastTileCode = h.tileCode;
        lastFaceKind = h.kind;
        lastTexelOffset = h.texel;
        heights[c] = h.height;
        if (h.height < smallestWallHeight) smallestWallHeight = h.height;
        pendingTexels = WallPageTexels(h.page) + h.texel;
    }
    pendingColumn = col;
    stripTexels[c] = pendingTexels;
}

}  // namespace

void CastAndResolveWalls() {
    const auto n = static_cast<size_t>(viewColumns);
    if (columnHits.size() < n) columnHits.resize(n);
    if (stripTexels.size() < n) stripTexels.resize(n);
    VL_RunParallelFor(int64_t{viewColumns} * viewRows, (viewColumns + castBand - 1) / castBand,
                      [](int band, int) { CastBand(band); });
    for (int col = 0; col < viewColumns; ++col) ResolveColumn(col, columnHits[static_cast<size_t>(col)]);
}

// Every strip but the last is drawn; that one stays pending. The strips
// are drawn band by band over the ceiling and floor, which are the ones the
// frame set-up has just filled the view with.
void CastWalls() {
    CastAndResolveWalls();
    DrawWallBands(CeilingColour(), false, pendingColumn);
}
