// The view size, the projection constants and the angle of every column's
// ray.
#include <cmath>

#include "options/extras.h"
#include "options/options.h"
#include "view3d/view3d.h"
#include "zu_vl/zu_vl.h"

ViewGeometry viewGeometry;

void ResetViewGeometry() { viewGeometry = ViewGeometry{}; }

namespace {

// The eye offset plus the near distance: the distance of the projection
// plane the column angles are measured against.
constexpr double focalLength = 44800.0;

// The display the view is placed in: the frame buffer once it exists, the
// configured size before that.
unsigned DisplayWidth() {
    return VL_HasFrame() ? static_cast<unsigned>(VL_FrameSize().width) : launchOptions.displayWidth;
}
unsigned DisplayHeight() {
    return VL_HasFrame() ? static_cast<unsigned>(VL_FrameSize().height) : launchOptions.displayHeight;
}

}  // namespace

bool SetViewGeometry(unsigned width, unsigned height) {
    const unsigned displayW = DisplayWidth(), displayH = DisplayHeight();
    // A view larger than the display would draw outside the frame buffer.
    if (width > displayW) width = displayW;
    if (height > displayH) height = displayH;
    viewColumns = static_cast<int>(width & ~15u);
    viewRows = static_cast<int>(height & ~1u);
    viewCentreColumn = viewColumns / 2 - 1;
    aimSpread = viewColumns / 10;

    if (static_cast<unsigned>(viewRows) == displayH) {
        viewLeft = viewTop = viewOffset = 0;
    } else {
        viewLeft = static_cast<int>((displayW - static_cast<unsigned>(viewColumns)) / 2);
        // Centred in the space above the status bar; a view too tall for
        // that space sits at the top.
        const unsigned bar = 40 * pixelScale;
        const unsigned used = bar + static_cast<unsigned>(viewRows);
        viewTop = used <= displayH ? static_cast<int>((displayH - used) / 2) : 0;
        // Rows are frameBufferPitch bytes apart (the display width rounded
        // up to whole words).
        const int pitch = VL_HasFrame() ? frameBufferPitch : static_cast<int>(displayW);
        viewOffset = viewTop * pitch + viewLeft;
    }

    const int half = viewColumns / 2;
    // The classic view keeps its field of view at any width, so a view
    // wider than the 320-pixel screen shows the same angle magnified. In
    // widescreen the projection stays that of the 320-pixel screen and the
    // extra columns show more of the world at the sides.
    const int classicColumns = static_cast<int>(320 * pixelScale) & ~15;
    const int projectedColumns =
        extraSettings.widescreen && classicColumns > 0 && viewColumns > classicColumns ? classicColumns
                                                                                      : viewColumns;
    const int projectedHalf = projectedColumns / 2;
    projectionScale = static_cast<int32_t>(projectedHalf * focalLength / 32768.0);
    wallHeightFactor = static_cast<int32_t>((int64_t{projectionScale} * 65536) >> 6);

    if (columnAngles.size() < static_cast<size_t>(viewColumns))
        columnAngles.resize(static_cast<size_t>(viewColumns));
    if (columnHeights.size() < static_cast<size_t>(viewColumns))
        columnHeights.resize(static_cast<size_t>(viewColumns));
    for (int i = 0; i < half; ++i) {
        const int q = static_cast<int>((int64_t{i} * 65536) / projectedColumns);
        const float r = static_cast<float>(std::atan(q / focalLength));
        const auto a = static_cast<int16_t>(r * 572.9578f);
        columnAngles[static_cast<size_t>(half - 1 - i)] = a;
        columnAngles[static_cast<size_t>(half + i)] = static_cast<int16_t>(-a);
    }
    return true;
}
