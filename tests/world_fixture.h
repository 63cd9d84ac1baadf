// A small hand-made level for the game-world tests: a grid drawn as text,
// the player placed on it, and the actors, doors and statics reset.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "actors/actors.h"
#include "doors/doors.h"
#include "enemies/state_table.h"
#include "level/level_state.h"
#include "text/text.h"
#include "view3d/view3d.h"
#include "zu_ca/ca_maps.h"

namespace world {

inline constexpr uint8_t wallCode = 1;

// A walled 9 x 7 room to stand things in.
inline const std::vector<std::string> openRoom = {
    "###########",  //
    "#.........#",  //
    "#.........#",  //
    "#.........#",  //
    "#.........#",  //
    "#.........#",  //
    "#.........#",  //
    "#.........#",  //
    "###########",
};

// Every sound the doors and the push wall requested since the last clear.
struct HeardSound {
    int sound;
    bool positioned;
    bool operator==(const HeardSound&) const = default;
};
inline std::vector<HeardSound> heardSounds;
inline void ListenToSound(int sound, bool positioned) { heardSounds.push_back({sound, positioned}); }

inline Fixed16 Centre(int tile) { return (tile << 16) + 0x8000; }

// Sets the plane-0 code of a tile.
inline void SetFloorCode(int x, int y, uint16_t code) { mapPlanes[0][y * mapSide + x] = code; }

// The level is drawn row by row (y) from the top-left corner, one character
// per tile (x); everything outside the drawing is wall.
//   '#' wall            '.' floor of area 0      'a'..'z' floor of area 0..25
//   '|' vertical door   '-' horizontal door      (doors placed in reading order)
inline void BuildGrid(const std::vector<std::string>& rows) {
    for (int x = 0; x < mapSide; ++x)
        for (int y = 0; y < mapSide; ++y) {
            tileGrid[x][y] = wallCode;
            occupantGrid[x][y] = wallCode;
            SetFloorCode(x, y, wallCode);
            mapPlanes[1][y * mapSide + x] = 0;
        }
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
            char c = rows[y][x];
            if (c == '#') continue;
            tileGrid[x][y] = 0;
            occupantGrid[x][y] = 0;
            uint16_t area = c >= 'a' && c <= 'z' ? static_cast<uint16_t>(c - 'a') : 0;
            SetFloorCode(x, y, static_cast<uint16_t>(107 + area));
        }
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
            char c = rows[y][x];
            if (c == '|' || c == '-') PlaceDoor(x, y, c == '|', 0);
        }
}

// Puts the player at the centre of a tile and joins the areas around him.
inline void PutPlayer(int x, int y) {
    ActorObj* p = playerActor;
    p->kind = AK_Player;
    p->actorFlags = AF_NeverOccupy;
    p->alwaysActive = 1;
    p->curState = &stateTable[ST_PlayerIdle];
    p->cellX = static_cast<uint16_t>(x);
    p->cellY = static_cast<uint16_t>(y);
    p->posX = Centre(x);
    p->posY = Centre(y);
    p->areaId = FloorAreaAt(x, y);
    playerFineX = p->posX >> 8;
    playerFineY = p->posY >> 8;
    RefreshPlayerAreas();
}

// Moves the player to an exact position (his cell follows).
inline void MovePlayerTo(Fixed16 x, Fixed16 y) {
    ActorObj* p = playerActor;
    p->posX = x;
    p->posY = y;
    p->cellX = static_cast<uint16_t>(x >> 16);
    p->cellY = static_cast<uint16_t>(y >> 16);
    p->areaId = FloorAreaAt(p->cellX, p->cellY);
    playerFineX = x >> 8;
    playerFineY = y >> 8;
}

// A new actor of a kind standing at the centre of a tile, in a state
// without duration or routines.
inline ActorObj* PutActor(int x, int y, ActorKind kind, uint32_t flags = AF_Shootable) {
    SpawnActorAt(x, y, &stateTable[ST_ViewHold]);
    ActorObj* a = lastSpawned;
    a->kind = kind;
    a->actorFlags = flags;
    a->health = 25;
    return a;
}

// The index at which US_NextRandom will next return a byte below 128 (or,
// with high set, above 128).
inline int RandomIndexBefore(bool high) {
    for (int i = 0; i < 256; ++i) {
        uint8_t v = randomTable[(i + 1) & 255];
        if (high ? v > 128 : v < 128) return i;
    }
    return 0;
}

// Resets the whole world around a drawn grid: map planes, grids, lists,
// progress and the frame's settings. The state table is restored afterwards,
// so a test may write its own states into it.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto& plane : mapPlanes)
            if (!plane) plane = static_cast<uint16_t*>(std::calloc(mapPlaneWords, sizeof(uint16_t)));
        std::memset(seenTiles, 0, sizeof seenTiles);
        gameProgress = GameProgress{};
        frameTics = 1;
        playerMadeNoise = 0;
        recordingDemo = playingDemo = false;
        savedGameLoaded = false;
        randomIndex = 0;
        ResetActorList();
        ResetDoors();
        ResetStatics();
        ResetPushBlock();
        heardSounds.clear();
        worldSoundTap = ListenToSound;
    }
    void TearDown() override {
        worldSoundTap = nullptr;
        RestoreStateTable();
        recordingDemo = playingDemo = false;
        savedGameLoaded = false;
    }

    // A fatal error frees the map planes with the archives; give them back.
    static void RestorePlanes() {
        for (auto& plane : mapPlanes)
            if (!plane) plane = static_cast<uint16_t*>(std::calloc(mapPlaneWords, sizeof(uint16_t)));
    }
};

}  // namespace world
