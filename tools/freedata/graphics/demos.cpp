// The four built-in demos. Each plays one of the early maps of the first
// episode (the second game: of its own mission) on the demo difficulty, the
// hardest. The player makes a tour found on that very map: from the start,
// through plain doors, to the nearest pick-up not yet taken (health he
// passes by: at full health it would stay where it lies), again and again,
// keeping out of rooms held by more than one enemy; on entering a room, and
// at every turn, he turns to each standing enemy in a clear line and fires,
// then turns back to his way and fires twice more along it, a moment apart,
// at whoever comes at him from there; then he goes on to the farthest room
// he can reach and looks around. The maps help: early in an episode
// the rooms next to the start hold one guard, his back to the door. Demos
// always run at 4 tics a frame, so the route can be turned into exact
// frames: a turn input of 35 turns 7 degrees a frame and a move of 35
// covers 21000/65536 of a tile. When a map is missing the demo falls back
// to a short stroll.
#include <array>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <optional>
#include <set>
#include <vector>

#include "freedata/graphics/painters.h"
#include "freedata/levels/level_codes.h"
#include "freedata/levels/levels.h"
#include "zu_ca/ca_graphics_writer.h"

namespace gfx {

namespace {

using namespace lvl;

constexpr uint8_t fireBit = 1 << 0;
constexpr uint8_t useBit = 1 << 3;
constexpr int tile = 65536;
constexpr int walk = 35;           // per tic; a frame moves walk * 4 * 150
constexpr int stepPerUnit = 600;   // distance per frame for each unit of move
constexpr int longestRoute = 60;   // tiles, for the last walk
constexpr int doorWaitFrames = 24; // a door opens well within 96 tics
// The tour goes on until the demo has played this long: 40 seconds.
constexpr size_t tourFrames = 40 * 70 / 4;
constexpr size_t shortestDemo = 34 * 70 / 4;
constexpr int sightRange = 8;      // tiles within which an enemy is fired at

// Compass steps: 0 north, 1 east, 2 south, 3 west (y grows south).
constexpr int stepX[4] = {0, 1, 0, -1};
constexpr int stepY[4] = {-1, 0, 1, 0};

class Script {
public:
    void Idle(int frames) { Add(frames, 0, 0, 0); }
    void Use() {
        Add(1, useBit, 0, 0);
        Idle(doorWaitFrames);
    }
    // Pistol shots, each its own press of the fire button.
    void Shoot(int shots) {
        for (int i = 0; i < shots; ++i) {
            Add(2, fireBit, 0, 0);
            Idle(5);
        }
    }
    // A quarter turn, exactly 90 degrees: 12 frames of 7 and one of 6.
    void Quarter(bool right) {
        int s = right ? 1 : -1;
        Add(12, 0, s * walk, 0);
        Add(1, 0, s * 30, 0);
    }
    // Turns by whole degrees, counter-clockwise when positive: steps of 7
    // degrees and one of the rest, so the facing ends exact.
    void TurnBy(int degrees) {
        const int s = degrees > 0 ? -1 : 1;
        const int n = std::abs(degrees);
        Add(n / 7, 0, s * walk, 0);
        if (n % 7) Add(1, 0, s * 5 * (n % 7), 0);
    }
    void Walk(int tiles) {
        int distance = tiles * tile;
        int perFrame = walk * 4 * 150;
        int frames = distance / perFrame;
        Add(frames, 0, 0, -walk);
        int rest = distance - frames * perFrame;
        int units = (rest + stepPerUnit / 2) / stepPerUnit;
        if (units > 0) Add(1, 0, 0, -units);
    }
    size_t Size() const { return frames_.size(); }
    const std::vector<DemoFrame>& Frames() const { return frames_; }

private:
    void Add(int n, uint8_t buttons, int turn, int move) {
        for (int i = 0; i < n; ++i)
            frames_.push_back(DemoFrame{buttons, static_cast<int8_t>(turn), static_cast<int8_t>(move)});
    }

