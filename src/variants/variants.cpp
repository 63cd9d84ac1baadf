// The editions and their layout tables. Each table is written as runs
// {a, b, c}: identifiers a..b map to c, c + 1, ..., and c = none means the
// edition lacks them. Identifiers no run lists are absent as well.
#include "variants/variants.h"

#include <cstdio>
#include <initializer_list>

namespace {

// Translates the engine's logical numbers for graphics, sounds, music, sprites and saved states
// into the numbers each edition uses. The tables are expanded from short runs at compile time and
// tied together in gameVariants, one row per edition. SetCurrentVariant picks the row, and the
// lookup functions then read whichever row is current, answering -1 for anything the edition
// lacks. ApplyVariantSettings has to run after the choice, since it derives the quit messages,
// episodes, file names and header reduction from that row and from the file extensions.
constexpr int none = -1;

struct Run {
    int first, last, target;
};

// Every entry starts at -1, so gaps between runs count as absent, and a later run would overwrite
// an earlier one. The run {23, 30, 10} sends identifier 25 to 10 + (25 - 23) = 12. As the tables
// are constexpr, an identifier beyond N stops the build instead of writing outside the array.
template <size_t N>
constexpr std::array<int16_t, N> FromRuns(std::initializer_list<Run> runs) {
    std::array<int16_t, N> table{};
    for (auto& entry : table) entry = -1;
    for (const Run& r : runs)
        for (int id = r.first; id <= r.last; ++id)
            table[static_cast<size_t>(id)] =
                static_cast<int16_t>(r.target == none ? -1 : r.target + (id - r.first));
    return table;
}

// Both ends are included, so {3, 3} is a single identifier.
struct Span {
    int first, last;
};

// {3, 3}, {32, 32}, {24, 27} count as 1 + 1 + 4 = 6.
constexpr size_t CountOf(std::initializer_list<Span> spans) {
    size_t n = 0;
    for (const Span& s : spans) n += static_cast<size_t>(s.last - s.first + 1);
    return n;
}

// Keeps the spans in the order given, not sorted. N has to equal CountOf of the same spans: a
// smaller N fails to compile, and a larger one would leave zeros at the end that look like
// identifier 0.
template <size_t N>
constexpr std::array<int16_t, N> ListOf(std::initializer_list<Span> spans) {
    std::array<int16_t, N> list{};
    size_t i = 0;
    for (const Span& s : spans)
        for (int id = s.first; id <= s.last; ++id) list[i++] = static_cast<int16_t>(id);
    return list;
}

// Names the spans twice, because the array size must be a template argument and cannot be taken
// from a function parameter. This keeps size and contents in agreement.
#define PICTURE_GROUP(...) ListOf<CountOf({__VA_ARGS__})>({__VA_ARGS__})

// graphicsMap
constexpr auto graphicsHm6 = FromRuns<graphicsIds>({
    {0, 2, 0}, {3, 3, none}, {4, 5, 3}, {6, 11, none}, {12, 12, 5}, {13, 17, none},
    {18, 21, 6}, {22, 22, none}, {23, 30, 10}, {31, 31, none}, {32, 56, 18}, {57, 59, none},
    {60, 102, 43}, {103, 113, none}, {114, 117, 86}, {118, 125, none}, {126, 126, 90},
    {127, 132, none}, {133, 173, 91}, {174, 179, none}, {180, 185, 132}, {186, 196, none},
    {197, 207, 138},
});
// Keeps the whole of 4..30, where graphicsHm6 has only some of it. That adds twelve chunks, so
// identifiers from 32 on land twelve higher: 60 maps to 55 here and to 43 there.
constexpr auto graphicsHm6a = FromRuns<graphicsIds>({
    {0, 2, 0}, {3, 3, none}, {4, 30, 3}, {31, 31, none}, {32, 56, 30}, {57, 59, none},
    {60, 102, 55}, {103, 113, none}, {114, 117, 98}, {118, 125, none}, {126, 126, 102},
    {127, 132, none}, {133, 173, 103}, {174, 179, none}, {180, 185, 144}, {186, 196, none},
    {197, 207, 150},
});
// Like graphicsHm6a without 22, 55 and 56. Each missing chunk pulls the later ones down by one, so
// 60 maps to 52 instead of 55.
constexpr auto graphicsHm6a1 = FromRuns<graphicsIds>({
    {0, 2, 0}, {3, 3, none}, {4, 21, 3}, {22, 22, none}, {23, 30, 21}, {31, 31, none},
    {32, 54, 29}, {55, 59, none}, {60, 102, 52}, {103, 113, none}, {114, 117, 95},
    {118, 125, none}, {126, 126, 99}, {127, 132, none}, {133, 173, 100}, {174, 179, none},
    {180, 185, 141}, {186, 196, none}, {197, 207, 147},
});
constexpr auto graphicsCvd = FromRuns<graphicsIds>({
    {0, 3, 0}, {4, 22, none}, {23, 23, 16}, {24, 27, 5}, {28, 31, 17}, {32, 32, 4},
    {33, 36, 21}, {37, 37, none}, {38, 39, 25}, {40, 40, 15}, {41, 41, 9}, {42, 43, 27},
    {44, 54, none}, {55, 59, 10}, {60, 114, 36}, {115, 115, none}, {116, 125, 91},
    {126, 132, 29}, {133, 179, 101}, {180, 180, none}, {181, 196, 148}, {197, 197, none},
    {198, 202, 164}, {203, 207, none},
});
// Agrees with graphicsCvd up to identifier 59. After that fewer pictures exist, so the numbers
// close up: 60 maps to 31, and the last chunk is 132.
constexpr auto graphicsCvm = FromRuns<graphicsIds>({
    {0, 3, 0}, {4, 22, none}, {23, 23, 16}, {24, 27, 5}, {28, 31, 17}, {32, 32, 4},
    {33, 36, 21}, {37, 37, none}, {38, 39, 25}, {40, 40, 15}, {41, 41, 9}, {42, 43, 27},
    {44, 54, none}, {55, 59, 10}, {60, 104, 31}, {105, 113, none}, {114, 114, 76},
    {115, 115, none}, {116, 117, 77}, {118, 125, none}, {126, 127, 29}, {128, 132, none},
    {133, 179, 79}, {180, 180, none}, {181, 186, 126}, {187, 197, none}, {198, 198, 132},
    {199, 207, none},
});

// soundMap
constexpr auto soundsFirst = FromRuns<soundIds>({
    {0, 2, 0}, {3, 3, none}, {4, 62, 3}, {63, 63, none}, {64, 70, 62}, {71, 82, none},
    {83, 92, 69}, {93, 94, none}, {95, 102, 79},
});
// The runs at the end fill holes left by the earlier ones: 87 takes 50, 101 takes 8 and 102 takes
// 1. All targets together make up 0..80, the 81 sounds that gameVariants gives as the sound count.
constexpr auto soundsSecond = FromRuns<soundIds>({
    {0, 0, 0}, {1, 1, none}, {2, 3, 2}, {4, 4, none}, {5, 8, 4}, {9, 9, none}, {10, 50, 9},
    {51, 51, none}, {52, 53, 51}, {54, 56, none}, {57, 57, 56}, {58, 58, none}, {59, 63, 58},
    {64, 67, none}, {68, 82, 66}, {83, 86, none}, {87, 87, 50}, {88, 88, 53}, {89, 89, 57},
    {90, 91, 54}, {92, 94, 63}, {95, 100, none}, {101, 101, 8}, {102, 102, 1},
});

// musicMap
constexpr auto musicFirst = FromRuns<musicIds>({
    {0, 0, none}, {1, 2, 0}, {3, 3, none}, {4, 5, 2}, {6, 6, none}, {7, 19, 4},
    {20, 26, none}, {27, 34, 17}, {35, 35, none}, {36, 37, 25},
});
// Here too, late identifiers fill earlier holes, such as 27 at 5 and 32 at 10; the targets cover
// 0..23 without a repeat.
constexpr auto musicSecond = FromRuns<musicIds>({
    {0, 0, 0}, {1, 1, none}, {2, 3, 1}, {4, 4, none}, {5, 6, 3}, {7, 10, none}, {11, 12, 8},
    {13, 13, none}, {14, 15, 11}, {16, 16, none}, {17, 17, 14}, {18, 18, none},
    {19, 26, 16}, {27, 27, 5}, {28, 28, none}, {29, 29, 15}, {30, 30, none}, {31, 31, 13},
    {32, 32, 10}, {33, 33, none}, {34, 35, 6}, {36, 37, none},
});

// spriteMap
constexpr auto spritesFirst = FromRuns<spriteIds>({
    {0, 49, 0}, {50, 53, none}, {54, 388, 50}, {389, 482, none}, {483, 533, 385},
});
// Identifiers 374..482 follow directly on 291 in the edition's numbering, so 374 becomes 292 and
// 514 becomes 401.
constexpr auto spritesSecond = FromRuns<spriteIds>({
    {0, 291, 0}, {292, 373, none}, {374, 482, 292}, {483, 513, none}, {514, 533, 401},
});

// Saved-game translations
constexpr auto stateToSavedFirst = FromRuns<stateIds>({
    {0, 10, 0}, {11, 18, none}, {19, 182, 11}, {183, 310, none}, {311, 441, 175},
});
// The exact inverse of stateToSavedFirst: state 19 is saved as 11, and 11 loads as 19. The two
// must be changed together, or saved games would load other states than were saved. The size 306
// is repeated in gameVariants.
constexpr auto savedToStateFirst = FromRuns<306>({
    {0, 10, 0}, {11, 174, 19}, {175, 305, 311},
});
// The inverse of spritesFirst: sprite 54 has number 50 in the edition, and 50 leads back to 54.
constexpr auto savedToSpriteFirst = FromRuns<436>({
    {0, 49, 0}, {50, 384, 54}, {385, 435, 483},
});
constexpr auto stateToSavedSecond = FromRuns<stateIds>({
    {0, 40, 0}, {41, 48, none}, {49, 144, 41}, {145, 182, none}, {183, 310, 137},
    {311, 430, none}, {431, 441, 265},
});
// Undoes stateToSavedSecond, so saved number 137 becomes state 183 again.
constexpr auto savedToStateSecond = FromRuns<276>({
    {0, 40, 0}, {41, 136, 49}, {137, 264, 183}, {265, 275, 431},
});
// Undoes spritesSecond in the same way: 292 leads back to 374.
constexpr auto savedToSpriteSecond = FromRuns<421>({
    {0, 291, 0}, {292, 400, 374}, {401, 420, 514},
});

// pictureGroups
constexpr auto groupPanelSecond = PICTURE_GROUP({3, 3}, {32, 32}, {24, 27});
// Listed in the order of the chunks, not of the identifiers: graphicsCvd sends 41 to 9, 55..59 to
// 10..14 and 40 to 15.
constexpr auto groupSettingsSecond = PICTURE_GROUP({41, 41}, {55, 59}, {40, 40});
constexpr auto groupPanelFirst = PICTURE_GROUP({23, 30}, {32, 56});
// Stops at 54 because graphicsHm6a1 has no 55 or 56.
constexpr auto groupPanelFirstOld = PICTURE_GROUP({23, 30}, {32, 54});
constexpr auto groupScreensSecond = PICTURE_GROUP({23, 23});
constexpr auto groupControlsSecond = PICTURE_GROUP({28, 30});
constexpr auto groupNewGameSecond = PICTURE_GROUP({31, 31}, {33, 36});
constexpr auto groupLoadSaveSecond = PICTURE_GROUP({38, 39}, {42, 43});
constexpr auto groupScoresSecond = PICTURE_GROUP({126, 127});
constexpr auto groupTally = PICTURE_GROUP({60, 102});
constexpr auto groupLatchesFirst = PICTURE_GROUP({133, 173}, {180, 182});
// Skips 180, which both second-game graphics tables lack.
constexpr auto groupLatchesSecond = PICTURE_GROUP({133, 179}, {181, 182});

using Groups = std::array<std::span<const int16_t>, pictureGroupCount>;
// The position in the array is the group number, so empty spans hold the places of groups this
// game lacks. The spans only point at the lists above, which live as long as the program.
constexpr Groups groupsFirst = {{{}, {}, groupPanelFirst, {}, {}, {}, {}, {}, groupTally,
                                 groupLatchesFirst}};
constexpr Groups groupsFirstOld = {{{}, {}, groupPanelFirstOld, {}, {}, {}, {}, {}, groupTally,
                                    groupLatchesFirst}};
constexpr Groups groupsSecond = {{groupPanelSecond, groupSettingsSecond, {}, groupScreensSecond,
                                  groupControlsSecond, groupNewGameSecond, groupLoadSaveSecond,
                                  groupScoresSecond, groupTally, groupLatchesSecond}};

// A reference to the member inside variantState. It stays good across ResetVariantState, which
// assigns into the same object and does not replace it.
constexpr auto& currentVariant = variantState.currentVariant;

}  // namespace

