// The static-info tables of the two games.
#include "doors/statics_table.h"

#include <algorithm>
#include <array>

#include "variants/variants.h"

namespace {

// Sprite value of the row that closes each table. The searches below stop at it or skip it, yet
// the row stays inside the returned span, where RowOf in statics.cpp uses it for row numbers out
// of range.
constexpr int16_t endRow = -1;

// Rows 0..47 are shared but for the kinds of rows 15, 40 and 44.
// clang-format off
constexpr std::array<StaticInfo, 50> firstGameStatics = {{
    { 2, IK_Decor}, { 3, IK_Block}, { 4, IK_Block}, { 5, IK_Block},             //  0..3
    { 6, IK_Decor}, { 7, IK_Block}, { 8, IK_Snack}, { 9, IK_Block},             //  4..7
    {10, IK_Block}, {11, IK_Decor}, {12, IK_Block}, {13, IK_Block},             //  8..11
    {14, IK_Block}, {15, IK_Block}, {16, IK_Decor}, {17, IK_Decor},             // 12..15
    {18, IK_Block}, {19, IK_Block}, {20, IK_Block}, {21, IK_Decor},             // 16..19
    {22, IK_Key1}, {23, IK_Key2}, {24, IK_Block}, {25, IK_Decor},               // 20..23
    {26, IK_Meal}, {27, IK_Medkit}, {28, IK_AmmoClip}, {29, IK_AutoGun},        // 24..27
    {30, IK_GatlingGun}, {31, IK_Treasure100}, {32, IK_Treasure500},            // 28..30
    {33, IK_Treasure1000}, {34, IK_Treasure5000}, {35, IK_LifeBonus},           // 31..33
    {36, IK_Scraps}, {37, IK_Block}, {38, IK_Block}, {39, IK_Block},            // 34..37
    {40, IK_Scraps}, {41, IK_Block}, {42, IK_Block}, {43, IK_Decor},            // 38..41
    {44, IK_Decor}, {45, IK_Decor}, {46, IK_Decor}, {47, IK_Block},             // 42..45
    {48, IK_Block}, {49, IK_Decor},                                             // 46..47
    {28, IK_SmallClip},                                                         // 48
    {endRow, IK_Decor},                                                         // 49
}};

// The position of a row is its meaning, since object codes map to rows by offset, so a row
// inserted in the middle would shift the object placed by every later code. Four extra rows come
// before the small clip here, which puts it at row 52 instead of 48.
constexpr std::array<StaticInfo, 54> secondGameStatics = {{
    { 2, IK_Decor}, { 3, IK_Block}, { 4, IK_Block}, { 5, IK_Block},             //  0..3
    { 6, IK_Decor}, { 7, IK_Block}, { 8, IK_Snack}, { 9, IK_Block},             //  4..7
    {10, IK_Block}, {11, IK_Decor}, {12, IK_Block}, {13, IK_Block},             //  8..11
    {14, IK_Block}, {15, IK_Block}, {16, IK_Decor}, {17, IK_Block},             // 12..15
    {18, IK_Block}, {19, IK_Block}, {20, IK_Block}, {21, IK_Decor},             // 16..19
    {22, IK_Key1}, {23, IK_Key2}, {24, IK_Block}, {25, IK_Decor},               // 20..23
    {26, IK_Meal}, {27, IK_Medkit}, {28, IK_AmmoClip}, {29, IK_AutoGun},        // 24..27
    {30, IK_GatlingGun}, {31, IK_Treasure100}, {32, IK_Treasure500},            // 28..30
    {33, IK_Treasure1000}, {34, IK_Treasure5000}, {35, IK_LifeBonus},           // 31..33
    {36, IK_Scraps}, {37, IK_Block}, {38, IK_Block}, {39, IK_Block},            // 34..37
    {40, IK_Scraps}, {41, IK_Block}, {42, IK_Decor}, {43, IK_Decor},            // 38..41
    {44, IK_Decor}, {45, IK_Decor}, {46, IK_Block}, {47, IK_Block},             // 42..45
    {48, IK_Block}, {49, IK_Decor},                                             // 46..47
    {50, IK_Block}, {51, IK_AmmoCrate}, {52, IK_Block}, {53, IK_ExitRelic},     // 48..51
    {28, IK_SmallClip},                                                         // 52
    {endRow, IK_Decor},                                                         // 53
}};
// clang-format on

}  // namespace

// The span views a constant array that lives as long as the program, so callers may keep it. Its
// size differs by game, 50 or 54 rows with the end row counted.
std::span<const StaticInfo> StaticInfoTable(bool secondGame) {
    if (secondGame) return secondGameStatics;
    return firstGameStatics;
}

std::span<const StaticInfo> StaticInfoTableOf(const GameVariant& variant) {
    return StaticInfoTable(variant.isSecondGame);
}

// Scans from the top, so a kind used by several rows gives the lowest: IK_Scraps gives 34,
// although row 38 has it too. IK_AmmoCrate gives 49 in the second game and -1 in the first.
// PlaceItemType treats -1 as fatal.
int StaticRowOfKind(bool secondGame, ItemKind kind) {
    std::span<const StaticInfo> table = StaticInfoTable(secondGame);
    // The end row also carries a kind, IK_Decor, so its sprite is tested before the kind is
    // compared; it can then never be returned as a match.
    for (size_t row = 0; row < table.size() && table[row].sprite != endRow; ++row)
        if (table[row].kind == kind) return static_cast<int>(row);
    return -1;
}

std::vector<int16_t> StaticSprites(bool secondGame) {
    std::vector<int16_t> sprites;
    for (const StaticInfo& row : StaticInfoTable(secondGame))
        if (row.sprite != endRow) sprites.push_back(row.sprite);
    // std::unique drops only neighbouring duplicates, so the sort has to come first. Sprite 28
    // shows why: the ammo clip and the small clip share it from rows far apart. The first game's
    // 49 rows before the end row thus give 48 sprites, 2 to 49.
    std::sort(sprites.begin(), sprites.end());
    sprites.erase(std::unique(sprites.begin(), sprites.end()), sprites.end());
    return sprites;
}
