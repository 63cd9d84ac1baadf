// Writes page files: walls, sprites and digitized sounds added in page
// order, then laid out with the header, the page tables and the sound index
// as the last page, exactly as PM_LoadPageFile reads them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "zu_pm/zu_pm.h"

// Digitized sounds are split into pages of at most this many bytes.
inline constexpr uint32_t soundPageBytes = 4096;
inline constexpr uint32_t wallPageBytes = spritePixels;

// Images are 64 x 64 palette indices in row order: pixel (x, y) at
// y * 64 + x, the order PM_DecodeSprite returns.
using PageImage = std::span<const uint8_t, spritePixels>;

// A wall page: the image turned into 64 columns of 64 texels, top first.
std::vector<uint8_t> PM_EncodeWall(PageImage image);

// A sprite page: leftmost and rightmost column that has an opaque pixel, one
// post-list offset per column between them, the post lists (one post per
// run of opaque rows, ended by a zero word), then the texels of every post.
// Pixels equal to `transparent` are left out. All 16-bit fields sit at even
// offsets in the page; the page length may be odd. A wholly transparent
// image becomes column 0 alone with an empty post list.
std::vector<uint8_t> PM_EncodeSprite(PageImage image, uint8_t transparent);

// Builds a page file in memory. Pages come in three sections, in order:
// walls, sprites, sounds. Adding to a section ends the ones before it;
// adding to an ended section, or past the format's limits (65535 pages
// including the index, 65535 bytes a page, 16383 sounds), throws
// std::logic_error. The number of wall-section pages is the first sprite
// page, walls plus sprite-section pages the first sound page.
struct PageFileWriter {
    void AddWall(PageImage image);
    void BeginSprites();
    void AddSprite(PageImage image, uint8_t transparent);
    void BeginSounds();
    // 8-bit unsigned samples, at least one. Split into pages of at most
    // soundPageBytes and recorded in the sound index. Returns the number of
    // the digitized sound (0, 1, ...).
    int AddSound(const std::vector<uint8_t>& samples);
    // An empty page (offset 0) in the current section.
    void AddEmptyPage();
    // A page of any bytes in the current section, for content the other
    // calls do not make (an odd-length page, a damaged sprite). In the sound
    // section it is a page no index entry starts at. No bytes: an empty page.
    void AddRawPage(std::vector<uint8_t> bytes);

    int PageCount() const;  // including the sound index
    int FirstSpritePage() const;
    int FirstSoundPage() const;

    std::vector<uint8_t> Build() const;
    // Writes Build() to a temporary file in the same directory and renames
    // it over path, so that a failure never leaves a half-written file.
    bool WriteTo(const std::string& path) const;

private:
    void AddPage(std::vector<uint8_t> bytes);
    std::vector<uint8_t> SoundIndex() const;

    std::vector<std::vector<uint8_t>> pages;
    int spriteSectionStart = -1;  // -1 until the sprite section begins
    int soundSectionStart = -1;
    std::vector<uint8_t> soundIndex;  // 4 bytes a sound: start page, low length bits
};
