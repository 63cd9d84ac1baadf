// The sound manager on a real (dummy) audio device with the free data set:
// effect priorities, digitized sounds on pinned and pooled channels, stereo
// positions, music control and the fatal messages of bad requests.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>


#include <algorithm>
#include <set>
#include <thread>
#include <vector>

#include "actors/actors.h"
#include "hm_game/hm_game.h"
#include "level/level_sound.h"
#include "options/options.h"
#include "paths/paths.h"
#include "sound/sound.h"
#include "sound/sound_internal.h"
#include "sound/sound_streams.h"
#include "startup/startup.h"
#include "support/free_data_set.h"
#include "support/test_support.h"
#include "variants/variants.h"
#include "zu_ca/ca_audio.h"
#include "zu_ca/zu_ca.h"
#include "zu_pm/zu_pm.h"

namespace {

std::string DataSetDir() { return test::SharedFreeDataSet("hm6"); }

// Holds the streams still: the audio thread waits at its next tick, so no
// effect ends while a test looks at it. Only for tests that make no mixer
// calls while it is held.
class FrozenStreams {
public:
    FrozenStreams() { SDL_LockMutex(SD_Streams().lock); }
    ~FrozenStreams() { SDL_UnlockMutex(SD_Streams().lock); }
};

class SoundManager : public ::testing::Test {
protected:
    void SetUp() override {
        // The mixer opens SDL's audio itself: the headless driver, always.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dataDir = DataSetDir();
        fileExtension = graphicsExtension = audioExtension = "hm6";
        SetCurrentVariant(IdentifyVariant("hm6"));
        Open();
    }
    void TearDown() override {
        SD_CloseAudio();
        CA_CloseAudio();
        PM_ReleasePageFile();
        effectDevice = digiDevice = musicDevice = 0;
    }
    void Open() {
        PM_LoadPageFile();
        SD_OpenAudio();
        ASSERT_TRUE(SD_Started());
        CA_OpenAudio();
        SD_RegisterDigiSounds();
    }
    void Devices(int effects, int digi, int music) {
        SD_SelectMusicDevice(music);
        SD_SetSoundMode(effects);
        SD_SelectDigiDevice(digi);
        CA_LoadEffectSet(effectDevice);
    }
    // Logical sounds without a digitized version, by priority.
    std::multimap<uint16_t, int> PlainEffects() {
        std::multimap<uint16_t, int> byPriority;
        for (int n = 1; n < soundIds; ++n) {
            if (SD_DigiOfSound(n) != -1) continue;
            if (effectDevice == 1) {
                const uint8_t* pc = CA_AudioChunk(n);
                if (pc && CA_AudioChunkSize(n) > 6) byPriority.emplace(static_cast<uint16_t>(pc[4] | (pc[5] << 8)), n);
            } else {
                const FmEffect* fx = CA_FmEffect(audioFmBase + n);
                if (fx && fx->length > 0) byPriority.emplace(fx->priority, n);
            }
        }
        return byPriority;
    }
};

TEST_F(SoundManager, OpensWithTheChannelLayoutAndTheDigitizedSounds) {
    EXPECT_TRUE(fmAvailable);
    EXPECT_TRUE(digiAvailable);
    EXPECT_EQ(Mix_AllocateChannels(-1), 8);
    EXPECT_EQ(Mix_GroupCount(1), 6);
    EXPECT_EQ(Mix_GroupCount(-1), 8);
    EXPECT_EQ(SD_Streams().framesPerTick, launchOptions.sampleRate / 700);
    // Table A then B of the first game: pins and shared digitized sounds.
    EXPECT_EQ(SD_DigiOfSound(27), 4);
    EXPECT_EQ(SD_ChannelPinOf(4), 0);
    EXPECT_EQ(SD_ChannelPinOf(10), 1);
    EXPECT_EQ(SD_DigiOfSound(23), 13);
    EXPECT_EQ(SD_DigiOfSound(26), 13);
    EXPECT_EQ(SD_DigiOfSound(100), 45);
    EXPECT_EQ(SD_ChannelPinOf(0), -1);
    for (int d : {0, 4, 13, 45}) {
        const Mix_Chunk* c = SD_PreparedChunk(d);
        ASSERT_NE(c, nullptr);
        EXPECT_NE(c->abuf, nullptr) << d;
        // 7042 Hz mono bytes become 16-bit stereo frames at the device rate.
        const double expected = digiList[d].length * 4.0 * launchOptions.sampleRate / 7042.0;
        EXPECT_NEAR(c->alen, expected, expected * 0.01 + 16) << d;
        EXPECT_EQ(c->volume, 128);
    }
    // Start-up converts the sounds side by side; each comes out as it does
    // when prepared on its own.
    for (int d = 0; d < static_cast<int>(digiList.size()) && d < 103; ++d) {
        const Mix_Chunk* c = SD_PreparedChunk(d);
        if (!c || !c->abuf) continue;
        const std::vector<uint8_t> together(c->abuf, c->abuf + c->alen);
        SD_PrepareSound(d);
        const Mix_Chunk* alone = SD_PreparedChunk(d);
        ASSERT_EQ(alone->alen, together.size()) << d;
        EXPECT_TRUE(std::equal(together.begin(), together.end(), alone->abuf)) << d;
    }
}

TEST_F(SoundManager, EffectPriorities) {
    Devices(2, 0, 0);
    const auto effects = PlainEffects();
    ASSERT_GE(effects.size(), 3u);
    const int low = effects.begin()->second;
    const int high = effects.rbegin()->second;
    ASSERT_LT(effects.begin()->first, effects.rbegin()->first);
    int sameAsHigh = -1;
    for (auto [p, n] : effects)
        if (p == effects.rbegin()->first && n != high) sameAsHigh = n;

    FrozenStreams frozen;
    EXPECT_EQ(SD_PlaySound(high), 0);
    EXPECT_EQ(SD_CurrentEffect(), high);
    SD_PlaySound(low);
    EXPECT_EQ(SD_CurrentEffect(), high) << "a lower priority is dropped";
    if (sameAsHigh != -1) {
        SD_PlaySound(sameAsHigh);
        EXPECT_EQ(SD_CurrentEffect(), sameAsHigh) << "an equal priority replaces";
    }
    SD_HaltEffects();
    EXPECT_EQ(SD_CurrentEffect(), 0);
    SD_PlaySound(low);
    EXPECT_EQ(SD_CurrentEffect(), low) << "any priority starts after a halt";
}

TEST_F(SoundManager, EffectEndsByItselfAndFreesThePriority) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        Devices(mode, 0, 0);
        const auto effects = PlainEffects();
        ASSERT_GE(effects.size(), 2u);
        const int high = effects.rbegin()->second, low = effects.begin()->second;
        SD_PlaySound(high);
        for (int i = 0; i < 600 && SD_CurrentEffect() != 0; ++i) SDL_Delay(5);
        EXPECT_EQ(SD_CurrentEffect(), 0);
        FrozenStreams frozen;
        SD_PlaySound(low);
        EXPECT_EQ(SD_CurrentEffect(), low);
        SD_HaltEffects();
    }
}

