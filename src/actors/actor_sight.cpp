// Whether an actor can see the player, and how it wakes up: by sight, or by
// the noise of a shot heard through open doors.
#include <algorithm>
#include <cstdlib>

#include "actors/actors.h"
#include "level/door_state.h"
#include "level/level_state.h"
#include "platform/fatal.h"
#include "text/text.h"

namespace {

// Looks at the tiles a line crosses along one axis. "a" is the axis the walk
// steps along (columns for the column pass), "b" the other; positions are in
// 1/256 tile. tileAt(a, b) gives the tileGrid byte. The line fails on a wall,
// and on a door that is not open past the point where the line meets it.
template <typename TileAt>
bool ClearAlongAxis(int32_t a1, int32_t b1, int32_t a2, int32_t b2, int fromTile, int toTile,
                    TileAt tileAt) {
    int step = toTile > fromTile ? 1 : -1;
    int32_t partial = step > 0 ? 256 - (a1 & 255) : (a1 & 255);
    int64_t span = std::abs(static_cast<int64_t>(a2) - a1);
    if (span == 0) span = 1;  // the player's fine position and cell disagree
    int64_t slope64 = (static_cast<int64_t>(b2) - b1) * 256 / span;
    int32_t slope = static_cast<int32_t>(std::clamp<int64_t>(slope64, -0x7FFF, 0x7FFF));
    int32_t frac = b1 + ((slope * partial) >> 8);

    for (int a = fromTile + step;; a += step) {
        int b = frac >> 8;
        frac += slope;
        if (b < 0 || b >= mapSide || a < 0 || a >= mapSide) return false;
        uint8_t tile = tileAt(a, b);
        if (tile != 0) {
            if (tile < 0x80) return false;
            int door = tile & 0x7F;
            if (door >= doorListSize) return false;
            uint32_t intercept = static_cast<uint32_t>(frac - slope / 2);
            if (intercept > doorOpenness[door]) return false;
        }
        if (a == toTile) return true;
    }
}

// How long a kind takes to react once it has noticed the player; 0 for kinds
// that never wake this way.
int ReactionDelay(ActorKind kind) {
    switch (kind) {
        case AK_Rifleman: return 1 + US_NextRandom() / 4;
        case AK_Lieutenant: return 2;
        case AK_Trooper:
        case AK_Abomination: return 1 + US_NextRandom() / 6;
        case AK_Hound: return 1 + US_NextRandom() / 8;
        case AK_GatlingChief:
        case AK_Alchemist:
        case AK_Impostor:
        case AK_Juggernaut:
        case AK_Tyrant:
        case AK_Warden:
        case AK_Bombardier:
        case AK_Quartermaster:
        case AK_Wraith:
        case AK_Sovereign:
        case AK_Jailer:
        case AK_Brawler:
        case AK_Grenadier:
        case AK_Colonel: return 1;
        default: return 0;
    }
}

}  // namespace

bool ClearLineToPlayer(ActorObj* actor) {
    int32_t x1 = actor->posX >> 8;
    int32_t y1 = actor->posY >> 8;
    int32_t x2 = playerFineX;
    int32_t y2 = playerFineY;
    int column = x1 >> 8;
    int row = y1 >> 8;
    int playerColumn = playerActor->cellX;
    int playerRow = playerActor->cellY;

    if (column != playerColumn &&
        !ClearAlongAxis(x1, y1, x2, y2, column, playerColumn,
                        [](int x, int y) { return tileGrid[x][y]; }))
        return false;
    if (row != playerRow &&
        !ClearAlongAxis(y1, x1, y2, x2, row, playerRow,
                        [](int y, int x) { return tileGrid[x][y]; }))
        return false;
    return true;
}

bool CanSeePlayer(ActorObj* actor) {
    if (!AreaIsLive(actor->areaId)) return false;
    int32_t dx = playerActor->posX - actor->posX;
    int32_t dy = playerActor->posY - actor->posY;
    if (std::abs(dx) <= 0x17FFF && std::abs(dy) <= 0x17FFF) return true;  // too close to miss

    // Only what lies ahead is seen. Demos were recorded without the diagonal
    // tests.
    bool diagonals = !DemoRulesActive();
    switch (actor->heading) {
        case HD_East: if (dx < 0) return false; break;
        case HD_North: if (dy > 0) return false; break;
        case HD_West: if (dx > 0) return false; break;
        case HD_South: if (dy < 0) return false; break;
        case HD_NorthEast: if (diagonals && dy > dx) return false; break;
        case HD_NorthWest: if (diagonals && dy > -dx) return false; break;
        case HD_SouthWest: if (diagonals && dx > dy) return false; break;
        case HD_SouthEast: if (diagonals && -dx > dy) return false; break;
        default: break;
    }
    return ClearLineToPlayer(actor);
}

bool SightPlayer(ActorObj* actor) {
    if (actor->actorFlags & AF_Attacking)
        ShutdownAndExit("An actor in ATTACKMODE called SightPlayer!");

    if (actor->reactTics != 0) {
        // Already noticed: count down to the reaction.
        actor->reactTics = static_cast<int16_t>(actor->reactTics - frameTics);
        if (actor->reactTics > 0) return false;
        actor->reactTics = 0;
        AlertActor(actor);
        return true;
    }

    if (!AreaIsLive(actor->areaId)) return false;
    if (actor->actorFlags & AF_Ambush) {
        // Waits in hiding for the player to come into view; noise is ignored.
        if (!CanSeePlayer(actor)) return false;
        actor->actorFlags &= ~AF_Ambush;
    } else if (!playerMadeNoise && !CanSeePlayer(actor)) {
        return false;
    }

    actor->reactTics = static_cast<int16_t>(ReactionDelay(actor->kind));
    return false;
}
