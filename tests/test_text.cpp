// Fonts, printing, text boxes, the line editor and the random table, drawn
// into a frame buffer of the test's own with fonts built here.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "input/input.h"
#include "input/key_names.h"
#include "platform/clock.h"
#include "support/input_script.h"
#include "support/test_support.h"
#include "text/text.h"
#include "zu_ca/ca_graphics.h"
#include "zu_vl/vl_sdl.h"

namespace {

// ---- the test font ----

constexpr int fontHeight = 5;

// Printable characters get glyphs 2 to 4 pixels wide whose last column is
// blank (the gap before the next character); character 128 is a one-pixel
// bar, the editor's cursor.
int WidthOf(uint8_t c) {
    if (c == editCursorGlyph) return 1;
    if (c < 32 || c > 126) return 0;
    return 2 + c % 3;
}

bool InkOf(uint8_t c, int col, int row) {
    if (c == editCursorGlyph) return true;
    if (c == ' ' || col == WidthOf(c) - 1) return false;
    return (c + col * 3 + row * 5) % 4 != 0;
}

int WidthOf(const std::string& s) {
    int w = 0;
    for (unsigned char c : s) w += WidthOf(c);
    return w;
}

void Put16(std::vector<uint8_t>& b, size_t at, int v) {
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

std::vector<uint8_t> BuildFont() {
    std::vector<uint8_t> chunk(fontHeaderBytes, 0);
    Put16(chunk, 0, fontHeight);
    for (int c = 0; c < 256; ++c) {
        const int w = WidthOf(static_cast<uint8_t>(c));
        chunk[514 + c] = static_cast<uint8_t>(w);
        if (w == 0) continue;
        Put16(chunk, 2 + 2 * c, static_cast<int>(chunk.size()));
        for (int r = 0; r < fontHeight; ++r)
            for (int col = 0; col < w; ++col)
                chunk.push_back(InkOf(static_cast<uint8_t>(c), col, r) ? 0xFF : 0);
    }
    return chunk;
}

int GlyphOffset(const std::vector<uint8_t>& font, uint8_t c) {
    return static_cast<int16_t>(font[2 + 2 * c] | (font[3 + 2 * c] << 8));
}

// ---- the screen ----

class Text : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::StartSdlForInput(); }

    void SetUp() override {
        UseScreen(640, 400, 2);
        font = BuildFont();
        InstallFont(font);
        US_SetControlReader(nullptr);
        activeFont = 0;
        inkColour = 4;
        paperColour = 15;
        US_ResetTextBox();
        printCol = printRow = 0;
        IN_ForgetKeys();
        test::DrainEvents();
    }

    void TearDown() override {
        for (int logical : {1, 2}) {
            std::free(graphicsChunks[logical]);
            graphicsChunks[logical] = nullptr;
            graphicsChunkBytes[logical] = 0;
        }
        US_SetControlReader(nullptr);
        FreeScreen();
        test::DrainEvents();
    }

    // The chunk table owns what it holds (a fatal error's shutdown frees it),
    // so it gets its own copy.
    void InstallFont(const std::vector<uint8_t>& chunk, int logical = 1) {
        std::free(graphicsChunks[logical]);
        graphicsChunks[logical] = static_cast<uint8_t*>(std::malloc(chunk.size()));
        std::memcpy(graphicsChunks[logical], chunk.data(), chunk.size());
        graphicsChunkBytes[logical] = static_cast<uint32_t>(chunk.size());
    }

