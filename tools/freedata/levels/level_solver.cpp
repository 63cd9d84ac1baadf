// The solver: a search over the states of a map (keys held, push walls
// pushed) that floods the floor the player can walk to in each state.
#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "freedata/levels/level_codes.h"
#include "freedata/levels/levels.h"

using namespace lvl;

namespace {

// Used by the floods for the four neighbours of a tile and by the push code, where d is the way
// the wall moves and the player stands on the opposite side. Both tables share one index, so they
// must keep the same order.
constexpr int kStepX[4] = {0, 1, 0, -1};  // push directions: north, east, south, west
constexpr int kStepY[4] = {-1, 0, 1, 0};
// Bounds the memo, since several push walls with up to four directions each multiply into many
// combinations of resting tiles. Past the limit a state not yet in the memo counts as failed and
// sets overflow.
constexpr size_t kStateLimit = 20000;

// kSolid has to stay the zero value: Board::tile starts zeroed, so a code that MakeBoard takes for
// neither floor nor door is solid without being written.
enum Tile : uint8_t { kSolid, kFloor, kDoor };

struct Board {
    std::array<uint8_t, kTiles> tile{};
    std::array<uint8_t, kTiles> lock{};
    std::array<uint8_t, kTiles> blocked{};  // a blocking static stands there
    std::array<uint8_t, kTiles> keyBit{};   // key item (bit) or boss drop
    std::array<uint8_t, kTiles> goal{};     // 1 level end, 2 secret exit
    // The position in this list is also the index into State::rest, so the order must not change
    // while a search runs.
    std::vector<int> pushWalls;
    // Stays -1 when no start lies on floor. Callers test for that before flooding, because the
    // floods use it as an index unchecked.
    int start = -1;
};

bool InMap(int x, int y) { return x >= 0 && y >= 0 && x < kSide && y < kSide; }

// Wall codes are classed first and objects laid over them, because a start or an exit spot counts
// only if its own tile is floor. The board then stays fixed for the whole search; what changes
// lives in State.
Board MakeBoard(const LevelPlanes& level, const SolveOptions& opt) {
    Board b;
    const bool second = opt.secondGame;
    for (int i = 0; i < kTiles; ++i) {
        uint16_t c = level.walls[static_cast<size_t>(i)];
        if (c == kAmbushFloor || IsAreaCode(c)) b.tile[static_cast<size_t>(i)] = kFloor;
        else if (IsDoorCode(c)) {
            b.tile[static_cast<size_t>(i)] = kDoor;
            b.lock[static_cast<size_t>(i)] = static_cast<uint8_t>(DoorLock(c));
        }
    }
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            int i = Idx(x, y);
            ObjInfo o = DecodeObject(level.objects[static_cast<size_t>(i)], second);
            bool floor = b.tile[static_cast<size_t>(i)] == kFloor;
            switch (o.cls) {
                case ObjClass::PlayerStart:
                    if (floor) b.start = i;
                    break;
                case ObjClass::PushWall:
                    // A push marker with no wall code under it is ignored, so nothing there can be
                    // pushed.
                    if (IsWallCode(level.walls[static_cast<size_t>(i)])) b.pushWalls.push_back(i);
                    break;
                case ObjClass::ExitSpot:
                    if (floor && !second) b.goal[static_cast<size_t>(i)] = 1;
                    break;
                case ObjClass::Static: {
                    int k = StaticKind(o.value, second);
                    if (k == IK_Block) b.blocked[static_cast<size_t>(i)] = 1;
                    if (k == IK_Key1) b.keyBit[static_cast<size_t>(i)] |= 1;
                    if (k == IK_Key2) b.keyBit[static_cast<size_t>(i)] |= 2;
                    if (k == IK_ExitRelic) b.goal[static_cast<size_t>(i)] = 1;
                    break;
                }
                case ObjClass::Single:
                    if (o.endsGame) b.goal[static_cast<size_t>(i)] = 1;
                    // Reaching the boss's tile stands for beating the boss, so the key is credited
                    // there as if it lay on the floor.
                    if (o.dropsKey1 && opt.bossDropsKeys) b.keyBit[static_cast<size_t>(i)] |= 1;
                    break;
                default: break;
            }
            // The lift switch is used facing east or west from the floor
            // beside it; the floor under the player picks the exit.
            if (floor) {
                for (int s : {-1, 1}) {
                    if (InMap(x + s, y) && level.walls[static_cast<size_t>(Idx(x + s, y))] == kWallLiftSwitch) {
                        uint8_t g = level.walls[static_cast<size_t>(i)] == kAreaFirst ? 2 : 1;
                        // A level end already noted on this tile is kept, so a lift switch beside
                        // it cannot turn it into a secret exit.
                        if (b.goal[static_cast<size_t>(i)] != 1) b.goal[static_cast<size_t>(i)] = g;
                    }
                }
            }
        }
    }
    return b;
}

