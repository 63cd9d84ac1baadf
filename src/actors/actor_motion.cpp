// Movement along the tile grid: sliding toward the target tile, starting a
// one-tile step, and the three ways an enemy chooses where to step next.
#include <cstdlib>
#include <utility>

#include "actors/actors.h"
#include "level/door_state.h"
#include "level/level_state.h"
#include "platform/fatal.h"
#include "text/text.h"

namespace {

constexpr Fixed16 oneTile = 0x10000;

bool ValidHeading(Heading h) { return h >= HD_East && h <= HD_None; }

// What stands in a cell; outside the grid counts as a wall.
uintptr_t CellAt(int x, int y) {
    if (!TileInGrid(x, y)) return 1;
    return occupantGrid[x][y];
}

// A cell one may step into on a diagonal: empty, or an actor that does not
// block (a body, a projectile).
bool PassableDiagonally(uintptr_t cell) {
    if (cell == 0) return true;
    ActorObj* other = ActorInCell(cell);
    return other && !(other->actorFlags & AF_Shootable);
}

// Kinds that cannot work a door handle.
bool OpensDoors(ActorKind kind) {
    return kind != AK_Hound && kind != AK_Impostor && kind != AK_Wisp && kind != AK_Wraith;
}

bool StepSucceeds(ActorObj* actor) {
    actor->areaId = FloorAreaAt(actor->cellX, actor->cellY);
    actor->stepLeft = oneTile;
    return true;
}

void MoveCell(ActorObj* actor, Heading h) {
    actor->cellX = static_cast<uint16_t>(actor->cellX + headingStepX[h]);
    actor->cellY = static_cast<uint16_t>(actor->cellY + headingStepY[h]);
}

// Sets the heading and tries a step in it.
bool TryHeading(ActorObj* actor, Heading h) {
    actor->heading = h;
    return Walk(actor);
}

Heading Opposite(Heading h) { return ValidHeading(h) ? oppositeHeading[h] : HD_None; }

// The three headings an actor falls back on, in the order a random byte picks.
void FallbackOrder(Heading out[3]) {
    if (US_NextRandom() > 128) {
        out[0] = HD_North;
        out[1] = HD_NorthWest;
        out[2] = HD_West;
    } else {
        out[0] = HD_West;
        out[1] = HD_NorthWest;
        out[2] = HD_North;
    }
}

}  // namespace

void MoveObj(ActorObj* actor, int32_t move) {
    Heading h = actor->heading;
    if (h == HD_None) return;
    if (!ValidHeading(h)) ShutdownAndExit("MoveObj: bad dir!");
    Fixed16 dx = headingStepX[h] * move;
    Fixed16 dy = headingStepY[h] * move;
    actor->posX += dx;
    actor->posY += dy;

    // An actor that can see the player does not walk into him.
    if (AreaIsLive(actor->areaId) && std::abs(actor->posX - playerActor->posX) <= oneTile &&
        std::abs(actor->posY - playerActor->posY) <= oneTile && actor->outOfSight == 0) {
        if (actor->kind == AK_Wisp || actor->kind == AK_Wraith)
            HurtPlayer(frameTics * 2, actor);
        actor->posX -= dx;
        actor->posY -= dy;
        return;
    }
    actor->stepLeft -= move;
}

