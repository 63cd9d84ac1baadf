// Sprites in the 3D view: where statics and actors land on screen, which of
// an actor's eight images shows, clipping against the walls, the far-to-near
// order, the pick-up touch and the column and row scaling of one sprite.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame_fixture.h"
#include "player/player.h"

namespace {

using namespace frame_test;

const auto* const sdlVideo = ::testing::AddGlobalTestEnvironment(new SdlVideo);

// The extent of the palette index `colour` in the view: columns and rows
// [left, right) x [top, bottom); all zero when it does not appear.
struct Extent {
    int left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const Extent&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Extent& e) {
    return os << "[" << e.left << ", " << e.right << ") x [" << e.top << ", " << e.bottom << ")";
}

Extent ExtentOf(uint8_t colour) {
    Extent e;
    bool any = false;
    for (int y = 0; y < viewRows; ++y)
        for (int x = 0; x < viewColumns; ++x) {
            const uint8_t* p = static_cast<uint8_t*>(frameBuffer->pixels);
            if (p[(viewTop + y) * frameBufferPitch + viewLeft + x] != colour) continue;
            if (!any) e = {x, x + 1, y, y + 1};
            any = true;
            e.left = std::min(e.left, x);
            e.right = std::max(e.right, x + 1);
            e.top = std::min(e.top, y);
            e.bottom = std::max(e.bottom, y + 1);
        }
    return e;
}

// The first logical sprite of eight consecutive ones the edition has.
int RotatingBase() {
    for (int l = 100; l + 8 < spriteIds; ++l) {
        bool all = true;
        for (int r = 0; r < 8; ++r) all = all && SpriteNumberOf(l + r) >= 0;
        if (all) return l;
    }
    return -1;
}

class SpriteTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // An open room from (1, 1) to (14, 10).
        Level(1, 1, {"..............", "..............", "..............", "..............",
                     "..............", "..............", "..............", "..............",
                     "..............", ".............."});
    }

    // Draws a sprite straight into an empty view.
    static void DrawAlone(int cx, int sprite, int h, int wallHeight = 0) {
        uint8_t* pixels = VL_BeginPixelAccess(frameBuffer);
        ASSERT_NE(pixels, nullptr);
        viewPitch = frameBufferPitch;
        viewPixels = pixels + viewOffset;
        for (int y = 0; y < viewRows; ++y)
            std::memset(viewPixels + y * viewPitch, 0, static_cast<size_t>(viewColumns));
        std::fill(columnHeights.begin(), columnHeights.end(), wallHeight);
        DrawScaledSprite(cx, sprite, h, 0);
        VL_EndPixelAccess(frameBuffer);
    }
};

// A solid sprite's drawn extent at known places: the 640-column view has
// projectionScale 437 and wallHeightFactor 447488.
TEST_F(SpriteTest, StaticsProjectToKnownColumnsAndRows) {
    struct Case {
        double px, py;
        int facing;
        int sx, sy;
        Extent expected;
    };
    const Case cases[] = {
        // 6.34 tiles ahead less the eighth-tile correction: height 281.
        {2.5, 5.5, 0, 8, 5, {284, 354, 165, 235}},
        // One tile to the left at 3.34 tiles: height 543, centre column 184.
        {2.5, 5.5, 0, 5, 4, {117, 251, 133, 267}},
        // Looking north at 5.34 tiles: height 335.
        {5.5, 8.5, 90, 5, 3, {278, 360, 159, 241}},
    };
    for (const Case& c : cases) {
        ResetStatics();
        Place(c.px, c.py, c.facing);
        AddStatic(c.sx, c.sy, 60);
        DrawWorld();
        EXPECT_EQ(ExtentOf(SpriteColour(60)), c.expected)
            << "static at " << c.sx << "," << c.sy << " frame: " << test::DumpFrame("static_projection");
    }
}

