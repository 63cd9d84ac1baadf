// The actor state table, the kinds' entry states, the static-info tables and
// the sprite roles derived from them, checked for structure and for agreement
// with the editions' layout tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "actors/actors.h"
#include "actors/routines.h"
#include "doors/statics_table.h"
#include "enemies/kind_states.h"
#include "enemies/state_table.h"
#include "sprites/sprite_roles.h"
#include "variants/variants.h"

namespace {

// Treats the actor states as a graph whose edges are the nextIndex fields, and checks that graph
// against the tables built around it: kind entries, saved-game layouts, sprite maps, static rows
// and sprite roles. Structure is read from the constant defaults through this accessor, while the
// live stateTable is written by the restore test alone, which puts it back. The helpers list a
// game's variants, walk successor chains and pick entry states by the routine that enters them.
// Much of the checking is by round trip or by comparing two independent derivations, so a wrong
// row tends to fail where the tables meet.
const ActorState& At(int index) { return stateTableDefaults[static_cast<size_t>(index)]; }

// The game is matched as a bit mask, so a mask with both bits set selects the variants of either
// game. Indexes are returned because the tests print them in their failure messages.
std::vector<int> VariantsOf(GameSet game) {
    std::vector<int> out;
    for (int v = 0; v < variantCount; ++v)
        if (GameOf(gameVariants[v]) & game) out.push_back(v);
    return out;
}

// The states a chain of successors passes through from start, and the state
// at which it first comes back to one already passed.
struct Chain {
    // In walking order, with no state listed twice; the start state comes first.
    std::vector<int> passed;
    // Follow overwrites this on each step, so what remains is the successor of the last state
    // passed. The -1 survives only in a Chain that was never walked.
    int loopsTo = -1;
};

// Stops at the first state already seen, so it ends on any finite table as long as nextIndex stays
// in range. With successors 5 to 6, 6 to 7 and 7 to 6, passed is {5, 6, 7} and loopsTo is 6. A
// state that names itself gives loopsTo equal to the last element of passed.
Chain Follow(int start) {
    Chain c;
    std::set<int> seen;
    for (int s = start; !seen.count(s); s = At(s).nextIndex) {
        seen.insert(s);
        c.passed.push_back(s);
        c.loopsTo = At(s).nextIndex;
    }
    return c;
}

// The state a chain loops back to has been passed already, so searching this list covers the loop
// as well.
bool Passes(const Chain& c, int state) {
    return std::find(c.passed.begin(), c.passed.end(), state) != c.passed.end();
}

// Routine names are compared by content. The pointers refer into what KindEntries() returns, so
// that storage has to outlive the result.
std::vector<const KindEntry*> EntriesBy(std::string_view routine) {
    std::vector<const KindEntry*> out;
    for (const KindEntry& e : KindEntries())
        if (routine == e.by) out.push_back(&e);
    return out;
}

}  // namespace

TEST(StateTable, NamesAndLookupsAgreeWithIndexes) {
    std::set<std::string> names;
    for (int i = 0; i < stateCount; ++i) {
        std::string name = At(i).name;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(name.rfind("ST_", 0), 0u) << i;
        EXPECT_TRUE(names.insert(name).second) << "duplicate " << name;
        EXPECT_EQ(FindState(name), i);
        EXPECT_EQ(StateName(i), name);
        // Both the live table and the defaults must resolve to the same index, since code may hold
        // a pointer into either.
        EXPECT_EQ(StateIndexOf(&stateTable[static_cast<size_t>(i)]), i);
        EXPECT_EQ(StateIndexOf(&stateTableDefaults[static_cast<size_t>(i)]), i);
    }
    EXPECT_EQ(FindState(""), -1);
    // A well-formed name that no state has must fail, not settle for a state with a similar name.
    EXPECT_EQ(FindState("ST_RiflemanChase7"), -1);
    EXPECT_STREQ(StateName(-1), "?");
    EXPECT_STREQ(StateName(stateCount), "?");
    ActorState elsewhere{};
    EXPECT_EQ(StateIndexOf(&elsewhere), -1);
    EXPECT_EQ(StateIndexOf(nullptr), -1);
    // One past the end is the nearest address that must be refused; an upper bound that is off by
    // one would return stateCount here.
    EXPECT_EQ(StateIndexOf(stateTable.data() + stateCount), -1);
}

