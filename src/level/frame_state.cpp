/*
 * Times each frame in tics and holds the records of its controls, flashes and run setting;
 * MeasureFrameTics moves frameTics and lastTicCount on together.
 */
#include "level/frame_state.h"

#include <algorithm>

#include "platform/clock.h"

FrameState frameState;
RunSetting runSetting;

void ResetFrameState() { frameState = FrameState{}; }
void ResetRunSetting() { runSetting = RunSetting{}; }

void RetimeFrameClock() { lastTicCount = static_cast<int32_t>(ticClock()); }

void MeasureFrameTics() {
    const int32_t now = static_cast<int32_t>(ticClock());
    if (static_cast<uint32_t>(now) < static_cast<uint32_t>(lastTicCount)) lastTicCount = now;
    frameTics = now - lastTicCount;
    if (frameTics == 0) {
        // Nothing has passed: sleep to the start of the next tic and count it.
        const uint32_t boundary = FirstMillisecondOf(static_cast<uint32_t>(lastTicCount) + 1);
        const uint32_t ms = SYS_Milliseconds();
        if (static_cast<int32_t>(boundary - ms) > 0) SYS_Sleep(boundary - ms);
        lastTicCount += 1;
        frameTics = 1;
        return;
    }
    lastTicCount = now;
    // The clock has already moved to now, so tics above the cap are dropped: after 25 the frame
    // covers 10 and 15 are lost.
    frameTics = std::min(frameTics, maxFrameTics);
}

// With always-run on, holding sprint makes the player walk.
bool RunningThisFrame() { return (buttonsDown[BTN_Sprint] != 0) != alwaysRun; }

void FlashDamage(int amount) { damageFlashTics += amount; }
void FlashBonus() { bonusFlashTics = bonusFlashLength; }