VariantState variantState;

// Puts back every member's initial value, the chosen edition included, so the edition has to be
// selected and its settings applied again afterwards.
void ResetVariantState() { variantState = VariantState{}; }

// clang-format off
const GameVariant gameVariants[variantCount] = {
    {"Harrowmark full v1.4, edition A", "hm6", "hm6", false, false, false, 149, 87,
     graphicsHm6, soundsFirst, musicFirst, spritesFirst, groupsFirst, 133, 182,
     stateToSavedFirst, savedToStateFirst, savedToSpriteFirst, 306, 436},
    {"Harrowmark full v1.4, edition B", "hm6a", "hm6", false, false, false, 161, 87,
     graphicsHm6a, soundsFirst, musicFirst, spritesFirst, groupsFirst, 133, 182,
     stateToSavedFirst, savedToStateFirst, savedToSpriteFirst, 306, 436},
    {"Harrowmark full v1.1, edition B", "hm6a1", "hm6", false, false, false, 158, 87,
     graphicsHm6a1, soundsFirst, musicFirst, spritesFirst, groupsFirstOld, 133, 182,
     stateToSavedFirst, savedToStateFirst, savedToSpriteFirst, 306, 436},
    {"Harrowmark shareware v1.4", "hm1", "hm1", false, false, true, 161, 87,
     graphicsHm6a, soundsFirst, musicFirst, spritesFirst, groupsFirst, 133, 182,
     stateToSavedFirst, savedToStateFirst, savedToSpriteFirst, 306, 436},
    {"Cindervault full and mission disks", "cvd", "cvd", true, false, false, 169, 81,
     graphicsCvd, soundsSecond, musicSecond, spritesSecond, groupsSecond, 133, 182,
     stateToSavedSecond, savedToStateSecond, savedToSpriteSecond, 276, 421},
    {"Cindervault demo", "cvm", "cvm", true, true, false, 133, 81,
     graphicsCvm, soundsSecond, musicSecond, spritesSecond, groupsSecond, 133, 182,
     stateToSavedSecond, savedToStateSecond, savedToSpriteSecond, 276, 421},
};
// clang-format on

