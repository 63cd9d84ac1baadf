// The program entry, the exit path, the trig tables and the clock.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <SDL.h>

#include "options/options.h"
#include "paths/paths.h"
#include "platform/clock.h"
#include "platform/fatal.h"
#include "platform/trig.h"
#include "startup/startup.h"
#include "support/free_data_set.h"
#include "support/test_support.h"
#include "variants/variants.h"
#include "view3d/view3d.h"
#include "zu_ca/zu_ca.h"
#include "zu_vh/vh_latches.h"
#include "zu_vl/zu_vl.h"

// Exercises the services the program needs around its main loop: the version banner from a child
// process, the lookup tables for angles and wall pages, the tic clock, and the text of fatal
// exits. The table tests call the builder first and then read the globals it fills. The clock test
// puts virtual time in place before its first reading and removes it at the end, so later tests do
// not inherit it.
TEST(Startup, VersionPrintsBannerAndExitsZeroEvenAmidBadOptions) {
    auto r = test::RunProcess(test::TolvaneBinary(), {"--bogus", "--res", "1", "--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Tolvane 2026.11.21\n");
    EXPECT_EQ(r.err, "");
}

TEST(TrigTables, SineHasExactQuarterPointsAndSymmetry) {
    ComputeTrigTables();
    EXPECT_EQ(trigSine[0], 0);
    EXPECT_EQ(trigSine[180], 0);
    EXPECT_EQ(trigSine[360], 0);
    EXPECT_EQ(trigSine[90], 65536);
    EXPECT_EQ(trigSine[270], -65536);
    // The sine table runs a quarter turn past 360, so index 449 must repeat index 89.
    EXPECT_EQ(trigSine[450 - 1], trigSine[89]);
    for (int d = 1; d < 90; ++d) {
        EXPECT_EQ(trigSine[180 - d], trigSine[d]);
        EXPECT_EQ(trigSine[180 + d], -trigSine[d]);
        EXPECT_EQ(trigSine[360 - d], -trigSine[d]);
        EXPECT_EQ(trigSine[360 + d], trigSine[d]);
    }
    // sin(30 degrees) accumulated in single precision lands just under 0.5.
    EXPECT_NEAR(trigSine[30], 32768, 3);
    EXPECT_NEAR(trigSine[45], 46341, 3);
}

TEST(TrigTables, TangentQuarterTurnIsReciprocalMirrored) {
    ComputeTrigTables();
    // The divisor is 1800 / pi, so an entry spans a tenth of a degree and is sampled at its
    // middle, here 0.05 degrees.
    EXPECT_EQ(trigTangent[0], static_cast<int32_t>(std::tan(0.5 / 572.9578247070313) * 65536.0));
    EXPECT_EQ(trigTangent[899], static_cast<int32_t>(65536.0 / std::tan(0.5 / 572.9578247070313)));
    // Near 45 degrees both halves meet at about 1.0.
    EXPECT_NEAR(trigTangent[449], 65536, 200);
    EXPECT_NEAR(trigTangent[450], 65536, 200);
    for (int i = 1; i < 900; ++i) EXPECT_GE(trigTangent[i], trigTangent[i - 1]);
}

TEST(WallPages, EachCodeHasALightAndADarkPage) {
    BuildWallPageTables();
    EXPECT_EQ(northSouthPages[0], 0);
    EXPECT_EQ(eastWestPages[0], 0);
    EXPECT_EQ(northSouthPages[1], 0);
    EXPECT_EQ(eastWestPages[1], 1);
    // Code c maps to pages 2(c - 1) and 2(c - 1) + 1, so 63 gives 124 and 125.
    EXPECT_EQ(northSouthPages[63], 124);
    EXPECT_EQ(eastWestPages[63], 125);
}

TEST(Clock, TicsAreSeventyPerSecondAndWrapInThirtyTwoBits) {
    virtual_clock::Install(0);
    EXPECT_EQ(ticClock(), 0u);
    virtual_clock::Advance(1000);
    EXPECT_EQ(ticClock(), 70u);
    virtual_clock::Advance(14);
    EXPECT_EQ(ticClock(), 70u);  // 1014 * 7 / 100 = 70.98
    virtual_clock::Install(0xFFFFFFFFu);
    // The product wraps before the division: 0xFFFFFFFF * 7 becomes 4294967289, which gives
    // 42949672 tics.
    EXPECT_EQ(ticClock(), 0xFFFFFFFFu * 7u / 100u);
    SYS_Sleep(800);  // the virtual sleeper advances time instead of waiting
    EXPECT_EQ(virtual_clock::Now(), 0xFFFFFFFFu + 800u);
    virtual_clock::Uninstall();
}

TEST(ShutdownAndExit, FatalMessageIsFormattedAtAnyLength) {
    // A text this long would show up a fixed-size buffer that cuts the message.
    std::string longText(1000, 'x');
    std::string message =
        test::FatalMessageOf([&] { ShutdownAndExit("start %s end %d", longText.c_str(), 7); });
    EXPECT_EQ(message, "start " + longText + " end 7");
    EXPECT_EQ(test::FatalMessageOf([] { OutOfMemoryAt("src/zu_ca", 550); }),
              "Out of memory at src/zu_ca:550");
}

TEST(ShutdownAndExit, StandardErrorLineEndsOnce) {
    struct Case {
        const char* message;
        const char* line;
    };
    for (const Case c : {Case{"SD_SetPosition: Illegal position", "SD_SetPosition: Illegal position\n"},
                         Case{"DigiList not initialized!\n", "DigiList not initialized!\n"},
                         Case{"two\nlines", "two\nlines\n"}, Case{"\n", "\n"}}) {
        EXPECT_EQ(FatalLine(c.message), c.line) << c.message;
    }
}

// A start-up that dies after the audio step, on a data set whose graphics
// header is empty: the message reaches standard error as a whole line and
// the process ends, whatever sample rate was asked for. A rate of zero or
// less opens no audio device (on the dummy driver such a device's thread
// would sleep for ever between buffers, and the exit would wait for it).
TEST(StartupProcess, FatalErrorAfterTheAudioStepEndsTheProgram) {
    test::TempDir data;
    for (const auto& file : std::filesystem::directory_iterator(test::SharedFreeDataSet("hm6")))
        std::filesystem::copy(file.path(), data / file.path().filename().string());
    test::WriteFile(data / "vgahead.hm6", std::vector<uint8_t>{});
    test::TempDir config;
    struct Case {
        const char* rate;
        bool audio;
    };
    for (const Case c : {Case{"44100", true}, Case{"-5", false}, Case{"0", false}}) {
        SCOPED_TRACE(c.rate);
        const auto r = test::RunProcess(test::TolvaneBinary(),
                                        {"--samplerate", c.rate, "--nowait", "--configdir", config.str()},
                                        data.str(), {}, "", 120);
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_NE(r.err.find("vgahead.hm6 does not match"), std::string::npos) << r.err;
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.back(), '\n');
        const std::string refused = std::string("Unable to open audio: Sample rate ") + c.rate;
        EXPECT_EQ(r.out.find(refused) == std::string::npos, c.audio) << r.out;
    }
}

// The latched pictures are the program's own surfaces: the exit path frees
// them with the other subsystems, on a fatal error as on a normal quit.
TEST(ShutdownAndExit, FreesTheLatches) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ResetPathState();
    dataDir = test::SharedFreeDataSet("hm6");
    fileExtension = graphicsExtension = audioExtension = "hm6";
    SetCurrentVariant(IdentifyVariant("hm6"));
    launchOptions.displayWidth = 320;
    launchOptions.displayHeight = 200;
    VL_OpenDisplay();
    CA_OpenGraphics();
    VH_LoadLatches();
    ASSERT_NE(tileSurface, nullptr);
    ASSERT_FALSE(pictureSurfaces.empty());
    EXPECT_EQ(test::FatalMessageOf([] { ShutdownAndExit("stop"); }), "stop");
    EXPECT_EQ(tileSurface, nullptr);
    EXPECT_TRUE(pictureSurfaces.empty());
    VL_CloseDisplay();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
