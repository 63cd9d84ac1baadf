// Pictures of the screens between levels: the large letters, the breathing
// player of the tally, the victory portrait, the get-ready plate, the pause
// sign, the rating notice and the second game's victory prologue.
#include <algorithm>
#include <cmath>

#include "freedata/graphics/painters.h"
#include "variants/graphics_ids.h"

namespace gfx {

namespace {

constexpr uint8_t tallyBackground = 127, ratingBackground = 130;

// A 16-row letter cell: the face letter at double size, bold, outlined.
art::Canvas BigLetter(const Colours& col, char ch, int width) {
    art::Canvas c(width, 16, tallyBackground);
    art::LetterStyle s;
    s.scale = 2;
    // Twelve rows tall: the cap, middle and base strokes doubled, so that
    // lines of large letters 16 pixels apart keep a gap between them.
    s.rows = {0, 0, 1, 1, 2, 3, 3, 4, 5, 5, 6, 6};
    const uint8_t* ramp = col.second ? col.accent : col.gold;
    for (int i = 0; i < 12; ++i) s.gradient.push_back(ramp[15 - i * 8 / 11]);
    s.outline = col.black;
    s.shadow = col.black;
    std::string text(1, ch);
    int w = art::LetterTextWidth(text, s);
    art::DrawLetters(c, (width - w) / 2, 2, text, s);
    return c;
}

// The player from the chest up, for the tally screen; `out` lifts the
// shoulders and widens the chest a little.
art::Canvas TallyPlayer(const Colours& col, bool out) {
    art::Canvas c(96, 96, tallyBackground);
    art::Canvas face(24, 32, tallyBackground);
    PaintFace(face, 0, 0, col, 0, 0, MoodNormal, art::Seed("tally"));
    int lift = out ? 1 : 0;
    // Shoulders and tunic.
    const uint8_t* cloth = col.second ? col.sky : col.green;
    for (int y = 58 - lift; y < 96; ++y) {
        int half = std::min(44, 18 + (y - 58 + lift) * 3 + (out ? 1 : 0));
        for (int x = 48 - half; x < 48 + half; ++x) {
            int level = 6 - std::abs(x - 48) / 10 + (x < 40 ? 1 : 0);
            c.Set(x, y, cloth[std::clamp(level, 1, 15)]);
        }
    }
    // Belt of cartridges across the chest.
    for (int i = 0; i < 40; ++i) {
        int x = 26 + i, y = 64 - lift + i * 3 / 5;
        c.FillRect(x, y, 2, 3, col.wood[5]);
        if (i % 4 == 0) c.Set(x, y + 1, col.metal[12]);
    }
    // Collar badge.
    c.FillRect(60, 62 - lift, 5, 4, col.metal[13]);
    // The face, doubled.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 24; ++x) {
            uint8_t p = face.Get(x, y);
            if (p == tallyBackground) continue;
            c.FillRect(24 + 2 * x, -2 - lift + 2 * y, 2, 2, p);
        }
    return c;
}

art::Canvas Victor(const Colours& col) {
    art::Canvas c(88, 120, tallyBackground);
    art::Canvas face(24, 32, tallyBackground);
    PaintFace(face, 0, 0, col, 1, 0, MoodGrin, art::Seed("victor"));
    const uint8_t* cloth = col.second ? col.sky : col.green;
    // Tunic widening to the shoulders, shaded from the left.
    for (int y = 58; y < 96; ++y) {
        int half = std::min(22, 12 + (y - 58));
        if (y > 80) half = 22 - (y - 80) / 4;
        for (int x = 44 - half; x < 44 + half; ++x) {
            int level = 7 - (x - 44 + half) * 4 / (2 * half) + (x < 44 - half + 3 ? 2 : 0);
            c.Set(x, y, cloth[std::clamp(level, 1, 15)]);
        }
    }
    // Belt and buckle, then the legs.
    c.FillRect(24, 90, 40, 4, col.wood[4]);
    c.FillRect(24, 90, 40, 1, col.wood[7]);
    c.FillRect(41, 89, 6, 6, col.gold[12]);
    c.FillRect(43, 91, 2, 2, col.wood[4]);
    for (int leg = 0; leg < 2; ++leg) {
        int lx = leg ? 46 : 28;
        c.FillRect(lx, 94, 14, 20, cloth[leg ? 3 : 5]);
        c.FillRect(lx - 1, 114, 16, 6, col.grey[2]);
        c.FillRect(lx - 1, 114, 16, 1, col.grey[5]);
    }
    // The raised arm with a pennant.
    for (int i = 0; i < 30; ++i) c.FillRect(58 + i / 4, 64 - i, 6, 2, cloth[6 - i / 12]);
    c.Disc(68, 32, 4, col.flesh[10]);
    c.Set(66, 30, col.flesh[13]);
    c.FillRect(70, 2, 2, 34, col.wood[8]);
    c.FillRect(70, 2, 1, 34, col.wood[11]);
    for (int y = 2; y < 20; ++y) {
        int len = 15 - std::abs(y - 11) / 2;
        c.FillRect(72, y, len, 1, (y / 3) % 2 ? col.accent[11] : col.accent[9]);
    }
    // The other arm on the hip.
    for (int i = 0; i < 14; ++i) c.FillRect(20 - i / 5, 64 + i, 5, 1, cloth[8]);
    c.Disc(19, 80, 3, col.flesh[9]);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 24; ++x) {
            uint8_t p = face.Get(x, y);
            if (p != tallyBackground) c.FillRect(20 + 2 * x, 2 * y, 2, 2, p);
        }
    return c;
}

