// What every logical sprite identifier shows: an actor's pose from some
// angle, a static object, a frame of the player's weapon, or one of the two
// marks drawn over the view. Worked out from the state and static tables, so
// that content made for an edition matches what the engine will draw.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "actors/actors.h"

struct GameVariant;

// The weapon drawn in the player's hand: weapon w's idle image is
// weaponSpriteBase[w], followed by its four attack frames.
inline constexpr std::array<int16_t, 4> weaponSpriteBase = {514, 519, 524, 529};
inline constexpr int weaponFrames = 5;

// The marks drawn over the view: the demo sign while a demo runs, and the
// sign that blinks while a boss's death is replayed (first game only).
inline constexpr int16_t demoMarkSprite = 0;
inline constexpr int16_t replayMarkSprite = 1;

enum class SpriteUse : uint8_t {
    Unused,  // in the edition's sprite map, but nothing draws it
    Mark,
    Static,
    Weapon,
    Actor,
};

enum class Pose : uint8_t {
    None,
    Stand,   // waiting for the player
    Walk,    // patrol, chase, run or wander cycle
    Attack,  // shooting, throwing, spitting fire, the hound's and the runner's leap
    Pain,
    Dying,
    Dead,    // lying on the floor
    Rest,    // catching breath between attacks
    Fly,     // a projectile in flight
    Smoke,   // a puff left behind a missile
    Blast,   // a missile's explosion
    End,     // the last image of the victory run
};

struct SpriteRole {
    int16_t sprite = -1;  // logical identifier
    SpriteUse use = SpriteUse::Unused;
    // Actor: the kind whose animation it is, the pose, the pose's frame
    // (1 for its first distinct image, by identifier), the viewing angle
    // (-1 for a single image; 0 front, then counter-clockwise in 45-degree
    // steps: 2 shows the actor's left side, 4 its back, 6 its right side)
    // and the first state that shows it.
    ActorKind kind = AK_Empty;
    Pose pose = Pose::None;
    int8_t frame = 0;  // also the weapon frame: 0 idle, 1..4 attacking
    int8_t rotation = -1;
    int16_t state = -1;
    // Static: the first row of the static-info table with this sprite.
    // Weapon: the weapon (0 blade .. 3 gatling gun). Mark: the sprite itself.
    int16_t index = -1;
};

// The pose a state's name declares; Pose::None for the player's and the
// null states, which draw nothing.
Pose PoseOfState(int state);
const char* PoseName(Pose pose);

// One entry for every identifier that the edition's sprite map holds, in
// identifier order: everything a data set of the edition must supply.
std::vector<SpriteRole> SpriteRolesOf(const GameVariant& variant);
