// Full-screen pictures: the titles of both games, the credits, the second
// game's menu backdrop, closing pages and hidden screen.
#include <algorithm>
#include <cmath>

#include "freedata/graphics/painters.h"
#include "freedata/graphics/scenery.h"
#include "variants/graphics_ids.h"

namespace gfx {

namespace {

// Both lines are centred on column 160, the second always 50 rows below the first: a y of 12 puts
// them at rows 12 and 62. Larger lettering in the first line would need a wider gap.
void TitleLetters(art::Canvas& c, const Colours& col, const std::string& big, const std::string& sub, int y) {
    art::LetterStyle s = TitleStyle(col, 6, true);
    s.shadowOffset = 3;
    art::DrawLettersCentred(c, 160, y, big, s);
    art::LetterStyle t = TitleStyle(col, 2, false);
    art::DrawLettersCentred(c, 160, y + 50, sub, t);
}

using scene::Rgb;

// A night sky from deep blue overhead to a paler band at the horizon, with
// the moon's glow and thin clouds it lights from behind.
void MoonlitSky(scene::Painting& p, int horizon, float moonX, float moonY, uint32_t seed) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const float t = scene::Clamp01(fy / static_cast<float>(horizon));
            Rgb c = scene::Mix(Rgb{6, 8, 30}, Rgb{46, 56, 104}, t * t);
            const float glow = scene::Glow(fx, fy, moonX, moonY, 120, 1.1f);
            c = scene::Add(c, scene::Scale(Rgb{40, 46, 70}, glow * glow));
            // Clouds: stretched noise, thin, bright where the moon is near.
            const float cloud = scene::Fractal(fx / 70.0f, fy / 14.0f, seed, 5);
            const float amount = scene::SmoothStep(0.52f, 0.75f, cloud) * (0.35f + 0.65f * t);
            const Rgb cloudColour = scene::Mix(Rgb{30, 34, 62}, Rgb{120, 128, 160}, glow);
            c = scene::Mix(c, cloudColour, amount * 0.8f);
            p.Put(x, y, c);
        }
}

// A stone block texture: courses of blocks with mortar, each block with its
// own shade and a grain of noise.
float Masonry(int x, int y, int w, int h, uint32_t seed) {
    const int row = y / h;
    const int shifted = x + (row % 2) * (w / 2);
    if (y % h == 0 || shifted % w == 0) return 0.55f;
    const float block = 0.85f + 0.25f * scene::Hash(shifted / w, row, seed);
    return block + 0.12f * (scene::Hash(x, y, seed + 1) - 0.5f);
}

