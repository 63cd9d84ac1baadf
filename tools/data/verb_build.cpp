// tolvane-data build: the other half of export. The base data set is read
// through the engine's readers into plain items (images, samples, planes,
// chunks); the folder's files replace the items they hold; the archives are
// written again with the engine's writers into a directory beside OUT_DIR,
// which takes OUT_DIR's place only when everything is written.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <system_error>

#include "data/build_set.h"
#include "data/data_set.h"
#include "data/decode.h"
#include "data/readers.h"
#include "data/render_input.h"
#include "data/verbs.h"
#include "freedata/assemble.h"
#include "freedata/layouts.h"
#include "freedata/levels/levels.h"
#include "hm_game/hm_game.h"
#include "imagefile/png_writer.h"
#include "level/object_codes.h"
#include "paths/paths.h"
#include "platform/safe_file.h"
#include "variants/variants.h"
#include "zu_ca/ca_audio_writer.h"
#include "zu_ca/ca_graphics_writer.h"
#include "zu_ca/ca_maps_writer.h"
#include "zu_ca/zu_ca.h"
#include "zu_pm/pm_writer.h"
#include "zu_pm/zu_pm.h"

namespace data {
namespace {

namespace fs = std::filesystem;

// Rate in Hz that each imported digitized sound is brought to before it is compared and stored; an
// 8-bit mono file already at 7042 Hz is taken byte for byte.
constexpr int digiRate = 7042;
// No file a data set is made from comes near these.
constexpr size_t maxImageFile = size_t{32} << 20;
constexpr size_t maxSoundFile = size_t{256} << 20;
constexpr size_t maxTextFile = size_t{16} << 20;
constexpr int maxPictureWidth = 320, maxPictureHeight = 200;

// ---- The content of a data set ---------------------------------------------

// A wall or sprite page: a decoded image, or the page's own bytes where it
// does not decode (kept as it is), or nothing (an empty sprite slot).
struct PageItem {
    // Tells which of the other fields holds the page. Code that replaces image must set kind as
    // well, since WritePages goes by kind.
    enum class Kind { Image, Raw, Empty } kind = Kind::Empty;
    IndexedImage image;
    std::vector<uint8_t> raw;
};

// One chunk of the graphics archive as it will be written. For a picture, bytes and size belong
// together: WriteGraphics hands both to SetPicture. Other kinds leave size at zero.
struct GraphicItem {
    int logical = 0;
    ChunkKind kind = ChunkKind::Other;
    std::vector<uint8_t> bytes;  // expanded; for pictures the four planes
    PicSize size{};
};

// The whole base set held in memory. ReadContent fills it, the Builder's reading methods replace
// single items, and its Write methods turn it back into archives, so writing does not need the
// engine's archives to be open.
struct Content {
    std::vector<PageItem> walls;
    std::vector<PageItem> sprites;
    std::vector<std::vector<uint8_t>> sounds;
    int graphicsOffsets = 0;
    int tileChunk = 0;
    std::map<int, GraphicItem> graphics;  // by chunk number
    std::vector<std::optional<MapLevel>> maps;
    MapFileForm mapForm = MapFileForm::copyCompressed;
    uint16_t runTag = defaultRunMarker;
    std::vector<std::vector<uint8_t>> audio;  // by chunk number
};

// What changed, archive by archive: an archive nothing changed in is
// copied from the base whole.
struct Changed {
    // The reading methods only raise these flags; BuildDataSet then rebuilds an archive whose flag
    // is up and copies the others, unless encodeAll is set. Code that changes an item must raise
    // the flag of its archive, or the edit is lost in the copy.
    bool pages = false, graphics = false, maps = false, audio = false;
};

// Searches by the identifier stored in each item, not by the engine's tables, so it sees just what
// ReadContent kept; -1 means the base holds no such graphic.
int ChunkOfLogical(const Content& c, int logical) {
    for (const auto& [chunk, item] : c.graphics)
        if (item.logical == logical) return chunk;
    return -1;
}

// Reads everything of the open base set. Throws DataFault on a fault of the
// engine's readers; damaged items are kept as they are where they can be.
void ReadContent(Content* c, std::vector<BuildProblem>* problems, const std::string& baseName) {
    // A damaged page header ends the reading at once, because the section ends used below depend
    // on it. Any problem listed here makes BuildDataSet stop before it writes.
    for (const std::string& p : PageHeaderProblems()) problems->push_back({baseName, "page file: " + p});
    if (!problems->empty()) return;
    for (int p = 0; p < WallPagesEnd(); ++p) {
        PageItem item;
        if (DecodeWall(p, &item.image, nullptr)) {
            item.kind = PageItem::Kind::Image;
        } else {
            const ByteView v = PM_GetPageView(p);
            // A wall that does not decode is carried as bytes, so one odd page does not block a
            // build; an image from the folder can still replace it.
            item.kind = v.size ? PageItem::Kind::Raw : PageItem::Kind::Empty;
            item.raw.assign(v.data, v.data + v.size);
        }
        c->walls.push_back(std::move(item));
    }
    for (int p = WallPagesEnd(); p < SpritePagesEnd(); ++p) {
        PageItem item;
        const ByteView v = PM_GetPageView(p);
        // An empty slot is looked for before decoding, so that it goes back as an empty page and
        // is not taken for a damaged one.
        if (v.size == 0) {
            item.kind = PageItem::Kind::Empty;
        } else if (DecodeSprite(p, &item.image, nullptr)) {
            item.kind = PageItem::Kind::Image;
        } else {
            item.kind = PageItem::Kind::Raw;
            item.raw.assign(v.data, v.data + v.size);
        }
        c->sprites.push_back(std::move(item));
    }
    for (size_t n = 0; n < digiList.size(); ++n) {
        // One entry is pushed for each n, even after a failure, so that the index in sounds stays
        // the number in the file name. A failure also lists a problem, which stops the build
        // later.
        std::vector<uint8_t> samples;
        std::string problem;
        if (!DecodeDigiSound(static_cast<int>(n), &samples, &problem))
            problems->push_back({baseName, "digitized sound " + std::to_string(n) + ": " + problem});
        // The page file holds no sound of no samples; one of silence
        // stands in for it.
        if (samples.empty()) samples.push_back(128);
        c->sounds.push_back(std::move(samples));
    }

    c->graphicsOffsets = static_cast<int>(chunkOffset.size());
    c->tileChunk = GraphicsChunkOf(gfxTiles8);
    for (int l = 1; l < graphicsIds; ++l) {
        const int chunk = GraphicsChunkOf(l);
        // Where two identifiers lead to one chunk the lower keeps it: the item records that
        // identifier, and ChunkOfLogical finds the chunk by no other. Absent chunks get no entry.
        if (!GraphicsChunkPresent(chunk) || c->graphics.count(chunk)) continue;
        CA_LoadGraphic(l);
        const ByteView v = CA_GraphicView(l);
        // The bytes are copied out before CA_FreeGraphic gives up the chunk; the view itself is
        // not kept.
        GraphicItem item{l, KindOfGraphic(l), std::vector<uint8_t>(v.data, v.data + v.size), {}};
        if (item.kind == ChunkKind::Picture) item.size = PictureSize(l);
        CA_FreeGraphic(l);
        c->graphics[chunk] = std::move(item);
    }

    c->maps.assign(mapCountMax, std::nullopt);
    // Remembers the highest map found, so the list ends there while gaps before it stay unset:
    // maps 0 and 2 give three entries, the middle one without a map. With no map at all, -1 + 1
    // leaves an empty list.
    int last = -1;
    for (int m = 0; m < mapCountMax; ++m) {
        if (!mapHeaders[m]) continue;
        CA_LoadMapPlanes(m);
        MapLevel level;
        for (int p = 0; p < 2; ++p) level.planes[p].assign(mapPlanes[p], mapPlanes[p] + mapPlaneWords);
        level.planes[2].assign(mapPlaneWords, 0);
        // strnlen stops at the end of the field when a name fills it without a closing zero.
        level.name.assign(mapHeaders[m]->name, strnlen(mapHeaders[m]->name, sizeof mapHeaders[m]->name));
        c->maps[m] = std::move(level);
        last = m;
    }
    c->maps.resize(static_cast<size_t>(last + 1));
    c->mapForm = mapsCopyCompressed ? MapFileForm::copyCompressed : MapFileForm::runsOnly;
    c->runTag = runMarker;

    const AudioArchive archive = ReadAudioArchive();
    for (int chunk = 0; chunk < archive.ChunkCount(); ++chunk) c->audio.push_back(archive.Chunk(chunk));
}

// ---- Reading the folder -----------------------------------------------------

// "wall-012.png" with stem "wall-" and extension ".png" gives 12.
std::optional<int> NumberIn(const std::string& name, const std::string& stem, const std::string& ext) {
    // The size test asks for at least one character between stem and extension and keeps the two
    // from overlapping. wall-012.png and wall-12.png both give 12; with both present, the later in
    // the order of Files is applied over the earlier.
    if (name.size() <= stem.size() + ext.size() || name.compare(0, stem.size(), stem) != 0 ||
        name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
        return std::nullopt;
    const std::string digits = name.substr(stem.size(), name.size() - stem.size() - ext.size());
    // With at most four digits atoi cannot overflow. Signs and spaces are refused here, because
    // atoi would take them.
    if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::atoi(digits.c_str());
}

// With coverage, a pixel uncovered in both images counts as equal whatever index lies under it,
// since that index is not drawn. Without coverage every index counts and opaque is not looked at.
bool SameImage(const IndexedImage& a, const IndexedImage& b, bool withCoverage) {
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return false;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        if (withCoverage && a.opaque[i] != b.opaque[i]) return false;
        if ((!withCoverage || a.opaque[i]) && a.pixels[i] != b.pixels[i]) return false;
    }
    return true;
}

// The palette entry no opaque pixel of the image uses, for the sprite
// encoder to leave out; -1 when all 256 are used.
int FreeIndex(const IndexedImage& image) {
    // Marks only covered pixels and searches from 255 down: with 255 and 254 in use and 253 free,
    // it returns 253. Colours under uncovered pixels do not matter, because WritePages overwrites
    // them.
    bool used[256] = {};
    for (size_t i = 0; i < image.pixels.size(); ++i)
        if (image.opaque[i]) used[image.pixels[i]] = true;
    for (int i = 255; i >= 0; --i)
        if (!used[i]) return i;
    return -1;
}

// Planar picture bytes to a row-order image and back.
IndexedImage PictureImage(const GraphicItem& item) {
    // Plane p holds the columns where x & 3 is p, width / 4 bytes a row, and the planes follow one
    // another. In an 8 x 2 picture quarter is 2, so pixel (5, 1) is byte 1 + 2 * (2 * 1 + 1) = 7.
    IndexedImage image;
    image.width = item.size.width;
    image.height = item.size.height;
    const size_t need = size_t{item.size.width} * item.size.height;
    image.pixels.assign(need, 0);
    image.opaque.assign(need, true);
    // Too few bytes, or a width that is not a multiple of 4, give an all-zero image of the stated
    // size, so that the caller can still compare and replace the picture.
    if (item.size.width % 4 != 0 || item.bytes.size() < need) return image;
    const size_t quarter = item.size.width / 4u;
    for (int y = 0; y < item.size.height; ++y)
        for (int x = 0; x < item.size.width; ++x)
            image.pixels[static_cast<size_t>(y) * item.size.width + x] =
                item.bytes[(x >> 2) + quarter * (size_t{item.size.height} * (x & 3) + y)];
    return image;
}

// The 72 tiles of the tile chunk as one 64 x 72 sheet and back.
size_t TileByte(int t, int x, int y) { return static_cast<size_t>(t * 64 + (x & 3) * 16 + y * 2 + (x >> 2)); }
// The sheet has eight tiles a row, while TileByte sees each tile as four planes of 16 bytes. For
// tile 9 at (2, 3) the sheet index is (8 + 3) * 64 + 8 + 2 = 714 and the chunk byte 576 + 32 + 6 +
// 0 = 614.
size_t SheetPixel(int t, int x, int y) { return static_cast<size_t>((t / 8) * 8 + y) * 64 + (t % 8) * 8 + x; }

// Lays the folder's files over the base in memory. content must be filled and secondGame set
// before Read() visits the folder's kinds; the Write methods come after and go by content alone.
// Faults in the files collect in problems instead of ending the run, so that one run can report
// many.
struct Builder {
    explicit Builder(const BuildOptions& o) : opts(o) {}

