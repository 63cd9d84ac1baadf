// The 3D frame drawn by several threads is the frame drawn by one, and the
// frame composed in one pass is the frame drawn step by step: walls,
// doors, the moving block, sprites, the weapon and the crosshair, and what
// the caster leaves for the rest of the game (the seen tiles, the column
// heights, the smallest wall), at several output and view sizes.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "frame_fixture.h"
#include "zu_vl/vl_workers.h"

namespace {

using namespace frame_test;

const auto* const sdlVideo = ::testing::AddGlobalTestEnvironment(new SdlVideo);

// Everything one frame leaves behind.
struct FrameResult {
    std::vector<uint8_t> frame, output, seen;
    std::vector<int32_t> heights;
    int32_t smallest = 0;
    bool operator==(const FrameResult&) const = default;
};

class RenderBandsTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // Walls with a texel pattern of their own on every page, so that a
        // strip drawn from the wrong texels or into the wrong column shows.
        PM_ReleasePageFile();
        PageFileWriter writer;
        std::array<uint8_t, spritePixels> image;
        for (int p = 0; p < wallPages; ++p) {
            for (int i = 0; i < spritePixels; ++i)
                image[static_cast<size_t>(i)] = static_cast<uint8_t>(1 + (i * 7 + p * 13 + i / 64) % 200);
            writer.AddWall(image);
        }
        writer.BeginSprites();
        int sprites = 0;
        for (int l = 0; l < spriteIds; ++l) sprites = std::max(sprites, SpriteNumberOf(l) + 1);
        for (int n = 0; n < sprites; ++n) {
            // A ring with holes: transparent texels inside and around.
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    const int dx = x - 32, dy = y - 32, r2 = dx * dx + dy * dy;
                    const bool solid = r2 < 30 * 30 && r2 > 8 * 8 && ((x / 5 + y / 7) % 4) != 0;
                    image[static_cast<size_t>(y * 64 + x)] =
                        solid ? static_cast<uint8_t>(20 + (n * 3 + x + y) % 200) : transparent;
                }
            writer.AddSprite(image, transparent);
        }
        ASSERT_TRUE(writer.WriteTo((dir / "vswap.tst").string()));
        PM_LoadPageFile();

        // A hall with pillars of several codes, a door half open, a door
        // frame, the moving block on its way, statics and actors.
        Level(1, 1, {"....................", "..#.....2.....3.....", "....................",
                     "......4.......#.....", "....................", "..5......#......6...",
                     "....................", "....#.......7.......", "....................",
                     "...................."});
        tileGrid[8][4] = 2;
        tileGrid[10][1] = 0x80;
        tileGrid[9][1] = 1 | 0x40;
        tileGrid[11][1] = 1 | 0x40;
        doorCount = 1;
        doorList[0].doorX = 10;
        doorList[0].doorY = 1;
        doorList[0].lockKind = 2;
        doorOpenness[0] = 0x7000;
        tileGrid[15][9] = tileGrid[16][9] = 64;
        pushX = 15;
        pushY = 9;
        pushDir = 1;
        pushOffset = 23;
        pushTile = 3;
        // Half of the statics show sprites 128 pages apart, which share a
        // slot of the kept decoded sprites.
        int apart = -1;
        for (int l = 3; l < spriteIds && apart < 0; ++l)
            if (SpriteNumberOf(2) >= 0 && SpriteNumberOf(l) == SpriteNumberOf(2) + 128) apart = l;
        ASSERT_GE(apart, 0);
        for (int i = 0; i < 30; ++i) {
            const int x = 2 + (i * 7) % 18, y = 2 + (i * 3) % 9;
            const int sprite = i % 4 == 0 ? 2 : i % 4 == 1 ? apart : 2 + i % 40;
            if (tileGrid[x][y] == 0) AddStatic(x, y, sprite);
        }
        for (int i = 0; i < 12; ++i) {
            ActorObj* a = AddActor(2.5 + (i * 5) % 17, 2.3 + (i * 2) % 9, &walking,
                                   static_cast<Heading>(i % 8));
            (void)a;
        }
        gameProgress.weaponInHand = 2;
        crosshairOn = true;
    }
    void TearDown() override {
        VL_SetDrawThreads(0);
        FrameTest::TearDown();
    }

    static FrameResult Render(int threads) {
        VL_SetDrawThreads(threads);
        std::memset(frameBuffer->pixels, 0, static_cast<size_t>(frameBufferPitch) * frameBuffer->h);
        RenderFrame3D();
        FrameResult r;
        const auto* f = static_cast<const uint8_t*>(frameBuffer->pixels);
        r.frame.assign(f, f + static_cast<size_t>(frameBufferPitch) * frameBuffer->h);
        const auto* o = static_cast<const uint8_t*>(outputSurface->pixels);
        r.output.assign(o, o + static_cast<size_t>(outputSurface->pitch) * outputSurface->h);
        r.seen.assign(&seenTiles[0][0], &seenTiles[0][0] + sizeof seenTiles);
        r.heights.assign(columnHeights.begin(), columnHeights.begin() + viewColumns);
        r.smallest = smallestWallHeight;
        return r;
    }

    // The same frame drawn step by step: the walls, then the sprites and
    // the weapon over them, then the crosshair.
    static std::vector<uint8_t> DrawnInSteps() {
        std::memset(frameBuffer->pixels, 0, static_cast<size_t>(frameBufferPitch) * frameBuffer->h);
        EXPECT_TRUE(DrawWalls3D());
        DrawSprites();
        DrawWeaponAndMarks();
        DrawCrosshair();
        VL_UnlockFrame();
        const auto* f = static_cast<const uint8_t*>(frameBuffer->pixels);
        return {f, f + static_cast<size_t>(frameBufferPitch) * frameBuffer->h};
    }

    ActorState walking{1, 0, 0, nullptr, nullptr, 0, "walk"};
};

