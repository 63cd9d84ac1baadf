// Static objects: furniture and fittings, remains, keys, treasure, food,
// ammunition, weapons on the floor and the relic. Rows follow the static
// table; what each row shows is named in the level codes.
#include <algorithm>
#include <cmath>

#include "freedata/art/canvas.h"
#include "freedata/levels/level_codes.h"
#include "freedata/pages/paint.h"

namespace pages {

namespace {

// Draws one static object into a Paint, picked by its row number and by which of the two games is
// asked for. DrawStatic fills a Scene with boxes, cans, balls and limbs, mostly through the small
// helpers here, then chooses a zoom, renders the scene and outlines the result. Spills and puddles
// bypass the scene and go into the Paint at once, so they are already there when Render runs.
// Heights are in world units with the floor at 0 and the ceiling at 64, and detail meant to be
// seen sits on the +z side. The random helpers share one generator, so the order of their calls
// shapes the picture.
const Rgb kGold = C(235, 190, 50);
const Rgb kSilver = C(200, 205, 215);
const Rgb kWoodS = C(130, 84, 44);
const Rgb kIron = C(80, 82, 88);
const Rgb kBone = C(225, 218, 190);
const Rgb kBloodS = C(140, 12, 10);

// Everything scales with r, so one shape serves a heap or a cage. With r = 3.5 the eye sockets sit
// 1.33 to either side and 2.87 forward, flattened in z so they read as dark hollows on the +z
// face.
void Skull(Scene& s, V3 at, double r) {
    s.Ball(at, {r, r * 0.9, r}, kBone);
    for (int side = -1; side <= 1; side += 2)
        s.Ball(at + V3{side * r * 0.38, 0.1 * r, r * 0.82}, V3{1, 1, 0.5} * (r * 0.26), C(30, 26, 20));
}

// Scatters count bones within spread of the centre in x and within 6 in z. Each bone takes its x,
// z and angle from rng in that order, so another draw in between would rearrange the bones that
// follow.
void Bones(Scene& s, art::Rng& rng, int count, double spread) {
    for (int i = 0; i < count; ++i) {
        double x = rng.Range(-100, 100) / 100.0 * spread, z = rng.Range(-60, 60) / 10.0;
        // Half a turn is enough, because a bone turned by 180 degrees covers the same line.
        double a = rng.Range(0, 179) * 3.14159 / 180;
        V3 c{x, 1.0, z};
        // Half of the shaft, taken both ways from the centre. It is 5 long when the bone lies
        // along x but only 2 when it points along z, and the 0.3 lifts one end slightly.
        V3 d{std::cos(a) * 5, 0.3, std::sin(a) * 2};
        // A long bone: a shaft with a knobbed joint at each end, lying at a
        // slant so the knobs show; some rest on the others.
        c.y = 1.2 + (i % 3 == 2 ? 1.6 : 0);
        // The height set just above is 1.2, or 2.8 for every third bone (i = 2, 5, 8), so a pile
        // of five has one raised bone and a pile of nine has three.
        s.Limb(c - d, c + d, 0.95, kBone);
        for (int end = -1; end <= 1; end += 2) {
            // The joint centre lies 5 percent beyond the shaft's end, so the knobs stick out past
            // it.
            V3 tip = c + d * (end * 1.05);
            // At right angles to the shaft's direction on the floor, so the two balls sit side by
            // side as the two halves of a joint.
            V3 across{-std::sin(a) * 0.9, 0, std::cos(a) * 0.9};
            s.Ball(tip + across, {1.25, 1.25, 1.25}, kBone);
            s.Ball(tip - across, {1.15, 1.15, 1.15}, Scale(kBone, 0.92));
        }
    }
}

// w is half the width and h the height of the top's centre. Table(s, wood, 14, 12) gives a top
// from 10.8 to 13.2 and legs at x = -12 and 12 reaching from the floor to 12, inside the top.
void Table(Scene& s, Rgb wood, double w, double h) {
    s.Box({0, h, 0}, {w, 1.2, 9}, wood);
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sz = -1; sz <= 1; sz += 2)
            s.Box({sx * (w - 2), h / 2, sz * 7.0}, {1.1, h / 2, 1.1}, Scale(wood, 0.8));
}

// Built round its own origin with the backrest at -z, then turned by face degrees and moved to x,
// z. Faces of 90 and -90 therefore put the backs on opposite sides.
void Chair(Scene& s, double x, double z, double face) {
    M3 m = RotY(face);
    // Places only the centre of a part. The same m must also go to each Box as its frame, or the
    // parts would move round the chair without turning themselves.
    auto P = [&](V3 p) { return m * p + V3{x, 0, z}; };
    s.Box(P({0, 9, 0}), {4, 0.8, 4}, kWoodS, m);
    s.Box(P({0, 15, -3.6}), {4, 6, 0.7}, kWoodS, m);
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sz = -1; sz <= 1; sz += 2) s.Box(P({sx * 3.2, 4.5, sz * 3.2}), {0.7, 4.5, 0.7}, Scale(kWoodS, 0.8), m);
}

