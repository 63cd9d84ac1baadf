// The screens' arithmetic and their text layout: tallies and bonuses, the
// victory figures, the high-score table, the text-page mark-up, the
// screenshot names and the debug border colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>

#include "actors/routines.h"
#include "imagefile/bmp_writer.h"
#include "level/level_state.h"
#include "menu/menu.h"
#include "options/options.h"
#include "paths/paths.h"
#include "platform/clock.h"
#include "playloop/playloop.h"
#include "screens/screen_panel.h"
#include "screens/screens.h"
#include "screens/text_pages.h"
#include "support/free_data_set.h"
#include "support/test_support.h"
#include "text/text.h"
#include "variants/variants.h"
#include "zu_ca/zu_ca.h"
#include "zu_vl/zu_vl.h"

namespace {

// ---- tallies ----

struct TallyCase {
    const char* what;
    // Elapsed time at 70 tics to the second, so 30 * 70 stands for 30 seconds.
    int32_t tics;
    // Par in minutes, where 1.5 is 90 seconds and 0 means the level has no par, so no time bonus
    // can arise.
    float par;
    int kills, killTotal, secrets, secretTotal, treasures, treasureTotal;
    // The expected figures: whole seconds played, whole seconds left under par, the three
    // percentages and the bonus in points.
    int32_t seconds, left, kill, secret, treasure, bonus;
};

// Each second left is worth 500 points and each ratio of exactly 100 adds 10000. The last row
// shows both: 120 seconds under a par of 2 minutes give 60000, perfect kills add 10000, together
// 70000. A total of 0 yields a ratio of 0, not 100, so a level without secrets earns nothing for
// them. Tics are cut to whole seconds before the comparison: 6299 tics are 89 seconds, which
// leaves 1 second and 500 points. Time stops at 5940 seconds, 99 minutes.
TEST(Tally, TimeBonusRatiosAndPerfectBonuses) {
    const TallyCase cases[] = {
        {"one minute under a par of 1.5", 30 * 70, 1.5f, 0, 0, 0, 0, 0, 0, 30, 60, 0, 0, 0, 30000},
        {"exactly at par", 90 * 70, 1.5f, 1, 2, 0, 0, 0, 0, 90, 0, 50, 0, 0, 0},
        {"one tic under par", 90 * 70 - 1, 1.5f, 0, 0, 0, 0, 0, 0, 89, 1, 0, 0, 0, 500},
        {"over par", 200 * 70, 1.5f, 0, 0, 0, 0, 0, 0, 200, 0, 0, 0, 0, 0},
        {"no par", 10 * 70, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0},
        {"over 99 minutes is capped", 120 * 60 * 70, 8.5f, 0, 0, 0, 0, 0, 0, 5940, 0, 0, 0, 0, 0},
        {"all three perfect", 100 * 70, 1, 7, 7, 2, 2, 30, 30, 100, 0, 100, 100, 100, 30000},
        {"ratios round down", 100 * 70, 1, 2, 3, 1, 3, 199, 200, 100, 0, 66, 33, 99, 0},
        {"perfect kills and time", 0, 2, 5, 5, 0, 4, 0, 9, 0, 120, 100, 0, 0, 70000},
    };
    for (const TallyCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TallyFigures f = ComputeTally(c.tics, c.par, c.kills, c.killTotal, c.secrets,
                                            c.secretTotal, c.treasures, c.treasureTotal);
        EXPECT_EQ(f.seconds, c.seconds);
        EXPECT_EQ(f.secondsLeft, c.left);
        EXPECT_EQ(f.killRatio, c.kill);
        EXPECT_EQ(f.secretRatio, c.secret);
        EXPECT_EQ(f.treasureRatio, c.treasure);
        EXPECT_EQ(f.bonus, c.bonus);
    }
}

// A par of 0 is the mark for "no par" and turns into question marks, while the fraction of a
// minute becomes seconds: 2.75 gives 02:45. The index -1 must be answered like a level without par
// instead of reading before the table.
TEST(Tally, ParTimesAndTheirTexts) {
    struct Case {
        bool second;
        int index;
        float minutes;
        const char* text;
    } cases[] = {
        {false, 0, 1.5f, "01:30"},  {false, 7, 2.5f, "02:30"},  {false, 8, 0, "??:??"},
        {false, 9, 0, "??:??"},     {false, 13, 2, "02:00"},    {false, 57, 8.5f, "08:30"},
        {false, 60, 0, "??:??"},    {true, 2, 2.75f, "02:45"},  {true, 6, 3.25f, "03:15"},
        {true, 8, 4.75f, "04:45"},  {true, 4, 0, "??:??"},      {true, 19, 0, "??:??"},
        {true, 20, 0, "??:??"},     {true, -1, 0, "??:??"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_FLOAT_EQ(ParMinutes(c.second, c.index), c.minutes);
        EXPECT_EQ(ParText(c.second, c.index), c.text);
    }
}

TEST(Tally, WhichLevelsHaveANormalTally) {
    for (int l = 0; l <= 7; ++l) EXPECT_TRUE(HasNormalTally(false, l)) << l;
    EXPECT_FALSE(HasNormalTally(false, 8));
    EXPECT_FALSE(HasNormalTally(false, 9));
    // A sample of the second game's normal levels; the full set of 14 is the index list in the
    // victory test below.
    for (int l : {0, 3, 5, 8, 10, 14, 16}) EXPECT_TRUE(HasNormalTally(true, l)) << l;
    for (int l : {4, 9, 15, 17, 18, 19, 20}) EXPECT_FALSE(HasNormalTally(true, l)) << l;
}

// ---- victory ----

TEST(Victory, TotalsAndAverages) {
    // levelTallies is a global that other tests use too, so it is emptied before the figures are
    // set and again at the end.
    std::fill(std::begin(levelTallies), std::end(levelTallies), LevelTally{});
    // The fields are kill, secret and treasure percentages, then seconds. Eight levels of 60
    // seconds give the 480 in total.
    for (int i = 0; i < 8; ++i) levelTallies[static_cast<size_t>(i)] = {100, 50, 25 + i, 60};
    VictoryFigures f = ComputeVictory(false);
    EXPECT_EQ(f.totalSeconds, 480);
    EXPECT_EQ(f.minutes, 8);
    EXPECT_EQ(f.seconds, 0);
    EXPECT_EQ(f.killAverage, 100);
    EXPECT_EQ(f.secretAverage, 50);
    // The treasure values 25 to 32 add up to 228, and 228 / 8 is cut to 28, so averages round
    // down.
    EXPECT_EQ(f.treasureAverage, (8 * 25 + 28) / 8);

    // The second game divides by 14 although bosses leave their entries
    // untouched (here: empty).
    std::fill(std::begin(levelTallies), std::end(levelTallies), LevelTally{});
    // These are 14 entries of 10 seconds, hence 140 in total, and 14 * 100 / 14 gives the average
    // of 100.
    for (int i : {0, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 14, 16})
        levelTallies[static_cast<size_t>(i)] = {100, 100, 100, 10};
    f = ComputeVictory(true);
    EXPECT_EQ(f.killAverage, 100);
    EXPECT_EQ(f.totalSeconds, 140);
    // Entry 4 is not among the 14, yet its value still enters the sum while the divisor stays the
    // same: 1500 / 14 is 107, so an average above 100 is possible.
    levelTallies[4] = {100, 0, 0, 0};
    EXPECT_EQ(ComputeVictory(true).killAverage, 1500 / 14);
    std::fill(std::begin(levelTallies), std::end(levelTallies), LevelTally{});
}

// Up to 5999 seconds the time splits normally into 99:59. From 6000 on both parts stick at 99, so
// the seconds part can show a value that no real time has.
TEST(Victory, TimeDisplayCaps) {
    struct Case {
        int32_t seconds, minutes, secs;
    } cases[] = {{0, 0, 0}, {61, 1, 1}, {5999, 99, 59}, {6000, 99, 99}, {100000, 99, 99}};
    for (const Case& c : cases) {
        std::fill(std::begin(levelTallies), std::end(levelTallies), LevelTally{});
        levelTallies[0].seconds = c.seconds;
        const VictoryFigures f = ComputeVictory(false);
        EXPECT_EQ(f.minutes, c.minutes) << c.seconds;
        EXPECT_EQ(f.seconds, c.secs) << c.seconds;
    }
    std::fill(std::begin(levelTallies), std::end(levelTallies), LevelTally{});
}

// The code depends on the time alone: a second call with the same time must give the same letters.
// Even a very large time must stay within A to Z, and times one second apart, 0 and 1 or 60 and
// 61, must give different codes.
TEST(Victory, CodeIsThreeCapitalsThatFollowTheTime) {
    std::vector<std::string> codes;
    for (int32_t t : {0, 1, 59, 60, 61, 600, 3599, 5999, 9999999}) {
        const std::string code = VictoryCode(t);
        ASSERT_EQ(code.size(), 3u);
        for (char c : code) EXPECT_TRUE(c >= 'A' && c <= 'Z') << code;
        EXPECT_EQ(code, VictoryCode(t));
        codes.push_back(code);
    }
    EXPECT_NE(codes[0], codes[1]);
    EXPECT_NE(codes[3], codes[4]);
}

// ---- high scores ----

struct ScoreTable {
    // The array sits in a struct because a plain array cannot be returned by value from Table.
    HighScoreEntry e[highScoreCount];
};
// Fills the rows from the top and names them p0, p1 and so on, so that a test can tell where each
// row went after an insertion. Rows left out stay zero. The caller must not pass more than
// highScoreCount rows, as the index is not checked here.
ScoreTable Table(std::initializer_list<std::pair<int32_t, int>> rows) {
    ScoreTable t{};
    size_t i = 0;
    for (auto [score, level] : rows) {
        std::snprintf(t.e[i].name, sizeof t.e[i].name, "p%zu", i);
        t.e[i].score = score;
        t.e[i].level = static_cast<uint16_t>(level);
        ++i;
    }
    return t;
}

// A score enters above the first row it beats, and on equal scores the higher level wins. 40000 at
// level 3 ties with row 1 completely, so it goes below it, but beats level 2 in row 2 and gets
// slot 2. A full tie with the last row gives -1, and a high level does not help a lower score:
// 4999 at level 9 stays out.
TEST(HighScores, WhereAScoreEnters) {
    const auto table = Table({{50000, 5}, {40000, 3}, {40000, 2}, {20000, 1}, {10000, 1},
                              {10000, 1}, {5000, 1}});
    struct Case {
        int32_t score;
        int level;
        int slot;
    } cases[] = {
        {60000, 1, 0},  {50000, 6, 0},  {50000, 5, 1},  {50000, 4, 1},  {40000, 3, 2},
        {40000, 4, 1},  {40000, 2, 3},  {10000, 1, 6},  {10000, 2, 4},  {5000, 1, -1},
        {4999, 9, -1},  {5000, 2, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HighScoreSlot(table.e, c.score, c.level), c.slot) << c.score << "/" << c.level;
}

// The function trusts the slot it is given and does not compare scores: 99 goes to slot 2 below 7
// and 6. Finding the right slot is the job of HighScoreSlot.
TEST(HighScores, InsertionMovesTheRestDown) {
    ScoreTable t = Table({{7, 1}, {6, 1}, {5, 1}, {4, 1}, {3, 1}, {2, 1}, {1, 1}});
    InsertHighScore(t.e, 2, 99, 4, 3);
    EXPECT_STREQ(t.e[0].name, "p0");
    EXPECT_STREQ(t.e[1].name, "p1");
    // The new row starts with an empty name; the old name p2 has moved down with its row.
    EXPECT_STREQ(t.e[2].name, "");
    EXPECT_EQ(t.e[2].score, 99);
    EXPECT_EQ(t.e[2].level, 4);
    EXPECT_EQ(t.e[2].episode, 3);
    EXPECT_STREQ(t.e[3].name, "p2");
    EXPECT_STREQ(t.e[6].name, "p5");  // the last entry is gone

    // At the last slot there is nothing below to move, so p5 is replaced and the row above stays
    // as it was.
    InsertHighScore(t.e, 6, 1, 1, 0);
    EXPECT_STREQ(t.e[5].name, "p4");
    EXPECT_EQ(t.e[6].score, 1);
    InsertHighScore(t.e, 7, 1, 1, 0);  // outside the table: nothing
    // -1 is what HighScoreSlot returns for a score that does not enter, so passing its result
    // straight on leaves the table unchanged.
    InsertHighScore(t.e, -1, 1, 1, 0);
    EXPECT_EQ(t.e[6].score, 1);
}

// ---- the score board ----

// The board of each game on the free data set, drawn over the control
// panel's own backdrop and banner. Between the banner and the first row
// (y 48..75) each column has its heading: the first game draws three
// heading pictures there, the second game's title picture carries them.
// Whatever the board adds in that band over the bare backdrop is heading.
class ScoreBoard : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // The dummy driver needs no screen. It has to be chosen before the video subsystem starts,
        // because SDL reads the variable at that point.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        const std::string ext = GetParam();
        ResetPathState();
        // The data directory, the extensions and the variant are put in place before the display
        // and the graphics are opened further down.
        dataDir = test::SharedFreeDataSet(ext);
        fileExtension = graphicsExtension = audioExtension = ext;
        graphicsHeaderReduction = 0;
        SetCurrentVariant(IdentifyVariant(ext));
        ApplyVariantSettings(ext, ext);
        launchOptions.displayWidth = 320;
        launchOptions.displayHeight = 200;
        VL_OpenDisplay();
        CA_OpenGraphics();
        SetScreenPanel(&panel);
    }
    // Undoes SetUp in reverse order. The panel is a member of the fixture and ends with it, so the
    // pointer to it is taken back first.
    void TearDown() override {
        SetScreenPanel(nullptr);
        CA_CloseGraphics();
        VL_CloseDisplay();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Copies the band row by row, so the pixel at x, y is found at (y - 48) * 320 + x. The test
    // relies on this layout when it compares two copies.
    static std::vector<uint8_t> Band() {
        std::vector<uint8_t> band;
        for (int y = bandTop; y < bandBottom; ++y)
            for (int x = 0; x < 320; ++x) band.push_back(VL_ReadPixel(x, y));
        return band;
    }
    // bandBottom is exclusive: the band covers rows 48 to 75, 28 in all.
    static constexpr int bandTop = 48, bandBottom = 76;
    // The backdrop and the banner are the real ones, since the board is drawn over them; the other
    // entries are stubs that do nothing or return empty values.
    const ScreenPanel panel = {
        [](int) { return 0; }, [] {}, CP_Backdrop, CP_Banner, [](const char*) {},
        [] { return CursorSample{}; }, [](int) {}, [] {},
    };
};

// Takes the band once with just backdrop and banner and once after the board is drawn, then counts
// the pixels that differ within each column. The second game needs group 0 loaded for the bare
// drawing. It is released again before DrawScoreBoard runs, so the board has to manage its own
// loading.
TEST_P(ScoreBoard, EveryColumnHasItsHeading) {
    const bool second = CurrentVariant().isSecondGame;
    if (second) Scr_LoadGroup(0);
    Scr_Backdrop();
    Scr_Banner(10);
    if (second) Scr_ReleaseGroup(0);
    const std::vector<uint8_t> bare = Band();
    DrawScoreBoard();
    const std::vector<uint8_t> board = Band();
    struct Column {
        const char* name;
        int left, right;  // the columns' headings lie within these
    };
    for (const Column c : {Column{"name", 16, 112}, Column{"level", 128, 200}, Column{"score", 208, 300}}) {
        // Each differing pixel adds 1. A heading pixel that happens to match the backdrop's colour
        // is not counted, and the threshold of 20 asks for far less than a whole heading.
        int added = 0;
        for (int y = 0; y < bandBottom - bandTop; ++y)
            for (int x = c.left; x < c.right; ++x) added += board[y * 320 + x] != bare[y * 320 + x];
        EXPECT_GE(added, 20) << c.name;
    }
}

// The string is the data set's file extension, which SetUp reads through GetParam; the whole test
// runs once for each.
INSTANTIATE_TEST_SUITE_P(BothGames, ScoreBoard, ::testing::Values("hm6", "cvd"));

// ---- text pages ----

struct Drawn {
    // One recorded drawing call. Words keep their text, pictures are noted as "#" and their number
    // with ink -1, bars as "bar" and their size, so a single list holds the order of everything
    // drawn.
    int x, y;
    std::string what;
    int ink;
};
// The recorders below are free functions, so they write to globals. The fixture empties these
// before each test.
std::vector<Drawn> drawn;
std::vector<uint32_t> sleeps;
std::vector<int> loaded;

// A fixed width of 4 pixels a character lets the expected positions be worked out by hand,
// independent of any real font.
uint16_t MeasureFour(const char* word) { return static_cast<uint16_t>(4 * std::strlen(word)); }
void RecordWord(int x, int y, const char* word, uint8_t ink) { drawn.push_back({x, y, word, ink}); }
// Leaving out the frame pictures keeps the indices into drawn equal to the order of the page's own
// content.
void RecordPicture(int x, int y, int picture) {
    if (picture >= 18 && picture <= 21) return;  // the page frame
    drawn.push_back({x, y, "#" + std::to_string(picture), -1});
}
// Pictures 5 and 6 have sizes because the margin tests compute with them; others count as 0 by 0.
PicSize SizeOf(int picture) {
    return picture == 5 ? PicSize{64, 40} : picture == 6 ? PicSize{80, 24} : PicSize{0, 0};
}
void RecordFill(int x, int y, int w, int h, int colour) {
    if (w == 320 && h == 200) return;  // the page background
    drawn.push_back({x, y, "bar " + std::to_string(w) + "x" + std::to_string(h), colour});
}
void RecordLoad(int picture) { loaded.push_back(picture); }
void NoShow() {}
void RecordSleep(uint32_t ms) { sleeps.push_back(ms); }
const PageOps recordingOps = {MeasureFour, RecordWord, RecordPicture, SizeOf,
                              RecordFill,  RecordLoad, NoShow,        RecordSleep};

class PageText : public ::testing::Test {
protected:
    void SetUp() override {
        SetPageOps(&recordingOps);
        drawn.clear();
        sleeps.clear();
        loaded.clear();
        inkColour = 0;
    }
    void TearDown() override { SetPageOps(nullptr); }

    // Lays out the first page of text held in an exactly sized buffer, so
    // that any read past its end shows up under the address sanitizer.
    void Layout(const std::string& text, int pages = 1) {
        // The buffer is a member because the view points into it, and later calls to PageLayout or
        // PageBack in a test still need the text.
        buffer.assign(text.begin(), text.end());
        CacheLayoutGraphics(TextView{buffer.data(), buffer.size()});
        // With false no "pg x of y" line is drawn, so drawn holds just the page's content.
        for (int i = 0; i < pages; ++i) PageLayout(false);
    }
    std::vector<std::string> Words() const {
        std::vector<std::string> w;
        for (const Drawn& d : drawn) w.push_back(d.what);
        return w;
    }
    // Returns the first match or null. The pointer leads into drawn and is invalid once drawn is
    // cleared or grows.
    const Drawn* Find(const std::string& what) const {
        for (const Drawn& d : drawn)
            if (d.what == what) return &d;
        return nullptr;
    }
    std::vector<uint8_t> buffer;
};

TEST_F(PageText, WordsFlowAlongRowsAndWrap) {
    // 4 pixels a character, 7 a space, a row from 16 to 304.
    std::string line;
    for (int i = 0; i < 30; ++i) line += "abcde ";
    Layout("^P\n" + line + "\nnext\n^E");
    // Thirty words at ten to a row fill the rows at y 16, 26 and 36, and "next" follows at 46. The
    // eleventh word would need 10 * 27 + 20 = 290 pixels, 2 more than the row has.
    ASSERT_EQ(drawn.size(), 31u);
    EXPECT_EQ(drawn[0].x, 16);
    EXPECT_EQ(drawn[0].y, 16);
    EXPECT_EQ(drawn[1].x, 16 + 20 + 7);
    // Ten words fit in a row of 288: 10 * 27 - 7 = 263, the eleventh not.
    EXPECT_EQ(drawn[10].x, 16);
    EXPECT_EQ(drawn[10].y, 26);
    EXPECT_EQ(drawn[30].what, "next");
    EXPECT_EQ(drawn[30].y, 46);
    EXPECT_EQ(pageState.pagesShown, 1);
    EXPECT_EQ(pageState.pageCount, 1);
}

// Locations are given as y, then x, and y is brought to a row: rows start at 16 and are 10 high,
// so 59 falls in row 4 at 56. 900 is held to the last row, 14, at 16 + 140 = 156. In the bad digit
// case 0x11 * 16 + 1 is 0x111, which leaves 0x11 in 8 bits. For the tab, "ab" ends at 16 + 8 = 24
// and the pen moves on to 32.
TEST_F(PageText, Commands) {
    struct Case {
        const char* what;
        const char* text;
        const char* word;
        int x, y, ink;
    } cases[] = {
        {"hex colour", "^C3Fw", "w", 16, 16, 0x3F},
        {"lower-case hex", "^c2aw", "w", 16, 16, 0x2A},
        {"bad first digit keeps the old ink as the base", "^C11^CZ1w", "w", 16, 16, (0x11 * 16 + 1) & 0xFF},
        {"bad second digit adds nothing", "^C4Xw", "w", 16, 16, 0x40},
        {"pen to the middle", "^>w", "w", 160, 16, 0},
        {"tab", "ab\tw", "w", 32, 16, 0},
        {"location", "^L56,100\nw", "w", 100, 56, 0},
        {"location rounds to a row", "^L59,40\nw", "w", 40, 56, 0},
        {"location above the page is row 0", "^L0,40\nw", "w", 40, 16, 0},
        {"location below the page is the last row", "^L900,40\nw", "w", 40, 156, 0},
        {"comment takes its line end along", "^; nothing here\nw", "w", 16, 16, 0},
        {"unknown command is text", "^Zw", "Zw", 16, 16, 0},
        {"space before a word is not a gap", "   w", "w", 16, 16, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drawn.clear();
        // The hex cases build on the ink in force, so each case starts from 0 whatever the one
        // before did.
        inkColour = 0;
        Layout(std::string("^P\n") + c.text + "\n^E");
        const Drawn* d = Find(c.word);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->x, c.x);
        EXPECT_EQ(d->y, c.y);
        EXPECT_EQ(d->ink, c.ink);
        EXPECT_EQ(inkColour, 0) << "the ink is restored after the page";
    }
}

TEST_F(PageText, BarsAndTimedPictures) {
    // Both commands take y before x: the bar is y 30, x 40, width 50, height 60, and the timed
    // picture is y 10, x 20, picture 6, delay 35.
    Layout("^P\n^B 30 40 50 60 rest\n^T10,20,6,35\nw\n^E");
    const Drawn* bar = Find("bar 50x60");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->x, 40);
    EXPECT_EQ(bar->y, 30);
    EXPECT_EQ(bar->ink, 17);
    const Drawn* pic = Find("#6");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->x, 20);
    EXPECT_EQ(pic->y, 10);
    ASSERT_EQ(sleeps.size(), 1u);
    // The delay is in tics of 1/70 second: 35 * 100 / 7 makes 500 milliseconds.
    EXPECT_EQ(sleeps[0], 35u * 100 / 7);
    EXPECT_EQ(loaded, (std::vector<int>{6}));
}