const GameVariant& CurrentVariant() { return gameVariants[currentVariant]; }
int CurrentVariantIndex() { return currentVariant; }
void SetCurrentVariant(int index) {
    // An index out of range is ignored and the earlier choice stays, which keeps CurrentVariant
    // from indexing past gameVariants.
    if (index >= 0 && index < variantCount) currentVariant = index;
}

// Gives -1 both for an identifier outside the table and for one the edition lacks; callers cannot
// tell the two apart.
int LayoutLookup(LayoutTable table, int id) {
    if (id < 0 || static_cast<size_t>(id) >= table.size()) return -1;
    return table[static_cast<size_t>(id)];
}

int GraphicsChunkOf(int logical) { return LayoutLookup(CurrentVariant().graphicsMap, logical); }

int SpriteNumberOf(int logical) { return LayoutLookup(CurrentVariant().spriteMap, logical); }

int AudioChunkOf(int logical) {
    const GameVariant& v = CurrentVariant();
    // Needed ahead of the division: -soundIds has remainder 0 and would otherwise come out as a
    // negative chunk instead of -1 when sound 0 exists.
    if (logical < 0) return -1;
    if (logical < audioMusicBase) {
        // Logical sounds come in blocks of soundIds, archive sounds in blocks of soundCount. The
        // remainder picks the sound and the quotient the block: with the first game's 87 sounds,
        // soundIds + 4 becomes 3 + 87 = 90.
        int m = LayoutLookup(v.soundMap, logical % soundIds);
        return m == -1 ? -1 : m + (logical / soundIds) * v.soundCount;
    }
    int m = LayoutLookup(v.musicMap, logical - audioMusicBase);
    // Music follows three full blocks of sounds. In the first game, music identifier 4 maps to 2
    // and so to chunk 2 + 3 * 87 = 263.
    return m == -1 ? -1 : m + 3 * v.soundCount;
}

