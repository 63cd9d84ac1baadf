// The graphics content of the free data set, checked the way the engine
// will read it: every identifier an edition uses is there with its size,
// fonts and tiles have the engine's layout, text pages survive the page
// reader's rules, demos name real maps and play for a while.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "freedata/art/canvas.h"
#include "freedata/art/letters.h"
#include "freedata/content.h"
#include "freedata/graphics/catalogue.h"
#include "freedata/layouts.h"
#include "freedata/levels/levels.h"
#include "options/options.h"
#include "paths/paths.h"
#include "support/saved_state.h"
#include "support/saved_variant.h"
#include "support/test_support.h"
#include "variants/graphics_ids.h"
#include "variants/variants.h"
#include "zu_ca/ca_graphics_writer.h"
#include "zu_ca/zu_ca.h"

// Parameterised tests name their layout.
void PrintTo(const LayoutInfo& layout, std::ostream* os) { *os << layout.name; }

namespace {

// The content of a layout is built on the first request and kept for the rest of the test program,
// keyed by the layout's name. Adding to a std::map never moves its other entries, so references
// handed out earlier stay valid while further layouts are built.
const GraphicsContent& ContentOf(const LayoutInfo& layout) {
    static std::map<std::string, GraphicsContent> cache;
    auto it = cache.find(layout.name);
    if (it == cache.end()) it = cache.emplace(layout.name, BuildGraphicsContent(layout)).first;
    return it->second;
}

// Low byte first: the bytes 02 03 give 0x0302 = 770. Nothing is checked here, so the caller must
// know that at + 1 lies inside the chunk.
int Read16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }

// A font chunk read back field by field.
struct ParsedFont {
    int height = 0;
    int width[256]{};
    bool inside = true;  // every bitmap lies inside the chunk
};
// The chunk holds a 16-bit height, 256 16-bit offsets from byte 2, 256 width bytes from byte 514
// (2 + 2 * 256) and the bitmaps from byte 770 (514 + 256). The chunk must be at least 770 bytes
// long, as the tables are read without a check.
ParsedFont ParseFont(const std::vector<uint8_t>& chunk) {
    ParsedFont f;
    f.height = static_cast<int16_t>(Read16(chunk, 0));
    for (int c = 0; c < 256; ++c) {
        // Widths are signed bytes, so one of 128 or more reads as negative and counts as no glyph
        // below.
        f.width[c] = static_cast<int8_t>(chunk[514 + c]);
        int offset = Read16(chunk, 2 + 2 * c);
        // A glyph takes width * height bytes, one for each pixel. An offset under 770 would point
        // into the tables. Characters without a width have no bitmap, so their offsets are not
        // looked at.
        if (f.width[c] > 0 && (offset < 770 || offset + f.width[c] * f.height > static_cast<int>(chunk.size())))
            f.inside = false;
    }
    return f;
}

// The fixture has no state of its own. Its parameter is the layout, and the instantiation further
// down runs each of its tests once for each entry of AllLayouts().
class EveryLayout : public ::testing::TestWithParam<LayoutInfo> {};

