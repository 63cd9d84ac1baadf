// Logical picture numbers named by the engine and by the free-data
// generator. The edition's layout table turns a logical number into the
// chunk its graphics archive uses.
#pragma once

// The status bar: 320 x 40 logical pixels, centred at the bottom of the
// display.
inline constexpr int statusBarPicture = 114;
