/*
 * Turns graphics chunks and page-file pages into plain images, text and sound bytes, and finds
 * inconsistencies in the page file's numbers. The graphics decoders fetch their bytes through
 * LoadedGraphic, while walls, sprites and sounds read theirs from the PM_ page functions. All of
 * them work on shared engine state, so the edition must be chosen and the archives opened first. A
 * decoder returns false with a message in problem when the data does not fit, and its output may
 * by then be partly filled, so it counts as complete only after true.
 */
#include "data/decode.h"

#include <algorithm>

#include "platform/bytes.h"
#include "variants/variants.h"
#include "zu_ca/zu_ca.h"
#include "zu_pm/zu_pm.h"
#include "zu_vl/zu_vl.h"

namespace data {
namespace {

// Logical graphic numbers, which GraphicsChunkOf maps to the chunks of the current edition. The
// last number of a range belongs to it.
constexpr int firstFont = 1, lastFont = 2;
constexpr int helpText = 197, firstDemo = 198, lastDemo = 201, firstEndText = 202,
              lastEndText = 207;
// Two bytes of glyph height, 256 two-byte glyph offsets, then 256 one-byte widths: 770 bytes, with
// the offsets from byte 2 and the widths from byte 514.
constexpr uint32_t fontHeaderBytes = 2 + 256 * 2 + 256;
constexpr int wallSide = 64;

// The constant false lets a decoder store its message and leave in one return statement; a null
// problem drops the message.
bool Fail(std::string* problem, const std::string& text) {
    if (problem) *problem = text;
    return false;
}

// Hands out a pointer into graphicsChunks, not a copy, so callers must neither free it nor use it
// once the chunk is released. The range is tested first because logical indexes the arrays below.
bool LoadedGraphic(int logical, const uint8_t** data, uint32_t* size, std::string* problem) {
    if (logical < 0 || logical >= graphicsIds || GraphicsChunkOf(logical) < 0)
        return Fail(problem, "not in this edition");
    CA_LoadGraphic(logical);
    *data = graphicsChunks[logical];
    *size = graphicsChunkBytes[logical];
    if (!*data || *size == 0) return Fail(problem, "chunk could not be read or is empty");
    return true;
}

}  // namespace

// A chunk is there when it has an offset and a present chunk (or the end
// offset) follows it, as the archive reader sees it.
bool GraphicsChunkPresent(int chunk) {
    // The last entry of chunkOffset can only be an end offset, so it never counts as a chunk. With
    // offsets 0, -1, 40, chunk 0 is present because 40 ends it, chunk 1 is absent, and 2 is
    // refused here.
    if (chunk < 0 || chunk + 1 >= static_cast<int>(chunkOffset.size()) || chunkOffset[chunk] < 0)
        return false;
    for (size_t next = static_cast<size_t>(chunk) + 1; next < chunkOffset.size(); ++next)
        if (chunkOffset[next] >= 0) return true;
    return false;
}

ChunkKind KindOfGraphic(int logical) {
    if (logical == 0) return ChunkKind::SizeTable;
    if (logical >= firstFont && logical <= lastFont) return ChunkKind::Font;
    if (logical >= gfxFirstPicture && logical <= gfxLastPicture) return ChunkKind::Picture;
    if (logical == gfxTiles8) return ChunkKind::Tiles;
    if (logical == helpText || (logical >= firstEndText && logical <= lastEndText))
        return ChunkKind::TextPage;
    if (logical >= firstDemo && logical <= lastDemo) return ChunkKind::Demo;
    return ChunkKind::Other;
}

const char* KindName(ChunkKind kind) {
    switch (kind) {
    case ChunkKind::SizeTable: return "size table";
    case ChunkKind::Font: return "font";
    case ChunkKind::Picture: return "picture";
    case ChunkKind::Tiles: return "tiles";
    case ChunkKind::TextPage: return "text page";
    case ChunkKind::Demo: return "demo";
    case ChunkKind::Other: return "data";
    }
    // Reached only by a value outside the enumeration, since the switch handles each kind without
    // a default.
    return "data";
}

// The palette depends on the current variant, so the same index can give another colour after the
// edition changes.
void PaletteRgb(uint8_t index, uint8_t rgb[3]) {
    const auto* palette = VL_StandardPalette(CurrentVariant().isSecondGame);
    rgb[0] = palette[index].r;
    rgb[1] = palette[index].g;
    rgb[2] = palette[index].b;
}

bool DecodePicture(int logical, IndexedImage* out, std::string* problem) {
    const uint8_t* data;
    uint32_t size;
    if (!LoadedGraphic(logical, &data, &size, problem)) return false;
    const PicSize dims = PictureSize(logical);
    if (dims.width == 0 || dims.height == 0) return Fail(problem, "size table gives it no size");
    // The pixels lie in four planes, each holding every fourth column, so a row must split into
    // four equal parts.
    if (dims.width % 4 != 0)
        return Fail(problem, "width " + std::to_string(dims.width) + " is not a multiple of 4");
    const uint64_t need = uint64_t{dims.width} * dims.height;
    // Only a chunk that is too short is refused; bytes beyond width times height are ignored.
    if (need > size)
        return Fail(problem, "size table says " + std::to_string(dims.width) + "x" +
                                 std::to_string(dims.height) + " (" + std::to_string(need) +
                                 " bytes) but the chunk holds " + std::to_string(size));
    out->width = dims.width;
    out->height = dims.height;
    out->pixels.assign(need, 0);
    out->opaque.assign(need, true);
    // Bytes per row in one plane. In an 8x2 picture it is 2, and pixel (5,1) is in plane 1, row 1,
    // byte 1: 1 + 2 * (2 * 1 + 1) = byte 7 of the chunk.
    const size_t quarter = dims.width / 4;
    for (int y = 0; y < dims.height; ++y)
        for (int x = 0; x < dims.width; ++x)
            out->pixels[static_cast<size_t>(y) * dims.width + x] =
                data[(x >> 2) + quarter * (static_cast<size_t>(dims.height) * (x & 3) + y)];
    return true;
}

bool DecodeTiles(IndexedImage* out, std::string* problem) {
    const uint8_t* data;
    uint32_t size;
    if (!LoadedGraphic(gfxTiles8, &data, &size, problem)) return false;
    if (size < tileChunkBytes)
        return Fail(problem, "holds " + std::to_string(size) + " of the 4608 bytes of 72 tiles");
    // The sheet shows eight tiles across and nine down. Tile 10 has its corner at (16,8), and its
    // pixel (5,3) comes from byte 640 + 16 + 6 + 1 = 663.
    out->width = 64;
    out->height = 72;
    out->pixels.assign(64 * 72, 0);
    out->opaque.assign(64 * 72, true);
    // Each tile is 64 bytes in four planes of 16 (2 bytes a row per plane).
    for (int t = 0; t < 72; ++t)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                out->pixels[static_cast<size_t>((t / 8) * 8 + y) * 64 + (t % 8) * 8 + x] =
                    data[t * 64 + (x & 3) * 16 + y * 2 + (x >> 2)];
    return true;
}

bool DecodeFont(int logical, IndexedImage* out, std::string* problem) {
    const uint8_t* data;
    uint32_t size;
    if (!LoadedGraphic(logical, &data, &size, problem)) return false;
    if (size < fontHeaderBytes)
        return Fail(problem, "holds " + std::to_string(size) + " bytes, less than the 770-byte font header");
    const int height = static_cast<int16_t>(data[0] | (data[1] << 8));
    if (height <= 0 || height > 200) return Fail(problem, "glyph height " + std::to_string(height));
    // Starts at 1 so that a font whose widths are all zero still gives an image with room in its
    // cells.
    int cell = 1;
    for (int c = 0; c < 256; ++c) cell = std::max<int>(cell, data[514 + c]);
    // A sheet of 16 by 16 cells, each as wide as the widest glyph plus one column and one row that
    // stay 0 and separate the glyphs.
    out->width = 16 * (cell + 1);
    out->height = 16 * (height + 1);
    out->pixels.assign(static_cast<size_t>(out->width) * out->height, 0);
    out->opaque.assign(out->pixels.size(), true);
    for (int c = 0; c < 256; ++c) {
        const int width = data[514 + c];
        // A character without width has no pixels, so its offset is not checked.
        if (width == 0) continue;
        const int offset = static_cast<int16_t>(data[2 + 2 * c] | (data[3 + 2 * c] << 8));
        // Offsets count from the start of the chunk, header included. The negative case is tested
        // first because the cast to unsigned would make it huge.
        if (offset < 0 || uint64_t(offset) + uint64_t(width) * height > size)
            return Fail(problem, "glyph " + std::to_string(c) + " lies outside the chunk");
        // With cell 7 and height 10, character 65 is in column 1 of row 4, so it starts at (8,44).
        const int left = (c % 16) * (cell + 1), top = (c / 16) * (height + 1);
        // Glyph bytes act as a mask: any nonzero byte becomes colour 15, so its own value is not
        // kept.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (data[offset + y * width + x])
                    out->pixels[static_cast<size_t>(top + y) * out->width + left + x] = 15;
    }
    return true;
}

bool DecodeWall(int page, IndexedImage* out, std::string* problem) {
    if (page < 0 || page >= pmFirstSpritePage) return Fail(problem, "not a wall page");
    const uint32_t size = PM_GetPageSize(page);
    const uint8_t* data = PM_GetPage(page);
    if (size < wallSide * wallSide)
        return Fail(problem, "holds " + std::to_string(size) + " of the 4096 bytes of a wall");
    out->width = out->height = wallSide;
    out->pixels.assign(wallSide * wallSide, 0);
    out->opaque.assign(wallSide * wallSide, true);
    // A wall page is stored column by column, an image row by row. Pixel (2,5) is read from byte 2
    // * 64 + 5 = 133 and written to 5 * 64 + 2 = 322.
    for (int x = 0; x < wallSide; ++x)
        for (int y = 0; y < wallSide; ++y) out->pixels[y * wallSide + x] = data[x * wallSide + y];
    return true;
}

bool DecodeSprite(int page, IndexedImage* out, std::string* problem) {
    if (page < pmFirstSpritePage || page >= pmFirstSoundPage) return Fail(problem, "not a sprite page");
    uint8_t pixels[spritePixels];
    bool covered[spritePixels];
    const bool ok = PM_DecodeSprite(PM_GetPage(page), PM_GetPageSize(page), pixels, covered);
    // The image is filled before ok is tested, so out has its full size even on failure. Unlike
    // the other images, a sprite has holes, which covered passes on as opaque.
    out->width = out->height = spriteSide;
    out->pixels.assign(pixels, pixels + spritePixels);
    out->opaque.assign(covered, covered + spritePixels);
    if (!ok) return Fail(problem, "a column or post lies outside the page or the 64x64 square");
    return true;
}

bool DecodeText(int logical, std::string* out, std::string* problem) {
    const uint8_t* data;
    uint32_t size;
    if (!LoadedGraphic(logical, &data, &size, problem)) return false;
    out->assign(reinterpret_cast<const char*>(data), size);
    // The page reader stops at "^E"; anything after it is not shown.
    size_t end = std::string::npos;
    // Comparing i + 1 with the size leaves room for the letter after the caret and also holds for
    // an empty text, where size minus 1 would wrap around.
    for (size_t i = 0; i + 1 < out->size(); ++i)
        if ((*out)[i] == '^' && ((*out)[i + 1] == 'E' || (*out)[i + 1] == 'e')) {
            end = i;
            break;
        }
    if (end == std::string::npos) return Fail(problem, "no end mark (^E)");
    out->resize(end);
    // Blanks and line ends may come before the heading, and they stay in the text. The search runs
    // after the cut, so a ^P behind the end mark does not count.
    const size_t first = out->find_first_not_of(" \t\r\n");
    if (first == std::string::npos || out->compare(first, 1, "^") != 0 ||
        (first + 1 < out->size() && (*out)[first + 1] != 'P' && (*out)[first + 1] != 'p'))
        return Fail(problem, "not headed with ^P");
    return true;
}

// The tests are independent, so one header can give several messages: 100 pages with sprites from
// 120 and sounds from 110 gives all three.
std::vector<std::string> PageHeaderProblems() {
    std::vector<std::string> problems;
    const std::string pages = std::to_string(pmPageCount) + " pages";
    if (pmFirstSpritePage >= pmPageCount)
        problems.push_back("first sprite page " + std::to_string(pmFirstSpritePage) + " lies past its " + pages);
    if (pmFirstSoundPage >= pmPageCount)
        problems.push_back("first sound page " + std::to_string(pmFirstSoundPage) + " lies past its " + pages);
    if (pmFirstSoundPage < pmFirstSpritePage)
        problems.push_back("first sound page " + std::to_string(pmFirstSoundPage) + " comes before the first sprite page " +
                           std::to_string(pmFirstSpritePage));
    return problems;
}

// One past the last wall page, held to the page count so that a loop over the walls stays inside
// the file even with a bad header.
int WallPagesEnd() { return std::min<int>(pmFirstSpritePage, pmPageCount); }

// Never below the end of the walls: if that is 50 and the sounds start at 30, the sprite range is
// empty instead of running backwards.
int SpritePagesEnd() { return std::max(WallPagesEnd(), std::min<int>(pmFirstSoundPage, pmPageCount)); }

std::vector<IndexProblem> DigiIndexProblems() {
    std::vector<IndexProblem> problems;
    if (pmPageCount == 0) return problems;
    // The last page is the index of the sounds: four bytes an entry, a start page counted from the
    // first sound page and a length in bytes.
    const int indexPage = pmPageCount - 1;
    const ByteView index = PM_GetPageView(indexPage);
    for (size_t i = 0; index.Holds(i, 4); i += 4) {
        const int entry = static_cast<int>(i / 4);
        const uint32_t start = ReadLE16(index.data + i);
        const uint32_t length = ReadLE16(index.data + i + 2);
        // The bare start is compared here, without the first sound page added, and such an entry
        // ends the list. With 200 pages and sounds from 150, a start of 199 stops the loop, while
        // 60 means page 210 and is reported below before the loop goes on.
        if (start >= static_cast<uint32_t>(indexPage)) {
            problems.push_back({entry, "starts at sound page " + std::to_string(start) + ", past the index page " +
                                           std::to_string(indexPage) + ": the game plays none from here on"});
            break;
        }
        if (length != 0 && pmFirstSoundPage + start >= static_cast<uint32_t>(indexPage))
            problems.push_back({entry, "starts at page " + std::to_string(pmFirstSoundPage + start) +
                                           ", past the sound pages (" + std::to_string(pmFirstSoundPage) + " to " +
                                           std::to_string(indexPage - 1) + ")"});
    }
    return problems;
}

bool DecodeDigiSound(int n, std::vector<uint8_t>* out, std::string* problem) {
    out->clear();
    if (n < 0 || n >= static_cast<int>(digiList.size())) return Fail(problem, "no such sound");
    const DigiSound& s = digiList[static_cast<size_t>(n)];
    // An empty sound is a success with no bytes, whatever its start page says.
    if (s.length == 0) return true;
    const int first = pmFirstSoundPage + static_cast<int>(s.startPage);
    if (first < pmFirstSoundPage || first >= pmPageCount - 1) return Fail(problem, "starts outside the sound pages");
    // One copy can run across several pages because the pages are taken to lie one after another
    // in memory, so the distance to the index page is the room a sound has.
    const uint8_t* start = PM_GetPage(first);
    const uint8_t* end = PM_GetPage(pmPageCount - 1);
    // The order is tested first, since a negative distance would become a huge unsigned number and
    // pass the length test.
    if (end < start || uint64_t(end - start) < s.length)
        return Fail(problem, "runs past the sound pages");
    out->assign(start, start + s.length);
    return true;
}

}  // namespace data