// One state: keys held and where each push wall came to rest (-1 unpushed).
struct State {
    // Lock n needs bit n - 1, so keys = 3 opens locks 1 and 2.
    uint16_t keys = 0;
    std::vector<int16_t> rest;
    // Orders states for the memo's map. Both fields take part, so two states share an entry only
    // when keys and resting tiles are all equal.
    bool operator<(const State& o) const { return keys != o.keys ? keys < o.keys : rest < o.rest; }
};

// A depth-first search with a memo: Good floods one state, tries the pushes open to it and calls
// itself on the results. The memo's answers hold for one board and one wanted goal, and reached,
// trap and overflow build up over the run, so each question needs a fresh Search. The board is
// held by reference and must outlive it.
struct Search {
    const Board& b;
    uint8_t want;
    std::map<State, bool> memo;
    std::bitset<kTiles> reached;
    bool trap = false;
    bool overflow = false;

    // Tiles that are open floor in this state, walls that were pushed away
    // included, resting blocks excluded.
    void Open(const State& s, std::array<uint8_t, kTiles>& open) const {
        for (int i = 0; i < kTiles; ++i) open[static_cast<size_t>(i)] = b.tile[static_cast<size_t>(i)];
        for (size_t k = 0; k < b.pushWalls.size(); ++k) {
            if (s.rest[k] < 0) continue;
            open[static_cast<size_t>(b.pushWalls[k])] = kFloor;
            int p = b.pushWalls[k], r = s.rest[k];
            // The tile between the wall's start and its resting tile is floor too.
            int mid = (p + r) / 2;
            // Only a two-tile slide has a tile between. From 650 to 652 the middle is 651; from
            // 650 to 778, two rows down, it is 714. A one-tile slide differs by 1 or kSide and
            // leaves nothing to clear.
            if (std::abs(r - p) == 2 || std::abs(r - p) == 2 * kSide) open[static_cast<size_t>(mid)] = kFloor;
        }
        // A second loop, so that solid wins over floor: one block may rest on the tile another
        // wall was pushed away from, and in a single loop the result would depend on the order of
        // the walls.
        for (size_t k = 0; k < b.pushWalls.size(); ++k)
            if (s.rest[k] >= 0) open[static_cast<size_t>(s.rest[k])] = kSolid;
    }

    // Floods from the start, picking up keys until no new key turns up.
    // Returns true when the wanted goal is reached.
    bool Flood(State& s, std::array<uint8_t, kTiles>& open, std::bitset<kTiles>& seen) const {
        for (;;) {
            seen.reset();
            std::vector<int> queue{b.start};
            seen.set(static_cast<size_t>(b.start));
            uint16_t found = s.keys;
            bool goal = false;
            for (size_t q = 0; q < queue.size(); ++q) {
                int i = queue[q];
                found |= b.keyBit[static_cast<size_t>(i)];
                // The flood goes on after the goal is seen, because the caller needs the complete
                // set of tiles to find the pushes.
                if (b.goal[static_cast<size_t>(i)] == want) goal = true;
                int x = i % kSide, y = i / kSide;
                for (int d = 0; d < 4; ++d) {
                    int nx = x + kStepX[d], ny = y + kStepY[d];
                    if (!InMap(nx, ny)) continue;
                    int n = Idx(nx, ny);
                    if (seen.test(static_cast<size_t>(n))) continue;
                    uint8_t t = open[static_cast<size_t>(n)];
                    if (t == kSolid || b.blocked[static_cast<size_t>(n)]) continue;
                    if (t == kDoor) {
                        int lock = b.lock[static_cast<size_t>(n)];
                        // Locks outside 1 to 4 ask for no key and are walked through like plain
                        // doors.
                        if (lock >= 1 && lock <= 4 && !(s.keys & (1 << (lock - 1)))) continue;
                    }
                    seen.set(static_cast<size_t>(n));
                    queue.push_back(n);
                }
            }
            if (found == s.keys) return goal;
            s.keys = found;
        }
    }

