// The RGB surface, palette quantisation and the solid-shape ray caster.
#include "freedata/pages/paint.h"

#include <algorithm>
#include <cmath>

#include "freedata/art/canvas.h"

namespace pages {

namespace {
constexpr double kPi = 3.14159265358979323846;
double Rad(double deg) { return deg * kPi / 180.0; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A zero vector has no direction; it becomes +z, which faces the viewer in Render, instead of
// dividing by zero.
V3 Norm(V3 v) {
    double l = std::sqrt(Dot(v, v));
    return l > 0 ? v * (1.0 / l) : V3{0, 0, 1};
}
// Transpose times vector: world direction into the frame's local axes.
V3 Local(const M3& m, V3 v) { return {Dot(m.ax, v), Dot(m.ay, v), Dot(m.az, v)}; }
}  // namespace

// Channels are not limited here and may pass 255; the Quantizer clamps them at the end.
Rgb Scale(Rgb c, double f) { return {c.r * f, c.g * f, c.b * f}; }
Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Pixels off the 64 x 64 surface are dropped, so the shape methods can draw past the edge without
// clipping.
void Paint::Set(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= 64 || y >= 64) return;
    px[y * 64 + x] = c;
    on[y * 64 + x] = true;
}
void Paint::Clear(int x, int y) {
    if (x < 0 || y < 0 || x >= 64 || y >= 64) return;
    // Only the mask changes; the old colour stays in px but no longer counts.
    on[y * 64 + x] = false;
}
void Paint::Rect(int x, int y, int w, int h, Rgb c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Set(i, j, c);
}
void Paint::Disc(double cx, double cy, double r, Rgb c) { Ellipse(cx, cy, r, r, c); }
// Tests pixel centres, not corners. A disc of radius 1 at (32, 32) fills the four pixels 31 and 32
// each way, whose centres lie 0.71 away. Zero or negative radii draw nothing, which also keeps the
// divisions below valid.
void Paint::Ellipse(double cx, double cy, double rx, double ry, Rgb c) {
    if (rx <= 0 || ry <= 0) return;
    for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
        for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
            double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) Set(x, y, c);
        }
}
void Paint::Line(double x0, double y0, double x1, double y1, Rgb c, double thick) {
    double len = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
    // About two samples per pixel along the longer axis leave no gaps. A line of zero length still
    // takes one step and so paints its point.
    int steps = std::max(1, int(len * 2));
    for (int s = 0; s <= steps; ++s) {
        double t = double(s) / steps;
        double x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
        if (thick <= 1)
            Set(int(std::floor(x)), int(std::floor(y)), c);
        else
            Disc(x, y, thick / 2, c);
    }
}
void Paint::Darken(int x, int y, int w, int h, double f) {
    // The loops clip to the surface themselves because they index the arrays directly instead of
    // going through Set.
    for (int j = std::max(0, y); j < std::min(64, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(64, x + w); ++i)
            if (on[j * 64 + i]) px[j * 64 + i] = Scale(px[j * 64 + i], f);
}
void Paint::Zoom(double f, double ax, double ay) {
    Paint src = *this;
    on.fill(false);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            int sx = int(std::floor((x + 0.5 - ax) / f + ax)), sy = int(std::floor((y + 0.5 - ay) / f + ay));
            if (src.Has(sx, sy)) Set(x, y, src.Get(sx, sy));
        }
}

// Scales the colour of painted pixels that have an unpainted neighbour left, right, above or
// below. The line lies inside the shape, so the silhouette does not grow; diagonal gaps do not
// count.
void Paint::Outline(double f) {
    std::array<bool, 64 * 64> edge{};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            if (!on[y * 64 + x]) continue;
            edge[y * 64 + x] = !Has(x - 1, y) || !Has(x + 1, y) || !Has(x, y - 1) || !Has(x, y + 1);
        }
    for (int i = 0; i < 64 * 64; ++i)
        if (edge[i]) px[i] = Scale(px[i], f);
}

// One cache slot for each colour at 6 bits per channel, 64 * 64 * 64 = 1 << 18; -1 marks a colour
// not looked up yet. The entries hold for one game's palette only, as second_ is part of the
// lookup.
Quantizer::Quantizer(bool secondGame) : second_(secondGame), cache_(1 << 18, -1) {}

uint8_t Quantizer::operator()(Rgb c) {
    // Rounds, clamps to 0..255 and keeps the top 6 bits: 200.4 becomes 200, then 50. The lookup
    // uses the middle of that cell, 50 * 4 + 2 = 202, so the answer does not depend on which
    // colour of the cell came first.
    auto q = [](double v) { return std::clamp(int(std::lround(v)), 0, 255) >> 2; };
    int r = q(c.r), g = q(c.g), b = q(c.b);
    int key = (r << 12) | (g << 6) | b;
    if (cache_[key] < 0)
        cache_[key] = art::Nearest(r * 4 + 2, g * 4 + 2, b * 4 + 2, second_);
    return static_cast<uint8_t>(cache_[key]);
}

