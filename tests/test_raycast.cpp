// The ray caster and the wall strips: view geometry, wall faces seen from
// every side, doors, the moving push wall, rays that leave the map, the
// seen-tile marks and the scaled drawing of one strip.
//
// Each test builds a small level in tileGrid and a page file whose wall
// pages say what they are: texel rows 0..31 of page p hold 128 + p, rows
// 32..63 of texel column c hold 64 + c. The middle row of the view always
// shows a texel from the lower half and the row above it one from the
// upper half, so those two rows tell which page and which texel column a
// screen column shows.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

#include "actors/actors.h"
#include "doors/doors.h"
#include "level/level_state.h"
#include "options/options.h"
#include "paths/paths.h"
#include "platform/trig.h"
#include "support/frame_dump.h"
#include "support/saved_state.h"
#include "support/sdl_video.h"
#include "support/test_support.h"
#include "variants/variants.h"
#include "view3d/raycast_internal.h"
#include "view3d/view3d.h"
#include "zu_pm/pm_writer.h"
#include "zu_pm/zu_pm.h"
#include "zu_vl/vl_sdl.h"

namespace {

using test::SdlVideo;
const auto* const sdlVideo = ::testing::AddGlobalTestEnvironment(new SdlVideo);

constexpr int wallPages = 24;  // codes 1..8 own pages 0..15; doors use 16..23
constexpr int firstSprite = wallPages;
constexpr int32_t tile = 0x10000;

int FirstVariantOf(bool secondGame) {
    for (int i = 0; i < variantCount; ++i)
        if (gameVariants[i].isSecondGame == secondGame) return i;
    return 0;
}

std::array<uint8_t, spritePixels> MarkedWall(int page) {
    std::array<uint8_t, spritePixels> image{};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image[static_cast<size_t>(y * 64 + x)] =
                static_cast<uint8_t>(y < 32 ? 128 + page : 64 + x);
    return image;
}

int32_t Fixed(double tiles) { return static_cast<int32_t>(std::lround(tiles * tile)); }

// The height a wall at perpendicular depth `depth` (Fixed16) gets.
int32_t HeightAtDepth(int32_t depth) {
    if (depth < nearDistance) depth = nearDistance;
    return wallHeightFactor / (depth >> 8);
}

class RaycastTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetCurrentVariant(FirstVariantOf(false));
        OpenDisplay(640, 400);
        ComputeTrigTables();
        BuildWallPageTables();
        dataDir = dir.str();
        fileExtension = "tst";
        WritePages(wallPages);
        SetViewGeometry(640, 400);

        std::memset(tileGrid, 0, sizeof tileGrid);
        std::memset(doorList, 0, sizeof doorList);
        std::memset(doorOpenness, 0, sizeof doorOpenness);
        doorCount = 0;
        pushTics = pushOffset = pushX = pushY = 0;
        pushDir = pushTile = 0;
        gameProgress.episode = 0;
        gameProgress.levelIndex = 0;
    }
    void TearDown() override {
        PM_ReleasePageFile();
        VL_CloseDisplay();
        SetCurrentVariant(0);
    }

    void OpenDisplay(unsigned width, unsigned height) {
        VL_CloseDisplay();
        launchOptions.displayWidth = width;
        launchOptions.displayHeight = height;
        launchOptions.fullScreen = false;
        VL_OpenDisplay();
        ASSERT_NE(frameBuffer, nullptr);
    }

    // A page file of `walls` marked wall pages (the page `shortPage`, if
    // any, holds only a few bytes), one sprite, no sounds.
    void WritePages(int walls, int shortPage = -1) {
        PageFileWriter writer;
        for (int p = 0; p < walls; ++p) {
            if (p == shortPage)
                writer.AddRawPage(std::vector<uint8_t>(100, 7));
            else
                writer.AddWall(MarkedWall(p));
        }
        writer.BeginSprites();
        std::array<uint8_t, spritePixels> sprite{};
        writer.AddSprite(sprite, 0);
        ASSERT_TRUE(writer.WriteTo((dir / "vswap.tst").string()));
        PM_LoadPageFile();
        ASSERT_EQ(pmFirstSpritePage, walls);
    }

    // Everything solid with code `fill`, then the rows of `rows` laid from
    // (x0, y0): '.' open, '1'..'9' wall codes, 'a'..'i' the same codes
    // beside a door (0x40 | code), 'P' a tile of the moving block.
    static void Level(int fill, int x0, int y0, std::initializer_list<const char*> rows) {
        std::memset(tileGrid, fill, sizeof tileGrid);
        int y = y0;
        for (const char* row : rows) {
            for (int x = x0; *row; ++row, ++x) {
                const char c = *row;
                uint8_t code = 0;
                if (c >= '1' && c <= '9') code = static_cast<uint8_t>(c - '0');
                if (c >= 'a' && c <= 'i') code = static_cast<uint8_t>(0x40 | (c - 'a' + 1));
                if (c == 'P') code = 64;
                tileGrid[x][y] = code;
            }
            ++y;
        }
    }

    static void AddDoor(int x, int y, bool vertical, int lockKind, uint16_t openness) {
        const int n = doorCount++;
        doorList[n].doorX = static_cast<uint8_t>(x);
        doorList[n].doorY = static_cast<uint8_t>(y);
        doorList[n].vertical = vertical ? 1 : 0;
        doorList[n].lockKind = static_cast<uint8_t>(lockKind);
        doorOpenness[n] = openness;
        tileGrid[x][y] = static_cast<uint8_t>(0x80 | n);
    }

    static void Place(double x, double y, int facing) {
        playerActor->posX = Fixed(x);
        playerActor->posY = Fixed(y);
        playerActor->cellX = static_cast<uint16_t>(playerActor->posX >> 16);
        playerActor->cellY = static_cast<uint16_t>(playerActor->posY >> 16);
        playerActor->facing = static_cast<int16_t>(facing);
    }

    static void Render() {
        ASSERT_TRUE(DrawWalls3D());
        VL_EndPixelAccess(frameBuffer);
    }

    static uint8_t At(int x, int y) {
        return static_cast<uint8_t*>(frameBuffer->pixels)[y * frameBufferPitch + x];
    }
    static uint8_t ViewAt(int col, int row) { return At(viewLeft + col, viewTop + row); }
    // What a screen column shows, read from its marked texels.
    static int PageAt(int col) { return ViewAt(col, viewRows / 2 - 1) - 128; }
    static int TexelColumnAt(int col) { return ViewAt(col, viewRows / 2) - 64; }
    static int32_t HeightAt(int col) { return columnHeights[static_cast<size_t>(col)]; }

    // Direction of a column's ray in radians (counter-clockwise from east);
    // the tangent table holds the middle of each tenth of a degree.
    static double RayAngle(int col) {
        const double fine = playerActor->facing * 10 + columnAngles[static_cast<size_t>(col)] + 0.5;
        return fine / 10.0 * std::numbers::pi / 180.0;
    }
    static double EyeX() { return eyeX / double(tile); }
    static double EyeY() { return eyeY / double(tile); }
    // Where a column's ray meets the line x = lineX (or y = lineY).
    static double YAtX(int col, double lineX) {
        const double a = RayAngle(col);
        return EyeY() - std::tan(a) * (lineX - EyeX());
    }
    static double XAtY(int col, double lineY) {
        const double a = RayAngle(col);
        return EyeX() + (EyeY() - lineY) / std::tan(a);
    }
    // The height a ray meeting (x, y) should give, from the geometry.
    static int32_t ExpectedHeight(double x, double y) {
        const double f = playerActor->facing * std::numbers::pi / 180.0;
        const double depth = (x - EyeX()) * std::cos(f) - (y - EyeY()) * std::sin(f);
        return HeightAtDepth(Fixed(depth));
    }

    std::string Frame(const std::string& name) { return test::DumpFrame(name); }

    test::TempDir dir;
    test::SavedState<LaunchOptions, std::string, std::string> saved{launchOptions, dataDir,
                                                                   fileExtension};
};

