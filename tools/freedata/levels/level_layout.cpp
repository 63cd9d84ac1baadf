// The generator's layout: the grid of cells and the room in each, the tree
// of corridors with its locked doors and keys, the lift cabins and secret
// rooms carved into the rock beside the rooms, and the walls' materials.
#include <algorithm>
#include <vector>

#include "freedata/levels/level_builder.h"

namespace lvl::gen {


const char* PlanName(Plan plan) {
    switch (plan) {
        case Plan::Grid: return "grid";
        case Plan::Hub: return "hub";
        case Plan::Courtyard: return "courtyard";
        case Plan::Ring: return "ring";
        case Plan::GrandHall: return "grand hall";
        case Plan::MazeQuarter: return "maze quarter";
        case Plan::Caverns: return "caverns";
        case Plan::Labyrinth: return "labyrinth";
    }
    return "?";
}

// The plan of the map, by the map's place in its episode: the first map of
// an episode is a plain grid that teaches, later maps draw on the plans the
// episode is built from, the secret level is a labyrinth and the episodes
// underground are caverns.
void Builder::ChoosePlan() {
    if (spec.forcedStart) {
        plan = Plan::Grid;
    } else if (spec.secretLevel) {
        plan = Plan::Labyrinth;
    } else if (spec.map == 0) {
        plan = spec.secondGame ? Plan::Hub : Plan::Grid;
    } else {
        using P = Plan;
        // Each episode (first game) and each half of a mission (second
        // game) has its own turn of plans.
        static const std::vector<Plan> first[6] = {
            {P::Hub, P::Courtyard, P::Grid, P::Ring, P::MazeQuarter, P::GrandHall, P::Hub},
            {P::GrandHall, P::Ring, P::Hub, P::Grid, P::Courtyard, P::MazeQuarter},
            {P::Courtyard, P::GrandHall, P::Hub, P::Ring, P::Courtyard, P::GrandHall},
            {P::Caverns, P::Caverns, P::Ring, P::Caverns, P::MazeQuarter, P::Caverns},
            {P::Courtyard, P::MazeQuarter, P::Ring, P::Hub, P::Courtyard, P::Grid},
            {P::Ring, P::Hub, P::GrandHall, P::Courtyard, P::Ring, P::MazeQuarter},
        };
        static const std::vector<Plan> second[8] = {
            {P::Grid, P::Hub, P::GrandHall, P::Ring},          {P::Ring, P::MazeQuarter, P::Hub, P::Grid},
            {P::GrandHall, P::Courtyard, P::Ring, P::Hub},     {P::Hub, P::GrandHall, P::MazeQuarter, P::Ring},
            {P::Caverns, P::Caverns, P::Ring, P::Caverns},     {P::Caverns, P::MazeQuarter, P::Caverns, P::Hub},
            {P::Ring, P::GrandHall, P::Hub, P::Courtyard},     {P::GrandHall, P::Ring, P::Hub, P::MazeQuarter},
        };
        const std::vector<Plan>& turn =
            spec.secondGame ? second[(spec.episode & 3) * 2 + (spec.map >= 10 ? 1 : 0)] : first[spec.episode % 6];
        plan = turn[static_cast<size_t>(spec.map - 1) % turn.size()];
        if (spec.boss && (plan == Plan::Courtyard || plan == Plan::MazeQuarter)) plan = Plan::Grid;
    }
    if (spec.boss) {
        switch (spec.boss) {
            case kObjJuggernaut: case kObjSovereign: arenaStyle = ArenaStyle::Throne; break;
            case kObjBombardier: case kObjGrenadier: case kObjWarden: arenaStyle = ArenaStyle::Yard; break;
            case kObjAlchemist: arenaStyle = ArenaStyle::Lab; break;
            case kObjBrawler: arenaStyle = ArenaStyle::Pit; break;
            case kObjJailer: arenaStyle = ArenaStyle::Cells; break;
            default: arenaStyle = ArenaStyle::Vault; break;
        }
    }
}

void Builder::ChooseGrid() {
    std::vector<std::pair<int, int>> grids;
    switch (plan) {
        case Plan::Hub:
        case Plan::Courtyard: grids = {{3, 3}}; break;
        case Plan::GrandHall: grids = {{4, 3}, {3, 4}}; break;
        case Plan::Ring:
        case Plan::MazeQuarter:
        case Plan::Labyrinth: grids = {{4, 4}}; break;
        case Plan::Caverns: grids = {{4, 4}, {4, 3}, {3, 4}}; break;
        case Plan::Grid: grids = {{3, 3}, {4, 3}, {3, 4}, {4, 4}}; break;
    }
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
    // Cells of one group make one room: the plan's great rooms span several.
    std::vector<int> group(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) group[static_cast<size_t>(c)] = c;
    auto merge = [&](int cx0, int cy0, int cx1, int cy1) {
        for (int y = cy0; y <= cy1; ++y)
            for (int x = cx0; x <= cx1; ++x) group[static_cast<size_t>(y * cols + x)] = cy0 * cols + cx0;
    };
    int special = -1;  // the group of the plan's great room
    int startCell;
    const int corners[4] = {0, cols - 1, n - cols, n - 1};
    if (spec.forcedStart) {
        int tx = *spec.forcedStart % kSide, ty = *spec.forcedStart / kSide;
        startCell = ((ty - 2) / ch) * cols + (tx - 2) / cw;
    } else {
        startCell = corners[rng.Range(0, 3)];
    }
    switch (plan) {
        case Plan::Hub:
        case Plan::Courtyard: special = 4; break;
        case Plan::Ring:
            merge(1, 1, 2, 2);
            special = cols + 1;
            break;
        case Plan::GrandHall:
            if (cols > rows) merge(0, 1, cols - 1, 1), special = cols;
            else merge(1, 0, 1, rows - 1), special = 1;
            break;
        case Plan::MazeQuarter: {
            // The quarter away from the start.
            const int sx = startCell % cols >= 2 ? 0 : 2, sy = startCell / cols >= 2 ? 0 : 2;
            const int qx = rng.Chance(50) ? sx : (2 - sx), qy = qx == sx ? (rng.Chance(50) ? sy : 2 - sy) : sy;
            merge(qx, qy, qx + 1, qy + 1);
            special = qy * cols + qx;
            break;
        }
        case Plan::Labyrinth: {
            // Three cells by three of maze; the rooms left over are two
            // arms of an L, joined only through the maze.
            const int mx = rng.Chance(50) ? 0 : 1, my = rng.Chance(50) ? 0 : 1;
            merge(mx, my, mx + 2, my + 2);
            special = my * cols + mx;
            const int freeX = mx == 0 ? 3 : 0, freeY = my == 0 ? 3 : 0;
            present[static_cast<size_t>(freeY * cols + freeX)] = false;  // the corner of the L
            // Start at the far end of one arm.
            const bool armAlongX = rng.Chance(50);
            startCell = armAlongX ? freeY * cols + (mx == 0 ? 0 : 3) : (my == 0 ? 0 : 3) * cols + freeX;
            break;
        }
        default: break;
    }
    if (group[static_cast<size_t>(startCell)] == special && special >= 0) return false;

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
    if (plan == Plan::Grid || plan == Plan::Caverns) {
        int removals = rng.Range(0, n >= 12 ? 3 : 1);
        for (int k = 0; k < removals; ++k) {
            int c = rng.Range(0, n - 1);
            if (c == startCell || !present[static_cast<size_t>(c)]) continue;
            present[static_cast<size_t>(c)] = false;
            if (!connected()) present[static_cast<size_t>(c)] = true;
        }
    }

    // Nodes are groups; an edge joins two groups through a pair of cells.
    struct Edge {
        int a, b, ca, cb;
    };
    std::vector<Edge> edges;
    for (int c = 0; c < n; ++c) {
        if (!present[static_cast<size_t>(c)]) continue;
        for (int m : neighbours(c)) {
            if (m < c || !present[static_cast<size_t>(m)]) continue;
            const int a = group[static_cast<size_t>(c)], b = group[static_cast<size_t>(m)];
            if (a != b) edges.push_back({a, b, c, m});
        }
    }
    rng.Shuffle(edges);
    auto bonus = [&](const Edge& e) {
        const bool touches = special >= 0 && (e.a == special || e.b == special);
        switch (plan) {
            case Plan::Hub:
            case Plan::GrandHall: return touches ? 200 : 0;
            case Plan::Courtyard:
            case Plan::Ring: return touches ? -200 : 0;
            default: return 0;
        }
    };
    // The tree: depth first for long branches (grid, caverns, labyrinth),
    // else grown from the cheapest edge so the plan's hall joins its wings.
    std::vector<int> parent(static_cast<size_t>(n), -1), depth(static_cast<size_t>(n), -1);
    std::vector<Edge> treeEdges;
    std::vector<int> order;
    const int startNode = group[static_cast<size_t>(startCell)];
    depth[static_cast<size_t>(startNode)] = 0;
    order.push_back(startNode);
    const bool deep = plan == Plan::Grid || plan == Plan::Caverns || plan == Plan::Labyrinth;
    if (deep) {
        std::vector<int> st{startNode};
        while (!st.empty()) {
            const int c = st.back();
            std::vector<const Edge*> open;
            for (const Edge& e : edges) {
                const int o = e.a == c ? e.b : e.b == c ? e.a : -1;
                if (o >= 0 && depth[static_cast<size_t>(o)] < 0) open.push_back(&e);
            }
            if (open.empty()) {
                st.pop_back();
                continue;
            }
            const Edge& e = *open[static_cast<size_t>(rng.Range(0, static_cast<int>(open.size()) - 1))];
            const int m = e.a == c ? e.b : e.a;
            parent[static_cast<size_t>(m)] = c;
            depth[static_cast<size_t>(m)] = depth[static_cast<size_t>(c)] + 1;
            treeEdges.push_back(e);
            order.push_back(m);
            st.push_back(m);
        }
    } else {
        for (;;) {
            const Edge* best = nullptr;
            int bestScore = 0;
            for (const Edge& e : edges) {
                const bool ina = depth[static_cast<size_t>(e.a)] >= 0, inb = depth[static_cast<size_t>(e.b)] >= 0;
                if (ina == inb) continue;
                const int score = bonus(e) + rng.Range(0, 99);
                if (!best || score > bestScore) best = &e, bestScore = score;
            }
            if (!best) break;
            const int from = depth[static_cast<size_t>(best->a)] >= 0 ? best->a : best->b;
            const int m = from == best->a ? best->b : best->a;
            parent[static_cast<size_t>(m)] = from;
            depth[static_cast<size_t>(m)] = depth[static_cast<size_t>(from)] + 1;
            treeEdges.push_back(*best);
            order.push_back(m);
        }
    }
    int exitCell = startNode;
    for (int c : order)
        if (c != special && (exitCell == startNode || depth[static_cast<size_t>(c)] > depth[static_cast<size_t>(exitCell)]))
            exitCell = c;
    if (exitCell == startNode) return false;

    // The landmark: the boss's hall, or a room about half-way along the tree.
    Landmark landmark = ChooseLandmark();
    int landmarkCell = -1;
    if (landmark == Landmark::Arena) {
        landmarkCell = spec.bossDropsKey ? parent[static_cast<size_t>(exitCell)] : exitCell;
        if (landmarkCell == startNode) return false;
    } else if (special >= 0) {
        landmarkCell = special;
        switch (plan) {
            case Plan::Courtyard: landmark = Landmark::Courtyard; break;
            case Plan::GrandHall: landmark = Landmark::Gallery; break;
            case Plan::MazeQuarter:
            case Plan::Labyrinth: landmark = Landmark::Maze; break;
            default: landmark = Landmark::Pillars; break;
        }
    } else {
        std::vector<int> cands;
        for (int c : order)
            if (c != startNode && c != exitCell && !(spec.boss && c == parent[static_cast<size_t>(exitCell)]))
                cands.push_back(c);
        if (cands.empty()) return false;
        const int half = depth[static_cast<size_t>(exitCell)] / 2;
        std::stable_sort(cands.begin(), cands.end(), [&](int a, int b) {
            return std::abs(depth[static_cast<size_t>(a)] - half) < std::abs(depth[static_cast<size_t>(b)] - half);
        });
        landmarkCell = cands[static_cast<size_t>(rng.Range(0, std::min<int>(2, static_cast<int>(cands.size()) - 1)))];
        if (plan == Plan::Caverns && landmark == Landmark::Courtyard) landmark = Landmark::Pillars;
    }
    const std::vector<int> themes = ThemePool(spec);

    // One room per group, in tree order so the start is room 0.
    cellRoom.assign(static_cast<size_t>(n), -1);
    for (int c : order) {
        Room r;
        r.cell = c;
        r.depth = depth[static_cast<size_t>(c)];
        int gx0 = cols, gy0 = rows, gx1 = -1, gy1 = -1;
        for (int k = 0; k < n; ++k)
            if (group[static_cast<size_t>(k)] == c) {
                gx0 = std::min(gx0, k % cols), gx1 = std::max(gx1, k % cols);
                gy0 = std::min(gy0, k / cols), gy1 = std::max(gy1, k / cols);
            }
        r.cellSpan[0] = gx0, r.cellSpan[1] = gy0, r.cellSpan[2] = gx1, r.cellSpan[3] = gy1;
        const int spanW = (gx1 - gx0 + 1) * cw, spanH = (gy1 - gy0 + 1) * ch;
        int ox = 2 + gx0 * cw, oy = 2 + gy0 * ch;
        int maxW = spanW - 4, maxH = spanH - 4;
        int w = rng.Range(std::min(5, maxW), maxW), h = rng.Range(std::min(5, maxH), maxH);
        if (plan == Plan::Hub || plan == Plan::Ring) w = std::max(w, maxW - 3), h = std::max(h, maxH - 3);
        if (c == exitCell && spec.exit == ExitKind::ExitSpot) h = std::max(h, 9);
        if (c == exitCell || (c == parent[static_cast<size_t>(exitCell)] && spec.boss)) {
            w = std::max(w, std::min(maxW, 8));
            h = std::max(h, std::min(maxH, 8));
        }
        if (c == landmarkCell) {
            if (landmark == Landmark::Gallery) {
                // Long and three tiles wide, along the cell's longer side.
                if (maxW >= maxH) w = maxW, h = 3;
                else w = 3, h = maxH;
            } else {
                w = maxW;
                h = maxH;
                if (landmark == Landmark::Maze) w -= 1 - w % 2, h -= 1 - h % 2;  // odd, for cells and walls
            }
        }
        if (c == startNode && spec.actionStart) {
            w = std::max(w, std::min(maxW, 9));
            h = std::max(h, std::min(maxH, 7));
        }
        int x0lo = ox + 2, x0hi = ox + spanW - 3 - (w - 1);
        int y0lo = oy + 2, y0hi = oy + spanH - 3 - (h - 1);
        if (spec.forcedStart && c == startNode) {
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
        // Most rooms are of the episode's leading materials.
        r.family = pool[static_cast<size_t>(rng.Range(0, std::min<int>(static_cast<int>(pool.size()), 3) - 1))];
        if (rng.Chance(25)) r.family = pool[static_cast<size_t>(rng.Range(0, static_cast<int>(pool.size()) - 1))];
        r.theme = themes[static_cast<size_t>(rng.Range(0, static_cast<int>(themes.size()) - 1))];
        r.decoSpacing = rng.Range(4, 7);
        r.decoOffset = rng.Range(0, 6);
        if (c == landmarkCell) {
            r.landmark = landmark;
            const bool second = spec.secondGame;
            switch (landmark) {
                case Landmark::Maze: r.family = second ? (plan == Plan::Labyrinth ? kFamDarkBrick : r.family) : kFamHedge; break;
                case Landmark::Gallery:
                    r.family = second ? kFamMarble : kFamWood;
                    r.decoSpacing = 2;
                    r.theme = 0;
                    break;
                case Landmark::Courtyard:
                    r.family = second ? kFamGreenStone : kFamPlaster;
                    r.decoSpacing = 3;
                    r.theme = 7;
                    break;
                case Landmark::Pillars:
                    if (plan == Plan::Hub || plan == Plan::Ring) r.theme = 0;
                    break;
                case Landmark::Arena: {
                    static constexpr uint8_t kArenaFamily[6] = {kFamMetal, kFamMarble, kFamSandstone,
                                                                kFamWhiteTile, kFamCave, kFamDarkBrick};
                    r.family = kArenaFamily[static_cast<size_t>(arenaStyle)];
                    if (arenaStyle == ArenaStyle::Throne && !second) r.family = kFamPurple;
                    if (arenaStyle == ArenaStyle::Yard && spec.boss == kObjWarden) r.family = kFamHedge;
                    if (arenaStyle == ArenaStyle::Yard && second) r.family = kFamConcrete;
                    r.decoSpacing = 3;
                    break;
                }
                default: break;
            }
        }
        for (int k = 0; k < n; ++k)
            if (group[static_cast<size_t>(k)] == c) cellRoom[static_cast<size_t>(k)] = static_cast<int>(rooms.size());
        rooms.push_back(r);
    }
    for (Room& r : rooms) {
        int pc = parent[static_cast<size_t>(r.cell)];
        r.parent = pc < 0 ? -1 : cellRoom[static_cast<size_t>(pc)];
    }
    startRoom = 0;
    exitRoom = cellRoom[static_cast<size_t>(exitCell)];
    if (rooms[static_cast<size_t>(exitRoom)].parent == startRoom && spec.boss && spec.bossDropsKey) return false;

    std::vector<Room> inner;
    for (size_t k = 0; k < rooms.size(); ++k) {
        const Rect in = rooms[k].in;
        for (int y = in.y0; y <= in.y1; ++y)
            for (int x = in.x0; x <= in.x1; ++x) Carve(x, y, static_cast<int>(k), false);
        rooms[k].ResetSides();
        ShapeLandmark(static_cast<int>(k));
        const bool plainRoom = k == static_cast<size_t>(startRoom) ||
                               (static_cast<int>(k) == exitRoom && spec.exit != ExitKind::Lift) ||
                               rooms[k].landmark != Landmark::None;
        if (!plainRoom) ShapeRoom(static_cast<int>(k), inner);
    }

    // Locks. The exit's wing lies behind the gold door; where the tree has
    // a side wing, the silver door closes it and the gold key lies inside,
    // so the player crosses most of the map before either door, by the
    // routes he likes.
    std::vector<int> path;  // exit room back to the start
    for (int r = exitRoom; r >= 0; r = rooms[static_cast<size_t>(r)].parent) path.push_back(r);
    std::reverse(path.begin(), path.end());
    const int D = static_cast<int>(path.size()) - 1;
    auto inSubtree = [&](int r, int top) {
        for (; r >= 0; r = rooms[static_cast<size_t>(r)].parent)
            if (r == top) return true;
        return false;
    };
    int goldNode = exitRoom, silverNode = -1;
    bool goldInSilver = false;
    const bool bossKey = spec.boss && spec.bossDropsKey;
    if (!bossKey && D >= 3 && rng.Chance(50)) goldNode = path[static_cast<size_t>(D - 1)];
    if (goldNode == startRoom) goldNode = exitRoom;
    // A side wing: a room off the way to the exit, whose whole branch is
    // small, not the start, not the boss's hall.
    std::vector<int> wings;
    for (size_t k = 1; k < rooms.size(); ++k) {
        const int r = static_cast<int>(k);
        if (inSubtree(exitRoom, r) || inSubtree(r, goldNode) || rooms[k].landmark != Landmark::None) continue;
        if (rooms[k].parent < 0) continue;
        int size = 0;
        for (size_t j = 0; j < rooms.size(); ++j) size += inSubtree(static_cast<int>(j), r);
        if (size <= 3 && rooms[k].depth >= 2) wings.push_back(r);
    }
    const bool twoLocks = spec.map > 0 || spec.secondGame;
    if (twoLocks && !wings.empty() && rng.Chance(80)) {
        silverNode = wings[static_cast<size_t>(rng.Range(0, static_cast<int>(wings.size()) - 1))];
        goldInSilver = !bossKey;
    } else if (twoLocks && !bossKey && D >= 3) {
        silverNode = path[static_cast<size_t>(std::max(1, D / 2))];
        if (silverNode == goldNode) silverNode = -1;
    }
    auto gateOf = [&](int r) {
        for (; r >= 0; r = rooms[static_cast<size_t>(r)].parent)
            if (r == goldNode || r == silverNode) return r;
        return -1;
    };
    for (size_t k = 0; k < rooms.size(); ++k) {
        int z = 0;
        for (int r = static_cast<int>(k); r >= 0; r = rooms[static_cast<size_t>(r)].parent)
            if (r == goldNode || r == silverNode) ++z;
        rooms[k].zone = z;
        rooms[k].gate = gateOf(static_cast<int>(k));
    }
    for (Room& r : inner) {
        r.zone = rooms[static_cast<size_t>(r.parent)].zone;
        r.gate = rooms[static_cast<size_t>(r.parent)].gate;
    }

    // Corridors: the tree, then loops between rooms behind the same door.
    for (const Edge& e : treeEdges) {
        int a = cellRoom[static_cast<size_t>(e.a)], b = cellRoom[static_cast<size_t>(e.b)];
        int ca = e.ca, cb = e.cb;
        if (rooms[static_cast<size_t>(b)].parent != a) std::swap(a, b), std::swap(ca, cb);
        const int lock = b == goldNode ? kLockKey1 : b == silverNode ? kLockKey2 : kLockNone;
        Connect(a, b, lock, ca, cb);
    }
    const int loopChance = plan == Plan::Grid ? (spec.map == 0 ? 45 : 60) : plan == Plan::Labyrinth ? 30 : 80;
    bool shortcutMade = false;
    for (const Edge& e : edges) {
        int a = cellRoom[static_cast<size_t>(e.a)], b = cellRoom[static_cast<size_t>(e.b)];
        if (rooms[static_cast<size_t>(a)].parent == b || rooms[static_cast<size_t>(b)].parent == a) continue;
        if (rooms[static_cast<size_t>(a)].gate != rooms[static_cast<size_t>(b)].gate) continue;
        if (plan == Plan::Labyrinth && (rooms[static_cast<size_t>(a)].landmark == Landmark::Maze ||
                                        rooms[static_cast<size_t>(b)].landmark == Landmark::Maze))
            continue;
        if (!rng.Chance(loopChance)) continue;
        // Now and then the second way is a secret one, through a push wall.
        const bool shortcut = !shortcutMade && spec.map > 0 && rng.Chance(35);
        Connect(a, b, kLockNone, e.ca, e.cb, shortcut);
        shortcutMade |= shortcut;
    }
    for (Room& r : inner) rooms.push_back(r);

    for (size_t k = 0; k < rooms.size(); ++k)
        if (rooms[k].landmark == Landmark::Maze) CarveMaze(static_cast<int>(k));
    for (size_t k = 0; k < rooms.size(); ++k) {
        rooms[k].leaf = true;
        for (const Room& o : rooms)
            if (o.parent == static_cast<int>(k) && o.kind == Kind::Main) rooms[k].leaf = false;
    }
    for (size_t k = 0; k < rooms.size(); ++k) {
        if (rooms[k].kind != Kind::Main) continue;
        if (plan == Plan::Caverns && rooms[k].landmark == Landmark::None && rooms[k].shape == Shape::Plain)
            RoughenCave(static_cast<int>(k));
        else if (rooms[k].landmark == Landmark::None || rooms[k].landmark == Landmark::Arena)
            CarveAlcoves(static_cast<int>(k));
    }

    // Keys: the silver key in the deepest room of the open map, the gold
    // key in the silver wing (or, without one, before the gold door).
    auto deepestIn = [&](auto accept) {
        int best = -1, bestScore = 0;
        for (size_t k = 0; k < rooms.size(); ++k) {
            if (rooms[k].kind != Kind::Main && rooms[k].kind != Kind::Inner) continue;
            if (!accept(static_cast<int>(k))) continue;
            const int d = rooms[k].kind == Kind::Inner ? rooms[static_cast<size_t>(rooms[k].parent)].depth + 1 : rooms[k].depth;
            int score = d * 4 + rng.Range(0, 3) - (static_cast<int>(k) == startRoom ? 100 : 0) +
                        (rooms[k].kind == Kind::Inner ? 3 : 0);
            if (best < 0 || score > bestScore) best = static_cast<int>(k), bestScore = score;
        }
        return best;
    };
    auto putKey = [&](int r, int row) {
        if (r < 0) return false;
        int t = FreeTileIn(rooms[static_cast<size_t>(r)].in, true);
        if (t < 0) return false;
        PutObject(t, StaticCode(row), false);
        reserved[static_cast<size_t>(t)] = 1;
        return true;
    };
    auto owningMain = [&](int r) {
        return rooms[static_cast<size_t>(r)].kind == Kind::Inner ? rooms[static_cast<size_t>(r)].parent : r;
    };

    // Start and props first, so that keys and exits find their space after.
    Room& s = rooms[static_cast<size_t>(startRoom)];
    int sx = s.in.CX(), sy = s.in.CY();
    if (spec.forcedStart) {
        sx = *spec.forcedStart % kSide;
        sy = *spec.forcedStart / kSide;
    }
    const bool facesEast = sx < 32;
    if (spec.actionStart && !spec.forcedStart) sx = facesEast ? s.in.x0 + 1 : s.in.x1 - 1;
    startTile = Idx(sx, sy);
    if (!Floor(startTile)) return false;
    obj[static_cast<size_t>(startTile)] = static_cast<uint16_t>(kObjStartNorth + (facesEast ? 1 : 3));
    ReserveFront(sx, sy);
    if (spec.actionStart && !spec.forcedStart && !PlaceOpeningFight(sx, sy, facesEast)) return false;

    if (silverNode >= 0) {
        const int r = deepestIn([&](int k) { return rooms[static_cast<size_t>(k)].gate == -1 && owningMain(k) != startRoom; });
        if (!putKey(r < 0 ? deepestIn([&](int k) { return rooms[static_cast<size_t>(k)].gate == -1; }) : r, kRowKey2))
            return false;
    }
    if (!bossKey) {
        const int keyGate = goldInSilver ? silverNode : (silverNode >= 0 && inSubtree(goldNode, silverNode)) ? silverNode : -1;
        if (!putKey(deepestIn([&](int k) { return rooms[static_cast<size_t>(k)].gate == keyGate; }), kRowKey1)) return false;
    }
    return true;
}


// The opening fight of the start room: a standing rifleman facing the
// player five tiles straight ahead, the row between them kept bare, and a
// patrolling rifleman walking up and down a column three tiles ahead,
// across the player's view and the line of fire. Both spawn only on the
// hardest difficulty, which promises a fight from the first moment; on the
// others the start room stays quiet.
bool Builder::PlaceOpeningFight(int sx, int sy, bool facesEast) {
    const Rect& in = rooms[static_cast<size_t>(startRoom)].in;
    const int dx = facesEast ? 1 : -1;
    const int gx = sx + 5 * dx, px = sx + 3 * dx;
    const int ya = std::max(in.y0, sy - 3), yb = std::min(in.y1, sy + 3);
    if (!in.Has(gx, sy) || yb - ya < 4) return false;
    for (int x = sx + dx; x != gx + dx; x += dx)
        if (!Floor(Idx(x, sy)) || obj[static_cast<size_t>(Idx(x, sy))]) return false;
    for (int y = ya; y <= yb; ++y)
        if (!Floor(Idx(px, y)) || obj[static_cast<size_t>(Idx(px, y))]) return false;
    for (int x = sx + dx; x != gx + 2 * dx; x += dx) Reserve(x, sy);
    for (int y = ya; y <= yb; ++y) Reserve(px, y);
    obj[static_cast<size_t>(Idx(gx, sy))] = StandCode(kRifleman, 2, facesEast ? 2 : 0);
    // The beat: south from the top arrow to the bottom one and back.
    obj[static_cast<size_t>(Idx(px, ya))] = ArrowCode(3);
    obj[static_cast<size_t>(Idx(px, yb))] = ArrowCode(1);
    obj[static_cast<size_t>(Idx(px, ya + 1))] = PatrolCode(kRifleman, 2, 3);
    actors += 2;
    return true;
}

// A corridor between rooms a and b, from cell ca of a to the neighbouring
// cell cb of b. A shortcut has no door: a push wall in the ring of the
// west or north room hides it, with a dead end straight behind the wall for
// the block to come to rest in while the corridor turns aside.
void Builder::Connect(int a, int b, int lock, int ca, int cb, bool shortcut) {
    Room& A = rooms[static_cast<size_t>(a)];
    Room& B = rooms[static_cast<size_t>(b)];
    bool horizontal = ca / cols == cb / cols;
    // Work with the west/north room first.
    bool aFirst = horizontal ? (ca % cols) < (cb % cols) : (ca / cols) < (cb / cols);
    const Room& P = aFirst ? A : B;  // west or north
    const Room& Q = aFirst ? B : A;  // east or south
    const int cp = aFirst ? ca : cb, cq = aFirst ? cb : ca;
    // Holes of a room that spans several cells stay within the cell the
    // corridor leaves from.
    auto clampRow = [&](int lo, int hi, int cell) {
        const int y0 = 2 + (cell / cols) * ch + 1, y1 = 2 + (cell / cols) * ch + ch - 2;
        return std::pair<int, int>{std::max(lo, y0), std::min(hi, y1)};
    };
    auto clampCol = [&](int lo, int hi, int cell) {
        const int x0 = 2 + (cell % cols) * cw + 1, x1 = 2 + (cell % cols) * cw + cw - 2;
        return std::pair<int, int>{std::max(lo, x0), std::min(hi, x1)};
    };
    std::vector<std::pair<int, int>> tiles;
    int pEnd, qEnd;  // index in tiles of P's ring tile and Q's ring tile
    std::pair<int, int> nub{-1, -1};
    if (horizontal) {
        auto [plo, phi] = clampRow(P.lo[1], P.hi[1], cp);
        auto [qlo, qhi] = clampRow(Q.lo[3], Q.hi[3], cq);
        if (plo > phi || qlo > qhi) return;
        int lo = std::max(plo, qlo), hi = std::min(phi, qhi);
        int yp, yq;
        if (lo <= hi && rng.Chance(75) && !shortcut) {
            yp = yq = rng.Range(lo, hi);
        } else {
            yp = rng.Range(plo, phi);
            yq = rng.Range(qlo, qhi);
        }
        int xm = rng.Range(P.in.x1 + 2, Q.in.x0 - 2);
        if (shortcut) {
            if (std::abs(yq - yp) < 2 || P.in.x1 + 4 > Q.in.x0 - 1) return;
            xm = P.in.x1 + 2;
            nub = {xm + 1, yp};
        }
        for (int x = P.in.x1 + 1; x <= xm; ++x) tiles.push_back({x, yp});
        for (int y = yp; y != yq; y += (yq > yp ? 1 : -1)) tiles.push_back({xm, y + (yq > yp ? 1 : -1)});
        for (int x = xm + 1; x <= Q.in.x0 - 1; ++x) tiles.push_back({x, yq});
    } else {
        auto [plo, phi] = clampCol(P.lo[2], P.hi[2], cp);
        auto [qlo, qhi] = clampCol(Q.lo[0], Q.hi[0], cq);
        if (plo > phi || qlo > qhi) return;
        int lo = std::max(plo, qlo), hi = std::min(phi, qhi);
        int xp, xq;
        if (lo <= hi && rng.Chance(75) && !shortcut) {
            xp = xq = rng.Range(lo, hi);
        } else {
            xp = rng.Range(plo, phi);
            xq = rng.Range(qlo, qhi);
        }
        int ym = rng.Range(P.in.y1 + 2, Q.in.y0 - 2);
        if (shortcut) {
            if (std::abs(xq - xp) < 2 || P.in.y1 + 4 > Q.in.y0 - 1) return;
            ym = P.in.y1 + 2;
            nub = {xp, ym + 1};
        }
        for (int y = P.in.y1 + 1; y <= ym; ++y) tiles.push_back({xp, y});
        for (int x = xp; x != xq; x += (xq > xp ? 1 : -1)) tiles.push_back({x + (xq > xp ? 1 : -1), ym});
        for (int y = ym + 1; y <= Q.in.y0 - 1; ++y) tiles.push_back({xq, y});
    }
    pEnd = 0;
    qEnd = static_cast<int>(tiles.size()) - 1;
    if (shortcut) {
        // Only through rock: a secret way never cuts another passage.
        std::vector<std::pair<int, int>> all = tiles;
        all.push_back(nub);
        for (size_t k = 0; k < all.size(); ++k) {
            auto [x, y] = all[k];
            if (!solid[static_cast<size_t>(Idx(x, y))] || wallCode[static_cast<size_t>(Idx(x, y))]) return;
            for (int d = 0; d < 4; ++d) {
                const int nx = x + kDX[d], ny = y + kDY[d];
                const int ni = Idx(nx, ny);
                if (solid[static_cast<size_t>(ni)] || P.in.Has(nx, ny) || Q.in.Has(nx, ny)) continue;
                return;
            }
        }
        // The ring tiles beside either end must be plain wall, not holes.
        for (int k : {pEnd, qEnd}) {
            auto [x, y] = tiles[static_cast<size_t>(k)];
            for (int s : {-2, -1, 1, 2}) {
                const int hx = horizontal ? x : x + s, hy = horizontal ? y + s : y;
                if (hole[static_cast<size_t>(Idx(hx, hy))]) return;
            }
        }
        // The room tiles the block slides into, pushed from the corridor.
        auto [px, py] = tiles[static_cast<size_t>(pEnd)];
        const int bx = horizontal ? -1 : 0, by = horizontal ? 0 : -1;
        for (int k = 1; k <= 2; ++k)
            if (!Floor(Idx(px + k * bx, py + k * by)) || obj[static_cast<size_t>(Idx(px + k * bx, py + k * by))]) return;
    }
    // The corridor belongs to room a; the door stands in room b's ring.
    int doorAt = aFirst ? qEnd : pEnd;
    for (int k = 0; k < static_cast<int>(tiles.size()); ++k) {
        auto [x, y] = tiles[static_cast<size_t>(k)];
        if (shortcut && k == pEnd) continue;  // the push wall stays a wall
        Carve(x, y, a, true);
        if (k == doorAt && !shortcut) {
            door[static_cast<size_t>(Idx(x, y))] = DoorCode(lock, horizontal);
            if (B.entryDoor < 0) {
                B.entryDoor = Idx(x, y);
                B.entryDir = horizontal ? (aFirst ? 1 : 3) : (aFirst ? 2 : 0);
            }
        }
    }
    if (shortcut) {
        Carve(nub.first, nub.second, a, true);
        auto [px, py] = tiles[static_cast<size_t>(pEnd)];
        obj[static_cast<size_t>(Idx(px, py))] = kObjPushWall;
        hole[static_cast<size_t>(Idx(px, py))] = 1;
        const int bx = horizontal ? -1 : 0, by = horizontal ? 0 : -1;
        ReserveFront(px + bx, py + by);
        Reserve(px + 2 * bx, py + 2 * by);
        Reserve(px + 3 * bx, py + 3 * by);
        auto [qx, qy] = tiles[static_cast<size_t>(qEnd)];
        hole[static_cast<size_t>(Idx(qx, qy))] = 1;
        ReserveFront(qx, qy);
        ReserveFront(horizontal ? qx + 1 : qx, horizontal ? qy : qy + 1);
        return;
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
    r.gate = rooms[static_cast<size_t>(host)].gate;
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
        if (rooms[static_cast<size_t>(host)].kind == Kind::Main) SignpostExit(c.px, c.py, c.d);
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


// Which landmark a map gets: the boss's maps their arena, the others one of
// the four kinds in turn along the episode, so neighbouring maps differ.
Landmark Builder::ChooseLandmark() const {
    if (spec.boss) return Landmark::Arena;
    static constexpr Landmark kinds[4] = {Landmark::Pillars, Landmark::Gallery, Landmark::Courtyard, Landmark::Maze};
    return kinds[static_cast<size_t>((spec.map + spec.episode) % 4)];
}

// Pillars of solid wall, carved with the room: a hall gets rows of them
// three tiles apart with at least two tiles of floor to the walls, an arena
// four at its quarter points.
void Builder::ShapeLandmark(int ri) {
    const Room& r = rooms[static_cast<size_t>(ri)];
    const Rect in = r.in;
    auto pillar = [&](int x, int y) {
        solid[static_cast<size_t>(Idx(x, y))] = 1;
        owner[static_cast<size_t>(Idx(x, y))] = -1;
    };
    if (r.landmark == Landmark::Pillars) {
        const int nx = (in.W() - 2) / 3, ny = (in.H() - 2) / 3;
        const int mx = (in.W() - (3 * nx - 2)) / 2, my = (in.H() - (3 * ny - 2)) / 2;
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) pillar(in.x0 + mx + 3 * i, in.y0 + my + 3 * j);
    } else if (r.landmark == Landmark::Arena && in.W() >= 8 && in.H() >= 8) {
        const int ax = in.W() / 4, ay = in.H() / 4;
        switch (arenaStyle) {
            case ArenaStyle::Vault:
                // A ring of pillars round the middle, a walk all round it.
                for (int x = in.x0 + ax; x <= in.x1 - ax; x += 2)
                    for (int y : {in.y0 + ay, in.y1 - ay}) pillar(x, y);
                for (int y = in.y0 + ay + 2; y < in.y1 - ay; y += 2)
                    for (int x : {in.x0 + ax, in.x1 - ax}) pillar(x, y);
                break;
            case ArenaStyle::Throne:
                // Two colonnades down the length of the hall.
                if (in.H() >= in.W()) {
                    for (int y = in.y0 + 2; y <= in.y1 - 3; y += 3)
                        for (int x : {in.x0 + 2, in.x1 - 2}) pillar(x, y);
                } else {
                    for (int x = in.x0 + 2; x <= in.x1 - 3; x += 3)
                        for (int y : {in.y0 + 2, in.y1 - 2}) pillar(x, y);
                }
                break;
            case ArenaStyle::Lab:
                // Work benches of wall, two tiles long.
                for (int x : {in.x0 + ax, in.x1 - ax - 1})
                    for (int y : {in.y0 + ay, in.y1 - ay}) pillar(x, y), pillar(x + 1, y);
                break;
            case ArenaStyle::Pit:
                // The fighting pit: a block of rock in the middle to run round.
                for (int y = in.CY() - 1; y <= in.CY(); ++y)
                    for (int x = in.CX() - 1; x <= in.CX(); ++x) pillar(x, y);
                break;
            case ArenaStyle::Cells:
                // Cell bays along the north wall.
                for (int x = in.x0 + 2; x <= in.x1 - 2; x += 3) pillar(x, in.y0 + 1), pillar(x, in.y0 + 2);
                for (int x : {in.x0 + ax, in.x1 - ax}) pillar(x, in.y1 - ay);
                break;
            case ArenaStyle::Yard: break;  // trees and a well give the cover
        }
    }
}

// A maze over the room's odd-sized rectangle: cells on even offsets, walls
// between them, a random depth-first tree of passages. The tiles in front of
// the room's openings stay floor so every corridor reaches the maze.
void Builder::CarveMaze(int ri) {
    const Rect in = rooms[static_cast<size_t>(ri)].in;
    const int cx = (in.W() + 1) / 2, cy = (in.H() + 1) / 2;
    auto set = [&](int x, int y, bool wall) {
        const size_t i = static_cast<size_t>(Idx(x, y));
        solid[i] = wall;
        owner[i] = static_cast<int16_t>(wall ? -1 : ri);
    };
    for (int y = in.y0; y <= in.y1; ++y)
        for (int x = in.x0; x <= in.x1; ++x) set(x, y, ((x - in.x0) % 2) || ((y - in.y0) % 2));
    std::vector<int> seen(static_cast<size_t>(cx * cy), 0), stack{rng.Range(0, cx * cy - 1)};
    seen[static_cast<size_t>(stack[0])] = 1;
    while (!stack.empty()) {
        const int c = stack.back();
        std::vector<int> open;
        for (int d = 0; d < 4; ++d) {
            const int nx = c % cx + kDX[d], ny = c / cx + kDY[d];
            if (nx >= 0 && ny >= 0 && nx < cx && ny < cy && !seen[static_cast<size_t>(ny * cx + nx)]) open.push_back(d);
        }
        if (open.empty()) {
            stack.pop_back();
            continue;
        }
        const int d = open[static_cast<size_t>(rng.Range(0, static_cast<int>(open.size()) - 1))];
        const int n = (c / cx + kDY[d]) * cx + c % cx + kDX[d];
        set(in.x0 + 2 * (c % cx) + kDX[d], in.y0 + 2 * (c / cx) + kDY[d], false);
        seen[static_cast<size_t>(n)] = 1;
        stack.push_back(n);
    }
    for (int y = in.y0; y <= in.y1; ++y)
        for (int x = in.x0; x <= in.x1; ++x)
            for (int d = 0; d < 4; ++d) {
                const int hx = x + kDX[d], hy = y + kDY[d];
                if (!in.Has(hx, hy) && hole[static_cast<size_t>(Idx(hx, hy))]) set(x, y, false);
            }
}

// The normal exit is signposted: the walls either side of the passage to
// the lift show its call light, seen from the room.
void Builder::SignpostExit(int px, int py, int d) {
    const int sx = (d == 0 || d == 2) ? 1 : 0, sy = 1 - sx;
    for (int s : {-1, 1}) {
        const int i = Idx(px + s * sx, py + s * sy);
        if (solid[static_cast<size_t>(i)] && !wallCode[static_cast<size_t>(i)]) wallCode[static_cast<size_t>(i)] = kWallLiftRail;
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

}  // namespace lvl::gen

namespace lvl::gen {

// The inside of an ordinary room: a corner cut away (L), two corners (T),
// all four (a cross), a block of wall in the middle, a pit of pillars with
// a walk round it, or a room within the room behind its own door. The sides
// beside a cut keep their holes away from it.
void Builder::ShapeRoom(int ri, std::vector<Room>& inner) {
    Room& r = rooms[static_cast<size_t>(ri)];
    const Rect in = r.in;
    auto wall = [&](int x, int y) {
        solid[static_cast<size_t>(Idx(x, y))] = 1;
        owner[static_cast<size_t>(Idx(x, y))] = -1;
    };
    auto cut = [&](bool east, bool south, int cwid, int chgt) {
        const int cx0 = east ? in.x1 - cwid + 1 : in.x0, cy0 = south ? in.y1 - chgt + 1 : in.y0;
        for (int y = cy0; y < cy0 + chgt; ++y)
            for (int x = cx0; x < cx0 + cwid; ++x) wall(x, y);
        const int ns = south ? 2 : 0, ew = east ? 1 : 3;
        if (east) r.hi[ns] = std::min(r.hi[ns], in.x1 - cwid - 1);
        else r.lo[ns] = std::max(r.lo[ns], in.x0 + cwid + 1);
        if (south) r.hi[ew] = std::min(r.hi[ew], in.y1 - chgt - 1);
        else r.lo[ew] = std::max(r.lo[ew], in.y0 + chgt + 1);
    };
    std::vector<Shape> options = {Shape::Plain, Shape::Plain};
    if (in.W() >= 8 && in.H() >= 8) options.insert(options.end(), {Shape::L, Shape::T});
    if (in.W() >= 9 && in.H() >= 9) options.insert(options.end(), {Shape::Cross, Shape::Block, Shape::PillarPit});
    if (in.W() >= 11 && in.H() >= 11) options.insert(options.end(), {Shape::Inner, Shape::Inner});
    r.shape = options[static_cast<size_t>(rng.Range(0, static_cast<int>(options.size()) - 1))];
    switch (r.shape) {
        case Shape::L:
            cut(rng.Chance(50), rng.Chance(50), rng.Range(2, in.W() - 5), rng.Range(2, in.H() - 5));
            r.cut = true;
            break;
        case Shape::T: {
            // The bar of the T along one side, the stem from the middle of it.
            const bool alongX = rng.Chance(50), far = rng.Chance(50);
            if (alongX) {
                const int cwid = rng.Range(2, (in.W() - 3) / 2), chgt = rng.Range(2, in.H() - 5);
                cut(false, far, cwid, chgt);
                cut(true, far, cwid, chgt);
            } else {
                const int cwid = rng.Range(2, in.W() - 5), chgt = rng.Range(2, (in.H() - 3) / 2);
                cut(far, false, cwid, chgt);
                cut(far, true, cwid, chgt);
            }
            r.cut = true;
            break;
        }
        case Shape::Cross: {
            const int cwid = rng.Range(2, (in.W() - 3) / 2), chgt = rng.Range(2, (in.H() - 3) / 2);
            for (bool e : {false, true})
                for (bool s : {false, true}) cut(e, s, cwid, chgt);
            r.cut = true;
            break;
        }
        case Shape::Block: {
            const int bw = rng.Range(1, std::min(4, in.W() - 8)), bh = rng.Range(1, std::min(4, in.H() - 8));
            const int bx = in.CX() - bw / 2, by = in.CY() - bh / 2;
            for (int y = by; y < by + bh; ++y)
                for (int x = bx; x < bx + bw; ++x) wall(x, y);
            break;
        }
        case Shape::PillarPit:
            for (int y = in.y0 + 2; y <= in.y1 - 2; y += 2)
                for (int x = in.x0 + 2; x <= in.x1 - 2; x += 2) wall(x, y);
            break;
        case Shape::Inner: {
            // A ring of wall three tiles in, a door in the middle of one side.
            const Rect box{in.x0 + 3, in.y0 + 3, in.x1 - 3, in.y1 - 3};
            Room ir;
            ir.in = {box.x0 + 1, box.y0 + 1, box.x1 - 1, box.y1 - 1};
            ir.kind = Kind::Inner;
            ir.area = nextArea++;
            ir.parent = ri;
            ir.family = r.family;
            ir.theme = rng.Chance(50) ? 3 : r.theme;
            ir.decoSpacing = 99;
            ir.depth = r.depth;
            const int idx = static_cast<int>(rooms.size() + inner.size());
            for (int y = box.y0; y <= box.y1; ++y)
                for (int x = box.x0; x <= box.x1; ++x) {
                    if (ir.in.Has(x, y)) Carve(x, y, idx, false);
                    else wall(x, y);
                }
            const int side = rng.Range(0, 3);
            const int dx = side == 1 ? box.x1 : side == 3 ? box.x0 : box.CX();
            const int dy = side == 0 ? box.y0 : side == 2 ? box.y1 : box.CY();
            Carve(dx, dy, ri, false);
            door[static_cast<size_t>(Idx(dx, dy))] = DoorCode(kLockNone, side == 1 || side == 3);
            hole[static_cast<size_t>(Idx(dx, dy))] = 1;
            ReserveFront(dx + kDX[side], dy + kDY[side]);
            ReserveFront(dx - kDX[side], dy - kDY[side]);
            inner.push_back(ir);
            break;
        }
        case Shape::Plain: break;
    }
}

// Alcoves one tile deep in a room's walls, away from its ways in; each may
// later hold a statue, a lamp or a flag.
void Builder::CarveAlcoves(int ri) {
    const Room& r = rooms[static_cast<size_t>(ri)];
    if (ri == startRoom || r.shape == Shape::Cross || r.shape == Shape::T) return;
    int made = 0;
    const int want = plan == Plan::Caverns ? 6 : rng.Range(0, 3);
    for (int tries = 0; tries < 24 && made < want; ++tries) {
        const int d = rng.Range(0, 3);
        const bool ns = d == 0 || d == 2;
        const int t = rng.Range(r.lo[d], r.hi[d]);
        const int x = ns ? t : (d == 1 ? r.in.x1 + 1 : r.in.x0 - 1);
        const int y = ns ? (d == 0 ? r.in.y0 - 1 : r.in.y1 + 1) : t;
        if (x < 2 || y < 2 || x > kSide - 3 || y > kSide - 3) continue;
        const int fx = x - kDX[d], fy = y - kDY[d];
        if (!Floor(Idx(fx, fy)) || reserved[static_cast<size_t>(Idx(fx, fy))]) continue;
        bool ok = true;
        for (int dy = -2; dy <= 2 && ok; ++dy)
            for (int dx = -2; dx <= 2 && ok; ++dx) {
                const int nx = x + dx, ny = y + dy;
                const int i = Idx(nx, ny);
                if (hole[static_cast<size_t>(i)] || wallCode[static_cast<size_t>(i)] || obj[static_cast<size_t>(i)] == kObjPushWall) ok = false;
                // Behind and beside the alcove: rock.
                const int inward = dx * -kDX[d] + dy * -kDY[d];
                if (inward <= 0 && std::abs(dx) <= 1 && std::abs(dy) <= 1 && !solid[static_cast<size_t>(i)]) ok = false;
            }
        if (!ok) continue;
        Carve(x, y, ri, false);
        niches.push_back(Idx(x, y));
        Reserve(fx, fy);
        ++made;
    }
}

// A cave: the room's edge gnawed away here and there, bays in its walls and
// single columns of rock standing free.
void Builder::RoughenCave(int ri) {
    const Room& r = rooms[static_cast<size_t>(ri)];
    if (ri == startRoom || ri == exitRoom) {
        CarveAlcoves(ri);
        return;
    }
    const Rect in = r.in;
    for (int y = in.y0; y <= in.y1; ++y)
        for (int x = in.x0; x <= in.x1; ++x) {
            const bool edge = x == in.x0 || x == in.x1 || y == in.y0 || y == in.y1;
            const int i = Idx(x, y);
            if (!edge || reserved[static_cast<size_t>(i)] || !Floor(i) || !rng.Chance(35)) continue;
            // Only where rock lies behind, so nothing beyond is cut off.
            bool rockBehind = true;
            for (int d = 0; d < 4; ++d) {
                const int nx = x + kDX[d], ny = y + kDY[d];
                if (in.Has(nx, ny)) continue;
                const int n = Idx(nx, ny);
                if (!solid[static_cast<size_t>(n)] || hole[static_cast<size_t>(n)]) rockBehind = false;
            }
            if (!rockBehind) continue;
            solid[static_cast<size_t>(i)] = 1;
            owner[static_cast<size_t>(i)] = -1;
        }
    for (int y = in.y0 + 2; y <= in.y1 - 2; ++y)
        for (int x = in.x0 + 2; x <= in.x1 - 2; ++x) {
            const int i = Idx(x, y);
            if (reserved[static_cast<size_t>(i)] || !rng.Chance(7)) continue;
            bool open = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) open &= Floor(Idx(x + dx, y + dy));
            if (!open) continue;
            solid[static_cast<size_t>(i)] = 1;
            owner[static_cast<size_t>(i)] = -1;
        }
    CarveAlcoves(ri);
}

}  // namespace lvl::gen
