// The page file reader: the whole file goes into one block at start-up, and
// every page is afterwards reached through a table of pointers into it.
#include "zu_pm/zu_pm.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "paths/paths.h"
#include "platform/bytes.h"
#include "platform/data_source.h"
#include "platform/fatal.h"
#include "variants/variants.h"

PageFileState pageFile;

namespace {

// The allocation-failure messages name the module and a fixed line for
// each of the four allocations of the loader.
constexpr const char* pmModule = "src/zu_pm";
constexpr int oomOffsetsLine = 46;
constexpr int oomLengthsLine = 55;
constexpr int oomStoreLine = 99;
constexpr int oomPointersLine = 102;

constexpr uint32_t headerBytes = 6;

constexpr auto& pageStore = pageFile.pageStore;
constexpr auto& pagePtr = pageFile.pagePtr;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using MallocPtr = std::unique_ptr<T, FreeDeleter>;

// The file's tables, decoded. offsets has pageCount + 1 entries: the extra
// one is the file size, so that every page has a successor offset.
struct PageTables {
    uint16_t pageCount = 0;
    uint16_t firstSpritePage = 0;
    uint16_t firstSoundPage = 0;
    uint32_t fileSize = 0;
    MallocPtr<uint32_t> offsets;
    MallocPtr<uint16_t> lengths;
};

// Sprite pages and the sound index start at even positions in the block so
// that their 16-bit fields are aligned; a zero byte is put in front of them
// when needed.
bool StartsEven(const PageTables& t, int page) {
    return (page >= t.firstSpritePage && page < t.firstSoundPage) || page == t.pageCount - 1;
}

// A page's length comes from the next offset; only in front of an empty
// page the length field is used. A next offset below this one wraps to a
// huge length, which the range check then rejects.
uint32_t PageLength(const PageTables& t, int page) {
    uint32_t next = t.offsets.get()[page + 1];
    uint32_t here = t.offsets.get()[page];
    return next != 0 ? next - here : t.lengths.get()[page];
}

PageTables ReadTables(DataSource& f, const std::string& path) {
    if (f.Size() > UINT32_MAX) ShutdownAndExit("%s is too large for a page file", path.c_str());
    PageTables t;
    uint8_t header[headerBytes];
    if (!f.ReadAt(0, header, headerBytes))
        ShutdownAndExit("%s is damaged: the header is cut short", path.c_str());
    t.pageCount = ReadLE16(header);
    t.firstSpritePage = ReadLE16(header + 2);
    t.firstSoundPage = ReadLE16(header + 4);
    if (t.pageCount == 0) ShutdownAndExit("%s is damaged: it holds no pages", path.c_str());

    const size_t count = t.pageCount;
    t.offsets.reset(static_cast<uint32_t*>(std::malloc((count + 1) * sizeof(uint32_t))));
    if (!t.offsets) OutOfMemoryAt(pmModule, oomOffsetsLine);
    if (!f.ReadAt(headerBytes, t.offsets.get(), count * 4))
        ShutdownAndExit("%s is damaged: the page tables are cut short", path.c_str());
    t.lengths.reset(static_cast<uint16_t*>(std::malloc(count * sizeof(uint16_t))));
    if (!t.lengths) OutOfMemoryAt(pmModule, oomLengthsLine);
    if (!f.ReadAt(headerBytes + count * 4, t.lengths.get(), count * 2))
        ShutdownAndExit("%s is damaged: the page tables are cut short", path.c_str());

    // Decode in place: entry i occupies exactly the bytes it was read into.
    for (size_t i = 0; i < count; ++i) {
        uint8_t raw[4];
        std::memcpy(raw, t.offsets.get() + i, 4);
        t.offsets.get()[i] = ReadLE32(raw);
        std::memcpy(raw, t.lengths.get() + i, 2);
        t.lengths.get()[i] = ReadLE16(raw);
    }
    t.fileSize = static_cast<uint32_t>(f.Size());
    t.offsets.get()[count] = t.fileSize;
    return t;
}

void CheckOffsets(const PageTables& t) {
    const uint32_t* offsets = t.offsets.get();
    for (int i = 0; i < t.pageCount; ++i) {
        uint32_t offset = offsets[i];
        if (offset != 0 && (offset < offsets[0] || offset >= t.fileSize))
            ShutdownAndExit("Illegal page offset for page %i: %u (filesize: %u)", i, offset,
                            t.fileSize);
    }
}

// Walks the pages as the loader will and returns the size of the block.
// Every page must lie inside the file. Pages never share bytes in a
// well-formed file, so together they hold no more than the file from the
// first page on; this bounds the block by the file size plus the padding.
uint32_t PlanStore(const PageTables& t, const std::string& path) {
    const uint32_t dataBytes = t.fileSize - t.offsets.get()[0];
    uint64_t position = 0;
    uint64_t pageBytes = 0;
    for (int i = 0; i < t.pageCount; ++i) {
        if (StartsEven(t, i) && (position & 1)) ++position;
        uint32_t offset = t.offsets.get()[i];
        if (offset == 0) continue;
        uint32_t length = PageLength(t, i);
        if (static_cast<uint64_t>(offset) + length > t.fileSize)
            ShutdownAndExit("%s is damaged: page %i runs past the end of the file", path.c_str(),
                            i);
        pageBytes += length;
        if (pageBytes > dataBytes)
            ShutdownAndExit("%s is damaged: its pages hold more bytes than the file",
                            path.c_str());
        position += length;
    }
    return static_cast<uint32_t>(position);
}

void LoadPages(DataSource& f, const PageTables& t, const std::string& path, uint8_t* store,
               uint8_t** pointers, bool& padded) {
    uint8_t* p = store;
    padded = false;
    for (int i = 0; i < t.pageCount; ++i) {
        if (StartsEven(t, i) && ((p - store) & 1)) {
            *p++ = 0;
            if (i == t.pageCount - 1) padded = true;
        }
        pointers[i] = p;
        uint32_t offset = t.offsets.get()[i];
        if (offset == 0) continue;
        uint32_t length = PageLength(t, i);
        if (!f.ReadAt(offset, p, length))
            ShutdownAndExit("%s is damaged: page %i could not be read", path.c_str(), i);
        p += length;
    }
    pointers[t.pageCount] = p;
}

[[noreturn]] void IllegalPage(const char* routine, int page) {
    ShutdownAndExit("%s: Tried to access illegal page: %i", routine, page);
}

void LoadPageFileFrom(DataSource& file, const std::string& path) {
    PageTables tables = ReadTables(file, path);
    CheckOffsets(tables);
    uint32_t storeSize = PlanStore(tables, path);

    // One byte at least, so that an all-empty file still gets a block.
    MallocPtr<uint8_t> store(static_cast<uint8_t*>(std::calloc(storeSize + 1u, 1)));
    if (!store) OutOfMemoryAt(pmModule, oomStoreLine);
    MallocPtr<uint8_t*> pointers(
        static_cast<uint8_t**>(std::malloc((tables.pageCount + 1u) * sizeof(uint8_t*))));
    if (!pointers) OutOfMemoryAt(pmModule, oomPointersLine);

    bool padded = false;
    LoadPages(file, tables, path, store.get(), pointers.get(), padded);

    pageStore = store.release();
    pagePtr = pointers.release();
    pmPageCount = tables.pageCount;
    pmFirstSpritePage = tables.firstSpritePage;
    pmFirstSoundPage = tables.firstSoundPage;
    lastPagePadded = padded;
}

}  // namespace

