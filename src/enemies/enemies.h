// The enemies' shared pieces: hit points, the sounds they make, the aiming
// angle of every launcher, the creation of projectiles, and the screen side
// of a boss's death view.
#pragma once

#include <cstdint>

#include "actors/actors.h"
#include "enemies/state_table.h"

// Hit points of a hit-point column (0..21) on the current difficulty.
int16_t EnemyHitPoints(int column);
// The second phase of the Juggernaut has hit points of its own.
int16_t TyrantHitPoints();

// Angle in degrees (0..359, counter-clockwise from east, y growing south)
// from the point (fromX, fromY) toward (toX, toY).
int16_t AimAngle(Fixed16 fromX, Fixed16 fromY, Fixed16 toX, Fixed16 toY);
// The angle from an actor toward the player.
int16_t AimAtPlayer(const ActorObj* shooter);

// Launches a projectile of the kind from the shooter's cell and position
// along facing, with its launch sound; returns it.
ActorObj* LaunchProjectile(const ActorObj* shooter, ActorKind kind, int16_t facing);

// The larger of the cell differences between an actor and the player.
int CellDistanceToPlayer(const ActorObj* actor);

// ---- the boss death view, screen side ----
// Each time the death view is entered (also when the replay has ended): the
// flash palette ends and a pause follows. Before the camera moves: the
// curtain of the border colour dissolves in over the view with its caption,
// and a wait for a key. After it: the view frame is drawn again. The
// screens supply these; the game world only calls them.
void DeathViewPause();
void DeathViewCurtain();
void DeathViewFrame();
