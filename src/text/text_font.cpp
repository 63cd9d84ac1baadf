// Proportional fonts: measuring and drawing glyphs into the frame buffer.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <cstdint>

#include "text/text.h"
#include "text/text_internal.h"
#include "variants/graphics_ids.h"
#include "zu_ca/ca_graphics.h"
#include "zu_vl/vl_sdl.h"

namespace {

// No glyph is taller than the logical screen; a larger height marks a
// damaged font.
constexpr int maxFontHeight = 200;
// The chunk starts with a two-byte height, followed by 256 two-byte bitmap offsets and then 256
// one-byte widths, so the widths begin at byte 514.
constexpr uint32_t offsetsAt = 2;
constexpr uint32_t widthsAt = 2 + 256 * 2;

// Little-endian and signed: the bytes FF FF read as -1, which GlyphBits takes as "no bitmap".
int ReadInt16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

// The bitmap of glyph c, or nullptr when it has none or it would lie outside
// the chunk.
const uint8_t* GlyphBits(const FontView& font, uint8_t c, int width) {
    if (width == 0 || font.height == 0) return nullptr;
    const int offset = ReadInt16(font.data + offsetsAt + 2 * c);
    if (offset < 0) return nullptr;
    // A bitmap takes one byte per pixel, and its offset counts from the start of the chunk. A
    // glyph 8 wide in a font 10 high at offset 800 needs a chunk of at least 880 bytes.
    const uint64_t end = static_cast<uint64_t>(offset) + static_cast<uint64_t>(width) * font.height;
    if (end > font.size) return nullptr;
    return font.data + offset;
}

// Sizes and pitch are in physical pixels, while callers pass logical coordinates; scale converts
// between them.
struct Target {
    uint8_t* pixels;
    int pitch, w, h;
    int64_t scale;
};

// Paints one logical pixel as a square of scale by scale physical pixels, clipped to the surface.
// At scale 3, x = 5 covers columns 15 to 17; a block wholly outside leaves an empty range and is
// skipped.
void FillBlock(const Target& t, int x, int y, uint8_t colour) {
    const int64_t x0 = std::max<int64_t>(int64_t{x} * t.scale, 0);
    const int64_t y0 = std::max<int64_t>(int64_t{y} * t.scale, 0);
    const int64_t x1 = std::min<int64_t>((int64_t{x} + 1) * t.scale, t.w);
    const int64_t y1 = std::min<int64_t>((int64_t{y} + 1) * t.scale, t.h);
    if (x0 >= x1 || y0 >= y1) return;
    for (int64_t row = y0; row < y1; ++row)
        std::memset(t.pixels + row * t.pitch + x0, colour, static_cast<size_t>(x1 - x0));
}

// Counts columns with penX itself, so the pen ends up just past the glyph. Zero bytes are left
// undrawn and keep the background.
void DrawGlyph(const Target& t, const uint8_t* bits, int width, int height) {
    for (int col = 0; col < width; ++col, ++penX)
        for (int r = 0; r < height; ++r)
            if (bits[r * width + col]) FillBlock(t, penX, penY + r, inkColour);
}

}  // namespace

FontView US_ActiveFont() {
    FontView font;
    const ByteView chunk = CA_GraphicView(gfxSmallFont + activeFont);
    if (!chunk.data || chunk.size < fontHeaderBytes) return font;
    const int height = ReadInt16(chunk.data);
    if (height < 0 || height > maxFontHeight) return font;
    font.data = chunk.data;
    font.size = static_cast<uint32_t>(std::min<size_t>(chunk.size, UINT32_MAX));
    font.height = height;
    return font;
}

int US_GlyphWidth(const FontView& font, uint8_t c) {
    if (!font.data) return 0;
    return std::max(0, static_cast<int>(static_cast<int8_t>(font.data[widthsAt + c])));
}

void US_MeasureSpan(const char* text, size_t length, uint16_t* width, uint16_t* height) {
    const FontView font = US_ActiveFont();
    uint16_t w = 0;
    for (size_t i = 0; i < length; ++i)
        w = static_cast<uint16_t>(w + US_GlyphWidth(font, static_cast<uint8_t>(text[i])));
    *width = w;
    *height = static_cast<uint16_t>(font.height);
}

void US_DrawSpan(const char* text, size_t length) {
    const FontView font = US_ActiveFont();
    // Glyphs are written as single colour bytes, so only an 8-bit surface will do. On an early
    // return the pen stays where it was.
    if (!font.data || !frameBuffer || frameBuffer->format->BytesPerPixel != 1) return;
    if (SDL_LockSurface(frameBuffer) != 0) return;
    const Target target{static_cast<uint8_t*>(frameBuffer->pixels), frameBuffer->pitch,
                        frameBuffer->w, frameBuffer->h, static_cast<int64_t>(pixelScale)};
    for (size_t i = 0; i < length; ++i) {
        const uint8_t c = static_cast<uint8_t>(text[i]);
        const int width = US_GlyphWidth(font, c);
        const uint8_t* bits = GlyphBits(font, c, width);
        // A glyph without a bitmap, such as a blank, still moves the pen by its width, which keeps
        // drawing in step with US_MeasureSpan.
        if (bits)
            DrawGlyph(target, bits, width, font.height);
        else
            penX += width;
    }
    SDL_UnlockSurface(frameBuffer);
}

void VH_MeasureText(const char* text, uint16_t* width, uint16_t* height) {
    // A null text measures 0 wide but still gets the height of the font.
    US_MeasureSpan(text, text ? std::strlen(text) : 0, width, height);
}

void VH_DrawText(const char* text) {
    if (text) US_DrawSpan(text, std::strlen(text));
}
