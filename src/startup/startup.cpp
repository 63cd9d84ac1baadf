// Program start, the boot order and the front-end cycle.
#include "startup/startup.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/config.h"
#include "hm_game/hm_game.h"
#include "input/input.h"
#include "menu/menu.h"
#include "options/extras.h"
#include "options/options.h"
#include "paths/paths.h"
#include "platform/clock.h"
#include "playloop/playloop.h"
#include "screens/screen_panel.h"
#include "screens/screens.h"
#include "screens/signon.h"
#include "sound/sound.h"
#include "startup/platform_window.h"
#include "startup/timedemo.h"
#include "text/text.h"
#include "variants/variants.h"
#include "view3d/view3d.h"
#include "zu_ca/zu_ca.h"
#include "zu_pm/zu_pm.h"
#include "zu_vh/zu_vh.h"
#include "zu_vl/vl_sdl.h"
#include "variants/graphics_ids.h"

// Looks at three characters after the last dash, with case significant, so a suffix such as ".exe"
// does no harm. The whole of argv[0] is searched, directories included. With no dash or no match,
// gameExtension keeps its value.
void ApplyExecutableNameHint(const char* argv0) {
    if (!argv0) return;
    const char* dash = std::strrchr(argv0, '-');
    if (!dash) return;
    for (const char* ext : dataSetExtensions) {
        if (std::strncmp(dash + 1, ext, 3) == 0) {
            launchOptions.gameExtension = ext;
            return;
        }
    }
}

int TolvaneMain(int argc, char** argv) {
    std::printf("%s %s\n", programName, programVersion);
    std::fflush(stdout);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0) return 0;
    ApplyExecutableNameHint(argc > 0 ? argv[0] : nullptr);
    ParseCommandLine(argc, argv);
    if (launchOptions.timeDemo) PrepareTimeDemo();
    DiscoverDataFiles();
    LoadExtraSettings(launchOptions.configDir);
    StartupMark("data files");
    BootEngine();
    if (launchOptions.timeDemo) RunTimeDemo();
    RunFrontEnd();
}

namespace {

// Index 0 passes even when no joystick is present; other values must lie between -1 and count - 1.
// With two joysticks, -1, 0 and 1 are accepted and 2 ends the program. SDL must already be
// initialised for the count to be right.
void CheckJoystickIndex() {
    int count = SDL_NumJoysticks();
    int index = launchOptions.joystickIndex;
    if (index == 0) return;
    if (index >= -1 && index < count) return;
    if (count <= 0)
        std::printf("No joysticks are available to SDL!\n");
    else
        std::printf("The joystick index must be between -1 and %i!\n", count - 1);
    std::fflush(stdout);
    std::exit(1);
}

// On a busy machine SDL may fail to start on the desktop's display and fall
// back, without a word, to its off-screen driver: the game then runs with a
// window nobody sees. Unless a driver was asked for by name, the desktop's
// own is started again (a few times, a moment apart); if it still fails,
// the program says why and ends.
void EnsureDesktopVideo() {
    if (SDL_getenv("SDL_VIDEODRIVER")) return;
    const char* now = SDL_GetCurrentVideoDriver();
    if (!now || (std::strcmp(now, "offscreen") != 0 && std::strcmp(now, "dummy") != 0)) return;
    const char* desktop = SDL_getenv("WAYLAND_DISPLAY") ? "wayland" : SDL_getenv("DISPLAY") ? "x11" : nullptr;
    if (!desktop) return;
    std::string error;
    for (int attempt = 0; attempt < 5; ++attempt) {
        SDL_VideoQuit();
        if (SDL_VideoInit(desktop) == 0) {
            std::printf("The %s display opened at attempt %i\n", desktop, attempt + 1);
            std::fflush(stdout);
            return;
        }
        error = SDL_GetError();
        SDL_Delay(200);
    }
    std::printf("Unable to open the %s display: %s\n", desktop, error.c_str());
    std::fflush(stdout);
    std::exit(1);
}

void DrawSignOn() {
    std::vector<uint8_t> picture = BuildSignOnPicture(CurrentVariant().isSecondGame);
    // The picture is built row after row, so it is first rearranged in place into the planar
    // layout that VL_DrawPlanar takes.
    VL_MungePic(picture.data(), 320, 200);
    VL_DrawPlanar({picture.data(), picture.size()}, 320, 200, 0, 0);
}

// Size 21 fills the display and size 20 leaves 40 logical rows free at the bottom. Smaller sizes
// count in steps of 16 logical columns, with half as many rows: size 15 on a 640x400 display gives
// 480 by 240.
void SetInitialViewSize() {
    unsigned width, height;
    const unsigned w = launchOptions.displayWidth, h = launchOptions.displayHeight;
    if (viewSize == 21) {
        width = w;
        height = h;
    } else if (viewSize == 20) {
        width = w;
        height = h - 40 * pixelScale;
    } else {
        width = static_cast<unsigned>(viewSize) * 16u * w / 320u;
        height = static_cast<unsigned>(viewSize * 16 * 0.5 * h / 200.0);
    }
    SetViewGeometry(width, height);
}

// The second game shows the sign-on for a fixed time, while the first waits for a key. After the
// jukebox there is nothing to wait for, since its screen has replaced the sign-on. With skipIntro
// the pictures are still drawn but the waits are left out.
void SignOnWait(bool jukeboxRan) {
    if (jukeboxRan) return;
    if (CurrentVariant().isSecondGame) {
        VL_ShowFrame();
        if (!launchOptions.skipIntro) SYS_Sleep(1680);
        return;
    }
    const int s = static_cast<int>(pixelScale);
    // Erases the message row with the colour of the top left pixel, so it blends in only while
    // that pixel shows plain backdrop. Called before each message, as the second text would
    // otherwise be printed over the first.
    auto fillBar = [s] { VL_FillRect(0, 189 * s, 300 * s, 11 * s, VL_ReadPixel(0, 0)); };
    fillBar();
    textBoxX = 0;
    textBoxW = 320;
    printRow = 190;
    inkColour = 14;
    paperColour = 4;
    US_CPrintLine("Press a key");
    VL_ShowFrame();
    if (!launchOptions.skipIntro) IN_AwaitPress();
    fillBar();
    printRow = 190;
    inkColour = 10;
    paperColour = 4;
    US_CPrintLine("Working...");
    VL_ShowFrame();
    // Returns the colours to the start values of TextState, so later printing does not inherit
    // those of the message.
    inkColour = 0;
    paperColour = 15;
}

void DisableSaveGame() { mainMenuItems[mainSaveGame].state = itemDisabled; }

// What the screens between the levels use of the control panel.
const ScreenPanel controlPanelForScreens = {
    CP_PlayMenuSong, CP_DropMenuSong, CP_Backdrop, CP_Banner,
    CP_Notice,       CP_PollControls, CP_HoldOff,  DisableSaveGame,
};

}  // namespace

