// The free data set's maps: every map of every layout keeps the structural
// rules and is proved finishable by the solver, and hand-made faulty maps
// show that the solver and the rules catch what they should.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "actors/actors.h"
#include "doors/doors.h"
#include "freedata/graphics/painters.h"
#include "level/demo_frames.h"
#include "freedata/layouts.h"
#include "freedata/levels/level_codes.h"
#include "freedata/levels/levels.h"
#include "hm_game/hm_game.h"
#include "level/level_state.h"
#include "level/view_state.h"
#include "paths/paths.h"
#include "platform/clock.h"
#include "platform/trig.h"
#include "player/player.h"
#include "playloop/playloop.h"
#include "support/saved_state.h"
#include "support/saved_variant.h"
#include "support/test_support.h"
#include "variants/variants.h"
#include "zu_ca/ca_maps.h"
#include "zu_ca/ca_maps_writer.h"
#include "zu_ca/zu_ca.h"
#include "zu_pm/zu_pm.h"
#include "view3d/frame.h"
#include "view3d/view3d.h"
#include "freedata/assemble.h"
#include "options/options.h"
#include "support/input_script.h"

using namespace lvl;

namespace {

// Maps are built once per layout for the whole test program.
const std::vector<std::optional<LevelPlanes>>& MapsOf(const std::string& layout) {
    static std::map<std::string, std::vector<std::optional<LevelPlanes>>> cache;
    auto it = cache.find(layout);
    if (it == cache.end()) it = cache.emplace(layout, BuildLevels(layout)).first;
    return it->second;
}

// Maps whose lift switch leads to a secret level, by the engine's campaign
// rules: in the first game the map before the one the secret level returns
// to, in the second game every level whose secret exit does not simply
// start it again.
bool HasSecretLift(const LayoutInfo& l, int map) {
    if (l.secondGame) return Game_NextLevel(true, 0, map, 9) != map;
    const int episode = map / 10, inEpisode = map % 10;
    return inEpisode < 8 && inEpisode == Game_NextLevel(false, episode, 9, 1) - 1;
}

int CountObjects(const LevelPlanes& p, bool second, ObjClass cls) {
    int n = 0;
    for (uint16_t o : p.objects)
        if (DecodeObject(o, second).cls == cls) ++n;
    return n;
}

// The map with its push walls taken out of the object plane.
LevelPlanes WithoutPushWalls(const LevelPlanes& p) {
    LevelPlanes none = p;
    for (uint16_t& o : none.objects)
        if (o == kObjPushWall) o = 0;
    return none;
}

// The solver's walk with every key in hand from the start.
SolveOptions AllKeys(bool secondGame) {
    SolveOptions all;
    all.secondGame = secondGame;
    all.startKeys = 3;
    return all;
}

bool HasWall(const LevelPlanes& p, uint16_t code) {
    for (uint16_t c : p.walls)
        if (c == code) return true;
    return false;
}

std::set<int> Locks(const LevelPlanes& p) {
    std::set<int> locks;
    for (uint16_t c : p.walls)
        if (IsDoorCode(c)) locks.insert(DoorLock(c));
    return locks;
}

int StartTile(const LevelPlanes& p) {
    for (int i = 0; i < kTiles; ++i)
        if (p.objects[static_cast<size_t>(i)] >= 19 && p.objects[static_cast<size_t>(i)] <= 22) return i;
    return -1;
}

// ---- hand-made maps -----------------------------------------------------

struct Sketch {
    LevelPlanes p;
    Sketch() {
        p.walls.fill(kWallGreyStone);
        p.name = "Sketch";
    }
    // Floor of one area over a rectangle.
    Sketch& Room(int x0, int y0, int x1, int y1, int area) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) p.walls[static_cast<size_t>(Idx(x, y))] = AreaCode(area);
        return *this;
    }
    Sketch& Wall(int x, int y, uint16_t c) {
        p.walls[static_cast<size_t>(Idx(x, y))] = c;
        return *this;
    }
    Sketch& Obj(int x, int y, uint16_t c) {
        p.objects[static_cast<size_t>(Idx(x, y))] = c;
        return *this;
    }
};

// Two rooms joined by a door at (10, 5): west room area 1 (x 2..9),
// east room area 2 (x 11..15), a lift switch on the east wall at (16, 5).
Sketch TwoRooms(int lock) {
    Sketch s;
    s.Room(2, 2, 9, 8, 1).Room(11, 2, 15, 8, 2);
    s.Wall(10, 5, DoorCode(lock, true)).Wall(16, 5, kWallLiftSwitch);
    s.Obj(3, 5, kObjStartNorth + 1);
    return s;
}

SolveOptions First() { return SolveOptions{}; }

}  // namespace

TEST(FreedataLevels, EveryMapKeepsTheRulesAndCanBeFinished) {
    for (const LayoutInfo& l : AllLayouts()) {
        const auto& maps = MapsOf(l.name);
        ASSERT_EQ(maps.size(), 60u) << l.name;
        for (int m = 0; m < 60; ++m) {
            const auto& level = maps[static_cast<size_t>(m)];
            ASSERT_EQ(level.has_value(), m < l.mapCount) << l.name << " map " << m;
            if (!level) continue;
            const bool second = l.secondGame;
            std::string where = l.name + " map " + std::to_string(m) + "\n";
            std::vector<std::string> broken = CheckLevelRules(*level, second);
            std::string lines;
            for (const std::string& b : broken) lines += b + "\n";
            EXPECT_TRUE(broken.empty()) << where << lines << RenderLevelAscii(*level, second);
            for (int diff : {0, 3}) {
                SolveOptions o;
                o.difficulty = diff;
                o.secondGame = second;
                SolveResult r = SolveLevel(*level, o);
                EXPECT_TRUE(r.solved) << where << "difficulty " << diff << ": " << r.why << "\n"
                                      << RenderLevelAscii(*level, second);
            }
            SolveOptions secret;
            secret.secondGame = second;
            secret.goal = SolveGoal::SecretExit;
            LevelExploration e = ExploreLevel(*level, secret);
            EXPECT_EQ(e.goalReached, HasSecretLift(l, m)) << where << RenderLevelAscii(*level, second);
            EXPECT_EQ(HasWall(*level, kAreaFirst), HasSecretLift(l, m)) << where << "secret lift floor";
        }
    }
}

TEST(FreedataLevels, BuildsAreDeterministicAndLayoutsOfAGameShareTheirMaps) {
    for (const char* name : {"hm6", "cv2"}) {
        auto again = BuildLevels(name);
        EXPECT_TRUE(again == MapsOf(name)) << name;
    }
    EXPECT_TRUE(MapsOf("hm6") == MapsOf("hm6a"));
    for (int m = 0; m < 10; ++m) EXPECT_EQ(*MapsOf("hm1")[static_cast<size_t>(m)], *MapsOf("hm6")[static_cast<size_t>(m)]);
    // The mission disks bring maps of their own.
    EXPECT_NE(*MapsOf("cv1")[0], *MapsOf("cvd")[0]);
    EXPECT_NE(*MapsOf("cv3")[5], *MapsOf("cv2")[5]);
    EXPECT_TRUE(BuildLevels("nonsense").empty());
}

TEST(FreedataLevels, MapsHoldWhatTheCampaignNeeds) {
    for (const LayoutInfo& l : AllLayouts()) {
        const auto& maps = MapsOf(l.name);
        const bool second = l.secondGame;
        int patrols = 0, ambush = 0, pushWalls = 0;
        std::set<std::string> names;
        for (int m = 0; m < l.mapCount; ++m) {
            const LevelPlanes& p = *maps[static_cast<size_t>(m)];
            std::string where = l.name + " map " + std::to_string(m);
            EXPECT_LE(p.name.size(), 15u) << where;
            EXPECT_TRUE(names.insert(p.name).second) << where << " repeats the name " << p.name;
            int inEpisode = m % 10;
            bool firstBoss = !second && inEpisode == 8;
            bool lift = second ? (m != 17 && m != 20) : !firstBoss;
            EXPECT_EQ(HasWall(p, kWallLiftSwitch), lift) << where;
            std::set<int> locks = Locks(p);
            EXPECT_TRUE(locks.count(kLockNone)) << where;
            EXPECT_TRUE(locks.count(kLockKey1) || locks.count(kLockKey2)) << where;
            if (lift) {
                EXPECT_TRUE(locks.count(kLockLift)) << where;
            }
            pushWalls += CountObjects(p, second, ObjClass::PushWall);
            EXPECT_GE(CountObjects(p, second, ObjClass::PushWall), 1) << where;
            for (uint16_t c : p.walls) ambush += c == kAmbushFloor;

            // Bosses where the campaign puts them, and nowhere else.
            std::multiset<int> singles;
            int groups[4] = {0, 0, 0, 0};
            for (uint16_t o : p.objects) {
                ObjInfo i = DecodeObject(o, second);
                if (i.cls == ObjClass::Single) singles.insert(i.actorKind);
                if (i.cls == ObjClass::Soldier) {
                    ++groups[i.minDifficulty];
                    patrols += i.patrol;
                }
            }
            int spawnedEasy = groups[0], spawnedHard = groups[0] + groups[2] + groups[3];
            EXPECT_GT(spawnedEasy, 0) << where;
            EXPECT_GT(spawnedHard, spawnedEasy) << where;
            if (!second) {
                static const int bosses[6] = {AK_GatlingChief, AK_Alchemist, AK_Juggernaut,
                                              AK_Bombardier, AK_Warden, AK_Quartermaster};
                for (int e = 0; e < 6; ++e)
                    EXPECT_EQ(singles.count(bosses[e]), m == e * 10 + 8 ? 1u : 0u) << where;
                EXPECT_EQ(CountObjects(p, second, ObjClass::ExitSpot), (m == 8 || m == 48) ? 1 : 0) << where;
                EXPECT_EQ(singles.count(AK_Wisp), m == 9 ? 4u : 0u) << where;
            } else {
                static const std::pair<int, int> bosses[] = {{4, AK_Jailer}, {9, AK_Grenadier}, {14, AK_Brawler},
                                                             {17, AK_Colonel}, {20, AK_Sovereign}};
                for (auto [level, kind] : bosses) EXPECT_EQ(singles.count(kind), m == level ? 1u : 0u) << where;
                if (m >= 18) {
                    EXPECT_GE(singles.count(AK_Wraith), 1u) << where;
                }
            }
            // Without the boss's key the key-door levels cannot be left.
            bool keyBoss = second ? (m == 4 || m == 9 || m == 14 || m == 17) : (m == 8 || m == 48);
            if (keyBoss) {
                SolveOptions o;
                o.secondGame = second;
                o.bossDropsKeys = false;
                EXPECT_FALSE(SolveLevel(p, o).solved) << where;
            }
        }
        EXPECT_GT(patrols, 0) << l.name;
        EXPECT_GT(ambush, 0) << l.name;
        EXPECT_GT(pushWalls, l.mapCount) << l.name;
    }
}

