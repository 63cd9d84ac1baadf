// One frame of one actor: its time in the current state runs down, the
// states it passes run their exit routines, and the state it ends in runs
// its per-frame routine.
#include <cstddef>

#include "actors/actors.h"
#include "level/door_state.h"
#include "level/level_state.h"

namespace {

// Runs a routine of the actor's state; false when the routine asked for the
// actor's removal (it has then been removed).
bool RunRoutine(ActorObj* actor, ActorRoutine routine) {
    if (routine) routine(actor);
    if (actor->curState) return true;
    RemoveObj(actor);
    return false;
}

// The state that follows the current one; null for ST_Null (and for a link
// that leads outside the table).
const ActorState* SuccessorOf(const ActorState* state) {
    int next = state->nextIndex;
    if (next <= 0 || next >= stateCount) return nullptr;
    return &stateTable[static_cast<size_t>(next)];
}

void ClearOwnCell(ActorObj* actor) {
    if (actor->actorFlags & (AF_NeverOccupy | AF_OccupyIfFree)) return;
    if (TileInGrid(actor->cellX, actor->cellY)) occupantGrid[actor->cellX][actor->cellY] = 0;
}

void MarkOwnCell(ActorObj* actor) {
    if (actor->actorFlags & AF_NeverOccupy) return;
    if (!TileInGrid(actor->cellX, actor->cellY)) return;
    uintptr_t& cell = occupantGrid[actor->cellX][actor->cellY];
    // A body never hides a live actor or a wall.
    if ((actor->actorFlags & AF_OccupyIfFree) && cell != 0) return;
    cell = CellHolding(actor);
}

}  // namespace

void RunActor(ActorObj* actor) {
    // A dormant actor sleeps while its area is cut off from the player's.
    if (!actor->alwaysActive && !AreaIsLive(actor->areaId)) return;
    // A record without a state (the player before he is placed) has nothing
    // to run.
    if (!actor->curState) return;

    ClearOwnCell(actor);

    if (actor->ticsLeft == 0) {
        if (!RunRoutine(actor, actor->curState->perFrame)) return;
        MarkOwnCell(actor);
        return;
    }

    // The count lives in the record: an exit routine that sets a state
    // (and with it a fresh count) is continued from there.
    actor->ticsLeft = static_cast<int16_t>(actor->ticsLeft - frameTics);
    while (actor->ticsLeft <= 0) {
        if (!RunRoutine(actor, actor->curState->onExit)) return;
        const ActorState* next = SuccessorOf(actor->curState);
        if (!next) {
            // One-shot animations (smoke, explosions) end here.
            RemoveObj(actor);
            return;
        }
        actor->curState = next;
        if (next->duration == 0) {
            actor->ticsLeft = 0;
            break;
        }
        // The overshoot carries into the next state.
        actor->ticsLeft = static_cast<int16_t>(actor->ticsLeft + next->duration);
    }

    if (!RunRoutine(actor, actor->curState->perFrame)) return;
    MarkOwnCell(actor);
}
