// Sliding doors: placing them, opening and closing them on request, and
// their timing. An opening door joins the floor areas on its two sides; a
// door that has closed separates them again.
#include "actors/actors.h"
#include "doors/doors.h"
#include "level/level_sound.h"
#include "level/level_state.h"
#include "platform/fatal.h"
#include "sound/sound.h"
#include "sound/sound_ids.h"

namespace {

constexpr Fixed16 bodyRadius = 0x5800;
constexpr int openTicsBeforeClosing = 300;
constexpr uint32_t openingPerTic = 1024;

uintptr_t DoorCell(int door) { return cellDoorBit | static_cast<uintptr_t>(door); }

// The areas on the two sides of the passage: west and east of a vertical
// door, north and south of a horizontal one.
void SideAreas(const DoorObj& d, int* a, int* b) {
    if (d.vertical) {
        *a = FloorAreaAt(d.doorX - 1, d.doorY);
        *b = FloorAreaAt(d.doorX + 1, d.doorY);
    } else {
        *a = FloorAreaAt(d.doorX, d.doorY - 1);
        *b = FloorAreaAt(d.doorX, d.doorY + 1);
    }
}

void RefreshIfPlayerPlaced() {
    if (AreaIsValid(playerActor->areaId)) RefreshPlayerAreas();
}

bool PlayerInDoorway(const DoorObj& d) {
    return playerActor->cellX == d.doorX && playerActor->cellY == d.doorY;
}

// An actor in the given cell whose body, at its position along the passage,
// reaches into the door tile.
bool ActorReachesDoor(int x, int y, int doorAxisTile, bool vertical, int sign) {
    if (!TileInGrid(x, y)) return false;
    ActorObj* other = ActorInCell(occupantGrid[x][y]);
    if (!other) return false;
    Fixed16 along = vertical ? other->posX : other->posY;
    return (along + sign * bodyRadius) >> 16 == doorAxisTile;
}

void StartOpening(int door) {
    DoorObj& d = doorList[door];
    int a, b;
    SideAreas(d, &a, &b);
    if (AreaIsValid(a) && AreaIsValid(b)) {
        ++areaLinks[a][b];
        ++areaLinks[b][a];
        RefreshIfPlayerPlaced();
    }
    if (AreaIsLive(a))
        Level_PlaySoundAtTile(soundDoorOpening, d.doorX, d.doorY);
}

void DoorOpening(int door) {
    DoorObj& d = doorList[door];
    if (doorOpenness[door] == 0) StartOpening(door);
    uint32_t open = doorOpenness[door] + static_cast<uint32_t>(frameTics) * openingPerTic;
    if (open < 0xFFFF) {
        doorOpenness[door] = static_cast<uint16_t>(open);
        return;
    }
    doorOpenness[door] = 0xFFFF;
    d.openTics = 0;
    d.doorAction = DA_Open;
    if (TileInGrid(d.doorX, d.doorY)) occupantGrid[d.doorX][d.doorY] = 0;
}

void DoorClosing(int door) {
    DoorObj& d = doorList[door];
    // Someone stepped into the doorway: open up again.
    if (!TileInGrid(d.doorX, d.doorY) || occupantGrid[d.doorX][d.doorY] != DoorCell(door) ||
        PlayerInDoorway(d)) {
        d.doorAction = DA_Opening;
        return;
    }
    int32_t open = doorOpenness[door] - frameTics * static_cast<int32_t>(openingPerTic);
    if (open > 0) {
        doorOpenness[door] = static_cast<uint16_t>(open);
        return;
    }
    doorOpenness[door] = 0;
    d.doorAction = DA_Closed;
    int a, b;
    SideAreas(d, &a, &b);
    if (AreaIsValid(a) && AreaIsValid(b)) {
        if (areaLinks[a][b]) --areaLinks[a][b];
        if (areaLinks[b][a]) --areaLinks[b][a];
        RefreshIfPlayerPlaced();
    }
}

void DoorOpen(int door) {
    DoorObj& d = doorList[door];
    // Held at the limit, so that a blocked door keeps retrying every frame.
    int tics = d.openTics + frameTics;
    d.openTics = static_cast<int16_t>(tics < openTicsBeforeClosing ? tics : openTicsBeforeClosing);
    if (tics >= openTicsBeforeClosing) TryCloseDoor(door);
}

bool ValidDoor(int door) { return door >= 0 && door < doorCount; }

}  // namespace

