// Sound-manager settings the menus change. The sound manager defines them;
// until it does, sound_settings_stub.cpp stands in with weak definitions that
// give way to the real ones.
#pragma once

extern int effectDevice;  // 0 off, 1 PC speaker, 2 AdLib
extern int musicDevice;   // 0 off, 1 AdLib

bool SD_SetSoundMode(int mode);
void SD_SelectDigiDevice(int device);
bool SD_SelectMusicDevice(int device);
void SD_ResumeSequencer();
