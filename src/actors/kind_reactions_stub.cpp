// Placeholders: the per-kind reactions of the enemies and the player's
// damage belong to the enemy and player modules. Until those define them,
// these do nothing. They are weak definitions, so that the real routine takes
// their place as soon as its module is linked; remove each stub then.
#include "actors/actors.h"

__attribute__((weak)) void KindAlerted(ActorObj*) {}
__attribute__((weak)) void KindPained(ActorObj*) {}
__attribute__((weak)) void KindSlain(ActorObj*) {}
__attribute__((weak)) void HurtPlayer(int, ActorObj*) {}