TEST(FreedataLevels, DemoMapsStartInOpenSpaceAndTheRelicLeadsToTheLastLevel) {
    for (const char* name : {"hm6", "hm1", "cvd", "cvm"}) {
        for (int demo = 0; demo < 4; ++demo) {
            const int m = gfx::DemoMap(*FindLayout(name), demo);
            const LevelPlanes& p = *MapsOf(name)[static_cast<size_t>(m)];
            int s = StartTile(p);
            ASSERT_GE(s, 0);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int i = s + dy * kSide + dx;
                    EXPECT_TRUE(IsAreaCode(p.walls[static_cast<size_t>(i)])) << name << " map " << m;
                    if (i != s) {
                        EXPECT_EQ(p.objects[static_cast<size_t>(i)], 0) << name << " map " << m;
                    }
                }
        }
    }
    for (const char* name : {"cvd", "cv1", "cv2", "cv3"}) {
        const LevelPlanes& relicLevel = *MapsOf(name)[17];
        const LevelPlanes& last = *MapsOf(name)[20];
        int relic = -1;
        for (int i = 0; i < kTiles; ++i)
            if (relicLevel.objects[static_cast<size_t>(i)] == StaticCode(kRowRelic)) relic = i;
        ASSERT_GE(relic, 0) << name;
        EXPECT_EQ(StartTile(last), relic) << name;
    }
}

// The maps that open with a fight on the hardest difficulty (the second map
// of the first game's first episode and of the second game's own mission):
// a standing soldier of the hard group, not lying in ambush, faces the
// player five tiles straight ahead with bare floor between, and a patrol of
// the hard group walks a beat across that line, close in front of him.
struct OpeningFight {
    int startX = 0, startY = 0, dx = 0, dy = 0;
    int guard = -1;   // tile
    int patrol = -1;  // tile the patrolling soldier starts on
    std::set<int> beat;  // tiles it walks
};

OpeningFight FindOpeningFight(const LevelPlanes& p, bool second) {
    OpeningFight f;
    const int s = StartTile(p);
    if (s < 0) return f;
    const int stepX[4] = {0, 1, 0, -1}, stepY[4] = {-1, 0, 1, 0};  // start facings: north, east, south, west
    const int facing = p.objects[static_cast<size_t>(s)] - kObjStartNorth;
    f.startX = s % kSide, f.startY = s / kSide, f.dx = stepX[facing], f.dy = stepY[facing];
    for (int d = 1; d <= 6 && f.guard < 0; ++d) {
        const int t = Idx(f.startX + d * f.dx, f.startY + d * f.dy);
        if (!IsAreaCode(p.walls[static_cast<size_t>(t)])) break;  // a wall or an ambush tile ends the look
        const ObjInfo o = DecodeObject(p.objects[static_cast<size_t>(t)], second);
        if (o.cls == ObjClass::Soldier && !o.patrol && o.minDifficulty == 3 && d >= 4) {
            // Soldier directions: 0 east, 1 north, 2 west, 3 south.
            const int sdx[4] = {1, 0, -1, 0}, sdy[4] = {0, -1, 0, 1};
            if (sdx[o.dir] == -f.dx && sdy[o.dir] == -f.dy) f.guard = t;
        }
        if (o.cls != ObjClass::Nothing && f.guard < 0) break;  // something in between
    }
    // A patrol whose beat crosses the line of fire two to four tiles out.
    for (int i = 0; i < kTiles && f.patrol < 0; ++i) {
        const ObjInfo o = DecodeObject(p.objects[static_cast<size_t>(i)], second);
        if (o.cls != ObjClass::Soldier || !o.patrol || o.minDifficulty != 3) continue;
        const int sdx[4] = {1, 0, -1, 0}, sdy[4] = {0, -1, 0, 1};
        int x = i % kSide, y = i / kSide, h = o.dir;
        std::set<int> beat{i};
        for (int step = 0; step < 200; ++step) {
            x += sdx[h], y += sdy[h];
            beat.insert(Idx(x, y));
            const ObjInfo a = DecodeObject(p.objects[static_cast<size_t>(Idx(x, y))], second);
            if (a.cls == ObjClass::Arrow) h = a.value / 2;
        }
        bool crosses = false;
        for (int d = 2; d <= 4; ++d) crosses |= beat.count(Idx(f.startX + d * f.dx, f.startY + d * f.dy)) > 0;
        if (crosses) {
            f.patrol = i;
            f.beat = beat;
        }
    }
    return f;
}

std::vector<std::pair<std::string, int>> OpeningFightMaps() {
    return {{"hm6", 1}, {"hm1", 1}, {"cvd", 1}, {"cvm", 1}};
}

TEST(FreedataLevels, HardOpeningFight) {
    for (const auto& [name, m] : OpeningFightMaps()) {
        const bool second = FindLayout(name)->secondGame;
        const LevelPlanes& p = *MapsOf(name)[static_cast<size_t>(m)];
        const OpeningFight f = FindOpeningFight(p, second);
        SCOPED_TRACE(name + " map " + std::to_string(m) + "\n" + RenderLevelAscii(p, second));
        EXPECT_GE(f.guard, 0) << "no guard facing the start four to six tiles ahead";
        ASSERT_GE(f.patrol, 0) << "no patrol across the line of fire";
        // The beat runs across the view: it leaves the line of fire on both
        // sides, and stays in the start room, clear of the tiles around the start.
        const int start = Idx(f.startX, f.startY);
        bool left = false, right = false;
        for (int t : f.beat) {
            const int side = (t % kSide - f.startX) * -f.dy + (t / kSide - f.startY) * f.dx;
            left |= side < 0;
            right |= side > 0;
            EXPECT_EQ(p.walls[static_cast<size_t>(t)], p.walls[static_cast<size_t>(start)]);
            EXPECT_GT(std::max(std::abs(t % kSide - f.startX), std::abs(t / kSide - f.startY)), 1);
        }
        EXPECT_TRUE(left && right);
    }
    // The other maps keep their start rooms empty, the mission packs'
    // second levels too.
    for (const char* name : {"hm6", "cvd"})
        for (int m : {0, 2, 3}) EXPECT_LT(FindOpeningFight(*MapsOf(name)[static_cast<size_t>(m)], false).guard, 0);
    for (const char* name : {"cv1", "cv2", "cv3"}) EXPECT_LT(FindOpeningFight(*MapsOf(name)[1], true).guard, 0);
}

TEST(FreedataLevels, SolverFollowsKeysDoorsAndLifts) {
    // A plain door and a lift switch: finished.
    EXPECT_TRUE(SolveLevel(TwoRooms(kLockNone).p, First()).solved);
    // A gold door without its key: not finished; with the key before it: finished.
    Sketch locked = TwoRooms(kLockKey1);
    EXPECT_FALSE(SolveLevel(locked.p, First()).solved);
    locked.Obj(6, 3, StaticCode(kRowKey1));
    EXPECT_TRUE(SolveLevel(locked.p, First()).solved);
    // The wrong key does not open it.
    Sketch wrong = TwoRooms(kLockKey1);
    wrong.Obj(6, 3, StaticCode(kRowKey2));
    EXPECT_FALSE(SolveLevel(wrong.p, First()).solved);
    // The key behind its own door.
    Sketch behind = TwoRooms(kLockKey2);
    behind.Obj(13, 3, StaticCode(kRowKey2));
    EXPECT_FALSE(SolveLevel(behind.p, First()).solved);
    // Keys held from the start open the door.
    SolveOptions held;
    held.startKeys = 2;
    EXPECT_TRUE(SolveLevel(behind.p, held).solved);
    // A blocking prop in the doorway's path.
    Sketch barred = TwoRooms(kLockNone);
    for (int y = 2; y <= 8; ++y) barred.Obj(12, y, StaticCode(kRowBarrel));
    EXPECT_FALSE(SolveLevel(barred.p, First()).solved);
    // A door that opens onto a wall.
    Sketch blind = TwoRooms(kLockNone);
    blind.Wall(11, 5, kWallGreyStone).Wall(11, 4, kWallGreyStone).Wall(11, 6, kWallGreyStone);
    blind.Room(12, 2, 15, 8, 2);
    for (int y = 2; y <= 8; ++y) blind.Wall(11, y, kWallGreyStone);
    EXPECT_FALSE(SolveLevel(blind.p, First()).solved);
    EXPECT_FALSE(CheckLevelRules(blind.p, false).empty());
    // No exit at all.
    Sketch noExit = TwoRooms(kLockNone);
    noExit.Wall(16, 5, kWallGreyStone);
    SolveResult r = SolveLevel(noExit.p, First());
    EXPECT_FALSE(r.solved);
    EXPECT_FALSE(r.why.empty());
    // A switch faced from the north does not work.
    Sketch above = TwoRooms(kLockNone);
    above.Wall(16, 5, kWallGreyStone).Wall(13, 1, kWallLiftSwitch);
    EXPECT_FALSE(SolveLevel(above.p, First()).solved);
    // No player start.
    Sketch nobody = TwoRooms(kLockNone);
    nobody.Obj(3, 5, 0);
    EXPECT_FALSE(SolveLevel(nobody.p, First()).solved);
}

TEST(FreedataLevels, SolverTellsTheSecretLiftFromTheNormalOne) {
    Sketch s = TwoRooms(kLockNone);
    SolveOptions secret;
    secret.goal = SolveGoal::SecretExit;
    EXPECT_FALSE(SolveLevel(s.p, secret).solved);
    s.Room(11, 2, 15, 8, 0);  // the east room is the secret lift's floor
    EXPECT_TRUE(SolveLevel(s.p, secret).solved);
    EXPECT_FALSE(SolveLevel(s.p, First()).solved);
}

