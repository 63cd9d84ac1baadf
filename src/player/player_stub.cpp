// Placeholder player: placement and settling are done, movement and the
// status bar are not yet.
#include "doors/doors.h"
#include "enemies/state_table.h"
#include "hm_game/hm_game.h"
#include "player/player.h"

// Both start null and stay so until HurtPlayer records an attacker.
ActorObj* recentHurter = nullptr;
ActorObj* killerActor = nullptr;

void SpawnPlayerAt(int x, int y, int dir) {
    ActorObj* player = playerActor;
    player->kind = AK_Player;
    player->alwaysActive = 1;
    player->cellX = static_cast<uint16_t>(x);
    player->cellY = static_cast<uint16_t>(y);
    player->posX = (x << 16) + 0x8000;
    player->posY = (y << 16) + 0x8000;
    player->curState = &stateTable[ST_PlayerIdle];
    int facing = 90 - dir * 90;
    // One turn is enough for directions 0 to 3, whose lowest result is -180 for west.
    if (facing < 0) facing += 360;
    player->facing = static_cast<int16_t>(facing);
    player->actorFlags = AF_NeverOccupy;
    // The arguments are ignored here; the call derives cell and area from the position just set,
    // ahead of SeedPlayerAreas.
    PushPlayer(0, 0);
    SeedPlayerAreas();
}

void PushPlayer(int, int32_t) {
    ActorObj* player = playerActor;
    player->cellX = static_cast<uint16_t>(player->posX >> 16);
    player->cellY = static_cast<uint16_t>(player->posY >> 16);
    // A negative position wraps to a large unsigned cell and fails this test, leaving the area
    // unchanged.
    if (player->cellX < mapSide && player->cellY < mapSide && mapPlanes[0])
        player->areaId = static_cast<uint8_t>(
            mapPlanes[0][player->cellY * mapSide + player->cellX] - firstAreaCode);
}

// The empty status routines let game code call for redraws without a status bar to draw.
void StatusAmmo() {}
void StatusHealth() {}
void StatusKeys() {}
void StatusLevel() {}
void StatusLives() {}
void StatusScore() {}
void StatusWeapon() {}
void DrawFaceStatus() {}
void StatusFace(int) {}
