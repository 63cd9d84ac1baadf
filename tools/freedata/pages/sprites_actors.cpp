// Enemies, bosses, ghosts and the victory runner: figures built from solid
// shapes in a pose, drawn from the viewing angle the sprite stands for.
#include <algorithm>
#include <cmath>

#include "freedata/pages/paint.h"

namespace pages {

namespace {

enum class Gun : uint8_t { Rifle, Pistol, Smg, Gatling, TwinGatling, Launcher, Vial, Flame, Fists, Staff };
enum class Hat : uint8_t { SideCap, Peaked, Helmet, Bare, Hood, Crown, Beret, Bald, Mask, Cap };

// Everything that sets one kind apart: colours, and the build and gear that
// give each its own silhouette at a distance.
struct Look {
    Rgb tunic, trousers, skin, hair, boots, hat, metal;
    Hat headgear = Hat::SideCap;
    Gun gun = Gun::Rifle;
    double width = 1, height = 1;
    double shoulders = 1;   // chest width over the hips
    double belly = 0;       // a paunch, in units out in front
    double coat = 0;        // a greatcoat's skirt, how far down the thigh (0..1.2)
    double hunch = 0;       // the stoop the body keeps, degrees
    double headSize = 1;
    double reach = 1;       // arm length
    bool robe = false, cape = false, armour = false, bareChest = false, ribs = false;
    bool tallBoots = false, breeches = false, backpack = false, chestGun = false, wings = false;
    bool stitches = false, strap = false, pouches = false;
    Rgb trim = C(200, 170, 60);
    Rgb flash = C(255, 230, 120);
};

const Rgb kSkin = C(222, 170, 130);
const Rgb kBlack = C(30, 28, 26);
const Rgb kGunMetal = C(70, 72, 78);
const Rgb kWood = C(120, 76, 40);
const Rgb kBlood = C(150, 10, 8);
const Rgb kLeather = C(92, 58, 30);

Look LookOf(ActorKind kind) {
    Look l;
    l.skin = kSkin;
    l.hair = C(90, 60, 30);
    l.boots = C(40, 30, 25);
    l.metal = kGunMetal;
    switch (kind) {
        // The guard: a grey greatcoat to the knees, side cap, long rifle.
        case AK_Rifleman:
            l.tunic = C(112, 114, 108); l.trousers = C(84, 86, 82); l.hat = C(92, 96, 88);
            l.boots = C(58, 38, 22); l.headgear = Hat::SideCap; l.gun = Gun::Rifle; l.coat = 1.0;
            l.strap = true; l.trim = C(60, 110, 60); break;
        // The officer: slim, white tunic, black riding breeches and tall
        // boots, a high peaked cap, a pistol.
        case AK_Lieutenant:
            l.tunic = C(220, 220, 210); l.trousers = C(46, 46, 54); l.hat = C(40, 40, 50);
            l.boots = C(24, 22, 24); l.headgear = Hat::Peaked; l.gun = Gun::Pistol; l.trim = C(220, 180, 40);
            l.width = 0.9; l.height = 1.03; l.tallBoots = true; l.breeches = true; l.strap = true; break;
        // The trooper: broad, blue, a flared helmet, a pack on his back,
        // pouches on the belt and a short gun.
        case AK_Trooper:
            l.tunic = C(12, 104, 196); l.trousers = C(20, 46, 100); l.hat = C(34, 36, 44);
            l.headgear = Hat::Helmet; l.gun = Gun::Smg; l.width = 1.1; l.shoulders = 1.18;
            l.backpack = true; l.pouches = true; l.tallBoots = true; break;
        // The mutant: stooped, a swollen bald head, long arms, sickly green
        // skin with stitches, and a gun grown out of the chest.
        case AK_Abomination:
            l.skin = C(120, 186, 30); l.tunic = l.skin; l.trousers = C(96, 70, 46); l.hat = l.skin;
            l.headgear = Hat::Bald; l.gun = Gun::Pistol; l.bareChest = true; l.ribs = true;
            l.hunch = 16; l.headSize = 1.18; l.reach = 1.25; l.chestGun = true; l.stitches = true;
            l.shoulders = 1.1; l.boots = C(60, 44, 30); break;
        case AK_GatlingChief:
            l.tunic = C(0, 104, 104); l.trousers = C(0, 64, 70); l.hat = C(60, 70, 80);
            l.headgear = Hat::Helmet; l.gun = Gun::TwinGatling; l.width = 1.4; l.height = 1.04;
            l.armour = true; l.shoulders = 1.15; l.belly = 2.5; break;
        case AK_Alchemist:
            l.tunic = C(235, 235, 230); l.trousers = C(200, 200, 195); l.hair = C(200, 200, 200);
            l.headgear = Hat::Bald; l.gun = Gun::Vial; l.robe = true; l.hunch = 8; l.belly = 2; break;
        case AK_Impostor:
            l.tunic = C(170, 30, 30); l.trousers = l.tunic; l.hat = C(140, 20, 20);
            l.headgear = Hat::Hood; l.gun = Gun::Flame; l.robe = true; l.width = 1.1; break;
        case AK_Juggernaut:
            l.tunic = C(150, 155, 165); l.trousers = C(120, 125, 135); l.hat = C(170, 175, 185);
            l.headgear = Hat::Helmet; l.gun = Gun::TwinGatling; l.armour = true; l.width = 1.5;
            l.height = 1.05; l.shoulders = 1.2; break;
        case AK_Tyrant:
            l.tunic = C(120, 40, 40); l.trousers = C(60, 30, 30); l.hair = C(60, 40, 20);
            l.headgear = Hat::Bare; l.gun = Gun::TwinGatling; l.width = 1.3; l.cape = true; break;
        case AK_Warden:
            l.tunic = C(24, 126, 12); l.trousers = C(14, 84, 8); l.hat = C(40, 70, 30);
            l.headgear = Hat::Helmet; l.gun = Gun::Gatling; l.width = 1.35; l.shoulders = 1.1;
            l.pouches = true; l.tallBoots = true; break;
        case AK_Bombardier:
            l.tunic = C(124, 120, 8); l.trousers = C(88, 84, 4); l.hat = C(70, 70, 70);
            l.headgear = Hat::Mask; l.gun = Gun::Launcher; l.width = 1.3; l.backpack = true; break;
        case AK_Quartermaster:
            l.tunic = C(146, 94, 50); l.trousers = C(96, 62, 30); l.hat = C(80, 52, 26);
            l.headgear = Hat::Peaked; l.gun = Gun::Gatling; l.width = 1.55; l.belly = 6; break;
        case AK_Wraith:
            l.tunic = C(120, 140, 190); l.trousers = l.tunic; l.hat = C(90, 100, 150);
            l.skin = C(200, 220, 240); l.headgear = Hat::Hood; l.gun = Gun::Fists; l.robe = true;
            l.reach = 1.2; break;
        // The second game's bosses each have a body of their own: a winged
        // sovereign, a fat jailer, a hulking brawler, a grenadier in a
        // steel cuirass with a tank on his back, a tall caped colonel.
        case AK_Sovereign:
            l.tunic = C(120, 40, 150); l.trousers = C(90, 30, 110); l.hat = C(230, 190, 40);
            l.headgear = Hat::Crown; l.gun = Gun::Staff; l.robe = true; l.cape = true; l.width = 1.2;
            l.wings = true; l.height = 1.06; l.flash = C(160, 230, 255); break;
        case AK_Jailer:
            l.tunic = C(50, 50, 56); l.trousers = C(36, 36, 40); l.hat = C(30, 30, 34);
            l.headgear = Hat::Beret; l.gun = Gun::Smg; l.width = 1.35; l.belly = 7; l.height = 0.96;
            l.strap = true; l.trim = C(150, 150, 160); break;
        case AK_Brawler:
            l.tunic = kSkin; l.trousers = C(70, 60, 120); l.hair = C(30, 20, 10);
            l.headgear = Hat::Bald; l.gun = Gun::Smg; l.bareChest = true; l.width = 1.3;
            l.shoulders = 1.4; l.reach = 1.1; l.headSize = 0.92; l.tallBoots = true; break;
        case AK_Grenadier:
            l.tunic = C(124, 120, 8); l.trousers = C(88, 84, 4); l.hat = C(80, 90, 50);
            l.headgear = Hat::Mask; l.gun = Gun::Launcher; l.width = 1.3; l.armour = true;
            l.metal = C(90, 94, 100); l.backpack = true; l.shoulders = 1.1; break;
        case AK_Colonel:
            l.tunic = C(176, 8, 8); l.trousers = C(40, 30, 30); l.hat = C(40, 30, 30);
            l.headgear = Hat::Peaked; l.gun = Gun::Launcher; l.width = 1.2; l.cape = true;
            l.height = 1.1; l.coat = 1.2; l.tallBoots = true; l.trim = C(220, 180, 40); break;
        case AK_Escapee:
            l.tunic = C(160, 160, 170); l.trousers = C(100, 100, 110); l.hair = C(40, 30, 20);
            l.headgear = Hat::Bare; l.gun = Gun::Fists; break;
        default:
            l.tunic = C(128, 128, 128); l.trousers = C(90, 90, 90); l.hat = C(80, 80, 80); break;
    }
    return l;
}

// The pose of one frame, set by DrawActor and read by Humanoid and Hound. The default is standing
// upright at rest. L is the side with negative x, and the figures face positive z.
struct Stance {
    double legL = 0, legR = 0;    // swing forward, degrees
    double kneeL = 0, kneeR = 0;  // bend, degrees
    bool aim = false;             // weapon raised at the viewer
    bool flash = false;
    // Humanoid negates this angle before turning the upper body, while Hound uses it as it is. A
    // negative value therefore bends a man forward but raises the front of the dog.
    double lean = 0;  // upper body, degrees backward
    double lift = 0;  // whole body off the floor
    // Raises bare or flaming hands as aim does, without aiming; the other weapons ignore it.
    bool armsUp = false;
    bool hunch = false;
};

// Adds the humanoid to the scene.
void Humanoid(const Look& l, const Stance& st, Scene& s) {
    const double w = l.width, h = l.height;
    const double up = st.lift;
    // Legs (hidden under a robe).
    for (int side = -1; side <= 1; side += 2) {
        double swing = side < 0 ? st.legL : st.legR, bend = side < 0 ? st.kneeL : st.kneeR;
        V3 hip{side * 4.0 * w, 28 * h + up, 0};
        V3 knee = hip + RotX(-swing) * V3{0, -13.5 * h, 0};
        V3 ankle = knee + RotX(-swing + bend) * V3{0, -12 * h, 0};
        if (!l.robe) {
            double thigh = 3.4 * std::sqrt(w);
            s.Limb(hip, knee, thigh, l.trousers);
            if (l.breeches)  // riding breeches flare out over the thigh
                s.Ball((hip + knee) * 0.5 + V3{side * 1.6, 1.0, 0}, {4.2, 4.6, 3.8}, l.trousers);
            s.Limb(knee, ankle, 2.9 * std::sqrt(w), l.tallBoots ? l.boots : l.trousers);
            if (l.coat > 0)  // the greatcoat's skirt swings with the thigh
                s.Limb(hip + V3{side * 0.6, 1.5, 0}, hip + (knee - hip) * l.coat, 4.9 * std::sqrt(w),
                       Scale(l.tunic, 0.94));
        }
        s.Box(ankle + V3{0, -1.2, 1.6}, {2.4 * std::sqrt(w), 1.8, 3.6}, l.boots, RotX(-swing + bend));
    }
    // Upper body, leaning around the hips.
    V3 hips{0, 28 * h + up, 0};
    M3 lean = RotX(-st.lean + (st.hunch ? 18 : 0) - l.hunch);
    auto U = [&](V3 p) { return lean * (p - hips) + hips; };
    const double sw = w * l.shoulders;
    if (l.robe) {
        s.Ball(V3{0, 17 * h + up, 0}, {8.8 * w, 17 * h, 6.2 * w}, l.trousers);
        s.Ball(V3{0, 7 * h + up, 0}, {9.6 * w, 7 * h, 6.8 * w}, Scale(l.trousers, 0.85));
    }
    if (l.cape) s.Box(U({0, 30 * h + up, -5.2 * w}), {8.5 * sw, 15 * h, 0.8}, Scale(l.tunic, 0.6), lean);
    if (l.wings)
        for (int side = -1; side <= 1; side += 2)
            s.Box(U({side * 13.0 * w, 42 * h + up, -6}), {7.5, 11 * h, 0.8}, C(200, 200, 215),
                  lean * RotZ(side * -28.0));
    s.Box(U({0, 38.5 * h + up, 0}), {7.8 * sw, 6.5 * h, 4.3 * w}, l.tunic, lean);
    s.Box(U({0, 31.5 * h + up, 0}), {6.8 * w, 3.0 * h, 3.9 * w}, Scale(l.tunic, 0.95), lean);
    if (l.coat > 0) s.Box({0, 25 * h + up, 0}, {6.9 * w, 4.0 * h, 4.3 * w}, Scale(l.tunic, 0.94));
    if (l.belly > 0) s.Ball(U({0, 32 * h + up, 2.5 + l.belly * 0.4}), {7.0 * w, 7.0 * h, 2.0 + l.belly}, l.tunic, lean);
    for (int side = -1; side <= 1; side += 2)
        s.Ball(U({side * 7.4 * sw, 43.5 * h + up, 0}), {3.3 * l.shoulders, 3.0, 3.8 * std::sqrt(w)}, l.tunic, lean);
    s.Can(U({0, 46.5 * h + up, 0}), 2.3, 1.6, l.skin, lean);
    if (!l.robe && l.coat <= 0) s.Box({0, 27 * h + up, 0}, {6.4 * w, 2.6 * h, 3.8 * w}, l.trousers);
    if (l.armour) {
        s.Box(U({0, 38 * h + up, 1.5}), {8 * sw, 7 * h, 4.6 * w}, Scale(l.metal, 1.8), lean);
        for (int side = -1; side <= 1; side += 2)
            s.Ball(U({side * 9.5 * sw, 44 * h + up, 0}), {4.5, 3.5, 4.5}, Scale(l.metal, 2.0), lean);
    }
    if (l.backpack) {
        s.Box(U({0, 39 * h + up, -6.0 * w}), {5.6 * w, 6.5 * h, 2.4}, l.armour ? Scale(l.metal, 1.5) : kLeather, lean);
        if (l.armour) s.Can(U({0, 49 * h + up, -6.0 * w}), 2.2, 3.0, Scale(l.metal, 1.2), lean);
    }
    if (l.ribs)
        for (int i = 0; i < 3; ++i)
            s.Box(U({0, (34 + 3 * i) * h + up, 4.9 * w}), {5.5 * w, 0.5, 0.6}, C(110, 70, 60), lean);
    if (l.stitches) {
        s.Box(U({-2.5, 39 * h + up, 4.6 * w}), {0.45, 5.0, 0.5}, C(60, 30, 30), lean);
        for (int i = 0; i < 4; ++i)
            s.Box(U({-2.5, (35.5 + 2.2 * i) * h + up, 4.7 * w}), {1.4, 0.35, 0.4}, C(60, 30, 30), lean);
    }
    if (l.chestGun) {
        s.Bar(U({1.5, 37 * h + up, 3.5}), U({1.5, 37 * h + up, 10.5}), 1.1, 1.1, kGunMetal);
        s.Ball(U({1.5, 37 * h + up, 3.8}), {2.6, 2.6, 1.2}, C(150, 60, 60), lean);
    }
    if (!l.robe && !l.bareChest) {
        s.Box(U({0, 29.3 * h + up, 0}), {7.0 * w, 1.2, 4.1 * w + (l.belly > 0 ? l.belly * 0.8 : 0)}, kLeather, lean);
        s.Box(U({0, 29.3 * h + up, 4.3 * w}), {1.1, 1.0, 0.4}, C(200, 180, 90), lean);
    }
    if (l.pouches)
        for (int side = -1; side <= 1; side += 2)
            s.Box(U({side * 4.2 * w, 28.6 * h + up, 4.3 * w}), {1.6, 1.8, 1.0}, kLeather, lean);
    if (l.strap && !l.bareChest)  // a strap from shoulder to belt
        s.Bar(U({5.5 * sw, 44 * h + up, 4.5 * w}), U({-5.5 * w, 30 * h + up, 4.5 * w}), 0.7, 0.3, kLeather);
    if (l.headgear == Hat::Peaked || l.cape || l.headgear == Hat::SideCap)
        for (int side = -1; side <= 1; side += 2)  // collar patches
            s.Box(U({side * 2.2, 44.6 * h + up, 4.5 * w}), {1.0, 0.8, 0.4}, l.trim, lean);
    // Head.
    const double hs = l.headSize;
    V3 head = U({0, (51.5 + 5.8 * (hs - 1)) * h + up, 0.5 + (l.hunch > 0 ? 2.0 : 0)});
    s.Ball(head, V3{5.0, 5.8, 5.0} * hs, l.skin);
    if (l.headgear != Hat::Hood && l.headgear != Hat::Mask) {
        for (int side = -1; side <= 1; side += 2)
            s.Ball(head + V3{side * 1.9 * hs, 0.8 * hs, 4.3 * hs}, {0.9, 0.9, 0.6}, kBlack);
        s.Box(head + V3{0, -2.6 * hs, 4.4 * hs}, {1.5, 0.4, 0.5}, C(120, 50, 40));
        s.Ball(head + V3{0, -0.6 * hs, 5.0 * hs}, {0.9, 1.2, 0.8}, Scale(l.skin, 0.9));  // nose
    }
    if (l.headgear == Hat::SideCap || l.headgear == Hat::Helmet || l.headgear == Hat::Beret ||
        l.headgear == Hat::Peaked || l.headgear == Hat::Cap)
        s.Ball(head + V3{0, -0.4, -1.4}, {5.1, 4.6, 4.2}, l.hair);
    switch (l.headgear) {
        case Hat::SideCap:  // a narrow boat-shaped cap, worn tilted
            s.Box(head + V3{0.6, 5.0, -0.4}, {3.0, 1.7, 5.4}, l.hat, RotZ(-8));
            s.Box(head + V3{0.6, 6.6, -0.4}, {2.0, 0.5, 5.0}, Scale(l.hat, 1.1), RotZ(-8));
            break;
        case Hat::Cap:
            s.Ball(head + V3{0, 3.4, -0.3}, {5.3, 2.6, 5.3}, l.hat);
            s.Box(head + V3{0, 2.0, 4.8}, {4.0, 0.6, 1.6}, Scale(l.hat, 0.7));
            break;
        case Hat::Peaked:  // band, a crown rising high at the front, visor
            s.Can(head + V3{0, 4.0, 0}, 5.3, 1.5, l.hat);
            s.Ball(head + V3{0, 6.6, 0.6}, {6.4, 2.2, 6.6}, l.hat, RotX(-12));
            s.Box(head + V3{0, 2.7, 5.4}, {4.4, 0.5, 1.8}, kBlack, RotX(-10));
            s.Box(head + V3{0, 5.2, 5.5}, {1.0, 0.9, 0.4}, l.trim);
            break;
        case Hat::Helmet:  // a dome with a flared rim over the neck
            s.Ball(head + V3{0, 2.4, -0.4}, {6.1, 4.8, 6.2}, l.hat);
            s.Ball(head + V3{0, 0.4, -0.8}, {7.3, 1.6, 7.2}, Scale(l.hat, 0.9));
            break;
        case Hat::Beret:
            s.Ball(head + V3{-1, 4.0, -0.5}, {5.8, 2.0, 5.6}, l.hat);
            break;
        case Hat::Crown:
            s.Ball(head + V3{0, 3.2, -1.0}, {5.2, 3.0, 4.8}, l.hair);
            s.Can(head + V3{0, 5.6, 0}, 4.6, 1.8, l.hat);
            for (int i = 0; i < 5; ++i) {
                double a = i * 72.0 * 3.14159 / 180;
                s.Ball(head + V3{4.2 * std::sin(a), 8.0, 4.2 * std::cos(a)}, {1.0, 1.6, 1.0}, l.hat);
            }
            break;
        case Hat::Hood:
            s.Ball(head + V3{0, 0.8, -1.0}, {6.2, 7.0, 6.2}, l.hat);
            s.Ball(head + V3{0, -0.4, 3.2}, {3.6, 4.4, 2.6}, C(20, 14, 14));
            for (int side = -1; side <= 1; side += 2)
                s.Ball(head + V3{side * 1.6, 0.4, 5.4}, {0.8, 0.7, 0.4}, l.flash, {}, 1);
            break;
        case Hat::Mask:
            s.Ball(head + V3{0, 2.0, -0.2}, {5.8, 4.6, 5.8}, l.hat);
            for (int side = -1; side <= 1; side += 2)
                s.Ball(head + V3{side * 2.0, 0.6, 4.4}, {1.4, 1.4, 0.8}, C(150, 200, 190));
            s.Can(head + V3{0, -3.2, 4.2}, 1.6, 1.2, C(50, 50, 50), RotX(80));
            break;
        case Hat::Bare:
            s.Ball(head + V3{0, 1.8, -0.9}, {5.3, 4.8, 4.8}, l.hair);
            break;
        case Hat::Bald:
            if (l.stitches) s.Box(head + V3{1.5, 4.6 * hs, 2.0}, {2.8, 0.4, 0.5}, C(60, 30, 30), RotZ(20));
            break;
    }
    // Arms and the weapon.
    V3 shL = U({-9.0 * sw, 44 * h + up, 0}), shR = U({9.0 * sw, 44 * h + up, 0});
    double sleeve = 2.6 * std::sqrt(w) * (l.bareChest ? std::sqrt(l.shoulders) : 1.0);
    Rgb arm = l.bareChest ? l.skin : l.tunic;
    auto Arm = [&](V3 sh, V3 hand, int side) {
        V3 elbow = (sh + hand) * 0.5 + V3{side * 2.5, -2.5, -1.5};
        s.Limb(sh, elbow, sleeve, arm);
        s.Limb(elbow, hand, sleeve * 0.9, arm);
        s.Ball(hand, {1.8, 1.8, 1.8}, l.skin);
    };
    double gy = st.aim ? 42 * h : 33 * h;  // weapon height
    gy += up;
    V3 tip;             // muzzle
    V3 secondTip{};     // the other gun of a pair
    bool twin = false;
    switch (l.gun) {
        case Gun::Rifle:
        case Gun::Smg: {
            double len = l.gun == Gun::Rifle ? 22 : 15;
            V3 a = st.aim ? V3{-3.5, gy, -2} : V3{-2, gy + 2, 0};
            V3 b = st.aim ? V3{-3.5, gy, len} : V3{1.5, gy - 4, len - 2};
            a = U(a); b = U(b);
            s.Bar(a, a + (b - a) * 0.35, 1.3, 1.6, kWood);
            s.Bar(a + (b - a) * 0.3, b, 1.0, 1.1, kGunMetal);
            if (l.gun == Gun::Smg) s.Bar(a + (b - a) * 0.5, a + (b - a) * 0.5 + V3{0, -5, 0}, 0.8, 0.9, kGunMetal);
            if (l.gun == Gun::Rifle) s.Bar(b, b + (b - a) * 0.22, 0.35, 0.5, C(190, 194, 200));  // bayonet
            Arm(shL, a + (b - a) * 0.25, -1);
            Arm(shR, a + (b - a) * 0.62, 1);
            tip = b;
            break;
        }
        case Gun::Pistol: {
            V3 hand = st.aim ? U({-3.5, gy, 14}) : U({-7.5 * w, 30 * h + up, 3});
            V3 b = hand + (st.aim ? V3{0, 0.6, 5} : V3{0, -1, 4});
            s.Bar(hand, b, 0.9, 1.1, kGunMetal);
            Arm(shL, hand, -1);
            // The free arm hangs; long-armed kinds reach down past the knee.
            Arm(shR, U({8.5 * sw + 2 * (l.reach - 1), (30 - 22 * (l.reach - 1)) * h + up, 1.5}), 1);
            tip = b;
            break;
        }
        case Gun::Gatling:
        case Gun::TwinGatling: {
            int n = l.gun == Gun::TwinGatling ? 2 : 1;
            for (int g = 0; g < n; ++g) {
                double gx = n == 2 ? (g == 0 ? -8.5 * w : 8.5 * w) : -4;
                V3 a = U({gx, gy - 1, 0}), b = U({gx, gy - (st.aim ? 1 : 9), 18});
                M3 along = RotX(st.aim ? 90 : 64);
                s.Can(a + (b - a) * 0.3, 3.8, 4.5, Scale(l.metal, 1.3), along);
                for (int k = 0; k < 3; ++k) {
                    double ang = k * 2.094;
                    V3 off{1.9 * std::cos(ang), 1.9 * std::sin(ang), 0};
                    s.Bar(a + off, b + off, 0.9, 0.9, kGunMetal);
                }
                if (g == 1) {
                    secondTip = tip;
                    twin = true;
                }
                tip = b;
                Arm(g == 0 ? shL : shR, a + V3{0, 0, 4}, g == 0 ? -1 : 1);
                if (n == 1) Arm(shR, a + V3{2, 0, 10}, 1);
            }
            break;
        }
        case Gun::Launcher: {
            V3 a = U({-6 * w, 46 * h + up, -8}), b = U({-6 * w, 46 * h + up, 16});
            s.Can((a + b) * 0.5, 2.8, 12, C(80, 96, 70), RotX(90));
            s.Ball(b, {2.0, 2.0, 0.6}, kBlack);
            Arm(shL, a + V3{0, -3, 10}, -1);
            Arm(shR, a + V3{2, -3, 16}, 1);
            tip = b;
            break;
        }
        case Gun::Vial: {
            V3 hand = st.aim ? U({-10 * w, 52 * h, 2}) : U({-8 * w, 31 * h + up, 3});
            Arm(shL, hand, -1);
            s.Ball(hand + V3{0, 2.5, 0}, {1.6, 2.6, 1.6}, C(90, 220, 90), {}, 0.4);
            Arm(shR, U({8 * w, 30 * h + up, 2}), 1);
            tip = hand;
            break;
        }
        case Gun::Flame:
        case Gun::Fists: {
            V3 hl = st.aim || st.armsUp ? U({-5, 40 * h + up, 11}) : U({-9 * w, 29 * h + up, 2});
            V3 hr = st.aim || st.armsUp ? U({5, 40 * h + up, 11}) : U({9 * w, 29 * h + up, 2});
            Arm(shL, hl, -1);
            Arm(shR, hr, 1);
            if (l.gun == Gun::Flame)
                for (V3 hnd : {hl, hr}) s.Ball(hnd + V3{0, 1.5, 0.5}, {1.6, 2.4, 1.6}, C(255, 150, 30), {}, 1);
            tip = (hl + hr) * 0.5 + V3{0, 0, 2};
            break;
        }
        case Gun::Staff: {
            V3 hand = st.aim ? U({-8 * w, 40 * h + up, 8}) : U({-9 * w, 32 * h + up, 3});
            s.Limb(hand + V3{0, -30, 0}, hand + V3{0, 20, st.aim ? 6.0 : 0.0}, 1.0, C(140, 100, 50));
            s.Ball(hand + V3{0, 21, st.aim ? 6.5 : 0.0}, {2.6, 2.6, 2.6}, C(120, 220, 255), {}, 0.8);
            Arm(shL, hand, -1);
            Arm(shR, U({8.5 * w, 31 * h + up, 2}), 1);
            tip = hand + V3{0, 21, 9};
            break;
        }
    }
    if (st.flash)
        for (int k = 0; k < (twin ? 2 : 1); ++k) {
            V3 at = k == 0 ? tip : secondTip;
            s.Ball(at + V3{0, 0, 3}, {4.4, 4.4, 2}, l.flash, {}, 1);
            s.Ball(at + V3{0, 0, 4.5}, {2.0, 2.0, 1}, C(255, 255, 240), {}, 1);
        }
}

// The guard dog, facing +z: a deep chest tapering to a tucked loin and a
// rump, a neck carrying a wedge head with a long muzzle and upright pointed
// ears, a collar, front legs straight over the paws, hind legs angled back
// at the hock, and a tail curving up behind. `open` parts the jaws (attack,
// pain); `limp` lets the legs and tail hang loose for the fall.
struct HoundPose {
    double open = 0;    // jaw opening, degrees
    bool limp = false;  // dying: legs loose, eyes shut, tongue out
    double headDrop = 0;  // the head sinking, degrees
    double splay = 0;     // front legs flung out sideways (the leap), degrees
    double reach = 35;    // front legs thrown forward in the leap, degrees
};

void Hound(const Stance& st, const HoundPose& hp, bool dead, Scene& s) {
    const Rgb fur = C(152, 108, 58), saddle = C(78, 54, 30), pale = C(200, 164, 112);
    const Rgb paw = C(110, 76, 40), nose = C(26, 22, 20);
    double up = st.lift;
    M3 pitch = RotX(st.lean);  // leaping rears the body up
    V3 body{0, 19 + up, 0};
    auto U = [&](V3 p) { return pitch * (p - body) + body; };
    // The trunk: chest, ribs, tucked loin, rump; the dark saddle along the
    // back and the pale underside.
    s.Ball(U({0, 19 + up, 7.5}), {5.0, 6.4, 6.0}, fur, pitch);
    s.Ball(U({0, 19.6 + up, 0.5}), {4.6, 5.0, 7.5}, fur, pitch);
    s.Ball(U({0, 20.2 + up, -8.0}), {4.7, 4.8, 5.2}, fur, pitch);
    s.Ball(U({0, 23.0 + up, -1.0}), {4.0, 2.2, 10.0}, saddle, pitch);
    s.Ball(U({0, 16.5 + up, 7.0}), {4.1, 4.0, 4.6}, pale, pitch);
    s.Ball(U({0, 16.0 + up, -1.0}), {3.4, 2.0, 5.5}, pale, pitch);
    // Neck, collar and head.
    M3 nod = pitch * RotX(hp.headDrop);
    V3 neckBase = U({0, 22 + up, 9.5});
    V3 head = neckBase + nod * V3{0, 7.5, 4.0};
    s.Limb(neckBase, head + nod * V3{0, -1.0, -1.2}, 3.2, fur);
    s.Ball(neckBase + nod * V3{0, 3.2, 1.6}, {3.6, 1.0, 3.6}, C(170, 30, 26), nod * RotX(-30));  // collar
    s.Ball(neckBase + nod * V3{0, 2.0, 4.4}, {0.8, 0.8, 0.6}, C(220, 190, 70), {}, 0);           // its tag
    s.Ball(head, {3.5, 3.3, 3.7}, fur, nod);
    s.Ball(head + nod * V3{0, 1.6, -0.6}, {3.0, 1.8, 3.0}, saddle, nod);  // dark crown
    V3 snout = head + nod * V3{0, -0.6, 4.4};
    s.Ball(snout, {2.0, 1.7, 3.2}, Scale(fur, 0.9), nod);
    s.Ball(snout + nod * V3{0, 0.6, 2.9}, {1.0, 0.8, 0.7}, nose, nod);
    M3 jaw = nod * RotX(hp.open);
    s.Ball(head + nod * V3{0, -2.2, 1.6} + jaw * V3{0, -0.4, 2.6}, {1.6, 0.8, 2.8}, pale, jaw);
    if (hp.open > 10) {
        s.Ball(snout + nod * V3{0, -1.4, 0.6}, {1.3, 0.5, 2.4}, C(120, 20, 24), nod);  // the mouth
        for (int side = -1; side <= 1; side += 2)
            s.Ball(snout + nod * V3{side * 0.9, -1.5, 2.4}, {0.35, 0.6, 0.35}, C(240, 236, 220), nod);
    }
    if (hp.limp) s.Ball(snout + nod * V3{0.8, -2.2, 1.6}, {0.7, 1.1, 0.5}, C(220, 100, 110), nod);  // tongue
    for (int side = -1; side <= 1; side += 2) {
        M3 ear = nod * RotZ(side * -14) * RotX(-10);
        s.Ball(head + nod * V3{side * 2.1, 3.6, -1.0}, {1.1, 2.6, 0.8}, saddle, ear);
        s.Ball(head + nod * V3{side * 2.0, 3.2, -0.5}, {0.6, 1.6, 0.4}, C(190, 120, 100), ear);  // inside
        Rgb eye = (dead || hp.limp) ? saddle : C(250, 190, 40);
        s.Ball(head + nod * V3{side * 1.7, 1.0, 3.0}, {0.8, 0.7, 0.5}, eye, {}, (dead || hp.limp) ? 0 : 0.6);
        if (!dead && !hp.limp) s.Ball(head + nod * V3{side * 1.75, 1.0, 3.4}, {0.35, 0.45, 0.25}, nose);
    }
    // Legs: a front pair under the chest, a hind pair under the rump; the
    // diagonal pairs swing together, the lifted foot folds back.
    for (int front = -1; front <= 1; front += 2)
        for (int side = -1; side <= 1; side += 2) {
            bool pairA = front * side > 0;
            double swing = (pairA ? st.legL : st.legR) + (st.aim ? (front > 0 ? hp.reach : -35) : 0);
            double bend = pairA ? st.kneeL : st.kneeR;
            if (hp.limp) { swing = front * 30 + side * 10; bend = 25 + side * 10; }
            Rgb leg = side > 0 ? fur : Scale(fur, 0.86);
            if (front > 0) {
                V3 top = U({side * 2.9, 17 + up, 8.0});
                M3 out = pitch * RotZ(side * hp.splay);
                V3 elbow = top + out * RotX(-swing) * V3{0, -7.5, 0.4};
                V3 wrist = elbow + out * RotX(-swing + bend) * V3{0, -7.0, 0};
                s.Limb(top, elbow, 1.9, leg);
                s.Limb(elbow, wrist, 1.25, leg);
                s.Ball(wrist + pitch * V3{0, -0.2, 0.9}, {1.4, 0.9, 1.9}, paw, pitch);
            } else {
                V3 hip = U({side * 3.0, 19 + up, -8.5});
                M3 r = pitch * RotX(-swing);
                V3 stifle = hip + r * V3{0, -7.0, 3.0};
                V3 hock = stifle + r * RotX(bend) * V3{0, -6.0, -3.6};
                V3 foot = hock + r * RotX(bend) * V3{0, -5.0, 0.6};
                s.Limb(hip + V3{0, 1.0, 0}, stifle, 2.6, leg);
                s.Limb(stifle, hock, 1.4, leg);
                s.Limb(hock, foot, 1.05, leg);
                s.Ball(foot + pitch * V3{0, -0.2, 0.9}, {1.3, 0.9, 1.8}, paw, pitch);
            }
        }
    // The tail: three segments curving up and back, a pale tip.
    V3 t0 = U({0, 22 + up, -12.5});
    double curl = hp.limp ? -40 : 0;
    V3 t1 = t0 + pitch * RotX(curl) * V3{0, 2.6, -3.2};
    V3 t2 = t1 + pitch * RotX(curl) * V3{0, 2.4, -2.2};
    V3 t3 = t2 + pitch * RotX(curl * 1.5) * V3{0, 1.6, -0.6};
    s.Limb(t0, t1, 1.3, saddle);
    s.Limb(t1, t2, 1.1, saddle);
    s.Limb(t2, t3, 0.9, pale);
}

// A floating ghost: a round dome of a head running down into a sheet that
// ends in a rippling hem, two big eyes and an open mouth. The lower body
// thins out into the wall behind it through an ordered dither of cleared
// texels, so it looks see-through toward the hem. Each kind has its colour
// and a look of its own (where its eyes turn, how wide its mouth is).
void Wisp(int which, int frame, Paint& out) {
    // Marsh-light colours, each wisp its own: ice, green, blue, sulphur.
    static const Rgb colours[4] = {C(60, 206, 226), C(70, 200, 80), C(70, 100, 235), C(230, 220, 60)};
    static const double look[4] = {1, -1, 0.5, -0.5};  // the glints' sideways turn
    static const double mouthW[4] = {2.8, 2.0, 2.4, 3.2};
    const Rgb c = colours[which & 3];
    Scene s;
    const double bob = frame ? 1.5 : 0;
    const double y0 = 10 + bob;  // the hem's line
    s.Ball({0, 34 + bob, 0}, {12.5, 12.5, 9.5}, c);
    s.Ball({0, 24 + bob, -0.5}, {12.8, 11, 9}, Scale(c, 0.97));
    s.Can({0, 17 + bob, -0.5}, 12.6, 7.5, Scale(c, 0.94));
    // The hem: five lobes whose ripple runs the other way each frame.
    for (int k = -2; k <= 2; ++k) {
        double wave = ((k + 2 + frame) % 2) ? 2.2 : -0.6;
        s.Ball({k * 5.3 + (frame ? 1.0 : -1.0), y0 - wave, -0.5 + (k % 2) * 0.8}, {3.2, 4.2, 7.5}, Scale(c, 0.92));
    }
    // Face: hollow dark sockets, each with a cold glint deep inside,
    // slanted on the first wisp; a dark open mouth.
    const double lookX = look[which & 3] * (frame ? 1 : 0.6);
    for (int side = -1; side <= 1; side += 2) {
        const double slant = (which & 3) == 0 ? side * 0.8 : 0;
        s.Ball({side * 4.2, 33 + bob + slant, 8.2}, {2.6, 3.4, 1.6}, C(16, 18, 34));
        s.Ball({side * 4.2 + lookX * 0.8, 33.4 + bob + slant, 9.2}, {0.9, 1.0, 0.6}, C(235, 250, 255));
    }
    s.Ball({0, 25.5 + bob, 9.3}, {mouthW[which & 3], 1.6 + (frame ? 0.4 : 0), 0.8}, C(60, 14, 24));
    View v;
    v.bands = 1;
    Render(s, v, out);
    out.Outline();
    // See-through lower body: a 4 x 4 ordered dither clears more texels the
    // nearer the hem, none on the face.
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const double top = 63.5 - (22 + bob), bottom = 63.5 - (y0 - 4);
    for (int y = 0; y < 64; ++y) {
        double t = (y - top) / (bottom - top);
        if (t <= 0) continue;
        int cut = int(std::min(1.0, t) * 11) + 1;  // 1..12 of 16 cleared
        for (int x = 0; x < 64; ++x)
            if (out.Has(x, y) && bayer[y & 3][x & 3] < cut) out.Clear(x, y);
    }
}

// Moves the drawn pixels of a picture by (dx, dy).
void Shift(Paint& p, int dx, int dy) {
    Paint src = p;
    p.on.fill(false);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (src.Has(x - dx, y - dy)) p.Set(x, y, src.Get(x - dx, y - dy));
}

struct Extent {
    int left = 64, right = -1, bottom = -1;
};
Extent ExtentOf(const Paint& p) {
    Extent e;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (p.Has(x, y)) {
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x);
                e.bottom = std::max(e.bottom, y);
            }
    return e;
}

// How many distinct dying images a kind has.
int DyingFrames(ActorKind kind) {
    switch (kind) {
        case AK_Tyrant: case AK_Sovereign: return 7;
        case AK_Colonel: return 6;
        case AK_Impostor: return 5;
        case AK_Lieutenant: case AK_Brawler: return 4;
        default: return 3;
    }
}

}  // namespace

