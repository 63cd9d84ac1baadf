// The page file: walls, sprites and digitized sounds, read whole at start.
//
// Every page lives in one block; pages are reached by index. Pages
// 0 .. pmFirstSpritePage - 1 are walls (64 x 64 bytes, column by column),
// pmFirstSpritePage .. pmFirstSoundPage - 1 sprites, then sound pages, and
// the last page is the index of the digitized sounds.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/bytes.h"

struct DigiSound {
    uint32_t startPage;  // relative to pmFirstSoundPage
    uint32_t length;     // bytes
};

// The loaded page file, from loading to release; releasing frees the pages
// and puts it back to its start values.
struct PageFileState {
    uint16_t pmPageCount = 0;  // 0 while no page file is loaded
    uint16_t pmFirstSpritePage = 0;
    uint16_t pmFirstSoundPage = 0;
    bool lastPagePadded = false;
    // Built by SD_BuildDigiList (in the sound manager). Each sound's bytes
    // are contiguous in the page block: `length` bytes from
    // PM_GetPage(pmFirstSoundPage + startPage) on, and never more than the
    // pages up to the index page hold. A sound of length 0 may name a start
    // page outside the file; such a sound has nothing to read.
    std::vector<DigiSound> digiList;
    int digiCount = 0;
    uint8_t* pageStore = nullptr;  // every page in one block
    uint8_t** pagePtr = nullptr;   // pmPageCount + 1 entries; the last is the end
};
extern PageFileState pageFile;
inline constexpr auto& pmPageCount = pageFile.pmPageCount;
inline constexpr auto& pmFirstSpritePage = pageFile.pmFirstSpritePage;
inline constexpr auto& pmFirstSoundPage = pageFile.pmFirstSoundPage;
inline constexpr auto& lastPagePadded = pageFile.lastPagePadded;
inline constexpr auto& digiList = pageFile.digiList;
inline constexpr auto& digiCount = pageFile.digiCount;

// Reads DataFilePath("vswap.", fileExtension) completely. A missing file
// ends the program through FailOpen, a damaged one with a message naming it.
// A page file loaded before is released first.
void PM_LoadPageFile();
// The same from a page file's bytes in memory; messages name
// "vswap." + fileExtension. The pages are copied, the bytes may go after.
void PM_LoadPageFileFromMemory(ByteView bytes);
// Frees the pages and puts pageFile back to its start values (which clears
// the digitized-sound list). Safe when nothing is loaded, and safe to call
// twice.
void PM_ReleasePageFile();
// Both end the program for an index outside 0 .. pmPageCount - 1. An empty
// page points where the next page begins and has size 0; a page's size
// includes a padding byte that follows it.
uint8_t* PM_GetPage(int page);
uint32_t PM_GetPageSize(int page);
// Logical sprite -> page number; ends the program for a sprite the edition
// lacks or a page outside the file.
int SpritePageOf(int logical);
uint8_t* PM_GetSprite(int logical);
// A page with its size, with the messages of PM_GetPage and PM_GetSprite.
ByteView PM_GetPageView(int page);
ByteView PM_GetSpriteView(int logical);
// The bytes of digitized sound i of digiList, never past the index page;
// {nullptr, 0} for an index outside the list or a sound of no bytes.
ByteView PM_DigiSoundView(int i);

// Sprite pages hold a 64 x 64 image as columns of posts.
inline constexpr int spriteSide = 64;
inline constexpr int spritePixels = spriteSide * spriteSide;

// Decodes a sprite page of `size` bytes into a row-order image (pixel (x, y)
// at y * 64 + x). Pixels that no post covers get 0 in `out` and false in
// `covered`. Reads nothing outside the page: returns false when the page is
// malformed (a column, post or texel beyond the page or the 64 x 64 square),
// after decoding whatever lies within bounds.
bool PM_DecodeSprite(const uint8_t* page, uint32_t size, uint8_t out[spritePixels],
                     bool covered[spritePixels]);
