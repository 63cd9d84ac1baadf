// The single exit path of the program.
#include <SDL.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/config.h"
#include "input/input.h"
#include "sound/sound.h"
#include "platform/clock.h"
#include "startup/startup.h"
#include "text/text.h"
#include "zu_ca/zu_ca.h"
#include "zu_pm/zu_pm.h"
#include "zu_vh/zu_vh.h"

namespace {
FatalTrap fatalTrap = nullptr;

// A message box blocks until someone answers it, so it is shown only where
// a person can see it: never on the headless drivers, never without a
// display server, and never when TOLVANE_NO_MESSAGEBOX is set.
bool MessageBoxWanted() {
    if (isatty(STDOUT_FILENO)) return false;
    if (const char* off = std::getenv("TOLVANE_NO_MESSAGEBOX"); off && *off) return false;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::string(driver) == "dummy" || std::string(driver) == "offscreen"))
        return false;
#if defined(__linux__) || defined(__FreeBSD__)
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
#endif
    return true;
}
}  // namespace

void SetFatalTrap(FatalTrap trap) { fatalTrap = trap; }

std::string FatalLine(const std::string& message) {
    if (!message.empty() && message.back() == '\n') return message;
    return message + "\n";
}

void ShutdownSubsystems() {
    US_StopUserServices();
    SD_CloseAudio();
    PM_ReleasePageFile();
    IN_Close();
    // The display itself needs no release before exit; the latched
    // pictures are the program's own surfaces.
    VH_FreeLatches();
    CA_Shutdown();
}

void ShutdownAndExit(const char* format, ...) {
    std::string message;
    if (format) {
        char small[256];
        va_list args;
        va_start(args, format);
        va_list again;
        va_copy(again, args);
        int needed = std::vsnprintf(small, sizeof small, format, args);
        va_end(args);
        if (needed < 0) {
            message.clear();
        } else if (static_cast<size_t>(needed) < sizeof small) {
            message = small;
        } else {
            message.resize(static_cast<size_t>(needed) + 1);
            std::vsnprintf(message.data(), message.size(), format, again);
            message.resize(static_cast<size_t>(needed));
        }
        va_end(again);
    }

    if (message.empty()) Config_Store();
    ShutdownSubsystems();

    int status = message.empty() ? 0 : 1;
    if (fatalTrap) fatalTrap(status, message.c_str());
    if (status == 0) std::exit(0);

    std::fputs(FatalLine(message).c_str(), stderr);
    std::fflush(stderr);
    std::fflush(stdout);
    if (MessageBoxWanted())
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, programTitle, message.c_str(), nullptr);
    SYS_Sleep(800);
    std::exit(1);
}

void OutOfMemoryAt(const char* module, int line) {
    ShutdownAndExit("Out of memory at %s:%i", module, line);
}
