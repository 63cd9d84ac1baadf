// The map codes the level generator writes and the solver reads: wall
// textures and their roles, doors, floor areas, and every object code of the
// object plane with what it spawns in each game.
#pragma once

#include <cstdint>

#include "actors/actors.h"
#include "doors/statics_table.h"
#include "level/level_state.h"
#include "level/object_codes.h"

namespace lvl {

inline constexpr int kSide = mapSide;
inline constexpr int kTiles = kSide * kSide;
inline int Idx(int x, int y) { return y * kSide + x; }

// ---- Plane 0 -------------------------------------------------------------

// Wall codes 1..63 are textures (code c owns wall pages 2c - 2 for faces
// looking north or south and 2c - 1 for faces looking east or west; the
// east-west page is usually drawn a little darker). Codes 64 and up would
// collide with the moving-wall and door-side markers, so walls stay below
// 64; 53..63 are unused. Families: a plain face and decorated faces drawn in
// the same material, so a room reads as one place with ornaments along its
// walls. Plain faces fill most of a wall; decorated ones stand every three
// to five tiles; corridors use the plain face of one family per map; the
// walls beside a door are always plain (the engine draws the door frame on
// the face toward the door).
//
// code  what it shows                                  family       games
enum WallCode : uint8_t {
    kWallGreyStone = 1,          // grey castle blocks                       grey stone   1, 2
    kWallGreyBanner = 2,         // grey blocks with a hanging red banner    grey stone   1, 2
    kWallGreySconce = 3,         // grey blocks with a burning wall sconce   grey stone   1, 2
    kWallGreyCrest = 4,          // grey blocks with a carved shield crest   grey stone   1, 2
    kWallRedBrick = 5,           // red brick courses                        red brick    1, 2
    kWallBrickBanner = 6,        // red brick with a banner                  red brick    1, 2
    kWallBrickCrest = 7,         // red brick with a metal crest             red brick    1, 2
    kWallWoodPanel = 8,          // dark wooden panelling                    wood         1
    kWallWoodPainting = 9,       // panelling with a framed painting         wood         1
    kWallWoodShelves = 10,       // panelling with book shelves              wood         1
    kWallBlueStone = 11,         // blue dungeon stone                       blue stone   1
    kWallBlueCellDoor = 12,      // blue stone with a barred cell door       blue stone   1
    kWallBlueSkull = 13,         // blue stone with a skull in a niche       blue stone   1
    kWallMetalPlate = 14,        // grey steel plates                        metal        1, 2
    kWallMetalRivets = 15,       // steel plates with rivet rows             metal        1, 2
    kWallMetalHazard = 16,       // steel with yellow-black hazard stripes   metal        1, 2
    kWallTechPanel = 17,         // machine panel                            tech         2
    kWallTechLights = 18,        // machine panel with rows of lamps         tech         2
    kWallTechScreen = 19,        // machine panel with a green screen        tech         2
    kWallConcrete = 20,          // bare concrete                            concrete     2
    kWallLiftSwitch = liftSwitchCode,             // the lift switch, lever up    lift  1, 2
    kWallLiftSwitchThrown = liftSwitchThrownCode, // the switch after use (set by the engine)
    kWallLift = 23,              // lift cabin wall, brushed metal           lift         1, 2
    kWallLiftRail = 24,          // lift cabin wall with a rail, call light  lift         1, 2
    kWallConcreteStained = 25,   // concrete with water stains               concrete     2
    kWallConcretePipes = 26,     // concrete with pipes along it             concrete     2
    kWallCaveRock = 27,          // rough brown rock                         cave         1, 2
    kWallCaveMoss = 28,          // rock with moss                           cave         1, 2
    kWallCaveSeep = 29,          // rock with water seeping down             cave         1, 2
    kWallMarble = 30,            // pale marble slabs                        marble       1, 2
    kWallMarbleInlay = 31,       // marble with a gold inlay band            marble       1, 2
    kWallMarbleNiche = 32,       // marble with a statue niche               marble       1, 2
    kWallPurpleStone = 33,       // purple dressed stone                     purple stone 1, 2
    kWallPurpleBanner = 34,      // purple stone with a banner               purple stone 1, 2
    kWallPurpleTorch = 35,       // purple stone with a torch                purple stone 1, 2
    kWallSandstone = 36,         // yellow sandstone                         sandstone    1, 2
    kWallSandCarving = 37,       // sandstone with a carved relief           sandstone    1, 2
    kWallSandGlyphs = 38,        // sandstone with rows of glyphs            sandstone    1, 2
    kWallPlaster = 39,           // whitewashed plaster                      plaster      1, 2
    kWallPlasterMap = 40,        // plaster with a pinned map                plaster      1, 2
    kWallPlasterPortrait = 41,   // plaster with a portrait                  plaster      1, 2
    kWallGreenStone = 42,        // green mossy stone                        green stone  1, 2
    kWallGreenVines = 43,        // green stone overgrown with vines         green stone  1, 2
    kWallGreenCrest = 44,        // green stone with a crest                 green stone  1, 2
    kWallWhiteTile = 45,         // white glazed tiles                       white tile   1, 2
    kWallTilePipes = 46,         // white tiles with pipes                   white tile   1, 2
    kWallHedge = 47,             // clipped hedge                            hedge        1
    kWallArchWindow = 48,        // arched window with sky (plaster, hedge)  shared       1, 2
    kWallIronBars = 49,          // iron bars over darkness (dark brick)     shared       1, 2
    kWallStainedGlass = 50,      // stained glass window (marble)            shared       1, 2
    kWallDarkBrick = 51,         // soot-dark brick                          dark brick   1, 2
    kWallDarkTorch = 52,         // dark brick with a torch                  dark brick   1, 2
};
inline constexpr int kHighestWallCode = 52;

// A wall family: one material with its plain face and the decorated faces
// the generator scatters along a room's walls.
struct WallFamily {
    const char* name;
    uint8_t plain;
    uint8_t deco[3];
    uint8_t decoCount;
};
inline constexpr WallFamily kWallFamilies[] = {
    {"grey stone", kWallGreyStone, {kWallGreyBanner, kWallGreySconce, kWallGreyCrest}, 3},
    {"red brick", kWallRedBrick, {kWallBrickBanner, kWallBrickCrest, 0}, 2},
    {"wood", kWallWoodPanel, {kWallWoodPainting, kWallWoodShelves, 0}, 2},
    {"blue stone", kWallBlueStone, {kWallBlueCellDoor, kWallBlueSkull, 0}, 2},
    {"metal", kWallMetalPlate, {kWallMetalRivets, kWallMetalHazard, 0}, 2},
    {"tech", kWallTechPanel, {kWallTechLights, kWallTechScreen, 0}, 2},
    {"concrete", kWallConcrete, {kWallConcreteStained, kWallConcretePipes, 0}, 2},
    {"cave", kWallCaveRock, {kWallCaveMoss, kWallCaveSeep, 0}, 2},
    {"marble", kWallMarble, {kWallMarbleInlay, kWallMarbleNiche, kWallStainedGlass}, 3},
    {"purple stone", kWallPurpleStone, {kWallPurpleBanner, kWallPurpleTorch, 0}, 2},
    {"sandstone", kWallSandstone, {kWallSandCarving, kWallSandGlyphs, 0}, 2},
    {"plaster", kWallPlaster, {kWallPlasterMap, kWallPlasterPortrait, kWallArchWindow}, 3},
    {"green stone", kWallGreenStone, {kWallGreenVines, kWallGreenCrest, 0}, 2},
    {"white tile", kWallWhiteTile, {kWallTilePipes, 0, 0}, 1},
    {"hedge", kWallHedge, {kWallArchWindow, 0, 0}, 1},
    {"dark brick", kWallDarkBrick, {kWallDarkTorch, kWallIronBars, 0}, 2},
};
enum FamilyId : uint8_t {
    kFamGreyStone, kFamRedBrick, kFamWood, kFamBlueStone, kFamMetal, kFamTech,
    kFamConcrete, kFamCave, kFamMarble, kFamPurple, kFamSandstone, kFamPlaster,
    kFamGreenStone, kFamWhiteTile, kFamHedge, kFamDarkBrick, kFamilyCount
};

// Doors: 90 + 2 * lock for a door whose panel runs north-south (passage
// east-west), one more for a panel running east-west. Locks 1 and 2 need the
// first and second key; 5 is the lift door. Locks 3 and 4 exist in the
// format but no item gives their keys, so the generator never uses them.
inline constexpr uint16_t kDoorFirst = firstDoorCode;
inline constexpr uint16_t kDoorLast = lastDoorCode;
inline constexpr int kLockNone = 0;
inline constexpr int kLockKey1 = 1;
inline constexpr int kLockKey2 = 2;
inline constexpr int kLockLift = 5;
inline uint16_t DoorCode(int lock, bool panelNorthSouth) {
    return static_cast<uint16_t>(kDoorFirst + 2 * lock + (panelNorthSouth ? 0 : 1));
}
inline bool IsDoorCode(uint16_t c) { return c >= kDoorFirst && c <= kDoorLast; }
inline int DoorLock(uint16_t c) { return (c - kDoorFirst) / 2; }
inline bool DoorPanelNorthSouth(uint16_t c) { return (c - kDoorFirst) % 2 == 0; }

inline constexpr uint16_t kAmbushFloor = ambushCode;
inline constexpr uint16_t kAreaFirst = firstAreaCode;  // area 0; the secret lift's floor
inline constexpr int kAreaCount = areaCount;
inline uint16_t AreaCode(int area) { return static_cast<uint16_t>(kAreaFirst + area); }
inline bool IsAreaCode(uint16_t c) { return c >= kAreaFirst && c < kAreaFirst + kAreaCount; }
inline bool IsWallCode(uint16_t c) { return c >= 1 && c <= 63; }

// ---- Plane 1 -------------------------------------------------------------

inline constexpr uint16_t kObjStartNorth = firstStartCode;  // + 0 north, 1 east, 2 south, 3 west
inline constexpr uint16_t kObjStaticFirst = firstStaticCode;  // + static row
inline constexpr uint16_t kObjArrowFirst = firstArrowCode;   // + heading (0 east, 2 north, 4 west, 6 south)
inline uint16_t ArrowCode(int dir4) { return static_cast<uint16_t>(kObjArrowFirst + 2 * dir4); }
inline constexpr uint16_t kObjPushWall = pushWallMarker;
inline constexpr uint16_t kObjExitSpot = exitSpotCode;
inline constexpr uint16_t kObjCorpse = corpseCode;

// Actors a map may spawn on the hardest difficulty: the engine has 149
// records besides the player, and missiles, smoke puffs and the boss's
// second form need some of them during play.
inline constexpr int kActorBudget = 125;

// Static rows (object code = 23 + row) and what each one shows. The kind
// (decoration, blocking, pick-up) is the engine's; the pictures follow these
// roles.
enum StaticRow : uint8_t {
    kRowPuddle = 0,          // water on the floor (decoration)
    kRowBarrel = 1,          // green barrel (blocks)
    kRowTableChairs = 2,     // table with chairs (blocks)
    kRowFloorLamp = 3,       // standing lamp (blocks)
    kRowChandelier = 4,      // chandelier (decoration)
    kRowHangingChains = 5,   // chains hanging to the floor (blocks)
    kRowSnack = 6,           // bowl of food, +4 health
    kRowColumn = 7,          // stone column (blocks)
    kRowTree = 8,            // potted tree (blocks)
    kRowSkeleton = 9,        // skeleton on the floor (decoration)
    kRowBasin = 10,          // wash basin (blocks)
    kRowPlant = 11,          // potted plant (blocks)
    kRowUrn = 12,            // tall urn (blocks)
    kRowTable = 13,          // bare table (blocks)
    kRowCeilingLight = 14,   // ceiling light (decoration)
    kRowPans = 15,           // hanging pans (decoration, blocks in the second game)
    kRowArmour = 16,         // suit of armour (blocks)
    kRowCage = 17,           // hanging cage (blocks)
    kRowCageBones = 18,      // cage with bones (blocks)
    kRowBones = 19,          // bones (decoration)
    kRowKey1 = 20,           // first (gold) key
    kRowKey2 = 21,           // second (silver) key
    kRowBunk = 22,           // bunk bed (blocks)
    kRowBasket = 23,         // basket (decoration)
    kRowMeal = 24,           // meal, +10 health
    kRowMedkit = 25,         // medical kit, +25 health
    kRowClip = 26,           // ammunition clip, +8
    kRowAutoGun = 27,        // second gun
    kRowGatlingGun = 28,     // third gun
    kRowCup = 29,            // treasure 100
    kRowChalice = 30,        // treasure 500
    kRowCasket = 31,         // treasure 1000
    kRowCrown = 32,          // treasure 5000
    kRowLifeOrb = 33,        // extra life
    kRowScrapsA = 34,        // scraps, +1 health when nearly dead
    kRowBarrelWood = 35,     // wooden barrel (blocks)
    kRowWell = 36,           // well with water (blocks)
    kRowWellDry = 37,        // dry well (blocks)
    kRowScrapsB = 38,        // scraps, second look
    kRowFlag = 39,           // flag on a pole (blocks)
    kRowSign = 40,           // notice board (blocks in the first game only)
    kRowBonesPile = 41,      // pile of bones (decoration)
    kRowBonesBlood = 42,     // bones and blood (decoration)
    kRowRubble = 43,         // rubble (decoration)
    kRowPots = 44,           // clay pots (decoration, blocks in the second game)
    kRowStove = 45,          // stove (blocks)
    kRowLances = 46,         // rack of lances (blocks)
    kRowVines = 47,          // hanging vines (decoration)
    // Row 48 is the dropped clip in the first game. Second game only:
    kRowCrates = 48,         // stacked crates (blocks)
    kRowAmmoCrate = 49,      // ammunition crate, +25
    kRowPillar = 50,         // marble pillar (blocks)
    kRowRelic = 51,          // the relic that ends the level
};
inline uint16_t StaticCode(int row) { return static_cast<uint16_t>(kObjStaticFirst + row); }

// Item kind of static row r in the game, from the engine's static table;
// -1 when the game's table has no static in that row (its end row or past it).
int StaticKind(int row, bool secondGame);

// Enemy soldier types as the object codes number them (the hit-point column).
enum SoldierType : uint8_t {
    kRifleman = 0,
    kLieutenant = 1,
    kTrooper = 2,
    kHound = 3,
    kAbomination = 8,
};

// Difficulty groups of the object plane: 0 spawns on every difficulty, 1 from
// difficulty 2, 2 from difficulty 3.
uint16_t StandCode(int type, int group, int dir);   // dir 0 east, 1 north, 2 west, 3 south
uint16_t PatrolCode(int type, int group, int dir);

// Single spawns by game.
inline constexpr uint16_t kObjImpostor = impostorCode;
inline constexpr uint16_t kObjJuggernaut = juggernautCode;
inline constexpr uint16_t kObjQuartermaster = quartermasterCode;
inline constexpr uint16_t kObjAlchemist = alchemistCode;
inline constexpr uint16_t kObjWarden = wardenCode;  // drops the first key
inline constexpr uint16_t kObjGatlingChief = gatlingChiefCode;  // drops the first key
inline constexpr uint16_t kObjBombardier = bombardierCode;
inline constexpr uint16_t kObjWispFirst = firstWispCode;
inline constexpr uint16_t kObjWraith = wraithCode;
inline constexpr uint16_t kObjSovereign = sovereignCode;
inline constexpr uint16_t kObjJailer = jailerCode;  // drops the first key
inline constexpr uint16_t kObjBrawler = brawlerCode;  // drops the first key
inline constexpr uint16_t kObjGrenadier = grenadierCode;  // drops the first key
inline constexpr uint16_t kObjColonel = colonelCode;  // drops the first key

// What an object code does, decoded the way the level set-up spawns it.
enum class ObjClass : uint8_t {
    Nothing,      // spawns nothing and means nothing
    PlayerStart,
    Static,
    Arrow,        // patrol turn marker
    PushWall,
    ExitSpot,
    Soldier,      // standing or patrolling soldier
    Single,       // boss, wisp, wraith, impostor
    Corpse,
};

struct ObjInfo {
    ObjClass cls = ObjClass::Nothing;
    int value = 0;          // start: facing; static: row; arrow: heading
    int actorKind = 0;      // soldiers and single spawns
    int minDifficulty = 0;  // spawns when difficulty >= this
    bool patrol = false;
    int dir = 0;            // soldier direction 0 east, 1 north, 2 west, 3 south
    bool dropsKey1 = false;  // a boss whose death leaves the first key
    bool endsGame = false;   // a boss whose death ends the game
};

ObjInfo DecodeObject(uint16_t code, bool secondGame);

}  // namespace lvl
