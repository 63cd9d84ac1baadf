// The list of digitized sounds: where each one's bytes lie among the page
// file's sound pages, from the index on the file's last page.
#include <cstddef>
#include <cstdint>

#include "platform/bytes.h"
#include "sound/sound.h"
#include "sound/sound_internal.h"
#include "zu_pm/zu_pm.h"

namespace {

constexpr size_t maxDigiSounds = 103;
bool digiListBuilt = false;

}  // namespace

bool SD_DigiListBuilt() { return digiListBuilt; }
void SD_MarkDigiListMissing() { digiListBuilt = false; }

namespace {

// The bytes a sound's pages hold, from its first page up to endPage.
uint32_t SoundPageBytes(int firstPage, int endPage) {
    uint32_t sum = 0;
    for (int page = firstPage; page < endPage; ++page) sum += PM_GetPageSize(page);
    if (endPage == pmPageCount - 1 && lastPagePadded && sum > 0) --sum;
    return sum;
}

// The index keeps only the low 16 bits of a length; the higher ones come
// from the bytes the sound's pages hold. A damaged index that claims more
// than the pages hold is cut down to them.
uint32_t FullSoundLength(uint16_t entryLength, uint32_t pageBytes) {
    uint32_t sum = pageBytes;
    if (sum > 0xFFFF && (sum & 0xFFFF) < entryLength) sum -= 0x10000;
    uint32_t length = entryLength | (sum & ~0xFFFFu);
    return length < pageBytes ? length : pageBytes;
}

}  // namespace

void SD_BuildDigiList() {
    digiList.clear();
    digiCount = 0;
    if (pmPageCount > 0) {
        const int indexPage = pmPageCount - 1;
        const uint8_t* index = PM_GetPage(indexPage);
        const uint16_t entries = static_cast<uint16_t>(PM_GetPageSize(indexPage) / 4);
        for (int i = 0; i < entries; ++i) {
            uint16_t start = ReadLE16(index + 4 * i);
            uint16_t entryLength = ReadLE16(index + 4 * i + 2);
            if (start >= indexPage) break;
            // The manager's tables hold 103 sounds; the rest are not used.
            if (digiList.size() >= maxDigiSounds) break;
            int endPage = indexPage;
            if (i + 1 < entries) {
                uint16_t nextStart = ReadLE16(index + 4 * (i + 1));
                if (nextStart != 0 && pmFirstSoundPage + nextStart < indexPage)
                    endPage = pmFirstSoundPage + nextStart;
            }
            uint32_t sum = SoundPageBytes(pmFirstSoundPage + start, endPage);
            digiList.push_back({start, FullSoundLength(entryLength, sum)});
        }
        digiCount = static_cast<int>(digiList.size());
    }
    digiListBuilt = true;
    SD_ResetDigiTables();
}