    std::vector<DemoFrame> frames_;
};

// The map as the demo player sees it.
class Tour {
public:
    Tour(const LevelPlanes& level, bool second, Script& s, int x, int y, int heading)
        : level_(level), second_(second), s_(s), x_(x), y_(y), heading_(heading) {
        FindRooms();
    }

    // Walks to one pick-up after another until the demo is long enough or
    // none is left within reach, fighting whoever is in the rooms entered.
    void PickUps() {
        Engage(room_[static_cast<size_t>(Idx(x_, y_))], -1);
        while (s_.Size() < tourFrames) {
            std::vector<int> steps = RouteTo([&](int i) { return IsPickUp(i) && !taken_.count(i); });
            if (steps.empty()) break;
            Follow(steps);
        }
    }
    // On to the farthest tile, within a walk of longestRoute tiles.
    void Farthest() { Follow(RouteTo([](int) { return false; })); }

private:
    ObjInfo Object(int i) const { return DecodeObject(level_.objects[static_cast<size_t>(i)], second_); }
    bool IsPickUp(int i) const {
        const ObjInfo o = Object(i);
        if (o.cls != ObjClass::Static) return false;
        const int k = StaticKind(o.value, second_);
        if (k == IK_Scraps || k == IK_Snack || k == IK_Medkit || k == IK_Meal) return false;
        return k != IK_Decor && k != IK_Block && k != IK_ExitRelic && k >= 0;
    }
    bool IsEnemy(int i) const {
        const ObjClass c = Object(i).cls;
        return c == ObjClass::Soldier || c == ObjClass::Single;
    }
    // Floor and plain doors, without anything that blocks, ends the level or
    // stands in the way (enemies, props).
    bool Open(int x, int y) const {
        if (x < 1 || y < 1 || x > kSide - 2 || y > kSide - 2) return false;
        const int i = Idx(x, y);
        const uint16_t w = level_.walls[static_cast<size_t>(i)];
        // A plain door, when the floor on both sides of it is open.
        if (IsDoorCode(w)) {
            if (DoorLock(w) != kLockNone) return false;
            const int px = DoorPanelNorthSouth(w) ? 1 : 0, py = 1 - px;
            return Open(x - px, y - py) && Open(x + px, y + py);
        }
        const bool floor = IsAreaCode(w) || w == kAmbushFloor;
        if (!floor || IsEnemy(i)) return false;
        // Rooms held by more enemies than one pistol takes on stay shut.
        const int room = room_[static_cast<size_t>(i)];
        if (room >= 0 && room != room_[static_cast<size_t>(startTile_)] && foes_[static_cast<size_t>(room)] > maxFoes)
            return false;
        const ObjInfo o = Object(i);
        if (o.cls == ObjClass::PushWall || o.cls == ObjClass::ExitSpot) return false;
        if (o.cls == ObjClass::Static) {
            const int k = StaticKind(o.value, second_);
            if (k == IK_Block || k == IK_ExitRelic || k < 0) return false;
        }
        return true;
    }

    // Compass steps from here to the nearest tile `wanted` accepts, or to
    // the farthest one when it accepts none.
    template <class Want>
    std::vector<int> RouteTo(Want wanted) const {
        std::array<int, kTiles> from, dist;
        from.fill(-1);
        dist.fill(-1);
        const int here = Idx(x_, y_);
        std::deque<int> queue{here};
        dist[static_cast<size_t>(here)] = 0;
        int goal = here;
        bool found = false;
        while (!queue.empty() && !found) {
            const int at = queue.front();
            queue.pop_front();
            if (dist[static_cast<size_t>(at)] >= longestRoute) continue;
            for (int d = 0; d < 4; ++d) {
                const int nx = at % kSide + stepX[d], ny = at / kSide + stepY[d];
                const int n = Idx(nx, ny);
                if (!Open(nx, ny) || dist[static_cast<size_t>(n)] >= 0) continue;
                dist[static_cast<size_t>(n)] = dist[static_cast<size_t>(at)] + 1;
                from[static_cast<size_t>(n)] = d;
                if (wanted(n)) {
                    goal = n;
                    found = true;
                    break;
                }
                if (dist[static_cast<size_t>(n)] > dist[static_cast<size_t>(goal)]) goal = n;
                queue.push_back(n);
            }
        }
        std::vector<int> steps;
        for (int at = goal; from[static_cast<size_t>(at)] >= 0;
             at -= stepY[from[static_cast<size_t>(at)]] * kSide + stepX[from[static_cast<size_t>(at)]])
            steps.push_back(from[static_cast<size_t>(at)]);
        return std::vector<int>(steps.rbegin(), steps.rend());
    }

