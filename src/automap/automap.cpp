// The automap's memory of the level and its drawing.
#include "automap/automap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "actors/actors.h"
#include "doors/doors.h"
#include "doors/statics_table.h"
#include "level/door_state.h"
#include "level/level_state.h"
#include "level/view_state.h"
#include "options/extras.h"
#include "view3d/view3d.h"
#include "zu_pm/zu_pm.h"
#include "zu_vl/zu_vl.h"

// Remembers which tiles the player's view has passed over and paints them as a top-down map inside
// a given rectangle. Automap_Reset clears that memory and loads the zoom and follow settings.
// Automap_NoteSeen then adds the tiles marked by the view, and Automap_Draw reads the result
// together with the tile grid, doors, statics and player. Painting goes through Fill, which clips
// to the rectangle, so shapes may run past its edge. Wall colours are averaged from texture pages
// on first use and kept in the shared state until the next reset.
AutomapState automapState;

namespace {

constexpr uint8_t doorTileBit = 0x80;
constexpr uint8_t movingWallTile = 64;

// The colours the map draws with, as palette indexes nearest to these.
struct MapColours {
    // ColoursOf fills these by position, so a field added or moved here needs the same change in
    // its list.
    int background, floor, door, lockedDoor, liftDoor, movingWall, pickup, key, player;
};

// Squared distance with weights 3, 4 and 2: being 10 off in green costs 400, in blue 200. On a tie
// the lower index wins, and entry 255 is never considered.
int NearestIndex(const Colour* palette, int r, int g, int b) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 255; ++i) {
        const long dr = palette[i].r - r, dg = palette[i].g - g, db = palette[i].b - b;
        // Weighted as the eye weighs the primaries.
        const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

MapColours ColoursOf(const Colour* p) {
    return {NearestIndex(p, 0, 0, 0),       NearestIndex(p, 36, 36, 40),
            NearestIndex(p, 60, 160, 220),  NearestIndex(p, 230, 200, 40),
            NearestIndex(p, 200, 60, 200),  NearestIndex(p, 255, 255, 255),
            NearestIndex(p, 80, 220, 80),   NearestIndex(p, 255, 220, 0),
            NearestIndex(p, 255, 60, 40)};
}

bool IsWallCode(uint8_t tile) { return tile != 0 && (tile & doorTileBit) == 0; }

// A solid tile or a door counts as seen once a floor tile beside it was
// passed by the view: the rays stop at its face.
bool EdgeSeen(int x, int y) {
    const auto& seen = automapState.seen;
    if (seen[x][y]) return true;
    // Only the four straight neighbours count, so a room's corner block touched by seen floor only
    // diagonally stays undrawn. Each bounds test must come before its index.
    return (x > 0 && seen[x - 1][y]) || (x < 63 && seen[x + 1][y]) || (y > 0 && seen[x][y - 1]) ||
           (y < 63 && seen[x][y + 1]);
}

// Both tests lean on the order of the item kinds: the four keys must stay contiguous, and pick-ups
// must not sort below IK_Scraps.
bool IsPickupKind(uint8_t kind) { return kind >= IK_Scraps && kind != IK_Block; }
bool IsKeyKind(uint8_t kind) { return kind >= IK_Key1 && kind <= IK_Key4; }

// Fills a rectangle clipped to the map's own rectangle.
void Fill(const MapRect& clip, int x, int y, int w, int h, int colour) {
    const int x0 = std::max(x, clip.x), y0 = std::max(y, clip.y);
    const int x1 = std::min(x + w, clip.x + clip.width), y1 = std::min(y + h, clip.y + clip.height);
    if (x1 > x0 && y1 > y0) VL_FillRect(x0, y0, x1 - x0, y1 - y0, colour);
}

// A line of dots of the given thickness, clipped like Fill.
void Line(const MapRect& clip, int x0, int y0, int x1, int y1, int thickness, int colour) {
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    // Stepping along the longer axis leaves no gaps between dots. When both ends coincide steps is
    // 0, and the loop draws one dot without dividing.
    const int steps = std::max(dx, dy);
    for (int i = 0; i <= steps; ++i) {
        const int x = steps ? x0 + (x1 - x0) * i / steps : x0;
        const int y = steps ? y0 + (y1 - y0) * i / steps : y0;
        Fill(clip, x - thickness / 2, y - thickness / 2, thickness, thickness, colour);
    }
}

}  // namespace

