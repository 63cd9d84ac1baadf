// The load and save menus: the slot list, naming a saved game, the
// overwrite question, the busy box, and the quick save and quick load of
// the function keys.
#include <cstdio>
#include <cstring>
#include <string>

#include "hm_game/hm_game.h"
#include "input/input.h"
#include "menu/menu.h"
#include "menu/menu_internal.h"
#include "menu/menu_saves.h"
#include "player/player.h"
#include "playloop/play_loop.h"
#include "playloop/playloop.h"
#include "savegame/save_slots.h"
#include "savegame/savegame.h"
#include "sound/sound.h"
#include "sound/sound_ids.h"
#include "text/text.h"
#include "variants/variants.h"
#include "view3d/frame.h"
#include "zu_vh/zu_vh.h"
#include "zu_vl/zu_vl.h"
#include "variants/graphics_ids.h"

using menu_detail::PrintAt;
using menu_detail::SelectLargeFont;
using menu_detail::SelectSmallFont;

namespace {

constexpr int slotColour = 23;
constexpr int markedSlotColour = 19;
constexpr int slotLeft = 109;
constexpr int slotRight = 245;
constexpr int slotTop = 55;
constexpr int slotTextX = 111;
constexpr int slotTextTop = 56;
constexpr char emptySlotText[] = "      - empty -";
// The widest name the slot's box holds in the small font, as typed.
constexpr int slotNameWidth = 121;
constexpr char saveFailedMessage[] = "Unable to save the game!\nThe slot keeps what it held.";

// References, not copies. slotMenuLayout.current is the list's cursor and also serves as the last
// slot for CP_LastSlotUsed, QuickLoad and QuickSave, so changing it changes which slot F8 and F9
// act on.
inline constexpr auto& slotMenuLayout = menuTables.slotMenuLayout;
inline constexpr auto& slotMenuItems = menuTables.slotMenuItems;
inline constexpr auto& markedSlot = menuScreen.markedSlot;

bool SecondGame() { return CurrentVariant().isSecondGame; }

int SlotY(int slot) { return slotTop + menuLinePitch * slot; }

// Keys pressed earlier are forgotten first, or one of them could dismiss the message before it is
// read. CP_ScanSlots also installs this as saveNotice.
void NoticeAndWait(const char* text) {
    CP_Notice(text);
    VL_ShowFrame();
    IN_ForgetKeys();
    IN_AwaitPress();
}

// The per-move routine of both lists. It repaints the slot left behind in the plain colour, then
// the new one. A markedSlot of -1, set by CP_DrawSlotScreen, means there is no old slot to
// repaint.
void MarkSlot(int slot) {
    if (markedSlot >= 0 && markedSlot < saveSlotCount && markedSlot != slot)
        CP_PrintSlot(markedSlot, slotColour);
    CP_PrintSlot(slot, markedSlotColour);
    markedSlot = slot;
    VL_ShowFrame();
}

// Fills x 110 to 244 and ten rows, just inside the outline CP_PrintSlot draws from 109 to 245 over
// twelve rows, so the border survives.
void ClearSlotInside(int slot) {
    VL_FillRectScaled(slotLeft + 1, SlotY(slot) + 1, slotRight - slotLeft - 1, 10, CP_MenuBackground());
}

// The second game swaps group 3 for group 6 while a list is open. LeaveSlotScreens undoes it, so
// the two must be called in pairs on every way out.
void EnterSlotScreens() {
    if (SecondGame()) {
        CP_ReleaseGroup(3);
        CP_LoadGroup(6);
    }
}

// The fade comes first so that the graphics are swapped behind a black screen. Callers get control
// back with the screen dark.
void LeaveSlotScreens() {
    CP_FadeOut();
    if (SecondGame()) {
        CP_ReleaseGroup(6);
        CP_LoadGroup(3);
    }
}

// At most saveNameBytes - 1 characters are copied over a zeroed entry, so the last byte stays 0
// and a longer name is cut. Text passed as a char pointer becomes a std::string before the entry
// is cleared, so clearing cannot destroy the source.
void SetSlotName(int slot, const std::string& name) {
    std::memset(saveSlotNames[slot], 0, saveNameBytes);
    std::strncpy(saveSlotNames[slot], name.c_str(), saveNameBytes - 1);
}

// Writes the slot with its current name; on failure the slot's entry is
// put back as it was and the panel says so.
bool WriteSlot(int slot, bool usedBefore, const char* nameBefore, int iconX, int iconY) {
    std::string error;
    // The slot already holds its new name when this is called. nameBefore must therefore point to
    // the caller's own copy; a pointer into saveSlotNames would restore the new name.
    if (Save_WriteSlot(slot, saveSlotNames[slot], iconX, iconY, &error)) {
        saveSlotUsed[slot] = true;
        return true;
    }
    std::printf("%s\n", error.c_str());
    saveSlotUsed[slot] = usedBefore;
    SetSlotName(slot, nameBefore);
    NoticeAndWait(saveFailedMessage);
    return false;
}

// The position the level song is saved with while it is playing: halting
// it gives the position, and it goes on from there at once.
void TakePlayingMusicPosition() {
    const int32_t position = StopLevelMusic();
    ResumeLevelMusic(position);
    musicPositionToSave = position;
}

// savedGameLoaded is set just for the duration of the read, because play carries on in place.
// CP_LoadMenu leaves it set instead, so that the campaign restarts. If the read fails, the screen
// and music are not touched here.
bool QuickLoad() {
    const int slot = slotMenuLayout.current;
    savedGameLoaded = true;
    const bool loaded = Save_ReadSlot(slot, 0, 0);
    savedGameLoaded = false;
    if (!loaded) return false;
    DrawPlayScreenAll();
    ResumeLevelMusic(savedMusicPosition);
    RetimeFrameClock();
    quickSlotReady = true;
    return true;
}

// Reached through CP_SaveMenu for a slot in use, hence the fixed true for usedBefore. An automatic
// name is renewed, while one the player typed is kept; the earlier name is copied first in case
// the write fails.
bool QuickSave() {
    const int slot = slotMenuLayout.current;
    const std::string before = saveSlotNames[slot];
    if (Save_NameLooksAutomatic(saveSlotNames[slot])) SetSlotName(slot, Save_AutomaticName());
    if (levelInPlay) TakePlayingMusicPosition();
    return WriteSlot(slot, true, before.c_str(), 0, 0);
}

}  // namespace

