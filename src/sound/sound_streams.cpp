/*
 * Turns song records, FM effect notes and speaker tones into audio. Streams_RenderMusic alternates
 * between rendering chip frames and running a tick; a tick steps the song, and every fifth one
 * steps the FM effect first, both by queueing register writes. Streams_AddSpeaker works apart from
 * the chip and mixes a square wave into a buffer that already has content. Streams_Reset comes
 * before the music path, since it sets the tick length and resets the chip.
 */
#include "sound/sound_streams.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "zu_ca/ca_audio.h"

namespace {

constexpr int effectTicks = 5;  // 700 Hz / 5 = 140 Hz
constexpr int64_t speakerClock = 1193180;

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Holds the mutex for one scope. A null mutex makes it do nothing, which is how offline renders
// run.
class Guard {
public:
    explicit Guard(SDL_mutex* m) : m_(m) {
        if (m_) SDL_LockMutex(m_);
    }
    ~Guard() {
        if (m_) SDL_UnlockMutex(m_);
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    SDL_mutex* m_;
};

// The register data of a song chunk: where it starts and how many bytes.
void SongSpan(const uint8_t* chunk, size_t size, size_t* start, size_t* length) {
    *start = 0;
    *length = 0;
    if (!chunk || size < 2) return;
    // A first word of 10 in a 9-byte chunk is cut to the 7 bytes present, then to 4, one whole
    // record.
    const uint16_t first = ReadU16(chunk);
    if (first != 0) {
        *start = 2;
        *length = std::min<size_t>(first, size - 2);
    } else {
        *length = size;
    }
    *length -= *length % 4;
}

// The value a replayed record writes: notes and rhythm keys stay off.
int MaskedReplayValue(int reg, int value) {
    // Bit 5 is the channel's key-on, so clearing it sets the pitch without starting a note. In
    // 0xBD the low five bits key the drums and the top three hold mode and depth.
    if (reg >= 0xB1 && reg <= 0xB8) return value & 0xDF;
    if (reg == 0xBD) return value & 0xE0;
    return value;
}

}  // namespace

void Streams_Write(SoundStreams& s, int reg, int value) {
    FmChip_QueueWrite(*s.chip, static_cast<uint16_t>(reg), static_cast<uint8_t>(value));
}

void Streams_Reset(SoundStreams& s, int sampleRate) {
    s.sampleRate = sampleRate > 0 ? sampleRate : 44100;
    s.framesPerTick = std::max(1, s.sampleRate / 700);
    // Zero makes the first tick run before any frame is rendered.
    s.ticksUntilNext = 0;
    s.effectDivider = effectTicks;
    s.music = {};
    s.fmEffect = {};
    s.speaker = {};
    s.effectPriority = 0;
    s.effectNumber = 0;
    FmChip_Reset(*s.chip, static_cast<uint32_t>(s.sampleRate));
}

// Plays one note byte. A repeated non-zero byte leaves the key-on bit set, so the note is held,
// not struck again; a zero byte is a rest.
void Streams_FmEffectStep(SoundStreams& s) {
    FmEffectStream& e = s.fmEffect;
    if (!e.running) return;
    const uint8_t b = e.cursor < e.notes.size() ? e.notes[e.cursor] : 0;
    if (b != 0) {
        Streams_Write(s, 0xA0, b);
        Streams_Write(s, 0xB0, e.blockByte);
    } else {
        Streams_Write(s, 0xB0, 0);
    }
    ++e.cursor;
    // Running implies left is above zero, so this cannot wrap.
    if (--e.left == 0) {
        e.running = false;
        s.effectPriority = 0;
        Streams_Write(s, 0xB0, 0);
    }
}

void Streams_MusicStep(SoundStreams& s) {
    MusicStream& m = s.music;
    // Delays of 0, 0 and 5 send three records on this tick and the fourth five ticks later. The
    // length is a multiple of 4, so a whole record is there to read.
    while (m.nextEvent <= m.tick && m.bytesLeft > 0) {
        const uint8_t* r = m.data.data() + m.cursor;
        m.nextEvent = m.tick + ReadU16(r + 2);
        Streams_Write(s, r[0], r[1]);
        m.cursor += 4;
        m.bytesLeft -= 4;
    }
    ++m.tick;
    // Rewinding in the step that wrote the last record drops that record's delay;
    // Streams_SongPassTicks counts on this.
    if (m.bytesLeft <= 0) {
        m.cursor = 0;
        m.bytesLeft = m.length;
        m.nextEvent = 0;
        m.tick = 0;
    }
}

void Streams_RenderMusic(SoundStreams& s, int16_t* out, int frames) {
    while (frames > 0) {
        // Locking per tick, not per buffer, lets other threads in between ticks.
        Guard guard(s.lock);
        // After a reset at 44100 Hz, a 100-frame call runs a tick, renders 63 frames, runs a tick,
        // renders 37 and leaves 26 for the next call.
        if (s.ticksUntilNext > 0) {
            const int now = std::min(s.ticksUntilNext, frames);
            FmChip_Render(*s.chip, out, static_cast<size_t>(now));
            s.ticksUntilNext -= now;
            out += 2 * now;
            frames -= now;
            if (frames == 0) return;
        }
        if (--s.effectDivider == 0) {
            s.effectDivider = effectTicks;
            Streams_FmEffectStep(s);
        }
        if (s.music.active) Streams_MusicStep(s);
        s.ticksUntilNext = s.framesPerTick;
    }
}

void Streams_AddSpeaker(SoundStreams& s, int16_t* out, int frames) {
    Guard guard(s.lock);
    SpeakerStream& p = s.speaker;
    // Nothing to add while no effect runs and no tone is left over.
    if (!p.running && p.frequency == 0 && p.framesLeftInStep <= 1) {
        p.framesLeftInStep = 0;
        return;
    }
    for (int i = 0; i < frames; ++i) {
        while (p.framesLeftInStep == 0) {
            const int32_t old = p.frequency;
            if (!p.running) {
                p.frequency = 0;
                p.framesLeftInStep = 1;
            } else {
                const uint8_t t = p.tones[p.cursor];
                if (t != p.lastTone) {
                    p.lastTone = t;
                    // The timer clock over a divisor of 60 per tone unit: tone 20 gives 1193180 /
                    // 1200 = 994 Hz.
                    p.frequency = t == 0 ? 0 : static_cast<int32_t>(speakerClock / (t * 60));
                }
                p.framesLeftInStep = s.sampleRate / 140;
                // Rates below 140 divide to zero, which would skip tones without sounding them.
                if (p.framesLeftInStep == 0) p.framesLeftInStep = 1;
                ++p.cursor;
                // The effect counts as over once its last tone is fetched, though that tone still
                // sounds for its full step.
                if (--p.left == 0) {
                    p.running = false;
                    s.effectNumber = 0;
                    s.effectPriority = 0;
                }
            }
            // Rescaling keeps phase * frequency steady, so the wave does not jump: phase 100 at
            // 400 Hz becomes 50 at 800 Hz. After silence old is 0 and the phase restarts at 0.
            if (p.frequency != 0) p.phase = p.phase * old / p.frequency;
        }
        if (p.frequency != 0) {
            // v counts half periods, and its parity picks the sign. At 441 Hz and 44100 frames per
            // second the sign flips every 50 frames.
            const int64_t v = (p.phase * p.frequency * 2) / s.sampleRate;
            const int delta = (v & 1) ? -8192 : 8192;
            for (int c = 0; c < 2; ++c) {
                int16_t& sample = out[2 * i + c];
                sample = static_cast<int16_t>(static_cast<uint16_t>(sample) + static_cast<uint16_t>(delta));
            }
            ++p.phase;
        }
        --p.framesLeftInStep;
    }
}

bool Streams_StartMusic(SoundStreams& s, const uint8_t* chunk, size_t size, uint32_t startOffset) {
    size_t start, length;
    SongSpan(chunk, size, &start, &length);
    // Checked before the stream is touched, so a refused offset leaves the current song playing.
    if (startOffset != 0 && startOffset >= length / 2) return false;
    MusicStream& m = s.music;
    m.data.assign(chunk + start, chunk + start + length);
    m.cursor = 0;
    m.length = static_cast<int32_t>(std::min<size_t>(length, 0x7FFFFFF0));
    m.bytesLeft = m.length;
    // Two words make a record, so offset 7 replays 3 records; the check above leaves at least one
    // to play.
    for (uint32_t r = 0; r < startOffset / 2; ++r) {
        const uint8_t* rec = m.data.data() + m.cursor;
        Streams_Write(s, rec[0], MaskedReplayValue(rec[0], rec[1]));
        m.cursor += 4;
        m.bytesLeft -= 4;
    }
    m.nextEvent = 0;
    m.tick = 0;
    // A song without a whole record has nothing to play or loop over.
    m.active = m.length >= 4;
    return true;
}

int32_t Streams_HaltMusic(SoundStreams& s, bool silence) {
    MusicStream& m = s.music;
    m.active = false;
    if (silence) {
        Streams_Write(s, 0xBD, 0);
        for (int reg = 0xB1; reg <= 0xBA; ++reg) Streams_Write(s, reg, 0);
    }
    // This position can be passed back as startOffset to resume the same song.
    return static_cast<int32_t>(m.cursor / 2);
}

void Streams_LoadInstrument(SoundStreams& s, const uint8_t instrument[16]) {
    // The first five registers belong to channel 0's modulator and take the even bytes; the last
    // five belong to its carrier and take the odd ones.
    static constexpr int regs[10] = {0x20, 0x40, 0x60, 0x80, 0xE0, 0x23, 0x43, 0x63, 0x83, 0xE3};
    static constexpr int bytes[10] = {0, 2, 4, 6, 8, 1, 3, 5, 7, 9};
    for (int i = 0; i < 10; ++i) Streams_Write(s, regs[i], instrument[bytes[i]]);
    Streams_Write(s, 0xC0, 0);
}

void Streams_StartFmEffect(SoundStreams& s, const FmEffect& effect) {
    FmEffectStream& e = s.fmEffect;
    const uint32_t count = std::min(effect.length, effect.noteBytes);
    e.notes.assign(effect.notes, effect.notes + count);
    e.left = count;
    e.cursor = 0;
    // Block 2 gives 0x20 | 8 = 0x28. The two high frequency bits stay zero, so the note byte alone
    // sets the pitch within the block.
    e.blockByte = static_cast<uint8_t>(0x20 | ((effect.block & 7) << 2));
    Streams_LoadInstrument(s, effect.instrument);
    e.running = count > 0;
}

// Writes nothing to the chip, so a note already keyed on stays on until register 0xB0 is written.
void Streams_ClearFmEffect(SoundStreams& s) {
    s.fmEffect.running = false;
    s.fmEffect.left = 0;
    s.fmEffect.cursor = 0;
}

void Streams_StartSpeaker(SoundStreams& s, const uint8_t* chunk, size_t size) {
    Guard guard(s.lock);
    SpeakerStream& p = s.speaker;
    // Stopping first means a rejected chunk still ends the previous effect.
    p.running = false;
    if (!chunk || size <= 6) return;
    const uint32_t count = static_cast<uint32_t>(std::min<size_t>(ReadU32(chunk), size - 6));
    p.tones.assign(chunk + 6, chunk + 6 + count);
    // framesLeftInStep is kept, so a tone still sounding finishes its step before the new effect's
    // first tone.
    p.cursor = 0;
    p.left = count;
    p.lastTone = 0xFF;
    p.running = count > 0;
}

void Streams_ClearSpeaker(SoundStreams& s) {
    Guard guard(s.lock);
    s.speaker.running = false;
    s.speaker.left = 0;
}

uint32_t Streams_SongPassTicks(const uint8_t* chunk, size_t size) {
    size_t start, length;
    SongSpan(chunk, size, &start, &length);
    if (length < 4) return 0;
    // The last record's delay is never waited for: the song loops on the
    // tick after it.
    uint32_t ticks = 1;
    // Delays 3, 4 and 9 give 1 + 3 + 4 = 8 ticks.
    for (size_t at = start; at + 4 < start + length; at += 4) ticks += ReadU16(chunk + at + 2);
    return ticks;
}
