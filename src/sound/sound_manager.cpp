// The sound manager: device selection, the request logic for effects and
// digitized sounds, music control, and the mixer's hooks.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "options/options.h"
#include "sound/digi_map.h"
#include "sound/sound.h"
#include "sound/sound_internal.h"
#include "sound/sound_streams.h"
#include "platform/fatal.h"
#include "variants/variants.h"
#include "zu_ca/ca_audio.h"
#include "zu_pm/zu_pm.h"

SoundState soundState;

void SD_ResetSoundState() { soundState = SoundState{}; }

namespace {

constexpr int soundCount = 103;
constexpr int poolGroup = 1;

// The opened device: whether it is started, the lock the audio thread
// shares, and the sample format it gave.
struct DeviceState {
    bool started = false;
    SDL_mutex* audioMutex = nullptr;
    Uint16 obtainedFormat = AUDIO_S16SYS;
    int obtainedChannels = 2;
};
DeviceState device;
constexpr auto& started = device.started;
constexpr auto& audioMutex = device.audioMutex;
constexpr auto& obtainedFormat = device.obtainedFormat;
constexpr auto& obtainedChannels = device.obtainedChannels;

SoundStreams streams;

struct PendingPosition {
    int left = 0;
    int right = 0;
    bool positioned = false;
};

// What the game thread's requests keep between calls.
struct RequestState {
    // Where the entries of the effect device start among the audio chunks:
    // the PC-speaker ones at 0, the AdLib ones at 103 (also while effects
    // are off, so that digitized sounds still find their priority).
    int effectTable = audioFmBase;
    PendingPosition pending;  // the position for the next request
    bool digiStarted = false;
    int soundToDigi[soundCount] = {};
    int digiChannelPin[soundCount] = {};
};
RequestState requests;
constexpr auto& effectTable = requests.effectTable;
constexpr auto& pending = requests.pending;
constexpr auto& digiStarted = requests.digiStarted;
constexpr auto& soundToDigi = requests.soundToDigi;
constexpr auto& digiChannelPin = requests.digiChannelPin;

Mix_Chunk soundChunks[soundCount];

std::atomic<uint8_t> finishedChannels{0};

class Locked {
public:
    Locked() {
        if (audioMutex) SDL_LockMutex(audioMutex);
    }
    ~Locked() {
        if (audioMutex) SDL_UnlockMutex(audioMutex);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};

void MusicHook(void*, Uint8* stream, int len) {
    Streams_RenderMusic(streams, reinterpret_cast<int16_t*>(stream), len / 4);
}

void PostMixHook(void*, Uint8* stream, int len) {
    Streams_AddSpeaker(streams, reinterpret_cast<int16_t*>(stream), len / 4);
}

void ChannelFinished(int channel) {
    if (channel >= 0 && channel < mixerChannels)
        finishedChannels.fetch_or(static_cast<uint8_t>(1u << channel));
}

// The mixer's chunk size for the rate: the --audiobuffer size, else 2048
// scaled to the rate and rounded down to a power of two. Rates above
// 44100 Hz scale up too (4096 at 96000 Hz), keeping about 46 ms of latency.
int ChunkSizeFor(int rate) {
    if (launchOptions.audioBufferBytes != -1) return launchOptions.audioBufferBytes;
    if (rate <= 0) return 2048;
    const int b = rate <= 44100 ? 2048 / (44100 / rate) : static_cast<int>(2048LL * rate / 44100);
    int size = 1;
    while (size * 2 <= b) size *= 2;
    return size;
}

void ZeroInstrument() {
    static const uint8_t zero[16] = {};
    Streams_LoadInstrument(streams, zero);
}

void CheckPosition(int left, int right) {
    if (left < 0 || right < 0 || left > 15 || right > 15 || (left == 15 && right == 15))
        ShutdownAndExit("SD_SetPosition: Illegal position");
}

void Pan(int channel, int left, int right) {
    const Uint8 l = static_cast<Uint8>((left << 4) ^ 0xFF);
    const Uint8 r = static_cast<Uint8>((right << 4) ^ 0xFF);
    Mix_SetPanning(channel, l, r);
}

struct EffectEntry {
    bool loaded = false;
    uint32_t length = 0;
    uint16_t priority = 0;
    const FmEffect* fm = nullptr;
    const uint8_t* chunk = nullptr;
    uint32_t size = 0;
};

EffectEntry EffectOf(int n) {
    EffectEntry e;
    const int id = effectTable + n;
    if (effectTable == audioFmBase) {
        e.fm = CA_FmEffect(id);
        if (!e.fm) return e;
        e.loaded = true;
        e.length = e.fm->length;
        e.priority = e.fm->priority;
    } else {
        e.chunk = CA_AudioChunk(id);
        if (!e.chunk) return e;
        e.loaded = true;
        e.size = CA_AudioChunkSize(id);
        if (e.size >= 6) {
            e.length = e.chunk[0] | (e.chunk[1] << 8) | (e.chunk[2] << 16) |
                       (static_cast<uint32_t>(e.chunk[3]) << 24);
            e.priority = static_cast<uint16_t>(e.chunk[4] | (e.chunk[5] << 8));
        }
    }
    return e;
}

void FreeSoundChunks() {
    for (Mix_Chunk& c : soundChunks) {
        std::free(c.abuf);
        c = {};
    }
}

}  // namespace

bool SD_Started() { return started; }

void SD_OpenAudio() {
    if (started) return;
    audioMutex = SDL_CreateMutex();
    if (!audioMutex) {
        std::printf("Unable to create audio mutex\n");
        std::fflush(stdout);
        return;
    }
    int rate = launchOptions.sampleRate;
    // A device at a rate of zero or less cannot play, and some drivers open
    // one anyway: their audio thread then waits for ever between buffers,
    // and so does the library's shutdown that joins it.
    if (rate <= 0) SDL_SetError("Sample rate %i Hz is not positive", rate);
    if (rate <= 0 || Mix_OpenAudioDevice(rate, AUDIO_S16SYS, 2, ChunkSizeFor(rate), nullptr,
                                         SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) < 0) {
        std::printf("Unable to open audio: %s\n", Mix_GetError());
        std::fflush(stdout);
        SDL_DestroyMutex(audioMutex);
        audioMutex = nullptr;
        return;
    }
    int frequency = rate;
    Uint16 format = AUDIO_S16SYS;
    int channels = 2;
    if (Mix_QuerySpec(&frequency, &format, &channels)) {
        launchOptions.sampleRate = frequency;
        obtainedFormat = format;
        obtainedChannels = channels;
    }
    Mix_AllocateChannels(mixerChannels);
    Mix_ReserveChannels(2);
    Mix_GroupChannels(2, mixerChannels - 1, poolGroup);

    {
        Locked lock;
        Streams_Reset(streams, launchOptions.sampleRate);
        streams.lock = audioMutex;
    }
    finishedChannels = 0;
    Mix_HookMusic(MusicHook, nullptr);
    Mix_SetPostMix(PostMixHook, nullptr);
    Mix_ChannelFinished(ChannelFinished);
    fmAvailable = true;
    digiAvailable = true;

    started = true;
    SD_HaltEffects();
    SD_SetSoundMode(0);
    if (musicDevice == 1) {
        SD_HaltMusic();
        while (SD_MusicPlaying()) SDL_Delay(5);
    }
    musicDevice = 0;
    SD_BuildDigiList();
}

void SD_CloseAudio() {
    if (!started) return;
    SD_HaltMusic();
    SD_HaltEffects();
    // The hooks and the mixer must be done with the stream state and the
    // prepared sounds before they go: the device itself stays open.
    Mix_HaltChannel(-1);
    Mix_HookMusic(nullptr, nullptr);
    Mix_SetPostMix(nullptr, nullptr);
    Mix_ChannelFinished(nullptr);
    streams.lock = nullptr;
    SDL_DestroyMutex(audioMutex);
    audioMutex = nullptr;
    FreeSoundChunks();
    digiList.clear();
    digiCount = 0;
    SD_MarkDigiListMissing();
    fmAvailable = false;
    digiAvailable = false;
    started = false;
}

bool SD_SetSoundMode(int mode) {
    SD_HaltEffects();
    if (mode == 2 && !fmAvailable) mode = 1;
    if (mode == 0 || mode == 2)
        effectTable = audioFmBase;
    else if (mode == 1)
        effectTable = audioPcBase;
    else
        ShutdownAndExit("SD_SetSoundMode: Invalid sound mode %i", mode);
    if (mode == effectDevice) return true;

    if (effectDevice == 1) Streams_ClearSpeaker(streams);
    Locked lock;
    if (effectDevice == 2) {
        Streams_ClearFmEffect(streams);
        Streams_Write(streams, 0xBD, 0);
        Streams_Write(streams, 0xB0, 0);
        ZeroInstrument();
    }
    effectDevice = mode;
    if (mode == 2) {
        Streams_Write(streams, 0xBD, 0);
        ZeroInstrument();
    }
    streams.effectNumber = 0;
    streams.effectPriority = 0;
    return true;
}

void SD_SelectDigiDevice(int device) {
    if (device == digiDevice) return;
    SD_HaltDigitized();
    if (device == 2 && !digiAvailable) return;
    digiDevice = device;
}

bool SD_SelectMusicDevice(int device) {
    if (musicDevice == 1) {
        SD_HaltMusic();
        for (int i = 0; i < 200 && SD_MusicPlaying(); ++i) SDL_Delay(5);
    }
    if (device == 0 || (device == 1 && fmAvailable)) {
        musicDevice = device;
        return true;
    }
    return false;
}

void SD_ResetDigiTables() {
    for (int i = 0; i < soundCount; ++i) {
        soundToDigi[i] = -1;
        digiChannelPin[i] = -1;
    }
}

namespace {

// The raw samples of one digitized sound, found in the page file.
struct RawSound {
    const uint8_t* data = nullptr;
    uint32_t length = 0;
};

// Drops what digitized sound d held and finds its samples, ending the
// program where the page file cannot hold them. An empty sound, or one the
// page file does not list, has no samples and stays unprepared.
RawSound TakeRawSound(int d) {
    if (!SD_DigiListBuilt()) ShutdownAndExit("SD_PrepareSound(%i): DigiList not initialized!\n", d);
    if (d < 0 || d >= digiCount || d >= soundCount) return {};
    const DigiSound& sound = digiList[static_cast<size_t>(d)];
    std::free(soundChunks[d].abuf);
    soundChunks[d] = {};
    if (sound.length == 0) return {};
    const int page = pmFirstSoundPage + static_cast<int>(sound.startPage);
    if (page < 0 || page >= pmPageCount) ShutdownAndExit("PM_GetPage: Tried to access illegal page: %i", page);
    const uint8_t* data = PM_GetPage(page);
    const int last = pmPageCount - 1;
    const uint8_t* end = PM_GetPage(last) + PM_GetPageSize(last);
    if (data > end || static_cast<size_t>(end - data) <= sound.length)
        ShutdownAndExit("SD_PrepareSound(%i): Sound reaches out of page file!\n", d);
    return {data, sound.length};
}

// The conversion from the page file's 8-bit mono samples to the device's
// format, the same for every sound.
SDL_AudioCVT DigiConversion() {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_U8, 1, 7042, obtainedFormat, static_cast<Uint8>(obtainedChannels),
                          launchOptions.sampleRate) < 0)
        ShutdownAndExit("SDL_BuildAudioCVT: %s\n", SDL_GetError());
    return cvt;
}

