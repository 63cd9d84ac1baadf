// Packs the content generators' output into an edition's data files with the
// engine's own archive writers.
#include "freedata/assemble.h"

#include <algorithm>
#include <filesystem>

#include "freedata/content.h"
#include "freedata/levels/levels.h"
#include "platform/safe_file.h"
#include "variants/variants.h"
#include "zu_ca/ca_audio_writer.h"
#include "zu_ca/ca_graphics_writer.h"
#include "zu_ca/ca_maps_writer.h"
#include "zu_pm/pm_writer.h"

namespace {

std::string In(const std::string& dir, const std::string& name) {
    return (std::filesystem::path(dir) / name).string();
}

// Graphics-file sizes that the engine takes as the fingerprint of a
// published edition; a set of our own must never be mistaken for one.
constexpr long long fingerprintSizes[] = {275774, 276096, 334506, 302374, 326568};

// Graphics and audio files take the layout's baseExt, while the page and map files take fileExt.
// Returns an empty string on success, as do the other writers here.
std::string WriteGraphics(const LayoutInfo& layout, const GraphicsContent& content,
                          const std::string& dir) {
    GraphicsArchiveBuilder builder(gameVariants[layout.variant], layout.headerReduction);
    for (const auto& [logical, art] : content.pictures)
        builder.SetLogicalPicture(logical, art.width, art.height,
                                  PackFourPlanes(art.pixels, art.width, art.height));
    for (const auto& [logical, bytes] : content.rawChunks) builder.SetLogical(logical, bytes);
    // The size test has to follow Build, when the data length is known. One extra byte is enough
    // because no two listed sizes are neighbours: 275774 becomes 275775, which is not in the list.
    GraphicsArchiveFiles files = builder.Build();
    // A trailing byte past the end offset is never read; it moves the file
    // off a fingerprint size.
    if (std::find(std::begin(fingerprintSizes), std::end(fingerprintSizes),
                  static_cast<long long>(files.data.size())) != std::end(fingerprintSizes))
        files.data.push_back(0);
    const std::string& ext = layout.baseExt;
    // The first failed write skips the rest, and files already replaced are not restored.
    if (!SYS_ReplaceFile(In(dir, "vgadict." + ext), files.dictionary).ok ||
        !SYS_ReplaceFile(In(dir, "vgahead." + ext), files.header).ok ||
        !SYS_ReplaceFile(In(dir, "vgagraph." + ext), files.data).ok)
        return "cannot write the graphics files into " + dir;
    return {};
}

// Pages go in as walls, then sprites, then sounds, with a Begin call marking each change of kind,
// so the three loops must keep this order.
std::string WritePages(const LayoutInfo& layout, const PageContent& content,
                       const std::string& dir) {
    PageFileWriter writer;
    for (const Image64& wall : content.walls) writer.AddWall(wall.pixels);
    writer.BeginSprites();
    // A missing sprite still gets an empty page, so the sprites after it keep their positions.
    for (const std::optional<Image64>& sprite : content.sprites) {
        if (sprite)
            writer.AddSprite(sprite->pixels, content.transparent);
        else
            writer.AddEmptyPage();
    }
    writer.BeginSounds();
    for (const std::vector<uint8_t>& sound : content.sounds) writer.AddSound(sound);
    if (!writer.WriteTo(In(dir, "vswap." + layout.fileExt)))
        return "cannot write the page file into " + dir;
    return {};
}

std::string WriteMaps(const LayoutInfo& layout, const std::string& dir) {
    std::vector<std::optional<LevelPlanes>> levels = BuildLevels(layout.name);
    // Slots match the level numbers one to one. A level that was not built leaves its slot empty
    // instead of moving later maps down.
    std::vector<std::optional<MapLevel>> maps(levels.size());
    for (size_t m = 0; m < levels.size(); ++m) {
        if (!levels[m]) continue;
        MapLevel level;
        level.planes[0].assign(levels[m]->walls.begin(), levels[m]->walls.end());
        level.planes[1].assign(levels[m]->objects.begin(), levels[m]->objects.end());
        // The third plane has no source in the built level, so it is filled with zeros at full
        // plane length.
        level.planes[2].assign(mapPlaneWords, 0);
        level.name = levels[m]->name;
        maps[m] = std::move(level);
    }
    // Levels beyond the archive's limit are dropped from the end without an error.
    if (maps.size() > mapCountMax) maps.resize(mapCountMax);
    if (!CA_WriteMapArchive(dir, layout.fileExt, maps, MapFileForm::copyCompressed))
        return "cannot write the map files into " + dir;
    return {};
}

std::string WriteAudio(const LayoutInfo& layout, const AudioContent& content,
                       const std::string& dir) {
    // Starts with an empty chunk for every number the variant has, so chunks the content does not
    // supply are still passed to the writer, as empty ones.
    std::vector<std::vector<uint8_t>> chunks(
        static_cast<size_t>(CA_AudioChunkCount(layout.variant)));
    for (const auto& [logical, bytes] : content.chunks) {
        // Content is keyed by logical number and the archive by the variant's own chunk number.
        // Entries that map to a negative or too large number are skipped. If two logical numbers
        // share a chunk, the one visited last stays.
        const int chunk = CA_AudioChunkFor(layout.variant, logical);
        if (chunk >= 0 && chunk < static_cast<int>(chunks.size()))
            chunks[static_cast<size_t>(chunk)] = bytes;
    }
    if (!CA_WriteAudioArchive(dir, layout.baseExt, chunks))
        return "cannot write the audio files into " + dir;
    return {};
}

}  // namespace

// Runs the four writers in turn and stops at the first error, so content for a later step is not
// even built after a failure. Files from earlier steps stay in dir.
std::string WriteDataSet(const LayoutInfo& layout, const std::string& dir) {
    try {
        std::string error = WriteGraphics(layout, BuildGraphicsContent(layout), dir);
        if (error.empty()) error = WritePages(layout, BuildPageContent(layout), dir);
        if (error.empty()) error = WriteMaps(layout, dir);
        if (error.empty()) error = WriteAudio(layout, BuildAudioContent(layout), dir);
        return error;
    } catch (const std::exception& e) {
        // Standard exceptions from building or packing end up as a message here, so the caller
        // handles them like a failed write.
        return std::string("the content of layout ") + layout.name + " cannot be packed: " +
               e.what();
    }
}
