/*
 * Draws simple shapes, text and other canvases into an 8-bit indexed image, and picks palette
 * indices for them. Rectangles, frames, bevels and glyph dots all pass through FillRect, which
 * clips to the canvas; lines, ellipses, rings and blits go point by point through Set. Shade
 * scales a base colour and asks Nearest for the closest entry of the standard palette, so its
 * results can be used as the colour arguments of the drawing methods.
 */
#include "freedata/art/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "zu_vl/zu_vl.h"

namespace art {

// FNV-1a over the name's bytes, then a and b mixed in as whole words, so equal arguments give the
// same seed on every run. The cast to uint8_t keeps the result independent of whether char is
// signed.
uint32_t Seed(const std::string& name, int a, int b) {
    uint32_t h = 2166136261u;
    for (char ch : name) h = (h ^ static_cast<uint8_t>(ch)) * 16777619u;
    h = (h ^ static_cast<uint32_t>(a)) * 16777619u;
    h = (h ^ static_cast<uint32_t>(b)) * 16777619u;
    // Zero is replaced by 1, so callers can rely on a non-zero seed.
    return h ? h : 1;
}

void Canvas::Fill(uint8_t c) { std::fill(pixels.begin(), pixels.end(), c); }

// Clips by narrowing the loop bounds: x = -3 with w = 10 fills columns 0 to 6. A zero or negative
// size leaves the loops empty.
void Canvas::FillRect(int x, int y, int w, int h, uint8_t c) {
    for (int yy = std::max(0, y); yy < std::min(height, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(width, x + w); ++xx)
            pixels[yy * width + xx] = c;
}

void Canvas::FrameRect(int x, int y, int w, int h, uint8_t c) {
    FillRect(x, y, w, 1, c);
    FillRect(x, y + h - 1, w, 1, c);
    FillRect(x, y, 1, h, c);
    FillRect(x + w - 1, y, 1, h, c);
}

void Canvas::Bevel(int x, int y, int w, int h, uint8_t light, uint8_t face, uint8_t dark,
                   int thickness) {
    FillRect(x, y, w, h, face);
    // Each pass draws a frame one pixel further in. The dark edges come after the light ones and
    // so own the top right and bottom left corners.
    for (int t = 0; t < thickness; ++t) {
        FillRect(x + t, y + t, w - 2 * t, 1, light);
        FillRect(x + t, y + t, 1, h - 2 * t, light);
        FillRect(x + t, y + h - 1 - t, w - 2 * t, 1, dark);
        FillRect(x + w - 1 - t, y + t, 1, h - 2 * t, dark);
    }
}

// Bresenham's line for all directions, both ends included. dy is kept negative so that one error
// term serves both axes. From (0,0) to (4,2) it sets (0,0), (1,1), (2,1), (3,2) and (4,2).
void Canvas::Line(int x0, int y0, int x1, int y1, uint8_t c) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Canvas::Disc(int cx, int cy, int r, uint8_t c) { Ellipse(cx, cy, r, r, c); }

void Canvas::Ellipse(int cx, int cy, int rx, int ry, uint8_t c) {
    // A flat radius would divide by zero below, so it is drawn as a single point.
    if (rx <= 0 || ry <= 0) {
        Set(cx, cy, c);
        return;
    }
    // Covers 2 * rx + 1 columns and 2 * ry + 1 rows. With radii 3 and 2, offset (2,1) gives about
    // 0.69 and is filled, while (3,1) gives 1.25 and is not.
    for (int y = -ry; y <= ry; ++y)
        for (int x = -rx; x <= rx; ++x)
            if (static_cast<double>(x * x) / (rx * rx) + static_cast<double>(y * y) / (ry * ry) <=
                1.0)
                Set(cx + x, cy + y, c);
}

void Canvas::Ring(int cx, int cy, int r, uint8_t c) {
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x) {
            int d2 = x * x + y * y;
            // Keeps points between the circles of radius r - 1 and r. For r = 5 that is squared
            // distances 17 to 25, so (4,3) is drawn and (4,0) is not. A radius of 0 draws nothing.
            if (d2 <= r * r && d2 > (r - 1) * (r - 1)) Set(cx + x, cy + y, c);
        }
}

void Canvas::Blit(const Canvas& source, int x, int y, int transparent) {
    for (int yy = 0; yy < source.height; ++yy)
        for (int xx = 0; xx < source.width; ++xx) {
            uint8_t c = source.pixels[yy * source.width + xx];
            // A negative transparent value matches no pixel and copies the whole source.
            if (transparent >= 0 && c == transparent) continue;
            Set(x + xx, y + yy, c);
        }
}

void Canvas::Recolour(uint8_t from, uint8_t to) { std::replace(pixels.begin(), pixels.end(), from, to); }

namespace {
// 5x7 dot patterns for 0x20..0x5F; lower case is drawn as upper case.
constexpr uint8_t font5x7[64][7] = {
    {0, 0, 0, 0, 0, 0, 0},                    // space
    {4, 4, 4, 4, 4, 0, 4},                    // !
    {10, 10, 0, 0, 0, 0, 0},                  // "
    {10, 31, 10, 10, 31, 10, 0},              // #
    {4, 15, 20, 14, 5, 30, 4},                // $
    {25, 26, 2, 4, 8, 11, 19},                // %
    {12, 18, 20, 8, 21, 18, 13},              // &
    {4, 4, 0, 0, 0, 0, 0},                    // '
    {2, 4, 8, 8, 8, 4, 2},                    // (
    {8, 4, 2, 2, 2, 4, 8},                    // )
    {0, 21, 14, 31, 14, 21, 0},               // *
    {0, 4, 4, 31, 4, 4, 0},                   // +
    {0, 0, 0, 0, 6, 4, 8},                    // ,
    {0, 0, 0, 31, 0, 0, 0},                   // -
    {0, 0, 0, 0, 0, 12, 12},                  // .
    {1, 1, 2, 4, 8, 16, 16},                  // /
    {14, 17, 19, 21, 25, 17, 14},             // 0
    {4, 12, 4, 4, 4, 4, 14},                  // 1
    {14, 17, 1, 2, 4, 8, 31},                 // 2
    {31, 2, 4, 2, 1, 17, 14},                 // 3
    {2, 6, 10, 18, 31, 2, 2},                 // 4
    {31, 16, 30, 1, 1, 17, 14},               // 5
    {6, 8, 16, 30, 17, 17, 14},               // 6
    {31, 1, 2, 4, 8, 8, 8},                   // 7
    {14, 17, 17, 14, 17, 17, 14},             // 8
    {14, 17, 17, 15, 1, 2, 12},               // 9
    {0, 12, 12, 0, 12, 12, 0},                // :
    {0, 12, 12, 0, 12, 4, 8},                 // ;
    {2, 4, 8, 16, 8, 4, 2},                   // <
    {0, 0, 31, 0, 31, 0, 0},                  // =
    {8, 4, 2, 1, 2, 4, 8},                    // >
    {14, 17, 1, 2, 4, 0, 4},                  // ?
    {14, 17, 1, 13, 21, 21, 14},              // @
    {14, 17, 17, 31, 17, 17, 17},             // A
    {30, 17, 17, 30, 17, 17, 30},             // B
    {14, 17, 16, 16, 16, 17, 14},             // C
    {28, 18, 17, 17, 17, 18, 28},             // D
    {31, 16, 16, 30, 16, 16, 31},             // E
    {31, 16, 16, 30, 16, 16, 16},             // F
    {14, 17, 16, 23, 17, 17, 15},             // G
    {17, 17, 17, 31, 17, 17, 17},             // H
    {14, 4, 4, 4, 4, 4, 14},                  // I
    {7, 2, 2, 2, 2, 18, 12},                  // J
    {17, 18, 20, 24, 20, 18, 17},             // K
    {16, 16, 16, 16, 16, 16, 31},             // L
    {17, 27, 21, 21, 17, 17, 17},             // M
    {17, 17, 25, 21, 19, 17, 17},             // N
    {14, 17, 17, 17, 17, 17, 14},             // O
    {30, 17, 17, 30, 16, 16, 16},             // P
    {14, 17, 17, 17, 21, 18, 13},             // Q
    {30, 17, 17, 30, 20, 18, 17},             // R
    {15, 16, 16, 14, 1, 1, 30},               // S
    {31, 4, 4, 4, 4, 4, 4},                   // T
    {17, 17, 17, 17, 17, 17, 14},             // U
    {17, 17, 17, 17, 17, 10, 4},              // V
    {17, 17, 17, 21, 21, 21, 10},             // W
    {17, 17, 10, 4, 10, 17, 17},              // X
    {17, 17, 17, 10, 4, 4, 4},                // Y
    {31, 1, 2, 4, 8, 16, 31},                 // Z
    {14, 8, 8, 8, 8, 8, 14},                  // [
    {16, 16, 8, 4, 2, 1, 1},                  // backslash
    {14, 2, 2, 2, 2, 2, 14},                  // ]
    {4, 10, 17, 0, 0, 0, 0},                  // ^
    {0, 0, 0, 0, 0, 0, 31},                   // _
};
}  // namespace

// Returns seven row patterns from a static table, so the pointer stays valid and is not to be
// freed. 'a' becomes 'A', entry 33; characters outside the table, including line breaks, give the
// question mark.
const uint8_t* Glyph5x7(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') u = static_cast<unsigned char>(u - 32);
    if (u < 0x20 || u >= 0x60) u = '?';
    return font5x7[u - 0x20];
}

int Canvas::Text(int x, int y, const std::string& text, uint8_t c, int scale) {
    int pen = x;
    for (char ch : text) {
        const uint8_t* g = Glyph5x7(ch);
        // Bit 16 is the leftmost of five columns, so a row value of 17 lights columns 0 and 4.
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (g[row] & (16 >> col)) FillRect(pen + col * scale, y + row * scale, scale, scale, c);
        // Five columns of dots and one of space. The returned advance therefore includes the gap
        // after the last character and equals TextWidth: "AB" at scale 2 is 24.
        pen += 6 * scale;
    }
    return pen - x;
}

int Canvas::TextWidth(const std::string& text, int scale) {
    return static_cast<int>(text.size()) * 6 * scale;
}

uint8_t Nearest(int r, int g, int b, bool secondGame) {
    const Colour* pal = VL_StandardPalette(secondGame);
    int best = 0;
    long bestDistance = -1;
    // Entry 255 is the reserved colour; it is never chosen.
    for (int i = 0; i < 255; ++i) {
        long dr = pal[i].r - r, dg = pal[i].g - g, db = pal[i].b - b;
        // Squared distance weighted by channel, green most and blue least. The strict comparison
        // below lets the lowest index win a tie.
        long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

// Level 0 is the darkest and 15 the full base colour; others are clamped. The factor runs from
// 1/16 to 1, so level 0 is not pure black: grey asks for 15, 15, 15 there and 127, 127, 127 at
// level 7. Neighbouring levels may land on the same palette entry.
uint8_t Shade(Ramp ramp, int level, bool secondGame) {
    level = std::clamp(level, 0, 15);
    double t = (level + 1) / 16.0;
    auto mix = [&](int r, int g, int b) {
        return Nearest(static_cast<int>(r * t), static_cast<int>(g * t), static_cast<int>(b * t),
                       secondGame);
    };
    switch (ramp) {
        case Ramp::Grey: return mix(255, 255, 255);
        case Ramp::Red: return mix(255, 40, 30);
        case Ramp::Orange: return mix(255, 150, 40);
        case Ramp::Yellow: return mix(255, 240, 80);
        case Ramp::Green: return mix(60, 230, 60);
        case Ramp::Teal: return mix(40, 220, 220);
        case Ramp::Blue: return mix(60, 90, 255);
        case Ramp::Purple: return mix(200, 60, 230);
        case Ramp::Brown: return mix(190, 120, 60);
        case Ramp::Flesh: return mix(250, 190, 150);
    }
    return 0;
}

}  // namespace art
