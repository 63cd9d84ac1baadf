// Control-panel pictures (titles, cursor, boxes, legend, difficulty faces,
// disk, episode pictures, high-score headings), the text-page frame and
// illustrations, and the small emblems. Titles are painted over the very
// backdrop they are drawn on, so that they sit on the screen without edges.
#include <algorithm>
#include <cmath>

#include "freedata/graphics/painters.h"
#include "variants/graphics_ids.h"

namespace gfx {

namespace {

// Engine colours the pictures must blend with.
constexpr uint8_t firstBackdrop = 41, firstMenuBg = 45, firstBannerLine = 44;
// Fill index for the second picture set; MenuBackground picks between it and firstMenuBg. Titles
// and headings don't use either one, since they take their colours from BackdropPixel.
constexpr uint8_t secondMenuBg = 157;
// Canvas fills for pictures that do not lie on the menu backdrop: the disk, the code plate and the
// illustrations, in that order.
constexpr uint8_t busyBoxFill = 23, tallyBackground = 127, pageBackground = 17;

// Flat fill for the cursor, tick boxes, difficulty faces and episode pictures. In the first set it
// differs from the colour BackdropPixel returns (45 against 41), so the two can't be swapped.
uint8_t MenuBackground(const Colours& c) { return c.second ? secondMenuBg : firstMenuBg; }

// Where a title picture lies on the screen and whether that screen draws
// the banner across its top.
struct Placement {
    // Screen position of the picture's top left corner. OnBackdrop adds it to each canvas point to
    // find the backdrop colour beneath.
    int x, y;
    bool banner;
};
// Looks up where a picture is drawn. An entry that is absent or has a negative x keeps the default
// place with the banner on; a placed entry starts with the banner off, and the switch turns it on
// for the listed titles and headings. A new picture that crosses the bar has to be added to that
// switch.
Placement PlaceOf(int id, bool second) {
    const Entry* e = FindEntry(second, id);
    // Spare headings have no place of their own; they are painted as if
    // under the banner's left half.
    Placement p{112, 20, true};
    // Clearing the low three bits rounds x down to a multiple of 8, so 117 becomes 112; y is kept
    // as it is.
    if (e && e->x >= 0) p = {e->x & ~7, e->y, false};
    switch (id) {
        case picMainMenuTitle: case picControlTitle: case picCustomizeTitle:
        case picLoadTitle: case picSaveTitle:
        case picHeadingLevel: case picHeadingName: case picHeadingScore:
        case picSpareMovementHeading: case picSpareActionsHeading:
        case picHeadingMouse: case picHeadingJoystick: case picHeadingKeyboard:
        case picScoresTitle:
            p.banner = true;
            break;
        default: break;
    }
    return p;
}

}  // namespace

// The colour of the menu backdrop at a screen point: flat in the fortress,
// the patterned picture 3 in the vault; with the banner bar across it.
uint8_t BackdropPixel(const Colours& col, int x, int y, bool banner) {
    // The bar covers rows 10 to 31, which is 22 rows. The first set adds a coloured line at row
    // 32. The second leaves row 32 to the lattice and draws a black line at row 33.
    if (banner) {
        if (y >= 10 && y < 32) return 0;
        if (!col.second && y == 32) return firstBannerLine;
        if (col.second && y == 33) return 0;
    }
    if (!col.second) return firstBackdrop;
    // Vault backdrop: deep blue with a faint diamond lattice, darker towards
    // the edges, an ember line framing the screen.
    if (x == 3 || x == 316 || y == 196) return col.accent[8];
    // The ember lines were tested just before this, so they run through the dark margin to the
    // screen's edge instead of stopping where they meet.
    if (x < 3 || x > 316 || y > 196) return col.sky[0];
    int d = std::min({x, 319 - x, y, 199 - y});
    // Each diagonal repeats every 24 pixels. 480 is 20 times 24, so it keeps the difference
    // positive without shifting the pattern. At (36, 12) the sum is 48 and the difference 24, so
    // both lines meet there.
    bool onA = (x + y) % 24 == 0, onB = (x - y + 480) % 24 == 0;
    if (onA && onB) return col.accent[6];  // an ember where the lattice crosses
    // Gives 1 to 4: plain backdrop within 30 pixels of an edge is 1, a lattice line further in is
    // 1 + 2 + 1 = 4.
    int level = 1 + (onA || onB ? 2 : 0) + (d > 30 ? 1 : 0);
    return col.sky[level];
}

namespace {

// Fills a new canvas with the colours the screen shows at p, so whatever is painted next seems to
// stand directly on the backdrop. If p differs from the spot where the picture is drawn, the
// lattice and the bar no longer meet at its edges.
art::Canvas OnBackdrop(const Colours& col, int w, int h, Placement p) {
    art::Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) c.Set(x, y, BackdropPixel(col, p.x + x, p.y + y, p.banner));
    return c;
}

// Paints a title on its piece of backdrop, taking the given scale as an upper limit: the scale
// drops one step at a time until the text leaves 24 pixels of the width free. At scale 1 the text
// is accepted however wide it is.
art::Canvas Title(const PaintContext& ctx, const std::string& text, int scale) {
    const Entry& e = ctx.entry;
    Placement p = PlaceOf(e.id, ctx.second());
    art::Canvas c = OnBackdrop(ctx.col, e.width, e.height, p);
    art::LetterStyle s = TitleStyle(ctx.col, scale, true);
    while (scale > 1 && art::LetterTextWidth(text, s) > e.width - 24) s = TitleStyle(ctx.col, --scale, true);
    int capH = art::LetterCapHeight(s);
    int y = (e.height - capH) / 2;
    // Centre on the banner bar when the title crosses it.
    if (p.banner && p.y == 0 && e.height >= 32) y = 10 + (22 - capH) / 2;
    // Letters taller than the picture would give a negative start, so the text begins no higher
    // than row 1.
    if (y < 1) y = 1;
    art::DrawLettersCentred(c, e.width / 2, y, text, s);
    // Small ornaments either side of a banner title.
    if (p.banner && p.y == 0 && e.height >= 32) {
        int w = art::LetterTextWidth(text, s);
        // In a picture 152 wide with text 100 wide, l is 16 and r is 134, and the ornaments cover
        // columns 15 to 18 and 133 to 136. The 24 pixels kept free by the scale loop are what
        // leave room for them inside the picture.
        int l = e.width / 2 - w / 2 - 10, r = e.width / 2 + w / 2 + 8;
        for (int side = 0; side < 2; ++side) {
            // The picture starts at screen row 0 here, so its rows are screen rows: 20 to 22 lie
            // in the middle of the bar. Each ornament is a small ring of six pixels.
            int ox = side ? r : l;
            uint8_t a = ctx.col.accent[11], b = ctx.col.metal[12];
            c.Set(ox, 20, b), c.Set(ox + 1, 20, b);
            c.Set(ox - 1, 21, a), c.Set(ox + 2, 21, a), c.Set(ox, 22, b), c.Set(ox + 1, 22, b);
        }
    }
    return c;
}

// Style for column and section headings, chosen by the height available: from 9 rows the letters
// get a black outline, from 12 they are bold as well.
art::LetterStyle HeadingStyle(const Colours& col, int height) {
    art::LetterStyle s;
    // Seven tones from light to dark, one for each of the 7 rows that Heading allows for when it
    // centres the text.
    s.gradient = {col.metal[15], col.metal[14], col.metal[13], col.metal[12],
                  col.metal[11], col.metal[10], col.metal[9]};
    if (height >= 9) s.outline = col.black;
    s.bold = height >= 12;
    return s;
}

// Like Title but with a fixed letter size, so the text isn't shrunk to fit. A picture 16 high puts
// the letters at row 4, from (16 - 7) / 2.
art::Canvas Heading(const PaintContext& ctx, const std::string& text) {
    const Entry& e = ctx.entry;
    art::Canvas c = OnBackdrop(ctx.col, e.width, e.height, PlaceOf(e.id, ctx.second()));
    art::DrawLettersCentred(c, e.width / 2, (e.height - 7) / 2, text, HeadingStyle(ctx.col, e.height));
    return c;
}

// The vault's score board has no heading pictures: its title carries the
// column headings in its last rows, just above the first entry (row 76),
// each ending where its column's figures end.
art::Canvas ScoresTitleWithHeadings(const PaintContext& ctx) {
    art::Canvas c = Title(ctx, "HIGH SCORES", 4);
    // Passing 9 instead of the picture's height selects outlined letters that are not bold, as in
    // a low heading picture.
    const art::LetterStyle s = HeadingStyle(ctx.col, 9);
    const int y = ctx.entry.height - 12;
    art::DrawLetters(c, 16, y, "NAME", s);
    // Subtracting the text width aligns the word to the right: if LEVEL is 30 pixels wide it
    // starts at 164 and its last column is 193. SCORE ends before column 292 in the same way.
    art::DrawLetters(c, 194 - art::LetterTextWidth("LEVEL", s), y, "LEVEL", s);
    art::DrawLetters(c, 292 - art::LetterTextWidth("SCORE", s), y, "SCORE", s);
    return c;
}

// Paints both blink frames from the same shape, so that nothing jumps between them: the sword
// gains a few white pixels, while the arrow is lifted three steps along its ramp.
art::Canvas Cursor(const PaintContext& ctx, bool gleam) {
    const Colours& col = ctx.col;
    art::Canvas c(24, 16, MenuBackground(col));
    if (!col.second) {
        // A sword pointing at the item.
        const uint8_t* steel = col.grey;
        for (int x = 9; x < 22; ++x) {
            // The taper forms the point: the upper row of the blade stops after x = 18 and the
            // lower one after 19, while the middle row runs on to the single tip pixel at 22.
            int taper = x >= 19 ? x - 18 : 0;
            c.Set(x, 7, steel[14]);
            if (taper < 2) c.Set(x, 8, steel[9]);
            if (taper < 1) c.Set(x, 6, steel[12]);
        }
        c.Set(22, 7, steel[13]);
        c.FillRect(7, 3, 2, 10, col.metal[10]);   // cross guard
        c.FillRect(7, 3, 1, 10, col.metal[14]);
        c.FillRect(2, 6, 5, 3, col.wood[6]);       // grip
        c.FillRect(2, 6, 5, 1, col.wood[9]);
        c.Disc(1, 7, 1, col.metal[11]);
        if (gleam) {
            c.Set(15, 5, col.white), c.Set(15, 9, col.white), c.Set(14, 7, col.white);
            c.Set(16, 7, col.white), c.Set(15, 7, col.white);
        }
    } else {
        // An ember arrow.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x) {
                int dx = x - 4, dy = std::abs(y - 7);
                // Dividing by 1.4 makes the head 6 rows deep either side of row 7 at x = 12,
                // narrowing to one pixel at x = 21.
                bool head = x >= 12 && x <= 21 && dy <= (21 - x) / 1.4;
                bool shaft = x >= 3 && x < 13 && dy <= 1;
                // Brightest along the middle row, two steps darker for each row away from it, and
                // slightly brighter towards the tip. At the tip the plain frame gives 15 - 3 + 2 =
                // 14; the gleaming one gives 17, which the clamp holds at 15, the last entry of
                // the ramp.
                if (head || shaft) c.Set(x, y, col.accent[std::clamp(15 - dy * 2 - (gleam ? 0 : 3) + dx / 8, 0, 15)]);
            }
    }
    return c;
}

