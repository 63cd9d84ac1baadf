// What each kind of enemy is worth and how it reacts: hit points by
// difficulty, the sound, chase state and pace of an alerted actor, pain
// frames, points, death states and drops, and the death cries.
#include <array>

#include "actors/routines.h"
#include "doors/doors.h"
#include "enemies/enemies.h"
#include "level/level_sound.h"
#include "level/level_state.h"
#include "actors/actors.h"
#include "sound/sound.h"
#include "sound/sound_ids.h"
#include "text/text.h"
#include "variants/variants.h"

namespace {

// Rows: difficulty 0..3. Columns: the enemy types of the object plane.
constexpr int hitPointColumns = 22;
// The column is the type number the spawn functions pass, not the ActorKind, so the order here
// must match their calls. SpawnAlchemist passes 5, which on difficulty 3 gives 2400.
constexpr std::array<std::array<int16_t, hitPointColumns>, 4> hitPoints = {{
    //  Rif Lieu Troop Hound Gatl  Alch Impo Jugg Abom Wisp x4          Ward  Bomb  Quar Wrai  Sove  Jail  Braw  Gren  Colo
    {25, 50, 100, 1, 850, 850, 200, 800, 45, 25, 25, 25, 25, 850, 850, 850, 5, 1450, 850, 1050, 950, 1250},
    {25, 50, 100, 1, 950, 950, 300, 950, 55, 25, 25, 25, 25, 950, 950, 950, 10, 1550, 950, 1150, 1050, 1350},
    {25, 50, 100, 1, 1050, 1550, 400, 1050, 55, 25, 25, 25, 25, 1050, 1050, 1050, 15, 1650, 1050, 1250, 1150, 1450},
    {25, 50, 100, 1, 1200, 2400, 500, 1200, 65, 25, 25, 25, 25, 1200, 1200, 1200, 25, 2000, 1200, 1400, 1300, 1600},
}};
// ArmorShed gives these to the actor it spawns for the second phase, on top of what the first
// phase took. On difficulty 1 that is 950 from column 7 and then 700, 1650 in all.
constexpr std::array<int16_t, 4> tyrantHitPoints = {500, 700, 800, 900};

int DifficultyRow() {
    const int d = gameProgress.difficulty;
    // The result indexes the hit point arrays without a further check, so a difficulty outside the
    // range is pulled to the nearest row: -1 reads row 0 and 7 reads row 3.
    return d < 0 ? 0 : d > 3 ? 3 : d;
}

// ---- alerted ----

enum class Heard : uint8_t { none, atActor, plain };
// With times the pace the actor already has is multiplied; with set it is replaced. Kinds whose
// spawn function assigns no pace, such as the Sovereign and the Wraith, need set, since there is
// no chosen pace to multiply.
enum class PaceRule : uint8_t { times, set };

// A kind that is alerted in silence.
constexpr int noSound = -1;

// What KindAlerted does to one kind. A kind without a row, such as the wisp, is left exactly as it
// was.
struct Alert {
    ActorKind kind;
    // Decides whether the sound is played at the actor's position, without a position, or not at
    // all. Rows with noSound must use none, so that -1 is never passed on as a sound.
    Heard heard;
    int sound;
    StateId chase;
    PaceRule rule;
    int32_t pace;
};

// clang-format off
constexpr Alert alerts[] = {
    {AK_Rifleman,        Heard::atActor,  soundRiflemanAlert,      ST_RiflemanChase1,       PaceRule::times,     3},
    {AK_Lieutenant,      Heard::atActor,  soundLieutenantAlert,    ST_LieutenantChase1,     PaceRule::times,     5},
    {AK_Trooper,         Heard::atActor,  soundTrooperAlert,       ST_TrooperChase1,        PaceRule::times,     4},
    {AK_Hound,           Heard::atActor,  soundHoundBark,          ST_HoundChase1,          PaceRule::times,     2},
    {AK_GatlingChief,    Heard::plain,    soundGatlingChiefAlert,  ST_GatlingChiefChase1,   PaceRule::set,    1536},
    {AK_Alchemist,       Heard::plain,    soundAlchemistAlert,     ST_AlchemistChase1,      PaceRule::times,     3},
    {AK_Impostor,        Heard::plain,    soundImpostorAlert,      ST_ImpostorChase1,       PaceRule::times,     3},
    {AK_Juggernaut,      Heard::plain,    soundJuggernautAlert,    ST_JuggernautChase1,     PaceRule::times,     3},
    {AK_Abomination,     Heard::none,     noSound,                 ST_AbominationChase1,    PaceRule::times,     3},
    {AK_Tyrant,          Heard::plain,    soundJuggernautAlert,    ST_TyrantChase1,         PaceRule::times,     5},
    {AK_Warden,          Heard::plain,    soundWardenAlert,        ST_WardenChase1,         PaceRule::times,     3},
    {AK_Bombardier,      Heard::plain,    soundBombardierAlert,    ST_BombardierChase1,     PaceRule::times,     3},
    {AK_Quartermaster,   Heard::plain,    soundQuartermasterAlert, ST_QuartermasterChase1,  PaceRule::times,     3},
    {AK_Wraith,          Heard::plain,    soundWraithWail,         ST_WraithChase1,         PaceRule::set,     800},
    {AK_Sovereign,       Heard::plain,    soundSovereignAlert,     ST_SovereignChase1,      PaceRule::set,    1536},
    {AK_Jailer,          Heard::plain,    soundJailerAlert,        ST_JailerChase1,         PaceRule::set,    1536},
    {AK_Brawler,         Heard::none,     noSound,                 ST_BrawlerChase1,        PaceRule::set,    3000},
    {AK_Grenadier,       Heard::plain,    soundGrenadierAlert,     ST_GrenadierChase1,      PaceRule::set,    2048},
    {AK_Colonel,         Heard::plain,    soundColonelAlert,       ST_ColonelChase1,        PaceRule::set,    2048},
};
// clang-format on

// ---- slain ----

enum class Drop : uint8_t { none, smallClip, autoGunOrClip, key };

// What KindSlain does for one kind: the score, the first death state and the item left in the
// actor's cell.
struct Death {
    ActorKind kind;
    int points;
    StateId state;
    Drop drop;
    // Setting this only makes KindSlain store the player's position. The kinds marked true are the
    // same four that ReplayStateOf in the boss code knows, and the two lists have to stay in step.
    bool deathView;  // the boss's death is replayed from where the player stood
};

// clang-format off
constexpr Death deaths[] = {
    {AK_Rifleman,      100, ST_RiflemanDie1,      Drop::smallClip,     false},
    {AK_Lieutenant,    400, ST_LieutenantDie1,    Drop::smallClip,     false},
    {AK_Trooper,       500, ST_TrooperDie1,       Drop::autoGunOrClip, false},
    {AK_Hound,         200, ST_HoundDie1,         Drop::none,          false},
    {AK_GatlingChief, 5000, ST_GatlingChiefDie1,  Drop::key,           false},
    {AK_Alchemist,    5000, ST_AlchemistDie1,     Drop::none,          true},
    {AK_Impostor,     2000, ST_ImpostorDie1,      Drop::none,          false},
    {AK_Juggernaut,   5000, ST_JuggernautDie1,    Drop::none,          false},
    {AK_Abomination,   700, ST_AbominationDie1,   Drop::smallClip,     false},
    {AK_Tyrant,       5000, ST_TyrantDie1,        Drop::none,          true},
    {AK_Warden,       5000, ST_WardenDie1,        Drop::key,           false},
    {AK_Bombardier,   5000, ST_BombardierDie1,    Drop::none,          true},
    {AK_Quartermaster,5000, ST_QuartermasterDie1, Drop::none,          true},
    {AK_Wraith,        200, ST_WraithDie1,        Drop::none,          false},
    {AK_Sovereign,    5000, ST_SovereignDie1,     Drop::none,          false},
    {AK_Jailer,       5000, ST_JailerDie1,        Drop::key,           false},
    {AK_Brawler,      5000, ST_BrawlerDie1,       Drop::key,           false},
    {AK_Grenadier,    5000, ST_GrenadierDie1,     Drop::key,           false},
    {AK_Colonel,      5000, ST_ColonelDie1,       Drop::key,           false},
};
// clang-format on

// ---- death cries ----

struct Cry {
    // The Rifleman has no row because DeathCry picks his cry at random. The Wraith has none either
    // and dies without a cry.
    ActorKind kind;
    Heard heard;
    int sound;
};

// clang-format off
constexpr Cry cries[] = {
    {AK_Lieutenant,     Heard::atActor,  soundLieutenantDeath},
    {AK_Trooper,        Heard::atActor,  soundTrooperDeath},
    {AK_Hound,          Heard::atActor,  soundHoundDeath},
    {AK_Abomination,    Heard::atActor,  soundAbominationDeath},
    {AK_GatlingChief,   Heard::plain,    soundGatlingChiefDeath},
    {AK_Alchemist,      Heard::plain,    soundAlchemistDeath},
    {AK_Impostor,       Heard::plain,    soundImpostorDeath},
    {AK_Juggernaut,     Heard::plain,    soundJuggernautDeath},
    {AK_Tyrant,         Heard::plain,    soundTyrantDeath},
    {AK_Warden,         Heard::plain,    soundWardenDeath},
    {AK_Bombardier,     Heard::plain,    soundBombardierDeath},
    {AK_Quartermaster,  Heard::plain,    soundQuartermasterDeath},
    {AK_Sovereign,      Heard::plain,    soundSovereignDeath},
    {AK_Jailer,         Heard::plain,    soundJailerDeath},
    {AK_Brawler,        Heard::plain,    soundBrawlerDeath},
    {AK_Grenadier,      Heard::plain,    soundGrenadierDeath},
    {AK_Colonel,        Heard::plain,    soundColonelDeath},
};
// clang-format on
constexpr std::array<int, 8> riflemanCries = {
    soundRiflemanDeath1, soundRiflemanDeath2, soundRiflemanDeath3, soundRiflemanDeath4,
    soundRiflemanDeath5, soundRiflemanDeath6, soundRiflemanDeath7, soundRiflemanDeath8,
};

// Takes the table by reference so that its length is known at compile time and a new row needs no
// count changed. The first match wins, so a second row for the same kind would never be used.
// Callers must handle the null result for a kind that is not listed.
template <typename Row, size_t n>
const Row* RowOf(const Row (&rows)[n], ActorKind kind) {
    for (const Row& row : rows)
        if (row.kind == kind) return &row;
    return nullptr;
}

void Request(const ActorObj* actor, Heard heard, int sound) {
    if (heard == Heard::atActor) Level_PlaySoundAt(sound, actor->posX, actor->posY);
    else if (heard == Heard::plain) Level_PlaySound(sound);
}

bool IsSoldier(ActorKind kind) {
    // The hound and the Abomination count as soldiers here, while the bosses and the Wraith do
    // not. DeathCry uses this to choose who may give the rare cry.
    return kind == AK_Rifleman || kind == AK_Lieutenant || kind == AK_Trooper || kind == AK_Hound ||
           kind == AK_Abomination;
}

// The levels where a soldier now and then dies with the rare cry.
bool RareCryLevel() {
    const GameVariant& variant = CurrentVariant();
    // Tested first, so the shareware game has no such level whatever its level index is.
    if (variant.isShareware) return false;
    const int level = gameProgress.levelIndex;
    return variant.isSecondGame ? level == 18 || level == 19 : level == 9;
}

}  // namespace

