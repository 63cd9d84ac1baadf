// The ten save slots: their files, the names shown in the slot list, and
// writing and reading a whole slot (the 32-byte name, then the game).
#pragma once

#include <string>

#include "savegame/savegame.h"

// What the slot list shows of the ten slot files.
struct SaveSlots {
    bool saveSlotUsed[saveSlotCount] = {};
    // Each at most 31 characters and a terminating zero.
    char saveSlotNames[saveSlotCount][saveNameBytes] = {};
};
extern SaveSlots saveSlots;
// Every slot empty and unnamed (until Save_ScanSlots looks at the files).
void Save_ResetSlots();

inline constexpr auto& saveSlotUsed = saveSlots.saveSlotUsed;
inline constexpr auto& saveSlotNames = saveSlots.saveSlotNames;

// "savegam?." with the slot digit and the edition's extension, in the
// configuration directory when one is set, else the bare name.
std::string Save_SlotPath(int slot);

// Fills saveSlotUsed and saveSlotNames from the slot files: a slot whose
// file opens is used, named by its first 32 bytes up to the first zero.
// A directory, pipe or device in a slot's place leaves the slot empty
// (with a line saying what it is) and is never waited on.
// Only the ten slot names themselves are looked at, never the temporary
// files a save that was cut short may have left beside them.
void Save_ScanSlots();

// Writes the slot: the name as 32 zero-padded bytes and the game, with the
// progress icon at (iconX, iconY) unless both are 0. The old file stays as
// it was until the new one is complete. On failure error says why.
bool Save_WriteSlot(int slot, const char* name, int iconX, int iconY, std::string* error);

// Reads the slot's file whole and loads the game after its name (the
// caller has set savedGameLoaded). False when the file cannot be read or
// the game in it is unusable; savedGameLoaded is then clear and the
// player has been told, and the running game is as it was.
bool Save_ReadSlot(int slot, int iconX, int iconY);

// The name a save gets from the level: "MAP%02d" (second game) or "E%dM%d".
std::string Save_AutomaticName();
// Empty names and names shaped like an automatic one ("e1m2", "MAP07")
// count as not typed by the player.
bool Save_NameLooksAutomatic(const char* name);
