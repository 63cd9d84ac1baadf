// The frame around the sprites: the weapon and the marks, the crosshair, the
// frames-per-second counter, the presentation and the level-start dissolve;
// the view sizes, the border and bevel, the status-bar surround; the death
// turn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "frame_fixture.h"
#include "input/input.h"
#include "player/player.h"
#include "zu_ca/ca_graphics.h"

namespace {

using namespace frame_test;

// The initialiser runs before main, so the environment is registered by the time the tests start.
// Google Test takes ownership of the object; the pointer is kept only to give the registration a
// place to run.
const auto* const sdlVideo = ::testing::AddGlobalTestEnvironment(new SdlVideo);

// The device rectangle [left, right) x [top, bottom) holding a colour in the
// frame buffer; all zero when it is absent.
struct Box {
    // The defaults make Box{} equal to what BoxOf returns for an absent colour, so comparing with
    // Box{} asks whether the colour is there at all.
    int left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "[" << b.left << ", " << b.right << ") x [" << b.top << ", " << b.bottom << ")";
}

// Scans the whole frame buffer and widens the box at each match. The result is an extent, not a
// filled area: two lone pixels at (3, 5) and (9, 7) give [3, 10) x [5, 8).
Box BoxOf(uint8_t colour) {
    Box b;
    bool any = false;
    const auto* p = static_cast<const uint8_t*>(frameBuffer->pixels);
    for (int y = 0; y < frameBuffer->h; ++y)
        for (int x = 0; x < frameBuffer->w; ++x) {
            // Rows are stepped by the pitch, since a row in memory can be longer than the visible
            // width.
            if (p[y * frameBufferPitch + x] != colour) continue;
            // The first match seeds the box. Starting the minimum from the default 0 would pin
            // left and top to the screen corner.
            if (!any) b = {x, x + 1, y, y + 1};
            any = true;
            b.left = std::min(b.left, x);
            b.right = std::max(b.right, x + 1);
            b.top = std::min(b.top, y);
            b.bottom = std::max(b.bottom, y + 1);
        }
    return b;
}

// Whether what was presented is the frame buffer through the live palette.
bool OutputShowsFrameBuffer() {
    const auto* in = static_cast<const uint8_t*>(frameBuffer->pixels);
    const auto* out = static_cast<const uint8_t*>(outputSurface->pixels);
    for (int y = 0; y < frameBuffer->h; ++y)
        for (int x = 0; x < frameBuffer->w; ++x) {
            // The frame buffer holds palette indices, so each has to go through the live palette
            // before it can be compared with the true-colour output.
            const Colour c = livePalette[in[y * frameBufferPitch + x]];
            const uint32_t want = SDL_MapRGB(outputSurface->format, c.r, c.g, c.b);
            uint32_t got;
            // The offset takes four bytes per output pixel. Copying them out avoids reading a
            // uint32_t through a byte pointer.
            std::memcpy(&got, out + y * outputSurface->pitch + x * 4, 4);
            // The top byte carries no colour in this comparison, so it is masked off on both
            // sides.
            if ((got & 0xFFFFFF) != (want & 0xFFFFFF)) return false;
        }
    return true;
}

// An open room with the player at (2.5, 5.5) facing 0, which is east. The virtual clock stands at
// a fixed time, so timing and blinking do not depend on how fast the machine runs.
class FrameCompositionTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        virtual_clock::Install(100000);
        Level(1, 1, {"..............", "..............", "..............", "..............",
                     "..............", "..............", "..............", "..............",
                     "..............", ".............."});
        Place(2.5, 5.5, 0);
    }
};

// ---- weapon and marks ----

