// The entry states of every actor kind.
#include "enemies/kind_states.h"

#include <algorithm>
#include <array>

#include "variants/variants.h"

namespace {

using W = EntryWay;

// clang-format off
constexpr KindEntry entries[] = {
    {AK_Player, ST_PlayerIdle,   W::Placed,   GS_Both,  "SpawnPlayerAt"},
    {AK_Player, ST_PlayerAttack, W::Switched, GS_Both,  "PlayerTick"},
    {AK_Player, ST_ViewHold,     W::Switched, GS_First, "BeginDeathView"},

    {AK_Corpse, ST_RiflemanDead, W::Placed,  GS_Both,   "SpawnCorpse"},
    {AK_Corpse, ST_Puff1,        W::Created, GS_Both,   "EmitPuff"},
    {AK_Corpse, ST_HeavyPuff1,   W::Created, GS_Second, "EmitPuff"},

    {AK_Rifleman, ST_RiflemanStand,   W::Placed,   GS_Both, "SpawnStandingSoldier"},
    {AK_Rifleman, ST_RiflemanPatrol1, W::Placed,   GS_Both, "SpawnPatrolSoldier"},
    {AK_Rifleman, ST_RiflemanChase1,  W::Switched, GS_Both, "AlertActor"},
    {AK_Rifleman, ST_RiflemanPainA,   W::Switched, GS_Both, "HurtActor"},
    {AK_Rifleman, ST_RiflemanPainB,   W::Switched, GS_Both, "HurtActor"},
    {AK_Rifleman, ST_RiflemanShoot1,  W::Switched, GS_Both, "ChaseAndShoot"},
    {AK_Rifleman, ST_RiflemanDie1,    W::Switched, GS_Both, "SlayActor"},

    {AK_Lieutenant, ST_LieutenantStand,   W::Placed,   GS_Both, "SpawnStandingSoldier"},
    {AK_Lieutenant, ST_LieutenantPatrol1, W::Placed,   GS_Both, "SpawnPatrolSoldier"},
    {AK_Lieutenant, ST_LieutenantChase1,  W::Switched, GS_Both, "AlertActor"},
    {AK_Lieutenant, ST_LieutenantPainA,   W::Switched, GS_Both, "HurtActor"},
    {AK_Lieutenant, ST_LieutenantPainB,   W::Switched, GS_Both, "HurtActor"},
    {AK_Lieutenant, ST_LieutenantShoot1,  W::Switched, GS_Both, "ChaseAndShoot"},
    {AK_Lieutenant, ST_LieutenantDie1,    W::Switched, GS_Both, "SlayActor"},

    {AK_Trooper, ST_TrooperStand,   W::Placed,   GS_Both, "SpawnStandingSoldier"},
    {AK_Trooper, ST_TrooperPatrol1, W::Placed,   GS_Both, "SpawnPatrolSoldier"},
    {AK_Trooper, ST_TrooperChase1,  W::Switched, GS_Both, "AlertActor"},
    {AK_Trooper, ST_TrooperPainA,   W::Switched, GS_Both, "HurtActor"},
    {AK_Trooper, ST_TrooperPainB,   W::Switched, GS_Both, "HurtActor"},
    {AK_Trooper, ST_TrooperShoot1,  W::Switched, GS_Both, "ChaseAndShoot"},
    {AK_Trooper, ST_TrooperDie1,    W::Switched, GS_Both, "SlayActor"},

    {AK_Abomination, ST_AbominationStand,   W::Placed,   GS_Both, "SpawnStandingSoldier"},
    {AK_Abomination, ST_AbominationPatrol1, W::Placed,   GS_Both, "SpawnPatrolSoldier"},
    {AK_Abomination, ST_AbominationChase1,  W::Switched, GS_Both, "AlertActor"},
    {AK_Abomination, ST_AbominationPainA,   W::Switched, GS_Both, "HurtActor"},
    {AK_Abomination, ST_AbominationPainB,   W::Switched, GS_Both, "HurtActor"},
    {AK_Abomination, ST_AbominationShoot1,  W::Switched, GS_Both, "ChaseAndShoot"},
    {AK_Abomination, ST_AbominationDie1,    W::Switched, GS_Both, "SlayActor"},

    // There is no standing hound: a standing one waits in its walking frames.
    {AK_Hound, ST_HoundPatrol1, W::Placed,   GS_Both, "SpawnPatrolSoldier"},
    {AK_Hound, ST_HoundPatrol1, W::Placed,   GS_Both, "SpawnStandingSoldier"},
    {AK_Hound, ST_HoundChase1,  W::Switched, GS_Both, "AlertActor"},
    {AK_Hound, ST_HoundLeap1,   W::Switched, GS_Both, "HoundChase"},
    {AK_Hound, ST_HoundDie1,    W::Switched, GS_Both, "SlayActor"},

    {AK_Missile, ST_MissileFly, W::Created,  GS_First,  "LaunchMissile"},
    {AK_Missile, ST_MissileFly, W::Created,  GS_Second, "LaunchAimedMissile"},
    {AK_Missile, ST_Blast1,     W::Switched, GS_Both,   "ProjectileFlight"},

    // First game.
    {AK_Wisp, ST_WispOne1,   W::Placed, GS_First, "SpawnWisp"},
    {AK_Wisp, ST_WispTwo1,   W::Placed, GS_First, "SpawnWisp"},
    {AK_Wisp, ST_WispThree1, W::Placed, GS_First, "SpawnWisp"},
    {AK_Wisp, ST_WispFour1,  W::Placed, GS_First, "SpawnWisp"},

    {AK_GatlingChief, ST_GatlingChiefStand,  W::Placed,   GS_First, "SpawnGatlingChief"},
    {AK_GatlingChief, ST_GatlingChiefChase1, W::Switched, GS_First, "AlertActor"},
    {AK_GatlingChief, ST_GatlingChiefShoot1, W::Switched, GS_First, "ChaseAndShoot"},
    {AK_GatlingChief, ST_GatlingChiefDie1,   W::Switched, GS_First, "SlayActor"},

    {AK_Warden, ST_WardenStand,  W::Placed,   GS_First, "SpawnWarden"},
    {AK_Warden, ST_WardenChase1, W::Switched, GS_First, "AlertActor"},
    {AK_Warden, ST_WardenShoot1, W::Switched, GS_First, "ChaseAndShoot"},
    {AK_Warden, ST_WardenDie1,   W::Switched, GS_First, "SlayActor"},

    {AK_Alchemist, ST_AlchemistStand,  W::Placed,   GS_First, "SpawnAlchemist"},
    {AK_Alchemist, ST_AlchemistChase1, W::Switched, GS_First, "AlertActor"},
    {AK_Alchemist, ST_AlchemistThrow1, W::Switched, GS_First, "RangedChase"},
    {AK_Alchemist, ST_AlchemistDie1,   W::Switched, GS_First, "SlayActor"},
    {AK_Alchemist, ST_AlchemistReplay, W::Switched, GS_First, "BeginDeathView"},
    {AK_Vial,      ST_VialFly1,        W::Created,  GS_First, "ThrowVial"},

    {AK_Bombardier, ST_BombardierStand,  W::Placed,   GS_First, "SpawnBombardier"},
    {AK_Bombardier, ST_BombardierChase1, W::Switched, GS_First, "AlertActor"},
    {AK_Bombardier, ST_BombardierThrow1, W::Switched, GS_First, "RangedChase"},
    {AK_Bombardier, ST_BombardierDie1,   W::Switched, GS_First, "SlayActor"},
    {AK_Bombardier, ST_BombardierReplay, W::Switched, GS_First, "BeginDeathView"},

    {AK_Quartermaster, ST_QuartermasterStand,  W::Placed,   GS_First, "SpawnQuartermaster"},
    {AK_Quartermaster, ST_QuartermasterChase1, W::Switched, GS_First, "AlertActor"},
    {AK_Quartermaster, ST_QuartermasterShoot1, W::Switched, GS_First, "RangedChase"},
    {AK_Quartermaster, ST_QuartermasterDie1,   W::Switched, GS_First, "SlayActor"},
    {AK_Quartermaster, ST_QuartermasterReplay, W::Switched, GS_First, "BeginDeathView"},

    {AK_Impostor, ST_ImpostorStand,  W::Placed,   GS_First, "SpawnImpostor"},
    {AK_Impostor, ST_ImpostorChase1, W::Switched, GS_First, "AlertActor"},
    {AK_Impostor, ST_ImpostorFire1,  W::Switched, GS_First, "ImpostorChase"},
    {AK_Impostor, ST_ImpostorDie1,   W::Switched, GS_First, "SlayActor"},
    {AK_Flame,    ST_FlameFly1,      W::Created,  GS_First, "ImpostorFlame"},

    {AK_Juggernaut, ST_JuggernautStand,  W::Placed,   GS_First, "SpawnJuggernaut"},
    {AK_Juggernaut, ST_JuggernautChase1, W::Switched, GS_First, "AlertActor"},
    {AK_Juggernaut, ST_JuggernautShoot1, W::Switched, GS_First, "ChaseAndShoot"},
    {AK_Juggernaut, ST_JuggernautDie1,   W::Switched, GS_First, "SlayActor"},
    {AK_Tyrant,     ST_TyrantChase1,     W::Created,  GS_First, "ArmorShed"},
    {AK_Tyrant,     ST_TyrantShoot1,     W::Switched, GS_First, "ChaseAndShoot"},
    {AK_Tyrant,     ST_TyrantDie1,       W::Switched, GS_First, "SlayActor"},
    {AK_Tyrant,     ST_TyrantReplay,     W::Switched, GS_First, "BeginDeathView"},

    {AK_Escapee, ST_EscapeeRun1,  W::Created,  GS_First, "SpawnEscapee"},
    {AK_Escapee, ST_EscapeeLeap1, W::Switched, GS_First, "EscapeeRun"},

    // Second game.
    {AK_HeavyMissile, ST_HeavyMissileFly, W::Created,  GS_Second, "LaunchAimedMissile"},
    {AK_HeavyMissile, ST_HeavyBlast1,     W::Switched, GS_Second, "ProjectileFlight"},

    {AK_Wraith, ST_WraithWander1, W::Placed,   GS_Second, "SpawnWraith"},
    {AK_Wraith, ST_WraithChase1,  W::Switched, GS_Second, "AlertActor"},
    {AK_Wraith, ST_WraithDie1,    W::Switched, GS_Second, "SlayActor"},
    {AK_Wraith, ST_WraithWander1, W::Switched, GS_Second, "WraithReturn"},

    {AK_Sovereign, ST_SovereignStand,  W::Placed,   GS_Second, "SpawnSovereign"},
    {AK_Sovereign, ST_SovereignChase1, W::Switched, GS_Second, "AlertActor"},
    {AK_Sovereign, ST_SovereignShoot1, W::Switched, GS_Second, "RangedChase"},
    {AK_Sovereign, ST_SovereignTired1, W::Switched, GS_Second, "SovereignCount"},
    {AK_Sovereign, ST_SovereignDie1,   W::Switched, GS_Second, "SlayActor"},
    {AK_Bolt,      ST_BoltFly1,        W::Created,  GS_Second, "LaunchAimedMissile"},

    {AK_Jailer, ST_JailerStand,  W::Placed,   GS_Second, "SpawnJailer"},
    {AK_Jailer, ST_JailerChase1, W::Switched, GS_Second, "AlertActor"},
    {AK_Jailer, ST_JailerShoot1, W::Switched, GS_Second, "ChaseAndShoot"},
    {AK_Jailer, ST_JailerDie1,   W::Switched, GS_Second, "SlayActor"},

    {AK_Brawler, ST_BrawlerStand,  W::Placed,   GS_Second, "SpawnBrawler"},
    {AK_Brawler, ST_BrawlerChase1, W::Switched, GS_Second, "AlertActor"},
    {AK_Brawler, ST_BrawlerShoot1, W::Switched, GS_Second, "ChaseAndShoot"},
    {AK_Brawler, ST_BrawlerDie1,   W::Switched, GS_Second, "SlayActor"},

    {AK_Grenadier, ST_GrenadierStand,  W::Placed,   GS_Second, "SpawnGrenadier"},
    {AK_Grenadier, ST_GrenadierChase1, W::Switched, GS_Second, "AlertActor"},
    {AK_Grenadier, ST_GrenadierShoot1, W::Switched, GS_Second, "RangedChase"},
    {AK_Grenadier, ST_GrenadierDie1,   W::Switched, GS_Second, "SlayActor"},

    {AK_Colonel, ST_ColonelStand,  W::Placed,   GS_Second, "SpawnColonel"},
    {AK_Colonel, ST_ColonelChase1, W::Switched, GS_Second, "AlertActor"},
    {AK_Colonel, ST_ColonelShoot1, W::Switched, GS_Second, "RangedChase"},
    {AK_Colonel, ST_ColonelDie1,   W::Switched, GS_Second, "SlayActor"},
};
// clang-format on

std::vector<int16_t> EntryStatesOf(ActorKind kind, GameSet games) {
    // Starts come back in table order with repeats kept: the hound's patrol state has two Placed
    // rows, so it is collected twice. That is harmless because StatesReachedFrom drops duplicates.
    // A kind without rows, or an empty mask, gives an empty list.
    std::vector<int16_t> starts;
    // Overlap of the masks is enough, equality is not needed. For AK_Missile and GS_Second the
    // three rows give 1 & 2 = 0, 2 & 2 = 2 and 3 & 2 = 2, so the GS_First launch is left out while
    // the aimed launch and the GS_Both blast are taken.
    for (const KindEntry& e : entries)
        if (e.kind == kind && (e.games & games) != 0) starts.push_back(e.state);
    // These are entry points only. The frames that follow them are added by the walk in
    // StatesReachedFrom.
    return starts;
}

// Owner of every state, worked out once: each kind in turn claims the states
// it reaches that no earlier kind claimed; AK_Corpse, which only borrows
// other kinds' images, comes last.
std::array<ActorKind, stateCount> BuildOwners() {
    // The braces set each slot to the enumerator whose value is zero, and claim takes a slot as
    // free only while it holds AK_Empty. AK_Empty must therefore stay the zero enumerator, or no
    // state would ever get an owner.
    std::array<ActorKind, stateCount> owners{};
    // First come, first served: a slot once filled is never overwritten, so the order of the calls
    // below alone decides who owns a state that several kinds reach. Passing GS_Both makes the
    // result independent of the game being played. The index needs no check here, since
    // StatesOfKind returns only indices inside the table.
    auto claim = [&](ActorKind kind) {
        for (int16_t s : StatesOfKind(kind, GS_Both))
            if (owners[static_cast<size_t>(s)] == AK_Empty) owners[static_cast<size_t>(s)] = kind;
    };
    // Runs in enumerator order, which makes that order part of the result: moving a kind ahead of
    // another in ActorKind can hand it their shared states. The cast also relies on the kinds
    // being numbered without gaps from AK_Player up to actorKindCount. A kind with no rows in
    // entries simply claims nothing.
    for (int k = AK_Player; k < actorKindCount; ++k)
        if (k != AK_Corpse) claim(static_cast<ActorKind>(k));
    // Must stay after the loop. Run earlier, this call would take ST_RiflemanDead and whatever
    // follows the puff states even where another kind's own chain leads to them.
    claim(AK_Corpse);
    // Slots that nobody claimed still hold AK_Empty, which OwnerOfState passes on as its answer
    // for a state no kind enters.
    return owners;
}

}  // namespace

