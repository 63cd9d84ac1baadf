// The in-game keys, looked at once a frame after drawing: the cheats, pause,
// the control panel and the debug keys.
#include <SDL_keycode.h>

#include "hm_game/hm_game.h"
#include "input/input.h"
#include "menu/menu.h"
#include "playloop/game_keys_internal.h"
#include "playloop/play_loop.h"
#include "playloop/playloop.h"
#include "sound/sound.h"
#include "text/text.h"
#include "view3d/frame.h"
#include "zu_ca/ca_graphics.h"
#include "zu_vh/zu_vh.h"
#include "zu_vl/zu_vl.h"

namespace {

constexpr int pausePicture = 181;
constexpr int pauseX = 128;
constexpr int pauseY = 64;
constexpr int fadeSteps = 30;

void ResetPrintColours() {
    inkColour = 0;
    paperColour = 15;
}

// The control panel opens on the function of the key that asked for it.
void EnterControlPanel(int32_t key) { CP_Enter(key); }
ControlPanelOpener openControlPanel = EnterControlPanel;

void Pause() {
    IN_UpdateMouseGrab();
    const int32_t position = StopLevelMusic();
    CA_LoadGraphic(pausePicture);
    VH_DrawPicture(pauseX, pauseY, pausePicture);
    CA_FreeGraphic(pausePicture);
    VL_ShowFrame();
    IN_AwaitPress();
    pauseRequested = false;
    ResumeLevelMusic(position);
    RetimeFrameClock();
}

bool DirectPanelKey(int32_t key) { return key >= SDLK_F7 && key <= SDLK_F10; }
bool MenuKey(int32_t key) { return key == SDLK_ESCAPE || (key >= SDLK_F1 && key <= SDLK_F6); }

// F7..F10: straight to the function, over the play screen.
void DirectPanel() {
    SD_HaltEffects();
    US_ResetTextBox();
    openControlPanel(lastKey);
    RedrawViewFrameEdges();
    ResetPrintColours();
    IN_ForgetKeys();
    // Time in the menu is not game time.
    RetimeFrameClock();
}

void FullPanel() {
    const int32_t key = buttonsDown[BTN_Menu] ? SDLK_ESCAPE : lastKey;
    const int32_t position = StopLevelMusic();
    SD_HaltEffects();
    VL_FadeToColor(0, 255, 0, 0, 0, fadeSteps);
    openControlPanel(key);
    ResetPrintColours();
    IN_ForgetKeys();
    VL_FadeToColor(0, 255, 0, 0, 0, fadeSteps);
    if (viewSizeStep != 21) DrawPlayScreenAll();
    if (savedGameLoaded)
        playOutcome = 7;
    else if (!newGameRequested)
        ResumeLevelMusic(position);
    RetimeFrameClock();
}

}  // namespace

void SetControlPanelOpener(ControlPanelOpener opener) {
    openControlPanel = opener ? opener : EnterControlPanel;
}

void HandleGameKeys() {
    if (paletteFadedOut || playingDemo) return;
    if (RunCheatKeys()) return;

    if (buttonsDown[BTN_Pause]) pauseRequested = true;
    if (pauseRequested) {
        Pause();
        return;
    }
    if (DirectPanelKey(lastKey)) {
        DirectPanel();
        return;
    }
    if (MenuKey(lastKey) || buttonsDown[BTN_Menu]) {
        FullPanel();
        return;
    }
    if (debugKeysEnabled && IN_KeyDown(debugModifierKey)) {
        CA_LoadGraphic(1);
        activeFont = 0;
        ResetPrintColours();
        if (RunDebugKey() && viewSizeStep < 20) DrawViewFrame();
        RetimeFrameClock();
    }
}
