// Placeholder until the page file reader is built.
#include "zu_pm/zu_pm.h"

uint16_t pmPageCount = 0;
uint16_t pmFirstSpritePage = 0;
uint16_t pmFirstSoundPage = 0;
bool lastPagePadded = false;
std::vector<DigiSound> digiList;
int digiCount = 0;

void PM_LoadPageFile() {}
void PM_ReleasePageFile() {}
uint8_t* PM_GetPage(int) { return nullptr; }
uint32_t PM_GetPageSize(int) { return 0; }
int SpritePageOf(int) { return 0; }
uint8_t* PM_GetSprite(int) { return nullptr; }
void SD_BuildDigiList() {}
