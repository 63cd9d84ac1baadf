// The automap on screen: the full-screen map with its keys, and the overlay
// drawn over each 3D frame.
#include <algorithm>

#include "actors/actors.h"
#include "automap/automap.h"
#include "input/input.h"
#include "input/key_codes.h"
#include "level/frame_state.h"
#include "level/view_state.h"
#include "text/text.h"
#include "view3d/frame.h"
#include "view3d/view3d.h"
#include "zu_vl/zu_vl.h"

namespace {

constexpr int32_t keyPlus = '=';  // the + key without Shift
constexpr int32_t keyMinus = '-';
constexpr int32_t keypadPlus = key_codes::FromScancode(87);
constexpr int32_t keypadMinus = key_codes::FromScancode(86);
constexpr int minZoom = 2;
constexpr int maxZoom = 16;
constexpr int statusBarRows = 40;
// The map moves this many tiles for each press of an arrow key.
constexpr int32_t panStep = 4 << 16;

// The screen above the status bar, or all of it when the view fills it.
MapRect FullMapRect() {
    const FrameSize frame = VL_FrameSize();
    const int bar = viewSettings.viewSizeStep == 21 ? 0 : statusBarRows * static_cast<int>(pixelScale);
    return {0, 0, frame.width, std::max(0, frame.height - bar)};
}

void DrawHint(const MapRect& rect) {
    const int s = static_cast<int>(pixelScale);
    const int logicalBottom = (rect.y + rect.height) / std::max(1, s);
    activeFont = 0;
    inkColour = 15;
    paperColour = 0;
    printRow = logicalBottom - 10;
    printCol = 4;
    US_PrintText("M back   + - zoom   arrows move   F follow");
}

void DrawFullMap() {
    const MapRect rect = FullMapRect();
    Automap_Draw(rect, true, Automap_CellPixels(false));
    DrawHint(rect);
    VL_ShowFrame();
}

// Stops following, keeping the map where it is.
void Unfollow() {
    if (!automapState.follow) return;
    automapState.follow = false;
    if (playerActor) {
        automapState.centreX = playerActor->posX;
        automapState.centreY = playerActor->posY;
    }
}

void Pan(int32_t dx, int32_t dy) {
    Unfollow();
    automapState.centreX = std::clamp(automapState.centreX + dx, int32_t{0}, int32_t{64 << 16});
    automapState.centreY = std::clamp(automapState.centreY + dy, int32_t{0}, int32_t{64 << 16});
}

}  // namespace

void Automap_ShowFull() {
    if (!VL_HasFrame()) return;
    IN_ForgetKeys();
    const int savedInk = inkColour, savedPaper = paperColour, savedFont = activeFont;
    DrawFullMap();
    for (;;) {
        // Keys in the order they were struck, so quick taps each count.
        TypedKey typed;
        while (!IN_TakeTypedKey(&typed)) IN_WaitForEvent();
        const int32_t key = typed.key;
        if (key == keyLetter('m') || key == keyEscape || key == keyLetter('o')) break;
        if (key == keyPlus || key == keypadPlus)
            automapState.zoom = std::min(maxZoom, automapState.zoom + 1);
        else if (key == keyMinus || key == keypadMinus)
            automapState.zoom = std::max(minZoom, automapState.zoom - 1);
        else if (key == keyArrowLeft)
            Pan(-panStep, 0);
        else if (key == keyArrowRight)
            Pan(panStep, 0);
        else if (key == keyArrowUp)
            Pan(0, -panStep);
        else if (key == keyArrowDown)
            Pan(0, panStep);
        else if (key == keyLetter('f'))
            automapState.follow = true;
        else
            continue;
        DrawFullMap();
    }
    IN_ForgetKeys();
    inkColour = savedInk;
    paperColour = savedPaper;
    activeFont = savedFont;
    if (viewSettings.viewSizeStep != 21) DrawPlayScreenAll();
    // Time spent on the map is not game time.
    RetimeFrameClock();
}

void Automap_AfterCompose() {
    Automap_NoteSeen();
    if (!automapState.overlayOn) return;
    const MapRect view{viewGeometry.viewLeft, viewGeometry.viewTop, viewGeometry.viewColumns,
                       viewGeometry.viewRows};
    Automap_Draw(view, false, Automap_CellPixels(true));
}