art::Canvas CheckBox(const PaintContext& ctx, bool ticked) {
    const Colours& col = ctx.col;
    art::Canvas c(12, 12, MenuBackground(col));
    // The dark and light tones go in the opposite order to those of the Legend keys. With the
    // shaded lines along the top and left inside, the box looks pressed in.
    c.Bevel(0, 0, 12, 12, col.grey[3], col.grey[13], col.grey[15], 1);
    c.FillRect(1, 1, 10, 1, col.grey[4]);
    c.FillRect(1, 1, 1, 10, col.grey[4]);
    if (ticked) {
        uint8_t ink = col.second ? col.accent[8] : col.accent[7];
        // The short stroke falls from (3, 5) to (5, 7) and the long one rises from (6, 7) to (10,
        // 3). Each point is doubled downwards to make the tick two pixels thick.
        for (int i = 0; i < 3; ++i) c.Set(3 + i, 5 + i, ink), c.Set(3 + i, 6 + i, ink);
        for (int i = 0; i < 5; ++i) c.Set(6 + i, 7 - i, ink), c.Set(6 + i, 8 - i, ink);
    }
    return c;
}

art::Canvas Legend(const PaintContext& ctx) {
    const Colours& col = ctx.col;
    art::Canvas c = OnBackdrop(col, 96, 16, PlaceOf(32, ctx.second()));
    art::LetterStyle key;
    key.gradient = {col.black};
    // The words sit on a dark plate, so that no line or pattern of the
    // backdrop runs through them.
    art::LetterStyle word;
    word.gradient = {col.grey[14]};
    const char* caps[3] = {"", "RET", "ESC"};
    const char* words[3] = {"MOVE", "PICK", "BACK"};
    // Three cells of 32 pixels with centres at 16, 48 and 80. Each holds a key 24 wide in rows 0
    // to 8 and a plate 28 wide in rows 9 to 15.
    for (int i = 0; i < 3; ++i) {
        int cx = 16 + 32 * i;
        c.Bevel(cx - 12, 0, 24, 9, col.grey[15], col.grey[12], col.grey[7]);
        // The first key gets drawn arrows, so caps[0] is not read.
        if (i == 0) {
            // Up and down arrows.
            for (int k = 0; k < 3; ++k) {
                // Both arrow heads are built in one loop with rows 1, 3 and 5 pixels wide. The
                // first widens downwards from row 2, the second upwards from row 6, and the stems
                // below bring both to rows 2 to 6.
                c.FillRect(cx - 5 - k, 2 + k, 1 + 2 * k, 1, col.black);
                c.FillRect(cx + 4 - k, 6 - k, 1 + 2 * k, 1, col.black);
            }
            c.FillRect(cx - 5, 4, 1, 3, col.black);
            c.FillRect(cx + 4, 2, 1, 3, col.black);
        } else {
            art::DrawLettersCentred(c, cx, 1, caps[i], key);
        }
        c.FillRect(cx - 14, 9, 28, 7, col.black);
        art::DrawLettersCentred(c, cx, 9, words[i], word);
    }
    return c;
}