    const BuildOptions& opts;
    bool secondGame = false;
    Content content;
    Changed changed;
    std::vector<BuildProblem> problems;
    std::vector<std::string> notes;

    void Problem(const std::string& file, const std::string& what) { problems.push_back({file, what}); }
    // Of the files taken, only those that change something reach the notes, which the verb prints
    // after a successful build.
    void Took(const std::string& file, bool differs) {
        if (differs) notes.push_back(file);
    }

    // A missing folder gives an empty list, so a kind left out stays as the base has it. The names
    // are sorted because directory_iterator promises no order, and messages should come out the
    // same each time.
    std::vector<std::string> Files(const std::string& kind) {
        std::vector<std::string> names;
        std::error_code ec;
        const fs::path dir = fs::path(opts.in) / kind;
        if (!fs::is_directory(dir, ec)) return names;
        for (const auto& entry : fs::directory_iterator(dir, ec))
            if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    bool Read(const std::string& rel, size_t limit, std::vector<uint8_t>* bytes) {
        std::string problem;
        if (ReadWholeFile((fs::path(opts.in) / rel).string(), limit, bytes, &problem)) return true;
        Problem(rel, problem);
        return false;
    }
    // A width of 0 means any size: pictures use it and apply their own limits afterwards. hint is
    // the image the base has there, which lets unedited pixels keep their index.
    bool ReadImage(const std::string& rel, const IndexedImage* hint, int width, int height, PaletteImage* out) {
        std::vector<uint8_t> bytes;
        if (!Read(rel, maxImageFile, &bytes)) return false;
        std::string problem;
        if (!DecodePngToPalette(bytes, hint, out, &problem)) {
            Problem(rel, problem);
            return false;
        }
        if (width && (out->width != width || out->height != height)) {
            Problem(rel, "is " + std::to_string(out->width) + "x" + std::to_string(out->height) + "; it must be " +
                             std::to_string(width) + "x" + std::to_string(height));
            return false;
        }
        return true;
    }
    // A name in a kind's folder that build does not read: said, not fatal,
    // since a folder may hold notes and the views export writes.
    void Unread(const std::string& rel) { notes.push_back(rel + ": not read (no file build knows)"); }

    // ---- pages ----
    void Walls() {
        for (const std::string& name : Files("walls")) {
            const std::string rel = "walls/" + name;
            const auto n = NumberIn(name, "wall-", ".png");
            if (!n) {
                Unread(rel);
                continue;
            }
            if (*n >= static_cast<int>(content.walls.size())) {
                Problem(rel, "there is no wall page " + std::to_string(*n) + " (the set has 0 to " +
                                 std::to_string(content.walls.size() - 1) + ")");
                continue;
            }
            PageItem& item = content.walls[static_cast<size_t>(*n)];
            PaletteImage image;
            if (!ReadImage(rel, item.kind == PageItem::Kind::Image ? &item.image : nullptr, 64, 64, &image)) continue;
            // A wall covers its whole square, so alpha is ignored: a transparent pixel counts as
            // index 0, which DecodePngToPalette left there.
            image.image.opaque.assign(image.image.pixels.size(), true);
            // A page held as raw bytes has no image to compare with, so any readable file for it
            // counts as a change.
            const bool differs = item.kind != PageItem::Kind::Image || !SameImage(item.image, image.image, false);
            Took(rel, differs);
            // encodeAll stores and marks an unchanged image too; Took has already been given the
            // true difference, so the notes do not list it.
            if (differs || opts.encodeAll) {
                item.kind = PageItem::Kind::Image;
                item.image = std::move(image.image);
                changed.pages = true;
            }
        }
    }

    void Sprites() {
        for (const std::string& name : Files("sprites")) {
            const std::string rel = "sprites/" + name;
            const auto n = NumberIn(name, "sprite-", ".png");
            if (!n) {
                Unread(rel);
                continue;
            }
            if (*n >= static_cast<int>(content.sprites.size())) {
                Problem(rel, "there is no sprite page " + std::to_string(*n) + " (the set has 0 to " +
                                 std::to_string(content.sprites.size() - 1) + ")");
                continue;
            }
            PageItem& item = content.sprites[static_cast<size_t>(*n)];
            PaletteImage image;
            if (!ReadImage(rel, item.kind == PageItem::Kind::Image ? &item.image : nullptr, 64, 64, &image)) continue;
            // WritePages marks uncovered pixels with an index no covered pixel uses and casts that
            // index to a byte, so an image for which the search gives -1 has to be turned away
            // here.
            if (FreeIndex(image.image) < 0) {
                Problem(rel, "uses all 256 colours, which leaves none to stand for its transparent pixels");
                continue;
            }
            // For a sprite, an edit of the transparency alone is a change too, hence the
            // comparison with coverage.
            const bool differs = item.kind != PageItem::Kind::Image || !SameImage(item.image, image.image, true);
            Took(rel, differs);
            if (differs || opts.encodeAll) {
                item.kind = PageItem::Kind::Image;
                item.image = std::move(image.image);
                changed.pages = true;
            }
        }
    }

    void Sounds() {
        const GameVariant& v = CurrentVariant();
        for (const std::string& name : Files("sounds")) {
            const std::string rel = "sounds/" + name;
            // Digitized sounds come back as WAV, effects as the raw bytes of a .bin file. A
            // speaker or adlib WAV is passed over without a note, because effects are taken from
            // .bin alone.
            if (auto n = NumberIn(name, "digi-", ".wav")) {
                Digitized(rel, *n);
            } else if (auto s = NumberIn(name, "speaker-", ".bin")) {
                Effect(rel, *s, audioPcBase, v.soundCount);
            } else if (auto s = NumberIn(name, "adlib-", ".bin")) {
                Effect(rel, *s, audioFmBase, v.soundCount);
            } else if (!NumberIn(name, "speaker-", ".wav") && !NumberIn(name, "adlib-", ".wav")) {
                Unread(rel);
            }
        }
    }

    void Digitized(const std::string& rel, int n) {
        if (n >= static_cast<int>(content.sounds.size())) {
            Problem(rel, "there is no digitized sound " + std::to_string(n) + " (the set has 0 to " +
                             std::to_string(static_cast<int>(content.sounds.size()) - 1) + ")");
            return;
        }
        std::vector<uint8_t> bytes;
        if (!Read(rel, maxSoundFile, &bytes)) return;
        WavSound sound;
        std::string problem;
        if (!ReadWav(bytes, &sound, &problem)) return Problem(rel, problem);
        std::vector<uint8_t> samples = ToUnsigned8(sound, digiRate);
        if (samples.empty()) return Problem(rel, "holds no samples");
        std::vector<uint8_t>& base = content.sounds[static_cast<size_t>(n)];
        // Compared after the conversion: a stereo or 44100 Hz file is reduced first, and only a
        // result unlike the base's bytes is a change.
        const bool differs = samples != base;
        Took(rel, differs);
        if (differs || opts.encodeAll) {
            base = std::move(samples);
            changed.pages = true;
        }
    }

    // ---- audio ----
    void Effect(const std::string& rel, int s, int base, int soundCount) {
        // AudioChunkOf is asked only for numbers below the edition's count; for the rest -1 fails
        // the test below. base selects the speaker or the AdLib run of effects.
        const int chunk = s < soundCount ? AudioChunkOf(base + s) : -1;
        const char* what = base == audioPcBase ? "PC-speaker" : "AdLib";
        if (chunk < 0 || chunk >= static_cast<int>(content.audio.size()))
            return Problem(rel, std::string("this edition has no ") + what + " effect " + std::to_string(s));
        std::vector<uint8_t> bytes;
        if (!Read(rel, maxTextFile, &bytes)) return;
        const size_t header = base == audioPcBase ? 6 : fmEffectHeaderBytes;
        if (bytes.size() < header)
            return Problem(rel, "holds " + std::to_string(bytes.size()) + " bytes, less than the " +
                                    std::to_string(header) + "-byte header of an effect");
        // The first four bytes count the data bytes after the header. The subtraction below cannot
        // wrap, since shorter files have just been refused: a 10-byte speaker file with its 6-byte
        // header may claim at most 4. Bytes beyond the claimed count are allowed and kept.
        const uint32_t length = ReadLE32(bytes.data());
        if (length > bytes.size() - header)
            return Problem(rel, "claims " + std::to_string(length) + (base == audioPcBase ? " tones" : " notes") +
                                    " but holds " + std::to_string(bytes.size() - header));
        if (bytes.size() > 0xFFFF) return Problem(rel, "is longer than an effect can be (65535 bytes)");
        std::vector<uint8_t>& current = content.audio[static_cast<size_t>(chunk)];
        const bool differs = bytes != current;
        Took(rel, differs);
        if (differs || opts.encodeAll) {
            current = std::move(bytes);
            changed.audio = true;
        }
    }

    void Songs() {
        // Songs are numbered by the music chunks that hold data, in order. If slots 0 and 2 hold
        // data and slot 1 is empty, song 1 is the one in slot 2.
        std::vector<int> songChunks;
        for (int s = 0; s < musicIds; ++s) {
            const int chunk = AudioChunkOf(audioMusicBase + s);
            if (chunk >= 0 && chunk < static_cast<int>(content.audio.size()) && !content.audio[chunk].empty())
                songChunks.push_back(chunk);
        }
        for (const std::string& name : Files("songs")) {
            const std::string rel = "songs/" + name;
            const auto n = NumberIn(name, "song-", ".reg");
            if (!n) {
                if (!NumberIn(name, "song-", ".wav")) Unread(rel);
                continue;
            }
            if (*n >= static_cast<int>(songChunks.size())) {
                Problem(rel, "there is no song " + std::to_string(*n) + " (the set has 0 to " +
                                 std::to_string(static_cast<int>(songChunks.size()) - 1) + ")");
                continue;
            }
            std::vector<uint8_t> stream;
            if (!Read(rel, maxTextFile, &stream)) continue;
            if (stream.empty() || stream.size() % 4 != 0) {
                Problem(rel, "holds " + std::to_string(stream.size()) +
                                 " bytes; a register stream is 4-byte records (register, value, delay), at least one");
                continue;
            }
            // The length has to fit a 16-bit word. The longest stream of whole 4-byte records is
            // 65532 bytes, which is 0xFFFF - 3 and still passes.
            if (stream.size() > 0xFFFF - 3) {
                Problem(rel, "holds " + std::to_string(stream.size()) + " bytes, more than a song's length word counts");
                continue;
            }
            std::vector<uint8_t>& chunk = content.audio[static_cast<size_t>(songChunks[static_cast<size_t>(*n)])];
            // The stream as export wrote it from the chunk: after the length
            // word, or the whole chunk when that word is 0.
            std::vector<uint8_t> current;
            if (chunk.size() >= 2) {
                // A 12-byte chunk whose word says 8 gives 8 bytes from offset 2; the last 2 are no
                // part of the stream. The min cuts a word that claims more than the chunk holds.
                uint32_t length = ReadLE16(chunk.data());
                uint32_t start = 2;
                if (length == 0) length = static_cast<uint32_t>(chunk.size()), start = 0;
                length = std::min<uint32_t>(length, static_cast<uint32_t>(chunk.size()) - start);
                current.assign(chunk.begin() + start, chunk.begin() + start + length);
            }
            const bool differs = stream != current;
            Took(rel, differs);
            // With encodeAll an unchanged song is rebuilt only if its chunk is just the length
            // word and the stream. A chunk with a zero word, or with bytes after the stream, would
            // come out different and is kept.
            if (differs || (opts.encodeAll && chunk.size() == stream.size() + 2)) {
                std::vector<uint8_t> bytes(2);
                PutLE16(bytes.data(), static_cast<uint16_t>(stream.size()));
                bytes.insert(bytes.end(), stream.begin(), stream.end());
                chunk = std::move(bytes);
                changed.audio = true;
            }
        }
    }

    // ---- graphics ----
    GraphicItem* Graphic(const std::string& rel, int logical, ChunkKind kind) {
        // The kind must match as well as the identifier, so that a picture file cannot overwrite a
        // font. The pointer stays good while other items change, as std::map does not move its
        // nodes.
        const int chunk = ChunkOfLogical(content, logical);
        if (chunk < 0 || content.graphics[chunk].kind != kind) {
            Problem(rel, std::string("this edition has no ") + KindName(kind) + " " + std::to_string(logical));
            return nullptr;
        }
        return &content.graphics[chunk];
    }

    void Pictures() {
        for (const std::string& name : Files("pictures")) {
            const std::string rel = "pictures/" + name;
            const auto l = NumberIn(name, "picture-", ".png");
            if (!l) {
                Unread(rel);
                continue;
            }
            GraphicItem* item = Graphic(rel, *l, ChunkKind::Picture);
            if (!item) continue;
            const IndexedImage old = PictureImage(*item);
            PaletteImage image;
            if (!ReadImage(rel, &old, 0, 0, &image)) continue;
            // The width must divide by 4 because each of the four planes takes every fourth
            // column. Unlike a wall or the tile sheet, a picture may change its size within these
            // limits.
            if (image.width % 4 != 0 || image.width > maxPictureWidth || image.height > maxPictureHeight) {
                Problem(rel, "is " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                                 "; a picture is at most 320x200 and its width a multiple of 4");
                continue;
            }
            const bool differs = !SameImage(old, image.image, false);
            Took(rel, differs);
            if (differs || opts.encodeAll) {
                // bytes and size have to change together, because the planes can be read back only
                // with the size they were packed for.
                item->bytes = PackFourPlanes(image.image.pixels, image.width, image.height);
                item->size = PicSize{static_cast<uint16_t>(image.width), static_cast<uint16_t>(image.height)};
                changed.graphics = true;
            }
        }
    }

    void Tiles() {
        for (const std::string& name : Files("tiles")) {
            const std::string rel = "tiles/" + name;
            if (name != "tiles.png") {
                Unread(rel);
                continue;
            }
            GraphicItem* item = Graphic(rel, gfxTiles8, ChunkKind::Tiles);
            if (!item) continue;
            // A short chunk is filled up with zeros before TileByte indexes it. The highest index,
            // for tile 71 at (7, 7), is 4544 + 48 + 14 + 1 = 4607.
            if (item->bytes.size() < tileChunkBytes) item->bytes.resize(tileChunkBytes, 0);
            IndexedImage old;
            old.width = 64;
            old.height = 72;
            old.pixels.assign(64 * 72, 0);
            old.opaque.assign(64 * 72, true);
            for (int t = 0; t < 72; ++t)
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; ++x) old.pixels[SheetPixel(t, x, y)] = item->bytes[TileByte(t, x, y)];
            PaletteImage image;
            if (!ReadImage(rel, &old, 64, 72, &image)) continue;
            const bool differs = !SameImage(old, image.image, false);
            Took(rel, differs);
            if (differs || opts.encodeAll) {
                for (int t = 0; t < 72; ++t)
                    for (int y = 0; y < 8; ++y)
                        for (int x = 0; x < 8; ++x) item->bytes[TileByte(t, x, y)] = image.image.pixels[SheetPixel(t, x, y)];
                changed.graphics = true;
            }
        }
    }

