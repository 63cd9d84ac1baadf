// Program start, the boot order, the front-end cycle and the single exit path.
#pragma once

#include <cstdint>
#include <string>

#include "platform/fatal.h"
#include "platform/trig.h"

inline constexpr const char* programName = "Tolvane";
inline constexpr const char* programVersion = "2026.11.21";
inline constexpr const char* programTitle = "Tolvane 2026.11.21";

// Runs the subsystems' shutdown steps in their order. Each step is safe when
// its subsystem never started.
void ShutdownSubsystems();

// A fatal message as it goes to standard error: ending with a line end,
// whether or not its text has one.
std::string FatalLine(const std::string& message);

void BootEngine();
[[noreturn]] void RunFrontEnd();

// Runs the start-up of main after the banner: hint, options, discovery.
// Returns the exit status for --version, otherwise does not return.
int TolvaneMain(int argc, char** argv);

// The edition hint from the executable's name: sets gameExtension when the
// name ends in "-" and a known extension.
void ApplyExecutableNameHint(const char* argv0);

void PlayJukebox();
