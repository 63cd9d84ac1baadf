// The level generator. A map is a grid of cells, each holding a room or
// left solid; a random spanning tree of the cells decides which rooms are
// joined by corridors, and its depth orders the campaign of the map: the
// start room at the root, the exit room at the deepest leaf, locked doors on
// the way with their keys placed in rooms the player reaches first. Lift
// cabins and secret rooms are carved into the solid rock beside the rooms.
#include "freedata/levels/level_gen.h"

#include <algorithm>
#include <array>
#include <vector>

#include "freedata/levels/level_codes.h"

namespace lvl {

namespace {

constexpr int kDX[4] = {0, 1, 0, -1};  // north, east, south, west
constexpr int kDY[4] = {-1, 0, 1, 0};

struct Rng {
    uint64_t state;
    uint32_t Next() {
        state += 0x9E3779B97F4A7C15ull;
        uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
    }
    int Range(int lo, int hi) {  // inclusive
        if (hi <= lo) return lo;
        return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1));
    }
    bool Chance(int percent) { return Range(0, 99) < percent; }
    template <class T>
    void Shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[static_cast<size_t>(Range(0, static_cast<int>(i) - 1))]);
    }
};

struct Rect {
    int x0, y0, x1, y1;  // interior, inclusive
    int W() const { return x1 - x0 + 1; }
    int H() const { return y1 - y0 + 1; }
    int CX() const { return (x0 + x1) / 2; }
    int CY() const { return (y0 + y1) / 2; }
    bool Has(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

enum class Kind : uint8_t { Main, Cabin, Secret };

struct Room {
    Rect in{};
    Kind kind = Kind::Main;
    int area = 0;
    int family = 0;
    int cell = -1;
    int parent = -1;  // tree parent (main rooms) or host (attachments)
    int depth = 0;
    int zone = 0;
    int theme = 0;
    int decoSpacing = 4;
    int decoOffset = 0;
    bool patrol = false;
    bool ambush = false;
    bool cut = false;  // a corner is cut away, making the room an L
    // Where a hole may go in each side's ring (north, east, south, west):
    // along x for north and south, along y for east and west.
    int lo[4] = {0, 0, 0, 0}, hi[4] = {0, 0, 0, 0};
    void ResetSides() {
        lo[0] = lo[2] = in.x0 + 1;
        hi[0] = hi[2] = in.x1 - 1;
        lo[1] = lo[3] = in.y0 + 1;
        hi[1] = hi[3] = in.y1 - 1;
    }
};

// Static rows by room theme: props against the walls, props in the middle,
// things on the floor or ceiling that do not block.
struct Theme {
    std::vector<int> wall;
    std::vector<int> centre;
    std::vector<int> decor;
};

const std::vector<Theme>& Themes(bool second) {
    static const std::vector<Theme> first = {
        {{kRowArmour, kRowFlag, kRowPlant, kRowUrn}, {kRowColumn}, {kRowChandelier, kRowCeilingLight}},     // hall
        {{kRowFloorLamp, kRowPlant, kRowBarrel}, {kRowTableChairs, kRowTable}, {kRowChandelier, kRowBasket}},  // dining
        {{kRowBunk, kRowBasin, kRowFloorLamp}, {kRowTable}, {kRowCeilingLight, kRowPuddle}},             // barracks
        {{kRowBarrel, kRowBarrelWood}, {kRowBarrelWood, kRowBarrel}, {kRowRubble, kRowBasket, kRowCeilingLight}},  // store
        {{kRowCage, kRowCageBones, kRowHangingChains}, {kRowWellDry, kRowWell}, {kRowSkeleton, kRowBones, kRowBonesPile, kRowBonesBlood, kRowPuddle}},  // dungeon
        {{kRowStove, kRowBasin, kRowBarrel}, {kRowTable}, {kRowPans, kRowBasket, kRowCeilingLight}},      // kitchen
        {{kRowSpears, kRowArmour, kRowFlag}, {kRowColumn}, {kRowCeilingLight}},                           // armoury
        {{kRowTree, kRowPlant}, {kRowWell, kRowTree}, {kRowVines, kRowPuddle}},                           // garden
    };
    static const std::vector<Theme> second_ = {
        {{kRowArmour, kRowFlag, kRowUrn}, {kRowPillar, kRowColumn}, {kRowChandelier, kRowCeilingLight}},
        {{kRowFloorLamp, kRowPlant}, {kRowTableChairs, kRowTable}, {kRowChandelier, kRowBasket}},
        {{kRowBunk, kRowBasin, kRowFloorLamp}, {kRowTable}, {kRowCeilingLight, kRowPuddle}},
        {{kRowCrates, kRowBarrel, kRowBarrelWood}, {kRowCrates}, {kRowRubble, kRowCeilingLight}},
        {{kRowCage, kRowCageBones, kRowHangingChains}, {kRowWellDry}, {kRowSkeleton, kRowBones, kRowBonesPile, kRowBonesBlood}},
        {{kRowStove, kRowPans, kRowPots}, {kRowTable}, {kRowBasket, kRowCeilingLight}},
        {{kRowSpears, kRowArmour, kRowCrates}, {kRowPillar}, {kRowCeilingLight}},
        {{kRowTree, kRowPlant}, {kRowWell}, {kRowVines, kRowPuddle}},
    };
    return second ? second_ : first;
}

// Wall families by episode (first game) or mission (second game).
std::vector<int> FamilyPool(const LevelSpec& s) {
    if (s.secondGame) {
        static const std::vector<int> pools[4] = {
            {kFamConcrete, kFamMetal, kFamGreyStone, kFamRedBrick, kFamTech},
            {kFamTech, kFamMetal, kFamWhiteTile, kFamConcrete, kFamPlaster},
            {kFamCave, kFamDarkBrick, kFamGreenStone, kFamSandstone, kFamGreyStone},
            {kFamDarkBrick, kFamPurple, kFamMarble, kFamMetal, kFamCave},
        };
        return pools[s.episode & 3];
    }
    static const std::vector<int> pools[6] = {
        {kFamGreyStone, kFamBlueStone, kFamWood, kFamRedBrick},
        {kFamWhiteTile, kFamPlaster, kFamMetal, kFamGreyStone},
        {kFamRedBrick, kFamWood, kFamMarble, kFamPurple},
        {kFamGreyStone, kFamGreenStone, kFamCave, kFamSandstone},
        {kFamDarkBrick, kFamBlueStone, kFamHedge, kFamMarble},
        {kFamPurple, kFamMarble, kFamPlaster, kFamWood},
    };
    return pools[s.episode % 6];
}

struct Builder {
    const LevelSpec& spec;
    Rng rng;
    std::array<uint8_t, kTiles> solid;
    std::array<int16_t, kTiles> owner;       // room of a floor tile
    std::array<uint8_t, kTiles> corridor{};  // floor that belongs to a corridor
    std::array<uint8_t, kTiles> hole{};      // an opening or door in a room's ring
    std::array<uint8_t, kTiles> reserved{};  // keep free of objects and props
    std::array<uint8_t, kTiles> wallCode{};  // walls chosen up front (lifts)
    std::array<uint16_t, kTiles> door{};     // door codes
    std::array<uint16_t, kTiles> obj{};
    std::array<uint8_t, kTiles> blocked{};
    std::array<uint8_t, kTiles> ambush{};
    std::vector<Room> rooms;
    std::vector<int> pool;
    int corridorFamily = 0;
    int nextArea = 1;
    int actors = 0;
    int startRoom = 0, exitRoom = 0;
    int startTile = -1;
    int relicTile = -1;

    Builder(const LevelSpec& s, uint64_t seed) : spec(s), rng{seed} {
        solid.fill(1);
        owner.fill(-1);
    }

    bool Floor(int i) const { return !solid[static_cast<size_t>(i)] && door[static_cast<size_t>(i)] == 0; }
    bool Free(int i) const {
        return Floor(i) && !reserved[static_cast<size_t>(i)] && obj[static_cast<size_t>(i)] == 0 &&
               !blocked[static_cast<size_t>(i)];
    }

    void Carve(int x, int y, int room, bool isCorridor) {
        int i = Idx(x, y);
        solid[static_cast<size_t>(i)] = 0;
        owner[static_cast<size_t>(i)] = static_cast<int16_t>(room);
        corridor[static_cast<size_t>(i)] = isCorridor;
    }

    void Reserve(int x, int y) {
        if (x >= 0 && y >= 0 && x < kSide && y < kSide) reserved[static_cast<size_t>(Idx(x, y))] = 1;
    }

    // Marks the tiles just inside a hole so nothing blocks the way in.
    void ReserveFront(int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) Reserve(x + dx, y + dy);
    }

    // ---- cells, tree and rooms ------------------------------------------

    int cols = 4, rows = 4, cw = 15, ch = 15;
    std::vector<int> cellRoom;

    bool Build();
    void ChooseGrid();
    bool LayRooms();
    void Connect(int a, int b, int lock);
    bool Attach(int host, Kind kind, bool viaPush, int area, int* made);
    void Furnish(int r);
    void PlaceEnemies(int r);
    void Paint(LevelPlanes& out);
    int FreeTileIn(const Rect& rc, bool nearCentre);
    int SwitchTile(int d, int py, const Rect& in, int side) const;
    void PutObject(int i, uint16_t code, bool blocks);
    uint16_t EnemyCode(int group, bool patrol, int dir);
};

void Builder::ChooseGrid() {
    std::vector<std::pair<int, int>> grids = {{3, 3}, {4, 3}, {3, 4}, {4, 4}};
    rng.Shuffle(grids);
    if (spec.forcedStart) {
        int tx = *spec.forcedStart % kSide, ty = *spec.forcedStart / kSide;
        for (auto [c, r] : grids) {
            int w = 60 / c, h = 60 / r;
            int ox = (tx - 2) % w, oy = (ty - 2) % h;
            if (ox >= 3 && ox <= w - 4 && oy >= 3 && oy <= h - 4) {
                cols = c;
                rows = r;
                break;
            }
        }
    } else {
        cols = grids[0].first;
        rows = grids[0].second;
    }
    cw = 60 / cols;
    ch = 60 / rows;
}

bool Builder::LayRooms() {
    const int n = cols * rows;
    std::vector<bool> present(static_cast<size_t>(n), true);
    int startCell;
    if (spec.forcedStart) {
        int tx = *spec.forcedStart % kSide, ty = *spec.forcedStart / kSide;
        startCell = ((ty - 2) / ch) * cols + (tx - 2) / cw;
    } else {
        int corners[4] = {0, cols - 1, n - cols, n - 1};
        startCell = corners[rng.Range(0, 3)];
    }
    auto neighbours = [&](int c) {
        std::vector<int> v;
        int cx = c % cols, cy = c / cols;
        if (cy > 0) v.push_back(c - cols);
        if (cx < cols - 1) v.push_back(c + 1);
        if (cy < rows - 1) v.push_back(c + cols);
        if (cx > 0) v.push_back(c - 1);
        return v;
    };
    auto connected = [&]() {
        std::vector<bool> seen(static_cast<size_t>(n), false);
        std::vector<int> st{startCell};
        seen[static_cast<size_t>(startCell)] = true;
        int count = 1, want = 0;
        for (int c = 0; c < n; ++c) want += present[static_cast<size_t>(c)];
        while (!st.empty()) {
            int c = st.back();
            st.pop_back();
            for (int m : neighbours(c))
                if (present[static_cast<size_t>(m)] && !seen[static_cast<size_t>(m)]) {
                    seen[static_cast<size_t>(m)] = true;
                    ++count;
                    st.push_back(m);
                }
        }
        return count == want;
    };
    int removals = rng.Range(0, n >= 12 ? 3 : 1);
    for (int k = 0; k < removals; ++k) {
        int c = rng.Range(0, n - 1);
        if (c == startCell || !present[static_cast<size_t>(c)]) continue;
        present[static_cast<size_t>(c)] = false;
        if (!connected()) present[static_cast<size_t>(c)] = true;
    }

    // A random depth-first tree from the start gives long branches.
    std::vector<int> parent(static_cast<size_t>(n), -1), depth(static_cast<size_t>(n), -1);
    std::vector<int> order, st{startCell};
    depth[static_cast<size_t>(startCell)] = 0;
    order.push_back(startCell);
    while (!st.empty()) {
        int c = st.back();
        std::vector<int> open;
        for (int m : neighbours(c))
            if (present[static_cast<size_t>(m)] && depth[static_cast<size_t>(m)] < 0) open.push_back(m);
        if (open.empty()) {
            st.pop_back();
            continue;
        }
        int m = open[static_cast<size_t>(rng.Range(0, static_cast<int>(open.size()) - 1))];
        parent[static_cast<size_t>(m)] = c;
        depth[static_cast<size_t>(m)] = depth[static_cast<size_t>(c)] + 1;
        order.push_back(m);
        st.push_back(m);
    }
    int exitCell = startCell;
    for (int c : order)
        if (depth[static_cast<size_t>(c)] > depth[static_cast<size_t>(exitCell)]) exitCell = c;
    if (exitCell == startCell) return false;

    // One room per present cell, in tree order so the start is room 0.
    cellRoom.assign(static_cast<size_t>(n), -1);
    for (int c : order) {
        Room r;
        r.cell = c;
        r.depth = depth[static_cast<size_t>(c)];
        int ox = 2 + (c % cols) * cw, oy = 2 + (c / cols) * ch;
        int maxW = cw - 4, maxH = ch - 4;
        int w = rng.Range(std::min(5, maxW), maxW), h = rng.Range(std::min(5, maxH), maxH);
        if (c == exitCell && spec.exit == ExitKind::ExitSpot) h = std::max(h, 9);
        if (c == exitCell || (c == parent[static_cast<size_t>(exitCell)] && spec.boss)) {
            w = std::max(w, std::min(maxW, 8));
            h = std::max(h, std::min(maxH, 8));
        }
        int x0lo = ox + 2, x0hi = ox + cw - 3 - (w - 1);
        int y0lo = oy + 2, y0hi = oy + ch - 3 - (h - 1);
        if (spec.forcedStart && c == startCell) {
            int tx = *spec.forcedStart % kSide, ty = *spec.forcedStart / kSide;
            x0hi = std::min(x0hi, tx - 1);
            x0lo = std::max(x0lo, tx + 1 - (w - 1));
            y0hi = std::min(y0hi, ty - 1);
            y0lo = std::max(y0lo, ty + 1 - (h - 1));
            if (x0lo > x0hi || y0lo > y0hi) return false;
        }
        r.in.x0 = rng.Range(x0lo, x0hi);
        r.in.y0 = rng.Range(y0lo, y0hi);
        r.in.x1 = r.in.x0 + w - 1;
        r.in.y1 = r.in.y0 + h - 1;
        r.area = nextArea++;
        r.family = pool[static_cast<size_t>(rng.Range(0, static_cast<int>(pool.size()) - 1))];
        r.theme = rng.Range(0, static_cast<int>(Themes(spec.secondGame).size()) - 1);
        r.decoSpacing = rng.Range(3, 5);
        r.decoOffset = rng.Range(0, 4);
        cellRoom[static_cast<size_t>(c)] = static_cast<int>(rooms.size());
        rooms.push_back(r);
    }
    for (Room& r : rooms) {
        int pc = parent[static_cast<size_t>(r.cell)];
        r.parent = pc < 0 ? -1 : cellRoom[static_cast<size_t>(pc)];
    }
    startRoom = 0;
    exitRoom = cellRoom[static_cast<size_t>(exitCell)];
    if (rooms[static_cast<size_t>(exitRoom)].parent == startRoom && spec.boss && spec.bossDropsKey) return false;

    for (size_t k = 0; k < rooms.size(); ++k) {
        const Rect& in = rooms[k].in;
        for (int y = in.y0; y <= in.y1; ++y)
            for (int x = in.x0; x <= in.x1; ++x) Carve(x, y, static_cast<int>(k), false);
        rooms[k].ResetSides();
        const bool plainRoom = k == static_cast<size_t>(startRoom) ||
                               (static_cast<int>(k) == exitRoom && spec.exit == ExitKind::ExitSpot);
        // Some rooms lose a corner and become an L; the sides beside the cut
        // keep their holes away from it.
        if (!plainRoom && in.W() >= 8 && in.H() >= 8 && rng.Chance(35)) {
            Room& r = rooms[k];
            int cwid = rng.Range(2, in.W() - 5), chgt = rng.Range(2, in.H() - 5);
            bool east = rng.Chance(50), south = rng.Chance(50);
            int cx0 = east ? in.x1 - cwid + 1 : in.x0, cy0 = south ? in.y1 - chgt + 1 : in.y0;
            for (int y = cy0; y < cy0 + chgt; ++y)
                for (int x = cx0; x < cx0 + cwid; ++x) {
                    solid[static_cast<size_t>(Idx(x, y))] = 1;
                    owner[static_cast<size_t>(Idx(x, y))] = -1;
                }
            int ns = south ? 2 : 0, ew = east ? 1 : 3;
            if (east) r.hi[ns] = in.x1 - cwid - 1;
            else r.lo[ns] = in.x0 + cwid + 1;
            if (south) r.hi[ew] = in.y1 - chgt - 1;
            else r.lo[ew] = in.y0 + chgt + 1;
            r.cut = true;
            continue;
        }
        // Large halls get a block of wall in the middle, far enough from the
        // walls that the floor around it stays a wide ring.
        if (!plainRoom && in.W() >= 9 && in.H() >= 9 && rng.Chance(45)) {
            int bw = rng.Range(1, std::min(4, in.W() - 8)), bh = rng.Range(1, std::min(4, in.H() - 8));
            int bx = in.CX() - bw / 2, by = in.CY() - bh / 2;
            for (int y = by; y < by + bh; ++y)
                for (int x = bx; x < bx + bw; ++x) {
                    solid[static_cast<size_t>(Idx(x, y))] = 1;
                    owner[static_cast<size_t>(Idx(x, y))] = -1;
                }
        }
    }

    // Locks along the path from the start to the exit room.
    std::vector<int> path;  // exit room back to the start
    for (int r = exitRoom; r >= 0; r = rooms[static_cast<size_t>(r)].parent) path.push_back(r);
    std::reverse(path.begin(), path.end());  // path[d] has depth d
    const int D = static_cast<int>(path.size()) - 1;
    int goldNode = -1, silverNode = -1;
    if (spec.boss && spec.bossDropsKey) {
        goldNode = exitRoom;
        if (D >= 3 && rng.Chance(70)) silverNode = path[static_cast<size_t>(std::max(1, D / 2))];
    } else if (D >= 2 && (spec.map > 0 || spec.secondGame || rng.Chance(50))) {
        goldNode = path[static_cast<size_t>(std::max(1, D / 2))];
        silverNode = exitRoom;
        if (rng.Chance(50)) std::swap(goldNode, silverNode);  // either key may come first
    } else {
        goldNode = exitRoom;
    }
    auto inSubtree = [&](int r, int top) {
        for (; r >= 0; r = rooms[static_cast<size_t>(r)].parent)
            if (r == top) return true;
        return false;
    };
    for (size_t k = 0; k < rooms.size(); ++k) {
        int z = 0;
        for (int r = static_cast<int>(k); r >= 0; r = rooms[static_cast<size_t>(r)].parent)
            if (r == goldNode || r == silverNode) ++z;
        rooms[k].zone = z;
    }

    // Keys: in the deepest room the player reaches before the key's door.
    auto keyRoom = [&](int lockedNode) {
        int z = rooms[static_cast<size_t>(rooms[static_cast<size_t>(lockedNode)].parent)].zone;
        int best = -1, bestScore = 0;
        for (size_t k = 0; k < rooms.size(); ++k) {
            if (rooms[k].zone != z || inSubtree(static_cast<int>(k), lockedNode)) continue;
            int score = rooms[k].depth * 4 + rng.Range(0, 3) - (static_cast<int>(k) == startRoom ? 100 : 0);
            if (best < 0 || score > bestScore) {
                best = static_cast<int>(k);
                bestScore = score;
            }
        }
        return best;
    };
    auto placeKey = [&](int lockedNode, int row) {
        int r = keyRoom(lockedNode);
        if (r < 0) return false;
        int t = FreeTileIn(rooms[static_cast<size_t>(r)].in, true);
        if (t < 0) return false;
        PutObject(t, StaticCode(row), false);
        reserved[static_cast<size_t>(t)] = 1;
        return true;
    };

    // Corridors: the tree, then a few loops inside a zone.
    for (size_t k = 1; k < rooms.size(); ++k) {
        int lock = static_cast<int>(k) == goldNode ? kLockKey1 : static_cast<int>(k) == silverNode ? kLockKey2 : kLockNone;
        Connect(rooms[k].parent, static_cast<int>(k), lock);
    }
    for (int c = 0; c < n; ++c) {
        for (int m : neighbours(c)) {
            if (m < c) continue;
            int a = cellRoom[static_cast<size_t>(c)], b = cellRoom[static_cast<size_t>(m)];
            if (a < 0 || b < 0) continue;
            if (rooms[static_cast<size_t>(a)].parent == b || rooms[static_cast<size_t>(b)].parent == a) continue;
            if (rooms[static_cast<size_t>(a)].zone != rooms[static_cast<size_t>(b)].zone) continue;
            if (!rng.Chance(40)) continue;
            if (rng.Chance(50)) std::swap(a, b);
            Connect(a, b, kLockNone);
        }
    }

    // Start and props first, so that keys and exits find their space after.
    Room& s = rooms[static_cast<size_t>(startRoom)];
    int sx = s.in.CX(), sy = s.in.CY();
    if (spec.forcedStart) {
        sx = *spec.forcedStart % kSide;
        sy = *spec.forcedStart / kSide;
    }
    startTile = Idx(sx, sy);
    obj[static_cast<size_t>(startTile)] = static_cast<uint16_t>(kObjStartNorth + (sx < 32 ? 1 : 3));
    ReserveFront(sx, sy);

    if (goldNode >= 0 && !(goldNode == exitRoom && spec.boss && spec.bossDropsKey))
        if (!placeKey(goldNode, kRowKey1)) return false;
    if (silverNode >= 0)
        if (!placeKey(silverNode, kRowKey2)) return false;
    return true;
}

void Builder::Connect(int a, int b, int lock) {
    Room& A = rooms[static_cast<size_t>(a)];
    Room& B = rooms[static_cast<size_t>(b)];
    int ca = A.cell, cb = B.cell;
    bool horizontal = ca / cols == cb / cols;
    // Work with the west/north room first.
    bool aFirst = horizontal ? (ca % cols) < (cb % cols) : (ca / cols) < (cb / cols);
    const Room& P = aFirst ? A : B;  // west or north
    const Room& Q = aFirst ? B : A;  // east or south
    std::vector<std::pair<int, int>> tiles;
    int pEnd, qEnd;  // index in tiles of P's ring tile and Q's ring tile
    if (horizontal) {
        int lo = std::max(P.lo[1], Q.lo[3]), hi = std::min(P.hi[1], Q.hi[3]);
        int yp, yq;
        if (lo <= hi && rng.Chance(75)) {
            yp = yq = rng.Range(lo, hi);
        } else {
            yp = rng.Range(P.lo[1], P.hi[1]);
            yq = rng.Range(Q.lo[3], Q.hi[3]);
        }
        int xm = rng.Range(P.in.x1 + 2, Q.in.x0 - 2);
        for (int x = P.in.x1 + 1; x <= xm; ++x) tiles.push_back({x, yp});
        for (int y = yp; y != yq; y += (yq > yp ? 1 : -1)) tiles.push_back({xm, y + (yq > yp ? 1 : -1)});
        for (int x = xm + 1; x <= Q.in.x0 - 1; ++x) tiles.push_back({x, yq});
    } else {
        int lo = std::max(P.lo[2], Q.lo[0]), hi = std::min(P.hi[2], Q.hi[0]);
        int xp, xq;
        if (lo <= hi && rng.Chance(75)) {
            xp = xq = rng.Range(lo, hi);
        } else {
            xp = rng.Range(P.lo[2], P.hi[2]);
            xq = rng.Range(Q.lo[0], Q.hi[0]);
        }
        int ym = rng.Range(P.in.y1 + 2, Q.in.y0 - 2);
        for (int y = P.in.y1 + 1; y <= ym; ++y) tiles.push_back({xp, y});
        for (int x = xp; x != xq; x += (xq > xp ? 1 : -1)) tiles.push_back({x + (xq > xp ? 1 : -1), ym});
        for (int y = ym + 1; y <= Q.in.y0 - 1; ++y) tiles.push_back({xq, y});
    }
    pEnd = 0;
    qEnd = static_cast<int>(tiles.size()) - 1;
    // The corridor belongs to room a; the door stands in room b's ring.
    int doorAt = aFirst ? qEnd : pEnd;
    for (int k = 0; k < static_cast<int>(tiles.size()); ++k) {
        auto [x, y] = tiles[static_cast<size_t>(k)];
        Carve(x, y, a, true);
        if (k == doorAt) {
            door[static_cast<size_t>(Idx(x, y))] = DoorCode(lock, horizontal);
        }
    }
    for (int k : {pEnd, qEnd}) {
        auto [x, y] = tiles[static_cast<size_t>(k)];
        hole[static_cast<size_t>(Idx(x, y))] = 1;
        ReserveFront(x, y);
    }
    // The tile inside each room in front of the hole.
    auto [px, py] = tiles[static_cast<size_t>(pEnd)];
    auto [qx, qy] = tiles[static_cast<size_t>(qEnd)];
    if (horizontal) {
        ReserveFront(px - 1, py);
        ReserveFront(qx + 1, qy);
    } else {
        ReserveFront(px, py - 1);
        ReserveFront(qx, qy + 1);
    }
}

// Carves a secret room (behind a push wall) or a lift cabin (behind a lift
// door) into solid rock beside a side of the host room.
bool Builder::Attach(int host, Kind kind, bool viaPush, int area, int* made) {
    const Rect H = rooms[static_cast<size_t>(host)].in;
    struct Cand {
        int px, py, d;
        Rect in;
    };
    std::vector<Cand> cands;
    const bool cabin = kind == Kind::Cabin;
    int depth = cabin ? 3 : rng.Range(3, 4);
    int width = cabin ? 3 : rng.Range(3, 5);
    for (int d = 0; d < 4; ++d) {
        bool vertical = d == 0 || d == 2;
        int from = vertical ? H.x0 + 1 : H.y0 + 1, to = vertical ? H.x1 - 1 : H.y1 - 1;
        for (int t = from; t <= to; ++t) {
            int px = vertical ? t : (d == 1 ? H.x1 + 1 : H.x0 - 1);
            int py = vertical ? (d == 0 ? H.y0 - 1 : H.y1 + 1) : t;
            int sx = vertical ? 1 : 0, sy = vertical ? 0 : 1;  // along the side
            bool nearHole = false;
            for (int k = -2; k <= 2; ++k) {
                int hx = px + k * sx, hy = py + k * sy;
                if (hx >= 0 && hy >= 0 && hx < kSide && hy < kSide && hole[static_cast<size_t>(Idx(hx, hy))]) nearHole = true;
            }
            if (nearHole || !solid[static_cast<size_t>(Idx(px, py))]) continue;
            // The interior starts right behind the wall (secret room) or
            // behind the cabin's own ring (lift).
            int near = cabin ? 2 : 1;
            int lateral = -(width / 2);
            if (!cabin) lateral = -rng.Range(1, width - 2);
            int ax = px + kDX[d] * near, ay = py + kDY[d] * near;
            int bx = px + kDX[d] * (near + depth - 1), by = py + kDY[d] * (near + depth - 1);
            Rect in;
            if (vertical) {
                in = {px + lateral, std::min(ay, by), px + lateral + width - 1, std::max(ay, by)};
            } else {
                in = {std::min(ax, bx), py + lateral, std::max(ax, bx), py + lateral + width - 1};
            }
            if (in.x0 < 2 || in.y0 < 2 || in.x1 > kSide - 3 || in.y1 > kSide - 3) continue;
            bool ok = true;
            for (int y = in.y0 - 1; y <= in.y1 + 1 && ok; ++y)
                for (int x = in.x0 - 1; x <= in.x1 + 1 && ok; ++x) {
                    if (!solid[static_cast<size_t>(Idx(x, y))] || hole[static_cast<size_t>(Idx(x, y))]) ok = false;
                    if (in.Has(x, y)) {
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx)
                                if (!solid[static_cast<size_t>(Idx(x + dx, y + dy))]) ok = false;
                    }
                }
            for (int y = in.y0 - 1; y <= in.y1 + 1 && ok; ++y)
                for (int x = in.x0 - 1; x <= in.x1 + 1 && ok; ++x)
                    if (wallCode[static_cast<size_t>(Idx(x, y))]) ok = false;
            // A cabin's walls are its own: no other floor touches them.
            for (int y = in.y0 - 2; y <= in.y1 + 2 && ok && cabin; ++y)
                for (int x = in.x0 - 2; x <= in.x1 + 2 && ok; ++x)
                    if (x >= 0 && y >= 0 && x < kSide && y < kSide && !solid[static_cast<size_t>(Idx(x, y))]) ok = false;
            // A lift switch must face only the cabin: rock behind it.
            if (ok && cabin) ok = SwitchTile(d, py, in, 1) >= 0 || SwitchTile(d, py, in, -1) >= 0;
            // The host's floor in front of the entry must be walkable.
            int fx = px - kDX[d], fy = py - kDY[d];
            if (!Floor(Idx(fx, fy)) || blocked[static_cast<size_t>(Idx(fx, fy))] || obj[static_cast<size_t>(Idx(fx, fy))]) ok = false;
            if (ok) cands.push_back({px, py, d, in});
        }
    }
    if (cands.empty()) return false;
    const Cand& c = cands[static_cast<size_t>(rng.Range(0, static_cast<int>(cands.size()) - 1))];
    Room r;
    r.in = c.in;
    r.kind = kind;
    r.area = area;
    r.parent = host;
    r.zone = rooms[static_cast<size_t>(host)].zone;
    r.family = rooms[static_cast<size_t>(host)].family;
    r.theme = rooms[static_cast<size_t>(host)].theme;
    r.decoSpacing = 99;
    int idx = static_cast<int>(rooms.size());
    rooms.push_back(r);
    for (int y = c.in.y0; y <= c.in.y1; ++y)
        for (int x = c.in.x0; x <= c.in.x1; ++x) Carve(x, y, idx, false);
    int pi = Idx(c.px, c.py);
    hole[static_cast<size_t>(pi)] = 1;
    ReserveFront(c.px - kDX[c.d], c.py - kDY[c.d]);
    if (viaPush) {
        obj[static_cast<size_t>(pi)] = kObjPushWall;
        // The block slides two tiles into the room: keep its way clear.
        Reserve(c.px + kDX[c.d], c.py + kDY[c.d]);
        Reserve(c.px + 2 * kDX[c.d], c.py + 2 * kDY[c.d]);
    } else {
        // A one-tile passage through the host's ring to the cabin's door.
        Carve(c.px, c.py, host, true);
        ReserveFront(c.px, c.py);
        int dx = c.px + kDX[c.d], dy = c.py + kDY[c.d];
        solid[static_cast<size_t>(Idx(dx, dy))] = 0;
        owner[static_cast<size_t>(Idx(dx, dy))] = static_cast<int16_t>(host);
        door[static_cast<size_t>(Idx(dx, dy))] = DoorCode(kLockLift, c.d == 1 || c.d == 3);
        hole[static_cast<size_t>(Idx(dx, dy))] = 1;
        ReserveFront(dx + kDX[c.d], dy + kDY[c.d]);
        // Lift walls all round, the switch on the east or west wall.
        for (int y = c.in.y0 - 1; y <= c.in.y1 + 1; ++y)
            for (int x = c.in.x0 - 1; x <= c.in.x1 + 1; ++x) {
                int i = Idx(x, y);
                if (solid[static_cast<size_t>(i)]) wallCode[static_cast<size_t>(i)] = ((x + y) % 2) ? kWallLiftRail : kWallLift;
            }
        int side = rng.Chance(50) ? 1 : -1;
        int sw = SwitchTile(c.d, c.py, c.in, side);
        if (sw < 0) sw = SwitchTile(c.d, c.py, c.in, -side);
        int swx = sw % kSide, swy = sw / kSide;
        wallCode[static_cast<size_t>(Idx(swx, swy))] = kWallLiftSwitch;
        for (int y = c.in.y0; y <= c.in.y1; ++y)
            for (int x = c.in.x0; x <= c.in.x1; ++x) Reserve(x, y);
    }
    if (made) *made = idx;
    return true;
}

