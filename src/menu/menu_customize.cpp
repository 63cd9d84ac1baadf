// The two customize screens: keys, mouse buttons and joystick buttons bound
// to the game's actions, one row of up to four actions at a time.
#include "input/key_codes.h"

#include <cstdio>

#include "input/input.h"
#include "input/key_names.h"
#include "menu/menu.h"
#include "menu/menu_internal.h"
#include "playloop/playloop.h"
#include "sound/sound.h"
#include "sound/sound_ids.h"
#include "platform/clock.h"
#include "text/text.h"
#include "variants/variants.h"
#include "zu_vh/zu_vh.h"
#include "zu_vl/zu_vl.h"
#include "variants/graphics_ids.h"

using namespace menu_detail;

const char* CP_KeyName(int32_t code) { return IN_KeyName(code); }

namespace menu_detail {

// A movement key in the action columns of a keyboard row.
constexpr int movementAction(int move) { return -1 - move; }

// The leading numbers are the menu item, the screen line and the column count; after labels and
// actions comes the mask of selectable columns, bit 0 for the leftmost. Actions from 0 up index
// buttonKeys, negative ones come from movementAction and index movementKeys.
const BindRowSpec keyboardRows[] = {
    {0, 2, 4, {"Run", "Open", "Fire", "Strafe"}, {BTN_Sprint, BTN_Interact, BTN_Fire, BTN_Sidestep},
     0xF, BindKind::Keys},
    {2, 4, 4, {"Left", "Right", "Frwd", "Bkwrd"},
     {movementAction(MOVE_TurnLeft), movementAction(MOVE_TurnRight), movementAction(MOVE_Forward),
      movementAction(MOVE_Backward)},
     0xF, BindKind::Keys},
    {4, 6, 4, {"Wp1", "Wp2", "Wp3", "Wp4"}, {BTN_Weapon1, BTN_Weapon2, BTN_Weapon3, BTN_Weapon4},
     0xF, BindKind::Keys},
    {6, 8, 4, {"Wp+", "Wp-", "Menu", "Pause"},
     {BTN_WeaponNext, BTN_WeaponPrev, BTN_Menu, BTN_Pause}, 0xF, BindKind::Keys},
    {8, 10, 2, {"StrLft", "StrRgt", "", ""}, {BTN_SidestepLeft, BTN_SidestepRight, 0, 0}, 0x3,
     BindKind::Keys},
};

// The item numbers 0, 3, 5 and 7 must agree with those DrawCustomizeScreen enables and disables.
// Mask 0xE on the mouse row leaves out bit 0, so its Run column is shown but cannot be selected.
const BindRowSpec buttonRows[] = {
    {0, 2, 4, {"Run", "Open", "Fire", "Strafe"}, {BTN_Sprint, BTN_Interact, BTN_Fire, BTN_Sidestep},
     0xE, BindKind::Mouse},
    {3, 5, 4, {"Run", "Open", "Fire", "Strafe"}, {BTN_Sprint, BTN_Interact, BTN_Fire, BTN_Sidestep},
     0xF, BindKind::Joystick},
    {5, 7, 4, {"Wp+", "Wp-", "Menu", "Pause"},
     {BTN_WeaponNext, BTN_WeaponPrev, BTN_Menu, BTN_Pause}, 0xF, BindKind::Joystick},
    {7, 9, 2, {"StrLft", "StrRgt", "", ""},
     {BTN_SidestepLeft, BTN_SidestepRight, BTN_Forward, BTN_Backward}, 0x3, BindKind::Joystick},
};

// Top of the row's cells. The labels go one menuLinePitch higher, so the line above a row has to
// stay free for them.
int RowY(const BindRowSpec& row) { return 48 + menuLinePitch * row.rowNumber; }

int ColumnX(int column) { return 60 + 60 * column; }

// The button of a table bound to an action, or -1.
int ButtonBoundTo(const int32_t* table, int count, int action) {
    // If several buttons carry the action, the lowest numbered one is reported, and that is the
    // one the screen shows.
    for (int b = 0; b < count; ++b)
        if (table[b] == action) return b;
    return -1;
}

// Reads the live binding tables, so redrawing a row is enough to show a change. An action of -3
// reads movementKeys[2], button 3 becomes "b03", and an action without a button gives an empty
// cell.
std::string CellText(const BindRowSpec& row, int column) {
    const int action = row.actions[column];
    int button = -1;
    switch (row.kind) {
    case BindKind::Keys:
        return CP_KeyName(action >= 0 ? buttonKeys[action] : movementKeys[-1 - action]);
    case BindKind::Mouse:
        button = ButtonBoundTo(mouseBindings, mouseBindingCount, action);
        break;
    case BindKind::Joystick:
        button = ButtonBoundTo(joystickBindings, joystickBindingCount, action);
        break;
    }
    if (button < 0) return "";
    char text[16];
    std::snprintf(text, sizeof text, "b%02d", button);
    return text;
}

// Binds a mouse or joystick button to the action, taking the action off
// every other button of the same table first.
void BindButton(int32_t* table, int count, int button, int action) {
    for (int b = 0; b < count; ++b)
        if (table[b] == action) table[b] = BTN_None;
    // Whatever the button did before is overwritten. With Open on button 0 and Fire on button 1,
    // binding Open to button 1 clears button 0 and leaves Fire without a button.
    table[button] = action;
}

// Changes the entry of this one action; the entries of other actions stay as they are, even if
// they hold the same key.
void BindKey(const BindRowSpec& row, int column, int32_t key) {
    const int action = row.actions[column];
    if (action >= 0)
        buttonKeys[action] = key;
    else
        movementKeys[-1 - action] = key;
}

}  // namespace menu_detail