// ---- view geometry ----

struct GeometryCase {
    unsigned width, height;
    int columns, rows, centre, spread, left, top, offset;
    int32_t scale, factor;
};

TEST_F(RaycastTest, ViewGeometryForSeveralSizes) {
    // On a 640 x 400 display (scale 2, a status bar of 80 rows). Scale is
    // trunc(columns / 2 * 44800 / 32768), the factor scale * 1024.
    const GeometryCase cases[] = {
        {640, 400, 640, 400, 319, 64, 0, 0, 0, 437, 447488},
        {640, 320, 640, 320, 319, 64, 0, 0, 0, 437, 447488},
        // viewSize 19: 16 columns each side, 8 rows above.
        {608, 304, 608, 304, 303, 60, 16, 8, 8 * 640 + 16, 415, 424960},
        {100, 101, 96, 100, 47, 9, 272, 110, 110 * 640 + 272, 65, 66560},
        {32, 20, 32, 20, 15, 3, 304, 150, 150 * 640 + 304, 21, 21504},
        // Larger than the display: the whole display.
        {5000, 5000, 640, 400, 319, 64, 0, 0, 0, 437, 447488},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_TRUE(SetViewGeometry(c.width, c.height));
        EXPECT_EQ(viewColumns, c.columns);
        EXPECT_EQ(viewRows, c.rows);
        EXPECT_EQ(viewCentreColumn, c.centre);
        EXPECT_EQ(aimSpread, c.spread);
        EXPECT_EQ(viewLeft, c.left);
        EXPECT_EQ(viewTop, c.top);
        EXPECT_EQ(viewOffset, c.offset);
        EXPECT_EQ(projectionScale, c.scale);
        EXPECT_EQ(wallHeightFactor, c.factor);
    }
}

TEST_F(RaycastTest, ViewGeometryBeforeTheDisplayOpens) {
    // Without a frame buffer the configured display size places the view,
    // and the column tables grow to hold it.
    VL_CloseDisplay();
    ASSERT_TRUE(columnAngles.empty());
    EXPECT_TRUE(SetViewGeometry(608, 304));
    EXPECT_EQ(viewLeft, 16);
    EXPECT_EQ(viewTop, 8);
    EXPECT_EQ(viewOffset, 8 * 640 + 16);
    EXPECT_GE(columnAngles.size(), 608u);
    EXPECT_GE(columnHeights.size(), 608u);
    EXPECT_EQ(columnAngles[0], -columnAngles[607]);
    // And no frame is drawn without a frame buffer.
    Place(32.5, 32.5, 0);
    EXPECT_FALSE(DrawWalls3D());
}

TEST_F(RaycastTest, ColumnAnglesOfASmallView) {
    // 32 columns: column 15 - i and 16 + i get +-trunc(atan(q / 44800) *
    // 572.9578) with q = i * 65536 / 32 = 2048 i. i = 1: atan(0.0457) =
    // 0.04568 rad -> 26.17; i = 15: atan(0.6857) = 0.6009 rad -> 344.3.
    SetViewGeometry(32, 20);
    const int16_t left[16] = {344, 0, 0, 0, 0, 0, 0, 0, 0, 0, 128, 103, 78, 52, 26, 0};
    for (int i : {0, 10, 11, 12, 13, 14, 15}) {
        EXPECT_EQ(columnAngles[static_cast<size_t>(i)], left[i]) << "column " << i;
        EXPECT_EQ(columnAngles[static_cast<size_t>(31 - i)], -left[i]) << "column " << 31 - i;
    }
    // Angles fall steadily from the left edge to the right edge.
    for (int i = 1; i < 32; ++i)
        EXPECT_LT(columnAngles[static_cast<size_t>(i)],
                  columnAngles[static_cast<size_t>(i - 1)] + (i == 16))
            << "column " << i;

    // 640 columns: the outermost columns look 36 degrees aside.
    SetViewGeometry(640, 400);
    EXPECT_EQ(columnAngles[0], 360);
    EXPECT_EQ(columnAngles[639], -360);
    EXPECT_EQ(columnAngles[319], 0);
    EXPECT_EQ(columnAngles[320], 0);
    EXPECT_EQ(columnAngles[318], 1);
}

// ---- walls ----