    bool Good(State s) {
        auto it = memo.find(s);
        if (it != memo.end()) return it->second;
        // Tested after the lookup, so states already answered still give their result once the
        // limit is hit.
        if (memo.size() >= kStateLimit) {
            overflow = true;
            return false;
        }
        // Flood adds keys to s, so the state as it came in is kept for the memo; otherwise the
        // answer would be filed under a different state than the one looked up.
        State key = s;
        // Reserves the entry, so it counts towards the limit during the recursion. The placeholder
        // is not read back meanwhile: each push turns one more rest entry from -1 to a tile, so a
        // deeper state cannot equal one still being worked on.
        memo[key] = false;
        std::array<uint8_t, kTiles> open;
        Open(s, open);
        std::bitset<kTiles> seen;
        bool good = Flood(s, open, seen);
        reached |= seen;
        // Every push the player can make from here.
        for (size_t k = 0; k < b.pushWalls.size(); ++k) {
            if (s.rest[k] >= 0) continue;
            int p = b.pushWalls[k], px = p % kSide, py = p / kSide;
            if (open[static_cast<size_t>(p)] != kSolid) continue;  // a block came to rest on it
            for (int d = 0; d < 4; ++d) {
                // q is where the player stands, a the tile ahead of the wall and c the one after
                // it. For a wall at (10, 10) pushed east they are (9, 10), (11, 10) and (12, 10).
                // The push needs q reached by the flood and a empty.
                int qx = px - kStepX[d], qy = py - kStepY[d];
                int ax = px + kStepX[d], ay = py + kStepY[d];
                int cx = ax + kStepX[d], cy = ay + kStepY[d];
                if (!InMap(qx, qy) || !InMap(ax, ay) || !seen.test(static_cast<size_t>(Idx(qx, qy)))) continue;
                // Doors do not count as empty, nor does the start tile: each flood begins there
                // without testing it, so a block must not come to rest on it.
                auto empty = [&](int x, int y) {
                    if (!InMap(x, y)) return false;
                    int i = Idx(x, y);
                    return open[static_cast<size_t>(i)] == kFloor && !b.blocked[static_cast<size_t>(i)] &&
                           i != b.start;
                };
                if (!empty(ax, ay)) continue;
                State next = s;
                // The wall slides two tiles if the second is empty too, otherwise it stops after
                // one. A second tile off the map counts as not empty.
                next.rest[k] = static_cast<int16_t>(empty(cx, cy) ? Idx(cx, cy) : Idx(ax, ay));
                // The loop carries on after a success, since reached and trap are to cover the
                // other pushes as well. The next state inherits the keys Flood collected.
                if (Good(next)) good = true;
            }
        }
        memo[key] = good;
        // Neither this state's flood nor any push tried from it led to the goal.
        if (!good) trap = true;
        return good;
    }
};

}  // namespace

LevelExploration ExploreLevel(const LevelPlanes& level, const SolveOptions& options) {
    LevelExploration out;
    Board b = MakeBoard(level, options);
    if (b.start < 0) {
        out.why = "no player start on floor";
        return out;
    }
    // The values follow the order of Search's fields. The wanted number matches Board::goal, so a
    // secret exit tile does not satisfy a search for the level end, nor the other way round.
    Search search{b, static_cast<uint8_t>(options.goal == SolveGoal::SecretExit ? 2 : 1), {}, {}, false, false};
    State s;
    s.keys = options.startKeys;
    s.rest.assign(b.pushWalls.size(), -1);
    out.goalReached = search.Good(s);
    // A dead end counts as a trap only if the goal can be reached some other way; on a map with no
    // solution the failure is reported through why instead.
    out.trapFound = search.trap && out.goalReached;
    out.reached = search.reached;
    // The limit takes precedence over the other reasons, as the search then left states
    // unexplored.
    if (search.overflow) out.why = "too many push-wall states";
    else if (!out.goalReached)
        out.why = options.goal == SolveGoal::SecretExit ? "secret exit out of reach" : "level end out of reach";
    (void)options.difficulty;  // enemies never bar the way; the player can fight them
    return out;
}

SolveResult SolveLevel(const LevelPlanes& level, const SolveOptions& options) {
    LevelExploration e = ExploreLevel(level, options);
    return SolveResult{e.goalReached, e.why};
}

SolveResult SolveLevel(const LevelPlanes& level, int difficulty, bool secondGame) {
    SolveOptions o;
    o.difficulty = difficulty;
    o.secondGame = secondGame;
    return SolveLevel(level, o);
}

