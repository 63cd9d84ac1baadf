// Which states each actor kind enters, how it gets there, and in which of
// the two games it appears; from these, every state and sprite a kind can
// show follows through the successor links.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "actors/actors.h"
#include "enemies/state_table.h"

struct GameVariant;

enum GameSet : uint8_t {
    GS_None = 0,
    GS_First = 1,
    GS_Second = 2,
    GS_Both = 3,
};

GameSet GameOf(const GameVariant& variant);

enum class EntryWay : uint8_t {
    Placed,    // set up at level start from the map (the player included)
    Created,   // a new actor made during play by another actor's routine
    Switched,  // an actor in play put into the state by a routine
};

struct KindEntry {
    ActorKind kind;
    StateId state;
    EntryWay way;
    GameSet games;   // the games in which this entry happens
    const char* by;  // the routine that does it
};

// Every way into the state table, grouped by kind.
std::span<const KindEntry> KindEntries();

// The games whose levels can hold an actor of this kind.
GameSet GamesOfKind(ActorKind kind);

// The states reached from the given ones through successor links, the given
// ones included, in index order.
std::vector<int16_t> StatesReachedFrom(std::span<const int16_t> starts);

// The states an actor of this kind can be in during a game of the set.
std::vector<int16_t> StatesOfKind(ActorKind kind, GameSet games);

// The kind a state belongs to: the kind whose animation it is (the smoke
// puffs and the map's bodies, which run as AK_Corpse, belong to AK_Corpse
// only where no other kind shows them). AK_Empty for a state no kind enters.
ActorKind OwnerOfState(int state);

// The logical sprites a state shows: none for sprite 0, eight consecutive
// identifiers (one per viewing angle) for a rotating state, else one.
std::vector<int16_t> SpritesOfState(int state);

// Every sprite an actor of this kind can show in a game of the set, sorted.
std::vector<int16_t> SpritesOfKind(ActorKind kind, GameSet games);
