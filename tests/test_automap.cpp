// The automap: what it remembers of the view's seen tiles, and what it
// draws for walls, doors, pick-ups and the player.
#include <gtest/gtest.h>

#include "automap/automap.h"
#include "frame_fixture.h"
#include "input/input.h"
#include "level/frame_state.h"
#include "options/extras.h"
#include "support/input_script.h"

namespace {

using frame_test::FrameTest;
using frame_test::wallColour;

class AutomapTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ResetExtraSettings();
        Automap_Reset();
        SetComposedFrameHook(Automap_AfterCompose);
        // A corridor from x 10 to 30 at y 20, with a side room at its west
        // end that the eye, looking east, cannot see.
        Level(10, 20, {".....................", "#...................#"});
        for (int y = 15; y < 20; ++y) tileGrid[11][y] = 0;
    }
    void TearDown() override {
        SetComposedFrameHook(nullptr);
        automapState.overlayOn = false;
        FrameTest::TearDown();
    }
    static MapRect WholeFrame() {
        const FrameSize f = VL_FrameSize();
        return {0, 0, f.width, f.height};
    }
    // The device pixel at the centre of tile (x, y) on a map of cell pixels
    // a tile that follows the player.
    static uint8_t MapPixel(int x, int y, int cell) {
        const FrameSize f = VL_FrameSize();
        const int px = f.width / 2 + static_cast<int>((int64_t{(x << 16) + 0x8000} - playerActor->posX) * cell >> 16);
        const int py = f.height / 2 + static_cast<int>((int64_t{(y << 16) + 0x8000} - playerActor->posY) * cell >> 16);
        return Pixel(px, py);
    }
};

TEST_F(AutomapTest, RemembersEveryTileTheViewPassedWhileTheViewForgetsEachFrame) {
    Place(20.5, 20.5, 0);  // facing east
    RenderFrame3D();
    EXPECT_TRUE(automapState.seen[25][20]);
    EXPECT_FALSE(automapState.seen[12][20]) << "behind the eye";
    Place(20.5, 20.5, 180);  // turned round
    RenderFrame3D();
    EXPECT_TRUE(automapState.seen[12][20]);
    EXPECT_TRUE(automapState.seen[25][20]) << "kept from the first frame";
    EXPECT_FALSE(viewEye.seenTiles[25][20]) << "the view itself only keeps this frame";
    EXPECT_FALSE(automapState.seen[11][16]) << "round a corner";

    Automap_Reset();
    EXPECT_FALSE(automapState.seen[12][20]);
}

TEST_F(AutomapTest, DrawsSeenWallsInTheirTexturesColourAndLeavesTheUnseenDark) {
    Place(20.5, 20.5, 0);
    RenderFrame3D();
    const int cell = 8;
    Automap_Draw(WholeFrame(), true, cell);
    const int page = Automap_PageColour(northSouthPages[1]);
    EXPECT_EQ(basePalette[page].r, basePalette[wallColour].r);
    EXPECT_EQ(basePalette[page].g, basePalette[wallColour].g);
    EXPECT_EQ(basePalette[page].b, basePalette[wallColour].b);
    EXPECT_EQ(MapPixel(25, 19, cell), page) << "a wall beside the seen corridor";
    const uint8_t background = MapPixel(11, 16, cell);
    EXPECT_NE(background, page) << "the unseen side room";
    EXPECT_NE(MapPixel(25, 20, cell), background) << "seen floor is drawn";
}

TEST_F(AutomapTest, ShowsPickupsNotYetTakenAndThePlayer) {
    StaticObj* food = AddStatic(24, 20, 1, SF_Pickup, IK_Snack);
    StaticObj* lamp = AddStatic(26, 20, 1, 0, IK_Decor);
    (void)lamp;
    Place(20.5, 20.5, 0);
    RenderFrame3D();
    const int cell = 12;
    Automap_Draw(WholeFrame(), true, cell);
    const uint8_t floor = MapPixel(22, 20, cell);
    const uint8_t pickup = MapPixel(24, 20, cell);
    EXPECT_NE(pickup, floor);
    EXPECT_EQ(MapPixel(26, 20, cell), floor) << "decorations are not marked";
    // The arrow's tip lies a tile ahead of the player, to the east.
    const FrameSize f = VL_FrameSize();
    EXPECT_NE(Pixel(f.width / 2 + cell - 1, f.height / 2), floor);

    food->sprite = -1;  // taken
    Automap_Draw(WholeFrame(), true, cell);
    EXPECT_EQ(MapPixel(24, 20, cell), floor);
}

TEST_F(AutomapTest, OverlayDrawsOverTheViewOnlyWhenOn) {
    Place(20.5, 20.5, 0);
    RenderFrame3D();
    std::vector<uint8_t> plain(static_cast<uint8_t*>(frameBuffer->pixels),
                               static_cast<uint8_t*>(frameBuffer->pixels) + frameBufferPitch * frameBuffer->h);
    RenderFrame3D();
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), static_cast<uint8_t*>(frameBuffer->pixels)));
    automapState.overlayOn = true;
    RenderFrame3D();
    EXPECT_FALSE(std::equal(plain.begin(), plain.end(), static_cast<uint8_t*>(frameBuffer->pixels)));
}

TEST_F(AutomapTest, FullMapZoomsWithPlusAndMinusAndClosesWithM) {
    test::StartSdlForInput();
    test::DrainEvents();
    Place(20.5, 20.5, 0);
    const int zoom = automapState.zoom;
    // Struck quickly, all before the map looks: each key still counts.
    for (SDL_Keycode k : {SDLK_EQUALS, SDLK_EQUALS, SDLK_MINUS, SDLK_LEFT, SDLK_m}) test::PushTap(k);
    Automap_ShowFull();
    EXPECT_EQ(automapState.zoom, zoom + 1);
    EXPECT_FALSE(automapState.follow) << "moving the map stops following";
    EXPECT_LT(automapState.centreX, playerActor->posX);
}

}  // namespace
