// The push wall: a secret block that slides two tiles away from the player
// who pushes it, one tile per 128 tics, and stops early when blocked.
#include "actors/actors.h"
#include "doors/doors.h"
#include "level/level_state.h"
#include "sound/sound_ids.h"
#include "level/level_sound.h"

namespace {

constexpr uint8_t movingBlockTile = 64;
constexpr int ticsPerTile = 128;
constexpr Fixed16 bodyRadius = 0x5800;

void SetPlane(int plane, int x, int y, uint16_t code) {
    if (mapPlanes[plane] && TileInGrid(x, y)) mapPlanes[plane][y * mapSide + x] = code;
}

uint16_t PlaneAt(int plane, int x, int y) {
    if (!mapPlanes[plane] || !TileInGrid(x, y)) return 0;
    return mapPlanes[plane][y * mapSide + x];
}

// The player's body touches the tile.
bool PlayerTouches(int x, int y) {
    auto within = [](Fixed16 pos, int tile) {
        return tile >= (pos - bodyRadius) >> 16 && tile <= (pos + bodyRadius) >> 16;
    };
    return within(playerActor->posX, x) && within(playerActor->posY, y);
}

// Ends the slide with the block resting at (x, y) as a normal wall.
void Settle(int x, int y) {
    pushTics = 0;
    tileGrid[x][y] = pushTile;
}

}  // namespace

void ResetPushBlock() {
    pushTics = 0;
    pushOffset = 0;
    pushX = pushY = 0;
    pushDir = 0;
    pushTile = 0;
}

void StartPushBlock(int x, int y, int dir) {
    if (pushTics != 0) return;  // one block at a time
    if (!TileInGrid(x, y) || dir < 0 || dir > 3) return;
    uint8_t t = tileGrid[x][y];
    // Only a plain wall slides; doors and the block already moving do not.
    if (t == 0 || t == movingBlockTile || t >= 0x80) return;

    int nx = x + pushStepX[dir];
    int ny = y + pushStepY[dir];
    if (!TileInGrid(nx, ny) || occupantGrid[nx][ny] != 0) {
        Level_PlaySound(soundNoWay);
        return;
    }

    ++gameProgress.secretsFound;
    tileGrid[nx][ny] = t;
    occupantGrid[nx][ny] = t;
    pushTics = 1;
    pushOffset = 0;
    pushX = static_cast<uint16_t>(x);
    pushY = static_cast<uint16_t>(y);
    pushDir = static_cast<uint8_t>(dir);
    pushTile = t;
    tileGrid[x][y] = movingBlockTile;
    tileGrid[nx][ny] = movingBlockTile;
    SetPlane(1, x, y, 0);  // it cannot be pushed again
    SetPlane(0, x, y, PlaneAt(0, playerActor->cellX, playerActor->cellY));
    Level_PlaySound(soundPushWall);
}

void AdvancePushBlock() {
    if (pushTics == 0) return;
    if (!TileInGrid(pushX, pushY) || pushDir > 3) {
        pushTics = 0;  // a damaged saved state: the block stops where it is
        return;
    }
    unsigned old = pushTics;
    pushTics = static_cast<uint16_t>(pushTics + frameTics);

    if (pushTics / ticsPerTile != old / ticsPerTile) {
        // A whole tile travelled: the tile left behind becomes floor of the
        // player's area.
        tileGrid[pushX][pushY] = 0;
        occupantGrid[pushX][pushY] = 0;
        SetPlane(0, pushX, pushY, static_cast<uint16_t>(playerActor->areaId + areaFloorCodeBase));

        int dx = pushStepX[pushDir];
        int dy = pushStepY[pushDir];
        if (pushTics >= 2 * ticsPerTile) {
            Settle(pushX + dx, pushY + dy);
            return;
        }
        pushX = static_cast<uint16_t>(pushX + dx);
        pushY = static_cast<uint16_t>(pushY + dy);
        int nx = pushX + dx;
        int ny = pushY + dy;
        if (!TileInGrid(nx, ny) || occupantGrid[nx][ny] != 0 || PlayerTouches(nx, ny)) {
            Settle(pushX, pushY);
            return;
        }
        occupantGrid[nx][ny] = pushTile;
        tileGrid[nx][ny] = movingBlockTile;
    }
    pushOffset = static_cast<uint16_t>((pushTics / 2) & 63);
}