// The fortress on its hill under a moonlit sky: round towers shaded as
// cylinders, lit by the moon on the left, windows glowing warm, mist at
// the foot of the hill and dark pines framing the view.
art::Canvas FirstTitle(const Colours& col) {
    scene::Painting p(320, 200);
    const uint32_t seed = art::Seed("fortress-title");
    const float moonX = 86, moonY = 92;
    MoonlitSky(p, 170, moonX, moonY, seed);
    scene::PaintStars(p, 0, 0, 319, 150, seed + 3, 260);
    scene::PaintMoon(p, moonX, moonY, 13, Rgb{250, 248, 228}, Rgb{150, 150, 150}, seed + 5);
    // Far mountains fade into the sky; nearer ones are darker and bluer.
    scene::PaintRidge(p, 150, 34, 60, seed + 7, Rgb{40, 50, 92}, Rgb{80, 92, 134});
    scene::PaintRidge(p, 162, 22, 38, seed + 9, Rgb{24, 32, 62}, Rgb{60, 72, 112});
    // The fortress hill.
    const int groundY = 168;
    for (int x = 0; x < 320; ++x) {
        const float top = groundY - 20 * std::sin((x + 40) / 95.0f) - 6;
        for (int y = static_cast<int>(top); y < 200; ++y) {
            const float depth = static_cast<float>(y) - top;
            const float grass = scene::Fractal(x / 6.0f, y / 3.0f, seed + 11, 3);
            const float lit = scene::Clamp01(0.5f + (x - 160) / 300.0f) * (1 - scene::Clamp01(depth / 30));
            Rgb c = scene::Mix(Rgb{14, 26, 22}, Rgb{40, 66, 56}, lit * 0.8f + grass * 0.25f);
            c = scene::Scale(c, 1 - scene::Clamp01((y - 178) / 30.0f) * 0.5f);
            p.Put(x, y, c);
        }
    }
    // Walls between the towers, then the towers.
    const int wallTop = groundY - 42;
    const Rgb stoneLit{118, 122, 150}, stoneShade{30, 30, 50};
    for (int x = 44; x < 278; ++x)
        for (int y = wallTop - 6; y < groundY - 4; ++y) {
            const bool merlon = ((x / 5) % 2) == 0;
            if (y < wallTop && !merlon) continue;
            const float light = 0.55f - 0.3f * scene::Clamp01((x - 44) / 234.0f);
            Rgb c = scene::Scale(scene::Mix(stoneShade, stoneLit, light), Masonry(x, y, 9, 5, seed + 13));
            if (y < wallTop + 1) c = scene::Mix(c, stoneLit, 0.4f);
            p.Put(x, y, c);
        }
    struct Tower {
        int x, w, h;
        bool roof;
    };
    art::Rng rng(art::Seed("fortress"));
    std::vector<std::pair<int, int>> windows;
    for (Tower t : {Tower{34, 28, 70, true}, Tower{108, 24, 54, false}, Tower{144, 34, 80, false},
                    Tower{200, 24, 56, true}, Tower{256, 30, 68, true}}) {
        const int top = groundY - t.h;
        for (int x = t.x; x < t.x + t.w; ++x) {
            // Cylinder shading: brightest a third across, toward the moon.
            const float u = (x - t.x + 0.5f) / t.w * 2 - 1;
            const float facing = std::sqrt(std::max(0.0f, 1 - u * u)) * 0.6f - u * 0.5f;
            const float light = scene::Clamp01(0.2f + 0.7f * facing);
            for (int y = top; y < groundY - 2; ++y) {
                Rgb c = scene::Scale(scene::Mix(stoneShade, stoneLit, light), Masonry(x, y, 6, 5, seed + 17 + t.x));
                p.Put(x, y, c);
            }
            // Battlements or a pointed roof of dark slate.
            if (t.roof) {
                const float half = t.w / 2.0f + 3;
                const float dx = std::fabs(x - (t.x + t.w / 2.0f - 0.5f));
                const int peak = top - static_cast<int>(t.w * 0.9f);
                const int roofTop = peak + static_cast<int>(dx / half * (top - peak));
                for (int y = roofTop; y < top + 2; ++y)
                    p.Put(x, y, scene::Scale(scene::Mix(Rgb{40, 22, 30}, Rgb{120, 60, 64}, light), 0.8f + 0.2f * ((y / 3) % 2)));
            } else if (((x - t.x) / 4) % 2 == 0) {
                for (int y = top - 5; y < top; ++y) p.Put(x, y, scene::Mix(stoneShade, stoneLit, light));
            }
        }
        if (t.roof) {
            // The overhang of the roof, and a banner on its spike.
            for (int x = t.x - 3; x < t.x + t.w + 3; ++x) p.Put(x, top + 1, Rgb{24, 14, 20}, false);
            const int peak = top - static_cast<int>(t.w * 0.9f), pole = t.x + t.w / 2;
            for (int y = peak - 14; y < peak + 1; ++y) p.Put(pole, y, Rgb{120, 110, 100}, false);
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 11 - y / 2; ++x) {
                    const float wave = std::sin((x + y) * 0.7f);
                    p.Put(pole + 1 + x, peak - 14 + y + (x > 6 ? 1 : 0), scene::Mix(Rgb{120, 10, 16}, Rgb{230, 50, 40}, 0.5f + 0.5f * wave), false);
                }
        }
        for (int k = 0; k < t.h / 16; ++k)
            if (rng.Chance(70)) windows.push_back({t.x + rng.Range(4, t.w - 7), top + 10 + k * 14});
    }
    // Lit windows with a soft glow round them.
    for (auto [wx, wy] : windows) {
        for (int y = wy - 6; y < wy + 11; ++y)
            for (int x = wx - 5; x < wx + 8; ++x)
                p.Lighten(x, y, Rgb{90, 50, 10}, scene::Glow(x, y, wx + 1.5f, wy + 2.5f, 7) * 0.8f);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 3; ++x) p.Put(wx + x, wy + y, y == 0 ? Rgb{200, 120, 30} : Rgb{255, 210, 90}, false);
    }
    // The gate: an arch of warm light with a portcullis, light spilling down
    // the path below it.
    const int gateX = 161, gateY = groundY - 4;
    for (int y = gateY - 34; y <= gateY; ++y)
        for (int x = gateX - 11; x <= gateX + 11; ++x) {
            const float dx = static_cast<float>(x - gateX), dy = static_cast<float>(y - (gateY - 22));
            if (y < gateY - 22 && dx * dx + dy * dy > 121) continue;
            Rgb c = scene::Mix(Rgb{90, 40, 8}, Rgb{255, 190, 80}, scene::Clamp01((y - gateY + 34) / 34.0f));
            if ((x - gateX + 11) % 4 == 1 || (y - gateY) % 5 == 0) c = Rgb{20, 12, 10};
            p.Put(x, y, c, false);
        }
    for (int y = gateY; y < 200; ++y) {
        const float spread = 8 + (y - gateY) * 0.9f;
        const float bend = std::sin((y - gateY) / 9.0f) * (y - gateY) * 0.35f;
        for (int x = static_cast<int>(gateX - spread + bend); x <= static_cast<int>(gateX + spread + bend); ++x) {
            const float warm = 1 - scene::Clamp01((y - gateY) / 26.0f);
            p.Put(x, y, scene::Mix(Rgb{60, 58, 62}, Rgb{200, 150, 80}, warm * warm) , true);
        }
    }
    // Mist along the foot of the hill, lit by the moon.
    for (int y = groundY - 20; y < groundY + 12; ++y)
        for (int x = 0; x < 320; ++x) {
            const float band = 1 - std::fabs(y - (groundY - 4)) / 16.0f;
            const float mist = scene::SmoothStep(0.35f, 0.8f, scene::Fractal(x / 40.0f, y / 6.0f, seed + 19, 4)) * band;
            if (mist > 0) p.Over(x, y, Rgb{110, 120, 156}, mist * 0.55f);
        }
    // Pines in silhouette at both edges, the nearest things in the view.
    auto pine = [&](int cx, int base, int height) {
        for (int y = base - height; y < 200; ++y) {
            const int half = y < base ? (y - (base - height)) * 9 / height + ((y % 6) < 3 ? 0 : 2) : 1;
            for (int x = cx - half; x <= cx + half; ++x)
                p.Put(x, y, x > cx ? Rgb{14, 22, 28} : Rgb{6, 10, 14});
        }
    };
    pine(10, 190, 92);
    pine(26, 196, 64);
    pine(306, 192, 84);
    pine(292, 198, 52);
    art::Canvas c = scene::Quantise(p, false);
    TitleLetters(c, col, "TOLVANE", "HARROWMARK", 12);
    art::LetterStyle s;
    s.gradient = {col.grey[13]};
    s.shadow = col.black;
    art::DrawLettersCentred(c, 160, 190, "A FREE DATA SET", s);
    return c;
}

