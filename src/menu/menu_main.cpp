// The entry into the control panel, the main menu, the function keys of
// play, the quit question and the two hidden screens.
#include "input/key_codes.h"

#include <string>

#include "hm_game/hm_game.h"
#include "menu/menu.h"
#include "menu/menu_internal.h"
#include "options/options.h"
#include "playloop/play_loop.h"
#include "playloop/playloop.h"
#include "screens/screens.h"
#include "sound/sound.h"
#include "platform/clock.h"
#include "platform/fatal.h"
#include "platform/random.h"
#include "text/text.h"
#include "variants/variants.h"
#include "view3d/frame.h"
#include "zu_ca/zu_ca.h"
#include "zu_vh/zu_vh.h"
#include "zu_vl/zu_vl.h"
#include "variants/graphics_ids.h"

using namespace menu_detail;

namespace {

// Asked both by EndGameChosen for the "End Game" entry of the main menu and by the F7 case of
// CP_FunctionKey.
constexpr const char* endGameQuestion =
    "Are you sure you want\nto end the game you\nare playing? (Y or N):";

bool SecondGame() { return CurrentVariant().isSecondGame; }

// The graphics group the whole panel draws from. The second game needs group 3 on top of it, which
// is why that number turns up beside this one under SecondGame().
int CommonGroup() { return SecondGame() ? 0 : 2; }

// The keys held together in the main menu for the hidden screen.
constexpr int32_t hiddenKeyA = keyLetter('h');
constexpr int32_t hiddenKeyB = keyLetter('x');

// Runs in the middle of CP_RunMenu, so it has to hand back what the menu was using: groups 0 and
// 3, the main menu picture, the menu song and a lit palette. Group 0 is the common group here
// because MainMenuWatch admits the second game alone.
void HiddenScreen() {
    VL_FadeToColor(0, 255, 0, 0, 0, 30);
    CP_PlayMenuSong(21);
    CP_ReleaseGroup(3);
    CP_ReleaseGroup(0);
    SD_HaltDigitized();
    // The two halves are drawn into the frame at rows 0 and 80 while the palette is black. Each
    // graphic can be freed straight after drawing, and nothing shows until the fade further down.
    for (int pic : {picHiddenUpper, picHiddenLower}) {
        CA_LoadGraphic(pic);
        VH_DrawPicture(0, pic == picHiddenUpper ? 0 : 80, pic);
        CA_FreeGraphic(pic);
    }
    VL_ShowFrame();
    Palette palette;
    // Starting from the base palette gives all 256 entries a defined colour before the loaded one
    // is expanded over them.
    for (int i = 0; i < 256; ++i) palette[i] = basePalette[i];
    CA_LoadGraphic(gfxHiddenPalette);
    VL_ExpandPalette6(CA_GraphicView(gfxHiddenPalette), palette, 256);
    CA_FreeGraphic(gfxHiddenPalette);
    VL_FadeToPalette(0, 255, palette, 30);
    // Waits until both keys are up. Together with forgetting the keys afterwards, this keeps the
    // chord that opened the screen from also counting as the press that closes it.
    while (IN_KeyDown(hiddenKeyA) || IN_KeyDown(hiddenKeyB)) {
        IN_PumpEvents();
        Poll5ms();
    }
    IN_ForgetKeys();
    IN_AwaitPress();
    VL_FadeToColor(0, 255, 0, 0, 0, 30);
    CP_LoadGroup(0);
    CP_LoadGroup(3);
    CP_DrawMainMenu();
    CP_PlayMenuSong(17);
    CP_FadeIn();
}

// The per-move routine of the main menu: the hidden screen of the second
// game's full editions is looked for while the cursor waits.
void MainMenuWatch(int) {
    if (!SecondGame() || CurrentVariant().isDemoEdition) return;
    if (IN_KeyDown(hiddenKeyA) && IN_KeyDown(hiddenKeyB)) HiddenScreen();
}

// The menu is redrawn on either answer, since the question lies over it. On yes, the lives,
// playOutcome and leaveMenus carry the decision: leaveMenus ends MainMenuLoop, and the other two
// are left for the play code to read. The View Scores entry comes back here because no game is
// running any more.
void EndGameChosen() {
    const bool yes = CP_AskYesNo(endGameQuestion);
    CP_DrawMainMenu();
    if (!yes) return;
    gameProgress.lives = 0;
    quickSlotReady = false;
    playOutcome = 2;
    CP_RestoreViewScores();
    mainMenuItems[mainSaveGame].state = itemDisabled;
    leaveMenus = true;
}

// Runs until something sets leaveMenus: the "Back to" entry, a confirmed end of game, or a submenu
// such as CP_LoadMenu after a successful load. Submenus return with the screen faded out, so their
// branches redraw and fade in; the yes/no questions leave the palette lit and need only the
// redraw.
void MainMenuLoop() {
    const bool inPlay = levelInPlay;
    if (SecondGame()) CP_LoadGroup(3);
    CP_DrawMainMenu();
    CP_FadeIn();
    leaveMenus = false;
    do {
        const int which = CP_RunMenu(mainMenuLayout, mainMenuItems, MainMenuWatch);
        // One menu line serves two entries. With a routine set it is "View Scores", and the scores
        // have been shown by now; with none it is "End Game", as CP_MarkGameRunning leaves it, and
        // the work is done here.
        if (which == mainViewScores && mainMenuItems[which].routine) {
            CP_DrawMainMenu();
            CP_FadeIn();
        } else if (which == mainViewScores) {
            EndGameChosen();
        } else if (which == mainBackTo) {
            leaveMenus = true;
            // In play the song is left alone at this point, because the level's own music has to
            // come back instead of a title song.
            if (!inPlay) CP_PlayMenuSong(SecondGame() ? 26 : 10);
            VL_FadeToColor(0, 255, 0, 0, 0, 10);
        } else if (which == 8 || which < 0) {
            CP_AskQuit();
            CP_DrawMainMenu();
        } else if (!leaveMenus) {
            CP_DrawMainMenu();
            CP_FadeIn();
        }
    } while (!leaveMenus);
}

// F1: the game hides behind a prompt until Escape, Ctrl or Alt.
void CommandPrompt() {
    SD_HaltMusic();
    VL_FillRectScaled(0, 0, 320, 200, 0);
    VL_FadeToPalette(0, 255, basePalette, 1);
    SelectSmallFont();
    inkColour = 15;
    paperColour = 0;
    bool underscore = false;
    const auto leaveKey = [] {
        return IN_KeyPressed(keyEscape) || IN_KeyPressed(keyLeftCtrl) || IN_KeyPressed(keyLeftAlt);
    };
    // The inner loop ends after 20 tics to flip the underscore, or at once when a leave key is
    // seen; the assignment in its condition carries that result out to the outer loop. The
    // unsigned subtraction stays right even if the tic counter wraps.
    bool leave = false;
    while (!leave) {
        VL_FillRectScaled(0, 0, 320, 200, 0);
        PrintAt(0, 0, underscore ? "C:\\>_" : "C:\\>");
        underscore = !underscore;
        VL_ShowFrame();
        // CP_HoldOff returns at once without a direction held; the prompt
        // blinks every 20 tics all the same.
        const uint32_t start = ticClock();
        while (ticClock() - start < 20 && !(leave = leaveKey())) {
            CP_HoldOff(20);
            IN_PumpEvents();
            Poll5ms();
        }
    }
    IN_ForgetKeys();
    // The play loop puts the level's song back where it was.
}

// The screen is black before the play screen is drawn again, so the change from menu to play is
// not seen. The text colours return to those used in play, as the menus have changed them.
void RestorePlayScreen() {
    VL_FadeToColor(0, 255, 0, 0, 0, 30);
    if (viewSizeStep != 21) DrawPlayScreenAll();
    inkColour = 0;
    paperColour = 15;
}

// F8 and F9 without a quick slot: the menu over the play screen.
bool LoadSaveFromPlay(bool save) {
    CP_LoadGroup(CommonGroup());
    VL_FadeToColor(0, 255, 0, 0, 0, 30);
    // Starting the menu song yields the position the level song had reached. It is kept twice: in
    // musicPositionToSave for a save made from this menu, and locally to resume the level
    // afterwards.
    const int position = CP_PlayMenuSong(17);
    musicPositionToSave = position;
    controlPanelOpen = true;
    IN_SetControlPanelActive(true);
    SelectLargeFont();
    const bool done = save ? CP_SaveMenu(false) : CP_LoadMenu(false);
    controlPanelOpen = false;
    IN_SetControlPanelActive(false);
    RestorePlayScreen();
    // After a save, or a list left with Escape, the same level goes on and its song resumes where
    // it stopped. After a load the old position no longer applies, and playOutcome 7 tells the
    // play loop instead.
    if (save || !done)
        ResumeLevelMusic(position);
    else
        playOutcome = 7;
    RetimeFrameClock();
    CP_ReleaseGroup(CommonGroup());
    SelectSmallFont();
    return done;
}

}  // namespace

