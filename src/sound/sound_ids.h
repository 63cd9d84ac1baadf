// Logical sound numbers named by the engine and by the free-data generator,
// so that both mean the same sound by the same name. The edition's layout
// table turns a logical number into the number its files use.
#pragma once

inline constexpr int soundWallBump = 0;
// A locked door, or a wall that will not move.
inline constexpr int soundNoWay = 7;
inline constexpr int soundDoorOpening = 19;
inline constexpr int soundDoorClosing = 20;
inline constexpr int soundNothingToUse = 21;
inline constexpr int soundStab = 24;
inline constexpr int soundGatlingPickUp = 39;  // the face grins while it plays
inline constexpr int soundLiftSwitch = 41;
inline constexpr int soundGodModeOn = 44;
inline constexpr int soundExtraLife = 45;
inline constexpr int soundPushWall = 47;
inline constexpr int soundGodModeOff = 48;
