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

int Builder::FreeTileNear(const Rect& rc, int to) {
    int best = -1, bestDist = 0;
    for (int y = rc.y0; y <= rc.y1; ++y)
        for (int x = rc.x0; x <= rc.x1; ++x) {
            const int dist = std::abs(x - to % kSide) + std::abs(y - to / kSide);
            if (Free(Idx(x, y)) && dist >= 2 && (best < 0 || dist < bestDist)) best = Idx(x, y), bestDist = dist;
        }
    return best;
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
        // Props in groups, by what the room is for: the middle holds its
        // tables or its well, the walls a run of bunks, stoves or barrels
        // heaped in a corner, each group of one kind.
        if (r.landmark == Landmark::None && in.W() >= 7 && in.H() >= 7 && rng.Chance(70)) {
            const int row = pick(th.centre);
            const bool alongX = in.W() >= in.H();
            const int n = rng.Range(1, 2);
            for (int k = 0; k < n; ++k) {
                const int x = in.CX() + (alongX ? 2 * k : 0), y = in.CY() + (alongX ? 0 : 2 * k);
                if (Free(Idx(x, y))) place(Idx(x, y), row);
            }
        }
        const int groups = r.landmark == Landmark::None ? std::min(3, 1 + in.W() * in.H() / 45) : 0;
        for (int g = 0; g < groups; ++g) {
            const int wallRow = pick(th.wall);
            const int d = rng.Range(0, 3);
            const bool ns = d == 0 || d == 2;
            const int len = ns ? in.W() : in.H();
            const int run = rng.Range(2, 3), step = wallRow == kRowBunk || wallRow == kRowCage ? 2 : 1;
            // From a corner, or from the middle of the wall.
            int at = rng.Chance(50) ? 1 : std::max(1, len / 2 - run);
            for (int k = 0; k < run && at < len - 1; ++k, at += step) {
                const int x = ns ? in.x0 + at : (d == 1 ? in.x1 : in.x0);
                const int y = ns ? (d == 0 ? in.y0 : in.y1) : in.y0 + at;
                if (Free(Idx(x, y))) place(Idx(x, y), wallRow);
            }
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
        switch (r.secret) {
            case Secret::Treasure: {
                int n = rng.Range(2, 4);
                int loot[] = {kRowCup, kRowChalice, kRowCasket, kRowCrown, kRowChalice};
                for (int k = 0; k < n; ++k) {
                    int t = FreeTileIn(in, false);
                    if (t >= 0) place(t, loot[rng.Range(0, 4)]);
                }
                break;
            }
            case Secret::Supplies: {
                // A store: ammunition and medicine on the shelves.
                const int stock[] = {kRowClip, kRowMedkit, kRowClip, kRowMeal};
                for (int k = 0; k < 4; ++k) {
                    int t = FreeTileIn(in, false);
                    if (t >= 0) place(t, second && k == 0 ? kRowAmmoCrate : stock[k]);
                }
                int t = FreeTileIn(in, false);
                if (t >= 0) place(t, kRowBarrelWood);
                break;
            }
            case Secret::Ambush: {
                // Whoever hides here guards something worth it.
                int t = FreeTileIn(in, true);
                if (t >= 0) place(t, rng.Chance(50) ? kRowCasket : kRowCrown);
                t = FreeTileIn(in, false);
                if (t >= 0) place(t, kRowMedkit);
                break;
            }
            default: {
                int t = FreeTileIn(in, false);
                int extra[] = {kRowMedkit, kRowClip, kRowMeal, kRowChalice};
                if (t >= 0) place(t, extra[rng.Range(0, 3)]);
                break;
            }
        }
        int t = FreeTileIn(in, false);
        int extra[] = {kRowMedkit, kRowClip, kRowMeal, kRowClip};
        if (t >= 0 && r.secret == Secret::Treasure) place(t, extra[rng.Range(0, 3)]);
    } else if (r.kind == Kind::Inner) {
        // The room within a room: a store or a strongroom.
        const int loot[] = {kRowChalice, kRowCasket, kRowClip, kRowMedkit};
        for (int k = 0; k < 2; ++k) {
            int t = FreeTileIn(in, false);
            if (t >= 0) place(t, loot[rng.Range(0, 3)]);
        }
        int t = FreeTileIn(in, false);
        if (t >= 0) place(t, th.decor[0]);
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
        case Landmark::Arena: {
            // Each boss's hall is a place of its own.
            auto ring = [&](int row, int step) {
                for (int x = in.x0 + 1; x <= in.x1 - 1; x += step) place(x, in.y0, row), place(x, in.y1, row);
                for (int y = in.y0 + step; y <= in.y1 - step; y += step) place(in.x0, y, row), place(in.x1, y, row);
            };
            switch (arenaStyle) {
                case ArenaStyle::Vault:
                    ring(second ? kRowCrates : kRowBarrel, 3);
                    place(in.CX(), in.CY(), kRowChandelier);
                    break;
                case ArenaStyle::Throne:
                    ring(kRowFlag, 4);
                    for (int y = in.y0 + 1; y <= in.y1 - 1; y += 3) place(in.CX(), y, kRowChandelier);
                    place(in.CX() - 1, in.y0, kRowArmour);
                    place(in.CX() + 1, in.y0, kRowArmour);
                    break;
                case ArenaStyle::Yard:
                    ring(kRowTree, 4);
                    place(in.CX(), in.CY(), kRowWell);
                    place(in.x0 + in.W() / 4, in.y0 + in.H() / 4, second ? kRowBarrel : kRowTree);
                    place(in.x1 - in.W() / 4, in.y1 - in.H() / 4, second ? kRowBarrel : kRowTree);
                    break;
                case ArenaStyle::Lab:
                    ring(kRowBasin, 4);
                    place(in.CX(), in.CY(), kRowCeilingLight);
                    place(in.x0 + 2, in.CY(), kRowTable);
                    place(in.x1 - 2, in.CY(), kRowTable);
                    break;
                case ArenaStyle::Pit:
                    for (int k = 0; k < 6; ++k) {
                        const int t = FreeTileIn(in, false);
                        if (t >= 0) PutObject(t, StaticCode(k % 2 ? kRowBonesPile : kRowBonesBlood), false);
                    }
                    ring(kRowColumn, 5);
                    break;
                case ArenaStyle::Cells:
                    for (int x = in.x0 + 1; x <= in.x1 - 1; x += 3) place(x, in.y0, (x / 3) % 2 ? kRowCageBones : kRowSkeleton);
                    ring(kRowHangingChains, 5);
                    break;
            }
            // Supplies in the corners, for the long fight.
            place(in.x0, in.y0, kRowMedkit);
            place(in.x1, in.y1, kRowMedkit);
            place(in.x1, in.y0, kRowClip);
            place(in.x0, in.y1, kRowClip);
            break;
        }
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

// Floor no enemy may start on: near a door or a push wall, where he would
// strike the moment it opens (early maps keep a wider berth), and straight
// in line behind it for a few tiles.
void Builder::MarkNearDoors() {
    nearDoor.fill(0);
    const int radius = Teaching() ? 3 : 2, depth = Teaching() ? 6 : 4;
    for (int i = 0; i < kTiles; ++i) {
        if (!door[static_cast<size_t>(i)] && obj[static_cast<size_t>(i)] != kObjPushWall) continue;
        const int x = i % kSide, y = i / kSide;
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < kSide && ny < kSide) nearDoor[static_cast<size_t>(Idx(nx, ny))] = 1;
            }
        for (int d = 0; d < 4; ++d)
            for (int k = 1; k <= depth; ++k) {
                const int nx = x + k * kDX[d], ny = y + k * kDY[d];
                if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide || solid[static_cast<size_t>(Idx(nx, ny))]) break;
                nearDoor[static_cast<size_t>(Idx(nx, ny))] = 1;
            }
    }
}