int16_t EnemyHitPoints(int column) {
    // A column outside the table gives 0 hit points instead of a read past the row.
    if (column < 0 || column >= hitPointColumns) return 0;
    return hitPoints[static_cast<size_t>(DifficultyRow())][static_cast<size_t>(column)];
}

int16_t TyrantHitPoints() { return tyrantHitPoints[static_cast<size_t>(DifficultyRow())]; }

void KindAlerted(ActorObj* actor) {
    const Alert* alert = RowOf(alerts, actor->kind);
    if (!alert) return;
    Request(actor, alert->heard, alert->sound);
    SetActorState(actor, &stateTable[alert->chase]);
    // Multiplying is not repeatable: a Rifleman spawned at 512 goes to 1536, and a second call
    // would make it 4608. An actor must therefore come through here once per alert.
    if (alert->rule == PaceRule::times) actor->pace *= alert->pace;
    else actor->pace = alert->pace;
}

void KindPained(ActorObj* actor) {
    StateId odd, even;
    switch (actor->kind) {
        case AK_Rifleman: odd = ST_RiflemanPainA, even = ST_RiflemanPainB; break;
        case AK_Lieutenant: odd = ST_LieutenantPainA, even = ST_LieutenantPainB; break;
        case AK_Trooper: odd = ST_TrooperPainA, even = ST_TrooperPainB; break;
        case AK_Abomination: odd = ST_AbominationPainA, even = ST_AbominationPainB; break;
        // The hound, the bosses and the other kinds have no pain frames, so a hit does not
        // interrupt what they are doing. Returning here also means odd and even are set whenever
        // the line below reads them.
        default: return;
    }
    // The frame follows from the hit points left, without a random draw: a Rifleman at 17 shows
    // frame A, at 16 frame B.
    SetActorState(actor, &stateTable[(actor->health & 1) ? odd : even]);
}