art::Canvas GetReady(const Colours& col, bool second) {
    art::Canvas c(224, 48);
    const uint8_t* plate = col.stone;
    c.Bevel(0, 0, 224, 48, plate[13], plate[8], plate[3], 2);
    art::Rng rng(art::Seed("getready"));
    for (int i = 0; i < 300; ++i) {
        int x = rng.Range(3, 220), y = rng.Range(3, 40);
        c.Set(x, y, plate[rng.Range(6, 10)]);
    }
    for (int x : {6, 217}) {
        c.Set(x, 6, plate[15]), c.Set(x + 1, 7, plate[2]);
        c.Set(x, 38, plate[15]), c.Set(x + 1, 39, plate[2]);
    }
    art::LetterStyle s = TitleStyle(col, 3, true);
    art::DrawLettersCentred(c, 112, 8, second ? "GET SET!" : "GET READY!", s);
    // The groove the progress bar runs in.
    c.FillRect(4, 43, 216, 4, plate[2]);
    return c;
}

art::Canvas Pause(const Colours& col) {
    art::Canvas c(64, 40);
    c.Bevel(0, 0, 64, 40, col.grey[13], col.second ? col.sky[4] : col.accent[4], col.black, 2);
    c.FillRect(26, 6, 4, 12, col.grey[15]);
    c.FillRect(34, 6, 4, 12, col.grey[15]);
    art::LetterStyle s;
    s.gradient = {col.grey[15], col.grey[15], col.grey[14], col.grey[13], col.grey[12], col.grey[11], col.grey[10]};
    s.shadow = col.black;
    s.bold = true;
    art::DrawLettersCentred(c, 32, 24, "PAUSED", s);
    return c;
}

