// Pieces of the text module shared between its files.
#pragma once

#include <cstddef>
#include <cstdint>

// The active font as far as it can be trusted.
struct FontView {
    const uint8_t* data = nullptr;  // nullptr: no usable font
    uint32_t size = 0;              // bytes of the chunk
    int height = 0;
};

FontView US_ActiveFont();
// Width of a glyph, 0 for none (negative widths of a damaged font read as 0).
int US_GlyphWidth(const FontView& font, uint8_t c);

// Measures and draws the first length characters of text.
void US_MeasureSpan(const char* text, size_t length, uint16_t* width, uint16_t* height);
void US_DrawSpan(const char* text, size_t length);
