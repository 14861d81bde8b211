/*
 * Turns a dimension style into a DimensionFormat and a measured length into the text to show.
 * dimensionMeasurementText scales the length, has the number written, puts it into the postfix and
 * then adds tolerance and alternate value. Plain decimals go through dimensionDecimalText, which
 * rounds first, then suppresses zeros, and swaps in the separator last. No state is kept between
 * calls.
 */
#include "dimension_format.h"

#include "dimension.h"
#include "dimension_units.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace {

std::wstring fixed(double value, int decimals)
{
    // The largest double has 309 digits before the point, so with a sign, the point and 8 decimals
    // it needs 319 characters.
    char buffer[400];
    // to_chars ignores the locale and writes a '.', which the zero suppression and withSeparator
    // rely on.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return std::wstring();
    return std::wstring(buffer, result.ptr);
}

std::wstring withSeparator(std::wstring text, wchar_t separator)
{
    std::replace(text.begin(), text.end(), L'.', separator);
    return text;
}

// "+0.10" and "-0.05": a tolerance always shows its sign.
std::wstring signedText(double value, const DimensionFormat& f)
{
    // Zero suppression is 0 here, so 0.1 with two decimals stays "0.10". A negated zero is not
    // below zero and gets a plus.
    const std::wstring digits = dimensionDecimalText(std::fabs(value), f.toleranceDecimals, 0, f.decimalSeparator);
    return (value < 0.0 ? L"-" : L"+") + digits;
}

} // namespace

double dimensionOverallScale(const DimStyle& style)
{
    const double scale = style.overallScale;
    // A NaN fails the first test, so it ends as 1 like zero and negative scales.
    return scale > 0.0 && std::isfinite(scale) ? scale : 1.0;
}

DimensionFormat dimensionFormatOf(const DimStyle& style)
{
    DimensionFormat f;
    f.linearFactor = style.linearFactor;
    f.decimals = style.decimals;
    f.zeroSuppression = style.zeroSuppression;
    f.decimalSeparator = style.decimalSeparator;
    f.tolerance = style.tolerance;
    f.limits = style.limits;
    f.tolerancePlus = style.tolerancePlus;
    f.toleranceMinus = style.toleranceMinus;
    f.toleranceDecimals = style.toleranceDecimals;
    f.alternateUnits = style.alternateUnits;
    f.alternateFactor = style.alternateFactor;
    f.alternateDecimals = style.alternateDecimals;
    f.suppressExtLine1 = style.suppressExtLine1;
    f.suppressExtLine2 = style.suppressExtLine2;
    f.textInside = style.textInside;
    // The overall scale is positive, so the sign that asks for centre lines survives: -2.5 at
    // scale 10 gives -25.
    f.centreMark = style.centreMark * dimensionOverallScale(style);
    f.linearUnits = style.linearUnits;
    f.fractionFormat = style.fractionFormat;
    f.rounding = style.rounding;
    f.angularUnits = style.angularUnits;
    f.angularDecimals = style.angularDecimals;
    f.angularZeroSuppression = style.angularZeroSuppression;
    f.postfix = style.postfix;
    f.alternatePostfix = style.alternatePostfix;
    return f;
}

std::wstring dimensionDecimalText(double value, int decimals, int zeroSuppression, wchar_t separator)
{
    std::wstring text = fixed(value, std::clamp(decimals, 0, 8));
    if (text.empty())
        return text;
    // Rounding can leave a sign without a value: -0.001 with two decimals comes out as "-0.00" and
    // becomes "0.00".
    if (text.front() == L'-' && text.find_first_of(L"123456789") == std::wstring::npos)
        text.erase(0, 1);
    const std::size_t point = text.find(L'.');
    // Without a point nothing may be stripped, or "100" would shrink to "1". With one, "12.50"
    // becomes "12.5", and "12.00" goes through "12." to "12".
    if ((zeroSuppression & 8) != 0 && point != std::wstring::npos) {
        text.erase(text.find_last_not_of(L'0') + 1);
        if (text.back() == L'.')
            text.pop_back();
    }
    if ((zeroSuppression & 4) != 0) {
        // Skips a minus sign, so "-0.50" becomes "-.50". A zero already cut to "0" has no "0."
        // left to match and keeps its digit.
        const std::size_t digits = text.front() == L'-' ? 1 : 0;
        if (text.compare(digits, 2, L"0.") == 0)
            text.erase(digits, 1);
    }
    if (text.empty() || text == L"-")
        text = L"0";
    return withSeparator(std::move(text), separator);
}

std::wstring dimensionMeasurementText(double length, const std::wstring& prefix, const DimensionFormat& f)
{
    // The factor's sign is dropped, so a negative one scales as its positive counterpart.
    const double factor = f.linearFactor != 0.0 && std::isfinite(f.linearFactor) ? std::fabs(f.linearFactor) : 1.0;
    const double value = length * factor;
    std::wstring text = prefix;
    // Limits win when both flags are set. A scaled value of 10 with plus 0.2 and minus 0.1 stacks
    // 10.2 over 9.9; the tolerances are added as they are, not multiplied by the linear factor,
    // and the postfix goes around the whole stack.
    if (f.limits) {
        text += dimensionWithPostfix(L"\\S" + dimensionLengthValueText(value + f.tolerancePlus, f) + L"^" +
                                         dimensionLengthValueText(value - f.toleranceMinus, f) + L";",
                                     f.postfix, L"<>");
    } else {
        text += dimensionWithPostfix(dimensionLengthValueText(value, f), f.postfix, L"<>");
        // Equal tolerances of 0.1 give "%%p0.10" with two decimals; plus 0.2 and minus 0.1 give
        // the stack "\S+0.20^-0.10;". Both follow the postfix.
        if (f.tolerance && f.tolerancePlus == f.toleranceMinus)
            text += L"%%p" + dimensionDecimalText(std::fabs(f.tolerancePlus), f.toleranceDecimals, 0,
                                                  f.decimalSeparator);
        else if (f.tolerance)
            text += L"\\S" + signedText(f.tolerancePlus, f) + L"^" + signedText(-f.toleranceMinus, f) + L";";
    }
    if (f.alternateUnits) {
        // Starts from the value already scaled by the linear factor, without tolerance or limits:
        // 50.8 times 1/25.4 with trailing zeros dropped adds " [2]".
        const std::wstring alternate = dimensionDecimalText(value * f.alternateFactor, f.alternateDecimals,
                                                            f.zeroSuppression, f.decimalSeparator);
        text += L" [" + dimensionWithPostfix(alternate, f.alternatePostfix, L"[]") + L"]";
    }
    return text;
}
