// Wall textures: one design per wall code, in families of a plain face and
// decorated faces of the same material, plus the door pages. Every design
// is painted once in colour and quantised twice: the light face for walls
// on north-south grid lines, a darker one for east-west faces.
#include <algorithm>
#include <cmath>
#include <functional>

#include "freedata/art/canvas.h"
#include "freedata/levels/level_codes.h"
#include "freedata/pages/paint.h"

namespace pages {

namespace {

// Value noise that wraps every 64 pixels, in 0..1.
double Hash(int x, int y, uint32_t seed) {
    // Masking with 63 is what makes the noise wrap: 64 reads the same value as 0, and -1 the same
    // as 63, so negative coordinates are fine. Unsigned multiplication wraps on overflow by
    // definition, so a given seed gives the same face on each build.
    uint32_t h = static_cast<uint32_t>(x & 63) * 374761393u + static_cast<uint32_t>(y & 63) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Sixteen bits divided by 65535 give a range that includes 1.0 itself. A caller that turns the
    // result into an index therefore has to allow for the top value: Hash * 6 can be 6, not just 0
    // to 5.
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}
// Blends the four lattice values round the point, easing both fractions so that the slope is zero
// at lattice points and no grid of creases shows. The cell has to divide 64: with cell 16 there
// are 4 lattice columns, and a point at x = 60 lies between column 3 and column 0, which closes
// the wrap.
double Smooth(double x, double y, int cell, uint32_t seed) {
    int n = 64 / cell;
    double fx = x / cell, fy = y / cell;
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    double tx = fx - x0, ty = fy - y0;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    // The double remainder is needed because % keeps the sign of its left operand: for n = 4,
    // index -1 gives -1, then 3. It also folds the x0 + 1 neighbour back to 0 at the far edge.
    auto at = [&](int i, int j) { return Hash(((i % n) + n) % n, ((j % n) + n) % n, seed); };
    double a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
    double b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
    return a + (b - a) * ty;
}
double Fbm(double x, double y, uint32_t seed) {
    return 0.5 * Smooth(x, y, 16, seed) + 0.3 * Smooth(x, y, 8, seed + 1) + 0.2 * Smooth(x, y, 4, seed + 2);
}

// Brightens without letting a channel clip, so a lit edge keeps its hue
// (a scaled-up brick turned salmon); beyond that it pales a little.
Rgb Lit(Rgb c, double f) {
    // Darkening can't clip, so it needs none of the limiting below.
    if (f <= 1) return Scale(c, f);
    // The 1.0 in the list keeps the division below from hitting zero when the colour is black.
    double top = std::max({c.r, c.g, c.b, 1.0});
    // The scale stops where the strongest channel reaches 236. Brick (160, 64, 44) can be scaled
    // by up to 236 / 160 = 1.475; asked for 1.6, it is scaled by 1.475 and the remaining 0.125
    // becomes a 7.5 percent mix towards the pale colour.
    double s = std::min(f, 236.0 / top);
    Rgb out = Scale(c, s);
    return f > s ? Mix(out, C(240, 236, 226), std::min(0.35, (f - s) * 0.6)) : out;
}

// Cellular noise that wraps every 64 pixels: the distances to the nearest
// and second-nearest of one jittered point per cell, and the nearest cell.
struct Cells {
    double f1 = 1e9, f2 = 1e9;
    int id = 0;
    double cx = 0, cy = 0;  // the nearest point
};
Cells Worley(double x, double y, int cell, uint32_t seed) {
    const int n = 64 / cell;
    Cells out;
    int gx = int(std::floor(x / cell)), gy = int(std::floor(y / cell));
    for (int j = gy - 1; j <= gy + 1; ++j)
        for (int i = gx - 1; i <= gx + 1; ++i) {
            // The wrapped indices go to Hash and the id, while the unwrapped i and j place the
            // point. A cell beyond the edge thus has the same jitter as its twin across the page
            // but lies at its true distance, and cx and cy can be subtracted from x and y
            // directly, even when they are outside 0..63.
            int wi = ((i % n) + n) % n, wj = ((j % n) + n) % n;
            double px = (i + 0.15 + 0.7 * Hash(wi, wj, seed)) * cell;
            double py = (j + 0.15 + 0.7 * Hash(wi, wj, seed + 1)) * cell;
            double d = std::hypot(x - px, y - py);
            if (d < out.f1) {
                // The old nearest distance has to move to f2 before f1 is overwritten, or the
                // second-nearest would be lost.
                out.f2 = out.f1;
                out.f1 = d;
                out.id = wj * n + wi;
                out.cx = px;
                out.cy = py;
            } else if (d < out.f2) {
                out.f2 = d;
            }
        }
    return out;
}

// Writes each result straight away, row by row. A callback may read back the pixel it is being
// asked for, as the moss and stain passes do, but pixels above it and to its left already hold new
// values.
void Each(Paint& p, const std::function<Rgb(int, int)>& f) {
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) p.Set(x, y, f(x, y));
}

// Age on a surface: broad dirty patches, streaks running down from the top
// and a little damp growth low on the face, in the material's own dirt.
void Weather(Paint& p, uint32_t seed, Rgb dirt, Rgb growth, double amount = 1) {
    // Works on what is already painted, so it has to follow the material and come before the
    // decorations; a banner or frame drawn later stays unstained.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            Rgb c = p.Get(x, y);
            // The two weights add up to 1, so the 0.6 threshold leaves the cleaner part of the
            // noise untouched. A patch value of 0.8 mixes in 32 percent dirt at full amount, and
            // the cap of 45 percent keeps the material readable.
            const double patch = Smooth(x, y, 16, seed + 31) * 0.7 + Smooth(x, y, 8, seed + 32) * 0.3;
            if (patch > 0.6) c = Mix(c, dirt, std::min(0.45, (patch - 0.6) * 1.6) * amount);
            // Streaks start under a ledge somewhere up the face and fade
            // as they run down; nothing depends on the page's own edges,
            // so faces still stack without a seam.
            const double streak = Smooth(x * 4.0, 0, 16, seed + 33);
            // Dividing x by 4 gives four neighbouring columns the same start and length, so a
            // streak is a band and not a set of unrelated one-pixel lines.
            const int start = int(64 * Hash(x / 4, 1, seed + 34));
            const double length = 20 + 30 * Hash(x / 4, 0, seed + 34);
            // Rows since the start, counted round the page. With start 50, row 10 gives -40, then
            // 24, so a streak that leaves at the bottom carries on from the top.
            const double run = ((y - start) % 64 + 64) % 64;
            // The strength falls in a straight line to zero at the streak's end. For streak 0.9,
            // run 10 and length 30 the mix is 0.2 * 1.2 * 2/3 = 0.16.
            if (streak > 0.7 && run < length) c = Mix(c, dirt, (streak - 0.7) * 1.2 * (1 - run / length) * amount);
            // Multiplying a fine noise by a broad one limits growth to places where both are high,
            // which gives clustered specks in place of an even sprinkle.
            const double damp = Fbm(x * 2.0, y * 2.0, seed + 35) * Smooth(x, y, 16, seed + 36);
            if (damp > 0.34) c = Mix(c, growth, std::min(0.5, (damp - 0.34) * 3) * amount);
            p.Set(x, y, c);
        }
}

// ---- Materials ---------------------------------------------------------------

// Courses of blocks with mortar joints. Each block has its own tone and a
// slight shift of hue, a bevel lit from the top left and shadowed at the
// bottom right, a grain, pits and chipped corners; grime gathers low on the
// face and the mortar lies recessed in the blocks' shadow.
void Masonry(Paint& p, Rgb stone, Rgb mortar, int rows, int cols, uint32_t seed, double vary = 0.18,
             Rgb tint = C(-1, 0, 0), double brightest = 1.3) {
    // Unless told otherwise, blocks drift toward a cooler, deeper shade of
    // their own colour.
    if (tint.r < 0) tint = {stone.r * 0.9, stone.g * 0.96, std::min(255.0, stone.b * 1.12)};
    // Rows and columns should divide 64, or the last course or block is cut off at the page edge.
    // Four rows by two columns give blocks of 16 by 32 pixels including the joint; eight by four
    // give bricks of 8 by 16.
    const int bh = 64 / rows, bw = 64 / cols;
    const int bevel = bh >= 12 ? 2 : 1;
    Each(p, [&](int x, int y) {
        const int r = y / bh;
        // Odd courses shift by half a block and wrap. For 32-pixel blocks, x = 50 in row 1 becomes
        // 66, then 2, so it belongs to block 0; the two parts of a block split by the page edge
        // share one index and so one tone.
        const int xo = (x + (r % 2) * bw / 2) % 64;
        const int c = xo / bw;
        const int lx = xo % bw, ly = y % bh;
        // Both count from the last pixel of the block's face, which is 0, because the final row
        // and column of the cell belong to the joint. They go to -1 on the joint itself, which is
        // handled before they are used.
        const int right = bw - 2 - lx, bottom = bh - 2 - ly;  // distance to the joint
        const double grime = 0.95 + 0.05 * Smooth(x, y, 16, seed + 14);
        if (ly == bh - 1 || lx == bw - 1) {
            // The joint: darker just under and right of a block.
            double f = 0.85 + 0.3 * Hash(x, y, seed + 11) * 0.5 + 0.15 * Fbm(x, y, seed + 12);
            // Just the horizontal joint is darkened, as it lies in the shadow of the block above;
            // the crossing with the vertical joint is left out.
            if (ly == bh - 1 && lx < bw - 1 && ly > 0) f *= 0.75;
            return Scale(mortar, f * grime);
        }
        // Chipped corners: a few blocks lose a corner to the joint.
        const int corner = int(Hash(c, r, seed + 5) * 8);
        // About half the blocks draw a value under 4. Its two low bits then choose the corner: bit
        // 0 selects right over left and bit 1 bottom over top, so 3 means the bottom right.
        if (corner < 4) {
            int cx = corner & 1 ? right : lx, cy = corner & 2 ? bottom : ly;
            // The sum of the two distances cuts the corner diagonally. A limit of 2 removes three
            // pixels and a limit of 4 removes ten. Returning here skips the bevel, so the chip
            // reads as part of the joint.
            if (cx + cy < 2 + int(Hash(c, r, seed + 6) * 3)) return Scale(mortar, 0.8 * grime);
        }
        // One factor per block, spread evenly about 1: the default vary of 0.18 gives 0.82 to
        // 1.18.
        const double tone = 1 - vary + 2 * vary * Hash(c, r, seed);
        Rgb own = Mix(stone, tint, 0.45 * Hash(c, r, seed + 1));
        const Rgb warm{stone.r * 1.06, stone.g * 0.98, stone.b * 0.86};
        own = Mix(own, warm, 0.4 * Hash(c, r, seed + 2) * (0.6 + 0.4 * Fbm(x, y, seed + 3)));
        double f = tone * (0.84 + 0.32 * Fbm(x, y, seed + 7));
        // The lit test comes first, so the corners where a lit edge meets a shadowed one go to the
        // light. On a two-pixel bevel the factor is 1.22 at the rim and 1.16 one pixel in.
        if (ly < bevel || lx < bevel) f *= 1.22 - 0.06 * std::min(lx, ly);
        else if (bottom < bevel || right < bevel) f *= 0.7 + 0.08 * std::min(bottom, right);
        // Pits: small hollows, dark with a lit lower lip.
        Cells pit = Worley(x + 0.5, y + 0.5, 8, seed + 9);
        // About a third of the 8-pixel cells have a pit. Its rows above the centre are dark and
        // those below catch the light, which is what makes it read as a hollow and not a spot.
        if (pit.f1 < 1.1 && Hash(pit.id, 0, seed + 10) < 0.35) f *= (y + 0.5 > pit.cy) ? 1.1 : 0.62;
        // Stains: a slow, darker wash over some blocks.
        const double stain = Smooth(x, y, 16, seed + 13);
        if (stain > 0.62) own = Mix(own, Scale(tint, 0.6), (stain - 0.62) * 1.2);
        // The cap comes last, after tone, bevel and pits have multiplied together, so it limits
        // their combined effect. The red brick walls pass 1.1 to keep their bevels from standing
        // out too brightly.
        return Lit(own, std::min(brightest, f * grime));
    });
    // Damp growth shows on pale and grey stone; on a strongly coloured one
    // the palette would turn the mix grey, so there it is dirt alone.
    const double top = std::max({stone.r, stone.g, stone.b}), low = std::min({stone.r, stone.g, stone.b});
    // A stone counts as strongly coloured when its channels spread over more than 40 percent of
    // the highest. Brick spreads 160 - 44 = 116 against a limit of 64 and gets dirt for both
    // colours; the grey stone spreads 0 and gets the green.
    const Rgb dirt = Scale(stone, 0.55);
    Weather(p, seed, dirt, (top - low) > 0.4 * top ? dirt : Mix(Scale(stone, 0.7), C(60, 100, 40), 0.6));
}

