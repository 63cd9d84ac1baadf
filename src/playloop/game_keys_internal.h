// Pieces of the in-game keys shared between their files.
#pragma once

#include <cstdint>

#include "playloop/playloop.h"

// The three-key combinations of the cheats and the debug-key unlock. True
// when the rest of this frame's keys must be skipped.
bool RunCheatKeys();

// A centred message window with the text (lines split at '\n'), sized to
// it and shown at once; ShowPlayNotice also waits for a new press.
void DrawPlayNotice(const char* text);
void ShowPlayNotice(const char* text);

// The keys that make up each combination: any distinct keys will do.
struct KeyCombination {
    int32_t keys[3];
};
extern const KeyCombination godModeCombination;
extern const KeyCombination fullSupplyCombination;
extern const KeyCombination debugUnlockCombination;
extern const KeyCombination easterEggCombination;
bool CombinationHeld(const KeyCombination& combination);

// Tests install their own control panel opener (see playloop.h); nullptr
// restores the default one.
void SetControlPanelOpener(ControlPanelOpener opener);
