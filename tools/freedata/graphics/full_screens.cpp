// Full-screen pictures: the titles of both games, the credits, the second
// game's menu backdrop, closing pages and hidden screen.
#include <algorithm>
#include <cmath>

#include "freedata/graphics/painters.h"
#include "variants/graphics_ids.h"

namespace gfx {

namespace {

// The fortress on its hill under a moonlit sky, painted in depth: a glow
// round the moon, far ridges, a hill that darkens toward the viewer, and
// walls and towers of coursed stone lit by the moon on their right faces,
// with battlements, glowing windows, flags and a barred gate.
void Fortress(art::Canvas& c, const Colours& col, int groundY) {
    PaintNightSky(c, 0, 0, 320, groundY, col, art::Seed("fortress-sky"));
    const int moonX = 240, moonY = 90;
    // The moon's glow lifts the sky round it, stepped through the ramp
    // with a checker at each step so it fades rather than bands.
    for (int y = 0; y < groundY; ++y)
        for (int x = 0; x < 320; ++x) {
            double d = std::hypot(x - moonX, (y - moonY) * 1.1);
            if (d > 70 || d < 15) continue;
            double lift = 4 * (1 - d / 70);
            int base = 1 + y * 5 / std::max(1, groundY);
            int level = base + int(lift + (((x + y) & 1) ? 0.5 : 0.0));
            c.Set(x, y, col.sky[std::clamp(level, 0, 15)]);
        }
    c.Disc(moonX - 4, moonY, 14, col.grey[14]);
    c.Disc(moonX - 1, moonY - 2, 12, col.grey[15]);
    for (int i = 0; i < 5; ++i) c.FillRect(moonX - 9 + i * 4, moonY + 1 + (i % 2) * 4, 2, 2, col.grey[12]);
    // Far ridges, darker than the sky.
    for (int x = 0; x < 320; ++x) {
        int top = groundY - 30 - static_cast<int>(10 * std::sin(x / 37.0) + 6 * std::sin(x / 13.0 + 1));
        for (int y = top; y < groundY; ++y) c.Set(x, y, col.sky[std::clamp(2 + (y - top) / 18, 0, 3)]);
        c.Set(x, top, col.sky[4]);
    }
    // The hill: lit on its crest by the moon, darker toward the viewer,
    // tufts of grass catching the light.
    art::Rng grass(art::Seed("fortress-grass"));
    for (int x = 0; x < 320; ++x) {
        int top = groundY - static_cast<int>(18 * std::sin((x + 40) / 95.0)) - 6;
        for (int y = top; y < c.height; ++y) {
            int level = std::clamp(5 - (y - top) / 7, 0, 5);
            if (((x + y) & 1) && (y - top) % 7 == 6) level = std::max(0, level - 1);
            c.Set(x, y, col.green[level]);
        }
        c.Set(x, top, col.green[7]);
        if (grass.Chance(30)) c.Set(x, top - 1, col.green[6]);
    }
    for (int i = 0; i < 260; ++i) {
        int x = grass.Range(0, 319), y = grass.Range(groundY - 10, c.height - 1);
        if (c.Get(x, y) == col.green[0] || c.Get(x, y) == col.green[1] || c.Get(x, y) == col.green[2])
            c.Set(x, y, col.green[grass.Range(3, 5)]);
    }
    // Stone in courses four rows high, the right third of every block of
    // wall turned to the moon.
    auto stone = [&](int x, int y, int left, int width, int top) {
        int course = (y - top) / 4;
        int joint = (x - left + (course % 2) * 5) % 10;
        double across = double(x - left) / std::max(1, width);
        int level = across > 0.68 ? 7 : across > 0.3 ? 4 : 3;
        if (x - left < 2) level = 2;
        if ((y - top) % 4 == 3 || joint == 0) level -= 2;
        else if ((y - top) % 4 == 0) level += 1;
        c.Set(x, y, col.stone[std::clamp(level, 0, 15)]);
    };
    art::Rng rng(art::Seed("fortress"));
    const int wallTop = groundY - 40;
    for (int x = 40; x < 280; ++x) {
        const bool merlon = (x / 6) % 2 == 0;
        int top = wallTop + (merlon ? -4 : 0);
        for (int y = top; y < groundY - 2; ++y) stone(x, y, 40, 240, wallTop);
        c.Set(x, top, col.stone[merlon ? 9 : 6]);
    }
    struct Tower {
        int x, w, h;
    };
    for (Tower t : {Tower{34, 28, 64}, Tower{110, 22, 50}, Tower{146, 30, 76}, Tower{196, 22, 48},
                    Tower{258, 28, 68}}) {
        int top = groundY - t.h;
        for (int y = top; y < groundY - 2; ++y)
            for (int x = t.x; x < t.x + t.w; ++x) stone(x, y, t.x, t.w, top);
        // A string course under the battlements, and the battlements.
        for (int x = t.x - 1; x <= t.x + t.w; ++x) {
            c.Set(x, top, col.stone[8]);
            c.Set(x, top + 1, col.stone[2]);
        }
        for (int k = 0; k + 4 <= t.w; k += 7)
            for (int y = top - 5; y < top; ++y)
                for (int x = t.x + k; x < t.x + k + 4; ++x)
                    c.Set(x, y, col.stone[y == top - 5 ? 9 : (x == t.x + k + 3 ? 7 : 4)]);
        // Flag on a pole, shaded along its folds.
        c.FillRect(t.x + t.w / 2, top - 22, 1, 17, col.grey[9]);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10 - y / 2; ++x)
                c.Set(t.x + t.w / 2 + 1 + x, top - 22 + y, col.accent[(x / 2) % 2 ? 8 : 11]);
        // Lit windows, each with a glow on the stone round it.
        for (int k = 0; k < t.h / 16; ++k)
            if (rng.Chance(70)) {
                int wx = t.x + rng.Range(4, t.w - 7), wy = top + 8 + k * 14;
                c.FillRect(wx - 1, wy - 1, 5, 7, col.stone[1]);
                c.FillRect(wx, wy, 3, 5, col.gold[rng.Range(12, 14)]);
                c.Set(wx + 1, wy, col.gold[15]);
                c.Set(wx - 2, wy + 2, col.gold[6]);
                c.Set(wx + 4, wy + 2, col.gold[6]);
            }
    }
    // The gate, an arch with a portcullis and the light of the yard behind.
    c.FillRect(150, groundY - 26, 22, 24, col.gold[3]);
    c.Disc(161, groundY - 26, 11, col.gold[3]);
    c.FillRect(152, groundY - 24, 18, 22, col.black);
    c.Disc(161, groundY - 25, 9, col.black);
    for (int x = 153; x < 170; x += 4) c.FillRect(x, groundY - 33, 1, 31, col.grey[7]);
    for (int y = groundY - 28; y < groundY - 2; y += 5) c.FillRect(152, y, 18, 1, col.grey[5]);
}

void TitleLetters(art::Canvas& c, const Colours& col, const std::string& big, const std::string& sub, int y) {
    art::LetterStyle s = TitleStyle(col, 6, true);
    s.shadowOffset = 3;
    art::DrawLettersCentred(c, 160, y, big, s);
    art::LetterStyle t = TitleStyle(col, 2, false);
    art::DrawLettersCentred(c, 160, y + 50, sub, t);
}

art::Canvas FirstTitle(const Colours& col) {
    art::Canvas c(320, 200);
    Fortress(c, col, 176);
    TitleLetters(c, col, "TOLVANE", "HARROWMARK", 12);
    art::LetterStyle s;
    s.gradient = {col.grey[13]};
    s.shadow = col.black;
    art::DrawLettersCentred(c, 160, 188, "A FREE DATA SET", s);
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

// A night sky paling into a glow at the horizon, and two ranges of hills
// against it, the farther lighter, each with a rim of light on its crest.
void Horizon(art::Canvas& c, const Colours& col, int horizon, uint32_t seed) {
    PaintNightSky(c, 0, 0, 320, horizon, col, seed);
    for (int y = horizon - 50; y < horizon; ++y)
        for (int x = 0; x < 320; ++x) {
            double t = double(y - (horizon - 50)) / 50;  // 0 .. 1 toward the horizon
            int level = int(t * 7 + (((x + y) & 1) ? 0.5 : 0.0));
            if (level >= 1) c.Set(x, y, col.accent[std::clamp(level, 0, 15)]);
        }
    for (int range = 0; range < 2; ++range) {
        for (int x = 0; x < 320; ++x) {
            double wave = range == 0 ? 8 * std::sin(x / 31.0 + 2) + 5 * std::sin(x / 11.0)
                                     : 12 * std::sin(x / 53.0) + 4 * std::sin(x / 17.0 + 1);
            int top = horizon - (range == 0 ? 24 : 10) - static_cast<int>(wave);
            for (int y = top; y < c.height; ++y) c.Set(x, y, col.stone[range == 0 ? 3 : 1]);
            c.Set(x, top, col.accent[range == 0 ? 9 : 7]);
        }
    }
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
        Horizon(c, col, 168, art::Seed("close106"));
        Cinders(c, col, art::Seed("c106"), 60);
        art::DrawLettersCentred(c, 160, 80, "THE END", big);
        art::DrawLettersCentred(c, 160, 130, "THANK YOU FOR PLAYING", cap);
    } else if (id == picClosingDebt) {
        Horizon(c, col, 150, art::Seed("close107"));
        // The road home, widening toward the viewer, lit by the open vault.
        for (int y = 132; y < 180; ++y) {
            int half = 2 + (y - 132) * 3 / 4;
            for (int x = 160 - half; x <= 160 + half; ++x)
                c.Set(x, y, col.stone[std::clamp(6 - (y - 132) / 10 + (((x + y) & 1) ? 1 : 0), 0, 15)]);
        }
        Vault(c, col, 160, 126, 18, true);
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
