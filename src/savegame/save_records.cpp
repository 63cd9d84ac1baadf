#include "savegame/save_records.h"

namespace saverec {

void WriteProgress(Writer& w, const GameProgress& g) {
    w.I16(g.difficulty);
    w.I16(g.levelIndex);
    w.I32(g.scoreAtLevelStart);
    w.I32(g.score);
    w.I32(g.extraLifeScore);
    w.I16(g.lives);
    w.I16(g.health);
    w.I16(g.ammo);
    w.I16(g.keys);
    w.I32(g.strongestWeapon);
    w.I32(g.weaponInHand);
    w.I32(g.selectedWeapon);
    w.I16(g.facePose);
    w.I16(g.attackPhase);
    w.I16(g.attackTimer);
    w.I16(g.weaponPose);
    w.I16(g.episode);
    w.I16(g.secretsFound);
    w.I16(g.treasureFound);
    w.I16(g.enemiesKilled);
    w.I16(g.secretsOnLevel);
    w.I16(g.treasureOnLevel);
    w.I16(g.enemiesOnLevel);
    w.I32(g.levelTime);
    w.I32(g.deathSourceX);
    w.I32(g.deathSourceY);
    w.U8(g.victoryRunning);
}

GameProgress ReadProgress(Reader& r) {
    GameProgress g{};
    g.difficulty = r.I16();
    g.levelIndex = r.I16();
    g.scoreAtLevelStart = r.I32();
    g.score = r.I32();
    g.extraLifeScore = r.I32();
    g.lives = r.I16();
    g.health = r.I16();
    g.ammo = r.I16();
    g.keys = r.I16();
    g.strongestWeapon = r.I32();
    g.weaponInHand = r.I32();
    g.selectedWeapon = r.I32();
    g.facePose = r.I16();
    g.attackPhase = r.I16();
    g.attackTimer = r.I16();
    g.weaponPose = r.I16();
    g.episode = r.I16();
    g.secretsFound = r.I16();
    g.treasureFound = r.I16();
    g.enemiesKilled = r.I16();
    g.secretsOnLevel = r.I16();
    g.treasureOnLevel = r.I16();
    g.enemiesOnLevel = r.I16();
    g.levelTime = r.I32();
    g.deathSourceX = r.I32();
    g.deathSourceY = r.I32();
    g.victoryRunning = r.U8();
    return g;
}

void WriteActor(Writer& w, const ActorObj& a, int64_t storedState) {
    w.I32(a.alwaysActive);
    w.I16(a.ticsLeft);
    w.I32(a.kind);
    w.U64(static_cast<uint64_t>(storedState));
    w.U32(a.actorFlags);
    w.I32(a.stepLeft);
    w.I32(a.heading);
    w.I32(a.posX);
    w.I32(a.posY);
    w.U16(a.cellX);
    w.U16(a.cellY);
    w.U8(a.areaId);
    w.I16(a.screenX);
    w.U16(a.screenHeight);
    w.I32(a.viewDepth);
    w.I32(a.viewSide);
    w.I16(a.facing);
    w.I16(a.health);
    w.I32(a.pace);
    w.I16(a.scratch);
    w.I16(a.reactTics);
    w.I16(a.outOfSight);
    w.Zeros(16);  // the list links mean nothing in a file
}

ActorObj ReadActor(Reader& r, uint64_t* storedState) {
    ActorObj a{};
    a.alwaysActive = r.I32();
    a.ticsLeft = r.I16();
    a.kind = static_cast<ActorKind>(r.I32());
    *storedState = r.U64();
    a.actorFlags = r.U32();
    a.stepLeft = r.I32();
    a.heading = static_cast<Heading>(r.I32());
    a.posX = r.I32();
    a.posY = r.I32();
    a.cellX = r.U16();
    a.cellY = r.U16();
    a.areaId = r.U8();
    a.screenX = r.I16();
    a.screenHeight = r.U16();
    a.viewDepth = r.I32();
    a.viewSide = r.I32();
    a.facing = r.I16();
    a.health = r.I16();
    a.pace = r.I32();
    a.scratch = r.I16();
    a.reactTics = r.I16();
    a.outOfSight = r.I16();
    r.Take(16);
    return a;
}

void WriteStatic(Writer& w, const StaticObj& s, int16_t storedSprite, uint64_t seenOffset) {
    w.U8(s.cellX);
    w.U8(s.cellY);
    w.I16(storedSprite);
    w.U64(seenOffset);
    w.U32(s.staticFlags);
    w.U8(s.itemKind);
}

StaticObj ReadStatic(Reader& r, uint64_t* seenOffset) {
    StaticObj s{};
    s.cellX = r.U8();
    s.cellY = r.U8();
    s.sprite = r.I16();
    *seenOffset = r.U64();
    s.staticFlags = r.U32();
    s.itemKind = r.U8();
    return s;
}

void WriteDoor(Writer& w, const DoorObj& d) {
    w.U8(d.doorX);
    w.U8(d.doorY);
    w.U8(d.vertical);
    w.U8(d.lockKind);
    w.I32(d.doorAction);
    w.I16(d.openTics);
}

DoorObj ReadDoor(Reader& r) {
    DoorObj d{};
    d.doorX = r.U8();
    d.doorY = r.U8();
    d.vertical = r.U8();
    d.lockKind = r.U8();
    d.doorAction = static_cast<DoorAction>(r.I32());
    d.openTics = r.I16();
    return d;
}

}  // namespace saverec