void PM_LoadPageFile() {
    PM_ReleasePageFile();
    const std::string path = DataFilePath("vswap.", fileExtension);
    DataSource file = DataSource::OpenFile(path);
    if (!file.IsOpen()) FailOpen(path);
    LoadPageFileFrom(file, path);
}

void PM_LoadPageFileFromMemory(ByteView bytes) {
    PM_ReleasePageFile();
    DataSource file = DataSource::Memory(bytes);
    LoadPageFileFrom(file, "vswap." + fileExtension);
}

void PM_ReleasePageFile() {
    std::free(pagePtr);
    std::free(pageStore);
    pageFile = PageFileState{};
}

uint8_t* PM_GetPage(int page) {
    if (page < 0 || page >= pmPageCount) IllegalPage("PM_GetPage", page);
    return pagePtr[page];
}

uint32_t PM_GetPageSize(int page) {
    if (page < 0 || page >= pmPageCount) IllegalPage("PM_GetPageSize", page);
    return static_cast<uint32_t>(pagePtr[page + 1] - pagePtr[page]);
}

int SpritePageOf(int logical) {
    int number = SpriteNumberOf(logical);
    if (number < 0)
        ShutdownAndExit("PM_GetSprite: Sprite %i is not in this game version", logical);
    int page = number + pmFirstSpritePage;
    if (page >= pmPageCount) IllegalPage("PM_GetPage", page);
    return page;
}

