// WCMATCH: every element of a pattern, the patterns that cannot match, and
// long texts against patterns of many stars, answered at once.

#include "lisp_builtins.h"
#include "lisp_test_support.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

LispCell match(const std::wstring& text, const std::wstring& pattern)
{
    const LispCell arguments[] = {LispCell::string(text), LispCell::string(pattern)};
    return lispWcmatch(arguments);
}

struct WcmatchCase {
    const wchar_t* text;
    const wchar_t* pattern;
    const wchar_t* answer;
};

const WcmatchCase wcmatchCases[] = {
    // literals: the whole text, case matters
    {L"ABC", L"ABC", L"T"},
    {L"ABC", L"ABD", L"nil"},
    {L"ABC", L"abc", L"nil"},
    {L"ABC", L"AB", L"nil"},
    {L"AB", L"ABC", L"nil"},
    {L"\x00e9\x4e2d", L"\x00e9\x4e2d", L"T"},
    // "#" one ASCII digit, "@" one ASCII letter
    {L"A1", L"@#", L"T"},
    {L"AA", L"@#", L"nil"},
    {L"12", L"#", L"nil"},
    {L"\x0663", L"#", L"nil"},
    {L"z", L"@", L"T"},
    {L"_", L"@", L"nil"},
    {L"\x00e9", L"@", L"nil"},
    // "." one character that is no letter, digit or underscore
    {L"A.B", L"A.B", L"T"},
    {L"A B", L"A.B", L"T"},
    {L"AxB", L"A.B", L"nil"},
    {L"A1B", L"A.B", L"nil"},
    {L"A_B", L"A.B", L"nil"},
    // "?" any one character, a line break and one beyond 16 bits too
    {L"AB", L"A?", L"T"},
    {L"A", L"A?", L"nil"},
    {L"ABC", L"A?", L"nil"},
    {L"A\nB", L"A?B", L"T"},
    {L"\x00e9\x4e2d\x1f600", L"???", L"T"},
    // "*" any run, the empty one too
    {L"A", L"A*", L"T"},
    {L"BA", L"A*", L"nil"},
    {L"", L"*", L"T"},
    {L"ABC", L"*B*", L"T"},
    {L"ABC", L"*D*", L"nil"},
    {L"ABCABC", L"*B*C", L"T"},
    {L"ABAB", L"A*B*A", L"nil"},
    {L"ABABA", L"A*B*A", L"T"},
    {L"AXBXC", L"A**C", L"T"},
    {L"A\nB", L"A*B", L"T"},
    {L"AAB", L"*AB", L"T"},
    {L"AB", L"*A*B*", L"T"},
    {L"BA", L"*A*B*", L"nil"},
    {L"ab", L"a*?b", L"nil"},
    {L"axb", L"a*?b", L"T"},
    // classes, ranges and "[~...]"
    {L"B", L"[ABC]", L"T"},
    {L"D", L"[ABC]", L"nil"},
    {L"m", L"[a-z]", L"T"},
    {L"M", L"[a-z]", L"nil"},
    {L"AB", L"[A]B", L"T"},
    {L"-", L"[a-]", L"T"},
    {L"-", L"[-a]", L"T"},
    {L"b", L"[a-]", L"nil"},
    {L"]", L"[]a]", L"T"},
    {L"a", L"[]a]", L"T"},
    {L"X", L"[~A]", L"T"},
    {L"A", L"[~A]", L"nil"},
    {L"5", L"[~0-9]", L"nil"},
    {L"x", L"[~0-9]", L"T"},
    {L"x", L"[~~]", L"T"},
    {L"~", L"[~~]", L"nil"},
    {L"z", L"[z-a]", L"nil"},
    // inside a class every character but "]", "-" and "`" is itself
    {L"*", L"[*?]", L"T"},
    {L"x", L"[*?]", L"nil"},
    {L"#", L"[#@.]", L"T"},
    {L"5", L"[#@.]", L"nil"},
    {L",", L"[,]", L"T"},
    {L"]", L"[`]]", L"T"},
    {L"-", L"[a`-z]", L"T"},
    {L"b", L"[a`-z]", L"nil"},
    // "`" makes the next character itself
    {L"A*", L"A`*", L"T"},
    {L"AB", L"A`*", L"nil"},
    {L"A", L"`A", L"T"},
    {L"A,B", L"A`,B", L"T"},
    {L"#", L"`#", L"T"},
    {L"1", L"`#", L"nil"},
    {L"d", L"`d", L"T"},
    {L"5", L"`d", L"nil"},
    {L"`", L"``", L"T"},
    // "," separates alternatives; the empty pattern has one empty alternative
    {L"AB", L"X*,A?", L"T"},
    {L"B", L"A,B,C", L"T"},
    {L"A", L"X,", L"nil"},
    {L"", L"X,", L"T"},
    {L"", L"", L"T"},
    {L"A", L"", L"nil"},
    {L"", L",,", L"T"},
    {L",", L",,", L"nil"},
    // a tilde opening the whole pattern is dropped; anywhere else it is itself
    {L"ABC", L"~A*", L"T"},
    {L"B", L"~A*", L"nil"},
    {L"", L"~", L"T"},
    {L"~", L"~", L"nil"},
    {L"~A", L"~~A", L"T"},
    {L"~A", L"A,~A", L"T"},
    // what other pattern languages give a meaning to is itself here
    {L"A+", L"A+", L"T"},
    {L"AA", L"A+", L"nil"},
    {L"(A|B)", L"(A|B)", L"T"},
    {L"A", L"(A|B)", L"nil"},
    {L"a{2}", L"a{2}", L"T"},
    {L"^A$", L"^A$", L"T"},
    {L"A", L"^A$", L"nil"},
    {L"\\d", L"\\d", L"T"},
    {L"5", L"\\d", L"nil"},
    {L"(a|a)xc", L"(a|a)*[cd]", L"T"},
    {L"aaaab", L"(a|a)*[cd]", L"nil"},
    // an open "[" or a lone backquote at the end matches nothing; the
    // alternatives before it still count
    {L"A", L"A`", L"nil"},
    {L"A`", L"A`", L"nil"},
    {L"A", L"[A", L"nil"},
    {L"A", L"[", L"nil"},
    {L"A", L"[A,A", L"nil"},
    {L"A", L"[~]", L"nil"},
    {L"A", L"A,[", L"T"},
    {L"A", L"A,B`", L"T"},
};

