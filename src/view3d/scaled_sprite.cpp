// Scaled, transparent sprites: a sprite page's texel columns stretched over
// screen columns and its posts over screen rows, drawn into the view.
//
// A sprite page starts with its first and last texel column that has
// anything to draw and one offset per such column; each offset leads to a
// list of posts (end row * 2, base, start row * 2), ended by a zero word.
// Texel row k of a post is the page byte at base + k. Everything read from
// the page is checked against its size, so a damaged page draws what lies
// within it and nothing else.
#include <cstring>

#include "view3d/frame.h"
#include "view3d/view3d.h"
#include "zu_pm/zu_pm.h"
#include "zu_vl/zu_vl.h"

namespace {

uint16_t Word(const uint8_t* page, uint32_t offset) {
    return static_cast<uint16_t>(page[offset] | (page[offset + 1] << 8));
}

struct SpritePage {
    const uint8_t* bytes;
    uint32_t size;
    int leftColumn;
    int rightColumn;  // below leftColumn when nothing can be drawn
};

SpritePage OpenSpritePage(int sprite) {
    const int page = SpritePageOf(sprite);
    SpritePage s{PM_GetPage(page), PM_GetPageSize(page), 0, -1};
    if (s.size < 4) return s;
    s.leftColumn = Word(s.bytes, 0);
    s.rightColumn = Word(s.bytes, 2);
    if (s.rightColumn >= spriteSide) s.rightColumn = spriteSide - 1;
    // Only the columns whose offsets the page holds.
    const int held = static_cast<int>((s.size - 4) / 2);
    if (s.rightColumn - s.leftColumn + 1 > held) s.rightColumn = s.leftColumn + held - 1;
    return s;
}

// Where a sprite is placed on screen: x0 and top are the device position of
// texel (0, 0) in view coordinates, width the size of the 64 texels.
struct Placement {
    int32_t x0;
    int32_t top;
    int32_t width;
};

// Fills screen column `column` with the posts of texel column `texelColumn`.
void DrawPosts(const SpritePage& s, int texelColumn, const Placement& p, int column) {
    const uint32_t listOffset = Word(s.bytes, 4 + 2 * static_cast<uint32_t>(texelColumn - s.leftColumn));
    const int32_t rows = viewRows;
    uint8_t* const columnTop = viewPixels + column;
    for (uint32_t post = listOffset; post + 6 <= s.size; post += 6) {
        const int endRow2 = Word(s.bytes, post);
        if (endRow2 == 0) break;
        const int32_t base = static_cast<int16_t>(Word(s.bytes, post + 2));
        int a = Word(s.bytes, post + 4) / 2;
        int b = endRow2 / 2;
        if (b > spriteSide) b = spriteSide;
        // Texels outside the page are not drawn.
        if (base + a < 0) a = -base;
        if (base + b > static_cast<int32_t>(s.size)) b = static_cast<int>(s.size) - base;
        if (a >= b) continue;
        int32_t y = p.top + ((a * p.width) >> 6);
        for (int k = a; k < b; ++k) {
            const int32_t next = p.top + (((k + 1) * p.width) >> 6);
            if (next != y && next > 0) {
                const uint8_t texel = s.bytes[base + k];
                const int32_t from = y > 0 ? y : 0;
                const int32_t to = next < rows ? next : rows;
                uint8_t* pixel = columnTop + static_cast<ptrdiff_t>(from) * viewPitch;
                for (int32_t row = from; row < to; ++row, pixel += viewPitch) *pixel = texel;
                if (next >= rows) break;
            }
            y = next;
        }
    }
}

// Walks the texel columns left to right, spreading each over the screen
// columns it covers; with wallTest, a screen column is drawn only where the
// wall there is not nearer than the sprite (its height not above `height`).
void DrawPlaced(const SpritePage& s, const Placement& p, bool wallTest, int32_t height) {
    const int32_t columns = viewColumns;
    for (int i = s.leftColumn; i <= s.rightColumn; ++i) {
        int32_t left = p.x0 + ((i * p.width) >> 6);
        if (left >= columns) break;
        int32_t right = p.x0 + (((i + 1) * p.width) >> 6);
        if (left == right || right <= 0) continue;
        if (left < 0) left = 0;
        const bool last = right > columns;
        if (last) right = columns;
        for (int32_t j = left; j < right; ++j) {
            if (wallTest && columnHeights[static_cast<size_t>(j)] > height) continue;
            DrawPosts(s, i, p, j);
        }
        if (last) break;
    }
}

}  // namespace

void DrawScaledSprite(int cx, int sprite, int h, uint32_t /*flags*/) {
    const SpritePage s = OpenSpritePage(sprite);
    if (static_cast<unsigned>(h) < 8) return;
    const int32_t scale = h >> 3;
    const Placement p{cx - scale, viewRows / 2 - scale, 2 * scale};
    DrawPlaced(s, p, true, h);
}

void DrawScreenSprite(int cx, int sprite, unsigned h) {
    const SpritePage s = OpenSpritePage(sprite);
    const auto half = static_cast<int32_t>(h / 2);
    const Placement p{cx - half, viewRows / 2 - half, static_cast<int32_t>(h & ~1u)};
    DrawPlaced(s, p, false, 0);
}