TEST_F(PageText, PicturesNarrowTheMargins) {
    // A 64 x 40 picture at the left covers rows 0..4; one at the right
    // (80 x 24 at x 224) narrows the right margin of rows 0..2.
    Layout("^P\n^G16,20,5\n^G16,227,6\nw\n^E");
    const Drawn* left = Find("#5");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->x, 16);
    // A picture's x is rounded down to a multiple of 8: 227 becomes 224, as 20 became 16 for the
    // left one.
    EXPECT_EQ(Find("#6")->x, 224);
    // The margin keeps 8 pixels clear of the picture. The last row covered is the height divided
    // by 10, inclusive: 40 / 10 gives row 4, and 24 / 10 gives row 2 for the right picture, whose
    // margin is 224 - 8 = 216.
    for (int r = 0; r <= 4; ++r) EXPECT_EQ(pageState.marginLeft[r], 16 + 64 + 8) << r;
    EXPECT_EQ(pageState.marginLeft[5], 16);
    for (int r = 0; r <= 5; ++r) EXPECT_EQ(pageState.marginRight[r], r <= 2 ? 216 : 304) << r;
    // The word after the pictures starts at the new left margin.
    EXPECT_EQ(Find("w")->x, 88);
}

TEST_F(PageText, WrapsEarlierBesideARightPicture) {
    std::string words;
    for (int i = 0; i < 12; ++i) words += "abcde ";
    Layout("^P\n^G16,227,6\n" + words + "\n^E");
    // Rows 0..2 end at 216: 7 words (7 * 27 - 7 = 182 <= 200); row 3 is full width.
    EXPECT_EQ(drawn[1 + 7].y, 26);
}

