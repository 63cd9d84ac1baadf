// The control menu (mouse and joystick switches, always run, crosshair)
// and the mouse-sensitivity sliders.
#include "input/key_codes.h"

#include "input/input.h"
#include "menu/menu.h"
#include "menu/menu_internal.h"
#include "playloop/playloop.h"
#include "sound/sound.h"
#include "sound/sound_ids.h"
#include "platform/clock.h"
#include "text/text.h"
#include "variants/variants.h"
#include "view3d/frame.h"
#include "zu_vh/zu_vh.h"
#include "zu_vl/zu_vl.h"
#include "variants/graphics_ids.h"

using namespace menu_detail;

namespace {

bool SecondGame() { return CurrentVariant().isSecondGame; }

void Box(int y, bool ticked) { VH_DrawPicture(56, y, ticked ? picBoxTicked : picBoxEmpty); }

// Puts the whole screen together from the current settings, so CP_ControlMenu calls it again after
// a switch flips instead of patching one box.
void DrawControlMenu() {
    CP_Backdrop();
    CP_Banner(10);
    VH_DrawPicture(80, 0, picControlTitle);
    VH_DrawPicture(112, 184, picLegend);
    CP_Frame(16, 81, 284, 99, CP_MenuBackground());
    inkColour = 23;
    // The states must be set before EnsureCurrent, which moves the cursor off a disabled item, and
    // before CP_DrawItems, which takes its colours from them. Items 0 and 2 depend on the device
    // being present, while item 1 depends on the mouse being switched on.
    controlMenuItems[0].state = mouseAvailable ? itemEnabled : itemDisabled;
    controlMenuItems[2].state = IN_HasJoystick() ? itemEnabled : itemDisabled;
    controlMenuItems[1].state = mouseEnabled ? itemEnabled : itemDisabled;
    EnsureCurrent(controlMenuLayout, controlMenuItems);
    SelectLargeFont();
    CP_DrawItems(controlMenuLayout, controlMenuItems);
    // The boxes must line up with the items they belong to, 13 pixels per index: item 0 at 89,
    // item 2 at 89 + 26 = 115, item 5 at 154 and item 6 at 167.
    Box(89, mouseEnabled);
    Box(115, joystickEnabled);
    Box(154, alwaysRun);
    Box(167, crosshairOn);
    DrawCursor(controlMenuLayout, controlMenuLayout.current, 24);
    VL_ShowFrame();
}

// ---- the sensitivity sliders ----

constexpr int sliderX = 60;
constexpr int horizontalY = 97;
constexpr int verticalY = 136;

// The track is 200 wide and the knob 20, which gives ten positions, 0 to 9. For n = 9 the knob
// runs from 60 + 180 = 240 to 260, exactly the right end of the track; a larger n would draw
// outside it.
void DrawSlider(int y, int n) {
    VL_FillRectScaled(sliderX, y, 200, 10, 23);
    CP_Outline(sliderX, y, sliderX + 200, y + 10, 19, 0);
    CP_Outline(sliderX + 20 * n, y, sliderX + 20 + 20 * n, y + 10, 74, 0);
    VL_FillRectScaled(sliderX + 1 + 20 * n, y + 1, 19, 9, 71);
}

void DrawSliders() {
    DrawSlider(horizontalY, mouseSensitivityX);
    DrawSlider(verticalY, mouseSensitivityY);
}

void DrawSensitivityScreen() {
    CP_Backdrop();
    VH_DrawPicture(112, 184, picLegend);
    CP_Frame(10, 80, 300, 69, CP_MenuBackground());
    SelectLargeFont();
    paperColour = static_cast<uint8_t>(CP_MenuBackground());
    inkColour = 74;
    PrintCentred(82, "Horizontal Sensitivity");
    PrintCentred(121, "Vertical Sensitivity");
    inkColour = 23;
    PrintAt(14, 95, "Slow");
    PrintAt(14, 134, "Slow");
    PrintAt(269, 95, "Fast");
    PrintAt(269, 134, "Fast");
    DrawSliders();
    VL_ShowFrame();
}

}  // namespace