TEST_F(RaycastTest, WallAtAKnownDistance) {
    // A room x 28..39, y 28..36; the east wall (code 3) at x = 40.
    Level(2, 27, 27,
          {"22222222222222",
           "2............3",
           "2............3",
           "2............3",
           "2............3",
           "2............3",
           "2............3",
           "2............3",
           "2............3",
           "2............3",
           "22222222222222"});
    Place(32.5, 32.5, 0);
    Render();
    EXPECT_EQ(eyeX, Fixed(32.5) - eyeOffset);
    EXPECT_EQ(eyeY, Fixed(32.5));
    EXPECT_EQ(eyeTileX, 32);
    EXPECT_EQ(standTileX, 32);

    // Depth 40 - 32.16 = 0x7D700: height 447488 / 0x7D7 = 222, so 27 rows
    // above and below the middle.
    const int32_t expected = 222;
    EXPECT_EQ(HeightAtDepth(0x7D700), expected);
    for (int col = 200; col < 440; ++col) {
        SCOPED_TRACE("column " + std::to_string(col));
        ASSERT_EQ(PageAt(col), 5) << Frame("wall_known_distance");  // east/west page of code 3
        ASSERT_EQ(HeightAt(col), expected);
        // No mirroring when looking east: the texel column grows with y.
        const double y = YAtX(col, 40.0);
        const int texel = static_cast<int>(std::floor((y - std::floor(y)) * 64));
        EXPECT_LE(std::abs(TexelColumnAt(col) - texel), 1) << "y " << y;
    }
    EXPECT_EQ(TexelColumnAt(319), 31);
    EXPECT_EQ(TexelColumnAt(320), 31);

    // The strip covers rows 200 - 27 .. 200 + 26; ceiling above, floor below.
    EXPECT_EQ(ViewAt(320, 200 - 28), 0x1D);
    EXPECT_EQ(ViewAt(320, 200 - 27), 128 + 5);
    EXPECT_EQ(ViewAt(320, 200 + 26), 64 + 31);
    EXPECT_EQ(ViewAt(320, 200 + 27), floorColour);
    EXPECT_EQ(ViewAt(0, 0), 0x1D);
    EXPECT_EQ(ViewAt(639, 399), floorColour);
    EXPECT_EQ(smallestWallHeight, [] {
        int32_t least = 1 << 30;
        for (int c = 0; c < 640; ++c) least = std::min(least, HeightAt(c));
        return least;
    }());
}

