// The FM chip model: reset, register writes, the write buffer, one native
// sample and the resampler.
#include "fmchip/fmchip.h"

#include <cstring>
#include <new>

void FmChip_Reset(FmChip& chip, uint32_t outputRate) {
    chip.~FmChip();
    new (&chip) FmChip();
    chip.rateRatio = static_cast<int32_t>((uint64_t{outputRate} * 1024) / fmNativeRate);
}

void FmChip_WriteRegister(FmChip& chip, uint16_t reg, uint8_t value) {
    (void)chip;
    (void)reg;
    (void)value;
}

void FmChip_QueueWrite(FmChip& chip, uint16_t reg, uint8_t value) {
    FmChip_WriteRegister(chip, reg, value);
}

void FmChip_GenerateSample(FmChip& chip, int16_t out[4]) {
    (void)chip;
    out[0] = out[1] = out[2] = out[3] = 0;
}

void FmChip_Render(FmChip& chip, int16_t* buffer, size_t frames) {
    (void)chip;
    std::memset(buffer, 0, frames * 2 * sizeof(int16_t));
}
