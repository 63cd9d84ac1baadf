// tolvane-data check: every page, chunk, map, effect and song read through
// the engine's own readers, and a list of what is wrong, like a linter.
#include <strings.h>

#include <cstdio>
#include <string>

#include "data/data_set.h"
#include "data/decode.h"
#include "data/verbs.h"
#include "hm_game/hm_game.h"
#include "paths/paths.h"
#include "variants/variants.h"
#include "zu_ca/zu_ca.h"
#include "zu_pm/zu_pm.h"

namespace data {
namespace {

// Areas are numbered from firstAreaCode; the level has room for 37.
constexpr int lastAreaCode = firstAreaCode + 36;

// Holds the engine's open archives up to the light one kind at a time. Both members are
// references, so the data set and the list must outlive the checker, and CheckDataSet reads the
// findings from its own vector afterwards. Each method expects OpenArchives to have succeeded, and
// passes over ids that have no chunk rather than reporting them.
struct Checker {
    const DataSet& set;
    std::vector<Problem>& problems;

    // The stem keeps its trailing dot, so "vswap." and an extension "xyz" give "vswap.xyz". Page
    // and map files take fileExt, graphics and audio take baseExt; a wrong flag would name a file
    // that is not the one at fault.
    std::string FileName(const char* stem, bool usesFileExt) const {
        return std::string(stem) + (usesFileExt ? set.fileExt : set.baseExt);
    }
    void Add(const std::string& file, const std::string& item, const std::string& what) {
        problems.push_back({file, item, what});
    }
    // Runs one check; a fatal error of the engine becomes a problem. The
    // engine closes its archives on the way to a fatal exit, so they are
    // opened again for the checks that follow.
    template <typename F>
    void Run(const std::string& file, const std::string& item, F&& f) {
        // Filled in only when GuardedReopen returns false. The callback may already have added
        // findings of its own by then, so one item can appear in the list more than once.
        std::string message;
        if (!GuardedReopen(set, f, &message)) Add(file, item, message);
    }

    void Graphics() {
        const std::string file = FileName("vgagraph.", false);
        // Walks logical ids, not chunk numbers, because the decoders and graphicsChunks take
        // logical ids. The item text carries both numbers, so a finding can be matched to the
        // archive as well.
        for (int l = 0; l < graphicsIds; ++l) {
            const int chunk = GraphicsChunkOf(l);
            // An id whose chunk this data set does not have is no finding.
            if (!GraphicsChunkPresent(chunk)) continue;
            const ChunkKind kind = KindOfGraphic(l);
            if (kind == ChunkKind::SizeTable) continue;  // read when the archive opened
            const std::string item = std::string(KindName(kind)) + " " + std::to_string(l) +
                                     " (chunk " + std::to_string(chunk) + ")";
            Run(file, item, [&] {
                std::string problem;
                IndexedImage image;
                std::string text;
                bool ok = true;
                // Kinds with a decoder are decoded in full and the result thrown away; only
                // success and the problem text matter. The remaining kinds are merely loaded, and
                // count as good once graphicsChunks holds a pointer for them.
                switch (kind) {
                case ChunkKind::Picture: ok = DecodePicture(l, &image, &problem); break;
                case ChunkKind::Font: ok = DecodeFont(l, &image, &problem); break;
                case ChunkKind::Tiles: ok = DecodeTiles(&image, &problem); break;
                case ChunkKind::TextPage: ok = DecodeText(l, &text, &problem); break;
                default:
                    CA_LoadGraphic(l);
                    if (!graphicsChunks[l]) ok = false, problem = "chunk could not be read";
                    break;
                }
                // A picture the table lists but whose chunk was never meant
                // to be there is not a fault of the chunk.
                if (!ok) Add(file, item, problem);
                // Done after good and bad decodes alike, so that walking every id does not pile up
                // loaded chunks.
                CA_FreeGraphic(l);
            });
        }
    }

