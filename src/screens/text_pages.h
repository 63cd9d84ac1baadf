// The page layout of marked-up texts, seen from inside: the drawing
// operations it uses (replaceable, so that a layout can be checked without
// a screen) and the layout state of the text being read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "zu_ca/ca_graphics.h"  // PicSize

// A text and its length; nothing past size is ever read.
struct TextView {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

struct PageOps {
    uint16_t (*measureWord)(const char* word);
    void (*drawWord)(int x, int y, const char* word, uint8_t ink);
    void (*drawPicture)(int x, int y, int picture);
    PicSize (*pictureSize)(int picture);
    void (*fillRect)(int x, int y, int width, int height, int colour);
    void (*loadPicture)(int picture);
    void (*showFrame)();
    void (*sleepMs)(uint32_t ms);
};
// nullptr puts back the operations that draw into the frame buffer.
void SetPageOps(const PageOps* ops);

inline constexpr int pageRows = 15;
inline constexpr int pageWordLimit = 80;  // a word may have one character less
inline constexpr size_t pageScanLimit = 30000;

// The layout state of the text being read.
struct PageState {
    TextView text;
    size_t position = 0;  // the next byte to lay out
    int pageCount = 0;
    int pagesShown = 0;  // number of the page on screen
    int row = 0;
    int marginLeft[pageRows] = {};
    int marginRight[pageRows] = {};
    std::vector<size_t> pageStarts;  // where each page laid out so far began
};
extern PageState pageState;
// Puts pageState back to its start values (no text, nothing laid out).
void Scr_ResetPageState();

// Counts the pages of the text, loads every picture it places and starts
// reading it from the beginning. Ends the program when no ^E ends the text
// within its first 30000 bytes.
void CacheLayoutGraphics(TextView text);
// Lays out and draws the page at the current position.
void PageLayout(bool showNumber);
// Moves back so that the next PageLayout draws the page before the one
// shown; false on the first page.
bool PageBack();
