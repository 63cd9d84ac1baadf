/*
 * Each FM or speaker render builds its own SoundStreams with a null lock, starts one stream in it
 * and pulls a fixed number of frames through the shared step functions. Output vectors start
 * zeroed, which the speaker path needs because it adds to what is already there. Digitized samples
 * bypass the streams and go through SDL's converter.
 */
#include "sound/sound_offline.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "sound/sound_streams.h"
#include "zu_ca/ca_audio.h"

namespace {

// The chip as the sound manager leaves it with AdLib effects selected.
void PrepareEffectChannel(SoundStreams& s) {
    static const uint8_t zero[16] = {};
    Streams_Write(s, 0xBD, 0);
    Streams_LoadInstrument(s, zero);
}

}  // namespace

// The frames per tick must match Streams_Reset: 44100 / 700 is 63, so 1000 ticks make 63000
// frames.
uint64_t SoundOffline_SongPassFrames(const uint8_t* chunk, size_t size, int rate) {
    const uint64_t ticks = Streams_SongPassTicks(chunk, size);
    return ticks * static_cast<uint64_t>(std::max(1, rate / 700));
}

std::vector<int16_t> SoundOffline_RenderSong(const uint8_t* chunk, size_t size, int rate, uint64_t frames) {
    SoundStreams s;
    Streams_Reset(s, rate);
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    if (!Streams_StartMusic(s, chunk, size, 0)) return out;
    constexpr uint64_t piece = 4096;
    // Piece boundaries do not change the sound, because ticksUntilNext carries a partly rendered
    // tick into the next call.
    for (uint64_t at = 0; at < frames; at += piece) {
        const uint64_t n = std::min(piece, frames - at);
        Streams_RenderMusic(s, out.data() + 2 * at, static_cast<int>(n));
    }
    return out;
}

std::vector<int16_t> SoundOffline_RenderFmEffect(const FmEffect& effect, int rate, uint32_t tailFrames) {
    SoundStreams s;
    Streams_Reset(s, rate);
    PrepareEffectChannel(s);
    Streams_StartFmEffect(s, effect);
    // Ten notes at 44100 Hz give 11 * 5 * 63 = 3465 frames before the tail.
    const uint64_t notes = std::min(effect.length, effect.noteBytes);
    // The first note sounds at the fifth tick; each lasts five ticks.
    const uint64_t frames = (notes + 1) * 5 * static_cast<uint64_t>(s.framesPerTick) + tailFrames;
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    Streams_RenderMusic(s, out.data(), static_cast<int>(frames));
    return out;
}

std::vector<int16_t> SoundOffline_RenderSpeaker(const uint8_t* chunk, size_t size, int rate) {
    SoundStreams s;
    s.sampleRate = rate > 0 ? rate : 44100;
    Streams_StartSpeaker(s, chunk, size);
    const uint64_t step = static_cast<uint64_t>(std::max(1, s.sampleRate / 140));
    // Read left before Streams_AddSpeaker counts it down. Twenty tones at 44100 Hz take 21 * 315 =
    // 6615 frames, the last step being silence.
    const uint64_t frames = (s.speaker.left + 1) * step;
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    Streams_AddSpeaker(s, out.data(), static_cast<int>(frames));
    return out;
}

bool SoundOffline_ConvertDigitized(const uint8_t* samples, size_t count, int rate, std::vector<int16_t>& out,
                                   std::string& error) {
    out.clear();
    if (count == 0) return true;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_U8, 1, 7042, AUDIO_S16SYS, 2, rate) < 0) {
        error = std::string("SDL_BuildAudioCVT: ") + SDL_GetError();
        return false;
    }
    // SDL converts in place, so the buffer must hold len_mult times the input.
    std::vector<uint8_t> buffer(count * static_cast<size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), samples, count);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(count);
    if (SDL_ConvertAudio(&cvt) < 0) {
        error = std::string("SDL_ConvertAudio: ") + SDL_GetError();
        return false;
    }
    // len_cvt counts bytes; half of it is the number of samples over both channels.
    out.resize(static_cast<size_t>(cvt.len_cvt) / 2);
    std::memcpy(out.data(), buffer.data(), out.size() * 2);
    return true;
}
