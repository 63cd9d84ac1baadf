// The level-start plate and the level-completed tally with its counting
// bonuses.
#include <cmath>
#include <cstring>

#include "level/level_state.h"
#include "input/input.h"
#include "screens/screen_panel.h"
#include "options/options.h"
#include "player/player.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "sound/sound.h"
#include "platform/clock.h"
#include "text/text.h"
#include "variants/variants.h"
#include "view3d/frame.h"
#include "zu_ca/zu_ca.h"
#include "zu_vh/zu_vh.h"
#include "zu_vl/zu_vl.h"
#include "sound/sound_ids.h"
#include "variants/graphics_ids.h"


namespace {

// Runs the screens between levels: the plate shown before a level starts and the tally shown after
// it ends. ComputeTally turns the play figures into seconds, ratios and one bonus, and the tally
// screen animates those results, adds the bonus to the score and stores them per level. The
// counting is only a show, so cutting it short changes neither the score nor the stored figures.
// Levels without a normal tally get a caption and a flat bonus instead. Registered campaign hooks
// replace both screens entirely.
constexpr int tallyGroup = 8;
constexpr int tallyBackground = 127;
constexpr int menuSongTally = 19;
constexpr int32_t timeBonusPerSecond = 500;
constexpr int32_t perfectRatioBonus = 10000;
constexpr int32_t specialLevelBonus = 15000;
// Caps the displayed time at 99:00, which keeps the minutes within two digits.
constexpr int32_t maxTallySeconds = 99 * 60;
constexpr int bonusRight = 288, ratioRight = 296;

// Par times in minutes, by episode and level; 2.5 means 02:30.
constexpr float firstGamePars[6][8] = {
    {1.5f, 2, 2, 3.5f, 3, 3, 2.5f, 2.5f},   {1.5f, 3.5f, 3, 2, 4, 6, 1, 3},
    {1.5f, 1.5f, 2.5f, 2.5f, 3.5f, 2.5f, 2, 6}, {2, 2, 1.5f, 1, 4.5f, 3.5f, 2, 4.5f},
    {2.5f, 1.5f, 2.5f, 2.5f, 4, 3, 4.5f, 3.5f}, {6.5f, 4, 4.5f, 6, 5, 5.5f, 5.5f, 8.5f},
};
// Par times in minutes by level index. A zero means no par: ParText then gives question marks and
// no time bonus arises. The zeros stand at 4, 9, 15 and 17 to 19, the same levels HasNormalTally
// turns away.
constexpr float secondGamePars[20] = {1.5f, 3.5f, 2.75f, 3.5f, 0, 4.5f, 3.25f, 2.75f, 4.75f, 0,
                                      6.5f, 4.5f, 2.75f, 4.5f, 6, 0, 6, 0, 0, 0};

void DrawTimeDigits(int32_t seconds) {
    const int minutes = seconds / 60, secs = seconds % 60;
    VH_DrawPicture(208, 80, picDigitZero + minutes / 10 % 10);
    VH_DrawPicture(224, 80, picDigitZero + minutes % 10);
    VH_DrawPicture(240, 80, picColon);
    VH_DrawPicture(248, 80, picDigitZero + secs / 10);
    VH_DrawPicture(264, 80, picDigitZero + secs % 10);
}

// The caption of a level without a normal tally.
struct SpecialCaption {
    int x, y;
    // Null when the level has no caption; the caller then draws only the bonus line.
    const char* text;
};

SpecialCaption SpecialCaptionOf(const GameVariant& v, int level) {
    if (!v.isSecondGame) return {14, 4, "secret floor\n completed!"};
    if (v.isDemoEdition) return {0, 0, nullptr};
    switch (level) {
        case 4: return {14, 4, " halco\n merrik\ndefeated!"};
        case 9: return {14, 4, "dravosen\nostrand\ndefeated!"};
        case 15: return {14, 4, "ubermutant\ndefeated!"};
        case 17: return {14, 4, " death\n knight\ndefeated!"};
        case 18: return {13, 4, "secret tunnel\n    area\n  completed!"};
        case 19: return {13, 4, "secret castle\n    area\n  completed!"};
        default: return {0, 0, nullptr};
    }
}

// Counts a ratio up on its row; false when a key cut the counting short.
bool CountRatio(int row, int32_t ratio, int32_t* bonus) {
    // Each number is drawn, but only even ones are shown and every tenth ticks. A ratio of 37
    // ticks at 0, 10, 20 and 30, and the 37 itself appears with the frame after the branches.
    for (int32_t i = 0; i <= ratio; ++i) {
        DrawBigNumberRight(ratioRight, row, i);
        if (i % 10 == 0) SD_PlaySound(soundTallyTick);
        if (i % 2 == 0) VL_ShowFrame();
        BreatheWhileEffectPlays();
        // Leaves before the perfect bonus is added, which is harmless because this running bonus
        // is only for display.
        if (IN_NewPressSeen()) return false;
    }
    // Exactly 100 earns the bonus. A ratio of 0 also covers a level that had nothing of that kind.
    if (ratio == 100) {
        SYS_Sleep(240);
        SD_HaltEffects();
        *bonus += perfectRatioBonus;
        DrawBigNumberRight(bonusRight, 7, *bonus);
        VL_ShowFrame();
        SD_PlaySound(soundTallyPerfect);
    } else if (ratio == 0) {
        SYS_Sleep(240);
        SD_HaltEffects();
        SD_PlaySound(soundTallyNone);
    } else {
        SD_PlaySound(soundTallyDone);
    }
    VL_ShowFrame();
    BreatheWhileEffectPlays();
    return true;
}

// The counting of a normal tally; false when a key cut it short.
bool CountTally(const TallyFigures& f) {
    int32_t bonus = 0;
    if (f.secondsLeft > 0) {
        for (int32_t i = 0; i <= f.secondsLeft; ++i) {
            DrawBigNumberRight(bonusRight, 7, i * timeBonusPerSecond);
            if (i % 50 == 0) SD_PlaySound(soundTallyTick);
            if (i % 10 == 0) VL_ShowFrame();
            BreatheWhileEffectPlays();
            if (IN_NewPressSeen()) return false;
        }
        // The loop shows only every tenth step, so a count ending at 19 needs this frame to
        // display its 9500.
        VL_ShowFrame();
        SD_PlaySound(soundTallyDone);
        BreatheWhileEffectPlays();
        bonus = f.secondsLeft * timeBonusPerSecond;
    }
    // The ratios share one running bonus, and the short-circuit skips the remaining rows once a
    // key has been pressed.
    return CountRatio(14, f.killRatio, &bonus) && CountRatio(16, f.secretRatio, &bonus) &&
           CountRatio(18, f.treasureRatio, &bonus);
}

void NormalTally(int level) {
    const GameVariant& v = CurrentVariant();
    const GameProgress& g = gameProgress;
    DrawBigText(14, 2, "floor\ncompleted");
    DrawBigText(14, 7, "bonus     0");
    DrawBigText(16, 10, "time");
    DrawBigText(16, 12, " par");
    DrawBigText(9, 14, "kill ratio    %");
    DrawBigText(5, 16, "secret ratio    %");
    DrawBigText(1, 18, "treasure ratio    %");
    DrawBigText(26, 2, std::to_string(level + 1).c_str());
    // The first game packs episode and level into one index: episode 2, level 3 gives 23, which
    // ParMinutes splits again and finds as 2.5 minutes.
    const int parIndex = v.isSecondGame ? level : g.episode * 10 + level;
    DrawBigText(26, 12, ParText(v.isSecondGame, parIndex).c_str());

    const TallyFigures f =
        ComputeTally(g.levelTime, ParMinutes(v.isSecondGame, parIndex), g.enemiesKilled,
                     g.enemiesOnLevel, g.secretsFound, g.secretsOnLevel, g.treasureFound,
                     g.treasureOnLevel);
    DrawTimeDigits(f.seconds);
    VL_ShowFrame();
    FadeInScreen();
    // The result can be ignored, since the final figures are drawn below either way.
    CountTally(f);
    // The final numbers, also after a key cut the counting short.
    DrawBigNumberRight(ratioRight, 14, f.killRatio);
    DrawBigNumberRight(ratioRight, 16, f.secretRatio);
    DrawBigNumberRight(ratioRight, 18, f.treasureRatio);
    // The score gets the bonus from ComputeTally once, not the sum built up while counting.
    AddScore(f.bonus);
    DrawBigNumberRight(bonusRight, 7, f.bonus);
    if (level >= 0 && level < maxLevelTallies)
        levelTallies[static_cast<size_t>(level)] = {f.killRatio, f.secretRatio, f.treasureRatio,
                                                    f.seconds};
}

}  // namespace

