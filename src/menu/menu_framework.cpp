// The menu machinery: the cursor loop, item drawing, windows, banners, the
// message box and the yes/no question, and reading the controls.
#include "input/key_codes.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "menu/menu.h"
#include "menu/menu_internal.h"
#include "input/input.h"
#include "playloop/playloop.h"
#include "sound/sound.h"
#include "sound/sound_ids.h"
#include "platform/clock.h"
#include "text/text.h"
#include "variants/variants.h"
#include "zu_ca/zu_ca.h"
#include "zu_vh/zu_vh.h"
#include "zu_vl/zu_vl.h"
#include "variants/graphics_ids.h"

// With constinit these objects are initialised statically, before any dynamic initialiser could
// use them.
constinit MenuPanelState menuPanel;
constinit MenuScreenState menuScreen;
constinit MenuTables menuTables;

// The resets assign over the existing object instead of replacing it, so references to its fields,
// like activeRows in the customize screens, stay valid.
void CP_ResetPanelState() { menuPanel = MenuPanelState{}; }
void CP_ResetScreenState() { menuScreen = MenuScreenState{}; }
void CP_ResetMenuTables() { menuTables = MenuTables{}; }

namespace {

// The cursor shows its first frame for 70 tics and flicks to the second
// for 8.
constexpr uint32_t blinkShortTics = 8;
constexpr uint32_t blinkLongTics = 70;
// The comparison is strict: a motion of 60 is ignored and 61 counts.
constexpr int mouseThreshold = 60;
constexpr int joystickThreshold = 60;

// Where PollControls gets mouse motion from. It is not null, because CP_SetMouseMotionReader puts
// the default back when given null.
MouseMotionReader readMouseMotion = IN_ReadMouseMotion;

bool SecondGame() { return CurrentVariant().isSecondGame; }

// The cursor picture sits two pixels above the text line of its item.
int CursorY(const MenuLayout& layout, int index) {
    return layout.y + menuLinePitch * index - 2;
}

// Rounds down to a multiple of 8, so an x of 76 puts the cursor at 72.
int CursorX(const MenuLayout& layout) { return layout.x & ~7; }

bool Enabled(const MenuItem* items, int index) { return items[index].state != itemDisabled; }

// The next enabled item from i in the direction step, wrapping; i itself
// when no other item is enabled.
int StepToEnabled(const MenuLayout& layout, const MenuItem* items, int i, int step) {
    // Running amount times lets the last step land on the starting item again. With four items, a
    // step of 1 from item 3 gives 4, which wraps to 0.
    for (int n = 0; n < layout.amount; ++n) {
        i += step;
        if (i < 0) i = layout.amount - 1;
        if (i >= layout.amount) i = 0;
        if (Enabled(items, i)) return i;
    }
    return i;
}

void ClearCursorCell(int cursorX, int cursorY) {
    VL_FillRectScaled(cursorX - 1, cursorY, 25, 16, CP_MenuBackground());
}

// Codes run clockwise from up: 0 up, 2 right, 4 down, 6 left, with the diagonals between them and
// 8 for no direction. Both arguments must be -1, 0 or 1, or the index leaves the table.
int CompassOf(int x, int y) {
    static constexpr int table[9] = {7, 0, 1, 6, 8, 2, 5, 4, 3};
    return table[(y + 1) * 3 + (x + 1)];
}

// A direction from a motion (dx, dy) past the threshold; horizontal wins.
bool DirectionFromMotion(int dx, int dy, int threshold, CursorSample* out) {
    int x = 0, y = 0;
    // One axis at most is set, so diagonals do not come out of here. For dx = -80, dy = 90 the
    // result is left, xSpeed -127 and code 6.
    if (dx < -threshold)
        x = -1;
    else if (dx > threshold)
        x = 1;
    else if (dy < -threshold)
        y = -1;
    else if (dy > threshold)
        y = 1;
    // The sample is left untouched, so a direction already read from the keyboard survives a still
    // mouse or joystick.
    if (x == 0 && y == 0) return false;
    out->x = x;
    out->y = y;
    out->xSpeed = static_cast<int16_t>(x * 127);
    out->ySpeed = static_cast<int16_t>(y * 127);
    out->compassCode = CompassOf(x, y);
    return true;
}

}  // namespace