// Boards with a grain that wanders round knots, each board its own tone,
// a lit left edge and a shadowed gap on the right.
void Planks(Paint& p, Rgb wood, uint32_t seed) {
    Each(p, [&](int x, int y) {
        // Eight boards of eight pixels fill the page exactly, so a board's index can seed its
        // tone, knot and seam.
        const int plank = x / 8;
        const int lx = x % 8;
        const double tone = 0.82 + 0.3 * Hash(plank, 0, seed);
        // One knot per board, the grain bending round it.
        const double ky = Hash(plank, 3, seed) * 64, kx = plank * 8 + 2 + Hash(plank, 4, seed) * 4;
        double dy = y - ky;
        // Brings the vertical distance into -32..32 so that a knot near one edge reaches across
        // it. With the knot at 60, row 2 gives -58, which becomes 6.
        dy -= 64 * std::round(dy / 64);
        // Stretching the horizontal distance makes the knot narrower than it is tall.
        const double dk = std::hypot((x - kx) * 1.4, dy);
        // The grain is pushed sideways by 6 pixels at the knot's centre and by about 1.3 at a
        // distance of 10, so the lines close round it and run straight elsewhere.
        const double bend = 6 / (1 + dk * 0.35);
        const double grain = 0.84 + 0.24 * std::sin((x + bend) * 1.3 + 3 * Smooth(x, y, 16, seed + plank));
        double f = tone * grain * (0.92 + 0.16 * Fbm(x, y, seed + 9));
        Rgb c = wood;
        // The comma joins both assignments under the one condition: the heart of the knot is
        // darkened and also browned, while the ring round it is just darkened.
        if (dk < 2.2) f *= 0.55, c = Mix(wood, C(70, 40, 20), 0.4);
        else if (dk < 3.4) f *= 0.8;
        if (lx == 0) f *= 1.25;
        if (lx == 6) f *= 0.82;
        if (lx == 7) f *= 0.45;
        // Marks where one length of board ends and the next begins. The lit row under the seam
        // wraps, so a seam on row 63 has its highlight on row 0.
        const int seam = int(Hash(plank, 2, seed) * 64);
        if (y == seam) f *= 0.5;
        if (y == (seam + 1) % 64) f *= 1.15;
        return Lit(c, f);
    });
    // The second colour is a lighter wood and not a green, so boards look worn where stone would
    // look overgrown.
    Weather(p, seed, Scale(wood, 0.6), Scale(wood, 1.25), 0.6);
}

// Steel plates: a brushed grain, bevelled edges, rivets with a highlight and
// a shadow, and rust or grime running down from the seams.
void Plates(Paint& p, Rgb metal, int size, bool rivets, uint32_t seed, Rgb rust = C(150, 86, 40)) {
    // The size has to divide 64 for the plates to meet at the page edge; 16, 32 and 64 are in use.
    Each(p, [&](int x, int y) {
        const int lx = x % size, ly = y % size;
        // The term that depends on y alone gives streaks across the full width, and the one on x /
        // 2 breaks them up. Together with the plate's own tone and the noise, the factor stays
        // between 0.86 and 1.25.
        double f = 0.86 + 0.12 * Hash(x / size, y / size, seed) + 0.07 * Hash(0, y, seed + 1) +
                   0.06 * Hash(x / 2, y, seed + 2) + 0.14 * Fbm(x, y, seed);
        // Plates differ a little in temper: some bluer, some warmer.
        const double temper = Hash(x / size, y / size, seed + 4) - 0.5;
        Rgb c = {metal.r * (1 + 0.1 * temper), metal.g, metal.b * (1 - 0.12 * temper)};
        // The bevelled edges are the same on every plate, so the joints
        // match wherever plates meet, the page's own edges included.
        if (lx == 0 || ly == 0) f = 1.32, c = metal;
        else if (lx == 1 || ly == 1) f = 1.1, c = metal;
        // Tested after the lit edges and assigned, not multiplied, so the shadow wins at the
        // corners where both apply. Resetting the colour to the plain metal also drops the plate's
        // temper there.
        if (lx == size - 1 || ly == size - 1) f = 0.45, c = metal;
        else if (lx == size - 2 || ly == size - 2) f = 0.74, c = metal;
        // Runs of rust below the top seam of a plate.
        const double run = Smooth(x * 3.0, 0, 8, seed + 3);
        // A stronger run reaches further down and is deeper in colour: 0.8 stains down to row 11
        // of the plate at 44 percent. The first two rows are left alone so that the lit bevel
        // stays unbroken.
        if (run > 0.6 && ly > 1 && ly < 4 + (run - 0.6) * 40) c = Mix(c, rust, std::min(0.7, (run - 0.6) * 2.2));
        if (rivets) {
            for (int rx : {4, size - 5})
                for (int ry : {4, size - 5}) {
                    // Rivets sit four pixels in from each side, since the far edge is size - 1.
                    // The inner radius of 1.6 takes in a block of three by three pixels, and the
                    // ring out to 2.4 is shaded on the lower right side as the cast shadow.
                    const double d = std::hypot(lx - rx, ly - ry);
                    if (d < 1.6) f = (lx < rx || ly < ry) ? 1.45 : 0.95;
                    else if (d < 2.4 && lx >= rx && ly >= ry) f *= 0.62;
                }
        }
        return Lit(c, f);
    });
    Weather(p, seed, Mix(Scale(metal, 0.6), rust, 0.3), Mix(metal, rust, 0.5), 0.8);
}

// Concrete cast in boards: faint board bands, aggregate speckle, the holes
// the form ties left, and water stains running down.
void Speckle(Paint& p, Rgb base, double amount, uint32_t seed) {
    Each(p, [&](int x, int y) {
        // An amount of 0.12 keeps this factor between 0.88 and 1.12 before the bands, grit and
        // holes are multiplied in.
        double f = 1 - amount + 2 * amount * (0.6 * Fbm(x, y, seed) + 0.4 * Smooth(x, y, 4, seed + 3));
        const int band = y / 16;
        f *= 0.95 + 0.08 * Hash(band, 0, seed + 4);
        if (y % 16 == 15) f *= 0.86;
        // Half a pixel is added so that distances are measured from pixel centres. About half of
        // the grains are darker than the cement and the others lighter.
        Cells grit = Worley(x + 0.5, y + 0.5, 4, seed + 5);
        if (grit.f1 < 0.8) f *= Hash(grit.id, 0, seed + 6) < 0.5 ? 0.82 : 1.1;
        // The four holes are 32 pixels apart both ways, and so is the gap from 48 to the 16 on the
        // next page, so the spacing stays even across joined walls.
        for (int tx : {16, 48})
            for (int ty : {8, 40}) {
                const double d = std::hypot(x - tx, y - ty);
                if (d < 1.5) f *= 0.45;
                else if (d < 2.5) f *= (x < tx || y < ty) ? 0.8 : 1.12;
            }
        Rgb c = base;
        const double streak = Smooth(x * 2.0, 0, 8, seed + 7);
        // The stain deepens with y, so it has no hard upper end: a streak of 0.8 at row 32 mixes
        // in 20 percent. It changes the colour and leaves the factor alone, so holes and grit show
        // through.
        if (streak > 0.55 && y > 8) c = Mix(base, C(120, 110, 86), std::min(0.5, (streak - 0.55) * 1.6 * (y / 64.0)));
        return Lit(c, f);
    });
    Weather(p, seed, Scale(base, 0.6), C(110, 120, 90), 0.8);
}

// Rough rock: boulders that bulge towards the light, split by cracks of
// varying width, with grain and colour that change from stone to stone.
// Everything is drawn from wrapping noise, so the face tiles both ways.
void Rock(Paint& p, Rgb base, uint32_t seed, Rgb alt = C(118, 104, 92)) {
    Each(p, [&](int x, int y) {
        // The nearest cell gives each boulder its identity, so everything hashed from the id is
        // constant over one stone and changes at a crack.
        Cells c = Worley(x + 0.5, y + 0.5, 16, seed);
        double edge = c.f2 - c.f1;  // 0 on a crack
        double width = 0.9 + 1.6 * Smooth(x, y, 8, seed + 5);
        // Light falls from the top left: the side of a stone facing it is
        // lit, the side away from it is in shadow.
        double nx = (x + 0.5 - c.cx) / 10, ny = (y + 0.5 - c.cy) / 10;
        // The weights 0.6 and 0.8 form a direction of length 1 pointing up and to the left once
        // negated. A pixel 5 left and 5 above the centre gets 0.7, which brightens it by about 10
        // percent in place of the neutral 0.9.
        double facing = std::clamp(-(nx * 0.6 + ny * 0.8), -1.0, 1.0);
        double grain = Fbm(x * 2.0, y * 2.0, seed + 2);
        double tone = 0.86 + 0.28 * Hash(c.id, 0, seed + 3);
        // The same seed is used as for the tone but with another second coordinate, so a stone's
        // colour does not follow its brightness.
        Rgb stone = Mix(base, alt, Hash(c.id, 1, seed + 3) * 0.6);
        double f = tone * (0.9 + 0.28 * facing) * (0.8 + 0.4 * grain);
        // Cracks return before the rim and the grain are applied. They are darkest where the two
        // nearest points are equally far away and lighten a little towards the stone.
        if (edge < width) return Scale(stone, 0.32 + 0.12 * edge);
        if (edge < width + 1.2) f *= facing > 0 ? 1.16 : 0.74;  // the crack's rim
        return Lit(stone, f);
    });
}