TEST(StateTable, FixedEntriesAreAsTheEngineExpects) {
    // The null state and the view hold are all zero; the player's two states
    // differ only in their routine.
    for (int s : {int(ST_Null), int(ST_ViewHold)}) {
        EXPECT_EQ(At(s).sprite, 0);
        EXPECT_EQ(At(s).duration, 0);
        EXPECT_EQ(At(s).perFrame, nullptr);
        EXPECT_EQ(At(s).onExit, nullptr);
        // ST_Null is its own successor, so a chain that reaches it stays there. Follow then
        // reports ST_Null as the loop target, which the tests of chain endings rely on.
        EXPECT_EQ(At(s).nextIndex, ST_Null);
    }
    EXPECT_EQ(At(ST_PlayerIdle).perFrame, &PlayerTick);
    EXPECT_EQ(At(ST_PlayerAttack).perFrame, &PlayerAttackTick);
    // The view hold has to remain the last row; a state added after it fails here.
    EXPECT_EQ(ST_ViewHold, stateCount - 1);
    EXPECT_EQ(At(ST_ImpostorFire1).onExit, &ImpostorFlame);
    EXPECT_EQ(At(ST_JuggernautDie3).onExit, &ArmorShed);
}

TEST(StateTable, FieldsAreWithinTheirRanges) {
    for (int i = 0; i < stateCount; ++i) {
        const ActorState& s = At(i);
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(s.rotateMode >= 0 && s.rotateMode <= 2);
        EXPECT_GE(s.sprite, 0);
        // A rotating state shows eight consecutive images starting at its sprite, so the last of
        // them, sprite + 7, must also be a valid id.
        EXPECT_LT(s.sprite + (s.rotateMode == 1 ? 7 : 0), spriteIds);
        EXPECT_GE(s.duration, 0);
        EXPECT_TRUE(s.nextIndex >= 0 && s.nextIndex < stateCount);
        // Pain images are the single-image mode 2, and only they are.
        EXPECT_EQ(s.rotateMode == 2, PoseOfState(i) == Pose::Pain);
        // An exit routine runs when the time runs out: never, without a time.
        if (s.onExit) {
            EXPECT_GT(s.duration, 0);
        }
        // A timeless state without a routine can never be left; it must be a
        // resting end (a body), not the middle of an animation.
        if (s.duration == 0 && !s.perFrame) {
            EXPECT_TRUE(s.nextIndex == i || s.nextIndex == ST_Null);
        }
        // Only the player's and the null states draw nothing.
        ActorKind owner = OwnerOfState(i);
        // Sprite 0 serves as the mark for "draws nothing". The equality works both ways: an actor
        // state left at 0 fails, and so does a player state that is given an image.
        EXPECT_EQ(s.sprite == 0, owner == AK_Player || owner == AK_Empty);
        EXPECT_EQ(PoseOfState(i) == Pose::None, s.sprite == 0);
    }
}

TEST(StateTable, RestoreUndoesTheBossSpawnDurations) {
    // These durations are changed in the live table while the program runs. The test writes 140
    // into each, confirms that the defaults still hold their own value, and then restores.
    const int spawnSet[] = {ST_AlchemistDie2, ST_BombardierDie2, ST_QuartermasterDie2,
                            ST_TyrantDie2,    ST_SovereignDie2,  ST_JailerDie2,
                            ST_ColonelDie3,   ST_BrawlerDie2,    ST_GrenadierDie3};
    for (int s : spawnSet) stateTable[static_cast<size_t>(s)].duration = 140;
    EXPECT_EQ(stateTable[ST_JailerDie2].duration, 140);
    EXPECT_EQ(stateTableDefaults[ST_JailerDie2].duration, 1);
    RestoreStateTable();
    // The whole table is compared, not just the nine rows written, so a restore that disturbs
    // other rows is caught too.
    for (int i = 0; i < stateCount; ++i)
        EXPECT_EQ(stateTable[static_cast<size_t>(i)].duration, At(i).duration) << i;
}

