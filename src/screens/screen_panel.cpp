#include "screens/screen_panel.h"

#include "platform/clock.h"
#include "text/text.h"
#include "variants/variants.h"
#include "zu_ca/zu_ca.h"
#include "zu_vh/zu_vh.h"
#include "zu_vl/zu_vl.h"

namespace {

int NoSong(int) { return 0; }
void Nothing() {}
void PlainBackdrop() { VL_FillRectScaled(0, 0, 320, 200, CurrentVariant().isSecondGame ? 157 : 41); }
void PlainBanner(int y) {
    const bool second = CurrentVariant().isSecondGame;
    VL_FillRectScaled(0, y, 320, second ? 22 : 24, 0);
    VL_HorizLineScaled(0, 319, second ? y + 23 : y + 22, second ? 0 : 44);
}
void PlainNotice(const char* text) {
    US_CentreTextBox(30, 6);
    US_PrintCentredBox(text);
    VL_ShowFrame();
}
CursorSample KeyboardControls() {
    CursorSample c;
    IN_ReadKeyboardCursor(&c);
    return c;
}
CursorSample HeldKeyboardControls() {
    CursorSample c;
    IN_HeldKeyboardCursor(&c);
    return c;
}
void PlainHoldOff(int tics) {
    const uint32_t start = ticClock();
    while (HeldKeyboardControls().compassCode != compassNone &&
           static_cast<int64_t>(ticClock() - start) < tics)
        SYS_Sleep(5);
}

// Filled by position, so the order must follow the fields of ScreenPanel.
const ScreenPanel standIns = {NoSong,       Nothing,          PlainBackdrop, PlainBanner,
                              PlainNotice,  KeyboardControls, PlainHoldOff,  Nothing};
const ScreenPanel* panel = &standIns;

}  // namespace

// Keeps the pointer and copies nothing, so the table must outlive its use.
void SetScreenPanel(const ScreenPanel* p) { panel = p ? p : &standIns; }

int Scr_PlayMenuSong(int song) { return panel->playMenuSong(song); }
void Scr_DropMenuSong() { panel->dropMenuSong(); }
void Scr_Backdrop() { panel->backdrop(); }
void Scr_Banner(int y) { panel->banner(y); }
void Scr_Notice(const char* text) { panel->notice(text); }
CursorSample Scr_PollControls() { return panel->pollControls(); }
void Scr_HoldOff(int tics) { panel->holdOff(tics); }
void Scr_DisableSaveGame() { panel->disableSaveGame(); }

void Scr_LoadGroup(int group) {
    if (group < 0 || group >= pictureGroupCount) return;
    for (int16_t id : CurrentVariant().pictureGroups[group]) {
        // A negative id ends a group that does not fill its array; Scr_ReleaseGroup stops at the
        // same place.
        if (id < 0) break;
        CA_LoadGraphic(id);
    }
}

void Scr_ReleaseGroup(int group) {
    if (group < 0 || group >= pictureGroupCount) return;
    for (int16_t id : CurrentVariant().pictureGroups[group]) {
        if (id < 0) break;
        CA_FreeGraphic(id);
    }
}
