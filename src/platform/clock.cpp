/*
 * Routes time and sleeping through two replaceable function pointers and falls back to SDL while
 * they are null. The virtual clock installs a matching pair over one shared counter, so a sleep
 * returns at once and moves the time by exactly the amount asked for.
 */
#include "platform/clock.h"

#include <SDL.h>

namespace {
// The installed time source and sleeper (null: the real clock) and the time
// of the virtual clock.
struct ClockState {
    ClockSource clockSource = nullptr;
    SleepHook sleepHook = nullptr;
    uint32_t virtualNow = 0;
};
ClockState clockState;
inline constexpr auto& clockSource = clockState.clockSource;
inline constexpr auto& sleepHook = clockState.sleepHook;
inline constexpr auto& virtualNow = clockState.virtualNow;

uint32_t VirtualSource() { return virtualNow; }
void VirtualSleep(uint32_t ms) { virtualNow += ms; }
}  // namespace

uint32_t SYS_Milliseconds() {
    if (clockSource) return clockSource();
    return SDL_GetTicks();
}

void SYS_SetClockSource(ClockSource source) { clockSource = source; }

void SYS_Sleep(uint32_t ms) {
    if (sleepHook) {
        sleepHook(ms);
        return;
    }
    SDL_Delay(ms);
}

void SYS_SetSleepHook(SleepHook hook) { sleepHook = hook; }

void SYS_ResetClock() { clockState = ClockState{}; }

namespace virtual_clock {
void Install(uint32_t startMs) {
    virtualNow = startMs;
    clockSource = VirtualSource;
    sleepHook = VirtualSleep;
}
// virtualNow keeps its last value here; SYS_ResetClock is what sets it to 0.
void Uninstall() {
    clockSource = nullptr;
    sleepHook = nullptr;
}
void Advance(uint32_t ms) { virtualNow += ms; }
uint32_t Now() { return virtualNow; }
}  // namespace virtual_clock