TEST_F(RaycastTest, LookingAlongTheAxes) {
    // Distances from (32.5, 32.5): east 7.5 (code 3), west 4.5 (code 6),
    // north 6.5 (code 4), south 4.5 (code 5). The eye is 0x5700 behind.
    Level(2, 27, 25,
          {"24444444444442",
           "6............3",
           "6............3",
           "6............3",
           "6............3",
           "6............3",
           "6............3",
           "6............3",
           "6............3",
           "6............3",
           "6............3",
           "6............3",
           "25555555555552"});
    struct Case {
        int facing;
        int page;
        int32_t depth;
    } cases[] = {
        {0, 2 * 3 - 1, 0x78000 + eyeOffset},
        {90, 2 * 4 - 2, 0x68000 + eyeOffset},
        {180, 2 * 6 - 1, 0x48000 + eyeOffset},
        {270, 2 * 5 - 2, 0x48000 + eyeOffset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("facing " + std::to_string(c.facing));
        Place(32.5, 32.5, c.facing);
        Render();
        const int32_t height = HeightAtDepth(c.depth);
        // Every column near the middle sees the same flat wall straight on.
        for (int col = 280; col < 360; ++col) {
            ASSERT_EQ(PageAt(col), c.page) << "column " << col << Frame("axes");
            ASSERT_EQ(HeightAt(col), height) << "column " << col;
        }
        // Seen from inside the room no face is mirrored: the centre rays,
        // just left of the middle, all show texel column 31.
        EXPECT_EQ(TexelColumnAt(319), 31);
        EXPECT_EQ(TexelColumnAt(320), 31);
    }
}

TEST_F(RaycastTest, LookingIntoCorners) {
    // A square room 28..36 with the player in its middle; each diagonal
    // looks into a corner, one wall left of the middle and one right of it.
    Level(1, 27, 27,
          {"14444444441",
           "6.........3",
           "6.........3",
           "6.........3",
           "6.........3",
           "6.........3",
           "6.........3",
           "6.........3",
           "6.........3",
           "6.........3",
           "15555555551"});
    struct Case {
        int facing;
        int leftPage, rightPage;
    } cases[] = {
        {45, 2 * 4 - 2, 2 * 3 - 1},   // north wall, east wall
        {135, 2 * 6 - 1, 2 * 4 - 2},  // west, north
        {225, 2 * 5 - 2, 2 * 6 - 1},  // south, west
        {315, 2 * 3 - 1, 2 * 5 - 2},  // east, south
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("facing " + std::to_string(c.facing));
        Place(32.5, 32.5, c.facing);
        Render();
        for (int col = 0; col < 640; ++col) {
            if (col > 310 && col < 330) continue;  // the corner itself
            const bool left = col < 320;
            ASSERT_EQ(PageAt(col), left ? c.leftPage : c.rightPage)
                << "column " << col << Frame("corners");
            // The wall the ray meets, from the geometry.
            const int page = PageAt(col);
            double x, y;
            if (page == 2 * 3 - 1 || page == 2 * 6 - 1) {
                x = page == 2 * 3 - 1 ? 37.0 : 28.0;
                y = YAtX(col, x);
            } else {
                y = page == 2 * 4 - 2 ? 28.0 : 37.0;
                x = XAtY(col, y);
            }
            const int32_t expected = ExpectedHeight(x, y);
            ASSERT_NEAR(HeightAt(col), expected, 2 + expected / 50) << "column " << col;
        }
        // The two halves mirror each other.
        for (int i = 20; i < 320; i += 7)
            EXPECT_NEAR(HeightAt(319 - i), HeightAt(320 + i), 2 + HeightAt(320 + i) / 50) << i;
    }
}

TEST_F(RaycastTest, EyeOnAGridLineEntersTheRowAheadFirst) {
    // The eye lies exactly on the line y = 32 looking east: the rays that
    // lean north are in row 31 at once (the row is tested first on a tie),
    // those that lean south stay in row 32.
    Level(2, 28, 30,
          {"222222222222",
           "2.......4222",
           "2.......5222",
           "222222222222"});
    Place(33.0, 32.0, 0);
    Render();
    ASSERT_EQ(eyeY, 32 * tile);
    // Only a row crossing at the eye's own column marks (32, 31).
    EXPECT_EQ(seenTiles[32][31], 1);
    EXPECT_EQ(seenTiles[34][31], 1);
    EXPECT_EQ(PageAt(319), 2 * 4 - 1) << Frame("grid_line");  // code 4, west face
    EXPECT_EQ(PageAt(320), 2 * 4 - 1);
    EXPECT_EQ(PageAt(321), 2 * 5 - 1);
    EXPECT_EQ(PageAt(330), 2 * 5 - 1);

    // A wall in the row ahead at the eye's own column: the rays leaning
    // north meet its face where the eye stands, at the near height.
    tileGrid[32][31] = 8;
    Render();
    EXPECT_EQ(PageAt(319), 2 * 8 - 2) << Frame("grid_line_wall");
    EXPECT_EQ(HeightAt(319), HeightAtDepth(0));
    EXPECT_EQ(PageAt(321), 2 * 5 - 1);
}

TEST_F(RaycastTest, HeightsStepInGroupsOfFourColumns) {
    // A long wall seen at a slant from afar: neighbouring columns often
    // show the same texel column. Inside a group of four such a column
    // takes its left neighbour's height; the first column of a group
    // always works its height out afresh.
    Level(2, 1, 1,
          {"..............................................................",
           "..............................................................",
           "..............................................................",
           "..............................................................",
           "..............................................................",
           ".............................................................."});
    for (int x = 0; x < 64; ++x) tileGrid[x][7] = 3;
    Place(4.5, 2.5, 330);
    Render();
    int reused = 0, fresh = 0;
    for (int col = 1; col < 640; ++col) {
        if (PageAt(col) != 2 * 3 - 2 || PageAt(col - 1) != 2 * 3 - 2) continue;
        if (TexelColumnAt(col) != TexelColumnAt(col - 1)) continue;
        if (col % 4 != 0) {
            ++reused;
            ASSERT_EQ(HeightAt(col), HeightAt(col - 1)) << "column " << col;
        } else if (HeightAt(col) != HeightAt(col - 1)) {
            ++fresh;
        }
    }
    EXPECT_GT(reused, 20);
    EXPECT_GT(fresh, 0);
}

TEST_F(RaycastTest, AfterARowTheColumnIsTestedFirstOnATie) {
    // Facing north from just east of the line x = 32, the centre ray drifts
    // west by 57/65536 per row: it is still in column 32 at y = 32 and has
    // crossed into column 31 when it reaches y = 31 (at y = 31.72). Its
    // crossing of row 31 then lies in column cx itself, so the vertical
    // line is tested first and the ray meets the east face of (31, 31),
    // not the tile (31, 30) beyond the row.
    Level(2, 29, 28,
          {"2.......",
           "2.......",
           "2.6.....",
           "2.4.....",
           "2.......",
           "22222222"});
    playerActor->posX = (32 << 16) + 0x40;
    playerActor->posY = Fixed(32.5);
    playerActor->cellX = 32;
    playerActor->cellY = 32;
    playerActor->facing = 90;
    Render();
    ASSERT_EQ(tileGrid[31][31], 4);
    ASSERT_EQ(tileGrid[31][30], 6);
    EXPECT_EQ(seenTiles[32][31], 1);
    EXPECT_EQ(PageAt(319), 2 * 4 - 1) << Frame("column_tie");
    // Seen from the east the face is mirrored: y 31.72 -> 63 - 46.
    EXPECT_NEAR(TexelColumnAt(319), 63 - 46, 1);
}

TEST_F(RaycastTest, AWallVeryCloseKeepsTheNearHeight) {
    // Walking 0.2 tile from the north wall of a corridor: the leftmost
    // column meets that wall at a depth of 0.275 tile, raised to 0x5800.
    // Its height is 447488 / 88 = 5085 (half 635 rows, taller than the
    // view), and the strip is cropped by skipping texels: row 0 shows texel
    // 21, row 399 texel 42 (row u of the strip shows ceil(32 (u + 1) / 635)
    // - 1, and row 0 is u = 435).
    Level(2, 29, 32, {"...3"});
    Place(32.5, 32.2, 0);
    Render();
    EXPECT_EQ(HeightAt(0), 5085);
    EXPECT_EQ(HeightAtDepth(0x10000), 1748);  // one tile away: 218 rows each way
    ASSERT_EQ(PageAt(0), 2 * 2 - 2) << Frame("very_close");
    const uint8_t* page = PM_GetPage(2 * 2 - 2);
    const int texelColumn = TexelColumnAt(0);
    EXPECT_EQ(ViewAt(0, 0), page[texelColumn * 64 + 21]);
    EXPECT_EQ(ViewAt(0, 399), page[texelColumn * 64 + 42]);
}

// ---- seen tiles ----

TEST_F(RaycastTest, SeenTilesAreThoseTheRaysCross) {
    // A corridor x 30..40 in row 32, walls everywhere else. Facing east
    // from 32.5 the rays cross tiles 33..40 of the corridor; tiles behind
    // the eye stay unseen, the player's own tile is always marked.
    Level(1, 30, 32, {"..........."});
    Place(32.5, 32.5, 0);
    Render();
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y) {
            const bool expected = y == 32 && x >= 32 && x <= 40;
            EXPECT_EQ(seenTiles[x][y], expected ? 1 : 0) << x << "," << y;
        }

    // Looking west from the same spot: the tiles to the west, and the
    // player's tile again.
    Place(32.5, 32.5, 180);
    Render();
    for (int x = 28; x < 42; ++x)
        EXPECT_EQ(seenTiles[x][32], x >= 30 && x <= 32 ? 1 : 0) << x;
}

// ---- leaving the map ----

TEST_F(RaycastTest, RaysThatLeaveTheMapShowPageZeroAtTheBorder) {
    // An empty map: every ray leaves it.
    for (int facing : {0, 37, 90, 180, 270, 359}) {
        SCOPED_TRACE("facing " + std::to_string(facing));
        Place(32.5, 32.5, facing);
        Render();
        for (int col = 0; col < 640; ++col) {
            ASSERT_EQ(PageAt(col), 0) << "column " << col << Frame("leave_map");
            ASSERT_GT(HeightAt(col), 0);
        }
    }
    // Due east the ray leaves across x = 64: clamped to 0x400000, 31.84
    // tiles from the eye.
    Place(32.5, 32.5, 0);
    Render();
    EXPECT_EQ(HeightAt(319), HeightAtDepth(0x400000 - eyeX));

    // An eye outside the map (the player at its west edge looking east,
    // the eye a third of a tile behind) reads no tile outside the grid.
    for (int facing : {0, 90, 180, 270}) {
        Place(0.2, 0.2, facing);
        Render();
        Place(63.8, 63.8, (facing + 180) % 360);
        Render();
    }
    tileGrid[1][0] = 3;
    Place(0.2, 0.5, 0);
    Render();
    EXPECT_LT(eyeX, 0);
    EXPECT_EQ(PageAt(319), 2 * 3 - 1);
}

