// The sound menu: effect, digitized and music devices.
#include "menu/menu.h"
#include "menu/menu_internal.h"
#include "sound/sound.h"
#include "sound/sound_ids.h"
#include "variants/variants.h"
#include "zu_ca/zu_ca.h"
#include "zu_vh/zu_vh.h"
#include "zu_vl/zu_vl.h"
#include "variants/graphics_ids.h"

using namespace menu_detail;

namespace {

// Lets the player pick the effect, digitized and music devices from one list of rows. CP_SoundMenu
// runs the list and switches the device whose row was chosen; DrawSoundMenu then redraws
// everything, taking row states from CP_ApplySoundItemStates and ticks from Selected. The row
// numbers are fixed in all of these, so moving a row means changing each of them.
bool SecondGame() { return CurrentVariant().isSecondGame; }

// Whether item i names the device now selected in its section.
bool Selected(int i) {
    // Rows 0 to 2 equal the effect device number, but the other sections need a mapping: row 7
    // stands for digitized device 2, and row 11 for music device 1.
    switch (i) {
    case 0:
    case 1:
    case 2:
        return effectDevice == i;
    case 5:
        return digiDevice == 0;
    case 7:
        return digiDevice == 2;
    case 10:
        return musicDevice == 0;
    case 11:
        return musicDevice == 1;
    default:
        return false;
    }
}

void DrawSoundMenu() {
    CP_Backdrop();
    VH_DrawPicture(112, 184, picLegend);
    const int bg = CP_MenuBackground();
    CP_Frame(40, 17, 250, 45, bg);
    CP_Frame(40, 82, 250, 45, bg);
    CP_Frame(40, 147, 250, 32, bg);
    // States come first, because the cursor check and the item drawing below both work from the
    // item table.
    CP_ApplySoundItemStates();
    EnsureCurrent(soundMenuLayout, soundMenuItems);
    SelectLargeFont();
    CP_DrawItems(soundMenuLayout, soundMenuItems);
    VH_DrawPicture(100, 0, picEffectsTitle);
    VH_DrawPicture(100, 65, picDigitizedTitle);
    VH_DrawPicture(100, 130, picMusicTitle);
    for (int i = 0; i < soundMenuLayout.amount; ++i) {
        // Rows without text are gaps between the sections and get no tick box.
        if (!soundMenuItems[i].text[0]) continue;
        VH_DrawPicture(72, 22 + menuLinePitch * i, Selected(i) ? picBoxTicked : picBoxEmpty);
    }
    DrawCursor(soundMenuLayout, soundMenuLayout.current, 24);
    VL_ShowFrame();
}

}  // namespace

void CP_ApplySoundItemStates() {
    // Either source is enough: with digiAvailable alone, rows 2, 10 and 11 are enabled as well.
    // With neither, they are disabled, while rows 0 and 1 are left as they are.
    const bool synth = fmAvailable || digiAvailable;
    soundMenuItems[2].state = synth ? itemEnabled : itemDisabled;
    soundMenuItems[5].state = digiAvailable ? itemEnabled : itemDisabled;
    soundMenuItems[6].state = itemDisabled;
    soundMenuItems[7].state = digiAvailable ? itemEnabled : itemDisabled;
    soundMenuItems[10].state = synth ? itemEnabled : itemDisabled;
    soundMenuItems[11].state = synth ? itemEnabled : itemDisabled;
}

void CP_SoundMenu(int) {
    if (SecondGame()) {
        CP_ReleaseGroup(3);
        CP_LoadGroup(4);
    }
    DrawSoundMenu();
    CP_FadeIn();
    CP_AwaitRelease();
    for (;;) {
        const int which = CP_RunMenu(soundMenuLayout, soundMenuItems);
        if (which < 0) break;
        switch (which) {
        case 0:
            // Choosing the device already in use does nothing, here and in the other cases.
            // Switching effects off plays no confirming sound.
            if (effectDevice != 0) {
                // A sound still playing is allowed to finish before its device is changed.
                SD_AwaitEffectEnd();
                SD_SetSoundMode(0);
                DrawSoundMenu();
            }
            break;
        case 1:
        case 2:
            if (effectDevice != which) {
                SD_AwaitEffectEnd();
                SD_SetSoundMode(which);
                // Loaded after the mode change and before the confirming sound, so that sound
                // comes from the set of the new device.
                CA_LoadEffectSet(effectDevice);
                DrawSoundMenu();
                SD_PlaySound(soundMenuConfirm);
            }
            break;
        case 5:
            if (digiDevice != 0) {
                SD_SelectDigiDevice(0);
                DrawSoundMenu();
            }
            break;
        case 7:
            if (digiDevice != 2) {
                SD_SelectDigiDevice(2);
                DrawSoundMenu();
                SD_PlaySound(soundMenuConfirm);
            }
            break;
        case 10:
            if (musicDevice != 0) {
                SD_SelectMusicDevice(0);
                DrawSoundMenu();
                SD_PlaySound(soundMenuConfirm);
            }
            break;
        case 11:
            if (musicDevice == 0) {
                SD_SelectMusicDevice(1);
                DrawSoundMenu();
                SD_PlaySound(soundMenuConfirm);
                // Music was off until now, so the menu song has to be started.
                CP_PlayMenuSong(17);
            }
            break;
        default:
            break;
        }
    }
    // The groups are swapped back after the fade, when the menu is no longer visible.
    CP_FadeOut();
    if (SecondGame()) {
        CP_ReleaseGroup(4);
        CP_LoadGroup(3);
    }
}
