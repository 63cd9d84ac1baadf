// The audio archive reader.
#include "zu_ca/ca_audio.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "paths/paths.h"
#include "platform/bytes.h"
#include "platform/data_source.h"
#include "platform/fatal.h"
#include "variants/variants.h"
#include "zu_ca/zu_ca.h"

CaAudioState caAudio;

namespace {

// The fixed source lines the allocation-failure messages name.
constexpr int headerLine = 217;
constexpr int chunkLine = 799;
constexpr int fmEffectLine = 831;

constexpr auto& audioOffsets = caAudio.audioOffsets;
constexpr auto& audioOffsetCount = caAudio.audioOffsetCount;
constexpr auto& audioFile = caAudio.audioFile;
constexpr auto& audioFileSize = caAudio.audioFileSize;
constexpr auto& audioChunks = caAudio.audioChunks;

bool IsFmEffect(int logical) { return logical >= audioFmBase && logical < audioDigiBase; }

// Where chunk c lies in the data file. Chunks outside the header, with
// offsets out of order, negative or past the end of the file, and empty
// chunks all count as absent.
bool ChunkSpan(int chunk, int32_t* start, uint32_t* size) {
    if (chunk < 0 || chunk + 1 >= audioOffsetCount) return false;
    const int32_t a = audioOffsets[chunk];
    const int32_t b = audioOffsets[chunk + 1];
    if (a < 0 || b <= a || b > audioFileSize) return false;
    *start = a;
    *size = static_cast<uint32_t>(b - a);
    return true;
}

bool ReadAt(int32_t offset, void* buffer, size_t bytes) {
    return offset >= 0 && audioFile.ReadAt(static_cast<uint64_t>(offset), buffer, bytes);
}

void LoadUnchanged(int logical, int32_t start, uint32_t size) {
    auto* block = static_cast<uint8_t*>(std::malloc(size));
    if (!block) OutOfMemoryAt("src/zu_ca", chunkLine);
    if (!ReadAt(start, block, size)) {
        std::free(block);
        return;
    }
    audioChunks[logical] = {block, block, size, nullptr};
}

// An FM effect becomes a record followed by the chunk's own bytes, whose
// note data the record points at.
void LoadFmEffect(int logical, int32_t start, uint32_t size) {
    if (size < fmEffectHeaderBytes) return;
    if (!ReadAt(start, caScratch, fmEffectHeaderBytes)) return;
    void* block = std::malloc(sizeof(FmEffect) + size);
    if (!block) OutOfMemoryAt("src/zu_ca", fmEffectLine);
    auto* fm = static_cast<FmEffect*>(block);
    auto* bytes = static_cast<uint8_t*>(block) + sizeof(FmEffect);
    std::memcpy(bytes, caScratch, fmEffectHeaderBytes);
    const uint32_t noteBytes = size - fmEffectHeaderBytes;
    if (!ReadAt(start + fmEffectHeaderBytes, bytes + fmEffectHeaderBytes, noteBytes)) {
        std::free(block);
        return;
    }
    const uint32_t declared = ReadLE32(bytes);
    fm->length = declared < noteBytes ? declared : noteBytes;
    fm->priority = ReadLE16(bytes + 4);
    std::memcpy(fm->instrument, bytes + 6, sizeof fm->instrument);
    fm->block = bytes[22];
    fm->noteBytes = noteBytes;
    fm->notes = bytes + fmEffectHeaderBytes;
    audioChunks[logical] = {block, bytes, size, fm};
}

// Loads logical when the edition has it and it is not loaded yet.
void LoadChunk(int logical) {
    if (logical < 0 || logical >= audioIds || audioChunks[logical].block) return;
    int32_t start;
    uint32_t size;
    if (!ChunkSpan(AudioChunkOf(logical), &start, &size)) return;
    if (IsFmEffect(logical))
        LoadFmEffect(logical, start, size);
    else
        LoadUnchanged(logical, start, size);
}

void DropRange(int first, int count) {
    for (int i = first; i < first + count; ++i) CA_DropAudio(i);
}

// The range of identifiers a sound mode loads: mode 1 the PC-speaker
// effects, the others the FM effects (the FM priorities are used even with
// effects off).
int EffectBase(int mode) { return mode == 1 ? audioPcBase : audioFmBase; }

}  // namespace