    void Fonts() {
        for (const std::string& name : Files("fonts")) {
            const std::string rel = "fonts/" + name;
            const auto l = NumberIn(name, "font-", ".png");
            if (!l) {
                // Font reads the JSON along with the PNG of the same name, so here it needs no
                // note.
                if (!NumberIn(name, "font-", ".json")) Unread(rel);
                continue;
            }
            GraphicItem* item = Graphic(rel, *l, ChunkKind::Font);
            if (!item) continue;
            Font(rel, *item);
        }
    }

    // Builds a whole font chunk from the sheet and the metrics. The metrics have to be settled
    // first, since they fix the size the sheet must have and where each glyph lies on it.
    void Font(const std::string& rel, GraphicItem& item) {
        const std::vector<uint8_t>& chunk = item.bytes;
        // A height word, 256 two-byte entries and 256 width bytes: 2 + 512 + 256 = 770, so the
        // widths begin at byte 514. A shorter base chunk gives no metrics, and the JSON has to
        // supply them.
        constexpr size_t header = 2 + 256 * 2 + 256;
        // Height and widths: from the font's JSON beside it, else the base's.
        int height = chunk.size() >= header ? static_cast<int16_t>(ReadLE16(chunk.data())) : 0;
        std::array<int, 256> widths{};
        if (chunk.size() >= header)
            for (int c = 0; c < 256; ++c) widths[c] = chunk[514 + c];
        const std::string jsonRel = rel.substr(0, rel.size() - 4) + ".json";
        std::vector<uint8_t> jsonBytes;
        if (fs::exists(fs::path(opts.in) / jsonRel)) {
            if (!Read(jsonRel, maxTextFile, &jsonBytes)) return;
            Json json;
            std::string problem;
            if (!ParseJson(std::string_view(reinterpret_cast<const char*>(jsonBytes.data()), jsonBytes.size()), &json,
                           &problem))
                return Problem(jsonRel, problem);
            const Json* h = json.Get("height");
            const Json* w = json.Get("widths");
            if (!h || !h->IsWhole(1, 200)) return Problem(jsonRel, "needs \"height\", a whole number from 1 to 200");
            if (!w || w->type != Json::Type::Array || w->items.size() != 256)
                return Problem(jsonRel, "needs \"widths\", a list of 256 glyph widths");
            height = static_cast<int>(h->number);
            for (int c = 0; c < 256; ++c) {
                if (!w->items[c].IsWhole(0, 127))
                    return Problem(jsonRel, "width of glyph " + std::to_string(c) + " is not a whole number from 0 to 127");
                widths[c] = static_cast<int>(w->items[c].number);
            }
        }
        if (height <= 0) return Problem(rel, "the font's height is not known (no font JSON beside it)");
        // A cell is as wide as the widest glyph, at least 1, with one more pixel between
        // neighbours. A widest glyph of 9 and a height of 10 make a sheet of 16 * 10 by 16 * 11,
        // or 160 x 176.
        int cell = 1;
        for (int w : widths) cell = std::max(cell, w);
        const int sheetWidth = 16 * (cell + 1), sheetHeight = 16 * (height + 1);
        std::vector<uint8_t> bytes;
        if (!Read(rel, maxImageFile, &bytes)) return;
        PngImage png;
        if (!DecodePng(bytes.data(), bytes.size(), &png)) return Problem(rel, "is not a PNG file libpng can read");
        if (png.width != sheetWidth || png.height != sheetHeight)
            return Problem(rel, "is " + std::to_string(png.width) + "x" + std::to_string(png.height) +
                                    "; glyphs of height " + std::to_string(height) + " and widths up to " +
                                    std::to_string(cell) + " make a sheet of " + std::to_string(sheetWidth) + "x" +
                                    std::to_string(sheetHeight));
        FontSpec font;
        font.height = height;
        for (int c = 0; c < 256; ++c) {
            FontGlyph& g = font.glyphs[c];
            g.width = widths[c];
            g.pixels.assign(static_cast<size_t>(g.width) * height, 0);
            // Glyph 65 is in column 1 of row 4: with a cell of 9 and a height of 10 its corner is
            // at (10, 44).
            const int left = (c % 16) * (cell + 1), top = (c / 16) * (height + 1);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < g.width; ++x) {
                    // A pixel is ink when it is at least half opaque and its three channels
                    // average 128 or more. The sheet size checked above keeps this index inside
                    // the image.
                    const uint8_t* px = &png.rgba[(static_cast<size_t>(top + y) * png.width + left + x) * 4];
                    // Ink is light, paper dark, whatever the colours.
                    g.pixels[static_cast<size_t>(y) * g.width + x] = px[3] >= 128 && px[0] + px[1] + px[2] >= 384;
                }
        }
        // The same glyphs as the base's decode the same; keep its bytes then.
        std::vector<uint8_t> built;
        try {
            built = BuildFontChunk(font);
        } catch (const std::exception&) {
            return Problem(rel, "is larger than a font chunk can hold");
        }
        // Header bytes must be equal, glyph bytes only alike in being zero or not, because the
        // base may use another non-zero value for ink. The size tests come first so that neither
        // memcmp nor the loop below runs past either chunk.
        bool differs = built.size() != chunk.size() || built.size() < header ||
                       std::memcmp(built.data(), chunk.data(), header) != 0;
        for (size_t i = header; !differs && i < built.size(); ++i) differs = (built[i] != 0) != (chunk[i] != 0);
        Took(rel, differs);
        if (differs || opts.encodeAll) {
            item.bytes = std::move(built);
            changed.graphics = true;
        }
    }

