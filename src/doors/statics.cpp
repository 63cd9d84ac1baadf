// Placing static objects: the map's decorations, props and items, and the
// items dropped by enemies as they die.
#include "doors/doors.h"
#include "level/level_state.h"
#include "platform/fatal.h"
#include "variants/variants.h"
#include "level/view_state.h"

namespace {

StaticObj* const staticEnd = staticList + staticListSize;

// The row of the current game's table; a row past the end reads as the end
// row (an invisible, free slot).
StaticInfo RowOf(int row) {
    std::span<const StaticInfo> table = StaticInfoTable(CurrentVariant().isSecondGame);
    if (row < 0 || static_cast<size_t>(row) >= table.size()) return table.back();
    return table[static_cast<size_t>(row)];
}

void SetPlace(StaticObj* slot, int16_t sprite, int x, int y) {
    slot->sprite = sprite;
    slot->cellX = static_cast<uint8_t>(x);
    slot->cellY = static_cast<uint8_t>(y);
    slot->seenCell = TileInGrid(x, y) ? &seenTiles[x][y] : nullptr;
}

}  // namespace

void ResetStatics() {
    staticSlots = StaticList{};
    // The copy's end pointer names the temporary's slots.
    laststatobj = staticList;
}

void PlaceStatic(int x, int y, int row) {
    if (laststatobj >= staticEnd) ShutdownAndExit("Too many static objects!\n");
    StaticInfo info = RowOf(row);
    StaticObj* slot = laststatobj;
    SetPlace(slot, info.sprite, x, y);
    slot->itemKind = 0;

    switch (info.kind) {
        case IK_Block:
            if (TileInGrid(x, y)) occupantGrid[x][y] = 64;
            slot->staticFlags = 0;
            break;
        case IK_Decor:
            slot->staticFlags = 0;
            break;
        default:
            // A map loaded from a saved game brings its own totals.
            if (CountsAsTreasure(info.kind) && !savedGameLoaded) ++gameProgress.treasureOnLevel;
            slot->staticFlags = SF_Pickup;
            slot->itemKind = info.kind;
            break;
    }

    ++laststatobj;
    if (laststatobj == staticEnd) ShutdownAndExit("Too many static objects!\n");
}

void PlaceItemType(ItemKind kind, int x, int y) {
    int row = StaticRowOfKind(CurrentVariant().isSecondGame, kind);
    if (row < 0) ShutdownAndExit("PlaceItemType: couldn't find type!");

    // Reuse the slot of an item already picked up before growing the list.
    StaticObj* slot = staticList;
    while (slot < laststatobj && slot->sprite != -1) ++slot;
    if (slot == laststatobj) {
        if (laststatobj == staticEnd) return;  // the list is full: the drop is lost
        ++laststatobj;
    }

    SetPlace(slot, RowOf(row).sprite, x, y);
    slot->staticFlags = SF_Pickup;
    slot->itemKind = kind;
}
