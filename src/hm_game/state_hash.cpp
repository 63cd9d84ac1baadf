// A fingerprint of the running game: FNV-1a over the fields that decide how
// play goes on, each taken by value and at a fixed width, so that the same
// game gives the same number in every build and on every run. Pointers are
// turned into indexes first; padding and the renderer's per-frame values are
// never looked at.
#include <cstdint>

#include "actors/actors.h"
#include "doors/doors.h"
#include "enemies/state_table.h"
#include "hm_game/hm_game.h"
#include "platform/random.h"
#include "player/player.h"

namespace {

class Fnv64 {
public:
    void Bytes(const uint8_t* data, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            value_ ^= data[i];
            value_ *= 0x100000001B3ull;
        }
    }
    // Every number goes in as its 8 little-endian bytes, whatever its type.
    void Number(int64_t n) {
        uint8_t bytes[8];
        const uint64_t u = static_cast<uint64_t>(n);
        for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(u >> (8 * i));
        Bytes(bytes, sizeof bytes);
    }
    uint64_t value() const { return value_; }

private:
    uint64_t value_ = 0xCBF29CE484222325ull;
};

int64_t ActorIndex(const ActorObj* actor) {
    if (!actor) return -1;
    if (actor < objlist || actor >= objlist + objlistSize) return -2;
    return actor - objlist;
}

// What a cell of occupantGrid holds, independent of where objlist lies in
// memory: small codes as they are, an actor as 0x10000 + its index.
int64_t OccupantCode(uintptr_t cell) {
    if (cell < 0x100) return static_cast<int64_t>(cell);
    const auto* actor = reinterpret_cast<const ActorObj*>(cell);
    return 0x10000 + ActorIndex(actor);
}

void HashProgress(Fnv64& h) {
    const GameProgress& g = gameProgress;
    for (int64_t v : {int64_t{g.difficulty}, int64_t{g.levelIndex}, int64_t{g.scoreAtLevelStart},
                      int64_t{g.score}, int64_t{g.extraLifeScore}, int64_t{g.lives},
                      int64_t{g.health}, int64_t{g.ammo}, int64_t{g.keys},
                      int64_t{g.strongestWeapon}, int64_t{g.weaponInHand},
                      int64_t{g.selectedWeapon}, int64_t{g.facePose}, int64_t{g.attackPhase},
                      int64_t{g.attackTimer}, int64_t{g.weaponPose}, int64_t{g.episode},
                      int64_t{g.secretsFound}, int64_t{g.treasureFound},
                      int64_t{g.enemiesKilled}, int64_t{g.secretsOnLevel},
                      int64_t{g.treasureOnLevel}, int64_t{g.enemiesOnLevel},
                      int64_t{g.levelTime}, int64_t{g.deathSourceX}, int64_t{g.deathSourceY},
                      int64_t{g.victoryRunning}})
        h.Number(v);
    h.Number(playOutcome);
    h.Number(randomIndex);
}

void HashActors(Fnv64& h) {
    h.Number(actorCount);
    for (const ActorObj* a = playerActor; a; a = a->nextActor) {
        h.Number(ActorIndex(a));
        for (int64_t v : {int64_t{a->alwaysActive}, int64_t{a->ticsLeft}, int64_t{a->kind},
                          int64_t{StateIndexOf(a->curState)}, int64_t{a->actorFlags},
                          int64_t{a->stepLeft}, int64_t{a->heading}, int64_t{a->posX},
                          int64_t{a->posY}, int64_t{a->cellX}, int64_t{a->cellY},
                          int64_t{a->areaId}, int64_t{a->facing}, int64_t{a->health},
                          int64_t{a->pace}, int64_t{a->scratch}, int64_t{a->reactTics},
                          int64_t{a->outOfSight}})
            h.Number(v);
    }
}

void HashStaticsAndDoors(Fnv64& h) {
    const int64_t statics = laststatobj ? laststatobj - staticList : 0;
    h.Number(statics);
    for (int64_t i = 0; i < statics && i < staticListSize; ++i) {
        const StaticObj& s = staticList[i];
        for (int64_t v : {int64_t{s.cellX}, int64_t{s.cellY}, int64_t{s.sprite},
                          int64_t{s.staticFlags}, int64_t{s.itemKind}})
            h.Number(v);
    }
    h.Number(doorCount);
    for (int i = 0; i < doorCount && i < doorListSize; ++i) {
        const DoorObj& d = doorList[i];
        for (int64_t v : {int64_t{d.doorX}, int64_t{d.doorY}, int64_t{d.vertical},
                          int64_t{d.lockKind}, int64_t{d.doorAction}, int64_t{d.openTics},
                          int64_t{doorOpenness[i]}})
            h.Number(v);
    }
    for (int64_t v : {int64_t{pushTics}, int64_t{pushOffset}, int64_t{pushX}, int64_t{pushY},
                      int64_t{pushDir}, int64_t{pushTile}})
        h.Number(v);
}

void HashGrids(Fnv64& h) {
    h.Bytes(&tileGrid[0][0], sizeof tileGrid);
    for (int x = 0; x < mapSide; ++x)
        for (int y = 0; y < mapSide; ++y) h.Number(OccupantCode(occupantGrid[x][y]));
    h.Bytes(&areaLinks[0][0], sizeof areaLinks);
    for (bool live : playerAreas) h.Number(live ? 1 : 0);
}

}  // namespace

uint64_t Game_StateHash() {
    Fnv64 h;
    HashProgress(h);
    HashActors(h);
    HashStaticsAndDoors(h);
    HashGrids(h);
    h.Number(thrustTotal);
    h.Number(turnRemainder);
    h.Number(ActorIndex(killerActor));
    h.Number(ActorIndex(recentHurter));
    return h.value();
}
