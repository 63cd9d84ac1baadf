#include "hm_game/hm_game.h"

#include "sound/sound.h"

// Levels cannot be played yet: the campaign and the demos end at once.

static int startEpisode, startLevel, startDifficulty;

void Game_BeginNew(int difficulty, int episode) {
    startDifficulty = difficulty;
    startEpisode = episode;
    startLevel = 0;
}
void SetWarpStart(int episode, int levelIndex) {
    startEpisode = episode;
    startLevel = levelIndex;
}
void Game_RunCampaign() { newGameRequested = false; }
int Demo_RunPlayback(int) { return 0; }
void Demo_Capture() {}

void Level_PlaySoundAt(int sound, int32_t, int32_t) { SD_PlaySound(sound); }
void Level_UpdateSoundPositions() {}
