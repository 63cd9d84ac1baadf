// Saved games: the snapshot of a level in progress that follows the 32-byte
// slot name in a slot file. Numbers are little-endian; state and sprite
// numbers are stored in the numbering of the edition's saved-game tables,
// so files stay valid whatever the in-memory tables are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/bytes.h"
#include "platform/safe_file.h"

inline constexpr int saveNameBytes = 32;
inline constexpr int saveSlotCount = 10;

// The progress icon's two pictures and the place the menus show it.
inline constexpr int saveIconFirst = 38;
inline constexpr int saveIconSecond = 39;
inline constexpr int saveIconX = 104;
inline constexpr int saveIconY = 85;

extern const char saveCorruptedMessage[];
extern const char saveUnsupportedMessage[];
// Shown when a slot's file can no longer be read when it is loaded.
extern const char saveUnreadableMessage[];

// How the two messages are shown: the control panel's notice followed by a
// wait for a key. Tests install their own; null only prints the text.
using SaveNoticeFn = void (*)(const char* text);
extern SaveNoticeFn saveNotice;
void Save_ShowNotice(const char* text);

// The sum over neighbouring byte pairs of data[i] XOR data[i + 1].
uint32_t Save_Checksum(const uint8_t* data, size_t size);

// Appends the saved game (everything after the slot name) to out. When
// (iconX, iconY) is not (0, 0) the progress icon is shown there between
// the main blocks. Always true.
bool Save_WriteGame(std::vector<uint8_t>& out, int iconX, int iconY);

// Loads the saved game in data (everything after the slot name): the level
// is rebuilt from its map and replaced by the saved one. The file is read
// and checked whole before anything changes; an unusable one (short, or a
// number outside what the edition and the world can hold) shows the
// "Unsupported" message, clears savedGameLoaded and returns false with the
// running game untouched. A checksum that does not match shows the
// "corrupted" message and costs the player his score, lives, ammunition
// and weapons, but the game is loaded.
bool Save_ReadGame(ByteView data, int iconX, int iconY);

// Sizes of the layout's blocks.
inline constexpr size_t saveActorBytes = 85;
size_t Save_TallyBytes(bool secondGame);