TEST_F(FrameCompositionTest, WeaponIsDrawnAtTheBottomCentreOfTheView) {
    struct Case {
        int viewSize;
        int weapon, pose;
    };
    // The cases mix the whole-screen view (21), a framed one (19) and a half-width one (10), with
    // poses other than 0 to show that the pose picks the sprite.
    const Case cases[] = {{21, 0, 0}, {21, 1, 0}, {21, 2, 3}, {21, 3, 4}, {19, 1, 2}, {10, 3, 0}};
    for (const Case& c : cases) {
        ApplyViewSize(c.viewSize);
        gameProgress.weaponInHand = c.weapon;
        gameProgress.weaponPose = static_cast<int16_t>(c.pose);
        RenderFrame3D();
        // A weapon's poses are consecutive sprites from its first one. The fixture gives a sprite
        // its own colour, so finding that colour shows both which sprite was drawn and where.
        const int sprite = weaponSprites[static_cast<size_t>(c.weapon)] + c.pose;
        // The image's lower half, viewRows wide, centred on the view.
        const int left = viewLeft + viewColumns / 2 - viewRows / 2;
        // The image is a square of side viewRows whose upper half is left empty. In the
        // whole-screen view of 640 x 400, left is 0 + 320 - 200 = 120, so the box is [120, 520) x
        // [200, 400).
        const Box expected{left, left + viewRows, viewTop + viewRows / 2, viewTop + viewRows};
        EXPECT_EQ(BoxOf(SpriteColour(sprite)), expected)
            << "size " << c.viewSize << " weapon " << c.weapon << " frame: " << test::DumpFrame("weapon");
    }
}

TEST_F(FrameCompositionTest, NoWeaponAndTheMarks) {
    const uint8_t demoMark = SpriteColour(0), viewMark = SpriteColour(1);
    gameProgress.weaponInHand = -1;
    RenderFrame3D();
    // With -1 in hand no weapon may appear, so the first pose of each of the four is looked for.
    for (int w = 0; w < 4; ++w) EXPECT_EQ(BoxOf(SpriteColour(weaponSprites[static_cast<size_t>(w)])), Box{});
    EXPECT_EQ(BoxOf(demoMark), Box{});

    // The demo mark is as tall as the view, centred on it.
    playingDemo = true;
    RenderFrame3D();
    // The mark is a 400-pixel square in a 640-pixel view: 320 - 200 = 120 on the left and 520 on
    // the right.
    EXPECT_EQ(BoxOf(demoMark), (Box{120, 520, 0, 400}));
    playingDemo = false;

    // First game after the final boss: only the blinking mark of the
    // death view, while the player is held.
    gameProgress.victoryRunning = 1;
    gameProgress.weaponInHand = 1;
    playerActor->curState = &stateTable[ST_ViewHold];
    struct Case {
        uint32_t tic;
        bool shown;
    };
    // The mark follows bit 5 of the tic count: 32 tics off, then 32 on. The cases sit on the edges
    // of those spans, so 63 is still on and 64 is off again.
    for (const Case c : {Case{0, false}, Case{32, true}, Case{63, true}, Case{64, false}, Case{96, true}}) {
        // A tic lasts 100/7 ms. The division rounds down, and the extra millisecond moves past the
        // start of the tic: 32 * 100 / 7 is 457, and 458 ms reads as tic 32.
        virtual_clock::Install(c.tic * 100 / 7 + 1);
        ASSERT_EQ(ticClock(), c.tic);
        RenderFrame3D();
        EXPECT_EQ(BoxOf(viewMark) != Box{}, c.shown) << "tic " << c.tic;
        // Weapon 1 is in hand, yet it stays hidden through both the lit and the dark half of the
        // blink.
        EXPECT_EQ(BoxOf(SpriteColour(weaponSprites[1])), Box{});
    }
    playerActor->curState = &stateTable[ST_PlayerIdle];
    // Tic 32 is one at which the mark was lit above, so its absence now comes from the player's
    // state and not from the blink.
    virtual_clock::Install(32 * 100 / 7 + 1);
    RenderFrame3D();
    EXPECT_EQ(BoxOf(viewMark), Box{});
}

