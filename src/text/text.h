// Fonts, text printing, text windows and line input.
//
// Text is drawn with the glyphs of the font chunk graphicsChunks[activeFont
// + 1] into the frame buffer, in logical 320x200 coordinates, each ink pixel
// as a pixelScale block. Callers set the font, the colours, the window and
// the print position directly before printing.
#pragma once

#include <cstdint>
#include <string>

#include "input/input.h"
#include "platform/random.h"

// What printing works with, for the session: the font, the colours, the
// pen, the text window and the print position.
struct TextState {
    int activeFont = 0;  // 0 small, 1 large
    uint8_t inkColour = 0;
    uint8_t paperColour = 15;
    int penX = 0;  // where VH_DrawText puts the next glyph column
    int penY = 0;
    uint16_t textBoxX = 0;
    uint16_t textBoxY = 0;
    uint16_t textBoxW = 320;
    uint16_t textBoxH = 160;
    uint16_t printCol = 0;
    uint16_t printRow = 0;
    bool userServicesStarted = false;
};
extern TextState textState;
// Puts textState back to its start values.
void US_ResetTextState();

inline constexpr auto& activeFont = textState.activeFont;
inline constexpr auto& inkColour = textState.inkColour;
inline constexpr auto& paperColour = textState.paperColour;
inline constexpr auto& penX = textState.penX;
inline constexpr auto& penY = textState.penY;
inline constexpr auto& textBoxX = textState.textBoxX;
inline constexpr auto& textBoxY = textState.textBoxY;
inline constexpr auto& textBoxW = textState.textBoxW;
inline constexpr auto& textBoxH = textState.textBoxH;
inline constexpr auto& printCol = textState.printCol;
inline constexpr auto& printRow = textState.printRow;

// Font chunk layout: int16 height, 256 int16 glyph offsets from the chunk
// start, 256 signed 8-bit widths, then the glyph bitmaps (width x height
// bytes each, row after row; nonzero is ink).
inline constexpr uint32_t fontHeaderBytes = 2 + 256 * 2 + 256;
// The glyph drawn as the line editor's cursor.
inline constexpr uint8_t editCursorGlyph = 128;

// A font chunk shorter than its header, or with a height outside 0..200,
// is no usable font: text then measures 0 and draws nothing. A glyph whose
// bitmap would reach outside the chunk is not drawn (the pen still moves
// by its width).

// Width = sum of the glyph widths (16-bit), height = the font height; both 0
// without a font.
void VH_MeasureText(const char* text, uint16_t* width, uint16_t* height);
// Draws at (penX, penY) in inkColour, advancing penX; zero glyph bytes leave
// the frame buffer as it was. Pixels outside the frame buffer are dropped.
void VH_DrawText(const char* text);

// Prints at the print position, line by line; a line break returns to the
// window's left edge one line lower.
void US_PrintText(const char* text);
// Prints each line centred in the window. A line wider than the window ends
// the program.
void US_CPrintLine(const char* text);
// Prints the string as one line centred in the window both ways.
void US_PrintCentredBox(const char* text);
void US_PrintInt(int32_t n);
void US_PrintUInt(uint32_t n);
// Sets the window to (8x, 8y, 8w, 8h), clears it and frames it with the 8x8
// window tiles.
void US_DrawTextBox(int x, int y, int width, int height);
// A text box of width x height tiles centred on the 40x20-tile screen.
void US_CentreTextBox(int width, int height);
// Window = (0, 0, 320, 160).
void US_ResetTextBox();

// Edits one line at (x, y). Returns true when accepted: result then holds the
// text, at most maxChars characters (0 = up to 127) and, with maxWidth
// nonzero, grown only while narrower than maxWidth pixels; result must hold
// that many characters and the terminator. Returns false when escaped
// (only with escapeAllowed), leaving result untouched. The initial text may
// be result itself; it is cut to maxChars.
bool US_EditLine(int x, int y, char* result, const char* initial, bool escapeAllowed,
                 int maxChars, int maxWidth);
// Where the line editor reads its controller from. The control panel
// installs its own reader (keyboard, mouse and joystick as set up); the
// default is the keyboard cursor of the input manager. nullptr restores it.
using ControlReader = void (*)(CursorSample* out);
void US_SetControlReader(ControlReader reader);

// The neighbour of c in " ABCDEFGHIJKLMNOPQRSTUVWXYZ.,-!?0123456789",
// wrapping at both ends; a character outside the set counts as the space.
char US_CycleChar(char c, int direction);


// Fills the key-name table and seeds the random index, once.
void US_StartUserServices();
// Safe when never started.
void US_StopUserServices();
