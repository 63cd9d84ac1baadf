// A display, a page file and a small level for the tests of the 3D frame
// (sprites, weapon, view frame, death turn).
//
// Every wall page is solid wallColour. Sprite pages are made for every
// logical sprite of the first game: most are solid SpriteColour(L); a few
// have images that tell which texel lands where (see SpriteImageOf).
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "actors/actors.h"
#include "doors/doors.h"
#include "enemies/state_table.h"
#include "level/level_state.h"
#include "options/options.h"
#include "paths/paths.h"
#include "platform/trig.h"
#include "playloop/playloop.h"
#include "platform/clock.h"
#include "support/frame_dump.h"
#include "support/saved_state.h"
#include "support/sdl_video.h"
#include "support/test_support.h"
#include "variants/variants.h"
#include "view3d/frame.h"
#include "view3d/view3d.h"
#include "zu_pm/pm_writer.h"
#include "zu_pm/zu_pm.h"
#include "zu_vl/vl_sdl.h"

namespace frame_test {

using test::SdlVideo;

inline constexpr int wallPages = 24;
inline constexpr uint8_t wallColour = 200;
inline constexpr uint8_t transparent = 255;
inline constexpr int32_t tile = 0x10000;

// Logical sprites with images of their own.
inline constexpr int columnsSprite = 2;  // texel (x, y) = 100 + x
inline constexpr int rowsSprite = 3;     // texel (x, y) = 100 + y
inline constexpr int lowerHalfSprite = 4;  // rows 32..63 only, SpriteColour(4)

// The result runs from 30 to 189, so it can't be mistaken for wallColour (200) or transparent
// (255). Ids 160 apart share a colour: 4 gives 34, and so does 164.
inline uint8_t SpriteColour(int logical) { return static_cast<uint8_t>(30 + logical % 160); }

inline bool IsWeaponSprite(int logical) { return logical >= 514 && logical < 534; }

// Fills the image row by row, so texel (x, y) is at y * 64 + x. The transparent half is applied
// last and therefore wins over a colour chosen earlier.
inline std::array<uint8_t, spritePixels> SpriteImageOf(int logical) {
    std::array<uint8_t, spritePixels> image{};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t c = SpriteColour(logical);
            // The values run from 100 to 163, still clear of wallColour and transparent, so a test
            // can subtract 100 from a pixel to learn which texel column was drawn there.
            if (logical == columnsSprite) c = static_cast<uint8_t>(100 + x);
            if (logical == rowsSprite) c = static_cast<uint8_t>(100 + y);
            // Weapons are held at the bottom of the view.
            if ((logical == lowerHalfSprite || IsWeaponSprite(logical)) && y < 32) c = transparent;
            image[static_cast<size_t>(y * 64 + x)] = c;
        }
    return image;
}

// The cast cuts towards zero, so the half must carry the sign of the value to round to nearest.
// Fixed(1.5) is 98304 and Fixed(-0.25) is -16384; adding +0.5 to the latter would give -16383.
inline Fixed16 Fixed(double tiles) { return static_cast<Fixed16>(tiles * tile + (tiles >= 0 ? 0.5 : -0.5)); }

class FrameTest : public ::testing::Test {
protected:
    // The order matters: dataDir and fileExtension are set before WritePages loads the page file,
    // and the display is open before ApplyViewSize fits a view to it.
    void SetUp() override {
        SetCurrentVariant(0);
        ComputeTrigTables();
        BuildWallPageTables();
        OpenDisplay(640, 400);
        dataDir = dir.str();
        fileExtension = "tst";
        WritePages();

        std::memset(tileGrid, 0, sizeof tileGrid);
        std::memset(doorList, 0, sizeof doorList);
        std::memset(doorOpenness, 0, sizeof doorOpenness);
        doorCount = 0;
        pushTics = pushOffset = pushX = pushY = 0;
        pushDir = pushTile = 0;
        ResetStatics();
        ResetActorList();
        // The whole record is replaced first, so no field keeps an old value; the next four lines
        // then override single fields.
        gameProgress = GameProgress{};
        gameProgress.lives = 3;
        gameProgress.health = 100;
        gameProgress.weaponInHand = -1;
        gameProgress.extraLifeScore = 1000000;
        playingDemo = recordingDemo = false;
        levelInPlay = false;
        dissolveInPending = false;
        crosshairOn = false;
        fpsCounterOn = false;
        borderColour = normalBorderColour;
        frameTics = 1;
        // Set after ResetActorList, so the reset can't undo it.
        playerActor->curState = &stateTable[ST_PlayerIdle];
        ApplyViewSize(21);
    }
    // The members are destroyed only after this runs, so the page file is released while its
    // directory still exists. The clock is uninstalled here although SetUp doesn't install it,
    // which lets a test do so without cleaning up itself.
    void TearDown() override {
        virtual_clock::Uninstall();
        PM_ReleasePageFile();
        VL_CloseDisplay();
        SetCurrentVariant(0);
        ResetStatics();
        ResetActorList();
    }

    // Closes the current display first, so a test can call this again to switch to another size.
    // The size goes through launchOptions, which must be filled in before VL_OpenDisplay.
    void OpenDisplay(unsigned width, unsigned height) {
        VL_CloseDisplay();
        launchOptions.displayWidth = width;
        launchOptions.displayHeight = height;
        launchOptions.fullScreen = false;
        VL_OpenDisplay();
        VL_SetupDissolve();
        ASSERT_NE(frameBuffer, nullptr);
    }