// Colour depends on health: 2 from 50 up, 6 from 25 to 49, 4 below 25. The height depends on the
// bar: with it hidden the centre is 400 / 2 = 200, with it shown it is the middle of the 320 rows
// above, 160.
TEST_F(FrameCompositionTest, CrosshairColourAndPlace) {
    crosshairOn = true;
    struct Case {
        int health;
        uint8_t colour;
        int viewSize;
        bool barHidden;
        int centreY;
    };
    const Case cases[] = {
        {100, 2, 21, true, 200}, {50, 2, 21, true, 200}, {49, 6, 21, true, 200},
        {25, 6, 19, false, 160}, {24, 4, 19, false, 160}, {1, 4, 21, false, 160},
    };
    for (const Case& c : cases) {
        ApplyViewSize(c.viewSize);
        // With levelInPlay set in the whole-screen view the status bar is hidden; the last case
        // clears it at size 21 and gets the higher centre.
        levelInPlay = c.barHidden;
        gameProgress.health = static_cast<int16_t>(c.health);
        // A frame without the colour anywhere but the crosshair.
        RenderFrame3D();
        // s = 2: lines 9 pixels long, 3 thick, centred on (320, centreY).
        const Box box = BoxOf(c.colour);
        EXPECT_EQ(box, (Box{316, 325, c.centreY - 4, c.centreY + 5})) << "health " << c.health;
        // The horizontal line covers rows centreY - 1 to centreY + 1, so at its left end the row
        // above those is clear. The next pair checks the vertical line the same way, over columns
        // 319 to 321.
        EXPECT_EQ(Pixel(316, c.centreY - 1), c.colour);
        EXPECT_NE(Pixel(316, c.centreY - 2), c.colour);
        EXPECT_EQ(Pixel(319, c.centreY - 4), c.colour);
        EXPECT_NE(Pixel(318, c.centreY - 4), c.colour);
    }
    crosshairOn = false;
    RenderFrame3D();
    // Colour 4 was the crosshair's in the last case, and the health has not changed since.
    EXPECT_EQ(BoxOf(4), Box{});
}

// ---- presentation ----

TEST_F(FrameCompositionTest, DissolveInEndsWithTheWholeFrameShown) {
    AddStatic(8, 5, 60);
    gameProgress.weaponInHand = 1;
    // Something else on screen before.
    SDL_FillRect(outputSurface, nullptr, 0);
    // RenderFrame3D consumes this request: one frame dissolves in and clears the flag, and later
    // frames are presented directly.
    dissolveInPending = true;
    const uint32_t before = virtual_clock::Now();
    RenderFrame3D();
    EXPECT_FALSE(dissolveInPending);
    EXPECT_TRUE(OutputShowsFrameBuffer()) << test::DumpFrame("dissolve_in");
    // About 20 tics went by, and the frame clock starts from now.
    EXPECT_GE(virtual_clock::Now() - before, 18u * 100 / 7);
    // Were lastTicCount left at its old value, the time spent dissolving would count as game time
    // in the next frame.
    EXPECT_EQ(static_cast<uint32_t>(lastTicCount), ticClock());

    // The next frame is shown at once.
    gameProgress.weaponInHand = 2;
    const uint32_t start = virtual_clock::Now();
    RenderFrame3D();
    // The virtual clock has not moved, so no timed dissolve steps ran for this frame.
    EXPECT_EQ(virtual_clock::Now(), start);
    EXPECT_TRUE(OutputShowsFrameBuffer());
}

// The counter adds frameTics per frame and, once more than 35 tics (half a second at 70 a second)
// have gathered, shows twice the number of frames.
TEST_F(FrameCompositionTest, FpsCounterCountsHalfSeconds) {
    fpsCounterOn = true;
    fpsFramesCounted = fpsTicsCounted = fpsShown = 0;
    frameTics = 4;
    // 9 frames of 4 tics pass 35 tics: 18 frames a second.
    for (int i = 0; i < 8; ++i) RenderFrame3D();
    EXPECT_EQ(fpsShown, 0);
    EXPECT_EQ(fpsFramesCounted, 8);
    EXPECT_EQ(fpsTicsCounted, 32);
    RenderFrame3D();
    EXPECT_EQ(fpsShown, 18);
    EXPECT_EQ(fpsFramesCounted, 0);
    // Nine frames make 36 tics. The half second takes 35 of them and the odd one carries over, so
    // rounding does not build up.
    EXPECT_EQ(fpsTicsCounted, 1);
    // The counter's box in the border colour at the top left.
    EXPECT_EQ(Pixel(99, 19), normalBorderColour);
    fpsCounterOn = false;
    RenderFrame3D();
    // With the counter off a rendered frame is not counted, so the value stays at the 0 left by
    // the last half second.
    EXPECT_EQ(fpsFramesCounted, 0);
}

TEST_F(FrameCompositionTest, FrameIsSkippedWithoutAView) {
    // A view that does not fit the frame buffer gives no pixel access.
    viewColumns = 2000;
    // A weapon is in hand so that there would be something to draw over the fill if the frame were
    // not skipped.
    gameProgress.weaponInHand = 1;
    std::memset(frameBuffer->pixels, 9, static_cast<size_t>(frameBufferPitch) * 400);
    RenderFrame3D();
    EXPECT_EQ(BoxOf(9), (Box{0, 640, 0, 400}));
}