    void Texts() {
        for (const std::string& name : Files("texts")) {
            const std::string rel = "texts/" + name;
            const auto l = NumberIn(name, "text-", ".txt");
            if (!l) {
                Unread(rel);
                continue;
            }
            GraphicItem* item = Graphic(rel, *l, ChunkKind::TextPage);
            if (!item) continue;
            std::vector<uint8_t> bytes;
            if (!Read(rel, 0xFFFF, &bytes)) continue;
            const std::string text(bytes.begin(), bytes.end());
            const size_t first = text.find_first_not_of(" \t\r\n");
            if (first == std::string::npos || text.compare(first, 1, "^") != 0 ||
                (first + 1 < text.size() && text[first + 1] != 'P' && text[first + 1] != 'p')) {
                Problem(rel, "must begin with a page mark (^P)");
                continue;
            }
            // DecodeText reads up to the end mark, so one inside the text would cut off the rest.
            // The break leaves only this scan; the listed problem is what keeps the build from
            // writing.
            for (size_t i = 0; i + 1 < text.size(); ++i)
                if (text[i] == '^' && (text[i + 1] == 'E' || text[i + 1] == 'e')) {
                    Problem(rel, "holds an end mark (^E) at byte " + std::to_string(i) +
                                     "; build adds it after the text");
                    break;
                }
            // The chunk is the text and then the base's end mark and whatever
            // followed it.
            const std::string old(item->bytes.begin(), item->bytes.end());
            size_t end = std::string::npos;
            for (size_t i = 0; i + 1 < old.size(); ++i)
                if (old[i] == '^' && (old[i + 1] == 'E' || old[i + 1] == 'e')) {
                    end = i;
                    break;
                }
            // Keeping the base's own tail lets an unedited page come back byte for byte. In a
            // chunk ^PHi^E the end mark is at 4: the first four bytes are the text and the rest is
            // the tail.
            const std::string tail = end == std::string::npos ? "^E\n" : old.substr(end);
            // A base page without an end mark counts as changed, so that it gains one.
            const bool differs = end == std::string::npos || old.compare(0, end, text) != 0;
            Took(rel, differs);
            if (differs || opts.encodeAll) {
                const std::string chunk = text + tail;
                item->bytes.assign(chunk.begin(), chunk.end());
                changed.graphics = true;
            }
        }
    }

