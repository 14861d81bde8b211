#include "dimension_units.h"

#include "dimension.h"
#include "dimension_format.h"
#include "entity_math.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <system_error>

namespace {

constexpr wchar_t DegreeSign = 176;
// Beyond this many steps a double no longer tells the next step apart.
constexpr double MaxSteps = 9.0e15;

enum LinearUnits { Scientific = 1, Decimal = 2, Engineering = 3, Architectural = 4, Fractional = 5 };
enum AngularUnits { DecimalDegrees = 0, DegreesMinutesSeconds = 1, Grads = 2, Radians = 3 };

std::wstring digits(std::int64_t n)
{
    return std::to_wstring(n);
}

std::int64_t powerOf(std::int64_t base, int exponent)
{
    std::int64_t result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= base;
    return result;
}

// A magnitude counted in steps of 1 / perUnit, rounded half up; none when
// it is too large to count exactly.
std::optional<std::int64_t> stepsOf(double magnitude, std::int64_t perUnit)
{
    const double steps = std::round(magnitude * static_cast<double>(perUnit));
    if (!(steps <= MaxSteps))
        return std::nullopt;
    return static_cast<std::int64_t>(steps);
}

// "\S1/2;" stacked, "\S1#2;" diagonal, "1/2" inline; in lowest terms.
std::wstring fractionText(std::int64_t numerator, std::int64_t denominator, int style)
{
    const std::int64_t common = std::gcd(numerator, denominator);
    const std::wstring n = digits(numerator / common);
    const std::wstring d = digits(denominator / common);
    switch (style) {
    case 1: return L"\\S" + n + L"#" + d + L";";
    case 2: return n + L"/" + d;
    default: return L"\\S" + n + L"/" + d + L";";
    }
}

// A count of 1 / denominator steps as whole units and a fraction: "3",
// "1/2", "3 1/2" (a stacked fraction needs no space); "0 1/2" when the
// zero is wanted before a fraction.
std::wstring mixedNumber(std::int64_t count, std::int64_t denominator, int style, bool zeroWhole = false)
{
    const std::int64_t whole = count / denominator;
    const std::int64_t rest = count % denominator;
    if (rest == 0)
        return digits(whole);
    const std::wstring fraction = fractionText(rest, denominator, style);
    if (whole == 0 && !zeroWhole)
        return fraction;
    return digits(whole) + (style == 2 ? L" " : L"") + fraction;
}

// Feet and inches from a count of 1 / perInch steps. The zero suppression's
// low bits: 0 drops zero feet and zero inches, 1 keeps both, 2 keeps zero
// feet, 3 keeps zero inches. Something is always shown. inchesText is given
// the inches and whether feet stand before them.
template <class InchesText>
std::wstring feetAndInches(std::int64_t count, std::int64_t perInch, int zeroSuppression, InchesText inchesText)
{
    const std::int64_t feet = count / (12 * perInch);
    const std::int64_t inches = count % (12 * perInch);
    const int mode = zeroSuppression & 3;
    const bool showFeet = feet != 0 || mode == 1 || mode == 2;
    const bool showInches = inches != 0 || mode == 1 || mode == 3 || !showFeet;
    std::wstring text;
    if (showFeet)
        text = digits(feet) + L"'";
    if (showFeet && showInches)
        text += L"-";
    if (showInches)
        text += inchesText(inches, showFeet) + L"\"";
    return text;
}

std::wstring scientificText(double value, int decimals, wchar_t separator)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, decimals);
    if (result.ec != std::errc())
        return std::wstring();
    std::wstring text(buffer, result.ptr);
    std::replace(text.begin(), text.end(), L'e', L'E');
    std::replace(text.begin(), text.end(), L'.', separator);
    return text;
}

std::wstring decimalText(double value, const DimensionFormat& f)
{
    if (f.decimals >= 0)
        return dimensionDecimalText(value, f.decimals, f.zeroSuppression, f.decimalSeparator);
    std::wstring text = dimensionNumberText(value, L"");
    std::replace(text.begin(), text.end(), L'.', f.decimalSeparator);
    return text;
}

