// The level generator. A map is a grid of cells, each holding a room or
// left solid; a random spanning tree of the cells decides which rooms are
// joined by corridors, and its depth orders the campaign of the map: the
// start room at the root, the exit room at the deepest leaf, locked doors on
// the way with their keys placed in rooms the player reaches first. Lift
// cabins and secret rooms are carved into the solid rock beside the rooms.
#include "freedata/levels/level_gen.h"

#include <algorithm>
#include <vector>

#include "freedata/levels/level_builder.h"

namespace lvl {

namespace gen {


// Wall families by episode (first game) or by half of a mission (second
// game), the leading material first: it also lines the corridors. No two
// episodes or halves have the same leading material.
std::vector<int> FamilyPool(const LevelSpec& s) {
    if (s.secondGame) {
        static const std::vector<int> pools[8] = {
            {kFamConcrete, kFamMetal, kFamTech, kFamWhiteTile},      // the works
            {kFamWood, kFamRedBrick, kFamDarkBrick, kFamMetal},      // the works' old timber stores
            {kFamTech, kFamWhiteTile, kFamPlaster, kFamMetal},       // the garrison's offices
            {kFamPlaster, kFamGreyStone, kFamWhiteTile, kFamTech},   // its quarters
            {kFamGreenStone, kFamCave, kFamDarkBrick, kFamConcrete},  // the flooded caverns
            {kFamSandstone, kFamCave, kFamGreenStone, kFamGreyStone}, // the old diggings
            {kFamBlueStone, kFamPurple, kFamDarkBrick, kFamMetal},    // the sovereign's seat
            {kFamMarble, kFamPurple, kFamSandstone, kFamPlaster},     // his palace
        };
        return pools[(s.episode & 3) * 2 + (s.map >= 10 ? 1 : 0)];
    }
    static const std::vector<int> pools[6] = {
        {kFamGreyStone, kFamBlueStone, kFamWood, kFamRedBrick},   // the prison keep
        {kFamWhiteTile, kFamMetal, kFamPlaster, kFamGreyStone},   // the laboratories
        {kFamRedBrick, kFamWood, kFamMarble, kFamPurple},         // the palace
        {kFamCave, kFamSandstone, kFamGreenStone, kFamMetal},     // the bomb works, underground
        {kFamDarkBrick, kFamBlueStone, kFamGreenStone, kFamHedge},  // the warden's keep
        {kFamPurple, kFamPlaster, kFamMarble, kFamWood},          // the last stores
    };
    return pools[s.episode % 6];
}


bool Builder::Build() {
    pool = FamilyPool(spec);
    corridorFamily = pool[0];
    // The leading material first, the rest in any order.
    {
        std::vector<int> rest(pool.begin() + 1, pool.end());
        rng.Shuffle(rest);
        std::copy(rest.begin(), rest.end(), pool.begin() + 1);
    }
    ChoosePlan();
    ChooseGrid();
    if (!LayRooms()) return false;

    // The exit.
    Room* ex = &rooms[static_cast<size_t>(exitRoom)];
    if (spec.exit == ExitKind::Lift) {
        bool done = Attach(exitRoom, Kind::Cabin, false, nextArea, nullptr);
        for (size_t k = 0; !done && k < rooms.size(); ++k)
            if (rooms[k].kind == Kind::Main && rooms[k].gate == rooms[static_cast<size_t>(exitRoom)].gate)
                done = Attach(static_cast<int>(k), Kind::Cabin, false, nextArea, nullptr);
        if (!done) return false;
        ++nextArea;
    } else if (spec.exit == ExitKind::ExitSpot) {
        ex = &rooms[static_cast<size_t>(exitRoom)];
        int x = ex->in.CX(), y = ex->in.y1 - 1;
        if (y - 6 < ex->in.y0) return false;
        for (int yy = ex->in.y0; yy <= ex->in.y1; ++yy)
            if (!Floor(Idx(x, yy)) || obj[static_cast<size_t>(Idx(x, yy))] || blocked[static_cast<size_t>(Idx(x, yy))]) return false;
        obj[static_cast<size_t>(Idx(x, y))] = kObjExitSpot;
        for (int yy = ex->in.y0; yy <= ex->in.y1; ++yy) Reserve(x, yy);
    } else if (spec.exit == ExitKind::Relic) {
        ex = &rooms[static_cast<size_t>(exitRoom)];
        Rect core{ex->in.x0 + 1, ex->in.y0 + 1, ex->in.x1 - 1, ex->in.y1 - 1};
        int t = FreeTileIn(core, true);
        if (t < 0) return false;
        obj[static_cast<size_t>(t)] = StaticCode(kRowRelic);
        relicTile = t;
        ReserveFront(t % kSide, t / kSide);
    }

    // The secret lift hides behind a push wall, in a secret room of its own.
    if (spec.secretLift) {
        std::vector<int> hosts;
        for (size_t k = 0; k < rooms.size(); ++k)
            if (rooms[k].kind == Kind::Main) hosts.push_back(static_cast<int>(k));
        rng.Shuffle(hosts);
        bool done = false;
        for (int h : hosts) {
            int secret = -1;
            // A secret room whose cabin does not fit stays a treasure room.
            if (!Attach(h, Kind::Secret, true, rooms[static_cast<size_t>(h)].area, &secret)) continue;
            if (Attach(secret, Kind::Cabin, false, 0, nullptr)) {
                done = true;
                break;
            }
        }
        if (!done) return false;
    }

    // Secrets of several kinds: treasure, a store of supplies, men lying
    // in wait; the shortcuts were carved with the corridors.
    int secrets = rng.Range(1, 3);
    const Secret kinds[4] = {Secret::Treasure, Secret::Supplies, Secret::Ambush, Secret::Treasure};
    for (int k = 0; k < 12 && secrets > 0; ++k) {
        int h = rng.Range(0, static_cast<int>(rooms.size()) - 1);
        if (rooms[static_cast<size_t>(h)].kind != Kind::Main) continue;
        int made = -1;
        if (Attach(h, Kind::Secret, true, rooms[static_cast<size_t>(h)].area, &made)) {
            Secret kind = kinds[static_cast<size_t>(rng.Range(0, 3))];
            if (kind == Secret::Ambush && (Teaching() || spec.secretLevel)) kind = Secret::Supplies;
            rooms[static_cast<size_t>(made)].secret = kind;
            --secrets;
        }
    }

    // Bosses and the other single enemies.
    auto placeSingle = [&](int room, uint16_t code) {
        int t = FreeTileIn(rooms[static_cast<size_t>(room)].in, true);
        if (t < 0) return false;
        obj[static_cast<size_t>(t)] = code;
        ReserveFront(t % kSide, t / kSide);
        actors += code == kObjJuggernaut ? 2 : 1;
        return true;
    };
    if (spec.boss) {
        int room = spec.bossDropsKey ? rooms[static_cast<size_t>(exitRoom)].parent : exitRoom;
        if (!placeSingle(room, spec.boss)) return false;
    }
    std::vector<int> mains;
    for (size_t k = 1; k < rooms.size(); ++k)
        if (rooms[k].kind == Kind::Main) mains.push_back(static_cast<int>(k));
    for (int k = 0; k < spec.impostors; ++k) placeSingle(mains[static_cast<size_t>(rng.Range(0, static_cast<int>(mains.size()) - 1))], kObjImpostor);
    for (int k = 0; k < spec.wraiths; ++k) placeSingle(mains[static_cast<size_t>(rng.Range(0, static_cast<int>(mains.size()) - 1))], kObjWraith);
    if (spec.wisps) {
        int big = mains[0];
        for (int m : mains)
            if (rooms[static_cast<size_t>(m)].in.W() * rooms[static_cast<size_t>(m)].in.H() >
                rooms[static_cast<size_t>(big)].in.W() * rooms[static_cast<size_t>(big)].in.H())
                big = m;
        for (int w = 0; w < 4; ++w) placeSingle(big, static_cast<uint16_t>(kObjWispFirst + w));
    }

    for (size_t k = 0; k < rooms.size(); ++k) Furnish(static_cast<int>(k));
    // Alcoves: a statue or a lamp in some of them.
    for (int i : niches) {
        if (!Free(i) || !rng.Chance(60)) continue;
        const int owner_ = owner[static_cast<size_t>(i)];
        if (owner_ < 0) continue;
        const std::vector<int>& wall = Themes(spec.secondGame)[static_cast<size_t>(rooms[static_cast<size_t>(owner_)].theme)].wall;
        const int row = rng.Chance(50) ? kRowArmour : wall[static_cast<size_t>(rng.Range(0, static_cast<int>(wall.size()) - 1))];
        PutObject(i, StaticCode(row), StaticKind(row, spec.secondGame) == IK_Block);
    }
    RewardDeadEnds();

    // Weapons: the auto gun early in a campaign, the gatling gun in a secret.
    if (spec.progress <= 3 || rng.Chance(30)) {
        int room = mains.empty() ? 0 : mains[static_cast<size_t>(rng.Range(0, std::min<int>(2, static_cast<int>(mains.size()) - 1)))];
        int t = FreeTileIn(rooms[static_cast<size_t>(room)].in, false);
        if (t >= 0) PutObject(t, StaticCode(kRowAutoGun), false);
    }
    for (size_t k = 0; k < rooms.size(); ++k) {
        if (rooms[k].kind != Kind::Secret) continue;
        int t = FreeTileIn(rooms[k].in, false);
        if (t < 0) continue;
        if (spec.progress >= 3 && rng.Chance(50)) PutObject(t, StaticCode(kRowGatlingGun), false);
        else if (rng.Chance(30)) PutObject(t, StaticCode(kRowLifeOrb), false);
        break;
    }

    MarkNearDoors();
    for (size_t k = 0; k < rooms.size(); ++k) PlaceEnemies(static_cast<int>(k));
    return true;
}

}  // namespace gen

namespace {

using gen::Builder;


bool Proven(const LevelPlanes& p, const LevelSpec& spec) {
    if (!CheckLevelRules(p, spec.secondGame).empty()) return false;
    for (int diff : {0, 3}) {
        SolveOptions o;
        o.difficulty = diff;
        o.secondGame = spec.secondGame;
        if (!SolveLevel(p, o).solved) return false;
    }
    if (spec.secretLift) {
        SolveOptions o;
        o.secondGame = spec.secondGame;
        o.goal = SolveGoal::SecretExit;
        if (!SolveLevel(p, o).solved) return false;
    }
    return true;
}

}  // namespace

GeneratedLevel GenerateLevel(const LevelSpec& spec) {
    GeneratedLevel best;
    for (uint32_t attempt = 0; attempt < 200; ++attempt) {
        Builder b(spec, (static_cast<uint64_t>(spec.seed) << 20) ^ (attempt * 0x2545F491ull));
        if (!b.Build()) continue;
        GeneratedLevel g;
        b.Paint(g.planes);
        g.planes.name = spec.name;
        g.relicTile = b.relicTile;
        g.plan = gen::PlanName(b.plan);
        if (Proven(g.planes, spec)) return g;
        best = g;
    }
    return best;
}

}  // namespace lvl
