// The control panel: the menu machinery every screen shares, the main menu
// and the game start, and the settings menus.
//
// All coordinates are in the 320x200 logical screen; colours are palette
// indexes; pictures are logical graphics identifiers. Menus block the game
// while they are open and draw each screen themselves on entry and after a
// sub-menu returns.
#pragma once

#include <cstdint>

#include "input/input.h"  // CursorSample
#include "savegame/savegame.h"  // saveSlotCount

// ---- menu records ----

// The routine of an item, run when the item is chosen (called with 0).
using MenuRoutine = void (*)(int);
// Called with the item under the cursor whenever it changes or blinks.
using MenuMoveRoutine = void (*)(int index);

inline constexpr int menuTextBytes = 38;

// Item states: skipped by the cursor, normal, marked, and present in the
// menu but not in this data edition.
inline constexpr int16_t itemDisabled = 0;
inline constexpr int16_t itemEnabled = 1;
inline constexpr int16_t itemMarked = 2;
inline constexpr int16_t itemAbsent = 3;

struct MenuItem {
    int16_t state;
    char text[menuTextBytes];  // zero-terminated; may hold a line break
    MenuRoutine routine;
};

struct MenuLayout {
    int16_t x, y;     // cursor column and the top of the first line
    int16_t amount;   // number of items
    int16_t current;  // item under the cursor, -1 before the first draw
    int16_t indent;   // text starts at x + indent
};

inline constexpr int menuLinePitch = 13;

// ---- shared state ----

// What the control panel keeps from one opening to the next.
struct MenuPanelState {
    int lastMenuPick = -1;
    bool highlightOnEntry = true;
    int musicToggle = 1;          // 1 while the menu music plays, flipped by Pause
    bool leaveMenus = false;      // a routine started or loaded a game, or asked to leave
    bool quickSlotReady = false;  // a game was loaded or saved through the menus
    bool controlPanelOpen = false;
    int currentMenuSong = 0;  // logical song last started by CP_PlayMenuSong
};
extern MenuPanelState menuPanel;
// Puts menuPanel back to its start values.
void CP_ResetPanelState();

inline constexpr auto& lastMenuPick = menuPanel.lastMenuPick;
inline constexpr auto& highlightOnEntry = menuPanel.highlightOnEntry;
inline constexpr auto& musicToggle = menuPanel.musicToggle;
inline constexpr auto& leaveMenus = menuPanel.leaveMenus;
inline constexpr auto& quickSlotReady = menuPanel.quickSlotReady;
inline constexpr auto& controlPanelOpen = menuPanel.controlPanelOpen;
inline constexpr auto& currentMenuSong = menuPanel.currentMenuSong;

namespace menu_detail {
struct BindRowSpec;
}

// What the screen open now keeps while it runs: the marked slot of the
// load and save menus, and the rows of the customize screen being edited.
// Each screen sets these on entry; nothing outlives it.
struct MenuScreenState {
    int markedSlot = -1;
    const menu_detail::BindRowSpec* activeRows = nullptr;
    int activeRowCount = 0;
    MenuItem* activeItems = nullptr;  // the open customize screen's items
    int lastMovedItem = -1;
};
extern MenuScreenState menuScreen;
// Puts menuScreen back to its start values.
void CP_ResetScreenState();

// ---- colours and fades ----

int CP_MenuBackground();
uint8_t CP_ItemColour(int16_t state, bool underCursor);
// Every screen fades in to the base palette in 10 steps and out to the
// border colour in 10 steps.
void CP_FadeIn();
void CP_FadeOut();
// Sets an item's text (cut to fit).
void CP_SetItemText(MenuItem& item, const char* text);

// ---- the framework ----

// Runs the cursor loop; returns the chosen index, or -1 for back.
int CP_RunMenu(MenuLayout& layout, MenuItem* items, MenuMoveRoutine routine = nullptr);
void CP_DrawItems(const MenuLayout& layout, const MenuItem* items);
void CP_UnselectItem(const MenuLayout& layout, const MenuItem* items, int cursorX, int cursorY,
                     int index);
