// The time base of the synthesised sound: the FM music sequencer (700 Hz),
// the FM effect stream and the PC-speaker effect stream (140 Hz), and the
// FM chip they drive.
//
// A SoundStreams value holds everything the mixer's audio thread touches.
// The sound manager owns one, guarded by its audio mutex; the offline
// renderer makes its own, without a mutex. Every stream plays from its own
// copy of the data, so a chunk the archive frees never pulls the bytes out
// from under the audio thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fmchip/fmchip.h"

struct SDL_mutex;

struct FmEffect;

struct MusicStream {
    std::vector<uint8_t> data;  // the register records, whole ones only
    size_t cursor = 0;          // byte offset of the next record
    int32_t bytesLeft = 0;
    int32_t length = 0;         // bytes of register data
    uint32_t tick = 0;
    uint32_t nextEvent = 0;
    bool active = false;
};

struct FmEffectStream {
    std::vector<uint8_t> notes;
    size_t cursor = 0;
    bool running = false;
    uint32_t left = 0;
    uint8_t blockByte = 0;  // key-on bit plus the block field of register 0xB0
};

struct SpeakerStream {
    std::vector<uint8_t> tones;
    size_t cursor = 0;
    bool running = false;
    uint32_t left = 0;
    uint8_t lastTone = 0xFF;
    int32_t framesLeftInStep = 0;
    int32_t frequency = 0;  // Hz, 0 silence
    int64_t phase = 0;
};

struct SoundStreams {
    std::unique_ptr<FmChip> chip = std::make_unique<FmChip>();
    int sampleRate = 44100;
    int framesPerTick = 63;
    int ticksUntilNext = 0;
    int effectDivider = 5;
    MusicStream music;
    FmEffectStream fmEffect;
    SpeakerStream speaker;
    // The running effect, as the request logic sees it; the streams clear
    // the priority (and the speaker also the number) when an effect ends.
    uint16_t effectPriority = 0;
    int effectNumber = 0;
    // Held for each sequencer tick and each speaker buffer; null offline.
    SDL_mutex* lock = nullptr;
};

// Resets the chip for the rate and every stream to idle.
void Streams_Reset(SoundStreams& s, int sampleRate);

// The music hook's work: fills frames of interleaved 16-bit stereo with the
// chip's output, stepping the sequencer at every tick boundary.
void Streams_RenderMusic(SoundStreams& s, int16_t* out, int frames);
// The post-mix hook's work: adds the PC-speaker square wave.
void Streams_AddSpeaker(SoundStreams& s, int16_t* out, int frames);

// The rest is called with the lock held (or offline).

// One 700 Hz step of the song (register writes due at this tick), and one
// 140 Hz step of the FM effect.
void Streams_MusicStep(SoundStreams& s);
void Streams_FmEffectStep(SoundStreams& s);

// Takes a song chunk: a non-zero first word is the length of the register
// data that follows it, a zero word makes the whole chunk register data. A
// partial last record is dropped. Registers of the records before
// startOffset (counted in 16-bit words) are replayed at once with notes kept
// off. Returns false when startOffset is not below the song's length in
// words (nothing changes then); a song without one whole record stays
// silent.
bool Streams_StartMusic(SoundStreams& s, const uint8_t* chunk, size_t size, uint32_t startOffset);
// Stops the song and keys off channels 1..8 and the rhythm section when
// silence is true. Returns the position in 16-bit words.
int32_t Streams_HaltMusic(SoundStreams& s, bool silence);

// Loads ten instrument bytes into FM channel 0 (the effects' channel).
void Streams_LoadInstrument(SoundStreams& s, const uint8_t instrument[16]);
void Streams_StartFmEffect(SoundStreams& s, const FmEffect& effect);
void Streams_ClearFmEffect(SoundStreams& s);
// A PC-speaker chunk: length (u32), priority (u16), tone bytes from byte 6.
// The stream stops at the chunk's end whatever the length says.
void Streams_StartSpeaker(SoundStreams& s, const uint8_t* chunk, size_t size);
void Streams_ClearSpeaker(SoundStreams& s);

void Streams_Write(SoundStreams& s, int reg, int value);

// Ticks of one pass of a song chunk before it loops (0 without records).
uint32_t Streams_SongPassTicks(const uint8_t* chunk, size_t size);