// A tile for an enemy: free, away from doors, and not tucked behind a prop
// where he would pass for a statue.
int Builder::FreeEnemyTile(const Rect& rc) {
    std::vector<int> tiles;
    for (int y = rc.y0; y <= rc.y1; ++y)
        for (int x = rc.x0; x <= rc.x1; ++x) {
            const int i = Idx(x, y);
            if (!Free(i) || nearDoor[static_cast<size_t>(i)]) continue;
            bool beside = false;
            for (int d = 0; d < 4; ++d) beside |= blocked[static_cast<size_t>(Idx(x + kDX[d], y + kDY[d]))] != 0;
            if (!beside) tiles.push_back(i);
        }
    if (tiles.empty()) return -1;
    return tiles[static_cast<size_t>(rng.Range(0, static_cast<int>(tiles.size()) - 1))];
}

// A clear line between two tile centres: no wall and no door on it.
bool Builder::SeesFrom(int from, int to) const {
    const double ax = from % kSide + 0.5, ay = from / kSide + 0.5;
    const double bx = to % kSide + 0.5, by = to / kSide + 0.5;
    const int steps = 16 * std::max(std::abs(to % kSide - from % kSide), std::abs(to / kSide - from / kSide)) + 1;
    for (int k = 0; k <= steps; ++k) {
        const double t = static_cast<double>(k) / steps;
        const int i = Idx(static_cast<int>(ax + (bx - ax) * t), static_cast<int>(ay + (by - ay) * t));
        if (solid[static_cast<size_t>(i)] || door[static_cast<size_t>(i)]) return false;
    }
    return true;
}