namespace menu_detail {

// Prints in the font that is active, so the caller must have selected the right one. The text box
// is set to the full screen height, which CP_Notice later uses for centring.
void PrintItem(const MenuLayout& layout, const MenuItem* items, int index, bool underCursor) {
    inkColour = CP_ItemColour(items[index].state, underCursor);
    paperColour = static_cast<uint8_t>(CP_MenuBackground());
    textBoxX = static_cast<uint16_t>(layout.x + layout.indent);
    textBoxY = static_cast<uint16_t>(layout.y);
    textBoxW = 320;
    textBoxH = 200;
    printCol = textBoxX;
    printRow = static_cast<uint16_t>(layout.y + menuLinePitch * index);
    US_PrintText(items[index].text);
}

void DrawCursor(const MenuLayout& layout, int index, int picture) {
    VH_DrawPicture(CursorX(layout), CursorY(layout, index), picture);
}

// Returns 0 when nothing is enabled, so the result may be a disabled item.
int FirstEnabled(const MenuLayout& layout, const MenuItem* items) {
    for (int i = 0; i < layout.amount; ++i)
        if (Enabled(items, i)) return i;
    return 0;
}

// Call this after the item states are final: it keeps the remembered item unless the index is out
// of range or the item has been disabled in the meantime.
void EnsureCurrent(MenuLayout& layout, const MenuItem* items) {
    if (layout.current < 0 || layout.current >= layout.amount || !Enabled(items, layout.current))
        layout.current = static_cast<int16_t>(FirstEnabled(layout, items));
}

void SelectLargeFont() {
    CA_LoadGraphic(gfxLargeFont);
    activeFont = 1;
}

void SelectSmallFont() {
    CA_LoadGraphic(gfxSmallFont);
    activeFont = 0;
}

void TextWidth(const char* text, int* width, int* height) {
    uint16_t w = 0, h = 0;
    VH_MeasureText(text, &w, &h);
    *width = w;
    *height = h;
}

void PrintAt(int x, int y, const char* text) {
    textBoxX = static_cast<uint16_t>(x);
    printCol = static_cast<uint16_t>(x);
    printRow = static_cast<uint16_t>(y);
    US_PrintText(text);
}

void PrintCentred(int y, const char* text) {
    textBoxX = 0;
    textBoxW = 320;
    printRow = static_cast<uint16_t>(y);
    US_CPrintLine(text);
}

void Poll5ms() { SYS_Sleep(5); }

}  // namespace menu_detail

using namespace menu_detail;

int CP_MenuBackground() { return SecondGame() ? 157 : 45; }

// Disabled items, and states not listed here, look the same with or without the cursor.
uint8_t CP_ItemColour(int16_t state, bool underCursor) {
    switch (state) {
    case itemEnabled:
        return underCursor ? 19 : 23;
    case itemMarked:
        return underCursor ? 71 : 74;
    case itemAbsent:
        return underCursor ? 103 : 107;
    default:
        return static_cast<uint8_t>(disabledEntryColour);
    }
}

void CP_FadeIn() { VL_FadeToPalette(0, 255, basePalette, 10); }

// Fades to a solid colour, not the picture palette, so whatever is drawn next stays hidden until
// CP_FadeIn brings back basePalette.
void CP_FadeOut() {
    if (SecondGame())
        VL_FadeToColor(0, 255, 0, 0, 51, 10);
    else
        VL_FadeToColor(0, 255, 43, 0, 0, 10);
}