    void Follow(const std::vector<int>& steps) {
        int run = 0;
        for (int d : steps) {
            if (d != heading_) {
                s_.Walk(run);
                run = 0;
                const int right = (d - heading_ + 4) % 4;
                if (right == 2) s_.Quarter(true);
                s_.Quarter(right != 3);
                heading_ = d;
                Engage(room_[static_cast<size_t>(Idx(x_, y_))], -1);
            }
            const int nx = x_ + stepX[d], ny = y_ + stepY[d];
            if (IsDoorCode(level_.walls[static_cast<size_t>(Idx(nx, ny))])) {
                s_.Walk(run);
                run = 0;
                s_.Use();
                const int beyond = Idx(nx + stepX[d], ny + stepY[d]);
                Engage(room_[static_cast<size_t>(beyond)], Idx(nx, ny));
            }
            ++run;
            x_ = nx, y_ = ny;
            taken_.insert(Idx(x_, y_));
        }
        s_.Walk(run);
    }

    // The rooms: floor between walls and doors, and the enemies in each.
    void FindRooms() {
        startTile_ = Idx(x_, y_);
        room_.fill(-1);
        for (int t = 0; t < kTiles; ++t) {
            if (!IsFloor(t) || room_[static_cast<size_t>(t)] >= 0) continue;
            const int id = static_cast<int>(foes_.size());
            foes_.push_back(0);
            std::vector<int> stack{t};
            room_[static_cast<size_t>(t)] = static_cast<int16_t>(id);
            while (!stack.empty()) {
                const int i = stack.back();
                stack.pop_back();
                foes_[static_cast<size_t>(id)] += IsEnemy(i);
                for (int d = 0; d < 4; ++d) {
                    const int n = i + stepY[d] * kSide + stepX[d];
                    if (n < 0 || n >= kTiles || !IsFloor(n) || room_[static_cast<size_t>(n)] >= 0) continue;
                    room_[static_cast<size_t>(n)] = static_cast<int16_t>(id);
                    stack.push_back(n);
                }
            }
        }
    }
    bool IsFloor(int i) const {
        const uint16_t w = level_.walls[static_cast<size_t>(i)];
        return IsAreaCode(w) || w == kAmbushFloor;
    }

    // A clear line between two tile centres: no wall, and no door except
    // the one just opened.
    bool ClearLine(int from, int to, int openDoor) const {
        const double ax = from % kSide + 0.5, ay = from / kSide + 0.5;
        const double bx = to % kSide + 0.5, by = to / kSide + 0.5;
        const int steps = 16 * std::max(std::abs(to % kSide - from % kSide), std::abs(to / kSide - from / kSide));
        for (int k = 1; k < steps; ++k) {
            const double t = static_cast<double>(k) / steps;
            const int i = Idx(static_cast<int>(ax + (bx - ax) * t), static_cast<int>(ay + (by - ay) * t));
            const uint16_t w = level_.walls[static_cast<size_t>(i)];
            if (IsWallCode(w) || (IsDoorCode(w) && i != openDoor)) return false;
        }
        return true;
    }