// ---- doors ----

// The half step to a door's middle plane is an arithmetic halving: odd
// negative slopes round down, not toward zero.
TEST(DoorHalfStep, HalvesArithmetically) {
    struct Case {
        int32_t slope, half;
    };
    for (const Case c : {Case{0, 0}, Case{4, 2}, Case{5, 2}, Case{-4, -2}, Case{-5, -3},
                         Case{-1, -1}, Case{0x10001, 0x8000}, Case{-0x10001, -0x8001}}) {
        EXPECT_EQ(DoorHalfStep(c.slope), c.half) << c.slope;
    }
}

TEST_F(RaycastTest, HalfOpenDoor) {
    // A door across the corridor at x = 36, its panel in the plane x = 36.5,
    // slid half open: the part y < 32.5 is open.
    Level(2, 29, 31,
          {"22222222222",
           "..........3",
           "22222222222"});
    AddDoor(36, 32, true, 0, 0x8000);
    const int32_t panelDepth = Fixed(36.5) - (Fixed(32.5) - eyeOffset);

    // Looking through the closed half: the panel, its texture slid by the
    // openness (y 32.75 - 0.5 -> texel column 16).
    Place(32.5, 32.75, 0);
    Render();
    EXPECT_EQ(PageAt(319), firstSprite - 7) << Frame("door_half_open");
    EXPECT_EQ(HeightAt(319), HeightAtDepth(panelDepth));
    EXPECT_NEAR(TexelColumnAt(319), 16, 1);

    // Through the open half: the wall behind it.
    Place(32.5, 32.25, 0);
    Render();
    EXPECT_EQ(PageAt(319), 2 * 3 - 1);
    EXPECT_EQ(HeightAt(319), HeightAtDepth(Fixed(39) - (Fixed(32.5) - eyeOffset)));
    EXPECT_EQ(seenTiles[36][32], 1);

    // From the middle the edge of the panel is at the centre: columns that
    // meet the plane at y >= 32.5 see the panel, the others pass.
    Place(32.5, 32.5, 0);
    Render();
    for (int col = 250; col < 390; ++col) {
        const double y = YAtX(col, 36.5), yDoor = YAtX(col, 36.0), yFar = YAtX(col, 39.0);
        if (std::abs(y - 32.5) < 0.01) continue;
        // Only rays that stay inside the corridor up to the door (and, past
        // the open half, up to the far wall).
        if (yDoor < 32.02 || yDoor > 32.98 || y > 32.98) continue;
        if (y < 32.5 && yFar < 32.02) continue;
        EXPECT_EQ(PageAt(col), y > 32.5 ? firstSprite - 7 : 2 * 3 - 1) << "column " << col;
        if (y > 32.5) {
            const int texel = static_cast<int>(std::floor((y - 32.5) * 64));
            EXPECT_LE(std::abs(TexelColumnAt(col) - texel), 1) << "column " << col;
        }
    }
}

TEST_F(RaycastTest, ClosedAndFullyOpenDoors) {
    Level(2, 29, 31,
          {"22222222222",
           "..........3",
           "22222222222"});
    AddDoor(36, 32, true, 0, 0);
    Place(32.5, 32.5, 0);
    Render();
    // Closed: the panel across the whole tile, texel column from y itself.
    for (int col = 280; col < 360; ++col) ASSERT_EQ(PageAt(col), firstSprite - 7) << col;
    EXPECT_EQ(TexelColumnAt(319), 31);
    EXPECT_EQ(HeightAt(319), HeightAtDepth(Fixed(36.5) - eyeX));

    // Fully open: the panel only where the fraction is 0xFFFF, so the rays
    // pass.
    doorOpenness[0] = 0xFFFF;
    Render();
    for (int col = 300; col < 340; ++col) ASSERT_EQ(PageAt(col), 2 * 3 - 1) << col;
}

TEST_F(RaycastTest, DoorPagesByLockKindAndEntryLine) {
    struct Case {
        int lockKind;
        int horizontalPage, verticalPage;
    } cases[] = {
        {0, firstSprite - 8, firstSprite - 7}, {1, firstSprite - 2, firstSprite - 1},
        {2, firstSprite - 2, firstSprite - 1}, {3, firstSprite - 2, firstSprite - 1},
        {4, firstSprite - 2, firstSprite - 1}, {5, firstSprite - 4, firstSprite - 3},
        {6, firstSprite - 8, firstSprite - 7}, {200, firstSprite - 8, firstSprite - 7},
    };
    // A door code past the door list is drawn as a closed plain door.
    Level(2, 29, 32, {"..........3"});
    tileGrid[36][32] = 0xFF;
    Place(32.5, 32.5, 0);
    Render();
    EXPECT_EQ(PageAt(319), firstSprite - 7);
    EXPECT_EQ(HeightAt(319), HeightAtDepth(Fixed(36.5) - eyeX));

    for (const Case& c : cases) {
        SCOPED_TRACE("lock kind " + std::to_string(c.lockKind));
        // A door entered across a vertical line: looking east at x = 36.
        Level(2, 29, 32, {"..........3"});
        doorCount = 0;
        AddDoor(36, 32, true, c.lockKind, 0);
        Place(32.5, 32.5, 0);
        Render();
        EXPECT_EQ(PageAt(319), c.verticalPage) << Frame("door_vertical");

        // One entered across a horizontal line: looking north at y = 28.
        std::memset(tileGrid, 2, sizeof tileGrid);
        for (int y = 25; y <= 34; ++y) tileGrid[32][y] = 0;
        doorCount = 0;
        AddDoor(32, 28, false, c.lockKind, 0);
        Place(32.5, 32.5, 90);
        Render();
        EXPECT_EQ(PageAt(319), c.horizontalPage) << Frame("door_horizontal");
        EXPECT_EQ(HeightAt(319), HeightAtDepth(eyeY - Fixed(28.5)));
    }
}

