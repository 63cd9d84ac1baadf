// The debug keys: developer commands given with Tab and a letter during
// play, their windows, and the two overlays (tile maps, object counts).
#include <SDL_keycode.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "actors/actors.h"
#include "doors/doors.h"
#include "level/level_state.h"
#include "level/object_codes.h"
#include "input/input.h"
#include "player/player.h"
#include "playloop/playloop.h"
#include "screens/screens.h"
#include "platform/fatal.h"
#include "text/text.h"
#include "variants/variants.h"
#include "view3d/frame.h"
#include "view3d/view3d.h"
#include "zu_vl/zu_vl.h"

namespace {

// Values given to playOutcome by the E key and by a warp.
constexpr int outcomeCompleted = 1, outcomeWarp = 3;

// A one-line message in a centred window, until a key.
void Message(int w, int h, const char* text) {
    US_CentreTextBox(w, h);
    US_PrintCentredBox(text);
    VL_ShowFrame();
    IN_AwaitPress();
}

// A prompt in a centred window and a number typed after it; false when
// escaped. Anything that is not a number reads as 0.
bool AskNumber(int w, int h, const char* prompt, int maxChars, int* value) {
    US_CentreTextBox(w, h);
    printRow = static_cast<uint16_t>(printRow + 6);
    US_PrintText(prompt);
    VL_ShowFrame();
    // Room for seven characters and the terminator; the callers here ask for one or two.
    char typed[8] = "";
    // Typing starts where the prompt left the print position. An escape leaves *value untouched,
    // which is the 0 the callers start with.
    if (!US_EditLine(printCol, printRow, typed, nullptr, true, maxChars, 0)) return false;
    *value = std::atoi(typed);
    return true;
}

// True when the entry is escaped or refused, false once a new colour is in place; RunDebugKey
// passes this on as its own result.
bool BorderColourKey() {
    int v = 0;
    if (!AskNumber(20, 3, " Border color (0-56): ", 2, &v) || v > 99) return true;
    borderColour = DebugBorderColour(v);
    if (borderColour == normalBorderColour) FillAroundStatusBar(normalBorderColour);
    DrawViewFrame();
    return false;
}

void PlayerInformation() {
    const ActorObj* p = playerActor;
    // The masks keep the grid indices within 0..63; the X and Y printed below are the unmasked
    // cell numbers.
    const int tx = p->cellX & 63, ty = p->cellY & 63;
    US_CentreTextBox(14, 6);
    US_PrintText("x:");
    US_PrintUInt(static_cast<uint32_t>(p->posX));
    US_PrintText(" (");
    // In brackets stands the remainder within a step of 65536: 1933312 is 29 * 65536 + 32768 and
    // prints as 1933312 (32768).
    US_PrintUInt(static_cast<uint32_t>(p->posX % 65536));
    US_PrintText(")\ny:");
    US_PrintUInt(static_cast<uint32_t>(p->posY));
    US_PrintText(" (");
    US_PrintUInt(static_cast<uint32_t>(p->posY % 65536));
    US_PrintText(")\nA:");
    US_PrintUInt(static_cast<uint32_t>(p->facing));
    US_PrintText(" X:");
    US_PrintUInt(p->cellX);
    US_PrintText(" Y:");
    US_PrintUInt(p->cellY);
    US_PrintText("\n1:");
    US_PrintUInt(tileGrid[tx][ty]);
    char text[32];
    // A cell is as wide as a pointer; cutting it to its low 32 bits keeps the field at eight hex
    // digits on 64-bit builds.
    std::snprintf(text, sizeof text, " 2:%.8X", static_cast<unsigned>(occupantGrid[tx][ty] & 0xFFFFFFFFu));
    US_PrintText(text);
    US_PrintText("\nf 1:");
    US_PrintUInt(p->areaId);
    US_PrintText(" 2:");
    // The plane is one array stored row by row, so y is multiplied here, while the grids are
    // indexed [x][y]. With no plane loaded a 0 is shown.
    US_PrintUInt(mapPlanes[1] ? mapPlanes[1][ty * mapSide + tx] : 0);
    US_PrintText(" 3:");
    // The third figure has two readings: the flags of the actor in the cell, or the tile's seen
    // mark when no actor is there.
    const ActorObj* there = ActorInCell(occupantGrid[tx][ty]);
    US_PrintUInt(there ? there->actorFlags : seenTiles[tx][ty]);
    VL_ShowFrame();
    IN_AwaitPress();
}

// Lines count from 1, the tallies from 0. Seconds below 10 get their leading zero by hand, so 125
// seconds print as 2:05.
void PrintTallyLine(int i) {
    const LevelTally& t = levelTallies[static_cast<size_t>(i)];
    char line[96];
    std::snprintf(line, sizeof line, "%d %d:%s%d %d%% %d%% %d%%\n", i + 1, t.seconds / 60,
                  t.seconds % 60 < 10 ? "0" : "", t.seconds % 60, t.killRatio, t.secretRatio,
                  t.treasureRatio);
    US_PrintText(line);
}

void LevelTallies() {
    const bool second = CurrentVariant().isSecondGame;
    US_CentreTextBox(17, second ? 12 : 10);
    for (int i = 0; i < (second ? 10 : 8); ++i) PrintTallyLine(i);
    VL_ShowFrame();
    IN_AwaitPress();
    // Levels 11 to 20 get a second window, shown once the current level is among them (index 10 or
    // more).
    if (second && gameProgress.levelIndex >= 10) {
        US_CentreTextBox(17, 12);
        for (int i = 10; i < 20; ++i) PrintTallyLine(i);
        VL_ShowFrame();
        IN_AwaitPress();
    }
}

void FreeItems() {
    Message(12, 3, "Free items!");
    AddScore(100000);
    AddHealth(99);
    // One step up from the strongest weapon so far, and nothing beyond WPN_GatlingGun.
    if (gameProgress.strongestWeapon < WPN_GatlingGun) AddWeapon(gameProgress.strongestWeapon + 1);
    // The ammo is written directly, capped at maxAmmo, so StatusAmmo has to follow to bring the
    // status bar up to date.
    gameProgress.ammo = static_cast<int16_t>(std::min(gameProgress.ammo + 50, maxAmmo));
    StatusAmmo();
}

void GodModeKey() {
    static const char* const texts[3] = {"God mode ON", "God (no flash)", "God mode OFF"};
    // The text names the mode being entered, not the current one: 0 shows "God mode ON" and
    // becomes 1, 1 becomes 2, 2 goes back to 0. A value out of range counts as 0, which keeps the
    // index inside texts.
    const int mode = godMode >= 0 && godMode <= 2 ? godMode : 0;
    Message(12, 2, texts[mode]);
    godMode = mode == 2 ? 0 : mode + 1;
}

void WarpKey() {
    const bool second = CurrentVariant().isSecondGame;
    int v = 0;
    if (!AskNumber(26, 3, second ? "  Warp to which level(1-21): " : "  Warp to which level(1-10): ",
                   2, &v))
        return;
    // Typed levels count from 1, levelIndex from 0, so 21 becomes 20. This only records the
    // request in playOutcome; a number out of range changes nothing.
    if (v >= 1 && v < (second ? 22 : 11)) {
        playOutcome = outcomeWarp;
        gameProgress.levelIndex = static_cast<int16_t>(v - 1);
    }
}

}  // namespace

