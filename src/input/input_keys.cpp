// Key-code remapping and the characters of key codes.
#include <SDL.h>

#include <array>
#include <string_view>

#include "input/input.h"

namespace {

using CharTable = std::array<uint8_t, 128>;

// The characters that both tables share at the same place.
constexpr void FillControls(CharTable& t) {
    // Backspace, Tab and Return give their own codes as characters.
    t[8] = 8;
    t[9] = 9;
    t[13] = 13;
    t[' '] = ' ';
    t['*'] = '*';
    t['+'] = '+';
}

// Indexed by key code, except that letters sit 32 lower. Entries left at 0 mean that the key has
// no character.
constexpr CharTable PlainTable() {
    CharTable t{};
    FillControls(t);
    for (const char c : std::string_view("',-./0123456789;=[\\]")) t[static_cast<uint8_t>(c)] = c;
    t[64] = '`';
    // Fills 65 to 90, the places where IN_KeyChar looks up codes 97 to 122.
    for (int i = 0; i < 26; ++i) t[65 + i] = static_cast<uint8_t>('a' + i);
    return t;
}

constexpr CharTable ShiftedTable() {
    CharTable t{};
    FillControls(t);
    t['\''] = '"';
    t[','] = '<';
    t['-'] = '_';
    t['.'] = '>';
    t['/'] = '?';
    // Ordered by digit, so the string starts with the character for 0: Shift+0 gives ')' and
    // Shift+2 gives '@'.
    constexpr std::string_view digits = ")!@#$%^&*(";
    for (int i = 0; i < 10; ++i) t['0' + i] = static_cast<uint8_t>(digits[i]);
    t[';'] = ':';
    t['='] = '+';
    t['['] = '{';
    t['\\'] = '|';
    t[']'] = '}';
    t[64] = '~';
    for (int i = 0; i < 26; ++i) t[65 + i] = static_cast<uint8_t>('A' + i);
    return t;
}

// Both tables are computed at compile time, so they are ready before any code runs.
constexpr CharTable plainChars = PlainTable();
constexpr CharTable shiftedChars = ShiftedTable();

}  // namespace

int32_t IN_RemapKey(int32_t code, bool numLockOn) {
    switch (code) {
        // These four apply whatever the Num Lock state, so the rest of the program tests only one
        // code for each pair.
        case SDLK_KP_ENTER: return SDLK_RETURN;
        case SDLK_RSHIFT: return SDLK_LSHIFT;
        case SDLK_RALT: return SDLK_LALT;
        case SDLK_RCTRL: return SDLK_LCTRL;
        default: break;
    }
    // With Num Lock on, keypad digits keep their own codes; with it off, keypad 8 becomes the Up
    // arrow.
    if (numLockOn) return code;
    switch (code) {
        case SDLK_KP_2: return SDLK_DOWN;
        case SDLK_KP_4: return SDLK_LEFT;
        case SDLK_KP_6: return SDLK_RIGHT;
        case SDLK_KP_8: return SDLK_UP;
        default: return code;
    }
}

uint8_t IN_KeyChar(int32_t code, bool shifted) {
    // Letters arrive as lower-case key codes and are looked up 32 lower.
    int32_t index = code;
    if (code >= 'a' && code <= 'z')
        index = code - 32;
    else if (code < 0 || code >= 128)
        return 0;
    // The index is within 0 to 127 here: 'a' (97) becomes 65, giving 'a' or 'A', and other codes
    // outside the table, such as the function keys, have already returned 0.
    return (shifted ? shiftedChars : plainChars)[static_cast<size_t>(index)];
}
