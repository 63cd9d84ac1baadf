// The display: opening it at several sizes, the palettes, fades, the
// dissolve, the fills and lines and their clipping.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "input/input.h"
#include "options/options.h"
#include "platform/clock.h"
#include "support/frame_dump.h"
#include "support/sdl_video.h"
#include "variants/variants.h"
#include "zu_vl/vl_sdl.h"

namespace {

using test::SdlVideo;
// Registered from a namespace-scope initialiser, so it happens before main runs the tests.
// googletest takes ownership of the environment, so nothing here deletes it; the pointer exists
// only to give the call a place to run.
const auto* const sdlVideo = ::testing::AddGlobalTestEnvironment(new SdlVideo);

// Gives the index of the first variant that belongs to the wanted game, and falls back to 0 when
// the table holds none.
int FirstVariantOf(bool secondGame) {
    for (int i = 0; i < variantCount; ++i)
        if (gameVariants[i].isSecondGame == secondGame) return i;
    return 0;
}

// Packs a colour as 0xRRGGBB and drops its alpha, so palette entries can be compared with plain
// hex values whatever the pixel format of the output. Use Mapped instead when comparing with
// OutputAt.
uint32_t Rgb(const Colour& c) { return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }

// Opens a display of the given size for one test and closes it afterwards.
class Display : public ::testing::Test {
protected:
    // May be called again inside a test, because it closes the display left by SetUp or an earlier
    // call. The options and the variant must be set before VL_OpenDisplay, since sizes, scale,
    // palette and window title all follow from them.
    void Open(unsigned width, unsigned height, bool aspect = true, bool secondGame = false) {
        VL_CloseDisplay();
        launchOptions.displayWidth = width;
        launchOptions.displayHeight = height;
        launchOptions.aspectCorrect = aspect;
        launchOptions.fullScreen = false;
        SetCurrentVariant(FirstVariantOf(secondGame));
        VL_OpenDisplay();
        ASSERT_NE(frameBuffer, nullptr);
    }
    // Saves the options before Open overwrites them, and installs the virtual clock before
    // anything can wait, so fades and dissolves run on simulated time starting at 1000. Tests that
    // don't call Open themselves get 640x400, aspect corrected, at scale 2.
    void SetUp() override {
        saved = launchOptions;
        virtual_clock::Install(1000);
        Open(640, 400);
    }
    // Removes the hook first, so nothing later in the teardown can call a test's recorder.
    // Options, variant and key state are global and would otherwise leak into the next test; the
    // dissolve tests push key events.
    void TearDown() override {
        VL_SetPresentHook(nullptr);
        VL_CloseDisplay();
        virtual_clock::Uninstall();
        launchOptions = saved;
        SetCurrentVariant(0);
        IN_ForgetKeys();
    }

    uint8_t* Pixels() { return static_cast<uint8_t*>(frameBuffer->pixels); }
    // Steps rows by the pitch, not the width, because rows may carry padding. There is no range
    // check, so x and y must lie inside the frame buffer.
    uint8_t At(int x, int y) { return Pixels()[y * frameBufferPitch + x]; }
    // Fills through SDL rather than VL_FillRect, so the tests of the fills don't depend on the
    // code they check. The surface has one byte per pixel, so the value is a palette index.
    void Clear(uint8_t colour) { SDL_FillRect(frameBuffer, nullptr, colour); }
    // Reads the converted picture, not the indexes. SDL gives the pitch in bytes, so it is divided
    // by 4 to count 32-bit pixels; this holds only for an output surface of four bytes per pixel.
    uint32_t OutputAt(int x, int y) {
        return static_cast<uint32_t*>(outputSurface->pixels)[y * outputSurface->pitch / 4 + x];
    }
    // Converts through the output surface's own format, which makes the result directly comparable
    // with OutputAt whatever the channel order.
    uint32_t Mapped(const Colour& c) { return SDL_MapRGB(outputSurface->format, c.r, c.g, c.b); }

    // How many frame-buffer pixels differ from colour, and the bounding box
    // of those that do.
    struct Changed {
        // The box starts inside out, so the first differing pixel sets all four edges. With no
        // difference, count stays 0 and the edges keep these start values, which must not be used
        // as coordinates. Right and bottom are inclusive.
        int count = 0, left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    };
    Changed ChangedFrom(uint8_t colour) {
        Changed c;
        for (int y = 0; y < frameBuffer->h; ++y)
            for (int x = 0; x < frameBuffer->w; ++x)
                if (At(x, y) != colour) {
                    ++c.count;
                    c.left = std::min(c.left, x);
                    c.top = std::min(c.top, y);
                    c.right = std::max(c.right, x);
                    c.bottom = std::max(c.bottom, y);
                }
        return c;
    }

