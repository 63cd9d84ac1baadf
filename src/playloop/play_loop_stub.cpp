// Placeholder play loop: a level ends at once. A demo ends as if aborted;
// a level of the campaign ends with the player's death, so that a started
// game runs through to game over instead of restarting its level for ever.
#include "hm_game/hm_game.h"
#include "playloop/play_loop.h"

namespace {
PlayLevelHook playLevelHook = nullptr;
}

void SetPlayLevelHook(PlayLevelHook hook) { playLevelHook = hook; }

void PlayLevelLoop() {
    playOutcome = 0;
    if (playLevelHook) {
        playLevelHook();
        return;
    }
    playOutcome = playingDemo ? 7 : 2;
}

void StartLevelMusic() {}
void ResumeLevelMusic(int32_t) {}
int32_t StopLevelMusic() { return 0; }
