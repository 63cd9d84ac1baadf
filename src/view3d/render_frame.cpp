// One complete 3D frame: walls, sprites, weapon and marks, then the
// presentation, dissolved in when a level has just started.
#include "actors/actors.h"
#include "level/level_state.h"
#include "input/input.h"
#include "level/frame_state.h"
#include "text/text.h"
#include "view3d/frame.h"
#include "view3d/raycast_internal.h"
#include "view3d/view3d.h"
#include "zu_vl/zu_vl.h"

FramePresentation framePresentation;

void ResetFramePresentation() { framePresentation = FramePresentation{}; }

namespace {

constexpr int32_t tabKey = 9;
constexpr int levelStartDissolveFrames = 20;
// The counter is worked out every half second.
constexpr int32_t fpsInterval = 35;

void DrawFpsCounter() {
    activeFont = 0;
    inkColour = 7;
    paperColour = 127;
    printCol = 4;
    printRow = 1;
    VL_FillRectScaled(0, 0, 50, 10, borderColour);
    US_PrintInt(fpsShown);
    US_PrintText(" fps");
}

void CountFrame() {
    ++fpsFramesCounted;
    fpsTicsCounted += frameTics;
    if (fpsTicsCounted > fpsInterval) {
        fpsTicsCounted -= fpsInterval;
        fpsShown = 2 * fpsFramesCounted;
        fpsFramesCounted = 0;
    }
}

}  // namespace

// The walls are drawn in bands of columns, each band first into a buffer
// of its own, where a column is contiguous, and then turned into rows of
// the frame buffer. The sprites and the weapon need only what the caster
// found, not the walls' pixels: they are gathered first and then drawn with
// the walls, band by band, each band of columns written to the frame buffer
// once.
bool ComposeFrame3D() {
    if (!CastWalls3D()) return false;
    SpriteBatch batch;
    DrawSprites();
    DrawWeaponAndMarks();
    DrawWallBands(CeilingColour(), true);
    DropSpriteBatch();
    DrawCrosshair();
    return true;
}

namespace {
ComposedFrameHook composedFrameHook = nullptr;
}  // namespace

void SetComposedFrameHook(ComposedFrameHook hook) { composedFrameHook = hook; }

void RenderFrame3D() {
    if (!ComposeFrame3D()) return;
    if (viewSizeStep == 21 && gameProgress.weaponInHand != -1 && IN_KeyDown(tabKey))
        OverlayStatusBar();
    if (composedFrameHook) composedFrameHook();
    VL_UnlockFrame();

    if (dissolveInPending) {
        VL_DissolveFrame(0, 0, VL_FrameSize().width, VL_FrameSize().height, levelStartDissolveFrames,
                    false);
        dissolveInPending = false;
        RetimeFrameClock();
    } else {
        if (fpsCounterOn) DrawFpsCounter();
        VL_ShowFrame();
    }
    if (fpsCounterOn) CountFrame();
}
