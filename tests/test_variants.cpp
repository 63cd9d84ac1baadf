// The editions' translation tables and the settings applied after the choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "variants/variants.h"

namespace {

// The tests pin down the per-edition tables in gameVariants, then the functions that read them. A
// table is indexed by logical id and gives the edition's own number, or -1 where the edition lacks
// that id. Table tests pick an edition by index and need no setup. The AudioChunkOf and
// ApplyVariantSettings tests first choose one with SetCurrentVariant, which is shared state, and
// put edition 0 back at the end.
struct Probe {
    int variant;
    int logical;
    int expected;
};

// Probes sit on both sides of gaps, where a miscounted run would shift what follows. In edition 0,
// id 2 gives 2, id 3 is absent and id 4 gives 3. Edition 4 does not rise with the id: 23 gives 16,
// 24 gives 5 and 32 gives 4, so a chunk number can't be derived from its neighbours.
TEST(LayoutTables, GraphicsMapAtRunBoundaries) {
    const Probe probes[] = {
        {0, 0, 0},     {0, 2, 2},     {0, 3, -1},    {0, 4, 3},     {0, 5, 4},
        {0, 6, -1},    {0, 12, 5},    {0, 18, 6},    {0, 21, 9},    {0, 23, 10},
        {0, 30, 17},   {0, 32, 18},   {0, 56, 42},   {0, 57, -1},   {0, 60, 43},
        {0, 102, 85},  {0, 103, -1},  {0, 114, 86},  {0, 117, 89},  {0, 126, 90},
        {0, 133, 91},  {0, 173, 131}, {0, 174, -1},  {0, 180, 132}, {0, 183, 135},
        {0, 185, 137}, {0, 186, -1},  {0, 197, 138}, {0, 207, 148}, {0, 208, -1},
        {1, 4, 3},     {1, 30, 29},   {1, 31, -1},   {1, 32, 30},   {1, 183, 147},
        {1, 207, 160}, {2, 21, 20},   {2, 22, -1},   {2, 23, 21},   {2, 54, 51},
        {2, 55, -1},   {2, 183, 144}, {2, 207, 157}, {3, 183, 147}, {4, 3, 3},
        {4, 4, -1},    {4, 23, 16},   {4, 24, 5},    {4, 27, 8},    {4, 28, 17},
        {4, 32, 4},    {4, 33, 21},   {4, 40, 15},   {4, 41, 9},    {4, 43, 28},
        {4, 55, 10},   {4, 60, 36},   {4, 114, 90},  {4, 115, -1},  {4, 116, 91},
        {4, 126, 29},  {4, 132, 35},  {4, 133, 101}, {4, 179, 147}, {4, 180, -1},
        {4, 181, 148}, {4, 183, 150}, {4, 186, 153}, {4, 196, 163}, {4, 198, 164},
        {4, 202, 168}, {4, 203, -1},  {5, 104, 75},  {5, 105, -1},  {5, 114, 76},
        {5, 116, 77},  {5, 117, 78},  {5, 118, -1},  {5, 127, 30},  {5, 128, -1},
        {5, 133, 79},  {5, 181, 126}, {5, 186, 131}, {5, 187, -1},  {5, 198, 132},
        {5, 199, -1},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << "variant " << p.variant << " id " << p.logical);
        EXPECT_EQ(LayoutLookup(gameVariants[p.variant].graphicsMap, p.logical), p.expected);
    }
}

TEST(LayoutTables, LastChunkOfEachEditionIsItsChunkCountMinusOne) {
    // The highest chunk each graphicsMap names is the last chunk of the file.
    for (int v = 0; v < variantCount; ++v) {
        // Starting at -1 lets absent entries, which are also -1, leave the result unchanged.
        int highest = -1;
        // The explicit int is needed because the arguments are an int and an int16_t, from which
        // std::max can't deduce one type.
        for (int16_t c : gameVariants[v].graphicsMap) highest = std::max<int>(highest, c);
        EXPECT_EQ(highest, gameVariants[v].graphicsChunkCount - 1) << "variant " << v;
    }
}

