// The view sizes and the play screen around the view: the border, the bevel
// that frames a smaller view, the surround of the status bar and the status
// bar itself.
#include "level/level_state.h"
#include "options/options.h"
#include "player/player.h"
#include "view3d/frame.h"
#include "view3d/view3d.h"
#include "zu_ca/ca_graphics.h"
#include "zu_vh/zu_vh.h"
#include "zu_vl/zu_vl.h"

ViewSettings viewSettings;

void ResetViewSettings() { viewSettings = ViewSettings{}; }

namespace {

// Width, height and scale in device pixels; the status bar is laid out in units of s device
// pixels, so its rows and its 320 columns are multiplied by s.
struct Display {
    int w, h, s;
    int bar() const { return statusBarRows * s; }
    // Left edge of the 320-wide status bar.
    int margin() const { return (w - 320 * s) / 2; }
};

Display CurrentDisplay() {
    if (VL_HasFrame())
        return {VL_FrameSize().width, VL_FrameSize().height, static_cast<int>(pixelScale)};
    // Before there is a frame buffer the launch options give the size, so a view size can be
    // worked out that early.
    return {static_cast<int>(launchOptions.displayWidth),
            static_cast<int>(launchOptions.displayHeight), static_cast<int>(pixelScale)};
}

struct ViewSize {
    unsigned columns, rows;
};

// The view a size step asks for, before the geometry rounds it.
ViewSize ViewSizeFor(int step, const Display& d) {
    const auto w = static_cast<unsigned>(d.w), h = static_cast<unsigned>(d.h);
    // Step 21 takes the whole display, step 20 the full width above the status bar.
    if (step == 21) return {w, h};
    if (step == 20) return {w, h - static_cast<unsigned>(d.bar())};
    const auto v = static_cast<unsigned>(step);
    // Other steps scale both sides: step 15 on a 1920 by 1080 display gives 1440 by 648.
    return {v * w * 16u / 320u, static_cast<unsigned>(step * 16 * 0.5 * d.h / 200.0)};
}

// Top-left corner of the view in the play area above the status bar.
void ViewCorner(const Display& d, int* x, int* y) {
    *x = d.w / 2 - viewColumns / 2;
    *y = (d.h - d.bar() - viewRows) / 2;
}

// Frames the view with strips s thick lying just outside it, so no view pixel is touched. A view
// as wide as the display has no room at its sides and gets only the bottom strip.
void DrawBevel(const Display& d, int x, int y) {
    const int s = d.s, b = borderColour;
    if (viewColumns == d.w) {
        VL_FillRect(x, y + viewRows, viewColumns, s, b - 2);
        return;
    }
    VL_FillRect(x - s, y - s, viewColumns + s, s, 0);              // top
    VL_FillRect(x, y + viewRows, viewColumns + s, s, b - 2);       // bottom
    VL_FillRect(x - s, y - s, s, viewRows + s, 0);                 // left
    VL_FillRect(x + viewColumns, y - s, s, viewRows + 2 * s, b - 2);  // right
    // The left and bottom strips both stop short of this square.
    VL_FillRect(x - s, y + viewRows, s, s, b - 3);                 // corner
}

void DrawStatusFields() {
    DrawFaceStatus();
    StatusHealth();
    StatusLives();
    StatusLevel();
    StatusAmmo();
    StatusKeys();
    StatusWeapon();
    StatusScore();
}

}  // namespace

void ApplyViewSize(int step) {
    viewSizeStep = step;
    const ViewSize v = ViewSizeFor(step, CurrentDisplay());
    SetViewGeometry(v.columns, v.rows);
}

// Shows the frame of another size without applying it. DrawViewFrame reads viewColumns and
// viewRows, so they are changed for the call and then put back, because the projection and column
// angles still belong to the old size.
void PreviewViewSize(int step) {
    const int keptColumns = viewColumns, keptRows = viewRows;
    const Display d = CurrentDisplay();
    const ViewSize v = ViewSizeFor(step, d);
    viewColumns = static_cast<int>(v.columns);
    viewRows = static_cast<int>(v.rows);
    if (step == 21)
        VL_FillRect(0, 0, d.w, d.h, 0);
    else
        DrawViewFrame();
    viewColumns = keptColumns;
    viewRows = keptRows;
}