// Draws veins where a warped diagonal wave passes through zero, then lays a finer set at the
// opposite slant over them. The noise bends the waves so that the veins wander.
void Marble(Paint& p, Rgb base, Rgb vein, uint32_t seed) {
    Each(p, [&](int x, int y) {
        // The factor 0.098 makes 64 pixels come to 6.27, close to one full turn of the sine, so
        // the veins nearly meet across the page edge. The fine set uses 0.196 for two turns.
        const double t = std::sin((x + y) * 0.098 + 6 * Fbm(x, y, seed));
        // The small power lifts most of the wave towards 1, the base colour, and leaves just a
        // thin line of vein: a wave of 0.1 already gives 0.56.
        const double v = std::pow(std::fabs(t), 0.25);
        const double fine = std::pow(std::fabs(std::sin((x - y) * 0.196 + 5 * Fbm(x, y, seed + 3))), 0.15);
        Rgb c = Mix(vein, base, v);
        // The fine veins reach at most half strength, so they stay fainter than the main ones.
        c = Mix(Scale(vein, 1.1), c, 0.5 + 0.5 * fine);
        c = Mix(c, C(base.r, base.g * 0.94, base.b * 0.84), 0.5 * Smooth(x, y, 16, seed + 8));
        double f = 0.94 + 0.1 * Smooth(x, y, 16, seed + 5);
        // Slabs: a polished sheen across each, bevelled joints.
        const int ly = y % 32, lx = (x + (y / 32) * 32) % 64;
        // Slabs are 64 by 32 pixels, the lower one shifted by half its width. The sheen falls from
        // 1.04 at a slab's top left to about 0.85 at its bottom right.
        f *= 1.04 - 0.003 * (ly + lx / 2);
        if (ly == 31 || lx == 63) f *= 0.62;
        if (ly == 0 || lx == 0) f *= 1.08;
        return Lit(c, f);
    });
    Weather(p, seed, Scale(Mix(base, C(150, 130, 90), 0.4), 0.8), C(160, 170, 140), 0.5);
}

// Glazed tiles: each tile glossy at its top left, darker grout with dirt in
// it, and here and there a tile of another tint or a cracked one.
void Tiles(Paint& p, Rgb base, int size, uint32_t seed, Rgb odd = C(180, 200, 210)) {
    Each(p, [&](int x, int y) {
        const int lx = x % size, ly = y % size;
        const int tx = x / size, ty = y / size;
        // Grout takes the last row and column of each tile and returns at once, so the tile
        // effects below can't touch it.
        if (lx == size - 1 || ly == size - 1)
            return Scale(Mix(base, C(110, 100, 80), 0.4), 0.5 + 0.15 * Fbm(x, y, seed + 1));
        // About one tile in eight has the odd colour, chosen by its position, so the whole tile
        // agrees.
        Rgb c = Hash(tx, ty, seed + 2) < 0.12 ? odd : base;
        // The 8.0 / size keeps the fall in gloss much the same whatever the tile's size: across a
        // tile's face it loses about 0.14 at size 8 and 0.17 at size 16.
        double f = 0.92 + 0.08 * Hash(tx, ty, seed) - 0.012 * (lx + ly) * 8.0 / size;
        if (lx == 0 || ly == 0) f = 1.12;
        if (lx + ly < size / 3 && lx > 0 && ly > 0) f *= 1.06;  // the glint
        if (Hash(tx, ty, seed + 3) < 0.06 && std::abs(lx - ly) < 1) f *= 0.6;  // a crack
        f *= 0.95 + 0.05 * Smooth(x, y, 16, seed + 4);
        return Lit(c, f);
    });
    Weather(p, seed, Mix(Scale(base, 0.7), C(140, 100, 50), 0.4), C(120, 140, 100), 0.6);
}

// A clipped hedge: a dark, shadowed depth with clusters of small leaves
// over it; each leaf is lit on its upper side and darker underneath, and
// leaves nearer the front are lighter. Drawn wrapped, so the face tiles.
void Leaves(Paint& p, uint32_t seed) {
    // This covers the page with the dark depth first, because the leaves drawn over it leave gaps.
    Each(p, [&](int x, int y) {
        double n = Fbm(x, y, seed);
        return Mix(C(14, 40, 14), C(34, 72, 26), n);
    });
    // One generator serves all three layers, so adding or removing a single draw changes each leaf
    // after it. The same seed repeats the same hedge.
    art::Rng rng(seed);
    for (int layer = 0; layer < 3; ++layer) {
        const int count = 190 + layer * 50;
        for (int i = 0; i < count; ++i) {
            double cx = rng.Range(0, 63), cy = rng.Range(0, 63);
            // Clumps: thin the leaves where a slow noise is low.
            if (Smooth(cx, cy, 16, seed + 4) < 0.3 + 0.1 * layer && rng.Chance(70)) continue;
            // Layers run from back to front, at a base brightness of 0.62, 0.82 and 1.02, and
            // later ones paint over earlier ones. Reversing the loop would bury the bright leaves
            // under the dark.
            double depth = 0.62 + 0.2 * layer + 0.1 * rng.Range(0, 10) / 10.0;
            double angle = rng.Range(0, 180) * 3.14159265 / 180;
            double ca = std::cos(angle), sa = std::sin(angle);
            Rgb leaf = Mix(C(46, 110, 36), C(96, 156, 56), rng.Range(0, 10) / 10.0);
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    // Turns the pixel's offset into the leaf's own axes: u along it and v across
                    // it. The ellipse test below is then the same for every angle.
                    double u = dx * ca + dy * sa, v = -dx * sa + dy * ca;
                    // The divisors are the squares of the half lengths, about 2.9 along the leaf
                    // and 1.5 across, so the loops from -3 to 3 enclose it at any angle.
                    if ((u * u) / 8.5 + (v * v) / 2.2 > 1) continue;
                    double lit = v < -0.3 ? 1.18 : v > 0.6 ? 0.7 : 1.0;
                    int px = ((int(cx) + dx) % 64 + 64) % 64, py = ((int(cy) + dy) % 64 + 64) % 64;
                    p.Set(px, py, Lit(leaf, depth * lit));
                }
        }
    }
}

// ---- Decorations ---------------------------------------------------------------

void Banner(Paint& p, Rgb cloth, Rgb emblem) {
    p.Rect(18, 2, 28, 2, C(120, 90, 40));
    for (int y = 4; y < 54; ++y)
        for (int x = 20; x < 44; ++x) {
            // The hem drops one row for each two columns towards the middle: 51 at x = 22 and 53
            // at x = 26. The loop's limit of 54 then cuts the point off flat.
            int bottom = 50 + (std::abs(x - 32) < 12 ? (12 - std::abs(x - 32)) / 2 : 0);
            if (y > bottom) continue;
            double f = 0.85 + 0.2 * std::sin(x * 0.9);
            if (x == 20 || x == 43) f = 0.6;
            p.Set(x, y, Scale(cloth, f));
        }
    p.Rect(21, 8, 22, 1, emblem);
    p.Rect(21, 44, 22, 1, emblem);
    // The emblem's disc, then a smaller one in the cloth's colour, leaves a ring; the cross has to
    // follow or the inner disc would cover its middle.
    p.Disc(32, 25, 7, emblem);
    p.Disc(32, 25, 4.5, cloth);
    p.Rect(31, 17, 2, 16, emblem);
    p.Rect(24, 24, 16, 2, emblem);
}

// A shield cut into the wall's own material: raised rim, sunken field.
void CarvedCrest(Paint& p, Rgb stone) {
    // The half width is 16 down to row 35 and then shrinks by one per row to 1 at row 51, which
    // gives the pointed foot.
    for (int y = 12; y < 52; ++y)
        for (int x = 16; x < 48; ++x) {
            double half = y < 36 ? 16 : 16 - (y - 36) * 1.0;
            double d = half - std::fabs(x - 31.5);
            if (d < 0) continue;
            // Half of each pixel comes from the wall already painted, so the joints and grain run
            // on through the carving. The wall has to be there first.
            Rgb here = p.Get(x, y);
            double f = d < 2 || y < 14 ? (x < 32 ? 1.35 : 1.1) : 0.78;
            p.Set(x, y, Scale(Mix(here, stone, 0.5), f));
        }
    // A lit column beside a dark one reads as a ridge. The cross-bar below uses the same pair in
    // rows and, drawn later, covers the upright where they meet.
    for (int y = 18; y < 44; ++y) {
        p.Set(31, y, Scale(stone, 1.3));
        p.Set(32, y, Scale(stone, 0.6));
    }
    for (int x = 22; x < 42; ++x) {
        p.Set(x, 27, Scale(stone, 1.3));
        p.Set(x, 28, Scale(stone, 0.6));
    }
}

// Dark wooden panelling: rails and stiles framing raised panels.
void Panelling(Paint& p, Rgb wood, uint32_t seed) {
    // The boards come first because the panels read them back and shade them, so the grain
    // continues from the frame into the fields.
    Planks(p, Scale(wood, 0.8), seed);
    for (int py : {4, 36})
        for (int px : {4, 36}) {
            for (int y = py; y < py + 24; ++y)
                for (int x = px; x < px + 24; ++x) {
                    // A raised panel: a bevel stepping down to the frame on
                    // every side, lit at the top left, and a warmer,
                    // polished field with a sheen across it.
                    const int lx = x - px, ly = y - py, edge = std::min({lx, ly, 23 - lx, 23 - ly});
                    // The diagonal from the lower left to the upper right corner divides the bevel
                    // into a lit and a shadowed half.
                    const bool litSide = lx + ly < 23;
                    double f = 1.0;
                    Rgb c = p.Get(x, y);
                    if (edge == 0) f = litSide ? 1.4 : 0.5;
                    else if (edge <= 3) f = litSide ? 1.1 + 0.06 * (3 - edge) : 0.68 + 0.05 * edge;
                    else {
                        // The sheen is strongest where lx equals ly and fades to nothing six
                        // pixels to either side.
                        c = Mix(c, C(150, 82, 38), 0.35);
                        f = 1.1 + 0.12 * std::max(0.0, 1 - std::fabs(lx - ly) / 6.0);
                    }
                    p.Set(x, y, Lit(c, f));
                }
        }
}

// Three ellipses from the outside in, each smaller and set lower, so the heart of the flame sits
// near the wick. Each covers the last, so their order matters.
void Flame(Paint& p, double x, double y) {
    p.Ellipse(x, y, 3.5, 6, C(230, 90, 20));
    p.Ellipse(x, y + 1.5, 2.2, 4, C(255, 190, 40));
    p.Ellipse(x, y + 2.5, 1.0, 2, C(255, 250, 200));
}

// The flame is centred at row 20 with a half height of 6, so it ends where the candle begins at
// row 26.
void Sconce(Paint& p, Rgb metal) {
    p.Rect(29, 30, 6, 10, Scale(metal, 0.9));
    p.Rect(28, 38, 8, 3, metal);
    p.Rect(30, 26, 4, 6, C(110, 70, 40));
    p.Line(32, 41, 32, 46, Scale(metal, 0.7), 2);
    Flame(p, 32, 20);
}

// Uses the same outline as CarvedCrest but paints over the wall completely. The two strokes cross
// first and the gold disc then hides the crossing.
void Crest(Paint& p, Rgb field, Rgb charge) {
    for (int y = 12; y < 52; ++y)
        for (int x = 16; x < 48; ++x) {
            double half = y < 36 ? 16 : 16 - (y - 36) * 1.0;
            if (std::fabs(x - 31.5) > half) continue;
            bool rim = std::fabs(x - 31.5) > half - 2 || y < 14;
            p.Set(x, y, rim ? C(210, 170, 50) : Scale(field, 0.9 + 0.1 * ((x / 8 + y / 8) % 2)));
        }
    p.Line(22, 20, 41, 42, charge, 3);
    p.Line(41, 20, 22, 42, charge, 3);
    p.Disc(31.5, 31, 4, C(210, 170, 50));
}

