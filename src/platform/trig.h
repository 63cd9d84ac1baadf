// Trigonometric tables in 16.16 fixed point, filled once at start-up.
#pragma once

#include <cstdint>

inline constexpr int fineAngles = 3600;
extern int32_t trigTangent[fineAngles / 4];
extern int32_t trigSine[450];
void ComputeTrigTables();