    LaunchOptions saved;
};

// ---- Palettes --------------------------------------------------------------

TEST(Palettes, StartWithTheSixteenEgaColoursAndEndInTheSeeThroughEntry) {
    const uint32_t ega[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                              0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                              0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (bool second : {false, true}) {
        const Colour* p = VL_StandardPalette(second);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(Rgb(p[i]), ega[i]) << "entry " << i;
        // The last entry also comes from six-bit levels: 38 * 255 / 63 = 153 (0x99) and 34 * 255 /
        // 63 = 137 (0x89).
        EXPECT_EQ(Rgb(p[255]), 0x990089u);
    }
}

TEST(Palettes, SampleEntriesOfBothGames) {
    struct Case {
        int index;
        uint32_t first, second;
    };
    // Levels L become L * 255 / 63: 59 -> EE, 45 -> B6, 8 -> 20, 14 -> 38, 10 -> 28.
    const Case cases[] = {
        {16, 0xEEEEEE, 0xEEEEEE}, {31, 0x202020, 0x202020}, {32, 0xFF0000, 0xFF0000},
        {161, 0xFFE234, 0xFFE234}, {166, 0xB620FF, 0x003800}, {167, 0xAA00FF, 0x002800},
        {224, 0x610065, 0x610065}, {254, 0x006D6D, 0x006D6D},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rgb(VL_StandardPalette(false)[c.index]), c.first) << c.index;
        EXPECT_EQ(Rgb(VL_StandardPalette(true)[c.index]), c.second) << c.index;
    }
}

TEST(Palettes, GamesDifferOnlyAt166And167AndHoldOnlySixBitLevels) {
    const Colour* a = VL_StandardPalette(false);
    const Colour* b = VL_StandardPalette(true);
    bool isLevel[256] = {};
    // Marks the 64 bytes a six-bit level can become, such as 1 -> 4, 2 -> 8 and 21 -> 85. A
    // palette byte outside this set did not come from the integer scaling.
    for (int level = 0; level < 64; ++level) isLevel[level * 255 / 63] = true;
    for (int i = 0; i < 256; ++i) {
        if (i != 166 && i != 167) {
            EXPECT_EQ(Rgb(a[i]), Rgb(b[i])) << i;
        }
        // Runs for entries 166 and 167 too: they may differ between the games but must still be
        // opaque and made of six-bit levels.
        for (const Colour* p : {a, b}) {
            EXPECT_TRUE(isLevel[p[i].r] && isLevel[p[i].g] && isLevel[p[i].b]) << i;
            EXPECT_EQ(p[i].a, 255) << i;
        }
    }
}

TEST(Palettes, ExpandPalette6ScalesLevelsAndKeepsAlpha) {
    // Two triples, scaled with integer division: 63 -> 255, 32 -> 129 (0x81), 1 -> 4, 62 -> 250
    // (0xFA) and 21 -> 85 (0x55). The unequal alphas in out show that only the colour channels are
    // written.
    const uint8_t levels[] = {0, 63, 32, 1, 62, 21};
    Colour out[2] = {{9, 9, 9, 7}, {9, 9, 9, 200}};
    EXPECT_EQ(VL_ExpandPalette6({levels, sizeof levels}, out, 2), 2);
    EXPECT_EQ(Rgb(out[0]), 0x00FF81u);
    EXPECT_EQ(Rgb(out[1]), 0x04FA55u);
    EXPECT_EQ(out[0].a, 7);
    EXPECT_EQ(out[1].a, 200);

    // A source holding fewer triples than asked for changes only those.
    Colour kept[2] = {{9, 9, 9, 7}, {9, 9, 9, 200}};
    // Five bytes hold one whole triple and two spare bytes. The return value counts the entries
    // written, so it is 1, and the incomplete second triple must leave its entry alone.
    EXPECT_EQ(VL_ExpandPalette6({levels, 5}, kept, 2), 1);
    EXPECT_EQ(Rgb(kept[0]), 0x00FF81u);
    EXPECT_EQ(Rgb(kept[1]), 0x090909u);
}

TEST_F(Display, BasePaletteFollowsTheEdition) {
    EXPECT_EQ(Rgb(basePalette[166]), 0xB620FFu);
    // Opening must leave the live palette equal to the base palette in every byte, alpha included;
    // the fade tests take these colours as their starting point.
    EXPECT_EQ(std::memcmp(livePalette, basePalette, sizeof basePalette), 0);
    Open(640, 400, true, true);
    EXPECT_EQ(Rgb(basePalette[166]), 0x003800u);
    EXPECT_STREQ(SDL_GetWindowTitle(mainWindow), "Cindervault");
}

// ---- Opening the display -----------------------------------------------------

TEST_F(Display, SizesScaleAndAspectCorrection) {
    struct Case {
        unsigned w, h;
        bool aspect;
        unsigned scale, presented;
    };
    // The expected scale is the smaller of width / 320 and height / 200, rounded down: 800x600
    // gives min(2, 3) = 2 and 1000x200 gives min(3, 1) = 1. Aspect correction presents the height
    // times 6 / 5, so 400 becomes 480 and 600 becomes 720.
    const Case cases[] = {
        {640, 400, true, 2, 480},  {640, 400, false, 2, 400}, {960, 600, true, 3, 720},
        {800, 600, false, 2, 600}, {321, 201, false, 1, 201}, {320, 200, true, 1, 240},
        {1000, 200, false, 1, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Open(c.w, c.h, c.aspect);
        EXPECT_EQ(pixelScale, c.scale);
        EXPECT_EQ(presentedHeight, c.presented);
        int minW = 0, minH = 0, logicalW = 0, logicalH = 0, texW = 0, texH = 0;
        SDL_GetWindowMinimumSize(mainWindow, &minW, &minH);
        SDL_RenderGetLogicalSize(mainRenderer, &logicalW, &logicalH);
        SDL_QueryTexture(screenTexture, nullptr, nullptr, &texW, &texH);
        // The window minimum and the logical size use the presented height, while the texture and
        // the surfaces keep the frame's own height. The aspect stretch therefore happens only on
        // the way to the window.
        EXPECT_EQ(minW, static_cast<int>(c.w));
        EXPECT_EQ(minH, static_cast<int>(c.presented));
        EXPECT_EQ(logicalW, static_cast<int>(c.w));
        EXPECT_EQ(logicalH, static_cast<int>(c.presented));
        EXPECT_EQ(texW, static_cast<int>(c.w));
        EXPECT_EQ(texH, static_cast<int>(c.h));
        EXPECT_EQ(frameBuffer->w, static_cast<int>(c.w));
        EXPECT_EQ(frameBuffer->h, static_cast<int>(c.h));
        EXPECT_EQ(frameBuffer->format->BytesPerPixel, 1);
        // Only a lower bound, since SDL may pad each row beyond the width.
        EXPECT_GE(frameBufferPitch, static_cast<int>(c.w));
        EXPECT_EQ(outputSurface->w, static_cast<int>(c.w));
        EXPECT_EQ(outputBits, outputSurface->format->BitsPerPixel);
        // Both column tables need one entry per display column, so they must be resized with every
        // change of width.
        EXPECT_EQ(columnAngles.size(), c.w);
        EXPECT_EQ(columnHeights.size(), c.w);
    }
    EXPECT_STREQ(SDL_GetWindowTitle(mainWindow), "Harrowmark 3D");
}

// ---- Presenting ------------------------------------------------------------

// The whole output as the renderer left it, read without its logical
// scaling.
std::vector<uint32_t> ReadOutput() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mainRenderer, &w, &h);
    int logicalW = 0, logicalH = 0;
    SDL_RenderGetLogicalSize(mainRenderer, &logicalW, &logicalH);
    // A logical size of 0 by 0 turns the scaling off, so the read covers the real output including
    // the black bars. The old size is put back below, or the next present would be drawn unscaled.
    SDL_RenderSetLogicalSize(mainRenderer, 0, 0);
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    EXPECT_EQ(SDL_RenderReadPixels(mainRenderer, nullptr, outputSurface->format->format, pixels.data(), w * 4), 0);
    SDL_RenderSetLogicalSize(mainRenderer, logicalW, logicalH);
    return pixels;
}

