// The level generator's working state, shared by its parts: the layout of
// rooms, corridors, cabins and secrets (level_layout.cpp), their furniture,
// items and enemies (level_furnish.cpp), and the order of the whole build
// (level_gen.cpp). Only the generator includes this.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "freedata/levels/level_codes.h"
#include "freedata/levels/level_gen.h"

namespace lvl::gen {

inline constexpr int kDX[4] = {0, 1, 0, -1};  // north, east, south, west
inline constexpr int kDY[4] = {-1, 0, 1, 0};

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

enum class Kind : uint8_t { Main, Cabin, Secret, Inner };

// The plan of a whole map: how its cells are grouped and joined.
enum class Plan : uint8_t {
    Grid,         // rooms on a grid, long branches and a few loops
    Hub,          // a great central hall with wings all round it
    Courtyard,    // a loop of rooms round an open yard
    Ring,         // a ring of rooms round a core hall
    GrandHall,    // a hall three tiles wide across the whole map
    MazeQuarter,  // a quarter of the map is a maze
    Caverns,      // rough caves with rock pillars and bays
    Labyrinth,    // the secret level: most of the map one maze
};

const char* PlanName(Plan plan);

// What a secret behind a push wall holds.
enum class Secret : uint8_t { Treasure, Supplies, Ambush, Shortcut, Lift };

// The look of a boss's hall.
enum class ArenaStyle : uint8_t { Vault, Throne, Yard, Lab, Pit, Cells };

// The inside of an ordinary room.
enum class Shape : uint8_t { Plain, L, T, Cross, Block, PillarPit, Inner };

// The room a map is remembered by, besides its rooms and corridors.
enum class Landmark : uint8_t {
    None,
    Pillars,    // a hall of square pillars in rows
    Maze,       // a wing of narrow winding passages
    Gallery,    // a long, narrow hall hung with pictures
    Courtyard,  // an open yard with a well in a ring of trees
    Arena,      // the boss's hall, built by the boss's style
};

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
    bool leaf = false;  // the tree goes no further from here
    int gate = -1;      // the nearest locked room on the way from the start
    int cellSpan[4] = {0, 0, 0, 0};  // cells covered: first column, first row, last column, last row
    Shape shape = Shape::Plain;
    Secret secret = Secret::Treasure;
    int entryDoor = -1;  // the door the way from the start comes in by
    int entryDir = 0;    // and the direction it goes in (north, east, south, west)
    Landmark landmark = Landmark::None;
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

const std::vector<Theme>& Themes(bool second);
std::vector<int> FamilyPool(const LevelSpec& s);
// The room themes an episode or mission draws from, most of them twice.
std::vector<int> ThemePool(const LevelSpec& s);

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
    Plan plan = Plan::Grid;
    ArenaStyle arenaStyle = ArenaStyle::Vault;
    // Early maps of an episode teach: few enemies, seen from afar.
    bool Teaching() const { return spec.secondGame ? spec.map <= 2 : spec.map <= 1; }
    std::array<uint8_t, kTiles> nearDoor{};  // floor where no enemy waits for the door to open
    std::vector<int> niches;  // alcoves in rooms' walls, for a statue or a lamp

    bool Build();
    void ChooseGrid();
    bool LayRooms();
    void Connect(int a, int b, int lock, int ca, int cb, bool shortcut = false);
    void ShapeRoom(int r, std::vector<Room>& inner);
    void CarveAlcoves(int r);
    void RoughenCave(int r);
    void MarkNearDoors();
    int FreeEnemyTile(const Rect& rc);
    bool SeesFrom(int from, int to) const;
    bool PlaceOpeningFight(int sx, int sy, bool facesEast);
    bool Attach(int host, Kind kind, bool viaPush, int area, int* made);
    void Furnish(int r);
    Landmark ChooseLandmark() const;
    void ChoosePlan();
    void ShapeLandmark(int r);   // pillars of a hall or arena, as the room is carved
    void CarveMaze(int r);       // after the corridors: the maze's walls
    void FurnishLandmark(int r);
    void SignpostExit(int px, int py, int d);
    void RewardDeadEnds();
    void PlaceEnemies(int r);
    // Early in an episode the rooms next to the start hold one guard on
    // every difficulty: a first fight, one at a time.
    bool LoneGuard(const Room& r) const { return spec.progress <= 4 && r.kind == Kind::Main && r.depth == 1; }
    void Paint(LevelPlanes& out);
    int FreeTileIn(const Rect& rc, bool nearCentre);
    // The free tile of the rectangle nearest to a tile, two steps off it or more.
    int FreeTileNear(const Rect& rc, int to);
    int SwitchTile(int d, int py, const Rect& in, int side) const;
    void PutObject(int i, uint16_t code, bool blocks);
    uint16_t EnemyCode(int group, bool patrol, int dir);
};

}  // namespace lvl::gen