// Starts from the states listed in KindEntries() and crosses off whatever StatesReachedFrom finds.
// A new row therefore needs a predecessor that is itself reached, or an entry of its own;
// otherwise it is reported by name.
TEST(StateTable, EveryStateIsEnteredSomehow) {
    std::vector<int16_t> starts;
    for (const KindEntry& e : KindEntries()) starts.push_back(e.state);
    std::vector<int16_t> reached = StatesReachedFrom(starts);
    std::set<int> missing;
    for (int i = 0; i < stateCount; ++i) missing.insert(i);
    for (int16_t s : reached) missing.erase(s);
    for (int s : missing) ADD_FAILURE() << StateName(s) << " is never entered";
}

TEST(StateTable, EachKindStaysInsideItsOwnAnimations) {
    // A successor that jumps into another kind's rows shows up as a state of
    // one kind owned by another. Bodies placed by the map borrow the
    // rifleman's; ST_Null, the removal, is everybody's.
    for (int k = AK_Player; k < actorKindCount; ++k) {
        if (k == AK_Corpse) continue;
        for (int16_t s : StatesOfKind(static_cast<ActorKind>(k), GS_Both))
            if (s != ST_Null) {
                // Ownership and reachability are looked up separately, so a mistyped successor
                // makes the two disagree. The message names the stray state and the kind whose
                // animation ran into it.
                EXPECT_EQ(OwnerOfState(s), k) << StateName(s) << " in " << ActorKindName(k);
            }
    }
    // And names follow their owners, but for the explosions, which are named
    // for the blast rather than the missile.
    const std::set<int> blasts = {ST_Blast1,      ST_Blast2,      ST_Blast3,
                                  ST_HeavyBlast1, ST_HeavyBlast2, ST_HeavyBlast3};
    for (int i = 0; i < stateCount; ++i) {
        ActorKind k = OwnerOfState(i);
        if (k == AK_Player || k == AK_Empty || k == AK_Corpse || blasts.count(i)) continue;
        // The name must start with "ST_" followed by the owner's name, as ST_HoundLeap5 does for
        // the hound. The text after that is free.
        EXPECT_EQ(std::string(StateName(i)).rfind(std::string("ST_") + ActorKindName(k), 0), 0u)
            << StateName(i) << " owned by " << ActorKindName(k);
    }
}

TEST(StateTable, ChainsEndTheWayTheirRoleNeeds) {
    // Deaths end in a state that names itself, so the body stays.
    for (const KindEntry* e : EntriesBy("SlayActor")) {
        Chain c = Follow(e->state);
        // The loop target equals the last state passed only when that state names itself. A death
        // that cycled between two body images would loop to the earlier one and fail.
        EXPECT_EQ(c.loopsTo, c.passed.back()) << StateName(e->state);
        EXPECT_NE(c.loopsTo, ST_Null) << StateName(e->state);
        EXPECT_EQ(PoseOfState(c.loopsTo), Pose::Dead) << StateName(c.loopsTo);
    }
    // Smoke and explosions end in ST_Null, which frees the record.
    for (int s : {int(ST_Puff1), int(ST_HeavyPuff1), int(ST_Blast1), int(ST_HeavyBlast1)})
        EXPECT_EQ(Follow(s).loopsTo, ST_Null) << StateName(s);
    // Projectiles fly until a routine ends them.
    for (int s : {int(ST_MissileFly), int(ST_HeavyMissileFly), int(ST_BoltFly1),
                  int(ST_VialFly1), int(ST_FlameFly1)}) {
        Chain c = Follow(s);
        // Since ST_Null names itself, it would appear in the passed list if a flight could run out
        // by time alone.
        EXPECT_FALSE(Passes(c, ST_Null)) << StateName(s);
        for (int p : c.passed) EXPECT_EQ(PoseOfState(p), Pose::Fly) << StateName(p);
    }
    // Attacks and pain go back to chasing. The Sovereign's bolt loop is the
    // exception: its exit routine leaves it for the chase or a rest.
    for (std::string_view by :
         {"ChaseAndShoot", "RangedChase", "ImpostorChase", "HoundChase", "HurtActor"}) {
        for (const KindEntry* e : EntriesBy(by)) {
            if (e->state == ST_SovereignShoot1) continue;
            // No state has index -1, so a kind without a matching entry fails the check below and
            // is not skipped silently.
            int chase = -1;
            for (const KindEntry& other : KindEntries())
                if (other.kind == e->kind && (std::string_view(other.by) == "AlertActor" ||
                                              std::string_view(other.by) == "ArmorShed"))
                    chase = other.state;
            // Passing through the chase is enough. An attack is not part of the loop it returns
            // to, so the chain loops back to a chase state and not to the attack itself.
            EXPECT_TRUE(Passes(Follow(e->state), chase)) << StateName(e->state);
        }
    }
    Chain bolts = Follow(ST_SovereignShoot1);
    // The first shooting state is a lead-in played once; the loop returns to the second. Left to
    // the timers this would never end, which is why the exit routine of the third state matters.
    EXPECT_EQ(bolts.loopsTo, ST_SovereignShoot2);
    EXPECT_EQ(At(ST_SovereignShoot3).onExit, &SovereignCount);
    EXPECT_TRUE(Passes(Follow(ST_SovereignTired1), ST_SovereignChase1));
}

