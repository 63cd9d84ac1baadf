// The standard palettes, applying a palette and the fades.
#include <algorithm>
#include <cstring>

#include "platform/clock.h"
#include "zu_vl/vl_internal.h"
#include "zu_vl/vl_sdl.h"

namespace {

// The first game's palette in 6-bit levels, sixteen entries a row; each
// entry is red, green and blue as two decimal digits.
constexpr const char* firstGameLevels[16] = {
    "000000 000042 004200 004242 420000 420042 422100 424242 "
    "212121 212163 216321 216363 632121 632163 636321 636363",
    "595959 555555 525252 484848 454545 424242 383838 353535 "
    "313131 282828 252525 212121 181818 141414 111111 080808",
    "630000 590000 560000 530000 500000 470000 440000 410000 "
    "380000 340000 310000 280000 250000 220000 190000 160000",
    "635454 634646 633939 633131 632323 631616 630808 630000 "
    "634223 633816 633408 633000 572700 512400 452100 391900",
    "636354 636346 636339 636331 636223 636116 636108 636100 "
    "575400 514900 454300 393900 333300 282700 222100 161600",
    "526323 496316 456308 406300 365700 325100 294500 243900 "
    "546354 476346 396339 326331 246323 166316 086308 006300",
    "006300 005900 005600 005300 015000 014700 014400 014100 "
    "013800 013400 013100 012800 012500 012200 011900 011600",
    "546363 466363 396363 316362 236363 166363 086363 006363 "
    "005757 005151 004545 003939 003333 002828 002222 001616",
    "234763 164463 084263 003963 003557 003151 002745 002339 "
    "545463 464763 393963 313263 232463 161663 080963 000163",
    "000063 000059 000056 000053 000050 000047 000044 000041 "
    "000038 000034 000031 000028 000025 000022 000019 000016",
    "101010 635613 635309 635106 634802 634500 450863 420063 "
    "380057 320051 290045 240039 200033 170028 130022 100016",
    "635463 634663 633963 633163 632363 631663 630863 630063 "
    "560057 500051 450045 390039 330033 270028 220022 160016",
    "635855 635652 635449 635347 635144 634941 634739 634636 "
    "634432 634128 633924 603723 583522 553421 523220 503119",
    "473018 452817 422616 402515 392414 362313 342212 322011 "
    "291910 271809 231608 211507 181406 161206 141105 100803",
    "240025 002525 002424 000007 000011 120904 180018 200020 "
    "000013 070707 191919 232323 161616 121212 131313 546161",
    "465858 395555 295050 184848 084545 084444 004141 003838 "
    "003535 003333 003131 003030 002929 002828 002727 380034",
};

// The second game changes only these entries.
struct LevelOverride {
    int index;
    const char* levels;
};
// Both entries lie in row 10, at places 6 and 7. Their levels become the 8-bit greens 56 and 40,
// with red and blue 0.
constexpr LevelOverride secondGameOverrides[] = {{166, "001400"}, {167, "001000"}};

// Rounds down and maps the ends exactly: 0 gives 0, 21 gives 85 and 63 gives 255. The level must
// be 0..63, as 64 would give 259 and wrap to 3 in the cast.
constexpr uint8_t Expand6(int level) { return static_cast<uint8_t>(level * 255 / 63); }

constexpr int TwoDigits(const char* s) { return (s[0] - '0') * 10 + (s[1] - '0'); }

// Reads the six digits as three pairs, so "422100" becomes red 170, green 85 and blue 0.
constexpr Colour FromLevels(const char* s) {
    return Colour{Expand6(TwoDigits(s)), Expand6(TwoDigits(s + 2)), Expand6(TwoDigits(s + 4)),
                     255};
}

struct PaletteTable {
    Colour colours[256];
};

// An entry takes seven characters, six digits and a space, so entry k of a row starts at k * 7.
// The space that ends a row's first literal keeps this step intact where the two literals join:
// entry 8 starts at 56.
constexpr PaletteTable BuildPalette(bool second) {
    PaletteTable table{};
    for (int row = 0; row < 16; ++row)
        for (int k = 0; k < 16; ++k)
            table.colours[row * 16 + k] = FromLevels(firstGameLevels[row] + k * 7);
    if (second)
        for (const LevelOverride& o : secondGameOverrides)
            table.colours[o.index] = FromLevels(o.levels);
    return table;
}

// Both tables are built at compile time and live as long as the program, so the pointers
// VL_StandardPalette returns stay valid.
constexpr PaletteTable firstTable = BuildPalette(false);
constexpr PaletteTable secondTable = BuildPalette(true);

// Start and step palettes of a fade.
constexpr auto& fadeStart = paletteState.fadeStart;
constexpr auto& fadeStep = paletteState.fadeStep;

// Puts the step palette on screen: the frame buffer's colours, the output
// colours and one converted, presented frame.
void ShowFadeStep() {
    // livePalette must change first, because the two calls after it read it and VL_ShowFrame then
    // converts through what they leave.
    std::memcpy(livePalette, fadeStep, sizeof livePalette);
    VL_SyncFramePalette();
    VL_RebuildOutputColours();
    VL_ShowFrame();
}

// Multiplies before dividing to keep precision: from 200 to 100 at step 1 of 4 gives 200 + -100 /
// 4 = 175. steps must not be 0, which holds because the fades call this only while i < steps.
uint8_t Between(uint8_t from, int to, int i, int steps) {
    return static_cast<uint8_t>(from + i * (to - from) / steps);
}

int ClampIndex(int i) { return i < 0 ? 0 : i > 255 ? 255 : i; }

}  // namespace