Image64 ToImage(const Paint& p, Quantizer& q, double light) {
    Image64 img;
    for (int i = 0; i < 64 * 64; ++i)
        img.pixels[i] = p.on[i] ? q(Scale(p.px[i], light)) : transparentIndex;
    return img;
}

Image64 ToImageDithered(const Paint& p, Quantizer& q, double light, double amount) {
    // An 8 x 8 ordered pattern: it repeats every 8 pixels, so a dithered
    // wall still tiles, and it spreads a gradient over the palette's
    // neighbouring steps instead of banding it.
    static constexpr int bayer[8][8] = {
        {0, 32, 8, 40, 2, 34, 10, 42},   {48, 16, 56, 24, 50, 18, 58, 26},
        {12, 44, 4, 36, 14, 46, 6, 38},  {60, 28, 52, 20, 62, 30, 54, 22},
        {3, 35, 11, 43, 1, 33, 9, 41},   {51, 19, 59, 27, 49, 17, 57, 25},
        {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21}};
    Image64 img;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int i = y * 64 + x;
            if (!p.on[i]) {
                img.pixels[i] = transparentIndex;
                continue;
            }
            Rgb c = Scale(p.px[i], light);
            // The pattern runs from -0.5 to 0.5, so an amount of 8 shifts the brightest channel by
            // at most 4 either way.
            const double d = (bayer[y & 7][x & 7] / 63.0 - 0.5) * amount;
            // The offset follows the colour's own hue, so greys stay grey
            // and a brown stays brown.
            const double top = std::max({c.r, c.g, c.b, 8.0});
            // Scaling by 1 + d / top moves the brightest channel by d and the others in
            // proportion: with top 200 and d 4, the factor is 1.02. The floor of 8 on top keeps
            // near-black colours from being scaled wildly and avoids dividing by zero.
            img.pixels[i] = q(Scale(c, 1 + d / top));
        }
    return img;
}

V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, double f) { return {a.x * f, a.y * f, a.z * f}; }

