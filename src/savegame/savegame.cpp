// Writing and reading saved games. A save is written block by block into a
// buffer; a load parses and checks the whole buffer into a scratch copy
// first and only then rebuilds the level and puts the saved world in place,
// so a file that turns out to be unusable leaves the running game as it
// was.
#include "savegame/savegame.h"

#include <array>
#include <bitset>
#include <cstdio>
#include <cstring>
#include <memory>

#include "actors/actors.h"
#include "actors/routines.h"
#include "doors/doors.h"
#include "enemies/kind_states.h"
#include "enemies/state_table.h"
#include "hm_game/hm_game.h"
#include "player/player.h"
#include "savegame/save_records.h"
#include "variants/variants.h"
#include "view3d/view3d.h"
#include "zu_ca/ca_maps.h"
#include "zu_vh/zu_vh.h"
#include "zu_vl/zu_vl.h"

using namespace saverec;

const char saveCorruptedMessage[] =
    "Your Save Game file is,\nshall we say, \"corrupted\".\nBut I'll let you go on and\nplay "
    "anyway....";
const char saveUnsupportedMessage[] = "Unsupported savegame\nformat detected!";
const char saveUnreadableMessage[] = "Unable to load the game!\nIts file cannot be read.";

SaveNoticeFn saveNotice = nullptr;

void Save_ShowNotice(const char* text) {
    if (saveNotice)
        saveNotice(text);
    else
        std::printf("%s\n", text);
}

uint32_t Save_Checksum(const uint8_t* data, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < size; ++i) sum += static_cast<uint32_t>(data[i] ^ data[i + 1]);
    return sum;
}

size_t Save_TallyBytes(bool secondGame) { return (secondGame ? 20u : 8u) * tallyBytes; }

namespace {

constexpr uint16_t actorReferenceBit = 0x8000;
constexpr int32_t tileSize = 0x10000;

// The disk icon that alternates between its two pictures as blocks pass.
struct ProgressIcon {
    int x;
    int y;
    bool second = false;
    void Step() {
        if (x == 0 && y == 0) return;
        VH_DrawPicture(x, y, second ? saveIconSecond : saveIconFirst);
        VL_ShowFrame();
        second = !second;
    }
};

int TallyCount(bool secondGame) { return secondGame ? 20 : 8; }

// The number a state is stored as: its table index through stateToSaved,
// -1 when it has none.
int64_t StoredStateOf(const ActorState* state) {
    const int index = StateIndexOf(state);
    if (index < 0) return -1;
    return LayoutLookup(CurrentVariant().stateToSaved, index);
}

// ---- writing ----

// Sums the block written since start into the checksum.
void SumSince(const Writer& w, size_t start, uint32_t& sum) {
    sum += Save_Checksum(w.out.data() + start, w.Size() - start);
}

}  // namespace

