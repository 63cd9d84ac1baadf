// Painting in colour for the full-screen pictures: a canvas of RGB light,
// smooth noise for clouds, mist and grain, soft glows, and the step that
// matches the painting to a game's palette with an ordered dither on the
// soft gradients.
#pragma once

#include <cstdint>
#include <vector>

#include "freedata/art/canvas.h"

namespace gfx::scene {

struct Rgb {
    float r = 0, g = 0, b = 0;  // 0..255
};
Rgb Mix(Rgb a, Rgb b, float t);
Rgb Scale(Rgb a, float k);
Rgb Add(Rgb a, Rgb b);

float Clamp01(float v);
float SmoothStep(float e0, float e1, float v);
// 1 at the centre, falling smoothly to 0 at `radius` (the vertical
// distance counts `squash` times).
float Glow(float x, float y, float cx, float cy, float radius, float squash = 1.0f);
// Smooth value noise in 0..1 with features about one unit apart, and the
// sum of `octaves` layers of it, each twice as fine and half as strong.
float Noise(float x, float y, uint32_t seed);
float Fractal(float x, float y, uint32_t seed, int octaves = 4);
// A fixed hash of a point in 0..1.
float Hash(int x, int y, uint32_t seed);

// The painting; `soft` pixels may be dithered, the others are matched
// exactly (edges and small bright details stay crisp).
struct Painting {
    int width, height;
    std::vector<Rgb> light;
    std::vector<uint8_t> soft;

    Painting(int w, int h) : width(w), height(h), light(static_cast<size_t>(w * h)), soft(static_cast<size_t>(w * h), 1) {}
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Rgb At(int x, int y) const { return Inside(x, y) ? light[static_cast<size_t>(y * width + x)] : Rgb{}; }
    void Put(int x, int y, Rgb c, bool dither = true) {
        if (!Inside(x, y)) return;
        light[static_cast<size_t>(y * width + x)] = c;
        soft[static_cast<size_t>(y * width + x)] = dither;
    }
    // Lays a colour over what is there, `alpha` 0..1.
    void Over(int x, int y, Rgb c, float alpha, bool dither = true) {
        if (Inside(x, y)) Put(x, y, Mix(At(x, y), c, Clamp01(alpha)), dither);
    }
    // Adds light to what is there.
    void Lighten(int x, int y, Rgb c, float k) {
        if (Inside(x, y)) Put(x, y, Add(At(x, y), Scale(c, k)), soft[static_cast<size_t>(y * width + x)] != 0);
    }
};

// A star field: single bright points and a few with a faint cross; stars
// fade out where the sky behind them is bright.
void PaintStars(Painting& p, int x0, int y0, int x1, int y1, uint32_t seed, int count);
// A disc lit from one side with a mottled face (a moon, a lamp glass).
void PaintMoon(Painting& p, float cx, float cy, float r, Rgb bright, Rgb dark, uint32_t seed);
// A ridge line across the picture: its height at column x is
// base - amplitude * fractal noise; everything below it is filled with
// `fill`, lit along its crest with `rim`.
void PaintRidge(Painting& p, float base, float amplitude, float scale, uint32_t seed, Rgb fill, Rgb rim,
                int bottom = -1);
// Drifting sparks: bright points with short tails.
void PaintSparks(Painting& p, uint32_t seed, int count, int x0, int y0, int x1, int y1);

// The painting matched to a game's standard palette.
art::Canvas Quantise(const Painting& p, bool secondGame);

}  // namespace gfx::scene
