#include "menu/menu.h"

#include <SDL.h>

#include "hm_game/hm_game.h"
#include "input/input.h"
#include "options/options.h"
#include "platform/fatal.h"
#include "text/text.h"
#include "variants/variants.h"
#include "zu_vl/zu_vl.h"
#include "zu_ca/zu_ca.h"

// The control panel itself does not exist yet; its entry points do nothing.
void CP_ScanSlots() {}
void CP_DrawIndicators() {}
void CP_MarkGameRunning() {}
void CP_PlayMenuSong(int) {}

// Until the control panel exists: a short note on a cleared screen, then
// Escape quits and Return starts a game on the middle difficulty.
void CP_Enter() {
    VL_FillRect(0, 0, static_cast<int>(launchOptions.displayWidth),
                static_cast<int>(launchOptions.displayHeight), 0);
    VL_FadeToPalette(0, 255, basePalette, 10);
    textBoxX = 0;
    textBoxW = 320;
    printRow = 90;
    inkColour = 15;
    paperColour = 0;
    US_CPrintLine("Return: new game    Escape: quit");
    VL_ShowFrame();
    IN_ForgetKeys();
    for (;;) {
        IN_WaitForEvent();
        if (lastKey == SDLK_ESCAPE) ShutdownAndExit();
        if (lastKey == SDLK_RETURN) {
            Game_BeginNew(2, 0);
            return;
        }
    }
}

void CP_LoadGroup(int group) {
    if (group < 0 || group >= pictureGroupCount) return;
    for (int16_t id : CurrentVariant().pictureGroups[group]) CA_LoadGraphic(id);
}

void CP_ReleaseGroup(int group) {
    if (group < 0 || group >= pictureGroupCount) return;
    for (int16_t id : CurrentVariant().pictureGroups[group]) CA_FreeGraphic(id);
}
