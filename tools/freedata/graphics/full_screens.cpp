// Full-screen pictures: the titles of both games, the credits, the second
// game's menu backdrop, closing pages and hidden screen.
#include <algorithm>
#include <cmath>

#include "freedata/graphics/painters.h"
#include "freedata/graphics/scenery.h"
#include "variants/graphics_ids.h"

namespace gfx {

namespace {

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

// The vault: a round door of riveted steel set in dark stone, glowing from
// the fire behind it.
void Vault(art::Canvas& c, const Colours& col, int cx, int cy, int r, bool open) {
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            double d = std::hypot(x - cx, (y - cy) * 1.1);
            if (d < r + 8 && d >= r) c.Set(x, y, col.accent[std::clamp(14 - static_cast<int>(d - r), 0, 15)]);
            if (d < r) {
                if (open) {
                    int level = 15 - static_cast<int>(d * 10 / r);
                    c.Set(x, y, col.accent[std::clamp(level, 0, 15)]);
                } else {
                    int ring = static_cast<int>(d) % 12;
                    int level = 6 + (ring < 2 ? 3 : 0) - (x - cx) / 24 - (y - cy) / 24;
                    c.Set(x, y, col.metal[std::clamp(level, 0, 15)]);
                }
            }
        }
    if (!open) {
        for (int k = 0; k < 16; ++k) {
            double a = k * 3.14159265 / 8;
            int rx = cx + static_cast<int>(std::cos(a) * (r - 5)), ry = cy + static_cast<int>(std::sin(a) * (r - 5) / 1.1);
            c.Disc(rx, ry, 1, col.metal[14]);
        }
        // Wheel.
        c.Ring(cx, cy, r / 3, col.metal[13]);
        for (int k = 0; k < 3; ++k) {
            double a = k * 3.14159265 / 3;
            int dx = static_cast<int>(std::cos(a) * r / 3), dy = static_cast<int>(std::sin(a) * r / 3);
            c.Line(cx - dx, cy - dy, cx + dx, cy + dy, col.metal[12]);
        }
        c.Disc(cx, cy, 3, col.metal[15]);
    }
}

void Cinders(art::Canvas& c, const Colours& col, uint32_t seed, int count) {
    art::Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        int x = rng.Range(0, c.width - 1), y = rng.Range(0, c.height - 1);
        c.Set(x, y, col.accent[rng.Range(9, 15)]);
        if (rng.Chance(30)) c.Set(x, y - 1, col.accent[rng.Range(6, 9)]);
    }
}

art::Canvas SecondTitleUpper(const LayoutInfo& layout, const Colours& col) {
    art::Canvas c(320, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 320; ++x) c.Set(x, y, col.sky[std::clamp(1 + (y + ((x + y) & 3)) / 26, 0, 15)]);
    Cinders(c, col, art::Seed("title-up"), 90);
    art::LetterStyle s = TitleStyle(col, 6, true);
    s.gradient.clear();
    for (int i = 0; i < 42; ++i) s.gradient.push_back(col.accent[15 - i * 9 / 41]);
    s.shadowOffset = 3;
    art::DrawLettersCentred(c, 160, 14, "TOLVANE", s);
    (void)layout;
    return c;
}

art::Canvas SecondTitleLower(const LayoutInfo& layout, const Colours& col) {
    art::Canvas c(320, 120);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 320; ++x) c.Set(x, y, col.sky[std::clamp(4 - y / 40 + ((x ^ y) & 1), 0, 15)]);
    PaintStoneWall(c, 0, 60, 320, 60, col, art::Seed("title-wall"), 20, 10);
    Vault(c, col, 160, 66, 38, false);
    Cinders(c, col, art::Seed("title-low"), 60);
    art::LetterStyle s = TitleStyle(col, 2, false);
    art::DrawLettersCentred(c, 160, 2, "CINDERVAULT", s);
    std::string foot = layout.demoEdition ? "DEMO EDITION" : "A FREE DATA SET";
    if (layout.mission > 0) foot = "MISSION " + std::to_string(layout.mission);
    art::LetterStyle f;
    f.gradient = {col.grey[14]};
    f.shadow = col.black;
    art::DrawLettersCentred(c, 160, 111, foot, f);
    return c;
}

art::Canvas Credits(const Colours& col) {
    art::Canvas c(320, 200);
    PaintStoneWall(c, 0, 0, 320, 200, col, art::Seed("credits"), 20, 10);
    c.Bevel(30, 20, 260, 164, col.grey[6], col.grey[1], col.grey[8], 2);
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
        PaintStoneWall(c, 0, 0, 320, 200, col, art::Seed("close105"), 20, 10);
        Vault(c, col, 160, 96, 64, true);
        Cinders(c, col, art::Seed("c105"), 200);
        art::DrawLettersCentred(c, 160, 176, "THE VAULT IS BREACHED", cap);
    } else if (id == picClosingEnd) {
        PaintNightSky(c, 0, 0, 320, 200, col, art::Seed("close106"));
        Cinders(c, col, art::Seed("c106"), 120);
        art::DrawLettersCentred(c, 160, 80, "THE END", big);
        art::DrawLettersCentred(c, 160, 130, "THANK YOU FOR PLAYING", cap);
    } else if (id == picClosingDebt) {
        PaintNightSky(c, 0, 0, 320, 180, col, art::Seed("close107"));
        for (int x = 0; x < 320; ++x) {
            int top = 120 + static_cast<int>(10 * std::sin(x / 40.0));
            for (int y = top; y < 180; ++y) c.Set(x, y, col.stone[2]);
        }
        Vault(c, col, 160, 140, 24, true);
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

art::Canvas Hidden(const Colours& col, bool upper) {
    art::Canvas c(320, upper ? 80 : 120);
    PaintNightSky(c, 0, 0, 320, c.height, col, art::Seed("hidden", upper));
    art::LetterStyle s = TitleStyle(col, upper ? 4 : 2, true);
    if (upper) {
        art::DrawLettersCentred(c, 160, 26, "YOU FOUND IT", s);
    } else {
        art::DrawLettersCentred(c, 160, 10, "THE ROOM BEHIND THE MENU", s);
        art::Canvas face(24, 32, col.sky[1]);
        PaintFace(face, 0, 0, col, 0, 0, MoodGrin, art::Seed("hidden-face"));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 24; ++x) c.FillRect(136 + 2 * x, 40 + 2 * y, 2, 2, face.Get(x, y));
    }
    return c;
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
        default: return Closing(ctx.layout, col, ctx.entry.id);
    }
}

}  // namespace gfx
