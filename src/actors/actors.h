// The actor record and the state node of the game world: everything that
// moves on a level (the player, enemies, projectiles, smoke, the victory
// runner) is an ActorObj driven through the nodes of the one state table.
#pragma once

#include <array>
#include <cstdint>

#include "level/frame_state.h"

// Signed 16.16 fixed point; one tile is 0x10000.
using Fixed16 = int32_t;

enum ActorKind : int32_t {
    AK_Empty = 0,  // no actor carries this kind
    AK_Player = 1,
    AK_Corpse = 2,  // body placed by the map, and the smoke behind missiles
    AK_Rifleman = 3,
    AK_Lieutenant = 4,
    AK_Trooper = 5,
    AK_Hound = 6,
    AK_GatlingChief = 7,
    AK_Alchemist = 8,
    AK_Impostor = 9,
    AK_Juggernaut = 10,
    AK_Abomination = 11,
    AK_Vial = 12,
    AK_Flame = 13,
    AK_Escapee = 14,
    AK_Wisp = 15,
    AK_Tyrant = 16,
    AK_Warden = 17,
    AK_Bombardier = 18,
    AK_Quartermaster = 19,
    AK_Missile = 20,
    AK_Wraith = 21,
    AK_Sovereign = 22,
    AK_Jailer = 23,
    AK_Brawler = 24,
    AK_Grenadier = 25,
    AK_Colonel = 26,
    AK_HeavyMissile = 27,
    AK_Bolt = 28,
};
inline constexpr int actorKindCount = 29;

// The kind's name without its prefix ("Rifleman"), "?" outside the range.
const char* ActorKindName(int kind);

enum Heading : int32_t {
    HD_East = 0,
    HD_NorthEast = 1,
    HD_North = 2,
    HD_NorthWest = 3,
    HD_West = 4,
    HD_SouthWest = 5,
    HD_South = 6,
    HD_SouthEast = 7,
    HD_None = 8,
};
inline constexpr int headingCount = 9;

// Per heading: tile step (y grows to the south), the reverse heading, and the
// compass angle in degrees counter-clockwise from east (360 for HD_None, the
// value the sprite rotation uses for a standing actor).
inline constexpr std::array<int8_t, headingCount> headingStepX = {1, 1, 0, -1, -1, -1, 0, 1, 0};
inline constexpr std::array<int8_t, headingCount> headingStepY = {0, -1, -1, -1, 0, 1, 1, 1, 0};
inline constexpr std::array<Heading, headingCount> oppositeHeading = {
    HD_West, HD_SouthWest, HD_South, HD_SouthEast, HD_East,
    HD_NorthEast, HD_North, HD_NorthWest, HD_None};
inline constexpr std::array<int16_t, headingCount> headingAngle = {0,   45,  90,  135, 180,
                                                                   225, 270, 315, 360};

// The diagonal between an east/west and a north/south heading, given in
// either order; HD_None for every other pair.
constexpr Heading DiagonalOf(Heading a, Heading b) {
    auto is = [&](Heading x, Heading y) { return (a == x && b == y) || (a == y && b == x); };
    if (is(HD_East, HD_North)) return HD_NorthEast;
    if (is(HD_East, HD_South)) return HD_SouthEast;
    if (is(HD_West, HD_North)) return HD_NorthWest;
    if (is(HD_West, HD_South)) return HD_SouthWest;
    return HD_None;
}

// Bits of ActorObj::actorFlags.
enum ActorFlags : uint32_t {
    AF_Shootable = 0x01,     // the player's weapons hit it; it blocks movement
    AF_ScoreOnce = 0x02,     // kill points not yet awarded (the respawning wraith)
    AF_NeverOccupy = 0x04,   // never entered in occupantGrid
    AF_OnScreen = 0x08,      // drawn this frame (kept by the renderer)
    AF_Attacking = 0x10,     // has noticed the player
    AF_FreshAttack = 0x20,   // just alerted: the next dodge may reverse
    AF_Ambush = 0x40,        // wakes by sight only
    AF_OccupyIfFree = 0x80,  // a body: entered in occupantGrid only over an empty cell
};

struct ActorObj;
using ActorRoutine = void (*)(ActorObj*);

// One node of the state machine. The first six fields are the node itself;
// the name is carried for messages and the tools.
struct ActorState {
    int16_t rotateMode;  // 0 one image, 1 eight images by viewing angle, 2 one image (pain)
    int16_t sprite;      // logical sprite identifier; 0 draws nothing
    int16_t duration;    // tics; 0 = left only when a routine changes the state
    ActorRoutine perFrame;
    ActorRoutine onExit;
    int32_t nextIndex;  // successor, an index into stateTable
    const char* name;
};

