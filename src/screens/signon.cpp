// The built-in sign-on pictures, drawn by code: a torch-lit brick wall with a
// shield on crossed swords for the first game, a steel vault door glowing
// with embers for the second, each under its title in blocky lettering and
// beside the plate the start-up draws its device indicators on.
//
// The picture is painted in colour first (6-bit levels, as the palettes
// hold them) and then matched to the game's palette, with a light ordered
// dither on the soft gradients. Pixel (0, 0) and the bottom rows stay the
// plain black backdrop: the start-up fills its "Press a key" bar with the
// colour of pixel (0, 0).
#include "screens/signon.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "zu_vl/zu_vl.h"

namespace {

constexpr int pictureWidth = 320, pictureHeight = 200;

struct Rgb {
    float r = 0, g = 0, b = 0;  // 6-bit levels, 0..63
};

Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Scale(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
Rgb Add(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
float SmoothStep(float e0, float e1, float v) {
    const float t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// A painting in colour, with a flag per pixel that says whether it may be
// dithered (soft gradients) or must be matched exactly (edges, lettering).
struct Canvas {
    Rgb pixel[pictureHeight][pictureWidth];
    bool soft[pictureHeight][pictureWidth];

    void Put(int x, int y, Rgb c, bool dither = false) {
        if (x < 0 || y < 0 || x >= pictureWidth || y >= pictureHeight) return;
        pixel[y][x] = c;
        soft[y][x] = dither;
    }
};

// ---- Lettering -----------------------------------------------------------

// A 5 x 7 pixel font of capitals and digits.
struct Glyph {
    char code;
    const char* rows[7];
};

constexpr Glyph font[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "#..#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "##..#", "#.#.#", "#..##", "#..##", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
};

const Glyph* GlyphOf(char c) {
    for (const Glyph& g : font)
        if (g.code == c) return &g;
    return nullptr;
}

// A line of text as a grid of font cells (one bool per cell).
struct CellGrid {
    int columns = 0, rows = 7;
    std::vector<bool> on;
    bool At(int c, int r) const {
        return c >= 0 && r >= 0 && c < columns && r < rows && on[static_cast<size_t>(r * columns + c)];
    }
};

// Cells of a text, letters one empty column apart, a space three wide.
CellGrid CellsOf(const char* text) {
    CellGrid grid;
    for (const char* p = text; *p; ++p) grid.columns += (*p == ' ' ? 3 : 5) + (p[1] ? 1 : 0);
    grid.on.assign(static_cast<size_t>(grid.columns * grid.rows), false);
    int x = 0;
    for (const char* p = text; *p; ++p) {
        if (const Glyph* g = GlyphOf(*p))
            for (int r = 0; r < 7; ++r)
                for (int c = 0; c < 5; ++c)
                    if (g->rows[r][c] == '#') grid.on[static_cast<size_t>(r * grid.columns + x + c)] = true;
        x += (*p == ' ' ? 3 : 5) + 1;
    }
    return grid;
}

// A pixel mask of the text at cell size sx x sy. Outer corners of strokes
// are clipped and the notches between diagonal neighbours filled, so that
// the capitals read as chiselled blocks rather than bare squares.
struct Mask {
    int w = 0, h = 0;
    std::vector<uint8_t> on;
    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < w && y < h && on[static_cast<size_t>(y * w + x)];
    }
};

Mask LetterMask(const char* text, int sx, int sy) {
    const CellGrid cells = CellsOf(text);
    Mask mask;
    mask.w = cells.columns * sx;
    mask.h = cells.rows * sy;
    mask.on.assign(static_cast<size_t>(mask.w * mask.h), 0);
    const float cut = static_cast<float>(std::min(sx, sy)) * 0.5f;
    for (int y = 0; y < mask.h; ++y) {
        for (int x = 0; x < mask.w; ++x) {
            const int c = x / sx, r = y / sy;
            // Position inside the cell measured from its nearest corner.
            const bool right = (x % sx) * 2 >= sx, bottom = (y % sy) * 2 >= sy;
            const float dx = right ? static_cast<float>(sx - 1 - x % sx) : static_cast<float>(x % sx);
            const float dy = bottom ? static_cast<float>(sy - 1 - y % sy) : static_cast<float>(y % sy);
            const int hc = right ? c + 1 : c - 1, vr = bottom ? r + 1 : r - 1;
            const bool side = cells.At(hc, r), vert = cells.At(c, vr), diag = cells.At(hc, vr);
            bool filled = cells.At(c, r);
            if (filled && !side && !vert && !diag && dx + dy < cut - 0.5f) filled = false;
            if (!filled && side && vert && !diag && dx + dy < cut - 0.5f) filled = true;
            if (!filled && !side && !vert && diag) filled = false;
            mask.on[static_cast<size_t>(y * mask.w + x)] = filled;
        }
    }
    return mask;
}

// How a line of lettering is coloured: a vertical ramp from top to bottom,
// an extruded shadow down and to the right, and a dark outline.
struct LetterStyle {
    Rgb top, middle, bottom;
    Rgb highlight, edge;
    Rgb extrusion, outline;
    int depth;
};

void DrawLettering(Canvas& canvas, const char* text, int centreX, int topY, int sx, int sy,
                   const LetterStyle& style) {
    const Mask mask = LetterMask(text, sx, sy);
    const int left = centreX - mask.w / 2;
    // Outline and extrusion behind the letters.
    for (int y = -1; y < mask.h + style.depth + 1; ++y) {
        for (int x = -1; x < mask.w + style.depth + 1; ++x) {
            if (mask.At(x, y)) continue;
            bool extruded = false;
            for (int d = 1; d <= style.depth && !extruded; ++d) extruded = mask.At(x - d, y - d);
            bool outlined = false;
            for (int oy = -1; oy <= 1 && !outlined; ++oy)
                for (int ox = -1; ox <= 1 && !outlined; ++ox) {
                    outlined = mask.At(x + ox, y + oy);
                    for (int d = 1; d <= style.depth && !outlined; ++d)
                        outlined = mask.At(x + ox - d, y + oy - d);
                }
            if (extruded) {
                // The extrusion darkens with depth, lit a little on its top faces.
                int depth = 1;
                while (depth < style.depth && !mask.At(x - depth, y - depth)) ++depth;
                const float k = 1.0f - 0.35f * static_cast<float>(depth) / static_cast<float>(style.depth);
                canvas.Put(left + x, topY + y, Scale(style.extrusion, k));
            } else if (outlined) {
                canvas.Put(left + x, topY + y, style.outline);
            }
        }
    }
    for (int y = 0; y < mask.h; ++y) {
        const float t = static_cast<float>(y % sy + (y / sy) * sy) / static_cast<float>(mask.h - 1);
        const Rgb ramp = t < 0.5f ? Mix(style.top, style.middle, t * 2)
                                     : Mix(style.middle, style.bottom, (t - 0.5f) * 2);
        for (int x = 0; x < mask.w; ++x) {
            if (!mask.At(x, y)) continue;
            Rgb c = ramp;
            if (!mask.At(x, y - 1) || !mask.At(x - 1, y)) c = style.highlight;
            else if (!mask.At(x, y + 1) || !mask.At(x + 1, y)) c = style.edge;
            canvas.Put(left + x, topY + y, c);
        }
    }
}

// ---- Shapes -----------------------------------------------------------------

// A sword from its pommel (ax, ay) to its tip (bx, by): grip, crossguard,
// a blade lit on one side and a tapering point.
void DrawSword(Canvas& canvas, float ax, float ay, float bx, float by) {
    const Rgb steelLight{58, 60, 63}, steelDark{30, 32, 38}, edge{12, 12, 16};
    const Rgb gold{63, 52, 14}, goldDark{42, 28, 6}, grip{30, 17, 8};
    const float length = std::hypot(bx - ax, by - ay);
    const float ux = (bx - ax) / length, uy = (by - ay) / length;  // along the sword
    const float nx = -uy, ny = ux;                                 // across it
    const int x0 = static_cast<int>(std::min(ax, bx)) - 16, x1 = static_cast<int>(std::max(ax, bx)) + 16;
    const int y0 = static_cast<int>(std::min(ay, by)) - 16, y1 = static_cast<int>(std::max(ay, by)) + 16;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f - ax, py = static_cast<float>(y) + 0.5f - ay;
            const float s = px * ux + py * uy;  // distance from the pommel along the sword
            const float n = px * nx + py * ny;  // signed distance across it
            Rgb c;
            bool hit = false;
            if (s >= -3 && s < 3 && std::fabs(n) < 3.5f) {  // pommel
                c = (n < 0) ? gold : goldDark;
                hit = true;
            } else if (s >= 3 && s < 17 && std::fabs(n) < 2.0f) {  // grip, wound
                c = (static_cast<int>(s) % 3 == 0) ? goldDark : grip;
                hit = true;
            } else if (s >= 17 && s < 21 && std::fabs(n) < 12.0f) {  // crossguard
                c = (s < 19) ? gold : goldDark;
                if (std::fabs(n) > 10.5f) c = goldDark;
                hit = true;
            } else if (s >= 21 && s < length) {
                const float toTip = length - s;
                const float half = std::min(3.5f, toTip * 0.35f);
                if (std::fabs(n) < half) {
                    c = (n < -0.5f) ? steelLight : (n > 0.5f ? steelDark : Mix(steelLight, steelDark, 0.5f));
                    if (std::fabs(n) > half - 1.0f) c = edge;
                    hit = true;
                }
            }
            if (hit) canvas.Put(x, y, c);
        }
    }
}

// Half the width of the shield at a height t (0 at its top, 1 at its point).
float ShieldHalfWidth(float t, float halfWidth) {
    if (t < 0 || t > 1) return -1;
    if (t < 0.45f) return halfWidth;
    const float u = (t - 0.45f) / 0.55f;
    return halfWidth * std::sqrt(std::max(0.0f, 1 - u * u));
}

void DrawShield(Canvas& canvas, int centreX, int top, int width, int height) {
    const float half = static_cast<float>(width) / 2;
    const Rgb rim{63, 50, 12}, rimDark{40, 24, 4}, rimLight{63, 62, 36};
    const Rgb field{44, 4, 4}, fieldDark{22, 0, 0}, chief{6, 8, 28}, chiefDark{2, 3, 14};
    for (int y = top; y <= top + height; ++y) {
        const float t = static_cast<float>(y - top) / static_cast<float>(height);
        const float w = ShieldHalfWidth(t, half);
        if (w < 0) continue;
        for (int x = centreX - static_cast<int>(w); x <= centreX + static_cast<int>(w); ++x) {
            const float dx = static_cast<float>(x - centreX);
            // Distance to the outline, measured roughly: sideways and up.
            const float inside = std::min(w - std::fabs(dx), static_cast<float>(y - top) + 0.5f);
            const float inRow = std::min(inside, (1 - t) * static_cast<float>(height) * 0.9f + 0.5f);
            Rgb c;
            if (inRow < 1.5f) {
                c = rimDark;
            } else if (inRow < 5.0f) {
                // The rim, lit from the upper left.
                c = (dx < 0 && t < 0.7f) || y - top < 3 ? rimLight : rim;
                if (inRow > 4.0f) c = rimDark;
            } else {
                // Field: a blue chief over red, lit from the upper left.
                const float light = Clamp01(0.85f - 0.5f * (dx / half) - 0.35f * t);
                const bool upper = y < top + height * 0.30f;
                c = upper ? Mix(chiefDark, chief, light) : Mix(fieldDark, field, light);
                if (std::fabs(static_cast<float>(y) - (top + height * 0.30f)) < 1.0f) c = rim;
            }
            canvas.Put(x, y, c, inRow >= 5.0f);
        }
    }
}

// A soft glow that spreads from a point and fades to nothing at radius.
float Glow(float x, float y, float cx, float cy, float radius, float squash = 1.0f) {
    const float dx = x - cx, dy = (y - cy) * squash;
    const float d = std::sqrt(dx * dx + dy * dy) / radius;
    return 1 - SmoothStep(0, 1, d);
}

// Bricks of w x h with mortar, every other row shifted by half a brick.
// Returns the brick's shade factor, or a negative value for mortar.
float BrickShade(int x, int y, int w, int h) {
    const int row = y / h;
    const int shifted = x + (row % 2) * (w / 2);
    const int column = shifted / w;
    if (y % h == 0 || shifted % w == 0) return -1;
    // Each brick has its own shade; its top-left edges catch the light.
    const unsigned seed = static_cast<unsigned>(row * 7919 + column * 104729);
    float shade = 0.78f + static_cast<float>((seed * 2654435761u) >> 28) / 15.0f * 0.30f;
    if (y % h == 1 || shifted % w == 1) shade += 0.12f;
    if (y % h == h - 1) shade -= 0.12f;
    return shade;
}

// ---- The two pictures -------------------------------------------------------

// A round gold stud, lit from the upper left.
void DrawStud(Canvas& canvas, int cx, int cy) {
    for (int y = cy - 5; y <= cy + 5; ++y)
        for (int x = cx - 5; x <= cx + 5; ++x) {
            const float dx = static_cast<float>(x - cx), dy = static_cast<float>(y - cy);
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r > 4.6f) continue;
            const float light = Clamp01(0.6f - (dx + dy) / 9.0f);
            Rgb c = Mix(Rgb{36, 20, 2}, Rgb{63, 56, 22}, light);
            if (r > 3.8f) c = Rgb{30, 14, 0};
            if (dx > -3 && dx < -1 && dy > -3 && dy < -1) c = Rgb{63, 63, 50};
            canvas.Put(x, y, c);
        }
}