// Engineering, architectural and fractional units, counted in steps of
// their last place, with the sign of the value where anything but zero is
// left.
std::wstring countedText(double value, const DimensionFormat& f, int decimals)
{
    const double magnitude = std::fabs(value);
    const std::int64_t perInch = f.linearUnits == Engineering ? powerOf(10, decimals) : powerOf(2, decimals);
    const std::optional<std::int64_t> count = stepsOf(magnitude, perInch);
    if (!count)
        return decimalText(value, f);
    std::wstring text = value < 0.0 && *count != 0 ? L"-" : L"";
    if (f.linearUnits == Fractional)
        return text + mixedNumber(*count, perInch, f.fractionFormat);
    if (f.linearUnits == Engineering)
        return text + feetAndInches(*count, perInch, f.zeroSuppression, [&](std::int64_t inches, bool) {
                   return dimensionDecimalText(static_cast<double>(inches) / static_cast<double>(perInch), decimals,
                                               f.zeroSuppression & 12, f.decimalSeparator);
               });
    return text + feetAndInches(*count, perInch, f.zeroSuppression,
                                [&](std::int64_t inches, bool afterFeet) {
                                    return mixedNumber(inches, perInch, f.fractionFormat, afterFeet);
                                });
}

// Degrees, minutes and seconds: no decimals the whole degree, 1 or 2 the
// minute, 3 or 4 the second, more the second's decimals beyond 4. Rounded
// once at the last place, so 59.9999 minutes carry into the degree.
std::wstring degreesMinutesSecondsText(double degrees, int decimals, wchar_t separator)
{
    const int secondDecimals = std::max(decimals - 4, 0);
    const std::int64_t secondSteps = powerOf(10, secondDecimals);
    const std::int64_t perDegree = decimals == 0 ? 1 : decimals <= 2 ? 60 : 3600 * secondSteps;
    const std::optional<std::int64_t> count = stepsOf(std::fabs(degrees), perDegree);
    if (!count)
        return dimensionDecimalText(degrees, decimals, 0, separator) + DegreeSign;
    std::wstring text = degrees < 0.0 && *count != 0 ? L"-" : L"";
    text += digits(*count / perDegree) + DegreeSign;
    if (decimals == 0)
        return text;
    const std::int64_t rest = *count % perDegree;
    if (decimals <= 2)
        return text + digits(rest) + L"'";
    const std::int64_t perMinute = 60 * secondSteps;
    const double seconds = static_cast<double>(rest % perMinute) / static_cast<double>(secondSteps);
    return text + digits(rest / perMinute) + L"'" + dimensionDecimalText(seconds, secondDecimals, 0, separator) +
           L"\"";
}

} // namespace

std::wstring dimensionLengthValueText(double length, const DimensionFormat& f)
{
    double value = length;
    if (f.rounding > 0.0 && std::isfinite(f.rounding)) {
        const double rounded = std::round(value / f.rounding) * f.rounding;
        if (std::isfinite(rounded))
            value = rounded;
    }
    const int decimals = f.decimals < 0 ? 2 : std::min(f.decimals, 8);
    switch (f.linearUnits) {
    case Scientific: return scientificText(value, decimals, f.decimalSeparator);
    case Engineering:
    case Architectural:
    case Fractional: return countedText(value, f, decimals);
    default: return decimalText(value, f);
    }
}

std::wstring dimensionAngleText(double degrees, const DimensionFormat& f)
{
    const int chosen = f.angularDecimals >= 0 ? f.angularDecimals : f.decimals;
    const int decimals = std::clamp(chosen, 0, 8);
    const int zeros = ((f.angularZeroSuppression & 1) != 0 ? 4 : 0) | ((f.angularZeroSuppression & 2) != 0 ? 8 : 0);
    switch (f.angularUnits) {
    case DegreesMinutesSeconds: return degreesMinutesSecondsText(degrees, decimals, f.decimalSeparator);
    case Grads: return dimensionDecimalText(degrees * 400.0 / 360.0, decimals, zeros, f.decimalSeparator) + L"g";
    case Radians: return dimensionDecimalText(degrees * Pi / 180.0, decimals, zeros, f.decimalSeparator) + L"r";
    default: return dimensionDecimalText(degrees, decimals, zeros, f.decimalSeparator) + DegreeSign;
    }
}

std::wstring dimensionWithPostfix(const std::wstring& value, const std::wstring& postfix, std::wstring_view marker)
{
    const std::size_t at = postfix.find(marker);
    if (at == std::wstring::npos)
        return value + postfix;
    std::wstring text = postfix;
    text.replace(at, marker.size(), value);
    return text;
}
