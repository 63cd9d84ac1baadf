// The page file writer and the wall and sprite page encoders.
#include "zu_pm/pm_writer.h"

#include <algorithm>
#include <stdexcept>

#include "platform/bytes.h"
#include "platform/safe_file.h"

namespace {

// The page count and each page length are 16-bit fields in the file. The sound index is itself one
// page with 4 bytes a sound, which leaves room for 65535 / 4 = 16383 sounds.
constexpr size_t maxPages = 0xFFFF;
constexpr size_t maxPageBytes = 0xFFFF;
constexpr size_t maxSounds = maxPageBytes / 4;

// Overwrites two bytes that must already exist; it does not grow the vector.
void SetU16(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    PutLE16(out.data() + at, static_cast<uint16_t>(value));
}

struct Post {
    int start;  // first row
    int end;    // row after the last
};

// Scans column x from the top and returns its opaque stretches in row order. If rows 3 to 5 and
// row 9 are opaque, the result is {3, 6} and {9, 10}; a transparent column gives an empty list.
std::vector<Post> OpaqueRuns(PageImage image, int x, uint8_t transparent) {
    std::vector<Post> posts;
    for (int y = 0; y < spriteSide;) {
        if (image[y * spriteSide + x] == transparent) {
            ++y;
            continue;
        }
        int start = y;
        while (y < spriteSide && image[y * spriteSide + x] != transparent) ++y;
        posts.push_back({start, y});
    }
    return posts;
}

}  // namespace

std::vector<uint8_t> PM_EncodeWall(PageImage image) {
    std::vector<uint8_t> page(wallPageBytes);
    // Swaps rows and columns: pixel (2, 5) moves from index 5 * 64 + 2 = 322 to 2 * 64 + 5 = 133.
    for (int x = 0; x < spriteSide; ++x)
        for (int y = 0; y < spriteSide; ++y) page[x * spriteSide + y] = image[y * spriteSide + x];
    return page;
}

std::vector<uint8_t> PM_EncodeSprite(PageImage image, uint8_t transparent) {
    std::vector<std::vector<Post>> columns(spriteSide);
    int left = -1, right = -1;
    for (int x = 0; x < spriteSide; ++x) {
        columns[x] = OpaqueRuns(image, x, transparent);
        // Empty columns don't move the edges, but one between left and right still gets an offset
        // and an empty list.
        if (columns[x].empty()) continue;
        if (left < 0) left = x;
        right = x;
    }
    if (left < 0) left = right = 0;

    // Header and column offsets, then the post lists, then the texels; the
    // texel pool's start is known once the lists' sizes are.
    const int count = right - left + 1;
    size_t listsStart = 4 + 2 * static_cast<size_t>(count);
    size_t pool = listsStart;
    // A post takes three words and each list one closing word. With columns 10 to 12 holding one
    // post each, the lists start at 4 + 6 = 10 and the texels at 10 + 3 * 8 = 34.
    for (int x = left; x <= right; ++x) pool += 6 * columns[x].size() + 2;

    std::vector<uint8_t> page;
    AppendLE16(page, static_cast<uint32_t>(left));
    AppendLE16(page, static_cast<uint32_t>(right));
    // Makes room for the column offsets, which are filled in below as each list's start becomes
    // known.
    page.resize(listsStart);
    std::vector<uint8_t> texels;
    for (int x = left; x <= right; ++x) {
        SetU16(page, 4 + 2 * static_cast<size_t>(x - left), static_cast<uint32_t>(page.size()));
        for (const Post& post : columns[x]) {
            // The texel of row k is the page byte at base + k.
            int base = static_cast<int>(pool + texels.size()) - post.start;
            // Rows are stored doubled, and PM_DecodeSprite halves them. An end row is at least 1,
            // so this word can't be mistaken for the zero that closes the list.
            AppendLE16(page, static_cast<uint32_t>(post.end * 2));
            // The base may be negative: texels at 34 for a post starting at row 40 give -6, stored
            // as 0xFFFA and read back as signed. A column has at most 32 posts, which keeps a page
            // within 16644 bytes and the base within 16 bits.
            AppendLE16(page, static_cast<uint16_t>(static_cast<int16_t>(base)));
            AppendLE16(page, static_cast<uint32_t>(post.start * 2));
            for (int y = post.start; y < post.end; ++y) texels.push_back(image[y * spriteSide + x]);
        }
        AppendLE16(page, 0);
    }
    page.insert(page.end(), texels.begin(), texels.end());
    return page;
}

void PageFileWriter::AddPage(std::vector<uint8_t> bytes) {
    // The extra 1 is the sound index, so at most 65534 pages are stored here.
    if (pages.size() + 1 >= maxPages)
        throw std::logic_error("page file: more than 65535 pages");
    if (bytes.size() > maxPageBytes)
        throw std::logic_error("page file: a page is longer than 65535 bytes");
    pages.push_back(std::move(bytes));
}