TEST_P(EveryLayout, HoldsEveryIdentifierOfTheEditionAtItsCatalogueSize) {
    const LayoutInfo& layout = GetParam();
    const GraphicsContent& g = ContentOf(layout);
    const GameVariant& v = gameVariants[layout.variant];
    std::set<int> given;
    for (const auto& [id, pic] : g.pictures) given.insert(id);
    // The set of given identifiers would swallow a duplicate silently, so one that is both a
    // picture and a raw chunk has to be caught here.
    for (const auto& [id, chunk] : g.rawChunks) {
        EXPECT_FALSE(g.pictures.count(id)) << "identifier " << id << " given twice";
        given.insert(id);
    }
    std::set<int> expected;
    // An identifier belongs to the edition when its map gives it a chunk number that is not
    // negative and lies below the count left after the header reduction. With 100 chunks and a
    // reduction of 3, chunk 96 is expected and chunk 97 is not. Identifier 0 is left out because
    // it is the size table.
    for (int id = 1; id < graphicsIds; ++id)
        if (LayoutLookup(v.graphicsMap, id) >= 0 &&
            LayoutLookup(v.graphicsMap, id) < v.graphicsChunkCount + 1 - layout.headerReduction - 1)
            expected.insert(id);
    // Comparing whole sets fails both for an identifier that is missing and for one the edition
    // does not have.
    EXPECT_EQ(given, expected);

    for (const auto& [id, pic] : g.pictures) {
        const gfx::Entry* e = gfx::FindEntry(layout.secondGame, id);
        ASSERT_NE(e, nullptr) << id;
        EXPECT_EQ(e->kind, gfx::Kind::Picture) << id;
        EXPECT_EQ(pic.width, e->width) << id;
        EXPECT_EQ(pic.height, e->height) << id;
        EXPECT_EQ(pic.width % 4, 0) << "picture " << id << " cannot be split into four planes";
        EXPECT_LE(pic.width, 320) << id;
        EXPECT_LE(pic.height, 200) << id;
        // The size must be right before the colours are judged: a short buffer would otherwise
        // pass with pixels lacking.
        ASSERT_EQ(pic.pixels.size(), static_cast<size_t>(pic.width * pic.height)) << id;
        std::set<uint8_t> colours(pic.pixels.begin(), pic.pixels.end());
        // Picture 140 alone may be of a single colour.
        if (id != 140) {
            EXPECT_GE(colours.size(), 2u) << "picture " << id << " is blank";
        }
        EXPECT_FALSE(colours.count(255)) << "picture " << id << " uses the reserved colour";
    }
    EXPECT_EQ(g.rawChunks.count(0), 0u) << "the size table is the archive builder's";
}

TEST_P(EveryLayout, PacksIntoTheEditionsArchiveWithNothingLeftOut) {
    const LayoutInfo& layout = GetParam();
    const GraphicsContent& g = ContentOf(layout);
    GraphicsArchiveBuilder builder(gameVariants[layout.variant], layout.headerReduction);
    // The builder takes pictures as four planes, which is why their widths must be multiples of 4.
    // It answers false for an identifier it cannot place, so each call is checked by itself.
    for (const auto& [id, pic] : g.pictures)
        EXPECT_TRUE(builder.SetLogicalPicture(id, pic.width, pic.height,
                                              PackFourPlanes(pic.pixels, pic.width, pic.height)))
            << id;
    for (const auto& [id, chunk] : g.rawChunks) EXPECT_TRUE(builder.SetLogical(id, chunk)) << id;
    GraphicsArchiveFiles files = builder.Build();
    // Each offset takes three bytes in the header.
    EXPECT_EQ(files.header.size(), static_cast<size_t>(3 * builder.OffsetCount()));
}

// The engine's own reader opens the packed archive, finds every picture at
// its size and expands every other chunk to the bytes given.
TEST_P(EveryLayout, TheEnginesReaderGetsBackWhatWasGiven) {
    const LayoutInfo& layout = GetParam();
    const GraphicsContent& g = ContentOf(layout);
    GraphicsArchiveBuilder builder(gameVariants[layout.variant], layout.headerReduction);
    for (const auto& [id, pic] : g.pictures)
        builder.SetLogicalPicture(id, pic.width, pic.height, PackFourPlanes(pic.pixels, pic.width, pic.height));
    for (const auto& [id, chunk] : g.rawChunks) builder.SetLogical(id, chunk);
    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(builder.Write(dir.str(), "tst", &error)) << error;

    const test::SavedState<std::string, std::string> saved{dataDir, graphicsExtension};
    const test::SavedVariant savedVariant;
    // Whatever archive an earlier test left open is closed before the directory, extension and
    // variant change beneath it.
    CA_CloseGraphics();
    dataDir = dir.str();
    graphicsExtension = "tst";
    launchOptions.ignoreChunkCount = false;
    // The reader must be given the same reduction the builder used, and before the archive is
    // opened, or the two would disagree about how many chunks the header describes.
    graphicsHeaderReduction = layout.headerReduction;
    SetCurrentVariant(layout.variant);
    EXPECT_EQ(test::FatalMessageOf([] { CA_OpenGraphics(); }), "<none>");
    for (const auto& [id, pic] : g.pictures) {
        EXPECT_EQ(PictureSize(id).width, pic.width) << id;
        EXPECT_EQ(PictureSize(id).height, pic.height) << id;
    }
    for (const auto& [id, chunk] : g.rawChunks) {
        CA_LoadGraphic(id);
        // The comparison below reads through this pointer, so a chunk that did not load has to end
        // the test here.
        ASSERT_NE(graphicsChunks[id], nullptr) << id;
        EXPECT_EQ(std::vector<uint8_t>(graphicsChunks[id], graphicsChunks[id] + chunk.size()), chunk) << id;
    }
    CA_CloseGraphics();
    // The reduction is not among the values held in saved, so it is put back by hand for the tests
    // that follow.
    graphicsHeaderReduction = 0;
}

