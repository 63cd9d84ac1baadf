// Placing the player, steering him from the controls, and moving his body
// through the level: walls, closed doors, the moving wall and actors stop
// him, and a blocked diagonal move slides along what blocks it.
#include <cstdlib>

#include "doors/doors.h"
#include "enemies/spawn.h"
#include "enemies/state_table.h"
#include "level/level_state.h"
#include "level/object_codes.h"
#include "platform/trig.h"
#include "player/player.h"
#include "level/frame_state.h"
#include "sound/sound.h"
#include "sound/sound_ids.h"
#include "variants/variants.h"
#include "level/level_sound.h"

// SteerPlayer clears this and PushPlayer adds to it before clamping, so it measures the thrust
// asked for, not the distance moved.
int32_t thrustTotal = 0;
int16_t turnRemainder = 0;
uint8_t noClip = 0;

namespace {

// Half the width of the player's body.
constexpr Fixed16 bodyReach = 0x5800;
// Thrust of one frame is never more than this, so a long frame cannot carry
// the body through a wall.
constexpr int32_t maxThrust = 0xAFFF;
// With walls ignored the player still stays inside the map's outer ring.
constexpr Fixed16 noClipLow = 0x20000;
constexpr Fixed16 noClipHigh = 0x3F0000;
// tileGrid's code of the tiles the moving wall spans.
constexpr uint8_t movingWallTile = 64;

int WrapAngle(int angle) {
    // The remainder of a negative number is negative in C++, hence the correction: -90 becomes
    // 270. The result, 0 to 359, is a valid index into trigSine.
    angle %= 360;
    return angle < 0 ? angle + 360 : angle;
}

int32_t RoundedFixedMul(int32_t a, int32_t b) {
    // Adding half a unit before the shift rounds to the nearest value, and the 64-bit product
    // cannot overflow.
    return static_cast<int32_t>((int64_t{a} * b + 0x8000) >> 16);
}

// Zero is an empty cell. Values above 0xFFFF are not walls; PlayerFits examines actors separately
// through ActorInCell.
bool CellIsSolid(uintptr_t cell) { return cell >= 1 && cell <= 0xFFFF; }

// Only the moving block's face counts in the tile it is leaving.
bool PushBlockFaceBlocks(Fixed16 x, Fixed16 y) {
    // The offset counts 64ths of a tile: 32 becomes 0x8000, half a tile. North and west moves add
    // 0xFC00, 63/64 of a tile, to test the trailing face on the far side of the tile; south and
    // east moves test the near side.
    const Fixed16 off = pushOffset << 10;
    const Fixed16 tileX = pushX << 16, tileY = pushY << 16;
    switch (pushDir) {
        case 0: return tileY - off + 0xFC00 >= y - bodyReach;
        case 1: return x + bodyReach >= tileX + off;
        case 2: return y + bodyReach >= tileY + off;
        default: return tileX - off + 0xFC00 >= x - bodyReach;
    }
}

bool TileBlocks(int tx, int ty, Fixed16 x, Fixed16 y) {
    // Outside the grid counts as wall, which also protects the array reads below.
    if (!TileInGrid(tx, ty)) return true;
    // Other tiles the moving wall spans are judged by their occupantGrid entry like ordinary
    // walls.
    if (tx == pushX && ty == pushY && tileGrid[tx][ty] == movingWallTile)
        return PushBlockFaceBlocks(x, y);
    return CellIsSolid(occupantGrid[tx][ty]);
}

// Where the player stands, what his floor says: the area and the exit spot.
void SettleInCell() {
    ActorObj* player = playerActor;
    player->cellX = static_cast<uint16_t>(player->posX >> 16);
    player->cellY = static_cast<uint16_t>(player->posY >> 16);
    // The cells are unsigned, so a negative position wraps to a large number and is caught here
    // too, before the map is read.
    if (player->cellX >= mapSide || player->cellY >= mapSide) return;
    // The map planes are stored row by row, while tileGrid and occupantGrid are indexed by x
    // first.
    const int at = player->cellY * mapSide + player->cellX;
    if (mapPlanes[0])
        player->areaId = static_cast<uint8_t>(mapPlanes[0][at] - firstAreaCode);
    // The victoryRunning test makes the exit spot trigger once, so the escapee is not spawned
    // again on later frames.
    if (mapPlanes[1] && mapPlanes[1][at] == exitSpotCode && !gameProgress.victoryRunning) {
        if (!CurrentVariant().isSecondGame) SpawnEscapee();
        gameProgress.victoryRunning = 1;
    }
}

}  // namespace

