// The sound manager: modes, effects, digitized sounds and music.
#pragma once

#include <cstdint>

extern bool fmAvailable;
extern bool digiAvailable;
extern int soundMode;  // 0 none, 1 PC speaker, 2 FM
extern int digiDevice;  // 0 off, 1 plain digitized, 2 with stereo placement

void SD_OpenAudio();
void SD_CloseAudio();
// Registers the edition's digitized sounds with the sound manager.
void SD_RegisterDigiSounds();
// Resets the logical-sound and channel tables of the digitized sounds.
void SD_ResetDigiTables();

// Requests from the game (the manager does not play anything yet).
// SD_PlaySound returns the digitized channel + 1 it started on, else 0.
int SD_PlaySound(int logicalSound);
void SD_QueuePosition(int left, int right);
// Re-places a playing digitized channel (attenuations 0..15 per side).
void SD_SetPosition(int channel, int left, int right);
void SD_HaltEffects();
void SD_HaltDigitized();
uint16_t SD_CurrentEffect();
void SD_AwaitEffectEnd();
void SD_StartMusic(int chunk, int startOffset);
int SD_HaltMusic();

// Builds digiList from the last page, then resets the sound manager's
// digitized-sound tables.
void SD_BuildDigiList();
