// Writing audio archives ("audiohed." and "audiot.") and building the
// chunks they hold: PC-speaker effects, FM effects and FM songs.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct AudioArchiveFiles {
    std::vector<uint8_t> head;  // "audiohed.": one offset per chunk plus the end
    std::vector<uint8_t> data;  // "audiot."
};

// chunks[c] is chunk number c; an empty chunk is allowed (the reader treats
// it as absent).
AudioArchiveFiles CA_BuildAudioArchive(std::span<const std::vector<uint8_t>> chunks);

// Writes "audiohed." + ext and "audiot." + ext into dir, each through a
// temporary file and a rename. Returns false when a file could not be
// written.
bool CA_WriteAudioArchive(const std::string& dir, const std::string& ext,
                          std::span<const std::vector<uint8_t>> chunks);

// A PC-speaker effect: one tone byte per 1/140 s, 0 silence, any other v a
// square wave of 1193180 / (v * 60) Hz.
std::vector<uint8_t> CA_PcSpeakerEffectChunk(uint16_t priority, std::span<const uint8_t> tones);

// An FM effect: the 16-byte instrument (bytes 0..9 go to the modulator and
// carrier registers 0x20, 0x23, 0x40, 0x43, 0x60, 0x63, 0x80, 0x83, 0xE0,
// 0xE3), the octave block (bits 0..2) and one note byte (the low eight bits
// of the frequency number, 0 = silence) per 1/140 s.
std::vector<uint8_t> CA_FmEffectChunk(uint16_t priority, const std::array<uint8_t, 16>& instrument,
                                      uint8_t block, std::span<const uint8_t> notes);

// One register write of a song and the wait after it in 700 Hz ticks.
struct SongEvent {
    uint8_t reg;
    uint8_t value;
    uint16_t delay;
};

// A song: its byte length (u16) followed by the 4-byte register writes.
// Throws std::length_error beyond 16383 events. A song needs at least one
// event: a length of 0 would make the reader take the length word itself
// as register data.
std::vector<uint8_t> CA_SongChunk(std::span<const SongEvent> events);

// The chunk number of a logical audio identifier in variant (an index into
// gameVariants), computed as the reader does for the current variant; -1
// when the variant lacks it.
int CA_AudioChunkFor(int variant, int logical);
// The number of chunks an archive for variant needs to hold every
// identifier it has.
int CA_AudioChunkCount(int variant);
