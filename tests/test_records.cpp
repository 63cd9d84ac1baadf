// Module state kept as records: each reset, and each close that puts its
// record back, leaves the record as the program starts with it, and the
// records that point into themselves point into the module's own copy.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "actors/actors.h"
#include "config/config.h"
#include "doors/doors.h"
#include "enemies/state_table.h"
#include "hm_game/hm_game.h"
#include "input/input.h"
#include "level/door_state.h"
#include "level/frame_state.h"
#include "menu/menu.h"
#include "options/options.h"
#include "paths/paths.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "player/player.h"
#include "playloop/playloop.h"
#include "savegame/save_slots.h"
#include "screens/screens.h"
#include "screens/text_pages.h"
#include "sound/sound.h"
#include "text/text.h"
#include "variants/variants.h"
#include "view3d/frame.h"
#include "view3d/palette_flash.h"
#include "view3d/raycast_internal.h"
#include "view3d/view3d.h"
#include "zu_ca/zu_ca.h"
#include "zu_pm/zu_pm.h"
#include "zu_vh/vh_latches.h"
#include "zu_vl/zu_vl.h"

namespace {

// Values are dirtied before each reset, so a check can't pass on what was there already. The two
// actor resets are checked in order: ResetActorPool leaves an empty pool, and ResetActorList then
// puts the player on it.
TEST(Records, SelfPointersNameTheModuleCopy) {
    actorCount = 7;
    // The tail is aimed at a slot in the middle of the pool, so the null check below shows that
    // the reset cleared the pointer as well as the count.
    listTail = &objlist[5];
    objlist[3].health = 99;
    ResetActorPool();
    // The expected address is spelled through actorPool itself. A start record copied in with a
    // pointer to its own first slot would still point into the source of the copy, and this
    // comparison would catch it.
    EXPECT_EQ(playerActor, &actorPool.objlist[0]);
    EXPECT_EQ(listTail, nullptr);
    EXPECT_EQ(actorCount, 0);
    EXPECT_EQ(objlist[3].health, 0);

    // The level set-up builds its lists on the reset pool.
    ResetActorList();
    // The player takes slot 0 and is the whole list, so playerActor and listTail are the same
    // address, the count is 1 and the free slots begin at slot 1.
    EXPECT_EQ(playerActor, &objlist[0]);
    EXPECT_EQ(listTail, playerActor);
    EXPECT_EQ(freeActors, &objlist[1]);
    EXPECT_EQ(actorCount, 1);

    // laststatobj is moved 12 slots on, and slot 3 below it is given a sprite. The reset must
    // bring the pointer back to the first slot and also wipe the slot contents; moving the pointer
    // alone would leave the 17 behind.
    laststatobj = staticList + 12;
    staticList[3].sprite = 17;
    ResetStatics();
    EXPECT_EQ(laststatobj, &staticSlots.staticList[0]);
    EXPECT_EQ(staticList[3].sprite, 0);
}

// The cases share the program's globals and run in table order. Nothing saves the values from
// before the test, so what a case leaves behind is whatever its reset gives.
TEST(Records, ResetsGiveStartValues) {
    // Each case changes some fields away from their start values, resets,
    // and checks them back.
    struct Case {
        const char* name;
        // Plain function pointers are enough because the lambdas in the table capture nothing:
        // they work on globals and constants only. A lambda that captured a local would not
        // convert to this type.
        void (*change)();
        void (*reset)();
        // Called twice for a case, before and after the reset, so it must give a fresh answer each
        // time. It may do work of its own: the clock case sleeps before it reads the time. The
        // fields are joined with &&, so one changed field is enough to make it false.
        bool (*atStart)();
    };
    // To add a case, change at least one field that atStart looks at to something other than its
    // start value, or the first check in the loop below fails. Commas join the assignments inside
    // one statement, and they run from left to right.
    const std::vector<Case> cases = {
        {"push wall", [] { pushTics = 3, pushX = 9, pushTile = 4; }, ResetPushBlock,
         [] { return pushTics == 0 && pushX == 0 && pushTile == 0; }},
        {"input",
         [] { keyDown[65] = true, lastKey = 65, windowFocused = false, inputOpen = true; },
         IN_ResetState,
         [] { return keyDown.empty() && lastKey == 0 && windowFocused && !inputOpen; }},
        {"paths", [] { dataDir = "/x", audioExtension = "hm1"; }, ResetPathState,
         [] { return dataDir == "." && audioExtension.empty(); }},
        {"variants",
         [] { SetCurrentVariant(4), disabledEntryColour = 155, episodeAvailable[3] = true; },
         ResetVariantState,
         [] {
             // The start record is not all zeros: disabledEntryColour goes from 155 back to 43,
             // and episode 0 is available while episode 3 is not. A reset that merely cleared the
             // memory would fail here.
             return CurrentVariantIndex() == 0 && disabledEntryColour == 43 &&
                    !episodeAvailable[3] && episodeAvailable[0];
         }},
        {"text", [] { activeFont = 1, paperColour = 3, textBoxW = 10; }, US_ResetTextState,
         [] { return activeFont == 0 && paperColour == 15 && textBoxW == 320; }},
        {"controls",
         [] { movementKeys[0] = 0, mouseEnabled = false, mouseSensitivityY = 9; },
         ResetControlSettings,
         [] { return movementKeys[0] != 0 && mouseEnabled && mouseSensitivityY == 5; }},
        {"play loop", [] { debugKeysEnabled = true, singleStepDelay = 4; }, ResetPlayLoopState,
         [] { return !debugKeysEnabled && singleStepDelay == 0; }},
        {"player frame", [] { turnRemainder = 7, grinTics = 2; }, ResetPlayerFrame,
         [] { return turnRemainder == 0 && grinTics == 0; }},
        {"player hurters", [] { recentHurter = killerActor = &objlist[2]; }, ResetPlayerHurters,
         [] { return !recentHurter && !killerActor; }},
        {"player cheats", [] { godMode = 2, noClip = 1; }, ResetPlayerCheats,
         [] { return godMode == 0 && noClip == 0; }},
        {"sound", [] { effectDevice = 2, musicDevice = 1; }, SD_ResetSoundState,
         [] { return effectDevice == 0 && musicDevice == 0 && !fmAvailable; }},
        {"map archive", [] { currentMapNumber = 5, mapsCopyCompressed = true; }, CA_CloseMaps,
         [] { return currentMapNumber == -1 && !mapsCopyCompressed && !mapPlanes[0]; }},
        {"graphics archive", [] { pictureSizes[2] = {8, 8}, chunkOffset = {1, 2}; },
         CA_CloseGraphics, [] { return pictureSizes[2].width == 0 && chunkOffset.empty(); }},
        {"audio archive", [] { loadedSoundMode = 2; }, CA_CloseAudio,
         [] { return loadedSoundMode == 0; }},
        {"page file", [] { digiList.push_back({1, 2}), digiCount = 1; }, PM_ReleasePageFile,
         [] { return digiList.empty() && digiCount == 0 && pmPageCount == 0; }},
        {"level grids",
         [] {
             // One cell in each grid is marked, away from the first row and column, so that a
             // reset which cleared only the start of a grid would be noticed.
             tileGrid[3][4] = 5, occupantGrid[1][1] = 9, areaLinks[1][2] = 1;
             playerAreas[5] = true;
         },
         ResetLevelGrids,
         [] {
             return tileGrid[3][4] == 0 && occupantGrid[1][1] == 0 && areaLinks[1][2] == 0 &&
                    !playerAreas[5];
         }},
        {"campaign progress", [] { gameProgress.score = 5, levelTallies[3].seconds = 7; },
         ResetCampaignProgress,
         [] { return gameProgress.score == 0 && levelTallies[3].seconds == 0; }},
        {"play flags",
         [] {
             // The chained assignment raises three flags at once; playOutcome and
             // musicPositionToSave are the two numbers that have to return to 0 with them.
             newGameRequested = playingDemo = carryOverPending = true;
             playOutcome = 2, musicPositionToSave = 9;
         },
         ResetPlayFlags,
         [] {
             return !newGameRequested && !playingDemo && !carryOverPending && playOutcome == 0 &&
                    musicPositionToSave == 0;
         }},
        {"doors", [] { doorCount = 3, doorList[2].doorAction = DA_Closing, doorOpenness[1] = 5; },
         ResetDoorRecords,
         [] { return doorCount == 0 && doorList[2].doorAction == DA_Open && doorOpenness[1] == 0; }},
        {"frame state",
         [] { frameTics = 4, buttonsDown[BTN_Fire] = 1, damageFlashTics = 3, idleFaceTics = 9; },
         ResetFrameState,
         [] {
             // frameTics starts at 1 while the other fields here start at 0, so this record can't
             // be reset by zeroing it.
             return frameTics == 1 && buttonsDown[BTN_Fire] == 0 && damageFlashTics == 0 &&
                    idleFaceTics == 0;
         }},
        {"run setting", [] { alwaysRun = true; }, ResetRunSetting, [] { return !alwaysRun; }},
        {"demo frames", [] { demoBuffer = &tileGrid[0][0], demoPosition = 7, demoEnd = 10; },
         Demo_ResetFrames, [] { return !demoBuffer && demoPosition == 0 && demoEnd == 0; }},
        {"sound places", [] { positionedSounds[3] = {true, 1, 2}; }, Level_ResetSoundPlaces,
         [] { return !positionedSounds[3].active && positionedSounds[3].x == 0; }},
        {"campaign", [] { restartAfterDeath = true, savedMusicPosition = 5; },
         Game_ResetCampaignState, [] { return !restartAfterDeath && savedMusicPosition == 0; }},
        {"save slots", [] { saveSlotUsed[2] = true, saveSlotNames[2][0] = 'A'; }, Save_ResetSlots,
         [] { return !saveSlotUsed[2] && saveSlotNames[2][0] == 0; }},
        {"high scores", [] { highScores[0].score = 1, highScores[6].name[0] = 'x'; },
         Config_DefaultHighScores,
         [] {
             // The default table is filled in, not blank. The change overwrites only the first
             // letter of entry 6, and the comparison of the whole string needs that letter back
             // with the rest of the name intact. Entry 0 likewise goes from 1 back to 10000.
             return highScores[0].score == 10000 &&
                    std::strcmp(highScores[6].name, "Piet Ambergast") == 0;
         }},
        {"launch options", [] { launchOptions.warpLevel = 3, launchOptions.configDir = "x"; },
         ResetLaunchOptions,
         [] {
             // warpLevel rests at -1, so 0 must not be taken for its unset value. displayWidth is
             // not touched by the change; it is checked here only for its start value of 640.
             return launchOptions.warpLevel == -1 && launchOptions.configDir.empty() &&
                    launchOptions.displayWidth == 640;
         }},
        {"random", [] { randomIndex = 77; }, US_ResetRandom, [] { return randomIndex == 0; }},
        // The sleeper of the virtual clock moves its time; the real one does not.
        {"clock", [] { virtual_clock::Install(5000); }, SYS_ResetClock,
         [] { return SYS_Sleep(1), virtual_clock::Now() == 0; }},
        {"latches", [] { pictureSurfaces.assign(3, nullptr); }, VH_FreeLatches,
         [] { return pictureSurfaces.empty() && !tileSurface; }},
        {"state table", [] { stateTable[5].duration = 999; }, RestoreStateTable,
         [] { return stateTable[5].duration == stateTableDefaults[5].duration; }},
        {"menu panel", [] { lastMenuPick = 3, musicToggle = 0, controlPanelOpen = true; },
         CP_ResetPanelState,
         [] {
             // The change touches the first three fields only. highlightOnEntry, leaveMenus and
             // currentMenuSong are checked for the values the reset gives them, and two of the
             // six, musicToggle and highlightOnEntry, start switched on.
             return lastMenuPick == -1 && musicToggle == 1 && !controlPanelOpen &&
                    highlightOnEntry && !leaveMenus && currentMenuSong == 0;
         }},
        {"menu screen",
         [] { menuScreen.markedSlot = 4, menuScreen.activeItems = keyboardMenuItems; },
         CP_ResetScreenState,
         [] {
             // Both indexes start at -1, since 0 is a valid index, and the two pointers start
             // null. activeItems was aimed at the keyboard menu by the change, so the reset must
             // drop the pointer.
             return menuScreen.markedSlot == -1 && !menuScreen.activeItems &&
                    !menuScreen.activeRows && menuScreen.lastMovedItem == -1;
         }},
        {"menu tables",
         [] {
             // The call comes first so that the tables carry whatever it changes for a running
             // game. The save entry is then enabled by hand, which makes the case fail atStart
             // whatever the call did to that entry.
             CP_MarkGameRunning();
             mainMenuItems[mainSaveGame].state = itemEnabled;
             // These edits reach the sound, episode, slot and keyboard menus, so the one reset has
             // to restore several tables and not the main menu alone.
             soundMenuLayout.current = 5, episodeMenuItems[2].state = itemEnabled;
             menuTables.slotMenuLayout.current = 7, keyboardMenuItems[1].state = itemEnabled;
         },
         CP_ResetMenuTables,
         [] {
             // The row is looked up anew at each call, because the check runs once on the changed
             // tables and once on the reset ones.
             const MenuItem& scores = mainMenuItems[mainViewScores];
             // Texts are wrapped in std::string so that characters are compared, not addresses.
             // The start states differ from table to table: the save entry is itemDisabled,
             // episode entry 2 is itemAbsent but keeps its text, and controlMenuLayout starts at
             // -1 where the sound and slot layouts start at 0.
             return std::string(scores.text) == "View Scores" && scores.routine == CP_ShowScores &&
                    mainMenuItems[mainSaveGame].state == itemDisabled &&
                    soundMenuLayout.current == 0 && episodeMenuItems[2].state == itemAbsent &&
                    std::string(episodeMenuItems[2].text) == "Episode 2\nOperation: Ironhand" &&
                    menuTables.slotMenuLayout.current == 0 &&
                    keyboardMenuItems[1].state == itemDisabled && controlMenuLayout.current == -1;
         }},
        {"breathing", [] { breathing.breatheOut = true, breathing.breatheDelay = 35; },
         Scr_ResetBreathing,
         [] { return !breathing.breatheOut && breathing.breatheDelay == 10; }},
        {"text pages", [] { pageState.position = 9, pageState.pageStarts = {0, 5}; },
         Scr_ResetPageState, [] { return pageState.position == 0 && pageState.pageStarts.empty(); }},
        {"display settings",
         [] { outputBits = 16, pixelScale = 5, presentedHeight = 1200, frameBufferPitch = 64; },
         VL_ResetDisplaySettings,
         [] {
             // Three of the four fields have start values other than zero: 32, 2 and 400. Only
             // frameBufferPitch goes back to 0, here from 64.
             return outputBits == 32 && pixelScale == 2 && presentedHeight == 400 &&
                    frameBufferPitch == 0;
         }},
        {"palettes",
         [] {
             // Each palette is changed at an entry and a colour channel of its own, so a reset
             // that skipped one of them would leave its mark standing.
             basePalette[9].g = 7, livePalette[200].r = 3, paletteFadedOut = true;
             paletteState.fadeStep[4].b = 1, paletteState.outputColours[17] = 0xFF00FF;
         },
         VL_ResetPalettes,
         [] {
             // Alpha is checked on the live palette because its start entries are opaque black:
             // red is 0 but alpha is 255. Clearing the palette to zero bytes would pass the red
             // check and fail this one.
             return basePalette[9].g == 0 && livePalette[200].r == 0 && livePalette[200].a == 255 &&
                    !paletteFadedOut && paletteState.fadeStep[4].b == 0 &&
                    paletteState.outputColours[17] == 0;
         }},
        {"column tables", [] { columnAngles.assign(8, 3), columnHeights.assign(8, 9); },
         VL_ResetColumnTables, [] { return columnAngles.empty() && columnHeights.empty(); }},
        {"dissolve", [] { dissolveState.columnBits = 10, dissolveRowBits = 9, dissolveMask = 0x12000; },
         VL_ResetDissolve,
         [] { return dissolveState.columnBits == 0 && dissolveRowBits == 0 && dissolveMask == 0; }},
        {"view settings", [] { viewSizeStep = 12, borderColour = 43, crosshairOn = true; },
         ResetViewSettings,
         [] {
             // viewSizeStep goes from 12 back to 19. The border is compared with the named
             // constant, so this line follows if that colour changes. fpsCounterOn is not touched
             // by the change and is checked only for its start value.
             return viewSizeStep == 19 && borderColour == normalBorderColour && !crosshairOn &&
                    !fpsCounterOn;
         }},
        {"view geometry", [] { viewColumns = 320, aimSpread = 32, wallHeightFactor = 9; },
         ResetViewGeometry,
         [] { return viewColumns == 0 && viewRows == 0 && aimSpread == 0 && wallHeightFactor == 0; }},
        {"view eye", [] { eyeX = 5 << 16, viewFineAngle = 900, seenTiles[3][4] = 1; }, ResetViewEye,
         [] { return eyeX == 0 && viewFineAngle == 0 && seenTiles[3][4] == 0; }},
        {"view frame", [] { viewPixels = &seenTiles[0][0], viewPitch = 640; }, ResetViewFrame,
         [] { return !viewPixels && viewPitch == 0 && smallestWallHeight == 0; }},
        {"presentation", [] { dissolveInPending = true, fpsShown = 18, fpsTicsCounted = 3; },
         ResetFramePresentation,
         [] { return !dissolveInPending && fpsShown == 0 && fpsTicsCounted == 0; }},
        {"draw list", [] { drawList[4].height = 80, drawListCount = 5; }, ResetDrawList,
         [] { return drawListCount == 0 && drawList[4].height == 0; }},
        // The flash palettes are built once at start-up and survive.
        {"palette flash", [] { paletteShifted = 1, redPalettes[0][5].r = 60; }, ResetPaletteFlash,
         [] { return paletteShifted == 0 && redPalettes[0][5].r == 60; }},
        {"wall pages", [] { BuildWallPageTables(); }, ResetWallPageTables,
         [] { return eastWestPages[1] == 0 && northSouthPages[63] == 0; }},
        {"cast scratch",
         [] { lastFaceKind = 2, pendingColumn = 7, stripTexels.resize(9), columnHits.resize(9); },
         ResetCastScratch,
         [] {
             // lastFaceKind and lastTileCode start at -1, not 0, so that no kind or code from 0
             // upward equals them before a column has been cast. The two vectors must be empty,
             // not just filled with zeros.
             return lastFaceKind == -1 && lastTileCode == -1 && pendingColumn == 0 &&
                    !pendingTexels && stripTexels.empty() && columnHits.empty();
         }},
    };
    // The checks are EXPECT and not ASSERT, so a failing case is reported by its name and the
    // remaining records are still changed, reset and tested.
    for (const Case& c : cases) {
        c.change();
        // Guards the case itself: if the change had not reached any field atStart looks at, the
        // check after the reset would pass without proving anything.
        EXPECT_FALSE(c.atStart()) << c.name;
        c.reset();
        EXPECT_TRUE(c.atStart()) << c.name;
    }
}

}  // namespace
