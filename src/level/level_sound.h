// The positional sound of level things: attenuation of a sound at a map
// point for the two stereo sides, as heard from the view of the last frame.
#pragma once

#include <cstdint>


// 0 full volume .. 8 silence, for the two stereo sides.
struct SoundAttenuation {
    uint8_t a;
    uint8_t b;
};
inline constexpr int attenuationRows = 15;
inline constexpr int attenuationColumns = 30;
extern const uint8_t attenuationA[attenuationRows][attenuationColumns];
extern const uint8_t attenuationB[attenuationRows][attenuationColumns];

// The listener: the eye position and the sine and cosine of the view angle.
struct SoundListener {
    int32_t x;
    int32_t y;
    int32_t sine;
    int32_t cosine;
};
// The listener: the eye position and heading of the last frame drawn.
SoundListener Level_SoundListener();
SoundAttenuation Level_AttenuationFrom(const SoundListener& listener, int32_t x, int32_t y);
// Attenuation of a sound at the Fixed16 map position (x, y).
SoundAttenuation Level_SoundAttenuation(int32_t x, int32_t y);
// Every sound of the world goes through these two: heard alike on both
// sides, or placed at the Fixed16 map point (x, y).
void Level_PlaySound(int sound);
void Level_PlaySoundAt(int sound, int32_t x, int32_t y);
// A sound placed at the centre of tile (x, y).
void Level_PlaySoundAtTile(int sound, int x, int y);
// Told of every sound the world requests, after the request; positioned is
// true for a placed sound. Tests listen here; null by default.
using WorldSoundTap = void (*)(int sound, bool positioned);
extern WorldSoundTap worldSoundTap;
// Re-places every positioned sound that is still playing (once a frame).
void Level_UpdateSoundPositions();
// Forgets a channel's position (its sound has finished).
void Level_ForgetSoundChannel(int channel);

inline constexpr int positionedChannelCount = 8;
struct PositionedSound {
    bool active = false;
    int32_t x = 0;
    int32_t y = 0;
};
// Where each sound channel's positioned sound was placed, so that it can be
// re-placed as the listener moves.
struct SoundPlaces {
    PositionedSound positionedSounds[positionedChannelCount] = {};
};
extern SoundPlaces soundPlaces;
// Forgets every channel's position.
void Level_ResetSoundPlaces();

inline constexpr auto& positionedSounds = soundPlaces.positionedSounds;