    void UseScreen(int w, int h, unsigned scale) {
        FreeScreen();
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 8, SDL_PIXELFORMAT_INDEX8);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        frameBuffer = surface;
        frameBufferPitch = surface->pitch;
        pixelScale = scale;
        Fill(7);
        expected.assign(static_cast<size_t>(w) * h, 7);
    }

    void FreeScreen() {
        if (surface) SDL_FreeSurface(surface);
        surface = nullptr;
        frameBuffer = nullptr;
    }

    void Fill(uint8_t colour) {
        for (int y = 0; y < surface->h; ++y)
            std::memset(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch, colour,
                        static_cast<size_t>(surface->w));
        expected.assign(static_cast<size_t>(surface->w) * surface->h, colour);
    }

    // What drawing s at logical (x, y) in colour must leave on the screen,
    // worked out from the glyph definitions rather than the chunk.
    void Expect(const std::string& s, int x, int y, uint8_t colour) {
        const int scale = static_cast<int>(pixelScale);
        for (unsigned char c : s) {
            for (int col = 0; col < WidthOf(c); ++col, ++x)
                for (int r = 0; r < fontHeight; ++r) {
                    if (!InkOf(c, col, r)) continue;
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx) {
                            const int px = x * scale + dx, py = (y + r) * scale + dy;
                            if (px >= 0 && py >= 0 && px < surface->w && py < surface->h)
                                expected[static_cast<size_t>(py) * surface->w + px] = colour;
                        }
                }
        }
    }

    std::vector<uint8_t> Screen() const {
        std::vector<uint8_t> out(static_cast<size_t>(surface->w) * surface->h);
        for (int y = 0; y < surface->h; ++y)
            std::memcpy(out.data() + static_cast<size_t>(y) * surface->w,
                        static_cast<uint8_t*>(surface->pixels) + y * surface->pitch,
                        static_cast<size_t>(surface->w));
        return out;
    }

    // Compares the screen with the expectation, reporting the first
    // difference instead of a quarter million bytes.
    void ExpectScreen() const {
        const std::vector<uint8_t> actual = Screen();
        for (size_t i = 0; i < actual.size(); ++i) {
            if (actual[i] != expected[i]) {
                ADD_FAILURE() << "first difference at device (" << i % surface->w << ", "
                              << i / surface->w << "): " << int{actual[i]} << " instead of "
                              << int{expected[i]};
                return;
            }
        }
    }

    // With no usable font, text measures nothing and draws nothing.
    void ExpectNoFont() {
        uint16_t w = 0xFFFF, h = 0xFFFF;
        VH_MeasureText("AB", &w, &h);
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
        penX = 10;
        VH_DrawText("AB");
        EXPECT_EQ(penX, 10);
        ExpectScreen();
    }

    uint8_t PixelAtLogical(int x, int y) const {
        const int s = static_cast<int>(pixelScale);
        return static_cast<uint8_t*>(surface->pixels)[y * s * surface->pitch + x * s];
    }

    SDL_Surface* surface = nullptr;
    std::vector<uint8_t> font;
    std::vector<uint8_t> expected;
};

// ---- measuring and drawing ----

TEST_F(Text, MeasureSumsGlyphWidthsAndGivesTheFontHeight) {
    struct Case {
        std::string s;
        int width;
    } cases[] = {
        {"", 0}, {"A", 4}, {"AB", 6}, {"\x01", 0}, {"A\x01" "B", 6}, {"hello world", WidthOf("hello world")},
    };
    for (const Case& c : cases) {
        uint16_t w = 99, h = 99;
        VH_MeasureText(c.s.c_str(), &w, &h);
        EXPECT_EQ(w, c.width) << c.s;
        EXPECT_EQ(h, fontHeight);
    }
    // The sum is 16-bit.
    const std::string many(20000, 'A');
    uint16_t w, h;
    VH_MeasureText(many.c_str(), &w, &h);
    EXPECT_EQ(w, 80000 & 0xFFFF);

    activeFont = 1;  // graphics identifier 2: not loaded
    ExpectNoFont();

    std::vector<uint8_t> large = BuildFont();
    Put16(large, 0, 9);
    InstallFont(large, 2);
    VH_MeasureText("AB", &w, &h);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 9);
}