void Builder::PlaceEnemies(int ri) {
    Room& r = rooms[static_cast<size_t>(ri)];
    if (r.kind == Kind::Secret && r.secret == Secret::Ambush) {
        // Hidden men who wait for the wall to move.
        const int n = 1 + (spec.progress >= 5);
        for (int k = 0; k < n; ++k) {
            const int t = FreeTileIn(r.in, false);
            if (t < 0) break;
            obj[static_cast<size_t>(t)] = EnemyCode(k, false, rng.Range(0, 3));
            ambush[static_cast<size_t>(t)] = 1;
            ++actors;
        }
        return;
    }
    if (r.kind != Kind::Main || ri == startRoom) return;
    const Rect in = r.in;
    // Every difficulty group adds to the one before: group 1 spawns from
    // difficulty 2, group 2 from difficulty 3.
    int base = std::max(1, in.W() * in.H() / 40);
    if (r.landmark == Landmark::Arena) base = std::max(1, base / 2);  // the boss is the fight here
    // Every group grows with the map's place in its episode.
    int counts[3] = {std::max(1, base * (4 + spec.progress) / 8), (base * (2 + spec.progress) + 5) / 10,
                     base / 2 + 1 + spec.progress / 4};
    r.ambush = rng.Chance(30);
    if (Teaching()) {
        // The first fights come one or two at a time, deeper in more; on
        // the episode's very first map never more than two to a room.
        counts[0] = std::min(counts[0], 1 + r.depth / 3);
        counts[1] = std::min(counts[1], r.depth >= 3 ? 1 : 0);
        if (spec.map == 0) {
            counts[0] = std::min(counts[0], 2);
            counts[1] = std::min(counts[1], 2 - counts[0]);
        }
        r.ambush = r.ambush && r.depth >= 3;
    }
    if (LoneGuard(r)) {
        // He stands well inside, in view of the door, his back to it; a
        // prop beside the way in gives the player cover.
        counts[0] = counts[1] = counts[2] = 0;
        const int soldierDir[4] = {1, 0, 3, 2};
        int t = -1, best = -1;
        if (r.entryDoor >= 0) {
            const int front = Idx(r.entryDoor % kSide + kDX[r.entryDir], r.entryDoor / kSide + kDY[r.entryDir]);
            for (int y = in.y0; y <= in.y1; ++y)
                for (int x = in.x0; x <= in.x1; ++x) {
                    const int i = Idx(x, y);
                    const int dist = std::max(std::abs(x - front % kSide), std::abs(y - front / kSide));
                    if (!Free(i) || dist < 5 || dist > 9 || !SeesFrom(front, i)) continue;
                    const int score = dist * 4 + rng.Range(0, 3);
                    if (score > best) best = score, t = i;
                }
            const int side = rng.Chance(50) ? 1 : -1;
            const int cx = front % kSide + kDX[r.entryDir] + side * kDY[r.entryDir] * 2;
            const int cy = front / kSide + kDY[r.entryDir] + side * kDX[r.entryDir] * 2;
            if (in.Has(cx, cy) && Free(Idx(cx, cy)) && !reserved[static_cast<size_t>(Idx(cx, cy))])
                PutObject(Idx(cx, cy), StaticCode(spec.secondGame ? kRowCrates : kRowBarrel), true);
        }
        if (t < 0) t = FreeEnemyTile(in);
        if (t >= 0) {
            obj[static_cast<size_t>(t)] = StandCode(kRifleman, 0, soldierDir[r.entryDir]);
            ++actors;
        }
        r.ambush = false;
    }
    for (int g = 0; g < 3; ++g) {
        for (int k = 0; k < counts[g] && actors < 100; ++k) {
            int t = FreeEnemyTile(in);
            if (t < 0) break;
            int x = t % kSide, y = t / kSide;
            int dx = in.CX() - x, dy = in.CY() - y;
            int dir = std::abs(dx) >= std::abs(dy) ? (dx >= 0 ? 0 : 2) : (dy >= 0 ? 3 : 1);
            obj[static_cast<size_t>(t)] = EnemyCode(g, false, dir);
            if (r.ambush && rng.Chance(60)) ambush[static_cast<size_t>(t)] = 1;
            ++actors;
        }
    }
    // Supplies for the fight: health for every few soldiers of the middle
    // difficulty, more ammunition than they drop when the room is crowded
    // (on the maps that teach, a clip for every two, since a new player
    // misses more than he hits).
    const int fought = counts[0] + counts[1];
    const int clips = Teaching() ? (fought + 1) / 2 : fought / 5;
    for (int k = 0; k < (fought + 3) / 4; ++k) {
        const int t = FreeTileIn(in, false);
        const int food[] = {kRowMeal, kRowMedkit, kRowMeal, kRowSnack};
        if (t >= 0) PutObject(t, StaticCode(food[rng.Range(0, 3)]), false);
    }
    for (int k = 0; k < clips; ++k) {
        // Where the maps teach, the ammunition lies by the way in, to be
        // had before the fight.
        const int t = Teaching() && r.entryDoor >= 0 ? FreeTileNear(in, r.entryDoor) : FreeTileIn(in, false);
        if (t >= 0) PutObject(t, StaticCode(spec.secondGame && rng.Chance(30) ? kRowAmmoCrate : kRowClip), false);
    }
}


}  // namespace lvl::gen
