// Full-screen pictures: the titles of both games, the credits, the second
// game's menu backdrop, closing pages and hidden screen.
#include <algorithm>
#include <cmath>

#include "freedata/graphics/painters.h"
#include "variants/graphics_ids.h"

namespace gfx {

namespace {

// The fortress on its hill under a moonlit sky.
void Fortress(art::Canvas& c, const Colours& col, int groundY) {
    // Shapes are painted from back to front, each overwriting what lies behind it: sky, moon,
    // hill, wall, towers and last the gate. Moving a step changes what hides what.
    PaintNightSky(c, 0, 0, 320, groundY, col, art::Seed("fortress-sky"));
    // Moon.
    c.Disc(236, 92, 14, col.grey[14]);
    // This smaller disc sits 4 columns right of and 3 rows above the first, so the other grey
    // stays visible only as a rim at the lower left.
    c.Disc(240, 89, 12, col.grey[15]);
    for (int i = 0; i < 5; ++i) c.Set(230 + i * 3, 94 + (i % 2) * 4, col.grey[12]);
    // Hill.
    for (int x = 0; x < 320; ++x) {
        // The sine bends the skyline. With groundY 176, column 0 gives 18 * sin(0.42), cut to 7,
        // so the hill starts at row 163; the crest is near column 109, and from there it falls to
        // the right.
        int top = groundY - static_cast<int>(18 * std::sin((x + 40) / 95.0)) - 6;
        for (int y = top; y < c.height; ++y) c.Set(x, y, col.green[std::clamp(1 + (y - top) / 20, 0, 3)]);
    }
    // Walls and towers in silhouette with lit windows.
    art::Rng rng(art::Seed("fortress"));
    int wallTop = groundY - 40;
    for (int x = 40; x < 280; ++x) {
        // Blocks of 6 columns alternate between full height and 4 rows higher, which makes the
        // battlements. The course lines below count from this top, so they shift by 4 rows from
        // block to block.
        int top = wallTop + (((x / 6) % 2) ? 0 : -4);
        for (int y = top; y < groundY - 2; ++y) c.Set(x, y, col.stone[2 + ((y - top) % 8 == 7 ? 0 : 1)]);
    }
    struct Tower {
        int x, w, h;
    };
    for (Tower t : {Tower{34, 28, 64}, Tower{110, 22, 50}, Tower{146, 30, 76}, Tower{196, 22, 48},
                    Tower{258, 28, 68}}) {
        int top = groundY - t.h;
        c.FillRect(t.x, top, t.w, t.h - 2, col.stone[3]);
        c.FillRect(t.x, top, 3, t.h - 2, col.stone[4]);
        // The bound keeps the last merlon inside the tower: a width of 28 gets four, at 0, 7, 14
        // and 21, while a width of 22 gets three, because 21 + 4 would stick out.
        for (int k = 0; k + 4 <= t.w; k += 7) c.FillRect(t.x + k, top - 5, 4, 5, col.stone[3]);
        // Banner.
        c.FillRect(t.x + t.w / 2, top - 22, 1, 17, col.grey[9]);
        for (int y = 0; y < 8; ++y) c.FillRect(t.x + t.w / 2 + 1, top - 22 + y, 10 - y / 2, 1, col.accent[9 + (y & 1)]);
        // One possible window for each 16 rows of height, set 14 rows apart. The tower of 76 has
        // four, the last starting 50 rows below its top. All towers draw from the same generator,
        // so an extra draw here changes the windows that follow.
        for (int k = 0; k < t.h / 16; ++k)
            if (rng.Chance(70)) {
                int wx = t.x + rng.Range(4, t.w - 7), wy = top + 8 + k * 14;
                c.FillRect(wx, wy, 3, 5, col.gold[rng.Range(11, 14)]);
            }
    }
    // The gate.
    c.FillRect(150, groundY - 26, 22, 24, col.black);
    c.Disc(161, groundY - 26, 11, col.black);
    for (int x = 152; x < 171; x += 4) c.FillRect(x, groundY - 34, 1, 32, col.grey[6]);
}

// Both lines are centred on column 160, the second always 50 rows below the first: a y of 12 puts
// them at rows 12 and 62. Larger lettering in the first line would need a wider gap.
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
            // Stretching the vertical distance by 1.1 flattens the circle: a radius of 38 reaches
            // 38 columns sideways but only 34 rows up or down. Pixels at r + 8 or farther are left
            // alone, so the caller must paint the background first.
            double d = std::hypot(x - cx, (y - cy) * 1.1);
            // The halo runs from accent 14 at the rim down to 7 at its outer edge, 8 steps out.
            if (d < r + 8 && d >= r) c.Set(x, y, col.accent[std::clamp(14 - static_cast<int>(d - r), 0, 15)]);
            if (d < r) {
                if (open) {
                    // The fire goes from accent 15 in the centre to 6 just inside the rim, where d
                    // * 10 / r is cut to 9.
                    int level = 15 - static_cast<int>(d * 10 / r);
                    c.Set(x, y, col.accent[std::clamp(level, 0, 15)]);
                } else {
                    int ring = static_cast<int>(d) % 12;
                    // The first 2 of every 12 steps outwards form a brighter ring. The two
                    // divisions light the door from the upper left: 24 columns left of the centre
                    // adds one level, 24 right takes one away, and anything nearer changes
                    // nothing.
                    int level = 6 + (ring < 2 ? 3 : 0) - (x - cx) / 24 - (y - cy) / 24;
                    c.Set(x, y, col.metal[std::clamp(level, 0, 15)]);
                }
            }
        }
    if (!open) {
        for (int k = 0; k < 16; ++k) {
            double a = k * 3.14159265 / 8;
            // The sine is divided by the same 1.1 as the distance above, so that the 16 rivets
            // follow the flattened rim.
            int rx = cx + static_cast<int>(std::cos(a) * (r - 5)), ry = cy + static_cast<int>(std::sin(a) * (r - 5) / 1.1);
            c.Disc(rx, ry, 1, col.metal[14]);
        }
        // Wheel.
        c.Ring(cx, cy, r / 3, col.metal[13]);
        // Each line crosses the whole wheel, so three of them, 60 degrees apart, make six spokes.
        // The hub comes afterwards and covers the crossing.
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
    // The style's own gradient has to go first, or the entries pushed below would only be appended
    // to it. The 42 new ones run from accent 15 down to 6.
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
    // Centred on row 66, the door rises above the wall, which starts at row 60, into the sky. Its
    // halo ends at row 107, clear of the foot line at 111.
    Vault(c, col, 160, 66, 38, false);
    Cinders(c, col, art::Seed("title-low"), 60);
    art::LetterStyle s = TitleStyle(col, 2, false);
    art::DrawLettersCentred(c, 160, 2, "CINDERVAULT", s);
    std::string foot = layout.demoEdition ? "DEMO EDITION" : "A FREE DATA SET";
    // A mission number replaces either text above, so a demo edition with mission 2 reads MISSION
    // 2.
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
    // Five entries of 22 rows start at 66 and end with text at 164. A sixth would put its text at
    // 186, below the panel, which ends at row 183.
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
        // With radius 24 the halo stops at row 169, so it stays out of the strip that begins at
        // row 180.
        Vault(c, col, 160, 140, 24, true);
        art::DrawLettersCentred(c, 160, 40, "HOMEWARD", big);
        c.FillRect(0, 180, 320, 20, col.black);  // the lines of thanks go here
    } else {
        // Cast pages: the faces met on the way, each with a caption.
        static const char* names[6] = {"THE HERO", "THE WARDEN", "THE JAILER", "THE COLONEL",
                                       "THE SOVEREIGN", "THE WRAITH"};
        // The number indexes names without a check, so an id reaching this branch must lie from
        // picFirstCast to picFirstCast + 5.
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
    // The two halves, 80 and 120 rows, add up to a full screen of 200, the same split as the
    // second game's title.
    art::Canvas c(320, upper ? 80 : 120);
    PaintNightSky(c, 0, 0, 320, c.height, col, art::Seed("hidden", upper));
    art::LetterStyle s = TitleStyle(col, upper ? 4 : 2, true);
    if (upper) {
        art::DrawLettersCentred(c, 160, 26, "YOU FOUND IT", s);
    } else {
        art::DrawLettersCentred(c, 160, 10, "THE ROOM BEHIND THE MENU", s);
        art::Canvas face(24, 32, col.sky[1]);
        PaintFace(face, 0, 0, col, 0, 0, MoodGrin, art::Seed("hidden-face"));
        // Here the whole 24 by 32 canvas is copied at double size, background included, so the
        // face stands in a plain box of 48 by 64.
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
        // Every id not listed above ends here, and Closing in turn treats whatever it does not
        // recognise as a cast page. A new picture therefore needs its own case.
        default: return Closing(ctx.layout, col, ctx.entry.id);
    }
}

}  // namespace gfx