    void Pages() {
        const std::string file = FileName("vswap.", true);
        // Header faults come first and do not end the check: the pages that can still be reached
        // are decoded one by one below.
        for (const std::string& problem : PageHeaderProblems()) Add(file, "header", problem);
        // Wall and sprite pages share one numbering with the walls first, so a single loop covers
        // both and WallPagesEnd tells which decoder applies.
        for (int p = 0; p < SpritePagesEnd(); ++p) {
            const bool wall = p < WallPagesEnd();
            // Only sprites are excused for having no bytes. A wall page of size 0 still goes to
            // DecodeWall, which decides whether it is a problem.
            if (!wall && PM_GetPageSize(p) == 0) continue;  // an empty sprite slot
            const std::string item = std::string(wall ? "wall page " : "sprite page ") + std::to_string(p);
            Run(file, item, [&] {
                IndexedImage image;
                std::string problem;
                if (!(wall ? DecodeWall(p, &image, &problem) : DecodeSprite(p, &image, &problem)))
                    Add(file, item, problem);
            });
        }
        // Faults in the index itself are listed before any samples are decoded, under the same
        // item wording as the loop below, so both findings about one sound read alike.
        for (const IndexProblem& p : DigiIndexProblems())
            Add(file, "digitized sound " + std::to_string(p.entry), p.what);
        for (size_t n = 0; n < digiList.size(); ++n) {
            const std::string item = "digitized sound " + std::to_string(n);
            Run(file, item, [&] {
                std::vector<uint8_t> samples;
                std::string problem;
                if (!DecodeDigiSound(static_cast<int>(n), &samples, &problem)) Add(file, item, problem);
            });
        }
    }