void Barrel(Scene& s, Rgb body, Rgb band, double x = 0) {
    s.Can({x, 11, 0}, 8.5, 11, body);
    // A second, wider and shorter can from y = 2 to 20 gives the barrel its belly. The bands at 3
    // and 19 have radius 9.2, so they stand out from its 9.0.
    s.Can({x, 11, 0}, 9.0, 9.0, body);
    for (double y : {3.0, 19.0}) s.Can({x, y, 0}, 9.2, 0.9, band);
}

void Key(Scene& s, Rgb metal) {
    M3 flat = RotZ(90);
    s.Can({-5, 8, 0}, 4, 1, metal, RotX(90));
    // The hole in the key's ring is a dark disc, not an opening. It is thicker than the ring (1.4
    // against 1), so it shows in front of the metal.
    s.Can({-5, 8, 0}, 2, 1.4, C(40, 30, 20), RotX(90));
    s.Bar({-1, 8, 0}, {10, 8, 0}, 1.1, 1.0, metal);
    s.Box({8, 5.5, 0}, {0.9, 2.2, 1.0}, metal, flat);
    s.Box({5, 5.5, 0}, {0.9, 1.8, 1.0}, metal, flat);
}

void Cup(Scene& s, bool chalice) {
    if (chalice) {
        s.Can({0, 1, 0}, 5, 1, kGold);
        s.Can({0, 6, 0}, 1.3, 4.5, kGold);
        s.Ball({0, 14, 0}, {6, 5, 6}, kGold);
        s.Can({0, 17, 0}, 6, 1.5, Scale(kGold, 0.7));
        s.Ball({0, 12, 5.5}, {1.4, 1.4, 0.8}, C(220, 30, 40));
    } else {
        s.Can({0, 6, 0}, 5, 6, kGold);
        // The dark disc reaches 12.2, just above the cup's top at 12, and makes the solid can look
        // hollow.
        s.Can({0, 11.6, 0}, 4.2, 0.6, Scale(kGold, 0.5));
        s.Limb({5, 9, 0}, {7.5, 5, 0}, 1.2, kGold);
    }
}

// r is half the edge, so a crate stands on the floor when c.y equals r. The crossed battens are on
// the +z face only and are centred on that face, so half of their depth stands out.
void Crate(Scene& s, V3 c, double r, Rgb wood) {
    s.Box(c, {r, r, r}, wood);
    s.Box(c + V3{0, 0, r}, {r * 0.95, 1.0, 0.4}, Scale(wood, 0.7));
    s.Box(c + V3{0, 0, r}, {1.0, r * 0.95, 0.4}, Scale(wood, 0.7));
}

// height counts from the pot's rim to the longest possible leaf tip. A pot of 10 with height 40
// puts the tips between 38 and 50.
void Plant(Scene& s, art::Rng& rng, double potH, double height, Rgb leaf) {
    s.Can({0, potH / 2, 0}, 6, potH / 2, C(170, 90, 50));
    s.Can({0, potH, 0}, 6.6, 0.9, C(140, 70, 40));
    for (int i = 0; i < 9; ++i) {
        // Nine leaves at 40 degrees close the full circle. Their tips lie on an ellipse, 9 wide
        // and 6 deep.
        double a = i * 40 * 3.14159 / 180;
        double h = height * (0.7 + rng.Range(0, 30) / 100.0);
        V3 tip{std::cos(a) * 9, potH + h, std::sin(a) * 6};
        s.Limb({0, potH + 1, 0}, tip, 2.2, Scale(leaf, 0.8 + 0.05 * (i % 4)));
    }
}

// Drawn as a flat picture rather than a solid: rubble, puddles, spills.
void FlatPatch(Paint& out, art::Rng& rng, Rgb c, int count, double spread) {
    for (int i = 0; i < count; ++i) {
        // These are picture coordinates, not world ones: 32 is the middle column and y grows
        // downward, so the blots lie between rows 58 and 61. View settings such as zoom do not
        // change them.
        double x = 32 + rng.Range(-100, 100) / 100.0 * spread;
        double y = 61 - rng.Range(0, 30) / 10.0;
        out.Ellipse(x, y, 2 + rng.Range(0, 40) / 10.0, 1 + rng.Range(0, 10) / 10.0, Scale(c, 0.8 + rng.Range(0, 40) / 100.0));
    }
}