// The panel the start-up draws its device indicators on: three wells for
// the columns of memory bars (six pixels wide, ten bars of five rows, eight
// apart, the lowest at row 163, from columns 49, 89 and 129) and four lamp
// slots for the twelve-by-two device marks at column 164, rows 82, 105, 128
// and 151, each with its label. The panel is a riveted plate, lit from the
// upper left, whose wells are sunk into it.
constexpr int panelLeft = 26, panelTop = 66, panelRight = 234, panelBottom = 180;
constexpr int meterColumns[3] = {49, 89, 129};
constexpr int meterTop = 163 - 8 * 9, meterBottom = 163 + 5;
constexpr int lampColumn = 164, lampRows[4] = {82, 105, 128, 151};

// A sunken rectangle: a dark floor, its upper and left walls in shadow, its
// lower and right lips catching the light.
void DrawWell(Canvas& canvas, int x0, int y0, int x1, int y1, Rgb floor, Rgb shadow, Rgb lip) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            Rgb c = floor;
            if (y == y0 || x == x0) c = shadow;
            else if (y == y1 || x == x1) c = lip;
            canvas.Put(x, y, c);
        }
}

void DrawIndicatorPanel(Canvas& canvas, Rgb plateLight, Rgb plateDark, Rgb wellFloor, Rgb label) {
    const Rgb rim{4, 4, 5};
    for (int y = panelTop; y <= panelBottom; ++y)
        for (int x = panelLeft; x <= panelRight; ++x) {
            const float fx = static_cast<float>(x - panelLeft) / (panelRight - panelLeft);
            const float fy = static_cast<float>(y - panelTop) / (panelBottom - panelTop);
            // A brushed plate: light falls from the upper left, with fine
            // horizontal grain from a fixed hash.
            const unsigned grain = (static_cast<unsigned>(y) * 2654435761u) ^ (static_cast<unsigned>(x / 7) * 40503u);
            const float streak = static_cast<float>((grain >> 27) & 7) / 7.0f - 0.5f;
            Rgb c = Mix(plateLight, plateDark, Clamp01(0.25f + 0.45f * fx + 0.4f * fy + 0.05f * streak));
            const int fromEdge = std::min({x - panelLeft, y - panelTop, panelRight - x, panelBottom - y});
            bool dither = true;
            if (fromEdge == 0) {
                c = rim, dither = false;
            } else if (fromEdge < 3) {
                // A bevelled edge, bright on the lit sides.
                const bool lit = (x - panelLeft < 3) || (y - panelTop < 3);
                c = lit ? Mix(plateLight, Rgb{63, 63, 63}, 0.35f) : Scale(plateDark, 0.55f);
                dither = false;
            }
            canvas.Put(x, y, c, dither);
        }
    // Rivets in the corners.
    for (int cx : {panelLeft + 7, panelRight - 7})
        for (int cy : {panelTop + 7, panelBottom - 7})
            for (int y = cy - 2; y <= cy + 2; ++y)
                for (int x = cx - 2; x <= cx + 2; ++x) {
                    const int dx = x - cx, dy = y - cy;
                    if (dx * dx + dy * dy > 5) continue;
                    canvas.Put(x, y, dx + dy < 0 ? Mix(plateLight, Rgb{63, 63, 63}, 0.5f) : Scale(plateDark, 0.5f));
                }
    const Rgb shadow = Scale(plateDark, 0.35f), lip = Mix(plateLight, Rgb{63, 63, 63}, 0.3f);
    for (int x : meterColumns) DrawWell(canvas, x - 3, meterTop - 3, x + 8, meterBottom + 2, wellFloor, shadow, lip);
    for (int y : lampRows) DrawWell(canvas, lampColumn - 3, y - 3, lampColumn + 14, y + 4, wellFloor, shadow, lip);
    // Unlit lamps: the mark the start-up lights is drawn over this.
    for (int y : lampRows)
        for (int x = lampColumn; x < lampColumn + 12; ++x) {
            canvas.Put(x, y, Mix(wellFloor, Rgb{24, 22, 10}, 0.6f));
            canvas.Put(x, y + 1, Mix(wellFloor, Rgb{16, 14, 6}, 0.6f));
        }
    const LetterStyle engraved{label, label, Scale(label, 0.85f), Mix(label, Rgb{63, 63, 63}, 0.3f), Scale(label, 0.7f),
                               Mix(plateLight, Rgb{63, 63, 63}, 0.4f), Scale(plateDark, 0.3f), 1};
    const char* lampLabels[4] = {"MOUSE", "JOYSTICK", "FM CHIP", "DIGITAL"};
    for (int k = 0; k < 4; ++k) {
        const Mask m = LetterMask(lampLabels[k], 1, 1);
        DrawLettering(canvas, lampLabels[k], lampColumn + 19 + m.w / 2, lampRows[k] - 3, 1, 1, engraved);
    }
    DrawLettering(canvas, "MEMORY", (meterColumns[0] + meterColumns[2] + 6) / 2, meterTop - 14, 1, 1, engraved);
}

