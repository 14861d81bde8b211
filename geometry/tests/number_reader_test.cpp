/*
 * Pins down how text becomes a number: a table of strings goes through readNumber and a handful go
 * through readInteger. A rejected text must come back with the value 0 as well as a false ok, so
 * both fields are checked on each row of the table. Readable integers are compared as 64-bit
 * values.
 */
#include "number_reader.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A typed value is read whole: blanks around it are fine, anything else
// after the number makes it no number at all.
TEST(NumberReader, ReadsTheWholeTextOrNothing)
{
    struct Case {
        const wchar_t* text;
        bool ok;
        double value;
    } cases[] = {
        {L"2.5", true, 2.5},    {L"  -3", true, -3},   {L"+4", true, 4},       {L".5", true, 0.5},
        {L"5.", true, 5},       {L"1e3", true, 1000},  {L" 7 \t", true, 7},    {L"1e-999", true, 0},
        {L"+4x", false, 0},     {L"45x", false, 0},    {L"1,5", false, 0},     {L"5900,0", false, 0},
        {L"37d30'0\"", false, 0}, {L"1e", false, 0},   {L"0x10", false, 0},    {L"1 2", false, 0},
        {L"2\u00B0", false, 0}, {L"abc", false, 0},    {L"", false, 0},        {L"-", false, 0},
        {L"+-5", false, 0},     {L"inf", false, 0},    {L"nan", false, 0},
    };
    for (const Case& c : cases) {
        const NumberRead read = readNumber(c.text);
        EXPECT_EQ(read.ok, c.ok) << testing::PrintToString(std::wstring(c.text));
        EXPECT_DOUBLE_EQ(read.value, c.value) << testing::PrintToString(std::wstring(c.text));
    }
    EXPECT_EQ(readInteger(L" 42 ").value, 42);
    EXPECT_FALSE(readInteger(L" 42abc").ok);
    EXPECT_FALSE(readInteger(L"3.9").ok);
    EXPECT_FALSE(readInteger(L"1e3").ok);
    EXPECT_FALSE(readInteger(L"x1").ok);
    EXPECT_TRUE(readInteger(L"-7").ok);
    EXPECT_EQ(readInteger(L"-7").value, -7);
    // Twenty digits exceed the 64-bit range; the value is expected to stop at the largest one
    // instead of wrapping around.
    EXPECT_EQ(readInteger(L"99999999999999999999").value, INT64_MAX);
}

} // namespace
