// The fatal exit, on its own so that every module can end the program with a
// message without knowing the start-up that owns the shutdown order. The
// definitions live with the start-up's single exit path.
#pragma once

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
