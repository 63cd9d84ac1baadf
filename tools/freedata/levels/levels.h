// The levels of the free data set: every map of an edition layout as its two
// planes, and the solver that proves each one can be finished.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One map: plane 0 (walls, doors, floor areas, ambush tiles) and plane 1
// (objects), both 64 x 64 words indexed [y * 64 + x], and its name (at most
// 15 characters, so it fits the map header's 16 bytes with a terminator).
struct LevelPlanes {
    std::array<uint16_t, 4096> walls{};
    std::array<uint16_t, 4096> objects{};
    std::string name;
    bool operator==(const LevelPlanes&) const = default;
};

// Every map of the layout (hm6, hm6a, hm6a1, hm1, hm3, cvd, cvm, cv1, cv2,
// cv3), indexed by map number 0..59; nullopt where the edition has no map.
// An unknown layout gives an empty vector. The result depends only on the
// layout name.
std::vector<std::optional<LevelPlanes>> BuildLevels(const std::string& layoutName);
// The same, and the plan each map was laid out on ("grid", "hub",
// "courtyard", "ring", "grand hall", "maze quarter", "caverns",
// "labyrinth"), indexed like the maps; empty where there is no map.
std::vector<std::optional<LevelPlanes>> BuildLevels(const std::string& layoutName, std::vector<std::string>& plans);

enum class SolveGoal {
    LevelEnd,    // the normal lift, the exit spot, the relic or a game-ending boss
    SecretExit,  // the lift switch used from the secret lift's floor
};

struct SolveOptions {
    int difficulty = 0;
    bool secondGame = false;
    uint16_t startKeys = 0;      // key bits held when the level starts
    SolveGoal goal = SolveGoal::LevelEnd;
    bool bossDropsKeys = true;   // false: bosses' keys are not counted
};

struct SolveResult {
    bool solved = false;
    std::string why;  // what stopped the walk, when not solved
};

// Walks from the player start over floor, through plain and lift doors,
// through locked doors once their key is held, collecting keys (and the key
// a boss drops, reaching the boss), pushing push walls, until the goal is
// reached. Blocking props bar the way; enemies do not (the player can fight
// them), so the difficulty only matters through what spawns. A push wall
// slides up to two tiles away from the side it is pushed from and stops
// before a wall, door or blocking prop.
SolveResult SolveLevel(const LevelPlanes& level, int difficulty, bool secondGame);
SolveResult SolveLevel(const LevelPlanes& level, const SolveOptions& options);

// The full search behind SolveLevel.
struct LevelExploration {
    bool goalReached = false;
    // Some order of pushing push walls leaves the goal out of reach.
    bool trapFound = false;
    // Tiles the player can stand on in any state of the search.
    std::bitset<4096> reached;
    std::string why;
};
LevelExploration ExploreLevel(const LevelPlanes& level, const SolveOptions& options);

// The shortest way from the start to the level end on one difficulty: a
// walk over floor and doors that picks up keys (and a boss's key on reaching
// the boss) on the way; push walls count as walls, unless no way exists
// without going through them. The rooms it crosses are the floor regions
// between doors that hold a tile of the walk; what spawns in them at the
// difficulty is what the player meets and finds on the way.
struct LevelRoute {
    bool found = false;
    std::vector<int> tiles;       // start first, goal last
    std::bitset<4096> rooms;      // every floor tile of the rooms crossed
    int enemies = 0;              // soldiers and single enemies in those rooms
    int health = 0;               // health pick-ups in those rooms
    int ammo = 0;                 // ammunition and weapon pick-ups
    int doors = 0;                // doors on the walk
};
LevelRoute ShortestRoute(const LevelPlanes& level, const SolveOptions& options);

// The landmarks a map shows, found in its planes: "pillars" (four or more
// one-tile pillars of wall with floor all round them), "maze" (six or more
// dead ends and forks of passages one tile wide), "gallery" (a hall three tiles wide and at least ten
// long), "courtyard" (a ring of six or more trees round an open middle).
std::vector<std::string> FindLandmarks(const LevelPlanes& level, bool secondGame);

// Structural rules every generated map keeps: a solid border, valid codes,
// an area on every floor tile, doors between walls and between two
// different areas, one player start, objects on floor, patrols that never
// run into a wall, engine limits. Returns one line per broken rule.
std::vector<std::string> CheckLevelRules(const LevelPlanes& level, bool secondGame);

// Both planes as text, one character per tile, for test failures.
std::string RenderLevelAscii(const LevelPlanes& level, bool secondGame);
