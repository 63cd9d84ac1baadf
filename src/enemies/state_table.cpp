// The contents of the actor state table.
#include "enemies/state_table.h"

#include <functional>

#include "actors/routines.h"
#include "variants/variants.h"

// Ties the length of the table to the number of state ids, so adding an id without growing the
// table, or the reverse, fails at compile time. It compares two counts and nothing else: whether
// each id stands at its own index is checked later, row by row, in BuildTable. The rows below
// carry indexes 0 to 441, so the two checks together accept a stateCount of 442 and no other
// value.
static_assert(stateCount == stateIds, "the saved-game translations cover the whole table");

namespace {

// A null routine pointer with a short name, so that an empty cell in the table reads as a word. It
// fills both the perFrame and the onExit column, and many rows use it in both. The two columns
// take the same kind of routine: ProjectileFlight stands under perFrame for ST_VialFly1 but under
// onExit for ST_FlameFly1. Code that runs a state's routines has to expect null in either place.
constexpr ActorRoutine none = nullptr;

// One line of the source table before it is put in place. The index and the id state the same
// position twice, once as a plain number and once as a name, so that BuildTable can compare them;
// neither is stored in the finished table. Rows can therefore be grouped by actor rather than by
// number: ST_ViewHold has index 441 but is written fourth, beside the other states that have no
// actor of their own.
struct Row {
    // The position written out by hand, and the one used as the subscript in BuildTable. It must
    // lie in 0 to stateCount - 1 and appear in one row only. Inserting a state in the middle means
    // renumbering the later rows as well as the ids, because both sides of the comparison have to
    // move together.
    int index;
    // The named position. It has to have the same value as the index, so ST_Blast1 must be 8 to go
    // with S(8, ST_Blast1, ...). Two names with the same value cannot both have a row, since the
    // second would claim a place already filled.
    StateId id;
    // The part that reaches the finished table. States form chains through their next member:
    // ST_RiflemanShoot1 leads to Shoot2, Shoot3 and then ST_RiflemanChase1, with tics of 20 + 20 +
    // 20 = 60 on the way and FireAtPlayer on the middle one. Some chains close on themselves, as
    // ST_RiflemanDead does by naming itself. Others have no exit in the table: ST_SovereignShoot3
    // leads back to Shoot2, so following next alone never leaves that pair.
    ActorState state;
};

// Builds a Row from one line of the table and makes the state's name from the id with the #
// operator, so the text cannot drift from the identifier: S(8, ST_Blast1, ...) stores "ST_Blast1",
// prefix included. FindState and StateName depend on that spelling, so renaming an id also changes
// the text they accept and return. The values after the id go into ActorState by position;
// reordering that struct's members means reordering this initializer too. The macro is undefined
// after the table, which keeps its one-letter name from touching later code.
#define S(index, id, rotate, sprite, tics, perFrame, onExit, next) \
    Row { index, id, ActorState{rotate, sprite, tics, perFrame, onExit, next, #id} }

// clang-format off
constexpr Row rows[] = {
    // Player and the null states
    S(  0, ST_Null,         0,   0, 0, none,             none, ST_Null),
    S(  1, ST_PlayerIdle,   0,   0, 0, PlayerTick,       none, ST_Null),
    S(  2, ST_PlayerAttack, 0,   0, 0, PlayerAttackTick, none, ST_Null),
    S(441, ST_ViewHold,     0,   0, 0, none,             none, ST_Null),
    // AK_Missile and its smoke and explosion
    S(  3, ST_MissileFly, 1, 374, 3, ProjectileFlight, EmitPuff, ST_MissileFly),
    S(  4, ST_Puff1,      0, 382, 3, none,             none,     ST_Puff2),
    S(  5, ST_Puff2,      0, 383, 3, none,             none,     ST_Puff3),
    S(  6, ST_Puff3,      0, 384, 3, none,             none,     ST_Puff4),
    S(  7, ST_Puff4,      0, 385, 3, none,             none,     ST_Null),
    S(  8, ST_Blast1,     0, 386, 6, none,             none,     ST_Blast2),
    S(  9, ST_Blast2,     0, 387, 6, none,             none,     ST_Blast3),
    S( 10, ST_Blast3,     0, 388, 6, none,             none,     ST_Null),
    // AK_HeavyMissile and its smoke and explosion
    S( 11, ST_HeavyMissileFly, 1, 389, 3, ProjectileFlight, EmitPuff, ST_HeavyMissileFly),
    S( 12, ST_HeavyPuff1,      0, 397, 3, none,             none,     ST_HeavyPuff2),
    S( 13, ST_HeavyPuff2,      0, 398, 3, none,             none,     ST_HeavyPuff3),
    S( 14, ST_HeavyPuff3,      0, 399, 3, none,             none,     ST_HeavyPuff4),
    S( 15, ST_HeavyPuff4,      0, 400, 3, none,             none,     ST_Null),
    S( 16, ST_HeavyBlast1,     0, 401, 6, none,             none,     ST_HeavyBlast2),
    S( 17, ST_HeavyBlast2,     0, 402, 6, none,             none,     ST_HeavyBlast3),
    S( 18, ST_HeavyBlast3,     0, 403, 6, none,             none,     ST_Null),
    // AK_Rifleman (index 40 is also the AK_Corpse state)
    S( 19, ST_RiflemanStand,   1,  54,  0, WatchForPlayer, none,         ST_RiflemanStand),
    S( 20, ST_RiflemanPatrol1, 1,  62, 20, T_Path,         none,         ST_RiflemanPatrol2),
    S( 21, ST_RiflemanPatrol2, 1,  62,  5, none,           none,         ST_RiflemanPatrol3),
    S( 22, ST_RiflemanPatrol3, 1,  70, 15, T_Path,         none,         ST_RiflemanPatrol4),
    S( 23, ST_RiflemanPatrol4, 1,  78, 20, T_Path,         none,         ST_RiflemanPatrol5),
    S( 24, ST_RiflemanPatrol5, 1,  78,  5, none,           none,         ST_RiflemanPatrol6),
    S( 25, ST_RiflemanPatrol6, 1,  86, 15, T_Path,         none,         ST_RiflemanPatrol1),
    S( 26, ST_RiflemanPainA,   2,  94, 10, none,           none,         ST_RiflemanChase1),
    S( 27, ST_RiflemanPainB,   2,  98, 10, none,           none,         ST_RiflemanChase1),
    S( 28, ST_RiflemanShoot1,  0, 100, 20, none,           none,         ST_RiflemanShoot2),
    S( 29, ST_RiflemanShoot2,  0, 101, 20, none,           FireAtPlayer, ST_RiflemanShoot3),
    S( 30, ST_RiflemanShoot3,  0, 102, 20, none,           none,         ST_RiflemanChase1),
    S( 31, ST_RiflemanChase1,  1,  62, 10, ChaseAndShoot,  none,         ST_RiflemanChase2),
    S( 32, ST_RiflemanChase2,  1,  62,  3, none,           none,         ST_RiflemanChase3),
    S( 33, ST_RiflemanChase3,  1,  70,  8, ChaseAndShoot,  none,         ST_RiflemanChase4),
    S( 34, ST_RiflemanChase4,  1,  78, 10, ChaseAndShoot,  none,         ST_RiflemanChase5),
    S( 35, ST_RiflemanChase5,  1,  78,  3, none,           none,         ST_RiflemanChase6),
    S( 36, ST_RiflemanChase6,  1,  86,  8, ChaseAndShoot,  none,         ST_RiflemanChase1),
    S( 37, ST_RiflemanDie1,    0,  95, 15, none,           DeathCry,     ST_RiflemanDie2),
    S( 38, ST_RiflemanDie2,    0,  96, 15, none,           none,         ST_RiflemanDie3),
    S( 39, ST_RiflemanDie3,    0,  97, 15, none,           none,         ST_RiflemanDead),
    S( 40, ST_RiflemanDead,    0,  99,  0, none,           none,         ST_RiflemanDead),
    // AK_Wisp (four variants)
    S( 41, ST_WispOne1,   0, 292, 10, WanderChase, none, ST_WispOne2),
    S( 42, ST_WispOne2,   0, 293, 10, WanderChase, none, ST_WispOne1),
    S( 43, ST_WispFour1,  0, 298, 10, WanderChase, none, ST_WispFour2),
    S( 44, ST_WispFour2,  0, 299, 10, WanderChase, none, ST_WispFour1),
    S( 45, ST_WispThree1, 0, 294, 10, WanderChase, none, ST_WispThree2),
    S( 46, ST_WispThree2, 0, 295, 10, WanderChase, none, ST_WispThree1),
    S( 47, ST_WispTwo1,   0, 296, 10, WanderChase, none, ST_WispTwo2),
    S( 48, ST_WispTwo2,   0, 297, 10, WanderChase, none, ST_WispTwo1),
    // AK_Hound
    S( 49, ST_HoundPatrol1, 1, 103, 20, T_Path,     none,      ST_HoundPatrol2),
    S( 50, ST_HoundPatrol2, 1, 103,  5, none,       none,      ST_HoundPatrol3),
    S( 51, ST_HoundPatrol3, 1, 111, 15, T_Path,     none,      ST_HoundPatrol4),
    S( 52, ST_HoundPatrol4, 1, 119, 20, T_Path,     none,      ST_HoundPatrol5),
    S( 53, ST_HoundPatrol5, 1, 119,  5, none,       none,      ST_HoundPatrol6),
    S( 54, ST_HoundPatrol6, 1, 127, 15, T_Path,     none,      ST_HoundPatrol1),
    S( 55, ST_HoundLeap1,   0, 139, 10, none,       none,      ST_HoundLeap2),
    S( 56, ST_HoundLeap2,   0, 140, 10, none,       HoundBite, ST_HoundLeap3),
    S( 57, ST_HoundLeap3,   0, 141, 10, none,       none,      ST_HoundLeap4),
    S( 58, ST_HoundLeap4,   0, 139, 10, none,       none,      ST_HoundLeap5),
    S( 59, ST_HoundLeap5,   0, 103, 10, none,       none,      ST_HoundChase1),
    S( 60, ST_HoundChase1,  1, 103, 10, HoundChase, none,      ST_HoundChase2),
    S( 61, ST_HoundChase2,  1, 103,  3, none,       none,      ST_HoundChase3),
    S( 62, ST_HoundChase3,  1, 111,  8, HoundChase, none,      ST_HoundChase4),
    S( 63, ST_HoundChase4,  1, 119, 10, HoundChase, none,      ST_HoundChase5),
    S( 64, ST_HoundChase5,  1, 119,  3, none,       none,      ST_HoundChase6),
    S( 65, ST_HoundChase6,  1, 127,  8, HoundChase, none,      ST_HoundChase1),
    S( 66, ST_HoundDie1,    0, 135, 15, none,       DeathCry,  ST_HoundDie2),
    S( 67, ST_HoundDie2,    0, 136, 15, none,       none,      ST_HoundDie3),
    S( 68, ST_HoundDie3,    0, 137, 15, none,       none,      ST_HoundDead),
    S( 69, ST_HoundDead,    0, 138, 15, none,       none,      ST_HoundDead),
    // AK_Lieutenant
    S( 70, ST_LieutenantStand,   1, 242,  0, WatchForPlayer, none,         ST_LieutenantStand),
    S( 71, ST_LieutenantPatrol1, 1, 250, 20, T_Path,         none,         ST_LieutenantPatrol2),
    S( 72, ST_LieutenantPatrol2, 1, 250,  5, none,           none,         ST_LieutenantPatrol3),
    S( 73, ST_LieutenantPatrol3, 1, 258, 15, T_Path,         none,         ST_LieutenantPatrol4),
    S( 74, ST_LieutenantPatrol4, 1, 266, 20, T_Path,         none,         ST_LieutenantPatrol5),
    S( 75, ST_LieutenantPatrol5, 1, 266,  5, none,           none,         ST_LieutenantPatrol6),
    S( 76, ST_LieutenantPatrol6, 1, 274, 15, T_Path,         none,         ST_LieutenantPatrol1),
    S( 77, ST_LieutenantPainA,   2, 282, 10, none,           none,         ST_LieutenantChase1),
    S( 78, ST_LieutenantPainB,   2, 286, 10, none,           none,         ST_LieutenantChase1),
    S( 79, ST_LieutenantShoot1,  0, 289,  6, none,           none,         ST_LieutenantShoot2),
    S( 80, ST_LieutenantShoot2,  0, 290, 20, none,           FireAtPlayer, ST_LieutenantShoot3),
    S( 81, ST_LieutenantShoot3,  0, 291, 10, none,           none,         ST_LieutenantChase1),
    S( 82, ST_LieutenantChase1,  1, 250, 10, ChaseAndShoot,  none,         ST_LieutenantChase2),
    S( 83, ST_LieutenantChase2,  1, 250,  3, none,           none,         ST_LieutenantChase3),
    S( 84, ST_LieutenantChase3,  1, 258,  8, ChaseAndShoot,  none,         ST_LieutenantChase4),
    S( 85, ST_LieutenantChase4,  1, 266, 10, ChaseAndShoot,  none,         ST_LieutenantChase5),
    S( 86, ST_LieutenantChase5,  1, 266,  3, none,           none,         ST_LieutenantChase6),
    S( 87, ST_LieutenantChase6,  1, 274,  8, ChaseAndShoot,  none,         ST_LieutenantChase1),
    S( 88, ST_LieutenantDie1,    0, 283, 11, none,           DeathCry,     ST_LieutenantDie2),
    S( 89, ST_LieutenantDie2,    0, 284, 11, none,           none,         ST_LieutenantDie3),
    S( 90, ST_LieutenantDie3,    0, 285, 11, none,           none,         ST_LieutenantDie4),
    S( 91, ST_LieutenantDie4,    0, 287, 11, none,           none,         ST_LieutenantDead),
    S( 92, ST_LieutenantDead,    0, 288,  0, none,           none,         ST_LieutenantDead),
    // AK_Abomination
    S( 93, ST_AbominationStand,   1, 191,  0, WatchForPlayer, none,         ST_AbominationStand),
    S( 94, ST_AbominationPatrol1, 1, 199, 20, T_Path,         none,         ST_AbominationPatrol2),
    S( 95, ST_AbominationPatrol2, 1, 199,  5, none,           none,         ST_AbominationPatrol3),
    S( 96, ST_AbominationPatrol3, 1, 207, 15, T_Path,         none,         ST_AbominationPatrol4),
    S( 97, ST_AbominationPatrol4, 1, 215, 20, T_Path,         none,         ST_AbominationPatrol5),
    S( 98, ST_AbominationPatrol5, 1, 215,  5, none,           none,         ST_AbominationPatrol6),
    S( 99, ST_AbominationPatrol6, 1, 223, 15, T_Path,         none,         ST_AbominationPatrol1),
    S(100, ST_AbominationPainA,   2, 231, 10, none,           none,         ST_AbominationChase1),
    S(101, ST_AbominationPainB,   2, 235, 10, none,           none,         ST_AbominationChase1),
    S(102, ST_AbominationShoot1,  0, 238,  6, none,           FireAtPlayer, ST_AbominationShoot2),
    S(103, ST_AbominationShoot2,  0, 239, 20, none,           none,         ST_AbominationShoot3),
    S(104, ST_AbominationShoot3,  0, 240, 10, none,           FireAtPlayer, ST_AbominationShoot4),
    S(105, ST_AbominationShoot4,  0, 241, 20, none,           none,         ST_AbominationChase1),
    S(106, ST_AbominationChase1,  1, 199, 10, ChaseAndShoot,  none,         ST_AbominationChase2),
    S(107, ST_AbominationChase2,  1, 199,  3, none,           none,         ST_AbominationChase3),
    S(108, ST_AbominationChase3,  1, 207,  8, ChaseAndShoot,  none,         ST_AbominationChase4),
    S(109, ST_AbominationChase4,  1, 215, 10, ChaseAndShoot,  none,         ST_AbominationChase5),
    S(110, ST_AbominationChase5,  1, 215,  3, none,           none,         ST_AbominationChase6),
    S(111, ST_AbominationChase6,  1, 223,  8, ChaseAndShoot,  none,         ST_AbominationChase1),
    S(112, ST_AbominationDie1,    0, 232,  7, none,           DeathCry,     ST_AbominationDie2),
    S(113, ST_AbominationDie2,    0, 233,  7, none,           none,         ST_AbominationDie3),
    S(114, ST_AbominationDie3,    0, 234,  7, none,           none,         ST_AbominationDie4),
    S(115, ST_AbominationDie4,    0, 236,  7, none,           none,         ST_AbominationDead),
    S(116, ST_AbominationDead,    0, 237,  0, none,           none,         ST_AbominationDead),
    // AK_Trooper
    S(117, ST_TrooperStand,   1, 142,  0, WatchForPlayer, none,         ST_TrooperStand),
    S(118, ST_TrooperPatrol1, 1, 150, 20, T_Path,         none,         ST_TrooperPatrol2),
    S(119, ST_TrooperPatrol2, 1, 150,  5, none,           none,         ST_TrooperPatrol3),
    S(120, ST_TrooperPatrol3, 1, 158, 15, T_Path,         none,         ST_TrooperPatrol4),
    S(121, ST_TrooperPatrol4, 1, 166, 20, T_Path,         none,         ST_TrooperPatrol5),
    S(122, ST_TrooperPatrol5, 1, 166,  5, none,           none,         ST_TrooperPatrol6),
    S(123, ST_TrooperPatrol6, 1, 174, 15, T_Path,         none,         ST_TrooperPatrol1),
    S(124, ST_TrooperPainA,   2, 182, 10, none,           none,         ST_TrooperChase1),
    S(125, ST_TrooperPainB,   2, 186, 10, none,           none,         ST_TrooperChase1),
    S(126, ST_TrooperShoot1,  0, 188, 20, none,           none,         ST_TrooperShoot2),
    S(127, ST_TrooperShoot2,  0, 189, 20, none,           FireAtPlayer, ST_TrooperShoot3),
    S(128, ST_TrooperShoot3,  0, 190, 10, none,           none,         ST_TrooperShoot4),
    S(129, ST_TrooperShoot4,  0, 189, 10, none,           FireAtPlayer, ST_TrooperShoot5),
    S(130, ST_TrooperShoot5,  0, 190, 10, none,           none,         ST_TrooperShoot6),
    S(131, ST_TrooperShoot6,  0, 189, 10, none,           FireAtPlayer, ST_TrooperShoot7),
    S(132, ST_TrooperShoot7,  0, 190, 10, none,           none,         ST_TrooperShoot8),
    S(133, ST_TrooperShoot8,  0, 189, 10, none,           FireAtPlayer, ST_TrooperShoot9),
    S(134, ST_TrooperShoot9,  0, 190, 10, none,           none,         ST_TrooperChase1),
    S(135, ST_TrooperChase1,  1, 150, 10, ChaseAndShoot,  none,         ST_TrooperChase2),
    S(136, ST_TrooperChase2,  1, 150,  3, none,           none,         ST_TrooperChase3),
    S(137, ST_TrooperChase3,  1, 158,  8, ChaseAndShoot,  none,         ST_TrooperChase4),
    S(138, ST_TrooperChase4,  1, 166, 10, ChaseAndShoot,  none,         ST_TrooperChase5),
    S(139, ST_TrooperChase5,  1, 166,  3, none,           none,         ST_TrooperChase6),
    S(140, ST_TrooperChase6,  1, 174,  8, ChaseAndShoot,  none,         ST_TrooperChase1),
    S(141, ST_TrooperDie1,    0, 183, 15, none,           DeathCry,     ST_TrooperDie2),
    S(142, ST_TrooperDie2,    0, 184, 15, none,           none,         ST_TrooperDie3),
    S(143, ST_TrooperDie3,    0, 185, 15, none,           none,         ST_TrooperDead),
    S(144, ST_TrooperDead,    0, 187,  0, none,           none,         ST_TrooperDead),
    // AK_GatlingChief
    S(145, ST_GatlingChiefStand,  0, 300,  0, WatchForPlayer, none,         ST_GatlingChiefStand),
    S(146, ST_GatlingChiefChase1, 0, 300, 10, ChaseAndShoot,  none,         ST_GatlingChiefChase2),
    S(147, ST_GatlingChiefChase2, 0, 300,  3, none,           none,         ST_GatlingChiefChase3),
    S(148, ST_GatlingChiefChase3, 0, 301,  8, ChaseAndShoot,  none,         ST_GatlingChiefChase4),
    S(149, ST_GatlingChiefChase4, 0, 302, 10, ChaseAndShoot,  none,         ST_GatlingChiefChase5),
    S(150, ST_GatlingChiefChase5, 0, 302,  3, none,           none,         ST_GatlingChiefChase6),
    S(151, ST_GatlingChiefChase6, 0, 303,  8, ChaseAndShoot,  none,         ST_GatlingChiefChase1),
    S(152, ST_GatlingChiefDie1,   0, 308, 15, none,           DeathCry,     ST_GatlingChiefDie2),
    S(153, ST_GatlingChiefDie2,   0, 309, 15, none,           none,         ST_GatlingChiefDie3),
    S(154, ST_GatlingChiefDie3,   0, 310, 15, none,           none,         ST_GatlingChiefDead),
    S(155, ST_GatlingChiefDead,   0, 307,  0, none,           none,         ST_GatlingChiefDead),
    S(156, ST_GatlingChiefShoot1, 0, 304, 30, none,           none,         ST_GatlingChiefShoot2),
    S(157, ST_GatlingChiefShoot2, 0, 305, 10, none,           FireAtPlayer, ST_GatlingChiefShoot3),
    S(158, ST_GatlingChiefShoot3, 0, 306, 10, none,           FireAtPlayer, ST_GatlingChiefShoot4),
    S(159, ST_GatlingChiefShoot4, 0, 305, 10, none,           FireAtPlayer, ST_GatlingChiefShoot5),
    S(160, ST_GatlingChiefShoot5, 0, 306, 10, none,           FireAtPlayer, ST_GatlingChiefShoot6),
    S(161, ST_GatlingChiefShoot6, 0, 305, 10, none,           FireAtPlayer, ST_GatlingChiefShoot7),
    S(162, ST_GatlingChiefShoot7, 0, 306, 10, none,           FireAtPlayer, ST_GatlingChiefShoot8),
    S(163, ST_GatlingChiefShoot8, 0, 304, 10, none,           none,         ST_GatlingChiefChase1),
    // AK_Warden
    S(164, ST_WardenStand,  0, 483,  0, WatchForPlayer, none,         ST_WardenStand),
    S(165, ST_WardenChase1, 0, 483, 10, ChaseAndShoot,  none,         ST_WardenChase2),
    S(166, ST_WardenChase2, 0, 483,  3, none,           none,         ST_WardenChase3),
    S(167, ST_WardenChase3, 0, 484,  8, ChaseAndShoot,  none,         ST_WardenChase4),
    S(168, ST_WardenChase4, 0, 485, 10, ChaseAndShoot,  none,         ST_WardenChase5),
    S(169, ST_WardenChase5, 0, 485,  3, none,           none,         ST_WardenChase6),
    S(170, ST_WardenChase6, 0, 486,  8, ChaseAndShoot,  none,         ST_WardenChase1),
    S(171, ST_WardenDie1,   0, 491, 15, none,           DeathCry,     ST_WardenDie2),
    S(172, ST_WardenDie2,   0, 492, 15, none,           none,         ST_WardenDie3),
    S(173, ST_WardenDie3,   0, 493, 15, none,           none,         ST_WardenDead),
    S(174, ST_WardenDead,   0, 490,  0, none,           none,         ST_WardenDead),
    S(175, ST_WardenShoot1, 0, 487, 30, none,           none,         ST_WardenShoot2),
    S(176, ST_WardenShoot2, 0, 488, 10, none,           FireAtPlayer, ST_WardenShoot3),
    S(177, ST_WardenShoot3, 0, 489, 10, none,           FireAtPlayer, ST_WardenShoot4),
    S(178, ST_WardenShoot4, 0, 488, 10, none,           FireAtPlayer, ST_WardenShoot5),
    S(179, ST_WardenShoot5, 0, 489, 10, none,           FireAtPlayer, ST_WardenShoot6),
    S(180, ST_WardenShoot6, 0, 488, 10, none,           FireAtPlayer, ST_WardenShoot7),
    S(181, ST_WardenShoot7, 0, 489, 10, none,           FireAtPlayer, ST_WardenShoot8),
    S(182, ST_WardenShoot8, 0, 487, 10, none,           none,         ST_WardenChase1),
    // AK_Jailer
    S(183, ST_JailerStand,  0, 408,  0, WatchForPlayer, none,         ST_JailerStand),
    S(184, ST_JailerChase1, 0, 408, 10, ChaseAndShoot,  none,         ST_JailerChase2),
    S(185, ST_JailerChase2, 0, 408,  3, none,           none,         ST_JailerChase3),
    S(186, ST_JailerChase3, 0, 409,  8, ChaseAndShoot,  none,         ST_JailerChase4),
    S(187, ST_JailerChase4, 0, 410, 10, ChaseAndShoot,  none,         ST_JailerChase5),
    S(188, ST_JailerChase5, 0, 410,  3, none,           none,         ST_JailerChase6),
    S(189, ST_JailerChase6, 0, 411,  8, ChaseAndShoot,  none,         ST_JailerChase1),
    S(190, ST_JailerDie1,   0, 408,  1, none,           DeathCry,     ST_JailerDie2),
    // duration set to 105 by the boss spawn
    S(191, ST_JailerDie2,   0, 408,  1, none,           none,         ST_JailerDie3),
    S(192, ST_JailerDie3,   0, 416, 15, none,           none,         ST_JailerDie4),
    S(193, ST_JailerDie4,   0, 417, 15, none,           none,         ST_JailerDie5),
    S(194, ST_JailerDie5,   0, 418, 15, none,           none,         ST_JailerDead),
    S(195, ST_JailerDead,   0, 415,  0, none,           none,         ST_JailerDead),
    S(196, ST_JailerShoot1, 0, 412, 30, none,           none,         ST_JailerShoot2),
    S(197, ST_JailerShoot2, 0, 413, 10, none,           FireAtPlayer, ST_JailerShoot3),
    S(198, ST_JailerShoot3, 0, 414, 10, none,           FireAtPlayer, ST_JailerShoot4),
    S(199, ST_JailerShoot4, 0, 413, 10, none,           FireAtPlayer, ST_JailerShoot5),
    S(200, ST_JailerShoot5, 0, 414, 10, none,           FireAtPlayer, ST_JailerShoot6),
    S(201, ST_JailerShoot6, 0, 413, 10, none,           FireAtPlayer, ST_JailerShoot7),
    S(202, ST_JailerShoot7, 0, 414, 10, none,           FireAtPlayer, ST_JailerShoot8),
    S(203, ST_JailerShoot8, 0, 412, 10, none,           none,         ST_JailerChase1),
    // AK_Brawler
    S(204, ST_BrawlerStand,  0, 431,  0, WatchForPlayer, none,          ST_BrawlerStand),
    S(205, ST_BrawlerChase1, 0, 431, 10, ChaseAndShoot,  none,          ST_BrawlerChase2),
    S(206, ST_BrawlerChase2, 0, 431,  3, none,           none,          ST_BrawlerChase3),
    S(207, ST_BrawlerChase3, 0, 432,  8, ChaseAndShoot,  none,          ST_BrawlerChase4),
    S(208, ST_BrawlerChase4, 0, 433, 10, ChaseAndShoot,  none,          ST_BrawlerChase5),
    S(209, ST_BrawlerChase5, 0, 433,  3, none,           none,          ST_BrawlerChase6),
    S(210, ST_BrawlerChase6, 0, 434,  8, ChaseAndShoot,  none,          ST_BrawlerChase1),
    S(211, ST_BrawlerDie1,   0, 431,  1, none,           DeathCry,      ST_BrawlerDie2),
    // duration set to 70 by the boss spawn
    S(212, ST_BrawlerDie2,   0, 431,  1, none,           none,          ST_BrawlerDie3),
    S(213, ST_BrawlerDie3,   0, 439, 15, none,           none,          ST_BrawlerDie4),
    S(214, ST_BrawlerDie4,   0, 440, 15, none,           none,          ST_BrawlerDie5),
    S(215, ST_BrawlerDie5,   0, 441, 15, none,           none,          ST_BrawlerDie6),
    S(216, ST_BrawlerDie6,   0, 442, 15, none,           none,          ST_BrawlerDead),
    S(217, ST_BrawlerDead,   0, 443,  0, none,           none,          ST_BrawlerDead),
    S(218, ST_BrawlerShoot1, 0, 435, 30, none,           none,          ST_BrawlerShoot2),
    S(219, ST_BrawlerShoot2, 0, 436, 12, none,           FireAndStrike, ST_BrawlerShoot3),
    S(220, ST_BrawlerShoot3, 0, 437, 12, none,           FireAndStrike, ST_BrawlerShoot4),
    S(221, ST_BrawlerShoot4, 0, 438, 12, none,           FireAndStrike, ST_BrawlerShoot5),
    S(222, ST_BrawlerShoot5, 0, 437, 12, none,           FireAndStrike, ST_BrawlerShoot6),
    S(223, ST_BrawlerShoot6, 0, 436, 12, none,           FireAndStrike, ST_BrawlerShoot7),
    S(224, ST_BrawlerShoot7, 0, 435, 12, none,           none,          ST_BrawlerChase1),
    // AK_Grenadier
    S(225, ST_GrenadierStand,  0, 419,  0, WatchForPlayer, none,               ST_GrenadierStand),
    S(226, ST_GrenadierChase1, 0, 419, 10, RangedChase,    none,               ST_GrenadierChase2),
    S(227, ST_GrenadierChase2, 0, 419,  3, none,           none,               ST_GrenadierChase3),
    S(228, ST_GrenadierChase3, 0, 420,  8, RangedChase,    none,               ST_GrenadierChase4),
    S(229, ST_GrenadierChase4, 0, 421, 10, RangedChase,    none,               ST_GrenadierChase5),
    S(230, ST_GrenadierChase5, 0, 421,  3, none,           none,               ST_GrenadierChase6),
    S(231, ST_GrenadierChase6, 0, 422,  8, RangedChase,    none,               ST_GrenadierChase1),
    S(232, ST_GrenadierDie1,   0, 419,  1, none,           none,               ST_GrenadierDie2),
    S(233, ST_GrenadierDie2,   0, 419,  1, none,           DeathCry,           ST_GrenadierDie3),
    // duration set to 70 by the boss spawn
    S(234, ST_GrenadierDie3,   0, 419, 10, none,           none,               ST_GrenadierDie4),
    S(235, ST_GrenadierDie4,   0, 427, 10, none,           none,               ST_GrenadierDie5),
    S(236, ST_GrenadierDie5,   0, 428, 10, none,           none,               ST_GrenadierDie6),
    S(237, ST_GrenadierDie6,   0, 429, 10, none,           none,               ST_GrenadierDead),
    S(238, ST_GrenadierDead,   0, 430, 20, none,           none,               ST_GrenadierDead),
    S(239, ST_GrenadierShoot1, 0, 423, 30, none,           none,               ST_GrenadierShoot2),
    S(240, ST_GrenadierShoot2, 0, 424, 10, none,           LaunchAimedMissile, ST_GrenadierShoot3),
    S(241, ST_GrenadierShoot3, 0, 425, 10, none,           FireAtPlayer,       ST_GrenadierShoot4),
    S(242, ST_GrenadierShoot4, 0, 426, 10, none,           FireAtPlayer,       ST_GrenadierShoot5),
    S(243, ST_GrenadierShoot5, 0, 425, 10, none,           FireAtPlayer,       ST_GrenadierShoot6),
    S(244, ST_GrenadierShoot6, 0, 426, 10, none,           FireAtPlayer,       ST_GrenadierChase1),
    // AK_Colonel
    S(245, ST_ColonelStand,  0, 444,  0, WatchForPlayer, none,               ST_ColonelStand),
    S(246, ST_ColonelChase1, 0, 444, 10, RangedChase,    none,               ST_ColonelChase2),
    S(247, ST_ColonelChase2, 0, 444,  3, none,           none,               ST_ColonelChase3),
    S(248, ST_ColonelChase3, 0, 445,  8, RangedChase,    none,               ST_ColonelChase4),
    S(249, ST_ColonelChase4, 0, 446, 10, RangedChase,    none,               ST_ColonelChase5),
    S(250, ST_ColonelChase5, 0, 446,  3, none,           none,               ST_ColonelChase6),
    S(251, ST_ColonelChase6, 0, 447,  8, RangedChase,    none,               ST_ColonelChase1),
    S(252, ST_ColonelDie1,   0, 444,  1, none,           none,               ST_ColonelDie2),
    S(253, ST_ColonelDie2,   0, 444,  1, none,           DeathCry,           ST_ColonelDie3),
    // duration set to 105 by the boss spawn
    S(254, ST_ColonelDie3,   0, 444, 10, none,           none,               ST_ColonelDie4),
    S(255, ST_ColonelDie4,   0, 452, 10, none,           none,               ST_ColonelDie5),
    S(256, ST_ColonelDie5,   0, 453, 10, none,           none,               ST_ColonelDie6),
    S(257, ST_ColonelDie6,   0, 454, 10, none,           none,               ST_ColonelDie7),
    S(258, ST_ColonelDie7,   0, 455, 10, none,           none,               ST_ColonelDie8),
    S(259, ST_ColonelDie8,   0, 456, 10, none,           none,               ST_ColonelDie9),
    S(260, ST_ColonelDie9,   0, 457, 10, none,           none,               ST_ColonelDead),
    S(261, ST_ColonelDead,   0, 458,  0, none,           none,               ST_ColonelDead),
    S(262, ST_ColonelShoot1, 0, 448, 30, none,           none,               ST_ColonelShoot2),
    S(263, ST_ColonelShoot2, 0, 449, 10, none,           LaunchAimedMissile, ST_ColonelShoot3),
    S(264, ST_ColonelShoot3, 0, 451, 10, none,           FireAtPlayer,       ST_ColonelShoot4),
    S(265, ST_ColonelShoot4, 0, 450, 10, none,           LaunchAimedMissile, ST_ColonelShoot5),
    S(266, ST_ColonelShoot5, 0, 451, 10, none,           FireAtPlayer,       ST_ColonelChase1),
    // AK_Sovereign and AK_Bolt
    S(267, ST_SovereignStand,  0, 467,   0, WatchForPlayer,   none,               ST_SovereignStand),
    S(268, ST_SovereignChase1, 0, 467,  10, RangedChase,      none,               ST_SovereignChase2),
    S(269, ST_SovereignChase2, 0, 467,   3, none,             none,               ST_SovereignChase3),
    S(270, ST_SovereignChase3, 0, 468,   8, RangedChase,      none,               ST_SovereignChase4),
    S(271, ST_SovereignChase4, 0, 469,  10, RangedChase,      none,               ST_SovereignChase5),
    S(272, ST_SovereignChase5, 0, 469,   3, none,             none,               ST_SovereignChase6),
    S(273, ST_SovereignChase6, 0, 470,   8, RangedChase,      none,               ST_SovereignChase1),
    S(274, ST_SovereignDie1,   0, 467,   1, none,             DeathCry,           ST_SovereignDie2),
    // duration set to 105 by the boss spawn
    S(275, ST_SovereignDie2,   0, 467,   1, none,             none,               ST_SovereignDie3),
    S(276, ST_SovereignDie3,   0, 475,  10, none,             DeathSting,         ST_SovereignDie4),
    S(277, ST_SovereignDie4,   0, 476,  10, none,             none,               ST_SovereignDie5),
    S(278, ST_SovereignDie5,   0, 477,  10, none,             none,               ST_SovereignDie6),
    S(279, ST_SovereignDie6,   0, 478,  10, none,             none,               ST_SovereignDie7),
    S(280, ST_SovereignDie7,   0, 479,  10, none,             none,               ST_SovereignDie8),
    S(281, ST_SovereignDie8,   0, 480,  10, none,             none,               ST_SovereignDie9),
    S(282, ST_SovereignDie9,   0, 481,  10, none,             none,               ST_SovereignDead),
    S(283, ST_SovereignDead,   0, 482, 130, none,             DeclareVictory,     ST_SovereignDead),
    S(284, ST_SovereignShoot1, 0, 471,  10, none,             SovereignReset,     ST_SovereignShoot2),
    S(285, ST_SovereignShoot2, 0, 472,  20, none,             LaunchAimedMissile, ST_SovereignShoot3),
    S(286, ST_SovereignShoot3, 0, 471,  10, none,             SovereignCount,     ST_SovereignShoot2),
    S(287, ST_SovereignTired1, 0, 473,  40, none,             SovereignBreath,    ST_SovereignTired2),
    S(288, ST_SovereignTired2, 0, 474,  40, none,             none,               ST_SovereignTired3),
    S(289, ST_SovereignTired3, 0, 473,  40, none,             SovereignBreath,    ST_SovereignTired4),
    S(290, ST_SovereignTired4, 0, 474,  40, none,             none,               ST_SovereignTired5),
    S(291, ST_SovereignTired5, 0, 473,  40, none,             SovereignBreath,    ST_SovereignTired6),
    S(292, ST_SovereignTired6, 0, 474,  40, none,             none,               ST_SovereignTired7),
    S(293, ST_SovereignTired7, 0, 473,  40, none,             SovereignBreath,    ST_SovereignChase1),
    S(294, ST_BoltFly1,        0, 404,   6, ProjectileFlight, none,               ST_BoltFly2),
    S(295, ST_BoltFly2,        0, 405,   6, ProjectileFlight, none,               ST_BoltFly3),
    S(296, ST_BoltFly3,        0, 406,   6, ProjectileFlight, none,               ST_BoltFly4),
    S(297, ST_BoltFly4,        0, 407,   6, ProjectileFlight, none,               ST_BoltFly1),
    // AK_Wraith
    S(298, ST_WraithWander1, 0, 459,  10, WatchForPlayer, none,         ST_WraithWander2),
    S(299, ST_WraithWander2, 0, 460,  10, WatchForPlayer, none,         ST_WraithWander3),
    S(300, ST_WraithWander3, 0, 461,  10, WatchForPlayer, none,         ST_WraithWander4),
    S(301, ST_WraithWander4, 0, 462,  10, WatchForPlayer, none,         ST_WraithWander1),
    S(302, ST_WraithChase1,  0, 459,  10, WanderChase,    none,         ST_WraithChase2),
    S(303, ST_WraithChase2,  0, 460,  10, WanderChase,    none,         ST_WraithChase3),
    S(304, ST_WraithChase3,  0, 461,  10, WanderChase,    none,         ST_WraithChase4),
    S(305, ST_WraithChase4,  0, 462,  10, WanderChase,    none,         ST_WraithChase1),
    S(306, ST_WraithDie1,    0, 463,  10, none,           none,         ST_WraithDie2),
    S(307, ST_WraithDie2,    0, 464,  10, none,           none,         ST_WraithDie3),
    S(308, ST_WraithDie3,    0, 465,  10, none,           none,         ST_WraithDown),
    S(309, ST_WraithDown,    0, 466, 300, none,           none,         ST_WraithWait),
    S(310, ST_WraithWait,    0, 466,  10, none,           WraithReturn, ST_WraithWait),
    // AK_Alchemist and AK_Vial
    S(311, ST_AlchemistStand,  0, 311,  0, WatchForPlayer,   none,           ST_AlchemistStand),
    S(312, ST_AlchemistChase1, 0, 311, 10, RangedChase,      none,           ST_AlchemistChase2),
    S(313, ST_AlchemistChase2, 0, 311,  3, none,             none,           ST_AlchemistChase3),
    S(314, ST_AlchemistChase3, 0, 312,  8, RangedChase,      none,           ST_AlchemistChase4),
    S(315, ST_AlchemistChase4, 0, 313, 10, RangedChase,      none,           ST_AlchemistChase5),
    S(316, ST_AlchemistChase5, 0, 313,  3, none,             none,           ST_AlchemistChase6),
    S(317, ST_AlchemistChase6, 0, 314,  8, RangedChase,      none,           ST_AlchemistChase1),
    S(318, ST_AlchemistReplay, 0, 311,  1, none,             none,           ST_AlchemistDie1),
    S(319, ST_AlchemistDie1,   0, 311, 10, none,             DeathCry,       ST_AlchemistDie2),
    // duration set to 140 or 5 by the boss spawn
    S(320, ST_AlchemistDie2,   0, 311, 10, none,             none,           ST_AlchemistDie3),
    S(321, ST_AlchemistDie3,   0, 317, 10, none,             none,           ST_AlchemistDie4),
    S(322, ST_AlchemistDie4,   0, 318, 10, none,             none,           ST_AlchemistDie5),
    S(323, ST_AlchemistDie5,   0, 319, 10, none,             none,           ST_AlchemistDead),
    S(324, ST_AlchemistDead,   0, 320, 20, none,             BeginDeathView, ST_AlchemistDead),
    S(325, ST_AlchemistThrow1, 0, 315, 30, none,             none,           ST_AlchemistThrow2),
    S(326, ST_AlchemistThrow2, 0, 316, 10, none,             ThrowVial,      ST_AlchemistChase1),
    S(327, ST_VialFly1,        0, 321,  6, ProjectileFlight, none,           ST_VialFly2),
    S(328, ST_VialFly2,        0, 322,  6, ProjectileFlight, none,           ST_VialFly3),
    S(329, ST_VialFly3,        0, 323,  6, ProjectileFlight, none,           ST_VialFly4),
    S(330, ST_VialFly4,        0, 324,  6, ProjectileFlight, none,           ST_VialFly1),
    // AK_Bombardier
    S(331, ST_BombardierStand,  0, 364,  0, WatchForPlayer, none,           ST_BombardierStand),
    S(332, ST_BombardierChase1, 0, 364, 10, RangedChase,    none,           ST_BombardierChase2),
    S(333, ST_BombardierChase2, 0, 364,  3, none,           none,           ST_BombardierChase3),
    S(334, ST_BombardierChase3, 0, 365,  8, RangedChase,    none,           ST_BombardierChase4),
    S(335, ST_BombardierChase4, 0, 366, 10, RangedChase,    none,           ST_BombardierChase5),
    S(336, ST_BombardierChase5, 0, 366,  3, none,           none,           ST_BombardierChase6),
    S(337, ST_BombardierChase6, 0, 367,  8, RangedChase,    none,           ST_BombardierChase1),
    S(338, ST_BombardierReplay, 0, 364,  1, none,           none,           ST_BombardierDie1),
    S(339, ST_BombardierDie1,   0, 364,  1, none,           DeathCry,       ST_BombardierDie2),
    // duration set to 140 or 5 by the boss spawn
    S(340, ST_BombardierDie2,   0, 364, 10, none,           none,           ST_BombardierDie3),
    S(341, ST_BombardierDie3,   0, 370, 10, none,           none,           ST_BombardierDie4),
    S(342, ST_BombardierDie4,   0, 371, 10, none,           none,           ST_BombardierDie5),
    S(343, ST_BombardierDie5,   0, 372, 10, none,           none,           ST_BombardierDead),
    S(344, ST_BombardierDead,   0, 373, 20, none,           BeginDeathView, ST_BombardierDead),
    S(345, ST_BombardierThrow1, 0, 368, 30, none,           none,           ST_BombardierThrow2),
    S(346, ST_BombardierThrow2, 0, 369, 10, none,           LaunchMissile,  ST_BombardierChase1),
    // AK_Quartermaster
    S(347, ST_QuartermasterStand,  0, 494,  0, WatchForPlayer, none,           ST_QuartermasterStand),
    S(348, ST_QuartermasterChase1, 0, 494, 10, RangedChase,    none,           ST_QuartermasterChase2),
    S(349, ST_QuartermasterChase2, 0, 494,  3, none,           none,           ST_QuartermasterChase3),
    S(350, ST_QuartermasterChase3, 0, 495,  8, RangedChase,    none,           ST_QuartermasterChase4),
    S(351, ST_QuartermasterChase4, 0, 496, 10, RangedChase,    none,           ST_QuartermasterChase5),
    S(352, ST_QuartermasterChase5, 0, 496,  3, none,           none,           ST_QuartermasterChase6),
    S(353, ST_QuartermasterChase6, 0, 497,  8, RangedChase,    none,           ST_QuartermasterChase1),
    S(354, ST_QuartermasterReplay, 0, 494,  1, none,           none,           ST_QuartermasterDie1),
    S(355, ST_QuartermasterDie1,   0, 494,  1, none,           DeathCry,       ST_QuartermasterDie2),
    // duration set to 140 or 5 by the boss spawn
    S(356, ST_QuartermasterDie2,   0, 494, 10, none,           none,           ST_QuartermasterDie3),
    S(357, ST_QuartermasterDie3,   0, 502, 10, none,           none,           ST_QuartermasterDie4),
    S(358, ST_QuartermasterDie4,   0, 503, 10, none,           none,           ST_QuartermasterDie5),
    S(359, ST_QuartermasterDie5,   0, 504, 10, none,           none,           ST_QuartermasterDead),
    S(360, ST_QuartermasterDead,   0, 505, 20, none,           BeginDeathView, ST_QuartermasterDead),
    S(361, ST_QuartermasterShoot1, 0, 498, 30, none,           none,           ST_QuartermasterShoot2),
    S(362, ST_QuartermasterShoot2, 0, 499, 10, none,           LaunchMissile,  ST_QuartermasterShoot3),
    S(363, ST_QuartermasterShoot3, 0, 500, 10, none,           FireAtPlayer,   ST_QuartermasterShoot4),
    S(364, ST_QuartermasterShoot4, 0, 501, 10, none,           FireAtPlayer,   ST_QuartermasterShoot5),
    S(365, ST_QuartermasterShoot5, 0, 500, 10, none,           FireAtPlayer,   ST_QuartermasterShoot6),
    S(366, ST_QuartermasterShoot6, 0, 501, 10, none,           FireAtPlayer,   ST_QuartermasterChase1),
    // AK_Impostor and AK_Flame
    S(367, ST_ImpostorStand,  0, 325,  0, WatchForPlayer, none,             ST_ImpostorStand),
    S(368, ST_ImpostorChase1, 0, 325, 10, ImpostorChase,  none,             ST_ImpostorChase2),
    S(369, ST_ImpostorChase2, 0, 325,  3, none,           none,             ST_ImpostorChase3),
    S(370, ST_ImpostorChase3, 0, 326,  8, ImpostorChase,  none,             ST_ImpostorChase4),
    S(371, ST_ImpostorChase4, 0, 327, 10, ImpostorChase,  none,             ST_ImpostorChase5),
    S(372, ST_ImpostorChase5, 0, 327,  3, none,           none,             ST_ImpostorChase6),
    S(373, ST_ImpostorChase6, 0, 328,  8, ImpostorChase,  none,             ST_ImpostorChase1),
    S(374, ST_ImpostorDie1,   0, 332, 10, none,           DeathCry,         ST_ImpostorDie2),
    S(375, ST_ImpostorDie2,   0, 333, 10, none,           none,             ST_ImpostorDie3),
    S(376, ST_ImpostorDie3,   0, 334, 10, none,           none,             ST_ImpostorDie4),
    S(377, ST_ImpostorDie4,   0, 335, 10, none,           none,             ST_ImpostorDie5),
    S(378, ST_ImpostorDie5,   0, 336, 10, none,           none,             ST_ImpostorDead),
    S(379, ST_ImpostorDead,   0, 337,  0, none,           none,             ST_ImpostorDead),
    S(380, ST_ImpostorFire1,  0, 329,  8, none,           ImpostorFlame,    ST_ImpostorFire2),
    S(381, ST_ImpostorFire2,  0, 329,  8, none,           ImpostorFlame,    ST_ImpostorFire3),
    S(382, ST_ImpostorFire3,  0, 329,  8, none,           ImpostorFlame,    ST_ImpostorFire4),
    S(383, ST_ImpostorFire4,  0, 329,  8, none,           ImpostorFlame,    ST_ImpostorFire5),
    S(384, ST_ImpostorFire5,  0, 329,  8, none,           ImpostorFlame,    ST_ImpostorFire6),
    S(385, ST_ImpostorFire6,  0, 329,  8, none,           ImpostorFlame,    ST_ImpostorFire7),
    S(386, ST_ImpostorFire7,  0, 329,  8, none,           ImpostorFlame,    ST_ImpostorFire8),
    S(387, ST_ImpostorFire8,  0, 329,  8, none,           ImpostorFlame,    ST_ImpostorFire9),
    S(388, ST_ImpostorFire9,  0, 329,  8, none,           none,             ST_ImpostorChase1),
    S(389, ST_FlameFly1,      0, 330,  6, none,           ProjectileFlight, ST_FlameFly2),
    S(390, ST_FlameFly2,      0, 331,  6, none,           ProjectileFlight, ST_FlameFly1),
    // AK_Juggernaut
    S(391, ST_JuggernautStand,  0, 338,  0, WatchForPlayer, none,         ST_JuggernautStand),
    S(392, ST_JuggernautChase1, 0, 338, 10, ChaseAndShoot,  ClankSound,   ST_JuggernautChase2),
    S(393, ST_JuggernautChase2, 0, 338,  6, none,           none,         ST_JuggernautChase3),
    S(394, ST_JuggernautChase3, 0, 339,  8, ChaseAndShoot,  none,         ST_JuggernautChase4),
    S(395, ST_JuggernautChase4, 0, 340, 10, ChaseAndShoot,  ClankSound,   ST_JuggernautChase5),
    S(396, ST_JuggernautChase5, 0, 340,  6, none,           none,         ST_JuggernautChase6),
    S(397, ST_JuggernautChase6, 0, 341,  8, ChaseAndShoot,  none,         ST_JuggernautChase1),
    S(398, ST_JuggernautDie1,   0, 346, 10, none,           DeathCry,     ST_JuggernautDie2),
    S(399, ST_JuggernautDie2,   0, 347, 10, none,           none,         ST_JuggernautDie3),
    S(400, ST_JuggernautDie3,   0, 348, 10, none,           ArmorShed,    ST_JuggernautDead),
    S(401, ST_JuggernautDead,   0, 345,  0, none,           none,         ST_JuggernautDead),
    S(402, ST_JuggernautShoot1, 0, 342, 30, none,           none,         ST_JuggernautShoot2),
    S(403, ST_JuggernautShoot2, 0, 343, 10, none,           FireAtPlayer, ST_JuggernautShoot3),
    S(404, ST_JuggernautShoot3, 0, 344, 10, none,           FireAtPlayer, ST_JuggernautShoot4),
    S(405, ST_JuggernautShoot4, 0, 343, 10, none,           FireAtPlayer, ST_JuggernautShoot5),
    S(406, ST_JuggernautShoot5, 0, 344, 10, none,           FireAtPlayer, ST_JuggernautShoot6),
    S(407, ST_JuggernautShoot6, 0, 343, 10, none,           FireAtPlayer, ST_JuggernautChase1),
    // AK_Tyrant
    S(408, ST_TyrantChase1, 0, 349,  6, ChaseAndShoot, none,           ST_TyrantChase2),
    S(409, ST_TyrantChase2, 0, 349,  4, none,          none,           ST_TyrantChase3),
    S(410, ST_TyrantChase3, 0, 350,  2, ChaseAndShoot, none,           ST_TyrantChase4),
    S(411, ST_TyrantChase4, 0, 351,  6, ChaseAndShoot, none,           ST_TyrantChase5),
    S(412, ST_TyrantChase5, 0, 351,  4, none,          none,           ST_TyrantChase6),
    S(413, ST_TyrantChase6, 0, 352,  2, ChaseAndShoot, none,           ST_TyrantChase1),
    S(414, ST_TyrantReplay, 0, 349, 10, none,          none,           ST_TyrantDie1),
    S(415, ST_TyrantDie1,   0, 349,  1, none,          DeathCry,       ST_TyrantDie2),
    // duration set to 140 or 5 by the boss spawn
    S(416, ST_TyrantDie2,   0, 349, 10, none,          none,           ST_TyrantDie3),
    S(417, ST_TyrantDie3,   0, 357, 10, none,          DeathSting,     ST_TyrantDie4),
    S(418, ST_TyrantDie4,   0, 358, 10, none,          none,           ST_TyrantDie5),
    S(419, ST_TyrantDie5,   0, 359, 10, none,          none,           ST_TyrantDie6),
    S(420, ST_TyrantDie6,   0, 360, 10, none,          none,           ST_TyrantDie7),
    S(421, ST_TyrantDie7,   0, 361, 10, none,          none,           ST_TyrantDie8),
    S(422, ST_TyrantDie8,   0, 362, 10, none,          none,           ST_TyrantDie9),
    S(423, ST_TyrantDie9,   0, 363, 10, none,          none,           ST_TyrantDead),
    S(424, ST_TyrantDead,   0, 356, 20, none,          BeginDeathView, ST_TyrantDead),
    S(425, ST_TyrantShoot1, 0, 353, 30, none,          none,           ST_TyrantShoot2),
    S(426, ST_TyrantShoot2, 0, 354, 10, none,          FireAtPlayer,   ST_TyrantShoot3),
    S(427, ST_TyrantShoot3, 0, 355, 10, none,          FireAtPlayer,   ST_TyrantShoot4),
    S(428, ST_TyrantShoot4, 0, 354, 10, none,          FireAtPlayer,   ST_TyrantShoot5),
    S(429, ST_TyrantShoot5, 0, 355, 10, none,          FireAtPlayer,   ST_TyrantShoot6),
    S(430, ST_TyrantShoot6, 0, 354, 10, none,          FireAtPlayer,   ST_TyrantChase1),
    // AK_Escapee
    S(431, ST_EscapeeRun1,  0, 506,  12, EscapeeRun,  none,           ST_EscapeeRun2),
    S(432, ST_EscapeeRun2,  0, 506,   3, none,        none,           ST_EscapeeRun3),
    S(433, ST_EscapeeRun3,  0, 507,   8, EscapeeRun,  none,           ST_EscapeeRun4),
    S(434, ST_EscapeeRun4,  0, 508,  12, EscapeeRun,  none,           ST_EscapeeRun5),
    S(435, ST_EscapeeRun5,  0, 508,   3, none,        none,           ST_EscapeeRun6),
    S(436, ST_EscapeeRun6,  0, 509,   8, EscapeeRun,  none,           ST_EscapeeRun1),
    S(437, ST_EscapeeLeap1, 0, 510,  14, EscapeeLeap, none,           ST_EscapeeLeap2),
    S(438, ST_EscapeeLeap2, 0, 511,  14, EscapeeLeap, EscapeeShout,   ST_EscapeeLeap3),
    S(439, ST_EscapeeLeap3, 0, 512,  14, EscapeeLeap, none,           ST_EscapeeDone),
    S(440, ST_EscapeeDone,  0, 513, 300, none,        DeclareVictory, ST_EscapeeDone),
};
// clang-format on

#undef S

// Places each row at its index; a row whose index disagrees with its name,
// a row given twice or a missing row stops the build.
constexpr std::array<ActorState, stateCount> BuildTable() {
    // The braces matter. They give each element a defined value before any row is copied in, and
    // the loop below then replaces them in whatever order the rows are written. Reading an element
    // that had never been given a value would not be allowed in a constant expression.
    std::array<ActorState, stateCount> table{};
    // One flag for each position, all false at the start. The table itself could not serve for
    // this, because a row may legitimately hold zeros and null routines: ST_Null has rotate 0,
    // sprite 0, tics 0 and no routines. The flags tell a position that was filled with such values
    // from one that was never filled.
    std::array<bool, stateCount> placed{};
    // Goes through the rows in source order, which has no effect on the result because each row
    // carries its own position. The order decides only which bad row is met first when there are
    // several. The next member is copied as written; the checks here cover index and id, so a
    // chain that leads to the wrong state still builds.
    for (const Row& row : rows) {
        // Reaching a throw while a constexpr variable is being initialized makes the initializer
        // non-constant, which is how this turns into a compile error rather than an exception at
        // run time. As an example, S(4, ST_Puff2, ...) would stop here because ST_Puff2 is 5. The
        // range tests come before the first use of the index as a subscript, and the negative test
        // has to come before the cast, since -1 cast to size_t becomes a very large number.
        if (row.index != row.id || row.index < 0 || row.index >= stateCount) throw "misplaced row";
        // Catches a pasted row whose number and name were both left unchanged. Such a row passes
        // the comparison above, and without this test the later copy would silently replace the
        // earlier one. Because it also rules out two ids with the same value, each name occurs
        // once in the table and FindState has at most one match.
        if (placed[static_cast<size_t>(row.index)]) throw "row given twice";
        // Set only after the duplicate test has read it. Setting the flag first would make every
        // row look like a repeat of itself.
        placed[static_cast<size_t>(row.index)] = true;
        // Copies the state without the index and id, which have done their work by now. From here
        // on a state's number is known only from its place in the array, and that is why IndexIn
        // can recover it by pointer arithmetic.
        table[static_cast<size_t>(row.index)] = row.state;
    }
    // Looks for gaps once all rows are placed. If the ST_ViewHold row were deleted, indexes 0 to
    // 440 would pass every earlier test and placed[441] would still be false, so the build would
    // stop here. A gap left in the table would keep its empty initial value, with no name from the
    // macro, and FindState compares against the name of each element until it finds a match.
    for (bool p : placed)
        if (!p) throw "row missing";
    // Reached only when the rows cover 0 to stateCount - 1 exactly once each: none outside the
    // range, none twice and none missing. The lookups further down rely on this and do not test
    // for empty elements.
    return table;
}

// Declaring the result constexpr forces BuildTable to run in the compiler, which is what gives its
// throws their effect; with a plain variable they could become exceptions at startup. This copy is
// private to the source file and cannot be changed. It is the source for both public tables and
// for each restore, and the name lookups read it too, so edits to stateTable cannot affect them.
constexpr std::array<ActorState, stateCount> builtTable = BuildTable();

// Turns a pointer to an element of the given table into its index, or returns -1 when the pointer
// is null or lies outside that table. The table is passed by reference because the address is the
// whole point: a copy would lie somewhere else and no caller's pointer would fall inside it. The
// contents are never read, so changed durations or routines make no difference to the answer.
int IndexIn(const std::array<ActorState, stateCount>& table, const ActorState* state) {
    // The function object is used in place of the <= operator because the pointer may belong to a
    // different array. For pointers into unrelated arrays the built-in comparison gives an
    // unspecified result, while std::less_equal is guaranteed to give a consistent total order.
    // That case is an ordinary one here: StateIndexOf first tests a pointer into the defaults
    // against the live table.
    std::less_equal<const ActorState*> atOrBefore;
    // Both ends are included: data() is the first element and back() the last, so index 0 and
    // index stateCount - 1 are found and the address just past the end is refused. Taking back()
    // needs a table that is not empty, which holds because the rows start at 0 and go up to 441.
    // Null is turned away first, before any comparison of addresses.
    if (state == nullptr || !atOrBefore(table.data(), state) ||
        !atOrBefore(state, &table.back()))
        return -1;
    // Subtracting pointers counts elements, not bytes, so &table[37] gives 37 whatever the size of
    // ActorState. The subtraction is defined only for two pointers into the same array, so it has
    // to stay behind the range test. The cast to int loses nothing, as the result is below
    // stateCount.
    return static_cast<int>(state - table.data());
}

}  // namespace

// The unchanging public copy, for code that needs a state's original values while stateTable may
// hold others. A const object at namespace scope is local to its source file unless an extern
// declaration has been seen first, so the declaration has to come before this line for other files
// to reach it. It is a separate array from builtTable, with its own addresses, and StateIndexOf
// recognizes pointers into it.
const std::array<ActorState, stateCount> stateTableDefaults = builtTable;
// The working copy, and the only one of the three that can be written to. The rows marked as
// having their duration set by the boss spawn hold just a starting value: ST_JailerDie2 begins
// with tics of 1. A row is shared, so a change to it is seen through every pointer to that element
// and lasts until it is written again or RestoreStateTable runs. Its initializer is a constant, so
// the table is ready before any startup code that runs in other source files.
std::array<ActorState, stateCount> stateTable = builtTable;

// Copies all elements back over the live table in place, which undoes every change at once; there
// is no way here to restore a single row. The array does not move, so pointers into stateTable
// stay valid and simply see the original values again: one to ST_JailerDie2 finds tics of 1 after
// the call, even if it was 105 before. Durations set for a boss therefore have to be set after
// this call, not before it.
void RestoreStateTable() { stateTable = builtTable; }

// Gives the number of a state from a pointer into either public table, for uses where an address
// would mean nothing, such as a value kept from one run to the next. A pointer to element 40 of
// the live table and one to element 40 of the defaults both give 40, so the answer does not tell
// which table the pointer came from. Null, a copy of an ActorState held elsewhere, or any other
// address gives -1.
int StateIndexOf(const ActorState* state) {
    // The live table is tried first. The two arrays do not overlap, so the order cannot change the
    // answer, only how many range tests are made. The pointer is compared by address and not by
    // content, which means a row that has been edited is still found under its own number.
    int index = IndexIn(stateTable, state);
    // The test is >= 0 and not > 0 because 0 is a real state, ST_Null. If neither table holds the
    // pointer, the -1 from the second search is returned unchanged, and StateName accepts that
    // value.
    return index >= 0 ? index : IndexIn(stateTableDefaults, state);
}

// Looks a state up by the text of its identifier. The match is exact, including case and the ST_
// prefix: "ST_Blast1" gives 8, while "Blast1" and "st_blast1" give -1. For an index in range it is
// the inverse of StateName, so passing 8 to StateName and the result back to this function gives 8
// again.
int FindState(std::string_view name) {
    // A plain search from index 0 that stops at the first match; names are unique, so the first is
    // also the only one. The rows are ordered by actor and not by name, which rules out a binary
    // search. The cost grows with the index, and a name that is not there is compared with all the
    // entries, so a caller that needs the number often does better to keep it.
    for (size_t i = 0; i < builtTable.size(); ++i)
        if (name == builtTable[i].name) return static_cast<int>(i);
    // The same value that StateIndexOf gives for an unknown pointer. It has to be tested before
    // use as a subscript, and it must not be confused with 0, which means that the name was
    // "ST_Null".
    return -1;
}

// Gives the text for a state number and never returns null, so the result can go straight into a
// message. The text belongs to the program and lasts as long as it runs: the caller must not free
// it and may keep the pointer, even across RestoreStateTable.
const char* StateName(int index) {
    // Makes any int acceptable, including the -1 from StateIndexOf or FindState, so the calls can
    // be chained without a test between them. The upper bound is exclusive: 441 has a name, 442
    // gives "?". No state is called "?", so the fallback cannot be mistaken for a real name, and
    // FindState turns it back into -1.
    if (index < 0 || index >= stateCount) return "?";
    // The cast follows the range test, since a negative index would turn into a huge subscript.
    // The name comes from the private table and not from stateTable, so it stays right even if a
    // live row has been overwritten with another state's contents.
    return builtTable[static_cast<size_t>(index)].name;
}