// Returns with the large font selected and the ink set to the slot's colour. Code that goes on to
// print or edit in the slot has to select the small font again.
void CP_PrintSlot(int slot, int colour) {
    inkColour = static_cast<uint8_t>(colour);
    paperColour = static_cast<uint8_t>(CP_MenuBackground());
    CP_Outline(slotLeft, SlotY(slot), slotRight, SlotY(slot) + 11, colour, colour);
    SelectSmallFont();
    PrintAt(slotTextX, slotTextTop + menuLinePitch * slot,
            saveSlotUsed[slot] ? saveSlotNames[slot] : emptySlotText);
    SelectLargeFont();
}

void CP_DrawSlotScreen(bool save) {
    CP_Backdrop();
    SelectLargeFont();
    VH_DrawPicture(112, 184, picLegend);
    CP_Frame(75, 50, 175, 140, CP_MenuBackground());
    CP_Banner(10);
    VH_DrawPicture(60, 0, save ? picSaveTitle : picLoadTitle);
    for (int i = 0; i < saveSlotCount; ++i) CP_PrintSlot(i, slotColour);
    // The loop above has just painted the slots in the plain colour, so no slot counts as marked
    // until MarkSlot runs.
    markedSlot = -1;
    CP_DrawItems(slotMenuLayout, slotMenuItems);
    VL_ShowFrame();
    CP_FadeIn();
    CP_AwaitRelease();
}

// The outline ends at 226 and 122, which is the frame's corner plus its size: 96 + 130 and 80 +
// 42. The icon's position is the same one the menus pass on to the reading and writing of the
// slot.
void CP_BusyBox(bool save) {
    CP_Frame(96, 80, 130, 42, 23);
    CP_Outline(96, 80, 226, 122, 19, 0);
    VH_DrawPicture(saveIconX, saveIconY, saveIconFirst);
    SelectLargeFont();
    inkColour = 0;
    paperColour = 23;
    PrintAt(142, 93, save ? "Saving..." : "Loading...");
    VL_ShowFrame();
}

void CP_ScanSlots() {
    // Installed ahead of the scan so that the scan can already use it. The small font is chosen
    // before measuring because the names are printed in it.
    saveNotice = NoticeAndWait;
    Save_ScanSlots();
    // A name written by something else may be wider than the box: it is
    // cut as the line input cuts a typed one.
    SelectSmallFont();
    for (int slot = 0; slot < saveSlotCount; ++slot) {
        char* name = saveSlotNames[slot];
        size_t length = std::strlen(name);
        int width = 0, height = 0;
        // Drops the last character and measures again until the name fits or is empty. A name 125
        // wide whose last letter takes 6 becomes 119 and stays, being within 121. Only the copy in
        // memory is shortened.
        for (menu_detail::TextWidth(name, &width, &height); length > 0 && width > slotNameWidth;
             menu_detail::TextWidth(name, &width, &height))
            name[--length] = 0;
    }
    SelectLargeFont();
}

// Routines for the main menu's items. The result can be dropped because a successful load reports
// itself through leaveMenus; a save does not set it, so the main menu stays open.
void CP_LoadGame(int) { CP_LoadMenu(false); }
void CP_SaveGame(int) { CP_SaveMenu(false); }

