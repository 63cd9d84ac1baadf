// The 8x8 tile chunk and the palette chunks.
#include <algorithm>

#include "freedata/graphics/painters.h"
#include "zu_ca/ca_graphics_writer.h"
#include "zu_vl/zu_vl.h"
#include "variants/graphics_ids.h"

namespace gfx {

namespace {

constexpr int tileCount = 72;

// The window frame around a white text box, drawn as a bevelled metal rim:
// depth 0 is the outer edge, 7 touches the box.
uint8_t FrameColour(const Colours& col, int depth, bool lit) {
    static constexpr int litLevels[8] = {2, 13, 14, 12, 10, 8, 3, -1};
    static constexpr int darkLevels[8] = {1, 7, 8, 7, 6, 5, 2, -1};
    int level = lit ? litLevels[depth] : darkLevels[depth];
    if (level < 0) return 15;  // the box's own white
    return depth == 0 || depth == 6 ? col.grey[level] : col.metal[level];
}

art::Canvas FrameTile(const Colours& col, int t) {
    art::Canvas c(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Distance from the outer edge on each side the tile borders.
            int dTop = y, dLeft = x, dRight = 7 - x, dBottom = 7 - y;
            int depth = 7;
            bool lit = true;
            auto consider = [&](int d, bool l) {
                if (d < depth) depth = d, lit = l;
            };
            switch (t) {
                case 0: consider(dTop, true), consider(dLeft, true); break;
                case 1: consider(dTop, true); break;
                case 2: consider(dTop, true), consider(dRight, false); break;
                case 3: consider(dLeft, true); break;
                case 4: consider(dRight, false); break;
                case 5: consider(dBottom, false), consider(dLeft, true); break;
                case 6: consider(dBottom, false); break;
                case 7: consider(dBottom, false), consider(dRight, false); break;
            }
            // Corner tiles: the inside of the rim is the box itself.
            if ((t == 0 || t == 2 || t == 5 || t == 7) && depth == 7) depth = 7;
            c.Set(x, y, FrameColour(col, depth, lit));
        }
    return c;
}

// Tiles past the frame: small patterns (stone, checks, stripes, studs) that
// screens may use as fills.
art::Canvas PatternTile(const Colours& col, int t) {
    art::Canvas c(8, 8);
    art::Rng rng(art::Seed("tile", t));
    int kind = (t - 8) % 8;
    const uint8_t* ramp = (t / 8) % 2 ? col.stone : col.metal;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            int level = 7;
            switch (kind) {
                case 0: level = (y == 7 || (x == 7 && y < 4) || (x == 3 && y >= 4)) ? 3 : 8 + rng.Range(-1, 1); break;
                case 1: level = ((x / 4 + y / 4) % 2) ? 5 : 10; break;
                case 2: level = ((x + y) % 4 < 2) ? 6 : 9; break;
                case 3: level = (x == 3 || x == 4) && (y == 3 || y == 4) ? 14 : 6; break;
                case 4: level = y % 4 == 0 ? 11 : 6; break;
                case 5: level = x % 4 == 0 ? 11 : 6; break;
                case 6: level = 5 + (x + y) / 2; break;
                default: level = 6 + rng.Range(-2, 2); break;
            }
            c.Set(x, y, ramp[std::clamp(level, 0, 15)]);
        }
    return c;
}

}  // namespace

std::vector<uint8_t> BuildTiles(bool secondGame) {
    const Colours& col = ColoursOf(secondGame);
    std::vector<uint8_t> out;
    out.reserve(tileCount * 64);
    for (int t = 0; t < tileCount; ++t) {
        art::Canvas c = t < 8 ? FrameTile(col, t) : PatternTile(col, t);
        std::vector<uint8_t> planes = PackFourPlanes(c.pixels, 8, 8);
        out.insert(out.end(), planes.begin(), planes.end());
    }
    return out;
}

std::vector<uint8_t> BuildPalette(int id, bool secondGame) {
    const Colour* base = VL_StandardPalette(secondGame);
    // The closing pages of the second game are toned: warm dusk, cold
    // dawn, sepia for the cast pages; the others keep the standard colours.
    struct Tone {
        int r, g, b, percent;
    };
    Tone tone{0, 0, 0, 0};
    if (id == gfxBreachPalette) tone = {255, 120, 40, 18};
    if (id == gfxEndPalette) tone = {80, 120, 255, 15};
    if (id == gfxDebtPalette) tone = {255, 200, 120, 12};
    if (id >= gfxFirstCastPalette && id < gfxFirstCastPalette + castPictures)
        tone = {200, 150, 90, 10 + 2 * (id - gfxFirstCastPalette)};
    if (id == gfxHiddenPalette) tone = {40, 255, 80, 20};
    std::vector<uint8_t> out;
    out.reserve(768);
    for (int i = 0; i < 256; ++i) {
        int rgb[3] = {base[i].r, base[i].g, base[i].b};
        int toneRgb[3] = {tone.r, tone.g, tone.b};
        for (int k = 0; k < 3; ++k) {
            int v = rgb[k] + (toneRgb[k] - rgb[k]) * tone.percent / 100;
            out.push_back(static_cast<uint8_t>(std::clamp((v * 63 + 127) / 255, 0, 63)));
        }
    }
    return out;
}

}  // namespace gfx
