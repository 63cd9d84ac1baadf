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
#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "view3d/frame.h"
#include "view3d/raycast_internal.h"
#include "view3d/view3d.h"
#include "zu_pm/zu_pm.h"
#include "zu_vl/vl_workers.h"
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
    uint64_t opaqueRows[spriteSide];  // per column, bit k for each opaque texel row k
    int leftColumn;
    int rightColumn;  // below leftColumn when nothing can be drawn
};

void DecodeSprite(int page, SpriteTexels& out) {
    const ByteView view = PM_GetPageView(page);
    const uint8_t* bytes = view.data;
    const uint32_t size = static_cast<uint32_t>(view.size);
    std::memset(out.opaque, 0, sizeof out.opaque);
    std::memset(out.rowUsed, 0, sizeof out.rowUsed);
    std::memset(out.opaqueRows, 0, sizeof out.opaqueRows);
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
                out.opaqueRows[i] |= uint64_t{1} << k;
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
    bool inBatch = false;  // a sprite waiting in the batch uses these texels
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;
    uint64_t sum = 0;
    SpriteTexels texels;
};

// The kept sprites (made at the first use), and the pages decoded while
// their slot was taken by another page of the batch, which live until the
// batch is drawn.
struct SpriteCache {
    std::unique_ptr<KeptSprite[]> keptSprite;
    std::vector<std::unique_ptr<SpriteTexels>> overflowTexels;
};
SpriteCache spriteCache;
constexpr auto& keptSprite = spriteCache.keptSprite;
constexpr auto& overflowTexels = spriteCache.overflowTexels;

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

void FlushBatch();
void DiscardBatch();

const SpriteTexels& SpriteTexelsOf(int page) {
    if (!keptSprite) keptSprite = std::make_unique<KeptSprite[]>(keptSprites);
    const uint8_t* bytes = PM_GetPage(page);
    const uint32_t size = PM_GetPageSize(page);
    const uint64_t sum = PageSum(bytes, size);
    KeptSprite& slot = keptSprite[static_cast<size_t>(page) % keptSprites];
    if (slot.page != page || slot.bytes != bytes || slot.size != size || slot.sum != sum) {
        if (slot.inBatch) {
            // The slot's texels are still to be drawn: this page is decoded
            // aside for the rest of the batch.
            overflowTexels.push_back(std::make_unique<SpriteTexels>());
            DecodeSprite(page, *overflowTexels.back());
            return *overflowTexels.back();
        }
        DecodeSprite(page, slot.texels);
        slot.page = page;
        slot.bytes = bytes;
        slot.size = size;
        slot.sum = sum;
    }
    return slot.texels;
}

KeptSprite& SlotOf(int page) { return keptSprite[static_cast<size_t>(page) % keptSprites]; }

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

// One sprite ready to be drawn: which texel column each screen column of
// [first, last) shows (-1 where none does or the wall hides it).
struct PlacedSprite {
    const SpriteTexels* texels;
    Placement placement;
    int32_t first, last;
    size_t columnsAt;  // its columns' texel numbers in placedColumns
    size_t rowsAt;     // its rows' texel row numbers in placedRows
    size_t startsAt;   // the view rows where its texel rows start, in placedRowStarts
};

// The scratch of one drawing thread: one texel row as it appears on
// screen, as runs of opaque pixels.
struct Run {
    int32_t start, end;
};
struct RowScratch {
    std::vector<uint8_t> value;
    std::vector<Run> runs;
};

struct SpriteBatchState {
    // The sprites of a batch, drawn together in bands of rows; their column
    // texel numbers one after another; the pages whose kept slot they use.
    std::vector<PlacedSprite> batch;
    std::vector<int8_t> placedColumns;
    // For each sprite of the batch: the texel row each view row shows, and
    // the first view row of each texel row (65 of them), clipped to the view.
    std::vector<uint8_t> placedRows;
    std::vector<int32_t> placedRowStarts;
    std::vector<int> batchSlots;
    std::vector<RowScratch> rowScratch;  // one per drawing thread
    int64_t batchPixels = 0;  // the pixels the batch covers, about
    int batchDepth = 0;       // SpriteBatch objects alive
};
SpriteBatchState spriteBatch;
constexpr auto& batch = spriteBatch.batch;
constexpr auto& placedColumns = spriteBatch.placedColumns;
constexpr auto& placedRows = spriteBatch.placedRows;
constexpr auto& placedRowStarts = spriteBatch.placedRowStarts;
constexpr auto& batchSlots = spriteBatch.batchSlots;
constexpr auto& rowScratch = spriteBatch.rowScratch;
constexpr auto& batchPixels = spriteBatch.batchPixels;
constexpr auto& batchDepth = spriteBatch.batchDepth;

// Rows per band when a batch is shared out over the drawing threads.
constexpr int bandRows = 32;
// Smaller batches are drawn on the calling thread.
constexpr int64_t parallelPixels = 64 * 1024;