const Colour* VL_StandardPalette(bool secondGame) {
    return secondGame ? secondTable.colours : firstTable.colours;
}

void VL_ApplyPalette(const Colour* palette, bool present) {
    // A caller may pass livePalette itself; the copy is then skipped, since memcpy must not get
    // overlapping ranges, but the colours derived from it are still rebuilt.
    if (palette != livePalette) std::memcpy(livePalette, palette, sizeof livePalette);
    VL_SyncFramePalette();
    VL_RebuildOutputColours();
    if (present) VL_ShowFrame();
}

int VL_ExpandPalette6(ByteView view, Colour* destination, int count) {
    if (!view.data) return 0;
    // A negative count becomes 0 before the cast to an unsigned type, where it would turn huge.
    // Seven source bytes hold two whole triples, so at most two colours are written.
    count = static_cast<int>(std::min<size_t>(static_cast<size_t>(std::max(count, 0)), view.size / 3));
    const uint8_t* source = view.data;
    for (int i = 0; i < count; ++i) {
        destination[i].r = static_cast<uint8_t>(source[i * 3] * 255 / 63);
        destination[i].g = static_cast<uint8_t>(source[i * 3 + 1] * 255 / 63);
        destination[i].b = static_cast<uint8_t>(source[i * 3 + 2] * 255 / 63);
    }
    return count;
}

// Step 0 repeats the start palette and the loop ends one step short of the target, so the final
// VL_ApplyPalette supplies the exact end colours. It copies all 256 entries: target must be
// complete, and colours outside first..last change at once at the end. With steps of 0 or less
// only that change is shown.
void VL_FadeToPalette(int first, int last, const Colour* target, int steps) {
    first = ClampIndex(first);
    last = ClampIndex(last);
    SYS_Sleep(8);
    // The start needs its own copy because each ShowFadeStep overwrites livePalette. In fadeStep,
    // alpha and the entries outside the range keep their values through the steps.
    std::memcpy(fadeStart, livePalette, sizeof fadeStart);
    std::memcpy(fadeStep, livePalette, sizeof fadeStep);
    for (int i = 0; i < steps; ++i) {
        for (int j = first; j <= last; ++j) {
            fadeStep[j].r = Between(fadeStart[j].r, target[j].r, i, steps);
            fadeStep[j].g = Between(fadeStart[j].g, target[j].g, i, steps);
            fadeStep[j].b = Between(fadeStart[j].b, target[j].b, i, steps);
        }
        ShowFadeStep();
    }
    VL_ApplyPalette(target, true);
    paletteFadedOut = false;
}

void VL_FadeToColor(int first, int last, int red, int green, int blue, int steps) {
    const int r = red * 255 / 63, g = green * 255 / 63, b = blue * 255 / 63;
    first = ClampIndex(first);
    last = ClampIndex(last);
    SYS_Sleep(8);
    std::memcpy(fadeStart, livePalette, sizeof fadeStart);
    std::memcpy(fadeStep, livePalette, sizeof fadeStep);
    for (int i = 0; i < steps; ++i) {
        for (int j = first; j <= last; ++j) {
            fadeStep[j].r = Between(fadeStart[j].r, r, i, steps);
            fadeStep[j].g = Between(fadeStart[j].g, g, i, steps);
            fadeStep[j].b = Between(fadeStart[j].b, b, i, steps);
        }
        ShowFadeStep();
    }
    // The flat palette fills all 256 entries, whatever first and last were.
    Palette flat;
    for (Colour& c : flat)
        c = Colour{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                      255};
    VL_ApplyPalette(flat, true);
    paletteFadedOut = true;
}