void PaintFirstGame(Canvas& canvas) {
    const Rgb stone{40, 26, 16};
    for (int y = 0; y < pictureHeight; ++y) {
        for (int x = 0; x < pictureWidth; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            // Torchlight on the wall from the crest on the right, fading out
            // before the bottom bar.
            float light = std::max(Glow(fx, fy, 250, 96, 200, 1.2f), 0.55f * Glow(fx, fy, 130, 40, 170, 1.6f)) *
                          (1 - SmoothStep(160, 186, fy));
            light *= light;
            const float shade = BrickShade(x, y, 24, 10);
            const Rgb brick = shade < 0 ? Scale(stone, 0.25f) : Scale(stone, shade);
            canvas.Put(x, y, Scale(brick, light), true);
        }
    }
    // A warm halo behind the crest.
    for (int y = 50; y < 186; ++y)
        for (int x = 200; x < 320; ++x) {
            const float g = Glow(static_cast<float>(x), static_cast<float>(y), 278, 116, 60, 1.0f);
            if (g > 0) canvas.Put(x, y, Add(canvas.pixel[y][x], Scale(Rgb{40, 18, 4}, g * g)), true);
        }

    DrawIndicatorPanel(canvas, Rgb{34, 28, 22}, Rgb{16, 12, 9}, Rgb{3, 2, 2}, Rgb{50, 40, 22});

    DrawSword(canvas, 246, 168, 312, 66);
    DrawSword(canvas, 310, 168, 244, 66);
    DrawShield(canvas, 278, 74, 58, 78);
    for (int k = -1; k <= 1; ++k) DrawStud(canvas, 278 + k * 16, 86);

    const LetterStyle silver{{60, 62, 63}, {44, 46, 52}, {28, 30, 38}, {63, 63, 63}, {18, 18, 24},
                             {14, 14, 20}, {0, 0, 0}, 2};
    DrawLettering(canvas, "3D", 278, 106, 3, 3, silver);

    const LetterStyle gold{{63, 62, 40}, {63, 46, 8}, {50, 18, 0}, {63, 63, 52}, {34, 10, 0},
                           {26, 4, 2}, {0, 0, 0}, 3};
    DrawLettering(canvas, "HARROWMARK", 160, 22, 5, 5, gold);

    const LetterStyle plate{{50, 50, 54}, {38, 38, 42}, {26, 26, 30}, {58, 58, 60}, {16, 16, 18},
                            {8, 8, 10}, {0, 0, 0}, 1};
    DrawLettering(canvas, "TOLVANE", 160, 4, 2, 2, plate);
    // The start-up's "Press a key" bar takes the colour of the corner.
    canvas.Put(0, 0, Rgb{});
}