    // ---- maps ----
    void Maps() {
        for (const std::string& name : Files("maps")) {
            const std::string rel = "maps/" + name;
            const auto m = NumberIn(name, "map-", ".json");
            if (!m) {
                if (!NumberIn(name, "map-", ".png") && name != "legend.txt") Unread(rel);
                continue;
            }
            Map(rel, *m);
        }
    }

    // Reads a plane: 64 rows of 64 whole numbers from 0 to 65535.
    bool Plane(const std::string& rel, const Json& json, const char* key, std::vector<uint16_t>* out) {
        const Json* rows = json.Get(key);
        if (!rows || rows->type != Json::Type::Array || rows->items.size() != mapSide) {
            Problem(rel, std::string("needs \"") + key + "\", a list of 64 rows");
            return false;
        }
        out->assign(mapPlaneWords, 0);
        // Stops at the first bad row or code, so out is complete only when true is returned. The
        // code at x 3, y 2 goes to word 2 * 64 + 3 = 131, and the range test makes the cast to 16
        // bits exact.
        for (int y = 0; y < mapSide; ++y) {
            const Json& row = rows->items[y];
            if (row.type != Json::Type::Array || row.items.size() != mapSide) {
                Problem(rel, std::string("\"") + key + "\" row " + std::to_string(y) + " is not a list of 64 codes");
                return false;
            }
            for (int x = 0; x < mapSide; ++x) {
                if (!row.items[x].IsWhole(0, 0xFFFF)) {
                    Problem(rel, std::string("\"") + key + "\" at (" + std::to_string(x) + ", " + std::to_string(y) +
                                     ") is not a whole number from 0 to 65535");
                    return false;
                }
                (*out)[static_cast<size_t>(y * mapSide + x)] = static_cast<uint16_t>(row.items[x].number);
            }
        }
        return true;
    }