TEST_F(Text, DrawTextPutsEachInkPixelAsAScaledBlockOnATransparentBackground) {
    for (unsigned scale : {1u, 2u, 3u}) {
        SCOPED_TRACE(scale);
        UseScreen(640, 400, scale);
        inkColour = 9;
        penX = 10;
        penY = 20;
        VH_DrawText("AB1 x");
        Expect("AB1 x", 10, 20, 9);
        EXPECT_EQ(penX, 10 + WidthOf("AB1 x"));
        EXPECT_EQ(penY, 20);
        ExpectScreen();
    }
}

TEST_F(Text, DrawTextClipsAtTheFrameBufferEdges) {
    struct Case {
        int w, h;
        unsigned scale;
        int x, y;
    } cases[] = {
        {640, 400, 2, -3, -2}, {640, 400, 2, 317, 197}, {640, 400, 2, -100, 50},
        {640, 400, 2, 5000, 5000}, {641, 401, 2, 318, 198}, {640, 400, 3, 211, 131},
        {320, 200, 1, 318, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.x << "," << c.y);
        UseScreen(c.w, c.h, c.scale);
        penX = c.x;
        penY = c.y;
        VH_DrawText("ABCDE");
        Expect("ABCDE", c.x, c.y, inkColour);
        ExpectScreen();
    }
}

TEST_F(Text, DamagedFontNeverReadsOutsideItsChunk) {
    std::vector<uint8_t> damaged = font;
    Put16(damaged, 2 + 2 * 'A', static_cast<int>(damaged.size()) - 2);  // runs off the end
    Put16(damaged, 2 + 2 * 'B', -5);
    damaged[514 + 'C'] = static_cast<uint8_t>(-3);
    InstallFont(damaged);

    uint16_t w, h;
    VH_MeasureText("ABC", &w, &h);
    EXPECT_EQ(w, 4 + 2 + 0);
    penX = 10;
    penY = 10;
    VH_DrawText("ABCD");
    EXPECT_EQ(penX, 10 + 4 + 2 + WidthOf('D'));
    Expect("D", 16, 10, inkColour);
    ExpectScreen();

    // A chunk too short for its header, or with an impossible height, is no
    // font at all.
    struct Bad {
        size_t size;
        int height;
    } bads[] = {{100, fontHeight}, {fontHeaderBytes - 1, fontHeight}, {font.size(), -1},
                {font.size(), 30000}};
    for (const Bad& b : bads) {
        SCOPED_TRACE(testing::Message() << b.size << " bytes, height " << b.height);
        std::vector<uint8_t> cut(font.begin(), font.begin() + static_cast<long>(b.size));
        Put16(cut, 0, b.height);
        InstallFont(cut);
        ExpectNoFont();
    }

    // A glyph taller than what is left of the chunk draws nothing.
    std::vector<uint8_t> shortTail = font;
    shortTail.resize(static_cast<size_t>(GlyphOffset(font, 'z')) + 3);
    InstallFont(shortTail);
    penX = 0;
    penY = 0;
    VH_DrawText("z");
    EXPECT_EQ(penX, WidthOf('z'));
    ExpectScreen();
}

TEST_F(Text, GlyphsBehindTheStartOrPastTheEndAreRefused) {
    std::vector<uint8_t> damaged = font;
    Put16(damaged, 2 + 2 * 'A', -32768);
    Put16(damaged, 2 + 2 * 'C', 32767);
    InstallFont(damaged);
    penX = 0;
    penY = 0;
    VH_DrawText("ACB");
    EXPECT_EQ(penX, WidthOf('A') + WidthOf('C') + WidthOf('B'));
    Expect("B", WidthOf('A') + WidthOf('C'), 0, inkColour);
    ExpectScreen();
}

// ---- printing ----