namespace {

// These are references into menuScreen, not copies, so CP_ResetScreenState clears them too.
// CustomizeScreen fills in the first three before anything is drawn.
inline constexpr auto& activeRows = menuScreen.activeRows;
inline constexpr auto& activeRowCount = menuScreen.activeRowCount;
inline constexpr auto& activeItems = menuScreen.activeItems;
inline constexpr auto& lastMovedItem = menuScreen.lastMovedItem;

bool SecondGame() { return CurrentVariant().isSecondGame; }

// Gives null for an item that is not a binding row, for the -1 that lastMovedItem starts with, and
// when no customize screen is open, as the count is then 0.
const BindRowSpec* RowOfItem(int item) {
    for (int i = 0; i < activeRowCount; ++i)
        if (activeRows[i].item == item) return &activeRows[i];
    return nullptr;
}

// A disabled row takes the disabled colour whatever the caller asks for. The small font is left
// selected, so callers that go back to CP_RunMenu must select the large one again, because
// PrintItem prints in whatever font is active.
void PrintRow(const BindRowSpec& row, int colour) {
    SelectSmallFont();
    const bool disabled = activeItems && activeItems[row.item].state == itemDisabled;
    inkColour = static_cast<uint8_t>(disabled ? disabledEntryColour : colour);
    paperColour = static_cast<uint8_t>(CP_MenuBackground());
    const int y = RowY(row);
    for (int c = 0; c < row.columns; ++c) {
        // The old text is wiped first, since a new key name may be shorter than the one it
        // replaces.
        VL_FillRectScaled(ColumnX(c) - 1, y, 59, 11, CP_MenuBackground());
        PrintAt(ColumnX(c), y + 1, CellText(row, c).c_str());
    }
}

// The frame is filled, so this wipes the row's text; PrintRow has to follow it.
void RowFrame(const BindRowSpec& row) {
    CP_Frame(5, RowY(row) - 1, 310, 13, CP_MenuBackground());
}

void DrawLabels(const BindRowSpec& row) {
    SelectSmallFont();
    inkColour = 23;
    const int y = RowY(row) - menuLinePitch;
    for (int c = 0; c < row.columns; ++c) PrintAt(ColumnX(c), y + 1, row.labels[c]);
}

// The cursor moved: the row it is on in the cursor colour, the row it left
// in the normal colour with the frame's left end drawn again.
void CustomizeMove(int item) {
    // CP_RunMenu calls this on entry, after a move and at each blink. The row that was left is
    // repainted just once, when the item really differs from the last one.
    if (lastMovedItem != item) {
        if (const BindRowSpec* old = RowOfItem(lastMovedItem)) {
            const int y = RowY(*old) - 1;
            // Same edge colours as CP_Frame. Clearing the cursor cell can wipe the left end of the
            // row's frame, which is why those lines are drawn again.
            const int top = SecondGame() ? 155 : 43, bottom = SecondGame() ? 147 : 35;
            VL_HorizLineScaled(5, 32, y, top);
            VL_HorizLineScaled(5, 32, y + 13, bottom);
            VL_VertLineScaled(y, y + 13, 5, top);
            PrintRow(*old, 23);
        }
    }
    if (const BindRowSpec* row = RowOfItem(item)) PrintRow(*row, 19);
    lastMovedItem = item;
    SelectLargeFont();
}

// Needs activeRows, activeRowCount and activeItems to be set already, since the rows are drawn
// from them.
void DrawCustomizeScreen(bool keys, MenuLayout& layout, MenuItem* items) {
    CP_Backdrop();
    VH_DrawPicture(112, 184, picLegend);
    CP_Banner(10);
    VH_DrawPicture(80, 0, picCustomizeTitle);
    SelectLargeFont();
    paperColour = static_cast<uint8_t>(CP_MenuBackground());
    if (SecondGame()) {
        if (keys) {
            VH_DrawPicture(112, 42, picHeadingKeyboard);
        } else {
            VH_DrawPicture(128, 48, picHeadingMouse);
            VH_DrawPicture(40, 88, picHeadingJoystick);
        }
    } else {
        inkColour = 74;
        PrintCentred(48, keys ? "Keyboard" : "Mouse");
        if (!keys) PrintCentred(87, "Joystick/Gravis GamePad");
    }
    if (!keys) {
        // Must come before the rows are printed and before EnsureCurrent, as both read these
        // states.
        items[0].state = mouseEnabled ? itemEnabled : itemDisabled;
        for (int item : {3, 5, 7}) items[item].state = joystickEnabled ? itemEnabled : itemDisabled;
    }
    for (int i = 0; i < activeRowCount; ++i) {
        DrawLabels(activeRows[i]);
        RowFrame(activeRows[i]);
        PrintRow(activeRows[i], 23);
    }
    EnsureCurrent(layout, items);
    // No row has been highlighted on the fresh screen yet, so the first CustomizeMove must not try
    // to restore an old one.
    lastMovedItem = -1;
    SelectLargeFont();
    VL_ShowFrame();
}

// Publishes the table for the chosen screen, then alternates between CP_RunMenu to choose a row
// and CP_BindRow to edit it, until the menu is left with -1.
void CustomizeScreen(bool keys) {
    MenuLayout& layout = keys ? keyboardMenuLayout : buttonsMenuLayout;
    MenuItem* items = keys ? keyboardMenuItems : buttonsMenuItems;
    activeRows = keys ? keyboardRows : buttonRows;
    activeRowCount = keys ? static_cast<int>(std::size(keyboardRows))
                          : static_cast<int>(std::size(buttonRows));
    activeItems = items;
    DrawCustomizeScreen(keys, layout, items);
    CP_FadeIn();
    for (;;) {
        const int which = CP_RunMenu(layout, items, CustomizeMove);
        if (which < 0) break;
        const BindRowSpec* row = RowOfItem(which);
        // With mouse and joystick both off, EnsureCurrent falls back to item 0 although it is
        // disabled, so a choice can still arrive here and has to be ignored.
        if (!row || items[which].state == itemDisabled) continue;
        CP_BindRow(*row);
        // CP_BindRow leaves the row in the normal colour, but the menu cursor is still on it.
        PrintRow(*row, 19);
        SelectLargeFont();
        VL_ShowFrame();
    }
    // Clears the shared pointers so that RowOfItem finds nothing once the screen is closed.
    activeRows = nullptr;
    activeRowCount = 0;
    activeItems = nullptr;
    CP_FadeOut();
}

// On the mouse row, mask 0xE has bit 0 clear, so editing starts at column 1.
int FirstAllowed(const BindRowSpec& row) {
    for (int c = 0; c < row.columns; ++c)
        if (row.allowed & (1 << c)) return c;
    return 0;
}

// Adding row.columns keeps the remainder from going negative. On the mouse row, stepping left from
// column 1 tries column 0, finds it barred, and goes on to (0 - 1 + 4) % 4 = 3. If no other column
// is allowed, the search comes back to where it began.
int NextAllowed(const BindRowSpec& row, int column, int step) {
    for (int n = 0; n < row.columns; ++n) {
        column = (column + step + row.columns) % row.columns;
        if (row.allowed & (1 << column)) return column;
    }
    return column;
}

// The highlighted box starts two pixels left of ColumnX, so its text lands exactly where PrintRow
// puts it.
void DrawCell(const BindRowSpec& row, int column, const std::string& text) {
    const int x = 58 + 60 * column, y = RowY(row);
    VL_FillRectScaled(x, y, 60, 11, 23);
    CP_Outline(x, y, x + 60, y + 11, 19, 0);
    SelectSmallFont();
    inkColour = 0;
    paperColour = 23;
    PrintAt(x + 2, y + 1, text.c_str());
}

// The order matters: the frame wipes the row, the row text goes over it, and the selected cell is
// drawn on top.
void DrawBindRow(const BindRowSpec& row, int column) {
    RowFrame(row);
    PrintRow(row, 19);
    DrawCell(row, column, CellText(row, column));
    VL_ShowFrame();
}

int LowestBit(uint64_t mask) {
    for (int b = 0; b < 64; ++b)
        if (mask & (uint64_t{1} << b)) return b;
    return -1;
}

// One pick: waits for the key or button to bind to the column. True when
// something was bound.
bool PickBinding(const BindRowSpec& row, int column) {
    // On this row a press of the second button does not cancel the pick; Escape still does.
    const bool firstJoystickRow = row.kind == BindKind::Joystick && row.item == buttonRows[1].item;
    bool shown = false;
    // Set far enough back that the first pass draws the question mark at once.
    uint32_t lastBlink = ticClock() - 12;
    for (;;) {
        if (ticClock() - lastBlink >= 11) {
            lastBlink = ticClock();
            shown = !shown;
            DrawCell(row, column, shown ? "?" : "");
            VL_ShowFrame();
            if (shown) SD_PlaySound(soundWallBump);
        }
        Poll5ms();
        CursorSample ci = CP_PollControls();
        // For mouse and joystick rows these keys must not count as buttons 0 and 1, so both the
        // key presses and the sampled buttons are dropped.
        if (row.kind != BindKind::Keys &&
            (IN_KeyPressed(keyReturn) || IN_KeyPressed(keyLeftCtrl) || IN_KeyPressed(keyLeftAlt))) {
            IN_ForgetKeys();
            ci.pressed0 = ci.pressed1 = 0;
        }
        bool bound = false;
        const int action = row.actions[column];
        switch (row.kind) {
        case BindKind::Mouse: {
            const uint32_t mask = IN_MouseButtonMask() & 7;
            // Exactly one button must be down. Two together, such as mask 3, give -1 and the wait
            // goes on.
            const int button = mask == 1 ? 0 : mask == 2 ? 1 : mask == 4 ? 2 : -1;
            if (button >= 0) {
                BindButton(mouseBindings, mouseBindingCount, button, action);
                SD_PlaySound(soundMenuBind);
                bound = true;
            }
            break;
        }
        case BindKind::Joystick: {
            const int button = LowestBit(IN_JoystickButtonMask());
            // With several joystick buttons down the lowest one counts, and it is ignored if the
            // table has no entry for it.
            if (button >= 0 && button < joystickBindingCount) {
                BindButton(joystickBindings, joystickBindingCount, button, action);
                SD_PlaySound(soundMenuBind);
                bound = true;
            }
            break;
        }
        case BindKind::Keys:
            // Escape is kept for cancelling and therefore cannot be bound to an action.
            if (lastKey != 0 && lastKey != keyEscape) {
                BindKey(row, column, lastKey);
                SD_PlaySound(soundMenuConfirm);
                IN_ForgetKeys();
                bound = true;
            }
            break;
        }
        const bool escape = IN_KeyPressed(keyEscape) || lastKey == keyEscape;
        const bool button1 = !firstJoystickRow && ci.pressed1;
        // Tested before the cancel. The second mouse button also sets pressed1, so in the other
        // order binding it would play the cancel sound and report failure.
        if (bound) return true;
        if (escape || button1) {
            SD_PlaySound(soundMenuBack);
            return false;
        }
    }
}

}  // namespace

