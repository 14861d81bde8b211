#pragma once

#include <string>

struct DimensionFormat;

// The value of a length in the format's linear units, rounded to its
// rounding step, before any postfix: scientific, decimal (also the
// desktop's), engineering (feet and decimal inches), architectural (feet and
// fractional inches) or fractional. Feet and inches read the length in
// inches; their zeros go as the zero suppression's two low bits say.
std::wstring dimensionLengthValueText(double length, const DimensionFormat& format);

// The text of an angle given in degrees, in the format's angular units
// with their signs: decimal degrees, degrees/minutes/seconds, grads or
// radians, in the angular decimals (the linear ones when those are -1).
std::wstring dimensionAngleText(double degrees, const DimensionFormat& format);

// The value put into a postfix: where the postfix holds the marker ("<>",
// "[]"), at the marker's first place; otherwise the postfix follows it.
std::wstring dimensionWithPostfix(const std::wstring& value, const std::wstring& postfix, std::wstring_view marker);
