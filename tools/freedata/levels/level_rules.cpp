// The structural rules of a map and its text picture for test failures.
#include <cstdio>
#include <string>
#include <vector>

#include "freedata/levels/level_codes.h"
#include "freedata/levels/levels.h"

using namespace lvl;

namespace {

// Both tables are indexed by the same heading, 0 to 3, and y grows southward, so north is -1. Even
// arrow values halve to this heading and the picture's ">^<v" string follows the same order, so a
// reorder here must be made there too.
constexpr int kStepX[4] = {1, 0, -1, 0};  // east, north, west, south
constexpr int kStepY[4] = {0, -1, 0, 1};

bool InMap(int x, int y) { return x >= 0 && y >= 0 && x < kSide && y < kSide; }

// Doors do not count as floor, so a patrol route through a door is rejected and an object placed
// on a door tile is reported.
bool IsFloor(uint16_t c) { return c == kAmbushFloor || IsAreaCode(c); }

std::string At(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

bool Blocks(const LevelPlanes& level, int i, bool secondGame) {
    ObjInfo o = DecodeObject(level.objects[static_cast<size_t>(i)], secondGame);
    return o.cls == ObjClass::Static && StaticKind(o.value, secondGame) == IK_Block;
}

// A patrolling soldier walks from tile to tile, turning on arrows; it must
// never meet a wall, a door or a blocking static, and its route must be a
// closed loop through its starting tile.
bool PatrolWalkable(const LevelPlanes& level, int x, int y, bool secondGame) {
    // The bounds test has to come before Idx is used to read the planes. A step off the map counts
    // as unwalkable, so callers need no test of their own.
    if (!InMap(x, y)) return false;
    int i = Idx(x, y);
    return IsFloor(level.walls[static_cast<size_t>(i)]) && !Blocks(level, i, secondGame);
}

// Adds at most one message per soldier, since each failure returns at once. dir must be 0 to 3
// because it indexes the step tables directly. The caller has already made sure that the starting
// tile is floor.
void CheckPatrol(const LevelPlanes& level, int x, int y, int dir, bool secondGame,
                 std::vector<std::string>& out) {
    int h = dir;
    int cx = x + kStepX[h], cy = y + kStepY[h];
    if (!PatrolWalkable(level, cx, cy, secondGame)) {
        out.push_back("patrol at " + At(x, y) + " starts into a wall");
        return;
    }
    // The walk is deterministic: once a tile is entered a second time with
    // the same heading it goes round for ever.
    std::vector<bool> seen(kTiles * 4, false);
    bool home = false;  // the route passes the tile the soldier started on
    // Each pass either returns or marks a new pair of tile and heading, and there are only kTiles
    // * 4 pairs, so the loop must end. Example: a soldier at (5,5) heading east, with a west arrow
    // at (8,5) and an east arrow at (3,5), passes home on the way back, turns at x = 3 and stops
    // without a message when it enters (6,5) eastward again.
    for (;;) {
        ObjInfo o = DecodeObject(level.objects[static_cast<size_t>(Idx(cx, cy))], secondGame);
        if (o.cls == ObjClass::Arrow) {
            // Even values are the straight directions: value 6 gives heading 3, a step of one tile
            // south. An odd value has no entry in the step tables.
            if (o.value % 2 != 0) {
                out.push_back("diagonal arrow at " + At(cx, cy));
                return;
            }
            h = o.value / 2;
        }
        // The key is built after the arrow has turned the soldier, so it records the heading he
        // leaves with. Tile index 10 with heading 2 gives 42; four slots per tile keep the keys
        // distinct.
        size_t key = static_cast<size_t>(Idx(cx, cy) * 4 + h);
        if (seen[key]) {
            if (!home) out.push_back("patrol from " + At(x, y) + " never comes back");
            return;
        }
        seen[key] = true;
        int nx = cx + kStepX[h], ny = cy + kStepY[h];
        if (!PatrolWalkable(level, nx, ny, secondGame)) {
            out.push_back("patrol from " + At(x, y) + " runs into a wall at " + At(nx, ny));
            return;
        }
        cx = nx;
        cy = ny;
        // The flag is set on entering the start tile, but the verdict waits until a state repeats,
        // so a later wall or diagonal arrow is still reported.
        if (cx == x && cy == y) home = true;
    }
}

}  // namespace

// Collects every broken rule instead of stopping at the first: name, then tiles row by row, then
// totals. An empty result means that no rule was broken.
std::vector<std::string> CheckLevelRules(const LevelPlanes& level, bool secondGame) {
    std::vector<std::string> out;
    if (level.name.empty() || level.name.size() > 15) out.push_back("name must be 1..15 characters");
    // A bad character gives one message each time it occurs. Bytes above 127 are caught whether
    // char is signed (below 32) or unsigned (above 126).
    for (char ch : level.name)
        if (ch < 32 || ch > 126) out.push_back("name has an unprintable character");

    int doors = 0, starts = 0, statics = 0, actors = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            int i = Idx(x, y);
            uint16_t c = level.walls[static_cast<size_t>(i)];
            bool border = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1;
            if (border && !IsWallCode(c)) out.push_back("border tile " + At(x, y) + " is not a wall");
            if (IsWallCode(c)) {
                if (c > kHighestWallCode || c == kWallLiftSwitchThrown)
                    out.push_back("unused wall code " + std::to_string(c) + " at " + At(x, y));
            } else if (IsDoorCode(c)) {
                ++doors;
                int lock = DoorLock(c);
                if (lock == 3 || lock == 4) out.push_back("door with an unobtainable lock at " + At(x, y));
                bool ns = DoorPanelNorthSouth(c);
                // Panel sides and passage sides.
                int px = ns ? 0 : 1, py = ns ? 1 : 0;
                int qx = ns ? 1 : 0, qy = ns ? 0 : 1;
                for (int s : {-1, 1}) {
                    int sx = x + s * px, sy = y + s * py;
                    uint16_t side = InMap(sx, sy) ? level.walls[static_cast<size_t>(Idx(sx, sy))] : 0;
                    if (!IsWallCode(side)) out.push_back("door at " + At(x, y) + " has no wall beside its panel");
                    if (side == kWallLiftSwitch) out.push_back("lift switch beside the door at " + At(x, y));
                    if (InMap(sx, sy) && level.objects[static_cast<size_t>(Idx(sx, sy))] == kObjPushWall)
                        out.push_back("push wall beside the door at " + At(x, y));
                }
                // Both ends are tested with IsAreaCode, not IsFloor, because the two area codes
                // are then compared. The same-area message appears only when both ends are areas.
                uint16_t a = InMap(x - qx, y - qy) ? level.walls[static_cast<size_t>(Idx(x - qx, y - qy))] : 0;
                uint16_t b = InMap(x + qx, y + qy) ? level.walls[static_cast<size_t>(Idx(x + qx, y + qy))] : 0;
                if (!IsAreaCode(a) || !IsAreaCode(b))
                    out.push_back("door at " + At(x, y) + " does not lead from floor to floor");
                else if (a == b)
                    out.push_back("door at " + At(x, y) + " joins an area to itself");
            } else if (c == kAmbushFloor) {
                bool area = false;
                // Only the four straight neighbours count; an area touching at a corner does not.
                for (int d = 0; d < 4; ++d) {
                    int nx = x + kStepX[d], ny = y + kStepY[d];
                    if (InMap(nx, ny) && IsAreaCode(level.walls[static_cast<size_t>(Idx(nx, ny))])) area = true;
                }
                if (!area) out.push_back("ambush tile at " + At(x, y) + " has no area beside it");
            } else if (!IsAreaCode(c)) {
                out.push_back("invalid plane-0 code " + std::to_string(c) + " at " + At(x, y));
            }
            if (c == kWallLiftSwitch) {
                bool faced = false;
                // Only the tiles to the east and west are looked at, so a switch with floor just
                // to its north or south is reported.
                for (int s : {-1, 1})
                    if (InMap(x + s, y) && IsAreaCode(level.walls[static_cast<size_t>(Idx(x + s, y))])) faced = true;
                if (!faced) out.push_back("lift switch at " + At(x, y) + " cannot be faced from east or west");
            }

            uint16_t o = level.objects[static_cast<size_t>(i)];
            // This skips the rest of the tile, so any new check on the wall plane has to go above
            // this line.
            if (o == 0) continue;
            ObjInfo info = DecodeObject(o, secondGame);
            if (info.cls == ObjClass::Nothing) {
                out.push_back("object code " + std::to_string(o) + " at " + At(x, y) + " means nothing");
                continue;
            }
            // Handled before the floor test because a push wall sits on a wall tile, which that
            // test would reject.
            if (info.cls == ObjClass::PushWall) {
                if (!IsWallCode(c) || border) out.push_back("push wall at " + At(x, y) + " is not an inner wall");
                continue;
            }
            // An object off the floor is left out of the totals: a lone player start inside a wall
            // also yields "0 player starts".
            if (!IsFloor(c)) {
                out.push_back("object " + std::to_string(o) + " at " + At(x, y) + " is not on floor");
                continue;
            }
            switch (info.cls) {
                case ObjClass::PlayerStart: ++starts; break;
                case ObjClass::Static: ++statics; break;
                case ObjClass::ExitSpot:
                    if (secondGame) out.push_back("exit spot in the second game at " + At(x, y));
                    break;
                case ObjClass::Soldier:
                    ++actors;
                    if (!info.patrol && info.actorKind == AK_Hound)
                        out.push_back("standing hound at " + At(x, y));
                    // The route check appends to the same list, so its messages appear among those
                    // of the tile being scanned.
                    if (info.patrol) CheckPatrol(level, x, y, info.dir, secondGame, out);
                    break;
                case ObjClass::Single:
                    actors += info.actorKind == AK_Juggernaut ? 2 : 1;  // it sheds its armour
                    break;
                case ObjClass::Corpse: ++actors; break;
                default: break;
            }
        }
    }
    if (starts != 1) out.push_back(std::to_string(starts) + " player starts");
    // The limits are inclusive: exactly 64 doors or 399 statics pass.
    if (doors > 64) out.push_back(std::to_string(doors) + " doors, more than 64");
    if (statics > 399) out.push_back(std::to_string(statics) + " statics, more than 399");
    // 149 actor records besides the player; keep room for missiles, smoke and
    // the victory runner.
    if (actors > kActorBudget) out.push_back(std::to_string(actors) + " actors, more than the budget");
    return out;
}