// The switch of a cabin entered in direction d: on the far wall for an
// east or west entry, else on the east (side 1) or west wall of the far row.
// -1 unless solid rock lies behind it, so it can be used only from inside.
int Builder::SwitchTile(int d, int py, const Rect& in, int side) const {
    int x, y, bx;
    if (d == 1 || d == 3) {
        x = d == 1 ? in.x1 + 1 : in.x0 - 1;
        y = py;
        bx = x + (d == 1 ? 1 : -1);
    } else {
        x = side > 0 ? in.x1 + 1 : in.x0 - 1;
        y = d == 2 ? in.y1 : in.y0;
        bx = x + side;
    }
    if (bx < 0 || bx >= kSide || !solid[static_cast<size_t>(Idx(bx, y))]) return -1;
    return Idx(x, y);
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
        // A patrol loop one tile in from the walls, turning at the corners.
        if (ri != startRoom && in.W() >= 6 && in.H() >= 6 && rng.Chance(45 + spec.progress * 4) &&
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
        if (in.W() >= 7 && in.H() >= 7 && rng.Chance(60)) {
            int row = pick(th.centre);
            int step = rng.Range(2, 3);
            for (int y = in.y0 + 2; y <= in.y1 - 2; y += step)
                for (int x = in.x0 + 2; x <= in.x1 - 2; x += step)
                    if (Free(Idx(x, y)) && (x - in.x0) % step == 2 % step) place(Idx(x, y), row);
        }
        // Props along the walls.
        int wallRow = pick(th.wall);
        for (int x = in.x0 + 2; x <= in.x1 - 2; x += 3) {
            if (Free(Idx(x, in.y0)) && rng.Chance(55)) place(Idx(x, in.y0), wallRow);
            if (Free(Idx(x, in.y1)) && rng.Chance(55)) place(Idx(x, in.y1), wallRow);
        }
        for (int y = in.y0 + 2; y <= in.y1 - 2; y += 3) {
            if (Free(Idx(in.x0, y)) && rng.Chance(55)) place(Idx(in.x0, y), wallRow);
            if (Free(Idx(in.x1, y)) && rng.Chance(55)) place(Idx(in.x1, y), wallRow);
        }
        // Lights and floor clutter.
        int lights = std::max(1, in.W() * in.H() / 24);
        for (int k = 0; k < lights; ++k) {
            int t = FreeTileIn(in, false);
            if (t >= 0) place(t, pick(th.decor));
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
    int counts[3] = {std::max(1, base * (5 + spec.progress) / 9), (base + 1) / 2, base / 2 + 1 + spec.progress / 5};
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
}

void Builder::Paint(LevelPlanes& out) {
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            int i = Idx(x, y);
            if (!solid[static_cast<size_t>(i)]) {
                if (door[static_cast<size_t>(i)]) out.walls[static_cast<size_t>(i)] = door[static_cast<size_t>(i)];
                else if (ambush[static_cast<size_t>(i)]) out.walls[static_cast<size_t>(i)] = kAmbushFloor;
                else out.walls[static_cast<size_t>(i)] = AreaCode(rooms[static_cast<size_t>(owner[static_cast<size_t>(i)])].area);
                continue;
            }
            if (wallCode[static_cast<size_t>(i)]) {
                out.walls[static_cast<size_t>(i)] = wallCode[static_cast<size_t>(i)];
                continue;
            }
            // The room this wall faces decides its material.
            int room = -1, along = 0;
            bool viaCorridor = false;
            for (int d = 0; d < 4 && room < 0; ++d) {
                int nx = x + kDX[d], ny = y + kDY[d];
                if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide) continue;
                int n = Idx(nx, ny);
                if (!solid[static_cast<size_t>(n)] && !corridor[static_cast<size_t>(n)] && !door[static_cast<size_t>(n)] &&
                    !hole[static_cast<size_t>(n)]) {
                    room = owner[static_cast<size_t>(n)];
                    along = (d == 0 || d == 2) ? x : y;
                }
            }
            for (int dy = -1; dy <= 1 && room < 0; ++dy)
                for (int dx = -1; dx <= 1 && room < 0; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide) continue;
                    int n = Idx(nx, ny);
                    if (!solid[static_cast<size_t>(n)] && !corridor[static_cast<size_t>(n)] && !hole[static_cast<size_t>(n)])
                        room = owner[static_cast<size_t>(n)];
                }
            if (room < 0) viaCorridor = true;
            const WallFamily& fam = kWallFamilies[viaCorridor ? corridorFamily : rooms[static_cast<size_t>(room)].family];
            uint8_t code = fam.plain;
            if (!viaCorridor && fam.decoCount > 0) {
                const Room& r = rooms[static_cast<size_t>(room)];
                if ((along + r.decoOffset) % r.decoSpacing == 0)
                    code = fam.deco[static_cast<size_t>((along / r.decoSpacing + room) % fam.decoCount)];
            }
            out.walls[static_cast<size_t>(i)] = code;
        }
    }
    // Walls beside a door show the door's frame; keep them plain, and keep
    // a push wall looking like its neighbours.
    for (int i = 0; i < kTiles; ++i) {
        uint16_t c = out.walls[static_cast<size_t>(i)];
        if (!IsDoorCode(c)) continue;
        int x = i % kSide, y = i / kSide;
        bool ns = DoorPanelNorthSouth(c);
        for (int s : {-1, 1}) {
            int j = ns ? Idx(x, y + s) : Idx(x + s, y);
            uint16_t w = out.walls[static_cast<size_t>(j)];
            if (w == kWallLift || w == kWallLiftRail) continue;
            for (const WallFamily& f : kWallFamilies)
                for (int k = 0; k < f.decoCount; ++k)
                    if (f.deco[k] == w) out.walls[static_cast<size_t>(j)] = f.plain;
        }
    }
    out.objects = obj;
}