art::Canvas DifficultyFace(const PaintContext& ctx) {
    const Colours& col = ctx.col;
    art::Canvas c(24, 32, MenuBackground(col));
    int id = ctx.entry.id;
    // Seeding from the identifier gives a face the same details on each run while letting the
    // faces differ from one another.
    uint32_t seed = art::Seed("difficulty", id);
    switch (id) {
        case picFirstDifficultyFace: PaintFace(c, 0, 0, col, 0, 1, MoodIdleRight, seed); break;  // looking for a way out
        case picFirstDifficultyFace + 1: PaintFace(c, 0, 0, col, 0, 0, MoodNormal, seed); break;
        case picFirstDifficultyFace + 2: PaintFace(c, 0, 0, col, 3, 0, MoodNormal, seed); break;  // battle-worn
        case picFirstDifficultyFace + 3: PaintFace(c, 0, 0, col, 4, 0, MoodGrin, seed); break;  // grinning through it
        default: PaintCharacter(c, 0, 0, col, 3, seed); break;               // the commander
    }
    return c;
}

// Paints both frames of the busy disk. The body stays put; turning moves the shutter 4 pixels to
// the right and lights the middle line of the label.
art::Canvas Disk(const PaintContext& ctx, bool turned) {
    const Colours& col = ctx.col;
    art::Canvas c(32, 32, busyBoxFill);
    uint8_t body = col.second ? col.sky[6] : col.grey[4];
    c.FillRect(3, 3, 26, 26, body);
    c.FrameRect(3, 3, 26, 26, col.black);
    c.FillRect(4, 4, 24, 1, col.second ? col.sky[9] : col.grey[7]);
    // Metal shutter, slid across in the second frame.
    int sx = turned ? 14 : 10;
    c.FillRect(sx, 4, 10, 9, col.grey[11]);
    c.FillRect(sx, 4, 10, 1, col.grey[14]);
    // Painted in the body's colour so that it looks like a slot cut through the shutter.
    c.FillRect(sx + 6, 6, 2, 5, body);
    // Label.
    c.FillRect(7, 16, 18, 11, col.grey[15]);
    for (int i = 0; i < 3; ++i) c.FillRect(9, 18 + i * 3, 14, 1, turned && i == 1 ? col.accent[8] : col.grey[9]);
    c.Set(27, 27, col.grey[8]);
    return c;
}