// A page has 15 rows, so line14 is the last one drawn and the rest of that page's text is dropped,
// not carried over. The next layout starts at the following ^P, and the page count follows those
// marks: 2, despite the overflow.
TEST_F(PageText, PageOverflowContinuesAtTheNextPage) {
    std::string text = "^P\n";
    for (int i = 0; i < 20; ++i) text += "line" + std::to_string(i) + "\n";
    text += "^P\nsecond\n^E";
    Layout(text);
    EXPECT_NE(Find("line14"), nullptr);
    EXPECT_EQ(Find("line15"), nullptr);
    EXPECT_EQ(pageState.pageCount, 2);
    // Without this, Find could still meet words of the first page.
    drawn.clear();
    PageLayout(true);
    ASSERT_NE(Find("second"), nullptr);
    ASSERT_NE(Find("pg 2 of 2"), nullptr);
    EXPECT_EQ(Find("pg 2 of 2")->ink, 79);
    EXPECT_EQ(Find("pg 2 of 2")->x, 213);
}

// PageBack and the PageLayout after it work as a pair: from page 3 they show page 2, then page 1.
// On the first page PageBack returns false, which tells the caller that there is nothing to lay
// out again.
TEST_F(PageText, PagingBackLaysOutThePageBefore) {
    Layout("^P\none\n^P\ntwo\n^P\nthree\n^E", 3);
    EXPECT_EQ(pageState.pagesShown, 3);
    ASSERT_TRUE(PageBack());
    drawn.clear();
    PageLayout(true);
    EXPECT_NE(Find("two"), nullptr);
    EXPECT_NE(Find("pg 2 of 3"), nullptr);
    ASSERT_TRUE(PageBack());
    drawn.clear();
    PageLayout(true);
    EXPECT_NE(Find("one"), nullptr);
    EXPECT_FALSE(PageBack());  // on the first page
}