TEST(FreedataLevels, SolverPushesWallsTwoTilesAndStopsAtBlockers) {
    // West room, then a push wall at (10, 5) in a wall 1 thick; behind it a
    // 3 x 3 room (11..13, 4..6) with the lift switch at (14, 5).
    auto make = [] {
        Sketch s;
        s.Room(2, 2, 9, 8, 1).Room(11, 4, 13, 6, 1);
        s.Obj(3, 5, kObjStartNorth + 1).Obj(10, 5, kObjPushWall).Wall(14, 5, kWallLiftSwitch);
        return s;
    };
    Sketch open = make();
    LevelExploration e = ExploreLevel(open.p, First());
    EXPECT_TRUE(e.goalReached);
    EXPECT_TRUE(e.reached.test(static_cast<size_t>(Idx(10, 5))));   // where the wall stood
    EXPECT_FALSE(e.reached.test(static_cast<size_t>(Idx(12, 5))));  // where it came to rest
    // A one-tile pocket: the block stops after one tile and seals the way.
    Sketch pocket;
    pocket.Room(2, 2, 9, 8, 1).Room(11, 5, 11, 5, 1).Room(11, 6, 14, 6, 1);
    pocket.Obj(3, 5, kObjStartNorth + 1).Obj(10, 5, kObjPushWall).Wall(15, 6, kWallLiftSwitch);
    EXPECT_FALSE(SolveLevel(pocket.p, First()).solved);
    // A blocking prop right behind the wall: it cannot move at all.
    Sketch stuck = make();
    stuck.Obj(11, 5, StaticCode(kRowBarrel));
    EXPECT_FALSE(SolveLevel(stuck.p, First()).solved);
    // A wall that can be pushed two ways: east into a pocket, or north
    // into the only corridor to the switch, which seals the goal: a trap.
    Sketch jam;
    jam.Room(2, 2, 9, 8, 1).Room(10, 3, 15, 3, 1).Wall(16, 3, kWallLiftSwitch);
    jam.Room(10, 5, 11, 5, 1).Room(13, 5, 14, 5, 1).Room(10, 6, 12, 6, 1).Room(12, 4, 12, 4, 1);
    jam.Obj(3, 5, kObjStartNorth + 1).Obj(12, 5, kObjPushWall);
    LevelExploration j = ExploreLevel(jam.p, First());
    EXPECT_TRUE(j.goalReached);
    EXPECT_TRUE(j.trapFound);
    // Without the way north the same wall is harmless.
    jam.Room(12, 4, 12, 4, 0).Wall(12, 4, kWallGreyStone);
    LevelExploration k = ExploreLevel(jam.p, First());
    EXPECT_TRUE(k.goalReached);
    EXPECT_FALSE(k.trapFound);
}

TEST(FreedataLevels, SolverCountsTheBossesKey) {
    Sketch s = TwoRooms(kLockKey1);
    s.Obj(7, 5, kObjGatlingChief);
    EXPECT_TRUE(SolveLevel(s.p, First()).solved);
    SolveOptions noDrop;
    noDrop.bossDropsKeys = false;
    EXPECT_FALSE(SolveLevel(s.p, noDrop).solved);
    // A game-ending boss is a goal by itself.
    Sketch end = TwoRooms(kLockKey1);
    end.Wall(16, 5, kWallGreyStone).Obj(7, 5, kObjBombardier);
    EXPECT_TRUE(SolveLevel(end.p, First()).solved);
    // The relic ends the level in the second game only.
    Sketch relic = TwoRooms(kLockNone);
    relic.Wall(16, 5, kWallGreyStone).Obj(13, 5, StaticCode(kRowRelic));
    SolveOptions second;
    second.secondGame = true;
    EXPECT_TRUE(SolveLevel(relic.p, second).solved);
    EXPECT_FALSE(SolveLevel(relic.p, First()).solved);
}

TEST(FreedataLevels, RulesCatchBrokenMaps) {
    auto broken = [](const Sketch& s, bool second = false) { return !CheckLevelRules(s.p, second).empty(); };
    EXPECT_FALSE(broken(TwoRooms(kLockNone))) << RenderLevelAscii(TwoRooms(kLockNone).p, false);

    struct Case {
        const char* what;
        Sketch s;
        bool second = false;
    };
    std::vector<Case> cases;
    {
        Sketch s = TwoRooms(kLockNone);
        s.Wall(10, 5, DoorCode(kLockNone, false));  // panel east-west: into the walls
        cases.push_back({"door into a wall", s});
    }
    {
        Sketch s = TwoRooms(kLockNone);
        s.Room(11, 2, 15, 8, 1);
        cases.push_back({"door inside one area", s});
    }
    {
        Sketch s = TwoRooms(3);
        cases.push_back({"lock without a key", s});
    }
    {
        Sketch s = TwoRooms(kLockNone);
        s.Wall(0, 10, AreaCode(1));
        cases.push_back({"open border", s});
    }
    {
        Sketch s = TwoRooms(kLockNone);
        s.Wall(5, 12, 70);
        cases.push_back({"wall code of 64 or more", s});
    }
    {
        Sketch s = TwoRooms(kLockNone);
        s.Obj(5, 5, kObjStartNorth);
        cases.push_back({"two starts", s});
    }
    {
        Sketch s = TwoRooms(kLockNone);
        s.Obj(5, 0, StaticCode(kRowBarrel));
        cases.push_back({"object in a wall", s});
    }
    {
        Sketch s = TwoRooms(kLockNone);
        s.Obj(5, 5, PatrolCode(kRifleman, 0, 0));  // east with nothing to turn it
        cases.push_back({"patrol into a wall", s});
    }
    {
        Sketch s = TwoRooms(kLockNone);
        s.Obj(5, 5, StandCode(kHound, 0, 0));
        cases.push_back({"standing hound", s});
    }
    {
        Sketch s = TwoRooms(kLockNone);
        s.Obj(5, 5, kObjExitSpot);
        cases.push_back({"exit spot in the second game", s, true});
    }
    {
        Sketch s = TwoRooms(kLockNone);
        s.Wall(10, 4, kWallLiftSwitch);
        cases.push_back({"switch beside a door", s});
    }
    {
        Sketch s = TwoRooms(kLockNone);
        s.p.name = "A name far too long";
        cases.push_back({"long name", s});
    }
    {
        Sketch s = TwoRooms(kLockNone);
        for (int y = 2; y <= 8; ++y)
            for (int x = 2; x <= 9; ++x)
                if (!(x == 3 && y == 5)) s.Obj(x, y, StandCode(kRifleman, 0, 0));
        for (int y = 2; y <= 8; ++y)
            for (int x = 11; x <= 15; ++x) s.Obj(x, y, StandCode(kTrooper, 0, 0));
        s.Room(20, 2, 40, 8, 3);
        for (int y = 2; y <= 8; ++y)
            for (int x = 20; x <= 40; ++x) s.Obj(x, y, StandCode(kTrooper, 2, 0));
        cases.push_back({"too many actors", s});
    }
    {
        // East along row 3, then a loop on column 6..7 that never returns.
        Sketch s = TwoRooms(kLockNone);
        s.Obj(6, 3, ArrowCode(3)).Obj(6, 5, ArrowCode(0)).Obj(7, 5, ArrowCode(1)).Obj(7, 4, ArrowCode(2));
        s.Obj(6, 4, ArrowCode(3)).Obj(3, 3, PatrolCode(kRifleman, 0, 0));
        std::vector<std::string> lines = CheckLevelRules(s.p, false);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("never comes back"), std::string::npos) << lines[0];
        cases.push_back({"patrol that never comes back", s});
    }
    for (const Case& c : cases) EXPECT_TRUE(broken(c.s, c.second)) << c.what << "\n" << RenderLevelAscii(c.s.p, c.second);

    // A patrol that circles a room is fine.
    Sketch loop = TwoRooms(kLockNone);
    loop.Obj(4, 3, ArrowCode(3)).Obj(4, 7, ArrowCode(2)).Obj(2, 7, ArrowCode(1)).Obj(2, 3, ArrowCode(0));
    loop.Obj(3, 3, PatrolCode(kHound, 0, 0));
    EXPECT_FALSE(broken(loop)) << RenderLevelAscii(loop.p, false);
}

TEST(FreedataLevels, RowNamesAgreeWithTheEnginesStaticTable) {
    struct Row {
        int row;
        int first, second;  // item kinds, -1 when the game has no such static
    };
    const Row rows[] = {
        {kRowPuddle, IK_Decor, IK_Decor},        {kRowBarrel, IK_Block, IK_Block},
        {kRowPans, IK_Decor, IK_Block},          {kRowPots, IK_Decor, IK_Block},
        {kRowSign, IK_Block, IK_Decor},          {kRowKey1, IK_Key1, IK_Key1},
        {kRowKey2, IK_Key2, IK_Key2},            {kRowSnack, IK_Snack, IK_Snack},
        {kRowMeal, IK_Meal, IK_Meal},            {kRowMedkit, IK_Medkit, IK_Medkit},
        {kRowClip, IK_AmmoClip, IK_AmmoClip},    {kRowAutoGun, IK_AutoGun, IK_AutoGun},
        {kRowGatlingGun, IK_GatlingGun, IK_GatlingGun}, {kRowCup, IK_Treasure100, IK_Treasure100},
        {kRowCrown, IK_Treasure5000, IK_Treasure5000},  {kRowLifeOrb, IK_LifeBonus, IK_LifeBonus},
        {kRowCrates, IK_SmallClip, IK_Block},    {kRowAmmoCrate, -1, IK_AmmoCrate},
        {kRowPillar, -1, IK_Block},              {kRowRelic, -1, IK_ExitRelic},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(StaticKind(r.row, false), r.first) << r.row;
        EXPECT_EQ(StaticKind(r.row, true), r.second) << r.row;
    }
    // What the object plane's codes decode to.
    EXPECT_EQ(DecodeObject(StaticCode(kRowRelic), false).cls, ObjClass::Nothing);
    EXPECT_EQ(DecodeObject(StaticCode(kRowRelic), true).cls, ObjClass::Static);
    EXPECT_EQ(DecodeObject(kObjWraith, true).actorKind, AK_Wraith);
    EXPECT_EQ(DecodeObject(kObjWraith, false).cls, ObjClass::Nothing);
    EXPECT_EQ(DecodeObject(StandCode(kTrooper, 1, 3), false).minDifficulty, 2);
    EXPECT_EQ(DecodeObject(PatrolCode(kAbomination, 2, 1), true).minDifficulty, 3);
    EXPECT_EQ(DecodeObject(PatrolCode(kHound, 0, 2), true).dir, 2);
    EXPECT_TRUE(DecodeObject(kObjGatlingChief, false).dropsKey1);
    EXPECT_TRUE(DecodeObject(kObjSovereign, true).endsGame);
}

