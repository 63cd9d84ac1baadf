#include "savegame/save_records.h"

#include <type_traits>

namespace saverec {

namespace {

// Each record's fields are listed once, in file order, by a description
// that takes the direction as its first argument: handed a Writer it stores
// every field, handed a Reader it fills every field, handed a Sizer it only
// counts the bytes. `Stored` is the width and signedness a field has in the
// file, whatever type it has in memory.

struct Sizer {
    size_t bytes = 0;
};

template <typename Stored, typename T>
constexpr void Field(Sizer& s, const T&) {
    s.bytes += sizeof(Stored);
}
constexpr void Unused(Sizer& s, size_t n) { s.bytes += n; }

template <typename Stored, typename T>
void Field(Writer& w, const T& value) {
    const auto v = static_cast<Stored>(value);
    if constexpr (std::is_same_v<Stored, uint8_t>)
        w.U8(v);
    else if constexpr (std::is_same_v<Stored, uint16_t>)
        w.U16(v);
    else if constexpr (std::is_same_v<Stored, int16_t>)
        w.I16(v);
    else if constexpr (std::is_same_v<Stored, uint32_t>)
        w.U32(v);
    else if constexpr (std::is_same_v<Stored, int32_t>)
        w.I32(v);
    else {
        static_assert(std::is_same_v<Stored, uint64_t>, "no such stored width");
        w.U64(v);
    }
}
// Bytes that mean nothing in a file: written as zeros, passed over on reading.
void Unused(Writer& w, size_t n) { w.Zeros(n); }

template <typename Stored>
Stored Next(Reader& r) {
    if constexpr (std::is_same_v<Stored, uint8_t>)
        return r.U8();
    else if constexpr (std::is_same_v<Stored, uint16_t>)
        return r.U16();
    else if constexpr (std::is_same_v<Stored, int16_t>)
        return r.I16();
    else if constexpr (std::is_same_v<Stored, uint32_t>)
        return r.U32();
    else if constexpr (std::is_same_v<Stored, int32_t>)
        return r.I32();
    else {
        static_assert(std::is_same_v<Stored, uint64_t>, "no such stored width");
        return r.U64();
    }
}
template <typename Stored, typename T>
void Field(Reader& r, T& value) {
    value = static_cast<T>(Next<Stored>(r));
}
void Unused(Reader& r, size_t n) { r.Take(n); }

template <typename IO, typename Progress>
constexpr void ProgressFields(IO& io, Progress& g) {
    Field<int16_t>(io, g.difficulty);
    Field<int16_t>(io, g.levelIndex);
    Field<int32_t>(io, g.scoreAtLevelStart);
    Field<int32_t>(io, g.score);
    Field<int32_t>(io, g.extraLifeScore);
    Field<int16_t>(io, g.lives);
    Field<int16_t>(io, g.health);
    Field<int16_t>(io, g.ammo);
    Field<int16_t>(io, g.keys);
    Field<int32_t>(io, g.strongestWeapon);
    Field<int32_t>(io, g.weaponInHand);
    Field<int32_t>(io, g.selectedWeapon);
    Field<int16_t>(io, g.facePose);
    Field<int16_t>(io, g.attackPhase);
    Field<int16_t>(io, g.attackTimer);
    Field<int16_t>(io, g.weaponPose);
    Field<int16_t>(io, g.episode);
    Field<int16_t>(io, g.secretsFound);
    Field<int16_t>(io, g.treasureFound);
    Field<int16_t>(io, g.enemiesKilled);
    Field<int16_t>(io, g.secretsOnLevel);
    Field<int16_t>(io, g.treasureOnLevel);
    Field<int16_t>(io, g.enemiesOnLevel);
    Field<int32_t>(io, g.levelTime);
    Field<int32_t>(io, g.deathSourceX);
    Field<int32_t>(io, g.deathSourceY);
    Field<uint8_t>(io, g.victoryRunning);
}

// The state is stored as the number given beside the record; the two list
// links take their 16 bytes but mean nothing in a file.
template <typename IO, typename Actor, typename State>
constexpr void ActorFields(IO& io, Actor& a, State& storedState) {
    Field<int32_t>(io, a.alwaysActive);
    Field<int16_t>(io, a.ticsLeft);
    Field<int32_t>(io, a.kind);
    Field<uint64_t>(io, storedState);
    Field<uint32_t>(io, a.actorFlags);
    Field<int32_t>(io, a.stepLeft);
    Field<int32_t>(io, a.heading);
    Field<int32_t>(io, a.posX);
    Field<int32_t>(io, a.posY);
    Field<uint16_t>(io, a.cellX);
    Field<uint16_t>(io, a.cellY);
    Field<uint8_t>(io, a.areaId);
    Field<int16_t>(io, a.screenX);
    Field<uint16_t>(io, a.screenHeight);
    Field<int32_t>(io, a.viewDepth);
    Field<int32_t>(io, a.viewSide);
    Field<int16_t>(io, a.facing);
    Field<int16_t>(io, a.health);
    Field<int32_t>(io, a.pace);
    Field<int16_t>(io, a.scratch);
    Field<int16_t>(io, a.reactTics);
    Field<int16_t>(io, a.outOfSight);
    Unused(io, 16);
}

// The sprite and the seenTiles reference are stored as the numbers given
// beside the record.
template <typename IO, typename Static, typename Sprite, typename Seen>
constexpr void StaticFields(IO& io, Static& s, Sprite& sprite, Seen& seenOffset) {
    Field<uint8_t>(io, s.cellX);
    Field<uint8_t>(io, s.cellY);
    Field<int16_t>(io, sprite);
    Field<uint64_t>(io, seenOffset);
    Field<uint32_t>(io, s.staticFlags);
    Field<uint8_t>(io, s.itemKind);
}

template <typename IO, typename Door>
constexpr void DoorFields(IO& io, Door& d) {
    Field<uint8_t>(io, d.doorX);
    Field<uint8_t>(io, d.doorY);
    Field<uint8_t>(io, d.vertical);
    Field<uint8_t>(io, d.lockKind);
    Field<int32_t>(io, d.doorAction);
    Field<int16_t>(io, d.openTics);
}

// The descriptions add up to the record sizes the file layout gives.
constexpr size_t ProgressSize() {
    Sizer s;
    const GameProgress g{};
    ProgressFields(s, g);
    return s.bytes;
}
constexpr size_t ActorSize() {
    Sizer s;
    const ActorObj a{};
    const uint64_t state = 0;
    ActorFields(s, a, state);
    return s.bytes;
}
constexpr size_t StaticSize() {
    Sizer s;
    const StaticObj st{};
    const int16_t sprite = 0;
    const uint64_t seen = 0;
    StaticFields(s, st, sprite, seen);
    return s.bytes;
}
constexpr size_t DoorSize() {
    Sizer s;
    const DoorObj d{};
    DoorFields(s, d);
    return s.bytes;
}
static_assert(ProgressSize() == progressBytes);
static_assert(ActorSize() == actorBytes);
static_assert(StaticSize() == staticBytes);
static_assert(DoorSize() == doorBytes);

}  // namespace

void WriteProgress(Writer& w, const GameProgress& g) { ProgressFields(w, g); }

GameProgress ReadProgress(Reader& r) {
    GameProgress g{};
    ProgressFields(r, g);
    return g;
}

void WriteActor(Writer& w, const ActorObj& a, int64_t storedState) { ActorFields(w, a, storedState); }

ActorObj ReadActor(Reader& r, uint64_t* storedState) {
    ActorObj a{};
    ActorFields(r, a, *storedState);
    return a;
}

void WriteStatic(Writer& w, const StaticObj& s, int16_t storedSprite, uint64_t seenOffset) {
    StaticFields(w, s, storedSprite, seenOffset);
}

StaticObj ReadStatic(Reader& r, uint64_t* seenOffset) {
    StaticObj s{};
    StaticFields(r, s, s.sprite, *seenOffset);
    return s;
}

void WriteDoor(Writer& w, const DoorObj& d) { DoorFields(w, d); }

DoorObj ReadDoor(Reader& r) {
    DoorObj d{};
    DoorFields(r, d);
    return d;
}

}  // namespace saverec