// The pick-up touch: less than a tile ahead and less than half a tile to
// the side, also when too near to be drawn; the item must have been seen.
TEST_F(SpriteTest, BonusItemsAreCollectedWhenTouched) {
    struct Case {
        double px, py;
        int facing;
        int sx, sy;
        bool collected;
    };
    const Case cases[] = {
        {2.5, 5.5, 0, 2, 5, true},     // in the player's own tile
        {2.5, 5.5, 180, 2, 5, true},   // whatever the facing
        {2.5, 5.5, 270, 2, 5, true},
        {2.5, 5.95, 0, 2, 5, true},    // 0.45 tile to the side
        {2.5, 5.5, 0, 3, 5, false},    // 1.2 tiles ahead
        {2.5, 5.5, 180, 3, 5, false},  // just behind: its tile is not seen
        {2.9, 5.5, 0, 3, 5, true},     // 0.84 tile ahead
    };
    for (const Case& c : cases) {
        ResetStatics();
        gameProgress.score = 0;
        Place(c.px, c.py, c.facing);
        StaticObj* item = AddStatic(c.sx, c.sy, 61, SF_Pickup, IK_Treasure100);
        DrawWorld();
        EXPECT_EQ(item->sprite == -1, c.collected) << c.px << "," << c.py << " facing " << c.facing;
        EXPECT_EQ(gameProgress.score, c.collected ? 100 : 0);
    }
}

TEST_F(SpriteTest, TooNearStaticIsNotDrawnAndDecorIsNotCollected) {
    Place(2.5, 5.5, 0);
    StaticObj* decor = AddStatic(2, 5, 62);
    DrawWorld();
    EXPECT_EQ(drawListCount, 0);
    EXPECT_EQ(decor->sprite, 62);
    EXPECT_EQ(ExtentOf(SpriteColour(62)), Extent{});
}

// A static partly behind a pillar: in every column of the sprite it shows
// exactly where the wall there is not nearer, and both kinds of column occur.
TEST_F(SpriteTest, StaticIsHiddenBehindNearerWallColumns) {
    tileGrid[5][5] = 1;
    Place(2.5, 6.3, 0);
    AddStatic(8, 5, 63);
    ASSERT_TRUE(DrawWalls3D());
    DrawSprites();
    VL_EndPixelAccess(frameBuffer);
    ASSERT_EQ(drawListCount, 1);
    const DrawListEntry& e = drawList[0];
    const Extent drawn = ExtentOf(SpriteColour(63));
    ASSERT_NE(drawn, Extent{}) << test::DumpFrame("pillar");
    int hidden = 0, shown = 0;
    const int mid = viewRows / 2;
    // The sprite's rows are centred on the middle row: its height is 8 x
    // the half it reaches up, give or take the 7 the scale drops.
    const int scale = mid - drawn.top;
    const int spriteHeight = scale * 8;
    for (int x = e.x - scale + 1; x < e.x + scale - 1; ++x) {
        if (x < 0 || x >= viewColumns) continue;
        const bool wallNearer = columnHeights[static_cast<size_t>(x)] > spriteHeight + 7;
        const bool wallFarther = columnHeights[static_cast<size_t>(x)] < spriteHeight;
        const uint8_t p = ViewPixel(x, mid);
        if (wallNearer) {
            ++hidden;
            EXPECT_EQ(p, wallColour) << "column " << x;
        } else if (wallFarther) {
            ++shown;
            EXPECT_EQ(p, SpriteColour(63)) << "column " << x;
        }
    }
    EXPECT_GT(hidden, 5);
    EXPECT_GT(shown, 5);
}

TEST_F(SpriteTest, ScaledSpriteIsDrawnOnlyWhereTheWallIsNotNearer) {
    struct Case {
        int wallHeight;
        bool drawn;
    };
    const Case cases[] = {{0, true}, {399, true}, {400, true}, {401, false}, {5000, false}};
    for (const Case& c : cases) {
        DrawAlone(320, 60, 400, c.wallHeight);
        EXPECT_EQ(ViewPixel(320, viewRows / 2) == SpriteColour(60), c.drawn) << c.wallHeight;
    }
    // Per column: the left half of the view behind a near wall.
    uint8_t* pixels = VL_BeginPixelAccess(frameBuffer);
    viewPixels = pixels + viewOffset;
    for (int y = 0; y < viewRows; ++y) std::memset(viewPixels + y * viewPitch, 0, 640);
    for (int j = 0; j < viewColumns; ++j) columnHeights[static_cast<size_t>(j)] = j < 320 ? 800 : 100;
    DrawScaledSprite(320, 60, 400, 0);
    VL_EndPixelAccess(frameBuffer);
    EXPECT_EQ(ExtentOf(SpriteColour(60)), (Extent{320, 370, 150, 250}));
}

