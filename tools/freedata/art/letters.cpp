/*
 * Turns text into pixels on a Canvas. Each byte is looked up as a 9-row dot pattern trimmed to its
 * used columns, and those trimmed widths decide both the measured text width and the pen steps.
 * Drawing first marks every letter's pixels in a mask sized from the measured width, then lays
 * shadow, outline and coloured body from that mask onto the canvas. Measuring and drawing share
 * one advance rule and must keep doing so, since the mask is only as wide as the measurement.
 */
#include "freedata/art/letters.h"

#include <algorithm>

namespace art {

namespace {

// Lower case and the few characters the block face lacks, on the 9-row grid.
struct Extra {
    char c;
    uint8_t rows[9];
};
// Row values must stay below 32, because the column trimming in FaceLetter tests only bits 4 to 0.
constexpr Extra extras[] = {
    {'a', {0, 0, 14, 1, 15, 17, 15, 0, 0}},   {'b', {16, 16, 22, 25, 17, 17, 30, 0, 0}},
    {'c', {0, 0, 14, 16, 16, 17, 14, 0, 0}},  {'d', {1, 1, 13, 19, 17, 17, 15, 0, 0}},
    {'e', {0, 0, 14, 17, 31, 16, 14, 0, 0}},  {'f', {6, 8, 8, 28, 8, 8, 8, 0, 0}},
    {'g', {0, 0, 15, 17, 17, 17, 15, 1, 14}}, {'h', {16, 16, 22, 25, 17, 17, 17, 0, 0}},
    {'i', {4, 0, 12, 4, 4, 4, 14, 0, 0}},     {'j', {2, 0, 6, 2, 2, 2, 2, 18, 12}},
    {'k', {16, 16, 18, 20, 24, 20, 18, 0, 0}}, {'l', {12, 4, 4, 4, 4, 4, 14, 0, 0}},
    {'m', {0, 0, 26, 21, 21, 21, 21, 0, 0}},  {'n', {0, 0, 22, 25, 17, 17, 17, 0, 0}},
    {'o', {0, 0, 14, 17, 17, 17, 14, 0, 0}},  {'p', {0, 0, 30, 17, 17, 17, 30, 16, 16}},
    {'q', {0, 0, 15, 17, 17, 17, 15, 1, 1}},  {'r', {0, 0, 22, 25, 16, 16, 16, 0, 0}},
    {'s', {0, 0, 15, 16, 14, 1, 30, 0, 0}},   {'t', {8, 8, 28, 8, 8, 9, 6, 0, 0}},
    {'u', {0, 0, 17, 17, 17, 19, 13, 0, 0}},  {'v', {0, 0, 17, 17, 17, 10, 4, 0, 0}},
    {'w', {0, 0, 17, 17, 21, 21, 10, 0, 0}},  {'x', {0, 0, 17, 10, 4, 10, 17, 0, 0}},
    {'y', {0, 0, 17, 17, 17, 15, 1, 17, 14}}, {'z', {0, 0, 31, 2, 4, 8, 31, 0, 0}},
    {'`', {8, 4, 0, 0, 0, 0, 0, 0, 0}},       {'{', {2, 4, 4, 8, 4, 4, 2, 0, 0}},
    {'|', {4, 4, 4, 4, 4, 4, 4, 4, 0}},       {'}', {8, 4, 4, 2, 4, 4, 8, 0, 0}},
    {'~', {0, 0, 8, 21, 2, 0, 0, 0, 0}},      {',', {0, 0, 0, 0, 0, 6, 6, 2, 4}},
    {';', {0, 0, 6, 6, 0, 6, 6, 2, 4}},       {'_', {0, 0, 0, 0, 0, 0, 0, 31, 0}},
};

}  // namespace

// Looks in extras first, so an entry there wins over the Glyph5x7 pattern of the same character.
// Callers pass single bytes, so a two-byte UTF-8 character comes out as two boxes.
Letter FaceLetter(unsigned char c) {
    Letter l{};
    bool found = false;
    for (const Extra& e : extras)
        if (e.c == static_cast<char>(c)) {
            std::copy(std::begin(e.rows), std::end(e.rows), l.rows);
            found = true;
        }
    if (!found) {
        if (c >= 0x20 && c < 0x7F) {
            const uint8_t* g = Glyph5x7(static_cast<char>(c));
            // Only rows 0 to 6 are copied; the descender rows stay zero from the initialiser.
            for (int r = 0; r < 7; ++r) l.rows[r] = g[r];
        } else {
            const uint8_t box[7] = {31, 17, 17, 17, 17, 17, 31};
            std::copy(std::begin(box), std::end(box), l.rows);
        }
    }
    // The OR of all rows shows which columns are used. For 'i' it is 14 (01110), giving first 1,
    // last 3, so left 1 and width 3.
    uint8_t all = 0;
    for (uint8_t r : l.rows) all |= r;
    // A blank must leave here: with no bit set, the trimming loops below would never stop.
    if (!all) {
        l.left = 0;
        l.width = 0;
        return l;
    }
    int first = 0, last = 4;
    while (!(all & (16 >> first))) ++first;
    while (!(all & (16 >> last))) --last;
    // Digits keep the full cell so that columns of numbers line up.
    if (c >= '0' && c <= '9') first = 0, last = 4;
    l.left = first;
    l.width = last - first + 1;
    return l;
}

// Any position outside the letter reads as empty, so callers can probe neighbouring dots without
// checking bounds.
bool LetterDot(const Letter& l, int x, int y) {
    if (y < 0 || y > 8 || x < 0 || x >= l.width) return false;
    return (l.rows[y] & (16 >> (x + l.left))) != 0;
}

namespace {

// Pixels from one letter's start to the next. Bold adds a single pixel whatever the scale: 'i' at
// scale 2, spacing 1 takes (3 + 1) * 2 + 1 = 9.
int Advance(unsigned char c, const LetterStyle& s) {
    Letter l = FaceLetter(c);
    int w = l.width ? l.width : 3;  // a space is three dots wide
    return (w + s.spacing) * s.scale + (s.bold ? 1 : 0);
}

}  // namespace

int LetterTextWidth(const std::string& text, const LetterStyle& style) {
    int w = 0;
    for (unsigned char c : text) w += Advance(c, style);
    // The gap after the last letter is not part of the width: "ii" at scale 2, spacing 1 is 8 + 8
    // - 2 = 14.
    return w > 0 ? w - style.spacing * style.scale : 0;
}

int LetterCapHeight(const LetterStyle& style) {
    if (style.rows.empty()) return 7 * style.scale;
    return static_cast<int>(std::count_if(style.rows.begin(), style.rows.end(), [](int r) { return r < 7; }));
}

int DrawLetters(Canvas& canvas, int x, int y, const std::string& text, const LetterStyle& style) {
    const int s = style.scale;
    const int w = LetterTextWidth(text, style);
    const bool mapped = !style.rows.empty();
    // With a row map the height is the map's length, while scale still sets the horizontal size.
    const int h = mapped ? static_cast<int>(style.rows.size()) : 9 * s;
    // Render the ink mask first, then shadow, outline and body over it.
    std::vector<uint8_t> mask((w + 2) * (h + 2), 0);
    // The mask has a one-pixel margin on every side, so px runs from -1 to w and py from -1 to h.
    // Nothing is checked here; callers must stay in that range.
    auto at = [&](int px, int py) -> uint8_t& { return mask[(py + 1) * (w + 2) + px + 1]; };
    int pen = 0;
    for (unsigned char c : text) {
        Letter l = FaceLetter(c);
        for (int py = 0; py < h; ++py) {
            int r = mapped ? style.rows[py] : py / s;
            for (int col = 0; col < l.width; ++col)
                if (LetterDot(l, col, r)) {
                    // Bold at single size would close the one-dot gaps of m
                    // and w: a stroke followed by a gap keeps its width.
                    const bool widen = style.bold && (s > 1 || !LetterDot(l, col + 2, r) || LetterDot(l, col + 1, r));
                    for (int dx = 0; dx < s + (widen ? 1 : 0); ++dx) {
                        int px = pen + col * s + dx;
                        if (px < w + 1) at(px, py) = 1;
                    }
                }
        }
        // Letters at double size and more: where two dots touch only at a
        // corner, fill a small triangle into both empty neighbours, so round
        // letters (O, C, G) read round and stay apart from square-cornered
        // ones (D, B).
        if (s >= 2) {
            // Lists the pixel rows that show each face row. A face row the map leaves out has an
            // empty list, and corner then draws nothing for it.
            std::vector<std::vector<int>> rowPixels(9);
            for (int py = 0; py < h; ++py) {
                int r = mapped ? style.rows[py] : py / s;
                if (r >= 0 && r < 9) rowPixels[static_cast<size_t>(r)].push_back(py);
            }
            auto dot = [&](int col, int r) { return LetterDot(l, col, r); };
            // `inside` gets the pixel's place in its dot, 0..1 across and down.
            auto corner = [&](int col, int r, auto inside) {
                const std::vector<int>& pys = rowPixels[static_cast<size_t>(r)];
                for (size_t j = 0; j < pys.size(); ++j)
                    for (int lx = 0; lx < s; ++lx) {
                        // Pixel centres are measured, so at scale 2 they lie at 0.25 and 0.75.
                        // With two pixel rows per dot, the cut of 0.55 fills one pixel per corner;
                        // at scale 4 with four rows it fills three.
                        double a = (lx + 0.5) / s, b = (j + 0.5) / pys.size();
                        int px = pen + col * s + lx;
                        if (inside(a, b) && px >= 0 && px < w + 1) at(px, pys[j]) = 1;
                    }
            };
            constexpr double cut = 0.55;
            // Stops at row 7 because r + 1 is also used as an index into rowPixels. The tests read
            // the letter's dots, not the mask, so a filled corner never causes another fill.
            for (int r = 0; r < 8; ++r)
                for (int col = -1; col < l.width; ++col) {
                    if (dot(col, r) && dot(col + 1, r + 1) && !dot(col + 1, r) && !dot(col, r + 1)) {
                        // The dots run down to the right, so the upper right neighbour is filled
                        // at its bottom left and the lower left one at its top right.
                        corner(col + 1, r, [&](double a, double b) { return a + (1 - b) < cut; });
                        corner(col, r + 1, [&](double a, double b) { return (1 - a) + b < cut; });
                    }
                    if (dot(col + 1, r) && dot(col, r + 1) && !dot(col, r) && !dot(col + 1, r + 1)) {
                        // The mirrored case: bottom right of the upper left neighbour, top left of
                        // the lower right one.
                        corner(col, r, [&](double a, double b) { return (1 - a) + (1 - b) < cut; });
                        corner(col + 1, r + 1, [&](double a, double b) { return a + b < cut; });
                    }
                }
        }
        pen += Advance(c, style);
    }
    // Unlike at, this accepts any position, which the outline needs when it looks one pixel beyond
    // the margin.
    auto ink = [&](int px, int py) {
        if (px < -1 || py < -1 || px > w || py > h) return false;
        return mask[(py + 1) * (w + 2) + px + 1] != 0;
    };
    // The shadow is a run of diagonal copies, so it joins up with the letter. An outline pushes it
    // one pixel further: offset 2 then draws copies at 2 and 3.
    if (style.shadow >= 0)
        for (int py = -1; py <= h; ++py)
            for (int px = -1; px <= w; ++px)
                if (ink(px, py))
                    for (int o = 1; o <= style.shadowOffset; ++o)
                        canvas.Set(x + px + o + (style.outline >= 0 ? 1 : 0),
                                   y + py + o + (style.outline >= 0 ? 1 : 0),
                                   static_cast<uint8_t>(style.shadow));
    // Colours empty pixels that have ink directly beside, above or below; a diagonal touch does
    // not count.
    if (style.outline >= 0)
        for (int py = -1; py <= h; ++py)
            for (int px = -1; px <= w; ++px)
                if (!ink(px, py) && (ink(px - 1, py) || ink(px + 1, py) || ink(px, py - 1) ||
                                     ink(px, py + 1)))
                    canvas.Set(x + px, y + py, static_cast<uint8_t>(style.outline));
    int body = 7 * s;
    if (mapped) body = static_cast<int>(std::count_if(style.rows.begin(), style.rows.end(),
                                                       [](int r) { return r < 7; }));
    // A row map without any row under 7 would give 0, and body is a divisor below.
    body = std::max(body, 1);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px <= w; ++px)
            if (ink(px, py)) {
                uint8_t c = 15;
                if (!style.gradient.empty()) {
                    // Spreads the gradient over the body; descenders keep its last colour. With 7
                    // colours and a body of 14, pixel row 5 takes colour 2, and rows 13 and 16
                    // both take colour 6.
                    int idx = std::min(py, body - 1) * static_cast<int>(style.gradient.size()) / body;
                    c = style.gradient[std::clamp(idx, 0, static_cast<int>(style.gradient.size()) - 1)];
                }
                canvas.Set(x + px, y + py, c);
            }
    return w;
}

int DrawLettersCentred(Canvas& canvas, int cx, int y, const std::string& text,
                       const LetterStyle& style) {
    // Halving rounds down, so an even width puts one more column left of cx than right of it.
    int w = LetterTextWidth(text, style);
    return DrawLetters(canvas, cx - w / 2, y, text, style);
}

std::vector<uint8_t> RampGradient(Ramp ramp, int fromLevel, int toLevel, int n, bool secondGame) {
    std::vector<uint8_t> g;
    for (int i = 0; i < n; ++i) {
        // Both end levels are hit exactly and the steps between drop their fraction: 4 to 9 in
        // four colours gives 4, 5, 7, 9. A single colour would divide by zero, so it takes
        // fromLevel. With n of 0 or less the result is empty, and DrawLetters then uses colour 15.
        int level = n > 1 ? fromLevel + (toLevel - fromLevel) * i / (n - 1) : fromLevel;
        g.push_back(Shade(ramp, level, secondGame));
    }
    return g;
}

}  // namespace art