TEST_F(RaycastTest, WallsBesideAHorizontalDoorShowTheFrameOnVerticalFaces) {
    // A door across a north-south corridor at (32, 28), the tiles west and
    // east of it beside a door. Rays that lean aside inside the door tile
    // meet their faces on vertical lines: page S - 5, never the wall's own.
    std::memset(tileGrid, 2, sizeof tileGrid);
    for (int y = 22; y <= 34; ++y) tileGrid[32][y] = 0;
    tileGrid[31][28] = tileGrid[33][28] = 0x47;
    AddDoor(32, 28, false, 0, 0xFFFF);
    Place(32.5, 32.5, 90);
    Render();
    int frameLeft = 0, frameRight = 0;
    for (int col = 0; col < 640; ++col) {
        EXPECT_NE(PageAt(col), 2 * 7 - 2) << col << Frame("door_side_vertical");
        EXPECT_NE(PageAt(col), 2 * 7 - 1) << col;
        if (PageAt(col) == firstSprite - 5) ++(col < 320 ? frameLeft : frameRight);
    }
    EXPECT_GT(frameLeft, 0) << Frame("door_side_vertical");
    EXPECT_GT(frameRight, 0);
}

TEST_F(RaycastTest, ADoorSeenLastInOneFrameStartsAfreshInTheNext) {
    // A free-standing closed door in a large room. In the first frame the
    // rightmost column looks due east at it; in the second the leftmost
    // column does, and the rightmost one looks far to the south. The door
    // strip of the first frame must not reappear in the second.
    Level(1, 1, 1, {});
    for (int x = 1; x < 63; ++x)
        for (int y = 1; y < 63; ++y) tileGrid[x][y] = 0;
    AddDoor(36, 32, true, 0, 0);
    Place(32.5, 32.5, 36);
    Render();
    ASSERT_EQ(PageAt(639), firstSprite - 7);
    const int32_t doorHalf = HeightAt(639) >> 3;
    Place(32.5, 32.5, 324);
    Render();
    ASSERT_EQ(PageAt(0), firstSprite - 7);
    ASSERT_LT(HeightAt(639) >> 3, doorHalf / 2);
    EXPECT_EQ(ViewAt(639, 200 - doorHalf + 2), 0x1D) << Frame("door_two_frames");
    EXPECT_EQ(ViewAt(639, 200 + doorHalf - 2), floorColour);
}

TEST_F(RaycastTest, WallsBesideADoorShowTheDoorFrameOnlyTowardTheDoor) {
    // Door at (36, 32), open; the tiles north and south of it are code 7
    // marked as beside a door. A corridor runs west of the door, a room
    // lies east of it.
    Level(2, 29, 28,
          {"2222222.........2",
           "2222222.........2",
           "2222222.........2",
           "2222222g........2",
           "........D.......2",
           "2222222g........2",
           "2222222.........2",
           "2222222.........2",
           "22222222222222222"});
    // Column 36 is solid apart from the door and its two neighbours.
    for (int y = 28; y <= 36; ++y)
        if (y < 31 || y > 33) tileGrid[36][y] = 2;
    tileGrid[36][31] = tileGrid[36][33] = 0x47;
    AddDoor(36, 32, true, 0, 0xFFFF);
    const int frame = firstSprite - 6, normalNS = 2 * 7 - 2, normalEW = 2 * 7 - 1;

    // From the corridor the rays that lean aside inside the door tile meet
    // the faces of the neighbours that look into it: the frame page, on
    // both sides of the middle.
    Place(32.5, 32.5, 0);
    Render();
    int frameLeft = 0, frameRight = 0;
    for (int col = 0; col < 640; ++col) {
        EXPECT_NE(PageAt(col), normalNS) << col << Frame("door_side_corridor");
        EXPECT_NE(PageAt(col), normalEW) << col;
        if (PageAt(col) == frame) ++(col < 320 ? frameLeft : frameRight);
    }
    EXPECT_GT(frameLeft, 0) << Frame("door_side_corridor");
    EXPECT_GT(frameRight, 0);

    // From the room the same walls show their own east faces.
    Place(44.5, 32.5, 180);
    Render();
    int normal = 0;
    for (int col = 0; col < 640; ++col) {
        const double y = YAtX(col, 37.0);
        if ((y > 31.02 && y < 31.98) || (y > 33.02 && y < 33.98)) {
            ++normal;
            EXPECT_EQ(PageAt(col), normalEW) << "column " << col << Frame("door_side_room");
        }
    }
    EXPECT_GT(normal, 0);
}

// ---- the push wall ----

class PushWallTest : public RaycastTest {
protected:
    static void Push(int x, int y, int dir, int offset, int code) {
        pushX = static_cast<uint16_t>(x);
        pushY = static_cast<uint16_t>(y);
        pushDir = static_cast<uint8_t>(dir);
        pushOffset = static_cast<uint16_t>(offset);
        pushTics = static_cast<uint16_t>(offset * 2 + 1);
        pushTile = static_cast<uint8_t>(code);
        tileGrid[x][y] = 64;
        tileGrid[x + pushStepX[dir]][y + pushStepY[dir]] = 64;
    }
};

TEST_F(PushWallTest, BlockSeenAlongItsPath) {
    // Moving east from (36, 32), seen from the west: its west face is at
    // 36 + offset / 64.
    for (int offset : {0, 16, 32, 63}) {
        SCOPED_TRACE("offset " + std::to_string(offset));
        Level(2, 29, 32, {"..........3"});
        Push(36, 32, 1, offset, 8);
        Place(32.5, 32.5, 0);
        Render();
        const int32_t face = 36 * tile + offset * 1024;
        for (int col = 300; col < 340; ++col) {
            ASSERT_EQ(PageAt(col), 2 * 8 - 1) << "column " << col << Frame("push_east");
            ASSERT_EQ(HeightAt(col), HeightAtDepth(face - eyeX)) << "column " << col;
        }
        EXPECT_EQ(TexelColumnAt(319), 31);
    }
    // Moving north from (36, 30), seen from the south: its south face is at
    // 31 - offset / 64.
    for (int offset : {0, 20, 40, 63}) {
        SCOPED_TRACE("north, offset " + std::to_string(offset));
        std::memset(tileGrid, 2, sizeof tileGrid);
        for (int y = 26; y <= 37; ++y) tileGrid[36][y] = 0;
        Push(36, 30, 0, offset, 8);
        Place(36.5, 36.5, 90);
        Render();
        const int32_t face = 31 * tile - offset * 1024;
        EXPECT_EQ(PageAt(319), 2 * 8 - 2) << Frame("push_north");
        EXPECT_EQ(HeightAt(319), HeightAtDepth(eyeY - face));
    }
}