// Fills a rectangle lit from above, with a first row four steps brighter and a last row three
// steps darker. Level 9 gives 13, then 9, then 6. The ramp needs 16 entries, as the clamp allows 0
// to 15.
void Shaded(art::Canvas& c, int x, int y, int w, int h, const uint8_t* ramp, int level) {
    for (int yy = 0; yy < h; ++yy) {
        int l = level + (yy == 0 ? 4 : (yy == h - 1 ? -3 : 0));
        c.FillRect(x, y + yy, w, 1, ramp[std::clamp(l, 0, 15)]);
    }
}

// Call this after the picture's contents. It covers the outer two pixels, and a scene may stray
// into them: the skull's niche in an episode picture has a half height of 11 around row 12 and so
// reaches rows 1 and 23.
void Framed(art::Canvas& c, const Colours& col) {
    c.FrameRect(0, 0, c.width, c.height, col.black);
    c.FrameRect(1, 1, c.width - 2, c.height - 2, col.metal[9]);
}

// Small scenes for episodes and text pages.
void Scene(art::Canvas& c, int x, int y, int w, int h, int kind, const Colours& col, uint32_t seed) {
    // Random details come from this generator alone or from the seed handed to the wall and sky
    // painters, so the same seed and size repeat the same scene.
    art::Rng rng(seed);
    // Kinds above 7 wrap round to the start; remainder 7 falls to the torch in the default case.
    switch (kind % 8) {
        case 0: {  // fortress at night
            PaintNightSky(c, x, y, w, h, col, seed);
            c.Disc(x + w - 10, y + 8, 4, col.grey[14]);
            int base = y + h * 3 / 4;
            int wallTop = base - h / 5;
            for (int xx = x; xx < x + w; ++xx) {
                // Battlements: each second group of three columns is raised by 2 rows. The dark
                // joints below are counted from this raised top, so they shift with it.
                int top = wallTop - (((xx - x) / 3) % 2 ? 0 : 2);
                for (int yy = top; yy < base; ++yy) c.Set(xx, yy, col.stone[(yy - top) % 5 == 4 ? 2 : 4]);
            }
            for (int t = 0; t < 2; ++t) {
                // The second tower is 3 rows taller than the first. In a scene 40 high the ground
                // starts at row 30 and the tower tops lie at rows 10 and 7.
                int tx = x + (t ? w * 2 / 3 : w / 6), tw = std::max(6, w / 7), top = base - h / 2 - t * 3;
                c.FillRect(tx, top, tw, base - top, col.stone[5]);
                c.FillRect(tx, top, 1, base - top, col.stone[7]);
                for (int k = 0; k + 2 <= tw; k += 4) c.FillRect(tx + k, top - 2, 2, 2, col.stone[5]);
                c.FillRect(tx + tw / 2, top + 4, 2, 3, col.gold[13]);
                c.FillRect(tx + tw / 2, top - 9, 1, 7, col.grey[10]);
                c.FillRect(tx + tw / 2 + 1, top - 9, 5, 3, col.accent[10]);
            }
            c.FillRect(x + w / 2 - 3, base - 7, 6, 7, col.black);
            c.FillRect(x, base, w, y + h - base, col.green[3]);
            // Steps of 3 flip xx between odd and even, so the tufts alternate between two rows.
            for (int xx = x; xx < x + w; xx += 3) c.Set(xx, base + 1 + (xx % 2), col.green[5]);
            break;
        }
        case 1: {  // prison bars
            PaintStoneWall(c, x, y, w, h, col, seed, 12, 6);
            c.FillRect(x + w / 4, y + h / 5, w / 2, h * 3 / 5, col.black);
            // Bars start 2 pixels inside the opening and repeat every 4. A scene 44 wide has its
            // opening from column 11 to 32, with bars at 13, 17, 21, 25 and 29.
            for (int b = x + w / 4 + 2; b < x + w * 3 / 4; b += 4) c.FillRect(b, y + h / 5, 1, h * 3 / 5, col.grey[10]);
            break;
        }
        case 2: {  // flasks on a laboratory bench
            PaintStoneWall(c, x, y, w, h, col, seed, 12, 6);
            int bench = y + h * 3 / 4;
            c.FillRect(x, bench, w, y + h - bench, col.wood[4]);
            c.FillRect(x, bench, w, 1, col.wood[8]);
            // A shelf of jars.
            c.FillRect(x + 2, y + h / 4, w - 4, 2, col.wood[6]);
            // Jars are 4 wide and 7 apart, and as many are drawn as the shelf holds: (44 - 8) / 7
            // gives 5 for a scene 44 wide.
            for (int j = 0; j < (w - 8) / 7; ++j) {
                uint8_t glass = j % 3 == 0 ? col.green[9] : (j % 3 == 1 ? col.sky[10] : col.accent[9]);
                c.FillRect(x + 4 + j * 7, y + h / 4 - 5, 4, 5, glass);
                c.Set(x + 4 + j * 7, y + h / 4 - 5, col.grey[14]);
            }
            // The big flask, bubbling.
            int fx = x + w / 2, fy = bench - std::min(w, h) / 5 - 1;
            // Must match the radius used in fy, which sets the flask on the bench. In a 44 by 20
            // scene r is 4, the bench is at row 15 and the centre at row 10, so the flask ends at
            // row 14.
            int r = std::min(w, h) / 5;
            c.Disc(fx, fy, r, col.green[8]);
            c.Disc(fx - r / 3, fy - r / 3, std::max(1, r / 4), col.green[14]);
            // The extra row makes the neck overlap the top of the flask, leaving no gap between
            // them.
            c.FillRect(fx - 1, fy - r - h / 6, 3, h / 6 + 1, col.grey[12]);
            c.FillRect(fx - 2, fy - r - h / 6, 5, 1, col.grey[14]);
            for (int k = 0; k < 4; ++k) c.Set(fx + rng.Range(-1, 1), fy - r - h / 6 - 2 - k * 2, col.green[12 - k]);
            break;
        }
        case 3: {  // tower with a flag
            PaintNightSky(c, x, y, w, h, col, seed);
            c.FillRect(x + w / 2 - 6, y + h / 3, 12, h - h / 3, col.stone[6]);
            for (int k = 0; k < 3; ++k) c.FillRect(x + w / 2 - 6 + k * 5, y + h / 3 - 3, 3, 3, col.stone[6]);
            // The last row of the pole is the first row of the middle battlement, y + h / 3 - 3,
            // so the pole stands on the tower.
            c.FillRect(x + w / 2, y + 2, 1, h / 3 - 4, col.grey[12]);
            c.FillRect(x + w / 2 + 1, y + 2, 8, 5, col.accent[10]);
            c.FillRect(x + w / 2 - 1, y + h / 2, 2, 4, col.metal[13]);
            break;
        }
        case 4: {  // map on a table, rolled at both ends
            c.FillRect(x, y, w, h, col.wood[3]);
            for (int yy = y + 3; yy < y + h; yy += 5) c.FillRect(x, yy, w, 1, col.wood[2]);
            // The margins leave room for the rolled ends, which are 3 wide and stick out one row
            // above and below. The scene must be at least 11 high, or the river's clamp further
            // down would have its limits reversed.
            int mx = x + 5, my = y + 3, mw = w - 10, mh = h - 6;
            c.FillRect(mx, my, mw, mh, col.flesh[13]);
            for (int k = 0; k < mw; k += 3) c.Set(mx + k, my + (k * 7) % mh, col.flesh[11]);
            Shaded(c, mx - 3, my - 1, 3, mh + 2, col.flesh, 11);
            Shaded(c, mx + mw, my - 1, 3, mh + 2, col.flesh, 10);
            // Rivers, roads and the fortress marked in red.
            int px = mx + 3, py = my + mh / 2;
            // The river wanders by at most one row per column, which keeps it unbroken, and the
            // clamp holds it two rows clear of the map's edges.
            for (int k = 0; k < mw - 6; ++k) {
                py += rng.Range(-1, 1);
                py = std::clamp(py, my + 2, my + mh - 3);
                c.Set(px + k, py, col.sky[9]);
            }
            for (int i = 0; i < 4; ++i)
                c.Line(mx + rng.Range(2, mw - 3), my + rng.Range(2, mh - 3), mx + rng.Range(2, mw - 3),
                       my + rng.Range(2, mh - 3), col.wood[7]);
            // The cross goes on after the river and the roads, so neither can hide the marked
            // spot.
            int tx = mx + mw * 2 / 3, ty = my + mh / 3;
            c.Line(tx - 2, ty - 2, tx + 2, ty + 2, col.accent[9]);
            c.Line(tx + 2, ty - 2, tx - 2, ty + 2, col.accent[9]);
            break;
        }
        case 5: {  // skull and bones in a niche
            PaintStoneWall(c, x, y, w, h, col, seed, 10, 5);
            int cx = x + w / 2, cy = y + h / 2;
            int r = std::min(w, h) / 4;
            // The niche is painted first and larger than the skull, leaving a dark rim that sets
            // it off from the wall.
            c.Ellipse(cx, cy, r + 5, r + 6, col.black);
            c.Disc(cx, cy - 1, r, col.grey[13]);
            c.Disc(cx - r / 3, cy - r / 3 - 1, std::max(1, r / 3), col.grey[15]);
            c.FillRect(cx - r / 2, cy + r - 2, r + 1, r / 2 + 1, col.grey[12]);
            for (int t = cx - r / 2 + 1; t < cx + r / 2; t += 2) c.Set(t, cy + r - 1, col.grey[4]);
            c.Disc(cx - r / 2, cy - 1, std::max(1, r / 3), col.black);
            c.Disc(cx + r / 2, cy - 1, std::max(1, r / 3), col.black);
            c.Set(cx, cy + r / 3, col.grey[4]);
            c.Line(cx - r - 3, cy + r + 4, cx + r + 3, cy + r, col.grey[12]);
            c.Line(cx - r - 3, cy + r, cx + r + 3, cy + r + 4, col.grey[11]);
            break;
        }
        case 6: {  // crown on a cushion
            // Three bands from top to bottom, as the quotient runs from 0 to 2 and picks entries
            // 2, 3 and 4.
            for (int yy = y; yy < y + h; ++yy) c.FillRect(x, yy, w, 1, col.accent[2 + (yy - y) * 3 / h]);
            int cx = x + w / 2, base = y + h * 2 / 3;
            c.Ellipse(cx, base + 4, w / 3, 4, col.accent[8]);
            c.Ellipse(cx, base + 3, w / 3 - 2, 2, col.accent[11]);
            Shaded(c, cx - w / 5, base - 5, w * 2 / 5, 5, col.gold, 9);
            for (int k = -1; k <= 1; ++k) {
                int px = cx + k * w / 6;
                // Each point of the crown narrows by one pixel a row, from 7 wide at px - 3 to a
                // single pixel at px, in two alternating golds.
                for (int t = 0; t < 7; ++t) c.FillRect(px - (6 - t) / 2, base - 5 - t, 7 - t - ((6 - t) % 2 == 0 ? 0 : 0), 1,
                                                    col.gold[10 + (t & 1) * 3]);
                c.Disc(px, base - 12, 1, k == 0 ? col.accent[13] : col.sky[11]);
            }
            c.Set(cx - w / 5 + 1, base - 4, col.gold[15]);
            for (int i = 0; i < 6; ++i) c.Set(cx + rng.Range(-w / 3, w / 3), y + rng.Range(2, h / 3), col.gold[15]);
            break;
        }
        default: {  // torch on a wall
            PaintStoneWall(c, x, y, w, h, col, seed, 10, 5);
            int cx = x + w / 2;
            c.FillRect(cx - 1, y + h / 2, 3, h / 3, col.wood[5]);
            for (int t = 0; t < h / 3; ++t) {
                // The flame narrows upwards. At a height of 20 it has 6 rows, starting 5 pixels
                // wide and ending 1 wide; rows above the middle take the accent colour.
                int half = (h / 3 - t) / 3;
                c.FillRect(cx - half, y + h / 2 - t, half * 2 + 1, 1, t > h / 6 ? col.accent[13] : col.gold[14]);
            }
            break;
        }
    }
}