// Yields a single bit, never GS_Both, so the result can be passed straight to StatesOfKind or
// SpritesOfKind to limit them to the variant at hand.
GameSet GameOf(const GameVariant& variant) {
    return variant.isSecondGame ? GS_Second : GS_First;
}

// The span is a view of the constant table, not a copy. The table has static storage, so the view
// stays valid for the whole run and callers may keep it.
std::span<const KindEntry> KindEntries() { return entries; }

// Merges the masks of all the kind's rows. AK_Missile has 1, 2 and 3, which combine to 3
// (GS_Both); every AK_Tyrant row is 1, so the result is GS_First. A kind with no rows gives
// GS_None.
GameSet GamesOfKind(ActorKind kind) {
    // Held as a plain unsigned because OR-ing GameSet values gives an integer, which C++ does not
    // convert back to the enum without the cast at the end.
    unsigned games = GS_None;
    for (const KindEntry& e : entries)
        if (e.kind == kind) games |= e.games;
    return static_cast<GameSet>(games);
}

// Walks the successor links with a stack of states still to follow and a mark for each state
// already met. A state is marked when it is pushed, not when it is popped, so it enters the stack
// at most once. That is what ends the walk on animations that loop back on themselves.
std::vector<int16_t> StatesReachedFrom(std::span<const int16_t> starts) {
    std::array<bool, stateCount> seen{};
    std::vector<int16_t> pending;
    for (int16_t s : starts) {
        // The range tests must come before the lookup in seen: a negative index cast to size_t
        // would become a huge one. Bad starts are dropped silently, and repeated ones are followed
        // only once.
        if (s < 0 || s >= stateCount || seen[static_cast<size_t>(s)]) continue;
        seen[static_cast<size_t>(s)] = true;
        pending.push_back(s);
    }
    // With made-up links 5 to 6, 6 to 7 and 7 to 6, a start of 5 marks 5, then 6, then 7. State 7
    // leads back to 6, which is already marked, so nothing is pushed, the stack is empty and the
    // result is 5, 6, 7.
    while (!pending.empty()) {
        int16_t s = pending.back();
        pending.pop_back();
        // A state has just one successor here, so each start adds one chain. Jumps that routines
        // make through SetActorState are not in this link, which is why they need Switched rows of
        // their own in entries: a new jump without a row stays invisible to every query built on
        // this walk. The links are read from stateTableDefaults, not from the stateTable that the
        // actors run on.
        int32_t next = stateTableDefaults[static_cast<size_t>(s)].nextIndex;
        // A link outside the table ends the chain instead of being followed.
        if (next >= 0 && next < stateCount && !seen[static_cast<size_t>(next)]) {
            seen[static_cast<size_t>(next)] = true;
            pending.push_back(static_cast<int16_t>(next));
        }
    }
    // Reading the marks from index 0 upwards gives an ascending list without repeats, whatever
    // order the walk took, so no sort is needed.
    std::vector<int16_t> reached;
    for (int s = 0; s < stateCount; ++s)
        if (seen[static_cast<size_t>(s)]) reached.push_back(static_cast<int16_t>(s));
    return reached;
}

