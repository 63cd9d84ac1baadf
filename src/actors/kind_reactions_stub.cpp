// Placeholders: the per-kind reactions of the enemies and the player's
// damage are not written yet. Each does nothing; a stub goes when the enemy
// or player module defines the real routine.
#include "actors/actors.h"

void KindAlerted(ActorObj*) {}
void KindPained(ActorObj*) {}
void KindSlain(ActorObj*) {}
void HurtPlayer(int, ActorObj*) {}
