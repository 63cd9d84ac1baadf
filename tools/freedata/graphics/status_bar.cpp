// The status bar and everything drawn into it: digits, faces, keys and
// weapons. The elements carry the colour of the recessed panel they sit in,
// so that the bar and its elements join without seams.
#include <algorithm>

#include "freedata/graphics/painters.h"
#include "variants/graphics_ids.h"

namespace gfx {

namespace {

// Panel behind digits, face, keys and weapon.
uint8_t PanelColour(const Colours& c) { return c.second ? c.sky[1] : c.grey[1]; }
uint8_t DigitInk(const Colours& c, int level) { return c.second ? c.accent[level] : c.metal[level]; }

// The numbers of the bar: first 8-pixel column, digit count, label. They
// sit at row 16; the face is at row 4, the keys at rows 4 and 20, the
// weapon at row 8.
struct Field {
    int column, digits;
    const char* label;
};
constexpr Field fields[] = {
    {2, 2, "FLOOR"}, {6, 6, "SCORE"}, {14, 1, "LIVES"}, {21, 3, "HEALTH"}, {27, 2, "AMMO"},
};

// The engine fills the bar's outer 8 columns on each side with the border
// colour (and, around a changed border, its top three rows) and draws the
// lower and right bevel lines itself (row 37, column 311), so the plate and
// everything on it lie inside columns 8..310.
constexpr int plateLeft = 8, plateRight = 311, plateTop = 3, plateBottom = 37;

art::Canvas StatusBar(const Colours& col) {
    art::Canvas c(320, 40);
    art::Rng rng(art::Seed("statusbar", col.second));
    // Riveted stone-grey plate in the fortress, cold blue steel in the vault.
    const uint8_t* plate = col.second ? col.metal : col.stone;
    c.FillRect(0, 0, 320, 40, plate[8]);
    // Riveted metal plate with a little grain.
    for (int y = plateTop; y < plateBottom; ++y)
        for (int x = plateLeft; x < plateRight; ++x) {
            int level = 8 - y / 10 + (rng.Chance(10) ? rng.Range(-1, 1) : 0);
            c.Set(x, y, plate[std::clamp(level, 0, 15)]);
        }
    // The top and left edges catch the light.
    c.FillRect(plateLeft, plateTop, plateRight - plateLeft, 1, plate[13]);
    c.FillRect(plateLeft, plateTop + 1, plateRight - plateLeft, 1, plate[11]);
    c.FillRect(plateLeft, plateTop, 1, plateBottom - plateTop, plate[13]);
    for (int x = 13; x + 1 < plateRight - 2; x += 26) {
        if (x >= 126 && x <= 162) continue;  // not under the face
        c.Set(x, 6, plate[14]), c.Set(x + 1, 7, plate[3]);
        c.Set(x, 34, plate[14]), c.Set(x + 1, 35, plate[3]);
    }
    uint8_t panel = PanelColour(col);
    auto recess = [&](int x, int y, int w, int h) {
        c.FillRect(x - 2, y - 2, w + 4, h + 4, plate[3]);
        c.FillRect(x - 1, y - 1, w + 2, h + 2, plate[2]);
        c.FillRect(x - 2, y + h + 1, w + 4, 1, plate[12]);
        c.FillRect(x + w + 1, y - 2, 1, h + 4, plate[12]);
        c.FillRect(x, y, w, h, panel);
    };
    art::LetterStyle label;
    label.gradient = {col.grey[15], col.grey[14], col.grey[13], col.grey[12], col.grey[12], col.grey[11], col.grey[10]};
    label.shadow = plate[2];
    for (const Field& f : fields) {
        recess(f.column * 8, 16, f.digits * 8, 16);
        art::DrawLettersCentred(c, f.column * 8 + f.digits * 4, 6, f.label, label);
    }
    recess(136, 4, 24, 32);    // face
    recess(240, 4, 8, 32);     // keys
    recess(256, 8, 48, 24);    // weapon
    return c;
}

art::Canvas Digit(const Colours& col, int d) {
    art::Canvas c(8, 16, PanelColour(col));
    if (d < 0) return c;  // the blank cell
    art::Letter l = art::FaceLetter(static_cast<unsigned char>('0' + d));
    // A tall seven-row digit doubled in height: rows 1..14, one column bold.
    for (int r = 0; r < 7; ++r)
        for (int x = 0; x < 5; ++x)
            if (art::LetterDot(l, x, r))
                for (int dy = 0; dy < 2; ++dy) {
                    int y = 1 + r * 2 + dy;
                    uint8_t ink = DigitInk(col, 15 - y / 3);
                    c.Set(1 + x, y, ink);
                    c.Set(2 + x, y, ink);
                }
    return c;
}

art::Canvas Key(const Colours& col, int kind) {
    art::Canvas c(8, 16, PanelColour(col));
    const uint8_t* ramp = kind == 1 ? col.metal : col.grey;
    if (kind == 0) {
        // An empty hook where a key would hang.
        c.Ring(4, 4, 2, col.grey[4]);
        c.FillRect(4, 7, 1, 6, col.grey[3]);
        return c;
    }
    if (kind == 1) ramp = col.gold;
    c.Disc(4, 4, 3, ramp[9]);
    c.Disc(4, 4, 1, PanelColour(col));
    c.Set(2, 2, ramp[14]), c.Set(3, 1, ramp[13]);
    c.FillRect(3, 7, 2, 8, ramp[10]);
    c.FillRect(3, 7, 1, 8, ramp[13]);
    c.FillRect(5, 11, 2, 1, ramp[9]);
    c.FillRect(5, 13, 2, 2, ramp[9]);
    return c;
}

// A bar lit from above: highlight on the top row, shadow on the bottom.
void Shaded(art::Canvas& c, int x, int y, int w, int h, const uint8_t* ramp, int level) {
    for (int yy = 0; yy < h; ++yy) {
        int l = level;
        if (yy == 0) l += 4;
        else if (yy == 1 && h > 3) l += 2;
        else if (yy == h - 1) l -= 3;
        c.FillRect(x, y + yy, w, 1, ramp[std::clamp(l, 0, 15)]);
    }
}

art::Canvas Weapon(const Colours& col, int w) {
    art::Canvas c(48, 24, PanelColour(col));
    const uint8_t* steel = col.second ? col.metal : col.grey;
    const uint8_t* wood = col.wood;
    const uint8_t* brass = col.gold;
    switch (w) {
        case 0: {  // dagger, point up and to the right
            for (int i = 0; i < 30; ++i) {
                int x = 14 + i, y = 17 - i * 12 / 30;
                int half = i < 24 ? 1 : 0;
                for (int k = -half; k <= half + 1; ++k) c.Set(x, y + k, steel[k <= 0 ? 14 : (k == 1 ? 10 : 6)]);
            }
            c.Line(16, 17, 41, 7, steel[15]);      // the edge catching the light
            for (int k = 0; k < 9; ++k) c.Set(10 + k / 3, 11 + k, brass[12 - k / 3]);  // cross guard
            c.Line(9, 11, 13, 21, brass[13]);
            c.Line(10, 11, 14, 21, brass[9]);
            for (int i = 0; i < 8; ++i) c.FillRect(3 + i, 19 - i / 3, 2, 3, wood[i % 2 ? 5 : 7]);  // grip
            c.Disc(3, 21, 2, brass[11]);
            c.Set(2, 20, brass[15]);
            break;
        }
        case 1: {  // pistol
            Shaded(c, 8, 5, 32, 7, steel, 7);       // slide
            for (int x = 28; x < 38; x += 2) c.FillRect(x, 6, 1, 4, steel[4]);
            c.FillRect(38, 4, 2, 1, steel[12]);     // sight
            c.FillRect(40, 7, 3, 3, steel[3]);      // muzzle
            Shaded(c, 10, 12, 18, 3, steel, 5);     // frame
            for (int i = 0; i < 9; ++i) Shaded(c, 9 - i / 2, 14 + i, 9, 1, wood, 7 - i / 3);  // grip
            c.Ring(21, 16, 3, steel[9]);            // trigger guard
            c.FillRect(20, 14, 1, 3, steel[12]);
            c.FillRect(6, 6, 2, 3, steel[10]);      // hammer
            break;
        }
        case 2: {  // rifle with a long magazine
            for (int i = 0; i < 8; ++i) Shaded(c, 1, 8 + i / 2, 13, 2, wood, 7);  // stock
            c.FillRect(1, 8, 3, 8, wood[4]);
            Shaded(c, 14, 7, 20, 6, steel, 6);      // receiver
            Shaded(c, 34, 8, 13, 3, steel, 8);      // barrel
            c.FillRect(44, 6, 1, 2, steel[12]);     // front sight
            Shaded(c, 34, 11, 8, 3, wood, 6);       // fore grip
            for (int i = 0; i < 10; ++i) c.FillRect(22 + i / 4, 13 + i, 4, 1, steel[i == 9 ? 2 : 5]);  // magazine
            c.Ring(18, 15, 2, steel[9]);
            c.FillRect(16, 14, 2, 6, wood[6]);      // pistol grip
            break;
        }
        default: {  // gatling gun: a bundle of barrels and a crank
            Shaded(c, 2, 6, 16, 12, steel, 5);
            c.FillRect(2, 6, 16, 1, steel[12]);
            for (int b = 0; b < 3; ++b) Shaded(c, 18, 7 + b * 4, 28, 3, steel, 9 - b * 2);
            for (int x : {24, 33, 42}) Shaded(c, x, 5, 2, 14, brass, 9);
            c.Ring(8, 12, 4, brass[10]);            // crank wheel
            c.Line(8, 12, 12, 8, brass[13]);
            c.FillRect(12, 7, 2, 2, wood[9]);
            c.FillRect(1, 18, 8, 3, wood[6]);
            c.FillRect(1, 18, 8, 1, wood[9]);
            break;
        }
    }
    return c;
}

}  // namespace

art::Canvas PaintStatusPicture(const PaintContext& ctx) {
    const Colours& col = ctx.col;
    const int id = ctx.entry.id;
    if (id == statusBarPicture) return StatusBar(col);
    if (id >= picWeaponFirst && id <= picWeaponFirst + 3) return Weapon(col, id - picWeaponFirst);
    if (id >= picNoKey && id <= picKey2) return Key(col, id - picNoKey);
    if (id >= picDigitBlank && id <= picDigitFirst + 9) return Digit(col, id - picDigitFirst);
    // Faces.
    art::Canvas c(24, 32, PanelColour(col));
    uint32_t seed = art::Seed("face", id, ctx.second());
    if (id >= picFaceFirst && id <= picFaceFirst + 20) {
        int level = (id - picFaceFirst) / 3, pose = (id - picFaceFirst) % 3;
        static constexpr int looks[3] = {0, -1, 1};
        PaintFace(c, 0, 0, col, level, looks[pose], MoodNormal, art::Seed("face", level));
    } else if (id == picFaceDead) {
        PaintFace(c, 0, 0, col, 6, 0, MoodDead, seed);
    } else if (id == picFaceGrin) {
        PaintFace(c, 0, 0, col, 0, 0, MoodGrin, seed);
    } else if (id >= picFaceGod && id <= picFaceGod + 2) {
        static constexpr int looks[3] = {0, -1, 1};
        PaintFace(c, 0, 0, col, 0, looks[id - picFaceGod], MoodGod, seed);
    } else if (id == picFaceIdle1) {
        PaintFace(c, 0, 0, col, 0, -1, MoodIdleLeft, seed);
    } else if (id == picFaceIdle2) {
        PaintFace(c, 0, 0, col, 0, 1, MoodIdleRight, seed);
    } else if (id == picFaceHeavyHit) {
        PaintFace(c, 0, 0, col, 3, 0, MoodOuch, seed);
    } else if (id == picFaceVial) {
        PaintFace(c, 0, 0, col, 2, 0, MoodPoisoned, seed);
    }
    return c;
}

}  // namespace gfx
