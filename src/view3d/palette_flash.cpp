// The red damage flash and the white pick-up flash: palettes built once from
// the base palette, and the step each frame shows while a counter runs.
#include <algorithm>

#include "actors/actors.h"
#include "view3d/palette_flash.h"

PaletteFlash paletteFlash;

void ResetPaletteFlash() {
    // The flash palettes follow the base palette and are built once at
    // start-up; they stay as they are.
    paletteFlash.paletteShifted = PaletteFlash{}.paletteShifted;
}

namespace {
// Moves a component towards target by k / divisor of the way (truncated
// toward zero; a component above the target moves down).
uint8_t Toward(int value, int target, int k, int divisor) {
    return static_cast<uint8_t>(value + (target - value) * k / divisor);
}
}  // namespace

void BuildFlashPalettes() {
    for (int k = 1; k <= redPaletteCount; ++k)
        for (int i = 0; i < 256; ++i) {
            const Colour& c = basePalette[i];
            Colour& out = redPalettes[k - 1][i];
            out.r = Toward(c.r, 256, k, 8);
            out.g = Toward(c.g, 0, k, 8);
            out.b = Toward(c.b, 0, k, 8);
            out.a = 0;
        }
    for (int k = 1; k <= whitePaletteCount; ++k)
        for (int i = 0; i < 256; ++i) {
            const Colour& c = basePalette[i];
            Colour& out = whitePalettes[k - 1][i];
            out.r = Toward(c.r, 256, k, 20);
            out.g = Toward(c.g, 248, k, 20);
            out.b = Toward(c.b, 0, k, 20);
            out.a = 0;
        }
}


int RedFlashStep(int32_t damageTics) {
    if (damageTics <= 0) return 0;
    return std::min(damageTics / 10 + 1, redPaletteCount);
}

int WhiteFlashStep(int32_t bonusTics) {
    if (bonusTics <= 0) return 0;
    return std::min(bonusTics / 6 + 1, whitePaletteCount);
}

void StepFlashPalettes() {
    const int white = WhiteFlashStep(bonusFlashTics);
    if (white) bonusFlashTics = std::max(bonusFlashTics - frameTics, 0);
    const int red = RedFlashStep(damageFlashTics);
    if (red) damageFlashTics = std::max(damageFlashTics - frameTics, 0);

    if (red || white) {
        // Red wins over white.
        VL_ApplyPalette(red ? redPalettes[red - 1] : whitePalettes[white - 1], false);
        paletteShifted = 1;
    } else if (paletteShifted) {
        VL_ApplyPalette(basePalette, false);
        paletteShifted = 0;
    }
}

void EndFlashPalette() {
    if (!paletteShifted) return;
    paletteShifted = 0;
    VL_ApplyPalette(basePalette, true);
}