// Converts one sound into its mixer chunk; on failure the chunk stays empty
// and `error` holds the message to end with. Touches nothing shared, so
// sounds can be converted side by side.
bool ConvertSound(SDL_AudioCVT cvt, RawSound raw, Mix_Chunk& chunk, std::string& error) {
    const size_t bytes = static_cast<size_t>(raw.length) * static_cast<size_t>(cvt.len_mult);
    auto* buffer = static_cast<Uint8*>(std::calloc(bytes, 1));
    if (!buffer) {
        error = "Out of memory";
        return false;
    }
    std::memcpy(buffer, raw.data, raw.length);
    cvt.buf = buffer;
    cvt.len = static_cast<int>(raw.length);
    if (SDL_ConvertAudio(&cvt) < 0) {
        error = std::string("SDL_ConvertAudio: ") + SDL_GetError() + "\n";
        std::free(buffer);
        return false;
    }
    chunk.allocated = 1;
    chunk.abuf = buffer;
    chunk.alen = static_cast<Uint32>(cvt.len_cvt);
    chunk.volume = 128;
    return true;
}

void FailConversion(const std::string& error) { ShutdownAndExit("%s", error.c_str()); }

// Prepares the digitized sounds of `digis` in that order: the checks, and so
// any fatal message, come in order on this thread; the conversions, most of
// start-up's time, run on a few threads at once. Each sound is converted
// exactly as on its own.
void PrepareSounds(const std::vector<int>& digis) {
    struct Job {
        int digi;
        RawSound raw;
        std::string error;
        bool ok = true;
    };
    std::vector<Job> jobs;
    SDL_AudioCVT cvt{};
    for (const int d : digis) {
        const RawSound raw = TakeRawSound(d);
        if (!raw.data) continue;
        if (jobs.empty()) cvt = DigiConversion();
        jobs.push_back({d, raw, {}, true});
    }
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < jobs.size();) {
            Job& job = jobs[i];
            job.ok = ConvertSound(cvt, job.raw, soundChunks[job.digi], job.error);
        }
    };
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t helpers = std::min({cores, size_t{8}, jobs.size()}) - (jobs.empty() ? 0 : 1);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < helpers; ++t) threads.emplace_back(work);
    work();
    for (std::thread& thread : threads) thread.join();
    for (const Job& job : jobs)
        if (!job.ok) FailConversion(job.error);
}

}  // namespace

