/*
 * Puts a campaign's starting values into the shared gameProgress. SetWarpStart must come after
 * Game_BeginNew, which sets the level back to 0.
 */
#include "hm_game/hm_game.h"

#include <cstring>

CampaignState campaignState;

void Game_ResetCampaignState() { campaignState = CampaignState{}; }

void Game_BeginNew(int difficulty, int episode) {
    // Clearing the whole struct first leaves fields not set below, such as score and keys, at
    // zero.
    std::memset(&gameProgress, 0, sizeof gameProgress);
    // The tallies belong to the game they were played in.
    for (LevelTally& tally : levelTallies) tally = {};
    gameProgress.difficulty = static_cast<int16_t>(difficulty);
    gameProgress.episode = static_cast<int16_t>(episode);
    gameProgress.levelIndex = 0;
    gameProgress.extraLifeScore = 40000;
    gameProgress.lives = 3;
    gameProgress.health = 100;
    gameProgress.ammo = 8;
    gameProgress.strongestWeapon = 1;
    gameProgress.weaponInHand = 1;
    gameProgress.selectedWeapon = 1;
    newGameRequested = true;
}

void SetWarpStart(int episode, int levelIndex) {
    gameProgress.episode = static_cast<int16_t>(episode);
    gameProgress.levelIndex = static_cast<int16_t>(levelIndex);
}