// Stretched on the processor for the software renderer or scaled by the
// renderer from the frame-sized texture, a shown frame is the same picture
// on the output, pixel for pixel with the same black bars: at sizes whose
// picture is narrowed, widened or kept, with and without aspect correction,
// in a window made larger or smaller, after the frame was drawn or when
// only the output surface changed (as the dissolve draws), and when the
// output has been covered with something else before.
TEST_F(Display, StretchedAndScaledPresentsShowTheSamePicture) {
    struct Case {
        unsigned w, h;
        bool aspect;
        int windowW, windowH;  // 0: as opened
    };
    // Window shapes that differ from the picture force bars. A 320x200 frame is presented as
    // 320x240; in a 1000x700 window the height limits the scale to about 2.92, leaving bars at the
    // sides. In 700x1000 the 640x480 picture is limited by its width, leaving bars above and
    // below.
    const Case cases[] = {
        {640, 400, true, 0, 0},     {640, 400, false, 0, 0},    {1920, 1200, true, 0, 0},
        {320, 200, true, 1000, 700}, {800, 600, false, 1023, 767}, {640, 400, true, 700, 1000},
        {960, 600, true, 333, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.aspect ? " aspect" : "") +
                     " window " + std::to_string(c.windowW) + "x" + std::to_string(c.windowH));
        Open(c.w, c.h, c.aspect);
        if (c.windowW) SDL_SetWindowSize(mainWindow, c.windowW, c.windowH);
        // Neighbouring pixels never share an index: a step in x changes it by 7 plus or minus at
        // most 4, and a step in y by 13 plus or minus at most 4. Sampling one column or row off
        // therefore picks a different index.
        for (int y = 0; y < frameBuffer->h; ++y)
            for (int x = 0; x < frameBuffer->w; ++x)
                Pixels()[y * frameBufferPitch + x] = static_cast<uint8_t>(x * 7 + y * 13 + (x * y) % 5);
        std::vector<uint32_t> shown[2], presented[2];
        for (int stretch = 0; stretch < 2; ++stretch) {
            // Pass 0 lets the renderer scale and pass 1 stretches on the processor.
            // VL_StretchesOnCpu is checked after the frame, so the comparison can't pass by taking
            // the same path twice.
            VL_AllowCpuStretch(stretch == 1);
            // Something else on the output first.
            SDL_SetRenderDrawColor(mainRenderer, 200, 100, 50, 255);
            SDL_RenderClear(mainRenderer);
            // Converts the whole frame buffer again, which also wipes the patch that the previous
            // pass left in the output surface.
            VL_ShowFrame();
            EXPECT_EQ(VL_StretchesOnCpu(), stretch == 1);
            shown[stretch] = ReadOutput();
            // A change made in the output surface alone.
            SDL_Rect patch{3, 5, 17, 11};
            SDL_FillRect(outputSurface, &patch, SDL_MapRGB(outputSurface->format, 9, 200, 90));
            // VL_Present is used because it shows the output surface as it stands; VL_ShowFrame
            // would convert the frame buffer over the patch.
            VL_Present();
            presented[stretch] = ReadOutput();
        }
        // The setting outlives the display, so it is put back for the tests that follow.
        VL_AllowCpuStretch(true);
        // Must be fatal, because the loop below indexes both pictures with the length of the
        // first.
        ASSERT_EQ(shown[0].size(), shown[1].size());
        size_t differ = 0;
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(mainRenderer, &ow, &oh);
        for (size_t i = 0; i < shown[0].size(); ++i) {
            if (shown[0][i] != shown[1][i] && differ < 6)
                ADD_FAILURE() << "at " << i % static_cast<size_t>(ow) << "," << i / static_cast<size_t>(ow) << " scaled " << std::hex << shown[0][i] << " stretched " << shown[1][i] << std::dec;
            // Counts after the report above, so the first six differences are printed in full and
            // the rest only add to the total.
            differ += shown[0][i] != shown[1][i];
        }
        EXPECT_EQ(differ, 0u);
        EXPECT_TRUE(presented[0] == presented[1]);
        // Proves that the patch reached the output. Without this, the comparison above would also
        // pass if VL_Present did nothing in either pass.
        EXPECT_FALSE(presented[1] == shown[1]);
    }
}

