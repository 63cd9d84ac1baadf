// The text pages: a marked-up text laid out into pages of fifteen lines
// inside a page frame, with pictures the text flows around, timed
// pictures, colour changes and bars, and a reader that pages through it.
#include "screens/text_pages.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "level/level_state.h"
#include "input/input.h"
#include "screens/screen_panel.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "sound/sound.h"
#include "platform/clock.h"
#include "platform/fatal.h"
#include "text/text.h"
#include "variants/variants.h"
#include "zu_ca/zu_ca.h"
#include "zu_vh/zu_vh.h"
#include "zu_vl/zu_vl.h"
#include "variants/graphics_ids.h"

// One instance is shared by the scan, the layout and the reader. Position, page count and page
// starts stay here between PageLayout calls, which is how one page continues where the last one
// stopped.
PageState pageState;

void Scr_ResetPageState() { pageState = PageState{}; }

namespace {

constexpr int pageBackground = 17;
constexpr int pageNumberInk = 79;
// Row r is drawn at 16 + 10 * r, so row 14, the last, lies at y 156.
constexpr int firstRowY = 16, rowHeight = 10;
constexpr int leftMarginStart = 16, rightMarginStart = 304, middleColumn = 160;
constexpr int spaceAdvance = 7;
// A number in a command larger than this is read as this (no page needs
// more, and the arithmetic stays far from overflow).
constexpr int numberCap = 100000;
// Timed pictures wait at most a minute.
constexpr int maxPauseTics = 70 * 60;

uint16_t DefaultMeasure(const char* word) {
    uint16_t w = 0, h = 0;
    VH_MeasureText(word, &w, &h);
    return w;
}
// VH_DrawText takes its position and colour from globals, so they are set first. The ink is put
// back afterwards, which keeps the page number's colour from leaking into the text colour.
void DefaultDrawWord(int x, int y, const char* word, uint8_t ink) {
    const uint8_t saved = inkColour;
    inkColour = ink;
    penX = x;
    penY = y;
    VH_DrawText(word);
    inkColour = saved;
}
void DefaultDrawPicture(int x, int y, int picture) { VH_DrawPicture(x, y, picture); }
PicSize DefaultPictureSize(int picture) { return PictureSize(picture); }
void DefaultFill(int x, int y, int w, int h, int colour) { VL_FillRectScaled(x, y, w, h, colour); }
void DefaultLoad(int picture) { CA_LoadGraphic(picture); }
void DefaultShow() { VL_ShowFrame(); }
void DefaultSleep(uint32_t ms) { SYS_Sleep(ms); }

// Filled by position: the order must match the members of PageOps.
const PageOps defaultOps = {DefaultMeasure, DefaultDrawWord, DefaultDrawPicture, DefaultPictureSize,
                            DefaultFill,    DefaultLoad,     DefaultShow,        DefaultSleep};
const PageOps* ops = &defaultOps;

// Reading the text: every look goes through these, so that nothing past
// the end is ever touched. The end reads as a zero byte.
bool AtEnd() { return pageState.position >= pageState.text.size; }
// The zero returned past the end is below '!', so it also ends a word and matches no command
// letter.
uint8_t Peek(size_t ahead = 0) {
    const size_t at = pageState.position + ahead;
    return at < pageState.text.size ? pageState.text.data[at] : 0;
}
// At the end this returns 0 and leaves position alone, so repeated calls cannot run past the text.
uint8_t Next() {
    const uint8_t c = Peek();
    if (!AtEnd()) ++pageState.position;
    return c;
}

// The newline is consumed too, so a command that ends with this call does not also move the text
// down a row.
void SkipRestOfLine() {
    while (!AtEnd() && Next() != '\n') {
    }
}

// Skips everything up to the next digit, line breaks and minus signs included, so "-12,34" reads
// as 12 and then 34. With no digit left the result is 0. The cap is applied at each digit, so the
// product stays near a million at most.
int ReadNumber() {
    while (!AtEnd() && !std::isdigit(Peek())) ++pageState.position;
    int value = 0;
    while (!AtEnd() && std::isdigit(Peek())) value = std::min(numberCap, value * 10 + (Next() - '0'));
    return value;
}

int HexDigit(uint8_t c) {
    c = static_cast<uint8_t>(std::toupper(c));
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsPageMark(size_t at) {
    if (at + 1 >= pageState.text.size || pageState.text.data[at] != '^') return false;
    const int letter = std::toupper(pageState.text.data[at + 1]);
    return letter == 'P' || letter == 'E';
}

// Moves to the next ^P or ^E (or the end of the text).
void SkipToPageMark() {
    while (!AtEnd() && !IsPageMark(pageState.position)) ++pageState.position;
}

// The pen of one page. The row number is kept in pageState instead, and penY has to stay at
// firstRowY + rowHeight * row whenever either changes.
struct Layout {
    int penX = leftMarginStart, penY = firstRowY;
    bool done = false;
};

// What is left of the page's text is dropped. Stopping on the mark matters because the next
// PageLayout expects to find ^P there.
void PageFull(Layout& l) {
    SkipToPageMark();
    l.done = true;
}

// The next row; false (and the page is done) when the page is full.
bool NewLine(Layout& l) {
    PageState& s = pageState;
    if (s.row >= pageRows - 1) {
        PageFull(l);
        return false;
    }
    ++s.row;
    l.penY += rowHeight;
    // The left edge comes from the new row's own margin, which is how text flows around a picture.
    l.penX = s.marginLeft[s.row];
    return true;
}

// The arguments come as y, x, picture. The picture narrows the margin of each row it touches: with
// y 36 and height 40, rows (36-16)/10 = 2 to (36-16+40)/10 = 6.
void PlacePicture(Layout& l) {
    PageState& s = pageState;
    const int y = ReadNumber();
    // Rounded down to a multiple of 8, so 45 becomes 40.
    const int x = ReadNumber() & ~7;
    const int picture = ReadNumber();
    SkipRestOfLine();
    const PicSize size = ops->pictureSize(picture);
    ops->drawPicture(x, y, picture);
    const int first = std::max(0, (y - firstRowY) / rowHeight);
    const int last = std::min(pageRows - 1, (y - firstRowY + size.height) / rowHeight);
    // A picture centred at or left of column 160 pushes the left margin: x 16 and width 64 give 16
    // + 64 + 8 = 88. Otherwise the right margin is pulled in to 8 pixels before the picture.
    const bool leftSide = x + size.width / 2 <= middleColumn;
    for (int r = first; r <= last; ++r) {
        if (leftSide)
            s.marginLeft[r] = x + size.width + 8;
        else
            s.marginRight[r] = x - 8;
    }
    // The current row may have just been narrowed, and its pen was set from the old margin.
    if (l.penX < s.marginLeft[s.row]) l.penX = s.marginLeft[s.row];
}

// Unlike a ^G picture, this one keeps its exact x and leaves the margins alone, so text does not
// flow around it.
void TimedPicture() {
    const int y = ReadNumber();
    const int x = ReadNumber();
    const int picture = ReadNumber();
    const int tics = std::min(ReadNumber(), maxPauseTics);
    SkipRestOfLine();
    // Shows the page as laid out so far, so that it is visible during the wait.
    ops->showFrame();
    // Tics run at 70 a second: 70 * 100 / 7 = 1000 ms.
    if (tics > 0) ops->sleepMs(static_cast<uint32_t>(tics) * 100u / 7u);
    ops->drawPicture(x, y, picture);
}

// Expects the caret at position. ^P and ^E return before anything is consumed; the other cases
// start just after the letter.
void Command(Layout& l) {
    PageState& s = pageState;
    const int letter = std::toupper(Peek(1));
    switch (letter) {
        case 'P':
        case 'E':
            // The page ends here; the next one starts at this mark.
            l.done = true;
            return;
        default: break;
    }
    s.position += 2;
    switch (letter) {
        case ';': SkipRestOfLine(); break;
        case '>': l.penX = middleColumn; break;
        case 'B': {
            // The declarations are evaluated left to right, so y is read before x as the text has
            // them. Passing these calls directly as arguments would leave the order open.
            const int y = ReadNumber(), x = ReadNumber();
            const int w = ReadNumber(), h = ReadNumber();
            SkipRestOfLine();
            ops->fillRect(x, y, w, h, pageBackground);
            break;
        }
        case 'C': {
            // Two hex digits form the colour: 4F gives 4 * 16 + 15 = 79. The rest of the line is
            // not skipped, so text may follow directly.
            const int high = HexDigit(Next());
            const int low = HexDigit(Next());
            const int base = high >= 0 ? high : inkColour;
            inkColour = static_cast<uint8_t>(base * 16 + (low >= 0 ? low : 0));
            break;
        }
        case 'G': PlacePicture(l); break;
        case 'L': {
            const int y = ReadNumber(), x = ReadNumber();
            SkipRestOfLine();
            // A row outside the page is taken as the nearest row on it.
            s.row = std::clamp((y - firstRowY) / rowHeight, 0, pageRows - 1);
            // The pen snaps to the row grid: y 50 gives row 3 and penY 46. The x is used as given,
            // whatever the row's margins.
            l.penY = firstRowY + rowHeight * s.row;
            l.penX = x;
            break;
        }
        case 'T': TimedPicture(); break;
        default:
            // Not a command: the caret goes, the letter is text.
            s.position -= 1;
            break;
    }
}

// Takes all characters from '!' up, carets included, so a command is recognised only where a word
// could begin, not in the middle of one.
void Word(Layout& l) {
    PageState& s = pageState;
    char word[pageWordLimit];
    int length = 0;
    while (!AtEnd() && Peek() >= '!') {
        word[length++] = static_cast<char>(Next());
        // Checked after each character, so that index 79 is still free for the closing zero.
        if (length == pageWordLimit) ShutdownAndExit("PageLayout: Word limit exceeded");
    }
    word[length] = '\0';
    const int w = ops->measureWord(word);
    // Moves down until a row has room; a word ending exactly on the right margin still fits. If
    // the page runs out first, the word is dropped, since position has already moved to the next
    // page mark.
    while (s.marginRight[s.row] < l.penX + w)
        if (!NewLine(l)) return;
    ops->drawWord(l.penX, l.penY, word, inkColour);
    l.penX += w;
    while (!AtEnd() && Peek() == ' ') {
        ++s.position;
        l.penX += spaceAdvance;
    }
}

}  // namespace

// Only the pointer is kept, so the replacement must outlive its use.
void SetPageOps(const PageOps* replacement) { ops = replacement ? replacement : &defaultOps; }

void CacheLayoutGraphics(TextView text) {
    PageState& s = pageState;
    s = PageState{};
    // The bytes are not copied; they must stay loaded as long as pages are laid out.
    s.text = text;
    const size_t limit = std::min(text.size, pageScanLimit);
    bool ended = false;
    while (s.position < limit && !ended) {
        if (Next() != '^') continue;
        switch (std::toupper(Next())) {
            case 'P': ++s.pageCount; break;
            case 'E': ended = true; break;
            case 'G':
            case 'T':
                // The y and x are read only to reach the picture number, which is third in both
                // commands.
                ReadNumber();
                ReadNumber();
                ops->loadPicture(ReadNumber());
                break;
            default: break;
        }
    }
    if (!ended) ShutdownAndExit("CacheLayoutGraphics: No ^E to terminate file!");
    s.position = 0;
}

// Position must be at a ^P, with at most blanks or control characters before it. Each page starts
// with ink 0 and fresh margins, so colours and pictures do not carry over.
void PageLayout(bool showNumber) {
    PageState& s = pageState;
    const uint8_t savedInk = inkColour;
    inkColour = 0;
    ops->fillRect(0, 0, 320, 200, pageBackground);
    ops->drawPicture(0, 0, picFrameTop);
    ops->drawPicture(0, 8, picFrameLeft);
    ops->drawPicture(312, 8, picFrameRight);
    ops->drawPicture(8, 176, picFrameBottom);

    Layout l;
    s.row = 0;
    std::fill(std::begin(s.marginLeft), std::end(s.marginLeft), leftMarginStart);
    std::fill(std::begin(s.marginRight), std::end(s.marginRight), rightMarginStart);

    while (!AtEnd() && Peek() < '!') ++s.position;
    if (Peek() != '^' || std::toupper(Peek(1)) != 'P')
        ShutdownAndExit("PageLayout: Text not headed with ^P");
    const int number = s.pagesShown;  // pages before this one
    if (s.pageStarts.size() <= static_cast<size_t>(number)) s.pageStarts.resize(static_cast<size_t>(number) + 1);
    // Recorded for PageBack. Laying out a page again after going back writes the same slot.
    s.pageStarts[static_cast<size_t>(number)] = s.position;
    SkipRestOfLine();

    while (!l.done) {
        if (AtEnd()) break;
        const uint8_t c = Peek();
        if (c == '^') {
            Command(l);
        } else if (c == '\t') {
            ++s.position;
            // From 20 the pen goes to 24 (28 with the low three bits cleared), and from 24 to 32.
            l.penX = (l.penX + 8) & 0xF8;
        } else if (c >= '!') {
            Word(l);
        } else if (c == '\n') {
            ++s.position;
            // The result can be ignored: on a full page l.done is set, which ends the loop.
            NewLine(l);
        } else {
            // Spaces at the start of a line land here and do not move the pen; those after a word
            // are handled in Word.
            ++s.position;
        }
    }

    // Counted before the label is made, so the first page reads as 1.
    ++s.pagesShown;
    if (showNumber) {
        char label[40];
        std::snprintf(label, sizeof label, "pg %d of %d", s.pagesShown, s.pageCount);
        ops->drawWord(213, 183, label, pageNumberInk);
    }
    inkColour = savedInk;
}

// With page 3 shown, pagesShown drops to 1 and position goes to pageStarts[1], the start of page
// 2. The next PageLayout then raises the count to 2.
bool PageBack() {
    PageState& s = pageState;
    if (s.pagesShown <= 1) return false;
    s.pagesShown -= 2;
    s.position = s.pageStarts[static_cast<size_t>(s.pagesShown)];
    return true;
}

void PageThroughText(const uint8_t* text, size_t length) {
    const int savedFont = activeFont;
    activeFont = 0;
    CA_LoadGraphic(gfxSmallFont);
    ops->fillRect(0, 0, 320, 200, pageBackground);
    // Must come before the first PageLayout, as it resets the state and supplies the page count.
    CacheLayoutGraphics(TextView{text, length});
    for (int p : {picFrameTop, picFrameLeft, picFrameRight, picFrameBottom}) ops->loadPicture(p);

    bool newPage = true, first = true;
    for (;;) {
        if (newPage) {
            PageLayout(true);
            ops->showFrame();
            if (first) VL_FadeToPalette(0, 255, basePalette, 10);
            first = false;
            newPage = false;
        }
        SYS_Sleep(5);
        // Cleared each round so that an earlier key press does not turn another page.
        lastKey = 0;
        const CursorSample c = Scr_PollControls();
        const int32_t key = lastKey;
        if (key == SDLK_ESCAPE || IN_KeyPressed(SDLK_ESCAPE) || c.pressed1) break;
        const bool forward = c.compassCode == 4 || c.compassCode == 2 || c.pressed0 ||
                             key == SDLK_RETURN || key == SDLK_RIGHT || key == SDLK_DOWN ||
                             key == SDLK_PAGEDOWN;
        const bool back = c.compassCode == 0 || c.compassCode == 6 || key == SDLK_LEFT ||
                          key == SDLK_UP || key == SDLK_PAGEUP;
        if (forward) {
            // Stops at the last page; laying out beyond it would meet ^E where ^P is required and
            // end the program.
            if (pageState.pagesShown < pageState.pageCount) newPage = true;
            Scr_HoldOff(20);
        } else if (back) {
            if (PageBack()) newPage = true;
            Scr_HoldOff(20);
        }
    }
    IN_ForgetKeys();
    activeFont = savedFont;
}

void ShowHelpText() {
    CA_LoadGraphic(helpTextChunk);
    if (graphicsChunks[helpTextChunk])
        PageThroughText(graphicsChunks[helpTextChunk], graphicsChunkBytes[helpTextChunk]);
    // Freed only after the reader returns, because the text is read straight from the chunk.
    CA_FreeGraphic(helpTextChunk);
}

void ShowEndText() {
    SD_HaltDigitized();
    const int chunk = firstEndTextChunk + gameProgress.episode;
    // An episode without a text chunk in range skips the reader, but the fade and the resets below
    // still happen.
    if (chunk >= firstEndTextChunk && chunk < graphicsIds) {
        CA_LoadGraphic(chunk);
        if (graphicsChunks[chunk]) PageThroughText(graphicsChunks[chunk], graphicsChunkBytes[chunk]);
        CA_FreeGraphic(chunk);
    }
    FadeOutScreen();
    inkColour = 0;
    paperColour = 15;
    IN_ForgetKeys();
    Scr_DropMenuSong();
}