TEST(LispWcmatch, EveryElementAndEdgeOfAPattern)
{
    for (const WcmatchCase& row : wcmatchCases)
        EXPECT_EQ(lispToText(match(row.text, row.pattern)), row.answer)
            << narrow(row.text) << " against " << narrow(row.pattern);
}

TEST(LispWcmatch, LongTextsMatchWhole)
{
    const std::wstring text = L"A" + std::wstring(99999, L'x');
    EXPECT_EQ(lispToText(match(text, L"A*")), L"T");
    EXPECT_EQ(lispToText(match(text, L"A*y")), L"nil");
    EXPECT_EQ(lispToText(match(std::wstring(100000, L'7'), L"#*")), L"T");
}

// Stars over a long text drove a backtracking engine to its limit, where it
// answered nil for texts that match.
TEST(LispWcmatch, ManyStarsOverALongTextAnswerAtOnce)
{
    const std::wstring run(100000, L'a');
    struct Case {
        std::wstring text;
        const wchar_t* pattern;
        const wchar_t* answer;
    };
    const Case cases[] = {
        {run, L"*a*a*a*a*a*a*a*a*b", L"nil"},
        {run + L"b", L"*a*a*a*a*a*a*a*a*b", L"T"},
        {run + L"b" + run, L"*a*a*a*a*a*a*a*a*b*a*a*a*a*a*a*a*a", L"T"},
        {run + L"c" + run, L"*a*a*a*a*a*a*a*a*b*a*a*a*a*a*a*a*a", L"nil"},
        {run + L"b1" + run, L"*a*a*a*a*a*a*a*a*b*", L"T"},
        {run, L"*?*?*?*?*?*?*?*?*?*?#", L"nil"},
    };
    for (const Case& row : cases) {
        const auto begin = std::chrono::steady_clock::now();
        EXPECT_EQ(lispToText(match(row.text, row.pattern)), row.answer) << narrow(row.pattern);
        EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1)) << narrow(row.pattern);
    }
}

} // namespace
