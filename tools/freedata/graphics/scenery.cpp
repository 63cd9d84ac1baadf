/*
 * Builds pictures as floating-point RGB light in a Painting, then turns that into palette indices
 * in one last step. Scenery is layered back to front: the star painter reads the sky already
 * there, while moon, ridge and sparks overwrite it, so call order decides what shows. Randomness
 * comes from the seeds passed in, through a lattice hash or a seeded generator. Each painted pixel
 * also carries a soft flag, which Quantise reads to decide whether to dither it before matching.
 */
#include "freedata/graphics/scenery.h"

#include <algorithm>
#include <cmath>

namespace gfx::scene {

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Scale(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
Rgb Add(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
// The edges must differ, since their distance is the divisor. The cubic has zero slope at both
// ends, so ramps join flat areas without a visible crease.
float SmoothStep(float e0, float e1, float v) {
    const float t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

float Glow(float x, float y, float cx, float cy, float radius, float squash) {
    const float dx = x - cx, dy = (y - cy) * squash;
    return 1 - SmoothStep(0, 1, std::sqrt(dx * dx + dy * dy) / radius);
}

// Coordinates go through unsigned arithmetic, so negative ones wrap predictably. Only 24 bits are
// kept because a float holds those exactly.
float Hash(int x, int y, uint32_t seed) {
    uint32_t h = seed ^ (static_cast<uint32_t>(x) * 0x8DA6B343u) ^ (static_cast<uint32_t>(y) * 0xD8163841u);
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float Noise(float x, float y, uint32_t seed) {
    // Floor rather than truncation keeps cells one unit wide across zero: -0.3 lies in cell -1 at
    // fraction 0.7.
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    const float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Dividing by the summed weights (1.875 for four octaves) keeps the result in 0..1. At least one
// octave is needed, or this divides zero by zero.
float Fractal(float x, float y, uint32_t seed, int octaves) {
    float sum = 0, weight = 0, k = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += Noise(x, y, seed + static_cast<uint32_t>(o) * 7919u) * k;
        weight += k;
        x *= 2.03f, y *= 2.03f, k *= 0.5f;
    }
    return sum / weight;
}

void PaintStars(Painting& p, int x0, int y0, int x1, int y1, uint32_t seed, int count) {
    art::Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const int x = rng.Range(x0, x1), y = rng.Range(y0, y1);
        const float bright = 0.35f + 0.65f * static_cast<float>(rng.Range(0, 100)) / 100.0f;
        // Stars fade into bright sky: a star shows by how much it outshines it.
        const Rgb sky = p.At(x, y);
        const float skyLevel = (sky.r + sky.g + sky.b) / 3;
        // Full strength up to a sky level of 24, 0.2 at 120, nothing from 144.
        const float k = Clamp01(1.2f - skyLevel / 120.0f) * bright;
        // A skipped star leaves out its tint draw, so changing the sky also moves the stars that
        // follow.
        if (k < 0.15f) continue;
        const Rgb star = Mix(Rgb{200, 210, 255}, Rgb{255, 240, 210}, static_cast<float>(rng.Range(0, 100)) / 100.0f);
        p.Put(x, y, Mix(sky, star, k), false);
        if (bright > 0.9f && k > 0.6f)
            for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                p.Over(x + dx, y + dy, star, 0.35f, false);
    }
}

void PaintMoon(Painting& p, float cx, float cy, float r, Rgb bright, Rgb dark, uint32_t seed) {
    const int reach = static_cast<int>(r) + 2;
    for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y)
        for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - cx) / r, dy = (static_cast<float>(y) + 0.5f - cy) / r;
            const float d2 = dx * dx + dy * dy;
            if (d2 > 1) continue;
            // Height of a unit sphere above the disc, which makes (dx, dy, dz) the surface normal
            // for the lighting.
            const float dz = std::sqrt(1 - d2);
            // Lit from the upper left, with the limb a little darker.
            const float lambert = Clamp01(0.25f + 0.75f * (-0.45f * dx - 0.35f * dy + 0.82f * dz));
            const float maria = Fractal(dx * 2.2f + 3, dy * 2.2f + 3, seed, 3);
            Rgb c = Mix(dark, bright, lambert);
            if (maria > 0.55f) c = Mix(c, dark, (maria - 0.55f) * 1.4f);
            // The outer rim is left undithered so the disc keeps a crisp edge.
            p.Put(x, y, c, d2 < 0.8f);
        }
}

void PaintRidge(Painting& p, float base, float amplitude, float scale, uint32_t seed, Rgb fill, Rgb rim, int bottom) {
    if (bottom < 0) bottom = p.height;
    for (int x = 0; x < p.width; ++x) {
        const float top = base - amplitude * Fractal(static_cast<float>(x) / scale, 0.5f, seed, 4);
        // Rise or fall to the next column; y grows downward, so a negative slope means the ridge
        // climbs to the right and catches more light.
        const float slope = base - amplitude * Fractal(static_cast<float>(x + 1) / scale, 0.5f, seed, 4) - top;
        for (int y = std::max(0, static_cast<int>(top)); y < bottom; ++y) {
            const float depth = static_cast<float>(y) - top;
            // The crest catches the light where the slope faces it.
            const float lit = depth < 2.5f ? Clamp01(0.6f - slope * 0.8f) : 0;
            p.Put(x, y, Mix(fill, rim, lit));
        }
    }
}

void PaintSparks(Painting& p, uint32_t seed, int count, int x0, int y0, int x1, int y1) {
    art::Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const int x = rng.Range(x0, x1), y = rng.Range(y0, y1);
        const float heat = static_cast<float>(rng.Range(0, 100)) / 100.0f;
        const Rgb spark = Mix(Rgb{190, 50, 0}, Rgb{255, 235, 120}, heat);
        p.Put(x, y, spark, false);
        if (heat > 0.5f) {
            p.Over(x, y + 1, spark, 0.55f, false);
            if (heat > 0.8f) p.Over(x, y + 2, spark, 0.25f, false);
        }
    }
}