// One more than the number of chunks, less the reduction set by ApplyVariantSettings, which must
// therefore have run for this edition. The shareware row gives 161 + 1 - 5 = 157.
int ExpectedGraphicsOffsets() {
    return CurrentVariant().graphicsChunkCount + 1 - graphicsHeaderReduction;
}

const std::array<const char*, 9> firstGameQuitMessages = {
    "Dost thou wish to\nleave with such hasty\nabandon?",
    "Chickening out...\nalready?",
    "Press N for more carnage.\nPress Y to be a weenie.",
    "So, you think you can\nquit this easily, huh?",
    "Press N to save the world.\nPress Y to abandon it in\nits hour of need.",
    "Press N if you are brave.\nPress Y to cower in shame.",
    "Heroes, press N.\nWimps, press Y.",
    "You are at an intersection.\nA sign says, 'Press Y to quit.'\n>",
    "For guns and glory, press N.\nFor work and worry, press Y.",
};

const std::array<const char*, 9> secondGameQuitMessages = {
    "Heroes don't quit, but\ngo ahead and press Y\nif you aren't one.",
    "Press Y to quit,\nor press N to enjoy\nmore violent diversion.",
    "Depressing the Y key means\nyou must return to the\nhumdrum workday world.",
    "Hey, quit or play,\nY or N:\nit's your choice.",
    "Sure you don't want to\nwaste a few more\nproductive hours?",
    "I think you had better\nplay some more. Please\npress N...please?",
    "If you are tough, press N.\nIf not, press Y daintily.",
    "I'm thinkin' that\nyou might wanna press N\nto play more. You do it.",
    "Sure. Fine. Quit.\nSee if we care.\nGet it over with.\nPress Y.",
};

