// The generator's furniture: props, lights and pick-ups of each room by its
// theme, patrol loops, and the enemies of the three difficulty groups.
#include <algorithm>
#include <vector>

#include "freedata/levels/level_builder.h"

namespace lvl::gen {


const std::vector<Theme>& Themes(bool second) {
    static const std::vector<Theme> first = {
        {{kRowArmour, kRowFlag, kRowPlant, kRowUrn}, {kRowColumn}, {kRowChandelier, kRowCeilingLight}},     // hall
        {{kRowFloorLamp, kRowPlant, kRowBarrel}, {kRowTableChairs, kRowTable}, {kRowChandelier, kRowBasket}},  // dining
        {{kRowBunk, kRowBasin, kRowFloorLamp}, {kRowTable}, {kRowCeilingLight, kRowPuddle}},             // barracks
        {{kRowBarrel, kRowBarrelWood}, {kRowBarrelWood, kRowBarrel}, {kRowRubble, kRowBasket, kRowCeilingLight}},  // store
        {{kRowCage, kRowCageBones, kRowHangingChains}, {kRowWellDry, kRowWell}, {kRowSkeleton, kRowBones, kRowBonesPile, kRowBonesBlood, kRowPuddle}},  // dungeon
        {{kRowStove, kRowBasin, kRowBarrel}, {kRowTable}, {kRowPans, kRowBasket, kRowCeilingLight}},      // kitchen
        {{kRowLances, kRowArmour, kRowFlag}, {kRowColumn}, {kRowCeilingLight}},                           // armoury
        {{kRowTree, kRowPlant}, {kRowWell, kRowTree}, {kRowVines, kRowPuddle}},                           // garden
    };
    static const std::vector<Theme> second_ = {
        {{kRowArmour, kRowFlag, kRowUrn}, {kRowPillar, kRowColumn}, {kRowChandelier, kRowCeilingLight}},
        {{kRowFloorLamp, kRowPlant}, {kRowTableChairs, kRowTable}, {kRowChandelier, kRowBasket}},
        {{kRowBunk, kRowBasin, kRowFloorLamp}, {kRowTable}, {kRowCeilingLight, kRowPuddle}},
        {{kRowCrates, kRowBarrel, kRowBarrelWood}, {kRowCrates}, {kRowRubble, kRowCeilingLight}},
        {{kRowCage, kRowCageBones, kRowHangingChains}, {kRowWellDry}, {kRowSkeleton, kRowBones, kRowBonesPile, kRowBonesBlood}},
        {{kRowStove, kRowPans, kRowPots}, {kRowTable}, {kRowBasket, kRowCeilingLight}},
        {{kRowLances, kRowArmour, kRowCrates}, {kRowPillar}, {kRowCeilingLight}},
        {{kRowTree, kRowPlant}, {kRowWell}, {kRowVines, kRowPuddle}},
    };
    return second ? second_ : first;
}

// Theme indexes: 0 hall, 1 dining, 2 barracks, 3 store, 4 dungeon,
// 5 kitchen, 6 armoury, 7 garden.
std::vector<int> ThemePool(const LevelSpec& s) {
    if (s.secondGame) {
        static const std::vector<int> pools[4] = {
            {2, 2, 3, 3, 6, 0, 5},  // the works: barracks, stores, armouries
            {5, 5, 3, 1, 2, 2, 0},  // the kitchens and mess halls of the garrison
            {4, 4, 7, 7, 3, 2},     // the flooded caverns: cells and overgrown halls
            {0, 0, 6, 6, 4, 1},     // the sovereign's seat: halls and armouries
        };
        return pools[s.episode & 3];
    }
    static const std::vector<int> pools[6] = {
        {4, 4, 2, 2, 0, 3},  // the prison keep: cells, barracks
        {5, 5, 3, 3, 2, 1},  // the laboratories: kitchens and stores
        {0, 0, 1, 1, 6, 7},  // the palace: halls, dining rooms, armouries
        {3, 3, 4, 6, 6, 2},  // the bomb works: stores, armouries
        {7, 7, 0, 4, 4, 1},  // the warden's keep: gardens and dungeons
        {6, 6, 3, 3, 1, 0},  // the last stores
    };
    return pools[s.episode % 6];
}

int Builder::FreeTileIn(const Rect& rc, bool nearCentre) {
    std::vector<int> tiles;
    for (int y = rc.y0; y <= rc.y1; ++y)
        for (int x = rc.x0; x <= rc.x1; ++x)
            if (Free(Idx(x, y))) tiles.push_back(Idx(x, y));
    if (tiles.empty()) return -1;
    if (nearCentre) {
        int cx = rc.CX(), cy = rc.CY();
        std::stable_sort(tiles.begin(), tiles.end(), [&](int a, int b) {
            int da = std::abs(a % kSide - cx) + std::abs(a / kSide - cy);
            int db = std::abs(b % kSide - cx) + std::abs(b / kSide - cy);
            return da < db;
        });
        return tiles[static_cast<size_t>(rng.Range(0, std::min<int>(3, static_cast<int>(tiles.size())) - 1))];
    }
    return tiles[static_cast<size_t>(rng.Range(0, static_cast<int>(tiles.size()) - 1))];
}

void Builder::PutObject(int i, uint16_t code, bool blocks) {
    obj[static_cast<size_t>(i)] = code;
    if (blocks) blocked[static_cast<size_t>(i)] = 1;
}

// Props, lights and pick-ups of a room.
void Builder::Furnish(int ri) {
    Room& r = rooms[static_cast<size_t>(ri)];
    const Rect in = r.in;
    const Theme& th = Themes(spec.secondGame)[static_cast<size_t>(r.theme)];
    const bool second = spec.secondGame;
    auto pick = [&](const std::vector<int>& v) { return v[static_cast<size_t>(rng.Range(0, static_cast<int>(v.size()) - 1))]; };
    auto place = [&](int i, int row) {
        PutObject(i, StaticCode(row), StaticKind(row, second) == IK_Block);
    };

    if (r.kind == Kind::Main) {
        if (r.landmark != Landmark::None) FurnishLandmark(ri);
        // A patrol loop one tile in from the walls, turning at the corners.
        if (ri != startRoom && !LoneGuard(r) && in.W() >= 6 && in.H() >= 6 && rng.Chance(45 + spec.progress * 4) &&
            !(ri == exitRoom && spec.exit == ExitKind::ExitSpot)) {
            Rect lp{in.x0 + 1, in.y0 + 1, in.x1 - 1, in.y1 - 1};
            bool ok = true;
            for (int y = lp.y0; y <= lp.y1; ++y)
                for (int x = lp.x0; x <= lp.x1; ++x)
                    if ((x == lp.x0 || x == lp.x1 || y == lp.y0 || y == lp.y1) &&
                        (!Floor(Idx(x, y)) || obj[static_cast<size_t>(Idx(x, y))] || blocked[static_cast<size_t>(Idx(x, y))]))
                        ok = false;
            if (ok) {
                r.patrol = true;
                for (int y = lp.y0; y <= lp.y1; ++y)
                    for (int x = lp.x0; x <= lp.x1; ++x)
                        if (x == lp.x0 || x == lp.x1 || y == lp.y0 || y == lp.y1) Reserve(x, y);
                // Clockwise: east along the top, south, west, north.
                obj[static_cast<size_t>(Idx(lp.x1, lp.y0))] = ArrowCode(3);
                obj[static_cast<size_t>(Idx(lp.x1, lp.y1))] = ArrowCode(2);
                obj[static_cast<size_t>(Idx(lp.x0, lp.y1))] = ArrowCode(1);
                obj[static_cast<size_t>(Idx(lp.x0, lp.y0))] = ArrowCode(0);
                // One soldier per loop: the engine starts each actor at a
                // random point of its walking animation, which changes its
                // average pace, so two on one loop would catch up and stall.
                obj[static_cast<size_t>(Idx(lp.x0 + 1, lp.y0))] =
                    EnemyCode(rng.Chance(35 + 5 * spec.progress) ? rng.Range(1, 2) : 0, true, 0);
                ++actors;
            }
        }
        // Props in the middle, apart from each other so the floor stays one piece.
        if (r.landmark == Landmark::None && in.W() >= 7 && in.H() >= 7 && rng.Chance(60)) {
            int row = pick(th.centre);
            int step = rng.Range(2, 3);
            for (int y = in.y0 + 2; y <= in.y1 - 2; y += step)
                for (int x = in.x0 + 2; x <= in.x1 - 2; x += step)
                    if (Free(Idx(x, y)) && (x - in.x0) % step == 2 % step) place(Idx(x, y), row);
        }
        // Props along the walls.
        int wallRow = pick(th.wall);
        for (int x = in.x0 + 2; x <= in.x1 - 2 && r.landmark == Landmark::None; x += 3) {
            if (Free(Idx(x, in.y0)) && rng.Chance(55)) place(Idx(x, in.y0), wallRow);
            if (Free(Idx(x, in.y1)) && rng.Chance(55)) place(Idx(x, in.y1), wallRow);
        }
        for (int y = in.y0 + 2; y <= in.y1 - 2 && r.landmark == Landmark::None; y += 3) {
            if (Free(Idx(in.x0, y)) && rng.Chance(55)) place(Idx(in.x0, y), wallRow);
            if (Free(Idx(in.x1, y)) && rng.Chance(55)) place(Idx(in.x1, y), wallRow);
        }
        // Lights and floor clutter.
        int lights = std::max(1, in.W() * in.H() / 24);
        for (int k = 0; k < lights; ++k) {
            int t = FreeTileIn(in, false);
            int row = pick(th.decor);
            // Nothing that blocks may stand in a maze's passages.
            if (r.landmark == Landmark::Maze && StaticKind(row, second) == IK_Block) continue;
            if (t >= 0) place(t, row);
        }
        // Pick-ups.
        if (rng.Chance(70)) {
            int t = FreeTileIn(in, false);
            if (t >= 0) place(t, kRowClip);
        }
        if (rng.Chance(45)) {
            int t = FreeTileIn(in, false);
            int food[] = {kRowSnack, kRowMeal, kRowMedkit, kRowMeal};
            if (t >= 0) place(t, food[rng.Range(0, 3)]);
        }
        if (second && rng.Chance(25)) {
            int t = FreeTileIn(in, false);
            if (t >= 0) place(t, kRowAmmoCrate);
        }
        if (rng.Chance(20 + 10 * r.zone)) {
            int t = FreeTileIn(in, false);
            int loot[] = {kRowCup, kRowCup, kRowChalice, kRowCasket};
            if (t >= 0) place(t, loot[rng.Range(0, 3)]);
        }
    } else if (r.kind == Kind::Secret) {
        int n = rng.Range(2, 4);
        int loot[] = {kRowCup, kRowChalice, kRowCasket, kRowCrown, kRowChalice};
        for (int k = 0; k < n; ++k) {
            int t = FreeTileIn(in, false);
            if (t >= 0) place(t, loot[rng.Range(0, 4)]);
        }
        int t = FreeTileIn(in, false);
        int extra[] = {kRowMedkit, kRowClip, kRowMeal, kRowClip};
        if (t >= 0) place(t, extra[rng.Range(0, 3)]);
    }
}

// The landmark's own furniture.
void Builder::FurnishLandmark(int ri) {
    Room& r = rooms[static_cast<size_t>(ri)];
    const Rect in = r.in;
    const bool second = spec.secondGame;
    auto place = [&](int x, int y, int row) {
        if (!in.Has(x, y) || !Free(Idx(x, y))) return;
        PutObject(Idx(x, y), StaticCode(row), StaticKind(row, second) == IK_Block);
    };
    switch (r.landmark) {
        case Landmark::Pillars:
            // Lights hang between the pillars.
            for (int y = in.y0 + 2; y <= in.y1 - 2; y += 3)
                for (int x = in.x0 + 2; x <= in.x1 - 2; x += 3)
                    if (!solid[static_cast<size_t>(Idx(x, y))]) place(x, y, kRowCeilingLight);
            break;
        case Landmark::Arena:
            for (int y = in.y0 + 2; y <= in.y1 - 2; y += 4)
                for (int x = in.x0 + 2; x <= in.x1 - 2; x += 4) place(x, y, kRowChandelier);
            // Supplies in the corners, for the long fight.
            place(in.x0, in.y0, kRowMedkit);
            place(in.x1, in.y1, kRowMedkit);
            place(in.x1, in.y0, kRowClip);
            place(in.x0, in.y1, kRowClip);
            break;
        case Landmark::Gallery: {
            // Statues and urns along both long sides, a row of lights down the middle.
            const bool along = in.W() > in.H();
            const int len = along ? in.W() : in.H();
            for (int k = 2; k < len - 2; k += 3) {
                const int row = (k / 3) % 2 ? kRowUrn : kRowArmour;
                if (along) {
                    place(in.x0 + k, in.y0, row);
                    place(in.x0 + k, in.y1, row);
                    place(in.x0 + k, in.y0 + 1, kRowChandelier);
                } else {
                    place(in.x0, in.y0 + k, row);
                    place(in.x1, in.y0 + k, row);
                    place(in.x0 + 1, in.y0 + k, kRowChandelier);
                }
            }
            break;
        }
        case Landmark::Courtyard: {
            // A well in the middle in a ring of trees, vines and puddles about.
            const int cx = in.CX(), cy = in.CY();
            place(cx, cy, kRowWell);
            const int ring[8][2] = {{3, 0}, {-3, 0}, {0, 3}, {0, -3}, {2, 2}, {-2, 2}, {2, -2}, {-2, -2}};
            for (const auto& d : ring) place(cx + d[0], cy + d[1], kRowTree);
            for (int k = 0; k < 3; ++k) {
                int t = FreeTileIn(in, false);
                if (t >= 0) PutObject(t, StaticCode(k == 0 ? kRowPuddle : kRowVines), false);
            }
            break;
        }
        case Landmark::Maze:
            // Something to find deep in the maze.
            for (int k = 0; k < 2; ++k) {
                int t = FreeTileIn(in, false);
                if (t >= 0) PutObject(t, StaticCode(k == 0 ? kRowChalice : kRowMedkit), false);
            }
            break;
        case Landmark::None: break;
    }
}

// A room the tree ends in rewards the walk there: treasure and a supply,
// unless it holds something worth taking already.
void Builder::RewardDeadEnds() {
    for (size_t k = 0; k < rooms.size(); ++k) {
        Room& r = rooms[k];
        if (r.kind != Kind::Main || !r.leaf || static_cast<int>(k) == startRoom || static_cast<int>(k) == exitRoom) continue;
        bool worth = false;
        for (int y = r.in.y0; y <= r.in.y1; ++y)
            for (int x = r.in.x0; x <= r.in.x1; ++x) {
                const uint16_t o = obj[static_cast<size_t>(Idx(x, y))];
                if (o < kObjStaticFirst || o >= kObjArrowFirst) continue;
                const int kind = StaticKind(o - kObjStaticFirst, spec.secondGame);
                worth |= kind != IK_Decor && kind != IK_Block;
            }
        if (worth) continue;
        const int loot[] = {kRowChalice, kRowCasket, kRowCup};
        const int supply[] = {kRowMedkit, kRowClip, kRowMeal};
        int t = FreeTileIn(r.in, true);
        if (t >= 0) PutObject(t, StaticCode(loot[rng.Range(0, 2)]), false);
        t = FreeTileIn(r.in, false);
        if (t >= 0) PutObject(t, StaticCode(supply[rng.Range(0, 2)]), false);
    }
}

uint16_t Builder::EnemyCode(int group, bool patrol, int dir) {
    // Kinds by how far into the campaign the map lies.
    std::vector<int> kinds = {kRifleman, kRifleman, kRifleman, kHound};
    if (spec.progress >= 1 || spec.map >= 1) kinds.push_back(kTrooper);
    if (spec.progress >= 2) kinds.push_back(kLieutenant);
    if (spec.progress >= 4) kinds.push_back(kTrooper);
    if ((!spec.secondGame && spec.episode >= 1) || (spec.secondGame && spec.map >= 5)) kinds.push_back(kAbomination);
    if (spec.progress >= 6) kinds.push_back(kLieutenant);
    int type = kinds[static_cast<size_t>(rng.Range(0, static_cast<int>(kinds.size()) - 1))];
    if (!patrol && type == kHound) type = kRifleman;  // hounds only patrol
    return patrol ? PatrolCode(type, group, dir) : StandCode(type, group, dir);
}

void Builder::PlaceEnemies(int ri) {
    Room& r = rooms[static_cast<size_t>(ri)];
    if (r.kind != Kind::Main || ri == startRoom) return;
    const Rect in = r.in;
    // Every difficulty group adds to the one before: group 1 spawns from
    // difficulty 2, group 2 from difficulty 3.
    int base = std::max(1, in.W() * in.H() / 40);
    if (r.landmark == Landmark::Arena) base = std::max(1, base / 2);  // the boss is the fight here
    // Every group grows with the map's place in its episode.
    int counts[3] = {std::max(1, base * (4 + spec.progress) / 8), (base * (2 + spec.progress) + 5) / 10,
                     base / 2 + 1 + spec.progress / 4};
    if (LoneGuard(r)) {
        // He stands a few tiles in from the door, his back to it.
        counts[0] = counts[1] = counts[2] = 0;
        const int soldierDir[4] = {1, 0, 3, 2};
        int t = -1;
        for (int k : {2, 3, 4})
            if (t < 0 && r.entryDoor >= 0) {
                const int x = r.entryDoor % kSide + k * kDX[r.entryDir], y = r.entryDoor / kSide + k * kDY[r.entryDir];
                if (in.Has(x, y) && Free(Idx(x, y))) t = Idx(x, y);
            }
        if (t < 0) t = FreeTileIn(in, false);
        if (t >= 0) {
            obj[static_cast<size_t>(t)] = StandCode(kRifleman, 0, soldierDir[r.entryDir]);
            ++actors;
        }
        r.ambush = false;
    }
    r.ambush = rng.Chance(30);
    for (int g = 0; g < 3; ++g) {
        for (int k = 0; k < counts[g] && actors < 100; ++k) {
            int t = FreeTileIn(in, false);
            if (t < 0) return;
            int x = t % kSide, y = t / kSide;
            int dx = in.CX() - x, dy = in.CY() - y;
            int dir = std::abs(dx) >= std::abs(dy) ? (dx >= 0 ? 0 : 2) : (dy >= 0 ? 3 : 1);
            obj[static_cast<size_t>(t)] = EnemyCode(g, false, dir);
            if (r.ambush && rng.Chance(60)) ambush[static_cast<size_t>(t)] = 1;
            ++actors;
        }
    }
    // Supplies for the fight: health for every few soldiers of the middle
    // difficulty, more ammunition than they drop when the room is crowded.
    const int fought = counts[0] + counts[1];
    for (int k = 0; k < (fought + 1) / 4; ++k) {
        const int t = FreeTileIn(in, false);
        const int food[] = {kRowMeal, kRowMedkit, kRowMeal, kRowSnack};
        if (t >= 0) PutObject(t, StaticCode(food[rng.Range(0, 3)]), false);
    }
    for (int k = 0; k < fought / 5; ++k) {
        const int t = FreeTileIn(in, false);
        if (t >= 0) PutObject(t, StaticCode(spec.secondGame && rng.Chance(30) ? kRowAmmoCrate : kRowClip), false);
    }
}


}  // namespace lvl::gen
