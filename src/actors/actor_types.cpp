// Names of the actor kinds, for messages and the tools.
#include "actors/actors.h"

#include <cstddef>

namespace {

// Entries are looked up by ActorKind value, so their order must follow the enum; a list cut short
// would still compile and leave null pointers at its end.
constexpr std::array<const char*, actorKindCount> kindNames = {
    "Empty",     "Player",      "Corpse",     "Rifleman",      "Lieutenant", "Trooper",
    "Hound",     "GatlingChief", "Alchemist", "Impostor",      "Juggernaut", "Abomination",
    "Vial",      "Flame",       "Escapee",    "Wisp",          "Tyrant",     "Warden",
    "Bombardier", "Quartermaster", "Missile", "Wraith",        "Sovereign",  "Jailer",
    "Brawler",   "Grenadier",   "Colonel",    "HeavyMissile",  "Bolt",
};

}  // namespace

const char* ActorKindName(int kind) {
    // Kind 28 gives "Bolt"; -1 and 29 give "?".
    if (kind < 0 || kind >= actorKindCount) return "?";
    return kindNames[static_cast<std::size_t>(kind)];
}
