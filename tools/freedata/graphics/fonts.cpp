// The two proportional fonts, both cut from the lettering face: a small one
// of 10 rows for text pages and messages, and a bold one of 13 rows for the
// menus. The small font also carries the high-score table's own digits at
// 129..138 (the ordinary digits shifted by 81 codes).
#include "freedata/graphics/painters.h"
#include "zu_ca/ca_graphics_writer.h"

namespace gfx {

namespace {

constexpr int smallHeight = 10;
constexpr int largeHeight = 13;
// Which face row each row of the large font shows: the cap top, middle bar
// and baseline are doubled.
constexpr int largeRows[largeHeight] = {-1, 0, 0, 1, 2, 3, 3, 4, 5, 6, 6, 7, 8};

FontGlyph Cut(unsigned char c, int height, const int* rowMap, bool bold, int spaceWidth) {
    art::Letter l = art::FaceLetter(c);
    FontGlyph g;
    if (l.width == 0) {
        g.width = spaceWidth;
        g.pixels.assign(static_cast<size_t>(g.width) * height, 0);
        return g;
    }
    int inkWidth = l.width + (bold ? 1 : 0);
    g.width = inkWidth + 1;  // one column of space after every glyph
    g.pixels.assign(static_cast<size_t>(g.width) * height, 0);
    for (int r = 0; r < height; ++r) {
        int src = rowMap[r];
        if (src < 0) continue;
        for (int x = 0; x < inkWidth; ++x) {
            // Bold widens each stroke to the right, except into a one-dot
            // gap before the next stroke: m, w and # keep their counters.
            bool ink = art::LetterDot(l, x, src) ||
                       (bold && art::LetterDot(l, x - 1, src) && !art::LetterDot(l, x + 1, src));
            if (ink) g.pixels[static_cast<size_t>(r) * g.width + x] = 1;
        }
    }
    return g;
}

FontGlyph Cursor(int height) {
    FontGlyph g;
    g.width = 1;
    g.pixels.assign(height, 1);
    g.pixels[0] = 0;
    return g;
}

}  // namespace

std::vector<uint8_t> BuildFont(int id) {
    FontSpec font;
    if (id == gfxSmallFont) {
        int rows[smallHeight];
        rows[0] = -1;
        for (int r = 1; r < smallHeight; ++r) rows[r] = r - 1;
        font.height = smallHeight;
        for (int c = 32; c < 127; ++c) font.glyphs[c] = Cut(static_cast<unsigned char>(c), smallHeight, rows, false, 4);
        font.glyphs[128] = Cursor(smallHeight);
        for (int d = 0; d < 10; ++d)
            font.glyphs[129 + d] = Cut(static_cast<unsigned char>('0' + d), smallHeight, rows, true, 4);
    } else {
        font.height = largeHeight;
        for (int c = 32; c < 127; ++c)
            font.glyphs[c] = Cut(static_cast<unsigned char>(c), largeHeight, largeRows, true, 5);
        font.glyphs[128] = Cursor(largeHeight);
    }
    return BuildFontChunk(font);
}

}  // namespace gfx