float ParMinutes(bool secondGame, int levelIndex) {
    if (secondGame) return levelIndex >= 0 && levelIndex < 20 ? secondGamePars[levelIndex] : 0;
    const int episode = levelIndex / 10, level = levelIndex % 10;
    // Index 18 splits into episode 1, level 8, which is past the eight pars of an episode and so
    // yields 0.
    if (levelIndex < 0 || episode >= 6 || level >= 8) return 0;
    return firstGamePars[episode][level];
}

std::string ParText(bool secondGame, int levelIndex) {
    const float par = ParMinutes(secondGame, levelIndex);
    if (par <= 0) return "??:??";
    // Rounds to whole seconds: 2.75 minutes become 165 seconds, printed as 02:45.
    const int seconds = static_cast<int>(std::lround(par * 60.0f));
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60 % 100, seconds % 60);
    return text;
}

int32_t TallyRatio(int found, int total) {
    if (total <= 0) return 0;
    // Widened to 64 bits so the product cannot overflow. The division truncates, so 199 of 200
    // gives 99 and an incomplete count never reaches 100.
    return static_cast<int32_t>(int64_t{found} * 100 / total);
}

TallyFigures ComputeTally(int32_t levelTics, float parMinutes, int kills, int killTotal,
                          int secrets, int secretTotal, int treasures, int treasureTotal) {
    TallyFigures f{};
    // Level time runs at 70 tics a second, hence 4200 tics to a par minute below.
    f.seconds = std::min<int32_t>(levelTics / 70, maxTallySeconds);
    const float parTics = parMinutes * 4200.0f;
    // Par 1.5 is 6300 tics. Finishing in 5000 tics counts as 71 seconds, leaving 90 - 71 = 19
    // seconds and a bonus of 9500. Finishing at exactly 6300, or having a par of 0, leaves none.
    if (parTics > static_cast<float>(levelTics))
        f.secondsLeft = static_cast<int32_t>(parTics / 70.0f - static_cast<float>(f.seconds));
    f.killRatio = TallyRatio(kills, killTotal);
    f.secretRatio = TallyRatio(secrets, secretTotal);
    f.treasureRatio = TallyRatio(treasures, treasureTotal);
    f.bonus = f.secondsLeft * timeBonusPerSecond;
    for (int32_t r : {f.killRatio, f.secretRatio, f.treasureRatio})
        if (r == 100) f.bonus += perfectRatioBonus;
    return f;
}

