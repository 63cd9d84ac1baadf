// The status bar: every field lands at its place on the bar with the right
// picture, numbers are right-aligned with blank cells, the face follows the
// player's state, and nothing is drawn while the view fills the screen.
//
// The pictures are latches made here: each logical picture is a block of
// one colour (its number less 100), so the frame buffer says which picture
// was drawn where.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "config/config.h"
#include "level/level_state.h"
#include "player/player.h"
#include "playloop/playloop.h"
#include "variants/variants.h"
#include "zu_vh/vh_latches.h"
#include "zu_vl/vl_sdl.h"

namespace {

// Checks the status bar by running its drawing routines against an 8-bit frame buffer owned by the
// fixture and reading palette indexes back. SetUp makes the screen, fills pictureSurfaces and
// resets the shared globals, such as gameProgress, viewSize and levelInPlay, on which the results
// depend. A test then changes some of them, draws directly or through HurtPlayer or CollectItem,
// and hands the cells it expects to ExpectCells. Drawing accumulates in the buffer, so a test that
// runs several cases has to call Clear before each one.
constexpr int firstGameVariant = 0;
constexpr int secondGameVariant = 4;
constexpr int latchFirst = 133;
constexpr int latchLast = 182;

// With pictures 133 to 182 the colours run from 33 to 82. None is 0, the cleared background, so a
// nonzero pixel means something was drawn there.
uint8_t ColourOf(int picture) { return static_cast<uint8_t>(picture - 100); }

// Picture sizes in logical pixels, like the bar's own pieces: 8 x 16 digits
// and keys, a 24 x 32 face, a 48 x 24 weapon.
SDL_Point SizeOf(int picture) {
    // Both range tests come before the fallback; a picture outside them is taken to be 8 x 16,
    // which covers digits, the blank and keys.
    if (picture >= picWeaponFirst && picture < picWeaponFirst + 4) return {48, 24};
    if (picture >= picFaceFirst && picture <= picFaceVial) return {24, 32};
    return {8, 16};
}

// A cell of the bar that should hold a picture.
struct Cell {
    // Columns count steps of 8 logical pixels, while rows count single logical pixels, both from
    // the bar's top left corner. A face at column 17, row 4 thus starts 136 pixels across and 4
    // down, before scaling.
    int column;
    int row;
    int picture;
};

class StatusBar : public ::testing::Test {
protected:
    void SetUp() override {
        // Some tests switch to the second game, so the variant is set again before each test and
        // put back afterwards.
        SetCurrentVariant(firstGameVariant);
        UseScreen(640, 400, 2);
        InstallLatches();
        // The whole structure is reset first; the assignments below would be lost if they came
        // before it.
        gameProgress = GameProgress{};
        gameProgress.health = 100;
        gameProgress.lives = 3;
        gameProgress.weaponInHand = gameProgress.selectedWeapon = gameProgress.strongestWeapon = 1;
        gameProgress.extraLifeScore = extraLifePoints;
        // One below 21, the size at which the bar is hidden during play, so drawing works unless a
        // test changes it.
        viewSize = 20;
        levelInPlay = true;
        godMode = 0;
        // The face test points recentHurter at actors local to its own body, so it has to be null
        // again before the next test here.
        recentHurter = killerActor = nullptr;
        damageFlashTics = bonusFlashTics = 0;
    }

    void TearDown() override {
        VH_FreeLatches();
        FreeScreen();
        SetCurrentVariant(firstGameVariant);
        levelInPlay = false;
        godMode = 0;
    }

    void InstallLatches() {
        VH_FreeLatches();
        // Picture p sits at index 2 + p - 133, leaving the first two entries null: 133 is at 2 and
        // 182 at 51, which makes 52 entries.
        pictureSurfaces.assign(2 + latchLast - latchFirst + 1, nullptr);
        for (int picture = latchFirst; picture <= latchLast; ++picture) {
            const SDL_Point size = SizeOf(picture);
            SDL_Surface* s = SDL_CreateRGBSurface(0, size.x, size.y, 8, 0, 0, 0, 0);
            ASSERT_NE(s, nullptr) << SDL_GetError();
            // The surface is 8 bits deep, so the fill value is stored as a palette index without
            // any colour conversion.
            SDL_FillRect(s, nullptr, ColourOf(picture));
            pictureSurfaces[static_cast<size_t>(2 + picture - latchFirst)] = s;
        }
    }

