#pragma once
// Key codes as the engine and its controls compare them: the character code
// of an ordinary key, minus the scan code of an extended one (device/keys.h).
#include <cstdint>

namespace dvx::key_code {
inline constexpr int16_t Backspace = 8;
inline constexpr int16_t Tab = 9;
inline constexpr int16_t Enter = 13;
inline constexpr int16_t Escape = 27;
inline constexpr int16_t FirstPrintable = 32;
inline constexpr int16_t Space = 32;
inline constexpr int16_t LastPrintable = 254;
inline constexpr int16_t ShiftTab = -15;
// Alt with a letter: minus the letter key's scan code, Q (16) to M (50).
inline constexpr int16_t AltFirst = -16;
inline constexpr int16_t AltR = -19;
inline constexpr int16_t AltC = -46;
inline constexpr int16_t AltLast = -50;
inline constexpr int16_t F1 = -59;
inline constexpr int16_t F2 = -60;
inline constexpr int16_t F5 = -63;
inline constexpr int16_t F10 = -68;
inline constexpr int16_t Home = -71;
inline constexpr int16_t Up = -72;
inline constexpr int16_t PgUp = -73;
inline constexpr int16_t Left = -75;
inline constexpr int16_t Right = -77;
inline constexpr int16_t End = -79;
inline constexpr int16_t Down = -80;
inline constexpr int16_t PgDn = -81;
inline constexpr int16_t Ins = -82;
inline constexpr int16_t Del = -83;
inline constexpr int16_t CtrlLeft = -115;
inline constexpr int16_t CtrlRight = -116;
inline constexpr int16_t CtrlEnd = -117;
inline constexpr int16_t CtrlHome = -119;
inline constexpr int16_t CtrlUp = -141;
inline constexpr int16_t CtrlDown = -145;
}  // namespace dvx::key_code