bool HasNormalTally(bool secondGame, int levelIndex) {
    if (!secondGame) return levelIndex >= 0 && levelIndex <= 7;
    return levelIndex != 4 && levelIndex != 9 && levelIndex != 15 && levelIndex < 17;
}

void FadeOutScreen() { VL_FadeToColor(0, 255, 0, 0, 0, 30); }
void FadeInScreen() { VL_FadeToPalette(0, 255, basePalette, 30); }

void FillTallyBackground() {
    // Stops 39 unscaled rows above the bottom, leaving the status bar alone: 400 pixels at scale 2
    // give 200 - 39 = 161 rows.
    VL_FillRectScaled(0, 0, 320, static_cast<int>(launchOptions.displayHeight / pixelScale) - 39,
                      tallyBackground);
    if (borderColour != tallyBackground) FillAroundStatusBar(tallyBackground);
}

// Only the pointer is kept, so the hooks object must outlive its use. Null selects the built-in
// screens.
const CampaignScreenHooks* campaignScreenHooks = nullptr;
void SetCampaignScreenHooks(const CampaignScreenHooks* hooks) { campaignScreenHooks = hooks; }

void ShowLevelTally() {
    if (campaignScreenHooks) return campaignScreenHooks->levelTally();
    const GameVariant& v = CurrentVariant();
    const int level = gameProgress.levelIndex;
    Scr_LoadGroup(tallyGroup);
    US_ResetTextBox();
    FillTallyBackground();
    Scr_PlayMenuSong(menuSongTally);
    IN_ForgetKeys();
    // Armed before the counting starts, because the counting loops poll this watch to stop early.
    IN_ArmPressWatch();
    VH_DrawPicture(0, 16, picBreathIn);

    if (HasNormalTally(v.isSecondGame, level)) {
        NormalTally(level);
    } else {
        const SpecialCaption caption = SpecialCaptionOf(v, level);
        if (caption.text) DrawBigText(caption.x, caption.y, caption.text);
        DrawBigText(10, 16, "15000 bonus!");
        VL_ShowFrame();
        FadeInScreen();
        AddScore(specialLevelBonus);
    }

    StatusScore();
    RestartBreathing();
    // The watch is armed before the final score is shown: a key struck once
    // the player sees it is the one that leaves the screen, however long the
    // machine takes between showing the frame and reading the keys.
    IN_ArmPressWatch();
    VL_ShowFrame();
    while (!IN_NewPressSeen()) BreatheFace();

    if (v.isSecondGame && v.isDemoEdition && level == 1) {
        SD_PlaySound(soundExtraLife);
        CA_LoadGraphic(gfxLargeFont);
        // The notice needs font 1, so the active font is saved here and put back before the large
        // font is freed.
        const int font = activeFont;
        activeFont = 1;
        Scr_Notice(
            "This concludes your demo\nof Cindervault! Now,\ngo to your local software\n"
            "store and buy it!");
        activeFont = font;
        CA_FreeGraphic(gfxLargeFont);
        IN_ForgetKeys();
        IN_AwaitPress();
    }
    FadeOutScreen();
    // Redrawn only after the fade, so the change from tally to view frame happens on a darkened
    // screen.
    DrawViewFrame();
    Scr_ReleaseGroup(tallyGroup);
}