    // Writes the page file into the temporary directory and loads it at once. Its name ends in the
    // extension that SetUp put into fileExtension.
    void WritePages() {
        PageFileWriter writer;
        std::array<uint8_t, spritePixels> wall;
        wall.fill(wallColour);
        for (int p = 0; p < wallPages; ++p) writer.AddWall(wall);
        writer.BeginSprites();
        // One page per sprite number, made from the first logical sprite
        // that maps to it.
        std::vector<int> logicalOf;
        // Inverts SpriteNumberOf. Ids with a negative number get no page, and where ids share a
        // number the lowest id wins: if 5 and 9 both map to page 3, that page shows
        // SpriteColour(5), which is 35, for both.
        for (int l = 0; l < spriteIds; ++l) {
            const int n = SpriteNumberOf(l);
            if (n < 0) continue;
            if (static_cast<int>(logicalOf.size()) <= n) logicalOf.resize(static_cast<size_t>(n) + 1, -1);
            if (logicalOf[static_cast<size_t>(n)] < 0) logicalOf[static_cast<size_t>(n)] = l;
        }
        // Numbers that no id maps to still get a page, with the image of id 0. Leaving them out
        // would shift the later pages away from their sprite numbers.
        for (int l : logicalOf) writer.AddSprite(SpriteImageOf(l < 0 ? 0 : l), transparent);
        ASSERT_TRUE(writer.WriteTo((dir / "vswap.tst").string()));
        PM_LoadPageFile();
        // Confirms that the loaded file has the wall pages written above, with the sprites
        // starting right after them.
        ASSERT_EQ(pmFirstSpritePage, wallPages);
    }

    // Everything solid, then the rows laid from (x0, y0): '.' open, '#' wall.
    static void Level(int x0, int y0, std::initializer_list<const char*> rows) {
        std::memset(tileGrid, 1, sizeof tileGrid);
        int y = y0;
        for (const char* row : rows) {
            // The grid is indexed by column first. Any character other than '#' opens the tile,
            // and a short row leaves the rest solid: Level(10, 20, {"..#"}) opens (10, 20) and
            // (11, 20) only.
            for (int x = x0; *row; ++row, ++x) tileGrid[x][y] = *row == '#' ? 1 : 0;
            ++y;
        }
    }

    // Positions are in tiles, so 10.5 is the middle of tile 10: Fixed gives 0xA8000, and the shift
    // by 16 brings back cell 10. The cell must change together with the position, so tests should
    // move the player through here.
    static void Place(double x, double y, int facing) {
        playerActor->posX = Fixed(x);
        playerActor->posY = Fixed(y);
        playerActor->cellX = static_cast<uint16_t>(playerActor->posX >> 16);
        playerActor->cellY = static_cast<uint16_t>(playerActor->posY >> 16);
        playerActor->facing = static_cast<int16_t>(facing);
    }

    // Takes the slot at laststatobj and moves the end of the list past it. x and y must fit in a
    // byte and lie inside seenTiles, because the object keeps a pointer to that tile's entry.
    static StaticObj* AddStatic(int x, int y, int sprite, uint32_t flags = 0, ItemKind kind = IK_Decor) {
        StaticObj* s = laststatobj++;
        s->cellX = static_cast<uint8_t>(x);
        s->cellY = static_cast<uint8_t>(y);
        s->sprite = static_cast<int16_t>(sprite);
        s->seenCell = &seenTiles[x][y];
        s->staticFlags = flags;
        s->itemKind = static_cast<uint8_t>(kind);
        return s;
    }

    // Fields not assigned here stay as GetNewActor leaves them. The returned pointer lets a test
    // change the kind or other fields before drawing.
    static ActorObj* AddActor(double x, double y, const ActorState* state, Heading heading = HD_None) {
        ActorObj* a = GetNewActor();
        a->kind = AK_Rifleman;
        a->curState = state;
        a->posX = Fixed(x);
        a->posY = Fixed(y);
        a->cellX = static_cast<uint16_t>(a->posX >> 16);
        a->cellY = static_cast<uint16_t>(a->posY >> 16);
        a->heading = heading;
        a->alwaysActive = 0;
        return a;
    }

    // Walls and sprites of one frame into the frame buffer.
    static void DrawWorld() {
        // If the walls can't be drawn, this ends the helper before the sprites, but the calling
        // test goes on. Pixel access is ended once, after both passes have written to the buffer.
        ASSERT_TRUE(DrawWalls3D());
        DrawSprites();
        VL_EndPixelAccess(frameBuffer);
    }

    // Counts from the top left corner of the view, so ViewPixel(0, 0) equals Pixel(viewLeft,
    // viewTop). Rows are frameBufferPitch bytes apart, which may be more than the visible width.
    static uint8_t ViewPixel(int column, int row) {
        return static_cast<uint8_t*>(frameBuffer->pixels)[(viewTop + row) * frameBufferPitch + viewLeft + column];
    }
    static uint8_t Pixel(int x, int y) {
        return static_cast<uint8_t*>(frameBuffer->pixels)[y * frameBufferPitch + x];
    }

    // Covers only the globals that would otherwise keep this fixture's settings; the level, actor
    // and static state is reset by SetUp and TearDown instead.
    test::SavedState<LaunchOptions, std::string, std::string> saved{launchOptions, dataDir,
                                                                   fileExtension};
    test::TempDir dir;
};

}  // namespace frame_test