void ResetDoors() {
    for (auto& row : areaLinks)
        for (auto& links : row) links = 0;
    for (bool& live : playerAreas) live = false;
    doorCount = 0;
}

void PlaceDoor(int x, int y, bool vertical, int lockKind) {
    if (doorCount >= doorListSize) ShutdownAndExit("64+ doors on level!");
    int n = doorCount;
    doorOpenness[n] = 0;
    DoorObj& d = doorList[n];
    d.doorX = static_cast<uint8_t>(x);
    d.doorY = static_cast<uint8_t>(y);
    d.vertical = vertical ? 1 : 0;
    d.lockKind = static_cast<uint8_t>(lockKind);
    d.doorAction = DA_Closed;
    d.openTics = 0;

    if (TileInGrid(x, y)) {
        occupantGrid[x][y] = DoorCell(n);
        tileGrid[x][y] = static_cast<uint8_t>(DoorCell(n));
        // The door tile takes the floor area of the tile before it, so that
        // an actor standing in the doorway belongs to an area.
        int fromX = vertical ? x - 1 : x;
        int fromY = vertical ? y : y - 1;
        if (mapPlanes[0] && TileInGrid(fromX, fromY))
            mapPlanes[0][y * mapSide + x] = mapPlanes[0][fromY * mapSide + fromX];
    }
    // The walls the panel slides into show the door-side texture. Only walls
    // are marked: an open tile or another door beside the panel stays as it is.
    int sides[2][2] = {{x, y - 1}, {x, y + 1}};
    if (!vertical) {
        sides[0][0] = x - 1, sides[0][1] = y;
        sides[1][0] = x + 1, sides[1][1] = y;
    }
    for (auto& side : sides) {
        if (!TileInGrid(side[0], side[1])) continue;
        uint8_t& tile = tileGrid[side[0]][side[1]];
        if (tile != 0 && tile < 0x80) tile |= 0x40;
    }
    ++doorCount;
}

void UseDoor(int door) {
    if (!ValidDoor(door)) return;
    DoorObj& d = doorList[door];
    if (d.lockKind >= 1 && d.lockKind <= 4 && !(gameProgress.keys & (1 << (d.lockKind - 1)))) {
        Level_PlaySound(soundNoWay);
        return;
    }
    if (d.doorAction == DA_Open || d.doorAction == DA_Opening)
        TryCloseDoor(door);
    else
        d.doorAction = DA_Opening;
}

void TryCloseDoor(int door) {
    if (!ValidDoor(door)) return;
    DoorObj& d = doorList[door];
    int x = d.doorX;
    int y = d.doorY;
    if (!TileInGrid(x, y)) return;
    // Something stands in the doorway, or the door is not fully open yet.
    if (occupantGrid[x][y] != 0) return;
    if (PlayerInDoorway(d)) return;

    // Bodies beside the doorway that reach into it keep it open.
    if (d.vertical) {
        if (playerActor->cellY == y && ((playerActor->posX + bodyRadius) >> 16 == x ||
                                        (playerActor->posX - bodyRadius) >> 16 == x))
            return;
        if (ActorReachesDoor(x - 1, y, x, true, +1)) return;
        if (ActorReachesDoor(x + 1, y, x, true, -1)) return;
    } else {
        if (playerActor->cellX == x && ((playerActor->posY + bodyRadius) >> 16 == y ||
                                        (playerActor->posY - bodyRadius) >> 16 == y))
            return;
        if (ActorReachesDoor(x, y - 1, y, false, +1)) return;
        if (ActorReachesDoor(x, y + 1, y, false, -1)) return;
    }

    if (AreaIsLive(FloorAreaAt(x, y)))
        Level_PlaySoundAtTile(soundDoorClosing, x, y);
    d.doorAction = DA_Closing;
    occupantGrid[x][y] = DoorCell(door);
}

void AdvanceDoors() {
    if (gameProgress.victoryRunning) return;  // the world stands still for the replay
    for (int door = 0; door < doorCount; ++door) {
        switch (doorList[door].doorAction) {
            case DA_Open: DoorOpen(door); break;
            case DA_Opening: DoorOpening(door); break;
            case DA_Closing: DoorClosing(door); break;
            case DA_Closed: break;
        }
    }
}