// Adds a part built lying along its own axes, turned by m and moved so its
// lowest point rests on the floor at `at`.
void Lay(Scene& dst, const Scene& part, const M3& m, V3 at) {
    // Starts above any real height so the first prim replaces it. An empty part leaves it
    // unchanged, which does no harm because the second loop then adds nothing.
    double low = 1e9;
    for (const Prim& p : part.prims) {
        V3 c = m * p.centre;
        // The largest radius stands for the reach in every direction, whichever way the prim is
        // turned, and is cut to 0.8 of itself. A radius of {1.4, 4.2, 1.1} counts as 3.36 below
        // the centre, so contact with the floor is an estimate.
        double r = std::max({p.radius.x, p.radius.y, p.radius.z});
        low = std::min(low, c.y - r * 0.8);
    }
    // Takes a copy of each prim, because part is const and must stay as it was built.
    for (Prim p : part.prims) {
        p.centre = m * p.centre + at + V3{0, -low, 0};
        // The frame is turned as well as the centre. m goes on the left so that it acts after the
        // turn the prim already had.
        p.frame = m * p.frame;
        dst.prims.push_back(p);
    }
}

// A sub-machine gun: stock, receiver, a jacketed barrel, the magazine
// below, the grip and a sling, along +x.
Scene AutoGunPart() {
    // Built round the origin, with the magazine reaching to y = -9, so the caller must pass it
    // through Lay to bring it up onto the floor.
    Scene g;
    const Rgb metal = C(84, 88, 98), dark = C(44, 46, 52), wood = C(132, 82, 40);
    g.Bar({-17, 0.5, 0}, {-8, 1.2, 0}, 1.6, 1.3, wood);       // stock
    g.Box({-16.5, -0.8, 0}, {1.0, 2.6, 1.4}, Scale(wood, 0.8));  // butt plate
    g.Box({-2.5, 1.2, 0}, {6.0, 2.2, 1.7}, metal);             // receiver
    g.Box({-2.5, 3.5, 0}, {5.0, 0.4, 1.2}, Scale(metal, 1.25));
    // A can stands along y by default, and RotZ(90) lays it along the gun. It covers x = 3 to 14,
    // so the muzzle bar starting at 13.5 joins it without a gap.
    g.Can({8.5, 1.5, 0}, 1.7, 5.5, dark, RotZ(90));           // barrel jacket
    // Dark plates for the jacket's holes at x = 5.5, 7.7, 9.9 and 12.1. At z = 1.75 they lie just
    // outside the jacket's radius of 1.7, on the +z side only.
    for (int i = 0; i < 4; ++i) g.Box({5.5 + 2.2 * i, 1.5, 1.75}, {0.5, 0.7, 0.1}, C(20, 20, 24));
    g.Bar({13.5, 1.5, 0}, {17.5, 1.5, 0}, 0.7, 0.7, metal);  // muzzle
    g.Box({16.5, 2.8, 0}, {0.4, 0.9, 0.4}, metal);            // front sight
    g.Box({0.5, -4.5, 0}, {1.4, 4.2, 1.1}, dark);             // magazine
    g.Box({0.5, -8.5, 0}, {1.6, 0.5, 1.2}, metal);
    g.Box({-5.5, -2.6, 0}, {1.3, 2.6, 1.2}, Scale(wood, 0.75));  // grip
    g.Bar({-3.5, -1.2, 0}, {-1.5, -1.2, 0}, 0.3, 0.3, dark);   // trigger guard
    g.Bar({-15, -0.8, 1.6}, {10, 0.2, 1.8}, 0.5, 0.2, C(90, 60, 30));  // sling
    return g;
}

// The cord hangs at x = 0 and runs down from top. A caller that wants it elsewhere has to move the
// prim afterwards, as the pans do.
void Hanging(Scene& s, double top, double length) {
    s.Limb({0, top, 0}, {0, top - length, 0}, 0.6, kIron);
}

}  // namespace