    // Fires at every enemy of the room that can be seen from here: turns to
    // him, fires, and turns back to the way on.
    void Engage(int room, int openDoor) {
        if (room < 0 || foes_[static_cast<size_t>(room)] == 0) return;
        const int here = Idx(x_, y_);
        // Eight rounds in the gun at the start: they go round the foes there.
        const int shots = room == room_[static_cast<size_t>(startTile_)] ? shotsAtStart : shotsPerFoe;
        const int facing = (heading_ == 0 ? 90 : heading_ == 1 ? 0 : heading_ == 2 ? 270 : 180);
        bool engaged = false;
        for (int i = 0; i < kTiles; ++i) {
            // Patrols have walked on by now; standing enemies are where they were.
            if (room_[static_cast<size_t>(i)] != room || !IsEnemy(i) || Object(i).patrol || firedAt_.count(i)) continue;
            const int dx = i % kSide - x_, dy = i / kSide - y_;
            if (std::max(std::abs(dx), std::abs(dy)) > sightRange || !ClearLine(here, i, openDoor)) continue;
            int angle = static_cast<int>(std::lround(std::atan2(-dy, dx) * 180.0 / 3.14159265358979));
            int delta = ((angle - facing) % 360 + 540) % 360 - 180;
            firedAt_.insert(i);
            engaged = true;
            s_.TurnBy(delta);
            s_.Shoot(shots);
            s_.TurnBy(-delta);
        }
        // A foe who lived through it comes at him, most often along the
        // way he came or is going.
        if (engaged) {
            for (int k = 0; k < guardShots; ++k) {
                s_.Idle(6);
                s_.Shoot(1);
            }
        }
        // A patrol, woken by the shots, comes for the player: he keeps
        // firing the way he looks.
        for (int i = 0; i < kTiles; ++i) {
            if (room_[static_cast<size_t>(i)] != room || !IsEnemy(i) || !Object(i).patrol || firedAt_.count(i)) continue;
            firedAt_.insert(i);
            s_.Shoot(shots);
        }
    }

    static constexpr int maxFoes = 1;
    static constexpr int shotsPerFoe = 8;
    static constexpr int guardShots = 2;
    static constexpr int shotsAtStart = 4;
    const LevelPlanes& level_;
    const bool second_;
    Script& s_;
    int x_, y_, heading_;
    int startTile_ = 0;
    std::array<int16_t, kTiles> room_{};
    std::vector<int> foes_;
    std::set<int> taken_, firedAt_;
};

std::vector<DemoFrame> Frames(const LayoutInfo& layout, int map) {
    Script s;
    std::vector<std::optional<LevelPlanes>> levels = BuildLevels(layout.name);
    bool planned = false;
    if (map < static_cast<int>(levels.size()) && levels[static_cast<size_t>(map)]) {
        const LevelPlanes& level = *levels[static_cast<size_t>(map)];
        for (int i = 0; i < kTiles && !planned; ++i) {
            uint16_t o = level.objects[static_cast<size_t>(i)];
            if (o >= kObjStartNorth && o < kObjStartNorth + 4) {
                s.Idle(8);
                Tour tour(level, layout.secondGame, s, i % kSide, i / kSide, o - kObjStartNorth);
                tour.PickUps();
                tour.Farthest();
                planned = true;
            }
        }
    }
    if (!planned) {
        s.Idle(10);
        s.Walk(3);
        s.Quarter(true);
        s.Walk(3);
    }
    // Look around the last room, try whatever is in front, and wait a moment.
    for (int q = 0; q < 4; ++q) s.Quarter(map % 2 == 0);
    while (s.Size() < shortestDemo) s.Idle(10);
    s.Use();
    s.Idle(10);
    return s.Frames();
}

}  // namespace

int DemoMap(const LayoutInfo& layout, int demo) {
    // The early maps of the first episode or mission, without the second:
    // its start is a fight meant for the player on the hardest difficulty,
    // which a scripted player cannot aim his way through.
    constexpr int firstGame[4] = {0, 2, 3, 4}, secondGame[4] = {0, 2, 3, 5};
    const int n = demo & 3;
    return layout.secondGame ? secondGame[n] : firstGame[n];
}

std::vector<uint8_t> BuildDemo(const LayoutInfo& layout, int id) {
    const int map = DemoMap(layout, id - firstDemoChunk);
    return BuildDemoChunk(static_cast<uint8_t>(map), Frames(layout, map));
}

}  // namespace gfx
