// Stand-ins for sound-manager settings that the sound manager does not
// define yet. Weak, so that the sound manager's own definitions win.
#include "config/sound_settings_stub.h"

#include "sound/sound.h"

__attribute__((weak)) int effectDevice = 0;
__attribute__((weak)) int musicDevice = 0;

__attribute__((weak)) bool SD_SetSoundMode(int mode) {
    if (mode == 2 && !fmAvailable) mode = 1;
    effectDevice = mode;
    return true;
}

__attribute__((weak)) void SD_SelectDigiDevice(int device) {
    if (device == digiDevice) return;
    SD_HaltDigitized();
    if (device == 2 && !digiAvailable) return;
    digiDevice = device;
}

__attribute__((weak)) bool SD_SelectMusicDevice(int device) {
    if (musicDevice == 1) SD_HaltMusic();
    if (device == 0 || (device == 1 && fmAvailable)) {
        musicDevice = device;
        return true;
    }
    return false;
}

__attribute__((weak)) void SD_ResumeSequencer() {}
