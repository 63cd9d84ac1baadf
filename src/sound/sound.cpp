#include "sound/sound.h"

#include "zu_pm/zu_pm.h"

// The sound manager does not play anything yet: no device is opened and
// every request is ignored.
bool fmAvailable = false;
bool digiAvailable = false;
int soundMode = 0;
int digiDevice = 0;

void SD_OpenAudio() {}
void SD_CloseAudio() {}
void SD_RegisterDigiSounds() {}
void SD_ResetDigiTables() {}

int SD_PlaySound(int) { return 0; }
void SD_QueuePosition(int, int) {}
void SD_SetPosition(int, int, int) {}
void SD_HaltEffects() {}
void SD_HaltDigitized() {}
uint16_t SD_CurrentEffect() { return 0; }
void SD_AwaitEffectEnd() {}
void SD_StartMusic(int, int) {}
int SD_HaltMusic() { return 0; }
