// Program start, the boot order, the front-end cycle and the single exit path.
#pragma once

#include <cstdint>

inline constexpr const char* programName = "Tolvane";
inline constexpr const char* programVersion = "2026.11.21";
inline constexpr const char* programTitle = "Tolvane 2026.11.21";

// Ends the program. No format (or an empty result) is the normal quit:
// the settings are written and the status is 0. Any text is a fatal error:
// it goes to standard error (and to a message box when standard output is
// not a terminal) and the status is 1.
[[noreturn]] void ShutdownAndExit(const char* format = nullptr, ...)
    __attribute__((format(printf, 1, 2)));

// Allocation failures in the archive, page-file, display, picture and demo
// modules name the module and a fixed line.
[[noreturn]] void OutOfMemoryAt(const char* module, int line);

// A fatal trap replaces the process exit of ShutdownAndExit. Tests and fuzz
// targets install one that throws, so that a fatal path can be checked in
// process. The trap must not return.
using FatalTrap = void (*)(int status, const char* message);
void SetFatalTrap(FatalTrap trap);

// Runs the subsystems' shutdown steps in their order. Each step is safe when
// its subsystem never started.
void ShutdownSubsystems();

void BootEngine();
[[noreturn]] void RunFrontEnd();

// Runs the start-up of main after the banner: hint, options, discovery.
// Returns the exit status for --version, otherwise does not return.
int TolvaneMain(int argc, char** argv);

// The edition hint from the executable's name: sets gameExtension when the
// name ends in "-" and a known extension.
void ApplyExecutableNameHint(const char* argv0);

// Trigonometric tables in 16.16 fixed point.
inline constexpr int fineAngles = 3600;
extern int32_t trigTangent[fineAngles / 4];
extern int32_t trigSine[450];
void ComputeTrigTables();

void PlayJukebox();
