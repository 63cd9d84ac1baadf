// Starting a game: the episode menu of the first game and the difficulty
// menu of both.
#include "hm_game/hm_game.h"
#include "menu/menu.h"
#include "menu/menu_internal.h"
#include "sound/sound.h"
#include "sound/sound_ids.h"
#include "text/text.h"
#include "variants/variants.h"
#include "zu_vh/zu_vh.h"
#include "zu_vl/zu_vl.h"
#include "variants/graphics_ids.h"

using namespace menu_detail;

namespace {

// Leads the player from the menus into a new game. CP_ChooseCampaign is the way in: the second
// game goes straight to the difficulty list with episode 0, while the first loops over the episode
// list until a game starts or the player backs out. Both end in ChooseDifficulty, which begins the
// game and sets leaveMenus. A running level is given up after a yes to the erase question.
constexpr const char* eraseQuestion =
    "You are currently in\na game. Continuing will\nerase old game. Ok?";
constexpr const char* orderNotice =
    "Please select \"Read This!\"\nfrom the Options menu to\nfind out how to order this\n"
    "episode from Pellbrook.";

bool SecondGame() { return CurrentVariant().isSecondGame; }

void DrawEpisodeScreen() {
    CP_Backdrop();
    VH_DrawPicture(112, 184, picLegend);
    CP_Frame(6, 19, 308, 162, CP_MenuBackground());
    SelectLargeFont();
    inkColour = 71;
    PrintCentred(2, "Which episode to play?");
    CP_DrawItems(episodeMenuLayout, episodeMenuItems);
    // The pictures stand 26 apart, from y 23 for episode 0 to y 153 for episode 5, one for each
    // pair of menu rows.
    for (int e = 0; e < 6; ++e) VH_DrawPicture(42, 23 + 26 * e, picFirstEpisode + e);
    VL_ShowFrame();
}

// Also handed to CP_RunMenu as its callback, so the face pictures must be numbered in the order of
// the difficulty rows.
void DifficultyFace(int index) { VH_DrawPicture(235, 107, picFirstDifficultyFace + index); }

void DrawDifficultyScreen() {
    CP_Backdrop();
    VH_DrawPicture(112, 184, picLegend);
    SelectLargeFont();
    if (SecondGame()) {
        VH_DrawPicture(70, 68, picDifficultyTitle);
    } else {
        inkColour = 71;
        PrintAt(70, 68, "How tough are you?");
    }
    CP_Frame(45, 90, 225, 67, CP_MenuBackground());
    CP_DrawItems(difficultyMenuLayout, difficultyMenuItems);
    DifficultyFace(difficultyMenuLayout.current);
    VL_ShowFrame();
}

// The difficulty choice; true when a game was started.
bool ChooseDifficulty(int episode) {
    DrawDifficultyScreen();
    CP_FadeIn();
    CP_AwaitRelease();
    const int d = CP_RunMenu(difficultyMenuLayout, difficultyMenuItems, DifficultyFace);
    // A negative row means the player backed out; otherwise the row is the difficulty itself, so
    // row 2 starts difficulty 2.
    if (d < 0) {
        CP_FadeOut();
        return false;
    }
    SD_PlaySound(soundMenuConfirm);
    Game_BeginNew(d, episode);
    leaveMenus = true;
    CP_FadeOut();
    // The new game belongs to no slot yet; a successful load or save sets this again.
    quickSlotReady = false;
    return true;
}

}  // namespace

void CP_ApplyEpisodeStates() {
    // Episodes sit on the even rows, so episode 2 is row 4; the odd rows keep their state.
    for (int e = 0; e < 6; ++e)
        episodeMenuItems[2 * e].state =
            episodeAvailable[static_cast<size_t>(e)] ? itemEnabled : itemAbsent;
}

void CP_ChooseCampaign(int) {
    if (SecondGame()) {
        // Group 5 takes the place of group 3 for the difficulty screen, so each way out of this
        // branch has to swap them back.
        CP_ReleaseGroup(3);
        CP_LoadGroup(5);
        if (levelInPlay) {
            DrawDifficultyScreen();
            CP_FadeIn();
            if (!CP_AskYesNo(eraseQuestion)) {
                CP_FadeOut();
                CP_ReleaseGroup(5);
                CP_LoadGroup(3);
                return;
            }
        }
        // The result is not needed: both outcomes have faded out, and the groups are swapped back
        // either way.
        ChooseDifficulty(0);
        CP_ReleaseGroup(5);
        CP_LoadGroup(3);
        return;
    }
    CP_ApplyEpisodeStates();
    for (;;) {
        DrawEpisodeScreen();
        CP_FadeIn();
        CP_AwaitRelease();
        const int which = CP_RunMenu(episodeMenuLayout, episodeMenuItems);
        if (which < 0) {
            CP_FadeOut();
            return;
        }
        // Undoes the two rows per episode: row 6 gives episode 3.
        const int episode = which / 2;
        if (!episodeAvailable[static_cast<size_t>(episode)]) {
            SD_PlaySound(soundNoWay);
            CP_Notice(orderNotice);
            IN_ForgetKeys();
            IN_AwaitPress();
            continue;
        }
        SD_PlaySound(soundMenuConfirm);
        // Answering no leaves the menu altogether, whereas backing out of the difficulty list
        // below returns to the episodes.
        if (levelInPlay && !CP_AskYesNo(eraseQuestion)) {
            CP_FadeOut();
            return;
        }
        CP_FadeOut();
        if (ChooseDifficulty(episode)) return;
    }
}
