// The common path of an enemy noticing the player, being hurt and dying; the
// per-kind parts (sounds, states, points, drops) are the kind reactions.
#include <algorithm>

#include "actors/actors.h"
#include "level/level_state.h"

void AlertActor(ActorObj* actor) {
    KindAlerted(actor);
    actor->actorFlags |= AF_Attacking | AF_FreshAttack;
    // An actor waiting at a door gives up the wait and chooses afresh.
    if (actor->stepLeft < 0) actor->stepLeft = 0;
}

void HurtActor(ActorObj* actor, int damage) {
    playerMadeNoise = 1;
    bool surprised = !(actor->actorFlags & AF_Attacking);
    if (surprised) damage *= 2;  // a hit it did not see coming

    int remaining = actor->health - damage;
    actor->health = static_cast<int16_t>(std::max(remaining, -32768));
    if (remaining <= 0) {
        SlayActor(actor);
        return;
    }
    if (surprised) AlertActor(actor);
    KindPained(actor);
}

void SlayActor(ActorObj* actor) {
    actor->cellX = static_cast<uint16_t>(actor->posX >> 16);
    actor->cellY = static_cast<uint16_t>(actor->posY >> 16);
    KindSlain(actor);

    ++gameProgress.enemiesKilled;
    actor->actorFlags &= ~AF_Shootable;
    if (actor->cellX < mapSide && actor->cellY < mapSide)
        occupantGrid[actor->cellX][actor->cellY] = 0;
    // The body is entered in the grid only where nothing else stands.
    actor->actorFlags |= AF_OccupyIfFree;
}