void CP_SetItemText(MenuItem& item, const char* text) {
    // strncpy adds no terminator when the text fills the space, so the last byte is set by hand;
    // longer texts are cut to menuTextBytes - 1 characters.
    std::strncpy(item.text, text, menuTextBytes - 1);
    item.text[menuTextBytes - 1] = 0;
}

// Runs the menu until an item is chosen or the player backs out, and returns its index or -1. A
// chosen item's routine runs in here after a fade-out, so the caller must draw its screen and fade
// in again afterwards.
int CP_RunMenu(MenuLayout& layout, MenuItem* items, MenuMoveRoutine routine) {
    EnsureCurrent(layout, items);
    int i = layout.current;
    const int cx = CursorX(layout);
    int y = CursorY(layout, i);
    DrawCursor(layout, i, picCursor);
    if (highlightOnEntry) PrintItem(layout, items, i, true);
    if (routine) routine(i);
    VL_ShowFrame();

    int shape = picCursor;
    uint32_t interval = blinkShortTics;
    uint32_t lastChange = ticClock();
    bool chosen = false;
    for (;;) {
        if (ticClock() - lastChange > interval) {
            lastChange = ticClock();
            if (shape == picCursor) {
                shape = picCursorBlink;
                interval = blinkShortTics;
            } else {
                shape = picCursor;
                interval = blinkLongTics;
            }
            DrawCursor(layout, i, shape);
            // Drawing the cursor may paint over the row beneath it, so the hook gets a chance to
            // redraw at each blink.
            if (routine) routine(i);
            VL_ShowFrame();
        } else {
            Poll5ms();
        }

        // Pausing in a menu just stops or restarts the music. musicToggle is 1 while it plays, and
        // the XOR flips it between 1 and 0.
        if (pauseRequested) {
            if (musicToggle == 1)
                SD_HaltMusic();
            else
                SD_ResumeSequencer();
            musicToggle ^= 1;
            SYS_Sleep(24);
            IN_ForgetKeys();
            pauseRequested = false;
        }

        if (lastChar) {
            int c = lastChar;
            // Folds lower case to upper, 'n' (110) to 'N' (78), and compares that with the item's
            // first character as stored.
            if (c > 96) c -= 32;
            int found = -1;
            for (int n = 1; n < layout.amount && found < 0; ++n) {
                // The search begins after the current item and wraps: with five items and i = 3 it
                // tries 4, 0, 1, 2. Repeating a letter therefore walks through the items that
                // share it.
                const int j = (i + n) % layout.amount;
                if (Enabled(items, j) && static_cast<uint8_t>(items[j].text[0]) == c) found = j;
            }
            // Cleared even without a match, or the same character would be searched for again on
            // each pass.
            lastChar = 0;
            if (found >= 0) {
                CP_UnselectItem(layout, items, cx, y, i);
                // Wipes the cursor column over the full height of the menu, from the first item to
                // the last.
                VL_FillRectScaled(cx - 1, CursorY(layout, 0), 25,
                                  menuLinePitch * (layout.amount - 1) + 16, CP_MenuBackground());
                i = found;
                y = CursorY(layout, i);
                shape = picCursor;
                DrawCursor(layout, i, shape);
                PrintItem(layout, items, i, true);
                if (routine) routine(i);
                VL_ShowFrame();
                SD_PlaySound(soundMenuMove);
                IN_ForgetKeys();
            }
        }

        CursorSample ci = CP_PollControls();
        const int code = ci.compassCode;
        if (code == 0 || code == 4) {
            const int step = code == 0 ? -1 : 1;
            CP_UnselectItem(layout, items, cx, y, i);
            const int neighbour = i + step;
            int halfY = y;
            // The halfway picture is shown only when the next item is adjacent and enabled. A move
            // that wraps or skips disabled items goes there directly.
            if (neighbour >= 0 && neighbour < layout.amount && Enabled(items, neighbour)) {
                halfY = y + 6 * step;
                VH_DrawPicture(cx, halfY, picCursor);
                VL_ShowFrame();
                SD_PlaySound(soundMenuStep);
                SYS_Sleep(114);
            }
            i = StepToEnabled(layout, items, i, step);
            // halfY is where the cursor was last drawn: 6 pixels along after a half step,
            // otherwise still the old y.
            ClearCursorCell(cx, halfY);
            y = CursorY(layout, i);
            shape = picCursor;
            DrawCursor(layout, i, shape);
            PrintItem(layout, items, i, true);
            if (routine) routine(i);
            VL_ShowFrame();
            SD_PlaySound(soundMenuMove);
            // Sets the repeat rate for a held direction.
            CP_HoldOff(20);
        }

        if (ci.pressed0 || IN_KeyPressed(keySpace) || IN_KeyPressed(keyReturn)) {
            chosen = true;
            break;
        }
        // The second button does not back out while left Alt is held; Escape does regardless.
        if (IN_KeyPressed(keyEscape) || (ci.pressed1 && !IN_KeyDown(keyLeftAlt))) break;
    }

    IN_ForgetKeys();
    // Leaving on the same item as last time turns highlightOnEntry off. A different item is
    // highlighted now, and the next CP_RunMenu highlights its starting item on entry.
    if (i == lastMenuPick) {
        highlightOnEntry = false;
    } else {
        ClearCursorCell(cx, y);
        PrintItem(layout, items, i, true);
        highlightOnEntry = true;
    }
    if (routine) routine(i);
    VL_ShowFrame();
    // Saved before both exits, so the menu reopens on this item even after backing out.
    layout.current = static_cast<int16_t>(i);
    lastMenuPick = i;

    if (!chosen) {
        SD_PlaySound(soundMenuBack);
        return -1;
    }
    // Items without a routine, such as the switches of the control menu, are simply reported to
    // the caller with the screen still lit.
    if (items[i].routine) {
        SD_PlaySound(soundMenuConfirm);
        CP_FadeOut();
        items[i].routine(0);
    }
    return i;
}