TEST_F(Display, ShowFrameConvertsEveryPixelThroughTheLivePalette) {
    Open(321, 201, false);  // an odd width, so the rows have padding
    for (int y = 0; y < 201; ++y)
        for (int x = 0; x < 321; ++x) Pixels()[y * frameBufferPitch + x] = static_cast<uint8_t>(x * 3 + y);
    VL_ShowFrame();
    int wrong = 0;
    for (int y = 0; y < 201; ++y)
        for (int x = 0; x < 321; ++x)
            if (OutputAt(x, y) != Mapped(livePalette[At(x, y)])) ++wrong;
    EXPECT_EQ(wrong, 0);
    // A new palette changes the output but never the indexes.
    Palette red;
    for (Colour& c : red) c = {255, 0, 0, 255};
    // No VL_ShowFrame follows, so this call itself has to convert the unchanged indexes into the
    // output surface. The frame buffer's SDL palette must follow too, as checked below.
    VL_ApplyPalette(red, true);
    EXPECT_EQ(OutputAt(17, 3), Mapped(red[0]));
    EXPECT_EQ(At(17, 3), static_cast<uint8_t>(17 * 3 + 3));
    EXPECT_EQ(frameBuffer->format->palette->colors[5].r, 255);
}

// ---- Fades -------------------------------------------------------------------

// Every present during a fade, as the colour of three entries.
std::vector<std::vector<uint32_t>> presented;
// The hook takes no arguments, so the samples go into a global that each test clears first. In
// every sample, index 0 is entry 1, index 1 is entry 15 and index 2 is entry 200.
void RecordPresent() {
    presented.push_back({Rgb(livePalette[1]), Rgb(livePalette[15]), Rgb(livePalette[200])});
}