// The limit lies between 79 and 80 characters. 79 characters are 316 pixels wide, more than the
// 288 of a full row, yet they must not end in an error.
TEST_F(PageText, WordLimit) {
    // (At 4 pixels a character neither fits a row; only the limit counts.)
    EXPECT_EQ(test::FatalMessageOf([&] { Layout("^P\n" + std::string(79, 'w') + "\n^E"); }),
              "<none>");
    EXPECT_EQ(test::FatalMessageOf([&] { Layout("^P\n" + std::string(80, 'w') + "\n^E"); }),
              "PageLayout: Word limit exceeded");
}

// Two stages refuse a text, and the message names the one that did. CacheLayoutGraphics looks for
// ^E within the first 30000 bytes; in the third case it stands at offset 30003. PageLayout then
// demands ^P at the start, so texts with an end mark but no head get past the first stage.
TEST_F(PageText, BadMarkUpIsRefused) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"no end mark", "^P\nwords", "CacheLayoutGraphics: No ^E to terminate file!"},
        {"empty", "", "CacheLayoutGraphics: No ^E to terminate file!"},
        {"end mark only past 30000 bytes", "^P\n" + std::string(30000, 'a') + "^E",
         "CacheLayoutGraphics: No ^E to terminate file!"},
        {"no page head", "  words ^E", "PageLayout: Text not headed with ^P"},
        {"only an end", "^E", "PageLayout: Text not headed with ^P"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(test::FatalMessageOf([&] { Layout(c.text); }), c.message);
    }
}