// ---- view sizes and the view frame ----

struct SizeCase {
    // Columns are a twentieth of the width per step, rows a twentieth of the height above the bar
    // at 640 x 400. Step 10 there gives 320 x 160, centred in the 320 rows left by the 80-row bar:
    // left (640 - 320) / 2 = 160, top (320 - 160) / 2 = 80.
    unsigned width, height;
    int step;
    int columns, rows, left, top;
};
// Step 21 is the exception to the steps below it: it takes the full height, bar included. The 800
// x 600 case has a shape other than 8:5, so its view is not twice as wide as high.
const SizeCase sizeCases[] = {
    {640, 400, 4, 128, 64, 256, 128},  {640, 400, 10, 320, 160, 160, 80},
    {640, 400, 16, 512, 256, 64, 32},  {640, 400, 19, 608, 304, 16, 8},
    {640, 400, 20, 640, 320, 0, 0},    {640, 400, 21, 640, 400, 0, 0},
    {960, 600, 5, 240, 120, 360, 180}, {960, 600, 19, 912, 456, 24, 12},
    {960, 600, 20, 960, 480, 0, 0},    {800, 600, 10, 400, 240, 200, 140},
    {320, 200, 7, 112, 56, 104, 52},
};

// What DrawViewFrame leaves at a pixel of the play area above the bar.
int ExpectedFrameColour(int px, int py, int s, int b) {
    // Here s is the line thickness, one logical pixel, and b the border colour from which the
    // shades are taken. The areas overlap at their ends, so the order of the tests decides who
    // owns a corner.
    const int w = frameBuffer->w;
    const int x = w / 2 - viewColumns / 2, y = viewTop;
    const int right = x + viewColumns, bottom = y + viewRows;
    if (px >= x && px < right && py >= y && py < bottom) return 0;
    // A view as wide as the screen leaves no room for sides, and only the line beneath it is
    // drawn.
    if (viewColumns == w) return py >= bottom && py < bottom + s && px >= x && px < right ? b - 2 : b;
    if (px >= x - s && px < x && py >= bottom && py < bottom + s) return b - 3;  // corner
    if (px >= right && px < right + s && py >= y - s && py < bottom + s) return b - 2;  // right
    if (py >= bottom && py < bottom + s && px >= x && px < right + s) return b - 2;    // bottom
    if (px >= x - s && px < x && py >= y - s && py < bottom) return 0;             // left
    if (py >= y - s && py < y && px >= x - s && px < right) return 0;              // top
    return b;
}

class ViewSizeTest : public FrameTest {};

TEST_F(ViewSizeTest, ApplyViewSizeSetsTheViewAndDrawViewFrameFramesIt) {
    for (const SizeCase& c : sizeCases) {
        // The display has to be opened first, because ApplyViewSize derives the view from the
        // dimensions of the frame buffer.
        OpenDisplay(c.width, c.height);
        ApplyViewSize(c.step);
        EXPECT_EQ(viewSizeStep, c.step);
        EXPECT_EQ(viewColumns, c.columns) << c.width << "x" << c.height << " step " << c.step;
        EXPECT_EQ(viewRows, c.rows);
        EXPECT_EQ(viewLeft, c.left);
        EXPECT_EQ(viewTop, c.top);

        // A second border colour shows that the bevel shades move with borderColour and are not
        // fixed values.
        for (const int border : {normalBorderColour, 43}) {
            borderColour = border;
            // 250 is none of the expected colours, so a pixel that was never drawn shows up as
            // wrong.
            std::memset(frameBuffer->pixels, 250, static_cast<size_t>(frameBufferPitch) * c.height);
            DrawViewFrame();
            const int s = static_cast<int>(pixelScale), bar = 40 * s;
            const int h = static_cast<int>(c.height), w = static_cast<int>(c.width);
            // Every mismatch is counted, but only the first three are printed, which keeps a
            // broken frame from flooding the log.
            int wrong = 0;
            // At step 21 the view covers the play area and there is no frame around it to compare.
            if (c.step != 21)
                for (int py = 0; py < h - bar; ++py)
                    for (int px = 0; px < w; ++px)
                        if (Pixel(px, py) != ExpectedFrameColour(px, py, s, border) && wrong++ < 3)
                            ADD_FAILURE() << "step " << c.step << " border " << border << " at " << px
                                          << "," << py << ": " << int(Pixel(px, py)) << " frame: "
                                          << test::DumpFrame("view_frame");
            EXPECT_EQ(wrong, 0);
            // The status bar's sides.
            const int m = (w - 320 * s) / 2;
            EXPECT_EQ(Pixel(0, h - 20 * s), border);
            // The border reaches 8 logical columns into the bar. At 800 x 600 the scale is 2 and m
            // is 80, so the last border column is 80 + 16 - 1 = 95.
            EXPECT_EQ(Pixel(m + 8 * s - 1, h - 20 * s), border);
            EXPECT_EQ(Pixel(w - 1, h - 20 * s), border);
            EXPECT_EQ(Pixel(w / 2, h - 20 * s), 250);  // the bar itself is left alone
        }
    }
}