// An actor. The saved game stores it as an 85-byte little-endian record in
// this field order (pointers 8 bytes wide, no gaps), written field by field.
struct ActorObj {
    int32_t alwaysActive;  // 1: stepped every frame; 0: only while its area is live
    int16_t ticsLeft;      // tics left in the current state; 0 = no duration
    ActorKind kind;
    const ActorState* curState;  // an element of stateTable; null asks for removal
    uint32_t actorFlags;
    int32_t stepLeft;  // distance left to the centre of (cellX, cellY); -(d+1): waits for door d
    Heading heading;
    Fixed16 posX;
    Fixed16 posY;
    uint16_t cellX;
    uint16_t cellY;
    uint8_t areaId;
    int16_t screenX;        // renderer: screen column of the sprite centre
    uint16_t screenHeight;  // renderer: projected height, 0 when not drawn
    Fixed16 viewDepth;      // renderer: distance along the view direction
    Fixed16 viewSide;       // renderer: lateral offset
    int16_t facing;         // degrees 0..359, 0 east, 90 north
    int16_t health;
    int32_t pace;      // Fixed16 per tic
    int16_t scratch;   // kind-specific counter; sprite when a state's sprite is -1
    int16_t reactTics;
    int16_t outOfSight;
    ActorObj* nextActor;
    ActorObj* prevActor;  // in the free list: the next free record
};

inline constexpr int actorRecordBytes = 85;
inline constexpr int objlistSize = 150;

// ---- the pool and the active list ----
// Everything the pool keeps, in one record: the records themselves, the
// free and active lists, and what the actors read of the player this frame.
struct ActorPool {
    ActorObj objlist[objlistSize]{};
    ActorObj* playerActor = &objlist[0];  // always &objlist[0]
    ActorObj* listTail = nullptr;
    ActorObj* freeActors = nullptr;
    ActorObj* lastSpawned = nullptr;
    int actorCount = 0;
    ActorObj* actorCursor = nullptr;  // the record the play loop is stepping
    uint8_t playerMadeNoise = 0;
    int32_t playerFineX = 0;  // the player's position in 1/256 tile
    int32_t playerFineY = 0;
    // The sum of this frame's thrust speeds; enemies aim worse at a player
    // whose sum reaches 6000 (running).
    int32_t thrustTotal = 0;
};
extern ActorPool actorPool;
// Puts the pool back to its start values: every record zeroed, both lists
// empty (ResetActorList then sets up the lists for a level).
void ResetActorPool();

// The pool's fields under their own names.
inline constexpr auto& objlist = actorPool.objlist;
inline constexpr auto& playerActor = actorPool.playerActor;
inline constexpr auto& listTail = actorPool.listTail;
inline constexpr auto& freeActors = actorPool.freeActors;
inline constexpr auto& lastSpawned = actorPool.lastSpawned;
inline constexpr auto& actorCount = actorPool.actorCount;
inline constexpr auto& actorCursor = actorPool.actorCursor;
inline constexpr auto& playerMadeNoise = actorPool.playerMadeNoise;
inline constexpr auto& playerFineX = actorPool.playerFineX;
inline constexpr auto& playerFineY = actorPool.playerFineY;
inline constexpr auto& thrustTotal = actorPool.thrustTotal;

void ResetActorList();
ActorObj* GetNewActor();
void RemoveObj(ActorObj* actor);
void SpawnActorAt(int x, int y, const ActorState* state);
void SetActorState(ActorObj* actor, const ActorState* state);
void RunActor(ActorObj* actor);
void MoveObj(ActorObj* actor, int32_t move);
bool Walk(ActorObj* actor);
void PickChaseHeading(ActorObj* actor);
void PickDodgeHeading(ActorObj* actor);
void PickFleeHeading(ActorObj* actor);
bool ClearLineToPlayer(ActorObj* actor);
bool CanSeePlayer(ActorObj* actor);
bool SightPlayer(ActorObj* actor);
void AlertActor(ActorObj* actor);
void HurtActor(ActorObj* actor, int damage);
void SlayActor(ActorObj* actor);

// ---- the state table ----
// Supplied by the enemy module (enemies/state_table.h names the states): the
// live table. It is constant except for the durations of nine death states,
// which the boss spawns set to match the length of the death sound.
inline constexpr int stateCount = 442;
extern std::array<ActorState, stateCount> stateTable;

// frameTics, the tics the current frame covers, is in level/frame_state.h.

// ---- occupantGrid cells as the actor code reads them ----
// 0 empty; 1..127 solid (a wall code, 64 a blocking static); 128..255 a door
// (0x80 | index); anything larger is the address of the actor standing there.
inline constexpr uintptr_t cellDoorBit = 0x80;
inline constexpr uintptr_t cellActorMin = 0x100;

inline ActorObj* ActorInCell(uintptr_t cell) {
    return cell >= cellActorMin ? reinterpret_cast<ActorObj*>(cell) : nullptr;
}
inline uintptr_t CellHolding(const ActorObj* actor) { return reinterpret_cast<uintptr_t>(actor); }
inline bool CellIsDoor(uintptr_t cell) { return cell >= cellDoorBit && cell < cellActorMin; }

// While a demo is recorded or played back several rules take their fixed
// variants.
bool DemoRulesActive();

// ---- per-kind reactions ----
// Supplied by the enemy module: what a kind does when alerted (sound, chase
// state, pace), when hurt without dying (pain state) and when slain (points,
// death state, drop, death-view bookkeeping). AlertActor, HurtActor and
// SlayActor call them and do the bookkeeping common to every kind.
void KindAlerted(ActorObj* actor);
void KindPained(ActorObj* actor);
void KindSlain(ActorObj* actor);

// ---- from the player module ----
// Damage to the player from an enemy's attack, projectile or touch.
void HurtPlayer(int damage, ActorObj* attacker);
void AddScore(int points);
// thrustTotal, the sum of this frame's thrust speeds, is in the pool's
// record above; the player's steering sets it.