TEST_F(PushWallTest, BlockSeenFromTheSideIsDisplaced) {
    // Moving east, half way: the block covers x 36.5 .. 37.5 of row 32.
    // From the north, looking south, its north face shows the texture slid
    // with it; the vacated half of the origin tile and the part of the next
    // tile it has not reached show the wall behind.
    Level(2, 29, 26,
          {"..............",
           "..............",
           "..............",
           "..............",
           "..............",
           "..............",
           "2222222222222"});
    Push(36, 32, 1, 32, 8);
    Place(37.0, 28.5, 270);
    Render();
    int faceColumns = 0;
    for (int col = 0; col < 640; ++col) {
        const double x = XAtY(col, 32.0);
        SCOPED_TRACE("column " + std::to_string(col) + " x " + std::to_string(x));
        if (x > 36.52 && x < 37.48) {
            ++faceColumns;
            ASSERT_EQ(PageAt(col), 2 * 8 - 2) << Frame("push_side");
            ASSERT_EQ(HeightAt(col), ExpectedHeight(x, 32.0));
            // Looking south mirrors the texels: column 63 - u * 64.
            const int texel = 63 - static_cast<int>(std::floor((x - 36.5) * 64));
            ASSERT_LE(std::abs(TexelColumnAt(col) - texel), 1);
        } else if ((x > 36.02 && x < 36.48) || (x > 37.52 && x < 37.98)) {
            ASSERT_NE(PageAt(col), 2 * 8 - 2) << Frame("push_side");
        }
    }
    EXPECT_GT(faceColumns, 50);

    // From further east the rays that lean west past the block's leading
    // end, and reach x = 37.5 before the next row, meet its east face.
    Place(39.5, 28.5, 270);
    Render();
    int endColumns = 0;
    for (int col = 320; col < 640; ++col) {
        const double x = XAtY(col, 32.0);
        if (x > 37.52 && x < 37.98 && XAtY(col, 33.0) < 37.48) {
            ++endColumns;
            ASSERT_EQ(PageAt(col), 2 * 8 - 1) << "column " << col << Frame("push_end");
            const double y = YAtX(col, 37.5);
            ASSERT_NEAR(HeightAt(col), ExpectedHeight(37.5, y), 2 + HeightAt(col) / 50);
        }
    }
    EXPECT_GT(endColumns, 0);
}

TEST_F(PushWallTest, EyeInsideTheVacatedTile) {
    // Block moving east from (30, 32), three quarters through: it covers
    // 30.75 .. 31.75. The player follows it; the eye is in tile 30.
    Level(2, 26, 32, {"...............3"});
    Push(30, 32, 1, 48, 8);
    Place(30.6, 32.5, 0);
    Render();
    ASSERT_EQ(eyeTileX, 30);
    ASSERT_EQ(tileGrid[30][32], 64);
    EXPECT_EQ(PageAt(319), 2 * 8 - 1) << Frame("push_eye_inside");
    EXPECT_EQ(HeightAt(319), HeightAtDepth(30 * tile + 48 * 1024 - eyeX));
}

// ---- pages and failures ----

TEST_F(RaycastTest, AWallPageOutsideTheFileIsFatal) {
    // Code 20 owns pages 38 and 39; the file has 26. The first column
    // meets the south face of (30, 31).
    Level(20, 29, 32, {"...."});
    Place(30.5, 32.5, 0);
    EXPECT_EQ(test::FatalMessageOf([] { DrawWalls3D(); }),
              "PM_GetPage: Tried to access illegal page: 38");
}

TEST_F(RaycastTest, DoorPagesBelowTheFirstPageAreFatal) {
    // Only four wall pages: the plain door's page would be -4.
    WritePages(4);
    Level(1, 29, 32, {"....."});
    AddDoor(32, 32, true, 0, 0);
    Place(30.5, 32.5, 0);
    EXPECT_EQ(test::FatalMessageOf([] { DrawWalls3D(); }),
              "PM_GetPage: Tried to access illegal page: -3");
}

TEST_F(RaycastTest, AShortWallPageIsDrawnBlank) {
    WritePages(wallPages, 2 * 3 - 1);  // code 3's east/west page holds 100 bytes
    Level(2, 29, 32, {"..........3"});
    Place(32.5, 32.5, 0);
    Render();
    EXPECT_EQ(ViewAt(319, 199), 0);
    EXPECT_EQ(ViewAt(319, 200), 0);
    EXPECT_EQ(HeightAt(319), HeightAtDepth(Fixed(39) - eyeX));
}

TEST_F(RaycastTest, NoPixelAccessSkipsTheFrame) {
    SDL_Surface* saved = frameBuffer;
    frameBuffer = nullptr;
    Place(32.5, 32.5, 0);
    EXPECT_FALSE(DrawWalls3D());
    frameBuffer = saved;
}

// ---- the frame's surroundings ----

TEST_F(RaycastTest, CeilingColourByLevel) {
    struct Case {
        bool second;
        int episode, level;
        uint8_t colour;
    } cases[] = {
        {false, 0, 0, 0x1D}, {false, 0, 9, 0xBF}, {false, 1, 4, 0x8D}, {false, 2, 9, 0x98},
        {false, 4, 5, 0xD7}, {false, 5, 6, 0x7D}, {false, 5, 9, 0xDD}, {false, 6, 0, 0x1D},
        {true, 0, 0, 0x6F},  {true, 0, 16, 0xE1}, {true, 0, 20, 0xDC}, {true, 0, 21, 0x1D},
    };
    Level(2, 29, 32, {"..........3"});
    Place(32.5, 32.5, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.episode) + "/" + std::to_string(c.level));
        SetCurrentVariant(FirstVariantOf(c.second));
        gameProgress.episode = static_cast<int16_t>(c.episode);
        gameProgress.levelIndex = static_cast<int16_t>(c.level);
        EXPECT_EQ(CeilingColour(), c.colour);
        Render();
        // The wall in the middle covers rows 169 .. 230.
        EXPECT_EQ(ViewAt(320, 0), c.colour);
        EXPECT_EQ(ViewAt(320, 168), c.colour);
        EXPECT_EQ(ViewAt(320, 231), floorColour);
        EXPECT_EQ(ViewAt(320, 399), floorColour);
    }
}