TEST_F(ViewSizeTest, FillAroundStatusBarShadesTheBarsEdges) {
    OpenDisplay(640, 400);
    std::memset(frameBuffer->pixels, 250, static_cast<size_t>(frameBufferPitch) * 400);
    FillAroundStatusBar(100);
    // The probes sit on both sides of each change of shade. Along row 394 the colour is 99 from x
    // = 18, 98 from 212 and 97 from 534; down column 622 it is 98 to row 367 and 97 from 368.
    struct Probe {
        int x, y;
        int colour;
    };
    // s = 2, m = 0: the bar's inner area stays, its bottom edge is shaded.
    const Probe probes[] = {
        {0, 0, 100},     {639, 325, 100},  {15, 330, 100},  {16, 330, 250},  {624, 330, 100},
        {623, 330, 98}, {0, 398, 100},    {18, 394, 99},   {17, 394, 250},  {211, 394, 99},
        {212, 394, 98},  {533, 394, 98},   {534, 394, 97},  {621, 394, 97},  {622, 394, 97},
        {622, 395, 97}, {622, 328, 98},   {622, 367, 98},  {622, 368, 97},  {623, 396, 100},
        {623, 340, 98}, {320, 350, 250},
    };
    for (const Probe& p : probes) EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(ViewSizeTest, PreviewDrawsAnotherSizeAndKeepsTheView) {
    OpenDisplay(640, 400);
    ApplyViewSize(19);
    std::memset(frameBuffer->pixels, 250, static_cast<size_t>(frameBufferPitch) * 400);
    // Left and top lines have colour 0 like the view itself, so they count towards its box: 160 -
    // 2 = 158 and 80 - 2 = 78. The right and bottom lines are lighter and stay outside it.
    PreviewViewSize(10);
    EXPECT_EQ(viewColumns, 608);
    EXPECT_EQ(viewRows, 304);
    EXPECT_EQ(viewSizeStep, 19);
    // The frame of the 320 x 160 view at (160, 80).
    EXPECT_EQ(BoxOf(0), (Box{158, 480, 78, 240}));
    // The bottom left corner is a 2 x 2 block of its own shade, at columns 158 and 159 and rows
    // 240 and 241.
    EXPECT_EQ(Pixel(159, 240), normalBorderColour - 3);

    // The whole-screen preview fills everything with 0, the bar's rows too, and still leaves the
    // current view's size unchanged.
    PreviewViewSize(21);
    EXPECT_EQ(BoxOf(0), (Box{0, 640, 0, 400}));
    EXPECT_EQ(viewColumns, 608);
    EXPECT_EQ(viewRows, 304);
}

TEST_F(ViewSizeTest, RedrawingTheEdgesLeavesTheViewAlone) {
    OpenDisplay(640, 400);
    for (const int step : {10, 19, 20}) {
        ApplyViewSize(step);
        DrawViewFrame();
        // The reference is copied out because the same frame buffer is scribbled over next.
        std::vector<uint8_t> framed(static_cast<const uint8_t*>(frameBuffer->pixels),
                                    static_cast<const uint8_t*>(frameBuffer->pixels) + frameBufferPitch * 400);
        // Scribble over everything above the bar, then mark the view.
        VL_FillRect(0, 0, 640, 320, 33);
        // The view gets a colour different from the scribble, so both a missed edge and a stray
        // write into the view are caught.
        VL_FillRect(viewLeft, viewTop, viewColumns, viewRows, 44);
        RedrawViewFrameEdges();
        int wrong = 0;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 640; ++x) {
                const bool inView = x >= viewLeft && x < viewLeft + viewColumns && y >= viewTop &&
                                    y < viewTop + viewRows;
                // Outside the view the edges must match a full DrawViewFrame. At step 20 the view
                // covers all 320 rows, so there the test only checks that nothing is written into
                // it.
                const uint8_t want = inView ? 44 : framed[static_cast<size_t>(y * frameBufferPitch + x)];
                if (Pixel(x, y) != want) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "step " << step << " frame: " << test::DumpFrame("edges");
    }
    // Nothing at all while the view fills the screen.
    ApplyViewSize(21);
    VL_FillRect(0, 0, 640, 400, 33);
    RedrawViewFrameEdges();
    EXPECT_EQ(BoxOf(33), (Box{0, 640, 0, 400}));
}

// A status-bar picture of its own: pixel (x, y) is 16 + (x + y) % 64 (the
// four-plane layout the pictures use).
class StatusBarTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        auto* picture = static_cast<uint8_t*>(std::malloc(320 * 40));
        // Each of the four planes holds every fourth column in 80 * 40 = 3200 bytes. Pixel (5, 2)
        // lies in plane 1 at 3200 + 2 * 80 + 1 = 3361 and has colour 16 + 7 = 23.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 320; ++x)
                picture[(x % 4) * (80 * 40) + y * 80 + x / 4] = BarColour(x, y);
        graphicsChunks[statusBarPicture] = picture;
        graphicsChunkBytes[statusBarPicture] = 320 * 40;
        // Sizes are indexed from the first picture, while the chunk tables above use the full
        // chunk number.
        pictureSizes[statusBarPicture - gfxFirstPicture] = {320, 40};
    }
    // The pointer is cleared along with the free, so the chunk table does not keep an address that
    // is no longer valid.
    void TearDown() override {
        std::free(graphicsChunks[statusBarPicture]);
        graphicsChunks[statusBarPicture] = nullptr;
        graphicsChunkBytes[statusBarPicture] = 0;
        FrameTest::TearDown();
    }
    // The colours run from 16 to 79, clear of the 0 of the view and the 250 of an untouched pixel.
    static uint8_t BarColour(int x, int y) { return static_cast<uint8_t>(16 + (x + y) % 64); }
    // Initialised when the fixture is constructed, so it takes the size before SetUp overwrites
    // it.
    test::SavedState<PicSize> savedSize{pictureSizes[statusBarPicture - gfxFirstPicture]};
};