// The second game swaps picture group 3 for group 1 while this menu is open and swaps them back on
// the way out, so the two blocks must stay mirror images.
void CP_ControlMenu(int) {
    if (SecondGame()) {
        CP_ReleaseGroup(3);
        CP_LoadGroup(1);
    }
    DrawControlMenu();
    CP_FadeIn();
    CP_AwaitRelease();
    for (;;) {
        const int which = CP_RunMenu(controlMenuLayout, controlMenuItems);
        if (which < 0) break;
        switch (which) {
        case 0:
        case 2:
        case 5:
        case 6:
            // These four items are plain switches: the screen stays lit and is redrawn in place,
            // without a fade.
            if (which == 0) mouseEnabled = !mouseEnabled;
            if (which == 2) joystickEnabled = !joystickEnabled;
            if (which == 5) alwaysRun = !alwaysRun;
            if (which == 6) crosshairOn = !crosshairOn;
            DrawControlMenu();
            // Switching a device changes which customize rows are enabled. An index of -1 is out
            // of range, so EnsureCurrent picks the first enabled item when those screens next
            // open.
            keyboardMenuLayout.current = -1;
            buttonsMenuLayout.current = -1;
            SD_PlaySound(soundMenuConfirm);
            break;
        default:
            // CP_RunMenu has faded the screen out if the chosen item has a routine, so this menu
            // must be drawn and faded in again.
            DrawControlMenu();
            CP_FadeIn();
            CP_AwaitRelease();
            break;
        }
    }
    CP_FadeOut();
    if (SecondGame()) {
        CP_ReleaseGroup(1);
        CP_LoadGroup(3);
    }
}

void CP_SensitivityMenu(int) {
    // The sliders change the live settings directly; these copies let Escape put both back.
    const int32_t keptX = mouseSensitivityX, keptY = mouseSensitivityY;
    DrawSensitivityScreen();
    CP_FadeIn();
    bool vertical = false;
    int shape = picCursor;
    uint32_t interval = 8, lastChange = ticClock();
    const int bg = CP_MenuBackground();
    for (;;) {
        if (ticClock() - lastChange > interval) {
            lastChange = ticClock();
            shape = shape == picCursor ? picCursorBlink : picCursor;
            interval = shape == picCursorBlink ? 8 : 70;
        }
        // Erases the cursor beside the other slider on each pass, so a change of row needs no
        // drawing of its own.
        VL_FillRectScaled(30, vertical ? 81 : 120, 25, 16, bg);
        VH_DrawPicture(33, vertical ? 120 : 81, shape);
        VL_ShowFrame();
        Poll5ms();
        const CursorSample ci = CP_PollControls();
        int32_t& value = vertical ? mouseSensitivityY : mouseSensitivityX;
        if (ci.compassCode == 0 && vertical) {
            vertical = false;
            SD_PlaySound(soundMenuStep);
        } else if (ci.compassCode == 4 && !vertical) {
            vertical = true;
            SD_PlaySound(soundMenuStep);
        } else if (ci.compassCode == 2 || ci.compassCode == 6) {
            const int32_t before = value;
            // The limits 0 and 9 match the knob positions of DrawSlider. At a limit the value
            // stays put, and nothing is redrawn or played.
            if (ci.compassCode == 2 && value < 9) ++value;
            if (ci.compassCode == 6 && value > 0) --value;
            if (value != before) {
                DrawSliders();
                VL_ShowFrame();
                SD_PlaySound(soundMenuStep);
                // A held direction repeats after 20 tics; letting go ends the wait early.
                CP_HoldOff(20);
            }
        }
        if (ci.pressed0 || IN_KeyPressed(keySpace) || IN_KeyPressed(keyReturn)) {
            SD_PlaySound(soundMenuConfirm);
            break;
        }
        if (ci.pressed1 || IN_KeyPressed(keyEscape)) {
            mouseSensitivityX = keptX;
            mouseSensitivityY = keptY;
            SD_PlaySound(soundMenuBack);
            break;
        }
    }
    // Wait for the accepting or cancelling key to come up, or the next menu could react to it.
    CP_AwaitRelease();
    CP_FadeOut();
}