// Fills the whole rectangle and not just a border, so a picture has to be drawn after it and
// smaller. The wood painting leaves three pixels: frame 44 by 34 at 10, picture 38 by 28 at 13.
// The dark edges come last and take the corners they share with the lit ones.
void Frame(Paint& p, int x, int y, int w, int h, Rgb frame) {
    p.Rect(x, y, w, h, frame);
    p.Rect(x, y, w, 1, Scale(frame, 1.3));
    p.Rect(x, y, 1, h, Scale(frame, 1.3));
    p.Rect(x, y + h - 1, w, 1, Scale(frame, 0.6));
    p.Rect(x + w - 1, y, 1, h, Scale(frame, 0.6));
}

// Each column has its own horizon, from two waves about 55 percent of the way down. At height 28
// that is row 15.4 give or take 6. The seed shifts the phase of the slower wave, so different
// codes get different hills.
void Landscape(Paint& p, int x, int y, int w, int h, uint32_t seed) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            double hill = h * 0.55 + 4 * std::sin(i * 0.3 + seed) + 2 * std::sin(i * 0.9);
            Rgb c = j < hill ? Mix(C(110, 160, 230), C(230, 200, 160), double(j) / h)
                             : Mix(C(70, 130, 50), C(40, 80, 30), double(j - hill) / h);
            p.Set(x + i, y + j, c);
        }
    p.Disc(x + w * 0.75, y + h * 0.25, 2.5, C(255, 240, 170));
}

// Painted from back to front: ground, shoulders, head, hair over the top of the head, and then the
// eyes on the head's centre row.
void Portrait(Paint& p, int x, int y, int w, int h) {
    p.Rect(x, y, w, h, C(60, 40, 40));
    p.Ellipse(x + w / 2.0, y + h + 2, w / 2.2, h / 2.6, C(40, 40, 90));
    p.Ellipse(x + w / 2.0, y + h * 0.42, w / 4.5, h / 4.0, C(220, 170, 130));
    p.Ellipse(x + w / 2.0, y + h * 0.28, w / 4.2, h / 7.0, C(70, 45, 25));
    p.Set(x + w / 2 - 2, y + int(h * 0.42), C(30, 20, 20));
    p.Set(x + w / 2 + 2, y + int(h * 0.42), C(30, 20, 20));
}

// Books are placed from left to right on three shelves 19 rows apart. Width, height and colour
// come from the book's index and shelf through Hash, so a seed repeats the same row of spines.
void Shelves(Paint& p, uint32_t seed) {
    static const Rgb books[6] = {C(150, 30, 30), C(40, 70, 140), C(40, 110, 50), C(160, 120, 40), C(90, 40, 100), C(120, 80, 50)};
    for (int shelf = 0; shelf < 3; ++shelf) {
        int top = 6 + shelf * 19;
        p.Rect(4, top + 15, 56, 3, C(110, 70, 36));
        int x = 6;
        int i = 0;
        while (x < 57) {
            int w = 2 + int(Hash(i, shelf, seed) * 3);
            int h = 9 + int(Hash(i, shelf + 9, seed) * 5);
            // A book that would touch the right-hand post ends the shelf, which leaves a small gap
            // there.
            if (x + w > 58) break;
            // The remainder is needed because Hash can return exactly 1, which would index one
            // past the last colour.
            Rgb b = books[int(Hash(i, shelf + 3, seed) * 6) % 6];
            // The height is subtracted from the board's top row, so books of different heights all
            // stand on the shelf. The first column of each is brightened to round the spine.
            for (int k = 0; k < w; ++k) p.Rect(x + k, top + 15 - h, 1, h, Scale(b, k == 0 ? 1.3 : 1.0));
            p.Rect(x, top + 15 - h + 2, w, 1, C(220, 190, 90));
            x += w + 1;
            ++i;
        }
    }
    p.Rect(3, 4, 2, 58, C(90, 56, 30));
    p.Rect(59, 4, 2, 58, C(90, 56, 30));
}

// Fills the opening with the back colour, sets a two-pixel bar every five pixels with its left
// column lit, and lays the cross-bar over them last.
void Bars(Paint& p, int x, int y, int w, int h, Rgb back) {
    p.Rect(x, y, w, h, back);
    for (int i = x + 2; i < x + w; i += 5) {
        p.Rect(i, y, 2, h, C(90, 92, 100));
        p.Rect(i, y, 1, h, C(150, 152, 160));
    }
    p.Rect(x, y + h / 2, w, 2, C(80, 82, 90));
}

// The jaw overlaps the lower part of the cranium, and the sockets, nose and teeth are then cut
// into both. The rectangles take whole pixels, so the centre is truncated for them.
void Skull(Paint& p, double cx, double cy) {
    p.Ellipse(cx, cy, 8, 9, C(225, 220, 200));
    p.Rect(int(cx) - 5, int(cy) + 6, 10, 5, C(215, 210, 190));
    p.Ellipse(cx - 3.5, cy, 2.5, 3, C(30, 25, 20));
    p.Ellipse(cx + 3.5, cy, 2.5, 3, C(30, 25, 20));
    p.Rect(int(cx) - 1, int(cy) + 4, 2, 3, C(40, 35, 30));
    for (int i = -4; i <= 4; i += 2) p.Rect(int(cx) + i, int(cy) + 8, 1, 3, C(60, 55, 45));
}

// Adding the row to the column moves the stripes one pixel per row, which slants them at 45
// degrees. The row is the page's own, so moving the band also moves the stripes along it.
void Hazard(Paint& p, int y, int h) {
    for (int j = y; j < y + h; ++j)
        for (int x = 0; x < 64; ++x) p.Set(x, j, ((x + j) / 6) % 2 ? C(30, 30, 30) : C(230, 190, 30));
}

// The colour index runs 1, 0, 3, 2 for the first four lamps and repeats for the second row, since
// four steps of 3 come to a multiple of 4.
void Lamps(Paint& p) {
    static const Rgb colours[4] = {C(255, 60, 40), C(60, 230, 80), C(250, 210, 60), C(80, 160, 255)};
    for (int i = 0; i < 8; ++i) {
        int x = 10 + (i % 4) * 13, y = 18 + (i / 4) * 22;
        p.Disc(x, y, 3.5, C(30, 30, 34));
        p.Disc(x, y, 2.5, colours[(i * 3 + 1) % 4]);
        p.Set(x - 1, y - 1, C(255, 255, 255));
    }
}

void Screen(Paint& p) {
    Frame(p, 10, 10, 44, 32, C(60, 62, 70));
    for (int y = 13; y < 39; ++y)
        for (int x = 13; x < 51; ++x) p.Set(x, y, (y % 2) ? C(20, 60, 30) : C(25, 80, 40));
    // The trace swings six rows about row 26, from 20 to 32, so it stays inside the screen's field
    // of rows 13 to 38.
    for (int x = 14; x < 50; ++x) p.Set(x, 26 - int(6 * std::sin(x * 0.4)), C(120, 255, 140));
    p.Rect(16, 46, 32, 6, C(50, 52, 58));
    for (int i = 0; i < 6; ++i) p.Rect(18 + i * 5, 48, 3, 2, C(200, 200, 90));
}

void Pipes(Paint& p, Rgb metal, int count) {
    for (int k = 0; k < count; ++k) {
        // Pipes are spread between columns 8 and 56: three stand at 8, 32 and 56, two at 8 and 56.
        // For a single pipe the comparison adds 1 so that the divisor is not zero, and it stands
        // at 8.
        int x = 8 + k * (48 / std::max(1, count - 1 + (count == 1)));
        for (int i = -3; i <= 3; ++i) {
            // The cosine rounds the pipe, from 1.2 times the metal at its middle to about 0.73 at
            // three pixels out.
            double f = 0.6 + 0.6 * std::cos(i * 0.45);
            p.Rect(x + i, 0, 1, 64, Scale(metal, f));
        }
        for (int y = 10; y < 64; y += 24) p.Rect(x - 4, y, 9, 3, Scale(metal, 0.7));
    }
}

// Joins a half circle to a straight-sided opening. The radius is half the width, so an arch from
// 18 to 46 with its top at 6 has radius 14 and turns straight from row 20.
void Arch(Paint& p, int x0, int x1, int top, int bottom, Rgb inside, Rgb rim) {
    double cx = (x0 + x1) / 2.0, r = (x1 - x0) / 2.0;
    for (int y = top; y < bottom; ++y)
        for (int x = x0 - 2; x < x1 + 2; ++x) {
            double dy = y - (top + r);
            double dx = x + 0.5 - cx;
            // The opening is tested before the rim because the wider rim shape contains it;
            // swapping the two would fill the arch with rim colour.
            bool inArch = y >= top + r ? std::fabs(dx) < r : dx * dx + dy * dy < r * r;
            bool inRim = y >= top + r ? std::fabs(dx) < r + 2 : dx * dx + dy * dy < (r + 2) * (r + 2);
            if (inArch)
                p.Set(x, y, inside);
            else if (inRim)
                p.Set(x, y, rim);
        }
}

// Arch fills the opening with sky blue, and the code below finds the opening again by that colour.
// Changing the blue means changing the tests on the blue and red channels too.
void Window(Paint& p, Rgb rim, bool glass) {
    Arch(p, 18, 46, 6, 56, C(120, 170, 230), rim);
    if (glass) {
        static const Rgb panes[5] = {C(200, 40, 40), C(40, 80, 200), C(230, 190, 40), C(40, 150, 60), C(150, 50, 170)};
        for (int y = 6; y < 56; ++y)
            for (int x = 18; x < 46; ++x) {
                Rgb c = p.Get(x, y);
                if (c.b > 200 && c.r < 130) {
                    // Numbers the panes four to a row and scatters the five colours. The pane in
                    // column 1, row 1 is cell 5, and 35 % 5 = 0 picks the first colour.
                    int cell = ((x - 18) / 7) + ((y - 6) / 8) * 4;
                    p.Set(x, y, panes[(cell * 7) % 5]);
                }
                if ((x - 18) % 7 == 0 || (y - 6) % 8 == 0) {
                    // Reads the pixel again because it may just have become a pane. The rim is
                    // recognised by its exact red and green, so the leads do not cross it.
                    Rgb here = p.Get(x, y);
                    if (here.r != rim.r || here.g != rim.g) p.Set(x, y, C(40, 40, 40));
                }
            }
    } else {
        // Grass replaces sky below a wavy line around row 44. The blue test protects the rim,
        // which works as long as the rim's own blue is 200 or less; the glazing bars are drawn
        // afterwards so they lie in front of the view.
        for (int y = 38; y < 56; ++y)
            for (int x = 18; x < 46; ++x)
                if (p.Get(x, y).b > 200 && y > 44 + 3 * std::sin(x * 0.4)) p.Set(x, y, C(70, 130, 60));
        p.Rect(31, 6, 2, 50, Scale(rim, 0.8));
        p.Rect(18, 30, 28, 2, Scale(rim, 0.8));
    }
    p.Rect(16, 56, 32, 3, Scale(rim, 1.2));
}

