#include "freedata/graphics/catalogue.h"

#include <algorithm>

#include "variants/variants.h"

namespace gfx {

namespace {

Entry Pic(int id, int w, int h, const char* role, const char* drawn, int x = -1, int y = -1) {
    return Entry{id, Kind::Picture, w, h, role, drawn, x, y};
}
Entry Raw(int id, Kind kind, const char* role, const char* drawn) {
    return Entry{id, kind, 0, 0, role, drawn};
}

// Pictures and chunks both games share, with the same size and place.
void AddShared(std::vector<Entry>& list) {
    list.push_back(Raw(1, Kind::Font, "small font, 10 rows", "text pages, status messages, slot names"));
    list.push_back(Raw(2, Kind::Font, "large font, 13 rows", "menus and message boxes"));
    list.push_back(Pic(23, 160, 48, "main-menu title", "(84, 0) over the banner", 84, 0));
    list.push_back(Pic(24, 24, 16, "menu cursor, frame 1", "left of the chosen item"));
    list.push_back(Pic(25, 24, 16, "menu cursor, frame 2 (blink)", "left of the chosen item"));
    list.push_back(Pic(26, 12, 12, "empty check box", "sound and control menus"));
    list.push_back(Pic(27, 12, 12, "ticked check box", "sound and control menus"));
    list.push_back(Pic(28, 128, 16, "sound menu title: sound effects", "(100, 0)", 100, 0));
    list.push_back(Pic(29, 128, 16, "sound menu title: digitized sound", "(100, 65)", 100, 65));
    list.push_back(Pic(30, 128, 16, "sound menu title: music", "(100, 130)", 100, 130));
    list.push_back(Pic(32, 96, 16, "key legend strip", "(112, 184) under every menu", 112, 184));
    for (int i = 0; i < 4; ++i)
        list.push_back(Pic(33 + i, 24, 32, "difficulty face", "(235, 107) beside the difficulty list", 235, 107));
    list.push_back(Pic(38, 32, 32, "disk icon", "busy box (104, 85), progress frame 1", 104, 85));
    list.push_back(Pic(39, 32, 32, "disk icon, spinning", "progress frame 2", 104, 85));
    list.push_back(Pic(40, 160, 40, "control menu title", "(80, 0)", 80, 0));
    list.push_back(Pic(41, 160, 40, "customize title", "(80, 0)", 80, 0));
    list.push_back(Pic(42, 208, 44, "load game title", "(60, 0)", 60, 0));
    list.push_back(Pic(43, 208, 44, "save game title", "(60, 0)", 60, 0));
    // Level-completed and victory screens (picture group 8).
    list.push_back(Pic(60, 96, 96, "tally: the player, breathing in", "(0, 16)", 0, 16));
    list.push_back(Pic(61, 8, 16, "large colon", "times on tally and victory"));
    for (int d = 0; d < 10; ++d) list.push_back(Pic(62 + d, 16, 16, "large digit", "large-letter text"));
    list.push_back(Pic(72, 16, 16, "large percent sign", "large-letter text"));
    for (int l = 0; l < 26; ++l) list.push_back(Pic(73 + l, 16, 16, "large letter", "large-letter text"));
    list.push_back(Pic(99, 8, 16, "large exclamation mark", "large-letter text"));
    list.push_back(Pic(100, 8, 16, "large apostrophe", "large-letter text"));
    list.push_back(Pic(101, 96, 96, "tally: the player, breathing out", "(0, 16), alternating with 60", 0, 16));
    list.push_back(Pic(102, 88, 120, "victory: the player triumphant", "(8, 4) on the victory screen", 8, 4));
    list.push_back(Pic(114, 320, 40, "status bar", "bottom 40 lines of the play screen", 0, 160));
    list.push_back(Pic(116, 96, 80, "rating notice", "(216, 110) on colour 130", 216, 110));
    list.push_back(Pic(117, 320, 200, "credits", "full screen in the title cycle", 0, 0));
    // Status-bar elements (latched).
    for (int w = 0; w < 4; ++w) list.push_back(Pic(133 + w, 48, 24, "weapon", "status bar column 32, row 8", 256, 168));
    list.push_back(Pic(137, 8, 16, "no key", "status bar column 30, rows 4 and 20", 240, 164));
    list.push_back(Pic(138, 8, 16, "gold key", "status bar column 30, row 4", 240, 164));
    list.push_back(Pic(139, 8, 16, "silver key", "status bar column 30, row 20", 240, 180));
    list.push_back(Pic(140, 8, 16, "blank digit cell", "status-bar numbers"));
    for (int d = 0; d < 10; ++d) list.push_back(Pic(141 + d, 8, 16, "status digit", "status-bar numbers"));
    for (int f = 0; f < 21; ++f)
        list.push_back(Pic(151 + f, 24, 32, "face: health level x pose", "status bar column 17, row 4", 136, 164));
    list.push_back(Pic(172, 24, 32, "face: dead", "status bar", 136, 164));
    list.push_back(Pic(173, 24, 32, "face: grin (gatling gun found)", "status bar", 136, 164));
    list.push_back(Pic(181, 64, 40, "pause sign", "(128, 64) over the view", 128, 64));
    list.push_back(Pic(182, 224, 48, "get ready", "latched, centred above the status bar", 48, 56));
    list.push_back(Raw(183, Kind::Tiles, "8x8 tiles: window frame 0..7, patterns", "text boxes"));
    for (int d = 0; d < 4; ++d) list.push_back(Raw(198 + d, Kind::Demo, "built-in demo", "title cycle"));
}

std::vector<Entry> FirstGame() {
    std::vector<Entry> list;
    AddShared(list);
    // Illustrations the text pages place with ^G.
    for (int i = 4; i <= 17; ++i)
        list.push_back(Pic(i, i % 2 ? 64 : 80, i % 3 ? 64 : 56, "text-page illustration", "help and end texts (^G)"));
    list.push_back(Pic(22, 64, 64, "text-page illustration", "help and end texts (^G)"));
    list.push_back(Pic(18, 320, 8, "page frame, top", "(0, 0) on text pages", 0, 0));
    list.push_back(Pic(19, 8, 192, "page frame, left", "(0, 8), down to the screen foot", 0, 8));
    list.push_back(Pic(20, 8, 192, "page frame, right", "(312, 8), down to the screen foot", 312, 8));
    list.push_back(Pic(21, 304, 24, "page frame, bottom", "(8, 176), page number printed on it", 8, 176));
    list.push_back(Pic(37, 24, 32, "spare face: the commander", "unused by the engine"));
    for (int e = 0; e < 6; ++e)
        list.push_back(Pic(44 + e, 48, 24, "episode picture", "(42, 23 + 26 e) in the episode list", 42, 23 + 26 * e));
    list.push_back(Pic(50, 48, 48, "spare emblem: fortress crest", "unused by the engine"));
    list.push_back(Pic(51, 40, 24, "victory code plate", "(240, 64), code printed at (241, 72)", 240, 64));
    list.push_back(Pic(52, 40, 8, "high scores heading: level", "(160, 68)", 160, 68));
    list.push_back(Pic(53, 48, 8, "high scores heading: name", "(32, 68)", 32, 68));
    list.push_back(Pic(54, 48, 8, "high scores heading: score", "(224, 68)", 224, 68));
    list.push_back(Pic(55, 48, 48, "spare emblem: crossed swords", "unused by the engine"));
    list.push_back(Pic(56, 48, 48, "spare emblem: tower", "unused by the engine"));
    list.push_back(Pic(115, 320, 200, "title screen", "full screen in the title cycle", 0, 0));
    list.push_back(Pic(126, 224, 48, "high scores title", "(48, 0)", 48, 0));
    list.push_back(Pic(180, 24, 32, "face: poisoned by a vial", "status bar", 136, 164));
    list.push_back(Raw(184, Kind::Palette, "spare palette (the standard colours)", "unused by the engine"));
    list.push_back(Raw(185, Kind::Palette, "spare palette (the standard colours)", "unused by the engine"));
    list.push_back(Raw(197, Kind::TextPage, "help text", "page reader"));
    for (int e = 0; e < 6; ++e)
        list.push_back(Raw(202 + e, Kind::TextPage, "episode end text", "page reader after the victory"));
    std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
    return list;
}

std::vector<Entry> SecondGame() {
    std::vector<Entry> list;
    AddShared(list);
    list.push_back(Pic(3, 320, 200, "menu backdrop", "full screen behind every menu", 0, 0));
    list.push_back(Pic(31, 192, 20, "difficulty title", "(70, 68)", 70, 68));
    list.push_back(Pic(55, 96, 12, "control heading: movement", "spare heading of the control menus"));
    list.push_back(Pic(56, 96, 12, "control heading: actions", "spare heading of the control menus"));
    list.push_back(Pic(57, 64, 12, "heading: mouse", "(128, 48) on the customize screen", 128, 48));
    list.push_back(Pic(58, 96, 12, "heading: joystick", "(40, 88) on the customize screen", 40, 88));
    list.push_back(Pic(59, 96, 16, "heading: keyboard", "(112, 42) on the customize screen", 112, 42));
    list.push_back(Pic(103, 320, 80, "title, upper part", "(0, 0) with palette 186", 0, 0));
    list.push_back(Pic(104, 320, 120, "title, lower part", "(0, 80)", 0, 80));
    list.push_back(Pic(105, 320, 200, "closing page: the vault breached", "full screen with palette 187", 0, 0));
    list.push_back(Pic(106, 320, 200, "closing page: the end", "full screen with palette 188", 0, 0));
    list.push_back(Pic(107, 320, 200, "closing page: the debt", "full screen with palette 189, text at row 180", 0, 0));
    for (int i = 0; i < 6; ++i)
        list.push_back(Pic(108 + i, 320, 200, "closing page: cast", "full screen with palette 190 + i", 0, 0));
    list.push_back(Pic(118, 320, 80, "hidden screen, upper part", "(0, 0) with palette 196", 0, 0));
    list.push_back(Pic(119, 320, 120, "hidden screen, lower part", "(0, 80)", 0, 80));
    for (int i = 120; i <= 125; ++i)
        list.push_back(Pic(i, 48, 48, "spare emblem", "unused by the engine"));
    list.push_back(Pic(126, 320, 64, "high scores title", "(0, 0) over the banner", 0, 0));
    list.push_back(Pic(127, 24, 16, "high scores: the secret-level mark", "in place of level 21"));
    for (int i = 0; i < 4; ++i)
        list.push_back(Pic(128 + i, 80, 96, "victory prologue frame", "(124, 44), shown one after another", 124, 44));
    list.push_back(Pic(132, 48, 48, "spare emblem", "unused by the engine"));
    for (int i = 0; i < 3; ++i)
        list.push_back(Pic(174 + i, 24, 32, "face: god mode", "status bar", 136, 164));
    list.push_back(Pic(177, 24, 32, "face: idle, looking left", "status bar after 30 s still", 136, 164));
    list.push_back(Pic(178, 24, 32, "face: idle, looking right", "status bar after 30 s still", 136, 164));
    list.push_back(Pic(179, 24, 32, "face: hit hard", "status bar", 136, 164));
    list.push_back(Raw(184, Kind::Palette, "spare palette (the standard colours)", "unused by the engine"));
    list.push_back(Raw(185, Kind::Palette, "spare palette (the standard colours)", "unused by the engine"));
    list.push_back(Raw(186, Kind::Palette, "title palette", "title halves 103 and 104"));
    for (int i = 187; i <= 195; ++i)
        list.push_back(Raw(i, Kind::Palette, "closing page palette", "pictures 105..113"));
    list.push_back(Raw(196, Kind::Palette, "hidden screen palette", "pictures 118 and 119"));
    list.push_back(Raw(202, Kind::TextPage, "spare text (the second game shows none)", "unused by the engine"));
    std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
    return list;
}

}  // namespace

const std::vector<Entry>& Catalogue(bool secondGame) {
    static const std::vector<Entry> first = FirstGame();
    static const std::vector<Entry> second = SecondGame();
    return secondGame ? second : first;
}

const Entry* FindEntry(bool secondGame, int id) {
    for (const Entry& e : Catalogue(secondGame))
        if (e.id == id) return &e;
    return nullptr;
}

bool LayoutHasGraphic(const LayoutInfo& layout, int id) {
    const GameVariant& v = gameVariants[layout.variant];
    int chunk = LayoutLookup(v.graphicsMap, id);
    if (chunk < 0) return false;
    int offsets = v.graphicsChunkCount + 1 - layout.headerReduction;
    return chunk <= offsets - 2;
}

std::vector<int> LayoutGraphics(const LayoutInfo& layout) {
    std::vector<int> ids;
    for (int id = 1; id < graphicsIds; ++id)
        if (LayoutHasGraphic(layout, id)) ids.push_back(id);
    return ids;
}

}  // namespace gfx