// The non-null routine is what MainMenuLoop tests to tell this entry from "End Game", so text and
// routine must change together.
void CP_RestoreViewScores() {
    CP_SetItemText(mainMenuItems[mainViewScores], "View Scores");
    mainMenuItems[mainViewScores].routine = CP_ShowScores;
    mainMenuItems[mainViewScores].state = itemEnabled;
}

void CP_MarkGameRunning() {
    CP_SetItemText(mainMenuItems[mainViewScores], "End Game");
    mainMenuItems[mainViewScores].routine = nullptr;
}

// The mask is 7 or 8, not a wider range: an even r2 gives 0 to 7, an odd one gives 0 or 8. With r1
// = 13, r2 = 4 yields 13 & 7 = 5 and r2 = 7 yields 13 & 8 = 8. quitMessages therefore needs nine
// entries.
int CP_QuitMessageIndex(uint8_t r1, uint8_t r2) { return r1 & (7 + (r2 & 1)); }

void CP_AskQuit() {
    // Two separate statements fix which draw is r1. As arguments of one call their order would be
    // up to the compiler.
    const uint8_t r1 = US_NextRandom();
    const uint8_t r2 = US_NextRandom();
    const std::string& message = quitMessages[CP_QuitMessageIndex(r1, r2)];
    if (!CP_AskYesNo(message.c_str())) return;
    VL_ShowFrame();
    SD_HaltMusic();
    SD_HaltEffects();
    CP_FadeOut();
    ShutdownAndExit();
}