TEST_F(StatusBarTest, PlayScreenHasTheBarTheFrameAndTheView) {
    // At 800 x 400 the height holds the scale at 2, so the 640-pixel bar has a margin of 80 on
    // each side; at 640 there is none.
    for (const unsigned width : {640u, 800u}) {
        OpenDisplay(width, 400);
        ApplyViewSize(16);
        std::memset(frameBuffer->pixels, 250, static_cast<size_t>(frameBufferPitch) * 400);
        DrawPlayScreenAll();
        const int m = (static_cast<int>(width) - 640) / 2;
        // The border covers the bar's outer 8 logical columns on each side.
        int wrong = 0;
        // Dividing by the scale of 2 leads from a device pixel back to the picture's: row 350 is
        // logical row 15.
        for (int y = 320; y < 400; ++y)
            for (int x = 16; x < 624; ++x)
                if (Pixel(m + x, y) != BarColour(x / 2, (y - 320) / 2)) ++wrong;
        EXPECT_EQ(wrong, 0) << width << " frame: " << test::DumpFrame("play_screen");
        EXPECT_EQ(Pixel(viewLeft + 5, viewTop + 5), 0);
        EXPECT_EQ(Pixel(2, 2), normalBorderColour);
        // Without a margin, m - 1 would be column -1.
        if (m > 0) {
            EXPECT_EQ(Pixel(m - 1, 390), normalBorderColour);
        }
    }
}