// Six stems hang from the top, 20 to 60 rows long, swaying with the sine. A leaf grows every fifth
// row, and the parity of y / 5 puts it alternately right and left.
void Vines(Paint& p, uint32_t seed) {
    for (int k = 0; k < 6; ++k) {
        double x = 5 + k * 11 + Hash(k, 0, seed) * 4;
        int len = 20 + int(Hash(k, 1, seed) * 40);
        for (int y = 0; y < len; ++y) {
            double xx = x + 2 * std::sin(y * 0.25 + k);
            p.Set(int(xx), y, C(40, 100, 30));
            if (y % 5 == 0) p.Ellipse(xx + ((y / 5) % 2 ? 2 : -2), y, 2, 1.4, C(70, 150, 50));
        }
    }
}

void Glyphs(Paint& p, Rgb cut, uint32_t seed) {
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            int x = 8 + col * 13, y = 6 + row * 15;
            // Five shapes are possible, and the default branch also takes the value 5, which
            // results when Hash returns exactly 1.
            int kind = int(Hash(col, row, seed) * 5);
            switch (kind) {
                case 0: p.Ellipse(x + 4, y + 5, 4, 4, cut); p.Ellipse(x + 4, y + 5, 2, 2, Scale(cut, 1.6)); break;
                case 1: p.Line(x, y + 10, x + 4, y, cut, 2); p.Line(x + 4, y, x + 8, y + 10, cut, 2); break;
                case 2: p.Rect(x + 3, y, 2, 11, cut); p.Rect(x, y + 3, 8, 2, cut); break;
                case 3: p.Line(x, y + 2, x + 8, y + 2, cut, 2); p.Line(x + 4, y + 2, x + 4, y + 10, cut, 2); p.Disc(x + 4, y + 10, 1.5, cut); break;
                default: p.Line(x, y, x + 8, y + 10, cut, 2); p.Line(x + 8, y, x, y + 10, cut, 2); break;
            }
        }
}

void Carving(Paint& p, Rgb stone) {
    Rgb deep = Scale(stone, 0.6), hi = Scale(stone, 1.25);
    p.Rect(8, 8, 48, 48, Scale(stone, 0.9));
    p.Rect(8, 8, 48, 1, hi);
    p.Rect(8, 55, 48, 1, deep);
    // A light ellipse with a smaller stone-coloured one on it leaves a lit rim. For the shoulders
    // the inner one sits a row lower, so both end at row 54 and the light shows at the top and
    // sides.
    p.Ellipse(32, 26, 9, 11, hi);
    p.Ellipse(32, 26, 7, 9, stone);
    p.Ellipse(28.5, 24, 1.8, 1.2, deep);
    p.Ellipse(35.5, 24, 1.8, 1.2, deep);
    p.Rect(29, 31, 6, 1, deep);
    p.Ellipse(32, 48, 14, 6, hi);
    p.Ellipse(32, 49, 12, 5, stone);
}

void LiftSwitch(Paint& p, bool thrown) {
    Frame(p, 20, 14, 24, 36, C(120, 124, 132));
    p.Rect(23, 17, 18, 30, C(50, 52, 58));
    p.Rect(30, 22, 4, 20, C(20, 20, 24));
    // The lever pivots at row 32, so the two positions mirror each other: knob up and red before
    // it is thrown, down and green after. The lamp above the box changes with it.
    int knobY = thrown ? 40 : 24;
    p.Line(32, 32, 32, knobY, C(180, 184, 190), 3);
    p.Disc(32, knobY, 3.5, thrown ? C(60, 200, 60) : C(220, 40, 30));
    p.Disc(31, knobY - 1, 1.2, C(255, 255, 255));
    p.Disc(32, 10, 2.5, thrown ? C(60, 255, 80) : C(90, 40, 30));
}

void LiftWall(Paint& p, bool rail) {
    // Brushed metal: fine horizontal streaks on two tall panels.
    Each(p, [](int x, int y) {
        // The noise seeds here are constants, so all faces built on this metal match, including
        // the switch before and after it is thrown.
        const int lx = x % 32;
        double f = 0.86 + 0.12 * Hash(0, y, 77) + 0.06 * Hash(x / 3, y, 78) + 0.1 * Fbm(x, y, 79);
        f *= 1.08 - 0.004 * lx - 0.002 * y;  // light falls off across each panel
        // The outermost columns replace the factor, which makes the joints even from top to
        // bottom, while the columns next to them multiply it and keep the streaks.
        if (lx == 0) f = 1.3;
        if (lx == 1) f *= 1.12;
        if (lx == 31) f = 0.5;
        if (lx == 30) f *= 0.78;
        if ((y == 4 || y == 59) && lx > 3 && lx < 28) f *= 0.7;  // pressed ribs
        if ((y == 5 || y == 60) && lx > 3 && lx < 28) f *= 1.15;
        Rgb c = Mix(C(170, 174, 182), C(176, 170, 160), Smooth(x, y, 16, 80));
        return Lit(c, f);
    });
    if (rail) {
        p.Rect(0, 36, 64, 4, C(200, 200, 205));
        p.Rect(0, 36, 64, 1, C(250, 250, 255));
        p.Rect(0, 39, 64, 1, C(90, 90, 96));
        p.Disc(32, 16, 4, C(40, 40, 44));
        p.Disc(32, 16, 2.8, C(255, 200, 60));
    }
}

// Wear on a masonry face: a few blocks split by a fine crack with a lit
// lower rim, and chipped corners; placed by the seed, so no two faces carry
// the same marks.
void CrackedBlocks(Paint& p, uint32_t seed) {
    // The marks come from a generator of their own and darken what is there, so the masonry has to
    // be painted first.
    art::Rng rng(seed);
    for (int k = 0; k < 3; ++k) {
        // One crack falls in each 20-row step down the face, and the middle one is moved 30
        // columns to the right so they don't line up.
        double x = 4 + rng.Range(0, 24) + (k % 2) * 30, y = 3 + rng.Range(0, 8) + k * 20;
        double dir = rng.Range(40, 140) * 3.14159265 / 180;
        int len = rng.Range(6, 12);
        for (int i = 0; i < len; ++i) {
            int px = int(x), py = int(y);
            // The crack pixel is darkened and the one below it lit. When the walk moves down, the
            // next step darkens that lit pixel again, so the bright rim remains under the crack's
            // lower edge.
            p.Set(px, py, Scale(p.Get(px, py), 0.45));
            p.Set(px, py + 1, Lit(p.Get(px, py + 1), 1.12));
            x += std::cos(dir);
            y += std::sin(dir) * 0.6;
            dir += (rng.Range(0, 10) - 5) * 0.09;
        }
    }
    for (int k = 0; k < 4; ++k) {
        // The rows 13, 29, 45 and 61 lie just above the joints of 16-pixel courses, so this fits
        // masonry of four rows. Each chip is a triangle of three, two and one pixels going up.
        int cx = rng.Range(2, 61), cy = 16 * rng.Range(0, 3) + 13;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3 - j; ++i) p.Set(cx + i, cy - j, Scale(p.Get(cx + i, cy - j), 0.6));
    }
}

// Whitewashed plaster between a wooden picture rail and a panelled dado;
// the rail at the top meets the dado's wood below when faces stack.
void PlasterRoom(Paint& p, Rgb plaster, uint32_t seed) {
    Each(p, [&](int x, int y) {
        double f = 0.9 + 0.14 * Fbm(x, y, seed) + 0.05 * Smooth(x, y, 4, seed + 1);
        // The plaster goes from 0.92 under the rail to about 1.02 at row 50.
        f *= 0.92 + 0.1 * double(y) / 50;  // the rail's shadow fades down the wall
        return Lit(plaster, f);
    });
    const Rgb wood = C(112, 72, 40);
    for (int x = 0; x < 64; ++x) {
        for (int y = 48; y < 64; ++y) {
            double grain = 0.9 + 0.16 * std::sin(x * 0.5 + 3 * Smooth(x, y, 8, seed + 2));
            // The first three rows of the dado form a moulding: bright, dark, bright. The tests
            // that follow override the grain on the edges of two 32-pixel panels, and the later
            // ones win where they meet.
            double f = y == 48 ? 1.3 : y == 49 ? 0.6 : y == 50 ? 1.15 : grain;
            if (x % 32 == 2 && y > 51) f = 1.25;  // panel edges
            if (x % 32 == 29 && y > 51) f = 0.6;
            if (y == 52 && x % 32 > 2 && x % 32 < 29) f = 1.2;
            if (y == 62 && x % 32 > 2 && x % 32 < 29) f = 0.65;
            p.Set(x, y, Lit(wood, f));
        }
        // The top rows go on after the plaster because row 3 is not repainted but darkened, which
        // gives the rail its shadow.
        p.Set(x, 0, Lit(wood, 0.95));
        p.Set(x, 1, Lit(wood, 1.25));
        p.Set(x, 2, Lit(wood, 0.7));
        p.Set(x, 3, Scale(p.Get(x, 3), 0.8));
    }
}

// ---- The designs ---------------------------------------------------------------

const Rgb kGreyStone = C(140, 140, 140), kMortar = C(70, 70, 68);
// A plain face and its decorated ones take their colour from the same constant, so a change here
// moves the whole family together.
const Rgb kBrick = C(160, 64, 44), kWood = C(140, 92, 50), kBlue = C(50, 70, 175);
const Rgb kMetal = C(120, 126, 136), kTech = C(90, 100, 112), kConcrete = C(150, 146, 136);
const Rgb kCave = C(150, 100, 60), kMarble = C(220, 216, 206), kPurple = C(84, 22, 118);
const Rgb kSand = C(200, 170, 110), kPlaster = C(210, 196, 170), kGreen = C(34, 98, 26);
const Rgb kTile = C(220, 224, 226), kDarkBrick = C(90, 50, 40), kDarkWood = C(100, 62, 34);