TEST_P(EveryLayout, FontsHaveEveryPrintableGlyphAndTheCursor) {
    const LayoutInfo& layout = GetParam();
    const GraphicsContent& g = ContentOf(layout);
    ParsedFont small = ParseFont(g.rawChunks.at(gfxSmallFont));
    ParsedFont large = ParseFont(g.rawChunks.at(gfxLargeFont));
    // Text pages step 10 rows per line; menus step 13.
    EXPECT_LE(small.height, 10);
    EXPECT_LE(large.height, 13);
    EXPECT_GT(large.height, small.height);
    for (const ParsedFont* f : {&small, &large}) {
        EXPECT_TRUE(f->inside);
        // The printable ASCII characters, from the space (32) to the tilde (126).
        for (int c = 32; c < 127; ++c) {
            EXPECT_GT(f->width[c], 0) << "character " << c;
            EXPECT_LE(f->width[c], 10) << "character " << c;
        }
        EXPECT_GT(f->width[128], 0) << "no line-input cursor";
        EXPECT_EQ(f->width['0'], f->width['8']) << "digits should line up in columns";
    }
    // The high-score table's digit glyphs, 81 codes above the digits.
    for (int c = '0' + 81; c <= '9' + 81; ++c) EXPECT_GT(small.width[c], 0) << c;
    // The large font is the bolder one.
    EXPECT_GT(large.width['M'], small.width['M']);
}

// Runs of ink along one row of dots or pixels.
template <typename Ink>
int InkRuns(int width, Ink ink) {
    // A run is counted where it begins, at an inked dot whose left neighbour is blank: the dots 1
    // 1 0 1 give two runs, at x = 0 and x = 3. The test for x == 0 comes first, so ink is never
    // asked about column -1.
    int runs = 0;
    for (int x = 0; x < width; ++x)
        if (ink(x) && (x == 0 || !ink(x - 1))) ++runs;
    return runs;
}

// Making a face letter bold must not merge its strokes: the most strokes a
// row of the glyph crosses (three in m and w) stay apart in both fonts.
TEST_P(EveryLayout, FontGlyphsKeepTheGapsBetweenStrokes) {
    const GraphicsContent& g = ContentOf(GetParam());
    for (int id : {gfxSmallFont, gfxLargeFont}) {
        const std::vector<uint8_t>& chunk = g.rawChunks.at(id);
        const int height = static_cast<int16_t>(Read16(chunk, 0));
        // The space is left out, as it has no strokes to compare.
        for (int c = 33; c < 127; ++c) {
            const art::Letter l = art::FaceLetter(static_cast<unsigned char>(c));
            int faceRuns = 0;
            for (int r = 0; r < 9; ++r)
                faceRuns = std::max(faceRuns, InkRuns(l.width, [&](int x) { return art::LetterDot(l, x, r); }));
            const int width = static_cast<int8_t>(chunk[514 + c]), offset = Read16(chunk, 2 + 2 * c);
            int glyphRuns = 0;
            for (int y = 0; y < height; ++y)
                glyphRuns = std::max(glyphRuns, InkRuns(width, [&](int x) {
                                         // Bitmaps are stored row by row, one byte for each pixel
                                         // with zero as background: in a glyph 6 wide, the pixel x
                                         // = 3, y = 2 lies 15 bytes after its offset.
                                         return chunk[static_cast<size_t>(offset + y * width + x)] != 0;
                                     }));
            // Equality works both ways: fewer runs than in the face mean strokes have merged, more
            // mean that one has broken apart.
            EXPECT_EQ(glyphRuns, faceRuns) << "font " << id << " character '" << static_cast<char>(c) << "'";
        }
    }
}

