// Printing into the text window, numbers, and the framed text box.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/fatal.h"
#include "text/text.h"
#include "text/text_internal.h"
#include "zu_vh/zu_vh.h"
#include "zu_vl/zu_vl.h"

namespace {

// Calls fn(start, length, endedWithBreak) for each line of text; a text that
// ends with a line break has no empty line after it.
template <typename Fn>
void ForEachLine(const char* text, Fn fn) {
    if (!text) return;
    // "a\n\nb" gives three calls: "a" with a break, an empty line with a break, and "b" without
    // one.
    while (*text) {
        const size_t length = std::strcspn(text, "\n");
        const bool lineBreak = text[length] == '\n';
        fn(text, length, lineBreak);
        text += length + (lineBreak ? 1 : 0);
    }
}

// Frame tiles: top-left, top, top-right, left, right, bottom-left, bottom,
// bottom-right.
enum FrameTile { TopLeft, Top, TopRight, Left, Right, BottomLeft, Bottom, BottomRight };

// The frame lies outside the text box, one 8-pixel tile wide on each side. A box at x = 80 with
// width 160 has its left tiles at 72, its right tiles at 240 and its top tiles from 80 to 232.
void DrawFrame() {
    const int l = textBoxX - 8, t = textBoxY - 8;
    const int r = textBoxX + textBoxW, b = textBoxY + textBoxH;
    VH_DrawTile8(l, t, TopLeft);
    VH_DrawTile8(l, b, BottomLeft);
    for (int x = textBoxX; x <= r - 8; x += 8) {
        VH_DrawTile8(x, t, Top);
        VH_DrawTile8(x, b, Bottom);
    }
    VH_DrawTile8(r, t, TopRight);
    VH_DrawTile8(r, b, BottomRight);
    for (int y = textBoxY; y <= b - 8; y += 8) {
        VH_DrawTile8(l, y, Left);
        VH_DrawTile8(r, y, Right);
    }
}

}  // namespace

// Prints from printCol and printRow and leaves them after the text, so a later call goes on in the
// same row unless the text ended with a break. A break returns to the left edge of the box.
void US_PrintText(const char* text) {
    ForEachLine(text, [](const char* line, size_t length, bool lineBreak) {
        uint16_t w, h;
        US_MeasureSpan(line, length, &w, &h);
        penX = printCol;
        penY = printRow;
        US_DrawSpan(line, length);
        if (lineBreak) {
            printRow = static_cast<uint16_t>(printRow + h);
            printCol = textBoxX;
        } else {
            printCol = static_cast<uint16_t>(printCol + w);
        }
    });
}

void US_CPrintLine(const char* text) {
    ForEachLine(text, [](const char* line, size_t length, bool) {
        uint16_t w, h;
        US_MeasureSpan(line, length, &w, &h);
        // A line as wide as the box still passes; beyond that the margin computed below would be
        // negative.
        if (w > textBoxW) ShutdownAndExit("US_CPrintLine() - String exceeds width");
        penX = textBoxX + (textBoxW - w) / 2;
        penY = printRow;
        US_DrawSpan(line, length);
        // Moves down even after a line without a break, unlike US_PrintText, and leaves printCol
        // alone.
        printRow = static_cast<uint16_t>(printRow + h);
    });
}

// Treats the text as a single span: line breaks are not split, and the height is one font row. The
// signed casts let an oversized text stick out evenly on both sides.
void US_PrintCentredBox(const char* text) {
    uint16_t w, h;
    VH_MeasureText(text, &w, &h);
    penX = textBoxX + (static_cast<int>(textBoxW) - static_cast<int>(w)) / 2;
    penY = textBoxY + (static_cast<int>(textBoxH) - static_cast<int>(h)) / 2;
    VH_DrawText(text);
}

void US_PrintInt(int32_t n) {
    char buffer[32];
    // The longest result, -2147483648, takes 11 characters plus the terminator.
    std::snprintf(buffer, sizeof buffer, "%" PRId32, n);
    US_PrintText(buffer);
}

void US_PrintUInt(uint32_t n) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%" PRIu32, n);
    US_PrintText(buffer);
}

// Takes its arguments in tiles of 8 pixels. The box globals must be set before DrawFrame, which
// reads them.
void US_DrawTextBox(int x, int y, int width, int height) {
    textBoxX = static_cast<uint16_t>(8 * x);
    textBoxY = static_cast<uint16_t>(8 * y);
    textBoxW = static_cast<uint16_t>(8 * width);
    textBoxH = static_cast<uint16_t>(8 * height);
    printCol = textBoxX;
    printRow = textBoxY;
    VL_FillRectScaled(textBoxX, textBoxY, textBoxW, textBoxH, 15);
    DrawFrame();
}

// Centres within 40 by 20 tiles: a box of 20 by 10 lands at (10, 5). Larger sizes must not be
// passed, because the difference is converted to unsigned.
void US_CentreTextBox(int width, int height) {
    const uint16_t x = static_cast<uint16_t>(40 - width) / 2;
    const uint16_t y = static_cast<uint16_t>(20 - height) / 2;
    US_DrawTextBox(x, y, width, height);
}

// Covers the same 40 by 20 tiles, but leaves printCol and printRow as they were.
void US_ResetTextBox() {
    textBoxX = 0;
    textBoxY = 0;
    textBoxW = 320;
    textBoxH = 160;
}