bool Save_WriteGame(std::vector<uint8_t>& out, int iconX, int iconY) {
    out.reserve(out.size() + 20000);
    Writer w{out};
    ProgressIcon icon{iconX, iconY};
    uint32_t sum = 0;
    const bool secondGame = CurrentVariant().isSecondGame;

    size_t start = w.Size();
    WriteProgress(w, gameProgress);
    SumSince(w, start, sum);
    icon.Step();

    start = w.Size();
    for (int i = 0; i < TallyCount(secondGame); ++i) {
        const LevelTally& t = levelTallies[i];
        w.I32(t.killRatio);
        w.I32(t.secretRatio);
        w.I32(t.treasureRatio);
        w.I32(t.seconds);
    }
    SumSince(w, start, sum);
    icon.Step();

    // Actors are referred to by their position in the list, which is the
    // record each of them gets when the list is built again on loading.
    int listPosition[objlistSize];
    for (int& p : listPosition) p = -1;
    {
        int position = 0;
        for (const ActorObj* a = playerActor; a && position < objlistSize; a = a->nextActor)
            listPosition[a - objlist] = position++;
    }

    start = w.Size();
    for (int x = 0; x < mapSide; ++x)
        for (int y = 0; y < mapSide; ++y) w.U8(tileGrid[x][y]);
    SumSince(w, start, sum);

    for (int x = 0; x < mapSide; ++x)
        for (int y = 0; y < mapSide; ++y) {
            const uintptr_t cell = occupantGrid[x][y];
            uint16_t stored = 0;
            if (const ActorObj* a = ActorInCell(cell)) {
                const ptrdiff_t index = a - objlist;
                if (index >= 0 && index < objlistSize && listPosition[index] >= 0)
                    stored = static_cast<uint16_t>(actorReferenceBit + listPosition[index]);
            } else {
                stored = static_cast<uint16_t>(cell);
            }
            start = w.Size();
            w.U16(stored);
            SumSince(w, start, sum);
        }
    icon.Step();

    for (const auto& row : areaLinks)
        for (uint8_t links : row) w.U8(links);
    for (bool live : playerAreas) w.U8(live ? 1 : 0);
    icon.Step();

    int written = 0;
    for (const ActorObj* a = playerActor; a && written < objlistSize; a = a->nextActor, ++written)
        WriteActor(w, *a, StoredStateOf(a->curState));
    w.I32(-1);
    w.Zeros(actorBytes - 4);
    icon.Step();

    start = w.Size();
    w.U16(static_cast<uint16_t>(laststatobj - staticList));
    SumSince(w, start, sum);
    const GameVariant& variant = CurrentVariant();
    for (const StaticObj& s : staticList) {
        const int16_t sprite =
            s.sprite < 0 ? s.sprite : static_cast<int16_t>(LayoutLookup(variant.spriteMap, s.sprite));
        uint64_t seen = 0;
        if (s.seenCell >= &seenTiles[0][0] && s.seenCell < &seenTiles[0][0] + gridCells)
            seen = static_cast<uint64_t>(s.seenCell - &seenTiles[0][0]);
        start = w.Size();
        WriteStatic(w, s, sprite, seen);
        SumSince(w, start, sum);
    }
    icon.Step();

    start = w.Size();
    for (uint16_t openness : doorOpenness) w.U16(openness);
    SumSince(w, start, sum);
    start = w.Size();
    for (const DoorObj& d : doorList) WriteDoor(w, d);
    SumSince(w, start, sum);
    icon.Step();

    const auto sumU16 = [&](uint16_t v) {
        const size_t at = w.Size();
        w.U16(v);
        SumSince(w, at, sum);
    };
    sumU16(pushTics);
    w.U8(pushTile);
    sumU16(pushX);
    sumU16(pushY);
    w.U8(pushDir);
    sumU16(pushOffset);

    w.U32(sum);
    w.I32(musicPositionToSave);
    return true;
}

// ---- reading ----

