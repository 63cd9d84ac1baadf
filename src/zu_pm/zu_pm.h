// The page file: walls, sprites and digitized sounds, read whole at start.
#pragma once

#include <cstdint>
#include <vector>

struct DigiSound {
    uint32_t startPage;  // relative to pmFirstSoundPage
    uint32_t length;     // bytes
};

extern uint16_t pmPageCount;
extern uint16_t pmFirstSpritePage;
extern uint16_t pmFirstSoundPage;
extern bool lastPagePadded;
extern std::vector<DigiSound> digiList;
extern int digiCount;

void PM_LoadPageFile();
void PM_ReleasePageFile();
uint8_t* PM_GetPage(int page);
uint32_t PM_GetPageSize(int page);
// Logical sprite -> page number; ends the program for a sprite the edition lacks.
int SpritePageOf(int logical);
uint8_t* PM_GetSprite(int logical);
void SD_BuildDigiList();