// The door is drawn for a frame of radius 62 and scaled by `size`.
void DrawVaultDoor(Canvas& canvas, float cx, float cy, float size) {
    const Rgb steel{26, 28, 34}, steelLight{46, 49, 56}, steelDark{7, 8, 12};
    const Rgb brass{60, 44, 14}, brassDark{34, 20, 4};
    const float pi = 3.14159265f;
    const int reach = static_cast<int>(66 * size) + 1;
    for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y) {
        for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
            // Measured in the unscaled door, so every part keeps its proportion.
            const float dx = (static_cast<float>(x) + 0.5f - cx) / size, dy = (static_cast<float>(y) + 0.5f - cy) / size;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float angle = std::atan2(dy, dx);
            // Light from the upper left: +1 facing it, -1 facing away.
            const float facing = r > 0 ? -(dx + dy) / (r * 1.4142f) : 0;
            Rgb c;
            bool hit = true;
            if (r > 62) {
                hit = false;
            } else if (r > 52) {  // the frame ring, rounded
                const float bulge = (r - 57) / 5;
                c = Mix(steelDark, steelLight, Clamp01(0.5f + facing * 0.5f * (1 - bulge * bulge) - bulge * 0.3f));
                // Twelve bolts around the ring.
                for (int k = 0; k < 12; ++k) {
                    const float a = static_cast<float>(k) * pi / 6;
                    const float bx = std::cos(a) * 57, by = std::sin(a) * 57;
                    const float bd = std::hypot(dx - bx, dy - by);
                    if (bd < 2.8f) c = (dx - bx + dy - by < 0) ? brass : brassDark;
                }
            } else if (r > 50) {  // the gap between frame and door
                c = Rgb{2, 2, 4};
            } else if (r > 24) {  // the door, with two turned grooves
                const float groove = std::min(std::fabs(r - 44), std::fabs(r - 33));
                c = Mix(steelDark, steel, Clamp01(0.55f + facing * 0.35f));
                if (groove < 1.0f) c = facing > 0 ? steelDark : steelLight;
                else if (groove < 2.0f) c = Mix(c, facing > 0 ? steelLight : steelDark, 0.6f);
            } else {  // the hub plate
                c = Mix(steelDark, steel, Clamp01(0.55f + facing * 0.45f));
            }
            // The wheel: six spokes from the hub to a rim at radius 20.
            if (r <= 24) {
                float spoke = 10;
                for (int k = 0; k < 6; ++k) {
                    const float a = static_cast<float>(k) * pi / 3 + pi / 12;
                    float d = std::fabs(std::sin(angle - a)) * r;
                    if (std::cos(angle - a) < 0) d = 10;
                    spoke = std::min(spoke, d);
                }
                const bool onRim = std::fabs(r - 20) < 2.2f;
                if (r < 6.5f) c = Mix(brassDark, brass, Clamp01(0.5f + facing * 0.5f));
                else if (onRim || (spoke < 2.0f && r < 22)) c = Mix(brassDark, brass, Clamp01(0.5f + facing * 0.6f));
                // Knobs at the spoke ends.
                for (int k = 0; k < 6; ++k) {
                    const float a = static_cast<float>(k) * pi / 3 + pi / 12;
                    const float kx = std::cos(a) * 20, ky = std::sin(a) * 20;
                    if (std::hypot(dx - kx, dy - ky) < 3.2f)
                        c = (dx - kx + dy - ky < 0) ? Rgb{63, 58, 30} : brassDark;
                }
            }
            // The embers below throw a red light up onto the steel.
            const float warm = Clamp01((dy / 62.0f) * 0.8f + 0.2f);
            c = Add(c, Scale(Rgb{22, 6, 0}, warm * warm));
            if (hit) canvas.Put(x, y, c);
        }
    }
}