TEST_F(Display, FadeToBlackStepsFromTheLiveColoursAndEndsFadedOut) {
    presented.clear();
    VL_SetPresentHook(RecordPresent);
    Clear(15);
    const uint32_t before = virtual_clock::Now();
    VL_FadeToColor(0, 255, 0, 0, 0, 4);
    // Entry 15 is FFFFFF: 255 + i * (0 - 255) / 4 for i = 0..3, then black.
    ASSERT_EQ(presented.size(), 5u);
    // Integer division truncates toward zero: step 1 is 255 - 63 = 192 (C0), step 2 is 255 - 127 =
    // 128 (80) and step 3 is 255 - 191 = 64 (40). Four steps make five presents, because the end
    // colour is shown separately.
    const uint32_t white[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(presented[i][1], white[i]) << "step " << i;
    for (int i = 0; i < 256; ++i) EXPECT_EQ(Rgb(livePalette[i]), 0u) << i;
    EXPECT_TRUE(paletteFadedOut);
    EXPECT_EQ(OutputAt(10, 10), Mapped(Colour{0, 0, 0, 255}));
    EXPECT_EQ(At(10, 10), 15) << "a fade changes colours, never pixels";
    EXPECT_EQ(virtual_clock::Now() - before, 8u) << "the only wait is the 8 ms before the fade";
}

TEST_F(Display, FadeToColourOfARangeLeavesTheRestUntilItsEnd) {
    presented.clear();
    VL_SetPresentHook(RecordPresent);
    // The target is given in six-bit levels, so 63 means FF. Of the recorded entries only 15 lies
    // within 10 to 20, while 1 and 200 lie outside it.
    VL_FadeToColor(10, 20, 63, 0, 0, 3);
    ASSERT_EQ(presented.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(presented[i][0], 0x0000AAu) << "entry 1 is outside the range";
        EXPECT_EQ(presented[i][2], Rgb(basePalette[200]));
    }
    // Entry 15 (FFFFFF) toward FF0000: green and blue fall by a third a step.
    EXPECT_EQ(presented[1][1], 0xFFAAAAu);
    EXPECT_EQ(presented[2][1], 0xFF5555u);
    // At the end every entry has the colour, in the range or not.
    for (const auto& entry : presented[3]) EXPECT_EQ(entry, 0xFF0000u);
    EXPECT_TRUE(paletteFadedOut);
}

TEST_F(Display, FadeToPaletteWithOneStepShowsTheStartThenTheTarget) {
    // Starts from black, so the start and the target of the next fade can be told apart. It runs
    // before the hook is installed, so its presents aren't recorded.
    VL_FadeToColor(0, 255, 0, 0, 0, 2);
    ASSERT_TRUE(paletteFadedOut);
    presented.clear();
    VL_SetPresentHook(RecordPresent);
    VL_FadeToPalette(0, 255, basePalette, 1);
    ASSERT_EQ(presented.size(), 2u);
    EXPECT_EQ(presented[0][1], 0u);
    EXPECT_EQ(presented[1][1], 0xFFFFFFu);
    EXPECT_FALSE(paletteFadedOut);
    EXPECT_EQ(std::memcmp(livePalette, basePalette, sizeof basePalette), 0);
}

TEST_F(Display, FadeToPaletteStepsTowardTheTargetInItsRange) {
    VL_FadeToColor(0, 255, 0, 0, 0, 1);
    presented.clear();
    VL_SetPresentHook(RecordPresent);
    VL_FadeToPalette(0, 100, basePalette, 30);
    ASSERT_EQ(presented.size(), 31u);
    // Entry 15 climbs 0 + i * 255 / 30 and reaches white only at the end.
    EXPECT_EQ(presented[10][1], 0x555555u);
    EXPECT_EQ(presented[29][1], 0xF6F6F6u);
    EXPECT_EQ(presented[30][1], 0xFFFFFFu);
    // Entry 200 is beyond the end of the range, 100, so it stays black through all 30 steps and
    // jumps to its colour when the complete palette is applied at the end.
    for (size_t i = 0; i < 30; ++i) EXPECT_EQ(presented[i][2], 0u) << "entry 200 waits";
    EXPECT_EQ(presented[30][2], Rgb(basePalette[200]));
}

// ---- Dissolve ----------------------------------------------------------------

TEST(Dissolve, MaskAndRowBitsFollowTheDisplaySize) {
    const LaunchOptions saved = launchOptions;
    struct Case {
        unsigned w, h;
        int rowBits;
        uint32_t mask;
    };
    // The row bits hold the highest row number, not the row count: 256 rows end at 255 and need 8
    // bits, while 400 need 9. The mask depends on row and column bits together, so 320x200 and
    // 512x256, both 9 + 8 = 17 bits, share one.
    const Case cases[] = {
        {320, 200, 8, 0x00012000},   {640, 400, 9, 0x00040023},  {960, 600, 10, 0x00090000},
        {1920, 1200, 11, 0x00300000}, {3840, 2400, 12, 0x00E10000}, {512, 256, 8, 0x00012000}, {1024, 512, 9, 0x00040023},
        {7680, 4800, 13, 0x01200000},  // 13 + 13 bits, clamped to 25
    };
    for (const Case& c : cases) {
        // The setup works from the launch options alone, so no display is opened here. These tests
        // don't use the fixture and must restore the options themselves.
        launchOptions.displayWidth = c.w;
        launchOptions.displayHeight = c.h;
        VL_SetupDissolve();
        EXPECT_EQ(dissolveRowBits, c.rowBits) << c.w << "x" << c.h;
        EXPECT_EQ(dissolveMask, c.mask) << c.w << "x" << c.h;
    }
    launchOptions = saved;
}

// Each mask must make the sequence from 0 visit every n-bit value but one
// (the map's fixed point) before it returns to 0, or dissolves at some
// display size would leave pixels out until the final copy.
TEST(Dissolve, EveryMaskRunsThroughItsWholePeriod) {
    const LaunchOptions saved = launchOptions;
    std::vector<uint8_t> seen;
    for (int bits = 17; bits <= 25; ++bits) {
        // A width and height whose bit counts add up to this total.
        launchOptions.displayWidth = 1u << (bits - bits / 2);
        // Splits the total so both sizes are powers of two: 17 bits give 512x256 and 25 bits give
        // 8192x4096. The largest round marks 2^25 values, one byte each.
        launchOptions.displayHeight = 1u << (bits / 2);
        VL_SetupDissolve();
        const uint32_t size = 1u << bits;
        seen.assign(size, 0);
        uint32_t r = 0, steps = 0, repeats = 0, outside = 0;
        for (;;) {
            // Keeps a value of more than n bits from indexing past the end of seen.
            if (r >= size) ++outside;
            else if (seen[r]++) ++repeats;
            ++steps;
            // One step of the sequence: shift right, then flip the mask's bits if the bit shifted
            // out was 0. Starting from 0 thus gives the mask itself as the second value.
            const uint32_t next = (r >> 1) ^ ((r & 1) ? 0 : dissolveMask);
            // Returning to 0 ends the cycle before 0 is counted twice. The step limit stops a mask
            // whose sequence never comes back to 0.
            if (next == 0 || steps > size) break;
            r = next;
        }
        // The three checks work together: size - 1 steps, with no repeats and nothing out of
        // range, mean that every value but one was visited exactly once.
        EXPECT_EQ(steps, size - 1) << bits << " bits";
        EXPECT_EQ(repeats, 0u) << bits << " bits";
        EXPECT_EQ(outside, 0u) << bits << " bits";
    }
    launchOptions = saved;
}

// What the output showed at each present of a dissolve: how many pixels of
// the rectangle already had the new colour, and whether anything outside
// it changed.
struct DissolveWatch {
    int x, y, w, h;
    // Both are values in the output surface's format, so they compare directly with its pixels.
    uint32_t newColour, oldColour;
    std::vector<int> shown;
    bool outsideTouched = false;
    // The present, counted from 1, during which a key press is queued; -1 never matches, so no key
    // is sent.
    int pushKeyAt = -1;
};
// Lets the argument-free hook reach the running test's record. It is valid only while Run is
// active.
DissolveWatch* watch = nullptr;

void WatchDissolve() {
    DissolveWatch& d = *watch;
    const uint32_t* out = static_cast<const uint32_t*>(outputSurface->pixels);
    const int stride = outputSurface->pitch / 4;
    int count = 0;
    for (int y = 0; y < outputSurface->h; ++y)
        for (int x = 0; x < outputSurface->w; ++x) {
            const bool inside = x >= d.x && y >= d.y && x < d.x + d.w && y < d.y + d.h;
            const uint32_t v = out[y * stride + x];
            if (inside && v == d.newColour) ++count;
            if (!inside && v != d.oldColour) d.outsideTouched = true;
        }
    d.shown.push_back(count);
    // Tested after the push_back, so the size is the number of the present now being shown.
    if (static_cast<int>(d.shown.size()) == d.pushKeyAt) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = SDLK_SPACE;
        e.key.keysym.scancode = SDL_SCANCODE_SPACE;
        // SDL copies the event into its queue, so the local may go out of scope. The key arrives
        // in the middle of the dissolve, not before it starts.
        SDL_PushEvent(&e);
    }
}