void Cinders(art::Canvas& c, const Colours& col, uint32_t seed, int count) {
    art::Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        int x = rng.Range(0, c.width - 1), y = rng.Range(0, c.height - 1);
        c.Set(x, y, col.accent[rng.Range(9, 15)]);
        if (rng.Chance(30)) c.Set(x, y - 1, col.accent[rng.Range(6, 9)]);
    }
}

// A steel vault door set in its frame, lit from the upper left, with the
// fire below throwing red light up onto it.
void PaintVaultDoor(scene::Painting& p, float cx, float cy, float r) {
    const Rgb steel{100, 108, 130}, steelLight{190, 198, 214}, steelDark{22, 24, 36};
    const Rgb brass{240, 180, 60}, brassDark{120, 70, 18};
    const float pi = 3.14159265f;
    const int reach = static_cast<int>(r) + 2;
    for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y)
        for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
            const float dx = (x + 0.5f - cx) * 62 / r, dy = (y + 0.5f - cy) * 62 / r;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > 62) continue;
            const float facing = d > 0 ? -(dx + dy) / (d * 1.4142f) : 0;
            Rgb c;
            if (d > 52) {
                const float bulge = (d - 57) / 5;
                c = scene::Mix(steelDark, steelLight, scene::Clamp01(0.5f + facing * 0.5f * (1 - bulge * bulge) - bulge * 0.3f));
                for (int k = 0; k < 12; ++k) {
                    const float bx = std::cos(k * pi / 6) * 57, by = std::sin(k * pi / 6) * 57;
                    if (std::hypot(dx - bx, dy - by) < 2.8f) c = (dx - bx + dy - by < 0) ? brass : brassDark;
                }
            } else if (d > 50) {
                c = Rgb{6, 6, 10};
            } else if (d > 24) {
                const float groove = std::min(std::fabs(d - 44), std::fabs(d - 33));
                c = scene::Mix(steelDark, steel, scene::Clamp01(0.55f + facing * 0.4f));
                if (groove < 1.0f) c = facing > 0 ? steelDark : steelLight;
                else if (groove < 2.0f) c = scene::Mix(c, facing > 0 ? steelLight : steelDark, 0.6f);
                // Brushed grain round the door.
                c = scene::Scale(c, 0.92f + 0.16f * scene::Noise(std::atan2(dy, dx) * 40, d * 0.3f, 77));
            } else {
                c = scene::Mix(steelDark, steel, scene::Clamp01(0.55f + facing * 0.45f));
            }
            if (d <= 24) {
                const float angle = std::atan2(dy, dx);
                float spoke = 10;
                for (int k = 0; k < 6; ++k) {
                    const float a = k * pi / 3 + pi / 12;
                    const float s = std::cos(angle - a) < 0 ? 10 : std::fabs(std::sin(angle - a)) * d;
                    spoke = std::min(spoke, s);
                }
                if (d < 6.5f || std::fabs(d - 20) < 2.2f || (spoke < 2.0f && d < 22))
                    c = scene::Mix(brassDark, brass, scene::Clamp01(0.5f + facing * 0.6f));
            }
            const float warm = scene::Clamp01(dy / 62 * 0.8f + 0.2f);
            c = scene::Add(c, scene::Scale(Rgb{90, 24, 0}, warm * warm));
            p.Put(x, y, c, d < 50 && d > 6.5f);
        }
}

