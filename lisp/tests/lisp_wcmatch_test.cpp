// WCMATCH on long texts and on patterns the engine cannot run.

#include "lisp_builtins.h"
#include "lisp_test_support.h"

#include <gtest/gtest.h>

namespace {

LispCell match(const std::wstring& text, const std::wstring& pattern)
{
    const LispCell arguments[] = {LispCell::string(text), LispCell::string(pattern)};
    return lispWcmatch(arguments);
}

TEST(LispWcmatch, LongTextsMatchWhole)
{
    const std::wstring text = L"A" + std::wstring(99999, L'x');
    EXPECT_EQ(lispToText(match(text, L"A*")), L"T");
    EXPECT_EQ(lispToText(match(text, L"A*y")), L"nil");
    EXPECT_EQ(lispToText(match(std::wstring(100000, L'7'), L"#*")), L"T");
}

TEST(LispWcmatch, PatternsPastTheEngineGiveNil)
{
    // Backtracking of 2^40 paths: the engine's match limit ends it as no match.
    const std::wstring text = std::wstring(40, L'a') + L"b";
    EXPECT_EQ(lispToText(match(text, L"(a|a)*[cd]")), L"nil");
    EXPECT_EQ(lispToText(match(L"a", L"a{99999999999}")), L"nil");
    EXPECT_EQ(lispToText(match(L"a", L"(?<")), L"nil");
}

} // namespace
