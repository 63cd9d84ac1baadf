// Fuzzes the audio archive reader: the input is split into a header and a
// data file, the archive is opened, the effect sets of every sound mode are
// loaded in turn and every song is fetched; all loaded bytes are read.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "paths/paths.h"
#include "platform/fatal.h"
#include "sound/sound.h"
#include "variants/variants.h"
#include "zu_ca/ca_audio.h"

namespace {

using fuzz::Fatal;
using fuzz::ThrowingTrap;
using fuzz::WriteFile;

const std::string& ScratchDir() { return fuzz::ScratchDir("audio"); }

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    // Byte 0 chooses the edition, bytes 1..2 the header's length.
    SetCurrentVariant(data[0] % variantCount);
    size_t headBytes = static_cast<size_t>(data[1] | (data[2] << 8));
    data += 3;
    size -= 3;
    if (headBytes > size) headBytes = size;

    const std::string& dir = ScratchDir();
    WriteFile(dir + "/audiohed.fz", data, headBytes);
    WriteFile(dir + "/audiot.fz", data + headBytes, size - headBytes);
    dataDir = dir;
    audioExtension = "fz";

    SetFatalTrap(ThrowingTrap);
    try {
        CA_OpenAudio();
        for (int mode : {0, 1, 2, 1, 0, 2}) {
            soundMode = mode;
            CA_LoadEffectSet();
            TouchLoaded();
        }
        for (int song = audioMusicBase; song < audioIds; ++song) CA_FetchAudio(song);
        TouchLoaded();
        for (int song = audioMusicBase; song < audioIds; song += 2) CA_DropAudio(song);
    } catch (const Fatal&) {
    }
    CA_CloseAudio();
    SetFatalTrap(nullptr);
    soundMode = 0;
    return 0;
}
