// The catalogue of the free data set's graphics: for every logical graphics
// identifier of either game, what it is, its size and where the engine draws
// it. The painters, the text pages and the tests all work from this one list.
#pragma once

#include <string>
#include <vector>

#include "freedata/layouts.h"
#include "level/demo_frames.h"
#include "variants/graphics_ids.h"

namespace gfx {

enum class Kind {
    Font,      // proportional font chunk
    Picture,   // four-plane picture with an entry in the size table
    Tiles,     // the 72 8x8 tiles
    Palette,   // 256 colours of three 6-bit components
    TextPage,  // marked-up text for the page reader
    Demo,      // built-in demo
};

struct Entry {
    int id;
    Kind kind;
    int width;         // pictures only
    int height;        // pictures only
    const char* role;  // what it shows
    const char* drawn; // where and how the engine draws it
    // The logical screen point the engine draws it at (pictures drawn with
    // their left edge rounded down to 8), or -1 where it varies.
    int x = -1;
    int y = -1;
};

// Every identifier the game can hold (first or second game), in id order.
const std::vector<Entry>& Catalogue(bool secondGame);
// The entry of an identifier, or null when the game has none.
const Entry* FindEntry(bool secondGame, int id);

// The identifier exists in the layout's edition and its chunk fits the
// edition's graphics header (shareware and the three-episode set hold fewer).
bool LayoutHasGraphic(const LayoutInfo& layout, int id);

// Every identifier the layout's archive gets, in id order (the size table,
// chunk 0, is left to the archive builder).
std::vector<int> LayoutGraphics(const LayoutInfo& layout);

}  // namespace gfx