void SpawnPlayerAt(int x, int y, int dir) {
    ActorObj* player = playerActor;
    player->kind = AK_Player;
    player->alwaysActive = 1;
    player->cellX = static_cast<uint16_t>(x);
    player->cellY = static_cast<uint16_t>(y);
    // Half a tile is added to stand in the middle of the cell.
    player->posX = (x << 16) + 0x8000;
    player->posY = (y << 16) + 0x8000;
    player->curState = &stateTable[ST_PlayerIdle];
    // Directions run clockwise but angles run anticlockwise from east: north gives 90, east 0,
    // south -90 and so 270, west -180 and so 180.
    player->facing = static_cast<int16_t>(WrapAngle(90 - dir * 90));
    player->actorFlags = AF_NeverOccupy;
    // A push of zero moves nothing but runs SettleInCell, so the player's area is known before
    // SeedPlayerAreas is called.
    PushPlayer(0, 0);
    SeedPlayerAreas();
}

int32_t CompatFixedMul(int32_t a, int32_t b) {
    const int64_t ma = std::llabs(int64_t{a});
    int64_t mb = std::llabs(int64_t{b});
    // A factor of exactly 1.0 is taken as 0xFFFF, so 0x5000 times 1.0 gives 0x4FFF. Together with
    // cutting the magnitude instead of rounding, this is part of the demo arithmetic; changing
    // either would make recorded demos drift.
    if (mb == 0x10000) mb = 0xFFFF;
    const int32_t product = static_cast<int32_t>((ma * mb) >> 16);
    return (a < 0) != (b < 0) ? -product : product;
}

bool PlayerFits(Fixed16 x, Fixed16 y) {
    // The body is narrower than a tile, so it touches at most two columns and two rows.
    const int left = (x - bodyReach) >> 16, right = (x + bodyReach) >> 16;
    const int top = (y - bodyReach) >> 16, bottom = (y + bodyReach) >> 16;
    for (int ty = top; ty <= bottom; ++ty)
        for (int tx = left; tx <= right; ++tx)
            if (TileBlocks(tx, ty, x, y)) return false;

    // An actor registered in a neighbouring cell can still be within reach, so the search goes one
    // cell further on each side. Cells off the map are skipped here, as the wall pass has already
    // rejected a body touching them.
    for (int ty = top - 1; ty <= bottom + 1; ++ty)
        for (int tx = left - 1; tx <= right + 1; ++tx) {
            if (!TileInGrid(tx, ty)) continue;
            const ActorObj* actor = ActorInCell(occupantGrid[tx][ty]);
            if (!actor || actor == playerActor || !(actor->actorFlags & AF_Shootable)) continue;
            // Distance is tested on each axis separately, so an actor blocks within a square of
            // one tile either way, edge included.
            if (std::llabs(int64_t{x} - actor->posX) <= 0x10000 &&
                std::llabs(int64_t{y} - actor->posY) <= 0x10000)
                return false;
        }
    return true;
}

