// Fuzzes the audio archive reader: the input is split into a header and a
// data file, the archive is opened, the effect sets of every sound mode are
// loaded in turn and every song is fetched; all loaded bytes are read.
//
// Seeds: each layout's archive with its first effects of both kinds and
// its first song.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "paths/paths.h"
#include "platform/fatal.h"
#include "sound/sound.h"
#include "variants/variants.h"
#include "zu_ca/ca_audio.h"
#include "zu_ca/ca_audio_writer.h"

namespace {

using fuzz::Fatal;
using fuzz::ThrowingTrap;

std::vector<fuzz::Bytes> Seeds(const fuzz::DataSet& set) {
    fuzz::UseLayout(set.layout);
    std::vector<fuzz::Bytes> seeds;
    const fuzz::Bytes &head = set["audiohed"], &data = set["audiot"];
    SetFatalTrap(ThrowingTrap);
    try {
        CA_OpenAudioFromMemory({head.data(), head.size()}, {data.data(), data.size()});
        // The chunks keep their numbers; those left out are empty.
        std::vector<std::vector<uint8_t>> chunks;
        auto keep = [&](int logical) {
            const int chunk = AudioChunkOf(logical);
            if (chunk < 0) return;
            CA_FetchAudio(logical);
            const ByteView v = CA_AudioView(logical);
            if (chunks.size() <= static_cast<size_t>(chunk)) chunks.resize(static_cast<size_t>(chunk) + 1);
            if (v.data) chunks[static_cast<size_t>(chunk)].assign(v.data, v.data + std::min<size_t>(v.size, 3000));
        };
        for (int i = 0; i < 4; ++i) {
            keep(audioPcBase + i);
            keep(audioFmBase + i);
        }
        keep(audioMusicBase);
        const AudioArchiveFiles files = CA_BuildAudioArchive(chunks);
        fuzz::Bytes in{static_cast<uint8_t>(set.layout.variant)};
        fuzz::Put16(in, static_cast<uint32_t>(files.head.size()));
        in.insert(in.end(), files.head.begin(), files.head.end());
        in.insert(in.end(), files.data.begin(), files.data.end());
        seeds.push_back(in);
    } catch (const Fatal&) {
    }
    CA_CloseAudio();
    SetFatalTrap(nullptr);
    return seeds;
}

// Reads every byte the archive claims to hold, so that the sanitizer sees
// any claim beyond an allocation.
volatile uint32_t sink;

void TouchLoaded() {
    uint32_t sum = 0;
    for (int i = 0; i < audioIds; ++i) {
        const uint8_t* bytes = CA_AudioChunk(i);
        for (uint32_t k = 0; bytes && k < CA_AudioChunkSize(i); ++k) sum += bytes[k];
        if (const FmEffect* fm = CA_FmEffect(i)) {
            if (fm->length > fm->noteBytes) std::abort();
            for (uint32_t k = 0; k < fm->noteBytes; ++k) sum += fm->notes[k];
            sum += fm->priority + fm->block + fm->instrument[15];
        }
    }
    sink = sum;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::WriteSeeds("audio", Seeds);
    audioExtension = "fz";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    // Byte 0 chooses the edition, bytes 1..2 the header's length.
    SetCurrentVariant(data[0] % variantCount);
    size_t headBytes = static_cast<size_t>(data[1] | (data[2] << 8));
    data += 3;
    size -= 3;
    if (headBytes > size) headBytes = size;

    SetFatalTrap(ThrowingTrap);
    try {
        CA_OpenAudioFromMemory({data, headBytes}, {data + headBytes, size - headBytes});
        for (int mode : {0, 1, 2, 1, 0, 2}) {
            effectDevice = mode;
            CA_LoadEffectSet(mode);
            TouchLoaded();
        }
        for (int song = audioMusicBase; song < audioIds; ++song) CA_FetchAudio(song);
        TouchLoaded();
        for (int song = audioMusicBase; song < audioIds; song += 2) CA_DropAudio(song);
    } catch (const Fatal&) {
    }
    CA_CloseAudio();
    SetFatalTrap(nullptr);
    effectDevice = 0;
    return 0;
}
