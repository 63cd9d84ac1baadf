#include "sound/sound.h"

#include "zu_pm/zu_pm.h"

// The sound manager does not play anything yet: no device is opened and
// every request is ignored.
bool fmAvailable = false;
bool digiAvailable = false;
int soundMode = 0;

void SD_OpenAudio() {}
void SD_CloseAudio() {}
void SD_RegisterDigiSounds() {}
void SD_ResetDigiTables() {}
