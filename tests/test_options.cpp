// The command-line parser: every option, its messages and the usage text.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "options/options.h"
#include "support/test_support.h"

namespace {

// The process tests compare whole output, so this text must equal the program's first line to the
// letter, newline included. A plain version request prints this line and nothing else.
const std::string banner = "Tolvane 2026.11.21\n";

// The usage text as a user sees it, with the built-in sample rate.
const std::string usage =
    R"(Usage: tolvane [options]
Options:
 --help                 This help page
 --version              Print version information and exit
 --zevlevel <level>     Starts the game in the given level
 --baby                 Sets the difficulty to baby for zevlevel
 --easy                 Sets the difficulty to easy for zevlevel
 --normal               Sets the difficulty to normal for zevlevel
 --hard                 Sets the difficulty to hard for zevlevel
 --nowait               Skips intro screens
 --demotest             Skips right into the demo loop
 --fullscreen           Starts the game in fullscreen mode
 --nograbmouse          Does not grab the mouse in windowed mode
 --res <width> <height> Sets the screen resolution
                        (must be multiple of 320x200)
 --resf <w> <h>         Sets any screen resolution >= 320x200
                        (which may result in graphic errors)
 --joystick <index>     Use the index-th joystick if available
                        (-1 to disable joystick, default: 0)
 --joystickhat <index>  Enables movement with the given coolie hat
 --samplerate <rate>    Sets the sound sample rate (given in Hz, default: 44100)
 --audiobuffer <size>   Sets the size of the audio buffer (-> sound latency)
                        (given in bytes, default: 2048 / (44100 / samplerate))
 --ignorenumchunks      Ignores the number of chunks in VGAHEAD.*
                        (may be useful for some broken mods)
 --configdir <dir>      Directory where config file and save games are stored
                        (default: directory of the executable if writable)
 --game <name>          Data files to use: hm6, cvd, hm3, hm1 or cvm
                        (default: the first one found, in that order)
 --mission <mission>    Mission number to play (0-3)
                        (default: 0 -> .cvd, 1-3 -> .cv*, Cindervault only)
)";

// Keeps the parser's report (messages, error and help flags) together with the options it filled
// in, so that a test can check both from one return value.
struct Parsed {
    OptionParse result;
    LaunchOptions options;
};

// Builds the argument vector that main would receive and parses it into fresh options, so no call
// sees the results of another. The program name takes slot 0 and the closing null is not counted:
// {"--zevlevel", "12"} gives a count of 3 and four pointers. The vector and its strings are gone
// when the result is read, so the options must own their text.
Parsed Parse(const std::vector<std::string>& args) {
    std::vector<std::string> copies{"tolvane"};
    copies.insert(copies.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The loop variable must be a reference, because the pointers have to lead into the stored
    // strings. The strings must also all be in place by now, since adding one later could move
    // them and leave the pointers dangling.
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    Parsed p;
    p.result = ParseOptions(static_cast<int>(copies.size()), argv.data(), p.options);
    return p;
}

// One row of the table. The error flag is kept apart from the message text because an unknown
// option such as "--res640" sets the flag without adding a message.
struct OptionCase {
    std::vector<std::string> args;
    std::string messages;
    bool error;
    std::function<void(const LaunchOptions&)> check;
};

// Rows with nothing to verify pass this function rather than leave the field empty, because
// calling an empty std::function throws.
void NoCheck(const LaunchOptions&) {}

}  // namespace

