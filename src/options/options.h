// Launch settings, read once from the command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct LaunchOptions {
    bool debugMode = false;
    int warpDifficulty = 1;
    bool skipIntro = false;
    bool demoTest = false;
    int warpLevel = -1;
    bool fullScreen = false;
    bool grabMouse = true;
    uint32_t displayWidth = 640;
    uint32_t displayHeight = 400;
    bool aspectCorrect = true;
    int joystickIndex = 0;
    int joystickHatIndex = -1;
    int sampleRate = 44100;
    int audioBufferBytes = -1;
    int missionNumber = 0;
    std::optional<std::string> gameExtension;  // "hm6", "cvd", "hm3", "hm1", "cvm" or as given
    std::string configDir;                      // at most 255 characters; empty = current directory
    bool configDirGiven = false;                // "--configdir" was given (even as "")
    bool ignoreChunkCount = false;
    // Beyond the usage text: play every built-in demo as fast as possible,
    // print the figures and exit (--timedemo), this many times over
    // (--timedemoloops <n>).
    bool timeDemo = false;
    int timeDemoLoops = 1;
    // Beyond the usage text: "--<key> <value>" for each of the extra
    // settings (options/extras.h), checked here and applied over the
    // settings file when it is read.
    std::vector<std::pair<std::string, std::string>> extraSettings;
};

extern LaunchOptions launchOptions;
// Puts launchOptions back to the values of a launch without options.
void ResetLaunchOptions();

// The longest directory "--configdir" accepts: its length plus 2 must fit
// the 256-byte field of the settings record.
inline constexpr size_t configDirFieldSize = 256;

// Fills launchOptions from argv. Returns normally, or prints the usage text
// and ends the process with status 1 on an error or on --help.
void ParseCommandLine(int argc, char** argv);

// The outcome of examining the arguments, before anything is printed.
struct OptionParse {
    std::string messages;  // the option messages, in the order they arose
    bool error = false;    // an option was unknown or had a bad or missing value
    bool help = false;     // "--help" was given
};

// Examines argv[1..argc-1] into options. Never prints and never exits;
// ParseCommandLine does both from the result.
OptionParse ParseOptions(int argc, char** argv, LaunchOptions& options);

// Reads a number the way the C library's atoi does (leading white space, an
// optional sign, decimal digits, anything else ends it; no digits is 0).
// Values beyond the int range stop at INT_MAX or INT_MIN instead of being
// undefined.
int ParseNumber(const char* text);

// The usage text with the given default sample rate filled in.
std::string UsageText(int defaultSampleRate);