    // May be called again within a test to change size or scale; the previous surface is freed
    // first, and the globals are pointed at the new one.
    void UseScreen(int w, int h, unsigned scale) {
        FreeScreen();
        screen = SDL_CreateRGBSurfaceWithFormat(0, w, h, 8, SDL_PIXELFORMAT_INDEX8);
        ASSERT_NE(screen, nullptr) << SDL_GetError();
        frameBuffer = screen;
        frameBufferPitch = screen->pitch;
        pixelScale = scale;
        Clear();
    }

    void FreeScreen() {
        if (screen) SDL_FreeSurface(screen);
        screen = nullptr;
        // The global shares the fixture's surface, so it is cleared as well and never points at
        // freed memory.
        frameBuffer = nullptr;
    }

    void Clear() {
        // Goes row by row because SDL may pad a row, making the pitch larger than the width.
        for (int y = 0; y < screen->h; ++y)
            std::memset(static_cast<uint8_t*>(screen->pixels) + y * screen->pitch, 0,
                        static_cast<size_t>(screen->w));
    }

    uint8_t Pixel(int x, int y) const {
        return static_cast<const uint8_t*>(screen->pixels)[y * screen->pitch + x];
    }

    int Scale() const { return static_cast<int>(pixelScale); }
    // The bar is 320 x 40 logical pixels, centred and flush with the bottom. At 640 x 400 and
    // scale 2 its corner is at (0, 320).
    int BarLeft() const { return (screen->w - 320 * Scale()) / 2; }
    int BarTop() const { return screen->h - 40 * Scale(); }

    int DrawnPixels() const {
        int n = 0;
        for (int y = 0; y < screen->h; ++y)
            for (int x = 0; x < screen->w; ++x) n += Pixel(x, y) != 0;
        return n;
    }

    // Every cell shows its picture over the picture's whole extent, and
    // nothing else was drawn.
    void ExpectCells(const std::vector<Cell>& cells) {
        // Two opposite corners of each cell prove its place and size, and the total count of drawn
        // pixels rules out strays. The count only works if the listed cells don't overlap. For a
        // face at column 17, row 4 and scale 2, the corners are (272, 328) and (319, 391), and the
        // area is 24 * 32 * 4 = 3072.
        const int s = Scale();
        int area = 0;
        for (const Cell& c : cells) {
            SCOPED_TRACE("cell " + std::to_string(c.column) + "," + std::to_string(c.row));
            const SDL_Point size = SizeOf(c.picture);
            const int x0 = BarLeft() + c.column * 8 * s, y0 = BarTop() + c.row * s;
            const int x1 = x0 + size.x * s - 1, y1 = y0 + size.y * s - 1;
            EXPECT_EQ(Pixel(x0, y0), ColourOf(c.picture)) << "picture " << c.picture;
            EXPECT_EQ(Pixel(x1, y1), ColourOf(c.picture)) << "picture " << c.picture;
            area += size.x * size.y * s * s;
        }
        EXPECT_EQ(DrawnPixels(), area);
    }