bool Builder::Build() {
    pool = FamilyPool(spec);
    rng.Shuffle(pool);
    corridorFamily = pool[0];
    ChooseGrid();
    if (!LayRooms()) return false;

    // The exit.
    Room* ex = &rooms[static_cast<size_t>(exitRoom)];
    if (spec.exit == ExitKind::Lift) {
        bool done = Attach(exitRoom, Kind::Cabin, false, nextArea, nullptr);
        for (size_t k = 0; !done && k < rooms.size(); ++k)
            if (rooms[k].kind == Kind::Main && rooms[k].zone == rooms[static_cast<size_t>(exitRoom)].zone)
                done = Attach(static_cast<int>(k), Kind::Cabin, false, nextArea, nullptr);
        if (!done) return false;
        ++nextArea;
    } else if (spec.exit == ExitKind::ExitSpot) {
        ex = &rooms[static_cast<size_t>(exitRoom)];
        int x = ex->in.CX(), y = ex->in.y1 - 1;
        if (y - 6 < ex->in.y0) return false;
        for (int yy = ex->in.y0; yy <= ex->in.y1; ++yy)
            if (!Floor(Idx(x, yy)) || obj[static_cast<size_t>(Idx(x, yy))] || blocked[static_cast<size_t>(Idx(x, yy))]) return false;
        obj[static_cast<size_t>(Idx(x, y))] = kObjExitSpot;
        for (int yy = ex->in.y0; yy <= ex->in.y1; ++yy) Reserve(x, yy);
    } else if (spec.exit == ExitKind::Relic) {
        ex = &rooms[static_cast<size_t>(exitRoom)];
        Rect core{ex->in.x0 + 1, ex->in.y0 + 1, ex->in.x1 - 1, ex->in.y1 - 1};
        int t = FreeTileIn(core, true);
        if (t < 0) return false;
        obj[static_cast<size_t>(t)] = StaticCode(kRowRelic);
        relicTile = t;
        ReserveFront(t % kSide, t / kSide);
    }

    // The secret lift hides behind a push wall, in a secret room of its own.
    if (spec.secretLift) {
        std::vector<int> hosts;
        for (size_t k = 0; k < rooms.size(); ++k)
            if (rooms[k].kind == Kind::Main) hosts.push_back(static_cast<int>(k));
        rng.Shuffle(hosts);
        bool done = false;
        for (int h : hosts) {
            int secret = -1;
            // A secret room whose cabin does not fit stays a treasure room.
            if (!Attach(h, Kind::Secret, true, rooms[static_cast<size_t>(h)].area, &secret)) continue;
            if (Attach(secret, Kind::Cabin, false, 0, nullptr)) {
                done = true;
                break;
            }
        }
        if (!done) return false;
    }

    // Secret rooms with treasure.
    int secrets = rng.Range(1, 3);
    for (int k = 0; k < secrets * 3 && secrets > 0; ++k) {
        int h = rng.Range(0, static_cast<int>(rooms.size()) - 1);
        if (rooms[static_cast<size_t>(h)].kind != Kind::Main) continue;
        int made = -1;
        if (Attach(h, Kind::Secret, true, rooms[static_cast<size_t>(h)].area, &made)) --secrets;
    }

    // Bosses and the other single enemies.
    auto placeSingle = [&](int room, uint16_t code) {
        int t = FreeTileIn(rooms[static_cast<size_t>(room)].in, true);
        if (t < 0) return false;
        obj[static_cast<size_t>(t)] = code;
        ReserveFront(t % kSide, t / kSide);
        actors += code == kObjJuggernaut ? 2 : 1;
        return true;
    };
    if (spec.boss) {
        int room = spec.bossDropsKey ? rooms[static_cast<size_t>(exitRoom)].parent : exitRoom;
        if (!placeSingle(room, spec.boss)) return false;
    }
    std::vector<int> mains;
    for (size_t k = 1; k < rooms.size(); ++k)
        if (rooms[k].kind == Kind::Main) mains.push_back(static_cast<int>(k));
    for (int k = 0; k < spec.impostors; ++k) placeSingle(mains[static_cast<size_t>(rng.Range(0, static_cast<int>(mains.size()) - 1))], kObjImpostor);
    for (int k = 0; k < spec.wraiths; ++k) placeSingle(mains[static_cast<size_t>(rng.Range(0, static_cast<int>(mains.size()) - 1))], kObjWraith);
    if (spec.wisps) {
        int big = mains[0];
        for (int m : mains)
            if (rooms[static_cast<size_t>(m)].in.W() * rooms[static_cast<size_t>(m)].in.H() >
                rooms[static_cast<size_t>(big)].in.W() * rooms[static_cast<size_t>(big)].in.H())
                big = m;
        for (int w = 0; w < 4; ++w) placeSingle(big, static_cast<uint16_t>(kObjWispFirst + w));
    }

    for (size_t k = 0; k < rooms.size(); ++k) Furnish(static_cast<int>(k));

    // Weapons: the auto gun early in a campaign, the gatling gun in a secret.
    if (spec.progress <= 3 || rng.Chance(30)) {
        int room = mains.empty() ? 0 : mains[static_cast<size_t>(rng.Range(0, std::min<int>(2, static_cast<int>(mains.size()) - 1)))];
        int t = FreeTileIn(rooms[static_cast<size_t>(room)].in, false);
        if (t >= 0) PutObject(t, StaticCode(kRowAutoGun), false);
    }
    for (size_t k = 0; k < rooms.size(); ++k) {
        if (rooms[k].kind != Kind::Secret) continue;
        int t = FreeTileIn(rooms[k].in, false);
        if (t < 0) continue;
        if (spec.progress >= 3 && rng.Chance(50)) PutObject(t, StaticCode(kRowGatlingGun), false);
        else if (rng.Chance(30)) PutObject(t, StaticCode(kRowLifeOrb), false);
        break;
    }

    for (size_t k = 0; k < rooms.size(); ++k) PlaceEnemies(static_cast<int>(k));
    return true;
}

bool Proven(const LevelPlanes& p, const LevelSpec& spec) {
    if (!CheckLevelRules(p, spec.secondGame).empty()) return false;
    for (int diff : {0, 3}) {
        SolveOptions o;
        o.difficulty = diff;
        o.secondGame = spec.secondGame;
        if (!SolveLevel(p, o).solved) return false;
    }
    if (spec.secretLift) {
        SolveOptions o;
        o.secondGame = spec.secondGame;
        o.goal = SolveGoal::SecretExit;
        if (!SolveLevel(p, o).solved) return false;
    }
    return true;
}

}  // namespace

GeneratedLevel GenerateLevel(const LevelSpec& spec) {
    GeneratedLevel best;
    for (uint32_t attempt = 0; attempt < 200; ++attempt) {
        Builder b(spec, (static_cast<uint64_t>(spec.seed) << 20) ^ (attempt * 0x2545F491ull));
        if (!b.Build()) continue;
        GeneratedLevel g;
        b.Paint(g.planes);
        g.planes.name = spec.name;
        g.relicTile = b.relicTile;
        if (Proven(g.planes, spec)) return g;
        best = g;
    }
    return best;
}

}  // namespace lvl
