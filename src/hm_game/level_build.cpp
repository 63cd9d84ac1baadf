// Building a level from its map: walls, doors, the object plane's things,
// ambush tiles and the level's sound effects.
#include <cstring>

#include "actors/actors.h"
#include "doors/doors.h"
#include "hm_game/hm_game.h"
#include "player/player.h"
#include "sound/sound.h"
#include "text/text.h"
#include "zu_ca/ca_audio.h"
#include "zu_ca/ca_maps.h"

namespace {

uint16_t& FloorCode(int x, int y) { return mapPlanes[0][y * mapSide + x]; }

void ResetLevelCounts() {
    ResetPushBlock();
    GameProgress& g = gameProgress;
    g.secretsFound = g.treasureFound = g.enemiesKilled = 0;
    g.secretsOnLevel = g.treasureOnLevel = g.enemiesOnLevel = 0;
    g.levelTime = 0;
    ResetPlayerHurters();
}

// Walls (and, until the doors replace them, door codes) become solid tiles.
void FillGrids() {
    std::memset(tileGrid, 0, sizeof tileGrid);
    std::memset(occupantGrid, 0, sizeof occupantGrid);
    for (int y = 0; y < mapSide; ++y)
        for (int x = 0; x < mapSide; ++x) {
            const uint16_t code = FloorCode(x, y);
            if (code < firstAreaCode) {
                tileGrid[x][y] = static_cast<uint8_t>(code);
                occupantGrid[x][y] = code;
            }
        }
}

// Even codes are doors whose panel runs north-south, odd codes east-west;
// each pair of codes is one lock.
void PlaceDoors() {
    for (int y = 0; y < mapSide; ++y)
        for (int x = 0; x < mapSide; ++x) {
            const uint16_t code = FloorCode(x, y);
            if (code < firstDoorCode || code > lastDoorCode) continue;
            if (code % 2 == 0)
                PlaceDoor(x, y, true, (code - 90) / 2);
            else
                PlaceDoor(x, y, false, (code - 91) / 2);
        }
}

// An ambush tile is open floor that belongs to a neighbouring area.
void OpenAmbushTiles() {
    for (int y = 0; y < mapSide; ++y)
        for (int x = 0; x < mapSide; ++x) {
            uint16_t& code = FloorCode(x, y);
            if (code != ambushCode) continue;
            tileGrid[x][y] = 0;
            if (occupantGrid[x][y] == ambushCode) occupantGrid[x][y] = 0;
            code = Level_AmbushAreaCode(x, y);
        }
}

}  // namespace

void Level_Build() {
    if (!savedGameLoaded) ResetLevelCounts();
    US_SeedRandom(!playingDemo && !recordingDemo);
    const int mapOffset = 10 * gameProgress.episode;
    CA_LoadMapPlanes(gameProgress.levelIndex + mapOffset);
    currentMapNumber -= mapOffset;
    Level_BuildFromPlanes();
    CA_LoadEffectSet(effectDevice);
}

void Level_BuildFromPlanes() {
    FillGrids();
    ResetActorList();
    ResetDoors();
    ResetStatics();
    PlaceDoors();
    Level_SpawnObjects();
    OpenAmbushTiles();
}