// The item at layout.current is drawn highlighted, so EnsureCurrent should have run first.
void CP_DrawItems(const MenuLayout& layout, const MenuItem* items) {
    for (int i = 0; i < layout.amount; ++i) PrintItem(layout, items, i, i == layout.current);
    inkColour = 23;
}

// cursorY is passed in because the caller knows where the cursor really is; it is not worked out
// from index.
void CP_UnselectItem(const MenuLayout& layout, const MenuItem* items, int cursorX, int cursorY,
                     int index) {
    ClearCursorCell(cursorX, cursorY);
    PrintItem(layout, items, index, false);
    VL_ShowFrame();
}

void CP_Backdrop() {
    if (SecondGame())
        VH_DrawPicture(0, 0, picMenuBackdrop);
    else
        VL_FillRectScaled(0, 0, 320, 200, 41);
}

void CP_Banner(int y) {
    if (SecondGame()) {
        VL_FillRectScaled(0, y, 320, 22, 0);
        VL_HorizLineScaled(0, 319, y + 23, 0);
    } else {
        VL_FillRectScaled(0, y, 320, 24, 0);
        VL_HorizLineScaled(0, 319, y + 22, 44);
    }
}

void CP_Outline(int x1, int y1, int x2, int y2, int topLeft, int bottomRight) {
    VL_HorizLineScaled(x1, x2, y1, topLeft);
    VL_VertLineScaled(y1, y2, x1, topLeft);
    // Drawn after the top and left lines, so this colour wins in the corners they share.
    VL_HorizLineScaled(x1, x2, y2, bottomRight);
    VL_VertLineScaled(y1, y2, x2, bottomRight);
}

void CP_Frame(int x, int y, int w, int h, int fill) {
    VL_FillRectScaled(x, y, w, h, fill);
    if (SecondGame())
        CP_Outline(x, y, x + w, y + h, 155, 147);
    else
        CP_Outline(x, y, x + w, y + h, 43, 35);
}

