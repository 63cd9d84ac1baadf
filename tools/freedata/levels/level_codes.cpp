#include "freedata/levels/level_codes.h"

#include <span>

namespace lvl {

namespace {

struct TypeCodes {
    int type;
    uint16_t stand[3];   // by difficulty group
    uint16_t patrol[3];
};

constexpr TypeCodes kTypeCodes[] = {
    {kRifleman, {108, 144, 180}, {112, 148, 184}},
    {kLieutenant, {116, 152, 188}, {120, 156, 192}},
    {kTrooper, {126, 162, 198}, {130, 166, 202}},
    {kHound, {134, 170, 206}, {138, 174, 210}},
    {kAbomination, {216, 234, 252}, {220, 238, 256}},
};

const TypeCodes* CodesOf(int type) {
    for (const TypeCodes& t : kTypeCodes)
        if (t.type == type) return &t;
    return nullptr;
}

// Soldier types 0..3 and 8 are actor kinds 3..6 and 11.
int ActorOfType(int type) { return type + 3; }

// Runs of four soldier codes: first code, soldier type, patrol, minimum
// difficulty.
struct SoldierRun {
    uint16_t first;
    int type;
    bool patrol;
    int minDifficulty;
};

constexpr SoldierRun kSoldierRuns[] = {
    {108, 0, false, 0}, {112, 0, true, 0}, {116, 1, false, 0}, {120, 1, true, 0},
    {126, 2, false, 0}, {130, 2, true, 0}, {134, 3, false, 0}, {138, 3, true, 0},
    {144, 0, false, 2}, {148, 0, true, 2}, {152, 1, false, 2}, {156, 1, true, 2},
    {162, 2, false, 2}, {166, 2, true, 2}, {170, 3, false, 2}, {174, 3, true, 2},
    {180, 0, false, 3}, {184, 0, true, 3}, {188, 1, false, 3}, {192, 1, true, 3},
    {198, 2, false, 3}, {202, 2, true, 3}, {206, 3, false, 3}, {210, 3, true, 3},
    {216, 8, false, 0}, {220, 8, true, 0}, {234, 8, false, 2}, {238, 8, true, 2},
    {252, 8, false, 3}, {256, 8, true, 3},
};

ObjInfo Single(int actor, bool dropsKey, bool endsGame) {
    ObjInfo o;
    o.cls = ObjClass::Single;
    o.actorKind = actor;
    o.dropsKey1 = dropsKey;
    o.endsGame = endsGame;
    return o;
}

}  // namespace

int StaticKind(int row, bool secondGame) {
    std::span<const StaticInfo> table = StaticInfoTable(secondGame);
    if (row < 0 || static_cast<size_t>(row) >= table.size()) return -1;
    if (table[static_cast<size_t>(row)].sprite < 0) return -1;
    return table[static_cast<size_t>(row)].kind;
}

uint16_t StandCode(int type, int group, int dir) {
    const TypeCodes* t = CodesOf(type);
    return t ? static_cast<uint16_t>(t->stand[group] + dir) : 0;
}

uint16_t PatrolCode(int type, int group, int dir) {
    const TypeCodes* t = CodesOf(type);
    return t ? static_cast<uint16_t>(t->patrol[group] + dir) : 0;
}

ObjInfo DecodeObject(uint16_t c, bool secondGame) {
    ObjInfo o;
    if (c >= 19 && c <= 22) {
        o.cls = ObjClass::PlayerStart;
        o.value = c - 19;
        return o;
    }
    // Codes 23..72 place a static in both games, 73..74 only in the second;
    // a row past the table's end spawns nothing useful and counts as nothing.
    if ((c >= 23 && c <= 72) || ((c == 73 || c == 74) && secondGame)) {
        if (StaticKind(c - 23, secondGame) < 0) return o;
        o.cls = ObjClass::Static;
        o.value = c - 23;
        return o;
    }
    if (c >= 90 && c <= 97) {
        o.cls = ObjClass::Arrow;
        o.value = c - 90;
        return o;
    }
    if (c == kObjPushWall) {
        o.cls = ObjClass::PushWall;
        return o;
    }
    if (c == kObjExitSpot) {
        o.cls = ObjClass::ExitSpot;
        return o;
    }
    if (c == kObjCorpse) {
        o.cls = ObjClass::Corpse;
        return o;
    }
    for (const SoldierRun& r : kSoldierRuns) {
        if (c >= r.first && c < r.first + 4) {
            o.cls = ObjClass::Soldier;
            o.actorKind = ActorOfType(r.type);
            o.patrol = r.patrol;
            o.minDifficulty = r.minDifficulty;
            o.dir = c - r.first;
            return o;
        }
    }
    if (secondGame) {
        switch (c) {
            case kObjWraith: return Single(AK_Wraith, false, false);
            case kObjSovereign: return Single(AK_Sovereign, false, true);
            case kObjJailer: return Single(AK_Jailer, true, false);
            case kObjBrawler: return Single(AK_Brawler, true, false);
            case kObjGrenadier: return Single(AK_Grenadier, true, false);
            case kObjColonel: return Single(AK_Colonel, true, false);
            default: return o;
        }
    }
    switch (c) {
        case kObjImpostor: return Single(AK_Impostor, false, false);
        case kObjJuggernaut: return Single(AK_Juggernaut, false, true);
        case kObjQuartermaster: return Single(AK_Quartermaster, false, true);
        case kObjAlchemist: return Single(AK_Alchemist, false, true);
        case kObjWarden: return Single(AK_Warden, true, false);
        case kObjGatlingChief: return Single(AK_GatlingChief, true, false);
        case kObjBombardier: return Single(AK_Bombardier, false, true);
        default: break;
    }
    if (c >= kObjWispFirst && c < kObjWispFirst + 4) return Single(AK_Wisp, false, false);
    return o;
}

}  // namespace lvl