void ApplyVariantSettings(const std::string& baseExtension, const std::string& fileExt) {
    const GameVariant& v = CurrentVariant();
    std::printf("Game layout: %s\n", v.displayName);
    disabledEntryColour = v.isSecondGame ? 155 : 43;
    const auto& messages = v.isSecondGame ? secondGameQuitMessages : firstGameQuitMessages;
    // The loop is bounded by quitMessages, so that array must not have more than the nine entries
    // of each list.
    for (size_t i = 0; i < quitMessages.size(); ++i) quitMessages[i] = messages[i];

    // Starts again from the first episode alone, so nothing stays open from an earlier call. The
    // second game matches neither extension below and keeps just this entry.
    episodeAvailable = {true, false, false, false, false, false};
    // Decided by the extension and not by the row, because "hm3" has no row of its own in
    // gameVariants yet needs its own episodes and reduction.
    if (baseExtension == "hm6") {
        for (size_t e = 1; e < 6; ++e) episodeAvailable[e] = true;
        graphicsHeaderReduction = 0;
    } else if (baseExtension == "hm3") {
        episodeAvailable[1] = episodeAvailable[2] = true;
        graphicsHeaderReduction = 3;
    } else {
        graphicsHeaderReduction = v.isShareware ? 5 : 0;
    }
    // The names take fileExt, not baseExtension, which only selects the episodes and the
    // reduction; "hm6" gives "savegam?.hm6".
    saveGameFileName = "savegam?." + fileExt;
    demoFileName = "DEMO?." + fileExt;
}