int Automap_PageColour(int page) {
    if (page < 0 || page >= 256) return 0;
    // A negative entry means not computed yet; palette indexes 0 to 254 fit beside that mark. A
    // later change to basePalette has no effect on a cached colour until Automap_Reset.
    int16_t& cached = automapState.pageColour[page];
    if (cached >= 0) return cached;
    const ByteView texels = PM_GetPageView(page);
    long r = 0, g = 0, b = 0, n = 0;
    for (size_t i = 0; i < texels.size && i < 64 * 64; ++i, ++n) {
        const Colour& c = basePalette[texels.data[i]];
        r += c.r;
        g += c.g;
        b += c.b;
    }
    // A page without texels has no average, so mid grey stands in and the division by n is
    // skipped.
    cached = static_cast<int16_t>(n ? NearestIndex(basePalette, static_cast<int>(r / n),
                                                   static_cast<int>(g / n), static_cast<int>(b / n))
                                    : NearestIndex(basePalette, 128, 128, 128));
    return cached;
}

void Automap_Reset() {
    std::memset(automapState.seen, 0, sizeof automapState.seen);
    std::fill(std::begin(automapState.pageColour), std::end(automapState.pageColour), int16_t{-1});
    automapState.zoom = extraSettings.automapZoom;
    automapState.follow = extraSettings.automapFollow;
    // The middle of the 64 by 64 map in 16.16 fixed point, used while the map does not follow the
    // player.
    automapState.centreX = automapState.centreY = 32 << 16;
}

void Automap_NoteSeen() {
    // Marks are merged, not copied, so a tile stays known after it leaves the view.
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y) automapState.seen[x][y] |= viewEye.seenTiles[x][y];
}

int Automap_CellPixels(bool overlay) {
    const int full = automapState.zoom * static_cast<int>(pixelScale);
    // With zoom 5 and pixelScale 2 a cell is 10 pixels, or 6 as an overlay. The floor of 2 keeps
    // small zooms visible.
    return std::max(2, overlay ? full * 3 / 5 : full);
}