TEST(StateTable, EveryStateOfAGameCanBeSaved) {
    for (GameSet game : {GS_First, GS_Second}) {
        for (int k = AK_Player; k < actorKindCount; ++k) {
            for (int16_t s : StatesOfKind(static_cast<ActorKind>(k), game)) {
                for (int v : VariantsOf(game)) {
                    // A negative lookup means that the variant's layout has no number for the
                    // state, so a game with an actor in that state could not be saved.
                    int stored = LayoutLookup(gameVariants[v].stateToSaved, s);
                    EXPECT_GE(stored, 0) << StateName(s) << " variant " << v;
                    // The way back catches two states stored under one number: the number can lead
                    // back to only one of them, so the other fails.
                    EXPECT_EQ(LayoutLookup(gameVariants[v].savedToState, stored), s);
                }
            }
        }
    }
}

TEST(StateTable, KindsAppearInTheGamesTheirSpritesExistIn) {
    struct Case {
        ActorKind kind;
        GameSet games;
    };
    const Case cases[] = {
        {AK_Player, GS_Both},        {AK_Corpse, GS_Both},          {AK_Rifleman, GS_Both},
        {AK_Hound, GS_Both},         {AK_Missile, GS_Both},         {AK_Wisp, GS_First},
        {AK_Escapee, GS_First},      {AK_Tyrant, GS_First},         {AK_Warden, GS_First},
        {AK_Wraith, GS_Second},      {AK_HeavyMissile, GS_Second},  {AK_Bolt, GS_Second},
        {AK_Colonel, GS_Second},     {AK_Empty, GS_None},
    };
    // Checks the derived game sets against fixed expectations first. The loops below use the same
    // derivation to decide which sprites to ask for, so an error in it could otherwise hide there.
    for (const Case& c : cases) EXPECT_EQ(GamesOfKind(c.kind), c.games) << ActorKindName(c.kind);

    for (GameSet game : {GS_First, GS_Second}) {
        for (int v : VariantsOf(game)) {
            const GameVariant& variant = gameVariants[v];
            // A variant lacks a sprite when its map gives a negative number for the id. The lambda
            // holds the variant by reference and is used only within this pass of the loop.
            auto present = [&](int sprite) { return LayoutLookup(variant.spriteMap, sprite) >= 0; };
            for (int k = AK_Player; k < actorKindCount; ++k)
                for (int16_t sprite : SpritesOfKind(static_cast<ActorKind>(k), game))
                    EXPECT_TRUE(present(sprite))
                        << ActorKindName(k) << " sprite " << sprite << " variant " << v;
            for (int16_t sprite : StaticSprites(variant.isSecondGame))
                EXPECT_TRUE(present(sprite)) << "static sprite " << sprite << " variant " << v;
            // A weapon's frames are consecutive from its base, so all weaponFrames ids are tested
            // and not just the first.
            for (int16_t base : weaponSpriteBase)
                for (int f = 0; f < weaponFrames; ++f) EXPECT_TRUE(present(base + f));
            EXPECT_TRUE(present(demoMarkSprite));
            if (!variant.isSecondGame) {
                EXPECT_TRUE(present(replayMarkSprite));
            }
        }
    }
}