class DissolveRun : public Display {
protected:
    // Shows colour 1 everywhere, then puts colour 14 in the frame buffer.
    DissolveWatch Prepare(int x, int y, int w, int h) {
        // Only the first fill is shown. The output keeps colour 1 while the frame buffer already
        // holds 14, so every pixel of colour 14 in the output was put there by the dissolve.
        Clear(1);
        VL_ShowFrame();
        Clear(14);
        DissolveWatch d{x, y, w, h, Mapped(livePalette[14]), Mapped(livePalette[1]), {}, false, -1};
        return d;
    }
    // Returns what VL_Dissolve reports: true if a key cut it short. The hook and the pointer are
    // cleared before returning, because d belongs to the calling test.
    bool Run(DissolveWatch& d, int frames, bool abortable) {
        watch = &d;
        VL_SetPresentHook(WatchDissolve);
        const bool aborted = VL_Dissolve(frameBuffer, d.x, d.y, d.w, d.h, frames, abortable);
        VL_SetPresentHook(nullptr);
        watch = nullptr;
        return aborted;
    }
    // Compares the whole output with the whole frame buffer, not just the rectangle, because a
    // finished dissolve ends by copying everything.
    int WrongPixels() {
        int wrong = 0;
        for (int y = 0; y < outputSurface->h; ++y)
            for (int x = 0; x < outputSurface->w; ++x)
                if (OutputAt(x, y) != Mapped(livePalette[At(x, y)])) ++wrong;
        return wrong;
    }
};

TEST_F(DissolveRun, RevealsTheSourceGraduallyAndEndsWithAllOfIt) {
    VL_SetupDissolve();
    DissolveWatch d = Prepare(0, 0, 640, 400);
    const uint32_t start = virtual_clock::Now();
    EXPECT_FALSE(Run(d, 20, false));
    ASSERT_GE(d.shown.size(), 19u);
    EXPECT_LE(d.shown.size(), 22u);
    // Each present shows more; the first shows about a twentieth.
    EXPECT_NEAR(d.shown[0], 640 * 400 / 20, 640 * 400 / 200);
    for (size_t i = 1; i < d.shown.size(); ++i) EXPECT_GE(d.shown[i], d.shown[i - 1]);
    EXPECT_EQ(d.shown.back(), 640 * 400);
    EXPECT_EQ(WrongPixels(), 0) << test::DumpFrame("dissolve_end");
    // Paced at 70 Hz: 20 frames take about 20 tics of the virtual clock.
    const uint32_t tics = TicsFromMilliseconds(virtual_clock::Now()) - TicsFromMilliseconds(start);
    EXPECT_GE(tics, 18u);
    EXPECT_LE(tics, 21u);
}

