// Decoding what a data set holds into plain images and lists, through the
// engine's loaded chunks and pages. Each decoder checks its input against
// the bytes that were actually loaded and says what is wrong instead of
// reading past them; check and export share these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace data {

// Palette indexes, rows top to bottom, with a coverage mask (false where a
// sprite is transparent).
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    std::vector<bool> opaque;
};

// What a logical graphics identifier holds in both games.
enum class ChunkKind { SizeTable, Font, Picture, Tiles, TextPage, Demo, Other };
ChunkKind KindOfGraphic(int logical);
// Whether graphics chunk `chunk` (not a logical identifier) is in the archive.
bool GraphicsChunkPresent(int chunk);
const char* KindName(ChunkKind kind);

// The picture of logical 3..182 from its loaded chunk and the size table.
bool DecodePicture(int logical, IndexedImage* out, std::string* problem);
// The 72 tiles as one 64 x 72 sheet.
bool DecodeTiles(IndexedImage* out, std::string* problem);
// Every glyph of a font chunk side by side on a 16 x 16 grid of cells; the
// ink is colour 15 on colour 0.
bool DecodeFont(int logical, IndexedImage* out, std::string* problem);
// Wall page: 64 x 64 stored column by column.
bool DecodeWall(int page, IndexedImage* out, std::string* problem);
// Sprite page: 64 x 64 posts; uncovered pixels are transparent.
bool DecodeSprite(int page, IndexedImage* out, std::string* problem);
// The text of a text page chunk, up to its end mark or its end.
bool DecodeText(int logical, std::string* out, std::string* problem);

// What in the loaded page file's header the game cannot play: a first
// sprite or sound page past the page count, sections out of order. Empty
// when the header is sound.
std::vector<std::string> PageHeaderProblems();
// The ends of the wall and sprite sections, cut to the pages the file holds.
int WallPagesEnd();
int SpritePagesEnd();
// Entries of the digitized-sound index the game cannot play, as (entry,
// what is wrong): a start page past the index page (the list ends there)
// or past the sound pages.
struct IndexProblem {
    int entry;
    std::string what;
};
std::vector<IndexProblem> DigiIndexProblems();

// The digitized sound n of the page file: unsigned 8-bit samples.
bool DecodeDigiSound(int n, std::vector<uint8_t>* out, std::string* problem);

// Palette index -> 8-bit RGB of the edition's standard palette.
void PaletteRgb(uint8_t index, uint8_t rgb[3]);

}  // namespace data
