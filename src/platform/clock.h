// The one source of time. Everything that needs milliseconds or tics asks
// here, so tests and tools can run the program on a virtual clock.
#pragma once

#include <cstdint>

using ClockSource = uint32_t (*)();

// Milliseconds since the multimedia library started (or whatever the
// installed source says).
uint32_t SYS_Milliseconds();

// Installs a clock source; nullptr restores the real clock.
void SYS_SetClockSource(ClockSource source);

// Sleeps for ms milliseconds of the current clock. Under a virtual clock the
// installed sleeper is called instead (it usually advances the clock).
using SleepHook = void (*)(uint32_t ms);
void SYS_Sleep(uint32_t ms);
void SYS_SetSleepHook(SleepHook hook);
// The real clock and sleeper again, and the virtual clock back at 0.
void SYS_ResetClock();

// The 70 Hz game clock: milliseconds * 7 / 100, wrapping in 32 bits.
inline uint32_t TicsFromMilliseconds(uint32_t ms) { return ms * 7u / 100u; }
inline uint32_t ticClock() { return TicsFromMilliseconds(SYS_Milliseconds()); }
// The first millisecond at which the tic clock shows tic t.
inline uint32_t FirstMillisecondOf(uint32_t t) {
    return static_cast<uint32_t>((static_cast<uint64_t>(t) * 100 + 6) / 7);
}

// A virtual clock for tests and headless tools: time moves only when told.
namespace virtual_clock {
void Install(uint32_t startMs = 0);
void Uninstall();
void Advance(uint32_t ms);
uint32_t Now();
}  // namespace virtual_clock
