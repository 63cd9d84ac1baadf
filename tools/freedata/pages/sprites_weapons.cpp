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
const Rgb kMetal = C(80, 82, 92);
const Rgb kWood = C(130, 80, 40);

// The weapons are seen from behind and above: screen up is forward, the
// gun's top faces the viewer, y = 0 is the bottom edge of the view.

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

// A hand closed round a grip at `at`, its forearm running down out of the
// view toward `elbow`; side -1 is the left hand.
void Hand(Scene& s, V3 at, V3 elbow, double size, int side) {
    s.Limb(at + V3{0, -3, -2}, elbow, size * 0.95, kSleeve);
    s.Ball(at + V3{0, -2.5, -1}, V3{1.1, 0.9, 0.9} * size, kHand);
    for (int k = 0; k < 4; ++k) {
        double y = at.y + 2.8 - k * 1.9;
        s.Limb({at.x - side * size * 0.9, y, at.z + 1.5}, {at.x + side * size * 0.5, y, at.z + 2.6}, 1.05,
               Scale(kHand, 1.0 - 0.05 * k));
    }
    s.Limb({at.x - side * size * 0.9, at.y - 1, at.z + 1.5}, {at.x - side * size * 0.6, at.y + 4.5, at.z + 2.4}, 1.3,
           Scale(kHand, 0.92));
}

struct Shot {
    View view;
    double muzzleY = -1;  // world height of the muzzle, -1 for none
    double flash = 0;     // radius of the flash to draw there
};

void Knife(int frame, Scene& s, Shot& shot) {
    // Idle low; drawn back, then thrust forward (smaller as it goes away)
    // and brought back.
    static const double lift[5] = {0, -4, 8, 12, 3}, zoom[5] = {1.5, 1.55, 1.3, 1.1, 1.4};
    static const double tilt[5] = {-12, -25, 0, 4, -6};
    s.Box({0, 36, 3}, {2.6, 12, 0.7}, C(205, 210, 220));
    s.Ball({0, 48, 3}, {2.5, 3.0, 0.7}, C(230, 232, 240));
    s.Box({0, 23, 3}, {5.5, 1.1, 1.4}, C(170, 140, 60));
    s.Box({0, 17, 3}, {2.0, 5.5, 2.0}, kWood);
    Hand(s, {0, 16, 1}, {3, -24, -6}, 4.5, 1);
    shot.view.roll = tilt[frame];
    shot.view.pivot = {0, 0, 0};
    shot.view.dropY = -lift[frame];
    shot.view.zoom = zoom[frame];
    shot.view.shiftX = frame == 1 ? 3 : 0;
}

void Handgun(int frame, Scene& s, Shot& shot) {
    static const double lift[5] = {0, 2, 5, 7, 3};
    double slideBack = frame == 3 ? 2 : 0;
    s.Box({0, 27 - slideBack, 2}, {3.0, 10, 2.4}, kMetal);
    s.Box({0, 27 - slideBack, 4.5}, {1.0, 9.5, 0.3}, Scale(kMetal, 0.6));
    s.Box({0, 36.5 - slideBack, 4.8}, {0.8, 0.8, 0.6}, Scale(kMetal, 1.5));
    for (int side = -1; side <= 1; side += 2) s.Box({side * 2.0, 17.5 - slideBack, 4.8}, {0.8, 0.8, 0.6}, Scale(kMetal, 1.5));
    s.Box({0, 14, 0}, {2.6, 5, 2.6}, Scale(kMetal, 0.8));
    Hand(s, {0, 13, 1}, {8, -22, -8}, 5.0, 1);
    Hand(s, {-4.5, 10, -1}, {-14, -22, -8}, 4.6, -1);
    shot.view.dropY = 9 - lift[frame];
    shot.view.zoom = 1.45;
    shot.view.stretchX = 1.2;
    shot.muzzleY = 38;
    shot.flash = frame == 2 ? 8 : 0;
}

void AutoGun(int frame, Scene& s, Shot& shot) {
    static const double lift[5] = {0, 1, 3, 3, 1};
    s.Box({0, 30, 2}, {3.4, 13, 2.8}, kMetal);
    s.Can({0, 46, 2}, 1.6, 4, Scale(kMetal, 0.8));
    s.Box({0, 49.5, 3.8}, {0.7, 0.8, 0.6}, Scale(kMetal, 1.6));
    s.Box({0, 30, 5.1}, {1.2, 11, 0.3}, Scale(kMetal, 0.55));
    s.Box({6.5, 28, 0}, {3, 6, 1.8}, Scale(kMetal, 0.7));  // magazine out to the side
    s.Box({0, 10, 1}, {4.2, 8, 2.5}, kWood);
    Hand(s, {0, 12, 2}, {9, -22, -8}, 5.0, 1);
    Hand(s, {-2, 34, 0}, {-20, -10, -10}, 4.4, -1);
    shot.view.dropY = 11 - lift[frame];
    shot.view.zoom = 1.2;
    shot.view.stretchX = 1.2;
    shot.muzzleY = 50;
    shot.flash = frame == 2 ? 9 : (frame == 3 ? 6 : 0);
}

void Gatling(int frame, Scene& s, Shot& shot) {
    static const double lift[5] = {0, 1, 2, 2, 1};
    for (int k = 0; k < 6; ++k) {
        double a = (k * 60 + frame * 30) * 3.14159 / 180;
        double x = 4.2 * std::cos(a), z = 2 + 4.2 * std::sin(a);
        s.Can({x, 36, z}, 1.3, 12, Scale(kMetal, 1.1));
    }
    s.Can({0, 46, 2}, 5.8, 1.0, Scale(kMetal, 0.9));
    s.Can({0, 30, 2}, 5.8, 1.0, Scale(kMetal, 0.9));
    s.Box({0, 16, 2}, {8, 8, 5}, Scale(kMetal, 1.2));
    s.Box({0, 16, 7.1}, {5, 1, 0.3}, C(200, 160, 50));
    s.Box({-10, 14, 0}, {2, 5, 2}, kWood);
    s.Box({10, 14, 0}, {2, 5, 2}, kWood);
    Hand(s, {-10, 13, 2}, {-20, -22, -6}, 4.8, -1);
    Hand(s, {10, 13, 2}, {20, -22, -6}, 4.8, 1);
    shot.view.dropY = 9 - lift[frame];
    shot.view.zoom = 1.25;
    shot.view.stretchX = 1.1;
    shot.muzzleY = 48;
    shot.flash = frame == 2 ? 10 : (frame == 3 ? 8 : 0);
}

}  // namespace

void DrawWeapon(int weapon, int frame, Paint& out) {
    frame = frame < 0 ? 0 : (frame > 4 ? 4 : frame);
    Scene s;
    Shot shot;
    switch (weapon) {
        case 0: Knife(frame, s, shot); break;
        case 1: Handgun(frame, s, shot); break;
        case 2: AutoGun(frame, s, shot); break;
        default: Gatling(frame, s, shot); break;
    }
    if (shot.flash > 0) {
        double y = shot.view.baseY - (shot.muzzleY - shot.view.dropY) * shot.view.zoom;
        Flash(out, 32 + shot.view.shiftX * shot.view.zoom, y - shot.flash * 0.6, shot.flash, weapon * 8 + frame);
    }
    Render(s, shot.view, out);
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
