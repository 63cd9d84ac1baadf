#include "level/door_state.h"

DoorRecords doorRecords;

void ResetDoorRecords() { doorRecords = DoorRecords{}; }

void RequestDoorOpen(int door) {
    if (door < 0 || door >= doorCount) return;
    DoorObj& d = doorList[door];
    if (d.doorAction == DA_Open)
        d.openTics = 0;  // someone is coming through: stay open longer
    else
        d.doorAction = DA_Opening;
}
