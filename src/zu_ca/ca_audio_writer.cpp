// The audio archive writer and the chunk builders.
#include "zu_ca/ca_audio_writer.h"

#include <algorithm>
#include <stdexcept>

#include "paths/paths.h"
#include "platform/bytes.h"
#include "platform/safe_file.h"
#include "variants/variants.h"
#include "zu_ca/ca_audio.h"

// Each offset is the data size before its chunk is appended, so chunk c runs from offset c to
// offset c + 1 and the last offset closes the final chunk. Chunks of 3, 0 and 5 bytes give 0, 3,
// 3, 8; the equal pair marks the empty one.
AudioArchiveFiles CA_BuildAudioArchive(std::span<const std::vector<uint8_t>> chunks) {
    AudioArchiveFiles files;
    for (const std::vector<uint8_t>& chunk : chunks) {
        // Offsets are stored as signed 32-bit values, so the casts below rely on this limit.
        if (files.data.size() + chunk.size() > 0x7FFFFFFF)
            throw std::length_error("an audio archive exceeds 2 GiB");
        AppendLE32s(files.head, static_cast<int32_t>(files.data.size()));
        files.data.insert(files.data.end(), chunk.begin(), chunk.end());
    }
    AppendLE32s(files.head, static_cast<int32_t>(files.data.size()));
    return files;
}

bool CA_WriteAudioArchive(const std::string& dir, const std::string& ext,
                          std::span<const std::vector<uint8_t>> chunks) {
    AudioArchiveFiles files = CA_BuildAudioArchive(chunks);
    // The chunk file goes first, and when it fails the header is not attempted.
    return SYS_ReplaceFile(JoinPath(dir, "audiot." + ext), files.data).ok &&
           SYS_ReplaceFile(JoinPath(dir, "audiohed." + ext), files.head).ok;
}

std::vector<uint8_t> CA_PcSpeakerEffectChunk(uint16_t priority, std::span<const uint8_t> tones) {
    std::vector<uint8_t> out;
    AppendLE32(out, static_cast<uint32_t>(tones.size()));
    AppendLE16(out, priority);
    out.insert(out.end(), tones.begin(), tones.end());
    return out;
}

// The fields before the notes take 4 + 2 + 16 + 1 = 23 bytes, which must stay equal to
// fmEffectHeaderBytes, where LoadFmEffect starts the notes.
std::vector<uint8_t> CA_FmEffectChunk(uint16_t priority, const std::array<uint8_t, 16>& instrument,
                                      uint8_t block, std::span<const uint8_t> notes) {
    std::vector<uint8_t> out;
    AppendLE32(out, static_cast<uint32_t>(notes.size()));
    AppendLE16(out, priority);
    out.insert(out.end(), instrument.begin(), instrument.end());
    AppendLE8(out, block);
    out.insert(out.end(), notes.begin(), notes.end());
    return out;
}

std::vector<uint8_t> CA_SongChunk(std::span<const SongEvent> events) {
    // The length word counts bytes: 16383 events give 65532, while 16384 would wrap to 0.
    if (events.size() > 0xFFFF / 4) throw std::length_error("a song holds at most 16383 events");
    std::vector<uint8_t> out;
    AppendLE16(out, static_cast<uint16_t>(events.size() * 4));
    for (const SongEvent& e : events) {
        AppendLE8(out, e.reg);
        AppendLE8(out, e.value);
        AppendLE16(out, e.delay);
    }
    return out;
}

int CA_AudioChunkFor(int variant, int logical) {
    if (variant < 0 || variant >= variantCount || logical < 0) return -1;
    const GameVariant& v = gameVariants[variant];
    if (logical < audioMusicBase) {
        // Effects come in groups of soundIds identifiers sharing one map. With soundIds 103,
        // logical 105 is sound 2 of group 1; if the map gives 5 and soundCount is 87, the chunk is
        // 92.
        const int m = LayoutLookup(v.soundMap, logical % soundIds);
        return m == -1 ? -1 : m + (logical / soundIds) * v.soundCount;
    }
    const int m = LayoutLookup(v.musicMap, logical - audioMusicBase);
    return m == -1 ? -1 : m + 3 * v.soundCount;
}

int CA_AudioChunkCount(int variant) {
    if (variant < 0 || variant >= variantCount) return 0;
    int count = 3 * gameVariants[variant].soundCount;
    // The highest chunk number plus one is the count; an identifier the variant lacks yields 0 and
    // changes nothing.
    for (int logical = 0; logical < audioIds; ++logical)
        count = std::max(count, CA_AudioChunkFor(variant, logical) + 1);
    return count;
}