art::Canvas Episode(const PaintContext& ctx) {
    art::Canvas c(48, 24, MenuBackground(ctx.col));
    // Scene kind for each episode in order. The index stays within 0 to 5 because PaintMenuPicture
    // checks the identifier range before calling Episode.
    static constexpr int kinds[6] = {1, 2, 3, 4, 5, 6};
    int e = ctx.entry.id - picFirstEpisode;
    // Inset by 2 pixels on each side, the thickness of the border that Framed adds next.
    Scene(c, 2, 2, 44, 20, kinds[e], ctx.col, art::Seed("episode", e));
    Framed(c, ctx.col);
    return c;
}

art::Canvas Illustration(const PaintContext& ctx) {
    const Entry& e = ctx.entry;
    art::Canvas c(e.width, e.height, pageBackground);
    // The scene follows from the distance to the first illustration, so consecutive identifiers
    // get consecutive scenes; the extra one is given the torch.
    int kind = e.id == picExtraIllustration ? 7 : (e.id - picFirstIllustration);
    if (kind % 8 == 1 && e.id == picFirstIllustration + 1) {
        // The hero's portrait for the help text.
        c.FillRect(2, 2, e.width - 4, e.height - 4, ctx.col.stone[3]);
        // The face is painted at its own size first, then each pixel is copied as a 2 by 2 block,
        // making it 48 wide. The copy stops before the bottom border, so a low picture cuts the
        // face off below.
        art::Canvas face(24, 32, ctx.col.stone[3]);
        PaintFace(face, 0, 0, ctx.col, 0, 0, MoodNormal, art::Seed("portrait"));
        // Doubled in size.
        for (int y = 0; y < 32 && 2 * y + 2 < e.height - 2; ++y)
            for (int x = 0; x < 24; ++x)
                c.FillRect(e.width / 2 - 24 + 2 * x, 2 * y + 2, 2, 2, face.Get(x, y));
    } else {
        Scene(c, 2, 2, e.width - 4, e.height - 4, kind, ctx.col, art::Seed("illustration", e.id));
    }
    Framed(c, ctx.col);
    return c;
}