// The engine's own level set-up, patrol walking and push walls over the maps
// of both games (the first game's other layouts hold the same maps).
class FreedataLevelsInEngine : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ComputeTrigTables(); }
    void TearDown() override {
        CA_CloseMaps();
    }
    // Writes the layout's maps into an archive and opens it.
    const std::vector<std::optional<LevelPlanes>>& Open(const LayoutInfo& layout) {
        CA_CloseMaps();
        const auto& maps = MapsOf(layout.name);
        std::vector<std::optional<MapLevel>> archive(static_cast<size_t>(layout.mapCount));
        for (int m = 0; m < layout.mapCount; ++m) {
            archive[static_cast<size_t>(m)].emplace();
            MapLevel& ml = *archive[static_cast<size_t>(m)];
            const LevelPlanes& p = *maps[static_cast<size_t>(m)];
            ml.planes[0].assign(p.walls.begin(), p.walls.end());
            ml.planes[1].assign(p.objects.begin(), p.objects.end());
            ml.name = p.name;
        }
        EXPECT_TRUE(CA_WriteMapArchive(dir.str(), layout.name, archive, MapFileForm::copyCompressed));
        SetCurrentVariant(layout.variant);
        dataDir = dir.str();
        fileExtension = layout.name;
        savedGameLoaded = playingDemo = recordingDemo = false;
        CA_OpenMaps();
        return maps;
    }
    static void Build(const LayoutInfo& layout, int m, int difficulty) {
        gameProgress = {};
        gameProgress.difficulty = static_cast<int16_t>(difficulty);
        gameProgress.episode = static_cast<int16_t>(layout.secondGame ? 0 : m / 10);
        gameProgress.levelIndex = static_cast<int16_t>(layout.secondGame ? m : m % 10);
        Level_Build();
    }
    static std::vector<LayoutInfo> Layouts() {
        std::vector<LayoutInfo> v;
        for (const char* name : {"hm6", "cvd", "cv1", "cv2", "cv3"}) v.push_back(*FindLayout(name));
        return v;
    }

    test::TempDir dir;
    test::SavedState<std::string, std::string> saved{dataDir, fileExtension};
    test::SavedVariant savedVariant;
};

// Every map is set up on the easiest and the hardest difficulty without a
// fatal error, with the doors, statics and actors its planes ask for.
TEST_F(FreedataLevelsInEngine, SetsUpEveryMap) {
    for (const LayoutInfo& layout : Layouts()) {
        const char* name = layout.name.c_str();
        const auto& maps = Open(layout);
        for (int m = 0; m < layout.mapCount; ++m) {
            const LevelPlanes& p = *maps[static_cast<size_t>(m)];
            int doors = 0, statics = 0, actors[4] = {0, 0, 0, 0};
            for (int i = 0; i < kTiles; ++i) {
                doors += IsDoorCode(p.walls[static_cast<size_t>(i)]);
                ObjInfo o = DecodeObject(p.objects[static_cast<size_t>(i)], layout.secondGame);
                if (o.cls == ObjClass::Static) ++statics;
                if (o.cls == ObjClass::Soldier) ++actors[o.minDifficulty];
                if (o.cls == ObjClass::Single) ++actors[0];
            }
            for (int difficulty : {0, 3}) {
                SCOPED_TRACE(std::string(name) + " map " + std::to_string(m) + " difficulty " +
                             std::to_string(difficulty));
                EXPECT_EQ(test::FatalMessageOf([&] { Build(layout, m, difficulty); }), "<none>");
                EXPECT_EQ(doorCount, doors);
                EXPECT_EQ(laststatobj - staticList, statics);
                int spawned = actors[0] + (difficulty >= 2 ? actors[2] : 0) + (difficulty >= 3 ? actors[3] : 0);
                EXPECT_EQ(actorCount - 1, spawned);
                int start = StartTile(p);
                EXPECT_EQ(playerActor->cellX, start % kSide);
                EXPECT_EQ(playerActor->cellY, start / kSide);
            }
        }
    }
}

// The opening fight's soldiers spawn on the hardest difficulty only, the
// guard awake (not in ambush) on his tile, the patrol on its beat (a patrol
// is set up already on its way to the next tile).
TEST_F(FreedataLevelsInEngine, OpeningFightOnHardOnly) {
    for (const auto& [name, m] : OpeningFightMaps()) {
        const LayoutInfo layout = *FindLayout(name);
        const LevelPlanes& p = *Open(layout)[static_cast<size_t>(m)];
        const OpeningFight f = FindOpeningFight(p, layout.secondGame);
        ASSERT_GE(f.guard, 0) << name;
        ASSERT_GE(f.patrol, 0) << name;
        for (int difficulty = 0; difficulty <= 3; ++difficulty) {
            SCOPED_TRACE(name + " difficulty " + std::to_string(difficulty));
            Build(layout, m, difficulty);
            const ActorObj* guard = nullptr;
            const ActorObj* patrol = nullptr;
            for (ActorObj* a = playerActor->nextActor; a; a = a->nextActor) {
                const int t = Idx(a->cellX, a->cellY);
                if (t == f.guard) guard = a;
                if (f.beat.count(t) && a->curState->name && std::strstr(a->curState->name, "Patrol")) patrol = a;
            }
            if (difficulty < 3) {
                EXPECT_FALSE(guard || patrol);
                continue;
            }
            ASSERT_TRUE(guard && patrol) << "guard tile " << f.guard << ", patrol tile " << f.patrol;
            EXPECT_EQ(guard->actorFlags & AF_Ambush, 0u);
            EXPECT_TRUE(guard->curState->name && std::strstr(guard->curState->name, "Stand"))
                << guard->curState->name;
        }
    }
}

// Patrols walk their loops: with the player cut off from every area nobody
// sees him, and after some laps every patrolling soldier is still on its
// way. The clock seeds the random start of each animation; a virtual one
// makes the runs repeatable.
TEST_F(FreedataLevelsInEngine, PatrolsKeepWalking) {
    for (const LayoutInfo& layout : Layouts()) {
        const char* name = layout.name.c_str();
        const auto& maps = Open(layout);
        for (int m = 0; m < layout.mapCount; ++m) {
            const LevelPlanes& p = *maps[static_cast<size_t>(m)];
            for (uint32_t run = 0; run < 3; ++run) {
                virtual_clock::Install(run * 977 + static_cast<uint32_t>(m) * 31);
                Build(layout, m, 3);
                for (bool& a : playerAreas) a = false;
                {
                    const test::SavedState<int32_t> savedTics{frameTics};
                    frameTics = 4;
                    EXPECT_EQ(test::FatalMessageOf([] {
                                  for (int frame = 0; frame < 1200; ++frame)
                                      for (ActorObj* a = playerActor->nextActor; a; a = a->nextActor)
                                          RunActor(a);
                              }),
                              "<none>")
                        << name << " map " << m;
                }
                virtual_clock::Uninstall();
                for (ActorObj* a = playerActor->nextActor; a; a = a->nextActor) {
                    if (!a->curState || !a->curState->name || !std::strstr(a->curState->name, "Patrol")) continue;
                    EXPECT_NE(a->heading, HD_None) << name << " map " << m << ": " << ActorKindName(a->kind)
                                                   << " stopped at " << a->cellX << "," << a->cellY;
                    EXPECT_TRUE(IsAreaCode(p.walls[static_cast<size_t>(Idx(a->cellX, a->cellY))]));
                }
            }
        }
    }
}

// Every push wall, pushed from the side the player comes from, slides where
// the solver expects: two tiles, or one when the second is taken, and it
// leaves floor behind.
TEST_F(FreedataLevelsInEngine, PushWallsSlideAsTheSolverExpects) {
    for (const LayoutInfo& layout : Layouts()) {
        const char* name = layout.name.c_str();
        const auto& maps = Open(layout);
        int pushed = 0;
        for (int m = 0; m < layout.mapCount; ++m) {
            const LevelPlanes& p = *maps[static_cast<size_t>(m)];
            // The side the player comes from: floor he reaches, every key
            // in hand, before any wall is pushed.
            const LevelPlanes unpushed = WithoutPushWalls(p);
            const SolveOptions all = AllKeys(layout.secondGame);
            const std::bitset<kTiles> before = ExploreLevel(unpushed, all).reached;
            for (int i = 0; i < kTiles; ++i) {
                if (p.objects[static_cast<size_t>(i)] != kObjPushWall) continue;
                const int px = i % kSide, py = i / kSide;
                const int dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
                for (int dir = 0; dir < 4; ++dir) {
                    const int fx = px - dx[dir], fy = py - dy[dir];
                    if (!before.test(static_cast<size_t>(Idx(fx, fy)))) continue;
                    ++pushed;
                    auto open = [&](int x, int y) {
                        int t = Idx(x, y);
                        ObjInfo o = DecodeObject(p.objects[static_cast<size_t>(t)], layout.secondGame);
                        bool actor = o.cls == ObjClass::Soldier || o.cls == ObjClass::Single;
                        return IsAreaCode(p.walls[static_cast<size_t>(t)]) && !actor &&
                               !(o.cls == ObjClass::Static && StaticKind(o.value, layout.secondGame) == IK_Block);
                    };
                    SCOPED_TRACE(std::string(name) + " map " + std::to_string(m) + " push wall at " +
                                 std::to_string(px) + "," + std::to_string(py) + " dir " + std::to_string(dir));
                    if (!open(px + dx[dir], py + dy[dir])) continue;  // it would not move at all
                    const bool two = open(px + 2 * dx[dir], py + 2 * dy[dir]);
                    Build(layout, m, 0);
                    playerActor->posX = (fx << 16) + 0x8000;
                    playerActor->posY = (fy << 16) + 0x8000;
                    playerActor->cellX = static_cast<uint16_t>(fx);
                    playerActor->cellY = static_cast<uint16_t>(fy);
                    const uint8_t code = tileGrid[px][py];
                    StartPushBlock(px, py, dir);
                    ASSERT_NE(pushTics, 0);
                    {
                        const test::SavedState<int32_t> savedTics{frameTics};
                        frameTics = 4;
                        for (int frame = 0; frame < 200 && pushTics != 0; ++frame) AdvancePushBlock();
                    }
                    const int restX = px + (two ? 2 : 1) * dx[dir], restY = py + (two ? 2 : 1) * dy[dir];
                    EXPECT_EQ(tileGrid[px][py], 0);
                    EXPECT_EQ(tileGrid[restX][restY], code);
                    if (two) {
                        EXPECT_EQ(tileGrid[px + dx[dir]][py + dy[dir]], 0);
                    }
                }
            }
        }
        EXPECT_GE(pushed, layout.mapCount) << name;
    }
}

// ---- the bot -------------------------------------------------------------

