// The victory screen, the second game's closing picture sequence, the
// rating notice and the full-screen picture pages.
#include <algorithm>
#include <cstring>
#include <vector>

#include "level/level_state.h"
#include "input/input.h"
#include "screens/screen_panel.h"
#include "options/options.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "platform/clock.h"
#include "text/text.h"
#include "variants/variants.h"
#include "zu_ca/zu_ca.h"
#include "zu_vh/zu_vh.h"
#include "zu_vl/zu_vl.h"
#include "variants/graphics_ids.h"

namespace {

// Shows the end of a campaign: victory figures, closing pictures and the rating notice.
// ShowVictory gets its figures from ComputeVictory, which sums what the level tallies stored, then
// passes on to ShowEndText in the first game or SecondGameClosing in the second. Picture pages are
// drawn while the screen is faded out and then faded in with their own palette, loaded by
// LoadChunkPalette. Each page fades out again before the next is drawn.
constexpr int tallyGroup = 8;
constexpr int paletteBytes = 256 * 3;

void DrawVictoryTime(const VictoryFigures& f) {
    VH_DrawPicture(113, 64, picDigitZero + f.minutes / 10);
    VH_DrawPicture(129, 64, picDigitZero + f.minutes % 10);
    VH_DrawPicture(144, 64, picColon);
    VH_DrawPicture(153, 64, picDigitZero + f.seconds / 10);
    VH_DrawPicture(169, 64, picDigitZero + f.seconds % 10);
}

// The short animation before the second game's victory screen.
void SecondGamePrologue() {
    Scr_PlayMenuSong(35);
    // Loaded together beforehand, so that loading does not lengthen the timed holds between
    // pictures.
    for (int p = 0; p < prologuePictures; ++p) CA_LoadGraphic(picFirstPrologue + p);
    VL_FillRectScaled(0, 0, 320, 200, 127);
    VH_DrawPicture(124, 44, picFirstPrologue);
    VL_ShowFrame();
    FadeInScreen();
    SYS_Sleep(1120);
    const uint32_t holds[3] = {840, 840, 1680};
    for (int i = 0; i < 3; ++i) {
        // The first picture is already up, so this runs through the second to the fourth, each
        // drawn over the last at the same spot.
        VH_DrawPicture(124, 44, picFirstPrologue + 1 + i);
        VL_ShowFrame();
        SYS_Sleep(holds[i]);
    }
    for (int p = 0; p < prologuePictures; ++p) CA_FreeGraphic(picFirstPrologue + p);
    VL_FadeToColor(0, 255, 0, 17, 17, 5);
}

// The picture with its palette and two captions that follow the victory
// screen in the second game, then the cast pages.
void SecondGameClosing() {
    ShowPicturePage(gfxBreachPalette, picClosingBreach);
    CA_DrawFullScreenPicture(picClosingDebt);
    VL_ShowFrame();
    Palette palette;
    LoadChunkPalette(gfxDebtPalette, palette);
    // The picture has its own palette, so FadeInScreen, which uses basePalette, would show it in
    // the wrong colours.
    VL_FadeToPalette(0, 255, palette, 30);
    activeFont = 0;
    textBoxX = 0;
    textBoxW = 320;
    printRow = 180;
    inkColour = 208;
    US_CPrintLine("We owe you a great debt, Mr. Drommel.\n");
    US_CPrintLine("You have served your country well.");
    VL_ShowFrame();
    IN_WaitInput(700);
    printRow = 180;
    // Clears the 20 rows of the first caption so the second does not print over it; the picture
    // above stays.
    VL_FillRectScaled(0, 180, 320, 20, 0);
    US_CPrintLine("With the orrin gone, the Allies will finally\n");
    US_CPrintLine("by able to destroy Varkoss...");
    VL_ShowFrame();
    IN_WaitInput(700);
    FadeOutScreen();
    // Palettes and pictures are paired by index, so both runs of ids need the same order.
    for (int i = 0; i < castPictures; ++i) ShowPicturePage(gfxFirstCastPalette + i, picFirstCast + i);
    ShowPicturePage(gfxEndPalette, picClosingEnd);
    // The game is over: there is nothing left to save.
    Scr_DisableSaveGame();
}

}  // namespace

// Starts from basePalette, so out holds a full palette even when the chunk is absent or shorter
// than 768 bytes; the result tells which. out needs room for 256 colours.
bool LoadChunkPalette(int chunk, Colour* out) {
    std::memcpy(out, basePalette, sizeof(Palette));
    CA_LoadGraphic(chunk);
    const bool usable = chunk >= 0 && chunk < graphicsIds && graphicsChunks[chunk] &&
                        graphicsChunkBytes[chunk] >= paletteBytes;
    if (usable) VL_ExpandPalette6(CA_GraphicView(chunk), out, 256);
    CA_FreeGraphic(chunk);
    return usable;
}

void ShowPicturePage(int paletteChunk, int picture) {
    CA_DrawFullScreenPicture(picture);
    VL_ShowFrame();
    Palette palette;
    LoadChunkPalette(paletteChunk, palette);
    VL_FadeToPalette(0, 255, palette, 30);
    // Keys pressed during the fade are forgotten first, so they do not dismiss the page.
    IN_ForgetKeys();
    IN_AwaitPress();
    FadeOutScreen();
}