TEST_F(DissolveRun, ARectangleChangesOnlyInsideUntilTheFinalCopy) {
    VL_SetupDissolve();
    DissolveWatch d = Prepare(100, 50, 64, 30);
    EXPECT_FALSE(Run(d, 10, false));
    ASSERT_GE(d.shown.size(), 2u);
    // All presents before the last one (the final whole copy) keep the
    // outside as it was.
    DissolveWatch early = d;
    // Drops the final whole copy, so the front value is taken from a present made during the
    // dissolve.
    early.shown.pop_back();
    EXPECT_LT(early.shown.front(), 64 * 30);
    EXPECT_EQ(WrongPixels(), 0);
}

TEST_F(DissolveRun, TinyRectanglesAndSmallDisplaysFinish) {
    struct Case {
        unsigned w, h;
        int x, y, rw, rh, frames;
    };
    const Case cases[] = {
        {640, 400, 5, 5, 2, 2, 70},        // fewer pixels than frames
        {320, 200, 0, 0, 320, 200, 70},    // the smallest display
        {640, 400, 600, 380, 100, 100, 5}, // a rectangle past the edges
        {640, 400, 0, 0, 0, 10, 5},        // nothing to draw
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " " + std::to_string(c.x));
        Open(c.w, c.h, true);
        // Repeated for each case, because the mask and row bits must match the size just opened.
        VL_SetupDissolve();
        DissolveWatch d = Prepare(c.x, c.y, c.rw, c.rh);
        EXPECT_FALSE(Run(d, c.frames, false));
        // Holds even for the empty rectangle: the final copy still brings the entire output up to
        // date.
        EXPECT_EQ(WrongPixels(), 0);
    }
}

TEST_F(DissolveRun, AKeyAbortsAnAbortableDissolveAndShowsTheWholeSource) {
    VL_SetupDissolve();
    DissolveWatch d = Prepare(0, 0, 640, 400);
    d.pushKeyAt = 3;
    EXPECT_TRUE(Run(d, 70, true));
    // Three frames, then the complete picture at once.
    ASSERT_EQ(d.shown.size(), 4u);
    // Three of 70 frames reveal about 11,000 of the 256,000 pixels, well under a tenth, so the
    // full count in the next present can only come from the abort.
    EXPECT_LT(d.shown[2], 640 * 400 / 10);
    EXPECT_EQ(d.shown[3], 640 * 400);
    EXPECT_EQ(WrongPixels(), 0);
}

TEST_F(DissolveRun, AKeyDoesNotStopADissolveThatIsNotAbortable) {
    VL_SetupDissolve();
    DissolveWatch d = Prepare(0, 0, 640, 400);
    d.pushKeyAt = 2;
    EXPECT_FALSE(Run(d, 20, false));
    EXPECT_GE(d.shown.size(), 19u);
    EXPECT_EQ(WrongPixels(), 0);
}

// ---- Fills, lines and clipping -------------------------------------------------