bool Walk(ActorObj* actor) {
    Heading h = actor->heading;
    int x = actor->cellX;
    int y = actor->cellY;

    if (actor->kind == AK_Corpse) {
        // Smoke and bodies are carried without looking where they go.
        if (ValidHeading(h)) MoveCell(actor, h);
        return StepSucceeds(actor);
    }
    if (h == HD_None) return false;
    if (!ValidHeading(h)) ShutdownAndExit("Walk: Bad dir");

    int nx = x + headingStepX[h];
    int ny = y + headingStepY[h];
    bool diagonal = headingStepX[h] != 0 && headingStepY[h] != 0;
    if (diagonal) {
        // Cutting a corner needs both cells beside the path free as well.
        if (!PassableDiagonally(CellAt(nx, ny)) || !PassableDiagonally(CellAt(nx, y)) ||
            !PassableDiagonally(CellAt(x, ny)))
            return false;
        MoveCell(actor, h);
        return StepSucceeds(actor);
    }

    uintptr_t cell = CellAt(nx, ny);
    if (CellIsDoor(cell)) {
        if (!OpensDoors(actor->kind)) return false;
        if (DemoRulesActive()) {
            // Demos were recorded with actors already standing in the
            // doorway while they wait.
            MoveCell(actor, h);
            int door = static_cast<int>(cell & 0x3F);
            RequestDoorOpen(door);
            actor->stepLeft = -(door + 1);
            return true;
        }
        int door = static_cast<int>(cell & 0x7F);
        RequestDoorOpen(door);
        actor->stepLeft = -(door + 1);
        return true;
    }
    if (cell != 0) {
        ActorObj* other = ActorInCell(cell);
        if (!other || (other->actorFlags & AF_Shootable)) return false;
    }
    MoveCell(actor, h);
    return StepSucceeds(actor);
}

void PickChaseHeading(ActorObj* actor) {
    Heading old = actor->heading;
    Heading reverse = Opposite(old);
    int dx = playerActor->cellX - actor->cellX;
    int dy = playerActor->cellY - actor->cellY;

    Heading choice[2];
    choice[0] = dx > 0 ? HD_East : dx < 0 ? HD_West : HD_None;
    choice[1] = dy > 0 ? HD_South : dy < 0 ? HD_North : HD_None;
    if (std::abs(dy) > std::abs(dx)) std::swap(choice[0], choice[1]);
    for (Heading& c : choice)
        if (c == reverse) c = HD_None;

    for (Heading c : choice)
        if (c != HD_None && TryHeading(actor, c)) return;
    if (old != HD_None && TryHeading(actor, old)) return;

    Heading fallback[3];
    FallbackOrder(fallback);
    for (Heading c : fallback)
        if (c != reverse && TryHeading(actor, c)) return;

    if (reverse != HD_None && TryHeading(actor, reverse)) return;
    actor->heading = HD_None;
}

void PickDodgeHeading(ActorObj* actor) {
    Heading reverse = HD_None;
    if (actor->actorFlags & AF_FreshAttack)
        actor->actorFlags &= ~AF_FreshAttack;  // a fresh attack may turn right round
    else
        reverse = Opposite(actor->heading);

    int dx = playerActor->cellX - actor->cellX;
    int dy = playerActor->cellY - actor->cellY;
    Heading d[5];
    d[1] = dx > 0 ? HD_East : HD_West;
    d[3] = dx > 0 ? HD_West : HD_East;
    d[2] = dy > 0 ? HD_South : HD_North;
    d[4] = dy > 0 ? HD_North : HD_South;
    if (std::abs(dx) > std::abs(dy)) {
        std::swap(d[1], d[2]);
        std::swap(d[3], d[4]);
    }
    if (US_NextRandom() < 128) {
        std::swap(d[1], d[2]);
        std::swap(d[3], d[4]);
    }
    d[0] = DiagonalOf(d[1], d[2]);

    for (Heading c : d)
        if (c != HD_None && c != reverse && TryHeading(actor, c)) return;
    if (reverse != HD_None && TryHeading(actor, reverse)) return;
    actor->heading = HD_None;
}

void PickFleeHeading(ActorObj* actor) {
    int dx = playerActor->cellX - actor->cellX;
    int dy = playerActor->cellY - actor->cellY;
    Heading choice[2];
    choice[0] = dx < 0 ? HD_East : HD_West;
    choice[1] = dy < 0 ? HD_South : HD_North;
    if (std::abs(dy) > std::abs(dx)) std::swap(choice[0], choice[1]);
    for (Heading c : choice)
        if (TryHeading(actor, c)) return;

    Heading fallback[3];
    FallbackOrder(fallback);
    for (Heading c : fallback)
        if (TryHeading(actor, c)) return;
    actor->heading = HD_None;
}
