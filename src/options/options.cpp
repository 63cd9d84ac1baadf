// The command-line parser. Every argument is examined even after an error,
// so that all of the user's mistakes are reported in one run; the usage text
// follows once at the end.
#include "options/options.h"

#include "options/extras.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Turns the command line into launchOptions. ParseCommandLine has ParseOptions look up each
// argument in optionTable and then among the extra settings, and the matching handler stores its
// values and records complaints in an OptionParse. Printing and leaving the process happen only in
// ParseCommandLine, so ParseOptions can run on any LaunchOptions object. Handlers may store a
// value before refusing it, so the options are fit for use only when no error was recorded.
LaunchOptions launchOptions;

void ResetLaunchOptions() { launchOptions = LaunchOptions{}; }

// Null gives 0, as does text without digits. "12abc" gives 12, and "--5" gives 0 because only one
// sign is taken.
int ParseNumber(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // One past INT_MAX is kept so that INT_MIN can be read; beyond it the
    // value stops growing.
    const long long limit = static_cast<long long>(INT_MAX) + 1;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Capping after each digit keeps the next multiplication far inside the range of long
        // long, however many digits follow. "99999999999" stays at 2147483648, which becomes
        // INT_MAX below.
        if (value > limit) value = limit;
    }
    // The cap negated is exactly INT_MIN, so this conversion always fits.
    if (negative) return static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