    void Map(const std::string& rel, int m) {
        if (m >= mapCountMax) return Problem(rel, "a data set holds maps 0 to 59");
        std::vector<uint8_t> bytes;
        if (!Read(rel, maxTextFile, &bytes)) return;
        Json json;
        std::string problem;
        if (!ParseJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &json, &problem))
            return Problem(rel, problem);
        if (json.type != Json::Type::Object) return Problem(rel, "is not a JSON object");
        // Both members may be left out; when given they must equal mapSide, which IsWhole checks
        // by taking it as both bounds.
        for (const char* key : {"width", "height"})
            if (const Json* v = json.Get(key); v && !v->IsWhole(mapSide, mapSide))
                return Problem(rel, std::string("\"") + key + "\" must be 64: every map is 64x64");
        MapLevel level;
        if (!Plane(rel, json, "walls", &level.planes[0]) || !Plane(rel, json, "objects", &level.planes[1])) return;
        level.planes[2].assign(mapPlaneWords, 0);
        const Json* name = json.Get("name");
        if (!name || name->type != Json::Type::String || name->text.size() > 15)
            return Problem(rel, "needs \"name\", a text of at most 15 bytes");
        level.name = name->text;
        // "things" is a listing of the objects plane for reading; an edit
        // made there alone would be lost, so it must agree with the plane.
        if (const Json* things = json.Get("things"); things && things->type == Json::Type::Array) {
            for (const Json& t : things->items) {
                const Json *x = t.Get("x"), *y = t.Get("y"), *code = t.Get("code");
                // An entry that is incomplete or out of range cannot be compared and is passed
                // over. The comparison runs one way: codes in the plane that have no entry here
                // are not reported.
                if (!x || !y || !code || !x->IsWhole(0, 63) || !y->IsWhole(0, 63) || !code->IsWhole(0, 0xFFFF)) continue;
                const int i = static_cast<int>(y->number) * mapSide + static_cast<int>(x->number);
                if (level.planes[1][static_cast<size_t>(i)] != code->number)
                    return Problem(rel, "\"things\" lists code " + std::to_string(static_cast<int>(code->number)) +
                                            " at (" + std::to_string(static_cast<int>(x->number)) + ", " +
                                            std::to_string(static_cast<int>(y->number)) +
                                            ") but the objects plane holds " +
                                            std::to_string(level.planes[1][static_cast<size_t>(i)]) +
                                            " there; edit the plane (\"things\" is only a listing of it)");
            }
        }
        // A number past the base's last map makes the list longer, and the maps skipped over stay
        // unset: map 5 in a set of three leaves 3 and 4 without a map.
        if (m >= static_cast<int>(content.maps.size())) content.maps.resize(static_cast<size_t>(m) + 1);
        std::optional<MapLevel>& current = content.maps[static_cast<size_t>(m)];
        const bool differs = !current || current->planes[0] != level.planes[0] ||
                             current->planes[1] != level.planes[1] || current->name != level.name;
        Took(rel, differs);
        // Only a changed map is put to the test, so a base map that would fail does not block the
        // build. Playable lists its own problems.
        if (differs && !Playable(rel, level)) return;
        if (differs || opts.encodeAll) {
            // The JSON carries no third plane and the comparison above leaves it out; a replaced
            // map hands its own on, and a new map keeps the zeros.
            if (current) level.planes[2] = current->planes[2];
            current = std::move(level);
            changed.maps = true;
        }
    }

    // A changed map must be one the game can play and the player finish.
    bool Playable(const std::string& rel, const MapLevel& map) {
        LevelPlanes level;
        std::copy(map.planes[0].begin(), map.planes[0].end(), level.walls.begin());
        std::copy(map.planes[1].begin(), map.planes[1].end(), level.objects.begin());
        level.name = map.name;
        // problems may already hold faults of other files, so the count taken here tells whether
        // this map added any.
        const size_t before = problems.size();
        for (int i = 0; i < mapPlaneWords; ++i) {
            const uint16_t tile = level.walls[static_cast<size_t>(i)];
            // Wall code t uses page (t - 1) * 2 and the one after it: code 3 needs pages 4 and 5,
            // so at least six wall pages. Code 0 and codes from firstDoorCode up are not checked
            // here.
            if (tile > 0 && tile < firstDoorCode && (tile - 1) * 2 + 1 >= static_cast<int>(content.walls.size()))
                Problem(rel, "wall code " + std::to_string(tile) + " at (" + std::to_string(i % 64) + ", " +
                                 std::to_string(i / 64) + ") has no wall page");
        }
        for (const std::string& broken : CheckLevelRules(level, secondGame)) {
            if (broken == "0 player starts") Problem(rel, "has no player start");
            else Problem(rel, broken);
        }
        // Solving is tried only on a map that broke no rule. It has to succeed for both difficulty
        // values below, and the first failure ends the check.
        if (problems.size() != before) return false;
        for (int difficulty : {0, 3}) {
            SolveOptions o;
            o.difficulty = difficulty;
            o.secondGame = secondGame;
            const SolveResult r = SolveLevel(level, o);
            if (!r.solved) {
                Problem(rel, "cannot be finished on difficulty " + std::to_string(difficulty) + ": " + r.why);
                return false;
            }
        }
        return true;
    }

    // Each kind is visited even after problems, so that they can be reported together. Maps looks
    // at the number of wall pages, which Walls does not change, so the order here only sets the
    // order of the messages.
    void Read() {
        Walls();
        Sprites();
        Sounds();
        Pictures();
        Tiles();
        Fonts();
        Texts();
        Maps();
        Songs();
    }

    // ---- writing ----
    bool WriteFile(const std::string& dir, const std::string& name, ByteView bytes) {
        // A problem names the file alone and not its directory, because the staging directory is
        // deleted before the user reads the message.
        const FileWriteResult r = SYS_ReplaceFile((fs::path(dir) / name).string(), bytes);
        if (!r.ok) Problem(name, r.error);
        return r.ok;
    }

    void WritePages(const std::string& dir, const std::string& ext) {
        // The sections have to be added in this order, walls, sprites, sounds, with a Begin call
        // before the second and third and Build last. An exception from the writer becomes a
        // problem, which keeps OUT_DIR as it was.
        try {
            PageFileWriter writer;
            for (const PageItem& wall : content.walls) {
                // The span has a fixed length and covers exactly spritePixels indexes, so the
                // image must hold that many; imported pages have been checked to be 64 x 64.
                if (wall.kind == PageItem::Kind::Image) writer.AddWall(std::span<const uint8_t, spritePixels>(wall.image.pixels.data(), spritePixels));
                else writer.AddRawPage(wall.raw);
            }
            writer.BeginSprites();
            for (const PageItem& sprite : content.sprites) {
                if (sprite.kind == PageItem::Kind::Empty) {
                    writer.AddEmptyPage();
                } else if (sprite.kind == PageItem::Kind::Raw) {
                    writer.AddRawPage(sprite.raw);
                } else {
                    // The encoder leaves out the pixels of one colour; the
                    // uncovered ones get a colour no covered pixel has.
                    const uint8_t clear = static_cast<uint8_t>(FreeIndex(sprite.image));
                    std::vector<uint8_t> pixels = sprite.image.pixels;
                    for (size_t i = 0; i < pixels.size(); ++i)
                        if (!sprite.image.opaque[i]) pixels[i] = clear;
                    writer.AddSprite(std::span<const uint8_t, spritePixels>(pixels.data(), spritePixels), clear);
                }
            }
            writer.BeginSounds();
            for (const std::vector<uint8_t>& sound : content.sounds) writer.AddSound(sound);
            const std::vector<uint8_t> bytes = writer.Build();
            WriteFile(dir, "vswap." + ext, bytes);
        } catch (const std::exception& e) {
            Problem("vswap." + ext, std::string("cannot be written: ") + e.what());
        }
    }

    void WriteGraphics(const std::string& dir, const std::string& ext) {
        try {
            GraphicsArchiveBuilder builder(content.graphicsOffsets, content.tileChunk);
            for (const auto& [chunk, item] : content.graphics) {
                // The last offset marks the end of the data and not a chunk: 150 offsets serve
                // chunks 0 to 148. Higher chunks have no place in the header and are left out.
                if (chunk >= content.graphicsOffsets - 1) continue;
                if (item.kind == ChunkKind::Picture) builder.SetPicture(chunk, item.size.width, item.size.height, item.bytes);
                else builder.SetChunk(chunk, item.bytes);
            }
            const GraphicsArchiveFiles files = builder.Build();
            if (WriteFile(dir, "vgadict." + ext, files.dictionary) && WriteFile(dir, "vgahead." + ext, files.header))
                WriteFile(dir, "vgagraph." + ext, files.data);
        } catch (const std::exception& e) {
            Problem("vgagraph." + ext, std::string("cannot be written: ") + e.what());
        }
    }