void CP_Backdrop();
void CP_Banner(int y);
// A filled bar outlined in the window colours.
void CP_Frame(int x, int y, int w, int h, int fill);
// An outline only: top and left in one colour, bottom and right in another.
void CP_Outline(int x1, int y1, int x2, int y2, int topLeft, int bottomRight);
void CP_Notice(const char* text);
bool CP_AskYesNo(const char* text);
CursorSample CP_PollControls();
// The same from what is held alone, taking no press (waits for a release).
CursorSample CP_PollHeldControls();
// Where the menus read the mouse's relative motion from: the input manager
// unless a test installs its own (nullptr restores it).
using MouseMotionReader = void (*)(int* dx, int* dy);
void CP_SetMouseMotionReader(MouseMotionReader reader);
// The held controls, in the form the line editor takes as its reader (the
// editor takes the keys typed one by one itself).
void CP_ReadControls(CursorSample* out);
void CP_AwaitRelease();
void CP_HoldOff(int tics);
// Starts a menu song from its top; returns the position of the music that
// was playing.
int CP_PlayMenuSong(int logicalSong);
void CP_LoadGroup(int group);
void CP_ReleaseGroup(int group);
void CP_DropMenuSong();

// ---- main menu and game start ----

inline constexpr int mainMenuAmount = 9;
inline constexpr int mainViewScores = 6;
inline constexpr int mainBackTo = 7;
inline constexpr int mainSaveGame = 4;

// Opens the control panel: key 0 from the title loop, or the key that
// opened it during play (Escape, F1..F10).
void CP_Enter(int32_t key = 0);
// F7..F10 during play; true when handled.
bool CP_FunctionKey(int32_t key);
void CP_MarkGameRunning();
// Main-menu item 6 becomes "View Scores" again (when a game has ended).
void CP_RestoreViewScores();
void CP_DrawMainMenu();
void CP_ChooseCampaign(int);
void CP_ShowScores(int);
void CP_DrawIndicators();
// Makes the episode entries of the episodes this edition has selectable.
void CP_ApplyEpisodeStates();

// The quit question; ends the program on yes, returns on no.
void CP_AskQuit();
// The index of the quit message for two successive random bytes.
int CP_QuitMessageIndex(uint8_t r1, uint8_t r2);

// ---- settings menus ----

void CP_SoundMenu(int);
void CP_ControlMenu(int);
void CP_ViewSizeMenu(int);
void CP_SensitivityMenu(int);
void CP_CustomizeKeys(int);
void CP_CustomizeButtons(int);
const char* CP_KeyName(int32_t code);

// Sets the sound menu's item states from the devices present.
void CP_ApplySoundItemStates();

// ---- load and save (their screens are the saved-game module's) ----

// Start-up: reads the names of the saved games.
void CP_ScanSlots();
// The main menu's "Load Game" and "Save Game" routines.
void CP_LoadGame(int);
void CP_SaveGame(int);
// The load and save menus; quick: straight into the last-used slot.
// True when a game was loaded or saved.
bool CP_LoadMenu(bool quick);
bool CP_SaveMenu(bool quick);
// Whether the slot last used in the load and save menus holds a game, and
// its name.
bool CP_LastSlotUsed();
const char* CP_LastSlotName();

// ---- the menus' layouts and items ----

// Every menu's layout and items. The game changes them while it runs (the
// cursor, which items are enabled, the texts of "Back to Game" and "End
// Game"); the member initialisers are their start contents, and
// CP_ResetMenuTables puts those back.
struct MenuTables {
    // The rows of a customize screen: value rows with label rows between.
    static constexpr MenuItem valueRow = {itemEnabled, "", nullptr};
    static constexpr MenuItem labelRow = {itemDisabled, "", nullptr};
    static constexpr MenuItem slotRow = {itemEnabled, "", nullptr};

    MenuLayout mainMenuLayout = {76, 55, mainMenuAmount, 0, 24};
    MenuItem mainMenuItems[mainMenuAmount] = {
        {itemEnabled, "New Game", CP_ChooseCampaign},
        {itemEnabled, "Sound", CP_SoundMenu},
        {itemEnabled, "Control", CP_ControlMenu},
        {itemEnabled, "Load Game", CP_LoadGame},
        {itemDisabled, "Save Game", CP_SaveGame},
        {itemEnabled, "Change View", CP_ViewSizeMenu},
        {itemEnabled, "View Scores", CP_ShowScores},
        {itemEnabled, "Back to Demo", nullptr},
        {itemEnabled, "Quit", nullptr},
    };