// A brazier: an iron bowl on a stand with flames, lighting what is round it.
void PaintBrazier(scene::Painting& p, int cx, int top, uint32_t seed) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const float g = scene::Glow(x, y, cx, top, 90, 1.0f);
            if (g > 0) p.Lighten(x, y, Rgb{120, 50, 8}, g * g);
        }
    for (int y = top - 18; y < top; ++y)
        for (int x = cx - 9; x <= cx + 9; ++x) {
            const float h = (top - y) / 18.0f;
            const float flicker = scene::Fractal(x / 3.0f, y / 4.0f, seed, 3);
            const float width = (1 - h) * 9 * (0.7f + 0.6f * flicker);
            if (std::fabs(x - cx) > width) continue;
            const float heat = scene::Clamp01(1 - h * 0.9f - std::fabs(x - cx) / 12.0f + flicker * 0.3f);
            p.Put(x, y, scene::Mix(Rgb{200, 40, 0}, Rgb{255, 240, 150}, heat), false);
        }
    for (int y = top; y < top + 8; ++y) {
        const int half = 11 - (y - top);
        for (int x = cx - half; x <= cx + half; ++x)
            p.Put(x, y, y == top ? Rgb{200, 120, 50} : scene::Mix(Rgb{30, 20, 20}, Rgb{90, 60, 50}, (cx - x + half) / (2.0f * half)), false);
    }
    for (int y = top + 8; y < top + 40; ++y) {
        p.Put(cx - 1, y, Rgb{60, 40, 36}, false);
        p.Put(cx, y, Rgb{30, 20, 20}, false);
    }
    for (int x = cx - 8; x <= cx + 8; ++x) p.Put(x, top + 40, Rgb{40, 28, 26}, false);
}

