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
// view toward `elbow`; side -1 is the left hand. The back of the hand, four
// knuckled fingers wrapped round the grip, the thumb laid along it and a
// cuff at the wrist, so it reads as a hand and not a blob.
void Hand(Scene& s, V3 at, V3 elbow, double size, int side) {
    V3 wrist = at + V3{side * 0.4 * size, -size * 1.1, -1.8};
    V3 toward = elbow - wrist;
    s.Limb(wrist + toward * 0.12, elbow, size * 1.02, kSleeve);
    s.Limb(wrist + toward * 0.02, wrist + toward * 0.16, size * 1.12, Scale(kSleeve, 0.8));  // cuff
    s.Limb(wrist, wrist + toward * 0.1, size * 0.7, Scale(kHand, 0.9));                       // wrist
    s.Ball(at + V3{side * 0.35 * size, -0.7 * size, -0.6}, V3{1.05, 1.05, 0.8} * size, kHand);
    for (int k = 0; k < 4; ++k) {
        double y = at.y + 0.45 * size - k * 0.42 * size;
        V3 root{at.x - side * size * 0.2, y, at.z + 0.9};
        V3 knuckle{at.x - side * size * 0.95, y - 0.1 * size, at.z + 1.4};
        s.Limb(root, knuckle, 0.25 * size, Scale(kHand, 1.0 - 0.04 * k));
        s.Ball(knuckle, V3{0.28, 0.24, 0.26} * size, Scale(kHand, 0.96 - 0.04 * k));
    }
    // The thumb, along the far side of the grip, pointing forward.
    s.Limb({at.x + side * size * 0.55, at.y - 0.5 * size, at.z + 1.2},
           {at.x + side * size * 0.35, at.y + 0.9 * size, at.z + 2.0}, 0.26 * size, Scale(kHand, 1.05));
}

struct Shot {
    View view;
    double muzzleY = -1;  // world height of the muzzle, -1 for none
    double flash = 0;     // radius of the flash to draw there
};

void Knife(int frame, Scene& s, Shot& shot) {
    // Idle low; drawn back, then thrust forward (smaller as it goes away)
    // and brought back.
    static const double lift[5] = {0, -4, 8, 12, 3}, zoom[5] = {1.2, 1.25, 1.1, 0.95, 1.15};
    static const double tilt[5] = {-12, -25, 0, 4, -6};
    const Rgb steel = C(196, 202, 214), brass = C(190, 150, 60);
    // A broad blade with a clipped point: the bright ground edge on the
    // left, the flat and a darker spine on the right, the fuller down its
    // middle.
    s.Box({0, 35, 3}, {2.7, 11, 0.6}, steel);
    s.Box({-1.9, 35, 3.5}, {0.8, 11, 0.2}, Scale(steel, 1.2));   // the edge's bevel
    s.Box({2.0, 36.5, 3.5}, {0.6, 9.5, 0.2}, Scale(steel, 0.72));  // the spine
    s.Box({0.2, 32, 3.65}, {0.45, 7.5, 0.1}, Scale(steel, 0.8));   // fuller
    s.Box({-0.4, 46.2, 3}, {1.9, 1.9, 0.55}, steel, RotZ(45));      // the point
    s.Box({-1.2, 46.2, 3.45}, {0.5, 1.6, 0.15}, Scale(steel, 1.25), RotZ(28));
    // Brass guard with rounded ends, a ringed wooden grip, a pommel nut.
    s.Box({0, 23.4, 3}, {5.4, 1.0, 1.3}, brass);
    for (int side = -1; side <= 1; side += 2) s.Ball({side * 5.6, 23.4, 3}, {1.3, 1.3, 1.4}, Scale(brass, 1.1));
    s.Box({0, 17, 3}, {2.1, 5.6, 2.0}, kWood);
    for (int i = 0; i < 3; ++i) s.Box({0, 13.5 + i * 3.2, 3}, {2.3, 0.35, 2.2}, Scale(kWood, 0.7));
    s.Ball({0, 10.8, 3}, {2.2, 1.4, 2.2}, Scale(brass, 0.95));
    Hand(s, {0.2, 17, 1.4}, {6, -24, -7}, 5.6, 1);
    shot.view.roll = tilt[frame];
    shot.view.pivot = {0, 0, 0};
    shot.view.dropY = -lift[frame];
    shot.view.zoom = zoom[frame];
    shot.view.stretchX = 1.15;
    shot.view.shiftX = frame == 1 ? 3 : 0;
}

