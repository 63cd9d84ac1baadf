// The drawing pieces of the load and save menus.
#pragma once

// The slot screen of the load or the save menu.
void CP_DrawSlotScreen(bool save);
// A slot's outline and name (or "- empty -") in the given colour.
void CP_PrintSlot(int slot, int colour);
// The "Saving..." or "Loading..." box with the disk icon.
void CP_BusyBox(bool save);
