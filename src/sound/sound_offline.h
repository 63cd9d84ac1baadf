// Songs and effects rendered without an audio device, through the same
// sequencer, effect streams and FM chip the mixer's hooks run. Output is
// interleaved signed 16-bit stereo at the given rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct FmEffect;

// Frames of one pass of a song chunk at the rate, before it loops (0 when
// the chunk holds no whole record).
uint64_t SoundOffline_SongPassFrames(const uint8_t* chunk, size_t size, int rate);
// `frames` frames of a song chunk played from the top, looping as it does
// in the game.
std::vector<int16_t> SoundOffline_RenderSong(const uint8_t* chunk, size_t size, int rate, uint64_t frames);
// An FM effect on channel 0 as the effect device plays it, with
// `tailFrames` more after its last note byte for the release.
std::vector<int16_t> SoundOffline_RenderFmEffect(const FmEffect& effect, int rate, uint32_t tailFrames);
// A PC-speaker effect chunk (length, priority, tone bytes) as the post-mix
// hook adds it to silence.
std::vector<int16_t> SoundOffline_RenderSpeaker(const uint8_t* chunk, size_t size, int rate);
// Digitized samples (unsigned 8-bit mono at 7042 Hz) converted as the mixer
// plays them. False with a message when the conversion fails.
bool SoundOffline_ConvertDigitized(const uint8_t* samples, size_t count, int rate, std::vector<int16_t>& out,
                                   std::string& error);
