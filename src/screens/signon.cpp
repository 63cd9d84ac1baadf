// The built-in sign-on pictures, drawn by code: a torch-lit brick wall with a
// shield on crossed swords for the first game, a steel vault door glowing
// with embers for the second, each under its title in blocky lettering and
// beside the panel the start-up draws its device meters and lamps on.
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

// The panel the start-up draws its device meters and lamps on: a dark
// steel plate with three recessed wells for the meter columns and a socket
// for each lamp, so that the bars sit in their housing and never cross the
// picture. The meters are 6 x 5 bars at x 49, 89 and 129 from y 91 to 168,
// the lamps 12 x 2 at x 164, y 82, 105, 128 and 151.
void DrawDevicePanel(Canvas& canvas) {
    const int left = 36, top = 72, right = 188, bottom = 176;
    const Rgb plate{14, 15, 18}, light{30, 32, 36}, dark{4, 4, 6}, well{2, 2, 3};
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            Rgb c = Mix(plate, Scale(plate, 0.7f), static_cast<float>(y - top) / static_cast<float>(bottom - top));
            if (x == left || y == top) c = light;
            if (x == right || y == bottom) c = dark;
            canvas.Put(x, y, c);
        }
    for (int cx : {left + 5, right - 5})
        for (int cy : {top + 5, bottom - 5}) {
            canvas.Put(cx, cy, light);
            canvas.Put(cx + 1, cy + 1, dark);
        }
    // A well behind each meter column, its lower and right edges catching
    // the light as a recess does.
    auto recess = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                Rgb c = well;
                if (x == x0 || y == y0) c = dark;
                if (x == x1 || y == y1) c = light;
                canvas.Put(x, y, c);
            }
    };
    for (int column : {49, 89, 129}) recess(column - 3, 87, column + 8, 171);
    for (int lamp : {82, 105, 128, 151}) recess(161, lamp - 3, 178, lamp + 4);
}

void PaintFirstGame(Canvas& canvas) {
    const Rgb stone{40, 26, 16};
    for (int y = 0; y < pictureHeight; ++y) {
        for (int x = 0; x < pictureWidth; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            // Torchlight on the wall, fading out before the bottom bar.
            float light = Glow(fx, fy, 160, 92, 190, 1.35f) * (1 - SmoothStep(150, 182, fy));
            light *= light;
            const float shade = BrickShade(x, y, 24, 10);
            const Rgb brick = shade < 0 ? Scale(stone, 0.25f) : Scale(stone, shade);
            canvas.Put(x, y, Scale(brick, light), true);
        }
    }
    // The crest stands to the right of the device panel, in a warm halo.
    const int crestX = 252;
    for (int y = 40; y < 175; ++y)
        for (int x = 150; x < 320; ++x) {
            const float g = Glow(static_cast<float>(x), static_cast<float>(y), static_cast<float>(crestX), 110, 70, 1.1f);
            if (g > 0) canvas.Put(x, y, Add(canvas.pixel[y][x], Scale(Rgb{40, 18, 4}, g * g)), true);
        }

    DrawSword(canvas, crestX - 52, 163, crestX + 52, 66);
    DrawSword(canvas, crestX + 52, 163, crestX - 52, 66);
    DrawShield(canvas, crestX, 72, 70, 84);
    for (int k = -1; k <= 1; ++k) DrawStud(canvas, crestX + k * 18, 85);

    const LetterStyle silver{{60, 62, 63}, {44, 46, 52}, {28, 30, 38}, {63, 63, 63}, {18, 18, 24},
                             {14, 14, 20}, {0, 0, 0}, 2};
    DrawLettering(canvas, "3D", crestX, 104, 4, 4, silver);
    DrawDevicePanel(canvas);

    const LetterStyle gold{{63, 62, 40}, {63, 46, 8}, {50, 18, 0}, {63, 63, 52}, {34, 10, 0},
                           {26, 4, 2}, {0, 0, 0}, 3};
    DrawLettering(canvas, "HARROWMARK", 160, 10, 5, 6, gold);

    const LetterStyle plate{{50, 50, 54}, {38, 38, 42}, {26, 26, 30}, {58, 58, 60}, {16, 16, 18},
                            {8, 8, 10}, {0, 0, 0}, 1};
    DrawLettering(canvas, "TOLVANE", crestX, 170, 2, 2, plate);
}

