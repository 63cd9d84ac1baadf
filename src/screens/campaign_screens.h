// The screens the campaign shows between levels and at the end of a game.
#pragma once

#include <cstdint>

// Before a level is played.
void ShowGetReady();
// After a level is left: the tally, with its bonuses added to the score.
void ShowLevelTally();
// After the game is won.
void ShowVictory();
// After a game ends: enters the score in the table when it qualifies, shows
// the table and lets the player type a name.
void EnterHighScore(int32_t score, int level);

// Tests and tools that run the campaign without a screen stand in for these
// four with their own routines; nullptr puts the real screens back.
struct CampaignScreenHooks {
    void (*getReady)();
    void (*levelTally)();
    void (*victory)();
    void (*enterHighScore)(int32_t score, int level);
};
void SetCampaignScreenHooks(const CampaignScreenHooks* hooks);
extern const CampaignScreenHooks* campaignScreenHooks;