TEST_P(EveryLayout, TilesAndPalettesHaveTheirFixedSizes) {
    const LayoutInfo& layout = GetParam();
    const GraphicsContent& g = ContentOf(layout);
    // 72 tiles of 8 by 8 pixels, one byte each: 4608 bytes.
    EXPECT_EQ(g.rawChunks.at(gfxTiles8).size(), 72u * 64u);
    for (const auto& [id, chunk] : g.rawChunks) {
        const gfx::Entry* e = gfx::FindEntry(layout.secondGame, id);
        ASSERT_NE(e, nullptr) << id;
        if (e->kind != gfx::Kind::Palette) continue;
        // 256 colours of three components each. A component runs from 0 to 63, the range of the
        // VGA palette registers.
        ASSERT_EQ(chunk.size(), 768u) << id;
        for (uint8_t v : chunk) EXPECT_LE(v, 63) << "palette " << id << " holds more than 6 bits";
    }
}

TEST_P(EveryLayout, StatusBarElementsLandInsideTheBar) {
    const LayoutInfo& layout = GetParam();
    const GraphicsContent& g = ContentOf(layout);
    const PictureArt& bar = g.pictures.at(statusBarPicture);
    ASSERT_EQ(bar.width, 320);
    ASSERT_EQ(bar.height, 40);
    // (picture, column of 8 pixels, row) as the status bar draws them.
    struct Place {
        int id, column, row;
    };
    // Columns count in steps of 8 pixels, so column 17 is x = 136 and column 32 is x = 256. A
    // picture in column 32 may be at most 56 wide to end by 312, and one in row 4 at most 33 high
    // to end by row 37.
    std::vector<Place> places = {{151, 17, 4}, {172, 17, 4}, {173, 17, 4}, {137, 30, 4},
                                 {138, 30, 4}, {139, 30, 20}, {133, 32, 8}, {136, 32, 8}};
    for (int d = 140; d <= 150; ++d) places.push_back({d, 6 + 5, 16});
    for (const Place& p : places) {
        const PictureArt& pic = g.pictures.at(p.id);
        EXPECT_LE(p.column * 8 + pic.width, 312) << p.id;
        EXPECT_LE(p.row + pic.height, 37) << p.id;
    }
    // The engine fills the outer 8 columns on each side with the border
    // colour: nothing of the bar's own may be there.
    const uint8_t side = bar.pixels[0];
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 320; ++x)
            if (x < 8 || x >= 312) {
                // The sides are compared with the bar's own top-left pixel, so the rule is that
                // they are of one colour, whichever that is.
                ASSERT_EQ(bar.pixels[static_cast<size_t>(y * 320 + x)], side) << x << "," << y;
            }
    // The key at row 4 must not run into the one at row 20.
    EXPECT_LE(4 + g.pictures.at(138).height, 20);
    // The get-ready plate is the size the level-start screen centres.
    EXPECT_EQ(g.pictures.at(182).width, 224);
    EXPECT_EQ(g.pictures.at(182).height, 48);
}

// Pictures drawn onto engine-filled areas carry that area's colour at their
// corners, so they sit on the screen without a visible box: status-bar
// elements on the bar's panels, large letters on the tally fill (127), the
// menu cursor and faces on the menu background, the disk on the busy box (23).
TEST_P(EveryLayout, PicturesBlendWithWhatTheyAreDrawnOn) {
    const LayoutInfo& layout = GetParam();
    const GraphicsContent& g = ContentOf(layout);
    const PictureArt& bar = g.pictures.at(statusBarPicture);
    // Only the top-left pixel stands for the corners.
    auto corner = [&](int id) { return g.pictures.at(id).pixels[0]; };
    struct OnBar {
        int id, x, y;
    };
    // Places are in pixels here: 151 at x = 136 is column 17 of the bar, and its corner is
    // compared with the bar's pixel 4 * 320 + 136 = 1416.
    for (OnBar e : {OnBar{151, 136, 4}, OnBar{137, 240, 4}, OnBar{139, 240, 20}, OnBar{133, 256, 8},
                    OnBar{140, 48, 16}, OnBar{141, 16, 16}})
        EXPECT_EQ(corner(e.id), bar.pixels[e.y * 320 + e.x]) << e.id;
    for (int id : {61, 62, 73, 98, 99, 100}) EXPECT_EQ(corner(id), 127) << id;
    const uint8_t menuBackground = layout.secondGame ? 157 : 45;
    for (int id : {24, 25, 33, 36}) EXPECT_EQ(corner(id), menuBackground) << id;
    EXPECT_EQ(corner(38), 23);
    EXPECT_EQ(corner(39), 23);
}

