// A small drawing kit for the free data set's art: a paletted canvas,
// shapes, deterministic noise and colour lookup in the game palettes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace art {

// Deterministic random numbers (xorshift); the same seed gives the same art.
class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    int Range(int lo, int hi) {  // lo..hi inclusive
        return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1));
    }
    bool Chance(int percent) { return Range(0, 99) < percent; }

private:
    uint32_t state_;
};

// Seeds mixed from a name and numbers, so each piece of art has its own.
uint32_t Seed(const std::string& name, int a = 0, int b = 0);

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // row order

    Canvas() = default;
    Canvas(int w, int h, uint8_t fill = 0) : width(w), height(h), pixels(w * h, fill) {}

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint8_t Get(int x, int y) const { return Inside(x, y) ? pixels[y * width + x] : 0; }
    void Set(int x, int y, uint8_t c) {
        if (Inside(x, y)) pixels[y * width + x] = c;
    }

    void Fill(uint8_t c);
    void FillRect(int x, int y, int w, int h, uint8_t c);
    void FrameRect(int x, int y, int w, int h, uint8_t c);
    // A raised (or sunken) box: light top/left edge, dark bottom/right edge.
    void Bevel(int x, int y, int w, int h, uint8_t light, uint8_t face, uint8_t dark,
               int thickness = 1);
    void Line(int x0, int y0, int x1, int y1, uint8_t c);
    void Disc(int cx, int cy, int r, uint8_t c);
    void Ellipse(int cx, int cy, int rx, int ry, uint8_t c);  // filled
    void Ring(int cx, int cy, int r, uint8_t c);
    // Copies another canvas; pixels equal to `transparent` (when >= 0) are skipped.
    void Blit(const Canvas& source, int x, int y, int transparent = -1);
    // Replaces every pixel of colour `from` by `to`.
    void Recolour(uint8_t from, uint8_t to);

    // Text in the built-in 5x7 block font, each dot scale x scale pixels.
    // Returns the width drawn. Lower case is drawn as upper case.
    int Text(int x, int y, const std::string& text, uint8_t c, int scale = 1);
    static int TextWidth(const std::string& text, int scale = 1);
};

// The 5x7 dot pattern of a character: 7 rows, bit 4 is the left column.
const uint8_t* Glyph5x7(char c);

// The palette index nearest to an RGB colour in a game's standard palette.
uint8_t Nearest(int r, int g, int b, bool secondGame = false);

// Colour ramps of the standard palettes, dark to light, for shading.
// Each returns the index for a level 0 (darkest) .. 15 (lightest).
enum class Ramp { Grey, Red, Orange, Yellow, Green, Teal, Blue, Purple, Brown, Flesh };
uint8_t Shade(Ramp ramp, int level, bool secondGame = false);

}  // namespace art