// Rows are counted up from the bottom edge and columns in from the margins. At 320 by 200 with s =
// 1 the fills leave columns 8 to 311 of rows 163 to 197 free, and the thin lines then run along
// row 197 and column 311.
void FillAroundStatusBar(int c) {
    const Display d = CurrentDisplay();
    const int s = d.s, w = d.w, h = d.h, m = d.margin();
    VL_FillRect(0, 0, w, h - 37 * s, c);
    VL_FillRect(0, h - 37 * s, m + 8 * s, 36 * s, c);
    VL_FillRect(0, h - 2 * s, w, 2 * s, c);
    VL_FillRect(w - 8 * s - m, h - 37 * s, m + 8 * s, 36 * s, c);
    VL_FillRect(m + 9 * s, h - 3 * s, 97 * s, s, c - 1);
    VL_FillRect(m + 106 * s, h - 3 * s, 161 * s, s, c - 2);
    VL_FillRect(m + 267 * s, h - 3 * s, 44 * s, s, c - 3);
    VL_FillRect(w - 9 * s - m, h - 36 * s, s, 20 * s, c - 2);
    VL_FillRect(w - 9 * s - m, h - 16 * s, s, 14 * s, c - 3);
}

void DrawViewFrame() {
    const Display d = CurrentDisplay();
    const int s = d.s, b = borderColour, bar = d.bar(), m = d.margin();
    // With the normal colour only the ends of the bar are painted, and what is between them stays.
    if (b == normalBorderColour) {
        VL_FillRect(0, d.h - bar, 8 * s + m, bar, b);
        VL_FillRect(d.w - 8 * s - m, d.h - bar, 8 * s + m, bar, b);
    } else {
        FillAroundStatusBar(b);
    }
    // A view of full height leaves no border to draw.
    if (viewRows == d.h) return;
    VL_FillRect(0, 0, d.w, d.h - bar, b);
    int x, y;
    ViewCorner(d, &x, &y);
    VL_FillRect(x, y, viewColumns, viewRows, 0);
    DrawBevel(d, x, y);
}

// Repaints the border but not the view, so a drawn picture survives. The fills stop s short of the
// view, and DrawBevel covers that gap.
void RedrawViewFrameEdges() {
    if (viewSizeStep == 21) return;
    const Display d = CurrentDisplay();
    const int s = d.s, b = borderColour, area = d.h - d.bar();
    int x, y;
    ViewCorner(d, &x, &y);
    if (viewColumns < d.w) {
        VL_FillRect(0, 0, x - s, area, b);
        const int right = x + viewColumns + s;
        VL_FillRect(right, 0, d.w - right, area, b);
    }
    if (y != 0) {
        VL_FillRect(0, 0, d.w, y - s, b);
        // The view is centred, so the strip below it is as tall as the one above.
        VL_FillRect(0, y + viewRows + s, d.w, y - s, b);
    }
    DrawBevel(d, x, y);
}

// The order matters: the frame paints over the edges of the bar picture, and the fields go on top
// of both.
void DrawPlayScreenAll() {
    const Display d = CurrentDisplay();
    VH_DrawPictureAt(d.margin(), d.h - d.bar(), statusBarPicture);
    DrawViewFrame();
    DrawStatusFields();
}

void OverlayStatusBar() {
    const ByteView picture = CA_GraphicView(statusBarPicture);
    const PicSize size = PictureSize(statusBarPicture);
    const int w = size.width, h = size.height;
    // The part inside the bar's own frame; nothing without the picture.
    if (w > 18 && h > 7 && VL_PlanarFits(picture, w, h)) {
        // Leaves out 9 columns at each side, 4 rows above and 3 below: a 320 by 40 picture gives a
        // part of 302 by 33, placed where it lies in the full bar.
        const Display d = CurrentDisplay();
        VL_DrawPlanarPart(picture, w, h, 9, 4, d.margin() + 9 * d.s, d.h - d.s * (h - 4), w - 18,
                          h - 7);
    }
    // The fields are hidden while the view fills the screen during play.
    const bool hidden = levelInPlay;
    levelInPlay = false;
    DrawStatusFields();
    // The saved value is put back, so a call made outside play leaves the flag false.
    levelInPlay = hidden;
}
