#include "config/config.h"

#include "sound/sound.h"
#include "zu_ca/ca_audio.h"

// The settings file is not read or written yet: the defaults stand, and the
// sound devices are chosen from what the sound manager found.

void Config_Load() {
    const bool any = fmAvailable || digiAvailable;
    SD_SelectMusicDevice(any ? 1 : 0);
    SD_SetSoundMode(any ? 2 : 1);
    SD_SelectDigiDevice(digiAvailable ? 2 : 0);
    // The effects of the chosen device are played from memory.
    CA_LoadEffectSet();
}
void Config_Store() {}