void PushPlayer(int angle, int32_t speed) {
    ActorObj* player = playerActor;
    if (CurrentVariant().isSecondGame && speed != 0) idleFaceTics = 0;
    // Added before the limit below, so the total keeps the full speed.
    thrustTotal += speed;
    if (speed > maxThrust) speed = maxThrust;

    angle = WrapAngle(angle);
    // Cosine is sine 90 degrees further on. The largest index is 359 + 90 = 449, which is why the
    // table has 450 entries.
    const int32_t cosine = trigSine[angle + 90], sine = trigSine[angle];
    const bool compat = DemoRulesActive();
    const int32_t dx = compat ? CompatFixedMul(speed, cosine) : RoundedFixedMul(speed, cosine);
    const int32_t dy = compat ? CompatFixedMul(speed, sine) : RoundedFixedMul(speed, sine);

    const Fixed16 x = player->posX, y = player->posY;
    // Map y grows southward while angle 90 points north, so the vertical part is subtracted.
    const Fixed16 nx = x + dx, ny = y - dy;
    if (PlayerFits(nx, ny) ||
        (noClip && nx > noClipLow && nx < noClipHigh && ny > noClipLow && ny < noClipHigh)) {
        player->posX = nx;
        player->posY = ny;
    } else {
        // The bump waits for silence, so walking along a wall does not cut off another effect.
        if (SD_CurrentEffect() == 0) Level_PlaySound(soundWallBump);
        // Sliding tries x alone first, then y alone; in a corner both fail and the player stays
        // where he was.
        if (PlayerFits(nx, y))
            player->posX = nx;
        else if (PlayerFits(x, ny))
            player->posY = ny;
    }
    // Runs even after a blocked move, keeping cell and area in step with the position.
    SettleInCell();
}

void SteerPlayer() {
    ActorObj* player = playerActor;
    thrustTotal = 0;

    const int32_t sidestep = frameTics * (RunningThisFrame() ? 10500 : 5250);
    if (buttonsDown[BTN_SidestepLeft]) PushPlayer(player->facing + 90, sidestep);
    if (buttonsDown[BTN_SidestepRight]) PushPlayer(player->facing - 90, sidestep);

    // While this button is down the turning input moves the player sideways, and the stored turn
    // remainder is left untouched.
    if (buttonsDown[BTN_Sidestep]) {
        if (turnInput > 0)
            PushPlayer(player->facing - 90, turnInput * 150);
        else if (turnInput < 0)
            PushPlayer(player->facing + 90, -turnInput * 150);
    } else {
        turnRemainder = static_cast<int16_t>(turnRemainder + turnInput);
        // Twenty units make one degree, and the rest waits for the next frame: 45 turns 2 degrees
        // and keeps 5. Division cuts toward zero, so left and right turns behave alike.
        const int degrees = turnRemainder / 20;
        turnRemainder = static_cast<int16_t>(turnRemainder % 20);
        player->facing = static_cast<int16_t>(WrapAngle(player->facing - degrees));
    }

    // Negative input is forward. Backing away is slower, at 100 per unit against 150.
    if (moveInput < 0)
        PushPlayer(player->facing, -moveInput * 150);
    else if (moveInput > 0)
        PushPlayer(player->facing + 180, moveInput * 100);
}

void VictoryTurn() {
    ActorObj* player = playerActor;
    constexpr int south = 270;
    // Three degrees per tic, stopped exactly at south from either side: 265 with two tics would
    // reach 271 and is held at 270.
    const int turn = frameTics * 3;
    if (player->facing > south) {
        player->facing = static_cast<int16_t>(player->facing - turn < south ? south
                                                                           : player->facing - turn);
    } else if (player->facing < south) {
        player->facing = static_cast<int16_t>(player->facing + turn > south ? south
                                                                           : player->facing + turn);
    }
    // The stopping place is 5 3/16 tiles north of the cell's northern edge. Nothing here updates
    // cellY, so the limit stays fixed while the player backs away at 1/16 tile per tic.
    const Fixed16 limit = (player->cellY << 16) - 0x53000;
    if (player->posY > limit) {
        const Fixed16 y = player->posY - frameTics * 4096;
        player->posY = y < limit ? limit : y;
    }
}