TEST_F(Text, PrintTextGoesLineByLineFromThePrintPosition) {
    textBoxX = 16;
    textBoxW = 200;
    printCol = 40;
    printRow = 30;
    US_PrintText("AB\nA");
    Expect("AB", 40, 30, inkColour);
    Expect("A", 16, 35, inkColour);
    EXPECT_EQ(printCol, 16 + 4);
    EXPECT_EQ(printRow, 35);
    ExpectScreen();

    US_PrintText("B");  // continues on the same line
    Expect("B", 20, 35, inkColour);
    EXPECT_EQ(printCol, 22);
    ExpectScreen();

    US_PrintText("AB\n");
    EXPECT_EQ(printCol, 16);
    EXPECT_EQ(printRow, 40);
    US_PrintText("\n\n");
    EXPECT_EQ(printRow, 50);
    US_PrintText("");
    EXPECT_EQ(printCol, 16);
    EXPECT_EQ(printRow, 50);
}

TEST_F(Text, CPrintLineCentresEachLineAndRefusesLinesWiderThanTheWindow) {
    textBoxX = 20;
    textBoxW = 6;
    printRow = 10;
    US_CPrintLine("AB");  // exactly the window's width
    Expect("AB", 20, 10, inkColour);
    EXPECT_EQ(printRow, 15);
    US_CPrintLine("A\nB");
    Expect("A", 21, 15, inkColour);
    Expect("B", 22, 20, inkColour);
    EXPECT_EQ(printRow, 25);
    ExpectScreen();

    EXPECT_EQ(test::FatalMessageOf([] { US_CPrintLine("ABC"); }),
              "US_CPrintLine() - String exceeds width");
    InstallFont(font);  // the fatal error's shutdown released the fonts
    textBoxW = 5;
    EXPECT_EQ(test::FatalMessageOf([] { US_CPrintLine("A\nAB"); }),
              "US_CPrintLine() - String exceeds width");
}

TEST_F(Text, PrintCentredBoxCentresBothWaysWithSignedHalving) {
    struct Case {
        uint16_t x, y, w, h;
        int penX, penY;
    } cases[] = {
        {10, 20, 40, 30, 10 + 17, 20 + 12},
        {10, 20, 4, 2, 10 - 1, 20 - 1},  // wider and taller than the box
        {0, 0, 320, 200, 157, 97},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Fill(7);
        textBoxX = c.x;
        textBoxY = c.y;
        textBoxW = c.w;
        textBoxH = c.h;
        US_PrintCentredBox("AB");
        Expect("AB", c.penX, c.penY, inkColour);
        EXPECT_EQ(penX, c.penX + 6);
        EXPECT_EQ(penY, c.penY);
        ExpectScreen();
    }
}

