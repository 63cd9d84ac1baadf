// The music test screen reachable at start-up with "m" held: a menu of the
// game's songs, each played when chosen.
#include <cstdio>
#include <iterator>

#include "input/input.h"
#include "menu/menu.h"
#include "sound/sound.h"
#include "platform/clock.h"
#include "startup/startup.h"
#include "text/text.h"
#include "variants/variants.h"
#include "zu_ca/zu_ca.h"
#include "zu_vh/zu_vh.h"
#include "zu_vl/zu_vl.h"
#include "variants/graphics_ids.h"

namespace {

// Pairs a menu title with the song number that goes to CP_PlayMenuSong. Rows are found by
// position, so reordering a table reorders the menu.
struct Song {
    int logical;
    const char* title;
};

// Read as three consecutive pages of firstGamePage songs, so the length must stay a multiple of
// six with a page count that matches the % 3 in PlayJukebox. Song 29 is listed on both the second
// and the third page.
constexpr Song firstGameSongs[18] = {
    {5, "Get Them!"},          {14, "Searching"},        {12, "P.O.W."},
    {15, "Suspense"},          {4, "War March"},         {1, "Around The Corner!"},
    {11, "Nazi Anthem"},       {28, "Lurking..."},       {27, "Going After Varkoss"},
    {7, "Pounding Headache"},  {2, "Into the Dungeons"}, {29, "Ultimate Conquest"},
    {9, "Kill the S.O.B."},    {30, "The Nazi Rap"},     {32, "Twelfth Hour"},
    {31, "Zero Hour"},         {29, "Ultimate Conquest"}, {37, "Harrowpack"},
};
constexpr Song secondGameSongs[9] = {
    {0, "Funky Colonel Brannox"},   {3, "Death To The Nazis"},   {6, "Tiptoeing Around"},
    {35, "Is This THE END?"},       {20, "Evil Incarnate"},      {21, "Jazzin' Them Nazis"},
    {24, "Puttin' It To The Enemy"}, {25, "The SS Gonna Get You"}, {26, "Towering Above"},
};
constexpr int firstGamePage = 6;
// Sizes the items array in PlayJukebox, which is filled without a bounds check; it must be no
// smaller than the longer menu, here the nine songs of the second game.
constexpr int maxEntries = 9;

}  // namespace

void PlayJukebox() {
    IN_ForgetKeys();
    // Leaves before the first fade or load, so there is nothing to release on this path.
    if (!fmAvailable && !digiAvailable) return;
    const GameVariant& v = CurrentVariant();
    const bool second = v.isSecondGame;
    const int red = second ? 0 : 43, blue = second ? 51 : 0;
    VL_FadeToColor(0, 255, red, 0, blue, 10);

    // The clock picks the page: at 12345 ms, 1234 % 3 is 1, so the menu starts at entry 6 and
    // shows entries 6 to 11. Shareware stays on the first page.
    const int first = second || v.isShareware
                          ? 0
                          : static_cast<int>(SYS_Milliseconds() / 10 % 3) * firstGamePage;
    const Song* songs = second ? secondGameSongs : firstGameSongs + first;
    const int amount = second ? static_cast<int>(std::size(secondGameSongs)) : firstGamePage;
    const int group = second ? 0 : 2;

    CA_LoadGraphic(gfxLargeFont);
    CP_LoadGroup(group);
    CA_LoadEffectSet(effectDevice);
    activeFont = 1;
    CP_Backdrop();
    VH_DrawPicture(112, 184, picLegend);
    CP_Banner(10);
    const int frameY = second ? 60 : 80, frameH = second ? 130 : 91;
    const int frameColour = second ? 157 : 45;
    CP_Frame(22, frameY, 280, frameH, frameColour);
    inkColour = 23;
    paperColour = static_cast<uint8_t>(frameColour);

    MenuItem items[maxEntries] = {};
    for (int e = 0; e < amount; ++e) {
        items[e].state = itemEnabled;
        CP_SetItemText(items[e], songs[e].title);
    }
    MenuLayout layout = {32, static_cast<int16_t>(frameY + 6), static_cast<int16_t>(amount), 0, 24};
    CP_DrawItems(layout, items);
    textBoxX = 0;
    textBoxW = 320;
    printRow = 15;
    inkColour = 71;
    US_CPrintLine("Fennick's Jukebox");
    VL_ShowFrame();
    VL_FadeToPalette(0, 255, basePalette, 10);

    int playing = -1;
    for (;;) {
        const int e = CP_RunMenu(layout, items);
        if (e < 0) break;
        CP_PlayMenuSong(songs[e].logical);
        // The old mark is cleared before the new one is set; in the other order, choosing the song
        // that is already playing would leave it unmarked.
        if (playing >= 0) items[playing].state = itemEnabled;
        items[e].state = itemMarked;
        playing = e;
        CP_DrawItems(layout, items);
        VL_ShowFrame();
    }
    VL_FadeToColor(0, 255, red, 0, blue, 10);
    IN_ForgetKeys();
    CP_ReleaseGroup(group);
}
