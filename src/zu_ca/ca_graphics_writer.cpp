// The graphics archive writer, used by the data-set generator and the tests.
// Everything here is deterministic: the same chunks give the same files.
#include "zu_ca/ca_graphics_writer.h"

#include <filesystem>
#include <queue>
#include <stdexcept>
#include <utility>

#include "platform/bytes.h"
#include "platform/safe_file.h"

namespace {

// A tree item waiting to be joined: a byte (value < 256) or an internal
// node (256 + node index). Ties are broken by the order of creation so the
// tree does not depend on the queue's implementation.
struct TreeItem {
    // A byte's own count, or for a joined node the sum of its two children's weights.
    uint64_t weight;
    uint32_t order;
    uint16_t value;
};
// The priority queue keeps its greatest item on top, so calling the heavier item smaller brings
// the lightest out first, and the older one among equals.
struct HeavierFirst {
    bool operator()(const TreeItem& a, const TreeItem& b) const {
        return a.weight != b.weight ? a.weight > b.weight : a.order > b.order;
    }
};

// The bit path of every byte the dictionary can produce, found by walking
// from the root; a node is entered once, so a damaged dictionary with cycles
// still ends.
std::array<std::vector<uint8_t>, 256> CodesOf(const HuffmanDictionary& nodes) {
    // A path left empty means the dictionary cannot produce that byte; a found path has at least
    // one bit, because the walk starts at a node.
    std::array<std::vector<uint8_t>, 256> codes;
    std::array<bool, 256> found{};
    std::array<bool, huffmanNodeCount> entered{};
    struct Step {
        int node;
        std::vector<uint8_t> path;
    };
    std::vector<Step> pending{{huffmanRoot, {}}};
    entered[huffmanRoot] = true;
    while (!pending.empty()) {
        Step step = std::move(pending.back());
        pending.pop_back();
        // The one-bit child goes on the stack first, so zero paths win ties.
        for (int bit = 1; bit >= 0; --bit) {
            const HuffNode& n = nodes[static_cast<size_t>(step.node)];
            // Values 0 to 255 are bytes and 256 to 510 are nodes 0 to 254; a higher value matches
            // neither branch below, so its path is dropped.
            unsigned value = bit ? n.childOnOne : n.childOnZero;
            std::vector<uint8_t> path = step.path;
            path.push_back(static_cast<uint8_t>(bit));
            if (value < 256) {
                // A damaged dictionary can reach a byte by several paths. The shortest is kept and
                // an equal one replaces it: with both root children set to byte 7, path 1 is
                // stored first and path 0 then takes its place.
                if (!found[value] || path.size() <= codes[value].size()) {
                    codes[value] = std::move(path);
                    found[value] = true;
                }
            } else if (value - 256 < static_cast<unsigned>(huffmanNodeCount) &&
                       !entered[value - 256]) {
                // Marked when pushed rather than when popped, so two parents sharing a child
                // cannot queue it twice.
                entered[value - 256] = true;
                pending.push_back({static_cast<int>(value - 256), std::move(path)});
            }
        }
    }
    return codes;
}

}  // namespace

// Greedy Huffman construction: the two lightest items are joined until one is left. Nodes below
// the first one used stay {0, 0} and no path from the root leads to them.
HuffmanDictionary BuildHuffmanDictionary(const std::array<uint64_t, 256>& counts) {
    HuffmanDictionary nodes{};
    std::priority_queue<TreeItem, std::vector<TreeItem>, HeavierFirst> queue;
    // Keeps counting through the joins, so a joined node comes after every older item of the same
    // weight.
    uint32_t order = 0;
    // The counter is wider than a byte because a uint8_t would wrap at 255 and never end the loop.
    for (uint16_t b = 0; b < 256; ++b)
        if (counts[b]) queue.push({counts[b], order++, b});

    // With a single byte the loop below would join nothing and leave the root at {0, 0}, whichever
    // byte was counted.
    if (queue.size() <= 1) {
        uint16_t only = queue.empty() ? 0 : queue.top().value;
        nodes[huffmanRoot] = {only, only};
        return nodes;
    }
    // k bytes need k - 1 joins; they take the top nodes so the last, the
    // root, is node 254.
    int next = huffmanNodeCount - static_cast<int>(queue.size() - 1);
    // Counts of 5 for A, 2 for B and 1 for C need two joins, starting at node 253. It becomes {C,
    // B} with weight 3, then node 254 becomes {509, A}, which gives A the code 1, C the code 00
    // and B the code 01.
    while (queue.size() > 1) {
        TreeItem zero = queue.top();
        queue.pop();
        TreeItem one = queue.top();
        queue.pop();
        nodes[static_cast<size_t>(next)] = {zero.value, one.value};
        queue.push({zero.weight + one.weight, order++, static_cast<uint16_t>(256 + next)});
        ++next;
    }
    return nodes;
}