bool CP_LastSlotUsed() { return saveSlotUsed[slotMenuLayout.current]; }
const char* CP_LastSlotName() { return saveSlotNames[slotMenuLayout.current]; }

// True means a game was loaded, false that the list was left or a quick load failed. A quick
// request for an empty slot falls through to the list.
bool CP_LoadMenu(bool quick) {
    if (quick && saveSlotUsed[slotMenuLayout.current]) return QuickLoad();

    EnterSlotScreens();
    CP_DrawSlotScreen(false);
    bool loaded = false;
    for (;;) {
        const int slot = CP_RunMenu(slotMenuLayout, slotMenuItems, MarkSlot);
        if (slot < 0) break;
        if (!saveSlotUsed[slot]) continue;  // nothing to load: the list stays
        SD_PlaySound(soundMenuConfirm);
        CP_BusyBox(false);
        savedGameLoaded = true;  // stays set: the campaign restarts with the game
        if (!Save_ReadSlot(slot, saveIconX, saveIconY)) {
            // The reason has been shown; the list is drawn again.
            CP_DrawSlotScreen(false);
            continue;
        }
        // Closes the main menu as well as this list, and from now on F8 and F9 may use this slot
        // directly.
        leaveMenus = true;
        quickSlotReady = true;
        SD_PlaySound(soundMenuConfirm);
        loaded = true;
        break;
    }
    LeaveSlotScreens();
    return loaded;
}

// The quick request falls back to the list for an empty slot, as in CP_LoadMenu. True means that
// the game was written.
bool CP_SaveMenu(bool quick) {
    if (quick && saveSlotUsed[slotMenuLayout.current]) return QuickSave();

    EnterSlotScreens();
    CP_DrawSlotScreen(true);
    bool saved = false;
    for (;;) {
        const int slot = CP_RunMenu(slotMenuLayout, slotMenuItems, MarkSlot);
        if (slot < 0) break;
        // Both are taken before the name is touched, since a failed write and an escaped edit each
        // put the slot back from them.
        const bool usedBefore = saveSlotUsed[slot];
        const std::string nameBefore = saveSlotNames[slot];
        if (usedBefore) {
            if (!CP_AskYesNo("There's already a game\nsaved at this position.\n      Overwrite?")) {
                // The question was drawn over the list, so the list is drawn again after yes as
                // well as no.
                CP_DrawSlotScreen(true);
                continue;
            }
            if (Save_NameLooksAutomatic(saveSlotNames[slot])) SetSlotName(slot, Save_AutomaticName());
            CP_DrawSlotScreen(true);
            CP_PrintSlot(slot, markedSlotColour);
        } else {
            SetSlotName(slot, Save_AutomaticName());
        }

        SD_PlaySound(soundMenuConfirm);
        // Editing happens in a local copy, so the slot's entry changes only once the line is
        // accepted. The input is bounded both by the entry's size and by the width of the box.
        char buffer[saveNameBytes];
        std::memcpy(buffer, saveSlotNames[slot], saveNameBytes);
        buffer[saveNameBytes - 1] = 0;
        SelectSmallFont();
        const int y = slotTextTop + menuLinePitch * slot;
        // An unused slot still shows the "- empty -" text, which has to go before the line input
        // draws there. A used slot already shows its name.
        if (!usedBefore) {
            ClearSlotInside(slot);
            VL_ShowFrame();
        }
        inkColour = markedSlotColour;
        paperColour = static_cast<uint8_t>(CP_MenuBackground());
        if (US_EditLine(slotTextX, y, buffer, buffer, true, saveNameBytes - 1, slotNameWidth)) {
            SetSlotName(slot, buffer);
            saveSlotUsed[slot] = true;
            CP_BusyBox(true);
            const bool ok = WriteSlot(slot, usedBefore, nameBefore.c_str(), saveIconX, saveIconY);
            SelectLargeFont();
            // The busy box and the failure message cover the list, and WriteSlot has already
            // restored the entry, so a redraw is enough to let the player choose again.
            if (!ok) {
                CP_DrawSlotScreen(true);
                continue;
            }
            SD_PlaySound(soundMenuConfirm);
            quickSlotReady = true;
            saved = true;
            break;
        }
        // Escaped: the slot shows what it held, and the list stays open.
        saveSlotUsed[slot] = usedBefore;
        // The entry may hold a fresh automatic name by now, so it is put back even though nothing
        // was accepted. The inside is cleared before printing because the typed text may be longer
        // than the old name.
        SetSlotName(slot, nameBefore);
        ClearSlotInside(slot);
        CP_PrintSlot(slot, markedSlotColour);
        VL_ShowFrame();
        SD_PlaySound(soundMenuBack);
        SelectLargeFont();
    }
    LeaveSlotScreens();
    return saved;
}
