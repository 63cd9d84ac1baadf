// The campaigns of the free data set: what each map of each game holds, in
// the order the campaign rules play them, and the maps' names.
#include "freedata/levels/levels.h"

#include <set>
#include <string>

#include "freedata/layouts.h"
#include "freedata/levels/level_codes.h"
#include "freedata/levels/level_gen.h"

using namespace lvl;

namespace {

// Folds two numbers into one well-spread hash. The arithmetic is unsigned, so it wraps by
// definition, and the two arguments are not interchangeable. Seeds and name draws both come from
// here, so changing a constant changes the seed of every map.
uint32_t Mix(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// A hash modulo the table's length picks the word, so adding, removing or reordering words renames
// maps that draw from the table.
const char* const kAdjectives[] = {"Iron", "Ashen", "Grim", "Cold", "Black", "Red", "Silent", "Hollow",
                                   "Broken", "Deep", "Old", "High", "Bitter", "Pale", "Sunken", "Stone",
                                   "Grey", "Dark", "Lost", "Burnt", "Quiet", "Gilded", "Rusted", "Low"};
const char* const kFirstNouns[] = {"Keep", "Halls", "Cellars", "Vaults", "Barracks", "Gate", "Tower",
                                   "Crypt", "Armory", "Cloister", "Yard", "Stacks", "Bastion", "Wards",
                                   "Chapel", "Mills", "Court", "Depot", "Pits", "Stairs"};
const char* const kSecondNouns[] = {"Bunker", "Foundry", "Works", "Shafts", "Tunnels", "Silos", "Docks",
                                    "Forge", "Pumps", "Hangar", "Locks", "Furnace", "Sluices", "Quarry",
                                    "Cisterns", "Depot", "Vents", "Ducts", "Yards", "Ovens"};

// Builds an adjective and noun from draw number skip, moving on to the next draw while the name is
// over 15 characters. The longest pairs in these tables, such as "Silent Barracks", are exactly
// 15, so the test only bites once a longer word is added.
std::string MapName(uint32_t seed, bool second, uint32_t skip = 0) {
    const uint32_t na = static_cast<uint32_t>(std::size(kAdjectives));
    const uint32_t nn = static_cast<uint32_t>(second ? std::size(kSecondNouns) : std::size(kFirstNouns));
    for (uint32_t k = skip;; ++k) {
        const uint32_t h = Mix(seed, k);
        // The noun uses the hash without its low eight bits, so that it does not simply follow the
        // adjective, which is taken from the whole hash.
        const uint32_t noun = (h >> 8) % nn;
        std::string name = kAdjectives[h % na];
        name += ' ';
        name += second ? kSecondNouns[noun] : kFirstNouns[noun];
        if (name.size() <= 15) return name;
    }
}

// First game: the map of each episode that hides the secret lift, and the
// boss of each episode's ninth map.
constexpr int kSecretLiftMap[6] = {0, 0, 6, 2, 4, 2};
struct EpisodeBoss {
    uint16_t code;
    bool dropsKey;
    const char* name;
};
// Indexed by episode. These names do not pass MapName's length test, so they must be kept to 15
// characters by hand; "Chief's Redoubt" just fits.
constexpr EpisodeBoss kFirstBosses[6] = {
    {kObjGatlingChief, true, "Chief's Redoubt"}, {kObjAlchemist, false, "Alchemist's Lab"},
    {kObjJuggernaut, false, "Tyrant's Seat"},    {kObjBombardier, false, "Bomb Works"},
    {kObjWarden, true, "Warden's Keep"},         {kObjQuartermaster, false, "Last Stores"},
};
const char* const kFirstSecretNames[6] = {"Wisp Maze", "Hidden Annex", "Old Ossuary",
                                          "Secret Stacks", "Buried Vault", "Forgotten Keep"};

// Episode and map both count from 0; map 8 is the boss map and map 9 the secret one. Progress is
// capped at 9: episode 5 gives 7 + 2 = 9 on map 7, still 9 on map 8, but 4 + 2 = 6 on its secret
// map.
LevelSpec FirstGameSpec(int episode, int map) {
    LevelSpec s;
    s.secondGame = false;
    s.episode = episode;
    s.map = map;
    s.seed = Mix(1, static_cast<uint32_t>(episode * 10 + map));
    // Each episode can be started on its own, so each climbs from a gentle
    // first map to its boss; later episodes start a little higher.
    s.progress = std::min(9, map == 9 ? 4 + episode / 2 : map + episode / 2);
    s.name = MapName(s.seed, false);
    s.actionStart = episode == 0 && map == 1;
    if (map == 8) {
        const EpisodeBoss& b = kFirstBosses[episode];
        s.boss = b.code;
        s.bossDropsKey = b.dropsKey;
        // A boss that drops a key leaves the player to reach the exit spot; without a key the
        // boss's death itself ends the map.
        s.exit = b.dropsKey ? ExitKind::ExitSpot : ExitKind::BossDeath;
        s.name = b.name;
    } else if (map == 9) {
        s.secretLevel = true;
        s.wisps = episode == 0;
        s.name = kFirstSecretNames[episode];
    } else {
        s.secretLift = map == kSecretLiftMap[episode];
        if (episode == 2 && map >= 4) s.impostors = 1;
    }
    // Map 8 takes the boss branch above and so misses the impostor rule for maps 4 to 7; it gets
    // its own count here.
    if (episode == 2 && map == 8) s.impostors = 2;
    return s;
}

LevelSpec SecondGameSpec(int mission, int level) {
    LevelSpec s;
    s.secondGame = true;
    s.episode = mission;
    s.map = level;
    // The mission is part of the seed, so the same level differs between missions. The first
    // argument starts at 2 because the first game uses 1.
    s.seed = Mix(2 + static_cast<uint32_t>(mission), static_cast<uint32_t>(level));
    // Spreads levels 0 to 20 over 0 to 9 by integer division: level 2 gives 20 / 21 = 0, level 3
    // gives 1 and level 20 gives 9.
    s.progress = std::min(9, level * 10 / 21);
    s.name = MapName(s.seed, true);
    s.secretLift = level == 3 || level == 11;
    s.actionStart = level == 1 && mission == 0;
    switch (level) {
        case 4: s.boss = kObjJailer; s.bossDropsKey = true; s.name = "Jailer's Block"; break;
        case 9: s.boss = kObjGrenadier; s.bossDropsKey = true; s.name = "Grenadier Yard"; break;
        case 14: s.boss = kObjBrawler; s.bossDropsKey = true; s.name = "Brawler's Pit"; break;
        case 17:
            s.boss = kObjColonel;
            s.bossDropsKey = true;
            s.exit = ExitKind::Relic;
            s.name = "Relic Chamber";
            break;
        case 18: s.secretLevel = true; s.wraiths = 2; s.name = "Hidden Forge"; break;
        case 19: s.secretLevel = true; s.wraiths = 2; s.name = "Lost Catacomb"; break;
        case 20:
            s.boss = kObjSovereign;
            s.exit = ExitKind::BossDeath;
            s.wraiths = 3;
            s.name = "Sovereign Hall";
            break;
        default: break;
    }
    return s;
}

// Gives a made-up name another draw until no earlier map of the game has it.
void MakeUnique(LevelSpec& spec, std::set<std::string>& used) {
    // Draw 0 gave the first name, so retries start at 1. The earlier map keeps a contested name,
    // which makes the result depend on calling this in map order.
    for (uint32_t skip = 1; used.count(spec.name); ++skip) spec.name = MapName(spec.seed, spec.secondGame, skip);
    used.insert(spec.name);
}

}  // namespace

std::vector<std::optional<LevelPlanes>> BuildLevels(const std::string& layoutName) {
    std::vector<std::string> plans;
    return BuildLevels(layoutName, plans);
}

std::vector<std::optional<LevelPlanes>> BuildLevels(const std::string& layoutName, std::vector<std::string>& plans) {
    plans.clear();
    std::optional<LayoutInfo> layout = FindLayout(layoutName);
    // For an unknown layout both the result and the plans come back empty, whatever plans held
    // before.
    if (!layout) return {};
    std::vector<std::optional<LevelPlanes>> maps(60);
    plans.resize(60);
    if (!layout->secondGame) {
        std::set<std::string> used;
        for (int m = 0; m < layout->mapCount && m < 60; ++m) {
            // Ten maps make an episode, so map 37 is episode 3, map 7.
            LevelSpec spec = FirstGameSpec(m / 10, m % 10);
            MakeUnique(spec, used);
            GeneratedLevel g = GenerateLevel(spec);
            maps[static_cast<size_t>(m)] = g.planes;
            plans[static_cast<size_t>(m)] = g.plan;
        }
        return maps;
    }
    // The relic's tile on level 17 is where the player stands on level 20.
    int relicTile = -1;
    std::set<std::string> used;
    for (int level = 0; level < layout->mapCount && level < 21; ++level) {
        LevelSpec spec = SecondGameSpec(layout->mission, level);
        // Levels must be built in ascending order, because level 17 supplies the tile. It is still
        // -1 if level 17 gave none, and then the start is left to the generator.
        if (level == 20 && relicTile >= 0) spec.forcedStart = relicTile;
        // The name has to be settled before generating, since the generator receives it as part of
        // the spec.
        MakeUnique(spec, used);
        GeneratedLevel g = GenerateLevel(spec);
        if (level == 17) relicTile = g.relicTile;
        maps[static_cast<size_t>(level)] = g.planes;
        plans[static_cast<size_t>(level)] = g.plan;
    }
    return maps;
}
