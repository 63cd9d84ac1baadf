// Stand-ins for the load and save menus, which belong to the saved-game
// module: the slots are never used, so neither menu has anything to do.
#include "menu/menu.h"

void CP_ScanSlots() {}

void CP_LoadGame(int) { CP_LoadMenu(false); }
void CP_SaveGame(int) { CP_SaveMenu(false); }

bool CP_LoadMenu(bool) { return false; }
bool CP_SaveMenu(bool) { return false; }

bool CP_LastSlotUsed() { return false; }
const char* CP_LastSlotName() { return ""; }