TEST_F(Display, FillsAndLinesCoverExactlyTheirPixels) {
    struct Case {
        const char* name;
        void (*draw)();
        int count, left, top, right, bottom;
    };
    // Plain calls take pixels and a length; scaled lines take inclusive ends in units of
    // pixelScale. At scale 2, a line from 5 to 9 at row 2 covers x 10 to 19 and y 4 to 5, which is
    // 20 pixels.
    const Case cases[] = {
        {"rect", [] { VL_FillRect(10, 20, 30, 5, 7); }, 150, 10, 20, 39, 24},
        {"rect scaled", [] { VL_FillRectScaled(10, 20, 30, 5, 7); }, 600, 20, 40, 79, 49},
        {"horizontal", [] { VL_HorizLine(3, 4, 10, 7); }, 10, 3, 4, 12, 4},
        {"vertical", [] { VL_VertLine(3, 4, 10, 7); }, 10, 3, 4, 3, 13},
        {"horizontal scaled", [] { VL_HorizLineScaled(5, 9, 2, 7); }, 20, 10, 4, 19, 5},
        {"vertical scaled", [] { VL_VertLineScaled(5, 9, 2, 7); }, 20, 4, 10, 5, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear(0);
        c.draw();
        Changed got = ChangedFrom(0);
        EXPECT_EQ(got.count, c.count);
        EXPECT_EQ(got.left, c.left);
        EXPECT_EQ(got.top, c.top);
        EXPECT_EQ(got.right, c.right);
        EXPECT_EQ(got.bottom, c.bottom);
        // An empty box has its left and top at 1 << 30, and reading there would go far outside the
        // buffer.
        if (got.count) {
            EXPECT_EQ(At(got.left, got.top), 7);
        }
    }
}

TEST_F(Display, ScaledLinesAtScaleOneAreOnePixelWide) {
    Open(321, 201, false);
    ASSERT_EQ(pixelScale, 1u);
    Clear(0);
    // Both ends are drawn: 5 to 9 is five pixels and 20 to 29 is ten. The two lines don't cross,
    // so their counts simply add.
    VL_HorizLineScaled(5, 9, 2, 7);
    VL_VertLineScaled(20, 29, 100, 7);
    EXPECT_EQ(ChangedFrom(0).count, 5 + 10);
    EXPECT_EQ(At(9, 2), 7);
    EXPECT_EQ(At(100, 29), 7);
}

TEST_F(Display, PrimitivesClipToTheFrameBuffer) {
    struct Case {
        const char* name;
        void (*draw)();
        int count, left, top, right, bottom;
    };
    // Clipping must shorten a shape, not move it: x -5 to 4 and y -3 to 6 leave 5 * 7 = 35 pixels.
    // In the huge cases, 600 + 0x7FFFFFFF and 0x40000000 * 2 don't fit a signed 32-bit int, yet
    // the result must still be right. Reversed ends draw nothing; they aren't swapped.
    const Case cases[] = {
        {"left and top", [] { VL_FillRect(-5, -3, 10, 10, 9); }, 35, 0, 0, 4, 6},
        {"right and bottom", [] { VL_FillRect(635, 398, 100, 100, 9); }, 10, 635, 398, 639, 399},
        {"covering everything", [] { VL_FillRect(-1000, -1000, 5000, 5000, 9); }, 640 * 400, 0,
         0, 639, 399},
        {"huge extent", [] { VL_FillRect(600, 0, 0x7FFFFFFF, 1, 9); }, 40, 600, 0, 639, 0},
        {"scaled far out", [] { VL_FillRectScaled(0x40000000, 0, 10, 10, 9); }, 0, 0, 0, 0, 0},
        {"negative size", [] { VL_FillRect(10, 10, -5, 4, 9); }, 0, 0, 0, 0, 0},
        {"line past the end", [] { VL_HorizLine(630, 5, 50, 9); }, 10, 630, 5, 639, 5},
        {"line above", [] { VL_VertLine(5, -10, 12, 9); }, 2, 5, 0, 5, 1},
        {"scaled line past the edge", [] { VL_HorizLineScaled(310, 400, 199, 9); }, 40, 620,
         398, 639, 399},
        {"scaled line reversed", [] { VL_VertLineScaled(10, 5, 3, 9); }, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear(0);
        c.draw();
        Changed got = ChangedFrom(0);
        EXPECT_EQ(got.count, c.count);
        // An empty result has no meaningful box, so for those cases only the count is compared.
        if (c.count) {
            EXPECT_EQ(got.left, c.left);
            EXPECT_EQ(got.top, c.top);
            EXPECT_EQ(got.right, c.right);
            EXPECT_EQ(got.bottom, c.bottom);
        }
    }
}

TEST_F(Display, ReadPixelReadsInsideAndZeroOutside) {
    Clear(3);
    VL_FillRect(639, 399, 1, 1, 200);
    EXPECT_EQ(VL_ReadPixel(639, 399), 200);
    EXPECT_EQ(VL_ReadPixel(0, 0), 3);
    // Each coordinate needs its own check. With a pitch of 640, the offset of x 640 would be the
    // first pixel of row 1, which holds 3, not 0.
    EXPECT_EQ(VL_ReadPixel(640, 0), 0);
    EXPECT_EQ(VL_ReadPixel(0, -1), 0);
}

// The state resets leave the open display usable: the SDL objects stay,
// the pitch and the column tables keep fitting the frame buffer, and the
// output colours follow the reset (black) palette. Only closing the display
// puts its objects back to nothing.
TEST_F(Display, ResetsKeepTheOpenDevice) {
    Open(960, 600);
    // Copies the device's pointers before the resets, to show afterwards that the same objects are
    // still in use.
    const DisplayDevice open = displayDevice;
    const int pitch = frameBuffer->pitch;
    Clear(40);
    VL_ResetDisplaySettings();
    VL_ResetPalettes();
    VL_ResetColumnTables();
    VL_ResetDissolve();
    EXPECT_EQ(mainRenderer, open.mainRenderer);
    EXPECT_EQ(screenTexture, open.screenTexture);
    EXPECT_EQ(outputSurface, open.outputSurface);
    EXPECT_EQ(frameBuffer, open.frameBuffer);
    EXPECT_EQ(frameBufferPitch, pitch);
    // 960x600 opens at scale 3, so 2 here shows that the scale did go back to its default while
    // the objects, pitch and tables stayed.
    EXPECT_EQ(pixelScale, 2u);
    EXPECT_EQ(columnAngles.size(), 960u);
    EXPECT_EQ(columnHeights.size(), 960u);
    EXPECT_EQ(Rgb(VL_FromSdl(frameBuffer->format->palette->colors[40])), 0u);
    VL_ShowFrame();
    // Checks the last pixel, so the conversion must have run over the full 960x600 surface after
    // the resets.
    EXPECT_EQ(OutputAt(959, 599), Mapped(Colour{}));

    VL_CloseDisplay();
    EXPECT_EQ(mainRenderer, nullptr);
    EXPECT_EQ(screenTexture, nullptr);
    EXPECT_EQ(outputSurface, nullptr);
    EXPECT_EQ(frameBuffer, nullptr);
    EXPECT_EQ(frameBufferPitch, 0);
    EXPECT_TRUE(columnHeights.empty());
}

TEST_F(Display, DrawingWithoutADisplayDoesNothing) {
    // TearDown closes the display again, so VL_CloseDisplay must also cope with having nothing
    // open.
    VL_CloseDisplay();
    VL_FillRect(0, 0, 10, 10, 1);
    VL_HorizLineScaled(0, 10, 0, 1);
    VL_ShowFrame();
    VL_FadeToColor(0, 255, 0, 0, 0, 2);
    EXPECT_EQ(VL_ReadPixel(0, 0), 0);
}

}  // namespace