    void WriteMaps(const std::string& dir, const std::string& ext) {
        try {
            const MapArchiveFiles files = CA_BuildMapArchive(content.maps, content.mapForm, content.runTag);
            // The form found when the base was read also picks the file name; BuildDataSet uses
            // the same rule for mapFile when it copies instead.
            if (WriteFile(dir, "maphead." + ext, files.head))
                WriteFile(dir, (content.mapForm == MapFileForm::copyCompressed ? "gamemaps." : "maptemp.") + ext,
                          files.maps);
        } catch (const std::exception& e) {
            Problem("maphead." + ext, std::string("cannot be written: ") + e.what());
        }
    }

    void WriteAudio(const std::string& dir, const std::string& ext) {
        const AudioArchiveFiles files = CA_BuildAudioArchive(content.audio);
        if (WriteFile(dir, "audiohed." + ext, files.head)) WriteFile(dir, "audiot." + ext, files.data);
    }
};

// The base's own file, copied whole under its lower-case name.
bool CopyBaseFile(const std::string& baseDir, const std::string& name, const std::string& dir,
                  std::vector<BuildProblem>* problems) {
    const auto found = FindFileAnyCase(JoinPath(baseDir, name));
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!found || !ReadWholeFile(*found, size_t{1} << 30, &bytes, &problem)) {
        problems->push_back({name, "cannot be read from the base: " + (found ? problem : "missing")});
        return false;
    }
    const FileWriteResult r = SYS_ReplaceFile((fs::path(dir) / name).string(), bytes);
    if (!r.ok) problems->push_back({name, r.error});
    return r.ok;
}

// A sibling of path that does not exist yet: "<path>.<what>-XXXXXX".
std::string MakeSiblingDir(const std::string& path, const char* what) {
    // mkdtemp fills in the six X's in place and makes the directory, so it needs a writable buffer
    // that ends in zero. A place beside path lets the finished set be renamed instead of copied.
    // An empty result means failure.
    std::string pattern = path + "." + what + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return {};
    return buffer.data();
}

// Deletes the directory on every way out of a function, so the early returns in BuildDataSet need
// no clean-up of their own. Clearing path gives the directory up without deleting it. The error
// code keeps a failed removal from throwing in the destructor.
struct RemoveDir {
    std::string path;
    ~RemoveDir() {
        if (path.empty()) return;
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// OUT_DIR may be new, empty, or hold a data set and nothing else: only
// then does the new set take its place.
bool OutReplaceable(const std::string& out, std::string* why) {
    std::error_code ec;
    if (!fs::exists(out, ec)) return true;
    if (!fs::is_directory(out, ec)) {
        *why = "exists and is not a directory";
        return false;
    }
    static const char* const stems[] = {"vswap.", "maphead.", "gamemaps.", "maptemp.", "vgahead.",
                                        "vgadict.", "vgagraph.", "audiohed.", "audiot."};
    // One foreign entry is enough to refuse the directory, because all of it is moved aside and
    // deleted in the end. Names are lowered first, so capitals match the stems too; a subdirectory
    // is refused whatever its name.
    for (const auto& entry : fs::directory_iterator(out, ec)) {
        std::string name = entry.path().filename().string();
        for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        bool setFile = entry.is_regular_file(ec);
        if (setFile) {
            setFile = false;
            for (const char* s : stems) setFile |= name.rfind(s, 0) == 0;
        }
        if (!setFile) {
            *why = "holds " + entry.path().filename().string() +
                   ", which is not a data set file; give a new or empty directory, or one that holds a data set only";
            return false;
        }
    }
    return true;
}

bool OpenSet(const std::string& dir, DataSet* set, std::string* error) {
    // After true the archives are open, and the caller has to call CloseArchives when done with
    // them.
    if (!FindDataSet(dir, set, error)) return false;
    try {
        OpenArchives(*set);
    } catch (const DataFault& fault) {
        *error = dir + ": " + fault.message;
        return false;
    }
    return true;
}

// The layout the folder was exported from, from its edition.json.
std::string FolderLayout(const std::string& in, std::vector<BuildProblem>* problems) {
    const fs::path path = fs::path(in) / "edition.json";
    std::error_code ec;
    // A folder without edition.json is accepted and gives an empty name. A damaged one gives an
    // empty name too but also lists a problem, so the caller must look at problems to tell the two
    // apart.
    if (!fs::exists(path, ec)) return {};
    std::vector<uint8_t> bytes;
    std::string problem;
    Json json;
    if (!ReadWholeFile(path.string(), 1 << 20, &bytes, &problem) ||
        !ParseJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &json, &problem)) {
        problems->push_back({"edition.json", problem});
        return {};
    }
    const Json* layout = json.Get("layout");
    if (!layout || layout->type != Json::Type::String || !FindLayout(layout->text)) {
        problems->push_back({"edition.json", "needs \"layout\", one of " + LayoutNames()});
        return {};
    }
    return layout->text;
}

}  // namespace

std::string LayoutOfDataSet(int variant, const std::string& baseExt, const std::string& fileExt) {
    for (const LayoutInfo& l : AllLayouts())
        if (l.variant == variant && l.baseExt == baseExt && l.fileExt == fileExt) return l.name;
    return {};
}

