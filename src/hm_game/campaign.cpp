// The campaign: level after level until the game is won or lost.
#include "actors/actors.h"
#include "config/config.h"
#include "doors/doors.h"
#include "hm_game/hm_game.h"
#include "options/options.h"
#include "player/player.h"
#include "playloop/play_loop.h"
#include "screens/campaign_screens.h"
#include "sound/sound.h"
#include "platform/clock.h"
#include "text/text.h"
#include "variants/variants.h"
#include "view3d/frame.h"
#include "zu_vl/zu_vl.h"
#include "sound/sound_ids.h"

namespace {

// Where each episode of the first game continues after its secret level.
constexpr int secretReturnMap[6] = {1, 1, 7, 3, 5, 3};
constexpr int firstGameSecretMap = 9;
// The second game's level that the pick-up of its level 20 moves the player
// into; it starts with the first key.
constexpr int secondGameCarryOverLevel = 20;

void FadeToBlack() { VL_FadeToColor(0, 255, 0, 0, 0, 30); }

bool ViewFillsScreen() { return viewSize == 21; }

void RedrawIfFullView() {
    if (ViewFillsScreen()) DrawPlayScreenAll();
}

// The second game's pick-up on its level 20 moves the player into the next
// level at the same spot; repeated while the play loop asks for it.
void CarryOverToNextLevel() {
    SD_HaltEffects();
    SD_PlaySound(soundCarryOver);
    if (digiDevice != 0)
        SYS_Sleep(2142);
    else
        SD_AwaitEffectEnd();
    SD_HaltDigitized();
    gameProgress.scoreAtLevelStart = gameProgress.score;
    gameProgress.levelIndex = secondGameCarryOverLevel;
    Level_Build();
    StartLevelMusic();
    playerActor->posX = carryOverX;
    playerActor->posY = carryOverY;
    playerActor->facing = static_cast<int16_t>(carryOverAngle);
    carryOverPending = false;
    PushPlayer(0, 0);
    // The player may now stand in another area than the map's start.
    SeedPlayerAreas();
    PlayLevelLoop();
}

// Sets up and plays the current level once.
void PlayCurrentLevel(bool secondGame) {
    GameProgress& g = gameProgress;
    if (!savedGameLoaded) g.score = g.scoreAtLevelStart;
    if (!(restartAfterDeath && ViewFillsScreen())) StatusScore();
    newGameRequested = false;
    if (!savedGameLoaded) Level_Build();
    if (secondGame && g.levelIndex == secondGameCarryOverLevel) {
        g.keys |= 1;
        StatusKeys();
    }
    levelInPlay = true;
    if (savedGameLoaded) {
        ResumeLevelMusic(savedMusicPosition);
        savedGameLoaded = false;
    } else {
        StartLevelMusic();
    }
    if (restartAfterDeath) {
        dissolveInPending = true;
        restartAfterDeath = false;
    } else {
        ShowGetReady();
    }
    StatusLevel();
    PlayLevelLoop();
    while (secondGame && carryOverPending) CarryOverToNextLevel();
    StopLevelMusic();
    levelInPlay = false;
    if (recordingDemo && playOutcome != 3) Demo_StoreCapture();
}

enum class After { nextLevel, gameOver, restartCampaign };

// What the level's outcome leads to; moves levelIndex on where a level is
// left.
After HandleOutcome(const GameVariant& variant) {
    GameProgress& g = gameProgress;
    switch (playOutcome) {
        case 1:
        case 9:
            RedrawIfFullView();
            g.keys = 0;
            StatusKeys();
            FadeToBlack();
            SD_HaltDigitized();
            ShowLevelTally();
            RedrawIfFullView();
            if (variant.isDemoEdition && g.levelIndex == 1) {
                FadeToBlack();
                return After::gameOver;
            }
            g.scoreAtLevelStart = g.score;
            g.levelIndex = static_cast<int16_t>(
                Game_NextLevel(variant.isSecondGame, g.episode, g.levelIndex, playOutcome));
            return After::nextLevel;
        case 2:
            PlayDeathTurn();
            if (g.lives < 0) {
                FadeToBlack();
                if (launchOptions.displayHeight % 200 != 0)
                    VL_FillRect(0, 0, static_cast<int>(launchOptions.displayWidth),
                                static_cast<int>(launchOptions.displayHeight), 0);
                return After::gameOver;
            }
            restartAfterDeath = true;
            return After::nextLevel;
        case 6:
            RedrawIfFullView();
            if (variant.isSecondGame)
                VL_FadeToColor(0, 255, 0, 17, 17, 300);
            else
                FadeToBlack();
            SD_HaltDigitized();
            ShowVictory();
            return After::gameOver;
        default:
            RedrawIfFullView();
            SD_HaltDigitized();
            return After::nextLevel;
    }
}

}  // namespace

int Game_NextLevel(bool secondGame, int episode, int levelIndex, int outcome) {
    const bool secretExit = outcome == 9;
    if (!secondGame) {
        if (levelIndex == firstGameSecretMap)
            return episode >= 0 && episode < 6 ? secretReturnMap[episode] : levelIndex + 1;
        return secretExit ? firstGameSecretMap : levelIndex + 1;
    }
    if (secretExit) {
        if (levelIndex == 3) return 18;
        if (levelIndex == 11) return 19;
        return levelIndex;
    }
    if (levelIndex == 18) return 4;
    if (levelIndex == 19) return 12;
    return levelIndex + 1;
}

void Game_RunCampaign() {
    const GameVariant& variant = CurrentVariant();
    restartAfterDeath = false;
    for (;;) {
        SD_HaltDigitized();
        inkColour = 0;
        paperColour = 15;
        FadeToBlack();
        DrawPlayScreenAll();
        After after = After::nextLevel;
        while (after == After::nextLevel) {
            PlayCurrentLevel(variant.isSecondGame);
            if (newGameRequested || savedGameLoaded) {
                after = After::restartCampaign;
                break;
            }
            after = HandleOutcome(variant);
        }
        if (after == After::gameOver) break;
    }
    SD_HaltDigitized();
    EnterHighScore(gameProgress.score, gameProgress.levelIndex + 1);
}
