// Missiles, thrown vials, flames, bolts, smoke puffs and explosions.
#include <cmath>

#include "freedata/art/canvas.h"
#include "freedata/pages/paint.h"

namespace pages {

namespace {

// Projectiles are centred at this height so that they appear in the middle of the picture.
constexpr double kEye = 32.0;  // world height of the view's centre row

// Built pointing along positive z, the way the actors face, so the same yaw of 45 degrees per
// rotation shows the matching side.
void Missile(bool heavy, int rotation, Paint& out) {
    Scene s;
    Rgb body = heavy ? C(170, 40, 36) : C(180, 186, 170);
    double r = heavy ? 3.2 : 2.5, len = heavy ? 11 : 9;
    M3 along = RotX(90);  // the can's axis along z
    s.Can({0, kEye, 0}, r, len, body, along);
    s.Ball({0, kEye, len}, {r, r, r * 1.8}, heavy ? C(60, 60, 60) : C(200, 60, 40));
    for (int k = 0; k < 4; ++k) {
        M3 m = RotZ(45 + 90.0 * k);
        // The matrix turns both the fin's offset and the fin itself, keeping its flat side radial.
        // It begins 0.3 inside the hull, so no gap shows.
        s.Box(V3{0, kEye, -len + 2} + m * V3{r + 1.5, 0, 0}, {1.8, 0.4, 2.6}, Scale(body, 0.7), m);
    }
    s.Ball({0, kEye, -len - 2.5}, {r * 1.2, r * 1.2, 3.5}, C(255, 190, 60), {}, 1);
    View v;
    v.yaw = -45.0 * rotation;
    Render(s, v, out);
}

void Puff(int frame, Paint& out) {
    // Frames 5..8 are the heavier missile's trail: the same growth, browner.
    Scene s;
    art::Rng rng(art::Seed("puff", frame));
    // Maps both trails onto steps 1 to 4: frame 6 is step 2, with size 7.4. Each step is larger
    // and darker than the last.
    int step = (frame - 1) % 4 + 1;
    double size = 3 + 2.2 * step;
    Rgb grey = Scale(frame > 4 ? C(190, 170, 150) : C(200, 200, 200), 1.0 - 0.12 * step);
    for (int k = 0; k < 5; ++k) {
        double dx = rng.Range(-10, 10) / 10.0 * size, dy = rng.Range(-10, 10) / 10.0 * size;
        s.Ball({dx * 0.7, kEye + dy * 0.6, 0}, V3{size, size, size} * 0.7, grey);
    }
    View v;
    Render(s, v, out);
}

void Blast(int frame, bool heavy, Paint& out) {
    Scene s;
    art::Rng rng(art::Seed(heavy ? "heavyblast" : "blast", frame));
    double size = 6 + 5 * frame;
    for (int k = 0; k < 7; ++k) {
        double dx = rng.Range(-10, 10) / 10.0 * size * 0.6, dy = rng.Range(-10, 10) / 10.0 * size * 0.6;
        Rgb c = k % 3 == 0 ? C(255, 240, 140) : (k % 3 == 1 ? C(255, 150, 30) : C(220, 70, 20));
        if (frame == 3) c = Mix(c, C(90, 80, 70), 0.5);
        // The rising z puts later balls in front, so the three colours overlap in a fixed order.
        // Frame 3 is the burnt-out stage, mixed with smoke and barely glowing.
        s.Ball({dx, kEye + dy, double(k)}, V3{size, size, size} * 0.55, c, {}, frame == 3 ? 0.3 : 1);
    }
    View v;
    Render(s, v, out);
}

void Vial(int frame, Paint& out) {
    Scene s;
    s.Ball({0, kEye - 1, 0}, {3.6, 3.6, 3.6}, C(80, 210, 80), {}, 0.3);
    s.Can({0, kEye + 4, 0}, 1.3, 2.2, C(200, 230, 220));
    s.Can({0, kEye + 6.6, 0}, 1.6, 0.6, C(140, 90, 50));
    View v;
    v.pivot = {0, kEye, 0};
    // frame counts from 0 here, and each one adds a quarter turn about the vial's own centre, so
    // it tumbles in place.
    v.roll = 90.0 * frame;
    Render(s, v, out);
}

void FlameShape(int frame, Paint& out) {
    art::Rng rng(art::Seed("flame", frame));
    for (int k = 0; k < 9; ++k) {
        // Discs climb, shrink and brighten from red to pale yellow, each over the one before. The
        // sideways jitter grows with k, so the base stays steady while the tip flickers.
        double y = 38 - k * 1.6 + rng.Range(-1, 1), x = 32 + rng.Range(-3, 3) * (k / 9.0);
        double r = 6.5 - k * 0.55;
        out.Disc(x, y, r, k < 3 ? C(200, 40, 10) : (k < 6 ? C(255, 140, 20) : C(255, 230, 120)));
    }
    out.Disc(32, 36, 2.5, C(255, 255, 220));
}

void Bolt(int frame, Paint& out) {
    art::Rng rng(art::Seed("bolt", frame));
    for (int k = 0; k < 6; ++k) {
        // Six rays 60 degrees apart, turned 22 degrees further each frame. The discs painted
        // afterwards cover where they meet.
        double a = (k * 60 + frame * 22) * 3.14159 / 180;
        out.Line(32, 32, 32 + 9 * std::cos(a) + rng.Range(-1, 1), 32 + 9 * std::sin(a), C(120, 200, 255), 1.5);
    }
    out.Disc(32, 32, 5, C(90, 160, 255));
    out.Disc(32, 32, 3, C(200, 240, 255));
    out.Disc(32, 32, 1.5, C(255, 255, 255));
}

}  // namespace

// A missing frame number counts as 1 and a missing rotation as the front view.
void DrawProjectile(const SpriteRole& role, Paint& out) {
    int f = role.frame < 1 ? 1 : role.frame;
    switch (role.kind) {
        case AK_Missile:
        case AK_HeavyMissile:
            if (role.pose == Pose::Blast)
                Blast(f, role.kind == AK_HeavyMissile, out);
            else
                Missile(role.kind == AK_HeavyMissile, role.rotation < 0 ? 0 : role.rotation, out);
            break;
        // Enlarged before the outline is added, so the line keeps its normal thickness.
        case AK_Vial: Vial(f - 1, out); out.Zoom(1.6, 32, 32); break;
        case AK_Flame: FlameShape(f, out); break;
        case AK_Bolt: Bolt(f, out); break;
        default: Puff(f, out); break;  // the smoke behind missiles
    }
    out.Outline(0.7);
}

}  // namespace pages