void KindSlain(ActorObj* actor) {
    const Death* death = RowOf(deaths, actor->kind);
    if (!death) return;
    if (actor->kind != AK_Wraith) {
        AddScore(death->points);
    } else if (actor->actorFlags & AF_ScoreOnce) {
        // The wraith rises again; its points come only once.
        AddScore(death->points);
        // WraithReturn does not set this flag again, so later deaths of the same Wraith add
        // nothing to the score.
        actor->actorFlags &= ~AF_ScoreOnce;
    }
    SetActorState(actor, &stateTable[death->state]);
    switch (death->drop) {
        case Drop::none: break;
        case Drop::smallClip: PlaceItemType(IK_SmallClip, actor->cellX, actor->cellY); break;
        case Drop::autoGunOrClip:
            // Decided by what the player owns at the moment of the kill: a strongestWeapon of 1
            // leaves the gun, 2 or more leaves a clip.
            PlaceItemType(gameProgress.strongestWeapon < 2 ? IK_AutoGun : IK_SmallClip, actor->cellX,
                          actor->cellY);
            break;
        case Drop::key: PlaceItemType(IK_Key1, actor->cellX, actor->cellY); break;
    }
    if (death->deathView) {
        // Stored now because the player can still move before BeginDeathView runs. That function
        // aims the replay from this spot and falls back to it when it finds no free place for the
        // camera.
        gameProgress.deathSourceX = playerActor->posX;
        gameProgress.deathSourceY = playerActor->posY;
    }
}

void DeathCry(ActorObj* actor) {
    // The order of the tests decides how many random numbers are used. On other levels none is
    // drawn here; on a rare cry level one is drawn even for a boss. Moving IsSoldier forward would
    // shift the random sequence for everything after it. The chance is 1 in 256 for a byte draw.
    if (RareCryLevel() && US_NextRandom() == 0 && IsSoldier(actor->kind)) {
        Level_PlaySoundAt(soundRareDeath, actor->posX, actor->posY);
        return;
    }
    if (actor->kind == AK_Rifleman) {
        const uint8_t r = US_NextRandom();
        // The shareware game chooses among the first two cries, the others among all eight. A draw
        // of 13 gives index 1 in the first case and 5 in the second. The mask 7 relies on the
        // array holding eight entries.
        const int sound = CurrentVariant().isShareware ? riflemanCries[r & 1] : riflemanCries[r & 7];
        Level_PlaySoundAt(sound, actor->posX, actor->posY);
        return;
    }
    if (const Cry* cry = RowOf(cries, actor->kind)) Request(actor, cry->heard, cry->sound);
}