namespace {

// Reads the whole header into audioOffsets; false when it holds nothing.
bool ReadOffsets(DataSource& head) {
    const uint64_t size = head.Size();
    if (size == 0 || size > INT32_MAX) return false;
    // Room for the whole file, rounded up to whole offsets.
    const size_t count = (static_cast<size_t>(size) + 3) / 4;
    audioOffsets = static_cast<int32_t*>(std::calloc(count, sizeof(int32_t)));
    if (!audioOffsets) OutOfMemoryAt("src/zu_ca", headerLine);
    if (!head.ReadAt(0, audioOffsets, static_cast<size_t>(size))) return false;
    // The offsets are little-endian in the file; a partial last offset is
    // ignored.
    auto* raw = reinterpret_cast<const uint8_t*>(audioOffsets);
    audioOffsetCount = static_cast<int32_t>(size / 4);
    for (int32_t i = 0; i < audioOffsetCount; ++i) {
        const uint32_t value = ReadLE32(raw + 4 * static_cast<size_t>(i));
        audioOffsets[i] = static_cast<int32_t>(value);
    }
    return true;
}

void UseChunkFile(DataSource data) {
    audioFile = std::move(data);
    audioFileSize = static_cast<long>(std::min<uint64_t>(audioFile.Size(), INT32_MAX));
    currentMapNumber = -1;
}

}  // namespace

void CA_OpenAudio() {
    CA_CloseAudio();
    const std::string headPath = DataFilePath("audiohed.", audioExtension);
    DataSource head = DataSource::OpenFile(headPath);
    if (!head.IsOpen() || !ReadOffsets(head)) {
        CA_CloseAudio();
        FailOpen(headPath);
    }
    const std::string dataPath = DataFilePath("audiot.", audioExtension);
    DataSource data = DataSource::OpenFile(dataPath);
    if (!data.IsOpen()) {
        CA_CloseAudio();
        FailOpen(dataPath);
    }
    UseChunkFile(std::move(data));
}

void CA_OpenAudioFromMemory(ByteView head, ByteView data) {
    CA_CloseAudio();
    DataSource headSource = DataSource::Memory(head);
    if (!ReadOffsets(headSource)) {
        CA_CloseAudio();
        FailOpen("audiohed." + audioExtension);
    }
    UseChunkFile(DataSource::Memory(data));
}

void CA_CloseAudio() {
    for (int i = 0; i < audioIds; ++i) CA_DropAudio(i);
    audioFile.Close();
    std::free(audioOffsets);
    caAudio = CaAudioState{};
}

uint32_t CA_FetchAudio(int logical) {
    if (logical < 0 || logical >= audioIds) return 0;
    LoadChunk(logical);
    return audioChunks[logical].size;
}

void CA_LoadEffectSet(int mode) {
    // Leaving mode 0 releases nothing: the FM effects it loaded for their
    // priorities stay until the archive is closed.
    if (loadedSoundMode != 0) DropRange(EffectBase(loadedSoundMode), soundIds);
    loadedSoundMode = mode;
    const int base = EffectBase(mode);
    for (int i = base; i < base + soundIds; ++i) LoadChunk(i);
}

void CA_DropAudio(int logical) {
    if (logical < 0 || logical >= audioIds) return;
    std::free(audioChunks[logical].block);
    audioChunks[logical] = {};
}

const uint8_t* CA_AudioChunk(int logical) {
    if (logical < 0 || logical >= audioIds) return nullptr;
    return audioChunks[logical].bytes;
}

uint32_t CA_AudioChunkSize(int logical) {
    if (logical < 0 || logical >= audioIds) return 0;
    return audioChunks[logical].size;
}

ByteView CA_AudioView(int logical) {
    if (logical < 0 || logical >= audioIds || !audioChunks[logical].bytes) return {nullptr, 0};
    return {audioChunks[logical].bytes, audioChunks[logical].size};
}

const FmEffect* CA_FmEffect(int logical) {
    if (logical < 0 || logical >= audioIds) return nullptr;
    return audioChunks[logical].fm;
}