void SD_RegisterDigiSounds() {
    const GameVariant& v = CurrentVariant();
    const DigiSoundTables tables = DigiSoundTablesFor(v.isSecondGame, v.isShareware, v.isDemoEdition);
    std::vector<int> toPrepare;
    std::vector<bool> listed(soundCount, false);
    for (const auto table : {tables.first, tables.second}) {
        for (const DigiSoundRow& row : table) {
            soundToDigi[row.sound] = row.digi;
            digiChannelPin[row.digi] = row.channel;
            // Two sounds may share one digitized sound: it is prepared once.
            if (row.digi >= 0 && row.digi < soundCount && !listed[static_cast<size_t>(row.digi)]) {
                listed[static_cast<size_t>(row.digi)] = true;
                toPrepare.push_back(row.digi);
            }
        }
    }
    // Without an audio device there is nothing to prepare for.
    if (started) PrepareSounds(toPrepare);
}

void SD_PrepareSound(int d) {
    const RawSound raw = TakeRawSound(d);
    if (!raw.data) return;
    std::string error;
    if (!ConvertSound(DigiConversion(), raw, soundChunks[d], error)) FailConversion(error);
}

int SD_PlayDigitized(int d, int left, int right) {
    if (digiDevice == 0) return -1;
    if (static_cast<uint16_t>(d) >= digiCount) ShutdownAndExit("SD_PlayDigitized: bad sound number %i", d);
    int channel = digiChannelPin[d];
    if (channel == -1) {
        channel = Mix_GroupAvailable(poolGroup);
        if (channel == -1) channel = Mix_GroupOldest(poolGroup);
        if (channel == -1) channel = Mix_GroupAvailable(poolGroup);
    }
    CheckPosition(left, right);
    if (digiDevice == 2 && channel >= 0) Pan(channel, left, right);
    digiStarted = true;
    if (!soundChunks[d].abuf) {
        std::printf("SoundChunks[%i] is NULL!\n", d);
        return -1;
    }
    const int used = Mix_PlayChannel(channel, &soundChunks[d], 0);
    if (used == -1) {
        std::printf("Unable to play sound: %s\n", Mix_GetError());
        return -1;
    }
    // Whatever was placed on this channel is over: the sound it had was cut
    // off just now or ended before. A placed request takes the channel back
    // at once (PlaceOnChannel); any other sound must not be re-placed there.
    if (used >= 0 && used < mixerChannels) finishedChannels.fetch_or(static_cast<uint8_t>(1u << used));
    return used;
}

