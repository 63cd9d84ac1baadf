// The table of the seven best scores, its name entry and its screen.
#include <cstdio>
#include <cstring>
#include <string>

#include "level/level_state.h"
#include "input/input.h"
#include "screens/screen_panel.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "text/text.h"
#include "variants/variants.h"
#include "zu_ca/zu_ca.h"
#include "zu_vh/zu_vh.h"
#include "zu_vl/zu_vl.h"
#include "variants/graphics_ids.h"

namespace {

// Picture groups of the second game: the panel's own and the score screen's.
constexpr int scoresGroupSecond = 7, panelGroupSecond = 0;
constexpr int secretLevelNumber = 21;
// Font 0 of the first game holds its special digits this many codes above
// the plain ones.
constexpr int specialDigitShift = 81;

// The shift turns "45" into the codes 133 and 134; a minus sign stays as it is.
std::string ScoreDigits(int64_t value, bool shifted) {
    std::string text = std::to_string(value);
    if (shifted)
        for (char& c : text)
            if (c >= '0' && c <= '9') c = static_cast<char>(c + specialDigitShift);
    return text;
}

// The width depends on activeFont, so the font must be chosen before anything is measured or
// right-aligned.
uint16_t TextWidth(const std::string& text) {
    uint16_t w = 0, h = 0;
    VH_MeasureText(text.c_str(), &w, &h);
    return w;
}

// The widest name each game's name column holds: what the name entry
// allows to be typed there.
int NameWidthLimit(bool second) { return second ? 130 : 100; }

// The name as far as it fits its column in the active font; a name read
// from a settings file may be longer than any typed one.
std::string FittedName(const char* name, int widthLimit) {
    // The length is bounded, so a name without a terminator is not read past its array.
    std::string text(name, strnlen(name, highScoreNameBytes - 1));
    while (!text.empty() && TextWidth(text) > widthLimit) text.pop_back();
    return text;
}

// Leaves the print position behind the text, which lets the caller continue the line.
void PrintAt(int x, int y, const std::string& text) {
    printCol = static_cast<uint16_t>(x);
    printRow = static_cast<uint16_t>(y);
    US_PrintText(text.c_str());
}

}  // namespace

// Expects the table sorted best first and returns the first entry beaten. Equal scores are decided
// by level, and a full tie ranks below the older entry: against 3000 at level 4, a 3000 at level 5
// takes its place, one at level 4 goes further down.
int HighScoreSlot(const HighScoreEntry (&table)[highScoreCount], int32_t score, int level) {
    for (int i = 0; i < highScoreCount; ++i) {
        const HighScoreEntry& e = table[i];
        if (e.score < score || (e.score == score && e.level < level)) return i;
    }
    return -1;
}

void InsertHighScore(HighScoreEntry (&table)[highScoreCount], int slot, int32_t score, int level,
                     int episode) {
    // Lets the -1 of HighScoreSlot pass through without effect.
    if (slot < 0 || slot >= highScoreCount) return;
    // Runs from the bottom up so that each entry is copied before it is overwritten; the last one
    // drops out.
    for (int i = highScoreCount - 1; i > slot; --i)
        table[i] = table[i - 1];
    HighScoreEntry& e = table[slot];
    // The slot still holds the entry just moved down; clearing it removes that player's name.
    e = HighScoreEntry{};
    e.score = score;
    e.level = static_cast<uint16_t>(level);
    e.episode = static_cast<uint16_t>(episode);
}