TEST_F(RenderBandsTest, FramesMatchOneThreadWithTwoFourAndEight) {
    // The actors' state sprite: a logical sprite the edition has.
    for (int l = 100; l < spriteIds; ++l)
        if (SpriteNumberOf(l) >= 0) {
            walking.sprite = static_cast<int16_t>(l);
            break;
        }
    struct Size {
        unsigned width, height;
        int viewSize;
    };
    const Size sizes[] = {{640, 400, 21}, {640, 400, 15}, {1920, 1200, 20}, {1280, 800, 9},
                          {2560, 1600, 21}};
    int sprites = 0;
    for (const Size& size : sizes) {
        OpenDisplay(size.width, size.height);
        ApplyViewSize(size.viewSize);
        for (int view = 0; view < 12; ++view) {
            Place(3.5 + (view % 4) * 3.7, 2.6 + (view % 3) * 2.9, view * 31 % 360);
            const FrameResult one = Render(1);
            sprites += drawListCount;
            ASSERT_NE(one.frame, std::vector<uint8_t>(one.frame.size(), 0));
            // Sprites drawn with the walls, column by column, are the
            // sprites drawn over the finished walls, row by row.
            ASSERT_TRUE(DrawnInSteps() == one.frame)
                << size.width << "x" << size.height << " view size " << size.viewSize << ", view "
                << view;
            for (int threads : {2, 4, 8}) {
                const FrameResult many = Render(threads);
                ASSERT_TRUE(many == one) << size.width << "x" << size.height << " view size "
                                         << size.viewSize << ", view " << view << ", "
                                         << threads << " threads";
            }
        }
    }
    EXPECT_GT(sprites, 48);
}

// Work shared out over the pool reaches every item once, from calls of any
// size and with any number of threads, also when calls follow each other
// at once.
TEST(DrawThreads, EveryItemOnceInEveryCall) {
    for (int threads : {1, 2, 3, 8}) {
        VL_SetDrawThreads(threads);
        EXPECT_EQ(VL_DrawThreads(), threads);
        for (int items : {0, 1, 2, 7, 64, 1000}) {
            for (int call = 0; call < 20; ++call) {
                std::vector<int> hits(static_cast<size_t>(items), 0);
                std::vector<int> workerOf(static_cast<size_t>(items), -1);
                VL_RunParallel(items, [&](int item, int worker) {
                    ++hits[static_cast<size_t>(item)];
                    workerOf[static_cast<size_t>(item)] = worker;
                });
                for (int i = 0; i < items; ++i) {
                    ASSERT_EQ(hits[static_cast<size_t>(i)], 1) << threads << " " << items;
                    ASSERT_GE(workerOf[static_cast<size_t>(i)], 0);
                    ASSERT_LT(workerOf[static_cast<size_t>(i)], threads);
                }
            }
        }
    }
    VL_SetDrawThreads(0);
    EXPECT_GE(VL_DrawThreads(), 1);
}

// Work on fewer pixels than sharing out is worth stays on the calling
// thread, as worker 0, whatever the number of threads; larger work still
// reaches every item once.
TEST(DrawThreads, SmallWorkStaysOnTheCallingThread) {
    for (int threads : {1, 2, 8}) {
        VL_SetDrawThreads(threads);
        struct Case {
            int64_t pixels;
            bool small;
        };
        for (const Case& c : {Case{0, true}, Case{640 * 400, true}, Case{parallelMinPixels - 1, true},
                              Case{parallelMinPixels, false}, Case{3840 * 2400, false}}) {
            std::vector<int> hits(40, 0);
            std::vector<std::thread::id> by(40);
            VL_RunParallelFor(c.pixels, 40, [&](int item, int worker) {
                ++hits[static_cast<size_t>(item)];
                by[static_cast<size_t>(item)] = std::this_thread::get_id();
                if (c.small) {
                    EXPECT_EQ(worker, 0);
                }
            });
            for (int i = 0; i < 40; ++i) {
                ASSERT_EQ(hits[static_cast<size_t>(i)], 1) << threads << " threads, " << c.pixels << " pixels";
                if (c.small) {
                    ASSERT_EQ(by[static_cast<size_t>(i)], std::this_thread::get_id());
                }
            }
        }
    }
    VL_SetDrawThreads(0);
}

}  // namespace