namespace {

using Values = char* const*;

// One option: its exact spelling, how many values follow it, the message
// when they are missing, and what it does with them.
struct OptionSpec {
    const char* name;
    // ParseOptions checks that this many arguments remain before it calls apply, and skips them
    // afterwards. A handler may read v[0] to v[valueCount - 1] and no further.
    int valueCount;
    const char* missingMessage;
    void (*apply)(LaunchOptions& o, Values v, OptionParse& out);
};

// Messages add up and the error flag is never cleared, so a later good option cannot hide an
// earlier mistake.
void Refuse(OptionParse& out, const char* message) {
    out.messages += message;
    out.error = true;
}

// A width of 0 is a multiple of 320 too, but an output of no pixels is no
// screen size, so --res asks for at least 320x200.
void ApplyRes(LaunchOptions& o, Values v, OptionParse& out) {
    o.displayWidth = static_cast<uint32_t>(ParseNumber(v[0]));
    o.displayHeight = static_cast<uint32_t>(ParseNumber(v[1]));
    o.aspectCorrect = true;
    const uint32_t w = o.displayWidth, h = o.displayHeight;
    // The height must match the width's multiple: 640 is 2 times 320, so only 400 passes, and
    // 640x480 is refused here though --resf takes it.
    if (w == 0 || w % 320 != 0 || h != w / 320 * 200)
        Refuse(out, "Screen size must be a multiple of 320x200!\n");
}

void ApplyResf(LaunchOptions& o, Values v, OptionParse& out) {
    o.displayWidth = static_cast<uint32_t>(ParseNumber(v[0]));
    o.displayHeight = static_cast<uint32_t>(ParseNumber(v[1]));
    // The last of --res and --resf on the command line decides this flag along with the size.
    o.aspectCorrect = false;
    // The two checks are independent, so a size that is too small both ways gives both messages.
    if (o.displayWidth < 320) Refuse(out, "Screen width must be at least 320!\n");
    if (o.displayHeight < 200) Refuse(out, "Screen height must be at least 200!\n");
}

void ApplyMission(LaunchOptions& o, Values v, OptionParse& out) {
    o.missionNumber = ParseNumber(v[0]);
    // Choosing a mission also chooses the data files. A later --game replaces this extension, and
    // a --mission after --game sets it back to "cvd".
    o.gameExtension = "cvd";
    // The cast turns a negative number into a very large one, so one comparison refuses both -1
    // and 4.
    if (static_cast<unsigned>(o.missionNumber) > 3)
        Refuse(out, "The mission option must be between 0 and 3!\n");
}

void ApplyConfigDir(LaunchOptions& o, Values v, OptionParse& out) {
    // With the field size of 256, a directory of 254 characters fits and one of 255 is refused. A
    // refused directory leaves configDir and configDirGiven as they were.
    if (std::strlen(v[0]) + 2 <= configDirFieldSize) {
        o.configDir = v[0];
        o.configDirGiven = true;
    }
    else
        Refuse(out, "The config directory is too long!\n");
}

// Searched in this order; the first exact match wins.
constexpr OptionSpec optionTable[] = {
    {"--goobers", 0, nullptr, [](LaunchOptions& o, Values, OptionParse&) { o.debugMode = true; }},
    {"--debugmode", 0, nullptr, [](LaunchOptions& o, Values, OptionParse&) { o.debugMode = true; }},
    {"--baby", 0, nullptr, [](LaunchOptions& o, Values, OptionParse&) { o.warpDifficulty = 0; }},
    {"--easy", 0, nullptr, [](LaunchOptions& o, Values, OptionParse&) { o.warpDifficulty = 1; }},
    {"--normal", 0, nullptr, [](LaunchOptions& o, Values, OptionParse&) { o.warpDifficulty = 2; }},
    {"--hard", 0, nullptr, [](LaunchOptions& o, Values, OptionParse&) { o.warpDifficulty = 3; }},
    {"--nowait", 0, nullptr, [](LaunchOptions& o, Values, OptionParse&) { o.skipIntro = true; }},
    {"--demotest", 0, nullptr, [](LaunchOptions& o, Values, OptionParse&) { o.demoTest = true; }},
    {"--zevlevel", 1, "The zevlevel option is missing the level argument!\n",
     [](LaunchOptions& o, Values v, OptionParse&) { o.warpLevel = ParseNumber(v[0]); }},
    {"--fullscreen", 0, nullptr,
     [](LaunchOptions& o, Values, OptionParse&) { o.fullScreen = true; }},
    {"--nograbmouse", 0, nullptr,
     [](LaunchOptions& o, Values, OptionParse&) { o.grabMouse = false; }},
    {"--res", 2, "The res option needs the width and/or the height argument!\n", ApplyRes},
    {"--resf", 2, "The resf option needs the width and/or the height argument!\n", ApplyResf},
    {"--joystick", 1, "The joystick option is missing the index argument!\n",
     [](LaunchOptions& o, Values v, OptionParse&) { o.joystickIndex = ParseNumber(v[0]); }},
    {"--joystickhat", 1, "The joystickhat option is missing the index argument!\n",
     [](LaunchOptions& o, Values v, OptionParse&) { o.joystickHatIndex = ParseNumber(v[0]); }},
    {"--samplerate", 1, "The samplerate option is missing the rate argument!\n",
     [](LaunchOptions& o, Values v, OptionParse&) { o.sampleRate = ParseNumber(v[0]); }},
    {"--audiobuffer", 1, "The audiobuffer option is missing the size argument!\n",
     [](LaunchOptions& o, Values v, OptionParse&) { o.audioBufferBytes = ParseNumber(v[0]); }},
    {"--mission", 1, "The mission option is missing the mission argument!\n", ApplyMission},
    {"--game", 1, "The game option is missing the game argument!\n",
     [](LaunchOptions& o, Values v, OptionParse&) { o.gameExtension = v[0]; }},
    {"--configdir", 1, "The configdir option is missing the dir argument!\n", ApplyConfigDir},
    {"--ignorenumchunks", 0, nullptr,
     [](LaunchOptions& o, Values, OptionParse&) { o.ignoreChunkCount = true; }},
    {"--timedemo", 0, nullptr, [](LaunchOptions& o, Values, OptionParse&) { o.timeDemo = true; }},
    {"--timedemoloops", 1, "The timedemoloops option is missing the count argument!\n",
     [](LaunchOptions& o, Values v, OptionParse& out) {
         o.timeDemo = true;
         // Asking for a loop count switches the timed demo on by itself, without --timedemo. Text
         // that is no number reads as 0 and is refused below.
         o.timeDemoLoops = ParseNumber(v[0]);
         if (o.timeDemoLoops < 1) Refuse(out, "The timedemoloops count must be at least 1!\n");
     }},
    {"--help", 0, nullptr, [](LaunchOptions&, Values, OptionParse& out) { out.help = true; }},
};

// The whole argument must match, so "--res" and "--resf" stay apart and a form like "--res=640" is
// not found.
const OptionSpec* FindOption(const char* arg) {
    for (const OptionSpec& spec : optionTable)
        if (std::strcmp(arg, spec.name) == 0) return &spec;
    return nullptr;
}

// The usage text around its one number, the default sample rate.
constexpr const char* usageHead =
    "Usage: tolvane [options]\n"
    "Options:\n"
    " --help                 This help page\n"
    " --version              Print version information and exit\n"
    " --zevlevel <level>     Starts the game in the given level\n"
    " --baby                 Sets the difficulty to baby for zevlevel\n"
    " --easy                 Sets the difficulty to easy for zevlevel\n"
    " --normal               Sets the difficulty to normal for zevlevel\n"
    " --hard                 Sets the difficulty to hard for zevlevel\n"
    " --nowait               Skips intro screens\n"
    " --demotest             Skips right into the demo loop\n"
    " --fullscreen           Starts the game in fullscreen mode\n"
    " --nograbmouse          Does not grab the mouse in windowed mode\n"
    " --res <width> <height> Sets the screen resolution\n"
    "                        (must be multiple of 320x200)\n"
    " --resf <w> <h>         Sets any screen resolution >= 320x200\n"
    "                        (which may result in graphic errors)\n"
    " --joystick <index>     Use the index-th joystick if available\n"
    "                        (-1 to disable joystick, default: 0)\n"
    " --joystickhat <index>  Enables movement with the given coolie hat\n"
    " --samplerate <rate>    Sets the sound sample rate (given in Hz, default: ";
// Begins by closing the parenthesis left open at the end of usageHead; UsageText puts the number
// between the two.
constexpr const char* usageTail =
    ")\n"
    " --audiobuffer <size>   Sets the size of the audio buffer (-> sound latency)\n"
    "                        (given in bytes, default: 2048 / (44100 / samplerate))\n"
    " --ignorenumchunks      Ignores the number of chunks in VGAHEAD.*\n"
    "                        (may be useful for some broken mods)\n"
    " --configdir <dir>      Directory where config file and save games are stored\n"
    "                        (default: directory of the executable if writable)\n"
    " --game <name>          Data files to use: hm6, cvd, hm3, hm1 or cvm\n"
    "                        (default: the first one found, in that order)\n"
    " --mission <mission>    Mission number to play (0-3)\n"
    "                        (default: 0 -> .cvd, 1-3 -> .cv*, Cindervault only)\n";

}  // namespace