// Rotates the typed numbers so that 0 lands in the middle of the range: 0..29 give b = 31..60,
// 30..56 give 4..30, and anything higher gives 31 again. The result is the last of a group of four
// colours: 0 gives 127, 30 gives 19, 56 gives 123.
int DebugBorderColour(int value) {
    const int b = value < 30 ? value + 31 : value < 57 ? value - 26 : 31;
    return 4 * b + 3;
}

void ShowObjectCounts() {
    int total = 0, inUse = 0;
    // laststatobj points one past the last static in the list. Entries whose sprite is -1 count in
    // the total but not as in use.
    for (const StaticObj* s = staticList; s < laststatobj; ++s) {
        ++total;
        if (s->sprite != -1) ++inUse;
    }
    int actors = 0, active = 0;
    // The walk starts behind the player's own actor, so the player is not counted.
    for (const ActorObj* a = playerActor->nextActor; a; a = a->nextActor) {
        ++actors;
        if (a->alwaysActive) ++active;
    }
    char text[256];
    std::snprintf(text, sizeof text,
                  "Total statics :%d\nlaststatobj=%.8X\nIn use statics:%d\nDoors         :%d\n"
                  "Total actors  :%d\nActive actors :%d",
                  total, static_cast<unsigned>(reinterpret_cast<uintptr_t>(laststatobj) & 0xFFFFFFFFu),
                  inUse, doorCount, actors, active);
    US_CentreTextBox(17, 7);
    US_PrintText(text);
    VL_ShowFrame();
    IN_AwaitPress();
}