// Edits one row until the player leaves it: left and right choose a column, a pick hands over to
// PickBinding, and up, down or Escape return to the menu.
void CP_BindRow(const BindRowSpec& row) {
    SD_PlaySound(soundMenuConfirm);
    // The key that opened the row must be forgotten, or a Return left in lastKey would start a
    // pick straight away.
    IN_ForgetKeys();
    int column = FirstAllowed(row);
    DrawBindRow(row, column);
    CP_AwaitRelease();
    for (;;) {
        Poll5ms();
        CursorSample ci = CP_PollControls();
        if (row.kind != BindKind::Keys &&
            (IN_KeyPressed(keyReturn) || IN_KeyPressed(keyLeftCtrl) || IN_KeyPressed(keyLeftAlt))) {
            IN_ForgetKeys();
            ci.pressed0 = ci.pressed1 = 0;
        }
        bool pick = false;
        if (row.kind == BindKind::Keys) {
            if (lastKey == keyReturn) {
                // Without this PickBinding would find Return still in lastKey and bind it at once.
                IN_ForgetKeys();
                pick = true;
            }
        } else if (IN_JoystickButtonMask() || ci.pressed0 || ci.pressed1 || ci.pressed2 ||
                   ci.pressed3) {
            // On mouse and joystick rows any of the buttons starts a pick, including the second
            // one, so pressed1 leaves the row only when keys are being bound.
            pick = true;
        }
        if (pick) {
            // The result is not needed: the row is redrawn from the tables, which shows the new
            // binding or, after a cancel, the old one.
            PickBinding(row, column);
            CP_AwaitRelease();
            // A button still held would start the next pick at once.
            while (IN_JoystickButtonMask() || (IN_MouseButtonMask() & 7)) {
                IN_PumpEvents();
                Poll5ms();
            }
            IN_ForgetKeys();
            DrawBindRow(row, column);
            continue;
        }
        // One push moves one column, because the direction has to be released before the loop goes
        // on.
        if (ci.compassCode == 2 || ci.compassCode == 6) {
            column = NextAllowed(row, column, ci.compassCode == 2 ? 1 : -1);
            SD_PlaySound(soundMenuStep);
            while (CP_PollHeldControls().compassCode != compassNone) Poll5ms();
            IN_ForgetKeys();
            DrawBindRow(row, column);
            continue;
        }
        if (ci.compassCode == 0 || ci.compassCode == 4 || ci.pressed1 ||
            IN_KeyPressed(keyEscape)) {
            SD_PlaySound(soundMenuBack);
            CP_AwaitRelease();
            IN_ForgetKeys();
            // Refilling the frame removes the highlighted cell before the row is printed in its
            // normal colour.
            RowFrame(row);
            PrintRow(row, 23);
            VL_ShowFrame();
            return;
        }
    }
}

void CP_CustomizeKeys(int) { CustomizeScreen(true); }
void CP_CustomizeButtons(int) { CustomizeScreen(false); }