void DrawVaultDoor(Canvas& canvas, float cx, float cy) {
    const Rgb steel{26, 28, 34}, steelLight{46, 49, 56}, steelDark{7, 8, 12};
    const Rgb brass{60, 44, 14}, brassDark{34, 20, 4};
    const float pi = 3.14159265f;
    for (int y = static_cast<int>(cy) - 66; y <= static_cast<int>(cy) + 66; ++y) {
        for (int x = static_cast<int>(cx) - 66; x <= static_cast<int>(cx) + 66; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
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
                    const float bx = cx + std::cos(a) * 57, by = cy + std::sin(a) * 57;
                    const float bd = std::hypot(static_cast<float>(x) + 0.5f - bx, static_cast<float>(y) + 0.5f - by);
                    if (bd < 2.8f) c = (static_cast<float>(x) + 0.5f - bx + static_cast<float>(y) + 0.5f - by < 0) ? brass : brassDark;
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
                    const float kx = cx + std::cos(a) * 20, ky = cy + std::sin(a) * 20;
                    if (std::hypot(static_cast<float>(x) + 0.5f - kx, static_cast<float>(y) + 0.5f - ky) < 3.2f)
                        c = (static_cast<float>(x) + 0.5f - kx + static_cast<float>(y) + 0.5f - ky < 0) ? Rgb{63, 58, 30} : brassDark;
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
    // The vault door stands to the right of the device panel, under the title.
    const float doorX = 252, doorY = 106;
    for (int y = 0; y < pictureHeight; ++y) {
        for (int x = 0; x < pictureWidth; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            // Ember light rising from below the door and a halo around it.
            const float halo = Glow(fx, fy, doorX, doorY, 120, 1.1f);
            const float floorGlow = Glow(fx, fy, 160, 215, 240, 3.2f);
            Rgb c = Add(Scale(Rgb{40, 10, 0}, halo), Scale(Rgb{34, 6, 0}, floorGlow));
            // Keep the top-left corner the plain backdrop.
            if (x < 2 && y < 2) c = Rgb{};
            canvas.Put(x, y, c, true);
        }
    }
    // Sparks drifting up, placed by a fixed hash so the picture never changes.
    uint32_t seed = 0x9E3779B9u;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed;
    };
    for (int k = 0; k < 90; ++k) {
        const int x = static_cast<int>(next() % 300) + 10;
        const int y = static_cast<int>(next() % 130) + 8;
        const float heat = static_cast<float>(next() % 100) / 100.0f;
        const Rgb spark = Mix(Rgb{48, 8, 0}, Rgb{63, 58, 20}, heat);
        canvas.Put(x, y, spark);
        if (heat > 0.6f) {
            canvas.Put(x, y + 1, Scale(spark, 0.6f));
            canvas.Put(x + 1, y, Scale(spark, 0.45f));
        }
    }
    DrawVaultDoor(canvas, doorX, doorY);
    DrawDevicePanel(canvas);

    const LetterStyle fire{{63, 60, 30}, {63, 40, 2}, {52, 10, 0}, {63, 63, 48}, {30, 4, 0},
                           {22, 2, 0}, {0, 0, 0}, 3};
    DrawLettering(canvas, "CINDERVAULT", 160, 8, 4, 5, fire);

    const LetterStyle plate{{50, 50, 54}, {38, 38, 42}, {26, 26, 30}, {58, 58, 60}, {16, 16, 18},
                            {8, 8, 10}, {0, 0, 0}, 1};
    DrawLettering(canvas, "TOLVANE", static_cast<int>(doorX), 176, 2, 2, plate);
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