TEST_F(Text, NumbersArePrintedInDecimal) {
    struct Case {
        bool isSigned;
        int64_t n;
        std::string shown;
    } cases[] = {
        {true, INT32_MIN, "-2147483648"}, {true, -5, "-5"}, {true, 0, "0"},
        {true, 42, "42"}, {false, UINT32_MAX, "4294967295"}, {false, 7, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Fill(7);
        printCol = 3;
        printRow = 4;
        if (c.isSigned)
            US_PrintInt(static_cast<int32_t>(c.n));
        else
            US_PrintUInt(static_cast<uint32_t>(c.n));
        Expect(c.shown, 3, 4, inkColour);
        EXPECT_EQ(printCol, 3 + WidthOf(c.shown));
        ExpectScreen();
    }
}

TEST_F(Text, TextBoxesSetTheWindowInTilesOfEight) {
    struct Case {
        bool centred;
        int x, y, w, h;
        uint16_t bx, by, bw, bh;
    } cases[] = {
        {false, 2, 3, 10, 4, 16, 24, 80, 32},
        {true, 0, 0, 10, 4, 120, 64, 80, 32},
        {true, 0, 0, 11, 5, 112, 56, 88, 40},  // odd remainders round down
        {true, 0, 0, 40, 20, 0, 0, 320, 160},
        // Wider than the screen: the halving is of an unsigned 16-bit value.
        {true, 0, 0, 41, 1, static_cast<uint16_t>(8 * 32767), 72, 328, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        if (c.centred)
            US_CentreTextBox(c.w, c.h);
        else
            US_DrawTextBox(c.x, c.y, c.w, c.h);
        EXPECT_EQ(textBoxX, c.bx);
        EXPECT_EQ(textBoxY, c.by);
        EXPECT_EQ(textBoxW, c.bw);
        EXPECT_EQ(textBoxH, c.bh);
        EXPECT_EQ(printCol, c.bx);
        EXPECT_EQ(printRow, c.by);
    }
    printCol = 5;
    printRow = 6;
    US_ResetTextBox();
    EXPECT_EQ(textBoxX, 0);
    EXPECT_EQ(textBoxY, 0);
    EXPECT_EQ(textBoxW, 320);
    EXPECT_EQ(textBoxH, 160);
    EXPECT_EQ(printCol, 5);  // the print position is the caller's
    EXPECT_EQ(printRow, 6);
}

// ---- the character set and the random table ----

TEST(CycleChar, StepsThroughTheSetAndWrapsAtBothEnds) {
    struct Case {
        char c;
        int d;
        char next;
    } cases[] = {
        {'A', 1, 'B'},  {'B', -1, 'A'}, {'Z', 1, '.'},  {'?', 1, '0'},  {'0', -1, '?'},
        {'9', 1, ' '},  {' ', -1, '9'}, {' ', 1, 'A'},  {'A', -1, ' '}, {'a', 1, 'A'},
        {'a', -1, '9'}, {'\0', 1, 'A'}, {'\0', -1, '9'}, {'~', 1, 'A'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(US_CycleChar(c.c, c.d), c.next) << "'" << c.c << "' " << c.d;
}

TEST(Random, SteppingTheTableFromASeed) {
    US_SeedRandom(false);
    EXPECT_EQ(randomIndex, 0);
    const uint8_t firstValues[] = {0x08, 0x6D, 0xDC, 0xDE, 0xF1, 0x95, 0x6B, 0x4B, 0xF8, 0xFE};
    for (uint8_t v : firstValues) EXPECT_EQ(US_NextRandom(), v);
    for (int i = 0; i < 245; ++i) US_NextRandom();
    EXPECT_EQ(randomIndex, 255);
    EXPECT_EQ(US_NextRandom(), 0x00) << "after 256 values the table starts over";
    EXPECT_EQ(US_NextRandom(), 0x08);
    EXPECT_EQ(randomTable[255], 0xF9);
    EXPECT_EQ(randomTable[128], 0x0B);

    struct Case {
        uint32_t ms;
        int index;
    } cases[] = {{0x1234, 0x23}, {0x0F, 0}, {0x10, 1}, {0xFFFFFFFFu, 255}, {0x1000, 0}};
    for (const Case& c : cases) {
        virtual_clock::Install(c.ms);
        US_SeedRandom(true);
        EXPECT_EQ(randomIndex, c.index) << c.ms;
        EXPECT_EQ(US_NextRandom(), randomTable[(c.index + 1) & 255]);
        virtual_clock::Uninstall();
    }
}

TEST(UserServices, StartSeedsAndFillsTheKeyNamesOnce) {
    US_StopUserServices();  // safe before any start
    keyNames.clear();
    virtual_clock::Install(0x0AB0);
    US_StartUserServices();
    EXPECT_EQ(randomIndex, 0xAB);
    EXPECT_STREQ(IN_KeyName(13), "Return");
    EXPECT_EQ(keyNames.size(), 109u);

    virtual_clock::Install(0x0CD0);
    US_StartUserServices();
    EXPECT_EQ(randomIndex, 0xAB) << "already started";
    US_StopUserServices();
    US_StopUserServices();
    US_StartUserServices();
    EXPECT_EQ(randomIndex, 0xCD);
    US_StopUserServices();
    virtual_clock::Uninstall();
}

// ---- the line editor ----

constexpr int editX = 30, editY = 40;

class EditLine : public Text {
protected:
    void SetUp() override {
        Text::SetUp();
        Fill(paperColour);
        std::memset(result, 0, sizeof result);
    }

    bool Edit(const char* initial, bool escapeAllowed = true, int maxChars = 0, int maxWidth = 0) {
        return US_EditLine(x, y, result, initial, escapeAllowed, maxChars, maxWidth);
    }

    // A controller direction held for a few passes through the keyboard's
    // cursor keys, then let go.
    static void Hold(test::InputScript& s, SDL_Keycode key) {
        s.Then({test::KeyPress(key)}).Idle(2).Then({test::KeyRelease(key)}).Idle(2);
    }

    static constexpr int x = editX, y = editY;
    char result[200];
};

void ResetExpectation(std::vector<uint8_t>& expected, uint8_t colour) {
    std::fill(expected.begin(), expected.end(), colour);
}

TEST_F(EditLine, TypedTextIsAcceptedWithReturnAndLeftOnScreenWithoutCursor) {
    test::InputScript script;
    test::PushTap(SDLK_h);
    script.ThenTap(SDLK_i).ThenTap(SDLK_1, KMOD_LSHIFT).Idle(60).ThenTap(SDLK_RETURN);
    EXPECT_TRUE(Edit(nullptr));
    EXPECT_STREQ(result, "hi!");
    ResetExpectation(expected, paperColour);
    Expect("hi!", x, y, inkColour);
    ExpectScreen();
    EXPECT_EQ(lastKey, 0);
    EXPECT_TRUE(keyDown.empty());
}

TEST_F(EditLine, LimitsOnLengthAndWidthHoldForKeyboardAndController) {
    const std::string full(127, 'Q');
    const std::string tooLong(200, 'R');
    struct Case {
        const char* name;
        std::string initial;
        int maxChars, maxWidth;
        std::vector<SDL_Keycode> typed;
        SDL_Keycode held;  // a cursor key held at the end, 0 for none
        std::string expected;
    } cases[] = {
        {"two of two", "AB", 2, 0, {SDLK_c}, 0, "AB"},
        {"controller up", "AB", 2, 0, {}, SDLK_UP, "AB"},
        {"controller right", "AB", 2, 0, {}, SDLK_RIGHT, "AB"},
        {"controller down grows", "AB", 3, 0, {}, SDLK_DOWN, "AB9"},
        {"three of five", "", 3, 0, {SDLK_a, SDLK_b, SDLK_c, SDLK_d, SDLK_e}, 0, "abc"},
        // 'a' is 3 pixels wide: a fourth would start at 9, not below 9.
        {"width", "", 0, 9, {SDLK_a, SDLK_a, SDLK_a, SDLK_a}, 0, "aaa"},
        {"width controller", "aaa", 0, 9, {}, SDLK_UP, "aaa"},
        {"no limit", "", 0, 0, {SDLK_a, SDLK_a, SDLK_a, SDLK_a}, 0, "aaaa"},
        {"full buffer", full, 0, 0, {SDLK_x}, 0, full},
        {"full buffer controller", full, 0, 0, {}, SDLK_RIGHT, full},
        {"initial cut to the buffer", tooLong, 0, 0, {}, 0, tooLong.substr(0, 127)},
        {"initial cut to max", "ABCDEF", 4, 0, {SDLK_x}, 0, "ABCD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::InputScript script;
        for (SDL_Keycode k : c.typed) script.ThenTap(k);
        if (c.held) Hold(script, c.held);
        script.ThenTap(SDLK_RETURN);
        EXPECT_TRUE(Edit(c.initial.c_str(), true, c.maxChars, c.maxWidth));
        EXPECT_EQ(std::string(result), c.expected);
        test::DrainEvents();
    }
}

TEST_F(EditLine, EscapeCancelsOnlyWhenAllowedAndLeavesTheResultAlone) {
    {
        test::InputScript script;
        std::strcpy(result, "keep");
        script.ThenTap(SDLK_ESCAPE).ThenTap(SDLK_d).ThenTap(SDLK_RETURN);
        EXPECT_TRUE(Edit("abc", false));
        EXPECT_STREQ(result, "abcd");
    }
    {
        Fill(paperColour);
        test::InputScript script;
        std::strcpy(result, "keep");
        script.ThenTap(SDLK_d).Idle(40).ThenTap(SDLK_ESCAPE);
        EXPECT_FALSE(Edit("abc", true));
        EXPECT_STREQ(result, "keep");
        // The escaped text stays on screen.
        ResetExpectation(expected, paperColour);
        Expect("abcd", x, y, inkColour);
        ExpectScreen();
    }
}

TEST_F(EditLine, KeyboardMovesTheCursorAndDeletesOnEitherSide) {
    test::InputScript script;
    for (SDL_Keycode k : {SDLK_LEFT, SDLK_LEFT, SDLK_BACKSPACE, SDLK_DELETE, SDLK_HOME, SDLK_BACKSPACE,
                          SDLK_x, SDLK_END, SDLK_DELETE, SDLK_y, SDLK_RIGHT, SDLK_INSERT,
                          SDLK_PAGEUP, SDLK_KP_5, SDLK_z})
        script.ThenTap(k);
    script.ThenTap(SDLK_RETURN);
    // ABCD -> cursor 2, remove B, remove C: AD; home, insert x: xAD; end,
    // nothing to delete, y: xADy; right at the end stays; z: xADyz.
    EXPECT_TRUE(Edit("ABCD"));
    EXPECT_STREQ(result, "xADyz");
    ResetExpectation(expected, paperColour);
    Expect("xADyz", x, y, inkColour);
    ExpectScreen();
}

TEST_F(EditLine, ControllerPicksCharactersAndWalksOverTheLine) {
    test::InputScript script;
    Hold(script, SDLK_UP);     // "A", the cursor stays on it
    Hold(script, SDLK_UP);     // "B"
    Hold(script, SDLK_RIGHT);  // past the end
    Hold(script, SDLK_UP);     // "BA"
    Hold(script, SDLK_DOWN);   // "B " (the space before "A")
    Hold(script, SDLK_LEFT);   // the trailing space goes
    Hold(script, SDLK_DOWN);   // "A"
    script.ThenTap(SDLK_RETURN);
    EXPECT_TRUE(Edit(""));
    EXPECT_STREQ(result, "A");
}

TEST_F(EditLine, HeldDirectionRepeatsAfterSeventeenTicsEveryEight) {
    // Held from tic 0 to tic 58: steps at 0, 18, 27, 36, 45 and 54.
    test::InputScript script;
    test::Push({test::KeyPress(SDLK_DOWN)});
    script.Idle(167).Then({test::KeyRelease(SDLK_DOWN)}).Idle(2).ThenTap(SDLK_RETURN);
    EXPECT_TRUE(Edit(""));
    EXPECT_STREQ(result, "4");  // "9", then five more steps down
}

// Controller buttons for the tests: held from the start until a tic.
struct HeldButtons {
    bool b0 = false, b1 = false, b2 = false;
    uint32_t untilTic = 0;
} heldButtons;

void ButtonReader(CursorSample* out) {
    IN_ReadKeyboardCursor(out);
    if (ticClock() >= heldButtons.untilTic) return;
    out->pressed0 = heldButtons.b0;
    out->pressed1 = heldButtons.b1;
    out->pressed2 = heldButtons.b2;
}

TEST_F(EditLine, ButtonsActOnlyAfterTheirHoldOff) {
    US_SetControlReader(ButtonReader);
    struct Case {
        const char* name;
        HeldButtons held;
        bool escapeAllowed;
        bool accepted;
        std::string text;
        uint32_t endTic;  // tic at which the editor ends, or 0 for Return at tic 100
    } cases[] = {
        {"accept", {true, false, false, 1000}, true, true, "ABCDE", 35},
        {"cancel", {false, true, false, 1000}, true, false, "", 35},
        {"cancel not allowed", {false, true, false, 1000}, false, true, "ABCDE", 0},
        // Backspace at 35, then 18 tics later at 53; let go at 60.
        {"backspace", {false, false, true, 60}, true, true, "ABC", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heldButtons = c.held;
        test::InputScript script;
        if (c.endTic == 0) script.Idle(285).ThenTap(SDLK_RETURN);  // 1430 ms, tic 100
        std::strcpy(result, "");
        EXPECT_EQ(Edit("ABCDE", c.escapeAllowed), c.accepted);
        EXPECT_EQ(std::string(result), c.text);
        EXPECT_EQ(ticClock(), c.endTic ? c.endTic : 100u);
        test::DrainEvents();
    }
    heldButtons = {};
}

TEST_F(EditLine, LeftCtrlAcceptsAfterTheButtonHoldOff) {
    test::InputScript script;
    test::Push({test::KeyPress(SDLK_LCTRL)});
    EXPECT_TRUE(Edit("go"));
    EXPECT_STREQ(result, "go");
    EXPECT_EQ(ticClock(), 35u);
}

// Samples, at the start of each pass, whether the cursor is drawn after the
// second or after the first character.
struct CursorSampleAt {
    uint32_t tic;
    bool afterSecond, afterFirst;
};
std::vector<CursorSampleAt> cursorSamples;

void CursorReader(CursorSample* out) {
    auto drawnAt = [](int column) {
        const int s = static_cast<int>(pixelScale);
        const uint8_t* p = static_cast<uint8_t*>(frameBuffer->pixels);
        return p[(editY + 2) * s * frameBuffer->pitch + column * s] == inkColour;
    };
    // Each glyph's last column is blank, so ink there is the cursor's.
    cursorSamples.push_back({ticClock(), drawnAt(editX + WidthOf("AB") - 1),
                             drawnAt(editX + WidthOf("A") - 1)});
    IN_ReadKeyboardCursor(out);
}

TEST_F(EditLine, CursorBlinksAndShowsAtOnceAfterAMove) {
    US_SetControlReader(CursorReader);
    cursorSamples.clear();
    test::InputScript script;
    // Left arrives at 2145 ms (tic 150) and moves the cursor back one
    // character, in the middle of a shown phase.
    script.Idle(428).ThenTap(SDLK_LEFT).Idle(10).ThenTap(SDLK_RETURN);
    EXPECT_TRUE(Edit("AB"));

    // Shown from the start for 36 tics, hidden for 36, and so on. A pass at
    // a tic where the phase flips still sees the old phase, so those tics
    // are skipped.
    size_t i = 1;  // the first pass runs before anything is drawn
    int checked = 0;
    for (; i < cursorSamples.size() && cursorSamples[i].tic < 150; ++i) {
        const CursorSampleAt& c = cursorSamples[i];
        EXPECT_FALSE(c.afterFirst);
        if (c.tic % 36 == 0) continue;
        EXPECT_EQ(c.afterSecond, (c.tic / 36) % 2 == 0) << "tic " << c.tic;
        ++checked;
    }
    EXPECT_GT(checked, 300);

    // The pass at tic 150 reads the Left key; from the next one on the cursor
    // shows after the first character only.
    ASSERT_LT(i + 1, cursorSamples.size());
    for (size_t j = i + 1; j < cursorSamples.size(); ++j) {
        EXPECT_TRUE(cursorSamples[j].afterFirst) << "tic " << cursorSamples[j].tic;
        EXPECT_FALSE(cursorSamples[j].afterSecond) << "tic " << cursorSamples[j].tic;
    }

    ResetExpectation(expected, paperColour);
    Expect("AB", x, y, inkColour);
    ExpectScreen();
}

}  // namespace
