#include "dxf_real_format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

std::string library(double value)
{
    char digits[400];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
    return std::string(digits, result.ptr);
}

std::string formatted(double value)
{
    char digits[400];
    char* end = dxfFormatReal(digits, digits + sizeof digits, value);
    return end ? std::string(digits, end) : std::string("(none)");
}

TEST(DxfRealFormat, EdgeValuesAsTheLibraryWritesThem)
{
    const double values[] = {
        0.0, -0.0, 1.0, -1.0, 0.5, 123.456789, -123.456789,
        0.0078125, -0.0078125, 0.0234375,          // exact ties: half to even
        0.0000005, 0.0000015, 0.00000049999999, 4.9999999999999998e-07, 5.000000000000001e-07,
        1e-9, -1e-9, 5e-324, -5e-324, 2.2250738585072014e-308, // subnormal and smallest normal
        0.9999995, 0.99999949999, 9.9999995, 999999.9999995, 1e15 + 0.25,
        17592186044415.999, 17592186044416.0, 17592186044416.5, -17592186044416.5, // around 2^44
        1e20, -1e22, std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
    };
    for (double value : values)
        EXPECT_EQ(formatted(value), library(value)) << "value " << value;
}

// Coordinates of every magnitude, and values a few units of the last place
// from a half millionth, where rounding decides.
TEST(DxfRealFormat, RandomValuesAsTheLibraryWritesThem)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> power(-12, 16);
    std::uniform_int_distribution<std::int64_t> millionths(-20000000000000, 20000000000000);
    for (int i = 0; i < 200000; ++i) {
        const double value = unit(random) * std::pow(10.0, power(random));
        ASSERT_EQ(formatted(value), library(value)) << "value " << value;
        const double nearHalf = (static_cast<double>(millionths(random)) + 0.5) / 1e6;
        for (double near : {std::nextafter(nearHalf, -1e300), nearHalf, std::nextafter(nearHalf, 1e300)})
            ASSERT_EQ(formatted(near), library(near)) << "value " << near;
    }
}

TEST(DxfRealFormat, RefusesATooShortBuffer)
{
    char digits[8];
    EXPECT_EQ(dxfFormatReal(digits, digits + sizeof digits, 123456789.5), nullptr);
    char* end = dxfFormatReal(digits, digits + sizeof digits, 1.5);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(std::string(digits, end), "1.500000");
}

} // namespace
