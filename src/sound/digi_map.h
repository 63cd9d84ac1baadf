// Which logical sounds have a digitized version, which digitized sound of the
// page file plays for each, and which mixer channel it must use.
//
// Four tables: the first game registers A and, unless shareware, B; the
// second game C and, unless it is the demo edition, D. Two logical sounds may
// share one digitized sound. The free data generator builds its page file's
// sounds from these same tables.
#pragma once

#include <span>

struct DigiSoundRow {
    int sound;    // logical sound 0..102
    int digi;     // digitized sound index in the page file's list
    int channel;  // mixer channel the sound is pinned to, -1 for any
};

inline constexpr DigiSoundRow digiSoundMapA[] = {
    {22, 0, -1},  {42, 1, -1},  {20, 2, -1},  {19, 3, -1},  {27, 4, 0},   {25, 5, 0},   {12, 6, 0},
    {52, 7, -1},  {56, 8, -1},  {51, 9, -1},  {60, 10, 1},  {61, 11, -1}, {30, 12, -1}, {23, 13, -1},
    {26, 13, -1}, {17, 14, -1}, {47, 15, -1}, {57, 20, -1}, {59, 21, -1}, {62, 22, -1}, {86, 32, -1},
};
inline constexpr DigiSoundRow digiSoundMapB[] = {
    {11, 16, -1}, {53, 17, -1}, {54, 18, -1}, {55, 19, -1}, {64, 23, -1}, {65, 24, -1}, {66, 25, -1},
    {67, 26, -1}, {68, 27, -1}, {69, 28, -1}, {70, 29, -1}, {41, 30, -1}, {84, 31, -1}, {58, 33, -1},
    {87, 34, -1}, {88, 35, -1}, {95, 36, -1}, {96, 37, -1}, {97, 38, -1}, {89, 39, -1}, {90, 40, -1},
    {91, 41, -1}, {92, 42, -1}, {98, 43, -1}, {99, 44, -1}, {100, 45, -1},
};
inline constexpr DigiSoundRow digiSoundMapC[] = {
    {22, 0, -1},  {20, 2, -1},  {19, 3, -1},  {27, 4, 0},   {25, 5, 0},   {12, 6, 0},   {52, 7, -1},
    {60, 8, 1},   {61, 9, -1},  {30, 10, -1}, {23, 11, -1}, {17, 12, -1}, {47, 13, -1}, {53, 15, -1},
    {57, 16, -1}, {59, 17, -1}, {62, 18, -1}, {41, 22, -1}, {87, 23, -1}, {26, 23, -1}, {88, 24, -1},
    {89, 25, -1}, {90, 26, -1}, {91, 27, -1}, {92, 28, -1}, {39, 38, -1},
};
inline constexpr DigiSoundRow digiSoundMapD[] = {
    {42, 1, -1},  {11, 14, -1}, {68, 19, -1}, {69, 20, -1}, {70, 21, -1}, {72, 29, -1}, {73, 30, -1},
    {74, 31, -1}, {75, 32, -1}, {76, 33, -1}, {77, 34, -1}, {78, 35, -1}, {94, 36, -1}, {79, 37, -1},
    {81, 39, -1},
};

// The tables an edition registers, in order (the second is empty when the
// edition has only the first).
struct DigiSoundTables {
    std::span<const DigiSoundRow> first;
    std::span<const DigiSoundRow> second;
};

constexpr DigiSoundTables DigiSoundTablesFor(bool secondGame, bool shareware, bool demoEdition) {
    if (!secondGame) return {digiSoundMapA, shareware ? std::span<const DigiSoundRow>{} : digiSoundMapB};
    return {digiSoundMapC, demoEdition ? std::span<const DigiSoundRow>{} : digiSoundMapD};
}