TEST(StateTable, ImagesAreNotSharedAcrossKindsOrSplitAcrossAngles) {
    // A wrong sprite number usually lands in another kind's images or in the
    // middle of a rotating set.
    std::vector<int> shownBy(spriteIds, AK_Empty);
    for (int k = AK_Player; k < actorKindCount; ++k) {
        if (k == AK_Corpse) continue;
        for (int16_t sprite : SpritesOfKind(static_cast<ActorKind>(k), GS_Both)) {
            // Still AK_Empty means that no earlier kind has claimed the image. This also needs
            // SpritesOfKind to list a sprite once per kind, because a repeat would collide with
            // its own claim.
            EXPECT_EQ(shownBy[static_cast<size_t>(sprite)], AK_Empty)
                << "sprite " << sprite << " of " << ActorKindName(k) << " and "
                << ActorKindName(shownBy[static_cast<size_t>(sprite)]);
            shownBy[static_cast<size_t>(sprite)] = k;
        }
    }
    // Corpses are checked after the loop above, when the claims are complete. They may use images
    // nobody claimed or the rifleman's, and they record no claim themselves.
    for (int16_t sprite : SpritesOfKind(AK_Corpse, GS_Both)) {
        ActorKind owner = static_cast<ActorKind>(shownBy[static_cast<size_t>(sprite)]);
        EXPECT_TRUE(owner == AK_Empty || owner == AK_Rifleman) << sprite;
    }
    for (int a = 0; a < stateCount; ++a) {
        if (At(a).rotateMode != 1) continue;
        for (int b = 0; b < stateCount; ++b) {
            // A rotating state at sprite 54 covers 54 to 61. Another state at 57 gives offset 3
            // and is reported, as it would show one viewing angle as if it were a pose. Offset 0
            // is a shared first image, which the next loops judge.
            int offset = At(b).sprite - At(a).sprite;
            if (At(b).sprite == 0 || offset <= 0 || offset >= 8) continue;
            ADD_FAILURE() << StateName(b) << " shows view " << offset << " of " << StateName(a);
        }
    }
    // States showing one image agree on whether it turns with the view; the
    // hound's last leap frame alone shows its walking image from the front.
    for (int a = 0; a < stateCount; ++a)
        for (int b = a + 1; b < stateCount; ++b)
            if (At(a).sprite != 0 && At(a).sprite == At(b).sprite &&
                a != ST_HoundLeap5 && b != ST_HoundLeap5) {
                // Only mode 1 against the rest is compared, so modes 0 and 2 may share an image:
                // both show it without turning.
                EXPECT_EQ(At(a).rotateMode == 1, At(b).rotateMode == 1)
                    << StateName(a) << " and " << StateName(b);
            }
}