    SDL_Surface* screen = nullptr;
};

// Digit and blank pictures.
int D(int digit) { return picDigitFirst + digit; }
// A blank cell is a picture with a colour of its own here, so it must be listed among the expected
// cells and counts towards the drawn area.
constexpr int blank = picDigitBlank;

// Each row sets the field it depends on just before drawing, since gameProgress carries over from
// row to row. Level numbers are shown one above levelIndex, and a score of 1234567 keeps only
// 234567.
TEST_F(StatusBar, EveryFieldAtItsPlace) {
    struct Case {
        const char* what;
        std::function<void()> draw;
        std::vector<Cell> cells;
    };
    GameProgress& g = gameProgress;
    const std::vector<Case> cases = {
        {"level 1", [&] { g.levelIndex = 0; StatusLevel(); }, {{2, 16, blank}, {3, 16, D(1)}}},
        {"level 10", [&] { g.levelIndex = 9; StatusLevel(); }, {{2, 16, D(1)}, {3, 16, D(0)}}},
        {"score", [&] { g.score = 1234; StatusScore(); },
         {{6, 16, blank}, {7, 16, blank}, {8, 16, D(1)}, {9, 16, D(2)}, {10, 16, D(3)},
          {11, 16, D(4)}}},
        {"score of nothing", [&] { g.score = 0; StatusScore(); },
         {{6, 16, blank}, {7, 16, blank}, {8, 16, blank}, {9, 16, blank}, {10, 16, blank},
          {11, 16, D(0)}}},
        {"a score too long shows its last six digits", [&] { g.score = 1234567; StatusScore(); },
         {{6, 16, D(2)}, {7, 16, D(3)}, {8, 16, D(4)}, {9, 16, D(5)}, {10, 16, D(6)},
          {11, 16, D(7)}}},
        {"lives", [&] { g.lives = 3; StatusLives(); }, {{14, 16, D(3)}}},
        {"full health", [&] { g.health = 100; StatusHealth(); },
         {{21, 16, D(1)}, {22, 16, D(0)}, {23, 16, D(0)}}},
        {"low health", [&] { g.health = 7; StatusHealth(); },
         {{21, 16, blank}, {22, 16, blank}, {23, 16, D(7)}}},
        {"ammunition", [&] { g.ammo = 99; StatusAmmo(); }, {{27, 16, D(9)}, {28, 16, D(9)}}},
        {"no ammunition", [&] { g.ammo = 0; StatusAmmo(); }, {{27, 16, blank}, {28, 16, D(0)}}},
        {"no keys", [&] { g.keys = 0; StatusKeys(); }, {{30, 4, picNoKey}, {30, 20, picNoKey}}},
        {"first key", [&] { g.keys = 1; StatusKeys(); }, {{30, 4, picKey1}, {30, 20, picNoKey}}},
        {"second key", [&] { g.keys = 2; StatusKeys(); }, {{30, 4, picNoKey}, {30, 20, picKey2}}},
        {"both keys", [&] { g.keys = 3; StatusKeys(); }, {{30, 4, picKey1}, {30, 20, picKey2}}},
        {"the blade", [&] { g.weaponInHand = 0; StatusWeapon(); }, {{32, 8, 133}}},
        {"the gatling gun", [&] { g.weaponInHand = 3; StatusWeapon(); }, {{32, 8, 136}}},
        {"no weapon draws nothing", [&] { g.weaponInHand = -1; StatusWeapon(); }, {}},
        {"a face picture", [&] { StatusFace(picFaceHeavyHit); }, {{17, 4, picFaceHeavyHit}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        c.draw();
        ExpectCells(c.cells);
    }
}

// Index 19 shows the usual 20, but index 20 shows 18 instead of 21. Index 0 checks that the blank
// tens cell still works in this variant.
TEST_F(StatusBar, TheSecondGamesLevel20ShowsAs18) {
    SetCurrentVariant(secondGameVariant);
    struct Case {
        int16_t level;
        // A tens value of -1 stands for the blank picture.
        int tens, ones;
    };
    for (Case c : {Case{19, 2, 0}, Case{20, 1, 8}, Case{0, -1, 1}}) {
        SCOPED_TRACE(c.level);
        Clear();
        gameProgress.levelIndex = c.level;
        StatusLevel();
        ExpectCells({{2, 16, c.tens < 0 ? blank : D(c.tens)}, {3, 16, D(c.ones)}});
    }
}

// For a living player without god mode, the expected picture is 151, plus 3 for each stage of
// injury, plus the pose. Health 80 with pose 1 gives 151 + 3 + 1 = 155, and health 3 with pose 0
// gives 151 + 18 = 169. At health 0 the hurter's kind matters only in the first game.
TEST_F(StatusBar, TheFaceFollowsThePlayer) {
    ActorObj vial{};
    vial.kind = AK_Vial;
    ActorObj rifleman{};
    rifleman.kind = AK_Rifleman;
    struct Case {
        const char* what;
        int variant;
        int16_t health;
        int16_t pose;
        int32_t god;
        ActorObj* hurter;
        int picture;
    };
    const Case cases[] = {
        {"unhurt", firstGameVariant, 100, 0, 0, nullptr, 151},
        {"unhurt looking aside", firstGameVariant, 100, 2, 0, nullptr, 153},
        {"a bit hurt", firstGameVariant, 80, 1, 0, nullptr, 155},
        {"nearly dead", firstGameVariant, 3, 0, 0, nullptr, 169},
        {"dead", firstGameVariant, 0, 0, 0, &rifleman, 172},
        {"killed by a vial", firstGameVariant, 0, 0, 0, &vial, 180},
        {"god mode in the first game is the plain face", firstGameVariant, 50, 1, 1, nullptr,
         151 + 9 + 1},
        {"god mode in the second game", secondGameVariant, 50, 1, 1, nullptr, 175},
        {"the second game has no vial face", secondGameVariant, 0, 0, 0, &vial, 172},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetCurrentVariant(c.variant);
        Clear();
        gameProgress.health = c.health;
        gameProgress.facePose = c.pose;
        godMode = c.god;
        recentHurter = c.hurter;
        DrawFaceStatus();
        ExpectCells({{17, 4, c.picture}});
    }
}

// Size 21 hides the bar only while a level is in play; the same size outside play still draws. A
// number, the keys and the face are drawn together, so one of them ignoring the rule is enough to
// fail the hidden case.
TEST_F(StatusBar, NothingWhileTheViewFillsTheScreenInPlay) {
    struct Case {
        int size;
        bool inPlay;
        bool drawn;
    };
    for (Case c : {Case{21, true, false}, Case{21, false, true}, Case{20, true, true},
                   Case{4, true, true}}) {
        SCOPED_TRACE(c.size);
        viewSize = c.size;
        levelInPlay = c.inPlay;
        Clear();
        StatusHealth();
        StatusKeys();
        DrawFaceStatus();
        EXPECT_EQ(DrawnPixels() != 0, c.drawn);
    }
}

// At scale 3 the bar is 960 pixels wide, leaving (1000 - 960) / 2 = 20 on each side. The lives
// digit then starts at x = 20 + 14 * 24 = 356 and y = 480 + 48 = 528.
TEST_F(StatusBar, TheBarIsCentredOnAWideScreen) {
    UseScreen(1000, 600, 3);
    gameProgress.lives = 5;
    StatusLives();
    EXPECT_EQ(BarLeft(), 20);
    ExpectCells({{14, 16, D(5)}});
}

TEST_F(StatusBar, AMissingPictureIsSkipped) {
    SDL_FreeSurface(pictureSurfaces[2 + picKey1 - latchFirst]);
    // The entry must be null after the free, both to stand for a missing picture and so that
    // TearDown doesn't meet a freed surface. The other key slot is still expected to be drawn.
    pictureSurfaces[2 + picKey1 - latchFirst] = nullptr;
    gameProgress.keys = 1;
    StatusKeys();
    ExpectCells({{30, 20, picNoKey}});
}

// ---- what the player's routines redraw ----

TEST_F(StatusBar, DamageRedrawsHealthAndFace) {
    gameProgress.difficulty = 2;
    HurtPlayer(20, nullptr);
    // Health falls from 100 to 80 at this difficulty, which moves the face one stage on: 151 + 3
    // with pose 0.
    ExpectCells({{21, 16, blank}, {22, 16, D(8)}, {23, 16, D(0)}, {17, 4, 151 + 3 + 0}});
}

TEST_F(StatusBar, AHeavyHitInTheSecondGameShowsItsFace) {
    SetCurrentVariant(secondGameVariant);
    gameProgress.difficulty = 2;
    // Starts above zero so that the check below can tell that the hit reset it.
    faceTics = 50;
    HurtPlayer(40, nullptr);
    // Samples the top left pixel of the face cell: column 17 is 17 * 8 * 2 pixels across, and row
    // 4 is 8 pixels down at scale 2.
    EXPECT_EQ(Pixel(BarLeft() + 17 * 16, BarTop() + 8), ColourOf(picFaceHeavyHit));
    EXPECT_EQ(faceTics, 0);

    // Not when the hit is lighter.
    Clear();
    HurtPlayer(30, nullptr);
    // The two hits leave 100 - 40 - 30 = 30 health, so the ordinary face for that health is
    // expected.
    EXPECT_EQ(Pixel(BarLeft() + 17 * 16, BarTop() + 8), ColourOf(FacePictureFor(30, 0)));
}

// The cells list everything a pick-up may redraw, so an extra field would fail the pixel count.
// From 8 rounds the clip leads to 16 and the gatling gun to 14; the gun also changes the weapon
// picture and the face.
TEST_F(StatusBar, PickUpsRedrawTheirFields) {
    struct Case {
        const char* what;
        ItemKind kind;
        std::vector<Cell> cells;
    };
    const std::vector<Case> cases = {
        {"a key", IK_Key2, {{30, 4, picNoKey}, {30, 20, picKey2}}},
        {"a clip", IK_AmmoClip, {{27, 16, D(1)}, {28, 16, D(6)}}},
        {"treasure", IK_Treasure500,
         {{6, 16, blank}, {7, 16, blank}, {8, 16, blank}, {9, 16, D(5)}, {10, 16, D(0)},
          {11, 16, D(0)}}},
        {"the gatling gun grins", IK_GatlingGun,
         {{27, 16, D(1)}, {28, 16, D(4)}, {32, 8, 136}, {17, 4, picFaceGrin}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only these three are reset between rows; the weapon in hand stays as the previous row
        // left it.
        gameProgress.keys = 0;
        gameProgress.ammo = 8;
        gameProgress.score = 0;
        Clear();
        StaticObj item{5, 4, 100, nullptr, SF_Pickup, static_cast<uint8_t>(c.kind)};
        CollectItem(&item);
        ExpectCells(c.cells);
    }
}

}  // namespace