void Design(int code, Paint& p) {
    // The seed depends on the code, so a decorated face has the block tones, chips and stains of
    // its own and is not a copy of the plain one.
    uint32_t seed = art::Seed("wall", code);
    using namespace lvl;
    // Each case paints a material over the full page and then its decoration. The order can't be
    // swapped, since the material would wipe out what came before it.
    switch (code) {
        case kWallGreyStone: Masonry(p, kGreyStone, kMortar, 4, 2, seed); break;
        case kWallGreyBanner: Masonry(p, kGreyStone, kMortar, 4, 2, seed); Banner(p, C(160, 30, 30), C(230, 190, 60)); break;
        case kWallGreySconce: Masonry(p, kGreyStone, kMortar, 4, 2, seed); Sconce(p, C(90, 90, 96)); break;
        case kWallGreyCrest: Masonry(p, kGreyStone, kMortar, 4, 2, seed); CarvedCrest(p, kGreyStone); break;
        case kWallRedBrick: Masonry(p, kBrick, C(170, 160, 150), 8, 4, seed, 0.12, C(-1, 0, 0), 1.1); break;
        case kWallBrickBanner: Masonry(p, kBrick, C(170, 160, 150), 8, 4, seed, 0.12, C(-1, 0, 0), 1.1); Banner(p, C(40, 50, 140), C(230, 230, 230)); break;
        case kWallBrickCrest: Masonry(p, kBrick, C(170, 160, 150), 8, 4, seed, 0.12, C(-1, 0, 0), 1.1); Crest(p, C(150, 156, 168), C(60, 62, 70)); break;
        case kWallWoodPanel: Panelling(p, kDarkWood, seed); break;
        case kWallWoodPainting: Panelling(p, kDarkWood, seed); Frame(p, 10, 10, 44, 34, C(200, 160, 50)); Landscape(p, 13, 13, 38, 28, seed); break;
        case kWallWoodShelves: Planks(p, Scale(kWood, 0.7), seed); Shelves(p, seed); break;
        case kWallBlueStone: Masonry(p, kBlue, C(40, 44, 70), 4, 2, seed); break;
        case kWallBlueCellDoor:
            Masonry(p, kBlue, C(40, 44, 70), 4, 2, seed);
            Frame(p, 14, 4, 36, 60, C(80, 70, 60));
            p.Rect(16, 6, 32, 58, C(100, 86, 70));
            Bars(p, 22, 12, 20, 14, C(10, 10, 14));
            p.Disc(42, 38, 2, C(60, 60, 60));
            break;
        case kWallBlueSkull:
            Masonry(p, kBlue, C(40, 44, 70), 4, 2, seed);
            Arch(p, 18, 46, 10, 50, C(20, 20, 34), Scale(kBlue, 1.2));
            p.Rect(16, 50, 32, 3, Scale(kBlue, 1.3));
            Skull(p, 32, 36);
            break;
        case kWallMetalPlate: Plates(p, kMetal, 32, false, seed); break;
        case kWallMetalRivets: Plates(p, kMetal, 16, true, seed); break;
        case kWallMetalHazard: Plates(p, kMetal, 32, true, seed); Hazard(p, 44, 10); break;
        case kWallTechPanel: Plates(p, kTech, 16, false, seed, Scale(kTech, 0.6)); break;
        case kWallTechLights: Plates(p, kTech, 32, false, seed); Lamps(p); break;
        case kWallTechScreen: Plates(p, kTech, 32, false, seed); Screen(p); break;
        case kWallConcrete: Speckle(p, kConcrete, 0.12, seed); break;
        case kWallLiftSwitch: LiftWall(p, false); LiftSwitch(p, false); break;
        case kWallLiftSwitchThrown: LiftWall(p, false); LiftSwitch(p, true); break;
        case kWallLift: LiftWall(p, false); break;
        case kWallLiftRail: LiftWall(p, true); break;
        case kWallConcreteStained:
            Speckle(p, kConcrete, 0.12, seed);
            // The stain hangs from the top to a depth that varies by column: a noise of 0.5
            // reaches 40 * 0.5 + 10 = 30 rows.
            Each(p, [&](int x, int y) {
                Rgb c = p.Get(x, y);
                double s = Smooth(x, 0, 8, seed + 4);
                return y < 40 * s + 10 ? Scale(Mix(c, C(110, 90, 50), 0.35), 0.9) : c;
            });
            break;
        case kWallConcretePipes: Speckle(p, kConcrete, 0.12, seed); Pipes(p, C(140, 110, 70), 3); break;
        case kWallCaveRock: Rock(p, kCave, seed); break;
        case kWallCaveMoss:
            Rock(p, kCave, seed);
            Each(p, [&](int x, int y) {
                Rgb c = p.Get(x, y);
                return Fbm(x, y, seed + 11) > 0.55 ? Mix(c, C(60, 120, 40), 0.6) : c;
            });
            break;
        case kWallCaveSeep:
            Rock(p, kCave, seed);
            for (int k = 0; k < 5; ++k) {
                int x = 6 + k * 12 + int(Hash(k, 0, seed) * 5);
                // Each trickle ends between row 40 and row 64 by its own hash, and the sine moves
                // it one pixel to either side on the way.
                for (int y = 0; y < 64; ++y)
                    if (y < 40 + Hash(k, 1, seed) * 24) p.Set(x + int(std::sin(y * 0.2) * 1.5), y, C(90, 130, 170));
            }
            break;
        case kWallMarble: Marble(p, kMarble, C(130, 126, 120), seed); break;
        case kWallMarbleInlay:
            Marble(p, kMarble, C(130, 126, 120), seed);
            p.Rect(0, 26, 64, 12, C(200, 160, 50));
            p.Rect(0, 26, 64, 1, C(250, 220, 120));
            p.Rect(0, 37, 64, 1, C(120, 90, 30));
            // Eight medallions, one every 8 pixels, fill the width exactly. Their centre of 31.5
            // is the middle of the band's rows 26 to 37.
            for (int x = 0; x < 64; x += 8) {
                p.Disc(x + 4, 31.5, 3, C(40, 100, 70));
                p.Disc(x + 4, 31.5, 1.5, C(230, 200, 90));
            }
            break;
        case kWallMarbleNiche:
            Marble(p, kMarble, C(130, 126, 120), seed);
            Arch(p, 18, 46, 8, 58, C(60, 56, 52), C(200, 196, 186));
            p.Ellipse(32, 44, 7, 10, C(60, 110, 160));
            p.Rect(28, 52, 8, 5, C(50, 95, 140));
            break;
        case kWallPurpleStone: Masonry(p, kPurple, C(50, 36, 60), 4, 2, seed); break;
        case kWallPurpleBanner: Masonry(p, kPurple, C(50, 36, 60), 4, 2, seed); Banner(p, C(230, 190, 50), C(120, 30, 140)); break;
        case kWallPurpleTorch: Masonry(p, kPurple, C(50, 36, 60), 4, 2, seed); Sconce(p, C(200, 160, 50)); break;
        case kWallSandstone: Masonry(p, kSand, C(150, 120, 80), 4, 2, seed, 0.1); break;
        case kWallSandCarving: Masonry(p, kSand, C(150, 120, 80), 4, 2, seed, 0.1); Carving(p, kSand); break;
        // Two courses of a single 64-pixel block each leave few joints to cross the signs.
        case kWallSandGlyphs: Masonry(p, kSand, C(150, 120, 80), 2, 1, seed, 0.06); Glyphs(p, Scale(kSand, 0.55), seed); break;
        case kWallPlaster: PlasterRoom(p, kPlaster, seed); break;
        case kWallPlasterMap:
            PlasterRoom(p, kPlaster, seed);
            Frame(p, 8, 8, 48, 36, C(110, 70, 40));
            // Noise above 0.5 becomes land and the rest water, which gives coastlines. The map
            // fills the frame's inside and leaves two pixels of wood.
            for (int y = 10; y < 42; ++y)
                for (int x = 10; x < 54; ++x)
                    p.Set(x, y, Fbm(x * 1.5, y * 1.5, seed) > 0.5 ? C(200, 180, 120) : C(100, 150, 200));
            p.Line(14, 20, 48, 36, C(200, 40, 30));
            break;
        case kWallPlasterPortrait:
            PlasterRoom(p, kPlaster, seed);
            Frame(p, 18, 6, 28, 38, C(200, 160, 50));
            Portrait(p, 21, 9, 22, 32);
            break;
        case kWallGreenStone: Masonry(p, kGreen, C(40, 56, 36), 4, 2, seed); break;
        case kWallGreenVines: Masonry(p, kGreen, C(40, 56, 36), 4, 2, seed); Vines(p, seed); break;
        case kWallGreenCrest: Masonry(p, kGreen, C(40, 56, 36), 4, 2, seed); Crest(p, C(150, 30, 30), C(230, 190, 60)); break;
        case kWallWhiteTile: Tiles(p, kTile, 8, seed); break;
        case kWallTilePipes: Tiles(p, kTile, 8, seed); Pipes(p, C(160, 160, 170), 2); break;
        case kWallHedge: Leaves(p, seed); break;
        case kWallArchWindow: Speckle(p, kPlaster, 0.06, seed); Window(p, C(180, 170, 150), false); break;
        case kWallIronBars: Masonry(p, kDarkBrick, C(40, 30, 26), 8, 4, seed, 0.15); Bars(p, 8, 6, 48, 52, C(12, 10, 10)); break;
        case kWallStainedGlass: Marble(p, kMarble, C(130, 126, 120), seed); Window(p, C(200, 196, 186), true); break;
        case kWallDarkBrick: Masonry(p, kDarkBrick, C(40, 30, 26), 8, 4, seed, 0.15); break;
        case kWallDarkTorch: Masonry(p, kDarkBrick, C(40, 30, 26), 8, 4, seed, 0.15); Sconce(p, C(70, 70, 76)); break;
        // Codes beyond those the levels name: more faces of the same families.
        case 53: Masonry(p, kGreyStone, kMortar, 4, 2, seed); CrackedBlocks(p, seed); break;
        case 54: Masonry(p, kBrick, C(170, 160, 150), 8, 4, seed, 0.12, C(-1, 0, 0), 1.1); Window(p, C(170, 160, 150), false); break;
        case 55: Planks(p, kWood, seed); Crest(p, C(120, 20, 20), C(230, 230, 230)); break;
        case 56:
            Plates(p, kMetal, 32, true, seed);
            for (int y = 16; y < 48; y += 4) p.Rect(12, y, 40, 2, C(30, 30, 34));
            break;
        case 57: Plates(p, kTech, 16, false, seed, Scale(kTech, 0.6)); Pipes(p, C(90, 140, 90), 2); break;
        case 58:
            Rock(p, kCave, seed);
            for (int k = 0; k < 6; ++k) {
                double x = 8 + Hash(k, 5, seed) * 48, y = 10 + Hash(k, 6, seed) * 44;
                p.Line(x, y, x + 3, y - 7, C(150, 220, 255), 2);
                p.Line(x, y, x - 2, y - 5, C(110, 180, 240), 1.5);
            }
            break;
        case 59: Marble(p, kMarble, C(130, 126, 120), seed); Banner(p, C(40, 90, 160), C(230, 190, 60)); break;
        case 60: Masonry(p, kPurple, C(50, 36, 60), 4, 2, seed); Frame(p, 12, 10, 40, 30, C(200, 160, 50)); Landscape(p, 15, 13, 34, 24, seed); break;
        case 61: Masonry(p, kSand, C(150, 120, 80), 4, 2, seed, 0.1); Sconce(p, C(140, 100, 50)); break;
        case 62: Masonry(p, kGreen, C(40, 56, 36), 4, 2, seed); Frame(p, 18, 6, 28, 38, C(200, 160, 50)); Portrait(p, 21, 9, 22, 32); break;
        // Codes without a design still get a complete face, so the page list has no blank entries.
        default:
            Tiles(p, kTile, 8, seed);
            Bars(p, 20, 20, 24, 24, C(20, 20, 24));
            break;
    }
}

// ---- The second game's own faces -------------------------------------------
// The same codes keep their role (a lift stays a lift, a window a window)
// and roughly their family, but the second game is a bunker: cinder block,
// painted concrete, steel and tech panels, lab tiles and raw caverns.

// A band of paint over whatever is there, worn through where the surface
// is rubbed.
void PaintBand(Paint& p, int y0, int y1, Rgb paint, uint32_t seed) {
    // The range includes y0 and stops before y1, so 40 to 64 paints down to the last row.
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < 64; ++x) {
            if (Fbm(x * 2.0, y * 2.0, seed + 21) > 0.74) continue;
            Rgb under = p.Get(x, y);
            // The brightness of the wall, with 140 taken as neutral, shades the paint, so joints
            // and bevels still show under it. A joint of grey 96 gives about 0.69; the clamp keeps
            // deep cracks from turning the paint black.
            double light = (under.r * 0.3 + under.g * 0.59 + under.b * 0.11) / 140;
            p.Set(x, y, Lit(paint, std::clamp(light, 0.5, 1.25)));
        }
    // The top line is drawn whole, even where the band below is worn, so the painted edge stays
    // crisp.
    for (int x = 0; x < 64; ++x) p.Set(x, y0, Lit(paint, 1.2));
}

