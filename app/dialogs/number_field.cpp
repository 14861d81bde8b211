/*
 * Reads the number at the start of a field's text with std::from_chars, which ignores the locale
 * and stops at the first character that does not fit. Both readers prepare the text with
 * numberStart and give nothing when no number is found or it is out of range.
 */
#include "number_field.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// The text without leading blanks and a leading '+', which from_chars does
// not take.
std::string numberStart(const QString& text)
{
    std::string s = text.trimmed().toStdString();
    if (!s.empty() && s.front() == '+')
        s.erase(0, 1);
    return s;
}

} // namespace

std::optional<double> leadingReal(const QString& text)
{
    const std::string s = numberStart(text);
    double value = 0.0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars also accepts "inf" and "nan"; isfinite refuses them.
    if (error != std::errc{} || end == s.data() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> leadingInteger(const QString& text)
{
    const std::string s = numberStart(text);
    int value = 0;
    // Reading stops at a decimal point, so "2.7" gives 2.
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc{} || end == s.data())
        return std::nullopt;
    return value;
}

QString notANumberMessage(const QString& fieldLabel)
{
    return QStringLiteral("%1 needs a number.").arg(fieldLabel);
}