// Handles F7 to F10 during play without opening the full panel; true means the key is used up and
// CP_Enter returns at once. The dialogs run with textBoxH at 160, and each case puts back 200 and
// the small font before play goes on.
bool CP_FunctionKey(int32_t key) {
    switch (key) {
    case keyF(7): {
        textBoxH = 160;
        SelectLargeFont();
        if (CP_AskYesNo(endGameQuestion)) {
            // The "End Game" entry is not touched here. CP_Enter restores "View Scores" the next
            // time the panel opens outside play.
            playOutcome = 2;
            gameProgress.lives = 0;
            quickSlotReady = false;
        }
        mainMenuItems[mainSaveGame].state = itemDisabled;
        SelectSmallFont();
        textBoxH = 200;
        return true;
    }
    case keyF(8):
        // The quick path needs a used slot under the list's cursor and a save or load already
        // completed in this game. Otherwise the list opens, and its result decides whether the
        // next F8 or F9 can be quick; leaving it with Escape keeps it opening.
        if (CP_LastSlotUsed() && quickSlotReady) {
            textBoxH = 160;
            CP_Notice("Saving...");
            CP_SaveMenu(true);
            textBoxH = 200;
            SelectSmallFont();
        } else {
            quickSlotReady = LoadSaveFromPlay(true);
        }
        return true;
    case keyF(9):
        if (CP_LastSlotUsed() && quickSlotReady) {
            textBoxH = 160;
            const std::string question =
                std::string("Load Game called\n\"") + CP_LastSlotName() + "\"?";
            if (CP_AskYesNo(question.c_str())) CP_LoadMenu(true);
            textBoxH = 200;
            SelectSmallFont();
        } else {
            quickSlotReady = LoadSaveFromPlay(false);
        }
        return true;
    case keyF(10):
        textBoxH = 160;
        SelectLargeFont();
        CP_AskQuit();
        textBoxH = 200;
        SelectSmallFont();
        DrawPlayScreenAll();
        return true;
    default:
        return false;
    }
}