void Handgun(int frame, Scene& s, Shot& shot) {
    static const double lift[5] = {0, 2, 5, 7, 3};
    const double slideBack = frame == 3 ? 2 : 0;
    const Rgb steel = C(96, 100, 112), blued = C(58, 62, 74);
    // The slide, seen from behind and above: a broad top with grip
    // serrations at the back, the sights and the ejection port.
    s.Box({0, 28 - slideBack, 3}, {3.8, 10, 2.6}, steel);
    s.Box({0, 28 - slideBack, 5.65}, {2.6, 9.6, 0.1}, Scale(steel, 1.2));
    for (int i = 0; i < 4; ++i) s.Box({0, 19.5 + i * 1.3 - slideBack, 5.75}, {3.4, 0.3, 0.1}, Scale(steel, 0.6));
    s.Box({1.6, 30 - slideBack, 5.7}, {1.2, 2.6, 0.1}, C(30, 30, 34));  // ejection port
    s.Box({0, 37.6 - slideBack, 6.2}, {0.7, 0.7, 0.6}, Scale(steel, 1.4));
    for (int side = -1; side <= 1; side += 2)
        s.Box({side * 1.8, 18.6 - slideBack, 6.1}, {0.9, 0.7, 0.6}, Scale(steel, 1.3));
    s.Box({0, 17.4 - slideBack, 4.4}, {1.0, 1.0, 1.0}, blued);  // hammer
    // The frame and the grip running down toward the hand.
    s.Box({0, 26, -0.6}, {3.4, 8, 1.6}, blued);
    s.Box({0, 13.5, 0.6}, {3.3, 5, 2.8}, C(70, 50, 36));
    Hand(s, {0.5, 13, 1.8}, {9, -22, -8}, 5.6, 1);
    Hand(s, {-4.5, 10.5, -0.2}, {-14, -22, -8}, 5.0, -1);
    shot.view.dropY = 9 - lift[frame];
    shot.view.zoom = 1.5;
    shot.view.stretchX = 1.3;
    shot.muzzleY = 39;
    shot.flash = frame == 2 ? 8 : 0;
}

void AutoGun(int frame, Scene& s, Shot& shot) {
    static const double lift[5] = {0, 1, 3, 3, 1};
    const Rgb steel = C(92, 96, 108), dark = C(48, 50, 58);
    // Receiver, then a ventilated barrel jacket reaching forward, the
    // magazine standing out to the left, a wooden stock toward the player.
    s.Box({0, 24, 2}, {3.8, 9, 3.0}, steel);
    s.Box({0, 24, 5.05}, {1.4, 8.5, 0.1}, Scale(steel, 0.55));  // the bolt's slot
    s.Can({0, 41, 2}, 2.6, 8.5, dark);
    for (int i = 0; i < 5; ++i) s.Box({0, 35 + i * 3.0, 4.65}, {0.8, 0.8, 0.1}, C(20, 20, 24));
    s.Can({0, 50.5, 2}, 1.1, 1.2, Scale(steel, 0.8));
    s.Box({0, 51, 4.2}, {0.6, 0.8, 0.6}, Scale(steel, 1.5));  // front sight
    s.Box({0, 16.5, 5.2}, {1.6, 0.6, 0.5}, Scale(steel, 1.4));  // rear sight
    s.Box({-8.5, 27, 1}, {5, 1.8, 1.6}, dark);                 // magazine to the side
    s.Box({-13.4, 27, 1}, {0.5, 2.0, 1.7}, Scale(steel, 1.2));
    s.Box({0, 9, 1}, {4.4, 7, 2.6}, C(130, 80, 40));
    s.Box({0, 9, 3.7}, {3.4, 6.4, 0.1}, C(150, 96, 50));
    Hand(s, {0.5, 13, 2.8}, {9, -22, -8}, 5.4, 1);
    Hand(s, {-1.5, 37, 0.6}, {-20, -10, -10}, 4.8, -1);
    shot.view.dropY = 11 - lift[frame];
    shot.view.zoom = 1.2;
    shot.view.stretchX = 1.3;
    shot.muzzleY = 52;
    shot.flash = frame == 2 ? 9 : (frame == 3 ? 6 : 0);
}

