// The object plane: every code's spawn, with the rules for each game and
// each difficulty.
#include <array>

#include "doors/doors.h"
#include "enemies/spawn.h"
#include "hm_game/hm_game.h"
#include "player/player.h"
#include "variants/variants.h"

namespace {

enum class Soldier : uint8_t { stand, patrol };

// Four consecutive codes that place one enemy type in the four directions.
struct SoldierRun {
    uint16_t first;
    Soldier how;
    uint8_t type;
    int16_t minDifficulty;
};

constexpr std::array<SoldierRun, 28> soldierRuns = {{
    {108, Soldier::stand, 0, 0},  {112, Soldier::patrol, 0, 0},
    {116, Soldier::stand, 1, 0},  {120, Soldier::patrol, 1, 0},
    {126, Soldier::stand, 2, 0},  {130, Soldier::patrol, 2, 0},
    {134, Soldier::stand, 3, 0},  {138, Soldier::patrol, 3, 0},
    {144, Soldier::stand, 0, 2},  {148, Soldier::patrol, 0, 2},
    {152, Soldier::stand, 1, 2},  {156, Soldier::patrol, 1, 2},
    {162, Soldier::stand, 2, 2},  {166, Soldier::patrol, 2, 2},
    {170, Soldier::stand, 3, 2},  {174, Soldier::patrol, 3, 2},
    {180, Soldier::stand, 0, 3},  {184, Soldier::patrol, 0, 3},
    {188, Soldier::stand, 1, 3},  {192, Soldier::patrol, 1, 3},
    {198, Soldier::stand, 2, 3},  {202, Soldier::patrol, 2, 3},
    {206, Soldier::stand, 3, 3},  {210, Soldier::patrol, 3, 3},
    {216, Soldier::stand, 8, 0},  {220, Soldier::patrol, 8, 0},
    {234, Soldier::stand, 8, 2},  {238, Soldier::patrol, 8, 2},
}};
constexpr std::array<SoldierRun, 2> hardSoldierRuns = {{
    {252, Soldier::stand, 8, 3},
    {256, Soldier::patrol, 8, 3},
}};

// The run that holds code, or nullptr.
const SoldierRun* SoldierRunOf(uint16_t code) {
    for (const SoldierRun& run : soldierRuns)
        if (code >= run.first && code < run.first + 4) return &run;
    for (const SoldierRun& run : hardSoldierRuns)
        if (code >= run.first && code < run.first + 4) return &run;
    return nullptr;
}

void SpawnSoldier(const SoldierRun& run, uint16_t code, int x, int y) {
    if (gameProgress.difficulty < run.minDifficulty) return;
    const int d = code - run.first;
    if (run.how == Soldier::patrol) {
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
        {106, true, SpawnWraith},         {107, true, SpawnSovereign},
        {125, true, SpawnJailer},         {142, true, SpawnBrawler},
        {143, true, SpawnGrenadier},      {160, false, SpawnImpostor},
        {161, true, SpawnColonel},        {178, false, SpawnJuggernaut},
        {179, false, SpawnQuartermaster}, {196, false, SpawnAlchemist},
        {197, false, SpawnWarden},        {214, false, SpawnGatlingChief},
        {215, false, SpawnBombardier},
    };
    for (const Single& single : singles)
        if (single.code == code) {
            if (single.secondGame == secondGame) single.spawn(x, y);
            return;
        }
}

void SpawnObject(uint16_t code, int x, int y, bool secondGame) {
    if (code >= 19 && code <= 22) {
        SpawnPlayerAt(x, y, code - 19);
    } else if (code >= 23 && code <= 72) {
        PlaceStatic(x, y, code - 23);
    } else if (code == 73 || code == 74) {
        if (secondGame) PlaceStatic(x, y, code - 23);
    } else if (code == pushWallMarker) {
        if (!savedGameLoaded) ++gameProgress.secretsOnLevel;
    } else if (code == 124) {
        SpawnCorpse(x, y);
    } else if (code >= 224 && code <= 227) {
        if (!secondGame) SpawnWisp(9 + code - 224, x, y);
    } else if (const SoldierRun* run = SoldierRunOf(code)) {
        SpawnSoldier(*run, code, x, y);
    } else {
        SpawnSingle(code, x, y, secondGame);
    }
}

}  // namespace

void Level_SpawnObjects() {
    const bool secondGame = CurrentVariant().isSecondGame;
    const uint16_t* objects = mapPlanes[1];
    for (int y = 0; y < mapSide; ++y)
        for (int x = 0; x < mapSide; ++x) {
            const uint16_t code = objects[y * mapSide + x];
            if (code != 0) SpawnObject(code, x, y, secondGame);
        }
}
