// The fixed random table and its index: the program's only source of chance.
// Demos replay because it is deterministic.
#pragma once

#include <cstdint>

extern const uint8_t randomTable[256];
extern int randomIndex;

// The next byte of the fixed table.
uint8_t US_NextRandom();
// randomIndex = (milliseconds >> 4) & 255 when randomize, else 0.
void US_SeedRandom(bool randomize);
