// The screen side of a boss's death view: the pause after the kill, the
// curtain in the border colour with its caption, and the view frame the
// replay is shown in.
#include "enemies/enemies.h"
#include "input/input.h"
#include "screens/screen_panel.h"
#include "options/options.h"
#include "playloop/playloop.h"
#include "screens/screens.h"
#include "variants/graphics_ids.h"
#include "platform/clock.h"
#include "text/text.h"
#include "view3d/frame.h"
#include "zu_ca/zu_ca.h"
#include "zu_vl/zu_vl.h"

namespace {
constexpr uint32_t pauseMs = 800;
constexpr int curtainFrames = 70;
constexpr int captionWaitTics = 300;
constexpr int tallyGroup = 8;
}  // namespace

void DeathViewPause() {
    EndFlashPalette();
    SYS_Sleep(pauseMs);
}

void DeathViewCurtain() {
    // Without a screen there is nothing to show and nothing to wait for.
    if (!VL_HasFrame()) return;
    const int s = static_cast<int>(pixelScale);
    const int w = static_cast<int>(launchOptions.displayWidth);
    const int h = static_cast<int>(launchOptions.displayHeight) -
                  (viewSizeStep == 21 ? 0 : statusBarRows * s);
    VL_FillRect(0, 0, w, h, borderColour);
    VL_DissolveFrame(0, 0, w, h, curtainFrames, false);

    if (borderColour == normalBorderColour) {
        Scr_LoadGroup(tallyGroup);
        DrawBigText(0, 7, "Let's see that again!");
        Scr_ReleaseGroup(tallyGroup);
    } else {
        // The message font stays loaded: the play screen prints with it.
        CA_LoadGraphic(gfxSmallFont);
        const int font = activeFont;
        activeFont = 0;
        printCol = 68;
        printRow = 45;
        inkColour = 15;
        paperColour = static_cast<uint8_t>(borderColour);
        US_PrintText("Let's see that again!");
        activeFont = font;
    }
    VL_ShowFrame();
    IN_WaitInput(captionWaitTics);
}

void DeathViewFrame() { DrawViewFrame(); }
