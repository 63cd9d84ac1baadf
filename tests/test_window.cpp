// The window: a picture larger than the desktop opens in a window scaled
// down to fit with the picture's aspect, full screen covers the whole
// desktop, and widescreen keeps the classic tall pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include "input/input.h"
#include "options/extras.h"
#include "options/options.h"
#include "platform/window.h"
#include "variants/variants.h"
#include "zu_vl/vl_sdl.h"
#include "zu_vl/zu_vl.h"

namespace {

// Each test goes through Open, which leaves the resulting window size in w_ and h_. The options,
// extra settings and variant are globals, so TearDown puts them back for the next test.
class Window : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the first assertion, because TearDown runs even when SetUp fails and would
        // otherwise restore an unfilled copy.
        saved_ = launchOptions;
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &desktop_), 0) << SDL_GetError();
    }
    void TearDown() override {
        VL_CloseDisplay();
        launchOptions = saved_;
        ResetExtraSettings();
        SetCurrentVariant(0);
    }
    void Open(unsigned width, unsigned height, bool aspect, bool fullScreen = false) {
        // Lets one test open several displays in a row.
        VL_CloseDisplay();
        launchOptions.displayWidth = width;
        launchOptions.displayHeight = height;
        launchOptions.aspectCorrect = aspect;
        launchOptions.fullScreen = fullScreen;
        VL_OpenDisplay();
        ASSERT_NE(mainWindow, nullptr);
        SDL_GetWindowSize(mainWindow, &w_, &h_);
    }
    LaunchOptions saved_;
    SDL_Rect desktop_{};
    int w_ = 0, h_ = 0;
};

TEST_F(Window, APictureLargerThanTheDesktopIsScaledDownToFitKeepingItsAspect) {
    // Twice the desktop's width at the classic 16:10 frame, shown 4:3.
    const unsigned width = static_cast<unsigned>(desktop_.w) * 2 / 320 * 320;
    // The width is a whole multiple of 320, so this division is exact: a desktop 1366 wide gives
    // 2560 by 1600.
    const unsigned height = width / 320 * 200;
    Open(width, height, true);
    EXPECT_LE(w_, desktop_.w);
    EXPECT_LE(h_, desktop_.h);
    // The tolerance leaves room for rounding to whole pixels.
    EXPECT_NEAR(static_cast<double>(w_) / h_, 4.0 / 3.0, 0.01);
    EXPECT_EQ(frameBuffer->w, static_cast<int>(width)) << "the picture itself keeps its size";
    int minW = 0, minH = 0;
    SDL_GetWindowMinimumSize(mainWindow, &minW, &minH);
    EXPECT_LE(minW, desktop_.w);
    EXPECT_LE(minH, desktop_.h);

    // Aspect correction stretches the height by 6/5, so 400 lines become 480.
    Open(640, 400, true);
    EXPECT_EQ(w_, 640);
    EXPECT_EQ(h_, 480) << "a picture that fits opens at its own size";
}

TEST_F(Window, FullScreenCoversTheWholeDesktopAndAltEnterComesBack) {
    SDL_Rect whole{};
    // The full bounds, unlike the usable ones in desktop_, include space reserved for taskbars or
    // docks.
    ASSERT_EQ(SDL_GetDisplayBounds(0, &whole), 0);
    Open(640, 400, true, true);
    EXPECT_EQ(w_, whole.w);
    EXPECT_EQ(h_, whole.h);
    IN_ToggleFullScreen();
    // This bit is also part of SDL_WINDOW_FULLSCREEN_DESKTOP, so the check holds for either full
    // screen mode.
    EXPECT_FALSE(SDL_GetWindowFlags(mainWindow) & SDL_WINDOW_FULLSCREEN);
    IN_ToggleFullScreen();
    EXPECT_TRUE(SDL_GetWindowFlags(mainWindow) & SDL_WINDOW_FULLSCREEN);
}

TEST_F(Window, WidescreenKeepsTheTallPixelsOfAnyFrame) {
    Open(1280, 600, false);
    EXPECT_EQ(presentedHeight, 600u);
    // With aspect correction still off, widescreen alone must give 600 * 6/5 = 720.
    extraSettings.widescreen = true;
    Open(1280, 600, false);
    EXPECT_EQ(presentedHeight, 720u);
}

}  // namespace