TEST_F(StatusBarTest, OverlayDrawsTheBarsInsideOverAWholeScreenView) {
    OpenDisplay(640, 400);
    ApplyViewSize(21);
    levelInPlay = true;
    std::memset(frameBuffer->pixels, 250, static_cast<size_t>(frameBufferPitch) * 400);
    OverlayStatusBar();
    // The flag decides whether the bar counts as hidden, so drawing the overlay must not leave it
    // changed.
    EXPECT_TRUE(levelInPlay);
    // Logical (9, 4) .. (310, 36) of the bar, at device (18, 328).
    for (int y = 328; y < 394; ++y)
        for (int x = 18; x < 622; ++x) ASSERT_EQ(Pixel(x, y), BarColour(x / 2, (y - 320) / 2)) << x << "," << y;
    // One probe lies just outside each of the four sides: the overlay leaves out the bar's own
    // rim.
    EXPECT_EQ(Pixel(17, 330), 250);
    EXPECT_EQ(Pixel(622, 330), 250);
    EXPECT_EQ(Pixel(100, 327), 250);
    EXPECT_EQ(Pixel(100, 394), 250);

    // Held Tab brings it up during a frame of the whole-screen view.
    std::memset(frameBuffer->pixels, 250, static_cast<size_t>(frameBufferPitch) * 400);
    virtual_clock::Install(0);
    Level(1, 1, {"....", "....", "...."});
    Place(2.5, 2.5, 0);
    gameProgress.weaponInHand = 1;
    keyDown[9] = true;
    RenderFrame3D();
    // The key table outlives the test, so the key is released before a later frame can see it
    // held.
    keyDown[9] = false;
    // Device (100, 340) is logical (50, 10) of the bar: 100 / 2 and (340 - 320) / 2.
    EXPECT_EQ(Pixel(100, 340), BarColour(50, 10));
}

// ---- the death turn ----

class DeathTurnTest : public FrameCompositionTest {};

// Angles run anticlockwise while y grows downward, so a killer at a smaller y is at 90. An offset
// of (4, -4) gives 45. Without a killer the target is the opposite of the facing: 200 + 180 - 360
// = 20.
TEST_F(DeathTurnTest, TargetFacesTheKiller) {
    struct Case {
        double kx, ky;
        bool killer;
        int facing;
        int expected;
    };
    const Case cases[] = {
        {8.5, 5.5, true, 0, 0},    {2.5, 1.5, true, 0, 90},  {0.5, 5.5, true, 0, 180},
        {2.5, 9.5, true, 0, 270},  {6.5, 1.5, true, 0, 45},  {6.5, 9.5, true, 0, 315},
        {0, 0, false, 10, 190},    {0, 0, false, 200, 20},   {0, 0, false, 180, 0},
        {0, 0, false, 179, 359},
    };
    for (const Case& c : cases) {
        // The list is reset before each case, so the killer of the case before is gone when the
        // new one is added.
        ResetActorList();
        Place(2.5, 5.5, c.facing);
        killerActor = nullptr;
        if (c.killer) killerActor = AddActor(c.kx, c.ky, &stateTable[ST_PlayerIdle]);
        EXPECT_EQ(DeathTurnTarget(), c.expected) << c.kx << "," << c.ky << " facing " << c.facing;
    }
    killerActor = nullptr;
}

