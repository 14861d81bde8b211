#pragma once

#include "dim_style.h"

#include <string>

// How a dimension writes its measurement and which of its optional parts it
// shows: the values of its style that are not sizes.
struct DimensionFormat {
    double linearFactor = 1.0;       // on every measured length; 0 counts as 1
    int decimals = -1;               // -1: a whole number as such, else two decimals
    int zeroSuppression = 8;         // 4 drops the leading zero, 8 the trailing ones
    wchar_t decimalSeparator = L'.';
    bool tolerance = false;          // plus and minus after the measurement
    bool limits = false;             // the upper over the lower limit instead
    double tolerancePlus = 0.0;
    double toleranceMinus = 0.0;
    int toleranceDecimals = 2;
    bool alternateUnits = false;     // "[alternate]" after the measurement
    double alternateFactor = 1.0 / 25.4;
    int alternateDecimals = 3;
    bool suppressExtLine1 = false;
    bool suppressExtLine2 = false;
    bool textInside = false;         // radial texts stay inside the curve
    double centreMark = 0.0;         // size in drawing units; negative adds centre lines
    int linearUnits = 2;             // 1 scientific, 2 decimal, 3 engineering, 4 architectural, 5 fractional
    int fractionFormat = 0;          // 0 stacked, 1 diagonal, 2 inline
    double rounding = 0.0;           // lengths to a multiple of it; 0 none
    int angularUnits = 0;            // 0 degrees, 1 d/m/s, 2 grads, 3 radians
    int angularDecimals = 0;         // -1: the decimals above
    int angularZeroSuppression = 0;  // 1 leading, 2 trailing zeros
    std::wstring postfix;            // "<>" stands for the value, else a suffix
    std::wstring alternatePostfix;   // "[]" stands for the alternate value, else a suffix

    bool operator==(const DimensionFormat&) const = default;
};

// The format of a style; the centre mark is scaled by the style's overall
// scale as the sizes are.
DimensionFormat dimensionFormatOf(const DimStyle& style);

// The overall scale a style draws with: its DIMSCALE, 1 where that is 0 (or
// not a usable number).
double dimensionOverallScale(const DimStyle& style);

// A number with the decimals (0 to 8), the separator and the zero
// suppression: 8 drops trailing zeros (and a separator left last), 4 the
// zero before the separator. A value that rounds to zero has no sign.
std::wstring dimensionDecimalText(double value, int decimals, int zeroSuppression, wchar_t separator);

// The measurement text of a length after the prefix ("R", the diameter sign
// or none): the length times the linear factor in the format's units and
// decimals, put into the postfix, then its tolerance (a stack of plus over minus, or "%%p" when they are
// equal) or, instead of the value, its limits stacked upper over lower;
// then the alternate value, put into its postfix, in brackets.
std::wstring dimensionMeasurementText(double length, const std::wstring& prefix, const DimensionFormat& format);