// Works out the screen columns a sprite covers. wallTest: a screen column
// is drawn only where the wall there is not nearer than the sprite (its
// height not above `height`). False when nothing is to be drawn.
bool Place(const SpriteTexels& s, const Placement& p, bool wallTest, int32_t height,
           PlacedSprite& out) {
    const int32_t columns = viewColumns;
    if (columns <= 0 || s.rightColumn < s.leftColumn) return false;
    const size_t at = placedColumns.size();
    placedColumns.resize(at + static_cast<size_t>(columns));
    int8_t* texelOf = placedColumns.data() + at;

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
            texelOf[j] = static_cast<int8_t>(hidden ? -1 : i);
        }
        last = static_cast<int32_t>(right);
    }
    if (first >= last) {
        placedColumns.resize(at);
        return false;
    }
    // The rows: texel row k covers the view rows from its start up to the
    // next one's.
    const int32_t rows = viewRows > 0 ? viewRows : 0;
    const size_t rowsAt = placedRows.size(), startsAt = placedRowStarts.size();
    placedRows.resize(rowsAt + static_cast<size_t>(rows));
    placedRowStarts.resize(startsAt + spriteSide + 1);
    int32_t* rowAt = placedRowStarts.data() + startsAt;
    for (int k = 0; k <= spriteSide; ++k)
        rowAt[k] = static_cast<int32_t>(std::clamp<int64_t>(p.Row(k), 0, rows));
    uint8_t* texelRowOf = placedRows.data() + rowsAt;
    for (int k = 0; k < spriteSide; ++k)
        for (int32_t y = rowAt[k]; y < rowAt[k + 1]; ++y) texelRowOf[y] = static_cast<uint8_t>(k);
    out = {&s, p, first, last, at, rowsAt, startsAt};
    return true;
}

// Draws the rows [rowFrom, rowTo) of the view of one placed sprite.
void DrawRows(const PlacedSprite& d, int64_t rowFrom, int64_t rowTo, RowScratch& scratch) {
    const SpriteTexels& s = *d.texels;
    const Placement& p = d.placement;
    const int8_t* texelOf = placedColumns.data() + d.columnsAt;
    if (scratch.value.size() < static_cast<size_t>(viewColumns))
        scratch.value.resize(static_cast<size_t>(viewColumns));
    for (int k = 0; k < spriteSide; ++k) {
        int64_t from = p.Row(k);
        int64_t to = p.Row(k + 1);
        if (from >= rowTo) break;
        if (to <= rowFrom || to == from || !s.rowUsed[k]) continue;
        if (from < rowFrom) from = rowFrom;
        if (to > rowTo) to = rowTo;

        // The texel row on screen, as runs of opaque pixels.
        std::vector<Run>& runs = scratch.runs;
        runs.clear();
        uint8_t* value = scratch.value.data();
        for (int32_t j = d.first; j < d.last; ++j) {
            const int i = texelOf[j];
            if (i < 0 || !s.opaque[k][i]) continue;
            value[j] = s.texel[k][i];
            if (!runs.empty() && runs.back().end == j)
                ++runs.back().end;
            else
                runs.push_back({j, j + 1});
        }
        if (runs.empty()) continue;
        for (int64_t r = from; r < to; ++r) {
            uint8_t* line = viewPixels + static_cast<ptrdiff_t>(r) * viewPitch;
            for (const Run& run : runs)
                std::memcpy(line + run.start, value + run.start, static_cast<size_t>(run.end - run.start));
        }
    }
}

// Draws the batch in order: in bands of rows over the drawing threads when
// it is large, each band drawing every sprite's rows within it, so that a
// pixel ends with the last sprite that covers it either way.
void FlushBatch() {
    if (!batch.empty()) {
        const auto workers = static_cast<size_t>(VL_DrawThreads());
        if (rowScratch.size() < workers) rowScratch.resize(workers);
        const int rows = viewRows;
        const int bands = batchPixels >= parallelPixels ? (rows + bandRows - 1) / bandRows : 1;
        const int perBand = bands > 1 ? bandRows : rows;
        VL_RunParallel(bands, [perBand, rows](int band, int worker) {
            const int64_t from = int64_t{band} * perBand;
            const int64_t to = from + perBand < rows ? from + perBand : rows;
            for (const PlacedSprite& d : batch)
                DrawRows(d, from, to, rowScratch[static_cast<size_t>(worker)]);
        });
    }
    DiscardBatch();
}

void AddToBatch(int page, const Placement& p, bool wallTest, int32_t height) {
    const SpriteTexels& texels = SpriteTexelsOf(page);
    PlacedSprite placed;
    if (!Place(texels, p, wallTest, height, placed)) return;
    KeptSprite& slot = SlotOf(page);
    if (!slot.inBatch) {
        slot.inBatch = true;
        batchSlots.push_back(page);
    }
    batch.push_back(placed);
    const int64_t rows = std::min<int64_t>(p.width, viewRows);
    batchPixels += int64_t{placed.last - placed.first} * std::max<int64_t>(rows, 0);
}