void DrawActor(const SpriteRole& role, bool secondGame, Paint& out) {
    (void)secondGame;
    ActorKind kind = role.kind;
    int wispIndex = 0;
    if (kind == AK_Wisp) {
        wispIndex = (role.frame - 1) / 2;
        Wisp(wispIndex, (role.frame - 1) % 2, out);
        return;
    }
    Look look = LookOf(kind);
    Stance st;
    View view;
    view.bands = 1;
    view.yaw = role.rotation >= 0 ? -45.0 * role.rotation : 0;
    int f = std::max<int>(role.frame, 1);
    bool dead = false;
    double fall = 0;   // 0 upright .. 1 on the floor
    double roll = 0;   // how far the body has toppled sideways, degrees
    bool plant = false;  // sink the figure until it rests on the floor
    const double side = (kind % 2) ? 1 : -1;
    switch (role.pose) {
        case Pose::Stand:
        case Pose::None: break;
        case Pose::Walk: {
            // Stride, passing (the other foot lifted), stride, passing: the
            // lifted foot and the bob show the step from the front too.
            static const double swingL[4] = {32, 4, -22, 14}, kneeL[4] = {18, 4, 12, 62};
            static const double swingR[4] = {-22, 14, 32, 4}, kneeR[4] = {12, 62, 18, 4};
            int i = (f - 1) & 3;
            st.legL = swingL[i];
            st.kneeL = kneeL[i];
            st.legR = swingR[i];
            st.kneeR = kneeR[i];
            st.lift = (i % 2) ? 1.0 : 0.0;
            if (kind == AK_Escapee) st.lean = -12;
            break;
        }
        case Pose::Attack:
            st.aim = true;
            st.flash = f % 2 == 0;
            if (kind == AK_Alchemist || kind == AK_Bombardier || kind == AK_Grenadier) st.flash = f >= 2;
            if (kind == AK_Vial || look.gun == Gun::Vial) st.flash = false;
            if (kind == AK_Escapee) {
                st.aim = false; st.flash = false; st.armsUp = true; st.lift = 2.0 * f; st.legL = 30; st.legR = -20;
                st.kneeL = 40; st.kneeR = 20;
            }
            if (kind == AK_Hound) { st.lift = f == 2 ? 6 : 2; st.lean = -12.0 * f; st.flash = false; }
            break;
        case Pose::Pain:
            // Struck: thrown back and twisted away from the hit, one knee
            // giving, arms flung up.
            st.lean = 20;
            st.legL = f == 1 ? 16 : -6;
            st.kneeR = f == 1 ? 30 : 10;
            st.kneeL = f == 1 ? 6 : 30;
            st.armsUp = true;
            view.yaw += f == 1 ? 22 : -22;
            view.roll = f == 1 ? -7 : 7;
            plant = true;
            break;
        case Pose::Rest: st.hunch = true; st.kneeL = st.kneeR = 25; plant = true; break;
        case Pose::Dying: {
            // The body crumples: thrown back, the knees give and it folds
            // forward onto them, then topples over sideways.
            const int frames = DyingFrames(kind);
            const double t = std::min(1.0, double(f) / frames);
            plant = true;
            if (t <= 0.34) {
                st.lean = 18; st.kneeL = 20; st.kneeR = 8; st.legL = -10; st.armsUp = true;
                roll = side * 6;
            } else if (t <= 0.67) {
                st.legL = st.legR = 58; st.kneeL = st.kneeR = 118; st.lean = -28;
                roll = side * 14;
            } else {
                st.legL = 50; st.legR = 36; st.kneeL = 110; st.kneeR = 80; st.lean = -24;
                roll = side * (t < 1 ? 58 : 76);
            }
            fall = t;
            break;
        }
        case Pose::Dead:
        case Pose::End:
            dead = true; fall = 1; plant = true;
            st.legL = 40; st.kneeL = 70; st.legR = 12; st.kneeR = 24; st.lean = -8; st.armsUp = true;
            roll = side * 90;
            break;
        default: break;
    }
    Scene s;
    if (kind == AK_Hound) {
        HoundPose hp;
        double tip = 0, tilt = 0;  // the roll onto its side, and how far we look down on it
        if (role.pose == Pose::Attack) {
            hp.open = f == 2 ? 48 : 28;
            // The pounce, turned a little so the open jaws and the forepaws
            // thrown forward read against the chest.
            hp.splay = f == 2 ? 14 : 8;
            hp.reach = f == 2 ? 80 : 50;
            hp.headDrop = -8;
            st.lean = -5.0 * f;
            view.yaw = -24;
        }
        if (role.pose == Pose::Pain) hp.open = 30;
        if (role.pose == Pose::Dying || dead) {
            // It staggers with a yelp, the legs give and it goes over onto
            // its side, legs stretched out, seen more and more from above.
            st = Stance{};
            if (fall < 0.4 && !dead) {
                hp.open = 32; hp.headDrop = 18; st.lean = 10;
                st.legL = 18; st.legR = -14; st.kneeL = 30; st.kneeR = 10;
                tip = 16; tilt = 6;
            } else {
                hp.limp = true;
                hp.headDrop = dead ? -10 : 6;
                tip = dead ? 90 : (fall < 0.8 ? 50 : 80);
                tilt = dead ? 22 : (fall < 0.8 ? 8 : 16);
            }
        }
        Hound(st, hp, dead, s);
        if (fall > 0) {
            // Seen side-on with the head to the left: roll about the body's
            // long axis, turn it across the view, then tip the view down.
            M3 turn = RotX(tilt) * RotY(-90) * RotZ(tip);
            for (Prim& p : s.prims) {
                p.centre = turn * p.centre;
                p.frame = turn * p.frame;
            }
            view.yaw = 0;
            plant = true;
        }
    } else {
        Humanoid(look, st, s);
    }
    if (fall > 0 && kind != AK_Hound) {
        view.yaw = 0;
        view.pivot = {0, 0, 0};
        view.roll = roll;
    }
    if (kind != AK_Hound)
        view.stretchX = 1.3 - 0.3 * std::fabs(roll) / 90;
    else
        view.zoom = 1.3;  // a big dog
    Paint figure;
    Render(s, view, figure);
    if (plant || fall > 0) {
        Extent e = ExtentOf(figure);
        int dx = 0;
        // A body that has toppled is kept inside the page and centred.
        if (std::fabs(roll) > 40 || (kind == AK_Hound && fall > 0)) dx = 32 - (e.left + e.right + 1) / 2;
        if (e.bottom >= 0) Shift(figure, dx, 63 - e.bottom);
    }
    // A pool of blood spreads under the falling body.
    if (fall > 0) {
        Extent e = ExtentOf(figure);
        double cx = (e.left + e.right + 1) / 2.0, pool = 4 + 22 * fall;
        out.Ellipse(cx, 62.5, std::min(pool, 30.0), 1.2 + 1.6 * fall, Scale(kBlood, 0.8));
        out.Ellipse(cx - 2, 62.6, std::min(pool, 30.0) * 0.6, 0.9 + fall, Scale(kBlood, 0.6));
    }
    for (int i = 0; i < 64 * 64; ++i)
        if (figure.on[i]) {
            out.px[i] = figure.px[i];
            out.on[i] = true;
        }
    // Wounds: where the shot struck, with a spurt.
    if (role.pose == Pose::Pain) {
        Extent e = ExtentOf(figure);
        int bx = (e.left + e.right) / 2 + (f == 1 ? -3 : 3);
        out.Disc(bx, 27, 2.2, kBlood);
        out.Disc(bx + (f == 1 ? -1 : 1), 30, 1.2, kBlood);
        out.Line(bx, 27, bx + (f == 1 ? -6 : 6), 22, C(190, 20, 14), 1.6);
    }
    if (fall > 0 && !dead && kind != AK_Hound) {
        Extent e = ExtentOf(figure);
        out.Disc((e.left + e.right) / 2.0, 40 + 18 * fall, 2.0 + 1.5 * fall, kBlood);
    }
    out.Outline();
}

}  // namespace pages