uint8_t TileMapColour(int x, int y) {
    const uintptr_t cell = occupantGrid[x][y];
    // Actors come first, because an occupied cell may also pass the numeric test below. An actor
    // that cannot be shot falls through to the seen colour, as an empty cell does.
    if (const ActorObj* a = ActorInCell(cell)) {
        if (a->actorFlags & AF_Shootable) return 72;
    } else if (cell >= 1) {
        // Push walls are told apart by the map plane, before the cell's value is looked at;
        // otherwise they would take a colour from the ranges below.
        if (mapPlanes[1] && mapPlanes[1][y * mapSide + x] == pushWallMarker) return 171;
        if (cell == 64) return 158;
        if (cell < 128) return 154;
        return 146;
    }
    return seenTiles[x][y] ? 111 : 0;
}

void ShowTileMaps() {
    for (int x = 0; x < mapSide; ++x)
        for (int y = 0; y < mapSide; ++y) {
            VL_FillRectScaled(32 + 2 * x, 16 + 2 * y, 2, 2, TileMapColour(x, y));
            // The right-hand map shows the raw cell, cut to a byte to serve as a colour: 300
            // paints as 44.
            VL_FillRectScaled(160 + 2 * x, 16 + 2 * y, 2, 2, static_cast<int>(occupantGrid[x][y] & 0xFF));
        }
    const int px = playerActor->cellX & 63, py = playerActor->cellY & 63;
    // Drawn after both maps, or the player's tile would be painted over.
    VL_FillRectScaled(32 + 2 * px, 16 + 2 * py, 2, 2, 15);
    VL_ShowFrame();
    IN_AwaitPress();
}

// Keys are tested in a fixed order and nearly all of them return, so with several held the first
// match wins.
bool RunDebugKey() {
    int v = 0;
    if (IN_KeyPressed(SDLK_b)) return BorderColourKey();
    if (IN_KeyPressed(SDLK_c)) {
        ShowObjectCounts();
        return true;
    }
    if (IN_KeyPressed(SDLK_d)) {
        // The message comes before the switch, so it tests the old value; the clipping key below
        // switches first and tests the new one.
        Message(22, 2, fpsCounterOn ? "Quillet's FPS Counter OFF" : "Quillet's FPS Counter ON");
        fpsCounterOn = !fpsCounterOn;
        return true;
    }
    if (IN_KeyPressed(SDLK_e)) playOutcome = outcomeCompleted;  // and the other keys still count
    if (IN_KeyPressed(SDLK_f)) {
        PlayerInformation();
        return true;
    }
    if (IN_KeyPressed(SDLK_g)) {
        GodModeKey();
        return true;
    }
    if (IN_KeyPressed(SDLK_h)) {
        IN_ForgetKeys();
        HurtPlayer(16, nullptr);
        return false;
    }
    if (IN_KeyPressed(SDLK_i)) {
        FreeItems();
        return true;
    }
    if (IN_KeyPressed(SDLK_k)) {
        // Keys are typed as 1..4 and numbered 0..3. An empty entry reads as 0 and gives nothing.
        if (AskNumber(16, 3, "  Give Key (1-4): ", 1, &v) && v >= 1 && v <= 4) AddKey(v - 1);
        return true;
    }
    if (IN_KeyPressed(SDLK_l)) {
        LevelTallies();
        return true;
    }
    if (IN_KeyPressed(SDLK_n)) {
        noClip = !noClip;
        Message(18, 3, noClip ? "No clipping ON" : "No clipping OFF");
        return true;
    }
    if (IN_KeyPressed(SDLK_o)) {
        ShowTileMaps();
        return true;
    }
    if (IN_KeyPressed(SDLK_p)) {
        // Taken before the message is drawn, so that the window is not in the picture.
        TakeScreenshot();
        Message(18, 2, "Screenshot taken");
        return true;
    }
    if (IN_KeyPressed(SDLK_q)) ShutdownAndExit();
    if (IN_KeyPressed(SDLK_s)) {
        // 0 is accepted, so confirming an empty line sets the delay to 0, while escaping keeps the
        // old one.
        if (AskNumber(30, 3, " Slow Motion steps (default 14): ", 2, &v) && v >= 0 && v <= 50)
            singleStepDelay = v;
        return true;
    }
    if (IN_KeyPressed(SDLK_t)) return true;
    if (IN_KeyPressed(SDLK_v)) {
        if (AskNumber(30, 3, "  Add how many extra VBLs(0-8): ", 1, &v) && v >= 0 && v <= 8)
            extraFrameDelay = v;
        return true;
    }
    if (IN_KeyPressed(SDLK_w)) {
        WarpKey();
        return true;
    }
    if (IN_KeyPressed(SDLK_x)) {
        Message(12, 3, "Extra stuff!");
        return true;
    }
    return false;
}