    void Maps() {
        const std::string file = FileName(mapsCopyCompressed ? "gamemaps." : "maptemp.", true);
        // Stays 0 if no listed file matches, and then any plane that ends past byte 0 is reported
        // as outside the file. The comparison ignores case but needs equal lengths, so a longer
        // name with the same beginning does not match.
        long long mapFileBytes = 0;
        for (const FileEntry& f : ListFiles(set))
            if (f.name.size() == file.size() && strncasecmp(f.name.c_str(), file.c_str(), file.size()) == 0)
                mapFileBytes = f.size;
        // The header file's own list of maps, to find those the reader
        // dropped because their header could not be read.
        std::vector<uint8_t> head;
        if (const auto path = FindFileAnyCase(JoinPath(set.dir, "maphead." + set.fileExt))) {
            if (std::FILE* f = std::fopen(path->c_str(), "rb")) {
                head.resize(mapHeadBytes);
                // Cut down to the bytes really read, so the size tests below judge the file and
                // not the buffer. A file that is missing or cannot be opened leaves head empty and
                // is reported as holding 0 bytes.
                head.resize(std::fread(head.data(), 1, head.size(), f));
                std::fclose(f);
            }
        }
        // The first word is the run marker, then one offset a map: a header
        // without a single offset gives the game no map to play.
        if (head.size() < 6)
            Add("maphead." + set.fileExt, "header",
                "holds " + std::to_string(head.size()) + " byte" + (head.size() == 1 ? "" : "s") +
                    (head.size() < 2 ? ": no run marker and no map" : ": no map"));
        for (int m = 0; m < mapCountMax; ++m) {
            const std::string item = "map " + std::to_string(m);
            if (!mapHeaders[m]) {
                // Map 3 has its offset at bytes 14 to 17, so head must hold at least 18 bytes
                // before it is read. Slots past the end of a short header are passed over.
                const size_t at = 2 + 4 * static_cast<size_t>(m);
                if (at + 4 <= head.size()) {
                    // Little-endian: bytes 10 02 00 00 (hex) give 528. The top byte is widened to
                    // unsigned before the shift, since shifting a large value into the sign bit of
                    // an int must be avoided; the cast then turns such offsets negative.
                    const int32_t offset = static_cast<int32_t>(head[at] | head[at + 1] << 8 | head[at + 2] << 16 |
                                                                uint32_t(head[at + 3]) << 24);
                    // Zero or a negative offset marks a slot without a map, which is no fault. A
                    // positive one means the header file promises a map that the reader did not
                    // keep.
                    if (offset > 0)
                        Add(file, item, "its header at byte " + std::to_string(offset) + " cannot be read");
                }
                continue;
            }
            const MapHeader& h = *mapHeaders[m];
            // The tile loop and its coordinates below assume 64 by 64, so a map of another size is
            // reported and not examined further.
            if (h.width != mapSide || h.height != mapSide) {
                Add(file, item, "is " + std::to_string(h.width) + "x" + std::to_string(h.height) + ", not 64x64");
                continue;
            }
            // Ends up false only if plane 0 or 1 is out of range. A bad third plane alone leaves
            // it true, and if an earlier plane had already cleared it, the third cannot set it
            // again.
            bool inside = true;
            for (int plane = 0; plane < 3; ++plane) {
                // Summed as long long so that a large offset and size cannot overflow. In a file
                // of 6000 bytes, a plane at 5000 with 1200 bytes ends at 6200 and is reported; one
                // ending at exactly 6000 fits.
                const long long end = static_cast<long long>(h.planeOffset[plane]) + h.planeBytes[plane];
                if (h.planeOffset[plane] < 0 || end > mapFileBytes) {
                    Add(file, item, "plane " + std::to_string(plane) + " lies outside the file (bytes " +
                                        std::to_string(h.planeOffset[plane]) + " to " + std::to_string(end) +
                                        " of " + std::to_string(mapFileBytes) + ")");
                    inside = plane == 2 && inside;  // the third plane is never read
                }
            }
            if (!inside) continue;
            Run(file, item, [&] {
                // Fills the shared mapPlanes, which both the loop below and Level_BuildFromPlanes
                // rely on, so it has to come first.
                CA_LoadMapPlanes(m);
                int starts = 0;
                for (int i = 0; i < mapPlaneWords; ++i) {
                    const uint16_t object = mapPlanes[1][i];
                    // Adds 1 for each object code from 19 to 22. Anything but a single start is
                    // reported after the loop, none as well as several.
                    starts += object >= 19 && object <= 22;
                    // Wall code n uses pages (n - 1) * 2 and the one after it. Code 5 needs pages
                    // 8 and 9, so it is reported if pmFirstSpritePage is 9 or less. Code 0 passes
                    // both tests.
                    const uint16_t tile = mapPlanes[0][i];
                    if (tile > lastAreaCode)
                        Add(file, item, "tile code " + std::to_string(tile) + " at (" + std::to_string(i % 64) +
                                            ", " + std::to_string(i / 64) + ") is no wall, door or area");
                    else if (tile > 0 && tile < firstDoorCode && (tile - 1) * 2 + 1 >= pmFirstSpritePage)
                        Add(file, item, "wall code " + std::to_string(tile) + " at (" + std::to_string(i % 64) +
                                            ", " + std::to_string(i / 64) + ") has no wall page");
                }
                if (starts != 1) Add(file, item, std::to_string(starts) + " player starts");
                // The real level set-up: doors, statics and actors are placed
                // as the game would, so its own limits are checked too.
                Level_BuildFromPlanes();
            });
        }
    }