void PageFileWriter::AddWall(PageImage image) {
    if (spriteSectionStart >= 0)
        throw std::logic_error("page file: a wall after the wall section");
    AddPage(PM_EncodeWall(image));
}

void PageFileWriter::BeginSprites() {
    if (soundSectionStart >= 0)
        throw std::logic_error("page file: sprites after the sound section began");
    // Only the first call fixes the start, so AddSprite can call this for every sprite.
    if (spriteSectionStart < 0) spriteSectionStart = static_cast<int>(pages.size());
}

void PageFileWriter::AddSprite(PageImage image, uint8_t transparent) {
    BeginSprites();
    AddPage(PM_EncodeSprite(image, transparent));
}

void PageFileWriter::BeginSounds() {
    if (soundSectionStart >= 0) return;
    // Without sprites, the sprite section is empty and starts at the same page as the sounds.
    if (spriteSectionStart < 0) spriteSectionStart = static_cast<int>(pages.size());
    soundSectionStart = static_cast<int>(pages.size());
}

int PageFileWriter::AddSound(const std::vector<uint8_t>& samples) {
    if (samples.empty()) throw std::logic_error("page file: a sound without samples");
    if (soundIndex.size() / 4 >= maxSounds)
        throw std::logic_error("page file: more than 16383 sounds");
    BeginSounds();
    // Rounds up: 4096 samples need one page, 4097 need two.
    const size_t pagesNeeded = (samples.size() + soundPageBytes - 1) / soundPageBytes;
    // Checks room for all pages and the index first, so that a sound is never added in part.
    if (pages.size() + pagesNeeded + 1 > maxPages)
        throw std::logic_error("page file: more than 65535 pages");
    // Relative to the first sound page, and taken before the loop adds this sound's pages.
    const uint32_t start = static_cast<uint32_t>(pages.size()) - soundSectionStart;
    for (size_t at = 0; at < samples.size(); at += soundPageBytes) {
        size_t end = std::min(samples.size(), at + soundPageBytes);
        AddPage(std::vector<uint8_t>(samples.begin() + static_cast<std::ptrdiff_t>(at),
                                     samples.begin() + static_cast<std::ptrdiff_t>(end)));
    }
    // The index keeps only the low 16 bits of the length; the reader takes
    // the rest from the pages.
    AppendLE16(soundIndex, start);
    // For 70000 samples this stores 4464, while the sound fills 18 pages.
    AppendLE16(soundIndex, static_cast<uint32_t>(samples.size() & 0xFFFF));
    return static_cast<int>(soundIndex.size() / 4) - 1;
}

void PageFileWriter::AddEmptyPage() { AddPage({}); }

void PageFileWriter::AddRawPage(std::vector<uint8_t> bytes) { AddPage(std::move(bytes)); }

int PageFileWriter::PageCount() const { return static_cast<int>(pages.size()) + 1; }

int PageFileWriter::FirstSpritePage() const {
    // Before the section begins, this is where it would start. With walls only, both section
    // starts equal the number of the index page.
    return spriteSectionStart >= 0 ? spriteSectionStart : static_cast<int>(pages.size());
}

int PageFileWriter::FirstSoundPage() const {
    return soundSectionStart >= 0 ? soundSectionStart : static_cast<int>(pages.size());
}

std::vector<uint8_t> PageFileWriter::Build() const {
    const size_t count = pages.size() + 1;
    // The index is served as the last page without being added to pages, so Build changes nothing
    // and more pages can be added afterwards.
    auto pageAt = [&](size_t i) -> const std::vector<uint8_t>& {
        return i < pages.size() ? pages[i] : soundIndex;
    };
    std::vector<uint8_t> out;
    AppendLE16(out, static_cast<uint32_t>(count));
    AppendLE16(out, static_cast<uint32_t>(FirstSpritePage()));
    AppendLE16(out, static_cast<uint32_t>(FirstSoundPage()));

    // A page without bytes is written as empty (offset 0): a non-empty
    // offset must point inside the file.
    uint64_t position = 6 + 6 * static_cast<uint64_t>(count);
    // Data starts after the 6 header bytes and 6 table bytes a page: with 3 pages, at 24.
    for (size_t i = 0; i < count; ++i) {
        const auto& page = pageAt(i);
        AppendLE32(out, page.empty() ? 0 : static_cast<uint32_t>(position));
        position += page.size();
        // Checked after each page, so the next offset still fits 32 bits.
        if (position > UINT32_MAX) throw std::logic_error("page file: larger than 4 GiB");
    }
    for (size_t i = 0; i < count; ++i) AppendLE16(out, static_cast<uint32_t>(pageAt(i).size()));
    out.reserve(static_cast<size_t>(position));
    for (size_t i = 0; i < count; ++i) out.insert(out.end(), pageAt(i).begin(), pageAt(i).end());
    return out;
}

bool PageFileWriter::WriteTo(const std::string& path) const {
    // Build may throw before the file is touched; false reports only a failed replacement.
    return SYS_ReplaceFile(path, Build()).ok;
}