TEST_F(PageText, TextsCutShortAreNeverReadPast) {
    // Each text has its ^E before the cut, so the scan accepts it; the
    // layout then meets the end of the buffer inside a command.
    const char* texts[] = {
        "^E^P\n^", "^E^P\n^C", "^E^P\n^C3", "^E^P\n^G12", "^E^P\n^G12,", "^E^P\n^T1,2,3",
        "^E^P\n^B1 2 3", "^E^P\n^L5", "^E^P\n^;", "^E^P\nword", "^E^P", "^E^P\n\t",
    };
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        // strlen leaves out the closing zero, so the buffer ends exactly at the last character and
        // nothing after it can stop a scan by chance.
        buffer.assign(t, t + std::strlen(t));
        CacheLayoutGraphics(TextView{buffer.data(), buffer.size()});
        pageState.position = 2;  // past the scan's end mark
        EXPECT_EQ(test::FatalMessageOf([] { PageLayout(true); }), "<none>");
        // Standing right at the end is allowed; a position beyond it would make the next layout
        // start outside the buffer.
        EXPECT_LE(pageState.position, buffer.size());
    }
}

// ---- screenshots and debug colours ----

TEST(Screenshot, TakesTheFirstFreeName) {
    // Declared before inDir and so destroyed after it: the directory still exists while inDir is
    // being undone.
    test::TempDir dir;
    const test::InDirectory inDir(dir.path());
    EXPECT_EQ(ScreenshotName(), "WSHOT000.BMP");
    for (int i = 0; i < 5; ++i) test::WriteFile(dir / ("WSHOT00" + std::to_string(i) + ".BMP"), "x");
    EXPECT_EQ(ScreenshotName(), "WSHOT005.BMP");
    std::filesystem::remove(dir / "WSHOT002.BMP");
    // The lowest free number is taken, so a gap is filled even though 003 and 004 exist.
    EXPECT_EQ(ScreenshotName(), "WSHOT002.BMP");
    for (int i = 0; i < 1000; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "WSHOT%03d.BMP", i);
        test::WriteFile(dir / name, "x");
    }
    // With all 1000 names taken the last one is returned although it exists, so a caller always
    // gets a name but cannot take it for a free one.
    EXPECT_EQ(ScreenshotName(), "WSHOT999.BMP");
}