art::Canvas PageFrame(const PaintContext& ctx) {
    const Entry& e = ctx.entry;
    const Colours& col = ctx.col;
    art::Canvas c(e.width, e.height);
    // Screen origin of each part, so the stone courses join across parts.
    int ox = 0, oy = 0;
    if (e.id == picFrameLeft) oy = 8;
    if (e.id == picFrameRight) ox = 312, oy = 8;
    // Maps picture points to the screen: the plaque at (199, 4) lands at (207, 180), which leaves
    // the page number 6 pixels in and 3 down from its corner.
    if (e.id == picFrameBottom) ox = 8, oy = 176;
    art::Canvas screen(320, 200);
    // Each part paints the whole wall with the same seed and cuts out its own piece. A seed that
    // varied by part would break the pattern at the joins.
    PaintStoneWall(screen, 0, 0, 320, 200, col, art::Seed("pageframe"), 16, 8);
    for (int y = 0; y < e.height; ++y)
        for (int x = 0; x < e.width; ++x) c.Set(x, y, screen.Get(ox + x, oy + y));
    // The inner edge towards the page.
    if (e.id == picFrameTop) c.FillRect(8, 7, 304, 1, col.grey[2]);
    if (e.id == picFrameLeft) c.FillRect(7, 0, 1, 168, col.grey[2]);  // only beside the page
    // Light on the right and bottom, dark on the top and left, so the page looks sunk into the
    // stone. The 168 rows are the page's height, from screen row 8 to 175.
    if (e.id == picFrameRight) c.FillRect(0, 0, 1, 168, col.grey[12]);
    if (e.id == picFrameBottom) {
        c.FillRect(0, 0, 304, 1, col.grey[12]);
        // A parchment plaque under the page number at (213, 183).
        c.Bevel(199, 4, 100, 16, col.flesh[15], col.flesh[13], col.wood[4]);
        c.Disc(190, 12, 4, col.accent[7]);
        c.Disc(190, 12, 2, col.accent[11]);
    }
    return c;
}