namespace {

// Tiles of the straight line between two tile centres; false when a wall or
// a (closed) door stands on it.
bool ClearLine(const LevelPlanes& p, int from, int to) {
    const double ax = from % kSide + 0.5, ay = from / kSide + 0.5;
    const double bx = to % kSide + 0.5, by = to / kSide + 0.5;
    const int steps = 16 * std::max(std::abs(to % kSide - from % kSide), std::abs(to / kSide - from / kSide)) + 1;
    for (int k = 0; k <= steps; ++k) {
        const double t = static_cast<double>(k) / steps;
        const int x = static_cast<int>(ax + (bx - ax) * t), y = static_cast<int>(ay + (by - ay) * t);
        const uint16_t c = p.walls[static_cast<size_t>(Idx(x, y))];
        if (IsWallCode(c) || IsDoorCode(c)) return false;
    }
    return true;
}

// The first map of every episode and mission.
std::vector<std::pair<std::string, int>> FirstMaps() {
    std::vector<std::pair<std::string, int>> v;
    for (int e = 0; e < 6; ++e) v.push_back({"hm6", e * 10});
    for (const char* name : {"cvd", "cv1", "cv2", "cv3"}) v.push_back({name, 0});
    return v;
}

}  // namespace

// The first map of each episode is gentle: on no difficulty does any enemy
// have a clear line to the start.
TEST(FreedataLevels, FirstMapsQuietStart) {
    for (const auto& [name, m] : FirstMaps()) {
        const bool second = FindLayout(name)->secondGame;
        const LevelPlanes& p = *MapsOf(name)[static_cast<size_t>(m)];
        const int start = StartTile(p);
        for (int i = 0; i < kTiles; ++i) {
            const ObjClass cls = DecodeObject(p.objects[static_cast<size_t>(i)], second).cls;
            if (cls != ObjClass::Soldier && cls != ObjClass::Single) continue;
            EXPECT_FALSE(ClearLine(p, i, start)) << name << " map " << m << ": the enemy at " << i % kSide << ","
                                                 << i / kSide << " sees the start";
        }
    }
}

// Enemies grow denser and tougher through every episode: the last three
// ordinary maps hold more enemies per floor tile on the middle difficulty
// than the first three, and the toughest kinds only turn up later.
TEST(FreedataLevels, EpisodesGrowHarder) {
    auto density = [](const LevelPlanes& p, bool second) {
        int floor = 0, enemies = 0;
        for (int i = 0; i < kTiles; ++i) {
            floor += IsAreaCode(p.walls[static_cast<size_t>(i)]) || p.walls[static_cast<size_t>(i)] == kAmbushFloor;
            const ObjInfo o = DecodeObject(p.objects[static_cast<size_t>(i)], second);
            enemies += o.cls == ObjClass::Soldier && o.minDifficulty <= 2;
        }
        return static_cast<double>(enemies) / std::max(1, floor);
    };
    struct Run {
        std::string layout;
        int first, count;
    };
    std::vector<Run> runs;
    for (int e = 0; e < 6; ++e) runs.push_back({"hm6", e * 10, 8});
    for (const char* name : {"cvd", "cv1", "cv2", "cv3"}) runs.push_back({name, 0, 18});
    for (const Run& r : runs) {
        const bool second = FindLayout(r.layout)->secondGame;
        double early = 0, late = 0;
        for (int k = 0; k < 3; ++k) {
            early += density(*MapsOf(r.layout)[static_cast<size_t>(r.first + k)], second);
            late += density(*MapsOf(r.layout)[static_cast<size_t>(r.first + r.count - 3 + k)], second);
        }
        EXPECT_GT(late, early * 1.2) << r.layout << " from map " << r.first;
    }
}

// Every map is remembered by a landmark that is not a rectangle of rooms,
// each episode shows at least three kinds, and every boss fights in a wide
// hall with pillars for cover.
TEST(FreedataLevels, LandmarksAndArenas) {
    for (const char* name : {"hm6", "cvd", "cv1", "cv2", "cv3"}) {
        const LayoutInfo layout = *FindLayout(name);
        const int perEpisode = layout.secondGame ? 21 : 10;
        std::set<std::string> kinds;
        for (int m = 0; m < layout.mapCount; ++m) {
            const LevelPlanes& p = *MapsOf(name)[static_cast<size_t>(m)];
            const std::vector<std::string> found = FindLandmarks(p, layout.secondGame);
            EXPECT_FALSE(found.empty()) << name << " map " << m << "\n" << RenderLevelAscii(p, layout.secondGame);
            kinds.insert(found.begin(), found.end());
            if (m % perEpisode == perEpisode - 1) {
                EXPECT_GE(kinds.size(), 3u) << name << " episode ending at map " << m;
                kinds.clear();
            }
            for (int i = 0; i < kTiles; ++i) {
                const ObjInfo o = DecodeObject(p.objects[static_cast<size_t>(i)], layout.secondGame);
                if (o.cls != ObjClass::Single || !(o.dropsKey1 || o.endsGame)) continue;
                // The boss's room: floor reached from his tile without a door.
                std::set<int> room{i};
                std::vector<int> stack{i};
                while (!stack.empty()) {
                    const int t = stack.back();
                    stack.pop_back();
                    for (int n : {t - 1, t + 1, t - kSide, t + kSide}) {
                        const uint16_t c = p.walls[static_cast<size_t>(n)];
                        if ((IsAreaCode(c) || c == kAmbushFloor) && room.insert(n).second) stack.push_back(n);
                    }
                }
                EXPECT_GE(room.size(), 80u) << name << " map " << m << ": the boss's hall is small";
            }
        }
    }
}

// Steps of the shortest walk between two tiles over floor and doors, with
// every key in hand; push walls and blocking props bar it. -1 when there is
// no walk.
int WalkSteps(const LevelPlanes& p, bool second, int from, int to) {
    std::vector<int> dist(kTiles, -1);
    std::vector<int> queue{from};
    dist[static_cast<size_t>(from)] = 0;
    for (size_t q = 0; q < queue.size(); ++q) {
        const int i = queue[q];
        if (i == to) return dist[static_cast<size_t>(i)];
        for (int n : {i - 1, i + 1, i - kSide, i + kSide}) {
            const uint16_t c = p.walls[static_cast<size_t>(n)];
            if (dist[static_cast<size_t>(n)] >= 0 || !(IsAreaCode(c) || c == kAmbushFloor || IsDoorCode(c))) continue;
            const ObjInfo o = DecodeObject(p.objects[static_cast<size_t>(n)], second);
            if (o.cls == ObjClass::PushWall || (o.cls == ObjClass::Static && StaticKind(o.value, second) == IK_Block)) continue;
            dist[static_cast<size_t>(n)] = dist[static_cast<size_t>(i)] + 1;
            queue.push_back(n);
        }
    }
    return -1;
}

// Push walls hide something worth the search: pushed, each opens floor that
// holds a pick-up, treasure or the secret lift's switch, or it is a
// shortcut that saves a long walk between two places the player reaches.
TEST(FreedataLevels, SecretsHoldRewards) {
    int shortcuts = 0;
    for (const char* name : {"hm6", "cvd", "cv1", "cv2", "cv3"}) {
        const LayoutInfo layout = *FindLayout(name);
        for (int m = 0; m < layout.mapCount; ++m) {
            const LevelPlanes& p = *MapsOf(name)[static_cast<size_t>(m)];
            const SolveOptions all = AllKeys(layout.secondGame);
            const LevelPlanes none = WithoutPushWalls(p);
            const std::bitset<kTiles> before = ExploreLevel(none, all).reached;
            for (int w = 0; w < kTiles; ++w) {
                if (p.objects[static_cast<size_t>(w)] != kObjPushWall) continue;
                LevelPlanes one = none;
                one.objects[static_cast<size_t>(w)] = kObjPushWall;
                const std::bitset<kTiles> after = ExploreLevel(one, all).reached;
                bool reward = false;
                for (int i = 0; i < kTiles; ++i) {
                    if (!after.test(static_cast<size_t>(i)) || before.test(static_cast<size_t>(i))) continue;
                    const ObjInfo o = DecodeObject(p.objects[static_cast<size_t>(i)], layout.secondGame);
                    const int k = o.cls == ObjClass::Static ? StaticKind(o.value, layout.secondGame) : -1;
                    reward |= k > IK_Block;
                    for (int s : {-1, 1}) reward |= p.walls[static_cast<size_t>(i + s)] == kWallLiftSwitch;
                }
                // A shortcut: floor the player reaches on both sides of the
                // wall, more than ten steps apart the long way round.
                bool shortcut = false;
                for (int step : {1, kSide}) {
                    const int a = w - step, b = w + step;
                    if (!before.test(static_cast<size_t>(a)) || !before.test(static_cast<size_t>(b))) continue;
                    const int steps = WalkSteps(p, layout.secondGame, a, b);
                    shortcut |= steps > 10;
                }
                shortcuts += shortcut && !reward;
                EXPECT_TRUE(reward || shortcut) << name << " map " << m << ": the push wall at " << w % kSide << ","
                                                << w / kSide << " leads to nothing";
            }
        }
    }
    EXPECT_GE(shortcuts, 10) << "secret shortcuts";
}

// The way out is signposted: the walls beside the passage to every lift
// the player reaches without a secret show the lift's call light.
TEST(FreedataLevels, LiftsAreSignposted) {
    for (const char* name : {"hm6", "cvd"}) {
        const LayoutInfo layout = *FindLayout(name);
        for (int m = 0; m < layout.mapCount; ++m) {
            const LevelPlanes& p = *MapsOf(name)[static_cast<size_t>(m)];
            const LevelPlanes none = WithoutPushWalls(p);
            const SolveOptions all = AllKeys(layout.secondGame);
            const std::bitset<kTiles> open = ExploreLevel(none, all).reached;
            for (int i = 0; i < kTiles; ++i) {
                const uint16_t c = p.walls[static_cast<size_t>(i)];
                if (!IsDoorCode(c) || DoorLock(c) != kLockLift) continue;
                // The passage tile in front of the lift door, on the room's side.
                for (int n : {i - 1, i + 1, i - kSide, i + kSide}) {
                    if (!open.test(static_cast<size_t>(n)) || !IsAreaCode(p.walls[static_cast<size_t>(n)])) continue;
                    if (p.walls[static_cast<size_t>(n)] == kAreaFirst) continue;
                    const int across = (n - i == 1 || i - n == 1) ? kSide : 1;
                    // The cabin's side is open floor; the passage runs between walls.
                    if (!IsWallCode(p.walls[static_cast<size_t>(n - across)]) ||
                        !IsWallCode(p.walls[static_cast<size_t>(n + across)]))
                        continue;
                    EXPECT_TRUE(p.walls[static_cast<size_t>(n - across)] == kWallLiftRail &&
                                p.walls[static_cast<size_t>(n + across)] == kWallLiftRail)
                        << name << " map " << m << ": the lift door at " << i % kSide << "," << i / kSide;
                }
            }
        }
    }
}

