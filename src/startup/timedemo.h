// The headless benchmark of the whole game: every built-in demo played as
// fast as the machine allows, on the virtual clock, with a log of where the
// start-up time went.
#pragma once

// Notes the time at which a step of the start-up ended. The steps are
// printed by RunTimeDemo; outside a timedemo nothing is printed.
void StartupMark(const char* step);

// Before the engine boots: the headless drivers (unless the environment
// names others), the virtual clock, and no waits for a key.
void PrepareTimeDemo();

// After the engine has booted: prints the start-up log, plays every
// built-in demo launchOptions.timeDemoLoops times, printing per demo its
// frames, seconds, frames per second and the hash of the final game state,
// then the resident memory before and after, and exits with status 0
// without touching the settings file.
[[noreturn]] void RunTimeDemo();
