// Shared pieces of the page-file art: an RGB painting surface with coverage,
// palette quantisation for either game, and the small solid-shape renderer
// that draws actors, props and projectiles as shaded figures.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "freedata/content.h"
#include "sprites/sprite_roles.h"

namespace pages {

struct Rgb {
    double r = 0, g = 0, b = 0;
};
Rgb Scale(Rgb c, double f);
Rgb Mix(Rgb a, Rgb b, double t);
inline Rgb C(int r, int g, int b) { return {double(r), double(g), double(b)}; }

// A 64 x 64 picture in RGB; `on` marks the pixels that are drawn.
struct Paint {
    std::array<Rgb, 64 * 64> px{};
    std::array<bool, 64 * 64> on{};

    bool Has(int x, int y) const { return x >= 0 && y >= 0 && x < 64 && y < 64 && on[y * 64 + x]; }
    Rgb Get(int x, int y) const { return px[(y & 63) * 64 + (x & 63)]; }
    void Set(int x, int y, Rgb c);
    void Clear(int x, int y);
    void Rect(int x, int y, int w, int h, Rgb c);
    void Disc(double cx, double cy, double r, Rgb c);
    void Ellipse(double cx, double cy, double rx, double ry, Rgb c);
    void Line(double x0, double y0, double x1, double y1, Rgb c, double thick = 1);
    // Multiplies drawn pixels in a rectangle (or everywhere) by f.
    void Darken(int x, int y, int w, int h, double f);
    // Scales the picture about (ax, ay) by f (nearest pixel).
    void Zoom(double f, double ax, double ay);
    // Darkens every drawn pixel that borders an undrawn one, so shapes read
    // against any wall.
    void Outline(double f = 0.55);
};

// Nearest palette index of an RGB colour, cached. Index 255 is never returned;
// it stays free for the sprites' transparent colour.
class Quantizer {
public:
    explicit Quantizer(bool secondGame);
    uint8_t operator()(Rgb c);
    bool SecondGame() const { return second_; }

private:
    bool second_;
    std::vector<int16_t> cache_;
};

inline constexpr uint8_t transparentIndex = 255;

// Paint -> page image; undrawn pixels take the transparent index (walls are
// fully drawn). `light` scales every colour, for the darker wall faces.
Image64 ToImage(const Paint& p, Quantizer& q, double light = 1.0);
// The same through an ordered dither of `amount` levels (for walls).
Image64 ToImageDithered(const Paint& p, Quantizer& q, double light, double amount);

// ---- Solid shapes ----------------------------------------------------------

struct V3 {
    double x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b);
V3 operator-(V3 a, V3 b);
V3 operator*(V3 a, double f);

// Rotation matrix, columns are the shape's local axes in world space.
struct M3 {
    V3 ax{1, 0, 0}, ay{0, 1, 0}, az{0, 0, 1};
};
M3 RotX(double deg);  // pitches +y toward +z
M3 RotY(double deg);  // turns +z toward +x
M3 RotZ(double deg);  // rolls +x toward +y
M3 operator*(const M3& a, const M3& b);
V3 operator*(const M3& m, V3 v);

enum class Shape : uint8_t { Ball, Box, Can };

struct Prim {
    Shape shape;
    V3 centre;
    V3 radius;  // half sizes along the local axes
    M3 frame;
    Rgb colour;
    double glow = 0;  // 1: unlit (flames, lights)
};

// World units are sprite pixels: x to the right, y up from the floor, z
// toward the viewer. A figure stands at x = 0 on y = 0 facing +z.
struct Scene {
    std::vector<Prim> prims;
    void Ball(V3 c, V3 r, Rgb col, M3 m = {}, double glow = 0);
    void Box(V3 c, V3 r, Rgb col, M3 m = {});
    void Can(V3 c, double radius, double halfHeight, Rgb col, M3 m = {});
    // An elongated ball from a to b (arms, legs, barrels of guns).
    void Limb(V3 a, V3 b, double r, Rgb col, double glow = 0);
    // A box from a to b with the given half width and half depth.
    void Bar(V3 a, V3 b, double hw, double hd, Rgb col);
};

struct View {
    double yaw = 0;   // degrees; the figure's facing turns from +z toward +x
    double roll = 0;  // degrees about the view axis, around `pivot`
    V3 pivot{};
    double dropY = 0;   // lowers the picture after rolling
    double shiftX = 0;  // moves it sideways
    double baseY = 63.5;  // screen row of world y = 0
    double zoom = 1;      // pixels per world unit
    double stretchX = 1;  // extra horizontal scale (sturdier figures)
    int bands = 0;        // 1: light in six steps (figures), 0: smooth
};

// Ray-casts the scene (orthographic, looking along -z) into `out`, over
// whatever it holds already.
void Render(const Scene& scene, const View& view, Paint& out);

// ---- The art ---------------------------------------------------------------

std::vector<Image64> BuildWallPages(Quantizer& q);
void DrawActor(const SpriteRole& role, bool secondGame, Paint& out);
void DrawProjectile(const SpriteRole& role, Paint& out);
void DrawStatic(int row, bool secondGame, Paint& out);
void DrawWeapon(int weapon, int frame, Paint& out);
void DrawMark(int sprite, Paint& out);
std::vector<std::vector<uint8_t>> BuildDigiSounds(const LayoutInfo& layout);

// Wall pages per edition: two per wall code 1..63, then the eight door pages.
inline constexpr int wallCodePages = 126;
inline constexpr int doorPages = 8;

}  // namespace pages