TEST(StaticsTable, RowsOfBothGames) {
    for (bool second : {false, true}) {
        std::span<const StaticInfo> t = StaticInfoTable(second);
        // The sizes include the closing row, leaving 49 usable rows in the first game and 53 in
        // the second.
        ASSERT_EQ(t.size(), second ? 54u : 50u);
        EXPECT_EQ(t.back().sprite, -1);
        // Written as r + 1 < size to leave out the closing row, whose sprite is -1 and would fail
        // the checks inside.
        for (size_t r = 0; r + 1 < t.size(); ++r) {
            EXPECT_GE(t[r].sprite, 2) << r;
            EXPECT_LT(t[r].kind, itemKindCount) << r;
            if (!second) {
                EXPECT_TRUE(t[r].kind != IK_AmmoCrate && t[r].kind != IK_ExitRelic) << r;
            }
        }
        EXPECT_EQ(StaticInfoTableOf(gameVariants[second ? 4 : 0]).data(), t.data());
    }
    // Map code 72 reaches the first game's end row; the second game places
    // codes 73 and 74 as well.
    EXPECT_EQ(StaticInfoTable(false)[72 - firstStaticCode].sprite, -1);
    // Code 72 lands on row 49, the last of the first table's 50, so the first code is 23 and code
    // 74 lands on row 51.
    EXPECT_EQ(StaticInfoTable(true)[74 - firstStaticCode].kind, IK_ExitRelic);
    // The three rows where the games differ.
    for (size_t r : {15u, 40u, 44u})
        EXPECT_NE(StaticInfoTable(false)[r].kind, StaticInfoTable(true)[r].kind) << r;
}

