#include "actors/actors.h"

ActorPool actorPool;

void ResetActorPool() {
    actorPool = ActorPool{};
    // The copy's player pointer names the temporary's first record.
    actorPool.playerActor = &actorPool.objlist[0];
}
