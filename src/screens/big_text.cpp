// The large-letter writer and the breathing player picture of the tally.
#include "screens/screens.h"
#include "screens/screens_internal.h"

#include "input/input.h"
#include "sound/sound.h"
#include "platform/clock.h"
#include "zu_vh/zu_vh.h"
#include "zu_vl/zu_vl.h"
#include "variants/graphics_ids.h"

namespace {


// Picture and advance of one large character; picture 0 draws nothing.
struct BigGlyph {
    int picture;
    int advance;
};

BigGlyph GlyphOf(char c) {
    if (c >= '0' && c <= '9') return {picDigitZero + (c - '0'), 16};
    if (c >= 'a' && c <= 'z') return {picLetterA + (c - 'a'), 16};
    if (c >= 'A' && c <= 'Z') return {picLetterA + (c - 'A'), 16};
    switch (c) {
        case ':': return {picColon, 8};
        case '!': return {picExclamation, 8};
        case '\'': return {picApostrophe, 8};
        case '%': return {picPercent, 16};
        default: return {0, 16};  // the space, and anything without a picture
    }
}

inline constexpr auto& breatheLast = breathing.breatheLast;
inline constexpr auto& breatheDelay = breathing.breatheDelay;
inline constexpr auto& breatheOut = breathing.breatheOut;

}  // namespace

BreathingState breathing;

void Scr_ResetBreathing() { breathing = BreathingState{}; }

void DrawBigText(int x, int y, const char* text) {
    int px = 8 * x, py = 8 * y;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            px = 8 * x;
            py += 16;
            continue;
        }
        const BigGlyph g = GlyphOf(*p);
        if (g.picture) VH_DrawPicture(px, py, g.picture);
        px += g.advance;
    }
}

void DrawBigNumberRight(int right, int row, int32_t value) {
    const std::string digits = std::to_string(value);
    DrawBigText((right - 16 * static_cast<int>(digits.size())) / 8, row, digits.c_str());
}

void BreatheFace() {
    SYS_Sleep(5);
    const uint32_t now = ticClock();
    if (now - breatheLast > breatheDelay) {
        breatheOut = !breatheOut;
        VH_DrawPicture(0, 16, breatheOut ? picBreathOut : picBreathIn);
        VL_ShowFrame();
        breatheDelay = 35;
        breatheLast = now;
    }
}

void RestartBreathing() { breatheLast = ticClock(); }

void BreatheWhileEffectPlays() {
    // The sound manager reports the effect's end; a bound keeps a stuck
    // report from holding the screen.
    const uint32_t start = ticClock();
    while (SD_CurrentEffect() != 0 && ticClock() - start < 5 * 70) BreatheFace();
}