// Texel columns and rows spread over screen columns and rows by the size.
TEST_F(SpriteTest, ScaledSpriteColumnsAndRowsAtKnownHeights) {
    struct Case {
        int h;
        int width;             // device pixels of the 64 texels
        int (*texelAt)(int);  // texel shown at an offset from the sprite's edge
    };
    const Case cases[] = {
        {256, 64, [](int c) { return c; }},
        {512, 128, [](int c) { return c / 2; }},
        {1024, 256, [](int c) { return c / 4; }},
        {128, 32, [](int c) { return 2 * c + 1; }},
    };
    const int cx = 320, mid = viewRows / 2;
    for (const Case& c : cases) {
        const int half = c.width / 2;
        DrawAlone(cx, columnsSprite, c.h);
        for (int k = 0; k < c.width; ++k)
            ASSERT_EQ(ViewPixel(cx - half + k, mid), 100 + c.texelAt(k)) << "h " << c.h << " column " << k;
        EXPECT_EQ(ViewPixel(cx - half - 1, mid), 0);
        EXPECT_EQ(ViewPixel(cx + half, mid), 0);

        DrawAlone(cx, rowsSprite, c.h);
        for (int k = 0; k < c.width; ++k)
            ASSERT_EQ(ViewPixel(cx, mid - half + k), 100 + c.texelAt(k)) << "h " << c.h << " row " << k;
        EXPECT_EQ(ViewPixel(cx, mid - half - 1), 0);
        EXPECT_EQ(ViewPixel(cx, mid + half), 0);
    }
}

TEST_F(SpriteTest, ScaledSpriteIsCutAtTheViewEdges) {
    // 128 columns centred on column 10 and on column 630; 1024 rows tall.
    DrawAlone(10, columnsSprite, 512);
    for (int x = 0; x < 74; ++x) ASSERT_EQ(ViewPixel(x, 200), 100 + (x + 54) / 2) << x;
    EXPECT_EQ(ViewPixel(74, 200), 0);
    DrawAlone(630, columnsSprite, 512);
    for (int x = 566; x < 640; ++x) ASSERT_EQ(ViewPixel(x, 200), 100 + (x - 566) / 2) << x;
    // 2048 rows from row -824: texel row 32 covers rows 200..231, across
    // the whole view.
    DrawAlone(320, rowsSprite, 8 * 1024);
    EXPECT_EQ(ExtentOf(100 + 32), (Extent{0, 640, 200, 232}));
    EXPECT_EQ(ViewPixel(320, 0), 100 + 25);
    EXPECT_EQ(ViewPixel(320, 399), 100 + 38);
}

TEST_F(SpriteTest, TinySpritesAndScreenSprites) {
    DrawAlone(320, 60, 7);
    EXPECT_EQ(ExtentOf(SpriteColour(60)), Extent{});
    DrawAlone(320, 60, 8);  // scale 1: two pixels
    EXPECT_EQ(ExtentOf(SpriteColour(60)), (Extent{319, 321, 199, 201}));

    // A screen sprite has no minimum size: 4 pixels show texel columns 15,
    // 31, 47 and 63.
    uint8_t* pixels = VL_BeginPixelAccess(frameBuffer);
    viewPixels = pixels + viewOffset;
    for (int y = 0; y < viewRows; ++y) std::memset(viewPixels + y * viewPitch, 0, 640);
    DrawScreenSprite(320, columnsSprite, 4);
    VL_EndPixelAccess(frameBuffer);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(ViewPixel(318 + k, 200), 100 + 16 * k + 15) << k;
    EXPECT_EQ(ViewPixel(317, 200), 0);
    EXPECT_EQ(ViewPixel(322, 200), 0);
}