HuffmanDictionary BuildHuffmanDictionary(std::span<const uint8_t> data) {
    std::array<uint64_t, 256> counts{};
    for (uint8_t b : data) ++counts[b];
    return BuildHuffmanDictionary(counts);
}

std::vector<uint8_t> HuffmanEncode(std::span<const uint8_t> data,
                                   const HuffmanDictionary& dictionary) {
    auto codes = CodesOf(dictionary);
    std::vector<uint8_t> out;
    uint32_t bitCount = 0;
    for (uint8_t b : data) {
        const std::vector<uint8_t>& code = codes[b];
        if (code.empty()) throw std::invalid_argument("HuffmanEncode: byte without a code");
        for (uint8_t bit : code) {
            // A fresh zero byte is started every eight bits, so only one bits need setting. The
            // path 1, 0, 1 at the start of the output gives the byte 0x05.
            if (bitCount % 8 == 0) out.push_back(0);
            if (bit) out.back() |= static_cast<uint8_t>(1u << (bitCount % 8));
            ++bitCount;
        }
    }
    return out;
}

std::vector<uint8_t> PackFourPlanes(std::span<const uint8_t> rows, int width, int height) {
    // The signs are tested before the casts, which would turn a negative size into a huge one.
    // Pixels beyond width x height are accepted and ignored.
    if (width < 0 || height < 0 || width % 4 != 0 ||
        rows.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        throw std::invalid_argument("PackFourPlanes: bad picture size");
    std::vector<uint8_t> planes;
    planes.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Each plane takes width / 4 bytes per row: at width 8, plane 1 receives the pixels at x = 1
    // and x = 5.
    for (int p = 0; p < 4; ++p)
        for (int y = 0; y < height; ++y)
            for (int k = 0; k < width / 4; ++k)
                planes.push_back(rows[static_cast<size_t>(y) * static_cast<size_t>(width) +
                                      static_cast<size_t>(4 * k + p)]);
    return planes;
}

std::vector<uint8_t> BuildFontChunk(const FontSpec& font) {
    if (font.height < 0 || font.height > 0x7FFF)
        throw std::invalid_argument("BuildFontChunk: bad height");
    // Offsets count from the start of the chunk, so the first bitmap lies at 2 + 512 + 256 = 770.
    constexpr size_t bitmapStart = 2 + 256 * 2 + 256;
    std::vector<uint8_t> out;
    AppendLE16(out, static_cast<uint32_t>(font.height));
    size_t offset = bitmapStart;
    for (const FontGlyph& g : font.glyphs) {
        // Widths are stored as signed bytes, hence the limit of 127.
        if (g.width < 0 || g.width > 127 ||
            g.pixels.size() != static_cast<size_t>(g.width) * static_cast<size_t>(font.height))
            throw std::invalid_argument("BuildFontChunk: bad glyph");
        // The size test above has already ensured that an absent glyph has no pixels, so the
        // running offset needs no change.
        if (g.width == 0) {
            AppendLE16(out, 0);
            continue;
        }
        // Only the start of a bitmap has to fit the limit; the last bitmap may extend past it.
        if (offset > 0x7FFF) throw std::invalid_argument("BuildFontChunk: font too large");
        AppendLE16(out, static_cast<uint32_t>(offset));
        offset += g.pixels.size();
    }
    for (const FontGlyph& g : font.glyphs) out.push_back(static_cast<uint8_t>(g.width));
    // The bitmaps must follow in glyph order, since the offsets above were summed in that order.
    for (const FontGlyph& g : font.glyphs) out.insert(out.end(), g.pixels.begin(), g.pixels.end());
    return out;
}

std::vector<uint8_t> BuildDemoChunk(uint8_t level, std::span<const DemoFrame> frames) {
    // The length counts the four leading bytes too: 10 frames give 34. The 16-bit field allows at
    // most 21843 frames.
    size_t length = 4 + 3 * frames.size();
    if (length > 0xFFFF) throw std::invalid_argument("BuildDemoChunk: demo too long");
    std::vector<uint8_t> out;
    out.push_back(level);
    AppendLE16(out, static_cast<uint32_t>(length));
    out.push_back(0);
    for (const DemoFrame& f : frames) {
        out.push_back(f.buttons);
        out.push_back(static_cast<uint8_t>(f.x));
        out.push_back(static_cast<uint8_t>(f.y));
    }
    return out;
}

GraphicsArchiveBuilder::GraphicsArchiveBuilder(int offsetCount, int tileChunk)
    : offsetCount_(offsetCount), tileChunk_(tileChunk) {
    // A single offset is valid but holds only the end offset, so no chunk can then be set.
    if (offsetCount < 1) throw std::invalid_argument("GraphicsArchiveBuilder: no offsets");
}

// A positive headerReduction cuts chunks off the end of the edition: with 100 chunks and a
// reduction of 2 the header has 99 offsets, for chunks 0 to 97.
GraphicsArchiveBuilder::GraphicsArchiveBuilder(const GameVariant& variant, int headerReduction)
    : GraphicsArchiveBuilder(variant.graphicsChunkCount + 1 - headerReduction,
                             LayoutLookup(variant.graphicsMap, gfxTiles8)) {
    // Only the address is kept, so the variant must outlive any use of the logical setters.
    variant_ = &variant;
}

// Setting a chunk again replaces its bytes but leaves a size recorded by SetPicture untouched.
void GraphicsArchiveBuilder::SetChunk(int chunk, std::vector<uint8_t> bytes) {
    if (chunk < 0 || chunk > offsetCount_ - 2)
        throw std::invalid_argument("SetChunk: chunk " + std::to_string(chunk) +
                                    " lies beyond the header");
    // The reader treats an empty chunk as damaged, and always expands the
    // tile chunk to its fixed size.
    if (bytes.empty()) throw std::invalid_argument("SetChunk: empty chunk");
    if (chunk == tileChunk_ && bytes.size() != tileChunkBytes)
        throw std::invalid_argument("SetChunk: the tile chunk must hold 4608 bytes");
    if (bytes.size() > graphicsChunkLimit)
        throw std::invalid_argument("SetChunk: chunk too large");
    chunks_[chunk] = std::move(bytes);
}

void GraphicsArchiveBuilder::SetPicture(int chunk, int width, int height,
                                        std::vector<uint8_t> planes) {
    if (width < 0 || width > 0xFFFF || height < 0 || height > 0xFFFF ||
        planes.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        throw std::invalid_argument("SetPicture: size does not match the pixels");
    // Stored first because SetChunk throws on a bad chunk number or an empty picture; no size is
    // recorded then.
    SetChunk(chunk, std::move(planes));
    sizes_[chunk] = {static_cast<uint16_t>(width), static_cast<uint16_t>(height)};
}

// The size goes with the bytes, so the picture-size table shows (0, 0) again. An absent chunk is
// no error.
void GraphicsArchiveBuilder::RemoveChunk(int chunk) {
    chunks_.erase(chunk);
    sizes_.erase(chunk);
}

int GraphicsArchiveBuilder::ChunkOfLogical(int logical) const {
    if (!variant_) throw std::invalid_argument("SetLogical: the builder has no variant");
    int chunk = LayoutLookup(variant_->graphicsMap, logical);
    // A chunk cut off by a shortened header is reported like one the variant lacks, so the callers
    // need only test for a negative number.
    return chunk > offsetCount_ - 2 ? -1 : chunk;
}

// False covers only an absent chunk; unacceptable bytes still throw from SetChunk.
bool GraphicsArchiveBuilder::SetLogical(int logical, std::vector<uint8_t> bytes) {
    int chunk = ChunkOfLogical(logical);
    if (chunk < 0) return false;
    SetChunk(chunk, std::move(bytes));
    return true;
}

bool GraphicsArchiveBuilder::SetLogicalPicture(int logical, int width, int height,
                                               std::vector<uint8_t> planes) {
    int chunk = ChunkOfLogical(logical);
    if (chunk < 0) return false;
    SetPicture(chunk, width, height, std::move(planes));
    return true;
}

// One (width, height) entry for each chunk from 3 up to the tile chunk.
std::vector<uint8_t> GraphicsArchiveBuilder::PictureSizeTable() const {
    std::vector<uint8_t> table;
    // The entry of a chunk starts at byte 4 * (chunk - gfxFirstPicture), so chunks without a size
    // still need their four bytes to keep later entries in place.
    for (int chunk = gfxFirstPicture; chunk < tileChunk_; ++chunk) {
        auto it = sizes_.find(chunk);
        PicSize size = it == sizes_.end() ? PicSize{0, 0} : it->second;
        AppendLE16(table, size.width);
        AppendLE16(table, size.height);
    }
    return table;
}

GraphicsArchiveFiles GraphicsArchiveBuilder::Build() const {
    // Works on a copy, so a generated chunk 0 never enters chunks_ and a later call builds it
    // afresh from the current sizes.
    std::map<int, std::vector<uint8_t>> chunks = chunks_;
    if (!chunks.count(0) && tileChunk_ > gfxFirstPicture && offsetCount_ >= 2)
        chunks[0] = PictureSizeTable();

    // Counted only after chunk 0 is in place: a byte found nowhere else would have no code and
    // HuffmanEncode would throw. Length fields are stored uncompressed and are not counted.
    std::array<uint64_t, 256> counts{};
    for (const auto& [chunk, bytes] : chunks)
        for (uint8_t b : bytes) ++counts[b];
    HuffmanDictionary dictionary = BuildHuffmanDictionary(counts);

    GraphicsArchiveFiles files;
    for (const HuffNode& n : dictionary) {
        AppendLE16(files.dictionary, n.childOnZero);
        AppendLE16(files.dictionary, n.childOnOne);
    }
    for (int chunk = 0; chunk < offsetCount_ - 1; ++chunk) {
        auto it = chunks.find(chunk);
        if (it == chunks.end()) {
            AppendLE24(files.header, absentChunkOffset);
            continue;
        }
        // Taken before anything is appended: if the first chunk has 4 length bytes and 10 code
        // bytes, the next one starts at 14.
        AppendLE24(files.header, static_cast<uint32_t>(files.data.size()));
        // This is the expanded size, not the number of code bytes that follow.
        if (chunk != tileChunk_) AppendLE32(files.data, static_cast<uint32_t>(it->second.size()));
        std::vector<uint8_t> code = HuffmanEncode(it->second, dictionary);
        files.data.insert(files.data.end(), code.begin(), code.end());
        // Testing after each chunk keeps every start and the end offset below the value that marks
        // an absent chunk, and within 24 bits.
        if (files.data.size() >= absentChunkOffset)
            throw std::invalid_argument("GraphicsArchiveBuilder: archive too large");
    }
    AppendLE24(files.header, static_cast<uint32_t>(files.data.size()));
    return files;
}

namespace {

bool WriteAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                     std::string* error) {
    if (SYS_ReplaceFile(path.string(), bytes).ok) return true;
    if (error) *error = "Can't write " + path.string();
    return false;
}

}  // namespace

bool GraphicsArchiveBuilder::Write(const std::string& dir, const std::string& extension,
                                   std::string* error) const {
    // Built before any file is touched, so a chunk set that cannot be encoded throws without
    // changing the directory.
    GraphicsArchiveFiles files = Build();
    std::filesystem::path base(dir);
    // The first failure stops the chain and leaves its message in *error; files replaced before it
    // stay replaced.
    return WriteAtomically(base / ("vgadict." + extension), files.dictionary, error) &&
           WriteAtomically(base / ("vgahead." + extension), files.header, error) &&
           WriteAtomically(base / ("vgagraph." + extension), files.data, error);
}
