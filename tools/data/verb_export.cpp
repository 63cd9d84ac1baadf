// tolvane-data export: what a data set holds, as files anyone can open:
// PNG images, WAV sound, JSON and text.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <string>

#include "data/build_set.h"
#include "data/data_set.h"
#include "data/decode.h"
#include "data/outputs.h"
#include "data/verbs.h"
#include "hm_game/hm_game.h"
#include "imagefile/png_writer.h"
#include "paths/paths.h"
#include "sound/sound_offline.h"
#include "variants/variants.h"
#include "zu_ca/zu_ca.h"
#include "zu_pm/zu_pm.h"

namespace data {
namespace {

// The names --only accepts. Each must be spelled as in the matching Wanted call in
// Exporter::Export, and a new kind also needs adding to the usage text in ExportVerb.
const char* const allKinds[] = {"walls", "sprites", "pictures", "fonts", "tiles",
                                "maps",  "sounds",  "songs",    "texts"};
// Samples per second written in the WAV header of digitized sounds. The samples are not resampled,
// so this number alone sets their pitch and length: 7042 samples play for one second.
constexpr int digiRate = 7042;
// Effects and songs are rendered at the rate a player's mixer usually runs.
constexpr int wavRate = 44100;

// Pads with zeros so that names sort in numeric order. The width is a minimum: 7 at width 3 gives
// "007", while 1234 stays "1234".
std::string Number(int n, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, n);
    return buf;
}

// Makes one level only, so the parent must exist. When mkdir fails, stat decides: a directory that
// is already there is a success, and a plain file of that name is not.
bool MakeDir(const std::string& path) {
    if (mkdir(path.c_str(), 0755) == 0) return true;
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Colours of the map plan, and what they stand for (in the legend).
struct PlanColour {
    uint8_t r, g, b;
    // Goes into legend.txt and also into the "kind" of every entry under "things" in the map JSON,
    // so rewording it changes both outputs.
    const char* meaning;
};
constexpr PlanColour floorColour{40, 40, 40, "floor"};
constexpr PlanColour ambushColour{60, 30, 60, "ambush floor"};
constexpr PlanColour doorColour{200, 150, 40, "door"};
constexpr PlanColour startColour{40, 220, 60, "player start"};
constexpr PlanColour itemColour{240, 230, 80, "static or pick-up"};
constexpr PlanColour enemyColour{230, 40, 40, "enemy"};
constexpr PlanColour pushColour{220, 60, 220, "push wall"};
constexpr PlanColour markColour{80, 160, 240, "patrol turn or other marker"};
// The order here is the order of the lines in legend.txt and of the swatches under each plan. Only
// colours in this list are explained to the reader, so a new one must be added here too.
constexpr PlanColour legend[] = {floorColour, ambushColour, doorColour, startColour, itemColour,
                                 enemyColour, pushColour, markColour};
// Pixels along one side of a tile. WritePlan insets objects by 2 on each side, which leaves a 4 by
// 4 square; a cell of 4 or less would leave no object to see.
constexpr int planCell = 8;

// Writes one data set out as files below a directory, using the engine's open archives. An item
// that cannot be read or a file that cannot be written is counted and the work goes on, so one bad
// chunk does not cost the rest. The data set is held by reference and must outlive the exporter.
struct Exporter {
    const DataSet& set;
    std::string out;
    // Empty means every kind; otherwise only the kinds named in it.
    std::set<std::string> only;
    // Directories or files that could not be made, as opposed to skipped, which counts faults in
    // the data. Either one being above 0 makes ExportVerb return 1.
    int failures = 0;
    int skipped = 0;

    // The edition file and the report on the page header do not depend on the chosen kinds, so
    // they come out even for an export of a single kind.
    void Export() {
        Edition();
        PageHeader();
        if (Wanted("walls")) Walls();
        if (Wanted("sprites")) Sprites();
        if (Wanted("pictures")) Pictures();
        if (Wanted("fonts")) Fonts();
        if (Wanted("tiles")) Tiles();
        if (Wanted("maps")) Maps();
        if (Wanted("sounds")) Sounds();
        if (Wanted("songs")) Songs();
        if (Wanted("texts")) Texts();
    }

    bool Wanted(const char* kind) const { return only.empty() || only.count(kind); }
    // A directory that cannot be made counts as one failure, but its path is still returned. The
    // caller carries on, and each write into it then reports for itself through Wrote.
    std::string Dir(const char* kind) {
        const std::string dir = out + "/" + kind;
        if (!MakeDir(dir)) {
            std::fprintf(stderr, "tolvane-data: cannot make %s\n", dir.c_str());
            ++failures;
        }
        return dir;
    }
    // Takes the result of a write that has already been done, so the writing call can stand as its
    // first argument. Success says nothing.
    void Wrote(bool ok, const std::string& path) {
        if (!ok) {
            std::fprintf(stderr, "tolvane-data: could not write %s\n", path.c_str());
            ++failures;
        }
    }
    // Returns void so that the export lambdas can leave with "return Skipped(...)" in one step.
    void Skipped(const std::string& item, const std::string& why) {
        std::fprintf(stderr, "tolvane-data: %s skipped: %s\n", item.c_str(), why.c_str());
        ++skipped;
    }

    // Runs one item's export; a fatal error of the engine's readers skips
    // the item, and the archives are opened again for the rest.
    template <typename F>
    void Item(const std::string& item, F&& f) {
        // Only an engine fault ends up here as a skip. A callback that called Skipped itself and
        // then returned has been counted already, and is not counted again.
        std::string problem;
        if (!GuardedReopen(set, f, &problem)) Skipped(item, problem);
    }

    // Which layout the files come from, for build.
    void Edition() {
        // The layout is worked out from the variant and both file extensions, whereas the edition
        // name below depends on the variant alone.
        const std::string layout = LayoutOfDataSet(set.variant, set.baseExt, set.fileExt);
        const std::string path = out + "/edition.json";
        Wrote(WriteText(path, "{\n  \"layout\": " + JsonString(layout) + ",\n  \"edition\": " +
                                  JsonString(gameVariants[set.variant].displayName) + "\n}\n"),
              path);
    }

    // What the game cannot play is said once, and what can be exported
    // still is.
    void PageHeader() {
        // Each header problem counts as a skip, so the export ends with status 1 even if every
        // page then comes out.
        for (const std::string& problem : PageHeaderProblems()) {
            std::fprintf(stderr, "tolvane-data: page file header: %s\n", problem.c_str());
            ++skipped;
        }
    }

    void Walls() {
        const std::string dir = Dir("walls");
        // Taken once before the loop, so the progress total and the loop agree on the number of
        // pages.
        const int end = WallPagesEnd();
        Progress progress("walls", end);
        for (int p = 0; p < end; ++p) {
            progress.Step(p + 1);
            const std::string item = "wall page " + std::to_string(p);
            Item(item, [&] {
                IndexedImage image;
                std::string problem;
                if (!DecodeWall(p, &image, &problem)) return Skipped(item, problem);
                const std::string path = dir + "/wall-" + Number(p, 3) + ".png";
                Wrote(WriteIndexedPng(path, image, false), path);
            });
        }
    }

    void Sprites() {
        const std::string dir = Dir("sprites");
        // Sprites follow the walls in the same page numbering, so the loop starts where Walls
        // stopped and the progress count is taken relative to that page.
        const int first = WallPagesEnd(), end = SpritePagesEnd();
        Progress progress("sprites", end - first);
        for (int p = first; p < end; ++p) {
            progress.Step(p - first + 1);
            const std::string item = "sprite page " + std::to_string(p);
            Item(item, [&] {
                // An empty slot is normal: it gives no file and no skip, only a gap in the file
                // numbers.
                if (PM_GetPageSize(p) == 0) return;
                IndexedImage image;
                std::string problem;
                if (!DecodeSprite(p, &image, &problem)) Skipped(item, problem);
                // Messages give the page number, but files count from the first sprite page. If
                // pmFirstSpritePage is 106, page 110 becomes sprite-004.png.
                const std::string path = dir + "/sprite-" + Number(p - pmFirstSpritePage, 3) + ".png";
                Wrote(WriteIndexedPng(path, image, true), path);
            });
        }
    }

    // Shared loop for the kinds that are spread over the graphics archive. It picks the ids of one
    // kind and hands decode the id and a path without extension, to which decode adds its own. The
    // number in the path is the graphics id, so a kind's files need not start at 0 or run without
    // gaps.
    template <typename Decode>
    void Graphics(const char* kind, ChunkKind want, const char* stem, Decode decode) {
        std::string dir;
        for (int l = 0; l < graphicsIds; ++l) {
            if (KindOfGraphic(l) != want || !GraphicsChunkPresent(GraphicsChunkOf(l))) continue;
            // Made at the first match, so a data set with no chunk of this kind gets no empty
            // directory.
            if (dir.empty()) dir = Dir(kind);
            Item(std::string(KindName(want)) + " " + std::to_string(l), [&] {
                decode(l, dir + "/" + stem + "-" + Number(l, 3));
                // Runs even when decode left early through Skipped, as that return ends only the
                // inner lambda. It must stay after decode, because Fonts still reads the loaded
                // chunk.
                CA_FreeGraphic(l);
            });
        }
    }

    void Pictures() {
        Graphics("pictures", ChunkKind::Picture, "picture", [&](int l, const std::string& stem) {
            IndexedImage image;
            std::string problem;
            if (!DecodePicture(l, &image, &problem)) return Skipped("picture " + std::to_string(l), problem);
            Wrote(WriteIndexedPng(stem + ".png", image, false), stem + ".png");
        });
    }

    void Fonts() {
        Graphics("fonts", ChunkKind::Font, "font", [&](int l, const std::string& stem) {
            IndexedImage image;
            std::string problem;
            if (!DecodeFont(l, &image, &problem)) return Skipped("font " + std::to_string(l), problem);
            // Ink white on black, whatever the palette.
            std::vector<uint8_t> rgb(image.pixels.size() * 3);
            // Any pixel other than 0 becomes 255 in all three channels, so the sheet does not
            // depend on which palette index the ink has.
            for (size_t i = 0; i < image.pixels.size(); ++i)
                rgb[i * 3] = rgb[i * 3 + 1] = rgb[i * 3 + 2] = image.pixels[i] ? 255 : 0;
            Wrote(WriteBytes(stem + ".png", EncodePng(image.width, image.height, rgb.data())), stem + ".png");
            // The glyphs' height and widths, which the sheet alone cannot
            // tell (a glyph may end in blank columns); build reads them back.
            const uint8_t* chunk = graphicsChunks[l];
            // The sheet has 16 rows of characters, each one pixel taller than the glyphs. A sheet
            // 176 pixels high gives 176 / 16 - 1 = 10.
            std::string json = "{\n  \"height\": " + std::to_string(image.height / 16 - 1) + ",\n  \"widths\": [";
            // One width byte for each character code, starting at offset 514, so the width of code
            // 65 is at 579. Sixteen go on a line: code 0 gets no comma before it, and codes 16, 32
            // and so on start a new line.
            for (int c = 0; c < 256; ++c) json += (c ? (c % 16 ? ", " : ",\n    ") : "\n    ") + std::to_string(chunk[514 + c]);
            Wrote(WriteText(stem + ".json", json + "\n  ]\n}\n"), stem + ".json");
        });
    }

    void Tiles() {
        const std::string dir = Dir("tiles");
        // All tiles go on one sheet and count as one item, so a failure here adds a single skip.
        Item("tiles", [&] {
            std::string problem;
            IndexedImage image;
            if (!DecodeTiles(&image, &problem)) return Skipped("tiles", problem);
            Wrote(WriteIndexedPng(dir + "/tiles.png", image, false), dir + "/tiles.png");
        });
    }

    void Texts() {
        Graphics("texts", ChunkKind::TextPage, "text", [&](int l, const std::string& stem) {
            std::string text, problem;
            // No return here: text decoded before the problem is still written, though the page
            // counts as skipped. Only a page that yielded nothing gets no file.
            if (!DecodeText(l, &text, &problem)) Skipped("text page " + std::to_string(l), problem);
            if (!text.empty()) Wrote(WriteText(stem + ".txt", text), stem + ".txt");
        });
    }

    // Sorts object codes by range, for the plan's colours and the JSON "kind" alike, so the two
    // agree. Code 20 is a start, 50 a static or pick-up and 108 upwards an enemy; what fits
    // nowhere else becomes a marker. Both callers leave out code 0, which would otherwise come
    // back as a marker.
    static const PlanColour& ObjectColour(uint16_t code) {
        if (code >= 19 && code <= 22) return startColour;
        if (code >= 23 && code <= 74) return itemColour;
        if (code == pushWallMarker) return pushColour;
        if (code >= 108) return enemyColour;
        return markColour;
    }

    std::vector<uint8_t> WallColours() {
        // The average colour of each wall code's lit side.
        std::vector<uint8_t> colours(3 * 256, 128);
        // The lit side of code n is page (n - 1) * 2, so code 3 reads page 4. The loop ends at the
        // first code whose page lies beyond the walls.
        for (int code = 1; code < firstDoorCode && (code - 1) * 2 < WallPagesEnd(); ++code) {
            IndexedImage wall;
            std::string problem;
            // A wall without pixels is passed over, which also keeps the average below from
            // dividing by zero.
            if (!Guarded([&] { DecodeWall((code - 1) * 2, &wall, &problem); }, &problem) || wall.pixels.empty())
                continue;
            unsigned sum[3] = {0, 0, 0};
            for (uint8_t p : wall.pixels) {
                uint8_t rgb[3];
                // Pixels are palette indices, and neighbouring indices need not be similar
                // colours, so the average has to be taken over the RGB values. For a 64 by 64 wall
                // a channel adds up to 4096 * 255 = 1,044,480 at most, which fits easily.
                PaletteRgb(p, rgb);
                for (int c = 0; c < 3; ++c) sum[c] += rgb[c];
            }
            for (int c = 0; c < 3; ++c) colours[code * 3 + c] = static_cast<uint8_t>(sum[c] / wall.pixels.size());
        }
        return colours;
    }

    void Maps() {
        const std::string dir = Dir("maps");
        // Worked out once, since the textures are the same for every map.
        const std::vector<uint8_t> wallColours = WallColours();
        std::string legendText = "Map plans: one 8x8 square a tile; walls in the average colour of their texture.\n";
        for (const PlanColour& c : legend) {
            char line[96];
            // The floor's 40, 40, 40 comes out as "#282828  floor". A text too long for the buffer
            // would be cut short, not overrun it.
            std::snprintf(line, sizeof line, "#%02x%02x%02x  %s\n", c.r, c.g, c.b, c.meaning);
            legendText += line;
        }
        legendText += "Objects are drawn as a smaller square inside their tile.\n";
        Wrote(WriteText(dir + "/legend.txt", legendText), dir + "/legend.txt");
        int total = 0;
        // Counts the slots that hold a map, for the progress total. Files keep the slot number m,
        // so their numbers may have gaps while done does not.
        for (int m = 0; m < mapCountMax; ++m) total += mapHeaders[m] != nullptr;
        Progress progress("maps", total);
        int done = 0;
        for (int m = 0; m < mapCountMax; ++m) {
            if (!mapHeaders[m]) continue;
            progress.Step(++done);
            Item("map " + std::to_string(m), [&] {
                // Fills mapPlanes, which WritePlan and WriteMapJson both read. Neither loads
                // anything itself, so calling them before this would export the map loaded last.
                CA_LoadMapPlanes(m);
                const std::string stem = dir + "/map-" + Number(m, 2);
                WritePlan(stem + ".png", wallColours);
                WriteMapJson(m, stem + ".json");
            });
        }
    }

    // Draws the map now in mapPlanes: floor, door or wall colour for each tile, then a smaller
    // square for its object, then the swatches in a strip below.
    void WritePlan(const std::string& path, const std::vector<uint8_t>& wallColours) {
        // With 64 tiles a side the map takes 512 by 512 pixels, and the strip adds 16 rows, making
        // the picture 512 by 528.
        constexpr int side = mapSide * planCell, legendRows = planCell * 2;
        std::vector<uint8_t> rgb(static_cast<size_t>(side) * (side + legendRows) * 3, 0);
        // Does not clip, so the rectangle must lie within the picture. Pixels nothing fills stay
        // black, as around the swatches.
        auto fill = [&](int x0, int y0, int w, int h, const uint8_t c[3]) {
            for (int y = y0; y < y0 + h; ++y)
                for (int x = x0; x < x0 + w; ++x)
                    std::memcpy(&rgb[(static_cast<size_t>(y) * side + x) * 3], c, 3);
        };
        for (int y = 0; y < mapSide; ++y)
            for (int x = 0; x < mapSide; ++x) {
                const uint16_t tile = mapPlanes[0][y * mapSide + x];
                const uint16_t object = mapPlanes[1][y * mapSide + x];
                uint8_t c[3];
                const PlanColour* pc = nullptr;
                // Leaves pc null for anything that is not a door, ambush floor or plain floor;
                // such a tile takes its colour from the wall table instead.
                if (tile >= firstDoorCode && tile <= lastDoorCode) pc = &doorColour;
                else if (tile == ambushCode) pc = &ambushColour;
                else if (tile >= firstAreaCode || tile == 0) pc = &floorColour;
                // The mask keeps the index inside the 256 entries. WallColours fills only codes
                // below firstDoorCode, so any higher code that gets here shows as grey.
                if (pc) c[0] = pc->r, c[1] = pc->g, c[2] = pc->b;
                else std::memcpy(c, &wallColours[(tile & 0xFF) * 3], 3);
                // Tile (3, 2) covers pixels 24 to 31 across and 16 to 23 down; its object, drawn
                // afterwards so as to lie on top, covers 26 to 29 and 18 to 21.
                fill(x * planCell, y * planCell, planCell, planCell, c);
                if (object) {
                    const PlanColour& oc = ObjectColour(object);
                    const uint8_t o[3] = {oc.r, oc.g, oc.b};
                    fill(x * planCell + 2, y * planCell + 2, planCell - 4, planCell - 4, o);
                }
            }
        // The legend's swatches along the bottom, in the order of legend.txt.
        int x = planCell;
        // Swatches start at x = 8 and follow every 24 pixels, so the eighth begins at 176. They
        // take rows 516 to 523, which leaves 4 black rows above and below.
        for (const PlanColour& lc : legend) {
            const uint8_t c[3] = {lc.r, lc.g, lc.b};
            fill(x, side + planCell / 2, planCell, planCell, c);
            x += planCell * 3;
        }
        Wrote(WriteBytes(path, EncodePng(side, side + legendRows, rgb.data())), path);
    }

    // Takes name and size from the header of map m but the codes from mapPlanes, so m must be the
    // map loaded last.
    void WriteMapJson(int m, const std::string& path) {
        const MapHeader& h = *mapHeaders[m];
        std::ostringstream json;
        // strnlen stops at the end of the name field, as a name may fill it without a closing
        // zero. JsonString then quotes the result.
        json << "{\n  \"map\": " << m << ",\n  \"name\": "
             << JsonString(std::string(h.name, strnlen(h.name, sizeof h.name))) << ",\n  \"width\": "
             << h.width << ",\n  \"height\": " << h.height << ",\n";
        // Writes the raw codes of the first two planes, one text line per map row. Each array ends
        // in a comma because "things" always follows.
        for (int plane = 0; plane < 2; ++plane) {
            json << "  \"" << (plane == 0 ? "walls" : "objects") << "\": [\n";
            for (int y = 0; y < mapSide; ++y) {
                json << "    [";
                for (int x = 0; x < mapSide; ++x) json << (x ? "," : "") << mapPlanes[plane][y * mapSide + x];
                json << "]" << (y + 1 < mapSide ? "," : "") << "\n";
            }
            json << "  ],\n";
        }
        // Lists the objects plane again without its zeros, with coordinates and kind: index 130
        // becomes x 2, y 2. A map without objects still gives a valid empty array.
        json << "  \"things\": [";
        bool first = true;
        for (int i = 0; i < mapPlaneWords; ++i) {
            const uint16_t object = mapPlanes[1][i];
            if (!object) continue;
            json << (first ? "\n" : ",\n") << "    {\"x\": " << i % mapSide << ", \"y\": " << i / mapSide
                 << ", \"code\": " << object << ", \"kind\": " << JsonString(ObjectColour(object).meaning) << "}";
            first = false;
        }
        json << "\n  ]\n}\n";
        Wrote(WriteText(path, json.str()), path);
    }

    void Sounds() {
        const std::string dir = Dir("sounds");
        // Faults in the sound index count as skips, but the sounds that can be decoded are still
        // written below.
        for (const IndexProblem& p : DigiIndexProblems()) Skipped("digitized sound " + std::to_string(p.entry), p.what);
        Progress progress("digitized sounds", static_cast<int>(digiList.size()));
        for (size_t n = 0; n < digiList.size(); ++n) {
            progress.Step(static_cast<int>(n) + 1);
            const std::string item = "digitized sound " + std::to_string(n);
            Item(item, [&] {
                std::vector<uint8_t> samples;
                std::string problem;
                if (!DecodeDigiSound(static_cast<int>(n), &samples, &problem)) return Skipped(item, problem);
                const std::string path = dir + "/digi-" + Number(static_cast<int>(n), 3) + ".wav";
                // One channel of 8-bit samples, written just as they were decoded.
                Wrote(WriteBytes(path, WavFile(1, digiRate, 8, samples.data(), samples.size())), path);
            });
        }
        // The effects have no kind of their own: they are part of "sounds" and share its
        // directory.
        Effects(dir);
    }

    // The PC-speaker and AdLib effects as their chunks and as WAV, played
    // through the game's own effect streams and FM chip.
    void Effects(const std::string& dir) {
        const GameVariant& v = CurrentVariant();
        for (int s = 0; s < v.soundCount; ++s)
            for (int base : {audioPcBase, audioFmBase}) {
                const int logical = base + s;
                if (AudioChunkOf(logical) < 0) continue;
                Item(std::string(base == audioPcBase ? "PC-speaker effect " : "AdLib effect ") + std::to_string(s), [&] {
                    const uint32_t bytes = CA_FetchAudio(logical);
                    const uint8_t* chunk = CA_AudioChunk(logical);
                    // An effect without data is passed over without counting as a skip.
                    if (bytes == 0 || !chunk) return;
                    const std::string path = dir + (base == audioPcBase ? "/speaker-" : "/adlib-") +
                                             Number(s, 3) + ".bin";
                    // The .bin file is the whole chunk, header included, copied before the chunk
                    // is dropped.
                    Wrote(WriteBytes(path, std::vector<uint8_t>(chunk, chunk + bytes)), path);
                    std::vector<int16_t> wave;
                    if (base == audioPcBase) {
                        wave = SoundOffline_RenderSpeaker(chunk, bytes, wavRate);
                    } else if (const FmEffect* effect = CA_FmEffect(logical)) {
                        wave = SoundOffline_RenderFmEffect(*effect, wavRate, wavRate / 4);
                    }
                    const std::string wav = path.substr(0, path.size() - 4) + ".wav";
                    // The wave holds left and right values in turn, so half its size is the number
                    // of frames: 88,200 values are 44,100 frames, or one second.
                    Wrote(WriteBytes(wav, WavFile(2, wavRate, 16, wave.data(), wave.size() / 2)), wav);
                    // Must come last, as chunk and effect are read right up to the rendering
                    // above.
                    CA_DropAudio(logical);
                });
            }
    }

    // Each song's register stream: 4-byte records of register, value and
    // delay in 1/700 s, without the chunk's length word.
    void Songs() {
        const std::string dir = Dir("songs");
        for (int s = 0, n = 0; s < musicIds; ++s) {
            const int logical = audioMusicBase + s;
            if (AudioChunkOf(logical) < 0) continue;
            // Counts only the songs that are present, as the check does, so "song 2" in its report
            // is song-02 here.
            const int song = n++;
            Item("song " + std::to_string(song), [&] {
                const uint32_t bytes = CA_FetchAudio(logical);
                const uint8_t* chunk = CA_AudioChunk(logical);
                // Has to precede the length word and the subtraction below: with fewer than 2
                // bytes, bytes - start would wrap round.
                if (bytes < 2 || !chunk) return;
                // In a chunk of 100 bytes, a length of 90 writes bytes 2 to 91. A length of 0
                // means there is no length word to leave out, so all 100 are written from byte 0.
                // A length of 200 is cut to the 98 bytes that are there.
                uint32_t length = chunk[0] | chunk[1] << 8;
                uint32_t start = 2;
                if (length == 0) length = bytes, start = 0;
                length = std::min(length, bytes - start);
                const std::string path = dir + "/song-" + Number(song, 2) + ".reg";
                Wrote(WriteBytes(path, std::vector<uint8_t>(chunk + start, chunk + start + length)), path);
                // One pass of the song, at most ten minutes of it.
                const uint64_t frames =
                    std::min<uint64_t>(SoundOffline_SongPassFrames(chunk, bytes, wavRate), 600ull * wavRate);
                // The renderer gets the whole chunk with its length word, unlike the .reg file.
                // The limit of 600 * 44,100 = 26,460,000 frames keeps a WAV of 4 bytes a frame to
                // about 106 MB.
                const std::vector<int16_t> wave = SoundOffline_RenderSong(chunk, bytes, wavRate, frames);
                const std::string wav = dir + "/song-" + Number(song, 2) + ".wav";
                Wrote(WriteBytes(wav, WavFile(2, wavRate, 16, wave.data(), wave.size() / 2)), wav);
                CA_DropAudio(logical);
            });
        }
    }
};

}  // namespace

// Returns 2 for a bad command line, 1 if anything failed or was skipped, and 0 for a complete
// export. Arguments are checked in full before any file is touched.
int ExportVerb(const Args& args) {
    std::vector<std::string> positional;
    std::set<std::string> only;
    for (size_t i = 0; i < args.size(); ++i) {
        // A --only with nothing after it fails this test and falls through to the unknown option
        // message.
        if (args[i] == "--only" && i + 1 < args.size()) {
            std::stringstream list(args[++i]);
            std::string kind;
            // Splits the list at commas. One unknown name stops the run before anything is
            // written, and an empty name, as in "walls,,maps", counts as unknown. Several --only
            // options add up, and repeats make no difference.
            while (std::getline(list, kind, ',')) {
                bool known = false;
                for (const char* k : allKinds) known |= kind == k;
                if (!known) {
                    std::fprintf(stderr, "tolvane-data: unknown kind \"%s\" for --only\n", kind.c_str());
                    return 2;
                }
                only.insert(kind);
            }
        } else if (args[i].rfind("--", 0) == 0) {
            std::fprintf(stderr, "tolvane-data: unknown option %s\n", args[i].c_str());
            return 2;
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2) {
        std::fprintf(stderr,
                     "usage: tolvane-data export DATA_DIR OUT_DIR [--only "
                     "walls,sprites,pictures,fonts,tiles,maps,sounds,songs,texts]\n");
        return 2;
    }
    DataSet set;
    std::string error;
    // Looked for before the output directory is made, so a mistyped DATA_DIR leaves no empty
    // directory behind.
    if (!FindDataSet(positional[0], &set, &error)) {
        std::fprintf(stderr, "tolvane-data: %s\n", error.c_str());
        return 1;
    }
    if (!MakeDir(positional[1])) {
        std::fprintf(stderr, "tolvane-data: cannot make %s\n", positional[1].c_str());
        return 1;
    }
    try {
        OpenArchives(set);
    } catch (const DataFault& fault) {
        std::fprintf(stderr, "tolvane-data: %s: %s\n", set.dir.c_str(), fault.message.c_str());
        return 1;
    }
    // Trailing separators are trimmed because the exporter joins every path with a "/" of its own.
    Exporter e{set, TrimTrailingSeparators(positional[1]), only};
    try {
        e.Export();
    } catch (const DataFault& fault) {
        std::fprintf(stderr, "tolvane-data: %s: could not be opened again: %s\n", set.dir.c_str(), fault.message.c_str());
        // Thrown when the archives could not be opened again after a failed item. Files already
        // written stay, and counting a failure makes sure the exit status shows that the export is
        // incomplete.
        ++e.failures;
    }
    CloseArchives();
    if (e.skipped) std::fprintf(stderr, "tolvane-data: %d item%s skipped\n", e.skipped, e.skipped == 1 ? "" : "s");
    return e.failures || e.skipped ? 1 : 0;
}

}  // namespace data
