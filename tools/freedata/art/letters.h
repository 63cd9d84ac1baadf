// Bitmap lettering for the free data set: a proportional 5-dot face with
// real lower case and descenders (the fonts are built from it), and display
// lettering for titles: scaled letters with a vertical colour gradient, an
// outline and a drop shadow.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "freedata/art/canvas.h"

namespace art {

// One letter of the face: 9 rows (0..6 down to the baseline, 7..8 the
// descender), each a 5-bit pattern with bit 4 the left column, and the
// columns it actually uses.
struct Letter {
    uint8_t rows[9];
    int left;   // first used column 0..4
    int width;  // used columns (0 for a blank)
};

// The letter of a printable ASCII character (others give a box).
Letter FaceLetter(unsigned char c);

// Dots of a letter at column x (0 = its first used column) and row y.
bool LetterDot(const Letter& l, int x, int y);

struct LetterStyle {
    int scale = 1;                  // each dot becomes scale x scale pixels
    std::vector<uint8_t> gradient;  // colours top to bottom of the letter body
    int outline = -1;               // colour of a one-pixel outline, -1 none
    int shadow = -1;                // colour of a drop shadow, -1 none
    int shadowOffset = 1;
    int spacing = 1;                // dots between letters
    bool bold = false;              // vertical strokes one pixel thicker
    // When given, the face row each pixel row shows (top to bottom), in
    // place of repeating every row `scale` times; lets letters grow to
    // heights that are not a multiple of 9.
    std::vector<int> rows;
};

// Width in pixels of text drawn in the style (outline and shadow excluded).
int LetterTextWidth(const std::string& text, const LetterStyle& style);
// Height of a capital in pixels.
int LetterCapHeight(const LetterStyle& style);
// Draws text with its top-left at (x, y); returns the width.
int DrawLetters(Canvas& canvas, int x, int y, const std::string& text, const LetterStyle& style);
// The same, centred on column cx.
int DrawLettersCentred(Canvas& canvas, int cx, int y, const std::string& text,
                       const LetterStyle& style);

// A gradient of n colours from one level of a ramp to another.
std::vector<uint8_t> RampGradient(Ramp ramp, int fromLevel, int toLevel, int n, bool secondGame);

}  // namespace art
