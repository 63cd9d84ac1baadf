// Stereo attenuation of sounds in the level, against values worked out by
// hand from the two tables.
#include <gtest/gtest.h>

#include "actors/actors.h"
#include "hm_game/hm_game.h"
#include "platform/trig.h"
#include "view3d/view3d.h"

namespace {

constexpr int32_t tile = 0x10000;

struct AttenuationCase {
    const char* name;
    int facing;
    int32_t dx, dy;  // sound position relative to the listener
    uint8_t a, b;
};

TEST(LevelSound, AttenuationByPositionRelativeToTheView) {
    ComputeTrigTables();
    const AttenuationCase cases[] = {
        // Facing east: ahead is +x, the positive side is +y (south).
        {"3 ahead", 0, 3 * tile, 0, 2, 1},
        {"at the listener", 0, 0, 0, 0, 0},
        {"5 behind", 0, -5 * tile, 0, 4, 4},
        {"2 to the south side", 0, 0, 2 * tile, 7, 0},
        {"3 to the north side", 0, 0, -3 * tile, 0, 7},
        // Half a tile to the north rounds down to column -1.
        {"3 ahead, half a tile north", 0, 3 * tile, -tile / 2, 1, 2},
        {"far to the side", 0, 0, 40 * tile, 8, 8},
        {"far to the other side", 0, 0, -40 * tile, 8, 8},
        {"far ahead", 0, 100 * tile, 0, 8, 8},
        // Facing north: ahead is -y.
        {"2 ahead facing north", 90, 0, -2 * tile, 1, 0},
        {"2 east facing north is the south-facing side", 90, 2 * tile, 0, 7, 0},
        // Facing west: ahead is -x.
        {"3 ahead facing west", 180, -3 * tile, 0, 2, 1},
    };
    for (const AttenuationCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SoundListener listener{20 * tile, 30 * tile, trigSine[c.facing],
                                     trigSine[c.facing + 90]};
        const SoundAttenuation at =
            Level_AttenuationFrom(listener, listener.x + c.dx, listener.y + c.dy);
        EXPECT_EQ(at.a, c.a);
        EXPECT_EQ(at.b, c.b);
    }
}

// The listener is the view of the last frame drawn, not a fresh look at
// the player (who may have moved or turned since).
TEST(LevelSound, ListenerIsTheFramesView) {
    ComputeTrigTables();
    ResetActorList();
    playerActor->posX = (30 << 16) + 0x8000;
    playerActor->posY = (30 << 16) + 0x8000;
    playerActor->facing = 90;
    eyeX = (10 << 16) + 0x8000 - 0x5700;
    eyeY = (10 << 16) + 0x8000;
    headingSin = 0;
    headingCos = 0x10000;
    const SoundListener listener = Level_SoundListener();
    EXPECT_EQ(listener.x, eyeX);
    EXPECT_EQ(listener.y, eyeY);
    EXPECT_EQ(listener.sine, 0);
    EXPECT_EQ(listener.cosine, 0x10000);
    // 2 tiles ahead of the eye, straight on.
    const SoundAttenuation at = Level_SoundAttenuation(eyeX + 2 * tile, eyeY);
    EXPECT_EQ(at.a, attenuationA[2][15]);
    EXPECT_EQ(at.b, attenuationB[2][15]);
    EXPECT_NE(attenuationA[2][15], attenuationA[1][15]);
}

TEST(LevelSound, TablesBeyondRowSevenAreSilent) {
    for (int row = 8; row < attenuationRows; ++row)
        for (int column = 0; column < attenuationColumns; ++column) {
            EXPECT_EQ(attenuationA[row][column], 8);
            EXPECT_EQ(attenuationB[row][column], 8);
        }
    // Spot checks against the rows as written.
    EXPECT_EQ(attenuationA[0][8], 5);
    EXPECT_EQ(attenuationA[7][14], 6);
    EXPECT_EQ(attenuationB[0][21], 5);
    EXPECT_EQ(attenuationB[7][17], 7);
}

TEST(LevelSound, FinishedChannelsAreForgotten) {
    positionedSounds[3] = {true, 1, 2};
    Level_ForgetSoundChannel(3);
    EXPECT_FALSE(positionedSounds[3].active);
    Level_ForgetSoundChannel(-1);
    Level_ForgetSoundChannel(positionedChannelCount);
}

}  // namespace
