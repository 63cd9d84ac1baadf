// The one-line text editor, driven by the keyboard or by a controller that
// picks characters from a fixed set.
#include <SDL_keycode.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "input/input.h"
#include "platform/clock.h"
#include "text/text.h"
#include "text/text_internal.h"
#include "zu_vl/zu_vl.h"

namespace {

constexpr char cycleSet[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ.,-!?0123456789";
constexpr int cycleCount = sizeof cycleSet - 1;
static_assert(cycleCount == 42);

constexpr int textCapacity = 127;  // characters, plus the terminator
constexpr int32_t repeatDelay = 17, repeatEvery = 8;  // tics a held direction waits
constexpr int32_t buttonHoldOff = 17;
constexpr int32_t blinkEvery = 35;

ControlReader controlReader = nullptr;

enum class Direction { None, North, East, South, West };

// The compass codes of the controller; the diagonals do not edit.
Direction DirectionOf(int32_t compass) {
    switch (compass) {
        case 0: return Direction::North;
        case 2: return Direction::East;
        case 4: return Direction::South;
        case 6: return Direction::West;
        default: return Direction::None;
    }
}

Direction ArrowDirection(int32_t key) {
    switch (key) {
        case SDLK_UP: return Direction::North;
        case SDLK_RIGHT: return Direction::East;
        case SDLK_DOWN: return Direction::South;
        case SDLK_LEFT: return Direction::West;
        default: return Direction::None;
    }
}

// Tic differences survive the clock wrapping.
int32_t Since(uint32_t now, uint32_t then) { return static_cast<int32_t>(now - then); }

struct Editor {
    int x, y;
    bool escapeAllowed;
    int maxChars, maxWidth;
    char text[textCapacity + 1] = {};
    char shown[textCapacity + 1] = {};
    int cursor = 0;
    bool redraw = true;
    bool cursorOn = false;  // the blinking cursor is drawn at the end of a pass
    bool cursorMoved = true;
    bool done = false;
    bool accepted = false;

    int Length() const { return static_cast<int>(std::strlen(text)); }

    int Width(int characters) const {
        uint16_t w, h;
        US_MeasureSpan(text, static_cast<size_t>(characters), &w, &h);
        return w;
    }

    // Whether the text may get one more character.
    bool MayGrow() const {
        const int length = Length();
        if (length >= textCapacity) return false;
        if (maxChars > 0 && length >= maxChars) return false;
        return maxWidth <= 0 || Width(length) < maxWidth;
    }

    void DrawString(const char* s, uint8_t colour) const {
        const uint8_t ink = inkColour;
        inkColour = colour;
        penX = x;
        penY = y;
        VH_DrawText(s);
        inkColour = ink;
    }

    void DrawCursor(uint8_t colour) const {
        static constexpr char glyph[] = {static_cast<char>(editCursorGlyph), 0};
        const uint8_t ink = inkColour;
        inkColour = colour;
        penX = x + Width(cursor) - 1;
        penY = y;
        VH_DrawText(glyph);
        inkColour = ink;
    }

    void RemoveAt(int at) {
        std::memmove(text + at, text + at + 1, static_cast<size_t>(Length() - at));
    }

    void InsertAt(int at, char c) {
        std::memmove(text + at + 1, text + at, static_cast<size_t>(Length() - at + 1));
        text[at] = c;
    }

    void MoveCursor(int to) {
        cursor = to;
        cursorMoved = true;
    }

    void Backspace() {
        if (cursor == 0) return;
        RemoveAt(cursor - 1);
        MoveCursor(cursor - 1);
        redraw = true;
    }

    void Finish(bool result) {
        accepted = result;
        done = true;
    }

    void Cycle(int direction) {
        if (text[cursor] == 0) {
            if (!MayGrow()) return;
            text[cursor + 1] = 0;
        }
        text[cursor] = US_CycleChar(text[cursor], direction);
        redraw = true;
    }

    void Step(Direction d) {
        switch (d) {
            case Direction::North: Cycle(+1); break;
            case Direction::South: Cycle(-1); break;
            case Direction::East:
                if (cursor >= textCapacity) break;
                if (text[cursor] == 0) {
                    if (!MayGrow()) break;
                    text[cursor] = ' ';
                    text[cursor + 1] = 0;
                }
                MoveCursor(cursor + 1);
                break;
            case Direction::West:
                if (cursor == 0) break;
                // Walking back over a space that only the controller added
                // takes it away again.
                if (text[cursor] == ' ' && text[cursor + 1] == 0) {
                    text[cursor] = 0;
                    redraw = true;
                }
                MoveCursor(cursor - 1);
                break;
            case Direction::None: break;
        }
    }

    void Key(int32_t k, uint8_t ch) {
        switch (k) {
            case SDLK_BACKSPACE: Backspace(); return;
            case SDLK_RETURN: Finish(true); return;
            case SDLK_ESCAPE:
                if (escapeAllowed) Finish(false);
                return;
            case SDLK_DELETE:
                if (text[cursor]) {
                    RemoveAt(cursor);
                    redraw = true;
                }
                return;
            case SDLK_HOME: MoveCursor(0); return;
            case SDLK_END: MoveCursor(Length()); return;
            case SDLK_RIGHT:
                if (text[cursor]) MoveCursor(cursor + 1);
                return;
            case SDLK_LEFT:
                if (cursor > 0) MoveCursor(cursor - 1);
                return;
            case SDLK_INSERT:
            case SDLK_PAGEUP:
            case SDLK_PAGEDOWN:
            case SDLK_UP:
            case SDLK_DOWN:
            case SDLK_KP_5: return;
            default: break;
        }
        if (ch == 0 || !std::isprint(ch) || !MayGrow()) return;
        InsertAt(cursor, static_cast<char>(ch));
        MoveCursor(cursor + 1);
        redraw = true;
    }

    void Redraw() {
        if (!redraw) return;
        DrawString(shown, paperColour);
        DrawString(text, inkColour);
        std::memcpy(shown, text, sizeof shown);
        redraw = false;
    }
};

}  // namespace

void US_SetControlReader(ControlReader reader) { controlReader = reader; }

char US_CycleChar(char c, int direction) {
    const char* at = c ? std::strchr(cycleSet, c) : nullptr;
    const int i = at ? static_cast<int>(at - cycleSet) : 0;
    const int n = i + direction;
    if (n < 0) return cycleSet[cycleCount - 1];
    if (n >= cycleCount) return cycleSet[0];
    return cycleSet[n];
}

bool US_EditLine(int x, int y, char* result, const char* initial, bool escapeAllowed,
                 int maxChars, int maxWidth) {
    Editor ed{x, y, escapeAllowed, std::max(maxChars, 0), std::max(maxWidth, 0)};
    if (initial) {
        const int limit = ed.maxChars > 0 ? std::min(ed.maxChars, textCapacity) : textCapacity;
        std::memcpy(ed.text, initial, strnlen(initial, static_cast<size_t>(limit)));
    }
    ed.cursor = ed.Length();

    const uint32_t t0 = ticClock();
    uint32_t holdStart = t0, lastRepeat = t0, lastBlink = t0, buttonGuard = t0 + buttonHoldOff;
    Direction lastDirection = Direction::None;
    lastKey = 0;
    lastChar = 0;
    while (IN_TakeTypedKey()) {
    }

    // The reader gives what is held; every key typed comes in order from the
    // input manager's typed keys, so that none is lost however quick.
    const ControlReader read = controlReader ? controlReader : IN_HeldKeyboardCursor;
    while (!ed.done) {
        CursorSample controls;
        read(&controls);
        if (ed.cursorOn) ed.DrawCursor(paperColour);
        // One typed key a pass, the oldest first.
        TypedKey typed{lastKey, lastChar};
        const bool queued = IN_PeekTypedKey(&typed);
        lastKey = 0;
        lastChar = 0;
        const uint32_t now = ticClock();

        bool acted = false;
        const Direction d = DirectionOf(controls.compassCode);
        if (d != lastDirection ||
            (Since(now, holdStart) > repeatDelay && Since(now, lastRepeat) > repeatEvery)) {
            lastRepeat = now;
            if (d != lastDirection) holdStart = now;
            lastDirection = d;
            if (d != Direction::None) {
                ed.Step(d);
                acted = true;
            }
        }
        if (Since(now, buttonGuard) > buttonHoldOff) {
            if (controls.pressed0) {
                ed.Finish(true);
                acted = true;
            } else if (controls.pressed1 && escapeAllowed) {
                ed.Finish(false);
                acted = true;
            } else if (controls.pressed2) {
                buttonGuard = now;
                ed.Backspace();
                acted = true;
            }
        }
        if (ArrowDirection(typed.key) != Direction::None) {
            // An arrow is also a direction of the controller: one the
            // controller acted on this pass is that press (or its repeat).
            if (!acted) ed.Key(typed.key, typed.ch);
            if (queued) IN_TakeTypedKey();
        } else if (!acted) {
            if (queued) IN_TakeTypedKey();
            ed.Key(typed.key, typed.ch);
        }

        ed.Redraw();
        if (ed.cursorMoved) {
            ed.cursorOn = false;
            lastBlink = now - 70;
        }
        if (Since(now, lastBlink) > blinkEvery) {
            ed.cursorOn = !ed.cursorOn;
            lastBlink = now;
        } else {
            SYS_Sleep(5);
        }
        if (ed.cursorOn) ed.DrawCursor(inkColour);
        VL_ShowFrame();
        ed.cursorMoved = false;
    }

    if (ed.cursorOn) ed.DrawCursor(paperColour);
    if (ed.accepted)
        std::memcpy(result, ed.text, static_cast<size_t>(ed.Length()) + 1);
    else
        ed.DrawString(ed.shown, inkColour);
    VL_ShowFrame();
    IN_ForgetKeys();
    return ed.accepted;
}