namespace {

// What one map offers, measured on its planes.
struct MapFigures {
    std::string plan;
    int waysRound = 0;                   // blocks of rock the player can walk all round
    std::map<std::string, int> secrets;  // push walls by what they lead to
    int enemies[4] = {0, 0, 0, 0};       // actors that spawn, by difficulty
    size_t route = 0;                    // tiles of the shortest way on the middle difficulty
};

// Ways round: walls and props (four tiles or more, joined across corners)
// with floor the player reaches (every key held, no push wall moved) all
// round them, so there is more than one way past them.
int WaysRound(const LevelPlanes& p, bool second) {
    const std::bitset<kTiles> reached = ExploreLevel(WithoutPushWalls(p), AllKeys(second)).reached;
    std::vector<int> seen(kTiles, 0);
    int count = 0;
    for (int s = 0; s < kTiles; ++s) {
        if (reached.test(static_cast<size_t>(s)) || seen[static_cast<size_t>(s)]) continue;
        std::vector<int> stack{s};
        seen[static_cast<size_t>(s)] = 1;
        int size = 0;
        bool border = false;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            ++size;
            const int x = i % kSide, y = i / kSide;
            border |= x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide) continue;
                    const int n = Idx(nx, ny);
                    if (reached.test(static_cast<size_t>(n)) || seen[static_cast<size_t>(n)]) continue;
                    seen[static_cast<size_t>(n)] = 1;
                    stack.push_back(n);
                }
        }
        count += !border && size >= 4;
    }
    return count;
}

// What each push wall leads to: the secret lift, an ambush (enemies behind
// it), a shortcut (reached floor on both sides, far apart the long way
// round), treasure, supplies (health, ammunition, weapons, a life).
std::map<std::string, int> SecretsOf(const LevelPlanes& p, bool second) {
    std::map<std::string, int> kinds;
    const SolveOptions all = AllKeys(second);
    const LevelPlanes none = WithoutPushWalls(p);
    const std::bitset<kTiles> before = ExploreLevel(none, all).reached;
    for (int w = 0; w < kTiles; ++w) {
        if (p.objects[static_cast<size_t>(w)] != kObjPushWall) continue;
        LevelPlanes one = none;
        one.objects[static_cast<size_t>(w)] = kObjPushWall;
        const std::bitset<kTiles> after = ExploreLevel(one, all).reached;
        bool lift = false, ambush = false, treasure = false, supplies = false, shortcut = false;
        for (int i = 0; i < kTiles; ++i) {
            if (!after.test(static_cast<size_t>(i)) || before.test(static_cast<size_t>(i))) continue;
            const ObjInfo o = DecodeObject(p.objects[static_cast<size_t>(i)], second);
            ambush |= o.cls == ObjClass::Soldier || o.cls == ObjClass::Single;
            const int k = o.cls == ObjClass::Static ? StaticKind(o.value, second) : -1;
            treasure |= k >= IK_Treasure100 && k <= IK_Treasure5000;
            supplies |= k > IK_Block && !(k >= IK_Treasure100 && k <= IK_Treasure5000);
            for (int d : {-1, 1}) lift |= p.walls[static_cast<size_t>(i + d)] == kWallLiftSwitch;
        }
        for (int step : {1, kSide}) {
            const int a = w - step, b = w + step;
            if (before.test(static_cast<size_t>(a)) && before.test(static_cast<size_t>(b)))
                shortcut |= WalkSteps(p, second, a, b) > 10;
        }
        ++kinds[lift ? "lift" : ambush ? "ambush" : shortcut ? "shortcut" : treasure ? "treasure" : supplies ? "supplies" : "empty"];
    }
    return kinds;
}

MapFigures FiguresOf(const LevelPlanes& p, bool second, const std::string& plan) {
    MapFigures f;
    f.plan = plan;
    f.waysRound = WaysRound(p, second);
    f.secrets = SecretsOf(p, second);
    for (int i = 0; i < kTiles; ++i) {
        const ObjInfo o = DecodeObject(p.objects[static_cast<size_t>(i)], second);
        for (int d = 0; d < 4; ++d)
            f.enemies[d] += o.cls == ObjClass::Single || (o.cls == ObjClass::Soldier && d >= o.minDifficulty);
    }
    SolveOptions o;
    o.difficulty = 2;
    o.secondGame = second;
    f.route = ShortestRoute(p, o).tiles.size();
    return f;
}

}  // namespace

// Every episode of the first game and every half of a mission of the second
// is a set of different places: its ordinary maps are laid out on three
// plans or more, most of them have a way round (more than one way from room
// to room), and their secrets are of three kinds or more (the episode's
// secret lift among them where it has one); the secret levels are
// labyrinths. TOLVANE_MAP_REPORT=1 prints the figures of every map and
// episode.
TEST(FreedataLevels, EpisodesVaryTheirPlansWaysRoundAndSecrets) {
    const bool print = std::getenv("TOLVANE_MAP_REPORT") != nullptr;
    for (const char* name : {"hm6", "cvd", "cv1", "cv2", "cv3"}) {
        const LayoutInfo layout = *FindLayout(name);
        std::vector<std::string> plans;
        const auto maps = BuildLevels(name, plans);
        ASSERT_EQ(maps, MapsOf(name));
        // Episodes of ten maps; the second game's missions in two halves.
        std::vector<std::pair<int, int>> parts;
        if (layout.secondGame) parts = {{0, 10}, {10, 21}};
        else for (int e = 0; e < 6; ++e) parts.push_back({e * 10, e * 10 + 10});
        for (const auto& [first, end] : parts) {
            std::map<std::string, int> planCount, secretCount;
            int ordinary = 0, roundabout = 0, enemies[4] = {0, 0, 0, 0};
            size_t shortest = 9999, longest = 0, total = 0;
            bool secretLift = false;
            for (int m = first; m < end; ++m) {
                const LevelPlanes& p = *maps[static_cast<size_t>(m)];
                const MapFigures f = FiguresOf(p, layout.secondGame, plans[static_cast<size_t>(m)]);
                const bool secretLevel = layout.secondGame ? (m == 18 || m == 19) : m % 10 == 9;
                if (secretLevel) {
                    EXPECT_EQ(f.plan, "labyrinth") << name << " map " << m;
                }
                if (!secretLevel && f.plan != "labyrinth") {
                    ++ordinary;
                    ++planCount[f.plan];
                    roundabout += f.waysRound > 0;
                }
                for (const auto& [kind, n] : f.secrets) secretCount[kind] += n;
                secretLift |= HasSecretLift(layout, m);
                for (int d = 0; d < 4; ++d) enemies[d] += f.enemies[d];
                shortest = std::min(shortest, f.route);
                longest = std::max(longest, f.route);
                total += f.route;
                EXPECT_EQ(f.secrets.count("empty"), 0u) << name << " map " << m << ": a push wall leads to nothing";
                if (print) {
                    std::string secrets;
                    for (const auto& [kind, n] : f.secrets) secrets += " " + kind + " " + std::to_string(n);
                    std::printf("%-4s %2d %-15s %-12s ways round %2d  enemies %3d %3d %3d %3d  route %3zu  secrets%s\n",
                                name, m, p.name.c_str(), f.plan.c_str(), f.waysRound, f.enemies[0], f.enemies[1],
                                f.enemies[2], f.enemies[3], f.route, secrets.c_str());
                }
            }
            const std::string part = std::string(name) + " maps " + std::to_string(first) + ".." + std::to_string(end - 1);
            EXPECT_GE(planCount.size(), 3u) << part;
            EXPECT_GE(roundabout * 3, ordinary * 2) << part << ": maps with a way round";
            EXPECT_GE(secretCount.size(), 3u) << part << ": kinds of secret";
            if (secretLift) {
                EXPECT_GT(secretCount["lift"], 0) << part;
            }
            if (print) {
                std::string planText, secretText;
                for (const auto& [plan, n] : planCount) planText += " " + plan + " " + std::to_string(n);
                for (const auto& [kind, n] : secretCount) secretText += " " + kind + " " + std::to_string(n);
                std::printf("== %s: plans%s; %d of %d ordinary maps with a way round; secrets%s; enemies by "
                            "difficulty %d %d %d %d; route %zu..%zu (mean %zu)\n\n",
                            part.c_str(), planText.c_str(), roundabout, ordinary, secretText.c_str(), enemies[0],
                            enemies[1], enemies[2], enemies[3], shortest, longest,
                            total / static_cast<size_t>(end - first));
            }
        }
    }
}

// Every episode of the first game and every half of a mission of the second
// leads with a wall material of its own (the one most of the wall faces
// beside the floor of its ordinary maps are made of), and the two halves of a mission share no
// more than one of their three leading materials.
TEST(FreedataLevels, EveryEpisodeLeadsWithItsOwnWalls) {
    auto familyOf = [](uint16_t code) {
        for (size_t f = 0; f < std::size(kWallFamilies); ++f) {
            const WallFamily& w = kWallFamilies[f];
            if (code == w.plain) return static_cast<int>(f);
            for (int d = 0; d < w.decoCount; ++d)
                if (code == w.deco[d]) return static_cast<int>(f);
        }
        return -1;
    };
    std::map<int, std::string> leaders;
    for (const char* name : {"hm6", "cvd", "cv1", "cv2", "cv3"}) {
        const LayoutInfo layout = *FindLayout(name);
        std::vector<std::pair<int, int>> parts;
        if (layout.secondGame) parts = {{0, 10}, {10, 21}};
        else for (int e = 0; e < 6; ++e) parts.push_back({e * 10, e * 10 + 10});
        std::vector<std::set<int>> leading;
        for (const auto& [first, end] : parts) {
            std::map<int, int> faces;
            for (int m = first; m < end; ++m) {
                // The secret levels have a look of their own.
                if (layout.secondGame ? (m == 18 || m == 19) : m % 10 == 9) continue;
                const LevelPlanes& p = *MapsOf(name)[static_cast<size_t>(m)];
                for (int i = kSide; i < kTiles - kSide; ++i) {
                    const int f = familyOf(p.walls[static_cast<size_t>(i)]);
                    if (f < 0) continue;
                    for (int n : {i - 1, i + 1, i - kSide, i + kSide})
                        faces[f] += IsAreaCode(p.walls[static_cast<size_t>(n)]) || p.walls[static_cast<size_t>(n)] == kAmbushFloor;
                }
            }
            std::vector<std::pair<int, int>> byCount;
            for (const auto& [f, n] : faces) byCount.push_back({n, f});
            std::sort(byCount.rbegin(), byCount.rend());
            ASSERT_GE(byCount.size(), 3u);
            const std::string part = std::string(name) + " maps " + std::to_string(first) + ".." + std::to_string(end - 1);
            const int lead = byCount[0].second;
            EXPECT_TRUE(leaders.emplace(lead, part).second)
                << part << " leads with " << kWallFamilies[lead].name << " as " << leaders[lead] << " does";
            leading.push_back({byCount[0].second, byCount[1].second, byCount[2].second});
            if (std::getenv("TOLVANE_MAP_REPORT"))
                std::printf("%s: %s %d, %s %d, %s %d\n", part.c_str(), kWallFamilies[byCount[0].second].name,
                            byCount[0].first, kWallFamilies[byCount[1].second].name, byCount[1].first,
                            kWallFamilies[byCount[2].second].name, byCount[2].first);
        }
        if (layout.secondGame) {
            std::vector<int> shared;
            std::set_intersection(leading[0].begin(), leading[0].end(), leading[1].begin(), leading[1].end(),
                                  std::back_inserter(shared));
            EXPECT_LE(shared.size(), 1u) << name << ": the mission's halves look alike";
        }
    }
}