Placement ScaledPlacement(int cx, int h) {
    const int64_t scale = h >> 3;
    return {cx - scale, viewRows / 2 - scale, 2 * scale};
}

Placement ScreenPlacement(int cx, unsigned h) {
    const int64_t half = h / 2;
    return {cx - half, viewRows / 2 - half, int64_t{h & ~1u}};
}

bool batching() { return batchDepth > 0; }

void DiscardBatch() {
    for (int page : batchSlots) SlotOf(page).inBatch = false;
    overflowTexels.clear();
    batch.clear();
    batchSlots.clear();
    placedColumns.clear();
    placedRows.clear();
    placedRowStarts.clear();
    batchPixels = 0;
}

}  // namespace

bool SpriteBatchPending() { return !batch.empty(); }

void DropSpriteBatch() { DiscardBatch(); }

void ResetSpriteScratch() {
    spriteCache = SpriteCache{};
    spriteBatch = SpriteBatchState{};
}

// The same pixels as DrawRows, column by column: screen column j shows
// texel column texelOf[j], each texel row k over the rows from Row(k) up to
// Row(k + 1), clipped to the view.
void DrawSpriteBatchColumns(uint8_t* columns, int firstColumn, int count) {
    const auto rows = static_cast<size_t>(viewRows);
    const int32_t endColumn = firstColumn + count;
    for (const PlacedSprite& d : batch) {
        const int32_t from = std::max(d.first, firstColumn), to = std::min(d.last, endColumn);
        if (from >= to) continue;
        const SpriteTexels& s = *d.texels;
        const int32_t* rowAt = placedRowStarts.data() + d.startsAt;
        const uint8_t* texelRowOf = placedRows.data() + d.rowsAt;
        const int8_t* texelOf = placedColumns.data() + d.columnsAt;
        // A texel row of a large sprite covers many view rows, written as
        // one fill; those of a small one a few, written row by row, which
        // costs no branch on the length of each.
        const bool byTexel = d.placement.width >= 8 * spriteSide;
        for (int32_t j = from; j < to; ++j) {
            const int i = texelOf[j];
            if (i < 0) continue;
            uint8_t* column = columns + static_cast<size_t>(j - firstColumn) * rows;
            const uint8_t* texels = &s.texel[0][i];  // texel row k at texels[64 * k]
            // Each run of opaque texel rows covers one run of view rows.
            uint64_t opaque = s.opaqueRows[i];
            while (opaque) {
                const int a = __builtin_ctzll(opaque);
                const uint64_t after = ~(opaque >> a);
                const int b = after ? a + __builtin_ctzll(after) : spriteSide;
                if (byTexel) {
                    for (int k = a; k < b; ++k)
                        if (rowAt[k] < rowAt[k + 1])
                            FillRun(column + rowAt[k], texels[spriteSide * k],
                                    static_cast<size_t>(rowAt[k + 1] - rowAt[k]));
                } else {
                    // A texel row covers at most eight view rows here: one
                    // store of eight bytes each, the part beyond its own
                    // rows written again by the texel rows after it, while
                    // the store stays inside the run; the run's last rows
                    // one by one. (The bounds are in locals: the byte stores
                    // could otherwise be taken to change them.)
                    const int32_t yTo = rowAt[b];
                    int k = a;
                    for (; k < b && rowAt[k] + 8 <= yTo; ++k) {
                        const uint64_t pattern = 0x0101010101010101ull * texels[spriteSide * k];
                        std::memcpy(column + rowAt[k], &pattern, 8);
                    }
                    for (int32_t y = rowAt[k]; y < yTo; ++y) column[y] = texels[spriteSide * texelRowOf[y]];
                }
                opaque = b >= spriteSide ? 0 : opaque & (~uint64_t{0} << b);
            }
        }
    }
}

SpriteBatch::SpriteBatch() : exceptions(std::uncaught_exceptions()) { ++batchDepth; }

SpriteBatch::~SpriteBatch() {
    --batchDepth;
    // A fatal error thrown while the batch was filled leaves nothing behind.
    if (std::uncaught_exceptions() > exceptions) {
        DiscardBatch();
        batchDepth = 0;
    } else if (batchDepth == 0) {
        FlushBatch();
    }
}

void DrawScaledSprite(int cx, int sprite, int h, uint32_t /*flags*/) {
    const int page = SpritePageOf(sprite);
    if (static_cast<unsigned>(h) < 8) return;
    AddToBatch(page, ScaledPlacement(cx, h), true, h);
    if (!batching()) FlushBatch();
}

void DrawScreenSprite(int cx, int sprite, unsigned h) {
    AddToBatch(SpritePageOf(sprite), ScreenPlacement(cx, h), false, 0);
    if (!batching()) FlushBatch();
}
