#pragma once

#include <string>

// The status bar's coordinates: "x, y, z" with four decimals.
std::wstring coordinateText(double x, double y, double z);