TEST(Options, TableOfCases) {
    // The two lengths sit on either side of the limit: a directory of 254 characters is accepted,
    // while one of 255 is refused and leaves configDir empty.
    const std::string dir254(254, 'd'), dir255(255, 'd');
    // Where a row gives several options of one kind, the last one counts: "--hard" followed by
    // "--baby" ends at 0. A size for --res must divide evenly in both directions, so 640x480 fails
    // on the height (480 / 200 leaves 80) and 650x400 on the width (650 / 320 leaves 10). Zero and
    // negative sizes are refused with the same message.
    const std::vector<OptionCase> cases = {
        {{}, "", false,
         [](const LaunchOptions& o) {
             EXPECT_FALSE(o.debugMode);
             // The default equals the value of --easy. That is why the row for --easy puts --baby
             // in front of it: on its own, the option would leave no visible change.
             EXPECT_EQ(o.warpDifficulty, 1);
             EXPECT_EQ(o.warpLevel, -1);
             EXPECT_TRUE(o.grabMouse);
             EXPECT_EQ(o.displayWidth, 640u);
             EXPECT_EQ(o.displayHeight, 400u);
             EXPECT_TRUE(o.aspectCorrect);
             EXPECT_EQ(o.joystickIndex, 0);
             EXPECT_EQ(o.joystickHatIndex, -1);
             EXPECT_EQ(o.sampleRate, 44100);
             // The parser leaves -1 when no size is given; it does not work out the default that
             // the usage text describes.
             EXPECT_EQ(o.audioBufferBytes, -1);
             EXPECT_EQ(o.missionNumber, 0);
             // No value at all means that no game was chosen, which is different from any name. A
             // mission option alone is enough to fill the field in.
             EXPECT_FALSE(o.gameExtension.has_value());
             EXPECT_EQ(o.configDir, "");
         }},
        {{"--goobers"}, "", false, [](const LaunchOptions& o) { EXPECT_TRUE(o.debugMode); }},
        {{"--debugmode"}, "", false, [](const LaunchOptions& o) { EXPECT_TRUE(o.debugMode); }},
        {{"--hard", "--baby"}, "", false,
         [](const LaunchOptions& o) { EXPECT_EQ(o.warpDifficulty, 0); }},
        {{"--baby", "--easy"}, "", false,
         [](const LaunchOptions& o) { EXPECT_EQ(o.warpDifficulty, 1); }},
        {{"--normal"}, "", false, [](const LaunchOptions& o) { EXPECT_EQ(o.warpDifficulty, 2); }},
        {{"--hard"}, "", false, [](const LaunchOptions& o) { EXPECT_EQ(o.warpDifficulty, 3); }},
        {{"--nowait", "--demotest", "--fullscreen", "--nograbmouse", "--ignorenumchunks"}, "",
         false,
         [](const LaunchOptions& o) {
             EXPECT_TRUE(o.skipIntro);
             EXPECT_TRUE(o.demoTest);
             EXPECT_TRUE(o.fullScreen);
             // This field starts out true, so its option has to clear it, while the four others in
             // this row set theirs.
             EXPECT_FALSE(o.grabMouse);
             EXPECT_TRUE(o.ignoreChunkCount);
         }},
        {{"--zevlevel", "12"}, "", false,
         [](const LaunchOptions& o) { EXPECT_EQ(o.warpLevel, 12); }},
        {{"--zevlevel", " -7x"}, "", false,
         [](const LaunchOptions& o) { EXPECT_EQ(o.warpLevel, -7); }},
        {{"--zevlevel", "abc"}, "", false,
         [](const LaunchOptions& o) { EXPECT_EQ(o.warpLevel, 0); }},
        // A value is taken as it comes, even when it looks like an option.
        {{"--zevlevel", "--help"}, "", false,
         [](const LaunchOptions& o) { EXPECT_EQ(o.warpLevel, 0); }},
        {{"--zevlevel"}, "The zevlevel option is missing the level argument!\n", true, NoCheck},

        {{"--resf", "400", "300", "--res", "960", "600"}, "", false,
         [](const LaunchOptions& o) {
             // The size is 3 times 320x200. The --resf before it asks for a size that is no such
             // multiple, so the last expectation shows that --res turns the aspect correction on
             // again and does not merely leave it alone.
             EXPECT_EQ(o.displayWidth, 960u);
             EXPECT_EQ(o.displayHeight, 600u);
             EXPECT_TRUE(o.aspectCorrect);
         }},
        {{"--res", "320", "200"}, "", false,
         [](const LaunchOptions& o) { EXPECT_EQ(o.displayWidth, 320u); }},
        {{"--res", "640", "480"}, "Screen size must be a multiple of 320x200!\n", true, NoCheck},
        {{"--res", "650", "400"}, "Screen size must be a multiple of 320x200!\n", true, NoCheck},
        {{"--res", "-320", "-200"}, "Screen size must be a multiple of 320x200!\n", true, NoCheck},
        {{"--res", "0", "0"}, "Screen size must be a multiple of 320x200!\n", true, NoCheck},
        {{"--res"}, "The res option needs the width and/or the height argument!\n", true, NoCheck},
        // The lone value left over is examined as an argument of its own.
        {{"--res", "--nowait"}, "The res option needs the width and/or the height argument!\n",
         true, [](const LaunchOptions& o) { EXPECT_TRUE(o.skipIntro); }},
        {{"--resf", "321", "201"}, "", false,
         [](const LaunchOptions& o) {
             // One pixel above the minimum in each direction is accepted, although neither number
             // is a multiple. The price is that aspect correction goes off.
             EXPECT_EQ(o.displayWidth, 321u);
             EXPECT_EQ(o.displayHeight, 201u);
             EXPECT_FALSE(o.aspectCorrect);
         }},
        {{"--resf", "200", "100"},
         "Screen width must be at least 320!\nScreen height must be at least 200!\n", true,
         NoCheck},
        {{"--resf", "320", "199"}, "Screen height must be at least 200!\n", true, NoCheck},
        {{"--resf", "319", "200"}, "Screen width must be at least 320!\n", true, NoCheck},
        // The sizes are compared unsigned: -1 is a very large width.
        {{"--resf", "-1", "300"}, "", false,
         [](const LaunchOptions& o) { EXPECT_EQ(o.displayWidth, 0xFFFFFFFFu); }},
        {{"--resf", "640"}, "The resf option needs the width and/or the height argument!\n", true,
         NoCheck},

        {{"--joystick", "-1"}, "", false,
         [](const LaunchOptions& o) { EXPECT_EQ(o.joystickIndex, -1); }},
        {{"--joystick"}, "The joystick option is missing the index argument!\n", true, NoCheck},
        {{"--joystickhat", "2"}, "", false,
         [](const LaunchOptions& o) { EXPECT_EQ(o.joystickHatIndex, 2); }},
        {{"--joystickhat"}, "The joystickhat option is missing the index argument!\n", true,
         NoCheck},
        {{"--samplerate", "22050"}, "", false,
         [](const LaunchOptions& o) { EXPECT_EQ(o.sampleRate, 22050); }},
        {{"--samplerate"}, "The samplerate option is missing the rate argument!\n", true,
         NoCheck},
        {{"--audiobuffer", "1024"}, "", false,
         [](const LaunchOptions& o) { EXPECT_EQ(o.audioBufferBytes, 1024); }},
        {{"--audiobuffer"}, "The audiobuffer option is missing the size argument!\n", true,
         NoCheck},

        {{"--mission", "2"}, "", false,
         [](const LaunchOptions& o) {
             // Without a --game option, a mission also selects "cvd". The row for mission 0 shows
             // that this happens for the default number too, once it is given explicitly.
             EXPECT_EQ(o.missionNumber, 2);
             EXPECT_EQ(o.gameExtension, "cvd");
         }},
        {{"--mission", "0"}, "", false,
         [](const LaunchOptions& o) { EXPECT_EQ(o.gameExtension, "cvd"); }},
        {{"--mission", "3"}, "", false,
         [](const LaunchOptions& o) { EXPECT_EQ(o.missionNumber, 3); }},
        {{"--mission", "4"}, "The mission option must be between 0 and 3!\n", true, NoCheck},
        {{"--mission", "-1"}, "The mission option must be between 0 and 3!\n", true, NoCheck},
        {{"--mission"}, "The mission option is missing the mission argument!\n", true, NoCheck},
        {{"--mission", "1", "--game", "hm6"}, "", false,
         [](const LaunchOptions& o) {
             // The later --game replaces the "cvd" that --mission had set, but the mission number
             // stays as it was.
             EXPECT_EQ(o.missionNumber, 1);
             EXPECT_EQ(o.gameExtension, "hm6");
         }},
        {{"--game", "Whatever"}, "", false,
         [](const LaunchOptions& o) { EXPECT_EQ(o.gameExtension, "Whatever"); }},
        {{"--game"}, "The game option is missing the game argument!\n", true, NoCheck},

        {{"--configdir", dir254}, "", false,
         [dir254](const LaunchOptions& o) { EXPECT_EQ(o.configDir, dir254); }},
        {{"--configdir", dir255}, "The config directory is too long!\n", true,
         [](const LaunchOptions& o) { EXPECT_EQ(o.configDir, ""); }},
        {{"--configdir"}, "The configdir option is missing the dir argument!\n", true, NoCheck},

        // Options are matched as whole, case-sensitive words.
        {{"--res640"}, "", true, NoCheck},
        {{"--resf2"}, "", true, NoCheck},
        {{"--Res", "960", "600"}, "", true, NoCheck},
        {{"-res", "960", "600"}, "", true, NoCheck},
        {{"--nowaitx"}, "", true, [](const LaunchOptions& o) { EXPECT_FALSE(o.skipIntro); }},
        {{"--nowai"}, "", true, NoCheck},
        {{""}, "", true, NoCheck},
        {{"--version"}, "", true, NoCheck},

        // Parsing goes on after an error, and every message is kept in order.
        {{"--mission", "9", "--bogus", "--resf", "1", "1", "--hard"},
         "The mission option must be between 0 and 3!\n"
         "Screen width must be at least 320!\nScreen height must be at least 200!\n",
         true, [](const LaunchOptions& o) { EXPECT_EQ(o.warpDifficulty, 3); }},
    };
    for (const OptionCase& c : cases) {
        // The label names the row in any failure below, including those raised inside its check.
        // Each argument is cut to 20 characters to keep the long directory names readable, and the
        // brackets make an empty argument visible as "[]".
        std::string label;
        for (const auto& a : c.args) label += "[" + a.substr(0, 20) + "] ";
        SCOPED_TRACE(label);
        Parsed p = Parse(c.args);
        EXPECT_EQ(p.result.messages, c.messages);
        EXPECT_EQ(p.result.error, c.error);
        // This matters most for the row {"--zevlevel", "--help"}: there the word is consumed as
        // the level, so it must not also count as a request for help.
        EXPECT_FALSE(p.result.help);
        c.check(p.options);
    }
}