// Faces must change as health falls: each level of hurt differs from the
// one before it.
TEST_P(EveryLayout, FacesChangeWithHealth) {
    const GraphicsContent& g = ContentOf(GetParam());
    // Each level of hurt has three pictures in a row, starting at 151, so level 1 begins at 154
    // and level 6 at 169. The first picture of each level is compared with the first of the level
    // before.
    for (int level = 1; level < 7; ++level)
        EXPECT_NE(g.pictures.at(151 + 3 * level).pixels, g.pictures.at(151 + 3 * (level - 1)).pixels)
            << level;
    EXPECT_NE(g.pictures.at(172).pixels, g.pictures.at(151).pixels);
}

// The page reader's rules, applied to a text as the reader meets it: the
// text must open with ^P and end with ^E, words fit the word buffer,
// pictures exist and fit the page, colours are two hex digits, and no page
// runs past its 15 rows (the reader would drop the rest silently).
std::string CheckTextPage(const std::string& text, const LayoutInfo& layout, const ParsedFont& font) {
    // The answer is empty for a good text and otherwise names the first problem met. A missing ^E
    // is reported before a missing ^P, since the end is looked for first.
    size_t end = text.find("^E");
    if (end == std::string::npos) return "no ^E";
    if (end > 30000) return "^E too far";
    size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) < '!') ++i;
    if (text.compare(i, 2, "^P") != 0 && text.compare(i, 2, "^p") != 0) return "not headed with ^P";
    // The margins hold no values until newPage fills them. That is safe to rely on only because
    // the text has just been shown to open with ^P, which the loop below meets before any word.
    int row = 0, penX = 16, page = 0;
    int left[15], right[15];
    auto newPage = [&] {
        row = 0, penX = 16, ++page;
        for (int r = 0; r < 15; ++r) left[r] = 16, right[r] = 304;
    };
    // Stops on the line break without taking it, so the main loop still counts it as a step to the
    // next row. The line break after ^P therefore puts the first text on row 1.
    auto restOfLine = [&] {
        while (i < text.size() && text[i] != '\n') ++i;
    };
    // Anything that is not a digit only separates numbers, so "24,16,3" gives 24, 16 and 3. A
    // minus sign is skipped like a comma, and the search runs on over line breaks if the line
    // holds too few numbers.
    auto numbers = [&](int count) {
        std::vector<int> n;
        while (static_cast<int>(n.size()) < count && i < text.size()) {
            while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
            int v = 0;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) v = v * 10 + (text[i++] - '0');
            n.push_back(v);
        }
        return n;
    };
    auto nextRow = [&]() -> bool {
        // Rows run from 0 to 14, so there is no next row after 14. Otherwise the pen starts at the
        // new row's left margin, which a picture may have moved.
        if (row == 14) return false;
        ++row;
        penX = left[row];
        return true;
    };
    bool inPage = false;
    while (i < text.size()) {
        char c = text[i];
        if (c == '^') {
            // Commands work in either case.
            char cmd = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
            i += 2;
            // The one way out that reports a good text.
            if (cmd == 'E') return "";
            if (cmd == 'P') {
                newPage();
                inPage = true;
                restOfLine();
            } else if (cmd == 'C') {
                if (!std::isxdigit(static_cast<unsigned char>(text[i])) ||
                    !std::isxdigit(static_cast<unsigned char>(text[i + 1])))
                    return "^C without two hex digits";
                i += 2;
            } else if (cmd == 'G' || cmd == 'T') {
                // G takes three numbers and T four. Both begin with y, x and the picture; the
                // fourth is read but not used here.
                std::vector<int> n = numbers(cmd == 'G' ? 3 : 4);
                int y = n[0], x = n[1], pic = n[2];
                if (!gfx::LayoutHasGraphic(layout, pic)) return "picture " + std::to_string(pic) + " missing";
                const gfx::Entry* e = gfx::FindEntry(layout.secondGame, pic);
                if (!e || e->kind != gfx::Kind::Picture) return "not a picture";
                // The column is rounded down to a multiple of 8 before the width is added, so x =
                // 21 counts as 16. Pictures must stay between 16 and 304 across and between 16 and
                // 176 down.
                if ((x & ~7) + e->width > 304 || y + e->height > 176 || y < 16 || x < 16)
                    return "picture " + std::to_string(pic) + " leaves the page";
                // Only G makes the text flow round the picture; T leaves the margins as they are.
                if (cmd == 'G') {
                    // The text rows the picture touches, at 10 pixels a row from y = 16: a picture
                    // at y = 36 and 48 high covers rows (36 - 16) / 10 = 2 to (20 + 48) / 10 = 6.
                    int first = std::max(0, (y - 16) / 10), last = std::min(14, (y - 16 + e->height) / 10);
                    for (int r = first; r <= last; ++r) {
                        // A picture whose middle is at or left of 160 pushes the left margin to 8
                        // pixels past its right edge: at x = 16 and 48 wide, text starts at 72.
                        // One further right pulls the right margin in to 8 pixels before it.
                        if (x + e->width / 2 <= 160) left[r] = x + e->width + 8;
                        else right[r] = x - 8;
                    }
                    // The current row may be among those just narrowed, so the pen has to leave
                    // the picture's area at once.
                    if (penX < left[row]) penX = left[row];
                }
                restOfLine();
            } else if (cmd == ';' || cmd == 'B' || cmd == 'L') {
                restOfLine();
            } else if (cmd == '>') {
                penX = 160;
            }
            continue;
        }
        if (c == '\n') {
            ++i;
            if (inPage && !nextRow()) return "page " + std::to_string(page) + " runs past 15 rows";
            continue;
        }
        // Blanks and control characters met here do not move the pen. Spaces that follow a word
        // are counted with that word below.
        if (static_cast<unsigned char>(c) < '!') {
            ++i;
            continue;
        }
        // A word takes every character from '!' up, and ^ is one of them. A command is therefore
        // seen only where a word could start: in "hello^E" the ^E becomes part of the word.
        std::string word;
        while (i < text.size() && static_cast<unsigned char>(text[i]) >= '!') word += text[i++];
        if (word.size() > 79) return "word too long: " + word;
        int w = 0;
        for (unsigned char ch : word) w += font.width[ch];
        // A loop, not a single step, because each row has its own right margin and the next one
        // may be narrowed too. With the margin at 304, a word 60 wide at pen 250 would end at 310
        // and moves down. A word wider than the rows left runs off the page and is reported.
        while (right[row] < penX + w)
            if (!nextRow()) return "page " + std::to_string(page) + " runs past 15 rows";
        penX += w;
        while (i < text.size() && text[i] == ' ') penX += 7, ++i;
    }
    // Reached when the ^E found at the start was swallowed, by a word or by the skipped rest of a
    // command's line.
    return "text ran out before ^E";
}