void ShowRatingScreen() {
    FadeOutScreen();
    VL_FillRectScaled(0, 0, 320, 200, 130);
    CA_LoadGraphic(picRatingNotice);
    VH_DrawPicture(216, 110, picRatingNotice);
    VL_ShowFrame();
    // Already drawn into the frame, so the picture is no longer needed during the wait.
    CA_FreeGraphic(picRatingNotice);
    FadeInScreen();
    IN_WaitInput(490);
    FadeOutScreen();
}

VictoryFigures ComputeVictory(bool secondGame) {
    const int levels = secondGame ? 20 : 8;
    // Of the second game's 20 levels, 14 have a normal tally; the others store no ratios, and
    // dividing by 20 would pull the averages down.
    const int divisor = secondGame ? 14 : 8;
    int32_t seconds = 0, kills = 0, secrets = 0, treasures = 0;
    for (int i = 0; i < levels; ++i) {
        const LevelTally& t = levelTallies[static_cast<size_t>(i)];
        seconds += t.seconds;
        kills += t.killRatio;
        secrets += t.secretRatio;
        treasures += t.treasureRatio;
    }
    VictoryFigures f{};
    f.totalSeconds = seconds;
    f.minutes = seconds / 60;
    f.seconds = seconds % 60;
    // Beyond 99 minutes the display stands at 99:99, while totalSeconds keeps the real sum for
    // VictoryCode.
    if (f.minutes > 99) {
        f.minutes = 99;
        f.seconds = 99;
    }
    f.killAverage = kills / divisor;
    f.secretAverage = secrets / divisor;
    f.treasureAverage = treasures / divisor;
    return f;
}

std::string VictoryCode(int32_t totalSeconds) {
    // Each letter mixes all four digits of the time (mm:ss) with its own
    // weights, so that times a second apart give different codes.
    const int32_t t = std::clamp<int32_t>(totalSeconds, 0, 99 * 60 + 59);
    // Tens and units of the minutes, then of the seconds. t % 10 is enough for the last, as 60 is
    // a multiple of 10.
    const int d[4] = {t / 600 % 10, t / 60 % 10, t % 60 / 10, t % 10};
    std::string code(3, 'A');
    for (int i = 0; i < 3; ++i) {
        int sum = 7 * i + 3;
        // For 12:34 the first letter sums 3 + 1*1 + 2*2 + 3*3 + 4*4 = 33, and 33 % 26 = 7 is H.
        // The others sum to 60 and 87, giving the code HIJ.
        for (int k = 0; k < 4; ++k) sum += d[k] * (k + 2 * i + 1);
        code[static_cast<size_t>(i)] = static_cast<char>('A' + sum % 26);
    }
    return code;
}

void ShowVictory() {
    if (campaignScreenHooks) return campaignScreenHooks->victory();
    const GameVariant& v = CurrentVariant();
    if (v.isSecondGame && v.isDemoEdition) return;
    if (v.isSecondGame) SecondGamePrologue();

    Scr_PlayMenuSong(34);
    US_ResetTextBox();
    Scr_LoadGroup(tallyGroup);
    CA_LoadGraphic(gfxSmallFont);
    // Loaded and freed in the first game only; the two conditions must stay matched.
    if (!v.isSecondGame) CA_LoadGraphic(picCodePlate);
    FillTallyBackground();

    DrawBigText(18, 2, "you win!");
    DrawBigText(14, 6, "total time");
    DrawBigText(12, 12, "averages");
    DrawBigText(14, 14, "kill    %");
    DrawBigText(10, 16, "secret    %");
    DrawBigText(6, 18, "treasure    %");
    VH_DrawPicture(8, 4, picVictor);

    const VictoryFigures f = ComputeVictory(v.isSecondGame);
    DrawVictoryTime(f);
    VL_ShowFrame();
    DrawBigNumberRight(240, 14, f.killAverage);
    DrawBigNumberRight(240, 16, f.secretAverage);
    DrawBigNumberRight(240, 18, f.treasureAverage);

    // The code needs the full first game at difficulty 2 or above.
    if (!v.isSecondGame && !v.isShareware && gameProgress.difficulty >= 2) {
        VH_DrawPicture(240, 64, picCodePlate);
        activeFont = 0;
        inkColour = 71;
        printCol = 241;
        printRow = 72;
        US_PrintText(VictoryCode(f.totalSeconds).c_str());
    }

    activeFont = 1;
    VL_ShowFrame();
    FadeInScreen();
    IN_AwaitPress();
    FadeOutScreen();
    // Blanks the whole buffer when the height is no multiple of 200, such as 480, so no rest of
    // this page stays around the pictures that follow.
    if (launchOptions.displayHeight % 200 != 0)
        VL_FillRect(0, 0, static_cast<int>(launchOptions.displayWidth),
                    static_cast<int>(launchOptions.displayHeight), 0);

    if (!v.isSecondGame) {
        CA_FreeGraphic(picCodePlate);
        Scr_ReleaseGroup(tallyGroup);
        ShowEndText();
        return;
    }
    // Released before the closing pictures, which use none of the tally's drawing.
    Scr_ReleaseGroup(tallyGroup);
    SecondGameClosing();
}