void CP_Notice(const char* text) {
    SelectLargeFont();
    std::string all(text);
    int lines = 0, widest = 0, last = 0, fontH = 0;
    size_t start = 0;
    for (;;) {
        const size_t end = all.find('\n', start);
        const std::string line = all.substr(start, end == std::string::npos ? end : end - start);
        int w = 0;
        TextWidth(line.c_str(), &w, &fontH);
        ++lines;
        if (end == std::string::npos) {
            // The last line gets 10 pixels more than it needs, which leaves room for the blinking
            // cursor CP_AskYesNo draws behind it.
            last = w;
            break;
        }
        widest = std::max(widest, w);
        start = end + 1;
    }
    // fontH comes from the last line measured; if that gave no height, a letter is measured
    // instead so the box does not collapse.
    if (fontH == 0) {
        uint16_t w = 0, h = 0;
        VH_MeasureText("A", &w, &h);
        fontH = h;
    }
    const int h = lines * fontH;
    const int w = std::max(widest, last + 10);
    // Vertical centring uses textBoxH as it was left by earlier printing, 200 after PrintItem.
    const int top = textBoxH / 2 - h / 2;
    const int left = 160 - w / 2;
    CP_Frame(left - 5, top - 5, w + 10, h + 10, 23);
    CP_Outline(left - 5, top - 5, left + w + 5, top + h + 5, 19, 0);
    inkColour = 0;
    paperColour = 23;
    PrintAt(left, top, text);
    VL_ShowFrame();
}

bool CP_AskYesNo(const char* text) {
    CP_Notice(text);
    IN_ForgetKeys();
    CP_AwaitRelease();
    // The print position still stands where the message ended, so it must be read before anything
    // else is printed.
    const int cx = printCol, cy = printRow;
    bool shown = false;
    uint32_t lastBlink = ticClock() - 11;
    bool yes = false;
    for (;;) {
        if (ticClock() - lastBlink >= 10) {
            lastBlink = ticClock();
            shown = !shown;
            // Wipes the cursor cell in the box's fill colour, then draws the underscore on
            // alternate blinks.
            VL_FillRectScaled(cx, cy, 8, 13, 23);
            if (shown) {
                inkColour = 0;
                penX = cx;
                penY = cy;
                VH_DrawText("_");
            }
            VL_ShowFrame();
        }
        Poll5ms();
        const CursorSample ci = CP_PollControls();
        if (IN_KeyPressed(keyLetter('y')) || ci.pressed0) {
            yes = true;
            break;
        }
        if (IN_KeyPressed(keyLetter('n')) || IN_KeyPressed(keyEscape) || ci.pressed1) break;
    }
    // The answering key is forgotten and released before returning, so the calling menu does not
    // take it as a choice of its own.
    IN_ForgetKeys();
    CP_AwaitRelease();
    SD_PlaySound(yes ? soundMenuConfirm : soundMenuBack);
    return yes;
}

