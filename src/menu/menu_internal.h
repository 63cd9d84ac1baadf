// Pieces of the control panel shared between its files.
#pragma once

#include <cstdint>
#include <string>

#include "menu/menu.h"
#include "sound/sound.h"

namespace menu_detail {

// Prints item index of a menu at its line, in its normal or cursor colour
// on the menu background.
void PrintItem(const MenuLayout& layout, const MenuItem* items, int index, bool underCursor);
void DrawCursor(const MenuLayout& layout, int index, int picture);
int FirstEnabled(const MenuLayout& layout, const MenuItem* items);
// Puts the cursor on the first enabled item when it is on none.
void EnsureCurrent(MenuLayout& layout, const MenuItem* items);
void SelectLargeFont();
void SelectSmallFont();
void TextWidth(const char* text, int* width, int* height);
// Prints at (x, y); line breaks return to x.
void PrintAt(int x, int y, const char* text);
// Prints one line centred on the whole width at row y.
void PrintCentred(int y, const char* text);
// The 5 ms step of every menu wait.
void Poll5ms();

// ---- binding rows of the customize screens ----

enum class BindKind { Keys, Mouse, Joystick };

// One value row: its menu item, its row number (y = 48 + 13 x row), its
// columns with their labels and actions (a movement key is -1 - the
// movement), the columns that can be changed (bit c for column c), and
// what is bound.
struct BindRowSpec {
    int item;
    int rowNumber;
    int columns;
    const char* labels[4];
    int actions[4];
    unsigned allowed;
    BindKind kind;
};

extern const BindRowSpec keyboardRows[5];
extern const BindRowSpec buttonRows[4];

// The text a column of a row shows: the key's name, or "b00".."b31" for
// the button bound to the action, or nothing.
std::string CellText(const BindRowSpec& row, int column);
void BindButton(int32_t* table, int count, int button, int action);
void BindKey(const BindRowSpec& row, int column, int32_t key);

}  // namespace menu_detail

// The binding editor of one value row.
void CP_BindRow(const menu_detail::BindRowSpec& row);
