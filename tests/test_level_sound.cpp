// Stereo attenuation of sounds in the level, against values worked out by
// hand from the two tables.
#include <gtest/gtest.h>

#include "actors/actors.h"
#include "hm_game/hm_game.h"
#include "startup/startup.h"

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

TEST(LevelSound, ListenerIsTheEyeBehindThePlayer) {
    ComputeTrigTables();
    ResetActorList();
    playerActor->posX = (10 << 16) + 0x8000;
    playerActor->posY = (10 << 16) + 0x8000;
    playerActor->facing = 0;
    const SoundListener listener = Level_SoundListener();
    EXPECT_EQ(listener.x, playerActor->posX - 0x5700);
    EXPECT_EQ(listener.y, playerActor->posY);
    EXPECT_EQ(listener.sine, 0);
    EXPECT_EQ(listener.cosine, 0x10000);
    // 2 tiles less 0x2000 ahead of the player is still 2 tiles from the eye.
    const SoundAttenuation at = Level_SoundAttenuation(playerActor->posX + 2 * tile - 0x2000,
                                                       playerActor->posY);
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