TEST(LayoutTables, SoundMusicAndSpriteMapsAtBoundaries) {
    EXPECT_EQ(LayoutLookup(gameVariants[0].soundMap, 2), 2);
    EXPECT_EQ(LayoutLookup(gameVariants[0].soundMap, 3), -1);
    EXPECT_EQ(LayoutLookup(gameVariants[0].soundMap, 62), 61);
    EXPECT_EQ(LayoutLookup(gameVariants[0].soundMap, 64), 62);
    EXPECT_EQ(LayoutLookup(gameVariants[0].soundMap, 102), 86);
    EXPECT_EQ(LayoutLookup(gameVariants[4].soundMap, 87), 50);
    EXPECT_EQ(LayoutLookup(gameVariants[4].soundMap, 101), 8);
    EXPECT_EQ(LayoutLookup(gameVariants[4].soundMap, 102), 1);
    EXPECT_EQ(LayoutLookup(gameVariants[4].soundMap, 82), 80);
    EXPECT_EQ(LayoutLookup(gameVariants[0].musicMap, 0), -1);
    EXPECT_EQ(LayoutLookup(gameVariants[0].musicMap, 19), 16);
    EXPECT_EQ(LayoutLookup(gameVariants[0].musicMap, 37), 26);
    EXPECT_EQ(LayoutLookup(gameVariants[4].musicMap, 26), 23);
    EXPECT_EQ(LayoutLookup(gameVariants[4].musicMap, 35), 7);
    EXPECT_EQ(LayoutLookup(gameVariants[0].spriteMap, 49), 49);
    EXPECT_EQ(LayoutLookup(gameVariants[0].spriteMap, 50), -1);
    EXPECT_EQ(LayoutLookup(gameVariants[0].spriteMap, 54), 50);
    EXPECT_EQ(LayoutLookup(gameVariants[0].spriteMap, 388), 384);
    // Ids 388 and 483 name neighbouring sprites, 384 and 385, so the distance between id and
    // sprite jumps from 4 to 98. The next probe checks that it holds to the end: 533 - 98 = 435.
    EXPECT_EQ(LayoutLookup(gameVariants[0].spriteMap, 483), 385);
    EXPECT_EQ(LayoutLookup(gameVariants[0].spriteMap, 533), 435);
    EXPECT_EQ(LayoutLookup(gameVariants[4].spriteMap, 291), 291);
    EXPECT_EQ(LayoutLookup(gameVariants[4].spriteMap, 374), 292);
    EXPECT_EQ(LayoutLookup(gameVariants[4].spriteMap, 514), 401);
    EXPECT_EQ(LayoutLookup(gameVariants[4].spriteMap, 533), 420);
}

TEST(LayoutTables, SavedGameTablesInvertEachOther) {
    for (int v = 0; v < variantCount; ++v) {
        const GameVariant& g = gameVariants[v];
        // The sizes are asserted, not just expected, because the loops below index both tables up
        // to these counts.
        ASSERT_EQ(static_cast<int>(g.savedToState.size()), g.savedStateCount);
        ASSERT_EQ(static_cast<int>(g.savedToSprite.size()), g.savedSpriteCount);
        // Going from saved number to state and back must return the same number, which also proves
        // that no two saved numbers share a state.
        for (int saved = 0; saved < g.savedStateCount; ++saved)
            EXPECT_EQ(g.stateToSaved[g.savedToState[saved]], saved) << v << " " << saved;
        // Sprites get a weaker check than states: each saved sprite only has to exist in its
        // edition.
        for (int saved = 0; saved < g.savedSpriteCount; ++saved)
            EXPECT_NE(g.spriteMap[g.savedToSprite[saved]], -1) << v << " " << saved;
    }
}

// Ids come in blocks of 103. The first three use soundMap and add 0, 1 or 2 times the edition's
// sound count; from 309 on, musicMap is used and three times that count is added. Edition 0 has 87
// sounds, so 103 + 4 gives 3 + 87 = 90, and 309 + 1 gives 0 + 3 * 87 = 261.
TEST(AudioChunkOf, RangesMapThroughSoundAndMusicTables) {
    SetCurrentVariant(0);
    EXPECT_EQ(AudioChunkOf(103 + 4), 90);
    EXPECT_EQ(AudioChunkOf(309 + 1), 261);
    // An absent entry must stay -1; adding the block's base to it would give 260, a chunk of
    // another block.
    EXPECT_EQ(AudioChunkOf(309 + 0), -1);
    EXPECT_EQ(AudioChunkOf(4), 3);
    EXPECT_EQ(AudioChunkOf(206 + 4), 3 + 2 * 87);
    EXPECT_EQ(AudioChunkOf(3), -1);
    EXPECT_EQ(AudioChunkOf(-1), -1);
    EXPECT_EQ(AudioChunkOf(audioIds), -1);
    SetCurrentVariant(4);
    EXPECT_EQ(AudioChunkOf(103 + 102), 1 + 81);
    // With 81 sounds in edition 4, music starts at 3 * 81 = 243.
    EXPECT_EQ(AudioChunkOf(309 + 0), 243);
    SetCurrentVariant(0);
}

