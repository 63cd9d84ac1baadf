// The player's weapon in hand (knife, handgun, auto gun, gatling gun), idle
// and through its four attack frames, at the bottom centre of the view; and
// the two marks drawn over the view.
#include <cmath>

#include "freedata/art/canvas.h"
#include "freedata/pages/paint.h"

namespace pages {

namespace {

const Rgb kHand = C(222, 170, 130);
const Rgb kSleeve = C(70, 90, 60);
const Rgb kMetal = C(86, 88, 96);

// A box lit from the left: a light edge, the face, a dark edge.
void Slab(Paint& p, int x, int y, int w, int h, Rgb c) {
    for (int i = 0; i < w; ++i) {
        double t = w > 1 ? double(i) / (w - 1) : 0.5;
        double f = 1.25 - 0.55 * t;
        if (i == 0) f = 1.45;
        if (i == w - 1) f = 0.55;
        for (int j = 0; j < h; ++j) p.Set(x + i, y + j, Scale(c, f));
    }
}

void Flash(Paint& p, double cx, double cy, double r, int seed) {
    art::Rng rng(art::Seed("muzzle", seed));
    for (int k = 0; k < 8; ++k) {
        double a = (k * 45 + rng.Range(0, 20)) * 3.14159 / 180;
        double len = r * (1.0 + rng.Range(0, 60) / 100.0);
        p.Line(cx, cy, cx + std::cos(a) * len, cy + std::sin(a) * len * 0.8, C(255, 180, 40), 2.5);
    }
    p.Disc(cx, cy, r * 0.75, C(255, 220, 90));
    p.Disc(cx, cy, r * 0.4, C(255, 255, 230));
}

// A hand gripping from below: knuckles wrapped round the grip, the wrist,
// and the sleeved forearm reaching down to the bottom edge toward armX.
void Hand(Paint& p, double x, double y, double w, double armX) {
    double wrist = y + 4;
    for (int yy = int(wrist); yy < 64; ++yy) {
        double t = (yy - wrist) / std::max(1.0, 64 - wrist);
        double cx = x + (armX - x) * t, half = w * 0.42 + t * 3;
        for (int xx = int(std::floor(cx - half)); xx <= int(std::ceil(cx + half)); ++xx) {
            double u = (xx - (cx - half)) / (2 * half);
            p.Set(xx, yy, Scale(kSleeve, 1.25 - 0.6 * u));
        }
    }
    p.Ellipse(x, y + 3, w * 0.46, 3.2, Scale(kHand, 0.85));
    for (int k = 0; k < 4; ++k)
        p.Ellipse(x - w * 0.36 + k * w * 0.24, y, w * 0.14 + 0.5, 2.3, Scale(kHand, 1.08 - 0.07 * k));
}

void Knife(int frame, Paint& p) {
    // Idle low at the right; the stab rises toward the centre and shrinks
    // with the distance of the thrust.
    static const double hx[5] = {33, 36, 31, 30, 32}, hy[5] = {50, 46, 38, 34, 44};
    static const double len[5] = {16, 18, 13, 10, 15};
    double x = hx[frame], y = hy[frame], l = len[frame];
    double lean = frame == 1 ? 6 : (frame == 0 ? 3 : -1);
    for (int k = 0; k < 3; ++k)
        p.Line(x - 1 + k, y, x - 1 + k + lean, y - l, Scale(C(200, 206, 214), 1.15 - 0.2 * k));
    p.Line(x + lean, y - l, x + lean * 1.05, y - l - 2, C(240, 240, 245));
    p.Rect(int(x) - 4, int(y), 9, 2, C(120, 100, 40));
    Hand(p, x, y + 3, 8, x + 6);
}

void Handgun(int frame, Paint& p) {
    static const int rise[5] = {0, 2, 4, 6, 2};
    int y = 40 - rise[frame];
    if (frame == 2) Flash(p, 32, y - 6, 7, 1);
    Slab(p, 28, y, 8, 9, kMetal);
    p.Rect(31, y - 1, 2, 1, C(40, 40, 44));
    Slab(p, 29, y + 9, 6, 8, Scale(kMetal, 0.8));
    Hand(p, 32, y + 12, 12, 38);
    Hand(p, 30, y + 15, 9, 24);
}

void AutoGun(int frame, Paint& p) {
    static const int rise[5] = {0, 1, 3, 3, 1};
    int y = 36 - rise[frame];
    if (frame == 2 || frame == 3) Flash(p, 32, y - 6, frame == 2 ? 8 : 6, frame + 10);
    Slab(p, 27, y, 10, 14, kMetal);
    Slab(p, 30, y - 2, 4, 3, Scale(kMetal, 0.7));
    Slab(p, 25, y + 14, 14, 10, C(120, 76, 40));
    p.Rect(29, y + 4, 6, 1, C(40, 40, 44));
    Hand(p, 27, y + 16, 10, 18);
    Hand(p, 38, y + 20, 11, 46);
}

void Gatling(int frame, Paint& p) {
    static const int rise[5] = {0, 1, 2, 2, 1};
    int y = 32 - rise[frame];
    if (frame == 2 || frame == 3) Flash(p, 32, y - 5, 9, frame + 20);
    // Barrels seen end-on around the spindle; they turn between frames.
    for (int k = 0; k < 6; ++k) {
        double a = (k * 60 + frame * 30) * 3.14159 / 180;
        double bx = 32 + 6 * std::cos(a), by = y + 6 + 5 * std::sin(a);
        p.Disc(bx, by, 2.4, Scale(kMetal, 1.1 + 0.3 * std::sin(a)));
        p.Disc(bx, by, 1.0, C(20, 20, 22));
    }
    Slab(p, 22, y + 12, 20, 14, Scale(kMetal, 1.1));
    p.Rect(24, y + 16, 16, 2, C(200, 160, 50));
    Slab(p, 20, y + 26, 24, 12, Scale(kMetal, 0.8));
    Hand(p, 22, y + 26, 11, 12);
    Hand(p, 42, y + 26, 11, 52);
}

}  // namespace

void DrawWeapon(int weapon, int frame, Paint& out) {
    frame = frame < 0 ? 0 : (frame > 4 ? 4 : frame);
    switch (weapon) {
        case 0: Knife(frame, out); break;
        case 1: Handgun(frame, out); break;
        case 2: AutoGun(frame, out); break;
        default: Gatling(frame, out); break;
    }
    // Drawn small, shown large: the hand fills the lower half of the view.
    out.Zoom(1.9, 32, 64);
    out.Outline(0.6);
}

void DrawMark(int sprite, Paint& out) {
    // Plate at the top centre of the view with a word on it.
    const char* word = sprite == 0 ? "DEMO" : "REPLAY";
    int w = art::Canvas::TextWidth(word) + 3;
    int x = 32 - w / 2;
    out.Rect(x, 2, w, 11, C(30, 30, 60));
    out.Rect(x, 2, w, 1, C(120, 120, 200));
    out.Rect(x, 12, w, 1, C(10, 10, 30));
    art::Canvas glyphs(64, 16, 0);
    glyphs.Text(x + 2, 4, word, 1);
    for (int y = 0; y < 16; ++y)
        for (int i = 0; i < 64; ++i)
            if (glyphs.Get(i, y)) out.Set(i, y, C(250, 230, 120));
}

}  // namespace pages