// The three rows written here are the images of the x, y and z axes. A positive angle turns y
// towards z; RotY turns z towards x, and RotZ turns x towards y.
M3 RotX(double deg) {
    double c = std::cos(Rad(deg)), s = std::sin(Rad(deg));
    return {{1, 0, 0}, {0, c, s}, {0, -s, c}};
}
M3 RotY(double deg) {
    double c = std::cos(Rad(deg)), s = std::sin(Rad(deg));
    return {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
}
M3 RotZ(double deg) {
    double c = std::cos(Rad(deg)), s = std::sin(Rad(deg));
    return {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
}
V3 operator*(const M3& m, V3 v) { return m.ax * v.x + m.ay * v.y + m.az * v.z; }
// The product applies b first and then a, so the order of factors matters.
M3 operator*(const M3& a, const M3& b) { return {a * b.ax, a * b.ay, a * b.az}; }

// The r of a Ball or Box holds half extents along its own axes. No component may be 0, because
// Render divides by each of them.
void Scene::Ball(V3 c, V3 r, Rgb col, M3 m, double glow) {
    prims.push_back({Shape::Ball, c, r, m, col, glow});
}
void Scene::Box(V3 c, V3 r, Rgb col, M3 m) { prims.push_back({Shape::Box, c, r, m, col, 0}); }
void Scene::Can(V3 c, double radius, double halfHeight, Rgb col, M3 m) {
    prims.push_back({Shape::Can, c, {radius, halfHeight, radius}, m, col, 0});
}

namespace {
// A frame whose y axis runs along d.
M3 AlongFrame(V3 d) {
    // If both ends coincide, Norm returns +z and the frame is still valid.
    V3 y = Norm(d);
    // The helper must not be nearly parallel to y, or the cross product below would shrink to
    // nothing; it switches to z once y lies close to the x axis.
    V3 helper = std::fabs(y.x) < 0.9 ? V3{1, 0, 0} : V3{0, 0, 1};
    V3 z = Norm(V3{y.y * helper.z - y.z * helper.y, y.z * helper.x - y.x * helper.z,
                   y.x * helper.y - y.y * helper.x});
    // The cross product of two perpendicular unit vectors already has length 1, so x needs no
    // Norm.
    V3 x = {y.y * z.z - y.z * z.y, y.z * z.x - y.x * z.z, y.x * z.y - y.y * z.x};
    return {x, y, z};
}
}  // namespace

void Scene::Limb(V3 a, V3 b, double r, Rgb col, double glow) {
    V3 d = b - a;
    // The ellipsoid reaches 0.6 r past each end, because it would otherwise taper to a point at
    // the joints. For a length of 10 and r = 2, half is 6.2 and the limb is still about 1.18 thick
    // in radius at its ends.
    double half = std::sqrt(Dot(d, d)) / 2 + r * 0.6;
    prims.push_back({Shape::Ball, (a + b) * 0.5, {r, std::max(half, r), r}, AlongFrame(d), col, glow});
}
void Scene::Bar(V3 a, V3 b, double hw, double hd, Rgb col) {
    V3 d = b - a;
    double half = std::sqrt(Dot(d, d)) / 2;
    // The minimum half length of 0.5 keeps a bar with coinciding ends from having a zero extent.
    // Here hw runs along the frame's x axis and hd along its z axis.
    prims.push_back({Shape::Box, (a + b) * 0.5, {hw, std::max(half, 0.5), hd}, AlongFrame(d), col, 0});
}

namespace {

// Ray o + t d against the unit shape in local coordinates; the nearest t > 0
// and the local normal.
bool HitUnit(Shape s, V3 o, V3 d, double& t, V3& n) {
    switch (s) {
        case Shape::Ball: {
            double a = Dot(d, d), b = 2 * Dot(o, d), c = Dot(o, o) - 1;
            double disc = b * b - 4 * a * c;
            if (disc < 0) return false;
            // Takes the smaller root, where the ray enters. It is negative if the ray starts
            // inside the ball or beyond it, and both count as a miss.
            t = (-b - std::sqrt(disc)) / (2 * a);
            if (t < 0) return false;
            n = o + d * t;
            return true;
        }
        case Shape::Box: {
            double t0 = -1e30, t1 = 1e30;
            int axis = 0;
            double sign = 1;
            const double oo[3] = {o.x, o.y, o.z}, dd[3] = {d.x, d.y, d.z};
            for (int i = 0; i < 3; ++i) {
                // A ray parallel to this pair of faces never crosses them: it misses if it starts
                // outside them, and otherwise they set no limit. This also avoids dividing by
                // almost zero.
                if (std::fabs(dd[i]) < 1e-12) {
                    if (oo[i] < -1 || oo[i] > 1) return false;
                    continue;
                }
                double ta = (-1 - oo[i]) / dd[i], tb = (1 - oo[i]) / dd[i];
                double sg = -1;
                // A ray running in the negative direction enters by the +1 face. From 5 with
                // direction -1, ta is 6 and tb is 4, so they swap and the normal's sign becomes
                // +1.
                if (ta > tb) {
                    std::swap(ta, tb);
                    sg = 1;
                }
                if (ta > t0) {
                    t0 = ta;
                    axis = i;
                    sign = sg;
                }
                t1 = std::min(t1, tb);
            }
            // The ray hits only if it has entered all three pairs of faces before leaving one, so
            // the latest entry must not come after the earliest exit.
            if (t0 > t1 || t0 < 0) return false;
            t = t0;
            n = {axis == 0 ? sign : 0, axis == 1 ? sign : 0, axis == 2 ? sign : 0};
            return true;
        }
        case Shape::Can: {
            double best = 1e30;
            V3 bn;
            double a = d.x * d.x + d.z * d.z;
            // A ray along the can's axis never meets the round wall and can only hit a cap.
            if (a > 1e-12) {
                double b = 2 * (o.x * d.x + o.z * d.z), c = o.x * o.x + o.z * o.z - 1;
                double disc = b * b - 4 * a * c;
                if (disc >= 0) {
                    double tc = (-b - std::sqrt(disc)) / (2 * a);
                    double y = o.y + d.y * tc;
                    // The quadratic describes an endless cylinder; this cuts it to the can's
                    // height.
                    if (tc > 0 && y >= -1 && y <= 1) {
                        best = tc;
                        bn = {o.x + d.x * tc, 0, o.z + d.z * tc};
                    }
                }
            }
            if (std::fabs(d.y) > 1e-12)
                for (double cap : {-1.0, 1.0}) {
                    double tc = (cap - o.y) / d.y;
                    V3 p = o + d * tc;
                    // A cap replaces the wall hit only if it is nearer and the point lies within
                    // the round end.
                    if (tc > 0 && tc < best && p.x * p.x + p.z * p.z <= 1) {
                        best = tc;
                        bn = {0, cap, 0};
                    }
                }
            if (best >= 1e30) return false;
            t = best;
            n = bn;
            return true;
        }
    }
    return false;
}

}  // namespace

// Casts one parallel ray per pixel and keeps the nearest hit. Pixels without a hit are left as
// they were, so a scene can be drawn over an existing picture.
void Render(const Scene& scene, const View& view, Paint& out) {
    // World to view: yaw, then roll around the pivot, then the drop.
    M3 yaw = RotY(view.yaw), roll = RotZ(view.roll);
    struct Placed {
        // Points into scene.prims, which must stay unchanged while the list is in use.
        const Prim* p;
        V3 c;
        M3 m;
        int x0, y0, x1, y1;  // screen rectangle the shape can cover
    };
    std::vector<Placed> placed;
    placed.reserve(scene.prims.size());
    for (const Prim& p : scene.prims) {
        V3 c = roll * (yaw * p.centre - view.pivot) + view.pivot;
        c.y -= view.dropY;
        c.x += view.shiftX;
        // Radius of a sphere that encloses the shape however it is turned: the longest half axis
        // for a ball, the half diagonal for the others. A box of 3, 4, 12 gives 13.
        double reach = p.shape == Shape::Ball ? std::max({p.radius.x, p.radius.y, p.radius.z})
                                              : std::sqrt(Dot(p.radius, p.radius));
        double sx = view.zoom * view.stretchX, sy = view.zoom;
        // One pixel of margin on each side guards against rounding. In y the signs are reversed,
        // as screen rows grow downwards while the scene's y grows upwards.
        int x0 = int(std::floor(32.0 + (c.x - reach) * sx)) - 1, x1 = int(std::ceil(32.0 + (c.x + reach) * sx)) + 1;
        int y0 = int(std::floor(view.baseY - (c.y + reach) * sy)) - 1, y1 = int(std::ceil(view.baseY - (c.y - reach) * sy)) + 1;
        placed.push_back({&p, c, roll * (yaw * p.frame), x0, y0, x1, y1});
    }
    const V3 light = Norm({-0.45, 0.65, 0.6});
    for (int py = 0; py < 64; ++py)
        for (int px = 0; px < 64; ++px) {
            // Rays start at z = 500 and run towards -z, so shapes have to lie below that height to
            // be seen.
            V3 o{(px + 0.5 - 32.0) / (view.zoom * view.stretchX), (view.baseY - (py + 0.5)) / view.zoom, 500.0};
            V3 d{0, 0, -1};
            double bestT = 1e30;
            const Placed* hit = nullptr;
            V3 hitN;
            for (const Placed& pl : placed) {
                if (px < pl.x0 || px > pl.x1 || py < pl.y0 || py > pl.y1) continue;
                const Prim& p = *pl.p;
                V3 lo = Local(pl.m, o - pl.c), ld = Local(pl.m, d);
                lo = {lo.x / p.radius.x, lo.y / p.radius.y, lo.z / p.radius.z};
                // The direction is scaled like the origin and not made unit length again. That
                // keeps t equal to the distance in the scene, so hits on shapes of different size
                // can be compared.
                ld = {ld.x / p.radius.x, ld.y / p.radius.y, ld.z / p.radius.z};
                double t;
                V3 n;
                if (HitUnit(p.shape, lo, ld, t, n) && t < bestT) {
                    bestT = t;
                    hit = &pl;
                    // A stretched shape needs its normal divided by the radii once more. For radii
                    // 1, 4, 1 the unit normal (0.6, 0.8, 0) becomes (0.6, 0.2, 0), leaning to the
                    // side as a tall ellipsoid does.
                    V3 ln{n.x / p.radius.x, n.y / p.radius.y, n.z / p.radius.z};
                    hitN = Norm(pl.m * ln);
                }
            }
            if (!hit) continue;
            // One light from the upper left front; the light is cut into six
            // steps, so every material shows six clear tones from its
            // shadowed to its lit side instead of a smear the palette turns
            // into three or four.
            double lit = 0.36 + 0.78 * std::max(0.0, Dot(hitN, light)) + 0.12 * hitN.z;
            // Bands acts only as a switch; the number of steps is fixed at six. A light of 0.9
            // gives 0.54 / 0.16 = 3.4, step 3, and so 0.83.
            if (view.bands > 0) {
                static constexpr double steps[6] = {0.44, 0.57, 0.7, 0.83, 0.95, 1.07};
                int band = std::clamp(int((lit - 0.36) / 0.16), 0, 5);
                lit = steps[band];
            }
            // Glow pulls the light towards 1: at 0 the shading stands, at 1 the plain colour shows
            // on every side.
            lit = lit + (1.0 - lit) * hit->p->glow;
            lit = std::clamp(lit, 0.2, 1.25);
            Rgb c = hit->p->colour;
            if (lit <= 1) {
                c = Scale(c, lit);
            } else {  // brighten without clipping a channel, so hues hold
                double top = std::max({c.r, c.g, c.b, 1.0});
                // The gain stops where the brightest channel reaches 250, and part of the
                // remainder goes into a warm white. With top 240 and light 1.07, k is 1.042 and
                // the mix is about 0.023.
                double k = std::min(lit, 250.0 / top);
                c = Mix(Scale(c, k), C(255, 250, 235), std::max(0.0, lit - k) * 0.8);
            }
            out.Set(px, py, c);
        }
}

}  // namespace pages