// The vault hall: massive blue-grey blocks, lit red by two braziers and
// the embers under the great door, smoke rolling under the vault above.
scene::Painting VaultHall() {
    scene::Painting p(320, 200);
    const uint32_t seed = art::Seed("vault-hall");
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            Rgb c;
            if (y < 186) {
                c = scene::Scale(Rgb{46, 50, 66}, Masonry(x, y, 32, 16, seed));
                // A soft light from below and from the door.
                const float glow = scene::Glow(fx, fy, 160, 150, 150, 1.0f);
                c = scene::Add(scene::Scale(c, 0.45f + 0.8f * glow), scene::Scale(Rgb{80, 20, 0}, glow * glow));
            } else {
                // Flagstones with embers glowing in their joints.
                const float joint = (x % 28 < 1 || y == 186) ? 1.0f : 0.0f;
                c = scene::Mix(Rgb{34, 30, 36}, Rgb{200, 70, 10}, joint * (0.5f + 0.5f * scene::Hash(x / 28, 0, seed)));
            }
            // Smoke under the vault: dark rolling bands with a red underside.
            const float smoke = scene::Fractal(fx / 60.0f, fy / 18.0f + fx / 400.0f, seed + 3, 5);
            const float amount = scene::SmoothStep(0.4f, 0.7f, smoke) * (1 - scene::Clamp01(fy / 110));
            c = scene::Mix(c, scene::Mix(Rgb{16, 10, 14}, Rgb{120, 40, 20}, scene::Clamp01(fy / 90)), amount);
            c = scene::Scale(c, 0.55f + 0.45f * scene::Clamp01(fy / 60));
            p.Put(x, y, c);
        }
    PaintBrazier(p, 52, 134, seed + 5);
    PaintBrazier(p, 268, 134, seed + 7);
    return p;
}

// Both halves of the second game's title are one painting, cut at row 80.
art::Canvas SecondTitlePainting(const LayoutInfo& layout, const Colours& col) {
    scene::Painting p = VaultHall();
    const uint32_t seed = art::Seed("title-vault");
    // The embers spill from under the door.
    for (int y = 100; y < 200; ++y)
        for (int x = 90; x < 230; ++x) {
            const float g = scene::Glow(x, y, 160, 190, 80, 2.0f);
            if (g > 0) p.Lighten(x, y, Rgb{160, 60, 0}, g);
        }
    PaintVaultDoor(p, 160, 143, 42);
    scene::PaintSparks(p, seed, 120, 0, 0, 319, 185);
    art::Canvas c = scene::Quantise(p, true);
    // Lettering: the engine's name burns above, the game's name is cut into
    // a lintel over the door.
    art::LetterStyle s = TitleStyle(col, 6, true);
    s.gradient.clear();
    for (int i = 0; i < 42; ++i) s.gradient.push_back(col.accent[15 - i * 9 / 41]);
    s.shadowOffset = 3;
    art::DrawLettersCentred(c, 160, 14, "TOLVANE", s);
    c.Bevel(70, 79, 180, 18, col.stone[9], col.stone[4], col.stone[1], 1);
    art::DrawLettersCentred(c, 160, 82, "CINDERVAULT", TitleStyle(col, 2, false));
    std::string foot = layout.demoEdition ? "DEMO EDITION" : "A FREE DATA SET";
    if (layout.mission > 0) foot = "MISSION " + std::to_string(layout.mission);
    art::LetterStyle f;
    f.gradient = {col.grey[14]};
    f.shadow = col.black;
    art::DrawLettersCentred(c, 160, 191, foot, f);
    return c;
}

art::Canvas Part(const art::Canvas& whole, int top, int height) {
    art::Canvas c(whole.width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < whole.width; ++x) c.Set(x, y, whole.Get(x, top + y));
    return c;
}

art::Canvas SecondTitleUpper(const LayoutInfo& layout, const Colours& col) {
    return Part(SecondTitlePainting(layout, col), 0, 80);
}

art::Canvas SecondTitleLower(const LayoutInfo& layout, const Colours& col) {
    return Part(SecondTitlePainting(layout, col), 80, 120);
}

art::Canvas Credits(const Colours& col) {
    art::Canvas c(320, 200);
    PaintStoneWall(c, 0, 0, 320, 200, col, art::Seed("credits"), 20, 10);
    // The panel hangs out from the wall: its shadow falls down and right.
    for (int y = 26; y < 190; ++y)
        for (int x = 36; x < 296; ++x)
            if (((x + y) & 1) || x > 290 || y > 184) c.Set(x, y, col.black);
    c.Bevel(30, 20, 260, 164, col.grey[6], col.grey[1], col.grey[8], 2);
    for (int y = 24; y < 180; ++y)  // a faint sheen down the panel's left side
        for (int x = 34; x < 60; ++x)
            if (((x + y) % 3) == 0 && x - 34 < (180 - y) / 6) c.Set(x, y, col.grey[2]);
    art::LetterStyle title = TitleStyle(col, 3, true);
    art::DrawLettersCentred(c, 160, 30, "CREDITS", title);
    art::LetterStyle head;
    head.gradient = {col.second ? col.accent[12] : col.gold[13]};
    head.bold = true;
    art::LetterStyle line;
    line.gradient = {col.grey[14]};
    struct Row {
        const char* head;
        const char* text;
    };
    const Row rows[] = {
        {"ENGINE", "the Tolvane engine"},
        {"PICTURES AND LETTERS", "drawn by our own code"},
        {"LEVELS", "laid out and proved by a solver"},
        {"SOUND AND MUSIC", "synthesised from scratch"},
        {"THANKS", "to everyone who plays"},
    };
    int y = 66;
    for (const Row& r : rows) {
        art::DrawLettersCentred(c, 160, y, r.head, head);
        art::DrawLettersCentred(c, 160, y + 10, r.text, line);
        y += 22;
    }
    return c;
}