void DrawStatic(int row, bool secondGame, Paint& out) {
    Scene s;
    View v;
    // The seed depends only on the row and the game, so a row looks the same each time it is
    // drawn, while the two games can get different scatter for one row.
    art::Rng rng(art::Seed("static", row, secondGame ? 2 : 1));
    const double ceiling = 64;  // world height of the top row
    switch (row) {
        case lvl::kRowPuddle:
            // Painted straight into out from the widest ellipse to the smallest, so each lighter
            // one lies over the one before. The scene stays empty for this row.
            out.Ellipse(32, 61.5, 21, 2.4, C(50, 80, 120));
            out.Ellipse(36, 61.8, 12, 1.4, C(70, 110, 160));
            out.Ellipse(27, 61.2, 6, 0.8, C(170, 200, 230));
            break;
        case lvl::kRowBarrel: Barrel(s, C(60, 130, 50), C(70, 80, 70)); s.Can({0, 22.5, 0}, 6, 0.3, C(40, 90, 30)); break;
        case lvl::kRowTableChairs:
            Table(s, kWoodS, 14, 12);
            Chair(s, -19, 0, 90);
            Chair(s, 19, 0, -90);
            break;
        case lvl::kRowFloorLamp:
            s.Can({0, 1, 0}, 6, 1, kIron);
            s.Can({0, 22, 0}, 1.1, 21, kIron);
            // The glow goes to the prim added last, so this assignment has to follow its Can
            // directly.
            s.Can({0, 46, 0}, 7, 4.5, C(240, 220, 150), {}), s.prims.back().glow = 0.7;
            s.Ball({0, 43, 0}, {3, 2, 3}, C(255, 250, 200), {}, 1);
            break;
        case lvl::kRowChandelier:
            Hanging(s, ceiling, 10);
            s.Can({0, 52, 0}, 13, 1.0, kGold);
            for (int i = 0; i < 6; ++i) {
                double a = i * 60 * 3.14159 / 180;
                // The ring of candles is 12 wide but only 8 deep. Each candle starts at 52.5, a
                // little inside the gold disc, whose top is at 53.
                V3 c{12 * std::cos(a), 55, 8 * std::sin(a)};
                s.Can(c, 0.8, 2.5, C(245, 240, 225));
                s.Ball(c + V3{0, 3.6, 0}, {1.0, 1.6, 1.0}, C(255, 200, 60), {}, 1);
            }
            break;
        case lvl::kRowHangingChains:
            // Links sit 4 apart and y * 22 turns each one 88 degrees further than the link below,
            // so neighbours lie nearly crosswise. The k * 30 term keeps the three chains from
            // matching.
            for (int k = -1; k <= 1; ++k)
                for (int y = 0; y < 64; y += 4)
                    s.Can({k * 7.0, double(y) + 2, 0}, 1.6, 1.6, kIron, RotZ(k * 30.0 + y * 22));
            break;
        case lvl::kRowSnack:
            s.Can({0, 2.5, 0}, 8, 2.5, C(200, 200, 190));
            s.Ball({-2, 5, 0}, {4, 2.2, 4}, C(200, 130, 60));
            s.Ball({3, 5.4, 1}, {3, 2, 3}, C(220, 180, 90));
            break;
        case lvl::kRowColumn:
            // Fills the whole height from 0 to 64, with the base and the capital overlapping its
            // ends.
            s.Can({0, 32, 0}, 8, 32, C(180, 176, 168));
            s.Box({0, 2, 0}, {11, 2, 11}, C(160, 156, 150));
            s.Box({0, 62, 0}, {11, 2, 11}, C(160, 156, 150));
            break;
        case lvl::kRowTree: Plant(s, rng, 10, 40, C(50, 130, 40)); s.Can({0, 22, 0}, 1.5, 12, kWoodS); break;
        case lvl::kRowSkeleton:
            Skull(s, {-17, 3, 0}, 3.5);
            for (int i = 0; i < 5; ++i) s.Limb({-12.0 + i * 2.2, 1.5, -3}, {-12.0 + i * 2.2, 1.5, 3}, 0.7, kBone);
            s.Limb({-14, 1.5, 0}, {4, 1.5, 0}, 1.0, kBone);
            s.Limb({4, 1.5, -2}, {18, 1.5, -3}, 1.0, kBone);
            s.Limb({4, 1.5, 2}, {18, 1.5, 4}, 1.0, kBone);
            break;
        case lvl::kRowBasin:
            s.Can({0, 10, 0}, 2.5, 10, C(220, 220, 225));
            s.Ball({0, 21, 0}, {11, 4, 8}, C(230, 232, 236));
            s.Ball({0, 24, 0}, {9, 1, 6}, C(120, 160, 210));
            break;
        case lvl::kRowPlant: Plant(s, rng, 9, 18, C(60, 150, 60)); break;
        case lvl::kRowUrn:
            s.Ball({0, 18, 0}, {9, 14, 9}, C(60, 110, 160));
            s.Can({0, 34, 0}, 5, 3, C(50, 95, 140));
            s.Can({0, 2, 0}, 6, 2, C(50, 95, 140));
            s.Can({0, 18, 0}, 9.3, 1.2, kGold);
            break;
        case lvl::kRowTable: Table(s, C(150, 100, 56), 18, 13); break;
        case lvl::kRowCeilingLight:
            Hanging(s, ceiling, 6);
            s.Ball({0, 56, 0}, {9, 4, 9}, C(70, 110, 70));
            s.Ball({0, 53, 0}, {4, 2, 4}, C(255, 250, 210), {}, 1);
            break;
        case lvl::kRowPans:
            s.Box({0, 60, 0}, {20, 1, 1}, kIron);
            for (int i = -1; i <= 1; ++i) {
                Hanging(s, 60, 6);
                // Hanging has just added the cord at x = 0, and this shifts it to its own pan at
                // -13, 0 or 13. Nothing may be added to the scene between the two lines.
                s.prims.back().centre.x = i * 13;
                s.Can({i * 13.0, 48, 1}, 5.5, 0.8, C(60, 60, 64), RotX(90));
                s.Limb({i * 13.0, 54, 1}, {i * 13.0, 60, 1}, 0.8, kIron);
            }
            break;
        case lvl::kRowArmour: {
            const Rgb steel = C(180, 186, 196);
            s.Box({0, 1, 0}, {9, 1, 7}, kWoodS);
            for (int side = -1; side <= 1; side += 2) {
                s.Limb({side * 4.0, 4, 0}, {side * 4.0, 27, 0}, 3.0, steel);
                s.Limb({side * 10.0, 43, 0}, {side * 11.0, 26, 2}, 2.6, steel);
            }
            s.Ball({0, 37, 0}, {9, 11, 5.5}, steel);
            s.Ball({0, 52, 0}, {5, 6, 5}, steel);
            s.Box({0, 52, 4.8}, {3, 0.6, 0.4}, C(20, 20, 24));
            s.Limb({11, 4, 3}, {11, 58, 3}, 0.8, kWoodS);
            s.Ball({11, 59, 3}, {1.5, 3, 0.6}, steel);
            break;
        }
        case lvl::kRowCage:
        case lvl::kRowCageBones:
            Hanging(s, ceiling, 10);
            s.Can({0, 54, 0}, 11, 1, kIron);
            s.Can({0, 18, 0}, 11, 1, kIron);
            for (int i = 0; i < 10; ++i) {
                double a = i * 36 * 3.14159 / 180;
                s.Limb({11 * std::cos(a), 18, 11 * std::sin(a)}, {11 * std::cos(a), 54, 11 * std::sin(a)}, 0.7, kIron);
            }
            if (row == lvl::kRowCageBones) {
                // With r = 3.5 the skull's underside is at 18.85, so it rests on the cage floor,
                // whose top is at 19.
                Skull(s, {0, 22, 0}, 3.5);
                s.Limb({-6, 20, 0}, {6, 20, 2}, 0.9, kBone);
            }
            break;
        case lvl::kRowBones: Bones(s, rng, 5, 14); Skull(s, {6, 3, 2}, 3); break;
        case lvl::kRowKey1: Key(s, kGold); break;
        case lvl::kRowKey2: Key(s, kSilver); break;
        case lvl::kRowBunk:
            for (double y : {8.0, 26.0}) {
                s.Box({0, y, 0}, {20, 2, 9}, C(190, 190, 180));
                s.Box({-14, y + 2.5, 0}, {5, 1.2, 7}, C(235, 235, 230));
            }
            for (int sx = -1; sx <= 1; sx += 2) s.Box({sx * 20.0, 17, 8}, {1, 17, 1}, kIron);
            break;
        case lvl::kRowBasket:
            s.Can({0, 6, 0}, 9, 6, C(190, 150, 80));
            for (int i = 0; i < 4; ++i) s.Can({0, 2.0 + 3 * i, 0}, 9.3, 0.5, C(150, 110, 50));
            break;
        case lvl::kRowMeal:
            s.Can({0, 1.5, 0}, 11, 1.2, C(230, 230, 225));
            s.Ball({-2, 5, 0}, {6, 3.5, 4.5}, C(170, 90, 40));
            s.Limb({3, 6, 0}, {8, 8, 0}, 1.0, kBone);
            s.Ball({-8, 4, 3}, {2, 2, 2}, C(60, 160, 40));
            break;
        case lvl::kRowMedkit:
            s.Box({0, 6, 0}, {11, 6, 5}, C(235, 235, 235));
            s.Box({0, 6, 5.1}, {4, 1.4, 0.3}, C(210, 30, 30));
            s.Box({0, 6, 5.1}, {1.4, 4, 0.3}, C(210, 30, 30));
            s.Box({0, 13, 0}, {4, 1, 1}, C(120, 120, 120));
            break;
        case lvl::kRowClip:
        // This row shows different things in the two games: crates in the second, the magazine and
        // rounds in the first. The zoom for row 48 further down makes the same choice, and the two
        // have to agree.
        case 48:
            if (row == 48 && secondGame) {  // stacked crates
                Crate(s, {-7, 8, 0}, 8, C(150, 110, 60));
                Crate(s, {8, 8, 0}, 8, C(140, 100, 55));
                // The lower crates reach up to 16 and this one spans 16 to 32, resting across both
                // of them.
                Crate(s, {0, 24, 0}, 8, C(160, 120, 66));
                break;
            }
            // A magazine leaning on an open box of brass rounds.
            s.Box({5, 4, 0}, {6, 4, 4}, C(120, 110, 40));
            s.Box({5, 4.5, 4.05}, {6.05, 1.2, 0.1}, C(190, 160, 60));
            for (int i = 0; i < 5; ++i)
                for (int j = 0; j < 2; ++j) {
                    // Ten rounds in two rows. Their lower ends are at 7.8, slightly inside the box
                    // whose top is at 8, so they seem to stand in it.
                    s.Can({1.4 + 1.8 * i, 9.0, -1.5 + 2.6 * j}, 0.75, 1.2, C(220, 170, 50));
                    s.Ball({1.4 + 1.8 * i, 10.4, -1.5 + 2.6 * j}, {0.7, 0.8, 0.7}, C(190, 110, 50));
                }
            s.Box({-5, 6.5, 1}, {2.4, 6.5, 1.3}, C(96, 100, 112), RotZ(-14));
            s.Box({-5, 6.5, 2.4}, {1.6, 5.0, 0.1}, C(60, 62, 70), RotZ(-14));
            s.Box({-6.7, 13.2, 1}, {1.6, 0.8, 0.9}, C(220, 170, 50), RotZ(-14));
            break;
        case lvl::kRowAutoGun:
            // Lying on the floor, turned towards the viewer and tipped up,
            // so the whole gun shows, not just its edge.
            Lay(s, AutoGunPart(), RotY(-24) * RotX(-62), {0, 0, 0});
            break;
        case lvl::kRowGatlingGun:
        {
            // Six barrels round a spindle between two rings, the housing
            // with its carrying handle, and a belt of brass rounds.
            Scene g;
            for (int k = 0; k < 6; ++k) {
                double a = k * 60 * 3.14159265 / 180;
                // The barrels circle the x axis at radius 2.2, 60 degrees apart. With their own
                // 0.75 they reach 2.95, inside the rings of radius 3.4.
                V3 off{0, 2.2 * std::cos(a), 2.2 * std::sin(a)};
                g.Bar(V3{-4, 0, 0} + off, V3{17, 0, 0} + off, 0.75, 0.75, C(96, 100, 110));
            }
            for (double x : {2.0, 14.0}) g.Can({x, 0, 0}, 3.4, 0.7, C(60, 62, 70), RotZ(90));
            g.Can({-8, 0, 0}, 4.2, 4.5, C(80, 84, 94), RotZ(90));
            g.Limb({-11, 4.5, 0}, {-5, 4.5, 0}, 0.8, C(40, 40, 46));
            g.Box({-13.5, 0, 0}, {1.5, 2.2, 1.5}, C(120, 76, 40));
            for (int i = 0; i < 7; ++i)
                g.Can({-10.0 + 1.5 * i, -4.5 - 0.3 * i, 2.0}, 0.6, 1.4, C(220, 170, 50));
            Lay(s, g, RotY(-22) * RotX(-40), {0, 0, 0});
            break;
        }
        case lvl::kRowCup: Cup(s, false); break;
        case lvl::kRowChalice: Cup(s, true); break;
        case lvl::kRowCasket:
            s.Box({0, 6, 0}, {11, 6, 7}, C(120, 70, 30));
            s.Ball({0, 12, 0}, {11, 3.5, 7}, C(130, 78, 34));
            s.Box({0, 8, 7}, {11.2, 1, 0.4}, kGold);
            s.Box({0, 9, 7.3}, {1.6, 2, 0.5}, kGold);
            // The remainder keeps its sign in C++, so for i = -2 to 2 the depth is 0, -2, 0, 2, 0
            // and the gold pieces do not lie in one straight line.
            for (int i = -2; i <= 2; ++i) s.Ball({i * 3.5, 15, 2.0 * (i % 2)}, {1.8, 1.8, 1.8}, kGold);
            break;
        case lvl::kRowCrown:
            s.Can({0, 4, 0}, 9, 4, kGold);
            for (int i = 0; i < 7; ++i) {
                // 51.4 degrees is a seventh of a turn. Using sine for x and cosine for z puts the
                // first point at the front centre, above the blue stone.
                double a = i * 51.4 * 3.14159 / 180;
                s.Ball({9 * std::sin(a), 10, 9 * std::cos(a)}, {1.4, 3, 1.4}, kGold);
            }
            s.Ball({0, 4, 9}, {1.8, 1.8, 1}, C(40, 80, 220));
            s.Ball({-5, 4, 7.5}, {1.4, 1.4, 1}, C(220, 30, 40));
            s.Ball({5, 4, 7.5}, {1.4, 1.4, 1}, C(40, 180, 60));
            break;
        case lvl::kRowLifeOrb:
            s.Ball({0, 18, 0}, {11, 11, 11}, C(60, 140, 255), {}, 0.4);
            s.Ball({-4, 22, 8}, {3, 3, 2}, C(230, 245, 255), {}, 1);
            s.Can({0, 3, 0}, 6, 3, kGold);
            break;
        case lvl::kRowScrapsA:
        case lvl::kRowScrapsB:
            // The blood goes into out now, while the bones only join the scene and are drawn later
            // by Render. Both use the same rng, so changing the number of blots also moves the
            // bones.
            FlatPatch(out, rng, kBloodS, 6, 14);
            Bones(s, rng, row == lvl::kRowScrapsA ? 3 : 5, 10);
            break;
        case lvl::kRowBarrelWood: Barrel(s, C(140, 92, 48), C(80, 80, 84)); break;
        case lvl::kRowWell:
        case lvl::kRowWellDry:
            s.Can({0, 8, 0}, 16, 8, C(130, 130, 126));
            for (int i = 0; i < 8; ++i) {
                double a = i * 45 * 3.14159 / 180;
                // Each stone turns by the same angle that places it on the rim, so the ring
                // follows the curve.
                s.Box({16 * std::sin(a), 8, 16 * std::cos(a)}, {3, 8.2, 1}, C(110, 110, 104), RotY(i * 45.0));
            }
            // The disc's top is at 16.6, above the stones at 16.2, so the water or the dark bottom
            // stays visible. Apart from the bucket's colour, this is all that separates the two
            // wells.
            s.Can({0, 16.2, 0}, 13, 0.4, row == lvl::kRowWell ? C(60, 100, 180) : C(40, 34, 30));
            // Posts, a roof beam with its winch, and the bucket on its rope.
            for (int sx = -1; sx <= 1; sx += 2) s.Box({sx * 14.0, 28, 0}, {1.5, 12, 1.5}, kWoodS);
            s.Box({0, 41, 0}, {18, 1.5, 2}, kWoodS);
            s.Can({0, 38, 0}, 1.6, 11, Scale(kWoodS, 0.8), RotZ(90));
            s.Limb({0, 38, 0}, {0, 26, 0}, 0.4, C(170, 150, 110));
            s.Can({0, 24, 0}, 3, 2.5, row == lvl::kRowWell ? C(120, 90, 50) : C(90, 70, 40));
            break;
        case lvl::kRowFlag:
            s.Can({0, 1, 0}, 5, 1, kIron);
            s.Can({-8, 30, 0}, 0.9, 30, C(150, 130, 90));
            s.Box({2, 48, 0}, {10, 9, 0.5}, C(170, 30, 30));
            s.Box({2, 48, 0.6}, {3, 6, 0.3}, C(230, 200, 60));
            break;
        case lvl::kRowSign:
            s.Box({0, 34, 0}, {14, 10, 1.2}, C(140, 100, 60));
            for (int sx = -1; sx <= 1; sx += 2) s.Box({sx * 10.0, 14, 0}, {1, 14, 1}, kWoodS);
            // Four dark bars stand for writing. They drop by 2.6 each and shift between x = -2 and
            // 1, so the lines look uneven like text.
            for (int i = 0; i < 4; ++i) s.Box({-2.0 + (i % 2) * 3, 38.0 - i * 2.6, 1.3}, {8, 0.6, 0.2}, C(40, 30, 20));
            break;
        case lvl::kRowBonesPile: Bones(s, rng, 9, 16); Skull(s, {-4, 6, 3}, 3.2); Skull(s, {8, 3, -2}, 2.8); break;
        case lvl::kRowBonesBlood: FlatPatch(out, rng, kBloodS, 10, 18); Bones(s, rng, 4, 12); break;
        case lvl::kRowRubble:
            // A heap of broken stone and brick on a spill of dust: large
            // blocks at the bottom, smaller ones piled on top.
            FlatPatch(out, rng, C(120, 110, 96), 7, 17);
            // The layers hold 7, 5 and 3 pieces. Their spread narrows from 14 to 10 to 6 either
            // side and their base size falls from 3.6 to 2.9 to 2.2, which gives the heap its
            // slope.
            for (int layer = 0; layer < 3; ++layer)
                for (int i = 0; i < 7 - 2 * layer; ++i) {
                    double x = rng.Range(-14 + 4 * layer, 14 - 4 * layer), z = rng.Range(-5, 5);
                    double size = 3.6 - 0.7 * layer + rng.Range(0, 10) / 10.0;
                    Rgb stone = rng.Chance(35) ? C(150, 76, 50) : Scale(C(136, 132, 124), 0.8 + rng.Range(0, 30) / 100.0);
                    M3 turn = RotY(rng.Range(0, 90)) * RotZ(rng.Range(-30, 30)) * RotX(rng.Range(-20, 20));
                    // The box's half height is size * 0.7, so an unturned box in the bottom layer
                    // just touches the floor. Each further layer starts 4 higher.
                    V3 at{x, size * 0.7 + layer * 4.0, z};
                    if (rng.Chance(50))
                        s.Box(at, {size, size * 0.7, size * 0.8}, stone, turn);
                    else
                        s.Ball(at, {size * 1.1, size * 0.8, size}, stone, turn);
                }
            break;
        case lvl::kRowPots:
            for (int i = -1; i <= 1; ++i) {
                // hgt is half the pot's height and also its centre, so the pot stands on the
                // floor. For i = -1, 0, 1 it is 10, 13 and 7; adding 2 keeps the remainder from
                // going negative.
                double hgt = 7 + 3 * ((i + 2) % 3);
                s.Ball({i * 11.0, hgt, 0}, {5, hgt, 5}, C(170, 90, 50));
                s.Can({i * 11.0, 2 * hgt, 0}, 2.6, 1.2, C(150, 76, 40));
            }
            break;
        case lvl::kRowStove:
            s.Box({0, 14, 0}, {15, 14, 9}, C(60, 60, 64));
            s.Box({0, 12, 9.1}, {8, 6, 0.4}, C(30, 30, 30));
            s.Box({0, 11, 9.3}, {6, 3, 0.3}, C(255, 120, 30)), s.prims.back().glow = 1;
            s.Can({9, 36, 0}, 3, 8, C(70, 70, 74));
            break;
        case lvl::kRowLances:
            s.Box({0, 4, 0}, {16, 1.2, 3}, kWoodS);
            s.Box({0, 40, -2}, {16, 1.2, 1}, kWoodS);
            for (int i = -2; i <= 2; ++i) {
                s.Limb({i * 6.0, 3, 0}, {i * 6.0, 54, -1}, 0.8, kWoodS);
                s.Ball({i * 6.0, 57, -1}, {1.4, 3.6, 0.6}, kSilver);
            }
            break;
        case lvl::kRowVines:
            for (int k = -3; k <= 3; ++k) {
                double len = 20 + rng.Range(0, 30);
                // Leaves are set every 3 units down from the ceiling, and the strand ends after 20
                // to 50. The sideways sway depends on y alone, so all the strands bend together.
                for (double y = ceiling; y > ceiling - len; y -= 3)
                    s.Ball({k * 5.0 + std::sin(y * 0.3) * 2, y, 0}, {1.8, 2.2, 1.8}, Mix(C(40, 110, 40), C(90, 150, 60), rng.Range(0, 100) / 100.0));
            }
            break;
        case lvl::kRowAmmoCrate:
            Crate(s, {0, 9, 0}, 9, C(90, 110, 60));
            s.Box({0, 12, 9.2}, {5, 2, 0.3}, C(230, 200, 60));
            break;
        case lvl::kRowPillar:
            s.Can({0, 32, 0}, 9, 32, C(230, 226, 218));
            for (int i = 0; i < 8; ++i) {
                double a = i * 45 * 3.14159 / 180;
                s.Box({9 * std::sin(a), 32, 9 * std::cos(a)}, {0.6, 30, 0.6}, C(190, 186, 178), RotY(i * 45.0));
            }
            s.Box({0, 2, 0}, {12, 2, 12}, C(210, 206, 198));
            s.Box({0, 62, 0}, {12, 2, 12}, C(210, 206, 198));
            break;
        case lvl::kRowRelic:
            s.Box({0, 4, 0}, {10, 4, 8}, C(90, 70, 110));
            s.Ball({0, 17, 0}, {7, 9, 7}, C(190, 80, 255), {}, 0.7);
            s.Ball({0, 19, 5}, {2.5, 3, 1.5}, C(250, 220, 255), {}, 1);
            // Four bars with half lengths 9, 8, 7 and 6 cross at the relic's centre. Each is
            // tilted 20 degrees more than the last and then turned 45 degrees further round, from
            // level up to 60 degrees.
            for (int i = 0; i < 4; ++i) s.Box({0, 17, 0}, {9.0 - i, 0.6, 0.6}, kGold, RotY(i * 45.0) * RotZ(20.0 * i));
            break;
        default:
            // A row without a picture of its own gets a plain grey ball, so it still shows up as
            // something.
            s.Ball({0, 8, 0}, {8, 8, 8}, C(150, 150, 150));
            break;
    }
    // Small things are drawn larger than life so they read from a distance.
    switch (row) {
        case lvl::kRowKey1: case lvl::kRowKey2: case lvl::kRowSnack: case lvl::kRowMeal:
        case lvl::kRowMedkit: case lvl::kRowClip: case lvl::kRowCup: case lvl::kRowChalice:
        case lvl::kRowCasket: case lvl::kRowCrown:
            v.zoom = 1.9; break;
        case lvl::kRowAutoGun: case lvl::kRowGatlingGun: case lvl::kRowLifeOrb: case lvl::kRowRelic:
        case lvl::kRowBasket: case lvl::kRowSkeleton: case lvl::kRowBones: case lvl::kRowBonesPile:
        case lvl::kRowAmmoCrate: case lvl::kRowScrapsA: case lvl::kRowScrapsB: case lvl::kRowBonesBlood:
        case lvl::kRowRubble:
            // Zoom acts on the scene only. Scraps spread over 10 units grow to about 15, which
            // matches the blood patch's 14 pixels either side.
            v.zoom = 1.5; break;
        case 48: v.zoom = secondGame ? 1.2 : 1.9; break;
        // The other rows keep the View's own zoom. Anything hung from or reaching the ceiling at
        // 64 depends on this, since enlarging it would push its top out of the picture.
        default: break;
    }
    v.bands = 1;
    Render(s, v, out);
    // Comes last because it works on the finished picture, flat patches and rendered solids
    // together.
    out.Outline(0.6);
}

}  // namespace pages
