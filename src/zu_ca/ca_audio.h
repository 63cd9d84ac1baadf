// The audio archive: PC-speaker and FM effects and FM songs, from the
// offsets file "audiohed." and the chunk file "audiot.".
#pragma once

#include <cstdint>

#include "platform/bytes.h"
#include "platform/data_source.h"
#include "variants/variants.h"  // audioIds

// Bytes of the packed header at the start of an FM effect chunk: length,
// priority, 16 instrument bytes, block.
inline constexpr int fmEffectHeaderBytes = 23;

// A loaded FM effect, ready for the effect stream.
struct FmEffect {
    // Note bytes to play, one per 1/140 s. Never more than noteBytes: a
    // header that claims more notes than the chunk holds is cut to them.
    uint32_t length;
    uint16_t priority;
    uint8_t instrument[16];
    uint8_t block;  // octave in bits 0..2
    uint32_t noteBytes;
    const uint8_t* notes;
};

// One loaded chunk per logical identifier. block is the allocation; bytes
// the chunk as stored (inside block); fm the record for an FM effect.
struct AudioSlot {
    void* block = nullptr;
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;
    FmEffect* fm = nullptr;
};

// The open audio archive, from opening to closing; closing frees the loaded
// chunks and puts it back to its start values.
struct CaAudioState {
    // Effects of this sound mode are loaded: 0 none, 1 PC speaker, 2 FM.
    int loadedSoundMode = 0;
    int32_t* audioOffsets = nullptr;
    int32_t audioOffsetCount = 0;
    DataSource audioFile;
    long audioFileSize = 0;
    AudioSlot audioChunks[audioIds];
};
extern CaAudioState caAudio;
inline constexpr auto& loadedSoundMode = caAudio.loadedSoundMode;

// Reads "audiohed." whole and keeps "audiot." open; ends the program when
// either is missing or the header is empty. Marks no map as loaded.
void CA_OpenAudio();
// The same from the two files' bytes in memory (kept alive by the caller
// until CA_CloseAudio).
void CA_OpenAudioFromMemory(ByteView head, ByteView data);
// Closes the chunk file, frees the offsets and every loaded chunk and puts
// caAudio back to its start values. Safe when never opened and safe twice.
void CA_CloseAudio();
// Loads the chunk of a logical audio identifier unchanged, once, and gives
// its size in bytes; 0 when the edition lacks it, the chunk is empty or
// damaged, or reading fails. FM effect identifiers (103..205) load as
// FmEffect records.
uint32_t CA_FetchAudio(int logical);
// Frees the effects of loadedSoundMode (none when it is 0) and loads those
// of the sound mode given (0 none, 1 PC speaker, 2 FM): FM effects for
// modes 0 and 2, PC-speaker effects for mode 1.
void CA_LoadEffectSet(int mode);
// Frees a loaded chunk; nothing when it is not loaded.
void CA_DropAudio(int logical);

// The loaded chunk's bytes as stored in the file (for an FM effect too), or
// nullptr; and its size in bytes, 0 when not loaded. A PC-speaker effect is
// length (u32), priority (u16), tone bytes from byte 6: its stream must
// stop at the chunk's end whatever the length says.
const uint8_t* CA_AudioChunk(int logical);
uint32_t CA_AudioChunkSize(int logical);
// Both together: {nullptr, 0} when not loaded.
ByteView CA_AudioView(int logical);
// The loaded FM effect record of logical 103..205, or nullptr.
const FmEffect* CA_FmEffect(int logical);
