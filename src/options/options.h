// Launch settings, read once from the command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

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
    std::string configDir;                      // at most 253 characters; empty = current directory
    bool ignoreChunkCount = false;
};

extern LaunchOptions launchOptions;

// Fills launchOptions from argv. Returns normally, or prints the usage text
// and ends the process with status 1 on an error or on --help.
void ParseCommandLine(int argc, char** argv);

// The usage text with the given default sample rate filled in.
std::string UsageText(int defaultSampleRate);
