// The screens between and around the levels: the level-start plate, the
// level tally, the victory screens, the high-score table, the text pages
// and the debug keys' windows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/config.h"
#include "level/level_state.h"
#include "screens/campaign_screens.h"
#include "variants/graphics_ids.h"

// ---- level tallies and the victory screen ----

// The tallies themselves (levelTallies) are level state, kept in saved games.
inline constexpr int maxLevelTallies = levelTallyCount;

// The fixed notice picture of the front-end cycle.
void ShowRatingScreen();
// A full-screen picture with its own palette chunk; waits for a key.
void ShowPicturePage(int paletteChunk, int picture);
// Large-letter text at (8x, 8y) logical pixels with the pictures of
// picture group 8.
void DrawBigText(int x, int y, const char* text);
// One step of the tally's breathing player.
void BreatheFace();
// The breathing player's clock: which picture shows, and when it changed.
struct BreathingState {
    uint32_t breatheLast = 0;    // tic of the last change
    uint32_t breatheDelay = 10;  // tics to the next change; the first comes sooner
    bool breatheOut = false;     // the breathing-out picture shows
};
extern BreathingState breathing;
// Puts breathing back to its start values.
void Scr_ResetBreathing();

// The par time of a level (index episode * 10 + level; levels 0..19 for the
// second game) in minutes, and the text the tally shows for it.
float ParMinutes(bool secondGame, int levelIndex);
std::string ParText(bool secondGame, int levelIndex);

// The numbers of a normal tally.
struct TallyFigures {
    int32_t seconds;      // play time, capped at 99 minutes
    int32_t secondsLeft;  // under par, 0 when at or over it
    int32_t killRatio, secretRatio, treasureRatio;
    int32_t bonus;  // time bonus plus 10000 for each full ratio
};
// found / total in whole percent; 0 when there is nothing to find.
int32_t TallyRatio(int found, int total);
TallyFigures ComputeTally(int32_t levelTics, float parMinutes, int kills, int killTotal,
                          int secrets, int secretTotal, int treasures, int treasureTotal);
// Whether the tally of a level is the normal one (else the level was a
// boss or secret level with a fixed bonus).
bool HasNormalTally(bool secondGame, int levelIndex);

// The victory screen's figures from levelTallies.
struct VictoryFigures {
    int32_t totalSeconds;
    int32_t minutes;  // capped at 99
    int32_t seconds;  // 99 when the minutes were capped
    int32_t killAverage, secretAverage, treasureAverage;
};
VictoryFigures ComputeVictory(bool secondGame);
// The three capital letters the first game shows for a total time.
std::string VictoryCode(int32_t totalSeconds);

// ---- high scores ----
// The table itself (highScores, HighScoreEntry) lives with the settings
// file, which keeps it between runs.

// Where a finished game enters the table, -1 when it does not qualify.
int HighScoreSlot(const HighScoreEntry (&table)[highScoreCount], int32_t score, int level);
// Moves the entries from slot down and puts an unnamed entry there.
void InsertHighScore(HighScoreEntry (&table)[highScoreCount], int slot, int32_t score, int level,
                     int episode);

// The table screen, drawn into the frame buffer (the caller shows it).
void DrawScoreBoard();

// ---- text pages ----

// The first game's help text and episode end texts are the graphics chunks
// helpTextChunk and firstEndTextChunk + episode (marked-up text).
// Lets the user page through a marked-up text of `length` bytes.
void PageThroughText(const uint8_t* text, size_t length);
// The help text, as the main menu's "Read This!" shows it.
void ShowHelpText();
// The end text of the current episode (first game).
void ShowEndText();
// What the H key shows during play: the help text (first game) or a page
// of the controls (second game, which has no help text).
void ShowPlayHelp();

// ---- debug windows ----

// The border colour the debug key B gives for a typed value 0..99.
int DebugBorderColour(int value);
void ShowObjectCounts();
void ShowTileMaps();
// The first free name of "WSHOT000.BMP" .. "WSHOT999.BMP" in the current
// directory (the last one when every name is taken).
std::string ScreenshotName();
// Writes the frame buffer to the next screenshot name; false when the file
// could not be written.
bool TakeScreenshot();