    MenuLayout episodeMenuLayout = {10, 23, 11, 0, 88};
    MenuItem episodeMenuItems[11] = {
        {itemEnabled, "Episode 1\nFlight from the Keep", nullptr},
        {itemDisabled, "", nullptr},
        {itemAbsent, "Episode 2\nOperation: Ironhand", nullptr},
        {itemDisabled, "", nullptr},
        {itemAbsent, "Episode 3\nThe Last Stand", nullptr},
        {itemDisabled, "", nullptr},
        {itemAbsent, "Episode 4\nA Hidden Vault", nullptr},
        {itemDisabled, "", nullptr},
        {itemAbsent, "Episode 5\nPath of the Zealot", nullptr},
        {itemDisabled, "", nullptr},
        {itemAbsent, "Episode 6\nFinal Reckoning", nullptr},
    };

    MenuLayout difficultyMenuLayout = {50, 100, 4, 2, 24};
    MenuItem difficultyMenuItems[4] = {
        {itemEnabled, "Can I play, Daddy?", nullptr},
        {itemEnabled, "Don't hurt me.", nullptr},
        {itemEnabled, "Bring 'em on!", nullptr},
        {itemEnabled, "I am Death incarnate!", nullptr},
    };

    MenuLayout soundMenuLayout = {48, 20, 12, 0, 52};
    MenuItem soundMenuItems[12] = {
        {itemEnabled, "None", nullptr},
        {itemEnabled, "PC Speaker", nullptr},
        {itemEnabled, "AdLib/Sound Blaster", nullptr},
        {itemDisabled, "", nullptr},
        {itemDisabled, "", nullptr},
        {itemEnabled, "None", nullptr},
        {itemDisabled, "Disney Sound Source", nullptr},
        {itemEnabled, "Sound Blaster", nullptr},
        {itemDisabled, "", nullptr},
        {itemDisabled, "", nullptr},
        {itemEnabled, "None", nullptr},
        {itemEnabled, "AdLib/Sound Blaster", nullptr},
    };

    MenuLayout controlMenuLayout = {24, 86, 7, -1, 56};
    MenuItem controlMenuItems[7] = {
        {itemEnabled, "Mouse Enabled", nullptr},
        {itemEnabled, "Mouse Sensitivity", CP_SensitivityMenu},
        {itemEnabled, "Joystick Enabled", nullptr},
        {itemEnabled, "Customize Keyboard", CP_CustomizeKeys},
        {itemEnabled, "Customize Mouse/JS", CP_CustomizeButtons},
        {itemEnabled, "Always Run", nullptr},
        {itemEnabled, "Crosshair", nullptr},
    };

    MenuLayout keyboardMenuLayout = {8, 74, 9, -1, 0};
    MenuItem keyboardMenuItems[9] = {valueRow, labelRow, valueRow, labelRow, valueRow,
                                     labelRow, valueRow, labelRow, valueRow};
    MenuLayout buttonsMenuLayout = {8, 74, 9, -1, 0};
    MenuItem buttonsMenuItems[9] = {valueRow, labelRow, labelRow, valueRow, labelRow,
                                    valueRow, labelRow, valueRow, labelRow};

    // The load and save menus' slots; their names are printed from the
    // slot list, not from the items.
    MenuLayout slotMenuLayout = {85, 55, saveSlotCount, 0, 24};
    MenuItem slotMenuItems[saveSlotCount] = {slotRow, slotRow, slotRow, slotRow, slotRow,
                                             slotRow, slotRow, slotRow, slotRow, slotRow};
};
extern MenuTables menuTables;
// Puts every menu's layout and items back to their start contents.
void CP_ResetMenuTables();

inline constexpr auto& mainMenuLayout = menuTables.mainMenuLayout;
inline constexpr auto& mainMenuItems = menuTables.mainMenuItems;
inline constexpr auto& episodeMenuLayout = menuTables.episodeMenuLayout;
inline constexpr auto& episodeMenuItems = menuTables.episodeMenuItems;
inline constexpr auto& difficultyMenuLayout = menuTables.difficultyMenuLayout;
inline constexpr auto& difficultyMenuItems = menuTables.difficultyMenuItems;
inline constexpr auto& soundMenuLayout = menuTables.soundMenuLayout;
inline constexpr auto& soundMenuItems = menuTables.soundMenuItems;
inline constexpr auto& controlMenuLayout = menuTables.controlMenuLayout;
inline constexpr auto& controlMenuItems = menuTables.controlMenuItems;
inline constexpr auto& keyboardMenuLayout = menuTables.keyboardMenuLayout;
inline constexpr auto& keyboardMenuItems = menuTables.keyboardMenuItems;
inline constexpr auto& buttonsMenuLayout = menuTables.buttonsMenuLayout;
inline constexpr auto& buttonsMenuItems = menuTables.buttonsMenuItems;
