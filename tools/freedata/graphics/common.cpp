// Colours and scenery pieces that several families of pictures share.
#include <algorithm>
#include <cmath>

#include "freedata/graphics/painters.h"

namespace gfx {

namespace {

// Writes 16 palette indexes from dark to full colour, so out needs room for 16. Level 0 is a
// sixteenth of the colour, not black, and level 7 is half of it: 255, 40, 30 becomes 127, 20, 15.
// Neighbouring levels may land on the same index when the palette has no closer match.
void FillRamp(uint8_t* out, int r, int g, int b, bool second) {
    for (int level = 0; level < 16; ++level) {
        double t = (level + 1) / 16.0;
        out[level] = art::Nearest(static_cast<int>(r * t), static_cast<int>(g * t),
                                  static_cast<int>(b * t), second);
    }
}

// The game flag goes into each colour search and is also kept in the result, so painters can tell
// the games apart from the Colours alone.
Colours MakeColours(bool second) {
    Colours c;
    c.second = second;
    c.black = art::Nearest(0, 0, 0, second);
    c.white = art::Nearest(255, 255, 255, second);
    FillRamp(c.grey, 255, 255, 255, second);
    if (second) {
        // accent, metal and stone change meaning with the game while the other ramps share their
        // base colours. Painters that need a certain hue from these three must check second first.
        FillRamp(c.accent, 255, 140, 30, second);   // embers
        FillRamp(c.metal, 170, 200, 230, second);   // cold steel
        FillRamp(c.stone, 150, 160, 200, second);   // blue-grey vault stone
    } else {
        FillRamp(c.accent, 255, 40, 30, second);    // banner red
        FillRamp(c.metal, 255, 220, 90, second);    // brass
        FillRamp(c.stone, 215, 200, 175, second);   // warm fortress stone
    }
    FillRamp(c.sky, 30, 50, 255, second);
    FillRamp(c.gold, 255, 210, 40, second);
    FillRamp(c.flesh, 250, 190, 150, second);
    FillRamp(c.green, 60, 230, 60, second);
    FillRamp(c.wood, 190, 120, 60, second);
    return c;
}

}  // namespace

// Both sets are made once, at the first call. Painters compare and keep pointers into these
// arrays, so they should be handed on by reference.
const Colours& ColoursOf(bool secondGame) {
    static const Colours first = MakeColours(false);
    static const Colours second = MakeColours(true);
    return secondGame ? second : first;
}

art::LetterStyle TitleStyle(const Colours& c, int scale, bool warm) {
    art::LetterStyle s;
    s.scale = scale;
    // Fortress titles are gilded, vault titles glow like embers.
    const uint8_t* ramp = !warm ? c.grey : (c.second ? c.accent : c.gold);
    int n = 7 * scale;
    // The gradient has one entry per row of a letter 7 * scale rows high and falls from level 15
    // to level 8 at any scale: with scale 1 the last step is 15 - 6 * 7 / 6 = 8, with scale 2 it
    // is 15 - 13 * 7 / 13 = 8.
    for (int i = 0; i < n; ++i) s.gradient.push_back(ramp[15 - i * 7 / std::max(1, n - 1)]);
    s.outline = c.black;
    s.shadow = c.grey[1];
    // Halving scale 1 gives 0, which would hide the shadow behind the letter, so the offset is at
    // least one pixel.
    s.shadowOffset = std::max(1, scale / 2);
    s.spacing = 1;
    return s;
}

// Paints rows of bricks clipped to the rectangle. The same seed and size give the same wall;
// brickW and brickH must be positive or the loops never advance.
void PaintStoneWall(art::Canvas& c, int x, int y, int w, int h, const Colours& col, uint32_t seed,
                    int brickW, int brickH) {
    art::Rng rng(seed);
    const uint8_t* ramp = col.stone;
    for (int row = 0; row * brickH < h; ++row) {
        // Odd rows start half a brick to the left, so the joints alternate: with brickW 16, row 1
        // begins at -8 and its first brick is cut by the left edge.
        int offset = (row % 2) * brickW / 2;
        for (int bx = -offset; bx < w; bx += brickW) {
            int base = rng.Range(4, 8);
            for (int yy = 0; yy < brickH; ++yy)
                for (int xx = 0; xx < brickW; ++xx) {
                    int px = x + bx + xx, py = y + row * brickH + yy;
                    // Clipped pixels are skipped before any random number is drawn for them, so
                    // changing the size of the wall also changes the pattern of the bricks that
                    // follow.
                    if (px < x || px >= x + w || py >= y + h) continue;
                    int level = base;
                    // Mortar is tested first and so wins where a brick's bottom row or right
                    // column meets its lit top or left edge.
                    if (yy == brickH - 1 || xx == brickW - 1) level = 1;        // mortar
                    else if (yy == 0 || xx == 0) level = base + 2;               // lit edge
                    else if (yy == brickH - 2 || xx == brickW - 2) level = base - 1;
                    if (rng.Chance(12)) level += rng.Range(-1, 1);
                    c.Set(px, py, ramp[std::clamp(level, 0, 15)]);
                }
        }
    }
}

void PaintNightSky(art::Canvas& c, int x, int y, int w, int h, const Colours& col, uint32_t seed) {
    art::Rng rng(seed);
    for (int yy = 0; yy < h; ++yy) {
        // The level climbs from 1 at the top to 5 at the bottom. In the lower half of each band,
        // every second pixel takes the next level: with h = 50, rows 0 to 4 are plain level 1 and
        // rows 5 to 9 mix 1 and 2.
        int level = 1 + yy * 5 / std::max(1, h);
        for (int xx = 0; xx < w; ++xx) {
            // Dither between two levels for a smooth fall-off.
            int l = level + (((xx + yy) & 1) && (yy * 10 / std::max(1, h)) % 2 ? 1 : 0);
            c.Set(x + xx, y + yy, col.sky[std::clamp(l, 0, 15)]);
        }
    }
    // One star for every 90 pixels, so a 320 by 200 sky gets 711 and an area below 90 pixels none.
    int stars = w * h / 90;
    for (int i = 0; i < stars; ++i) {
        int sx = x + rng.Range(0, w - 1), sy = y + rng.Range(0, h - 1);
        c.Set(sx, sy, rng.Chance(20) ? col.white : col.grey[rng.Range(8, 12)]);
    }
}

void PaintFace(art::Canvas& c, int x, int y, const Colours& col, int hurt, int look, int mood,
               uint32_t) {
    // Read before anything is drawn, as the glow further down finds free pixels by this colour.
    // The cell has to be filled with one flat colour beforehand.
    const uint8_t background = c.Get(x, y);
    const bool second = col.second;
    const uint8_t* skin = col.flesh;
    int skinShift = -hurt / 2;  // a hurt face goes pale and grey
    uint8_t greenSkin[16];
    if (mood == MoodPoisoned) {
        // Poisoned skin is the green ramp taken two levels darker. The array is local, so the skin
        // pointer must not leave this call.
        for (int i = 0; i < 16; ++i) greenSkin[i] = col.green[std::clamp(i - 2, 0, 15)];
        skin = greenSkin;
    }
    if (mood == MoodDead) {
        skin = col.grey;
        skinShift = -2;
    }
    // The shift is limited here, so the code below may ask for any level. Integer division drops
    // the half: hurt 1 shifts by 0, hurt 3 by -1 and hurt 6 by -3, which turns level 11 into 8.
    auto sk = [&](int level) { return skin[std::clamp(level + skinShift, 0, 15)]; };
    const int cx = x + 12, cy = y + 18;
    // Neck and collar.
    c.FillRect(cx - 4, cy + 9, 9, 5, sk(8));
    uint8_t collar = second ? col.accent[5] : col.green[4];
    c.FillRect(x + 2, y + 29, 21, 3, collar);
    // Drawn after the collar to leave it open at the throat.
    c.FillRect(cx - 2, y + 29, 5, 3, sk(9));
    // Head with shading: lit from the upper left.
    for (int yy = -12; yy <= 11; ++yy)
        for (int xx = -9; xx <= 9; ++xx) {
            // An ellipse 9 wide and 12 high from its centre; e is 0 in the middle and 1 on the
            // outline.
            double e = (xx * xx) / 81.0 + (yy * yy) / 144.0;
            if (e > 1.0) continue;
            // At (6, 0) e is 0.44, which costs one level, and the right side costs two more,
            // giving 8. At (-6, -1) the loss of one is made up by the upper-left bonus, giving 11.
            int level = 11 - static_cast<int>(e * 4) - (xx > 3 ? 2 : 0) + (xx < -3 && yy < 0 ? 1 : 0);
            c.Set(cx + xx, cy + yy, sk(level));
        }
    // Ears.
    c.FillRect(cx - 10, cy - 1, 2, 5, sk(8));
    c.FillRect(cx + 9, cy - 1, 2, 5, sk(6));
    // Headgear: a steel helmet in the fortress, dark cropped hair and a
    // headband in the vault.
    if (!second) {
        uint8_t h0 = col.green[3], h1 = col.green[5], h2 = col.green[7];
        for (int yy = -14; yy <= -4; ++yy)
            for (int xx = -11; xx <= 11; ++xx) {
                double e = (xx * xx) / 121.0 + ((yy + 4) * (yy + 4)) / 110.0;
                if (e <= 1.0 && yy <= -4) c.Set(cx + xx, cy + yy, xx < -3 ? h2 : (xx > 4 ? h0 : h1));
            }
        c.FillRect(cx - 12, cy - 5, 25, 2, h0);  // brim
        c.FillRect(cx - 11, cy - 5, 23, 1, h2);
    } else {
        // The lighter shade falls on every fourth diagonal, which reads as strands.
        uint8_t hair = col.wood[2], hair2 = col.wood[4];
        for (int yy = -13; yy <= -6; ++yy)
            for (int xx = -10; xx <= 10; ++xx) {
                double e = (xx * xx) / 100.0 + ((yy + 5) * (yy + 5)) / 70.0;
                if (e <= 1.0) c.Set(cx + xx, cy + yy, ((xx + yy) & 3) ? hair : hair2);
            }
        c.FillRect(cx - 9, cy - 6, 19, 2, col.accent[9]);
    }
    // Eyes.
    int ex = std::clamp(look, -1, 1);
    int eyeY = cy - 1;
    uint8_t brow = second ? col.wood[2] : col.wood[3];
    // The idle moods override the look for the pupils only; the nose further down still follows
    // look.
    if (mood == MoodIdleLeft) ex = -1;
    if (mood == MoodIdleRight) ex = 1;
    for (int side = -1; side <= 1; side += 2) {
        // The left eye sits one pixel further out because the cell has an even width: the eyes
        // cover cx - 6 to cx - 4 and cx + 3 to cx + 5, mirrored about the middle of the 24
        // columns.
        int px = cx + side * 4 - (side > 0 ? 0 : 1);
        if (mood == MoodDead) {
            c.Set(px - 1, eyeY - 1, col.black), c.Set(px + 1, eyeY + 1, col.black);
            c.Set(px + 1, eyeY - 1, col.black), c.Set(px - 1, eyeY + 1, col.black);
            c.Set(px, eyeY, col.black);
            continue;
        }
        // At hurt 4 the left eye narrows, from 5 on both do. The moods tested next override the
        // damage.
        int open = hurt >= 5 || (hurt >= 4 && side < 0) ? 1 : 2;
        if (mood == MoodOuch) open = 3;
        if (mood == MoodGrin) open = 1;
        c.FillRect(px - 1, eyeY - (open > 1 ? 1 : 0), 3, open, col.white);
        uint8_t pupil = mood == MoodGod ? col.metal[14] : (second ? col.sky[8] : col.wood[3]);
        c.Set(px + ex, eyeY, pupil);
        if (open > 1) c.Set(px + ex, eyeY - 1, pupil);
        // Brows: level, frowning as health falls, raised in idle looks.
        int tilt = hurt >= 3 ? 1 : 0;
        int by = eyeY - 3 - (mood == MoodIdleLeft || mood == MoodIdleRight || mood == MoodOuch ? 1 : 0);
        // The tilt lowers the inner end of each brow, which is the right pixel of the left brow
        // and the left pixel of the right one, so both slope towards the nose.
        c.Set(px - 1, by + (side < 0 ? 0 : tilt), brow);
        c.Set(px, by, brow);
        c.Set(px + 1, by + (side < 0 ? tilt : 0), brow);
    }
    if (mood == MoodGod) {
        // A glow around the head.
        for (int yy = 0; yy < 32; ++yy)
            for (int xx = 0; xx < 24; ++xx)
                if (c.Get(x + xx, y + yy) == background && ((xx + yy) % 3 == 0))
                    c.Set(x + xx, y + yy, col.metal[10]);
    }
    // Nose, turned a little with the look.
    const int nx = cx + (mood == MoodDead ? 0 : std::clamp(look, -1, 1));
    c.Set(nx, cy + 1, sk(7));
    c.Set(nx, cy + 2, sk(6));
    c.Set(nx + 1, cy + 3, sk(5));
    c.Set(nx - 1, cy + 3, sk(8));
    // Mouth.
    int my = cy + 6;
    uint8_t lip = skin == col.grey ? col.grey[3] : col.accent[second ? 3 : 5];
    uint8_t dark = col.black;
    switch (mood) {
        case MoodGrin:
        case MoodGod:
            c.FillRect(cx - 4, my - 1, 9, 3, dark);
            c.FillRect(cx - 3, my - 1, 7, 1, col.white);
            c.Set(cx - 5, my - 2, lip), c.Set(cx + 5, my - 2, lip);
            break;
        case MoodOuch:
            c.FillRect(cx - 1, my - 1, 3, 4, dark);
            break;
        case MoodDead:
            c.FillRect(cx - 3, my, 7, 1, dark);
            c.Set(cx + 2, my + 1, col.accent[8]);
            c.Set(cx + 2, my + 2, col.accent[6]);
            break;
        case MoodPoisoned:
            c.FillRect(cx - 3, my, 7, 1, dark);
            c.Set(cx - 3, my - 1, dark), c.Set(cx + 3, my + 1, dark);
            break;
        default:
            // Moods without a case of their own reach this point and show the damage: one corner
            // raised up to hurt 1, a level mouth at 2 and 3, clenched teeth from 4.
            if (hurt <= 1) {
                c.FillRect(cx - 3, my, 7, 1, lip);
                c.Set(cx + 3, my - 1, lip);
            } else if (hurt <= 3) {
                c.FillRect(cx - 3, my, 7, 1, lip);
            } else {
                c.FillRect(cx - 3, my, 7, 2, dark);  // gritted teeth
                c.FillRect(cx - 2, my, 5, 1, col.grey[12]);
            }
            if (mood == MoodStern) c.FillRect(cx - 4, my - 2, 9, 1, col.wood[3]);  // moustache
    }
    // Wounds grow with the damage taken: a scratch, a bruise, then blood
    // running from under the helmet, more of it at every level.
    const int wounds = mood == MoodDead ? 6 : hurt;
    // The accent ramp is red only in the first game; in the second it is orange, so blood is
    // looked up directly.
    const uint8_t blood = second ? art::Nearest(180, 10, 10, true) : col.accent[8];
    const uint8_t darkBlood = second ? art::Nearest(110, 0, 0, true) : col.accent[5];
    // Leaves white and black pixels alone, so blood does not cover the whites of the eyes or the
    // dark of the mouth. It reads the canvas back, which is why wounds come after all the
    // features.
    auto stain = [&](int px, int py, uint8_t colour) {
        if (c.Get(px, py) != col.white && c.Get(px, py) != col.black) c.Set(px, py, colour);
    };
    auto trickle = [&](int px, int py, int length) {
        for (int k = 0; k < length; ++k) {
            // The upper half runs straight down, then the trickle wavers one pixel away from the
            // middle of the face. With length 7, steps 0 to 3 are straight, 4 and 5 move out and 6
            // returns; a dark drop is added below the last step.
            stain(px + (k * 7 / 5) % 2 * (px < cx ? -1 : 1) * (k > length / 2), py + k, k < 2 ? darkBlood : blood);
            if (k == length - 1) stain(px, py + k + 1, darkBlood);
        }
    };
    // The tests add up instead of excluding each other: level 4 shows the scratch, the bruise and
    // both trickles.
    if (wounds >= 1) {
        stain(cx + 4, cy + 4, blood);
        stain(cx + 5, cy + 3, blood);
        stain(cx + 6, cy + 2, darkBlood);
    }
    if (wounds >= 2)
        for (int k = -1; k <= 1; ++k) stain(cx - 4 + k, cy + 2, sk(5));
    if (wounds >= 3) trickle(cx - 7, cy - 4, 7);
    if (wounds >= 4) trickle(cx + 7, cy - 4, 10);
    if (wounds >= 5) {
        trickle(cx - 1, cy - 4, 3);
        trickle(cx - 8, cy - 2, 11);
        stain(cx + 3, cy + 7, blood);
        stain(cx + 3, cy + 8, darkBlood);
    }
    if (wounds >= 6) {
        for (int k = -6; k <= 6; k += 2) stain(cx + k, cy - 4, k % 4 ? blood : darkBlood);
        trickle(cx + 1, cy + 4, 3);
        trickle(cx + 5, cy - 3, 12);
    }
}

// Paints a normal face and then replaces its headgear. Characters 1 to 5 get features of their
// own; 0 and numbers above 5 keep the plain face. The number must not be negative, as it selects
// the mood by remainder.
void PaintCharacter(art::Canvas& c, int x, int y, const Colours& col, int character, uint32_t seed) {
    const uint8_t background = c.Get(x, y);
    static constexpr int moods[6] = {MoodNormal, MoodStern, MoodNormal, MoodStern, MoodStern, MoodNormal};
    PaintFace(c, x, y, col, character == 2 ? 1 : 0, 0, moods[character % 6], seed);
    const int cx = x + 12, cy = y + 18;
    // Erases whole rows, counted from cy, with the colour read before PaintFace drew. The cases
    // that use it go on to skull and only then the hat, since each step paints over the one
    // before.
    auto clearTop = [&](int fromRow, int toRow) {
        for (int yy = fromRow; yy <= toRow; ++yy)
            for (int xx = -12; xx <= 12; ++xx) c.Set(cx + xx, cy + yy, background);
    };
    // Uses the same ellipse as the head in PaintFace, so the new crown joins the sides of the face
    // without a step.
    auto skull = [&](const uint8_t* ramp, int shift) {
        for (int yy = -12; yy <= -4; ++yy)
            for (int xx = -9; xx <= 9; ++xx)
                if ((xx * xx) / 81.0 + (yy * yy) / 144.0 <= 1.0)
                    c.Set(cx + xx, cy + yy, ramp[std::clamp(11 - (xx > 3 ? 2 : 0) + shift, 0, 15)]);
    };
    switch (character) {
        case 1: {  // the warden: peaked officer's cap with a gold band
            clearTop(-16, -6);
            skull(col.flesh, 0);
            c.FillRect(cx - 10, cy - 13, 21, 6, col.grey[3]);
            c.FillRect(cx - 11, cy - 14, 23, 2, col.grey[4]);
            c.FillRect(cx - 10, cy - 8, 21, 2, col.gold[11]);
            c.FillRect(cx - 12, cy - 6, 25, 2, col.black);
            c.Disc(cx, cy - 11, 1, col.gold[14]);
            break;
        }
        case 2: {  // the jailer: bald head and stubble
            clearTop(-16, -6);
            skull(col.flesh, 0);
            c.Set(cx - 4, cy - 10, col.flesh[14]), c.Set(cx - 3, cy - 11, col.flesh[14]);
            // Seeded by the caller, so the stubble stays the same from run to run.
            art::Rng rng(seed);
            for (int i = 0; i < 24; ++i) {
                int sx = cx + rng.Range(-6, 6), sy = cy + rng.Range(4, 10);
                if (c.Get(sx, sy) != col.black) c.Set(sx, sy, col.wood[3]);
            }
            break;
        }
        case 3: {  // the colonel: flat-topped field cap and a scar
            clearTop(-16, -6);
            skull(col.flesh, 0);
            c.FillRect(cx - 10, cy - 15, 21, 9, col.green[4]);
            c.FillRect(cx - 10, cy - 15, 21, 1, col.green[7]);
            c.FillRect(cx - 12, cy - 6, 25, 2, col.green[2]);
            c.FillRect(cx - 1, cy - 12, 3, 3, col.grey[13]);
            c.Line(cx + 3, cy - 3, cx + 6, cy + 4, col.accent[col.second ? 4 : 6]);
            break;
        }
        case 4: {  // the sovereign: crown and a grey beard
            clearTop(-17, -7);
            skull(col.flesh, 0);
            c.FillRect(cx - 9, cy - 10, 19, 4, col.gold[11]);
            // Five points of 3 pixels at steps of 4 leave one column between them and span cx - 9
            // to cx + 9, the width of the band below.
            for (int k = -2; k <= 2; ++k) {
                int px = cx + k * 4;
                c.FillRect(px - 1, cy - 14, 3, 4, col.gold[12]);
                c.Set(px, cy - 15, col.gold[14]);
            }
            c.Set(cx, cy - 8, col.accent[12]);
            // A half ellipse that starts at cy + 4, where it covers the stern moustache. The gap
            // in row 6 keeps the middle five pixels of the mouth visible.
            for (int yy = 4; yy <= 12; ++yy)
                for (int xx = -8; xx <= 8; ++xx)
                    if ((xx * xx) / 64.0 + ((yy - 4) * (yy - 4)) / 72.0 <= 1.0 && !(yy == 6 && std::abs(xx) < 3))
                        c.Set(cx + xx, cy + yy, col.grey[((xx + yy) & 1) ? 11 : 13]);
            break;
        }
        case 5: {  // the wraith: a dark hood around a pale face
            // Turns each flesh level into the grey one step darker, with level 0 staying at 0. The
            // call takes no rectangle, so do not count on it stopping at this cell.
            for (int i = 0; i < 16; ++i) c.Recolour(col.flesh[i], col.grey[std::max(0, i - 1)]);
            for (int yy = -16; yy <= 13; ++yy)
                for (int xx = -12; xx <= 12; ++xx) {
                    double outer = (xx * xx) / 144.0 + (yy * yy) / 240.0;
                    double inner = (xx * xx) / 64.0 + ((yy - 1) * (yy - 1)) / 121.0;
                    // The hood fills the ring between the two ellipses, and above row -5 the
                    // opening as well, so it comes down over the forehead.
                    if (outer <= 1.0 && (inner > 1.0 || yy < -5)) c.Set(cx + xx, cy + yy, col.sky[2 + (xx < 0 ? 1 : 0)]);
                }
            for (int side = -1; side <= 1; side += 2) {
                // Same eye position as in PaintFace, so the green blocks cover its whites and
                // pupils exactly. They come after the hood and the recolouring so that neither
                // changes them.
                int px = cx + side * 4 - (side > 0 ? 0 : 1);
                c.FillRect(px - 1, cy - 2, 3, 2, col.green[13]);
            }
            break;
        }
        default: break;
    }
}

}  // namespace gfx
