// The use command: the tile in front of the player is pushed (a secret
// wall), thrown (the lift switch) or opened (a door).
#include "doors/doors.h"
#include "level/level_state.h"
#include "level/object_codes.h"
#include "player/player.h"
#include "level/frame_state.h"
#include "sound/sound.h"
#include "sound/sound_ids.h"
#include "level/level_sound.h"

namespace {

constexpr uint8_t doorTileBit = 0x80;
// Standing on area 0's floor when the switch is thrown leads to the secret
// level.
constexpr uint16_t secretFloorCode = firstAreaCode;

constexpr int outcomeCompleted = 1;
constexpr int outcomeSecretLevel = 9;

uint16_t FloorCodeUnderPlayer() {
    const ActorObj* player = playerActor;
    if (!mapPlanes[0] || !TileInGrid(player->cellX, player->cellY)) return 0;
    return mapPlanes[0][player->cellY * mapSide + player->cellX];
}

}  // namespace

FacedTile FacedTileOf(int cellX, int cellY, int facing) {
    int dir;
    if (facing < 45 || facing > 315)
        dir = 1;  // east
    else if (facing < 135)
        dir = 0;  // north
    else if (facing < 225)
        dir = 3;  // west
    else
        dir = 2;  // south
    return {cellX + pushStepX[dir], cellY + pushStepY[dir], dir};
}

void UsePlayerCommand() {
    const ActorObj* player = playerActor;
    const FacedTile faced = FacedTileOf(player->cellX, player->cellY, player->facing);
    if (!TileInGrid(faced.x, faced.y)) {
        Level_PlaySound(soundNothingToUse);
        return;
    }

    // A secret wall moves however long the button has been held.
    if (mapPlanes[1] && mapPlanes[1][faced.y * mapSide + faced.x] == pushWallMarker) {
        StartPushBlock(faced.x, faced.y, faced.dir);
        return;
    }
    if (buttonsHeld[BTN_Interact]) {
        Level_PlaySound(soundNothingToUse);
        return;
    }

    const uint8_t tile = tileGrid[faced.x][faced.y];
    const bool facesEastOrWest = faced.dir == 1 || faced.dir == 3;
    if (tile == liftSwitchCode && facesEastOrWest) {
        buttonsHeld[BTN_Interact] = 1;
        tileGrid[faced.x][faced.y] = liftSwitchThrownCode;
        playOutcome =
            FloorCodeUnderPlayer() == secretFloorCode ? outcomeSecretLevel : outcomeCompleted;
        Level_PlaySound(soundLiftSwitch);
        SD_AwaitEffectEnd();
    } else if (tile & doorTileBit) {
        buttonsHeld[BTN_Interact] = 1;
        UseDoor(tile & ~doorTileBit);
    } else {
        Level_PlaySound(soundNothingToUse);
    }
}
