// Placeholders: the behaviour of these routines is not written yet, so each
// does nothing. A routine's stub is removed here when its real body is added
// in the player or enemy modules.
#include "actors/routines.h"

void PlayerTick(ActorObj*) {}
void PlayerAttackTick(ActorObj*) {}
void WatchForPlayer(ActorObj*) {}
void T_Path(ActorObj*) {}
void ChaseAndShoot(ActorObj*) {}
void RangedChase(ActorObj*) {}
void HoundChase(ActorObj*) {}
void ImpostorChase(ActorObj*) {}
void WanderChase(ActorObj*) {}
void ProjectileFlight(ActorObj*) {}
void EscapeeRun(ActorObj*) {}
void EscapeeLeap(ActorObj*) {}

void FireAtPlayer(ActorObj*) {}
void FireAndStrike(ActorObj*) {}
void HoundBite(ActorObj*) {}
void LaunchMissile(ActorObj*) {}
void LaunchAimedMissile(ActorObj*) {}
void ThrowVial(ActorObj*) {}
void ImpostorFlame(ActorObj*) {}
void EmitPuff(ActorObj*) {}
void DeathCry(ActorObj*) {}
void DeathSting(ActorObj*) {}
void ClankSound(ActorObj*) {}
void ArmorShed(ActorObj*) {}
void SovereignReset(ActorObj*) {}
void SovereignCount(ActorObj*) {}
void SovereignBreath(ActorObj*) {}
void WraithReturn(ActorObj*) {}
void BeginDeathView(ActorObj*) {}
void DeclareVictory(ActorObj*) {}
void EscapeeShout(ActorObj*) {}
