// The door records of the level: what the doors module moves and the
// actors and the renderer read.
#pragma once

#include <cstdint>

enum DoorAction : int32_t {
    DA_Open = 0,
    DA_Closed = 1,
    DA_Opening = 2,
    DA_Closing = 3,
};

// One door. The saved game stores it as a 10-byte record in this field
// order, written field by field.
struct DoorObj {
    uint8_t doorX;
    uint8_t doorY;
    uint8_t vertical;  // nonzero: the panel runs north-south, the passage east-west
    uint8_t lockKind;  // 0 none; 1..4 needs key bit 0..3; 5 lift door, no key
    DoorAction doorAction;
    int16_t openTics;  // tics spent fully open
};
inline constexpr int doorRecordBytes = 10;
inline constexpr int doorListSize = 64;

// The doors of the level, as the level set-up found them and play moved
// them; saved games keep all of it.
struct DoorRecords {
    DoorObj doorList[doorListSize] = {};
    int16_t doorCount = 0;
    // 0 closed .. 0xFFFF fully open, per door.
    uint16_t doorOpenness[doorListSize] = {};
};
extern DoorRecords doorRecords;
// No doors: every record and openness cleared.
void ResetDoorRecords();

inline constexpr auto& doorList = doorRecords.doorList;
inline constexpr auto& doorCount = doorRecords.doorCount;
inline constexpr auto& doorOpenness = doorRecords.doorOpenness;

// Asks a door to open (an actor or the player walking into it); a door
// already open stays open longer. Ignores a number that is not a door.
void RequestDoorOpen(int door);