namespace {

// A placed sound now plays on `channel`: the end reported for the sound it
// replaced is not the new one's, and its caller records the new place.
void PlaceOnChannel(int channel) {
    if (channel >= 0 && channel < mixerChannels)
        finishedChannels.fetch_and(static_cast<uint8_t>(~(1u << channel)));
}

}  // namespace

int SD_PlaySound(int n) {
    const PendingPosition at = pending;
    pending = {};
    if (n == -1 || (effectDevice == 0 && digiDevice == 0)) return 0;
    // Without a device nothing would ever end a stream.
    if (!started || n < 0 || n >= soundCount) return 0;
    const EffectEntry e = EffectOf(n);
    if (effectDevice != 0 && !e.loaded) ShutdownAndExit("SD_PlaySound() - Uncached sound");

    if (digiDevice != 0 && soundToDigi[n] != -1) {
        if (digiDevice == 1 && effectDevice == 1) {
            {
                Locked lock;
                if (e.priority < streams.effectPriority) return 0;
            }
            Streams_ClearSpeaker(streams);
            SD_PlayDigitized(soundToDigi[n], at.left, at.right);
            Locked lock;
            streams.effectPriority = e.priority;
            streams.effectNumber = n;
            return 1;
        }
        const int channel = SD_PlayDigitized(soundToDigi[n], at.left, at.right);
        if (at.positioned) PlaceOnChannel(channel);
        return channel >= 0 ? static_cast<uint8_t>(channel + 1) : 0;
    }

    if (effectDevice == 0) return 0;
    if (e.length == 0) ShutdownAndExit("SD_PlaySound() - Zero length sound");
    {
        Locked lock;
        if (e.priority < streams.effectPriority) return 0;
    }
    if (effectDevice == 1) {
        Streams_StartSpeaker(streams, e.chunk, e.size);
    } else {
        {
            Locked lock;
            Streams_ClearFmEffect(streams);
            Streams_Write(streams, 0xB0, 0);
        }
        if (e.fm->instrument[6] == 0 && e.fm->instrument[7] == 0)
            ShutdownAndExit("SDL_ALPlaySound() - Bad instrument");
        Locked lock;
        Streams_StartFmEffect(streams, *e.fm);
    }
    Locked lock;
    streams.effectPriority = e.priority;
    streams.effectNumber = n;
    return 0;
}