void Automap_Draw(MapRect rect, bool fill, int cell) {
    if (rect.width <= 0 || rect.height <= 0 || cell <= 0) return;
    const MapColours colours = ColoursOf(basePalette);
    const int s = static_cast<int>(pixelScale);
    if (fill) Fill(rect, rect.x, rect.y, rect.width, rect.height, colours.background);

    const ActorObj* player = playerActor;
    const bool follow = automapState.follow && player;
    const int32_t cx = follow ? player->posX : automapState.centreX;
    const int32_t cy = follow ? player->posY : automapState.centreY;
    const int midX = rect.x + rect.width / 2, midY = rect.y + rect.height / 2;
    // The 64-bit product keeps large cells from overflowing. With the centre at 10.5 tiles and
    // 16-pixel cells, the left edge of column 12 lands 24 pixels right of midX.
    auto screenX = [&](int32_t fx) { return midX + static_cast<int>((int64_t{fx} - cx) * cell >> 16); };
    auto screenY = [&](int32_t fy) { return midY + static_cast<int>((int64_t{fy} - cy) * cell >> 16); };

    for (int x = 0; x < 64; ++x) {
        const int left = screenX(x << 16);
        if (left >= rect.x + rect.width || left + cell <= rect.x) continue;
        for (int y = 0; y < 64; ++y) {
            const int top = screenY(y << 16);
            if (top >= rect.y + rect.height || top + cell <= rect.y) continue;
            const uint8_t tile = tileGrid[x][y];
            // Floor needs its own seen mark, and without fill it is left unpainted so that what
            // lies beneath shows through.
            if (tile == 0) {
                if (fill && automapState.seen[x][y]) Fill(rect, left, top, cell, cell, colours.floor);
                continue;
            }
            if (!EdgeSeen(x, y)) continue;
            if (tile & doorTileBit) {
                const int index = tile & 0x7F;
                // An index past doorCount gives no record; such a tile is still drawn, as a plain
                // door with a horizontal bar.
                const DoorObj* door = index < doorCount ? &doorList[index] : nullptr;
                int colour = colours.door;
                if (door && door->lockKind >= 1 && door->lockKind <= 4) colour = colours.lockedDoor;
                if (door && door->lockKind == 5) colour = colours.liftDoor;
                if (fill) Fill(rect, left, top, cell, cell, colours.floor);
                // The panel as a bar across the passage.
                const int bar = std::max(1, cell / 3);
                if (door && door->vertical)
                    Fill(rect, left + (cell - bar) / 2, top, bar, cell, colour);
                else
                    Fill(rect, left, top + (cell - bar) / 2, cell, bar, colour);
                continue;
            }
            // Must come before the wall test, because 64 also passes IsWallCode and would be
            // masked to wall code 0.
            if (tile == movingWallTile) {
                Fill(rect, left, top, cell, cell, colours.movingWall);
                continue;
            }
            if (IsWallCode(tile)) {
                // The mask keeps the index within 0 to 63, so tile 65 takes the colour of wall 1.
                const int code = tile & 0x3F;
                Fill(rect, left, top, cell, cell, Automap_PageColour(northSouthPages[code]));
            }
        }
    }

    // Pick-ups seen and not yet taken.
    for (const StaticObj* st = staticList; st < laststatobj; ++st) {
        if (st->sprite == -1 || !(st->staticFlags & SF_Pickup) || !IsPickupKind(st->itemKind)) continue;
        // The range check guards the index into seen. Unlike walls, a pick-up needs its own tile
        // seen.
        if (st->cellX >= 64 || st->cellY >= 64 || !automapState.seen[st->cellX][st->cellY]) continue;
        const int size = std::max(2, cell / 3);
        const int x = screenX((st->cellX << 16) + 0x8000) - size / 2;
        const int y = screenY((st->cellY << 16) + 0x8000) - size / 2;
        Fill(rect, x, y, size, size, IsKeyKind(st->itemKind) ? colours.key : colours.pickup);
    }

    // The player: an arrow along the facing (0 east, 90 north, y grows south).
    if (player) {
        const int px = screenX(player->posX), py = screenY(player->posY);
        const int length = std::max(4, cell);
        const int facing = player->facing;
        const int thickness = std::max(1, s);
        auto at = [&](int angle, int radius, int& ox, int& oy) {
            const double a = angle * 3.14159265358979 / 180.0;
            ox = px + static_cast<int>(std::lround(std::cos(a) * radius));
            // Subtracted because screen y grows downwards while angles run counter-clockwise:
            // facing 90 puts the tip straight above the player.
            oy = py - static_cast<int>(std::lround(std::sin(a) * radius));
        };
        int tipX, tipY, leftX, leftY, rightX, rightY, tailX, tailY;
        at(facing, length, tipX, tipY);
        at(facing + 180, length / 2, tailX, tailY);
        // The barbs end 30 degrees either side of the tail. For facing 0 and length 16 the tip is
        // at (16, 0), the tail at (-8, 0) and the barbs at (-7, -4) and (-7, 4), relative to the
        // player.
        at(facing + 150, length / 2, leftX, leftY);
        at(facing + 210, length / 2, rightX, rightY);
        Line(rect, tailX, tailY, tipX, tipY, thickness, colours.player);
        Line(rect, tipX, tipY, leftX, leftY, thickness, colours.player);
        Line(rect, tipX, tipY, rightX, rightY, thickness, colours.player);
    }
}
