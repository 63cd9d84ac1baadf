// The few control-panel services the screens draw with: the backdrop, the
// banner, the menu controls and the hold-off after a move.
#include "screens/panel_bridge.h"

#include "input/input.h"
#include "startup/clock.h"
#include "variants/variants.h"
#include "zu_ca/zu_ca.h"
#include "zu_vh/zu_vh.h"
#include "zu_vl/zu_vl.h"

namespace {
constexpr int backdropPictureSecond = 3;
constexpr int backdropColourFirst = 41;
}  // namespace

// The picture is drawn only if its chunk is loaded; otherwise the second game gets a plain fill of
// colour 157.
void Scr_Backdrop() {
    if (CurrentVariant().isSecondGame && graphicsChunks[backdropPictureSecond])
        VH_DrawPicture(0, 0, backdropPictureSecond);
    else
        VL_FillRectScaled(0, 0, 320, 200, CurrentVariant().isSecondGame ? 157 : backdropColourFirst);
}

void Scr_Banner(int y) {
    const bool second = CurrentVariant().isSecondGame;
    VL_FillRectScaled(0, y, 320, second ? 22 : 24, 0);
    // The line lies inside the first game's 24-row bar, but one row clear of the second game's
    // 22-row bar: with y = 10 the latter ends at 31 and the line is at 33.
    VL_HorizLineScaled(0, 319, second ? y + 23 : y + 22, second ? 0 : 44);
}

void Scr_PollControls(CursorSample* out) { IN_ReadKeyboardCursor(out); }

void Scr_HoldOff(int tics) {
    // Elapsed time is an unsigned difference, so it stays right when the counter wraps.
    const uint32_t start = ticClock();
    for (;;) {
        CursorSample c;
        Scr_PollControls(&c);
        if (c.compassCode == compassNone) return;
        if (static_cast<int64_t>(ticClock() - start) >= tics) return;
        SYS_Sleep(5);
    }
}
