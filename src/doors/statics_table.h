// Static objects: decorations, blocking props and pick-up items, and the
// per-game table that says which sprite and item kind each map object code
// places.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "level/object_codes.h"

struct GameVariant;

enum ItemKind : uint8_t {
    IK_Decor = 0,  // passable, not collected
    IK_Block = 1,  // blocks movement
    IK_Scraps = 2,
    IK_Snack = 3,
    IK_Medkit = 4,
    IK_Key1 = 5,
    IK_Key2 = 6,
    IK_Key3 = 7,
    IK_Key4 = 8,
    IK_Treasure100 = 9,
    IK_Treasure500 = 10,
    IK_Treasure1000 = 11,
    IK_Treasure5000 = 12,
    IK_AmmoClip = 13,
    IK_SmallClip = 14,  // what shot enemies drop
    IK_AutoGun = 15,
    IK_GatlingGun = 16,
    IK_Meal = 17,
    IK_LifeBonus = 18,
    IK_AmmoCrate = 19,  // second game only
    IK_ExitRelic = 20,  // second game only
};
inline constexpr int itemKindCount = 21;

// Bit of StaticObj::staticFlags: the player collects it on contact.
inline constexpr uint32_t SF_Pickup = 0x02;

// One placed static. The saved game stores it as a 17-byte record in this
// field order (the pointer 8 bytes wide), written field by field.
struct StaticObj {
    uint8_t cellX;
    uint8_t cellY;
    int16_t sprite;     // logical sprite identifier; -1 marks a free slot
    uint8_t* seenCell;  // the seenTiles byte of its tile
    uint32_t staticFlags;
    uint8_t itemKind;
};
inline constexpr int staticRecordBytes = 17;
inline constexpr int staticListSize = 400;

// A row of the static-info table; the table ends with a row whose sprite is -1.
struct StaticInfo {
    int16_t sprite;
    ItemKind kind;
};

// The whole table of a game, end row included; row r is placed by the
// object code firstStaticCode + r (level/object_codes.h).
std::span<const StaticInfo> StaticInfoTable(bool secondGame);
std::span<const StaticInfo> StaticInfoTableOf(const GameVariant& variant);

// First row of the game's table with this kind, -1 when the kind has none
// before the end row.
int StaticRowOfKind(bool secondGame, ItemKind kind);

// The sprites of the game's rows, each once, sorted.
std::vector<int16_t> StaticSprites(bool secondGame);

// The flags a static of this kind gets when placed.
constexpr uint32_t StaticFlagsOf(ItemKind kind) {
    return kind == IK_Decor || kind == IK_Block ? 0 : SF_Pickup;
}

// Treasures and the life bonus count toward the level's treasure total.
constexpr bool CountsAsTreasure(ItemKind kind) {
    return (kind >= IK_Treasure100 && kind <= IK_Treasure5000) || kind == IK_LifeBonus;
}
