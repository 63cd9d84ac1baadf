/*
 * Translates between object-plane codes and what they spawn, in both directions. Encoding searches
 * the engine's soldier runs for a type, difficulty group and patrol flag, then adds the direction.
 * Decoding tests the codes shared by both games first and then the single spawns of the chosen
 * game. Statics are checked against that game's own table, so one code can mean something in one
 * game and nothing in the other.
 */
#include "freedata/levels/level_codes.h"

#include <span>

namespace lvl {

namespace {

// The difficulty each group of the object plane starts at.
constexpr int16_t kGroupDifficulty[3] = {0, 2, 3};

// Finds the run whose type, patrol flag and starting difficulty all match; group 1, for instance,
// looks for a run with minDifficulty 2. The result is 0 when the group is out of range or no run
// fits. dir is added unchecked, so callers must keep it in 0..3 or the code lands outside the run.
uint16_t RunCode(int type, int group, bool patrol, int dir) {
    if (group < 0 || group > 2) return 0;
    for (const SoldierRun& r : soldierRuns)
        if (r.type == type && r.patrol == patrol && r.minDifficulty == kGroupDifficulty[group])
            return static_cast<uint16_t>(r.first + dir);
    return 0;
}

// Soldier types 0..3 and 8 are actor kinds 3..6 and 11.
int ActorOfType(int type) { return type + 3; }

// Leaves minDifficulty at 0 and patrol false, so a single spawn appears on every difficulty.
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
    // A negative sprite marks a row without a static, which is reported like a row past the table.
    if (table[static_cast<size_t>(row)].sprite < 0) return -1;
    return table[static_cast<size_t>(row)].kind;
}

uint16_t StandCode(int type, int group, int dir) { return RunCode(type, group, false, dir); }

uint16_t PatrolCode(int type, int group, int dir) { return RunCode(type, group, true, dir); }

ObjInfo DecodeObject(uint16_t c, bool secondGame) {
    ObjInfo o;
    if (c >= firstStartCode && c <= lastStartCode) {
        o.cls = ObjClass::PlayerStart;
        o.value = c - firstStartCode;
        return o;
    }
    // Static codes up to lastStaticCode place a static in both games, the
    // two after it only in the second; a row past the table's end spawns
    // nothing useful and counts as nothing.
    const uint16_t lastStatic = secondGame ? lastSecondGameStaticCode : lastStaticCode;
    if (c >= firstStaticCode && c <= lastStatic) {
        // o is still untouched here, so the caller sees ObjClass::Nothing.
        if (StaticKind(c - firstStaticCode, secondGame) < 0) return o;
        o.cls = ObjClass::Static;
        o.value = c - firstStaticCode;
        return o;
    }
    if (c >= firstArrowCode && c <= lastArrowCode) {
        o.cls = ObjClass::Arrow;
        o.value = c - firstArrowCode;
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
    if (const SoldierRun* r = SoldierRunOf(c)) {
        o.cls = ObjClass::Soldier;
        o.actorKind = ActorOfType(r->type);
        o.patrol = r->patrol;
        o.minDifficulty = r->minDifficulty;
        // Undoes the addition in RunCode: the third code of a run decodes to direction 2, west.
        o.dir = c - r->first;
        return o;
    }
    // Every path through this switch returns, so the first game's bosses and wisps below are never
    // matched for the second game.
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
    // Every code in the range gives the same actor kind; which one it was is not kept.
    if (c >= firstWispCode && c <= lastWispCode) return Single(AK_Wisp, false, false);
    return o;
}

}  // namespace lvl
