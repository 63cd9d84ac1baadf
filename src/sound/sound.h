// The sound manager: modes, effects, digitized sounds and music.
#pragma once

extern bool fmAvailable;
extern bool digiAvailable;
extern int soundMode;  // 0 none, 1 PC speaker, 2 FM

void SD_OpenAudio();
void SD_CloseAudio();
// Registers the edition's digitized sounds with the sound manager.
void SD_RegisterDigiSounds();
// Resets the logical-sound and channel tables of the digitized sounds.
void SD_ResetDigiTables();