void CP_Enter(int32_t key) {
    const bool inPlay = levelInPlay;
    // Outside play no game is running: a game that ended since the panel
    // was last open gives its "End Game" entry back, and there is nothing
    // to save.
    if (!inPlay) {
        CP_RestoreViewScores();
        mainMenuItems[mainSaveGame].state = itemDisabled;
    }
    if (inPlay) {
        // Must come before the group loading below, since F8 and F9 load and release the common
        // group themselves. Outside play these keys are not tried here and end up in the main menu
        // through the default case.
        if (CP_FunctionKey(key)) return;
        CP_PlayMenuSong(17);
    } else {
        CP_PlayMenuSong(17);
    }

    SelectLargeFont();
    CP_LoadGroup(CommonGroup());
    inkColour = 23;
    paperColour = static_cast<uint8_t>(CP_MenuBackground());
    textBoxH = 200;
    // When the height is no multiple of the 200 rows the menus are laid out in, as with 480
    // (remainder 80), the whole display is cleared in real pixels first.
    if (launchOptions.displayHeight % 200 != 0)
        VL_FillRect(0, 0, static_cast<int>(launchOptions.displayWidth),
                    static_cast<int>(launchOptions.displayHeight), 0);
    if (inPlay)
        mainMenuItems[mainSaveGame].state = itemEnabled;
    else
        CA_LoadEffectSet(effectDevice);
    CP_ApplyEpisodeStates();
    US_SetControlReader(CP_ReadControls);
    controlPanelOpen = true;
    IN_SetControlPanelActive(true);

    bool mainMenu = false;
    // F1 to F6 open a single screen and then leave the panel; other keys get the main menu with
    // its loop.
    switch (key) {
    case keyF(1):
        CommandPrompt();
        break;
    case keyF(2):
        CP_SaveMenu(false);
        break;
    case keyF(3):
        CP_LoadMenu(false);
        break;
    case keyF(4):
        CP_SoundMenu(0);
        break;
    case keyF(5):
        CP_ViewSizeMenu(0);
        break;
    case keyF(6):
        CP_ControlMenu(0);
        break;
    default:
        mainMenu = true;
        MainMenuLoop();
        break;
    }

    CP_ReleaseGroup(CommonGroup());
    if (SecondGame()) CP_ReleaseGroup(3);
    controlPanelOpen = false;
    IN_SetControlPanelActive(false);
    SelectSmallFont();
    // Turns the scores entry into "End Game", so that the panel offers it when next opened during
    // the game just started or loaded.
    if (mainMenu && (newGameRequested || savedGameLoaded)) CP_MarkGameRunning();
}

// Shows the frame but does not fade, so a caller coming from a black screen must call CP_FadeIn
// itself. In play each redraw moves the cursor to "Back to Game"; outside play it stays where it
// was.
void CP_DrawMainMenu() {
    CP_Backdrop();
    VH_DrawPicture(112, 184, picLegend);
    CP_Banner(10);
    VH_DrawPicture(84, 0, picMainMenuTitle);
    CP_Frame(68, 52, 178, 123, CP_MenuBackground());
    MenuItem& back = mainMenuItems[mainBackTo];
    if (levelInPlay) {
        CP_SetItemText(back, "Back to Game");
        back.state = itemMarked;
        mainMenuLayout.current = mainBackTo;
    } else {
        CP_SetItemText(back, "Back to Demo");
        back.state = itemEnabled;
    }
    SelectLargeFont();
    CP_DrawItems(mainMenuLayout, mainMenuItems);
    VL_ShowFrame();
}

// Ends faded out; MainMenuLoop then redraws the menu and fades it in. The second game gives up
// group 3 for the score board and gets it back before returning.
void CP_ShowScores(int) {
    SelectSmallFont();
    if (SecondGame()) {
        CP_ReleaseGroup(3);
        CP_PlayMenuSong(23);
    } else {
        CP_PlayMenuSong(33);
    }
    DrawScoreBoard();
    VL_ShowFrame();
    CP_FadeIn();
    SelectLargeFont();
    IN_AwaitPress();
    CP_PlayMenuSong(17);
    CP_FadeOut();
    if (SecondGame()) {
        CP_LoadGroup(0);
        CP_LoadGroup(3);
    }
}

void CP_DrawIndicators() {
    const bool second = SecondGame();
    for (int column = 0; column < 3; ++column) {
        const int x = 49 + 40 * column;
        // Ten bars climb from row 163 to row 91 in steps of 8, the colour falling by one per bar:
        // 108 down to 99, or 79 down to 70 in the second game. The columns stand at x = 49, 89 and
        // 129.
        for (int i = 0; i < 10; ++i)
            VL_FillRectScaled(x, 163 - 8 * i, 6, 5, (second ? 79 : 108) - i);
    }
    if (mouseAvailable) VL_FillRectScaled(164, 82, 12, 2, 14);
    if (IN_HasJoystick()) VL_FillRectScaled(164, 105, 12, 2, 14);
    // The last two lamps exclude each other: with digitized sound present, the FM lamp stays dark
    // even if FM is available.
    if (fmAvailable && !digiAvailable) VL_FillRectScaled(164, 128, 12, 2, 14);
    if (digiAvailable) VL_FillRectScaled(164, 151, 12, 2, 14);
}