TEST_F(SpriteTest, SpriteTheEditionLacksEndsTheProgram) {
    ASSERT_LT(SpriteNumberOf(50), 0);
    EXPECT_EQ(test::FatalMessageOf([] { DrawScaledSprite(320, 50, 400, 0); }),
              "PM_GetSprite: Sprite 50 is not in this game version");
}

// A damaged page (columns and posts pointing past its end) draws nothing
// it does not hold.
TEST_F(SpriteTest, DamagedSpritePageStaysInsideThePage) {
    const int page = SpritePageOf(61);
    uint8_t* bytes = PM_GetPage(page);
    const uint32_t size = PM_GetPageSize(page);
    ASSERT_GT(size, 8u);
    bytes[2] = 200;  // right column 200
    bytes[3] = 0;
    bytes[4] = 0xF0;  // first column's posts far past the end
    bytes[5] = 0xFF;
    DrawAlone(320, 61, 800);
    DrawAlone(320, 61, 8000);
    SUCCEED();
}

// Equal heights keep list order (later drawn over earlier); otherwise the
// nearer sprite is drawn last, whatever the list order.
TEST_F(SpriteTest, SpritesAreDrawnFarToNear) {
    struct Case {
        std::vector<std::pair<int, int>> statics;  // (x, sprite) on row 5
        int expectedSprite;
    };
    const Case cases[] = {
        {{{6, 64}, {10, 65}}, 64},  // near first in the list
        {{{10, 65}, {6, 64}}, 64},  // far first
        {{{8, 66}, {8, 67}}, 67},   // same tile: the later one on top
        {{{8, 67}, {8, 66}}, 66},
    };
    for (const Case& c : cases) {
        ResetStatics();
        Place(2.5, 5.5, 0);
        for (auto [x, sprite] : c.statics) AddStatic(x, 5, sprite);
        DrawWorld();
        EXPECT_EQ(ViewPixel(viewCentreColumn, viewRows / 2), SpriteColour(c.expectedSprite));
    }
    // A static and an actor of equal height: the actor goes after the
    // static (actors are projected an eighth of a tile nearer).
    ResetStatics();
    static const ActorState still{0, 68, 0, nullptr, nullptr, 0, "still"};
    AddActor(8.625, 5.5, &still);
    AddStatic(8, 5, 69);
    DrawWorld();
    ASSERT_EQ(drawListCount, 2);
    EXPECT_EQ(ViewPixel(viewCentreColumn, viewRows / 2), SpriteColour(68));
}