// Runs in fixed stages: check both directories, settle the layout and open a base, read base and
// folder into a Builder, write to a staging directory, check which edition the result is taken
// for, and rename it into place. OUT_DIR is not touched before the last stage, and a failure on
// the way returns a report with problems.
BuildReport BuildDataSet(const BuildOptions& opts) {
    BuildReport report;
    auto& problems = report.problems;
    std::error_code ec;
    if (!fs::is_directory(opts.in, ec)) {
        problems.push_back({opts.in, "no such directory"});
        return report;
    }
    // With a slash left at the end, the sibling directories would be made inside OUT_DIR and not
    // beside it.
    const std::string out = TrimTrailingSeparators(opts.out);
    std::string why;
    if (!OutReplaceable(out, &why)) {
        problems.push_back({out, why});
        return report;
    }

    // The layout: asked for, else the folder's, else the base's, else hm6.
    std::string layoutName = opts.layout;
    const std::string folderLayout = FolderLayout(opts.in, &problems);
    if (!problems.empty()) return report;
    if (!layoutName.empty() && !FindLayout(layoutName)) {
        problems.push_back({"--layout", "unknown layout \"" + layoutName + "\" (" + LayoutNames() + ")"});
        return report;
    }
    // Declared at this level so that a generated base lives through the reading and the later
    // copying from baseDir, and is deleted on return. Its path stays empty when --base is given.
    RemoveDir freeBase;
    std::string baseDir = opts.base;
    DataSet base;
    std::string error;
    if (!baseDir.empty()) {
        if (!OpenSet(baseDir, &base, &error)) {
            problems.push_back({"--base", error});
            return report;
        }
        const std::string baseLayout = LayoutOfDataSet(base.variant, base.baseExt, base.fileExt);
        if (layoutName.empty()) layoutName = baseLayout;
        // An explicit --layout has to agree with the base; it does not convert the base to another
        // layout.
        if (layoutName != baseLayout) {
            problems.push_back({"--base", "holds layout " + baseLayout + ", not " + layoutName});
            CloseArchives();
            return report;
        }
    } else {
        if (layoutName.empty()) layoutName = folderLayout.empty() ? "hm6" : folderLayout;
        freeBase.path = MakeSiblingDir(out, "base");
        if (freeBase.path.empty()) {
            problems.push_back({out, "no directory can be made beside it"});
            return report;
        }
        // Without --base a complete free data set of the wanted layout is written to a temporary
        // directory and then opened like a base the user gave, so the steps after this need no
        // second path.
        const std::string written = WriteDataSet(*FindLayout(layoutName), freeBase.path);
        if (!written.empty()) {
            problems.push_back({"free data set", written});
            return report;
        }
        baseDir = freeBase.path;
        if (!OpenSet(baseDir, &base, &error)) {
            problems.push_back({"free data set", error});
            return report;
        }
    }
    // Can only hold with --base, where layoutName came from the base. Giving --layout says that
    // the mix is wanted and skips this test.
    if (!folderLayout.empty() && opts.layout.empty() && folderLayout != layoutName) {
        problems.push_back({"edition.json", "the folder was exported from layout " + folderLayout + ", the base is " +
                                                layoutName + "; say --layout " + layoutName + " to build it so"});
        CloseArchives();
        return report;
    }

    Builder b(opts);
    b.secondGame = gameVariants[base.variant].isSecondGame;
    std::string fault;
    // A fault raised by the engine's readers comes back as text in fault instead of leaving this
    // function, so CloseArchives below is still reached.
    if (!Guarded([&] { ReadContent(&b.content, &b.problems, "base " + baseDir); }, &fault))
        b.problems.push_back({"base " + baseDir, fault});
    // The engine's table of offsets holds every chunk of the edition; the
    // header file may hold fewer (the rest absent), and so does the new one.
    if (const auto head = FindFileAnyCase(JoinPath(baseDir, "vgahead." + base.baseExt))) {
        // Offsets take three bytes each, so a header of 450 bytes has 150. Only a smaller count is
        // taken over, and fewer than 2 could not describe even one chunk.
        const auto offsets = static_cast<int>(fs::file_size(*head, ec) / 3);
        if (!ec && offsets >= 2 && offsets < b.content.graphicsOffsets) b.content.graphicsOffsets = offsets;
    }
    if (b.problems.empty() && !Guarded([&] { b.Read(); }, &fault)) b.problems.push_back({opts.in, fault});
    CloseArchives();
    if (!b.problems.empty()) {
        report.problems = std::move(b.problems);
        return report;
    }

    RemoveDir staging{MakeSiblingDir(out, "build")};
    if (staging.path.empty()) {
        problems.push_back({out, "no directory can be made beside it"});
        return report;
    }
    const std::string& dir = staging.path;
    const bool all = opts.encodeAll;
    const std::string mapFile = (b.content.mapForm == MapFileForm::copyCompressed ? "gamemaps." : "maptemp.") + base.fileExt;
    // A failed write or copy does not stop the other archives; the faults collect in b.problems,
    // which is looked at again before the edition check and before the rename.
    if (all || b.changed.pages) b.WritePages(dir, base.fileExt);
    else CopyBaseFile(baseDir, "vswap." + base.fileExt, dir, &b.problems);
    if (all || b.changed.graphics) {
        b.WriteGraphics(dir, base.baseExt);
    } else {
        for (const char* stem : {"vgadict.", "vgahead.", "vgagraph."}) CopyBaseFile(baseDir, stem + base.baseExt, dir, &b.problems);
    }
    if (all || b.changed.maps) {
        b.WriteMaps(dir, base.fileExt);
    } else {
        CopyBaseFile(baseDir, "maphead." + base.fileExt, dir, &b.problems);
        CopyBaseFile(baseDir, mapFile, dir, &b.problems);
    }
    if (all || b.changed.audio) {
        b.WriteAudio(dir, base.baseExt);
    } else {
        for (const char* stem : {"audiohed.", "audiot."}) CopyBaseFile(baseDir, stem + base.baseExt, dir, &b.problems);
    }
    // The set must be taken for the base's edition: the graphics file's size
    // tells some editions apart, so a rebuilt one is padded to the base's
    // size (bytes past the end offset are never read), or moved off a size
    // that would name another edition.
    if (b.problems.empty()) {
        DataSet built;
        if (!FindDataSet(dir, &built, &error)) {
            b.problems.push_back({out, error});
        } else if (built.variant != base.variant) {
            const std::string graphics = (fs::path(dir) / ("vgagraph." + base.baseExt)).string();
            const auto baseGraphics = FindFileAnyCase(JoinPath(baseDir, "vgagraph." + base.baseExt));
            const uintmax_t have = fs::file_size(graphics, ec);
            const uintmax_t want = baseGraphics ? fs::file_size(*baseGraphics, ec) : 0;
            std::vector<uint8_t> bytes;
            ReadWholeFile(graphics, size_t{1} << 30, &bytes, &error);
            // With a base of 1000 bytes, a rebuilt file of 900 is padded to 1000, while one of
            // 1100 becomes 1101, just to leave the size that was taken for another edition.
            bytes.resize(want > have ? want : have + 1, 0);
            if (!SYS_ReplaceFile(graphics, bytes).ok || !FindDataSet(dir, &built, &error) || built.variant != base.variant)
                b.problems.push_back({"vgagraph." + base.baseExt,
                                      std::string("is not taken for edition ") + gameVariants[base.variant].displayName +
                                          " any more; its size tells that edition, and the pictures no longer fit it"});
        }
    }
    if (!b.problems.empty()) {
        report.problems = std::move(b.problems);
        return report;
    }
    // The new set takes OUT_DIR's place; an old set there goes after.
    RemoveDir old;
    if (fs::exists(out, ec)) {
        // MakeSiblingDir serves to find an unused name: the empty directory is removed again and
        // OUT_DIR renamed to it. With path set, the former set is deleted when the function
        // returns.
        old.path = MakeSiblingDir(out, "old");
        if (old.path.empty() || (fs::remove(old.path, ec), std::rename(out.c_str(), old.path.c_str()) != 0)) {
            problems.push_back({out, "cannot be moved aside for the new set"});
            return report;
        }
    }
    if (std::rename(dir.c_str(), out.c_str()) != 0) {
        // Puts the former set back. path is cleared either way, so that if this rename fails as
        // well, the former set stays on disk under its sibling name.
        if (!old.path.empty()) std::rename(old.path.c_str(), out.c_str());
        old.path.clear();
        problems.push_back({out, std::string("cannot be put in place: ") + std::strerror(errno)});
        return report;
    }
    // The directory now has OUT_DIR's name, so there is nothing left to delete. Clearing path also
    // empties dir, which refers to it, so dir must not be used after this.
    staging.path.clear();
    report.notes = std::move(b.notes);
    return report;
}

// Exit status 2 means the command line was wrong, 1 that the build found problems, and 0 that the
// set was written.
int BuildVerb(const Args& args) {
    BuildOptions opts;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        // Takes the next argument as the value. As the last argument an option has none, falls
        // through to the test for leading dashes and is reported as unknown.
        if ((args[i] == "--layout" || args[i] == "--base") && i + 1 < args.size()) {
            (args[i] == "--layout" ? opts.layout : opts.base) = args[i + 1];
            ++i;
        } else if (args[i] == "--encode-all") {
            opts.encodeAll = true;
        } else if (args[i].rfind("--", 0) == 0) {
            std::fprintf(stderr, "tolvane-data: unknown option %s\n", args[i].c_str());
            return 2;
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2) {
        std::fprintf(stderr, "usage: tolvane-data build IN_DIR OUT_DIR [--layout NAME] [--base DIR] [--encode-all]\n");
        return 2;
    }
    opts.in = positional[0];
    opts.out = positional[1];
    const BuildReport report = BuildDataSet(opts);
    for (const BuildProblem& p : report.problems) std::fprintf(stderr, "tolvane-data: %s: %s\n", p.file.c_str(), p.what.c_str());
    if (!report.problems.empty()) {
        std::fprintf(stderr, "tolvane-data: nothing written: %zu problem%s\n", report.problems.size(),
                     report.problems.size() == 1 ? "" : "s");
        return 1;
    }
    for (const std::string& n : report.notes) std::printf("  %s\n", n.c_str());
    std::printf("%s: data set written\n", TrimTrailingSeparators(opts.out).c_str());
    return 0;
}

}  // namespace data
