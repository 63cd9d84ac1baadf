// Sounds of things in the level: each side's volume follows where the sound
// is relative to the view of the last frame drawn (its eye position and
// heading), and sounds still playing are re-placed every frame as the view
// moves.
#include "level/level_sound.h"

#include "sound/sound.h"
#include "level/view_state.h"

// Rows: tiles ahead of (or behind) the listener, 0..14; columns: tiles to
// the side, -15..14 shifted by 15. 0 is full volume, 8 silence.
const uint8_t attenuationA[attenuationRows][attenuationColumns] = {
    {8, 8, 8, 8, 8, 8, 8, 8, 5, 3, 1, 0, 0, 0, 0, 0, 6, 7, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 6, 4, 2, 0, 0, 0, 0, 0, 4, 6, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 6, 4, 2, 1, 0, 0, 0, 1, 4, 6, 6, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 7, 5, 3, 2, 1, 0, 1, 2, 4, 5, 6, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 6, 5, 3, 3, 2, 2, 3, 4, 5, 6, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 6, 5, 4, 4, 4, 4, 5, 6, 6, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 6, 6, 5, 5, 5, 6, 6, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 7, 6, 6, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
};

// This is attenuationA mirrored left to right: entry [row][c] here equals attenuationA[row][29 -
// c], so an edit to one table needs the matching edit in the other. Rows 8 to 14 are silence in
// both, so a sound eight or more whole tiles ahead is not heard.
const uint8_t attenuationB[attenuationRows][attenuationColumns] = {
    {8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 7, 7, 7, 6, 0, 0, 0, 0, 0, 1, 3, 5, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 7, 7, 6, 4, 0, 0, 0, 0, 0, 2, 4, 6, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 7, 6, 6, 4, 1, 0, 0, 0, 1, 2, 4, 6, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 7, 6, 5, 4, 2, 1, 0, 1, 2, 3, 5, 7, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 6, 5, 4, 3, 2, 2, 3, 3, 5, 6, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 6, 6, 5, 4, 4, 4, 4, 5, 6, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 6, 6, 5, 5, 5, 6, 6, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 6, 6, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
};

SoundPlaces soundPlaces;

// Assigns in place, so the positionedSounds reference stays valid. It makes no sound call: a sound
// still playing just stops being re-placed.
void Level_ResetSoundPlaces() { soundPlaces = SoundPlaces{}; }

namespace {

// Fixed16 product rounded to nearest: adding 0x8000 before the shift adds half a unit. The 64-bit
// operands keep the product from overflowing before it is shifted back.
int32_t RoundedProduct(int64_t a, int64_t b) {
    return static_cast<int32_t>((a * b + 0x8000) >> 16);
}

}  // namespace

SoundListener Level_SoundListener() { return {eyeX, eyeY, headingSin, headingCos}; }

// Turns the map offset into whole tiles ahead and to the side, then looks both volumes up. With
// sine 0 and cosine 0x10000, a sound at dx = 0x30000, dy = -0x20000 gives forward 3, side -2 and
// column 13, hence a = 0 and b = 4.
SoundAttenuation Level_AttenuationFrom(const SoundListener& listener, int32_t x, int32_t y) {
    const int64_t dx = int64_t{x} - listener.x;
    const int64_t dy = int64_t{y} - listener.y;
    // The shift rounds down, not toward zero: half a tile ahead gives 0, half a tile behind gives
    // -1 and so row 1.
    const int64_t forward =
        (int64_t{RoundedProduct(dx, listener.cosine)} - RoundedProduct(dy, listener.sine)) >> 16;
    const int64_t side =
        (int64_t{RoundedProduct(dx, listener.sine)} + RoundedProduct(dy, listener.cosine)) >> 16;
    // Clamping keeps the index inside the table, and the outermost columns and the last row hold
    // only 8, so anything farther away comes out silent.
    int64_t column = side < -15 ? -15 : side > 14 ? 14 : side;
    // Dropping the sign makes a sound behind as loud as one equally far ahead.
    int64_t row = forward < 0 ? -forward : forward;
    if (row > 14) row = 14;
    return {attenuationA[row][column + 15], attenuationB[row][column + 15]};
}

SoundAttenuation Level_SoundAttenuation(int32_t x, int32_t y) {
    return Level_AttenuationFrom(Level_SoundListener(), x, y);
}

WorldSoundTap worldSoundTap = nullptr;

void Level_PlaySound(int sound) {
    // A sound heard alike on both sides owns its channel now: the place of
    // the sound it cut off is forgotten at once.
    const int started = SD_PlaySound(sound);
    // SD_PlaySound's result counts channels from 1, while the records count from 0. A result
    // outside 1..8 leaves every record as it was.
    if (started >= 1 && started <= positionedChannelCount) Level_ForgetSoundChannel(started - 1);
    if (worldSoundTap) worldSoundTap(sound, false);
}

// The volumes are handed over before the request because the channel is known only once
// SD_PlaySound returns. The record keeps the map point, not the volumes, so that later frames can
// work them out again for a moved view.
void Level_PlaySoundAt(int sound, int32_t x, int32_t y) {
    const SoundAttenuation at = Level_SoundAttenuation(x, y);
    SD_QueuePosition(at.a, at.b);
    const int started = SD_PlaySound(sound);
    if (started >= 1 && started <= positionedChannelCount)
        positionedSounds[started - 1] = {true, x, y};
    // Runs even when no channel was recorded, so the tap hears of requests, not of sounds that
    // started.
    if (worldSoundTap) worldSoundTap(sound, true);
}

void Level_PlaySoundAtTile(int sound, int x, int y) {
    // Adding 0x8000 is half a tile: tile 5 becomes 0x58000, or 5.5.
    Level_PlaySoundAt(sound, (x << 16) + 0x8000, (y << 16) + 0x8000);
}

// Call it once the frame's eye and heading are set, since the volumes are worked out from them.
void Level_UpdateSoundPositions() {
    // Channels whose sound has ended since the last frame are forgotten
    // first; the audio thread only reports them.
    const uint8_t finished = SD_TakeFinishedChannels();
    for (int channel = 0; channel < positionedChannelCount; ++channel)
        if (finished & (1u << channel)) Level_ForgetSoundChannel(channel);
    for (int channel = 0; channel < positionedChannelCount; ++channel) {
        const PositionedSound& sound = positionedSounds[channel];
        // Channels without a record are skipped, so sounds heard alike on both sides keep their
        // volume.
        if (!sound.active) continue;
        const SoundAttenuation at = Level_SoundAttenuation(sound.x, sound.y);
        SD_SetPosition(channel, at.a, at.b);
    }
}

void Level_ForgetSoundChannel(int channel) {
    // A number outside 0..7 is ignored; the default record has active false.
    if (channel >= 0 && channel < positionedChannelCount) positionedSounds[channel] = {};
}