// A paper poster pasted on the wall: a red field, a white disc with a
// black emblem, a line of print, a torn lower corner.
void Poster(Paint& p, Rgb field, uint32_t seed) {
    for (int y = 8; y < 50; ++y)
        for (int x = 16; x < 48; ++x) {
            // The tear runs diagonally, and the hash moves its limit by at most a pixel or two for
            // a ragged edge. Skipped pixels keep the wall behind.
            if (x > 40 && y > 43 && (x - 40) + (y - 43) > 6 + int(Hash(x, y, seed) * 2)) continue;
            double f = 0.92 + 0.1 * Fbm(x * 2.0, y * 2.0, seed) - (y - 8) * 0.003;
            p.Set(x, y, Lit(field, f));
        }
    p.Disc(32, 24, 9, C(230, 226, 214));
    p.Disc(32, 24, 7.5, C(200, 196, 184));
    p.Line(28, 18, 36, 24, C(30, 30, 34), 2.2);
    p.Line(36, 24, 28, 30, C(30, 30, 34), 2.2);
    for (int i = 0; i < 3; ++i) p.Rect(20, 38 + i * 3, 24 - i * 6, 1, C(240, 230, 210));
    // The row under the poster darkens the wall as the paper's shadow, so it needs the wall
    // already painted.
    for (int x = 16; x < 48; ++x) p.Set(x, 50, Scale(p.Get(x, 50), 0.6));
}

// A bulkhead lamp: a glowing bulb behind a wire cage on a steel base, with
// its light on the wall round it.
void CageLamp(Paint& p, Rgb glow) {
    // The glow is applied first because it brightens the wall's own pixels. It runs from 35
    // percent at the centre to nothing at distance 20; base, bulb and cage then go on in that
    // order, so the wires lie over the light.
    for (int y = 6; y < 44; ++y)
        for (int x = 12; x < 52; ++x) {
            double d = std::hypot(x - 32, (y - 22) * 1.2);
            if (d < 20) p.Set(x, y, Lit(p.Get(x, y), 1 + 0.35 * (1 - d / 20)));
        }
    p.Rect(26, 32, 12, 4, C(70, 72, 80));
    p.Rect(26, 32, 12, 1, C(140, 142, 150));
    p.Ellipse(32, 24, 5, 7, Mix(glow, C(255, 255, 230), 0.5));
    p.Ellipse(32, 23, 2.5, 4, C(255, 255, 240));
    for (int x = 27; x <= 37; x += 5) p.Line(x, 16, x, 32, C(60, 60, 64));
    for (int y = 18; y <= 30; y += 6) p.Line(27, y, 37, y, C(60, 60, 64));
}

// A stencilled mark in paint: a cog and a unit number.
void Stencil(Paint& p, Rgb paint) {
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            double d = std::hypot(x - 32, y - 24), a = std::atan2(y - 24, x - 32);
            // The ring from 6 to 11 is solid, and beyond it the cosine of eight times the angle
            // leaves eight teeth out to 14.
            bool cog = (d < 11 && d > 6) || (d < 14 && d >= 11 && std::cos(a * 8) > 0.3);
            if (cog) p.Set(x, y, Mix(p.Get(x, y), paint, 0.8));
        }
    const char* mark = "B-2";
    // The text goes onto a small canvas of its own, and its non-zero pixels serve as a mask. That
    // lets the letters be mixed into the wall like the cog, 40 rows further down.
    art::Canvas glyphs(64, 16, 0);
    glyphs.Text(22, 2, mark, 1, 1);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x)
            if (glyphs.Get(x, y)) p.Set(x, y + 40, Mix(p.Get(x, y + 40), paint, 0.8));
}

// Slotted vents: dark slots with a lit lower lip.
void Grille(Paint& p, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; y += 3) {
        p.Rect(x0, y, w, 1, C(20, 22, 26));
        // One wall pixel sets the colour of the whole lip, so it comes out even whatever grain
        // lies under it. The third row of each step is left as it was.
        p.Rect(x0, y + 1, w, 1, Scale(p.Get(x0, y + 1), 1.25));
    }
}

// Corrugated sheet: ribs shaded round, with rust gathering in the troughs.
void Corrugated(Paint& p, Rgb metal, uint32_t seed) {
    Each(p, [&](int x, int y) {
        // A rib every 8 pixels gives eight on the page, so the sheet continues across joined
        // walls.
        double rib = std::cos(x * 2 * 3.14159265 / 8);
        double f = 0.95 + 0.28 * rib + 0.1 * Fbm(x, y, seed);
        double rust = Fbm(x, y * 2.0, seed + 3);
        // Rust needs both a high noise value and a low place on the rib, so the crests stay bare
        // metal.
        Rgb c = rust > 0.58 && rib < 0.3 ? Mix(metal, C(140, 76, 36), std::min(0.8, (rust - 0.58) * 3)) : metal;
        if (y % 32 == 31) f *= 0.55;
        return Lit(c, f);
    });
}

// Limestone in beds: a layered cave wall of ochre and cream.
void Strata(Paint& p, Rgb base, uint32_t seed) {
    Rock(p, base, seed, Scale(base, 0.8));
    Each(p, [&](int x, int y) {
        // Sixteen rows to a bed put four beds on the page, and they meet at top and bottom. The
        // offset depends on x alone and wraps, so the beds undulate without breaking at the sides.
        double bed = std::sin((y + 4 * Smooth(x, 0, 16, seed + 7)) * 2 * 3.14159265 / 16);
        Rgb c = p.Get(x, y);
        return bed > 0.8 ? Scale(c, 0.78) : bed < -0.7 ? Lit(c, 1.1) : c;
    });
}

void Shoring(Paint& p) {
    const Rgb wood = C(120, 80, 44);
    for (int x : {6, 52}) {
        for (int y = 0; y < 64; ++y)
            for (int i = 0; i < 6; ++i) p.Set(x + i, y, Lit(wood, 0.7 + 0.1 * i - (i == 5 ? 0.4 : 0) + 0.1 * Hash(i, y / 3, 5)));
    }
    // The beam follows the posts and covers their tops, as if resting on them. It darkens from
    // 1.05 at its upper edge to 0.65 at its lower one.
    for (int y = 4; y < 10; ++y)
        for (int x = 0; x < 64; ++x) p.Set(x, y, Lit(wood, 1.05 - 0.08 * (y - 4) + 0.08 * Hash(x / 3, y, 6)));
}

void LabTiles(Paint& p, uint32_t seed) { Tiles(p, C(86, 168, 176), 16, seed, C(120, 190, 196)); }