// The game mask filters only the entry rows. Once a start is chosen, its successors are followed
// without asking which game they belong to.
std::vector<int16_t> StatesOfKind(ActorKind kind, GameSet games) {
    // This vector owns the storage that the span parameter of StatesReachedFrom looks at, so it
    // has to live until that call returns.
    std::vector<int16_t> starts = EntryStatesOf(kind, games);
    return StatesReachedFrom(starts);
}

ActorKind OwnerOfState(int state) {
    // Built on the first call and reused afterwards; C++ guarantees that a local static is
    // initialised once even if several threads arrive together. BuildOwners must not call
    // OwnerOfState, directly or through a helper, because re-entering this initialisation is
    // undefined behaviour.
    static const std::array<ActorKind, stateCount> owners = BuildOwners();
    // An index outside the table gets the same answer as a state without an owner, so callers
    // cannot tell the two apart.
    if (state < 0 || state >= stateCount) return AK_Empty;
    return owners[static_cast<size_t>(state)];
}

std::vector<int16_t> SpritesOfState(int state) {
    std::vector<int16_t> sprites;
    // An index outside the table gives an empty list, just like a state that shows nothing.
    if (state < 0 || state >= stateCount) return sprites;
    const ActorState& s = stateTableDefaults[static_cast<size_t>(state)];
    // Negative sprite numbers count as no sprite too, not just 0.
    if (s.sprite <= 0) return sprites;
    // Only the value 1 means eight views; any other rotateMode, zero or not, yields a single
    // sprite.
    int views = s.rotateMode == 1 ? 8 : 1;
    // A rotating state with sprite 50 adds 50 to 57, and a fixed one adds just 50.
    for (int r = 0; r < views; ++r) sprites.push_back(static_cast<int16_t>(s.sprite + r));
    return sprites;
}

std::vector<int16_t> SpritesOfKind(ActorKind kind, GameSet games) {
    std::vector<int16_t> sprites;
    // Several states may show the same sprite, so this first pass can collect repeats, which are
    // removed below.
    for (int16_t state : StatesOfKind(kind, games))
        for (int16_t sprite : SpritesOfState(state)) sprites.push_back(sprite);
    // The sort has to come first, because std::unique drops only neighbouring equals. For example
    // 58, 50, 58 becomes 50, 58, 58 and then 50, 58; erase cuts off the leftover tail.
    std::sort(sprites.begin(), sprites.end());
    sprites.erase(std::unique(sprites.begin(), sprites.end()), sprites.end());
    return sprites;
}
