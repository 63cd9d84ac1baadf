// The four built-in demos. Demo n plays map n of the first episode: it walks
// the player along a route found on that very map, from the start through
// plain doors to the farthest room it can reach, turning at the corners and
// opening every door on the way, then looks around. Demos always run at 4
// tics a frame, so the route can be turned into exact frames: a turn input
// of 35 turns 7 degrees a frame and a move of 35 covers 21000/65536 of a
// tile. When a map is missing the demo falls back to a short stroll.
#include <array>
#include <deque>
#include <optional>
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
constexpr int longestRoute = 60;   // tiles
constexpr int doorWaitFrames = 24; // a door opens well within 96 tics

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
    // A quarter turn, exactly 90 degrees: 12 frames of 7 and one of 6.
    // Pistol shots, each its own press of the fire button.
    void Shoot(int shots) {
        for (int i = 0; i < shots; ++i) {
            Add(2, fireBit, 0, 0);
            Idle(5);
        }
    }
    void Quarter(bool right) {
        int s = right ? 1 : -1;
        Add(12, 0, s * walk, 0);
        Add(1, 0, s * 30, 0);
    }
    void Walk(int tiles) {
        int distance = tiles * tile;
        int perFrame = walk * 4 * 150;
        int frames = distance / perFrame;
        for (int i = 0; i < frames; ++i) Add(1, FireNow() ? fireBit : 0, 0, -walk);
        int rest = distance - frames * perFrame;
        int units = (rest + stepPerUnit / 2) / stepPerUnit;
        if (units > 0) Add(1, 0, 0, -units);
    }
    const std::vector<DemoFrame>& Frames() const { return frames_; }

private:
    void Add(int n, uint8_t buttons, int turn, int move) {
        for (int i = 0; i < n; ++i)
            frames_.push_back(DemoFrame{buttons, static_cast<int8_t>(turn), static_cast<int8_t>(move)});
    }
    // A shot now and then, as a player on the look-out would.
    bool FireNow() { return ++walked_ % 37 == 0; }

    std::vector<DemoFrame> frames_;
    int walked_ = 0;
};

bool Open(const LevelPlanes& level, int x, int y) {
    if (x < 1 || y < 1 || x > 62 || y > 62) return false;
    uint16_t w = level.walls[y * 64 + x];
    uint16_t o = level.objects[y * 64 + x];
    bool floor = IsAreaCode(w) || w == kAmbushFloor || w == kDoorFirst || w == kDoorFirst + 1;
    // Statics may block, push walls and exits end or change things: keep
    // to bare floor (enemies and arrows are fine to cross).
    bool clear = o == 0 || (o >= kObjStartNorth && o < kObjStaticFirst) || o >= 75;
    return floor && clear && o != kObjPushWall && o != kObjExitSpot;
}

// The route from the start to the farthest open tile, as compass steps.
std::vector<int> Route(const LevelPlanes& level, int sx, int sy) {
    std::array<int, 4096> from;
    from.fill(-1);
    std::array<int, 4096> dist;
    dist.fill(-1);
    std::deque<int> queue{sy * 64 + sx};
    dist[sy * 64 + sx] = 0;
    int far = sy * 64 + sx;
    while (!queue.empty()) {
        int at = queue.front();
        queue.pop_front();
        if (dist[at] >= longestRoute) continue;
        for (int d = 0; d < 4; ++d) {
            int nx = at % 64 + stepX[d], ny = at / 64 + stepY[d];
            int n = ny * 64 + nx;
            if (!Open(level, nx, ny) || dist[n] >= 0) continue;
            dist[n] = dist[at] + 1;
            from[n] = d;
            if (dist[n] > dist[far]) far = n;
            queue.push_back(n);
        }
    }
    std::vector<int> steps;
    for (int at = far; from[at] >= 0; at -= stepY[from[at]] * 64 + stepX[from[at]]) steps.push_back(from[at]);
    return std::vector<int>(steps.rbegin(), steps.rend());
}

void PlanWalk(Script& s, const LevelPlanes& level, int sx, int sy, int heading) {
    std::vector<int> steps = Route(level, sx, sy);
    int x = sx, y = sy, run = 0;
    s.Idle(8);
    for (size_t i = 0; i < steps.size(); ++i) {
        int d = steps[i];
        if (d != heading) {
            s.Walk(run);
            run = 0;
            int right = (d - heading + 4) % 4;
            if (right == 2) s.Quarter(true);
            s.Quarter(right != 3);
            heading = d;
        }
        int nx = x + stepX[d], ny = y + stepY[d];
        if (IsDoorCode(level.walls[ny * 64 + nx])) {
            s.Walk(run);
            run = 0;
            s.Use();
        }
        ++run;
        x = nx, y = ny;
    }
    s.Walk(run);
}

// Whether an enemy stands in the line of sight straight ahead of the start,
// within a few tiles: the demo player then opens fire before setting out.
bool EnemyAhead(const LevelPlanes& level, int x, int y, int heading) {
    for (int d = 1; d <= 6; ++d) {
        const int tx = x + d * stepX[heading], ty = y + d * stepY[heading];
        if (tx < 0 || ty < 0 || tx >= 64 || ty >= 64) return false;
        if (IsWallCode(level.walls[static_cast<size_t>(ty * 64 + tx)])) return false;
        if (level.objects[static_cast<size_t>(ty * 64 + tx)] >= kObjWraith) return true;
    }
    return false;
}

std::vector<DemoFrame> Frames(const LayoutInfo& layout, int map) {
    Script s;
    std::vector<std::optional<LevelPlanes>> levels = BuildLevels(layout.name);
    bool planned = false;
    if (map < static_cast<int>(levels.size()) && levels[map]) {
        const LevelPlanes& level = *levels[map];
        for (int i = 0; i < 4096 && !planned; ++i) {
            uint16_t o = level.objects[i];
            if (o >= kObjStartNorth && o < kObjStartNorth + 4) {
                if (EnemyAhead(level, i % 64, i / 64, o - kObjStartNorth)) s.Shoot(12);
                PlanWalk(s, level, i % 64, i / 64, o - kObjStartNorth);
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
    s.Use();
    while (s.Frames().size() < 400) s.Idle(10);
    return s.Frames();
}

}  // namespace

std::vector<uint8_t> BuildDemo(const LayoutInfo& layout, int id) {
    int map = id - gfxFirstDemo;
    return BuildDemoChunk(static_cast<uint8_t>(map), Frames(layout, map));
}

}  // namespace gfx
