/*
 * Collects time marks during the start-up and, for a timed run, plays the demos and reports their
 * speed. StartupMark appends to a list that RunTimeDemo prints once the engine is ready.
 * PrepareTimeDemo has to run before SDL is initialised and RunTimeDemo after the boot. The game
 * runs on the virtual clock, while the measurements use the steady clock and so show real time.
 */
#include "startup/timedemo.h"

#include <SDL.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hm_game/hm_game.h"
#include "options/options.h"
#include "platform/clock.h"
#include "playloop/playloop.h"
#include "startup/startup.h"
#include "variants/variants.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// Taken while the program's statics are set up, the nearest this code
// comes to the moment the process started.
const SteadyClock::time_point processStart = SteadyClock::now();

// Keeps only the pointer to the step's name, so callers must pass text that lives until the log is
// printed, such as a literal.
struct Mark {
    const char* step;
    SteadyClock::time_point at;
};
std::vector<Mark> startupMarks;

double MillisecondsBetween(SteadyClock::time_point from, SteadyClock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The resident set size in KiB, from the kernel's account of the process;
// 0 where there is none.
long ResidentKiB() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            // strtol skips the blanks after the label and stops at the unit that follows the
            // number.
            kib = std::strtol(line + 6, nullptr, 10);
            break;
        }
    std::fclose(status);
    return kib;
}

// The first column is the time since the previous mark, the second the time since processStart:
// marks at 12 and 30 ms print steps of 12 and 18.
void PrintStartupLog() {
    SteadyClock::time_point previous = processStart;
    for (const Mark& m : startupMarks) {
        std::printf("startup %-12s %8.2f ms  (at %8.2f ms)\n", m.step,
                    MillisecondsBetween(previous, m.at), MillisecondsBetween(processStart, m.at));
        previous = m.at;
    }
}

}  // namespace

void StartupMark(const char* step) { startupMarks.push_back({step, SteadyClock::now()}); }

void PrepareTimeDemo() {
    // The final 0 means do not overwrite, so a driver already named in the environment wins.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    virtual_clock::Install(0);
    launchOptions.skipIntro = true;
}

void RunTimeDemo() {
    StartupMark("ready");
    PrintStartupLog();
    const int demos = CurrentVariant().isDemoEdition ? 1 : builtInDemoCount;
    const long residentAtStart = ResidentKiB();
    long totalFrames = 0;
    double totalSeconds = 0;
    for (int loop = 0; loop < launchOptions.timeDemoLoops; ++loop) {
        for (int demo = 0; demo < demos; ++demo) {
            // A demo the data set lacks leaves the marker in place.
            gameProgress.levelTime = -1;
            const SteadyClock::time_point start = SteadyClock::now();
            const int outcome = Demo_RunPlayback(demo);
            const double seconds =
                std::chrono::duration<double>(SteadyClock::now() - start).count();
            // Still negative means that no level ran. Skipping here keeps the attempt's time out
            // of the totals, and the notice appears in the first loop only.
            if (gameProgress.levelTime < 0) {
                if (loop == 0) std::printf("timedemo %d: not in this data set\n", demo);
                continue;
            }
            // Whole division drops a partial frame: if demoFrameTics were 4, 1403 tics would count
            // as 350 frames.
            const long frames = gameProgress.levelTime / demoFrameTics;
            totalFrames += frames;
            totalSeconds += seconds;
            std::printf("timedemo %d: %ld frames %.3f s %.1f fps outcome %d state %016" PRIx64
                        "\n",
                        demo, frames, seconds, seconds > 0 ? frames / seconds : 0.0, outcome,
                        Game_StateHash());
            std::fflush(stdout);
        }
    }
    std::printf("timedemo total: %ld frames %.3f s %.1f fps\n", totalFrames, totalSeconds,
                totalSeconds > 0 ? totalFrames / totalSeconds : 0.0);
    std::printf("timedemo resident: %ld KiB at the start, %ld KiB at the end\n", residentAtStart,
                ResidentKiB());
    std::fflush(stdout);
    // ShutdownAndExit without a message would store the settings, so the subsystems are closed
    // directly; SDL_Quit still runs through atexit.
    ShutdownSubsystems();
    std::exit(0);
}