TEST_P(EveryLayout, TextPagesAreValidMarkUp) {
    const LayoutInfo& layout = GetParam();
    const GraphicsContent& g = ContentOf(layout);
    ParsedFont font = ParseFont(g.rawChunks.at(gfxSmallFont));
    int pages = 0;
    for (const auto& [id, chunk] : g.rawChunks) {
        if (gfx::FindEntry(layout.secondGame, id)->kind != gfx::Kind::TextPage) continue;
        std::string text(chunk.begin(), chunk.end());
        EXPECT_EQ(CheckTextPage(text, layout, font), "") << "text " << id;
        ++pages;
    }
    if (!layout.secondGame) {
        // The help text and one end text per episode the edition holds.
        int episodes = layout.mapCount / 10;
        // A layout with 60 maps holds 1 + 6 = 7 texts, one with 10 maps holds 2.
        EXPECT_EQ(pages, 1 + episodes);
    }
}

TEST(FreedataTextPages, TheCheckerCatchesWhatTheReaderChokesOn) {
    const LayoutInfo layout = *FindLayout("hm6");
    ParsedFont font = ParseFont(ContentOf(layout).rawChunks.at(gfxSmallFont));
    std::string longPage = "^P\n";
    // The line break after ^P leads to row 1 and thirteen lines lead on to row 14, so the break
    // after the fourteenth line already fails and the rest make sure of it.
    for (int r = 0; r < 16; ++r) longPage += "line\n";
    // Each text breaks one rule, and the expected message shows that this rule caught it. The 80
    // and 79 dots stand on either side of the word limit, and the last text must pass.
    const std::pair<std::string, std::string> cases[] = {
        {"hello ^E", "not headed with ^P"},
        {"^P\nno end", "no ^E"},
        {"^P\n" + std::string(80, '.') + "\n^E", "word too long: " + std::string(80, '.')},
        {"^P\n^G24,16,3\n^E", "picture 3 missing"},
        {"^P\n^G150,16,4\n^E", "picture 4 leaves the page"},
        {"^P\n^CZ1 text\n^E", "^C without two hex digits"},
        {longPage + "^E", "page 1 runs past 15 rows"},
        {"^P\n" + std::string(79, '.') + "\n^C3F fine\n^E", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(CheckTextPage(text, layout, font), expected) << text;
}

TEST_P(EveryLayout, DemosNameExistingMapsAndPlayForAWhile) {
    const LayoutInfo& layout = GetParam();
    const GraphicsContent& g = ContentOf(layout);
    std::vector<std::optional<LevelPlanes>> levels = BuildLevels(layout.name);
    int demos = 0;
    // An edition may lack some of the four demo chunks. Those are passed over here, and the count
    // at the end decides whether the right number was there.
    for (int id = firstDemoChunk; id < firstDemoChunk + 4; ++id) {
        auto it = g.rawChunks.find(id);
        if (it == g.rawChunks.end()) continue;
        const std::vector<uint8_t>& d = it->second;
        ++demos;
        ASSERT_GE(d.size(), 4u);
        // A demo starts with the map number, its whole length in two bytes and a zero. Frames of
        // three bytes follow: buttons, turn and move.
        EXPECT_EQ(static_cast<size_t>(Read16(d, 1)), d.size()) << "length field of demo " << id;
        EXPECT_EQ(d[3], 0);
        EXPECT_EQ((d.size() - 4) % 3, 0u);
        int level = d[0];
        // The map number indexes the levels on the next line, so it must be in range before that.
        ASSERT_LT(level, static_cast<int>(levels.size())) << id;
        EXPECT_TRUE(levels[level].has_value()) << "demo " << id << " plays a map the edition lacks";
        // At 4 tics a frame, at least 20 seconds of play.
        size_t frames = (d.size() - 4) / 3;
        // 20 seconds at 70 tics each are 1400 tics, which takes at least 350 frames or 1054 bytes
        // with the header.
        EXPECT_GE(frames * 4, 20u * 70u) << id;
        EXPECT_LT(d.size(), 8192u);
        bool walks = false, turns = false, uses = false;
        for (size_t f = 4; f + 2 < d.size(); f += 3) {
            int8_t turn = static_cast<int8_t>(d[f + 1]), move = static_cast<int8_t>(d[f + 2]);
            EXPECT_LE(std::abs(turn), 100);
            EXPECT_LE(std::abs(move), 100);
            // Walking forward is a negative move, and bit 3 of the buttons is the use button.
            walks |= move < 0;
            turns |= turn != 0;
            uses |= (d[f] & (1 << 3)) != 0;
        }
        EXPECT_TRUE(walks && turns && uses) << "demo " << id << " should walk, turn and open doors";
    }
    EXPECT_EQ(demos, layout.demoEdition ? 1 : 4);
}

TEST_P(EveryLayout, BuildingTwiceGivesTheSameContent) {
    const LayoutInfo& layout = GetParam();
    // Built afresh, not taken from ContentOf, which would only compare the cached content with
    // itself.
    GraphicsContent again = BuildGraphicsContent(layout);
    const GraphicsContent& first = ContentOf(layout);
    EXPECT_EQ(again.rawChunks, first.rawChunks);
    ASSERT_EQ(again.pictures.size(), first.pictures.size());
    for (const auto& [id, pic] : first.pictures) EXPECT_EQ(again.pictures.at(id).pixels, pic.pixels) << id;
}

// The layout's name becomes the end of the test's name. Googletest accepts only letters, digits
// and underscores there and needs each name to be unique, which binds the names of new layouts
// too.
INSTANTIATE_TEST_SUITE_P(Freedata, EveryLayout, ::testing::ValuesIn(AllLayouts()),
                         [](const ::testing::TestParamInfo<LayoutInfo>& info) { return info.param.name; });

// Enlarged lettering rounds the corners of round letters only: O's top-left
// dot is cut on the diagonal, D's stays square, at every size the pictures
// use, plain, bold and with the rows of the tally letters.
TEST(FreedataLettering, RoundLettersReadRoundWhenEnlarged) {
    struct Case {
        int scale;
        bool bold;
        // For each pixel row the dot row it shows; when empty, each dot row is repeated scale
        // times. The list used below shows dot row 0 twice, which is why top is 2 there.
        std::vector<int> rows;
    };
    const Case cases[] = {{2, false, {}}, {3, true, {}}, {4, true, {}}, {6, true, {}},
                          {2, true, {0, 0, 1, 1, 2, 3, 3, 4, 5, 5, 6, 6}}};
    for (const Case& k : cases) {
        art::LetterStyle style;
        style.scale = k.scale;
        style.bold = k.bold;
        style.rows = k.rows;
        const int top = k.rows.empty() ? k.scale : 2;  // pixel rows of the first dot row
        // Counts the inked pixels in the block that the letter's top-left dot is enlarged to. At
        // scale 3 the block has 9 pixels: D must fill all 9, while O must fill some but not all.
        auto cornerInk = [&](char ch) {
            art::Canvas canvas(64, 80, 0);
            art::DrawLetters(canvas, 0, 0, std::string(1, ch), style);
            int ink = 0;
            for (int y = 0; y < top; ++y)
                for (int x = 0; x < k.scale; ++x) ink += canvas.Get(x, y) != 0;
            return ink;
        };
        const int full = top * k.scale;
        EXPECT_GT(cornerInk('O'), 0) << "scale " << k.scale;
        EXPECT_LT(cornerInk('O'), full) << "scale " << k.scale;
        EXPECT_EQ(cornerInk('D'), full) << "scale " << k.scale;
    }
}

TEST(FreedataGraphicsCatalogue, PicturesWithAFixedPlaceFitTheScreen) {
    for (bool second : {false, true})
        for (const gfx::Entry& e : gfx::Catalogue(second)) {
            // A negative x marks a picture without a fixed place, so there is nothing to check.
            if (e.kind != gfx::Kind::Picture || e.x < 0) continue;
            EXPECT_LE((e.x & ~7) + e.width, 320) << e.id << " " << e.role;
            EXPECT_LE(e.y + e.height, 200) << e.id << " " << e.role;
        }
    // The level-start plate is centred above the status bar.
    const gfx::Entry* ready = gfx::FindEntry(false, 182);
    // Twice the left gap plus the width makes 320 only when both gaps are equal: a plate 224 wide
    // must stand at x = 48. The limit of 160 below is the screen's 200 rows less the bar's 40.
    EXPECT_EQ(ready->x * 2 + ready->width, 320);
    EXPECT_LE(ready->y + ready->height, 160);
}

TEST(FreedataGraphicsCatalogue, BothGamesDescribeEveryIdentifierOfTheirEditions) {
    for (int v = 0; v < variantCount; ++v) {
        for (int id = 1; id < graphicsIds; ++id) {
            if (LayoutLookup(gameVariants[v].graphicsMap, id) < 0) continue;
            const gfx::Entry* e = gfx::FindEntry(gameVariants[v].isSecondGame, id);
            ASSERT_NE(e, nullptr) << "variant " << v << " identifier " << id;
            bool picture = id >= gfxFirstPicture && id <= gfxLastPicture;
            // Checked both ways: each identifier in the picture range must be described as a
            // picture, and none outside it may be.
            EXPECT_EQ(e->kind == gfx::Kind::Picture, picture) << id;
        }
    }
}

}  // namespace