TEST(Variants, DemoEditionSharesEveryMapButGraphicsWithTheFullSecondGame) {
    const GameVariant& full = gameVariants[4];
    const GameVariant& demo = gameVariants[5];
    // Comparing data() pointers checks that both editions use the same storage, not merely equal
    // contents.
    EXPECT_EQ(full.soundMap.data(), demo.soundMap.data());
    EXPECT_EQ(full.musicMap.data(), demo.musicMap.data());
    EXPECT_EQ(full.spriteMap.data(), demo.spriteMap.data());
    EXPECT_EQ(full.stateToSaved.data(), demo.stateToSaved.data());
    EXPECT_NE(full.graphicsMap.data(), demo.graphicsMap.data());
    EXPECT_EQ(LayoutLookup(full.graphicsMap, 115), -1);
}

TEST(Variants, PictureGroupsAndLatchRange) {
    const GameVariant& a = gameVariants[0];
    EXPECT_TRUE(a.pictureGroups[0].empty());
    // The ids are 23..30 and 32..56, 8 and 25 of them; 31 is skipped because the graphics map goes
    // from chunk 17 at id 30 straight to 18 at id 32.
    ASSERT_EQ(a.pictureGroups[2].size(), 8u + 25u);
    EXPECT_EQ(a.pictureGroups[2].front(), 23);
    EXPECT_EQ(a.pictureGroups[2].back(), 56);
    EXPECT_EQ(gameVariants[2].pictureGroups[2].back(), 54);
    const GameVariant& c = gameVariants[4];
    ASSERT_EQ(c.pictureGroups[0].size(), 6u);
    EXPECT_EQ(c.pictureGroups[0][0], 3);
    // Id 32 follows id 3 because they are chunks 3 and 4 in this edition, so a group need not be
    // in ascending id order.
    EXPECT_EQ(c.pictureGroups[0][1], 32);
    EXPECT_EQ(c.pictureGroups[1].back(), 40);
    EXPECT_EQ(c.pictureGroups[9].size(), 47u + 2u);
    for (const GameVariant& v : gameVariants) {
        EXPECT_EQ(v.latchFirst, 133);
        EXPECT_EQ(v.latchLast, 182);
        EXPECT_EQ(v.pictureGroups[8].size(), 43u);
    }
}

struct SettingsCase {
    int variant;
    const char* base;
    // Kept apart from base because the two can differ, as in cvd with cv2; the saved game and demo
    // names must end in this one.
    const char* fileExt;
    int expectedOffsets;
    int episodes;
    const char* firstQuit;
    int disabledColour;
};

TEST(Variants, SettingsAppliedAfterTheChoice) {
    const SettingsCase cases[] = {
        {0, "hm6", "hm6", 150, 6, "Dost thou", 43},
        {1, "hm3", "hm3", 159, 3, "Dost thou", 43},
        {3, "hm1", "hm1", 157, 1, "Dost thou", 43},
        {4, "cvd", "cv2", 170, 1, "Heroes don't", 155},
        {5, "cvm", "cvm", 134, 1, "Heroes don't", 155},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.base);
        // The choice must come before ApplyVariantSettings, which is given only the two names and
        // not the edition's index.
        SetCurrentVariant(c.variant);
        testing::internal::CaptureStdout();
        ApplyVariantSettings(c.base, c.fileExt);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, std::string("Game layout: ") + gameVariants[c.variant].displayName + "\n");
        EXPECT_EQ(ExpectedGraphicsOffsets(), c.expectedOffsets);
        int selectable = 0;
        for (bool e : episodeAvailable) selectable += e;
        EXPECT_EQ(selectable, c.episodes);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(quitMessages[0].rfind(c.firstQuit, 0), 0u);
        EXPECT_EQ(disabledEntryColour, c.disabledColour);
        EXPECT_EQ(saveGameFileName, std::string("savegam?.") + c.fileExt);
        EXPECT_EQ(demoFileName, std::string("DEMO?.") + c.fileExt);
    }
    SetCurrentVariant(0);
}

TEST(Variants, QuitMessagesFitTheirSlots) {
    // strlen leaves out the terminating zero, so the longest message that passes takes 81 bytes.
    for (const char* m : firstGameQuitMessages) EXPECT_LE(std::strlen(m), 80u);
    for (const char* m : secondGameQuitMessages) EXPECT_LE(std::strlen(m), 80u);
}

}  // namespace
