// The control panel.
#pragma once

void CP_ScanSlots();
void CP_DrawIndicators();
void CP_MarkGameRunning();
void CP_PlayMenuSong(int logicalSong);
void CP_Enter();
void CP_LoadGroup(int group);
void CP_ReleaseGroup(int group);
