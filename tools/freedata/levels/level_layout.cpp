// The generator's layout: the grid of cells and the room in each, the tree
// of corridors with its locked doors and keys, the lift cabins and secret
// rooms carved into the rock beside the rooms, and the walls' materials.
#include <algorithm>
#include <vector>

#include "freedata/levels/level_builder.h"

namespace lvl::gen {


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

    // The landmark: the boss's hall, or a room about half-way along the tree.
    const Landmark landmark = ChooseLandmark();
    int landmarkCell = -1;
    if (landmark == Landmark::Arena) {
        landmarkCell = spec.bossDropsKey ? parent[static_cast<size_t>(exitCell)] : exitCell;
    } else {
        std::vector<int> cands;
        for (int c : order)
            if (c != startCell && c != exitCell && !(spec.boss && c == parent[static_cast<size_t>(exitCell)]))
                cands.push_back(c);
        if (cands.empty()) return false;
        const int half = depth[static_cast<size_t>(exitCell)] / 2;
        std::stable_sort(cands.begin(), cands.end(), [&](int a, int b) {
            return std::abs(depth[static_cast<size_t>(a)] - half) < std::abs(depth[static_cast<size_t>(b)] - half);
        });
        landmarkCell = cands[static_cast<size_t>(rng.Range(0, std::min<int>(2, static_cast<int>(cands.size()) - 1)))];
    }
    const std::vector<int> themes = ThemePool(spec);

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
        if (c == startCell && spec.actionStart) {
            // Room for the opening fight: the guard five tiles ahead of a
            // start one tile in from the wall, the patrol's beat across it.
            w = std::max(w, std::min(maxW, 9));
            h = std::max(h, std::min(maxH, 7));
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
        r.theme = themes[static_cast<size_t>(rng.Range(0, static_cast<int>(themes.size()) - 1))];
        r.decoSpacing = rng.Range(3, 5);
        r.decoOffset = rng.Range(0, 4);
        if (c == landmarkCell) {
            r.landmark = landmark;
            const bool second = spec.secondGame;
            switch (landmark) {
                case Landmark::Maze: r.family = second ? r.family : kFamHedge; break;
                case Landmark::Gallery:
                    r.family = second ? kFamMarble : kFamWood;
                    r.decoSpacing = 2;
                    r.theme = 0;
                    break;
                case Landmark::Courtyard:
                    r.family = kFamPlaster;
                    r.decoSpacing = 2;
                    r.theme = 7;
                    break;
                case Landmark::Arena: r.decoSpacing = 2; break;
                default: break;
            }
        }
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
                               (static_cast<int>(k) == exitRoom && spec.exit == ExitKind::ExitSpot) ||
                               rooms[k].landmark != Landmark::None;
        ShapeLandmark(static_cast<int>(k));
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

    for (size_t k = 0; k < rooms.size(); ++k)
        if (rooms[k].landmark == Landmark::Maze) CarveMaze(static_cast<int>(k));
    for (size_t k = 0; k < rooms.size(); ++k) {
        rooms[k].leaf = true;
        for (const Room& o : rooms)
            if (o.parent == static_cast<int>(k)) rooms[k].leaf = false;
    }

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
    obj[static_cast<size_t>(startTile)] = static_cast<uint16_t>(kObjStartNorth + (facesEast ? 1 : 3));
    ReserveFront(sx, sy);
    if (spec.actionStart && !spec.forcedStart && !PlaceOpeningFight(sx, sy, facesEast)) return false;

    if (goldNode >= 0 && !(goldNode == exitRoom && spec.boss && spec.bossDropsKey))
        if (!placeKey(goldNode, kRowKey1)) return false;
    if (silverNode >= 0)
        if (!placeKey(silverNode, kRowKey2)) return false;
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
            if (B.entryDoor < 0) {
                B.entryDoor = Idx(x, y);
                B.entryDir = horizontal ? (aFirst ? 1 : 3) : (aFirst ? 2 : 0);
            }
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
        for (int x : {in.x0 + ax, in.x1 - ax})
            for (int y : {in.y0 + ay, in.y1 - ay}) pillar(x, y);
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
