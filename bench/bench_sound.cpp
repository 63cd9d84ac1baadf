// The music hook's work per mixer buffer of 2048 frames at 44100 Hz: the
// sequencer's ticks and the FM chip's rendering of a song of the free data
// set, with the audio mutex taken per tick as on the audio thread. The
// "share" counter is the time spent as a fraction of the buffer's duration.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <vector>

#include "freedata/content.h"
#include "freedata/layouts.h"
#include "sound/sound_streams.h"
#include "variants/variants.h"

namespace {

constexpr int bufferFrames = 2048;

std::vector<uint8_t> SongChunk(int logicalSong) {
    const AudioContent content = BuildAudioContent(*FindLayout("hm6"));
    return content.chunks.at(audioMusicBase + logicalSong);
}

void BM_MusicHookPerBuffer(benchmark::State& state) {
    const int rate = static_cast<int>(state.range(0));
    const std::vector<uint8_t> song = SongChunk(static_cast<int>(state.range(1)));
    SoundStreams s;
    Streams_Reset(s, rate);
    SDL_mutex* lock = SDL_CreateMutex();
    s.lock = lock;
    Streams_StartMusic(s, song.data(), song.size(), 0);
    std::vector<int16_t> buffer(2 * bufferFrames);
    // Past the song's first bars, so that every voice is sounding.
    for (int i = 0; i < 100; ++i) Streams_RenderMusic(s, buffer.data(), bufferFrames);
    for (auto _ : state) {
        Streams_RenderMusic(s, buffer.data(), bufferFrames);
        benchmark::DoNotOptimize(buffer.data());
    }
    const double bufferSeconds = double(bufferFrames) / rate;
    state.counters["share"] = benchmark::Counter(double(state.iterations()) * bufferSeconds,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    s.lock = nullptr;
    SDL_DestroyMutex(lock);
}
// The chip alone on the same song, its notes held where the warm-up left
// them: the hook's cost above this is the sequencer's.
void BM_ChipRenderPerBuffer(benchmark::State& state) {
    const std::vector<uint8_t> song = SongChunk(5);
    SoundStreams s;
    Streams_Reset(s, 44100);
    Streams_StartMusic(s, song.data(), song.size(), 0);
    std::vector<int16_t> buffer(2 * bufferFrames);
    for (int i = 0; i < 100; ++i) Streams_RenderMusic(s, buffer.data(), bufferFrames);
    for (auto _ : state) {
        FmChip_Render(*s.chip, buffer.data(), bufferFrames);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["share"] = benchmark::Counter(double(state.iterations()) * bufferFrames / 44100.0,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ChipRenderPerBuffer)->Unit(benchmark::kMicrosecond);

// Logical song 5 (the first map's) and 29 (a boss song, with drums).
BENCHMARK(BM_MusicHookPerBuffer)->Args({44100, 5})->Args({44100, 29})->Args({48000, 5})->Unit(benchmark::kMicrosecond);

}  // namespace