namespace {

// One frame of the world with nobody at the controls, stepped as the play
// loop steps it: doors, the push wall, then every actor, the player first.
void StepWorldUntouched() {
    std::memset(buttonsDown, 0, sizeof buttonsDown);
    std::memset(buttonsHeld, 0, sizeof buttonsHeld);
    turnInput = moveInput = 0;
    frameTics = 4;
    playerMadeNoise = 0;
    AdvanceDoors();
    AdvancePushBlock();
    for (actorCursor = playerActor; actorCursor; actorCursor = actorCursor->nextActor) RunActor(actorCursor);
    gameProgress.levelTime += frameTics;
}

constexpr int32_t kStandStillTics = 15 * 70;

}  // namespace

// The bot's table: for every map and difficulty the shortest finishing
// route (its length, the doors, enemies and supplies of the rooms it
// crosses and their hit points) and whether a player who stands still at
// the start is alive 15 seconds later, in the engine's own world code. On
// every difficulty up to the middle one (normal) he is. TOLVANE_BOT_TABLE=1
// prints the table.
TEST_F(FreedataLevelsInEngine, BotTable) {
    const bool print = std::getenv("TOLVANE_BOT_TABLE") != nullptr;
    if (print) std::printf("layout map name            diff route doors enemies hp  health ammo still      landmarks\n");
    const test::SavedState<int32_t> savedTics{frameTics};
    for (const LayoutInfo& layout : Layouts()) {
        const auto& maps = Open(layout);
        for (int m = 0; m < layout.mapCount; ++m) {
            const LevelPlanes& p = *maps[static_cast<size_t>(m)];
            for (int difficulty = 0; difficulty <= 3; ++difficulty) {
                SolveOptions o;
                o.difficulty = difficulty;
                o.secondGame = layout.secondGame;
                const LevelRoute route = ShortestRoute(p, o);
                EXPECT_TRUE(route.found) << layout.name << " map " << m;
                // Health to keep going: one pick-up for every eight enemies
                // met, up to the middle difficulty (hard is meant to be scarce).
                if (difficulty <= 2) {
                    EXPECT_GE(route.health * 8, route.enemies) << layout.name << " map " << m << " difficulty "
                                                               << difficulty;
                }
                virtual_clock::Install(static_cast<uint32_t>(m * 131 + difficulty));
                Game_BeginNew(difficulty, layout.secondGame ? 0 : m / 10);
                gameProgress.levelIndex = static_cast<int16_t>(layout.secondGame ? m : m % 10);
                Level_Build();
                playOutcome = 0;
                int hp = 0;
                for (ActorObj* a = playerActor->nextActor; a; a = a->nextActor)
                    if (route.rooms.test(static_cast<size_t>(Idx(a->cellX, a->cellY)))) hp += a->health;
                std::string fatal = test::FatalMessageOf([] {
                    while (gameProgress.levelTime < kStandStillTics && playOutcome != 2) StepWorldUntouched();
                });
                virtual_clock::Uninstall();
                EXPECT_EQ(fatal, "<none>") << layout.name << " map " << m;
                const bool alive = playOutcome != 2 && gameProgress.health > 0;
                if (difficulty <= 2) {
                    EXPECT_TRUE(alive) << layout.name << " map " << m << " difficulty " << difficulty
                                       << ": standing still kills the player within "
                                       << gameProgress.levelTime / 70.0 << " s";
                }
                if (print) {
                    char still[32];
                    if (alive) std::snprintf(still, sizeof still, "alive %d", gameProgress.health);
                    else std::snprintf(still, sizeof still, "dead %.1fs", gameProgress.levelTime / 70.0);
                    std::string landmarks;
                    for (const std::string& l : FindLandmarks(p, layout.secondGame)) landmarks += " " + l;
                    std::printf("%-6s %3d %-15s %4d %5zu %5d %7d %4d %6d %4d %-10s%s\n", layout.name.c_str(), m,
                                p.name.c_str(), difficulty, route.tiles.size(), route.doors, route.enemies, hp,
                                route.health, route.ammo, still, landmarks.c_str());
                }
                playOutcome = 0;
            }
        }
    }
}

namespace {

// A new player: he walks the solver's route on the middle difficulty in
// the engine's world with its real actors. He walks from the centre of one
// tile of the route to the centre of the next, at walking pace (slowing for
// the last bit so he stops on the centre, as a player lines himself up);
// before a closed door he faces it square and presses use once, then waits
// until it stands open. Who comes into a clear line within twelve tiles he
// turns to and shoots at with the weapon in hand, one press of the trigger
// every other frame; he stops while he fights. He turns at the pace the
// turn keys give, and stops to turn. A pick-up in sight a few steps off the
// way he fetches when he has use for it, and comes back. The view is not drawn, so
// the one enemy aimed at is marked as in the sights the way the view would
// mark him, and every other is marked off screen, which makes the enemies'
// aim better, not worse.
struct NewPlayerRun {
    int outcome = 0;
    double seconds = 0;
    int health = 0, kills = 0;
    int lowest = 100;    // the least health he had on the way
    size_t reached = 0;  // tiles of the route he got to, counted from the start
};

// Whether picking the static up would do the player any good now.
bool WantsItem(const StaticObj& s) {
    if (s.sprite < 0 || !(s.staticFlags & SF_Pickup)) return false;
    switch (s.itemKind) {
        case IK_Scraps: case IK_Snack: case IK_Medkit: case IK_Meal: return gameProgress.health < 100;
        case IK_AmmoClip: case IK_SmallClip: case IK_AmmoCrate: return gameProgress.ammo < 99;
        default: return true;
    }
}

// The walk over open floor (no walls, doors or blocking props) from one
// tile to another within `reach` steps, both ends included; empty when
// there is none.
std::vector<int> FloorWalk(int from, int to, int reach) {
    std::map<int, int> cameFrom{{from, from}};
    std::vector<int> ring{from};
    for (int step = 0; step < reach && !cameFrom.count(to); ++step) {
        std::vector<int> next;
        for (int i : ring)
            for (int d = 0; d < 4; ++d) {
                const int x = i % kSide + (d == 1) - (d == 3), y = i / kSide + (d == 2) - (d == 0);
                if (x < 0 || y < 0 || x >= kSide || y >= kSide || tileGrid[x][y] != 0) continue;
                if (occupantGrid[x][y] >= 1 && occupantGrid[x][y] <= 0xFFFF) continue;
                if (cameFrom.emplace(Idx(x, y), i).second) next.push_back(Idx(x, y));
            }
        ring = std::move(next);
    }
    if (!cameFrom.count(to)) return {};
    std::vector<int> walk{to};
    while (walk.back() != from) walk.push_back(cameFrom[walk.back()]);
    std::reverse(walk.begin(), walk.end());
    return walk;
}

// What the view does with the bonus items it draws: the one less than a
// tile ahead of the player and less than half a tile to the side of his
// line of sight is collected (the walls between are not drawn here, so the
// item must be in his own tile or the open one next to it).
void CollectItemsAhead() {
    const ActorObj* player = playerActor;
    const double c = std::cos(player->facing * 3.14159265358979 / 180), s = std::sin(player->facing * 3.14159265358979 / 180);
    for (StaticObj* item = staticList; item < laststatobj; ++item) {
        if (item->sprite < 0 || !(item->staticFlags & SF_Pickup)) continue;
        const int dx = item->cellX - player->cellX, dy = item->cellY - player->cellY;
        if (std::abs(dx) + std::abs(dy) > 1 || (std::abs(dx) + std::abs(dy) == 1 && tileGrid[item->cellX][item->cellY] != 0))
            continue;
        const double gx = item->cellX + 0.5 - player->posX / 65536.0, gy = item->cellY + 0.5 - player->posY / 65536.0;
        const double depth = gx * c - gy * s - 0.125, side = gx * s + gy * c;
        if (depth < 1.0 && std::abs(side) < 0.5) CollectItem(item);
    }
}

NewPlayerRun PlayAlongTheRoute(const LevelPlanes& p, std::vector<int> route) {
    NewPlayerRun run;
    std::set<const StaticObj*> tried;
    // Which tile of the solver's route each step is (detours: none).
    std::vector<int> routeStep(route.size());
    for (size_t i = 0; i < route.size(); ++i) routeStep[i] = static_cast<int>(i);
    size_t at = 0;  // the route tile he stands in the centre of
    int frame = 0;
    constexpr int32_t limit = 10 * 60 * 70;  // ten minutes of play
    constexpr double kCentred = 1.0 / 64;
    while (playOutcome == 0 && gameProgress.health > 0 && gameProgress.levelTime < limit) {
        std::memcpy(buttonsHeld, buttonsDown, sizeof buttonsDown);
        std::memset(buttonsDown, 0, sizeof buttonsDown);
        turnInput = moveInput = 0;
        frameTics = 4;
        playerMadeNoise = 0;
        ++frame;
        const double px = playerActor->posX / 65536.0, py = playerActor->posY / 65536.0;
        // Turns toward the point at the keyboard's pace; true once he
        // faces it.
        auto face = [&](double tx, double ty) {
            const double deg = std::atan2(-(ty - py), tx - px) * 180.0 / 3.14159265358979;
            const int want = (static_cast<int>(std::lround(deg)) + 360) % 360;
            const int off = ((want - playerActor->facing) % 360 + 540) % 360 - 180;
            const int most = frameTics * 35 / 20;
            const int turn = std::clamp(off, -most, most);
            playerActor->facing = static_cast<int16_t>((playerActor->facing + turn + 360) % 360);
            return turn == off;
        };
        ActorObj* foe = nullptr;
        double nearest = 12.0;
        for (ActorObj* a = playerActor->nextActor; a; a = a->nextActor) {
            a->actorFlags &= ~AF_OnScreen;
            if (!(a->actorFlags & AF_Shootable) || a->health <= 0) continue;
            const double d = std::hypot(a->posX / 65536.0 - px, a->posY / 65536.0 - py);
            if (d < nearest && ClearLineToPlayer(a)) nearest = d, foe = a;
        }
        if (foe) {
            const bool aimed = face(foe->posX / 65536.0, foe->posY / 65536.0);
            foe->actorFlags |= AF_OnScreen;
            foe->screenX = static_cast<int16_t>(viewCentreColumn);
            foe->viewDepth = static_cast<Fixed16>(nearest * 65536);
            if (aimed && frame % 2 == 0) buttonsDown[BTN_Fire] = 1;
        } else if (at + 1 < route.size()) {
            const int t = route[at + 1];
            const int tx = t % kSide, ty = t / kSide;
            const double cx = tx + 0.5, cy = ty + 0.5;
            const double d = std::hypot(cx - px, cy - py);
            const uint8_t cell = tileGrid[tx][ty];
            const bool door = (cell & 0x80) != 0;
            const DoorObj* dobj = door ? &doorList[cell & 0x7F] : nullptr;
            if (d < kCentred) {
                ++at;
                if (routeStep[at] >= 0) run.reached = static_cast<size_t>(routeStep[at]) + 1;
                // In the centre of a tile: a pick-up in sight a few steps
                // away is worth the detour there and back.
                const int here = route[at];
                for (const StaticObj* s = staticList; s < laststatobj; ++s) {
                    if (!WantsItem(*s) || tried.count(s)) continue;
                    const int item = Idx(s->cellX, s->cellY);
                    if (!ClearLine(p, here, item)) continue;
                    std::vector<int> walk = FloorWalk(here, item, 6);
                    if (walk.size() < 2) continue;
                    tried.insert(s);
                    std::vector<int> detour(walk.begin() + 1, walk.end());
                    detour.insert(detour.end(), walk.rbegin() + 1, walk.rend());
                    const auto where = static_cast<std::ptrdiff_t>(at) + 1;
                    route.insert(route.begin() + where, detour.begin(), detour.end());
                    routeStep.insert(routeStep.begin() + where, detour.size(), -1);
                    break;
                }
                continue;
            }
            if (!face(cx, cy)) {
                // Turning on the spot.
            } else if (dobj && dobj->doorAction != DA_Open && d > 0.75) {
                // In front of the door: open it and wait.
                if ((dobj->doorAction == DA_Closed || dobj->doorAction == DA_Closing) && !buttonsHeld[BTN_Interact])
                    buttonsDown[BTN_Interact] = 1;
            } else {
                // Walking pace, and no further than the centre.
                constexpr int32_t pace = 35;
                const int32_t toCentre = static_cast<int32_t>(d * 65536.0 / 150.0 / frameTics);
                moveInput = -std::max<int32_t>(1, std::min(pace, toCentre)) * frameTics;
            }
        } else {
            // At the goal: the lift switch is to the east or the west.
            const int t = route.back();
            const bool east = p.walls[static_cast<size_t>(t + 1)] == kWallLiftSwitch;
            if (face(t % kSide + (east ? 1.5 : -0.5), t / kSide + 0.5) && !buttonsHeld[BTN_Interact])
                buttonsDown[BTN_Interact] = 1;
        }
        AdvanceDoors();
        AdvancePushBlock();
        for (actorCursor = playerActor; actorCursor; actorCursor = actorCursor->nextActor) RunActor(actorCursor);
        gameProgress.levelTime += frameTics;
        CollectItemsAhead();
        run.lowest = std::min<int>(run.lowest, gameProgress.health);
    }
    run.outcome = playOutcome;
    run.seconds = gameProgress.levelTime / 70.0;
    run.health = gameProgress.health;
    run.kills = gameProgress.enemiesKilled;
    return run;
}

}  // namespace

