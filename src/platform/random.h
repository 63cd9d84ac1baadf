// The fixed random table and its index: the program's only source of chance.
// Demos replay because it is deterministic.
#pragma once

#include <cstdint>

extern const uint8_t randomTable[256];

// Where in the table the next byte comes from; saved games and demos rely
// on it.
struct RandomState {
    int randomIndex = 0;
};
extern RandomState randomState;
inline constexpr auto& randomIndex = randomState.randomIndex;
// Back to the start of the table (as US_SeedRandom(false)).
void US_ResetRandom();

// The next byte of the fixed table.
uint8_t US_NextRandom();
// randomIndex = (milliseconds >> 4) & 255 when randomize, else 0.
void US_SeedRandom(bool randomize);