art::Canvas Emblem(const PaintContext& ctx) {
    const Entry& e = ctx.entry;
    const Colours& col = ctx.col;
    art::Canvas c(e.width, e.height, col.black);
    int cx = e.width / 2;
    // A shield with a device that depends on the identifier.
    for (int y = 2; y < e.height - 2; ++y) {
        // Full width for the upper two thirds, then narrowing to a point. With a 48 by 48 picture
        // the half width is 20 down to row 31, 17 at row 32 and 1 at row 45.
        int half = y < e.height * 2 / 3 ? e.width / 2 - 4 : (e.width / 2 - 4) * (e.height - 2 - y) / (e.height / 3);
        for (int x = cx - half; x <= cx + half; ++x) {
            // A metal rim two pixels thick along the sides and top; inside it the left half is
            // lighter than the right.
            bool rim = x <= cx - half + 1 || x >= cx + half - 1 || y <= 3;
            c.Set(x, y, rim ? col.metal[12] : (x < cx ? col.accent[7] : col.accent[5]));
        }
    }
    // Consecutive identifiers get different devices. The devices use fixed rows around the middle
    // column and do not scale with the shield.
    int device = e.id % 3;
    if (device == 0) {  // crossed swords
        c.Line(cx - 10, 10, cx + 10, 32, col.grey[14]);
        c.Line(cx + 10, 10, cx - 10, 32, col.grey[14]);
        c.FillRect(cx - 8, 28, 4, 2, col.metal[10]);
        c.FillRect(cx + 5, 28, 4, 2, col.metal[10]);
    } else if (device == 1) {  // tower
        c.FillRect(cx - 6, 14, 12, 20, col.stone[10]);
        for (int k = 0; k < 3; ++k) c.FillRect(cx - 6 + k * 5, 11, 3, 3, col.stone[10]);
        c.FillRect(cx - 2, 26, 4, 8, col.black);
    } else {  // star
        for (int k = 0; k < 8; ++k) {
            // Eight rays, 45 degrees apart. The cast drops the fraction, so a diagonal ray ends 7
            // pixels away in each direction.
            double a = k * 3.14159265 / 4;
            c.Line(cx, 22, cx + static_cast<int>(std::cos(a) * 10), 22 + static_cast<int>(std::sin(a) * 10),
                   col.gold[13]);
        }
        c.Disc(cx, 22, 3, col.gold[15]);
    }
    return c;
}