void PaintSecondGame(Canvas& canvas) {
    const float doorX = 280, doorY = 122, doorSize = 0.58f;
    for (int y = 0; y < pictureHeight; ++y) {
        for (int x = 0; x < pictureWidth; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            // Ember light rising from below the door and a halo around it,
            // on a faint wall of large blocks.
            const float halo = Glow(fx, fy, doorX, doorY, 110, 1.1f);
            const float floorGlow = Glow(fx, fy, 200, 225, 260, 3.0f);
            const float shade = BrickShade(x, y, 40, 20);
            const float wall = shade < 0 ? 0.55f : shade;
            Rgb c = Scale(Add(Scale(Rgb{40, 10, 0}, halo), Scale(Rgb{34, 6, 0}, floorGlow)), wall);
            // Keep the top-left corner the plain backdrop.
            if (x < 2 && y < 2) c = Rgb{};
            canvas.Put(x, y, c, true);
        }
    }
    // Sparks drifting up, placed by a fixed hash so the picture never changes;
    // none lands on the indicator panel.
    uint32_t seed = 0x9E3779B9u;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed;
    };
    for (int k = 0; k < 110; ++k) {
        const int x = static_cast<int>(next() % 300) + 10;
        const int y = static_cast<int>(next() % 180) + 8;
        const float heat = static_cast<float>(next() % 100) / 100.0f;
        if (x >= panelLeft - 2 && x <= panelRight + 3 && y >= panelTop - 2 && y <= panelBottom + 3) continue;
        const Rgb spark = Mix(Rgb{48, 8, 0}, Rgb{63, 58, 20}, heat);
        canvas.Put(x, y, spark);
        if (heat > 0.6f) {
            canvas.Put(x, y + 1, Scale(spark, 0.6f));
            canvas.Put(x + 1, y, Scale(spark, 0.45f));
        }
    }
    DrawIndicatorPanel(canvas, Rgb{26, 28, 33}, Rgb{10, 11, 15}, Rgb{2, 2, 3}, Rgb{58, 38, 12});
    DrawVaultDoor(canvas, doorX, doorY, doorSize);

    const LetterStyle fire{{63, 60, 30}, {63, 40, 2}, {52, 10, 0}, {63, 63, 48}, {30, 4, 0},
                           {22, 2, 0}, {0, 0, 0}, 3};
    DrawLettering(canvas, "CINDERVAULT", 160, 22, 4, 5, fire);

    const LetterStyle plate{{50, 50, 54}, {38, 38, 42}, {26, 26, 30}, {58, 58, 60}, {16, 16, 18},
                            {8, 8, 10}, {0, 0, 0}, 1};
    DrawLettering(canvas, "TOLVANE", 160, 4, 2, 2, plate);
}