TEST(SpriteRotationRule, ImageByViewingAngle) {
    // The view centre of a 640-column view is column 319.
    viewCentreColumn = 319;
    struct Case {
        int viewerFacing, screenX, actorDirection, expected;
    };
    const Case cases[] = {
        {0, 319, 180, 0},  // coming straight at the viewer: front
        {0, 319, 135, 1},
        {0, 319, 90, 2},
        {0, 319, 45, 3},
        {0, 319, 0, 4},  // walking away: back
        {0, 319, 315, 5},
        {0, 319, 270, 6},
        {0, 319, 225, 7},
        {0, 319, 360, 4},  // standing (no heading)
        {0, 319, 202, 0},  // the edges of the front image's 45 degrees
        {0, 319, 203, 7},
        {0, 319, 158, 0},
        {0, 319, 157, 1},
        {90, 319, 270, 0},
        {350, 319, 170, 0},
        {0, 319 - 80, 180, 0},  // 80 columns left of centre: 10 degrees
        {0, 319 - 184, 180, 1},
        {0, 319 + 7, 202, 0},  // -7/8 truncates to 0
        {0, 319 + 8, 202, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpriteRotation(c.viewerFacing, c.screenX, c.actorDirection), c.expected)
            << c.viewerFacing << " " << c.screenX << " " << c.actorDirection;
}

// An actor straight ahead shows the image of its heading; missiles turn by
// their facing; states without rotation show their one image.
TEST_F(SpriteTest, ActorsShowTheImageOfTheirRotation) {
    const int base = RotatingBase();
    ASSERT_GE(base, 0);
    const ActorState rotating{1, static_cast<int16_t>(base), 0, nullptr, nullptr, 0, "walk"};
    const ActorState single{0, static_cast<int16_t>(base), 0, nullptr, nullptr, 0, "stand"};
    const ActorState pain{2, static_cast<int16_t>(base), 0, nullptr, nullptr, 0, "pain"};
    const ActorState byScratch{0, -1, 0, nullptr, nullptr, 0, "scratch"};
    struct Case {
        const ActorState* state;
        ActorKind kind;
        Heading heading;
        int facing;
        int expected;  // offset from base
    };
    const Case cases[] = {
        {&rotating, AK_Rifleman, HD_West, 0, 0},      {&rotating, AK_Rifleman, HD_East, 0, 4},
        {&rotating, AK_Rifleman, HD_North, 0, 2},     {&rotating, AK_Rifleman, HD_South, 0, 6},
        {&rotating, AK_Rifleman, HD_NorthWest, 0, 1}, {&rotating, AK_Rifleman, HD_None, 0, 4},
        {&rotating, AK_Missile, HD_East, 180, 0},     {&rotating, AK_HeavyMissile, HD_West, 90, 2},
        {&single, AK_Rifleman, HD_East, 0, 0},        {&pain, AK_Rifleman, HD_East, 0, 0},
        {&byScratch, AK_Rifleman, HD_East, 0, 5},
    };
    for (const Case& c : cases) {
        ResetActorList();
        playerActor->curState = &stateTable[ST_PlayerIdle];
        Place(2.5, 5.5, 0);
        ActorObj* a = AddActor(8.5, 5.5, c.state, c.heading);
        a->kind = c.kind;
        a->facing = static_cast<int16_t>(c.facing);
        a->scratch = static_cast<int16_t>(base + 5);
        DrawWorld();
        EXPECT_EQ(ViewPixel(viewCentreColumn, viewRows / 2), SpriteColour(base + c.expected))
            << c.state->name << " kind " << c.kind << " heading " << c.heading;
        EXPECT_TRUE(a->actorFlags & AF_OnScreen);
        EXPECT_EQ(a->alwaysActive, 1);
        EXPECT_EQ(a->screenX, viewCentreColumn);
    }
}

TEST_F(SpriteTest, ActorVisibilityFromItsTileOrAnOpenNeighbour) {
    static const ActorState still{0, 70, 0, nullptr, nullptr, 0, "still"};
    struct Case {
        const char* what;
        void (*level)();
        bool visible;
    };
    const Case cases[] = {
        {"in the open", [] {}, true},
        // Standing in a wall tile that the rays stop at; the open tile in
        // front of it was crossed.
        {"in a wall tile", [] { tileGrid[8][5] = 1; }, true},
        // Behind a wall across the room: no tile around it was crossed.
        {"behind a wall",
         [] {
             for (int y = 1; y <= 10; ++y) tileGrid[6][y] = 1;
         },
         false},
        {"left of the view", [] {}, false},
    };
    for (const Case& c : cases) {
        Level(1, 1, {"..............", "..............", "..............", "..............",
                     "..............", "..............", "..............", "..............",
                     "..............", ".............."});
        c.level();
        ResetActorList();
        playerActor->curState = &stateTable[ST_PlayerIdle];
        const bool behind = std::string(c.what) == "left of the view";
        Place(behind ? 12.5 : 2.5, 5.5, 0);
        ActorObj* a = AddActor(8.5, 5.5, &still);
        a->actorFlags = AF_OnScreen;
        DrawWorld();
        EXPECT_EQ((a->actorFlags & AF_OnScreen) != 0, c.visible) << c.what;
        EXPECT_EQ(a->alwaysActive, c.visible ? 1 : 0) << c.what;
    }
}

TEST_F(SpriteTest, DrawListHoldsAtMost249Entries) {
    Place(2.5, 5.5, 0);
    for (int i = 0; i < 260; ++i) AddStatic(8, 5, 71);
    static const ActorState still{0, 72, 0, nullptr, nullptr, 0, "still"};
    ActorObj* a = AddActor(9.5, 5.5, &still);
    DrawWorld();
    EXPECT_EQ(drawListCount, drawListSize - 1);
    EXPECT_TRUE(a->actorFlags & AF_OnScreen);
    EXPECT_EQ(ExtentOf(SpriteColour(72)), Extent{});
}

}  // namespace