// The step goes whichever way is shorter, stops at the target and wraps at 360. From 358 to 10 by
// 4, up is 12 and down 348, so it lands on 362 - 360 = 2. From 359 to 0 by 20 only one degree is
// left, and it stops at 0.
TEST(DeathTurnStepRule, ShortWayRoundWithoutOvershoot) {
    struct Case {
        int facing, target, degrees, expected;
    };
    const Case cases[] = {
        {350, 10, 2, 352},  // up 20 < down 340: through 0
        {358, 10, 4, 2},    {10, 350, 2, 8},    {0, 180, 2, 358},  // a tie turns downward
        {90, 270, 6, 84},   {5, 6, 4, 6},       {6, 5, 4, 5},      {359, 0, 20, 0},
        {100, 100, 2, 100}, {0, 90, 20, 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeathTurnStep(c.facing, c.target, c.degrees), c.expected)
            << c.facing << " -> " << c.target << " by " << c.degrees;
}

// At file scope because RecordFacing takes no arguments and has no other place to leave its
// results. It must be cleared before each turn.
std::vector<int> facingsShown;
// Runs at presentation, so it notes the facing a frame was shown with and not just the final one.
void RecordFacing() { facingsShown.push_back(playerActor->facing); }

TEST_F(DeathTurnTest, TurnsTowardTheKillerFrameByFrameThenTakesALife) {
    struct Case {
        int facing;
        double kx, ky;  // killer
        int lives;
        std::vector<int> turn;  // facings of the turn's frames
    };
    const Case cases[] = {
        // Killer due east (0) from 350: up through 0, 6 degrees in the
        // first frame (3 tics), then 2 per tic.
        {350, 9.5, 5.5, 2, {356, 358, 0}},
        // Killer north (90) from 80.
        {80, 2.5, 0.5, 1, {86, 88, 90}},
        // Killer west (180) from 190: downward.
        {190, 0.5, 5.5, 1, {184, 182, 180}},
    };
    for (const Case& c : cases) {
        ResetActorList();
        playerActor->curState = &stateTable[ST_PlayerIdle];
        Place(2.5, 5.5, c.facing);
        killerActor = AddActor(c.kx, c.ky, &stateTable[ST_PlayerIdle]);
        gameProgress.lives = static_cast<int16_t>(c.lives);
        gameProgress.health = 0;
        gameProgress.ammo = 3;
        gameProgress.keys = 3;
        gameProgress.weaponInHand = gameProgress.strongestWeapon = gameProgress.selectedWeapon = 3;
        gameProgress.weaponPose = 2;
        pushTics = 5;
        pushOffset = 20;
        // The first step of the turn uses this value: 3 tics at 2 degrees each make the 6 degrees
        // expected of the first frame.
        frameTics = 3;
        // Brings the frame clock up to the present, so time gone by before the turn does not
        // enlarge the later steps.
        lastTicCount = static_cast<int32_t>(ticClock());

        facingsShown.clear();
        VL_SetPresentHook(RecordFacing);
        PlayDeathTurn();
        // The hook is removed at once, so frames presented after the turn are not recorded.
        VL_SetPresentHook(nullptr);

        // Presentations go on after the turn, while the view fills with red, so only the leading
        // ones are compared. The minimum keeps the range valid when fewer were recorded.
        std::vector<int> turn(facingsShown.begin(),
                              facingsShown.begin() + std::min(facingsShown.size(), c.turn.size()));
        EXPECT_EQ(turn, c.turn) << "from " << c.facing;
        EXPECT_EQ(playerActor->facing, c.turn.back());
        // The view ends filled with red (colour 4).
        EXPECT_EQ(Pixel(viewLeft + 3, viewTop + 3), 4);
        EXPECT_TRUE(OutputShowsFrameBuffer());
        // With a life left the player starts afresh: health, ammunition and weapons return to
        // their starting values, and the keys and any push in progress are dropped.
        EXPECT_EQ(gameProgress.lives, c.lives - 1);
        EXPECT_EQ(gameProgress.health, 100);
        EXPECT_EQ(gameProgress.ammo, 8);
        EXPECT_EQ(gameProgress.keys, 0);
        EXPECT_EQ(gameProgress.weaponInHand, 1);
        EXPECT_EQ(gameProgress.strongestWeapon, 1);
        EXPECT_EQ(gameProgress.selectedWeapon, 1);
        EXPECT_EQ(gameProgress.weaponPose, 0);
        EXPECT_EQ(pushTics, 0);
        EXPECT_EQ(pushOffset, 0);
    }
    killerActor = nullptr;
}

// Going from 0 to -1 lives skips that fresh start, so health and ammunition stay as they were and
// only the weapon is put away.
TEST_F(DeathTurnTest, LastLifeLeavesThePlayerAsHeDied) {
    Place(2.5, 5.5, 0);
    killerActor = nullptr;
    gameProgress.lives = 0;
    gameProgress.health = 0;
    gameProgress.ammo = 5;
    gameProgress.weaponInHand = 2;
    PlayDeathTurn();
    EXPECT_EQ(gameProgress.lives, -1);
    EXPECT_EQ(gameProgress.health, 0);
    EXPECT_EQ(gameProgress.ammo, 5);
    EXPECT_EQ(gameProgress.weaponInHand, -1);
    // Without a killer the view turns round: a tie, so downward to 180.
    EXPECT_EQ(playerActor->facing, 180);
}

}  // namespace