TEST(Screenshot, BmpOfAnEightBitPicture) {
    // The third byte of each row, 9, is padding of the source and must not reach the file.
    const uint8_t pixels[2 * 3] = {1, 2, 9, 3, 4, 9};  // 2 x 2, pitch 3
    uint8_t palette[256][3] = {};
    palette[1][0] = 10;
    palette[1][1] = 20;
    palette[1][2] = 30;
    const std::vector<uint8_t> bmp = EncodeBmp8(2, 2, pixels, 3, palette);
    // File header, info header, 256 palette entries of 4 bytes, then two rows of 2 pixels, each
    // padded to 4 bytes as the format demands: 1086 bytes.
    ASSERT_EQ(bmp.size(), 14u + 40 + 1024 + 2 * 4);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(bmp[28], 8);  // bits per pixel
    EXPECT_EQ(bmp[54 + 4], 30);  // palette entry 1 stored blue, green, red
    EXPECT_EQ(bmp[54 + 6], 10);
    const size_t data = 14 + 40 + 1024;
    EXPECT_EQ(bmp[data], 3);  // bottom row first
    // The top row follows 4 bytes later, at the padded row length and not at the width of 2 or the
    // source pitch of 3.
    EXPECT_EQ(bmp[data + 4], 1);
    // Sizes that cannot be encoded give an empty result instead of an error, so callers have to
    // check for it.
    EXPECT_TRUE(EncodeBmp8(0, 2, pixels, 3, palette).empty());
    EXPECT_TRUE(EncodeBmp8(4, 1, pixels, 3, palette).empty());  // pitch too small
}