void BootEngine() {
    // The control panel opens on the key that asked for it.
    SetDefaultControlPanelOpener([](int32_t key) { CP_Enter(key); });
    SetHelpPagesOpener(ShowPlayHelp);
    SetScreenPanel(&controlPanelForScreens);
    // A machine without a working audio device still plays, silently: the
    // sound manager then reports that it could not open the device.
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0 &&
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
        std::printf("Unable to init SDL: %s\n", SDL_GetError());
        std::fflush(stdout);
        std::exit(1);
    }
    std::atexit(SDL_Quit);
    EnsureDesktopVideo();
    CheckJoystickIndex();
    StartupMark("library");
    VL_OpenDisplay();
    DrawSignOn();
    if (!launchOptions.fullScreen) RemoveWindowSystemMenu();
    VL_ShowFrame();
    StartupMark("display");
    VL_SetupDissolve();
    IN_Open();
    StartupMark("input");
    PM_LoadPageFile();
    StartupMark("page file");
    SD_OpenAudio();
    StartupMark("sound");
    CA_OpenMaps();
    CA_OpenGraphics();
    CA_OpenAudio();
    StartupMark("archives");
    US_StartUserServices();
    // The line editor reads the controls the way the menus do.
    US_SetControlReader(CP_ReadControls);
    SD_RegisterDigiSounds();
    StartupMark("digi sounds");
    Config_Load();
    CP_ScanSlots();
    StartupMark("settings");
    IN_PumpEvents();
    bool jukeboxRan = false;
    if (!CurrentVariant().isDemoEdition && IN_KeyDown(SDLK_m)) {
        PlayJukebox();
        jukeboxRan = true;
    } else {
        CP_DrawIndicators();
    }
    CA_LoadGraphic(gfxSmallFont);
    CA_LoadGraphic(statusBarPicture);
    VH_LoadLatches();
    StartupMark("pictures");
    ComputeTrigTables();
    BuildWallPageTables();
    SetInitialViewSize();
    BuildFlashPalettes();
    SignOnWait(jukeboxRan);
}

