/*
 * Checks the text the DXF writer produces for real numbers: the shortest digits that read back as
 * the same double, always with a decimal point or an exponent. Fixed examples pin the notation,
 * then random values are compared with the standard library's shortest text or parsed back. Values
 * that are not finite and buffers that are too short must give a null result.
 */
#include "dxf_real_format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// The formatter returns the end of what it wrote, so the string is built from that range and needs
// no terminator. A null result becomes "(none)", which no number can produce.
std::string formatted(double value)
{
    char digits[64];
    char* end = dxfFormatReal(digits, digits + sizeof digits, value);
    return end ? std::string(digits, end) : std::string("(none)");
}

// Checks that parsing stops exactly at the end of the text, so trailing characters fail even when
// the number before them is right.
double readBack(const std::string& text)
{
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(result.ec, std::errc()) << text;
    EXPECT_EQ(result.ptr, text.data() + text.size()) << text;
    return value;
}

TEST(DxfRealFormat, WritesTheShortestTextThatReadsBack)
{
    struct Case {
        double value;
        const char* text;
    };
    // Negative zero loses its sign. The plain notation covers magnitudes from 1e-5 up to but not
    // including 1e15, and the rows on either side of those limits show the change to an exponent.
    const Case cases[] = {
        {0.0, "0.0"},
        {-0.0, "0.0"},
        {1.0, "1.0"},
        {-250.0, "-250.0"},
        {100000.0, "100000.0"},
        {2.5, "2.5"},
        {-0.6, "-0.6"},
        {1.389567226468, "1.389567226468"},           // six decimals used to cut it
        {6.283185307179586, "6.283185307179586"},     // a full ellipse's end parameter
        {0.1 + 0.2, "0.30000000000000004"},
        {0.00001, "0.00001"},                         // the smallest plain decimal
        {4e-7, "4e-07"},                              // a radius six decimals wrote as 0
        {-1.5e-9, "-1.5e-09"},
        {5e-324, "5e-324"},
        {123456789012345.67, "123456789012345.67"},
        {1e15, "1e+15"},
        {-2.5e20, "-2.5e+20"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {static_cast<double>(0.1f), "0.10000000149011612"}, // a single-precision value as the model holds it
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatted(c.value), c.text) << "value " << c.value;
}

// The library's shortest text in the notation the writer picks.
std::string library(double value)
{
    char digits[400];
    const double magnitude = std::fabs(value);
    const bool plain = magnitude == 0.0 || (magnitude >= 1e-5 && magnitude < 1e15);
    // Negative zero compares equal to 0.0 and is replaced by it, since to_chars would otherwise
    // write a minus sign.
    const auto result = std::to_chars(digits, digits + sizeof digits, value == 0.0 ? 0.0 : value,
                                      plain ? std::chars_format::fixed : std::chars_format::scientific);
    std::string text(digits, result.ptr);
    // A whole number such as 250 comes out without a point and gets ".0", while 1e+15 has its "e"
    // and stays as it is.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

// Values of few decimals take a quicker path than the rest: both give the
// library's shortest text, and every text reads back as its value.
TEST(DxfRealFormat, EveryFiniteValueReadsBackTheSame)
{
    // The fixed seed draws the same values on each run of the same build, so a failure can be
    // repeated.
    std::mt19937_64 random(7);
    std::uniform_int_distribution<std::uint64_t> bits;
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> power(-12, 16);
    std::uniform_int_distribution<int> decimals(0, 7);
    for (int i = 0; i < 200000; ++i) {
        // Magnitudes stay below 1e16 and reach down past 1e-12, so both limits of the plain
        // notation are crossed.
        const double coordinate = unit(random) * std::pow(10.0, power(random));
        ASSERT_EQ(readBack(formatted(coordinate)), coordinate) << formatted(coordinate);
        const double scale = std::pow(10.0, decimals(random));
        const double drawn = std::round(coordinate * scale) / scale;
        // The rounded value has few decimals, and the next double above it usually needs about 17
        // digits: 3.14 is followed by 3.1400000000000006. The pair therefore exercises the quick
        // path and the general one.
        for (double near : {drawn, std::nextafter(drawn, 1e300)})
            ASSERT_EQ(formatted(near), library(near)) << "value " << near;
        const std::uint64_t pattern = bits(random);
        double any = 0.0;
        std::memcpy(&any, &pattern, sizeof any);
        // Random bit patterns reach very large and very small exponents, but also infinities and
        // NaN, which the formatter refuses.
        if (std::isfinite(any)) {
            ASSERT_EQ(readBack(formatted(any)), any) << formatted(any);
        }
    }
}

TEST(DxfRealFormat, RefusesANonFiniteValueAndATooShortBuffer)
{
    EXPECT_EQ(formatted(std::numeric_limits<double>::infinity()), "(none)");
    EXPECT_EQ(formatted(std::numeric_limits<double>::quiet_NaN()), "(none)");
    char digits[8];
    // This text needs 11 characters and the buffer has 8.
    EXPECT_EQ(dxfFormatReal(digits, digits + sizeof digits, 123456789.5), nullptr);
    EXPECT_EQ(dxfFormatReal(digits, digits + 7, 1234567.0), nullptr); // no room for ".0"
    char* end = dxfFormatReal(digits, digits + sizeof digits, 1.5);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(std::string(digits, end), "1.5");
}

} // namespace