art::Canvas Backdrop(const Colours& col) {
    art::Canvas c(320, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) c.Set(x, y, BackdropPixel(col, x, y, false));
    return c;
}

// The second game's closing pages.
art::Canvas Closing(const LayoutInfo& layout, const Colours& col, int id) {
    art::Canvas c(320, 200, col.black);
    art::LetterStyle big = TitleStyle(col, 4, true);
    art::LetterStyle cap;
    cap.gradient = {col.grey[15]};
    cap.shadow = col.black;
    cap.bold = true;
    if (id == picClosingBreach) {
        // The vault stands open: white heat pours from the round doorway and
        // lights the hall, the door swung aside on its hinge.
        scene::Painting p = VaultHall();
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                const float g = scene::Glow(x, y, 150, 96, 170, 1.1f);
                p.Lighten(x, y, Rgb{150, 60, 10}, g * g);
                const float d = std::hypot(x - 150.0f, (y - 96.0f) * 1.05f);
                if (d < 52) {
                    const float t = d / 52;
                    p.Put(x, y, scene::Mix(Rgb{255, 250, 210}, Rgb{230, 90, 10}, t * t), true);
                } else if (d < 58) {
                    p.Put(x, y, scene::Mix(Rgb{40, 36, 44}, Rgb{150, 100, 70}, (58 - d) / 6), true);
                }
            }
        // The door, seen edge on beside the doorway.
        for (int y = 40; y < 152; ++y)
            for (int x = 214; x < 234; ++x) {
                const float u = (x - 214) / 20.0f, v = (y - 96) / 56.0f;
                if (u * u * 0.2f + v * v > 1) continue;
                const float light = scene::Clamp01(0.8f - u * 0.7f);
                p.Put(x, y, scene::Add(scene::Mix(Rgb{20, 22, 32}, Rgb{150, 150, 170}, light), Rgb{90, 30, 0}), true);
            }
        // Light thrown across the floor.
        for (int y = 150; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                const float g = scene::Glow(x, y, 150, 160, 120, 2.2f);
                p.Lighten(x, y, Rgb{200, 90, 20}, g);
            }
        scene::PaintSparks(p, art::Seed("c105"), 220, 0, 0, 319, 170);
        for (int y = 172; y < 188; ++y)
            for (int x = 0; x < 320; ++x) p.Over(x, y, Rgb{0, 0, 0}, 0.7f);
        c = scene::Quantise(p, true);
        art::DrawLettersCentred(c, 160, 176, "THE VAULT IS BREACHED", cap);
    } else if (id == picClosingEnd) {
        // Dawn over the hills: the sky pales to amber at the horizon, the
        // far ridges fade into it and smoke still rises from the vault.
        scene::Painting p(320, 200);
        const uint32_t seed = art::Seed("close106");
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                const float t = scene::Clamp01(y / 160.0f);
                Rgb sky = t < 0.6f ? scene::Mix(Rgb{8, 10, 36}, Rgb{60, 50, 100}, t / 0.6f)
                                   : scene::Mix(Rgb{60, 50, 100}, Rgb{250, 150, 70}, (t - 0.6f) / 0.4f);
                const float sun = scene::Glow(x, y, 200, 164, 120, 1.6f);
                sky = scene::Add(sky, scene::Scale(Rgb{120, 70, 20}, sun * sun));
                p.Put(x, y, sky);
            }
        scene::PaintStars(p, 0, 0, 319, 70, seed, 160);
        scene::PaintRidge(p, 160, 26, 70, seed + 1, Rgb{150, 90, 90}, Rgb{230, 150, 100});
        scene::PaintRidge(p, 172, 22, 44, seed + 2, Rgb{80, 50, 70}, Rgb{160, 100, 80});
        scene::PaintRidge(p, 186, 16, 30, seed + 3, Rgb{26, 18, 30}, Rgb{70, 44, 46});
        // The smoke column, drifting to the right as it rises.
        for (int y = 60; y < 170; ++y)
            for (int x = 60; x < 200; ++x) {
                const float centre = 96 + (170 - y) * 0.35f;
                const float width = 4 + (170 - y) * 0.18f;
                const float k = 1 - scene::Clamp01(std::fabs(x - centre) / width);
                const float n = scene::Fractal(x / 12.0f, y / 10.0f, seed + 4, 4);
                if (k > 0) p.Over(x, y, Rgb{50, 40, 50}, k * (0.4f + 0.6f * n) * scene::Clamp01((y - 60) / 40.0f));
            }
        c = scene::Quantise(p, true);
        art::DrawLettersCentred(c, 160, 80, "THE END", big);
        art::DrawLettersCentred(c, 160, 130, "THANK YOU FOR PLAYING", cap);
    } else if (id == picClosingDebt) {
        // The road home: a moonlit valley, the road running to the lights of
        // a town at the foot of the hills.
        scene::Painting p(320, 200);
        const uint32_t seed = art::Seed("close107");
        MoonlitSky(p, 130, 250, 70, seed);
        scene::PaintStars(p, 0, 0, 319, 120, seed + 1, 200);
        scene::PaintMoon(p, 250, 70, 11, Rgb{250, 246, 226}, Rgb{150, 150, 150}, seed + 2);
        scene::PaintRidge(p, 128, 24, 60, seed + 3, Rgb{40, 48, 88}, Rgb{90, 100, 140});
        scene::PaintRidge(p, 140, 16, 36, seed + 4, Rgb{22, 30, 50}, Rgb{60, 70, 104});
        for (int y = 140; y < 180; ++y)
            for (int x = 0; x < 320; ++x) {
                const float n = scene::Fractal(x / 8.0f, y / 3.0f, seed + 5, 3);
                p.Put(x, y, scene::Mix(Rgb{14, 24, 26}, Rgb{36, 56, 54}, n * 0.7f + (y - 140) / 120.0f));
            }
        // The road narrows into the distance.
        for (int y = 140; y < 180; ++y) {
            const float t = (y - 140) / 40.0f;
            const float centre = 160 + std::sin(t * 3) * 30 * t;
            const float half = 2 + t * t * 40;
            for (int x = static_cast<int>(centre - half); x <= static_cast<int>(centre + half); ++x)
                p.Put(x, y, scene::Mix(Rgb{90, 90, 100}, Rgb{60, 56, 60}, t));
        }
        // The town's windows.
        art::Rng rng(seed);
        for (int i = 0; i < 18; ++i) {
            const int x = rng.Range(136, 188), y = rng.Range(134, 141);
            for (int yy = y - 4; yy < y + 5; ++yy)
                for (int xx = x - 4; xx < x + 5; ++xx) p.Lighten(xx, yy, Rgb{80, 50, 10}, scene::Glow(xx, yy, x, y, 5) * 0.6f);
            p.Put(x, y, Rgb{255, 210, 100}, false);
        }
        c = scene::Quantise(p, true);
        art::DrawLettersCentred(c, 160, 40, "HOMEWARD", big);
        c.FillRect(0, 180, 320, 20, col.black);  // the lines of thanks go here
    } else {
        // Cast pages: the faces met on the way, each with a caption.
        static const char* names[6] = {"THE HERO", "THE WARDEN", "THE JAILER", "THE COLONEL",
                                       "THE SOVEREIGN", "THE WRAITH"};
        int k = id - picFirstCast;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) c.Set(x, y, col.sky[std::clamp(1 + (200 - y) / 50 + ((x + y) & 1), 0, 15)]);
        Cinders(c, col, art::Seed("cast", k), 80);
        art::Canvas face(24, 32, col.sky[2]);
        PaintCharacter(face, 0, 0, col, k, art::Seed("cast-face", k));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 24; ++x)
                if (face.Get(x, y) != col.sky[2]) c.FillRect(112 + 4 * x, 20 + 4 * y, 4, 4, face.Get(x, y));
        art::LetterStyle s = TitleStyle(col, 2, true);
        art::DrawLettersCentred(c, 160, 164, names[k], s);
    }
    (void)layout;
    return c;
}