// Prints the name, then one text row per map row, so column x of row y is tile (x,y). It judges
// nothing and also draws maps that break the rules.
std::string RenderLevelAscii(const LevelPlanes& level, bool secondGame) {
    std::string s = level.name + "\n";
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            int i = Idx(x, y);
            uint16_t c = level.walls[static_cast<size_t>(i)];
            uint16_t o = level.objects[static_cast<size_t>(i)];
            // Stays '?' when neither plane gives the tile a meaning, which makes invalid codes
            // stand out.
            char ch = '?';
            if (IsWallCode(c)) ch = c == kWallLiftSwitch ? '$' : (c == kWallLift || c == kWallLiftRail) ? '=' : '#';
            else if (IsDoorCode(c)) {
                int lock = DoorLock(c);
                // A lock letter takes precedence over the panel direction, so only a door with
                // none of these locks shows '|' or '-'.
                ch = lock == kLockKey1 ? 'G' : lock == kLockKey2 ? 'S' : lock == kLockLift ? 'L'
                                                                 : (DoorPanelNorthSouth(c) ? '|' : '-');
            } else if (c == kAmbushFloor) ch = ',';
            else if (c == kAreaFirst) ch = '_';
            else if (IsAreaCode(c)) ch = '.';
            // The object is drawn over the terrain, so a soldier on an ambush tile hides the ','.
            // Classes without a case leave the terrain character.
            ObjInfo info = DecodeObject(o, secondGame);
            switch (info.cls) {
                case ObjClass::PlayerStart: ch = '@'; break;
                case ObjClass::PushWall: ch = 'P'; break;
                case ObjClass::ExitSpot: ch = 'X'; break;
                // The modulo keeps the index inside the string. A diagonal arrow is drawn as the
                // straight one before it: value 3 gives index 1, '^'.
                case ObjClass::Arrow: ch = ">^<v"[(info.value / 2) % 4]; break;
                case ObjClass::Soldier: ch = info.patrol ? 'p' : 'e'; break;
                case ObjClass::Single: ch = 'B'; break;
                case ObjClass::Corpse: ch = 'c'; break;
                case ObjClass::Static: {
                    int k = StaticKind(info.value, secondGame);
                    if (k == IK_Block) ch = 'o';
                    else if (k == IK_Decor) ch = '`';
                    else if (k == IK_Key1) ch = 'k';
                    else if (k == IK_Key2) ch = 'K';
                    else if (k >= IK_Treasure100 && k <= IK_Treasure5000) ch = '*';
                    else if (k == IK_ExitRelic) ch = 'R';
                    else if (k == IK_AutoGun || k == IK_GatlingGun) ch = 'w';
                    else if (k == IK_AmmoClip || k == IK_AmmoCrate || k == IK_SmallClip) ch = 'a';
                    else ch = '+';
                    break;
                }
                default: break;
            }
            s += ch;
        }
        s += '\n';
    }
    return s;
}

