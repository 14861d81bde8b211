#pragma once

// Key codes the view and the command line handle (the classic virtual-key
// numbers, which the keyboard rules are written in). The widgets translate
// their toolkit's keys into these.
namespace keys {
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Shift = 16;
inline constexpr int Ctrl = 17;
inline constexpr int Esc = 27;
inline constexpr int Space = 32;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int Digit0 = 48;
inline constexpr int A = 65;
inline constexpr int Z = 90;
inline constexpr int F1 = 112;
inline constexpr int F3 = 114;
inline constexpr int F7 = 118;
inline constexpr int F9 = 120;
inline constexpr int F11 = 122;
inline constexpr int F12 = 123;
} // namespace keys