TEST_F(RaycastTest, SmallerViewIsDrawnInsideItsFrame) {
    SetViewGeometry(608, 304);  // at (16, 8)
    std::memset(frameBuffer->pixels, 0xEE, static_cast<size_t>(frameBufferPitch) * 400);
    Level(2, 29, 32, {"..........3"});
    Place(32.5, 32.5, 0);
    Render();
    EXPECT_EQ(At(15, 100), 0xEE);
    EXPECT_EQ(At(16 + 303, 8), 0x1D);
    EXPECT_EQ(At(16 + 303, 8 + 303), floorColour);
    EXPECT_EQ(At(16 + 608, 100), 0xEE);
    EXPECT_EQ(At(100, 7), 0xEE);
    EXPECT_EQ(At(100, 8 + 304), 0xEE);
    EXPECT_EQ(PageAt(303), 2 * 3 - 1);
}

// ---- one strip ----

class StripTest : public RaycastTest {
protected:
    void SetUp() override {
        RaycastTest::SetUp();
        for (int i = 0; i < 64; ++i) strip[i] = static_cast<uint8_t>(100 + i);
        std::memset(frameBuffer->pixels, 0, static_cast<size_t>(frameBufferPitch) * 400);
        viewPixels = static_cast<uint8_t*>(frameBuffer->pixels);
        viewPitch = frameBufferPitch;
    }
    // Draws column 10 with height h and returns what each row shows: the
    // texel index, or -1 where nothing was drawn.
    std::vector<int> Draw(int32_t h) {
        std::memset(frameBuffer->pixels, 0, static_cast<size_t>(frameBufferPitch) * 400);
        columnHeights[10] = h;
        pendingColumn = 10;
        pendingTexels = strip;
        EmitColumn();
        std::vector<int> rows(static_cast<size_t>(viewRows));
        for (int r = 0; r < viewRows; ++r)
            rows[static_cast<size_t>(r)] = ViewAt(10, r) ? ViewAt(10, r) - 100 : -1;
        return rows;
    }
    uint8_t strip[64];
};

TEST_F(StripTest, HandWorkedHeights) {
    // Below 8 nothing is drawn.
    for (int32_t h : {0, 1, 7}) {
        for (int v : Draw(h)) ASSERT_EQ(v, -1) << h;
    }
    // Height 8: two rows around the middle, texels 31 and 63.
    std::vector<int> rows = Draw(8);
    EXPECT_EQ(rows[199], 31);
    EXPECT_EQ(rows[200], 63);
    EXPECT_EQ(rows[198], -1);
    EXPECT_EQ(rows[201], -1);
    EXPECT_EQ(ViewAt(11, 200), 0);  // one column only

    // Half 100: rows 100 .. 299, texel 0 at the top and 63 at the bottom.
    rows = Draw(800);
    EXPECT_EQ(rows[99], -1);
    EXPECT_EQ(rows[100], 0);
    EXPECT_EQ(rows[199], 31);
    EXPECT_EQ(rows[200], 32);
    EXPECT_EQ(rows[299], 63);
    EXPECT_EQ(rows[300], -1);

    // Half 400, twice the view: the middle half of the texels, 16 .. 47.
    rows = Draw(3200);
    EXPECT_EQ(rows[0], 16);
    EXPECT_EQ(rows[399], 47);
}

TEST_F(StripTest, TexelsSpreadEvenlyOverTheStrip) {
    // Drawn from the bottom up, row u of a strip of half h (u = 0 at its
    // top row mid - h) shows the last texel that reaches into it:
    // ceil(32 (u + 1) / h) - 1. Cropped strips keep the same mapping.
    for (int32_t half : {1, 3, 17, 31, 32, 33, 64, 150, 199, 200, 201, 333, 1000, 5000, 30000}) {
        SCOPED_TRACE("half " + std::to_string(half));
        std::memset(frameBuffer->pixels, 0, static_cast<size_t>(frameBufferPitch) * 400);
        std::vector<int> rows = Draw(half * 8);
        const int top = 200 - half;
        int last = -1;
        for (int r = 0; r < 400; ++r) {
            const bool inside = r >= top && r < 200 + half;
            if (!inside) {
                ASSERT_EQ(rows[static_cast<size_t>(r)], -1) << r;
                continue;
            }
            const double reach = 32.0 * (r - top + 1) / half;
            ASSERT_NEAR(rows[static_cast<size_t>(r)], reach - 0.5, 0.5 + 1e-9) << r;
            ASSERT_GE(rows[static_cast<size_t>(r)], last) << r;
            last = rows[static_cast<size_t>(r)];
        }
    }
}

// A whole column drawn into a buffer of its own (ceiling, floor and the
// strip over them) shows what the strip drawn into the view over the
// ceiling and floor shows, row for row, for strips shorter than the view,
// cropped at both ends, and on odd and even view heights. The bytes after
// the column may be overwritten; those before it never are.
TEST_F(StripTest, AColumnOfItsOwnMatchesTheStripInTheView) {
    constexpr uint8_t ceiling = 0x1D;
    for (int rows : {400, 398, 37}) {
        viewRows = rows;
        for (int32_t h = 0; h < 8 * 2 * rows + 200; h += (h < 600 ? 1 : 7)) {
            SCOPED_TRACE("rows " + std::to_string(rows) + ", height " + std::to_string(h));
            uint8_t* view = static_cast<uint8_t*>(frameBuffer->pixels);
            for (int r = 0; r < rows; ++r) view[r * frameBufferPitch + 10] = r < rows / 2 ? ceiling : floorColour;
            columnHeights[10] = h;
            pendingColumn = 10;
            pendingTexels = strip;
            EmitColumn();
            std::vector<uint8_t> own(static_cast<size_t>(rows) + 16, 0xAB);
            DrawWallColumn(own.data() + 8, ceiling, strip, h);
            for (int i = 0; i < 8; ++i) ASSERT_EQ(own[static_cast<size_t>(i)], 0xAB);
            for (int r = 0; r < rows; ++r)
                ASSERT_EQ(own[static_cast<size_t>(r) + 8], view[r * frameBufferPitch + 10]) << "row " << r;
            // Without texels: the ceiling and the floor only.
            DrawWallColumn(own.data() + 8, ceiling, nullptr, h);
            for (int r = 0; r < rows; ++r)
                ASSERT_EQ(own[static_cast<size_t>(r) + 8], r < rows / 2 ? ceiling : floorColour) << "row " << r;
        }
    }
}

}  // namespace