void SD_QueuePosition(int left, int right) { pending = {left, right, true}; }

void SD_SetPosition(int channel, int left, int right) {
    CheckPosition(left, right);
    if (digiDevice == 2 && started && channel >= 0 && channel < mixerChannels) Pan(channel, left, right);
}

void SD_HaltEffects() {
    if (digiStarted) SD_HaltDigitized();
    if (effectDevice == 1) {
        Streams_ClearSpeaker(streams);
    } else if (effectDevice == 2) {
        Locked lock;
        Streams_ClearFmEffect(streams);
        Streams_Write(streams, 0xB0, 0);
    }
    Locked lock;
    streams.effectPriority = 0;
    streams.effectNumber = 0;
}

void SD_HaltDigitized() {
    digiStarted = false;
    if (digiDevice == 1 && effectDevice == 1) {
        Locked lock;
        streams.effectNumber = 0;
        streams.effectPriority = 0;
    }
    if (digiDevice == 1) Streams_ClearSpeaker(streams);
    if (digiDevice == 2 && started) Mix_HaltChannel(-1);
}

uint16_t SD_CurrentEffect() {
    Locked lock;
    const bool running = (effectDevice == 1 && streams.speaker.running) ||
                         (effectDevice == 2 && streams.fmEffect.running);
    return running ? static_cast<uint16_t>(streams.effectNumber) : 0;
}

void SD_AwaitEffectEnd() {
    if (!started) return;
    while (SD_CurrentEffect() != 0) SDL_Delay(5);
}

uint8_t SD_TakeFinishedChannels() { return finishedChannels.exchange(0); }

void SD_StartMusic(int chunk, int startOffset) {
    SD_HaltMusic();
    if (musicDevice != 1) return;
    bool ok;
    {
        Locked lock;
        const uint32_t size = CA_FetchAudio(chunk);
        ok = Streams_StartMusic(streams, CA_AudioChunk(chunk), size, static_cast<uint32_t>(startOffset));
    }
    if (!ok) ShutdownAndExit("SD_StartMusic: Illegal startoffs provided!");
}

int SD_HaltMusic() {
    Locked lock;
    return Streams_HaltMusic(streams, musicDevice == 1);
}

bool SD_MusicPlaying() {
    Locked lock;
    return streams.music.active;
}

void SD_ResumeSequencer() {
    Locked lock;
    streams.music.active = streams.music.length >= 4;
}

// Test and tool access to the internals.
SoundStreams& SD_Streams() { return streams; }
int SD_DigiOfSound(int sound) { return sound >= 0 && sound < soundCount ? soundToDigi[sound] : -1; }
int SD_ChannelPinOf(int digi) { return digi >= 0 && digi < soundCount ? digiChannelPin[digi] : -1; }
const Mix_Chunk* SD_PreparedChunk(int digi) {
    return digi >= 0 && digi < soundCount ? &soundChunks[digi] : nullptr;
}
