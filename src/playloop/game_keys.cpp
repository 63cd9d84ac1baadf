// The in-game keys, looked at once a frame after drawing: the cheats, pause,
// the control panel and the debug keys.
#include "automap/automap.h"
#include "input/input.h"
#include "input/key_codes.h"
#include "level/level_state.h"
#include "options/extras.h"
#include "playloop/game_keys_internal.h"
#include "playloop/play_loop.h"
#include "playloop/playloop.h"
#include "sound/sound.h"
#include "text/text.h"
#include "view3d/frame.h"
#include "zu_ca/ca_graphics.h"
#include "zu_vh/zu_vh.h"
#include "zu_vl/zu_vl.h"
#include "variants/graphics_ids.h"

namespace {

// Handles the keys that interrupt play, in a fixed order: cheats, pause, the direct panel keys,
// the full panel, then debug commands. HandleGameKeys picks the branch, and each branch that stops
// play re-times the frame clock before returning. The panel is reached through a replaceable
// function pointer.
constexpr int pauseX = 128;
constexpr int pauseY = 64;
constexpr int fadeSteps = 30;

void ResetPrintColours() {
    inkColour = 0;
    paperColour = 15;
}

// The control panel sits above the game world; the start-up installs it.
ControlPanelOpener defaultControlPanel = nullptr;
ControlPanelOpener openControlPanel = nullptr;

void OpenControlPanel(int32_t key) {
    if (openControlPanel) openControlPanel(key);
}

void Pause() {
    IN_UpdateMouseGrab();
    const int32_t position = StopLevelMusic();
    CA_LoadGraphic(picPause);
    VH_DrawPicture(pauseX, pauseY, picPause);
    CA_FreeGraphic(picPause);
    VL_ShowFrame();
    IN_AwaitPress();
    pauseRequested = false;
    IN_RestoreMouseGrab();
    ResumeLevelMusic(position);
    RetimeFrameClock();
}

bool DirectPanelKey(int32_t key) { return key >= keyF(7) && key <= keyF(10); }
bool MenuKey(int32_t key) { return key == keyEscape || (key >= keyF(1) && key <= keyF(6)); }

// F7..F10: straight to the function, over the play screen.
void DirectPanel() {
    SD_HaltEffects();
    US_ResetTextBox();
    IN_DropPresses();  // the key that opens the panel does not act in it
    OpenControlPanel(lastKey);
    RedrawViewFrameEdges();
    ResetPrintColours();
    IN_ForgetKeys();
    IN_RestoreMouseGrab();
    // Time in the menu is not game time.
    RetimeFrameClock();
}

void FullPanel() {
    const int32_t key = buttonsDown[BTN_Menu] ? keyEscape : lastKey;
    IN_DropPresses();  // the key that opens the panel does not act in it
    const int32_t position = StopLevelMusic();
    musicPositionToSave = position;
    SD_HaltEffects();
    VL_FadeToColor(0, 255, 0, 0, 0, fadeSteps);
    OpenControlPanel(key);
    ResetPrintColours();
    IN_ForgetKeys();
    VL_FadeToColor(0, 255, 0, 0, 0, fadeSteps);
    if (viewSizeStep != 21) DrawPlayScreenAll();
    if (savedGameLoaded)
        playOutcome = 7;
    else if (!newGameRequested)
        ResumeLevelMusic(position);
    IN_RestoreMouseGrab();
    RetimeFrameClock();
}

HelpPagesOpener openHelpPages = nullptr;

// The keys beyond the classic game's, free in it: M the full-screen map, O
// the map over the view, H the help pages. Each acts on a fresh stroke of
// its key, not on a key held down or a stroke that another reader took (the
// debug keys take Tab with a letter).
bool ExtraKey() {
    if (extraSettings.automapKeys && IN_TakeFreshPress(keyLetter('m'))) {
        SD_HaltEffects();
        Automap_ShowFull();
        return true;
    }
    if (extraSettings.automapKeys && IN_TakeFreshPress(keyLetter('o'))) {
        automapState.overlayOn = !automapState.overlayOn;
        return true;
    }
    if (extraSettings.helpKey && openHelpPages && IN_TakeFreshPress(keyLetter('h'))) {
        const int32_t position = StopLevelMusic();
        SD_HaltEffects();
        VL_FadeToColor(0, 255, 0, 0, 0, fadeSteps);
        openHelpPages();
        ResetPrintColours();
        IN_ForgetKeys();
        VL_FadeToColor(0, 255, 0, 0, 0, fadeSteps);
        if (viewSizeStep != 21) DrawPlayScreenAll();
        ResumeLevelMusic(position);
        RetimeFrameClock();
        return true;
    }
    return false;
}

}  // namespace

void SetHelpPagesOpener(HelpPagesOpener opener) { openHelpPages = opener; }

void SetDefaultControlPanelOpener(ControlPanelOpener opener) {
    // Follows the new default only while the default is in use; an opener installed separately
    // stays.
    if (openControlPanel == defaultControlPanel) openControlPanel = opener;
    defaultControlPanel = opener;
}

void SetControlPanelOpener(ControlPanelOpener opener) {
    openControlPanel = opener ? opener : defaultControlPanel;
}

void HandleGameKeys() {
    if (paletteFadedOut || playingDemo) return;
    if (RunCheatKeys()) return;

    if (buttonsDown[BTN_Pause]) pauseRequested = true;
    if (pauseRequested) {
        Pause();
        return;
    }
    // Tab with a letter is a debug key: held together now, struck in that
    // order since the last frame although Tab is up again (a slow frame may
    // see only the end of the chord), or both came and went within one pump.
    const bool tabChord = IN_KeyHeldOrPending(keyTab) || IN_PressCameWithTab();
    if (!tabChord && ExtraKey()) return;
    if (DirectPanelKey(lastKey)) {
        DirectPanel();
        return;
    }
    if (MenuKey(lastKey) || buttonsDown[BTN_Menu]) {
        FullPanel();
        return;
    }
    if (debugKeysEnabled && (IN_KeyPressed(debugModifierKey) || tabChord)) {
        CA_LoadGraphic(gfxSmallFont);
        activeFont = 0;
        ResetPrintColours();
        if (RunDebugKey() && viewSizeStep < 20) DrawViewFrame();
        // A debug key may have shown a notice or a text page.
        IN_RestoreMouseGrab();
        RetimeFrameClock();
    }
}