void ShowGetReady() {
    if (campaignScreenHooks) return campaignScreenHooks->getReady();
    StatusLevel();
    US_ResetTextBox();
    const int s = static_cast<int>(pixelScale);
    const int w = static_cast<int>(launchOptions.displayWidth);
    const int h = static_cast<int>(launchOptions.displayHeight);
    VL_FillRect(0, 0, w, h - 39 * s, borderColour);
    // Centres a plate 224 wide in the area above the status bar. At 320x200 and scale 1 this gives
    // x = 48 and y = 56.
    const int x = (w - 224 * s) / 2, y = (h - 88 * s) / 2;
    // The horizontal position is passed in units of eight pixels, 48 becoming 6, while the text
    // box below takes plain pixels.
    VH_DrawLatchedAt(x / 8, y, picGetReady);
    textBoxX = static_cast<uint16_t>(x);
    textBoxY = static_cast<uint16_t>(y);
    textBoxW = static_cast<uint16_t>(224 * s);
    textBoxH = static_cast<uint16_t>(48 * s);
    VL_ShowFrame();
    FadeInScreen();
    // A full progress bar at the foot of the plate.
    VL_FillRect(x + 5 * s, y + 48 * s - 3 * s, 224 * s - 10 * s, 2 * s, 0);
    VL_FillRect(x + 5 * s, y + 48 * s - 3 * s, 224 * s - 10 * s, 2 * s, 55);
    VL_FillRect(x + 5 * s, y + 45 * s, 224 * s - 11 * s, s, 50);
    VL_ShowFrame();
    IN_WaitInput(70);
    FadeOutScreen();
    DrawViewFrame();
    VL_ShowFrame();
}
