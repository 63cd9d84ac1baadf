// The level generator's inputs: what one map of a campaign must hold.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "freedata/levels/levels.h"

namespace lvl {

enum class ExitKind : uint8_t {
    Lift,        // a lift cabin with its switch
    ExitSpot,    // the first game's exit spot behind the boss's key door
    Relic,       // the second game's relic behind the boss's key door
    BossDeath,   // the boss's death ends the game; no exit at all
};

struct LevelSpec {
    bool secondGame = false;
    uint32_t seed = 0;
    int episode = 0;       // first game 0..5; second game: the mission 0..3
    int map = 0;           // map within the episode, or the second game's level
    int progress = 0;      // 0..9: how far into the campaign, for harder maps
    ExitKind exit = ExitKind::Lift;
    bool secretLift = false;       // a lift whose floor is the secret exit
    uint16_t boss = 0;             // boss object code, 0 for none
    bool bossDropsKey = false;     // the boss carries the key of the exit door
    bool secretLevel = false;
    bool wisps = false;            // the first game's wandering wisps
    int wraiths = 0;               // the second game's wraiths
    int impostors = 0;             // the first game's impostors
    std::optional<int> forcedStart;  // tile where the player must start
    // On the hardest difficulty the start room opens with a fight: a
    // standing soldier five tiles straight ahead, facing the player with
    // nothing in between, and a patrolling one walking across the view
    // three tiles out.
    bool actionStart = false;
    std::string name;
};

struct GeneratedLevel {
    LevelPlanes planes;
    int relicTile = -1;  // where the relic lies, for the next level's start
    std::string plan;    // the name of the plan it was laid out on
};

// Builds one map; tries other room layouts of the same seed until the map
// keeps every rule and the solver proves it.
GeneratedLevel GenerateLevel(const LevelSpec& spec);

}  // namespace lvl
