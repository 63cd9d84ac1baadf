// Scaled, transparent sprites: a sprite page's texel columns stretched over
// screen columns and its texel rows over screen rows, drawn into the view.
//
// A sprite page starts with its first and last texel column that has
// anything to draw and one offset per such column; each offset leads to a
// list of posts (end row * 2, base, start row * 2), ended by a zero word.
// Texel row k of a post is the page byte at base + k. Everything read from
// the page is checked against its size, so a damaged page draws what lies
// within it and nothing else.
//
// Texel column i covers the screen columns from x0 + (i * width >> 6) up to
// the next column's start, and texel row k the rows from top + (k * width
// >> 6) likewise. Which screen columns show which texel column (and whether
// the wall there hides the sprite) is worked out first; the sprite is then
// written row by row: each texel row is built once as runs of opaque
// pixels and copied to every screen row it covers. Writing rows rather than
// columns keeps large sprites on large displays from touching a new cache
// line and memory page with every pixel.
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "view3d/frame.h"
#include "view3d/view3d.h"
#include "zu_pm/zu_pm.h"
#include "zu_vl/zu_vl.h"

namespace {

uint16_t Word(const uint8_t* page, uint32_t offset) {
    return static_cast<uint16_t>(page[offset] | (page[offset + 1] << 8));
}

// A sprite's texels by row, with a mark for every texel a post covers.
struct SpriteTexels {
    uint8_t texel[spriteSide][spriteSide];   // [row][column]
    uint8_t opaque[spriteSide][spriteSide];  // 1 where a post covers it
    bool rowUsed[spriteSide];
    int leftColumn;
    int rightColumn;  // below leftColumn when nothing can be drawn
};

void DecodeSprite(int page, SpriteTexels& out) {
    const ByteView view = PM_GetPageView(page);
    const uint8_t* bytes = view.data;
    const uint32_t size = static_cast<uint32_t>(view.size);
    std::memset(out.opaque, 0, sizeof out.opaque);
    std::memset(out.rowUsed, 0, sizeof out.rowUsed);
    out.leftColumn = 0;
    out.rightColumn = -1;
    if (size < 4) return;
    out.leftColumn = Word(bytes, 0);
    out.rightColumn = Word(bytes, 2);
    if (out.rightColumn >= spriteSide) out.rightColumn = spriteSide - 1;
    // Only the columns whose offsets the page holds.
    const int held = static_cast<int>((size - 4) / 2);
    if (out.rightColumn - out.leftColumn + 1 > held) out.rightColumn = out.leftColumn + held - 1;

    for (int i = out.leftColumn; i <= out.rightColumn; ++i) {
        const uint32_t list = Word(bytes, 4 + 2 * static_cast<uint32_t>(i - out.leftColumn));
        for (uint32_t post = list; post + 6 <= size; post += 6) {
            const int endRow2 = Word(bytes, post);
            if (endRow2 == 0) break;
            const int32_t base = static_cast<int16_t>(Word(bytes, post + 2));
            int a = Word(bytes, post + 4) / 2;
            int b = endRow2 / 2;
            if (b > spriteSide) b = spriteSide;
            // Texels outside the page are not drawn.
            if (base + a < 0) a = -base;
            if (base + b > static_cast<int32_t>(size)) b = static_cast<int>(size) - base;
            for (int k = a; k < b; ++k) {
                out.texel[k][i] = bytes[base + k];
                out.opaque[k][i] = 1;
                out.rowUsed[k] = true;
            }
        }
    }
}

// Decoded sprites are kept, so that a sprite seen in many frames is decoded
// once. A slot is taken by page number; it is used again only for the same
// page at the same address and size and with the same bytes (a quick sum of
// the page), so a page file loaded anew or a page changed in place is
// decoded afresh. 128 slots of about 8.3 KB: at most 1.1 MB.
constexpr int keptSprites = 128;

struct KeptSprite {
    int page = -1;
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;
    uint64_t sum = 0;
    SpriteTexels texels;
};
std::unique_ptr<KeptSprite[]> keptSprite;

uint64_t PageSum(const uint8_t* bytes, uint32_t size) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
    uint32_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        std::memcpy(&w, bytes + i, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 29;
    }
    for (; i < size; ++i) h = (h ^ bytes[i]) * 0x100000001B3ull;
    return h;
}