TEST(StaticsTable, KindSearchFindsTheFirstRowBeforeTheEnd) {
    struct Case {
        bool second;
        ItemKind kind;
        int row;
    };
    // A kind that fills several rows must give the lowest one, as IK_Decor gives 0. A kind the
    // chosen game does not place gives -1, so the crate is found at row 49 in the second game and
    // not at all in the first.
    const Case cases[] = {
        {false, IK_AmmoClip, 26}, {false, IK_SmallClip, 48}, {true, IK_SmallClip, 52},
        {false, IK_Key1, 20},     {true, IK_AutoGun, 27},    {false, IK_AmmoCrate, -1},
        {true, IK_AmmoCrate, 49}, {false, IK_Decor, 0},      {false, IK_Key3, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StaticRowOfKind(c.second, c.kind), c.row) << c.second << " " << int(c.kind);
    // The two clips share one picture.
    EXPECT_EQ(StaticInfoTable(false)[26].sprite, StaticInfoTable(false)[48].sprite);
    std::vector<int16_t> sprites = StaticSprites(true);
    EXPECT_EQ(sprites.front(), 2);
    EXPECT_EQ(sprites.back(), 53);
    // The 53 usable rows show 52 different images because the two clips share one. With 2 in front
    // and 53 at the back, that is the full run of ids from 2 to 53.
    EXPECT_EQ(sprites.size(), 52u);
}

TEST(StaticsTable, FlagsAndTreasureFollowTheKind) {
    EXPECT_EQ(StaticFlagsOf(IK_Decor), 0u);
    EXPECT_EQ(StaticFlagsOf(IK_Block), 0u);
    // Starts after the two kinds without flags, so the kinds from IK_Scraps upwards must be
    // exactly those that can be picked up.
    for (int k = IK_Scraps; k < itemKindCount; ++k) {
        ItemKind kind = static_cast<ItemKind>(k);
        EXPECT_EQ(StaticFlagsOf(kind), SF_Pickup) << k;
        // The enumerator values are compared as plain numbers, so reordering ItemKind or inserting
        // into it breaks this line even if the treasure rule still holds.
        EXPECT_EQ(CountsAsTreasure(kind), (k >= 9 && k <= 12) || k == 18) << k;
    }
}

TEST(Headings, StepsOppositesAndDiagonals) {
    for (int h = 0; h < headingCount; ++h) {
        Heading o = oppositeHeading[static_cast<size_t>(h)];
        // Taking the opposite twice must return to the start, which also rules out two headings
        // sharing one opposite.
        EXPECT_EQ(oppositeHeading[static_cast<size_t>(o)], h);
        EXPECT_EQ(headingStepX[static_cast<size_t>(o)], -headingStepX[static_cast<size_t>(h)]);
        EXPECT_EQ(headingStepY[static_cast<size_t>(o)], -headingStepY[static_cast<size_t>(h)]);
        // Headings are numbered in steps of 45 degrees, so index 3 must give 135.
        EXPECT_EQ(headingAngle[static_cast<size_t>(h)], 45 * h);
    }
    EXPECT_EQ(headingStepY[HD_North], -1);  // y grows to the south
    // The order of the two arguments must not matter, so this pair is tried both ways round.
    // Opposite directions, a missing one, or one that is already diagonal give HD_None.
    EXPECT_EQ(DiagonalOf(HD_East, HD_North), HD_NorthEast);
    EXPECT_EQ(DiagonalOf(HD_North, HD_East), HD_NorthEast);
    EXPECT_EQ(DiagonalOf(HD_South, HD_West), HD_SouthWest);
    EXPECT_EQ(DiagonalOf(HD_East, HD_South), HD_SouthEast);
    EXPECT_EQ(DiagonalOf(HD_West, HD_North), HD_NorthWest);
    EXPECT_EQ(DiagonalOf(HD_East, HD_West), HD_None);
    EXPECT_EQ(DiagonalOf(HD_East, HD_None), HD_None);
    EXPECT_EQ(DiagonalOf(HD_NorthEast, HD_North), HD_None);
}

TEST(SpriteRoles, EveryMappedSpriteHasAPurpose) {
    for (int v = 0; v < variantCount; ++v) {
        std::vector<SpriteRole> roles = SpriteRolesOf(gameVariants[v]);
        int mapped = 0;
        for (int id = 0; id < spriteIds; ++id)
            if (LayoutLookup(gameVariants[v].spriteMap, id) >= 0) ++mapped;
        // The number of mapped ids is counted directly from the sprite map. Together with the
        // strictly rising order checked next, which excludes duplicates, it means one role per
        // mapped sprite.
        ASSERT_EQ(static_cast<int>(roles.size()), mapped) << v;
        for (size_t i = 1; i < roles.size(); ++i) EXPECT_LT(roles[i - 1].sprite, roles[i].sprite);
        std::vector<int> unused;
        for (const SpriteRole& r : roles)
            if (r.use == SpriteUse::Unused) unused.push_back(r.sprite);
        // The replay mark is drawn by the first game only.
        EXPECT_EQ(unused, gameVariants[v].isSecondGame ? std::vector<int>{1} : std::vector<int>{})
            << v;
    }
}

TEST(SpriteRoles, NameTheKindPoseFrameAndAngle) {
    // A value of -1 in rotation means that the image does not turn with the view, and -1 in index
    // means that the sprite belongs to an actor. Frames count from 1 for actors, while statics and
    // marks have frame 0.
    struct Case {
        int variant;
        int sprite;
        SpriteUse use;
        ActorKind kind;
        Pose pose;
        int frame;
        int rotation;
        int index;
    };
    using U = SpriteUse;
    using P = Pose;
    // Walking images of the rifleman start at 62 with eight per frame, so sprite 89 is 62 + 3 * 8
    // + 3: frame 4, angle 3. For statics the index is the row in the statics table, as with sprite
    // 28 on row 26.
    const Case cases[] = {
        {0, 54, U::Actor, AK_Rifleman, P::Stand, 1, 0, -1},
        {0, 61, U::Actor, AK_Rifleman, P::Stand, 1, 7, -1},
        {0, 62, U::Actor, AK_Rifleman, P::Walk, 1, 0, -1},
        {0, 89, U::Actor, AK_Rifleman, P::Walk, 4, 3, -1},
        {0, 94, U::Actor, AK_Rifleman, P::Pain, 1, -1, -1},
        {0, 98, U::Actor, AK_Rifleman, P::Pain, 2, -1, -1},
        {4, 97, U::Actor, AK_Rifleman, P::Dying, 3, -1, -1},
        {4, 99, U::Actor, AK_Rifleman, P::Dead, 1, -1, -1},
        {0, 102, U::Actor, AK_Rifleman, P::Attack, 3, -1, -1},
        {0, 103, U::Actor, AK_Hound, P::Walk, 1, 0, -1},
        {0, 141, U::Actor, AK_Hound, P::Attack, 3, -1, -1},
        {0, 287, U::Actor, AK_Lieutenant, P::Dying, 4, -1, -1},
        {4, 408, U::Actor, AK_Jailer, P::Walk, 1, -1, -1},
        {4, 416, U::Actor, AK_Jailer, P::Dying, 1, -1, -1},
        {4, 474, U::Actor, AK_Sovereign, P::Rest, 2, -1, -1},
        {4, 466, U::Actor, AK_Wraith, P::Dead, 1, -1, -1},
        {0, 299, U::Actor, AK_Wisp, P::Walk, 8, -1, -1},
        {0, 379, U::Actor, AK_Missile, P::Fly, 1, 5, -1},
        {0, 382, U::Actor, AK_Corpse, P::Smoke, 1, -1, -1},
        {4, 400, U::Actor, AK_Corpse, P::Smoke, 8, -1, -1},
        {4, 403, U::Actor, AK_HeavyMissile, P::Blast, 3, -1, -1},
        {0, 345, U::Actor, AK_Juggernaut, P::Dead, 1, -1, -1},
        {0, 513, U::Actor, AK_Escapee, P::End, 1, -1, -1},
        {0, 28, U::Static, AK_Empty, P::None, 0, -1, 26},
        {4, 53, U::Static, AK_Empty, P::None, 0, -1, 51},
        {0, 526, U::Weapon, AK_Empty, P::None, 2, -1, 2},
        {5, 533, U::Weapon, AK_Empty, P::None, 4, -1, 3},
        {0, 1, U::Mark, AK_Empty, P::None, 0, -1, 1},
    };
    for (const Case& c : cases) {
        std::vector<SpriteRole> roles = SpriteRolesOf(gameVariants[c.variant]);
        auto it = std::find_if(roles.begin(), roles.end(),
                               [&](const SpriteRole& r) { return r.sprite == c.sprite; });
        // Has to be an ASSERT, because the iterator is dereferenced right after it.
        ASSERT_NE(it, roles.end()) << c.sprite;
        SCOPED_TRACE(testing::Message() << "sprite " << c.sprite << " variant " << c.variant);
        EXPECT_EQ(it->use, c.use);
        EXPECT_EQ(it->kind, c.kind) << ActorKindName(it->kind);
        EXPECT_EQ(it->pose, c.pose) << PoseName(it->pose);
        EXPECT_EQ(it->frame, c.frame);
        EXPECT_EQ(it->rotation, c.rotation);
        EXPECT_EQ(it->index, c.index);
        if (c.use == U::Actor) {
            // A state stores the first image of its set, so the angle is taken off: 89 - 3 = 86.
            // The maximum turns the -1 of a single image into an offset of 0.
            EXPECT_EQ(At(it->state).sprite, c.sprite - std::max(c.rotation, 0));
        }
    }
}

TEST(SpriteRoles, FramesOfAPoseCountUpWithoutGaps) {
    // Variant 0 belongs to the first game and variant 4 to the second, so the actors of both are
    // covered.
    for (int v : {0, 4}) {
        std::map<std::pair<int, int>, std::set<int>> frames;
        // The frames go into a set because the angles of a rotating frame all carry the same frame
        // number and must count once.
        for (const SpriteRole& r : SpriteRolesOf(gameVariants[v]))
            if (r.use == SpriteUse::Actor) frames[{r.kind, int(r.pose)}].insert(r.frame);
        for (const auto& [key, set] : frames) {
            EXPECT_EQ(*set.begin(), 1);
            // The numbers are distinct and start at 1, so the largest equals the count only when
            // none is skipped. {1, 2, 4} has largest 4 but size 3 and fails.
            EXPECT_EQ(*set.rbegin(), static_cast<int>(set.size()))
                << ActorKindName(key.first) << " " << PoseName(Pose(key.second));
        }
    }
}

TEST(ActorKinds, NamesCoverTheRange) {
    EXPECT_STREQ(ActorKindName(AK_Empty), "Empty");
    EXPECT_STREQ(ActorKindName(AK_GatlingChief), "GatlingChief");
    EXPECT_STREQ(ActorKindName(AK_Bolt), "Bolt");
    // Values on either side of the range give a placeholder name, so a failure message can print a
    // bad kind without reading outside the names.
    EXPECT_STREQ(ActorKindName(-1), "?");
    EXPECT_STREQ(ActorKindName(actorKindCount), "?");
}