void DrawScoreBoard() {
    const GameVariant& v = CurrentVariant();
    const bool second = v.isSecondGame;
    if (second) {
        Scr_LoadGroup(panelGroupSecond);
        Scr_Backdrop();
        Scr_Banner(10);
        Scr_ReleaseGroup(panelGroupSecond);
        Scr_LoadGroup(scoresGroupSecond);
        CA_LoadGraphic(gfxLargeFont);
        VH_DrawPicture(0, 0, picScoresTitle);
        activeFont = 1;
    } else {
        CA_LoadGraphic(picScoresTitle);
        CA_LoadGraphic(gfxSmallFont);
        CA_LoadGraphic(picHeadingLevel);
        CA_LoadGraphic(picHeadingScore);
        CA_LoadGraphic(picHeadingName);
        Scr_Backdrop();
        Scr_Banner(10);
        VH_DrawPicture(48, 0, picScoresTitle);
        CA_FreeGraphic(picScoresTitle);
        VH_DrawPicture(32, 68, picHeadingName);
        VH_DrawPicture(160, 68, picHeadingLevel);
        VH_DrawPicture(224, 68, picHeadingScore);
        activeFont = 0;
    }
    paperColour = 41;
    inkColour = second ? 19 : 15;

    for (int k = 0; k < highScoreCount; ++k) {
        const HighScoreEntry& e = highScores[k];
        // EnterHighScore computes the same row for its input field, so the two must change
        // together.
        const int y = 76 + 16 * k;
        PrintAt(second ? 16 : 32, y, FittedName(e.name, NameWidthLimit(second)));

        const std::string level = ScoreDigits(e.level, !second);
        const int w = TextWidth(level);
        if (second) {
            // Right-aligned by the measured width: a level 16 pixels wide starts at 178 and ends
            // at 194.
            const int x = 194 - w;
            if (e.level == secretLevelNumber)
                VH_DrawPicture(x + 8, y - 1, picSecretLevelMark);
            else
                PrintAt(x, y, level);
        } else {
            const int x = 176 - w;
            if (v.isShareware) {
                PrintAt(x, y, level);
            } else {
                PrintAt(x - 6, y, "E" + std::to_string(e.episode + 1) + "/L");
                // The level number continues on the same row behind the prefix; episode 0 prints
                // as "E1/L".
                printRow = static_cast<uint16_t>(y);
                US_PrintText(level.c_str());
            }
        }
        const std::string score = ScoreDigits(e.score, !second);
        PrintAt((second ? 292 : 264) - TextWidth(score), y, score);
    }
    VL_ShowFrame();
    if (second) {
        Scr_ReleaseGroup(scoresGroupSecond);
        activeFont = 0;
    }
}

void EnterHighScore(int32_t score, int level) {
    // Installed hooks take over the whole screen, the table entry included.
    if (campaignScreenHooks) return campaignScreenHooks->enterHighScore(score, level);
    const bool second = CurrentVariant().isSecondGame;
    const int slot = HighScoreSlot(highScores, score, level);
    // Entered before the board is drawn, so the new row already shows its score with the name
    // still blank.
    if (slot >= 0) InsertHighScore(highScores, slot, score, level, gameProgress.episode);

    Scr_PlayMenuSong(second ? 23 : 33);
    DrawScoreBoard();
    VL_FadeToPalette(0, 255, basePalette, 30);

    if (slot < 0) {
        IN_ForgetKeys();
        IN_WaitInput(500);
        return;
    }
    const int y = 76 + 16 * slot;
    int column;
    const int widthLimit = NameWidthLimit(second);
    if (second) {
        CA_LoadGraphic(gfxLargeFont);
        // DrawScoreBoard went back to font 0 at its end, so the large font has to be chosen again
        // for typing.
        activeFont = 1;
        column = 16;
        // The box spans columns 14 to 158, so a name from column 16 at its limit of 130 pixels
        // stays inside. The paper colour below matches the fill.
        VL_FillRectScaled(14, y - 2, 145, 15, 156);
        VL_ShowFrame();
        paperColour = 156;
    } else {
        column = 32;
        paperColour = 41;
    }
    inkColour = 15;
    // An escaped entry keeps the empty name it was given.
    HighScoreEntry& entry = highScores[slot];
    // Edits the name in place in the table. One byte stays free for the terminator, and the width
    // limit is the one FittedName draws with.
    US_EditLine(column, y, entry.name, nullptr, true, highScoreNameBytes - 1, widthLimit);
    if (second) activeFont = 0;
}