namespace {
// takePresses: a key or a mouse button tapped since the last poll counts as
// pressed, and the poll takes its press; otherwise only what is held counts
// (the waits that last while something is held).
CursorSample PollControls(bool takePresses) {
    CursorSample ci;
    // The keyboard is read first and the other devices write over it: mouse motion replaces the
    // direction, and mouse buttons replace the presses only if one is down.
    if (takePresses)
        IN_ReadKeyboardCursor(&ci);
    else
        IN_HeldKeyboardCursor(&ci);
    bool fromMouse = false;
    if (mouseEnabled) {
        int dx = 0, dy = 0;
        readMouseMotion(&dx, &dy);
        fromMouse = DirectionFromMotion(dx, dy, mouseThreshold, &ci);
        const uint32_t buttons = takePresses ? IN_TakeMouseButtons() : IN_MouseButtonMask();
        if (buttons & 7) {
            ci.pressed0 = (buttons & 1) != 0;
            ci.pressed1 = (buttons & 2) != 0;
            ci.pressed2 = (buttons & 4) != 0;
            ci.pressed3 = 0;
            fromMouse = true;
        }
    }
    // The joystick is consulted only when the mouse gave neither motion nor a button, so the two
    // do not compete within one sample.
    if (!fromMouse && joystickEnabled && IN_HasJoystick()) {
        int jx = 0, jy = 0;
        IN_JoystickAxes(&jx, &jy);
        DirectionFromMotion(jx, jy, joystickThreshold, &ci);
        const uint64_t buttons = IN_JoystickButtonMask();
        if (buttons) {
            ci.pressed0 = (buttons & 1) != 0;
            ci.pressed1 = (buttons & 2) != 0;
            ci.pressed2 = (buttons & 4) != 0;
            ci.pressed3 = (buttons & 8) != 0;
        }
    }
    return ci;
}
}  // namespace

// Taking a press uses it up, so a loop should poll once per pass and keep the sample; a second
// call could miss the tap.
CursorSample CP_PollControls() { return PollControls(true); }
CursorSample CP_PollHeldControls() { return PollControls(false); }

void CP_SetMouseMotionReader(MouseMotionReader reader) {
    readMouseMotion = reader ? reader : IN_ReadMouseMotion;
}

// Reports what is held and leaves pending taps for the next CP_PollControls.
void CP_ReadControls(CursorSample* out) { *out = CP_PollHeldControls(); }

namespace {
bool AnyPressed(const CursorSample& ci) {
    return ci.pressed0 || ci.pressed1 || ci.pressed2 || ci.pressed3;
}
}  // namespace

// Works on held state, so it uses up no taps. A held direction does not keep it waiting, since
// only keys and buttons are checked.
void CP_AwaitRelease() {
    for (;;) {
        const CursorSample ci = PollControls(false);
        if (!IN_KeyDown(keySpace) && !IN_KeyDown(keyReturn) && !IN_KeyDown(keyEscape) &&
            !AnyPressed(ci))
            return;
        Poll5ms();
    }
}

// Returns as soon as the direction is released, or after the given tics if it is still held; menus
// use this to repeat a held direction at a steady pace.
void CP_HoldOff(int tics) {
    const uint32_t start = ticClock();
    for (;;) {
        if (PollControls(false).compassCode == compassNone) return;
        if (ticClock() - start >= static_cast<uint32_t>(tics)) return;
        Poll5ms();
    }
}

// Returns the position at which the previous music stopped, so the caller can keep it. The song
// number is remembered for CP_DropMenuSong.
int CP_PlayMenuSong(int logicalSong) {
    currentMenuSong = logicalSong;
    const int position = SD_HaltMusic();
    const int chunk = audioMusicBase + logicalSong;
    CA_DropAudio(chunk);
    CA_FetchAudio(chunk);
    SD_StartMusic(chunk, 0);
    // Marks music as playing, so the next pause request in CP_RunMenu halts it.
    musicToggle = 1;
    return position;
}

void CP_DropMenuSong() { CA_DropAudio(audioMusicBase + currentMenuSong); }

void CP_LoadGroup(int group) {
    if (group < 0 || group >= pictureGroupCount) return;
    for (int16_t id : CurrentVariant().pictureGroups[group]) {
        // A negative id ends the list early; groups shorter than the array rely on it.
        if (id < 0) break;
        CA_LoadGraphic(id);
    }
}

// Walks the same list as CP_LoadGroup with the same end mark, so it frees exactly the pictures
// that call loaded. An unknown group number is ignored.
void CP_ReleaseGroup(int group) {
    if (group < 0 || group >= pictureGroupCount) return;
    for (int16_t id : CurrentVariant().pictureGroups[group]) {
        if (id < 0) break;
        CA_FreeGraphic(id);
    }
}