namespace {

// Everything a file holds, parsed and checked, before any of it is used.
struct SavedGame {
    GameProgress progress;
    LevelTally tallies[levelTallyCount];
    uint8_t tiles[mapSide][mapSide];
    uint16_t occupants[mapSide][mapSide];
    uint8_t links[areaCount][areaCount];
    bool areas[areaCount];
    ActorObj actors[objlistSize];  // [0] the player; states converted, links null
    int actorCount;
    uint16_t staticCount;
    StaticObj statics[staticListSize];  // seenCell null
    uint16_t seenOffsets[staticListSize];
    uint16_t openness[doorListSize];
    DoorObj doors[doorListSize];
    uint16_t pushTics;
    uint8_t pushTile;
    uint16_t pushX;
    uint16_t pushY;
    uint8_t pushDir;
    uint16_t pushOffset;
    uint32_t computedSum;
    uint32_t storedSum;
    int32_t musicPosition;
};

// The state a stored number stands for; false when the number is outside
// the edition's table.
bool StateFromStored(uint64_t stored, const ActorState** state) {
    const GameVariant& variant = CurrentVariant();
    if (stored >= static_cast<uint64_t>(variant.savedStateCount)) return false;
    const int index = LayoutLookup(variant.savedToState, static_cast<int>(stored));
    if (index >= stateCount) return false;
    *state = index < 0 ? nullptr : &stateTable[static_cast<size_t>(index)];
    return true;
}

bool InGrid(int v) { return v >= 0 && v < mapSide; }
bool PositionInGrid(Fixed16 v) { return v >= 0 && v < (mapSide << 16); }

// The values the world code indexes tables and grids with.
bool ActorIsSound(const ActorObj& a) {
    if (a.kind < 0 || a.kind >= actorKindCount) return false;
    if (a.heading < 0 || a.heading >= headingCount) return false;
    if (!InGrid(a.cellX) || !InGrid(a.cellY)) return false;
    if (!PositionInGrid(a.posX) || !PositionInGrid(a.posY)) return false;
    if (a.facing < 0 || a.facing >= 360) return false;
    // Nothing moves more than a tile in one tic or has more than a tile
    // left to go; a negative distance names the door the actor waits for.
    if (a.pace < 0 || a.pace > tileSize) return false;
    if (a.stepLeft > tileSize) return false;
    if (a.stepLeft < 0 && -(static_cast<int64_t>(a.stepLeft) + 1) >= doorListSize) return false;
    return true;
}

// A tile byte: open, a wall (or one beside a door), the moving wall, or a
// door of the list.
bool TileIsSound(uint8_t t) { return t < 0x80 || (t & 0x7F) < doorListSize; }

// An occupant: empty, a wall or blocking static, a door of the list, or an
// actor of the file.
bool OccupantIsSound(uint16_t v, int actors) {
    if (v & actorReferenceBit) return (v & 0x7FFF) < actors;
    if (v < 0x80) return true;
    return v < 0x80 + doorListSize;
}

bool ProgressIsSound(const GameProgress& g) {
    if (g.difficulty < 0 || g.difficulty > 3) return false;
    if (g.episode < 0 || g.levelIndex < 0) return false;
    if (g.levelIndex + 10 * g.episode >= mapCountMax) return false;
    if (g.strongestWeapon < 0 || g.strongestWeapon >= weaponCount) return false;
    if (g.selectedWeapon < 0 || g.selectedWeapon >= weaponCount) return false;
    if (g.weaponInHand < -1 || g.weaponInHand >= weaponCount) return false;
    if (g.weaponPose < 0 || g.weaponPose > attackSteps) return false;
    return true;
}

// The states an actor of each kind can be in during a game of the given
// set, worked out once from the kinds' entry states.
using KindStates = std::array<std::bitset<stateCount>, actorKindCount>;
const KindStates& StatesOfKinds(GameSet games) {
    static std::array<std::unique_ptr<KindStates>, 4> cache;
    std::unique_ptr<KindStates>& states = cache[games & 3];
    if (!states) {
        states = std::make_unique<KindStates>();
        for (int kind = 0; kind < actorKindCount; ++kind)
            for (int16_t state : StatesOfKind(static_cast<ActorKind>(kind), games))
                if (state >= 0 && state < stateCount) (*states)[kind].set(static_cast<size_t>(state));
    }
    return *states;
}

// What the actor routines take for granted and end the program over: each
// kind runs only the states it can reach in this game, the player is the
// only player, a state's time left is never negative (and the player's
// states have none, so any count would run him into removal), and an
// actor that is still looking out for the player has not noticed him
// already.
bool StatesAreConsistent(const ActorObj& a, bool isPlayer) {
    if (a.ticsLeft < 0) return false;
    if (isPlayer && !a.curState) return true;
    if (isPlayer != (a.kind == AK_Player)) return false;
    if (isPlayer && a.ticsLeft != 0) return false;
    const int index = StateIndexOf(a.curState);
    if (index < 0 || !StatesOfKinds(GameOf(CurrentVariant()))[a.kind].test(static_cast<size_t>(index)))
        return false;
    const ActorRoutine watching = a.curState->perFrame;
    if ((a.actorFlags & AF_Attacking) && (watching == WatchForPlayer || watching == T_Path))
        return false;
    return true;
}

// The moving wall: nothing moving, or a wall block on its way from (pushX,
// pushY) into the next tile in pushDir, both marked as the moving block,
// with less than the two tiles' time behind it.
constexpr uint8_t movingBlockTile = 64;
constexpr uint16_t pushTicsPerTile = 128;

bool PushWallIsSound(const SavedGame& s) {
    if (!InGrid(s.pushX) || !InGrid(s.pushY) || s.pushDir > 3 || s.pushOffset > 63 ||
        s.pushTile >= 0x80)
        return false;
    if (s.pushTics == 0) return true;
    if (s.pushTics >= 2 * pushTicsPerTile) return false;
    if (s.pushTile == 0 || s.pushTile == movingBlockTile) return false;
    const int nextX = s.pushX + pushStepX[s.pushDir], nextY = s.pushY + pushStepY[s.pushDir];
    if (!InGrid(nextX) || !InGrid(nextY)) return false;
    return s.tiles[s.pushX][s.pushY] == movingBlockTile && s.tiles[nextX][nextY] == movingBlockTile;
}

// Parses the whole file; false when it is unusable.
bool Parse(Reader& r, SavedGame& s, ProgressIcon& icon) {
    uint32_t sum = 0;
    const auto block = [&](size_t n) -> const uint8_t* {
        const uint8_t* p = r.Take(n);
        if (p) sum += Save_Checksum(p, n);
        return p;
    };

    const uint8_t* p = block(progressBytes);
    if (!p) return false;
    {
        Reader pr{p, progressBytes};
        s.progress = ReadProgress(pr);
    }
    if (!ProgressIsSound(s.progress)) return false;

    const bool secondGame = CurrentVariant().isSecondGame;
    const int tallies = TallyCount(secondGame);
    p = block(Save_TallyBytes(secondGame));
    if (!p) return false;
    {
        Reader tr{p, Save_TallyBytes(secondGame)};
        for (int i = 0; i < tallies; ++i)
            s.tallies[i] = {tr.I32(), tr.I32(), tr.I32(), tr.I32()};
    }
    icon.Step();

    p = block(gridCells);
    if (!p) return false;
    for (int x = 0; x < mapSide; ++x)
        for (int y = 0; y < mapSide; ++y) s.tiles[x][y] = p[x * mapSide + y];
    for (int x = 0; x < mapSide; ++x)
        for (int y = 0; y < mapSide; ++y) {
            const uint8_t* v = block(2);
            if (!v) return false;
            s.occupants[x][y] = static_cast<uint16_t>(v[0] | (v[1] << 8));
        }
    icon.Step();

    p = r.Take(areaCount * areaCount);
    if (!p) return false;
    std::memcpy(s.links, p, sizeof s.links);
    p = r.Take(areaCount);
    if (!p) return false;
    for (int i = 0; i < areaCount; ++i) s.areas[i] = p[i] != 0;
    icon.Step();

    uint64_t stored = 0;
    s.actors[0] = ReadActor(r, &stored);
    if (r.shortRead || !StateFromStored(stored, &s.actors[0].curState)) return false;
    if (!ActorIsSound(s.actors[0]) || !StatesAreConsistent(s.actors[0], true)) return false;
    s.actorCount = 1;
    if (s.actors[0].curState) {
        for (;;) {
            const uint8_t* record = r.Take(actorBytes);
            if (!record) return false;
            Reader ar{record, actorBytes};
            if (ar.I32() == -1) break;
            if (s.actorCount >= objlistSize) return false;
            ar.at = 0;
            ActorObj& a = s.actors[s.actorCount];
            a = ReadActor(ar, &stored);
            if (!StateFromStored(stored, &a.curState) || !a.curState) return false;
            if (!ActorIsSound(a) || !StatesAreConsistent(a, false)) return false;
            ++s.actorCount;
        }
    }
    icon.Step();

    p = block(2);
    if (!p) return false;
    s.staticCount = static_cast<uint16_t>(p[0] | (p[1] << 8));
    if (s.staticCount > staticListSize) return false;
    const GameVariant& variant = CurrentVariant();
    for (int i = 0; i < staticListSize; ++i) {
        const uint8_t* record = block(staticBytes);
        if (!record) return false;
        Reader sr{record, staticBytes};
        uint64_t seen = 0;
        StaticObj st = ReadStatic(sr, &seen);
        if (st.sprite < 0) {
            st.sprite = -1;
        } else {
            if (st.sprite >= variant.savedSpriteCount) return false;
            const int logical = LayoutLookup(variant.savedToSprite, st.sprite);
            if (logical < 0) return false;
            st.sprite = static_cast<int16_t>(logical);
        }
        if (!InGrid(st.cellX) || !InGrid(st.cellY)) return false;
        if (st.itemKind >= itemKindCount) return false;
        if (seen >= gridCells) return false;
        s.statics[i] = st;
        s.seenOffsets[i] = static_cast<uint16_t>(seen);
    }
    icon.Step();

    p = block(2 * doorListSize);
    if (!p) return false;
    for (int i = 0; i < doorListSize; ++i)
        s.openness[i] = static_cast<uint16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    p = block(doorBytes * doorListSize);
    if (!p) return false;
    {
        Reader dr{p, doorBytes * doorListSize};
        for (DoorObj& d : s.doors) {
            d = ReadDoor(dr);
            if (!InGrid(d.doorX) || !InGrid(d.doorY)) return false;
            if (d.lockKind > 5 || d.doorAction < DA_Open || d.doorAction > DA_Closing) return false;
        }
    }
    icon.Step();

    const auto sumU16 = [&](uint16_t& v) {
        const uint8_t* b = block(2);
        if (b) v = static_cast<uint16_t>(b[0] | (b[1] << 8));
        return b != nullptr;
    };
    if (!sumU16(s.pushTics)) return false;
    s.pushTile = r.U8();
    if (!sumU16(s.pushX) || !sumU16(s.pushY)) return false;
    s.pushDir = r.U8();
    if (!sumU16(s.pushOffset)) return false;
    if (r.shortRead || !PushWallIsSound(s)) return false;

    s.storedSum = r.U32();
    s.musicPosition = r.I32();
    if (r.shortRead) return false;
    s.computedSum = sum;

    for (int x = 0; x < mapSide; ++x)
        for (int y = 0; y < mapSide; ++y)
            if (!TileIsSound(s.tiles[x][y]) || !OccupantIsSound(s.occupants[x][y], s.actorCount))
                return false;
    return true;
}

// The map the game is on exists in the open map archive.
bool MapAvailable(const GameProgress& g) {
    const int map = g.levelIndex + 10 * g.episode;
    return map >= 0 && map < mapCountMax && mapHeaders[map] != nullptr && mapPlanes[0] &&
           mapPlanes[1];
}

uint16_t& ObjectCode(int x, int y) { return mapPlanes[1][y * mapSide + x]; }

// Moving walls that had already slid away when the game was saved leave a
// floor tile that the rebuilt map still marks as wall: it joins the area of
// a neighbour, as an ambush tile does, and can no longer be pushed.
void RepairMovedWallAreas() {
    for (int y = 0; y < mapSide; ++y)
        for (int x = 0; x < mapSide; ++x) {
            if (ObjectCode(x, y) != pushWallMarker || tileGrid[x][y] != 0) continue;
            uint16_t& code = mapPlanes[0][y * mapSide + x];
            if (code >= firstAreaCode && code <= 166) continue;
            const uint16_t area = Level_AmbushAreaCode(x, y);
            if (area >= firstAreaCode) code = area;
            ObjectCode(x, y) = 0;
        }
}

// Puts the checked contents in place of the level that Level_Build made.
void Commit(const SavedGame& s) {
    for (int x = 0; x < mapSide; ++x)
        for (int y = 0; y < mapSide; ++y) tileGrid[x][y] = s.tiles[x][y];
    std::memcpy(areaLinks, s.links, sizeof areaLinks);
    for (int i = 0; i < areaCount; ++i) playerAreas[i] = s.areas[i];

    ResetActorList();
    ActorObj* records[objlistSize] = {};
    records[0] = playerActor;
    *playerActor = s.actors[0];
    playerActor->nextActor = playerActor->prevActor = nullptr;
    for (int i = 1; i < s.actorCount; ++i) {
        ActorObj* a = GetNewActor();
        ActorObj* next = a->nextActor;
        ActorObj* prev = a->prevActor;
        *a = s.actors[i];
        a->nextActor = next;
        a->prevActor = prev;
        records[i] = a;
    }
    // The actors that hurt or killed the player are not in the file.
    ResetPlayerHurters();

    for (int x = 0; x < mapSide; ++x)
        for (int y = 0; y < mapSide; ++y) {
            const uint16_t v = s.occupants[x][y];
            occupantGrid[x][y] = (v & actorReferenceBit) ? CellHolding(records[v & 0x7FFF]) : v;
        }

    for (int i = 0; i < staticListSize; ++i) {
        staticList[i] = s.statics[i];
        staticList[i].seenCell = &seenTiles[0][0] + s.seenOffsets[i];
    }
    laststatobj = staticList + s.staticCount;

    for (int i = 0; i < doorListSize; ++i) {
        doorOpenness[i] = s.openness[i];
        doorList[i] = s.doors[i];
    }
    pushTics = s.pushTics;
    pushTile = s.pushTile;
    pushX = s.pushX;
    pushY = s.pushY;
    pushDir = s.pushDir;
    pushOffset = s.pushOffset;

    if (gameProgress.secretsFound != 0) RepairMovedWallAreas();
    PushPlayer(0, 0);
    savedMusicPosition = s.musicPosition < 0 ? 0 : s.musicPosition;
}

void ApplyDamagePenalty() {
    GameProgress& g = gameProgress;
    g.score = 0;
    g.scoreAtLevelStart = 0;
    g.lives = 1;
    g.ammo = 8;
    g.strongestWeapon = g.weaponInHand = g.selectedWeapon = 1;
}

}  // namespace

bool Save_ReadGame(ByteView data, int iconX, int iconY) {
    auto saved = std::make_unique<SavedGame>();
    Reader r{data.data, data.data ? data.size : 0};
    ProgressIcon icon{iconX, iconY};
    if (!Parse(r, *saved, icon) || !MapAvailable(saved->progress)) {
        Save_ShowNotice(saveUnsupportedMessage);
        savedGameLoaded = false;
        return false;
    }

    gameProgress = saved->progress;
    const int tallies = TallyCount(CurrentVariant().isSecondGame);
    for (int i = 0; i < tallies; ++i) levelTallies[i] = saved->tallies[i];
    Level_Build();
    Commit(*saved);

    if (saved->computedSum != saved->storedSum) {
        Save_ShowNotice(saveCorruptedMessage);
        ApplyDamagePenalty();
    }
    return true;
}
