// The engine's key codes. They have the values of SDL's key codes (the input
// manager checks this when it is compiled), so that codes stored in settings
// files and demos keep their meaning, but the game world can name keys
// without including SDL.
#pragma once

#include <cstdint>

namespace key_codes {
inline constexpr int32_t scancodeBit = 1 << 30;
constexpr int32_t FromScancode(int32_t scancode) { return scancode | scancodeBit; }
}  // namespace key_codes

inline constexpr int32_t keyBackspace = 8;
inline constexpr int32_t keyTab = 9;
inline constexpr int32_t keyReturn = 13;
inline constexpr int32_t keyEscape = 27;
inline constexpr int32_t keySpace = ' ';
// Digits and letters are their characters: keyDigit('1'), keyLetter('g').
constexpr int32_t keyDigit(char digit) { return digit; }
constexpr int32_t keyLetter(char lowerCase) { return lowerCase; }

// F1 to F12 are consecutive.
inline constexpr int32_t keyF1 = key_codes::FromScancode(58);
constexpr int32_t keyF(int n) { return keyF1 + (n - 1); }

inline constexpr int32_t keyArrowRight = key_codes::FromScancode(79);
inline constexpr int32_t keyArrowLeft = key_codes::FromScancode(80);
inline constexpr int32_t keyArrowDown = key_codes::FromScancode(81);
inline constexpr int32_t keyArrowUp = key_codes::FromScancode(82);

inline constexpr int32_t keyLeftCtrl = key_codes::FromScancode(224);
inline constexpr int32_t keyLeftShift = key_codes::FromScancode(225);
inline constexpr int32_t keyLeftAlt = key_codes::FromScancode(226);