// Colours go up by 4 a step: 127 + 29 * 4 = 243. At 30 the sequence starts over at 19 and reaches
// 19 + 26 * 4 = 123 at 56. Values too high, such as 99, give the same 127 as value 0.
TEST(DebugKeys, BorderColours) {
    struct Case {
        int value, colour;
    } cases[] = {{0, 127}, {1, 131}, {29, 243}, {30, 19}, {56, 123}, {57, 127}, {99, 127}};
    for (const Case& c : cases) EXPECT_EQ(DebugBorderColour(c.value), c.colour) << c.value;
}

// The death view's first step runs again when the replay has ended: the
// flash palette ends and the pause comes before the level is won.
TEST(DeathView, TheSecondCallEndsTheFlashAndPausesBeforeVictory) {
    // The virtual clock starts at 1000, so reaching 1800 below proves a pause of at least 800
    // without the test really waiting.
    virtual_clock::Install(1000);
    // An already set victoryRunning is what makes this the second call; the replay itself need not
    // run.
    gameProgress.victoryRunning = 1;
    paletteShifted = 1;
    playOutcome = 0;
    BeginDeathView(nullptr);
    EXPECT_EQ(paletteShifted, 0);
    EXPECT_GE(virtual_clock::Now(), 1800u);
    EXPECT_EQ(playOutcome, 6);
    // These are globals shared with other tests, so they go back to 0, and the real clock is put
    // back last.
    gameProgress.victoryRunning = 0;
    playOutcome = 0;
    virtual_clock::Uninstall();
}

}  // namespace