const SpriteTexels& SpriteTexelsOf(int page) {
    if (!keptSprite) keptSprite = std::make_unique<KeptSprite[]>(keptSprites);
    const uint8_t* bytes = PM_GetPage(page);
    const uint32_t size = PM_GetPageSize(page);
    const uint64_t sum = PageSum(bytes, size);
    KeptSprite& slot = keptSprite[static_cast<size_t>(page) % keptSprites];
    if (slot.page != page || slot.bytes != bytes || slot.size != size || slot.sum != sum) {
        DecodeSprite(page, slot.texels);
        slot.page = page;
        slot.bytes = bytes;
        slot.size = size;
        slot.sum = sum;
    }
    return slot.texels;
}

// Where a sprite is placed on screen: x0 and top are the view position of
// texel (0, 0), width the size of the 64 texels in device pixels.
struct Placement {
    int64_t x0;
    int64_t top;
    int64_t width;

    // Start of texel column or row n on screen (n = 64 is the end).
    int64_t Column(int n) const { return x0 + ((n * width) >> 6); }
    int64_t Row(int n) const { return top + ((n * width) >> 6); }
};

// The texel column each screen column shows, -1 where none does or the
// wall hides it; and one texel row as it appears on screen.
struct Run {
    int32_t start, end;
};
std::vector<int8_t> columnTexel;
std::vector<uint8_t> rowValue;
std::vector<Run> runs;

// wallTest: a screen column is drawn only where the wall there is not
// nearer than the sprite (its height not above `height`).
void DrawPlaced(const SpriteTexels& s, const Placement& p, bool wallTest, int32_t height) {
    const int32_t columns = viewColumns, rows = viewRows;
    if (columns <= 0 || s.rightColumn < s.leftColumn) return;
    const auto n = static_cast<size_t>(columns);
    if (columnTexel.size() < n) {
        columnTexel.resize(n);
        rowValue.resize(n);
    }

    // Screen columns, left to right; [first, last) is the span touched.
    int32_t first = columns, last = 0;
    for (int i = s.leftColumn; i <= s.rightColumn; ++i) {
        int64_t left = p.Column(i);
        if (left >= columns) break;
        int64_t right = p.Column(i + 1);
        if (left == right || right <= 0) continue;
        if (left < 0) left = 0;
        if (right > columns) right = columns;
        if (left < first) first = static_cast<int32_t>(left);
        for (auto j = static_cast<int32_t>(left); j < right; ++j) {
            const bool hidden = wallTest && columnHeights[static_cast<size_t>(j)] > height;
            columnTexel[static_cast<size_t>(j)] = static_cast<int8_t>(hidden ? -1 : i);
        }
        last = static_cast<int32_t>(right);
    }
    if (first >= last) return;

    for (int k = 0; k < spriteSide; ++k) {
        int64_t from = p.Row(k);
        int64_t to = p.Row(k + 1);
        if (from >= rows) break;
        if (to <= 0 || to == from || !s.rowUsed[k]) continue;
        if (from < 0) from = 0;
        if (to > rows) to = rows;

        // The texel row on screen, as runs of opaque pixels.
        runs.clear();
        for (int32_t j = first; j < last; ++j) {
            const int i = columnTexel[static_cast<size_t>(j)];
            if (i < 0 || !s.opaque[k][i]) continue;
            rowValue[static_cast<size_t>(j)] = s.texel[k][i];
            if (!runs.empty() && runs.back().end == j)
                ++runs.back().end;
            else
                runs.push_back({j, j + 1});
        }
        if (runs.empty()) continue;
        const uint8_t* value = rowValue.data();
        for (int64_t r = from; r < to; ++r) {
            uint8_t* line = viewPixels + static_cast<ptrdiff_t>(r) * viewPitch;
            for (const Run& run : runs)
                std::memcpy(line + run.start, value + run.start, static_cast<size_t>(run.end - run.start));
        }
    }
}

}  // namespace

void DrawScaledSprite(int cx, int sprite, int h, uint32_t /*flags*/) {
    const int page = SpritePageOf(sprite);
    if (static_cast<unsigned>(h) < 8) return;
    const SpriteTexels& texels = SpriteTexelsOf(page);
    const int64_t scale = h >> 3;
    const Placement p{cx - scale, viewRows / 2 - scale, 2 * scale};
    DrawPlaced(texels, p, true, h);
}

void DrawScreenSprite(int cx, int sprite, unsigned h) {
    const SpriteTexels& texels = SpriteTexelsOf(SpritePageOf(sprite));
    const int64_t half = h / 2;
    const Placement p{cx - half, viewRows / 2 - half, int64_t{h & ~1u}};
    DrawPlaced(texels, p, false, 0);
}
