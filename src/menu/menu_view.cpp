// The view-size screen: the border of each size is shown as the arrows
// change it; Enter keeps the new size, Escape the old one.
#include "input/key_codes.h"

#include <algorithm>

#include "input/input.h"
#include "menu/menu.h"
#include "menu/menu_internal.h"
#include "options/options.h"
#include "sound/sound.h"
#include "sound/sound_ids.h"
#include "text/text.h"
#include "view3d/frame.h"
#include "zu_vl/zu_vl.h"

using namespace menu_detail;

namespace {

// Lets the player try view sizes from 4 to 21 and applies the chosen one only on leaving.
// CP_ViewSizeMenu keeps the candidate size in a local variable; the controls move it and redraw
// the preview, and ApplyViewSize runs after the loop only for an accepted change. DrawSizeScreen
// draws the preview together with the help text, while steps that leave the text alone call
// PreviewViewSize directly.
constexpr int smallestView = 4;
constexpr int largestView = 21;

void ShowSizeText() {
    SelectLargeFont();
    inkColour = 19;
    paperColour = static_cast<uint8_t>(CP_MenuBackground());
    textBoxX = 0;
    textBoxW = 320;
    printRow = 161;
    US_CPrintLine("Use arrows to size\nENTER to accept\nESC to cancel");
}

void DrawSizeScreen(int s) {
    if (s != largestView) VL_FillRectScaled(0, 160, 320, 40, borderColour);
    PreviewViewSize(s);
    ShowSizeText();
    VL_ShowFrame();
}

}  // namespace

void CP_ViewSizeMenu(int) {
    textBoxX = 0;
    textBoxY = 0;
    textBoxW = 320;
    textBoxH = 200;
    const int start = std::clamp(viewSizeStep, smallestView, largestView);
    int s = start;
    DrawSizeScreen(s);
    CP_FadeIn();
    bool accepted = false;
    for (;;) {
        Poll5ms();
        if (pauseRequested) {
            if (musicToggle == 1)
                SD_HaltMusic();
            else
                SD_ResumeSequencer();
            // The toggle flips after it is used, so one pause request halts the music and the next
            // resumes it.
            musicToggle ^= 1;
            Poll5ms();
            IN_ForgetKeys();
            pauseRequested = false;
        }
        const CursorSample ci = CP_PollControls();
        const int code = ci.compassCode;
        if (code == 0 || code == 2) {
            s = std::min(s + 1, largestView);
            if (s < largestView)
                PreviewViewSize(s);
            else
                DrawSizeScreen(largestView);
            VL_ShowFrame();
            SD_PlaySound(soundWallBump);
            CP_HoldOff(10);
        } else if (code == 4 || code == 6) {
            s = std::max(s - 1, smallestView);
            // Coming down from 21, sizes 20 and 19 repaint the bottom strip and the help text;
            // from 18 down the preview alone is drawn.
            if (s < 19)
                PreviewViewSize(s);
            else
                DrawSizeScreen(s);
            VL_ShowFrame();
            SD_PlaySound(soundWallBump);
            CP_HoldOff(10);
        }
        // Tested after the arrows and before cancel: a step made in the same pass is included, and
        // accept wins when both are pressed.
        if (ci.pressed0 || IN_KeyPressed(keyReturn)) {
            accepted = true;
            break;
        }
        if (ci.pressed1 || IN_KeyPressed(keyEscape)) break;
    }
    if (accepted) {
        if (s != start) {
            SD_PlaySound(soundMenuConfirm);
            CP_Notice("Thinking...");
            ApplyViewSize(s);
        }
        SD_PlaySound(soundMenuConfirm);
    } else {
        SD_PlaySound(soundMenuBack);
    }
    IN_ForgetKeys();
    CP_AwaitRelease();
    CP_FadeOut();
    // A height of 400 leaves no remainder and skips this; 480 leaves 80, so the whole output is
    // filled with colour 0.
    if (launchOptions.displayHeight % 200 != 0)
        VL_FillRect(0, 0, static_cast<int>(launchOptions.displayWidth),
                    static_cast<int>(launchOptions.displayHeight), 0);
}