namespace {

// Breadth-first walk over (tile, keys held) from the start; push walls are
// walls unless throughPushWalls. Returns the tiles of the walk, or nothing.
std::vector<int> WalkToGoal(const LevelPlanes& level, const Board& b, bool throughPushWalls) {
    constexpr int kKeySets = 4;
    // Holds the node each one was reached from: -2 is not visited, -1 marks the start. Both are
    // negative, which ends the walk back from the goal.
    std::vector<int> from(static_cast<size_t>(kTiles * kKeySets), -2);
    std::array<uint8_t, kTiles> open = b.tile;
    if (throughPushWalls)
        for (int p : b.pushWalls) open[static_cast<size_t>(p)] = kFloor;
    // Keeps the two key bits a board can hold, so the result stays below kKeySets and cannot spill
    // into the tile part of the node.
    auto keysAt = [&](int tile, int keys) { return (keys | b.keyBit[static_cast<size_t>(tile)]) & 3; };
    const int first = b.start * kKeySets + keysAt(b.start, 0);
    std::deque<int> queue{first};
    from[static_cast<size_t>(first)] = -1;
    int goal = -1;
    while (!queue.empty() && goal < 0) {
        const int node = queue.front();
        queue.pop_front();
        const int i = node / kKeySets, keys = node % kKeySets;
        if (b.goal[static_cast<size_t>(i)] == 1) {
            goal = node;
            break;
        }
        const int x = i % kSide, y = i / kSide;
        for (int d = 0; d < 4; ++d) {
            const int nx = x + kStepX[d], ny = y + kStepY[d];
            if (!InMap(nx, ny)) continue;
            const int n = Idx(nx, ny);
            const uint8_t t = open[static_cast<size_t>(n)];
            if (t == kSolid || b.blocked[static_cast<size_t>(n)]) continue;
            if (t == kDoor) {
                const int lock = b.lock[static_cast<size_t>(n)];
                if (lock >= 1 && lock <= 4 && !(keys & (1 << (lock - 1)))) continue;
            }
            const int next = n * kKeySets + keysAt(n, keys);
            if (from[static_cast<size_t>(next)] != -2) continue;
            from[static_cast<size_t>(next)] = node;
            queue.push_back(next);
        }
    }
    std::vector<int> tiles;
    // Follows the links from goal to start, hence the reversal on return. With no goal found the
    // loop does not run and the result is empty. A walk that doubles back for a key lists a tile
    // more than once.
    for (int node = goal; node >= 0; node = from[static_cast<size_t>(node)]) tiles.push_back(node / kKeySets);
    (void)level;
    return std::vector<int>(tiles.rbegin(), tiles.rend());
}

}  // namespace

LevelRoute ShortestRoute(const LevelPlanes& level, const SolveOptions& options) {
    LevelRoute out;
    const Board b = MakeBoard(level, options);
    if (b.start < 0) return out;
    out.tiles = WalkToGoal(level, b, false);
    // The fallback treats push walls as plain floor and does not model how they slide, so its
    // length is that of a walk straight through them.
    if (out.tiles.empty()) out.tiles = WalkToGoal(level, b, true);
    if (out.tiles.empty()) return out;
    out.found = true;

    // The rooms: floor regions between doors (walls, doors and push walls
    // bound them; props and ambush floor do not).
    std::array<int16_t, kTiles> region;
    region.fill(-1);
    int regions = 0;
    for (int s = 0; s < kTiles; ++s) {
        if (b.tile[static_cast<size_t>(s)] != kFloor || region[static_cast<size_t>(s)] >= 0) continue;
        std::vector<int> stack{s};
        region[static_cast<size_t>(s)] = static_cast<int16_t>(regions);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            for (int d = 0; d < 4; ++d) {
                const int nx = i % kSide + kStepX[d], ny = i / kSide + kStepY[d];
                if (!InMap(nx, ny)) continue;
                const int n = Idx(nx, ny);
                // Works on the board's own tiles, so push walls bound a region even when the walk
                // went through one. Tiles are marked when pushed, which puts each on the stack
                // once.
                if (b.tile[static_cast<size_t>(n)] != kFloor || region[static_cast<size_t>(n)] >= 0) continue;
                region[static_cast<size_t>(n)] = static_cast<int16_t>(regions);
                stack.push_back(n);
            }
        }
        ++regions;
    }
    std::vector<bool> crossed(static_cast<size_t>(regions), false);
    for (int t : out.tiles) {
        // Doors and push walls on the walk have region -1 and belong to no room.
        if (region[static_cast<size_t>(t)] >= 0) crossed[static_cast<size_t>(region[static_cast<size_t>(t)])] = true;
        if (b.tile[static_cast<size_t>(t)] == kDoor) ++out.doors;
    }
    for (int i = 0; i < kTiles; ++i) {
        const int r = region[static_cast<size_t>(i)];
        if (r < 0 || !crossed[static_cast<size_t>(r)]) continue;
        out.rooms.set(static_cast<size_t>(i));
        const ObjInfo o = DecodeObject(level.objects[static_cast<size_t>(i)], options.secondGame);
        // Soldiers count from their minimum difficulty upwards; single enemies count on every
        // difficulty.
        if (o.cls == ObjClass::Soldier && options.difficulty >= o.minDifficulty) ++out.enemies;
        if (o.cls == ObjClass::Single) ++out.enemies;
        if (o.cls != ObjClass::Static) continue;
        switch (StaticKind(o.value, options.secondGame)) {
            case IK_Scraps: case IK_Snack: case IK_Medkit: case IK_Meal: case IK_LifeBonus: ++out.health; break;
            // Weapons are counted as ammunition here.
            case IK_AmmoClip: case IK_SmallClip: case IK_AmmoCrate: case IK_AutoGun: case IK_GatlingGun: ++out.ammo; break;
            default: break;
        }
    }
    return out;
}