namespace {

void FadeOut() { VL_FadeToColor(0, 255, 0, 0, 0, 30); }

// Shows the title, credits and high scores; false when input ended it.
bool ShowTitlePages() {
    const bool second = CurrentVariant().isSecondGame;
    if (!second) {
        CA_DrawFullScreenPicture(picTitle);
        VL_ShowFrame();
        VL_FadeToPalette(0, 255, basePalette, 30);
    } else {
        Colour titlePalette[256];
        std::memcpy(titlePalette, basePalette, sizeof titlePalette);
        CA_LoadGraphic(gfxTitlePalette);
        // A palette chunk holding fewer than 256 colours changes only those
        // it holds; the rest keep the base palette's colours.
        VL_ExpandPalette6(CA_GraphicView(gfxTitlePalette), titlePalette, 256);
        CA_LoadGraphic(picTitleUpper);
        CA_LoadGraphic(picTitleLower);
        VH_DrawPicture(0, 0, picTitleUpper);
        VH_DrawPicture(0, 80, picTitleLower);
        // Both halves are already in the frame buffer, so their chunks can go before the frame is
        // shown.
        CA_FreeGraphic(picTitleUpper);
        CA_FreeGraphic(picTitleLower);
        VL_ShowFrame();
        VL_FadeToPalette(0, 255, titlePalette, 30);
        CA_FreeGraphic(gfxTitlePalette);
    }
    // Input leaves the page on the screen without a fade; TitleCycle then returns and RunFrontEnd
    // fades out before it opens the menu.
    if (IN_WaitInput(1050)) return false;
    FadeOut();
    CA_DrawFullScreenPicture(picCredits);
    VL_ShowFrame();
    VL_FadeToPalette(0, 255, basePalette, 30);
    if (IN_WaitInput(700)) return false;
    FadeOut();
    DrawScoreBoard();
    VL_ShowFrame();
    VL_FadeToPalette(0, 255, basePalette, 30);
    if (IN_WaitInput(700)) return false;
    return true;
}

int MenuSong() { return CurrentVariant().isSecondGame ? 26 : 10; }

// The demos the title cycle plays in turn.
int CycledDemoCount() { return CurrentVariant().isDemoEdition ? 1 : builtInDemoCount; }

// "--demotest" cycles only the demos; with none to play it would cycle for
// ever without showing anything, so it says so and ends instead.
void EndDemoTestWithoutDemos() {
    for (int n = 0; n < CycledDemoCount(); ++n)
        if (Demo_CanPlay(n)) return;
    std::printf("--demotest: no built-in demo can be played.\n");
    std::fflush(stdout);
    // With no message this counts as a normal exit: the settings are stored and the status is 0.
    ShutdownAndExit();
}

// Repeats title pages and a demo until input ends the pages or playback reports outcome 7. With
// skipIntro set it returns at once, and RunFrontEnd goes straight to the menu.
void TitleCycle() {
    if (launchOptions.demoTest && !launchOptions.skipIntro) EndDemoTestWithoutDemos();
    int demo = 0;
    while (!launchOptions.skipIntro) {
        if (!launchOptions.demoTest && !ShowTitlePages()) return;
        // Demos rotate through 0 to 3: the sixth pass has demo at 5 and plays 5 % 4, which is 1.
        int which = CurrentVariant().isDemoEdition ? 0 : demo % 4;
        int outcome = Demo_RunPlayback(which);
        ++demo;
        if (outcome == 7) return;
        FadeOut();
        // Pages of 200 rows at a whole scale fill 400 rows but not 480, where 80 remain. The frame
        // is cleared so that the demo's last image does not linger there.
        if (launchOptions.displayHeight % 200 != 0)
            VL_FillRect(0, 0, static_cast<int>(launchOptions.displayWidth),
                        static_cast<int>(launchOptions.displayHeight), 0);
        CP_PlayMenuSong(MenuSong());
    }
}

}  // namespace

// A warp level other than -1 skips the titles, plays one campaign and exits. In the first game the
// number splits into tens and units: 23 becomes SetWarpStart(2, 3). The second game passes it on
// whole.
void RunFrontEnd() {
    if (launchOptions.warpLevel != -1) {
        launchOptions.skipIntro = true;
        CP_MarkGameRunning();
        Game_BeginNew(launchOptions.warpDifficulty, 0);
        if (CurrentVariant().isSecondGame)
            SetWarpStart(0, launchOptions.warpLevel);
        else
            SetWarpStart(launchOptions.warpLevel / 10, launchOptions.warpLevel % 10);
        Game_RunCampaign();
        ShutdownAndExit();
    }
    if (!launchOptions.demoTest) {
        CP_PlayMenuSong(MenuSong());
        if (!launchOptions.skipIntro) ShowRatingScreen();
    }
    for (;;) {
        TitleCycle();
        // The menu, until a game is started.
        for (;;) {
            FadeOut();
            if (IN_KeyDown(SDLK_TAB) && launchOptions.debugMode)
                Demo_Capture();
            else
                CP_Enter();
            if (newGameRequested || savedGameLoaded) {
                Game_RunCampaign();
                // With skipIntro the loop goes back to the menu after a campaign; otherwise the
                // break leads to the title cycle with the menu song playing again.
                if (launchOptions.skipIntro) continue;
                FadeOut();
                CP_PlayMenuSong(MenuSong());
                break;
            }
            // Leaving the menu without starting a game also returns to the titles, unless they are
            // skipped, in which case the menu opens again.
            if (!launchOptions.skipIntro) break;
        }
    }
}