uint8_t* PM_GetSprite(int logical) { return PM_GetPage(SpritePageOf(logical)); }

ByteView PM_GetPageView(int page) {
    if (page < 0 || page >= pmPageCount) IllegalPage("PM_GetPage", page);
    return {pagePtr[page], static_cast<size_t>(pagePtr[page + 1] - pagePtr[page])};
}

ByteView PM_GetSpriteView(int logical) { return PM_GetPageView(SpritePageOf(logical)); }

ByteView PM_DigiSoundView(int i) {
    if (i < 0 || static_cast<size_t>(i) >= digiList.size() || pmPageCount == 0) return {nullptr, 0};
    const DigiSound& sound = digiList[static_cast<size_t>(i)];
    const int indexPage = pmPageCount - 1;
    const uint64_t first = uint64_t{pmFirstSoundPage} + sound.startPage;
    if (sound.length == 0 || first >= static_cast<uint64_t>(indexPage)) return {nullptr, 0};
    // A sound's pages follow each other in the block, up to the index page
    // (whose padding byte, when it has one, is no sound data).
    const uint8_t* start = pagePtr[first];
    const uint8_t* end = pagePtr[indexPage] - (lastPagePadded ? 1 : 0);
    const size_t held = end > start ? static_cast<size_t>(end - start) : 0;
    return {start, std::min<size_t>(sound.length, held)};
}

namespace {

struct SpriteReader {
    const uint8_t* page;
    uint32_t size;
    bool ok = true;

    // The 16-bit word at offset, or nothing (and the page marked bad).
    bool Word(uint32_t offset, uint16_t& value) {
        if (offset > size || size - offset < 2) return ok = false;
        value = ReadLE16(page + offset);
        return true;
    }
};

void DecodePost(SpriteReader& r, int x, int startRow, int endRow, int base, uint8_t* out,
                bool* covered) {
    if (startRow > endRow || endRow > spriteSide) r.ok = false;
    if (endRow > spriteSide) endRow = spriteSide;
    for (int row = startRow; row < endRow; ++row) {
        int64_t at = static_cast<int64_t>(base) + row;
        if (at < 0 || at >= r.size) {
            r.ok = false;
            continue;
        }
        out[row * spriteSide + x] = r.page[at];
        covered[row * spriteSide + x] = true;
    }
}

void DecodeColumn(SpriteReader& r, int x, uint32_t posts, uint8_t* out, bool* covered) {
    // Each record takes 6 bytes, so the walk ends at the page end at worst.
    for (uint32_t at = posts;; at += 6) {
        uint16_t end = 0, base = 0, start = 0;
        if (!r.Word(at, end) || end == 0) return;
        if (!r.Word(at + 2, base) || !r.Word(at + 4, start)) return;
        DecodePost(r, x, start / 2, end / 2, static_cast<int16_t>(base), out, covered);
    }
}

}  // namespace

bool PM_DecodeSprite(const uint8_t* page, uint32_t size, uint8_t out[spritePixels],
                     bool covered[spritePixels]) {
    std::memset(out, 0, spritePixels);
    std::memset(covered, 0, spritePixels * sizeof(bool));
    SpriteReader r{page, size};
    uint16_t left = 0, right = 0;
    if (!r.Word(0, left) || !r.Word(2, right)) return false;
    if (left > right || right >= spriteSide) return false;
    for (int x = left; x <= right; ++x) {
        uint16_t posts = 0;
        if (!r.Word(4 + 2 * static_cast<uint32_t>(x - left), posts)) return false;
        DecodeColumn(r, x, posts, out, covered);
    }
    return r.ok;
}
