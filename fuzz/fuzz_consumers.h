// The readers of loaded graphics chunks, run over whatever the graphics
// store holds: fonts measured and drawn, the tiles and
// latches built and drawn, every loaded picture drawn, the title palette
// expanded and the demos' frames read. Shared by the graphics targets.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "hm_game/hm_game.h"
#include "text/text.h"
#include "variants/variants.h"
#include "zu_ca/ca_graphics.h"
#include "zu_vh/zu_vh.h"
#include "zu_vl/vl_sdl.h"
#include "zu_vl/zu_vl.h"

namespace fuzz {

// An 8-bit frame buffer of its own (once per process), of two logical
// screens' width at scale 1: drawing at scale 2 still clips at its edges.
inline void UseFrameBuffer(unsigned scale) {
    static SDL_Surface* surface = [] {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 640, 240, 8, SDL_PIXELFORMAT_INDEX8);
        if (!s) std::abort();
        return s;
    }();
    frameBuffer = surface;
    frameBufferPitch = surface->pitch;
    pixelScale = scale;
}

// Both fonts measured over the given text and drawn with it (which reads
// each of its glyphs' bytes), and a short text through the printer.
inline void DrawText(const std::string& text) {
    for (int font : {0, 1}) {
        activeFont = font;
        uint16_t w = 0, h = 0;
        VH_MeasureText(text.c_str(), &w, &h);
        penX = 3;
        penY = 2;
        VH_DrawText(text.c_str());
        printCol = printRow = 0;
        US_PrintText("Ab\n9");
    }
    activeFont = 0;
}

// The parts an input's drawing is split into: drawing every glyph and
// every tile is most of an input's time, so each input draws one part of
// them, chosen by the input; the fuzzer reaches every part.
inline constexpr unsigned drawParts = 8;

// Everything loaded, drawn (the glyphs and tiles of the given part only);
// the latches are built from the archive when withLatches is set (they
// load and free their chunks).
inline void DrawEverythingLoaded(bool withLatches, unsigned part) {
    part %= drawParts;
    std::string glyphs;
    for (unsigned c = 1 + part * 32; c < 33 + part * 32 && c < 256; ++c)
        glyphs.push_back(static_cast<char>(c));
    DrawText(glyphs);
    if (withLatches) {
        VH_LoadLatches();
        constexpr int perPart = (tileCount + drawParts - 1) / drawParts;
        for (int t = static_cast<int>(part) * perPart;
             t < static_cast<int>(part + 1) * perPart && t < tileCount; ++t)
            VH_DrawTile8(8 * (t % 40), 8 * (t / 40), t);
        for (int logical = gfxFirstPicture; logical <= gfxLastPicture; ++logical)
            VH_DrawLatched(1, 3, logical);
    }
    for (int logical = gfxFirstPicture; logical <= gfxLastPicture; ++logical)
        if (CA_GraphicView(logical).data) VH_DrawPicture(13, 5, logical);
    Colour palette[256] = {};
    VL_ExpandPalette6(CA_GraphicView(186), palette, 256);
    volatile uint32_t sum = 0;
    for (int demo = 0; demo < builtInDemoCount; ++demo) {
        const ByteView chunk = CA_GraphicView(firstDemoChunk + demo);
        const DemoHeader header = Demo_ParseHeader(chunk.data, chunk.size);
        for (uint32_t i = demoHeaderBytes; i < header.playableEnd; ++i) sum = sum + chunk.data[i];
    }
}

}  // namespace fuzz
