/*
 * Builds one sorted list of graphics entries per game and answers which graphics a given edition's
 * archive can hold. FirstGame and SecondGame each start from the entries of AddShared, append
 * their own and sort by identifier; Catalogue keeps both lists for the life of the program and
 * FindEntry searches them. LayoutHasGraphic and LayoutGraphics do not look at these lists: they
 * work from the variant's identifier map and its chunk count. An entry only describes a graphic by
 * size, place and two texts; no pixels are made here.
 */
#include "freedata/graphics/catalogue.h"

#include <algorithm>

#include "variants/graphics_ids.h"
#include "variants/variants.h"

namespace gfx {

namespace {

// x and y stay at -1 for pictures whose place varies, such as digits, letters and the menu cursor.
// The two texts are kept as bare pointers, so they must outlive the entry, as string literals do.
Entry Pic(int id, int w, int h, const char* role, const char* drawn, int x = -1, int y = -1) {
    return Entry{id, Kind::Picture, w, h, role, drawn, x, y};
}
// Chunks that are not pictures get a size of 0 by 0, and x and y fall back to the -1 defaults of
// Entry, so code that needs a size or a place has to look at kind first.
Entry Raw(int id, Kind kind, const char* role, const char* drawn) {
    return Entry{id, kind, 0, 0, role, drawn};
}

// Pictures and chunks both games share, with the same size and place.
void AddShared(std::vector<Entry>& list) {
    // Entries are appended by topic, not by identifier; the callers sort once their own are in.
    // Only graphics with the same size and place in both games belong here: picScoresTitle is 224
    // by 48 in the first game and 320 by 64 in the second, so each builder adds its own.
    list.push_back(Raw(gfxSmallFont, Kind::Font, "small font, 10 rows", "text pages, status messages, slot names"));
    list.push_back(Raw(gfxLargeFont, Kind::Font, "large font, 13 rows", "menus and message boxes"));
    // x is the point handed to the engine, which rounds the left edge down to a multiple of 8: 84
    // becomes 80, and that centres 160 pixels on a 320-pixel screen. The sound menu titles work
    // the same way, 100 becoming 96 for a width of 128.
    list.push_back(Pic(picMainMenuTitle, 160, 48, "main-menu title", "(84, 0) over the banner", 84, 0));
    list.push_back(Pic(picCursor, 24, 16, "menu cursor, frame 1", "left of the chosen item"));
    list.push_back(Pic(picCursorBlink, 24, 16, "menu cursor, frame 2 (blink)", "left of the chosen item"));
    list.push_back(Pic(picBoxEmpty, 12, 12, "empty check box", "sound and control menus"));
    list.push_back(Pic(picBoxTicked, 12, 12, "ticked check box", "sound and control menus"));
    list.push_back(Pic(picEffectsTitle, 128, 16, "sound menu title: sound effects", "(100, 0)", 100, 0));
    list.push_back(Pic(picDigitizedTitle, 128, 16, "sound menu title: digitized sound", "(100, 65)", 100, 65));
    list.push_back(Pic(picMusicTitle, 128, 16, "sound menu title: music", "(100, 130)", 100, 130));
    list.push_back(Pic(picLegend, 96, 16, "key legend strip", "(112, 184) under every menu", 112, 184));
    for (int i = 0; i < 4; ++i)
        list.push_back(Pic(picFirstDifficultyFace + i, 24, 32, "difficulty face", "(235, 107) beside the difficulty list", 235, 107));
    list.push_back(Pic(picDisk, 32, 32, "disk icon", "busy box (104, 85), progress frame 1", 104, 85));
    list.push_back(Pic(picDiskSpinning, 32, 32, "disk icon, spinning", "progress frame 2", 104, 85));
    list.push_back(Pic(picControlTitle, 160, 40, "control menu title", "(80, 0)", 80, 0));
    list.push_back(Pic(picCustomizeTitle, 160, 40, "customize title", "(80, 0)", 80, 0));
    list.push_back(Pic(picLoadTitle, 208, 44, "load game title", "(60, 0)", 60, 0));
    list.push_back(Pic(picSaveTitle, 208, 44, "save game title", "(60, 0)", 60, 0));
    // Level-completed and victory screens (picture group 8).
    list.push_back(Pic(picBreathIn, 96, 96, "tally: the player, breathing in", "(0, 16)", 0, 16));
    list.push_back(Pic(picColon, 8, 16, "large colon", "times on tally and victory"));
    // Digits and letters are reached as first identifier plus value, so the ten digits and the 26
    // letters must each stay one unbroken run of identifiers.
    for (int d = 0; d < 10; ++d) list.push_back(Pic(picDigitZero + d, 16, 16, "large digit", "large-letter text"));
    list.push_back(Pic(picPercent, 16, 16, "large percent sign", "large-letter text"));
    for (int l = 0; l < 26; ++l) list.push_back(Pic(picLetterA + l, 16, 16, "large letter", "large-letter text"));
    list.push_back(Pic(picExclamation, 8, 16, "large exclamation mark", "large-letter text"));
    list.push_back(Pic(picApostrophe, 8, 16, "large apostrophe", "large-letter text"));
    list.push_back(Pic(picBreathOut, 96, 96, "tally: the player, breathing out", "(0, 16), alternating with 60", 0, 16));
    list.push_back(Pic(picVictor, 88, 120, "victory: the player triumphant", "(8, 4) on the victory screen", 8, 4));
    list.push_back(Pic(statusBarPicture, 320, 40, "status bar", "bottom 40 lines of the play screen", 0, 160));
    list.push_back(Pic(picRatingNotice, 96, 80, "rating notice", "(216, 110) on colour 130", 216, 110));
    list.push_back(Pic(picCredits, 320, 200, "credits", "full screen in the title cycle", 0, 0));
    // Status-bar elements (latched).
    for (int w = 0; w < 4; ++w) list.push_back(Pic(picWeaponFirst + w, 48, 24, "weapon", "status bar column 32, row 8", 256, 168));
    list.push_back(Pic(picNoKey, 8, 16, "no key", "status bar column 30, rows 4 and 20", 240, 164));
    list.push_back(Pic(picKey1, 8, 16, "gold key", "status bar column 30, row 4", 240, 164));
    list.push_back(Pic(picKey2, 8, 16, "silver key", "status bar column 30, row 20", 240, 180));
    list.push_back(Pic(picDigitBlank, 8, 16, "blank digit cell", "status-bar numbers"));
    for (int d = 0; d < 10; ++d) list.push_back(Pic(picDigitFirst + d, 8, 16, "status digit", "status-bar numbers"));
    for (int f = 0; f < 21; ++f)
        list.push_back(Pic(picFaceFirst + f, 24, 32, "face: health level x pose", "status bar column 17, row 4", 136, 164));
    list.push_back(Pic(picFaceDead, 24, 32, "face: dead", "status bar", 136, 164));
    list.push_back(Pic(picFaceGrin, 24, 32, "face: grin (gatling gun found)", "status bar", 136, 164));
    list.push_back(Pic(picPause, 64, 40, "pause sign", "(128, 64) over the view", 128, 64));
    // Centred in the 320 by 160 area above the bar: (320 - 224) / 2 = 48 and (160 - 48) / 2 = 56.
    list.push_back(Pic(picGetReady, 224, 48, "get ready", "latched, centred above the status bar", 48, 56));
    list.push_back(Raw(gfxTiles8, Kind::Tiles, "8x8 tiles: window frame 0..7, patterns", "text boxes"));
    for (int d = 0; d < 4; ++d) list.push_back(Raw(firstDemoChunk + d, Kind::Demo, "built-in demo", "title cycle"));
}

// The illustrations have no fixed place, and their size follows from the identifier: even ones are
// 80 wide and odd ones 64, multiples of 3 are 56 high and the others 64. An identifier divisible
// by 6 therefore gets 80 by 56. Renumbering an illustration can change its size.
std::vector<Entry> FirstGame() {
    std::vector<Entry> list;
    AddShared(list);
    // Illustrations the text pages place with ^G.
    for (int i = picFirstIllustration; i <= picLastIllustration; ++i)
        list.push_back(Pic(i, i % 2 ? 64 : 80, i % 3 ? 64 : 56, "text-page illustration", "help and end texts (^G)"));
    list.push_back(Pic(picExtraIllustration, 64, 64, "text-page illustration", "help and end texts (^G)"));
    // The four pieces meet at the corners: the top covers rows 0 to 7, the sides rows 8 to 199 at
    // x 0 and x 312, and the 304-pixel bottom fits between the sides from x 8 to 311.
    list.push_back(Pic(picFrameTop, 320, 8, "page frame, top", "(0, 0) on text pages", 0, 0));
    list.push_back(Pic(picFrameLeft, 8, 192, "page frame, left", "(0, 8), down to the screen foot", 0, 8));
    list.push_back(Pic(picFrameRight, 8, 192, "page frame, right", "(312, 8), down to the screen foot", 312, 8));
    list.push_back(Pic(picFrameBottom, 304, 24, "page frame, bottom", "(8, 176), page number printed on it", 8, 176));
    list.push_back(Pic(picSpareFace, 24, 32, "spare face: the commander", "unused by the engine"));
    // A step of 26 for pictures of 24 rows leaves two rows between them: e = 0 gives y 23 and e =
    // 5 gives y 153.
    for (int e = 0; e < 6; ++e)
        list.push_back(Pic(picFirstEpisode + e, 48, 24, "episode picture", "(42, 23 + 26 e) in the episode list", 42, 23 + 26 * e));
    list.push_back(Pic(picSpareCrest, 48, 48, "spare emblem: fortress crest", "unused by the engine"));
    list.push_back(Pic(picCodePlate, 40, 24, "victory code plate", "(240, 64), code printed at (241, 72)", 240, 64));
    list.push_back(Pic(picHeadingLevel, 40, 8, "high scores heading: level", "(160, 68)", 160, 68));
    list.push_back(Pic(picHeadingName, 48, 8, "high scores heading: name", "(32, 68)", 32, 68));
    list.push_back(Pic(picHeadingScore, 48, 8, "high scores heading: score", "(224, 68)", 224, 68));
    list.push_back(Pic(picSpareSwords, 48, 48, "spare emblem: crossed swords", "unused by the engine"));
    list.push_back(Pic(picSpareTower, 48, 48, "spare emblem: tower", "unused by the engine"));
    list.push_back(Pic(picTitle, 320, 200, "title screen", "full screen in the title cycle", 0, 0));
    list.push_back(Pic(picScoresTitle, 224, 48, "high scores title", "(48, 0)", 48, 0));
    list.push_back(Pic(picFaceVial, 24, 32, "face: poisoned by a vial", "status bar", 136, 164));
    list.push_back(Raw(gfxFirstSparePalette, Kind::Palette, "spare palette (the standard colours)", "unused by the engine"));
    list.push_back(Raw(gfxLastSparePalette, Kind::Palette, "spare palette (the standard colours)", "unused by the engine"));
    list.push_back(Raw(helpTextChunk, Kind::TextPage, "help text", "page reader"));
    for (int e = 0; e < 6; ++e)
        list.push_back(Raw(firstEndTextChunk + e, Kind::TextPage, "episode end text", "page reader after the victory"));
    // std::sort does not keep the order of equal identifiers, so one added both in AddShared and
    // here would leave it open which entry FindEntry returns. Add each identifier once per game.
    std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
    return list;
}

std::vector<Entry> SecondGame() {
    std::vector<Entry> list;
    AddShared(list);
    list.push_back(Pic(picMenuBackdrop, 320, 200, "menu backdrop", "full screen behind every menu", 0, 0));
    list.push_back(Pic(picDifficultyTitle, 192, 20, "difficulty title", "(70, 68)", 70, 68));
    list.push_back(Pic(picSpareMovementHeading, 96, 12, "control heading: movement", "spare heading of the control menus"));
    list.push_back(Pic(picSpareActionsHeading, 96, 12, "control heading: actions", "spare heading of the control menus"));
    list.push_back(Pic(picHeadingMouse, 64, 12, "heading: mouse", "(128, 48) on the customize screen", 128, 48));
    list.push_back(Pic(picHeadingJoystick, 96, 12, "heading: joystick", "(40, 88) on the customize screen", 40, 88));
    list.push_back(Pic(picHeadingKeyboard, 96, 16, "heading: keyboard", "(112, 42) on the customize screen", 112, 42));
    // The title is cut into 80 and 120 rows, which add up to the 200 of the screen, so the lower
    // part starts at y 80. The hidden screen further down is cut the same way.
    list.push_back(Pic(picTitleUpper, 320, 80, "title, upper part", "(0, 0) with palette 186", 0, 0));
    list.push_back(Pic(picTitleLower, 320, 120, "title, lower part", "(0, 80)", 0, 80));
    list.push_back(Pic(picClosingBreach, 320, 200, "closing page: the vault breached", "full screen with palette 187", 0, 0));
    list.push_back(Pic(picClosingEnd, 320, 200, "closing page: the end", "full screen with palette 188", 0, 0));
    list.push_back(Pic(picClosingDebt, 320, 200, "closing page: the debt", "full screen with palette 189, text at row 180", 0, 0));
    for (int i = 0; i < castPictures; ++i)
        list.push_back(Pic(picFirstCast + i, 320, 200, "closing page: cast", "full screen with palette 190 + i", 0, 0));
    list.push_back(Pic(picHiddenUpper, 320, 80, "hidden screen, upper part", "(0, 0) with palette 196", 0, 0));
    list.push_back(Pic(picHiddenLower, 320, 120, "hidden screen, lower part", "(0, 80)", 0, 80));
    for (int i = picFirstSpareEmblem; i <= picLastSpareEmblem; ++i)
        list.push_back(Pic(i, 48, 48, "spare emblem", "unused by the engine"));
    list.push_back(Pic(picScoresTitle, 320, 64, "high scores title", "(0, 0) over the banner", 0, 0));
    list.push_back(Pic(picSecretLevelMark, 24, 16, "high scores: the secret-level mark", "in place of level 21"));
    for (int i = 0; i < prologuePictures; ++i)
        list.push_back(Pic(picFirstPrologue + i, 80, 96, "victory prologue frame", "(124, 44), shown one after another", 124, 44));
    list.push_back(Pic(picSpareEmblem, 48, 48, "spare emblem", "unused by the engine"));
    for (int i = 0; i < 3; ++i)
        list.push_back(Pic(picFaceGod + i, 24, 32, "face: god mode", "status bar", 136, 164));
    list.push_back(Pic(picFaceIdle1, 24, 32, "face: idle, looking left", "status bar after 30 s still", 136, 164));
    list.push_back(Pic(picFaceIdle2, 24, 32, "face: idle, looking right", "status bar after 30 s still", 136, 164));
    list.push_back(Pic(picFaceHeavyHit, 24, 32, "face: hit hard", "status bar", 136, 164));
    list.push_back(Raw(gfxFirstSparePalette, Kind::Palette, "spare palette (the standard colours)", "unused by the engine"));
    list.push_back(Raw(gfxLastSparePalette, Kind::Palette, "spare palette (the standard colours)", "unused by the engine"));
    list.push_back(Raw(gfxTitlePalette, Kind::Palette, "title palette", "title halves 103 and 104"));
    // One loop covers the palettes of the single closing pages and of the cast, so the identifiers
    // from gfxBreachPalette to the last cast palette must run without a gap: 187 to 189 for the
    // three pages, then 190 + i.
    for (int i = gfxBreachPalette; i < gfxFirstCastPalette + castPictures; ++i)
        list.push_back(Raw(i, Kind::Palette, "closing page palette", "pictures 105..113"));
    list.push_back(Raw(gfxHiddenPalette, Kind::Palette, "hidden screen palette", "pictures 118 and 119"));
    list.push_back(Raw(firstEndTextChunk, Kind::TextPage, "spare text (the second game shows none)", "unused by the engine"));
    std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
    return list;
}

}  // namespace

// The first call builds both lists, whichever game is asked for, and they do not change
// afterwards. References to them and pointers to their entries therefore stay valid, which
// FindEntry depends on.
const std::vector<Entry>& Catalogue(bool secondGame) {
    static const std::vector<Entry> first = FirstGame();
    static const std::vector<Entry> second = SecondGame();
    return secondGame ? second : first;
}

const Entry* FindEntry(bool secondGame, int id) {
    // The loop variable is a reference, so the address returned is that of the stored entry and
    // not of a copy that ends with the loop.
    for (const Entry& e : Catalogue(secondGame))
        if (e.id == id) return &e;
    return nullptr;
}

// layout.variant indexes gameVariants directly, so it must name one of its elements. A negative
// lookup means the edition lacks the identifier; a chunk that is found must still lie within the
// header, which can be shorter than the full table.
bool LayoutHasGraphic(const LayoutInfo& layout, int id) {
    const GameVariant& v = gameVariants[layout.variant];
    int chunk = LayoutLookup(v.graphicsMap, id);
    if (chunk < 0) return false;
    // A table for n chunks has n + 1 offsets, because a chunk ends where the next one starts. With
    // 150 chunks and a reduction of 10 there are 141 offsets, 0 to 140, and chunk 139 is the last
    // to have both a start and an end, hence offsets - 2.
    int offsets = v.graphicsChunkCount + 1 - layout.headerReduction;
    return chunk <= offsets - 2;
}

// The identifiers come from the variant's map and not from the catalogue, so one that is mapped
// but has no entry is still listed here, and FindEntry then returns null for it.
std::vector<int> LayoutGraphics(const LayoutInfo& layout) {
    std::vector<int> ids;
    for (int id = 1; id < graphicsIds; ++id)
        if (LayoutHasGraphic(layout, id)) ids.push_back(id);
    return ids;
}

}  // namespace gfx