// The hidden room: wood panelling under a hanging lamp, a framed portrait
// on the wall. Both halves are one painting, cut at row 80.
art::Canvas HiddenRoom(const Colours& col) {
    scene::Painting p(320, 200);
    const uint32_t seed = art::Seed("hidden");
    const float lampX = 160, lampY = 70;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const float light = 0.18f + 0.95f * scene::Glow(x, y, lampX, lampY, 230, 1.0f);
            Rgb c;
            if (y < 176) {
                // Vertical boards with grain, a rail at row 150.
                const int board = x / 20;
                const float grain = scene::Fractal(x / 2.0f, y / 30.0f + board * 7, seed, 3);
                c = scene::Mix(Rgb{70, 36, 18}, Rgb{150, 90, 46}, grain * 0.6f + 0.3f * scene::Hash(board, 0, seed));
                if (x % 20 == 0) c = Rgb{30, 14, 8};
                if (y >= 148 && y < 154) c = y == 148 ? Rgb{200, 130, 70} : Rgb{110, 60, 30};
            } else {
                c = scene::Mix(Rgb{50, 26, 14}, Rgb{90, 50, 26}, scene::Fractal(x / 30.0f, y / 2.0f, seed + 1, 3));
            }
            p.Put(x, y, scene::Scale(c, light));
        }
    // The lamp: a chain, a brass hood and its glass.
    for (int y = 0; y < 58; ++y) p.Put(160, y, (y % 3) ? Rgb{120, 100, 60} : Rgb{60, 50, 30}, false);
    for (int y = 58; y < 64; ++y)
        for (int x = 160 - (y - 56) * 2; x <= 160 + (y - 56) * 2; ++x)
            p.Put(x, y, scene::Mix(Rgb{90, 60, 20}, Rgb{240, 190, 90}, (160 - x + 16) / 32.0f), false);
    scene::PaintMoon(p, lampX, lampY, 6, Rgb{255, 255, 220}, Rgb{255, 200, 90}, seed + 2);
    // The portrait frame round the face (the face is laid on after).
    for (int y = 114; y < 190; ++y)
        for (int x = 128; x < 192; ++x) {
            const int edge = std::min({x - 128, y - 114, 191 - x, 189 - y});
            if (edge >= 6) p.Put(x, y, Rgb{20, 40, 30});
            else p.Put(x, y, scene::Mix(Rgb{120, 70, 10}, Rgb{255, 220, 100}, (edge < 3) == (x + y < 300) ? 0.9f : 0.3f), false);
        }
    art::Canvas c = scene::Quantise(p, true);
    art::Canvas face(24, 32, col.sky[1]);
    PaintFace(face, 0, 0, col, 0, 0, MoodGrin, art::Seed("hidden-face"));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 24; ++x)
            if (face.Get(x, y) != col.sky[1]) c.FillRect(136 + 2 * x, 120 + 2 * y, 2, 2, face.Get(x, y));
    art::DrawLettersCentred(c, 160, 16, "YOU FOUND IT", TitleStyle(col, 4, true));
    art::DrawLettersCentred(c, 160, 92, "THE ROOM BEHIND THE MENU", TitleStyle(col, 2, true));
    return c;
}

art::Canvas Hidden(const Colours& col, bool upper) {
    return upper ? Part(HiddenRoom(col), 0, 80) : Part(HiddenRoom(col), 80, 120);
}

}  // namespace

art::Canvas PaintFullPicture(const PaintContext& ctx) {
    const Colours& col = ctx.col;
    switch (ctx.entry.id) {
        case picMenuBackdrop: return Backdrop(col);
        case picTitleUpper: return SecondTitleUpper(ctx.layout, col);
        case picTitleLower: return SecondTitleLower(ctx.layout, col);
        case picTitle: return FirstTitle(col);
        case picCredits: return Credits(col);
        case picHiddenUpper: return Hidden(col, true);
        case picHiddenLower: return Hidden(col, false);
        // Every id not listed above ends here, and Closing in turn treats whatever it does not
        // recognise as a cast page. A new picture therefore needs its own case.
        default: return Closing(ctx.layout, col, ctx.entry.id);
    }
}

}  // namespace gfx
