// The routines that states name: per-frame routines run every frame an actor
// spends in a state, exit routines once when the state's time runs out. Each
// takes the actor.
#pragma once

#include "actors/actors.h"

// Per-frame routines.
void PlayerTick(ActorObj* actor);
void PlayerAttackTick(ActorObj* actor);
void WatchForPlayer(ActorObj* actor);
void T_Path(ActorObj* actor);
void ChaseAndShoot(ActorObj* actor);
void RangedChase(ActorObj* actor);
void HoundChase(ActorObj* actor);
void ImpostorChase(ActorObj* actor);
void WanderChase(ActorObj* actor);
void ProjectileFlight(ActorObj* actor);  // also the exit routine of the flame's states
void EscapeeRun(ActorObj* actor);
void EscapeeLeap(ActorObj* actor);

// Exit routines.
void FireAtPlayer(ActorObj* actor);
void FireAndStrike(ActorObj* actor);
void HoundBite(ActorObj* actor);
void LaunchMissile(ActorObj* actor);
void LaunchAimedMissile(ActorObj* actor);
void ThrowVial(ActorObj* actor);
void ImpostorFlame(ActorObj* actor);
void EmitPuff(ActorObj* actor);
void DeathCry(ActorObj* actor);
void DeathSting(ActorObj* actor);
void ClankSound(ActorObj* actor);
void ArmorShed(ActorObj* actor);
void SovereignReset(ActorObj* actor);
void SovereignCount(ActorObj* actor);
void SovereignBreath(ActorObj* actor);
void WraithReturn(ActorObj* actor);
void BeginDeathView(ActorObj* actor);
void DeclareVictory(ActorObj* actor);
void EscapeeShout(ActorObj* actor);