void Gatling(int frame, Scene& s, Shot& shot) {
    static const double lift[5] = {0, 1, 2, 2, 1};
    const Rgb steel = C(92, 96, 108), dark = C(44, 46, 54), drab = C(100, 106, 36);
    // Six barrels round a spindle, turning a twelfth of a turn each frame,
    // held by a muzzle clamp and a middle clamp; the nearest barrels are lit.
    for (int k = 0; k < 6; ++k) {
        double a = (k * 60 + frame * 30 + 15) * 3.14159 / 180;
        double x = 3.5 * std::cos(a), z = 2 + 3.5 * std::sin(a);
        s.Can({x, 40, z}, 1.2, 12.5, Scale(steel, 1.05 + 0.3 * std::sin(a)));
        s.Ball({x, 52.6, z}, {0.6, 0.3, 0.6}, C(16, 16, 20));  // the bore
    }
    s.Can({0, 40, 2}, 1.4, 12, dark);
    s.Can({0, 50.5, 2}, 5.2, 0.9, Scale(steel, 1.05));
    s.Can({0, 36, 2}, 5.4, 1.2, Scale(steel, 0.95));
    s.Box({0, 36, 7.4}, {1.2, 1.3, 0.3}, Scale(steel, 1.4));  // front sight on the clamp
    // The housing: a drum where the barrels turn, the receiver with its top
    // plate and rivets, the motor behind it.
    s.Can({0, 28.5, 2}, 5.8, 2.2, Scale(steel, 0.85));
    s.Box({0, 19, 2}, {6.4, 7.5, 4.4}, steel);
    s.Box({0, 19, 6.45}, {4.6, 6.5, 0.1}, Scale(steel, 1.2));
    for (int i = 0; i < 4; ++i)
        s.Ball({i < 2 ? -3.8 : 3.8, (i % 2) ? 24.5 : 13.5, 6.6}, {0.5, 0.5, 0.3}, Scale(steel, 1.5));
    s.Box({0, 19, 6.6}, {2.6, 1.0, 0.1}, C(200, 160, 50));  // maker's plate
    s.Can({0, 9.5, 1.5}, 4.2, 2.4, dark);
    // The ammunition box low on the left with its belt of brass running
    // into the side.
    s.Box({-10.5, 12, 0}, {3.6, 4.4, 3.6}, drab);
    s.Box({-10.5, 12, 3.7}, {2.8, 3.6, 0.1}, Scale(drab, 1.2));
    s.Bar({-7.0, 14, 2.5}, {-6.3, 16.5, 2.5}, 1.6, 1.4, C(170, 140, 60));
    for (int i = 0; i < 3; ++i) s.Box({-7.2 + i * 0.4, 14.4 + i * 0.8, 4.0}, {0.9, 0.25, 0.3}, C(220, 180, 80));
    // A carrying handle out to the left of the middle clamp, held by the
    // left hand; the right hand on the spade grip out at the back right.
    s.Bar({-5, 34, 2}, {-9, 32, 2}, 0.9, 0.9, dark);
    s.Box({-9.6, 30, 2}, {1.7, 4.0, 1.7}, kWood);
    s.Bar({6, 21, 2}, {9.5, 19, 2}, 1.0, 1.0, dark);
    s.Box({10.2, 17.5, 2}, {1.8, 4.5, 1.8}, kWood);
    Hand(s, {-9.6, 30, 0.6}, {-24, -8, -10}, 5.0, -1);
    Hand(s, {10.4, 17.5, 0.8}, {20, -22, -8}, 5.4, 1);
    shot.view.dropY = 11 - lift[frame];
    shot.view.zoom = 1.15;
    shot.view.stretchX = 1.25;
    shot.muzzleY = 53;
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
    shot.view.bands = 1;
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