std::string UsageText(int defaultSampleRate) {
    return std::string(usageHead) + std::to_string(defaultSampleRate) + usageTail;
}

namespace {

// "--<key> <value>" for one of the extra settings; false when argv[i] names
// none of them. Moves i past the value it takes.
bool ParseExtraOption(int argc, char** argv, int& i, LaunchOptions& options, OptionParse& out) {
    const std::string_view arg = argv[i];
    // Returning false means that the argument is not an extra setting, and ParseOptions then
    // counts it as unknown. The length test keeps a bare "--" from being looked up as an empty
    // key.
    if (arg.size() < 3 || arg.substr(0, 2) != "--" || !IsExtraSettingKey(arg.substr(2))) return false;
    const std::string key(arg.substr(2));
    if (i + 1 >= argc || !argv[i + 1]) {
        Refuse(out, ("The " + key + " option is missing its value!\n").c_str());
        // True although the value is missing: the option was recognised and its error is already
        // recorded, so the caller has nothing to add.
        return true;
    }
    // The next argument is taken as the value whatever it looks like. In "--rumble --nowait" the
    // second word is used up as a refused value and does not skip the intro.
    const std::string value = argv[++i];
    // The trial object only checks the value and is then thrown away. The accepted pair is kept as
    // text, because LoadExtraSettings has to apply it after the settings file for the command line
    // to win.
    ExtraSettings trial;
    std::string why;
    if (ApplyExtraSetting(key, value, trial, why))
        options.extraSettings.emplace_back(key, value);
    else
        Refuse(out, ("The " + key + " option " + why + "!\n").c_str());
    return true;
}

}  // namespace

OptionParse ParseOptions(int argc, char** argv, LaunchOptions& options) {
    OptionParse out;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        const OptionSpec* spec = argv[i] ? FindOption(argv[i]) : nullptr;
        // Tried only when the option table has no match. On success i already stands on the value,
        // and the loop's own step moves past it.
        if (!spec && argv[i] && ParseExtraOption(argc, argv, i, options, out)) continue;
        if (!spec) {
            // An unknown or null argument adds no message; the error flag alone brings up the
            // usage text.
            out.error = true;
            continue;
        }
        // For "tolvane --res 640", argc is 3 and i is 1, so one argument remains where two are
        // needed. The message is recorded, and "640" is then looked up as an option itself and
        // counts as unknown.
        if (argc - 1 - i < spec->valueCount) {
            // The remaining arguments are still examined as options.
            Refuse(out, spec->missingMessage);
            continue;
        }
        spec->apply(options, argv + i + 1, out);
        // Skips the values only; the loop's increment skips the option itself.
        i += spec->valueCount;
    }
    return out;
}

void ParseCommandLine(int argc, char** argv) {
    if (argc < 2) return;
    // Read before parsing, because ParseOptions writes straight into launchOptions and
    // --samplerate would otherwise change the default shown in the usage text.
    const int defaultSampleRate = launchOptions.sampleRate;
    OptionParse result = ParseOptions(argc, argv, launchOptions);
    if (!result.error && !result.help) return;
    std::fputs(result.messages.c_str(), stdout);
    // The empty line sets the messages apart from the usage text; --help without an error prints
    // the usage text alone.
    if (result.error) std::fputs("\n", stdout);
    std::fputs(UsageText(defaultSampleRate).c_str(), stdout);
    std::fflush(stdout);
    // The status is 1 for --help as well as for errors.
    std::exit(1);
}