TEST_F(SoundManager, DigitizedVersionWinsOverTheEffectDevice) {
    Devices(2, 2, 0);
    const int r = SD_PlaySound(22);
    EXPECT_GE(r, 3);
    EXPECT_LE(r, 8);
    EXPECT_EQ(SD_CurrentEffect(), 0);
    EXPECT_TRUE(Mix_Playing(r - 1));
    SD_HaltDigitized();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SoundManager, PinnedAndPooledChannels) {
    Devices(2, 2, 0);
    // Pinned to channel 0: a second pinned sound cuts the first off there.
    EXPECT_EQ(SD_PlaySound(27), 1);
    EXPECT_EQ(SD_PlaySound(25), 1);
    EXPECT_EQ(SD_PlaySound(60), 2);
    // Unpinned sounds take the free channels of 2..7, then the oldest.
    std::vector<int> got;
    for (int i = 0; i < 6; ++i) {
        got.push_back(SD_PlaySound(22));
        SDL_Delay(3);
    }
    EXPECT_EQ(std::set<int>(got.begin(), got.end()), (std::set<int>{3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(SD_PlaySound(42), got.front()) << "the longest-playing pooled channel is reused";
    EXPECT_TRUE(Mix_Playing(0));
    EXPECT_TRUE(Mix_Playing(1));
}

TEST_F(SoundManager, PositionsAndTheirLimits) {
    Devices(2, 2, 0);
    // The sound must outlast the request: the pending position is taken by
    // the next request only.
    SD_QueuePosition(15, 14);
    EXPECT_GT(SD_PlaySound(22), 0);
    SD_QueuePosition(0, 0);
    EXPECT_GT(SD_PlaySound(22), 0);
    SD_SetPosition(3, 15, 14);
    SD_SetPosition(3, 8, 0);
    struct Bad {
        int left, right;
    };
    for (Bad b : {Bad{15, 15}, Bad{16, 0}, Bad{0, 16}, Bad{-1, 0}}) {
        EXPECT_EQ(test::FatalMessageOf([&] { SD_SetPosition(2, b.left, b.right); }),
                  "SD_SetPosition: Illegal position");
        Open();
        Devices(2, 2, 0);
    }
    SD_QueuePosition(15, 15);
    EXPECT_EQ(test::FatalMessageOf([] { SD_PlaySound(22); }), "SD_SetPosition: Illegal position");
    Open();
    // The bad position was taken by that request: the next one plays centred.
    Devices(2, 2, 0);
    EXPECT_GT(SD_PlaySound(22), 0);
}

TEST_F(SoundManager, FinishedChannelsAreReportedOnce) {
    Devices(2, 2, 0);
    SD_TakeFinishedChannels();
    SD_QueuePosition(3, 4);
    const int r = SD_PlaySound(27);
    ASSERT_EQ(r, 1);
    EXPECT_EQ(SD_TakeFinishedChannels() & 1, 0) << "the cut-off sound's end is not the new one's";
    for (int i = 0; i < 400 && Mix_Playing(0); ++i) SDL_Delay(5);
    EXPECT_EQ(SD_TakeFinishedChannels() & 1, 1);
    EXPECT_EQ(SD_TakeFinishedChannels(), 0);
    // A sound that is not placed reports its channel at once: nothing may
    // go on placing it where the channel's last placed sound was.
    ASSERT_EQ(SD_PlaySound(25), 1);
    EXPECT_EQ(SD_TakeFinishedChannels() & 1, 1);
}

// A placed sound on channel 0 (sound 27 is pinned there) is cut off, or has
// just ended, when a sound pinned to the same channel starts. Only a placed
// successor keeps the channel placed, at its own point.
TEST_F(SoundManager, ChannelForgetsTheCutOffSoundsPlace) {
    struct Case {
        const char* name;
        bool endsFirst;  // the first sound plays out before the second starts
        void (*second)();
        bool placedAfter;
    };
    const Case cases[] = {
        {"world sound cuts it off", false, [] { Level_PlaySound(25); }, false},
        {"menu sound cuts it off", false, [] { SD_PlaySound(25); }, false},
        {"world sound after its end", true, [] { Level_PlaySound(25); }, false},
        {"menu sound after its end", true, [] { SD_PlaySound(25); }, false},
        {"placed sound cuts it off", false, [] { Level_PlaySoundAtTile(25, 40, 41); }, true},
        {"placed sound after its end", true, [] { Level_PlaySoundAtTile(25, 40, 41); }, true},
    };
    Devices(2, 2, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SD_HaltDigitized();
        for (int i = 0; i < 400 && Mix_Playing(0); ++i) SDL_Delay(5);
        SD_TakeFinishedChannels();
        Level_ResetSoundPlaces();
        Level_PlaySoundAtTile(27, 3, 4);
        ASSERT_TRUE(positionedSounds[0].active);
        if (c.endsFirst) {
            for (int i = 0; i < 400 && Mix_Playing(0); ++i) SDL_Delay(5);
        }
        c.second();
        Level_UpdateSoundPositions();
        if (!c.placedAfter) {
            EXPECT_FALSE(positionedSounds[0].active);
        } else if (positionedSounds[0].active) {
            EXPECT_EQ(positionedSounds[0].x, (40 << 16) + 0x8000);
        } else {
            // Forgotten only because the placed successor has ended too.
            EXPECT_FALSE(Mix_Playing(0));
        }
    }
}

TEST_F(SoundManager, WorldSoundForgetsThePlaceAtOnce) {
    Devices(2, 2, 0);
    Level_ResetSoundPlaces();
    Level_PlaySoundAtTile(27, 3, 4);
    ASSERT_TRUE(positionedSounds[0].active);
    Level_PlaySound(25);
    EXPECT_FALSE(positionedSounds[0].active);
}

TEST_F(SoundManager, DevicesOffPlayNothingEvenUncached) {
    Devices(0, 0, 0);
    CA_CloseAudio();
    EXPECT_EQ(SD_PlaySound(22), 0);
    EXPECT_EQ(SD_PlaySound(40), 0);
    EXPECT_EQ(SD_PlaySound(-1), 0);
    CA_OpenAudio();
    Devices(1, 0, 0);
    // The PC-speaker effects are loaded; switching without loading is fatal.
    SD_SetSoundMode(2);
    CA_DropAudio(audioFmBase + 40);
    EXPECT_EQ(test::FatalMessageOf([] { SD_PlaySound(40); }), "SD_PlaySound() - Uncached sound");
}

TEST_F(SoundManager, SoundModes) {
    EXPECT_EQ(test::FatalMessageOf([] { SD_SetSoundMode(3); }), "SD_SetSoundMode: Invalid sound mode 3");
    Open();
    EXPECT_TRUE(SD_SetSoundMode(2));
    EXPECT_EQ(effectDevice, 2);
    SD_CloseAudio();
    EXPECT_FALSE(fmAvailable);
    EXPECT_TRUE(SD_SetSoundMode(2));
    EXPECT_EQ(effectDevice, 1) << "AdLib without the chip becomes the speaker";
    EXPECT_FALSE(SD_SelectMusicDevice(1));
    SD_SelectDigiDevice(2);
    EXPECT_EQ(digiDevice, 0);
}

TEST_F(SoundManager, MusicStartsHaltsAndResumes) {
    Devices(2, 2, 1);
    const int chunk = audioMusicBase + 5;
    {
        // The audio thread is held, so a slow build cannot let the song run
        // on between the two calls.
        FrozenStreams frozen;
        SD_StartMusic(chunk, 0);
        EXPECT_TRUE(SD_MusicPlaying());
        EXPECT_EQ(SD_HaltMusic(), 0) << "halting at once is position 0";
        EXPECT_FALSE(SD_MusicPlaying());
    }
    SD_StartMusic(chunk, 0);
    SDL_Delay(300);
    const int at = SD_HaltMusic();
    EXPECT_GT(at, 0);
    EXPECT_EQ(at % 2, 0) << "positions fall on whole records";
    SD_StartMusic(chunk, at);
    EXPECT_TRUE(SD_MusicPlaying());
    EXPECT_GE(SD_HaltMusic(), at);
    SD_ResumeSequencer();
    EXPECT_TRUE(SD_MusicPlaying());
    const uint32_t words = CA_FetchAudio(chunk) / 2;
    EXPECT_EQ(test::FatalMessageOf([&] { SD_StartMusic(chunk, static_cast<int>(words)); }),
              "SD_StartMusic: Illegal startoffs provided!");
    Open();
    Devices(2, 2, 0);
    SD_StartMusic(chunk, 0);
    EXPECT_FALSE(SD_MusicPlaying()) << "music off only stops the song";
}

TEST_F(SoundManager, WithoutADeviceNothingWaits) {
    SD_CloseAudio();
    EXPECT_EQ(test::FatalMessageOf([] { SD_PrepareSound(0); }),
              "SD_PrepareSound(0): DigiList not initialized!\n");
    effectDevice = 1;
    CA_OpenAudio();
    CA_LoadEffectSet(effectDevice);
    EXPECT_EQ(SD_PlaySound(40), 0);
    const uint32_t start = SDL_GetTicks();
    SD_AwaitEffectEnd();
    EXPECT_LT(SDL_GetTicks() - start, 1000u);
    SD_RegisterDigiSounds();
    EXPECT_EQ(SD_DigiOfSound(27), 4) << "the tables are filled, nothing is prepared";
}

// Requests, positions and music from the game thread while the audio thread
// mixes: the ThreadSanitizer build runs this one too.
TEST_F(SoundManager, RequestsWhileTheAudioThreadRuns) {
    Devices(2, 2, 1);
    ComputeTrigTables();
    ResetActorList();
    playerActor->posX = playerActor->posY = 0x208000;
    const uint32_t end = SDL_GetTicks() + 600;
    int round = 0;
    while (SDL_GetTicks() < end) {
        if (round % 50 == 0) SD_StartMusic(audioMusicBase + 5, 0);
        Level_PlaySoundAt(round % 3 == 0 ? 22 : 42, 0x218000 + (round % 5) * 0x10000, 0x208000);
        if (round % 7 == 0) SD_PlaySound(40);
        Level_UpdateSoundPositions();
        (void)SD_CurrentEffect();
        if (round % 11 == 0) SD_HaltEffects();
        if (round % 13 == 0) {
            SD_SetSoundMode(round % 26 == 0 ? 1 : 2);
            CA_LoadEffectSet(effectDevice);
        }
        ++round;
        SDL_Delay(2);
    }
    SD_HaltMusic();
    SD_HaltEffects();
}

}  // namespace