art::Canvas Rating(const Colours& col) {
    art::Canvas c(96, 80, ratingBackground);
    c.Bevel(0, 0, 96, 80, col.grey[15], col.grey[13], col.grey[6], 2);
    // The card is lit from the upper left: it greys a step toward the lower
    // right, through a checker at the change so the step is soft.
    for (int y = 2; y < 78; ++y)
        for (int x = 2; x < 94; ++x) {
            int d = x + y * 2;
            if (d > 150 || (d > 130 && ((x + y) & 1))) c.Set(x, y, col.grey[12]);
        }
    c.FillRect(4, 4, 88, 20, col.black);
    c.FillRect(5, 5, 86, 1, col.grey[5]);  // the banner's rolled top edge
    art::LetterStyle big;
    big.scale = 2;
    big.gradient = {col.white, col.white, col.grey[14], col.grey[13]};
    big.shadow = col.grey[4];
    art::DrawLettersCentred(c, 48, 7, "FREE", big);
    art::LetterStyle s;
    s.gradient = {col.black};
    art::DrawLettersCentred(c, 48, 30, "TOLVANE", s);
    art::DrawLettersCentred(c, 48, 40, "DATA SET", s);
    art::DrawLettersCentred(c, 48, 50, "ALL ART", s);
    art::DrawLettersCentred(c, 48, 60, "MADE BY CODE", s);
    c.FillRect(8, 72, 80, 2, col.black);
    return c;
}

art::Canvas SecretMark(const Colours& col) {
    art::Canvas c(24, 16, BackdropPixel(col, 184, 80, false));
    // A small vault door with a keyhole.
    c.Disc(12, 8, 7, col.metal[8]);
    c.Ring(12, 8, 7, col.metal[13]);
    c.Disc(12, 7, 2, col.black);
    c.FillRect(11, 8, 3, 4, col.black);
    c.Set(7, 4, col.accent[13]);
    return c;
}

// The second game's victory prologue: the vault door swinging open on the
// fire inside, in four steps.
art::Canvas Prologue(const Colours& col, int step) {
    art::Canvas c(80, 96, tallyBackground);
    c.FillRect(4, 4, 72, 88, col.stone[3]);
    c.FrameRect(4, 4, 72, 88, col.stone[8]);
    // The fire behind.
    art::Rng rng(art::Seed("prologue", step));
    for (int y = 10; y < 86; ++y)
        for (int x = 10; x < 70; ++x) {
            int level = 6 + (86 - y) / 12 + rng.Range(-2, 2);
            c.Set(x, y, col.accent[std::clamp(level, 0, 15)]);
        }
    // The door, narrowing as it swings.
    int doorW = 60 - step * 18;
    if (doorW > 0) {
        c.FillRect(10, 10, doorW, 76, col.metal[6]);
        c.FrameRect(10, 10, doorW, 76, col.metal[11]);
        for (int k = 0; k < 3; ++k) c.FillRect(10 + doorW / 2 - 1, 22 + k * 22, 3, 6, col.metal[13]);
    }
    return c;
}

}  // namespace

art::Canvas PaintScreenPicture(const PaintContext& ctx) {
    const Colours& col = ctx.col;
    const int id = ctx.entry.id;
    if (id == picBreathIn) return TallyPlayer(col, false);
    if (id == picBreathOut) return TallyPlayer(col, true);
    if (id == picColon) return BigLetter(col, ':', 8);
    if (id >= picDigitZero && id <= picDigitZero + 9) return BigLetter(col, static_cast<char>('0' + id - picDigitZero), 16);
    if (id == picPercent) return BigLetter(col, '%', 16);
    if (id >= picLetterA && id <= picLetterA + 25) return BigLetter(col, static_cast<char>('A' + id - picLetterA), 16);
    if (id == picExclamation) return BigLetter(col, '!', 8);
    if (id == picApostrophe) return BigLetter(col, '\'', 8);
    if (id == picVictor) return Victor(col);
    if (id == picRatingNotice) return Rating(col);
    if (id == picSecretLevelMark) return SecretMark(col);
    if (id >= picFirstPrologue && id < picFirstPrologue + prologuePictures) return Prologue(col, id - picFirstPrologue);
    if (id == 181) return Pause(col);
    return GetReady(col, ctx.second());
}

}  // namespace gfx
