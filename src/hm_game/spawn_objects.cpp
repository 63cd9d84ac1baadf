// The object plane: every code's spawn, with the rules for each game and
// each difficulty.
#include "doors/doors.h"
#include "enemies/spawn.h"
#include "hm_game/hm_game.h"
#include "level/object_codes.h"
#include "player/player.h"
#include "variants/variants.h"

namespace {

void SpawnSoldier(const SoldierRun& run, uint16_t code, int x, int y) {
    // A run with minDifficulty 2 leaves its tiles empty on difficulties 0 and 1.
    if (gameProgress.difficulty < run.minDifficulty) return;
    const int d = code - run.first;
    if (run.patrol) {
        SpawnPatrolSoldier(run.type, x, y, d);
        return;
    }
    SpawnStandingSoldier(run.type, x, y, d);
}

// The single enemies, each in one of the two games only.
void SpawnSingle(uint16_t code, int x, int y, bool secondGame) {
    using Spawn = void (*)(int, int);
    struct Single {
        uint16_t code;
        bool secondGame;
        Spawn spawn;
    };
    static constexpr Single singles[] = {
        {wraithCode, true, SpawnWraith},
        {sovereignCode, true, SpawnSovereign},
        {jailerCode, true, SpawnJailer},
        {brawlerCode, true, SpawnBrawler},
        {grenadierCode, true, SpawnGrenadier},
        {impostorCode, false, SpawnImpostor},
        {colonelCode, true, SpawnColonel},
        {juggernautCode, false, SpawnJuggernaut},
        {quartermasterCode, false, SpawnQuartermaster},
        {alchemistCode, false, SpawnAlchemist},
        {wardenCode, false, SpawnWarden},
        {gatlingChiefCode, false, SpawnGatlingChief},
        {bombardierCode, false, SpawnBombardier},
    };
    for (const Single& single : singles)
        if (single.code == code) {
            // A code listed for the other game spawns nothing, and so does one missing from the
            // table.
            if (single.secondGame == secondGame) single.spawn(x, y);
            return;
        }
}

// The ranges are tested in order and the first match wins; SpawnSingle gets whatever is left over.
void SpawnObject(uint16_t code, int x, int y, bool secondGame) {
    if (code >= firstStartCode && code <= lastStartCode) {
        SpawnPlayerAt(x, y, code - firstStartCode);
    } else if (code >= firstStaticCode && code <= lastStaticCode) {
        PlaceStatic(x, y, code - firstStaticCode);
    } else if (code > lastStaticCode && code <= lastSecondGameStaticCode) {
        // Still counted from firstStaticCode, so these numbers carry on where the shared statics
        // end.
        if (secondGame) PlaceStatic(x, y, code - firstStaticCode);
    } else if (code == pushWallMarker) {
        // Level_Build keeps the level counts when a saved game is loaded, so counting the markers
        // again would inflate the total.
        if (!savedGameLoaded) ++gameProgress.secretsOnLevel;
    } else if (code == corpseCode) {
        SpawnCorpse(x, y);
    } else if (code >= firstWispCode && code <= lastWispCode) {
        // The first wisp code passes 9, the next one 10.
        if (!secondGame) SpawnWisp(9 + code - firstWispCode, x, y);
    } else if (const SoldierRun* run = SoldierRunOf(code)) {
        SpawnSoldier(*run, code, x, y);
    } else {
        SpawnSingle(code, x, y, secondGame);
    }
}

}  // namespace

// Needs the actor, door and static lists already reset and runs before OpenAmbushTiles, so ambush
// tiles still carry their code in the grids while things spawn. The fixed row-by-row walk gives
// the same spawn order on every build of a map.
void Level_SpawnObjects() {
    const bool secondGame = CurrentVariant().isSecondGame;
    const uint16_t* objects = mapPlanes[1];
    for (int y = 0; y < mapSide; ++y)
        for (int x = 0; x < mapSide; ++x) {
            // Planes are stored row by row, unlike the grids, which are indexed [x][y].
            const uint16_t code = objects[y * mapSide + x];
            if (code != 0) SpawnObject(code, x, y, secondGame);
        }
}
