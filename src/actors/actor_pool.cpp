// The pool of actor records: a free list and the active list the play loop
// steps through, with the player always first.
#include <cstring>

#include "actors/actors.h"
#include "level/door_state.h"
#include "level/level_state.h"
#include "platform/fatal.h"
#include "text/text.h"

namespace {

// Zeroes a record's fields, the saved image as well as any padding.
void ClearRecord(ActorObj* actor) { std::memset(static_cast<void*>(actor), 0, sizeof *actor); }

}  // namespace

bool DemoRulesActive() { return recordingDemo || playingDemo; }

void ResetActorList() {
    ResetActorPool();
    for (int i = 0; i < objlistSize; ++i)
        objlist[i].prevActor = i + 1 < objlistSize ? &objlist[i + 1] : nullptr;
    freeActors = &objlist[1];

    ClearRecord(&objlist[0]);
    actorCount = 1;
    listTail = lastSpawned = playerActor;
}

ActorObj* GetNewActor() {
    if (!freeActors) ShutdownAndExit("GetNewActor: No free spots in objlist!");
    ActorObj* actor = freeActors;
    freeActors = actor->prevActor;
    ClearRecord(actor);

    listTail->nextActor = actor;
    actor->prevActor = listTail;
    actor->alwaysActive = 0;
    ++actorCount;
    listTail = lastSpawned = actor;
    return actor;
}

void RemoveObj(ActorObj* actor) {
    if (actor == playerActor) ShutdownAndExit("RemoveObj: Tried to remove the player!");
    actor->curState = nullptr;

    if (actor == listTail)
        listTail = actor->prevActor;
    else
        actor->nextActor->prevActor = actor->prevActor;
    actor->prevActor->nextActor = actor->nextActor;

    // nextActor stays as it was, so a loop standing on this record can still
    // move on to the one that followed it.
    actor->prevActor = freeActors;
    freeActors = actor;
    --actorCount;
}

void SpawnActorAt(int x, int y, const ActorState* state) {
    ActorObj* actor = GetNewActor();
    actor->curState = state;
    int duration = state ? state->duration : 0;
    if (duration <= 0) {
        actor->ticsLeft = 0;
    } else {
        // Actors of one kind start their animations out of step; demos keep
        // the older rule so that they replay.
        int offset = US_NextRandom() % duration;
        actor->ticsLeft = static_cast<int16_t>(DemoRulesActive() ? offset : offset + 1);
    }
    actor->cellX = static_cast<uint16_t>(x);
    actor->cellY = static_cast<uint16_t>(y);
    actor->posX = (x << 16) + 0x8000;
    actor->posY = (y << 16) + 0x8000;
    actor->heading = HD_None;
    if (TileInGrid(x, y)) occupantGrid[x][y] = CellHolding(actor);
    actor->areaId = FloorAreaAt(x, y);
}

void SetActorState(ActorObj* actor, const ActorState* state) {
    actor->curState = state;
    actor->ticsLeft = state ? state->duration : 0;
}
