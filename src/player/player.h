// The player: placement at level start, steering and collision, the use
// command, the four weapons, damage, pick-ups, score and lives, and the
// status bar with its face.
//
// The player is objlist[0]. His health, ammunition, keys, weapons, score
// and face pose live in gameProgress; this module keeps only the values of
// the running frame.
#pragma once

#include <array>
#include <cstdint>

#include "actors/actors.h"
#include "doors/statics_table.h"
#include "variants/graphics_ids.h"

// ---- weapons ----

enum Weapon : int32_t {
    WPN_Blade = 0,
    WPN_Handgun = 1,
    WPN_AutoGun = 2,
    WPN_GatlingGun = 3,
};
inline constexpr int weaponCount = 4;

// One step of a weapon's attack: how long it lasts, what it does as it
// ends, and the weapon frame (1..4) drawn meanwhile (0 is the idle frame).
struct AttackStep {
    int8_t tics;
    int8_t code;
    int8_t frame;
};
// What a step does as it runs out.
enum AttackCode : int8_t {
    AC_End = -1,           // back to the idle state
    AC_None = 0,           // nothing
    AC_Fire = 1,           // one shot
    AC_Stab = 2,           // the blade
    AC_RepeatIfHeld = 3,   // the auto gun: again while the fire button stays down
    AC_RepeatAndFire = 4,  // the gatling gun: again while held, and a shot
};
inline constexpr int attackSteps = 4;
extern const std::array<std::array<AttackStep, attackSteps>, weaponCount> attackTable;

// ---- frame values ----

// thrustTotal, the sum of this frame's thrust speeds, is declared with the
// actors.
// Turning input not yet turned into whole degrees.
extern int16_t turnRemainder;
// Tics since the face last changed.
extern int32_t faceTics;
// Frames left of the gatling-gun grin while a demo runs (the sound that
// times it otherwise is not part of a demo).
extern int32_t grinTics;
// The actor that last hurt the player (null for self-inflicted damage), and
// the one that killed him.
extern ActorObj* recentHurter;
extern ActorObj* killerActor;
// 0 off; 1 on; 2 on without the red flash.
extern int32_t godMode;
// Walls do not stop the player.
extern uint8_t noClip;

// ---- placement and movement ----

// Puts the player on tile (x, y) facing dir: 0 north, 1 east, 2 south,
// 3 west.
void SpawnPlayerAt(int x, int y, int dir);
// Moves the player by speed (Fixed16) along angle (degrees), sliding along
// what blocks him, and settles him in the cell and area he then stands in.
void PushPlayer(int angle, int32_t speed);
// Whether the player's body fits with its centre at (x, y): no wall, no
// closed door, no part of the moving wall and no shootable actor in reach.
bool PlayerFits(Fixed16 x, Fixed16 y);
// The magnitude-and-sign product that demos are recorded with.
int32_t CompatFixedMul(int32_t a, int32_t b);
// This frame's sidesteps, turning and walking from the control inputs.
void SteerPlayer();
// After the exit spot: turns to face south and backs away northward.
void VictoryTurn();

// ---- the use command and the weapons ----

// What the player faces and pushes toward: the tile and the push direction
// (0 north, 1 east, 2 south, 3 west) for a facing in degrees.
struct FacedTile {
    int x;
    int y;
    int dir;
};
FacedTile FacedTileOf(int cellX, int cellY, int facing);
// Doors, the lift switch and push walls in front of the player.
void UsePlayerCommand();
void FireGun();
void StabKnife();

// ---- damage, pick-ups, score ----

// HurtPlayer (damage, attacker) and AddScore are declared with the actors.
// A pick-up static the player touches; it is freed when collected.
void CollectItem(StaticObj* item);
void AddAmmo(int rounds);
void AddHealth(int points);
void AddLife();
void AddWeapon(int weapon);
void AddKey(int key);

// Points between extra lives.
inline constexpr int32_t extraLifePoints = 40000;
inline constexpr int maxLives = 9;
inline constexpr int maxHealth = 100;
inline constexpr int maxAmmo = 99;

// ---- the status bar ----

// Its pictures are named in variants/graphics_ids.h.

// The status bar is drawn during play unless the view fills the screen.
bool StatusBarHidden();
// The fields; each redraws itself from gameProgress.
void StatusAmmo();
void StatusHealth();
void StatusKeys();
void StatusLevel();
void StatusLives();
void StatusScore();
void StatusWeapon();
// The face the player's state calls for.
void DrawFaceStatus();
// A face picture in the face's place.
void StatusFace(int picture);
// A number right-aligned in width digit cells at (column, row) of the bar.
void StatusNumber(int column, int row, int width, int32_t value);
// The face picture for the player's health and face frame.
int FacePictureFor(int health, int frame);
// Once a frame: now and then the face looks another way.
void UpdatePlayerFace();
