#include "menu/menu.h"

#include "variants/variants.h"
#include "zu_ca/zu_ca.h"

// The control panel itself does not exist yet; its entry points do nothing.
void CP_ScanSlots() {}
void CP_DrawIndicators() {}
void CP_MarkGameRunning() {}
void CP_PlayMenuSong(int) {}
void CP_Enter() {}

void CP_LoadGroup(int group) {
    if (group < 0 || group >= pictureGroupCount) return;
    for (int16_t id : CurrentVariant().pictureGroups[group]) CA_LoadGraphic(id);
}

void CP_ReleaseGroup(int group) {
    if (group < 0 || group >= pictureGroupCount) return;
    for (int16_t id : CurrentVariant().pictureGroups[group]) CA_FreeGraphic(id);
}