namespace {

// Nearest palette entry by weighted distance, remembered per 6-bit level
// triple. Entry 255 is the games' see-through colour and never chosen.
class Matcher {
public:
    explicit Matcher(bool secondGame) : second_(secondGame), memo_(64 * 64 * 64, -1) {}
    uint8_t Match(Rgb c) {
        const int r = Level(c.r), g = Level(c.g), b = Level(c.b);
        int16_t& known = memo_[static_cast<size_t>((r * 64 + g) * 64 + b)];
        // Slots start at -1, which is why they are 16-bit: every value 0..255 is a valid answer.
        if (known < 0) known = static_cast<int16_t>(art::Nearest(r * 255 / 63, g * 255 / 63, b * 255 / 63, second_));
        return static_cast<uint8_t>(known);
    }

private:
    // The clamp matters because dithering can push a channel below 0 or above 255.
    static int Level(float v) { return std::clamp(static_cast<int>(v * 63.0f / 255.0f + 0.5f), 0, 63); }
    bool second_;
    std::vector<int16_t> memo_;
};

constexpr float bayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

}  // namespace

art::Canvas Quantise(const Painting& p, bool secondGame) {
    Matcher matcher(secondGame);
    art::Canvas out(p.width, p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            Rgb c = p.At(x, y);
            if (p.soft[static_cast<size_t>(y * p.width + x)]) {
                // The palette's ramps are a few levels apart: spread the
                // colour across about that much, less in the darkest parts
                // where the steps are finer.
                const float level = (c.r + c.g + c.b) / 3;
                const float spread = 6 + std::min(level, 160.0f) / 160.0f * 14;
                // The offset averages close to zero, so overall brightness holds. At level 80 the
                // spread is 13 and the shift runs from about -6.1 to +6.1, equal in all channels.
                const float d = (bayer4[y & 3][x & 3] / 16.0f - 0.47f) * spread;
                c = {c.r + d, c.g + d, c.b + d};
            }
            out.Set(x, y, matcher.Match(c));
        }
    return out;
}

}  // namespace gfx::scene