// Help and error are separate flags and can both be set. A request for help does not stop the
// parser, so options before it keep their effect and a bad option after it is still noticed.
TEST(Options, HelpIsNotAnErrorButIsRemembered) {
    Parsed p = Parse({"--fullscreen", "--help"});
    EXPECT_TRUE(p.result.help);
    EXPECT_FALSE(p.result.error);
    EXPECT_TRUE(p.options.fullScreen);

    p = Parse({"--help", "--bogus"});
    EXPECT_TRUE(p.result.help);
    EXPECT_TRUE(p.result.error);
}

// Leading white space is skipped, then one sign is allowed, then digits are read up to the first
// other character. "+-5" gives 0 because the second sign ends the number before a digit was seen,
// and "0x10" gives 0 because reading stops at the x. Values out of range are clamped to the limits
// of int, where the standard atoi promises nothing.
TEST(Options, NumbersAreReadLikeAtoi) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"12", 12},
        {"  +7", 7},
        {"\t\n\v\f\r -3", -3},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"+-5", 0},
        {"0x10", 0},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"99999999999999999999999", INT_MAX},
        {"-99999999999999999999999", INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseNumber(c.text), c.value);
    }
}

// Unlike ParseOptions, this function writes to the global launchOptions, so the test resets it at
// both ends. Only good command lines can be tried inside the test process: errors and help end the
// program, as the process tests show.
TEST(Options, ParseCommandLineReturnsWhenAllIsWell) {
    launchOptions = LaunchOptions{};
    char name[] = "tolvane";
    char* none[] = {name, nullptr};
    ParseCommandLine(1, none);
    // A count of 0 must be accepted as well, and the defaults must survive both calls.
    ParseCommandLine(0, none);
    EXPECT_EQ(launchOptions.warpDifficulty, 1);

    // The arguments are arrays because argv holds pointers to writable characters, which string
    // literals cannot supply.
    char nowait[] = "--nowait", joystick[] = "--joystick", index[] = "-1";
    char* argv[] = {name, nowait, joystick, index, nullptr};
    ParseCommandLine(4, argv);
    EXPECT_TRUE(launchOptions.skipIntro);
    EXPECT_EQ(launchOptions.joystickIndex, -1);
    launchOptions = LaunchOptions{};
}

