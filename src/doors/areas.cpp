// Floor areas: which parts of the level are joined to the player's through
// open doors. Actors in those areas hear the player's shots and keep moving.
#include <cstring>

#include "actors/actors.h"
#include "doors/doors.h"
#include "level/level_state.h"

namespace {

void FloodAreas(int area) {
    for (int i = 0; i < areaCount; ++i) {
        if (areaLinks[area][i] && !playerAreas[i]) {
            playerAreas[i] = true;
            FloodAreas(i);
        }
    }
}

void ClearPlayerAreas() { std::memset(playerAreas, 0, sizeof playerAreas); }

}  // namespace

void SeedPlayerAreas() {
    ClearPlayerAreas();
    if (AreaIsValid(playerActor->areaId)) playerAreas[playerActor->areaId] = true;
}

void RefreshPlayerAreas() {
    ClearPlayerAreas();
    int area = playerActor->areaId;
    if (!AreaIsValid(area)) return;
    playerAreas[area] = true;
    FloodAreas(area);
}