// ---- Matching to the palette -----------------------------------------------

// Nearest palette entry by weighted distance in 6-bit levels, remembered per
// level triple. Entry 255 is left out: it is the games' see-through colour.
class PaletteMatcher {
public:
    explicit PaletteMatcher(const ::Colour* palette) : palette_(palette), memo_(64 * 64 * 64, -1) {}

    uint8_t Match(Rgb c) {
        const int r = Level(c.r), g = Level(c.g), b = Level(c.b);
        int16_t& known = memo_[static_cast<size_t>((r * 64 + g) * 64 + b)];
        if (known >= 0) return static_cast<uint8_t>(known);
        int best = 0;
        long bestDistance = -1;
        for (int i = 0; i < 255; ++i) {
            const long dr = r - palette_[i].r * 63 / 255, dg = g - palette_[i].g * 63 / 255,
                       db = b - palette_[i].b * 63 / 255;
            const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        known = static_cast<int16_t>(best);
        return static_cast<uint8_t>(best);
    }

private:
    static int Level(float v) { return std::clamp(static_cast<int>(v + 0.5f), 0, 63); }
    const ::Colour* palette_;
    std::vector<int16_t> memo_;
};

constexpr float bayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

std::vector<uint8_t> Quantise(const Canvas& canvas, const ::Colour* palette) {
    PaletteMatcher matcher(palette);
    std::vector<uint8_t> picture(static_cast<size_t>(pictureWidth * pictureHeight));
    for (int y = 0; y < pictureHeight; ++y) {
        for (int x = 0; x < pictureWidth; ++x) {
            Rgb c = canvas.pixel[y][x];
            const bool black = c.r < 0.5f && c.g < 0.5f && c.b < 0.5f;
            if (canvas.soft[y][x] && !black) {
                // Spread by up to about two levels, less in the darkest parts.
                const float spread = std::min(1.0f, (c.r + c.g + c.b) / 12.0f) * 4.0f;
                const float d = (bayer4[y & 3][x & 3] / 16.0f - 0.47f) * spread;
                c = {c.r + d, c.g + d, c.b + d};
            }
            picture[static_cast<size_t>(y * pictureWidth + x)] = matcher.Match(c);
        }
    }
    return picture;
}

}  // namespace

std::vector<uint8_t> BuildSignOnPicture(bool secondGame) {
    auto canvas = std::make_unique<Canvas>();
    std::memset(static_cast<void*>(canvas.get()), 0, sizeof(Canvas));
    if (secondGame)
        PaintSecondGame(*canvas);
    else
        PaintFirstGame(*canvas);
    return Quantise(*canvas, VL_StandardPalette(secondGame));
}
