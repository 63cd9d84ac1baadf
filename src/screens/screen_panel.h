// The control-panel services the screens draw and read with. The control
// panel sits above the screens, so the start-up hands its routines over;
// until it does, plain stand-ins keep the screens usable (tests, tools).
#pragma once

#include "input/input.h"  // CursorSample

struct ScreenPanel {
    int (*playMenuSong)(int logicalSong);
    void (*dropMenuSong)();
    void (*backdrop)();
    void (*banner)(int y);
    void (*notice)(const char* text);
    CursorSample (*pollControls)();
    void (*holdOff)(int tics);
    void (*disableSaveGame)();
};
// nullptr puts the stand-ins back.
void SetScreenPanel(const ScreenPanel* panel);

int Scr_PlayMenuSong(int logicalSong);
void Scr_DropMenuSong();
void Scr_Backdrop();
void Scr_Banner(int y);
void Scr_Notice(const char* text);
CursorSample Scr_PollControls();
void Scr_HoldOff(int tics);
void Scr_DisableSaveGame();
// The pictures of a picture group of the edition.
void Scr_LoadGroup(int group);
void Scr_ReleaseGroup(int group);
