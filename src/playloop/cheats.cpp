// The cheat combinations (three keys held together) and the unlocking of the
// debug keys, with the message window they answer in.
#include <algorithm>
#include <cstring>

#include "input/input.h"
#include "input/key_codes.h"
#include "level/level_state.h"
#include "options/options.h"
#include "player/player.h"
#include "playloop/game_keys_internal.h"
#include "playloop/playloop.h"
#include "sound/sound.h"
#include "sound/sound_ids.h"
#include "text/text.h"
#include "variants/variants.h"
#include "view3d/frame.h"
#include "zu_ca/ca_graphics.h"
#include "zu_vl/zu_vl.h"

// Tests four three-key combinations and carries out their effects: a god mode toggle, full
// supplies, unlocking the debug keys and a plain message. RunCheatKeys calls the matching routine,
// which answers in a centred window. DrawPlayNotice sizes, prints and shows that window, and
// ShowPlayNotice adds the wait for a press. Both leave the shared font, colours and text box
// changed.
bool debugKeysEnabled = false;

const KeyCombination godModeCombination = {{keyLetter('g'), keyLetter('o'), keyLetter('d')}};
const KeyCombination fullSupplyCombination = {{keyLetter('s'), keyLetter('u'), keyLetter('p')}};
const KeyCombination debugUnlockCombination = {{keyLetter('b'), keyLetter('u'), keyLetter('g')}};
const KeyCombination easterEggCombination = {{keyLetter('z'), keyLetter('o'), keyLetter('r')}};

namespace {

// Level time the full-supply cheat charges (ten minutes).
constexpr int32_t fullSupplyTimePenalty = 42000;
// One bit per key: StatusKeys tests bit 1 for the first key and bit 2 for the second.
constexpr int16_t bothKeys = 3;
// The small font's graphics chunk.
constexpr int messageFontChunk = 1;
// The message window is laid out on the 40 x 20 grid of 8-pixel cells.
constexpr int cell = 8;
constexpr int gridColumns = 40;
constexpr int gridRows = 20;

const char* const fullSupplyText =
    "You now have 100% Health,\n99 Ammo and both Keys!\n\nNote that you have basically\n"
    "eliminated your chances of\ngetting a high score!";
const char* const debugUnlockText = "Debugging keys are\nnow available!";
const char* const easterEggText =
    "Zorvik is also\navailable from Pellbrook, but\nthen, you already know\nthat - right, "
    "Cheatmeister?!";

// Must run before any text is measured, because VH_MeasureText is given no font.
void SelectMessageFont() {
    CA_LoadGraphic(messageFontChunk);
    activeFont = 0;
    inkColour = 0;
    paperColour = 15;
}

// Second game only; nothing else is checked in the frame it fires.
void GodModeCheat() {
    SD_HaltEffects();
    const bool wasOn = godMode != 0;
    // The window is only drawn here, so the sound can start before the wait; the flag changes
    // after the press.
    DrawPlayNotice(wasOn ? "God mode OFF" : "God mode ON");
    SD_PlaySound(wasOn ? soundTallyNone : soundTallyDone);
    IN_AwaitPress();
    godMode = wasOn ? 0 : 1;
    RedrawViewFrameEdges();
    IN_ForgetKeys();
}

void FullSupplyCheat() {
    GameProgress& g = gameProgress;
    g.levelTime += fullSupplyTimePenalty;
    g.keys = bothKeys;
    g.health = maxHealth;
    g.ammo = maxAmmo;
    g.score = 0;
    AddWeapon(WPN_GatlingGun);
    // Status bar fields are drawn only on request, so each changed value needs its own redraw.
    StatusWeapon();
    StatusHealth();
    StatusKeys();
    StatusAmmo();
    StatusScore();
    SD_HaltEffects();
    ShowPlayNotice(fullSupplyText);
    if (viewSizeStep <= 16) DrawViewFrame();
}

void DebugUnlock() {
    ShowPlayNotice(debugUnlockText);
    RedrawViewFrameEdges();
    debugKeysEnabled = true;
}

void EasterEgg() {
    ShowPlayNotice(easterEggText);
    if (viewSizeStep < 18) DrawViewFrame();
}

}  // namespace

// Looks only at which keys are down now, so the order of pressing does not matter.
bool CombinationHeld(const KeyCombination& combination) {
    return std::all_of(std::begin(combination.keys), std::end(combination.keys),
                       [](int32_t key) { return IN_KeyDown(key); });
}

void DrawPlayNotice(const char* text) {
    SelectMessageFont();
    // Size the window to the widest line and the number of lines.
    uint16_t widest = 0, lineHeight = 0;
    int lines = 0;
    const char* line = text;
    for (;;) {
        const char* end = std::strchr(line, '\n');
        const size_t length = end ? static_cast<size_t>(end - line) : std::strlen(line);
        char buffer[128] = {};
        // The zeroed buffer supplies the terminator. A line over 127 characters is measured by its
        // first 127 but still printed whole.
        std::memcpy(buffer, line, std::min(length, sizeof buffer - 1));
        uint16_t w = 0, h = 0;
        VH_MeasureText(buffer, &w, &h);
        widest = std::max(widest, w);
        lineHeight = std::max(lineHeight, h);
        ++lines;
        // Checked after counting, so empty text counts as one line and a trailing newline adds a
        // blank one.
        if (!end) break;
        line = end + 1;
    }
    // Rounds up to whole cells and adds one for each side: a widest line of 100 pixels gives 13 +
    // 2 = 15 columns.
    const int columns = std::min(gridColumns, (widest + cell - 1) / cell + 2);
    const int rows = std::min(gridRows, (lines * lineHeight + cell - 1) / cell + 2);
    US_CentreTextBox(columns, rows);
    // The window frames the text with one cell on each side.
    textBoxX = static_cast<uint16_t>(textBoxX + cell);
    // Takes a cell off both sides but never goes below the widest line, even when the column cap
    // has narrowed the window.
    textBoxW = static_cast<uint16_t>(std::max(textBoxW - 2 * cell, static_cast<int>(widest)));
    // Splits the spare height evenly: 30 pixels of text in a 48-pixel box start 9 below its top.
    printRow = static_cast<uint16_t>(textBoxY + (textBoxH - lines * lineHeight) / 2);
    US_CPrintLine(text);
    VL_ShowFrame();
}

void ShowPlayNotice(const char* text) {
    DrawPlayNotice(text);
    IN_AwaitPress();
}

// Only god mode returns true and ends the frame's key handling. The others fall through, so
// several can fire in one frame and the pause and panel keys are still looked at.
bool RunCheatKeys() {
    if (CurrentVariant().isSecondGame && CombinationHeld(godModeCombination)) {
        GodModeCheat();
        return true;
    }
    if (CombinationHeld(fullSupplyCombination)) FullSupplyCheat();
    if (launchOptions.debugMode && CombinationHeld(debugUnlockCombination)) DebugUnlock();
    if (CombinationHeld(easterEggCombination)) EasterEgg();
    return false;
}
