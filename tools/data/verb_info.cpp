// tolvane-data info: what a data set is and what it holds.
#include <cstdio>
#include <cstring>
#include <string>

#include "data/data_set.h"
#include "data/verbs.h"
#include "variants/variants.h"
#include "zu_ca/zu_ca.h"
#include "zu_pm/zu_pm.h"

namespace data {

// Prints a summary of a data set: its edition, files, pages, graphics, maps, sounds and songs.
// After finding the set and opening its archives, it takes most figures from the global tables
// filled by then, so the printing must finish before CloseArchives. Songs are the exception: each
// present one is fetched to learn its size, then dropped. Returns 2 for wrong usage, 1 when the
// set cannot be found or opened, and 0 otherwise.
int InfoVerb(const Args& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: tolvane-data info DATA_DIR\n");
        return 2;
    }
    DataSet set;
    std::string error;
    if (!FindDataSet(args[0], &set, &error)) {
        std::fprintf(stderr, "tolvane-data: %s\n", error.c_str());
        return 1;
    }
    try {
        OpenArchives(set);
    } catch (const DataFault& fault) {
        std::fprintf(stderr, "tolvane-data: %s: %s\n", set.dir.c_str(), fault.message.c_str());
        return 1;
    }
    const GameVariant& v = gameVariants[set.variant];
    std::printf("Data set: %s\n", set.dir.c_str());
    std::printf("Edition: %s (layout %s, files .%s", v.displayName, v.layoutId, set.baseExt.c_str());
    if (set.fileExt != set.baseExt) std::printf(", maps and pages .%s", set.fileExt.c_str());
    std::printf(")\n\nFiles:\n");
    for (const FileEntry& f : ListFiles(set)) std::printf("  %-16s %10lld bytes\n", f.name.c_str(), f.size);

    // One page of the sound range is not counted as sound: 100 pages with the first sound page at
    // 90 give 9. The condition keeps the figure from going negative.
    std::printf("\nPage file: %d pages: %d walls, %d sprites, %d sound pages; %zu digitized sounds\n",
                pmPageCount, pmFirstSpritePage, pmFirstSoundPage - pmFirstSpritePage,
                pmPageCount > pmFirstSoundPage ? pmPageCount - pmFirstSoundPage - 1 : 0, digiList.size());

    int present = 0, pictures = 0;
    // The table has one more entry than there are chunks, hence c + 1, which also copes with an
    // empty table. A negative offset marks an absent chunk.
    for (size_t c = 0; c + 1 < chunkOffset.size(); ++c) present += chunkOffset[c] >= 0;
    for (int l = gfxFirstPicture; l <= gfxLastPicture; ++l) pictures += PictureSize(l).width != 0;
    std::printf("Graphics: %zu chunks in the header, %d present; %d pictures\n",
                chunkOffset.empty() ? size_t{0} : chunkOffset.size() - 1, present, pictures);

    std::printf("\nMaps:\n");
    for (int m = 0; m < mapCountMax; ++m) {
        const MapHeader* h = mapHeaders[m];
        if (!h) continue;
        std::string name(h->name, strnlen(h->name, sizeof h->name));
        std::printf("  %2d  %-16s %dx%d\n", m, name.c_str(), h->width, h->height);
    }

    int pc = 0, fm = 0, songs = 0;
    for (int s = 0; s < v.soundCount; ++s) {
        pc += AudioChunkOf(audioPcBase + s) >= 0;
        fm += AudioChunkOf(audioFmBase + s) >= 0;
    }
    std::printf("\nSounds: %d logical sounds, %d PC-speaker and %d AdLib effects, %zu digitized\n",
                v.soundCount, pc, fm, digiList.size());
    std::printf("Songs:\n");
    for (int s = 0; s < musicIds; ++s) {
        if (AudioChunkOf(audioMusicBase + s) < 0) continue;
        const uint32_t bytes = CA_FetchAudio(audioMusicBase + s);
        std::printf("  %2d  %7u bytes\n", songs, bytes);
        CA_DropAudio(audioMusicBase + s);
        // Advances for present songs only, so these numbers match the song files of the export.
        ++songs;
    }
    CloseArchives();
    return 0;
}

}  // namespace data