// A player new to the game, on the middle difficulty, reaches the lift of
// the first map of every episode and mission by the shortest way, with the
// health he starts with and what he finds on the way. TOLVANE_BOT_TABLE=1
// prints each run.
TEST_F(FreedataLevelsInEngine, NewPlayerFinishesTheFirstMaps) {
    const test::SavedState<int32_t> savedTics{frameTics};
    const bool print = std::getenv("TOLVANE_BOT_TABLE") != nullptr;
    for (const auto& [name, m] : FirstMaps()) {
        const LayoutInfo layout = *FindLayout(name);
        const auto& maps = Open(layout);
        const LevelPlanes& p = *maps[static_cast<size_t>(m)];
        SolveOptions o;
        o.difficulty = 2;
        o.secondGame = layout.secondGame;
        const LevelRoute route = ShortestRoute(p, o);
        ASSERT_TRUE(route.found) << name << " map " << m;
        virtual_clock::Install(static_cast<uint32_t>(m * 17 + 5));
        Game_BeginNew(2, layout.secondGame ? 0 : m / 10);
        gameProgress.levelIndex = static_cast<int16_t>(layout.secondGame ? m : m % 10);
        Level_Build();
        playOutcome = 0;
        // The view's geometry of a 320-column view, for the sights.
        const test::SavedState<int> savedCentre{viewCentreColumn}, savedSpread{aimSpread};
        viewCentreColumn = 159;
        aimSpread = 32;
        NewPlayerRun run;
        const std::string fatal = test::FatalMessageOf([&] { run = PlayAlongTheRoute(p, route.tiles); });
        virtual_clock::Uninstall();
        EXPECT_EQ(fatal, "<none>") << name << " map " << m;
        EXPECT_EQ(run.outcome, 1) << name << " map " << m << ": after " << run.seconds << " s, health " << run.health
                                  << ", at " << playerActor->cellX << "," << playerActor->cellY << ", "
                                  << run.reached << " of " << route.tiles.size() << " route tiles\n"
                                  << RenderLevelAscii(p, layout.secondGame);
        if (print)
            std::printf("new player %s map %d: outcome %d after %.1f s, health %d (lowest %d), %d kills, %zu of %zu route tiles\n",
                        name.c_str(), m, run.outcome, run.seconds, run.health, run.lowest, run.kills, run.reached,
                        route.tiles.size());
        playOutcome = 0;
    }
}

// The built-in demos of every layout, played by the game's own playback
// with real frames drawn (the view takes the pick-ups and marks whom the
// gun is aimed at): each plays to its end, 30 seconds or more, and on the
// way the player opens doors, picks things up and kills. TOLVANE_BOT_TABLE=1
// prints each demo's figures.
TEST(FreedataDemos, EveryLayoutsDemosOpenDoorsTakeItemsAndFight) {
    test::StartSdlForInput();
    ComputeTrigTables();
    test::SavedState<std::string, std::string> saved{dataDir, fileExtension};
    test::SavedVariant savedVariant;
    for (const LayoutInfo& layout : AllLayouts()) {
        // These hold the maps, and so the demos, of hm6.
        if (layout.name == "hm6a" || layout.name == "hm6a1" || layout.name == "hm3") continue;
        test::TempDir data;
        ASSERT_EQ(WriteDataSet(layout, data.str()), "");
        dataDir = data.str();
        fileExtension = layout.fileExt;
        graphicsExtension = audioExtension = layout.baseExt;
        SetCurrentVariant(layout.variant);
        ApplyVariantSettings(layout.baseExt, layout.fileExt);
        BuildWallPageTables();
        launchOptions.displayWidth = 320;
        launchOptions.displayHeight = 200;
        launchOptions.joystickIndex = -1;
        VL_OpenDisplay();
        const std::string fatal = test::FatalMessageOf([&] {
            PM_LoadPageFile();
            ApplyViewSize(19);
            CA_OpenMaps();
            CA_OpenGraphics();
            for (int demo = 0; demo < (layout.demoEdition ? 1 : builtInDemoCount); ++demo) {
                SCOPED_TRACE(layout.name + " demo " + std::to_string(demo));
                CA_LoadGraphic(firstDemoChunk + demo);
                const DemoHeader header = Demo_ParseHeader(graphicsChunks[firstDemoChunk + demo],
                                                           graphicsChunkBytes[firstDemoChunk + demo]);
                CA_FreeGraphic(firstDemoChunk + demo);
                const int32_t frames = static_cast<int32_t>((header.playableEnd - demoHeaderBytes) / demoFrameBytes);
                // Every door the demo opens and every pick-up it takes (a slot
                // whose item goes; a clip an enemy drops may fill it again),
                // looked at whenever the game waits for the clock.
                std::set<int> doors;
                std::vector<bool> lying(staticListSize, false);
                int taken = 0;
                test::InputScript script(1000);
                for (int32_t k = 0; k < frames * 8; ++k)
                    script.ThenDo([&doors, &lying, &taken] {
                        for (int d = 0; d < doorCount; ++d)
                            if (doorOpenness[d] != 0) doors.insert(d);
                        for (int i = 0; i < staticListSize; ++i) {
                            const StaticObj& o = staticList[i];
                            const bool now = &o < laststatobj && o.sprite >= 0 && (o.staticFlags & SF_Pickup);
                            taken += playingDemo && gameProgress.levelTime > 0 && lying[static_cast<size_t>(i)] && !now;
                            lying[static_cast<size_t>(i)] = now;
                        }
                    });
                const int outcome = Demo_RunPlayback(demo);
                EXPECT_EQ(outcome, 1) << "after " << gameProgress.levelTime / 70.0 << " s";
                EXPECT_EQ(gameProgress.levelTime, frames * 4);
                EXPECT_GE(gameProgress.levelTime, 30 * 70);
                EXPECT_GE(taken, 1) << "pick-ups taken";
                EXPECT_GE(gameProgress.enemiesKilled, 1);
                EXPECT_GE(doors.size(), 1u) << "doors opened";
                if (std::getenv("TOLVANE_BOT_TABLE"))
                    std::printf("demo %-5s %d map %2d: %.1f s, outcome %d, %zu doors, %d pick-ups, %d kills, health %d\n",
                                layout.name.c_str(), demo, header.level, gameProgress.levelTime / 70.0, outcome,
                                doors.size(), taken, gameProgress.enemiesKilled, gameProgress.health);
            }
        });
        EXPECT_EQ(fatal, "<none>") << layout.name;
        CA_Shutdown();
        PM_ReleasePageFile();
        VL_CloseDisplay();
    }
}