// The expected text has 44100 written into it, so the same rate must be passed here. Spacing and
// line breaks count too.
TEST(Options, UsageTextIsExact) { EXPECT_EQ(UsageText(44100), usage); }

// What the program prints and its status, run as a user would run it.
TEST(OptionsProcess, ErrorsAndHelpEndInUsageWithStatusOne) {
    // After an error an empty line separates the banner and any messages from the usage, even when
    // there is no message, as for "--bogus". Plain help has no such line. When both apply, the
    // error layout is used.
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"--help"}, banner + usage},
        {{"--help", "--fullscreen"}, banner + usage},
        {{"--bogus"}, banner + "\n" + usage},
        {{"--bogus", "--help"}, banner + "\n" + usage},
        {{"--res", "640", "480"},
         banner + "Screen size must be a multiple of 320x200!\n" + "\n" + usage},
        {{"--resf", "200", "100"},
         banner + "Screen width must be at least 320!\nScreen height must be at least 200!\n" +
             "\n" + usage},
        {{"--nowait", "--zevlevel"},
         banner + "The zevlevel option is missing the level argument!\n" + "\n" + usage},
        // The usage shows the built-in rate, not the one just given.
        {{"--samplerate", "22050", "--help"}, banner + usage},
    };
    test::TempDir cwd;
    for (const auto& c : cases) {
        // Labelling by the first argument requires that no row has an empty argument list.
        SCOPED_TRACE(c.args.front());
        auto r = test::RunProcess(test::TolvaneBinary(), c.args, cwd.str(), {}, "", 20);
        // Asking for help also ends with status 1, and the messages go to standard output, so
        // standard error stays empty.
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

// ParseOptions itself reports --version as an error without a message, as the table above shows.
// The program still ends with status 0 here, so it has to deal with the version request apart from
// the parser's verdict, and before it prints the message about mission 9.
TEST(OptionsProcess, VersionWinsOverInvalidOptionsAndHelp) {
    test::TempDir cwd;
    auto r = test::RunProcess(test::TolvaneBinary(), {"--mission", "9", "--help", "--version"},
                              cwd.str(), {}, "", 20);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, banner);
    EXPECT_EQ(r.err, "");
}
