#pragma once

#include <string_view>

// The application this program's own extended data is written under (its
// APPID record and each 1001 pair).
inline constexpr std::string_view kDxfOwnApplication = "TARVEX";

// A dimension style that shows a whole number as such and others with two
// decimals, which no DIMDEC says, is written with this DIMDEC, which other
// programs show nearly alike, and marked with the key "DIMDEC" and -1 in
// the program's own data.
inline constexpr int kDxfDecimalsForWholeOrTwo = 2;
inline constexpr std::string_view kDxfWholeOrTwoKey = "DIMDEC";