    void Audio() {
        const std::string file = FileName("audiot.", false);
        const GameVariant& v = CurrentVariant();
        for (int s = 0; s < v.soundCount; ++s)
            for (int base : {audioPcBase, audioFmBase}) {
                const int logical = base + s;
                // A negative chunk number means this edition has no such effect, which is not
                // reported.
                if (AudioChunkOf(logical) < 0) continue;
                const std::string item = std::string(base == audioPcBase ? "PC-speaker effect " : "AdLib effect ") +
                                         std::to_string(s);
                Run(file, item, [&] {
                    // The byte count is tested before the chunk pointer is used; 0 covers every
                    // way the fetch can come back without data.
                    const uint32_t bytes = CA_FetchAudio(logical);
                    if (bytes == 0) Add(file, item, "missing, empty or damaged");
                    else if (base == audioPcBase) {
                        const uint8_t* c = CA_AudioChunk(logical);
                        // A 32-bit little-endian count of tones at the start of the chunk,
                        // compared with what is left after 6 bytes. A chunk of 20 bytes may claim
                        // up to 14 tones; 15 is reported. Testing bytes < 6 first keeps the
                        // unsigned subtraction from wrapping round.
                        const uint32_t length = c[0] | c[1] << 8 | c[2] << 16 | uint32_t(c[3]) << 24;
                        if (bytes < 6 || length > bytes - 6)
                            Add(file, item, "claims " + std::to_string(length) + " tones, holds " +
                                                std::to_string(bytes < 6 ? 0 : bytes - 6));
                    } else if (const FmEffect* e = CA_FmEffect(logical); e && e->length > e->noteBytes) {
                        Add(file, item, "claims " + std::to_string(e->length) + " notes, holds " +
                                            std::to_string(e->noteBytes));
                    }
                    CA_DropAudio(logical);
                });
            }
        // n moves on only for songs that are present: if ids 0, 1 and 4 have chunks, id 4 is "song
        // 2". The export numbers its song files in the same way.
        for (int s = 0, n = 0; s < musicIds; ++s) {
            const int logical = audioMusicBase + s;
            if (AudioChunkOf(logical) < 0) continue;
            const std::string item = "song " + std::to_string(n++);
            Run(file, item, [&] {
                const uint32_t bytes = CA_FetchAudio(logical);
                const uint8_t* c = CA_AudioChunk(logical);
                if (bytes < 2 || !c) Add(file, item, "missing, empty or damaged");
                else {
                    // A 16-bit length followed by the register data. In a chunk of 100 bytes, 98
                    // is the largest length that fits.
                    const uint32_t length = c[0] | c[1] << 8;
                    // A length word of 0 makes the whole chunk register data.
                    if (length > bytes - 2)
                        Add(file, item, "register stream of " + std::to_string(length) + " bytes in a chunk of " +
                                            std::to_string(bytes));
                }
                CA_DropAudio(logical);
            });
        }
    }
};

}  // namespace

// Returns what is wrong as a list and lets no DataFault out. If the set cannot be found or opened,
// the list holds that single problem under the directory's name, as there is no one file to blame.
std::vector<Problem> CheckDataSet(const std::string& dir) {
    std::vector<Problem> problems;
    DataSet set;
    std::string error;
    if (!FindDataSet(dir, &set, &error)) {
        problems.push_back({dir, "data set", error});
        return problems;
    }
    try {
        OpenArchives(set);
    } catch (const DataFault& fault) {
        problems.push_back({dir, "archives", fault.message});
        return problems;
    }
    Checker checker{set, problems};
    // A fault gets this far when the archives could not be opened again after an item failed. The
    // checks that remain are dropped, but what was found before stays in the list.
    try {
        checker.Graphics();
        checker.Pages();
        checker.Maps();
        checker.Audio();
    } catch (const DataFault& fault) {
        problems.push_back({dir, "archives", "could not be opened again: " + fault.message});
    }
    CloseArchives();
    return problems;
}

// Prints findings to standard output and usage to standard error. The exit status is 0 for no
// problems, 1 for at least one, including a directory without a data set, and 2 for wrong
// arguments, so scripts can tell them apart.
int CheckVerb(const Args& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: tolvane-data check DATA_DIR\n");
        return 2;
    }
    const std::vector<Problem> problems = CheckDataSet(args[0]);
    for (const Problem& p : problems)
        std::printf("%s: %s: %s\n", p.file.c_str(), p.item.c_str(), p.what.c_str());
    if (problems.empty()) {
        std::printf("%s: no problems found\n", args[0].c_str());
        return 0;
    }
    std::printf("%zu problem%s found\n", problems.size(), problems.size() == 1 ? "" : "s");
    return 1;
}

}  // namespace data