// Returns false for a code it has no face for, and does so before painting anything, so the caller
// can hand the same page to Design. A new case has to end in break to reach the true at the end.
bool SecondGameDesign(int code, Paint& p) {
    uint32_t seed = art::Seed("bunker", code);
    using namespace lvl;
    const Rgb block = C(150, 150, 146), blockJoint = C(96, 96, 92);
    const Rgb olive = C(96, 110, 40), steel = C(96, 102, 112), panel = C(70, 92, 110);
    // The bands go over the finished blocks, since PaintBand takes its shading from them. A low
    // vary of 0.06 keeps the blocks nearly alike.
    auto cinder = [&] {
        Masonry(p, block, blockJoint, 4, 2, seed, 0.06);
        PaintBand(p, 40, 64, C(18, 80, 30), seed);
        PaintBand(p, 0, 2, C(18, 80, 30), seed);  // the stripe under the ceiling
    };
    auto techWall = [&] {
        Plates(p, panel, 32, true, seed, Scale(panel, 0.6));
        Grille(p, 6, 40, 20, 15);
        p.Rect(0, 28, 64, 3, C(40, 44, 50));
        p.Rect(0, 28, 64, 1, C(120, 130, 140));
    };
    switch (code) {
        case kWallGreyStone: cinder(); break;
        case kWallGreyBanner: cinder(); Poster(p, C(170, 30, 26), seed); break;
        case kWallGreySconce: cinder(); CageLamp(p, C(255, 220, 120)); break;
        case kWallGreyCrest: cinder(); Stencil(p, C(40, 40, 44)); break;
        case kWallRedBrick: techWall(); break;
        case kWallBrickBanner: techWall(); Poster(p, C(30, 70, 150), seed); break;
        case kWallBrickCrest: techWall(); Lamps(p); break;
        case kWallMetalPlate: Plates(p, steel, 32, true, seed); break;
        case kWallMetalRivets: Plates(p, steel, 16, true, seed); break;
        case kWallMetalHazard: Plates(p, steel, 32, true, seed); Hazard(p, 44, 10); break;
        case kWallCaveRock: Rock(p, C(112, 116, 124), seed, C(84, 88, 100)); break;
        case kWallCaveMoss:
            Rock(p, C(112, 116, 124), seed, C(84, 88, 100));
            Each(p, [&](int x, int y) {
                Rgb c = p.Get(x, y);
                double n = Fbm(x, y, seed + 11);
                return n > 0.56 ? Mix(c, C(150, 200, 120), std::min(0.7, (n - 0.56) * 3)) : c;
            });
            break;
        case kWallCaveSeep:
            Rock(p, C(112, 116, 124), seed, C(84, 88, 100));
            for (int k = 0; k < 4; ++k) {
                int x = 8 + k * 15 + int(Hash(k, 0, seed) * 5);
                for (int y = 0; y < 64; ++y) {
                    // The darkened pixel to the right gives the water an edge, and is taken from
                    // the rock already there.
                    int xx = x + int(std::sin(y * 0.2 + k) * 1.5);
                    p.Set(xx, y, Lit(C(90, 140, 190), 0.9 + 0.3 * Hash(k, y / 4, seed)));
                    p.Set(xx + 1, y, Scale(p.Get(xx + 1, y), 0.75));
                }
            }
            break;
        case kWallMarble: LabTiles(p, seed); break;
        case kWallMarbleInlay:
            LabTiles(p, seed);
            for (int y = 26; y < 38; ++y)
                for (int x = 0; x < 64; ++x) p.Set(x, y, Lit(C(220, 120, 30), y == 26 ? 1.2 : y == 37 ? 0.6 : 1.0));
            break;
        case kWallMarbleNiche:
            LabTiles(p, seed);
            p.Disc(32, 30, 17, C(60, 64, 72));
            p.Disc(32, 30, 15, C(120, 126, 136));
            p.Disc(32, 30, 11, C(40, 70, 90));
            p.Disc(28, 26, 3, C(140, 200, 220));
            // Eight bolts, 45 degrees apart, sit at radius 13, in the middle of the metal ring
            // between the radii 11 and 15.
            for (int k = 0; k < 8; ++k) {
                double a = k * 3.14159265 / 4;
                p.Disc(32 + 13 * std::cos(a), 30 + 13 * std::sin(a), 1.1, C(200, 204, 210));
            }
            break;
        case kWallPurpleStone: Corrugated(p, C(104, 108, 96), seed); break;
        case kWallPurpleBanner: Corrugated(p, C(104, 108, 96), seed); Poster(p, C(180, 150, 30), seed); break;
        case kWallPurpleTorch: Corrugated(p, C(104, 108, 96), seed); CageLamp(p, C(255, 200, 100)); break;
        case kWallSandstone: Strata(p, C(196, 160, 100), seed); break;
        case kWallSandCarving: Strata(p, C(196, 160, 100), seed); Shoring(p); break;
        case kWallSandGlyphs:
            Strata(p, C(196, 160, 100), seed);
            for (int i = 0; i < 3; ++i) {  // painted arrows pointing the way
                int y = 14 + i * 16;
                p.Rect(14, y, 26, 4, C(230, 230, 220));
                // The head is drawn in columns that lose a pixel at both top and bottom at each
                // step: 12, 10, 8 and so on to 0, centred on the shaft.
                for (int k = 0; k < 7; ++k) p.Rect(40 + k, y - 4 + k, 1, 12 - 2 * k, C(230, 230, 220));
            }
            break;
        case kWallPlaster:
            Speckle(p, C(206, 196, 160), 0.06, seed);
            PaintBand(p, 34, 64, C(14, 84, 54), seed);
            p.Rect(0, 33, 64, 1, C(40, 40, 40));
            break;
        case kWallPlasterMap:
            Speckle(p, C(206, 196, 160), 0.06, seed);
            PaintBand(p, 34, 64, C(14, 84, 54), seed);
            Frame(p, 8, 6, 48, 34, C(60, 60, 64));
            for (int y = 8; y < 38; ++y)
                for (int x = 10; x < 54; ++x)
                    p.Set(x, y, Fbm(x * 1.5, y * 1.5, seed) > 0.5 ? C(150, 170, 110) : C(190, 200, 190));
            for (int x = 10; x < 54; x += 6) p.Rect(x, 8, 1, 30, C(120, 130, 120));
            p.Disc(24, 20, 1.5, C(220, 30, 30));
            p.Disc(40, 30, 1.5, C(220, 30, 30));
            break;
        case kWallPlasterPortrait:
            Speckle(p, C(206, 196, 160), 0.06, seed);
            PaintBand(p, 34, 64, C(14, 84, 54), seed);
            Poster(p, C(40, 40, 46), seed);
            break;
        case kWallGreenStone: Plates(p, olive, 32, true, seed); break;
        case kWallGreenVines:
            Plates(p, olive, 32, true, seed);
            for (int k = 0; k < 4; ++k)  // cables sagging along the wall
                for (int x = 0; x < 64; ++x) {
                    // The sag is zero at both sides and four rows in the middle, so each cable
                    // leaves the page at the height at which it enters the next.
                    int y = 10 + k * 5 + int(4 * std::sin(x * 3.14159265 / 64));
                    p.Set(x, y, C(30, 30, 30));
                    p.Set(x, y + 1, C(60, 60, 58));
                }
            break;
        case kWallGreenCrest: Plates(p, olive, 32, true, seed); Stencil(p, C(230, 220, 190)); break;
        case kWallWhiteTile: Tiles(p, C(196, 212, 230), 8, seed, C(140, 170, 220)); break;
        case kWallTilePipes: Tiles(p, C(196, 212, 230), 8, seed, C(140, 170, 220)); Pipes(p, C(160, 110, 60), 2); break;
        case kWallArchWindow:
            Speckle(p, C(150, 146, 136), 0.1, seed);
            Frame(p, 10, 14, 44, 20, C(70, 72, 80));
            for (int y = 16; y < 32; ++y)
                for (int x = 12; x < 52; ++x) p.Set(x, y, Mix(C(110, 150, 200), C(200, 210, 220), (y - 16) / 16.0));
            for (int x = 14; x < 52; x += 6) p.Rect(x, 16, 2, 16, C(50, 52, 58));
            break;
        case kWallIronBars: Corrugated(p, C(110, 90, 70), seed); Bars(p, 8, 6, 48, 52, C(12, 10, 10)); break;
        case kWallStainedGlass:
            Plates(p, steel, 64, true, seed);
            Frame(p, 12, 8, 40, 48, C(60, 62, 70));
            // Glazing bars take the last column of every 12 and the last row of every 11. The
            // diagonal gradient runs from (14 - 53 + 40) / 80, about 0.01, to (49 - 10 + 40) / 80,
            // about 0.99, so it stays within the mix's range.
            for (int y = 10; y < 54; ++y)
                for (int x = 14; x < 50; ++x)
                    p.Set(x, y, ((x - 14) % 12 == 11 || (y - 10) % 11 == 10)
                                    ? C(50, 52, 58)
                                    : Mix(C(70, 130, 160), C(170, 210, 230), (x - y + 40) / 80.0));
            break;
        case kWallDarkBrick: Plates(p, C(110, 84, 66), 32, true, seed, C(160, 80, 30)); break;
        case kWallDarkTorch: Plates(p, C(110, 84, 66), 32, true, seed, C(160, 80, 30)); CageLamp(p, C(255, 190, 90)); break;
        case kWallLift: LiftWall(p, false); Hazard(p, 58, 6); break;
        case kWallLiftRail: LiftWall(p, true); Hazard(p, 58, 6); break;
        default: return false;
    }
    return true;
}

// ---- Doors ---------------------------------------------------------------

enum class DoorKind { Plain, Locked, Lift };

void DoorPanel(DoorKind kind, Paint& p) {
    // The lift door shares nothing with the wooden ones and returns from its own branch.
    if (kind == DoorKind::Lift) {
        Plates(p, C(150, 156, 166), 64, false, 91);
        p.Rect(31, 0, 2, 64, C(40, 40, 44));
        for (int y = 6; y < 64; y += 8) {
            p.Rect(4, y, 24, 1, C(190, 196, 206));
            p.Rect(36, y, 24, 1, C(190, 196, 206));
        }
        // Each arrow widens from 2 to 10 pixels. The left one starts at row 26 and widens
        // downwards, so it points up; the right one starts at row 38 and widens upwards, so it
        // points down.
        for (int i = 0; i < 5; ++i) {  // arrows up and down
            p.Rect(15 - i, 26 + i, 2 * i + 2, 1, C(240, 200, 60));
            p.Rect(47 - i, 38 - i, 2 * i + 2, 1, C(240, 200, 60));
        }
        return;
    }
    // Wooden planks bound with iron; the locked door is bound heavier and
    // carries a lock plate with a gold and a silver keyhole.
    Planks(p, kind == DoorKind::Locked ? C(110, 80, 60) : C(150, 100, 56), 93 + int(kind));
    Rgb iron = C(70, 72, 78);
    // The bands go over the boards, with a lit top row, and carry a nail every ten pixels.
    for (int y : {8, 30, 52}) {
        p.Rect(0, y, 64, 4, iron);
        p.Rect(0, y, 64, 1, Scale(iron, 1.5));
        for (int x = 4; x < 64; x += 10) p.Disc(x, y + 2, 1.2, Scale(iron, 1.8));
    }
    if (kind == DoorKind::Locked) {
        // The lock plate covers part of the middle band, so it has to follow the ironwork.
        // SteelDoor repeats these positions and colours, and the two should change together.
        Frame(p, 40, 22, 14, 22, C(140, 144, 150));
        p.Disc(47, 28, 2.5, C(235, 190, 50));
        p.Rect(46, 29, 2, 5, C(235, 190, 50));
        p.Disc(47, 36, 2.0, C(200, 205, 215));
        p.Rect(46, 37, 2, 4, C(200, 205, 215));
    } else {
        p.Disc(50, 36, 3, C(60, 60, 64));
        p.Disc(50, 36, 2, C(200, 170, 60));
    }
}

// The second game's doors: sliding steel with a caution edge; the locked
// one carries the same two keyholes.
void SteelDoor(DoorKind kind, Paint& p) {
    // The kind's number is part of the seed, so reordering DoorKind would change how the doors
    // look. Plain uses 97 and Locked 98.
    Plates(p, C(100, 108, 120), 64, false, 97 + int(kind));
    for (int y = 8; y < 64; y += 16) {
        p.Rect(6, y, 52, 1, C(150, 158, 170));
        p.Rect(6, y + 1, 52, 1, C(50, 54, 62));
    }
    Hazard(p, 0, 4);
    p.Rect(0, 4, 64, 1, C(40, 40, 44));
    if (kind == DoorKind::Locked) {
        Frame(p, 40, 22, 14, 22, C(140, 144, 150));
        p.Disc(47, 28, 2.5, C(235, 190, 50));
        p.Rect(46, 29, 2, 5, C(235, 190, 50));
        p.Disc(47, 36, 2.0, C(200, 205, 215));
        p.Rect(46, 37, 2, 4, C(200, 205, 215));
    } else {
        p.Rect(46, 28, 6, 12, C(50, 52, 58));
        p.Rect(47, 29, 4, 10, C(150, 156, 166));
    }
}

void DoorSide(Paint& p) {
    Plates(p, C(110, 114, 122), 64, false, 95);
    // The tracks run the full height without a break, so the side joins up when stacked.
    for (int x : {8, 56}) {
        p.Rect(x - 3, 0, 6, 64, C(80, 82, 90));
        p.Rect(x - 3, 0, 1, 64, C(150, 152, 160));
        p.Rect(x + 2, 0, 1, 64, C(40, 40, 44));
    }
    p.Rect(14, 0, 36, 64, C(70, 72, 80));
    for (int y = 4; y < 64; y += 12) {
        p.Rect(14, y, 36, 1, C(50, 52, 58));
        p.Rect(14, y + 1, 36, 1, C(120, 122, 130));
    }
}

}  // namespace

// Pages come out in pairs, light then dark, so wall code n fills entries 2 * (n - 1) and 2 * (n -
// 1) + 1, followed by the doors. Readers of the list depend on that order, and codes start at 1.
std::vector<Image64> BuildWallPages(Quantizer& q) {
    const bool second = q.SecondGame();
    std::vector<Image64> pages;
    pages.reserve(wallCodePages + doorPages);
    // Leaves carry their own detail; dithering them only adds speckle.
    auto add = [&](const Paint& p, double dither = 1) {
        // The painting is not altered by quantising; the dark page comes from the same colours
        // scaled to 0.72, with a slightly weaker dither to suit.
        pages.push_back(ToImageDithered(p, q, 1.0, 30 * dither));
        pages.push_back(ToImageDithered(p, q, 0.72, 24 * dither));
    };
    for (int code = 1; code <= wallCodePages / 2; ++code) {
        Paint p;
        // The short circuit keeps the first game from trying the second game's designs. In the
        // second game, a false result falls back to Design on the still unpainted page.
        if (!second || !SecondGameDesign(code, p)) Design(code, p);
        add(p, code == lvl::kWallHedge ? 0 : 1);
    }
    Paint plain, side, lift, locked;
    if (second) {
        SteelDoor(DoorKind::Plain, plain);
        SteelDoor(DoorKind::Locked, locked);
    } else {
        DoorPanel(DoorKind::Plain, plain);
        DoorPanel(DoorKind::Locked, locked);
    }
    // The side and the lift door are the same in both games.
    DoorSide(side);
    DoorPanel(DoorKind::Lift, lift);
    // The order here fixes the page numbers: plain, side, lift, locked, two pages each. It differs
    // from the order of painting above, which doesn't matter because each has its own Paint.
    add(plain);
    add(side);
    add(lift);
    add(locked);
    return pages;
}

}  // namespace pages