art::Canvas CodePlate(const PaintContext& ctx) {
    const Colours& col = ctx.col;
    art::Canvas c(40, 24, tallyBackground);
    c.Bevel(0, 0, 40, 24, col.metal[14], col.metal[9], col.metal[4]);
    art::LetterStyle s;
    s.gradient = {col.black};
    // The code is printed at (241, 72): one pixel in, eight down.
    c.FillRect(1, 8, 38, 12, col.black);
    // The label takes the rows above the black panel, which starts at row 8 and stays empty for
    // the code.
    art::DrawLettersCentred(c, 20, 1, "CODE", s);
    return c;
}

}  // namespace

// Chooses the painter for an identifier. Pictures with a name of their own are matched first, then
// ranges are tested in order, so an identifier that fits several tests goes to the first.
art::Canvas PaintMenuPicture(const PaintContext& ctx) {
    const int id = ctx.entry.id;
    const bool second = ctx.second();
    switch (id) {
        case picMainMenuTitle: return Title(ctx, "OPTIONS", 3);
        case picCursor: return Cursor(ctx, false);
        case picCursorBlink: return Cursor(ctx, true);
        case picBoxEmpty: return CheckBox(ctx, false);
        case picBoxTicked: return CheckBox(ctx, true);
        case picEffectsTitle: return Title(ctx, "EFFECTS", 2);
        case picDigitizedTitle: return Title(ctx, "DIGITIZED", 2);
        case picMusicTitle: return Title(ctx, "MUSIC", 2);
        case picDifficultyTitle: return Title(ctx, "DIFFICULTY", 2);
        case picLegend: return Legend(ctx);
        case picDisk: return Disk(ctx, false);
        case picDiskSpinning: return Disk(ctx, true);
        case picControlTitle: return Title(ctx, "CONTROLS", 3);
        case picCustomizeTitle: return Title(ctx, "CUSTOMIZE", 3);
        case picLoadTitle: return Title(ctx, "LOAD GAME", 3);
        case picSaveTitle: return Title(ctx, "SAVE GAME", 3);
        case picCodePlate: return CodePlate(ctx);
        case picHeadingLevel: return Heading(ctx, "LEVEL");
        case picHeadingName: return Heading(ctx, "NAME");
        case picHeadingScore: return Heading(ctx, "SCORE");
        case picScoresTitle:
            return second ? ScoresTitleWithHeadings(ctx) : Title(ctx, "HIGH SCORES", 3);
        default: break;
    }
    if (id >= picFirstDifficultyFace && id <= picSpareFace) return DifficultyFace(ctx);
    if (id >= picFirstEpisode && id <= picFirstEpisode + 5) return Episode(ctx);
    // Tested for the second set alone; in the first set the same numbers go on to the tests below.
    if (second && id >= picSpareMovementHeading && id <= picHeadingKeyboard) {
        static const char* names[5] = {"MOVEMENT", "ACTIONS", "MOUSE", "JOYSTICK", "KEYBOARD"};
        // The names must stay in the order of the identifiers, as the distance from the first one
        // is the index.
        return Heading(ctx, names[id - picSpareMovementHeading]);
    }
    if (id >= picFrameTop && id <= picFrameBottom) return PageFrame(ctx);
    if ((id >= picFirstIllustration && id <= picLastIllustration) || id == picExtraIllustration)
        return Illustration(ctx);
    // Any identifier not matched above becomes an emblem, so a new picture without a case here
    // still gets painted, but as a shield.
    return Emblem(ctx);
}

}  // namespace gfx