// Recognises layout features by counting local patterns and returns their names in a fixed order.
// Finding none is not an error; the list is just empty.
std::vector<std::string> FindLandmarks(const LevelPlanes& level, bool secondGame) {
    // Off the map counts as wall here and as not floor in the next helper. A door is neither,
    // which matters to the counts below.
    auto wall = [&](int x, int y) { return !InMap(x, y) || IsWallCode(level.walls[static_cast<size_t>(Idx(x, y))]); };
    auto floor = [&](int x, int y) { return InMap(x, y) && IsFloor(level.walls[static_cast<size_t>(Idx(x, y))]); };
    // Has no bounds test, so callers must know that the tile is inside the map. -1 stands for a
    // tile without a static.
    auto row = [&](int x, int y) {
        const ObjInfo o = DecodeObject(level.objects[static_cast<size_t>(Idx(x, y))], secondGame);
        return o.cls == ObjClass::Static ? o.value : -1;
    };
    int pillars = 0, deadEnds = 0;
    bool gallery = false, courtyard = false;
    for (int y = 1; y < kSide - 1; ++y)
        for (int x = 1; x < kSide - 1; ++x) {
            if (wall(x, y)) {
                // A pillar is a single wall tile with floor on all eight sides. Two joined wall
                // tiles spoil each other's ring and count as none.
                bool ring = true;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if ((dx || dy) && !floor(x + dx, y + dy)) ring = false;
                pillars += ring;
                continue;
            }
            if (floor(x, y)) {
                // Dead ends and forks of passages one tile wide.
                int ways = 0;
                // Counts whatever is not wall, so a door is a way out as well.
                for (int d = 0; d < 4; ++d) ways += !wall(x + kStepX[d], y + kStepY[d]);
                // Wall on all four diagonals tells a fork of narrow passages from the middle of a
                // room, which also has four ways. Corridors and plain corners have two ways and
                // are not counted.
                const bool narrow = wall(x - 1, y - 1) && wall(x + 1, y - 1) && wall(x - 1, y + 1) && wall(x + 1, y + 1);
                deadEnds += ways == 1 || (ways >= 3 && narrow);
            }
            if (floor(x, y) && row(x, y) != kRowTree) {
                // Counts trees in the 7 by 7 square around a floor tile that holds no tree itself;
                // one such tile with six trees is enough.
                int trees = 0;
                for (int dy = -3; dy <= 3; ++dy)
                    for (int dx = -3; dx <= 3; ++dx)
                        if (InMap(x + dx, y + dy) && row(x + dx, y + dy) == kRowTree) ++trees;
                courtyard |= trees >= 6;
            }
        }
    // Three tiles of floor across, walls either side, for ten tiles along;
    // the ways in may break the walls a few times.
    for (int vertical = 0; vertical < 2 && !gallery; ++vertical)
        for (int a = 2; a < kSide - 2 && !gallery; ++a) {
            // a is the centre line of the hall, kept two tiles from the edge so that both side
            // walls lie inside the map.
            int run = 0, gaps = 0;
            for (int b = 1; b < kSide - 1 && !gallery; ++b) {
                // Swaps the axes so that one scan serves both directions; the flag selects the
                // floor or the wall question.
                auto at = [&](int across, bool isFloor) {
                    const int x = vertical ? a + across : b, y = vertical ? b : a + across;
                    return isFloor ? floor(x, y) : wall(x, y);
                };
                const bool hall = at(-1, true) && at(0, true) && at(1, true);
                const bool walled = at(-2, false) && at(2, false);
                if (hall && !walled) ++gaps;
                // A gap tile still adds to the run, but the fourth one resets both counts. An open
                // room therefore climbs to 3 and drops to 0, while a hall with two side openings
                // can reach 10.
                if (!hall || gaps > 3) run = gaps = 0;
                else ++run;
                gallery |= run >= 10;
            }
        }
    std::vector<std::string> out;
    if (pillars >= 4) out.push_back("pillars");
    if (deadEnds >= 6) out.push_back("maze");
    if (gallery) out.push_back("gallery");
    if (courtyard) out.push_back("courtyard");
    return out;
}
