// An evaluation stops when the values it keeps pass the memory bound, gives
// back what it made, and the next evaluation runs.

#include "lisp_memory.h"
#include "lisp_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::wstring outOfMemory = L";error; out of memory!";

TEST(LispMemory, AGrowingEvaluationStopsAtTheBoundAndGivesBackWhatItMade)
{
    buildGlobalEnvironment();
    evaluateLine(L"(SETQ KEPT 5)");
    evaluateLine(L"(SETQ L NIL)");
    // A text of 65,536 characters, whose copies fill the memory in a few
    // thousand turns.
    evaluateLine(L"(BEGIN (SETQ PIECE \"0123456789ABCDEF\") (REPEAT 12 (SETQ PIECE (STRCAT PIECE PIECE))))");
    evaluateLine(L"(DEFUN GROW (/ LOCAL) (WHILE T (SETQ LOCAL (CONS (STRCAT PIECE) LOCAL))))");
    struct Case {
        const wchar_t* line;
        const wchar_t* check; // an expression whose value is the same before and after
        const wchar_t* value;
    };
    const Case cases[] = {
        {L"(WHILE T (SETQ L (CONS 1 L)))", L"L", L"nil"},
        {L"(GROW)", L"KEPT", L"5"},
        // Global variables the evaluation set get their values back, and the
        // ones it bound first are unbound again.
        {L"(BEGIN (SETQ KEPT 6) (SETQ FRESH NIL) (WHILE T (SETQ FRESH (CONS (STRCAT PIECE) FRESH))))",
         L"(LIST KEPT (STRLEN PIECE))", L"(5 65536)"},
        {L"(BEGIN (SETQ L (LIST 1 2)) (WHILE T (SETQ L (APPEND L L))))", L"L", L"nil"},
    };
    for (const Case& c : cases) {
        const std::size_t before = lispMemoryInUse();
        const LispOutcome outcome = evaluateLine(c.line);
        EXPECT_EQ(outcome.error, outOfMemory) << narrow(c.line);
        EXPECT_EQ(outcome.value, L"nil") << narrow(c.line);
        EXPECT_EQ(evaluateLine(c.check).value, c.value) << narrow(c.line);
        EXPECT_LT(lispMemoryInUse(), before + (std::size_t(1) << 20)) << narrow(c.line);
    }
    EXPECT_EQ(evaluateLine(L"FRESH").error, L";error; undefined symbol 'FRESH'\n");
    EXPECT_EQ(evaluateLine(L"(+ 1 2)").value, L"3");
}

TEST(LispMemory, ValuesWithinTheBoundAreKeptAcrossEvaluations)
{
    buildGlobalEnvironment();
    // A million elements and a text of four million characters: some 72 MB.
    const LispOutcome list = evaluateLine(L"(BEGIN (SETQ BIG '()) (REPEAT 1000000 (SETQ BIG (CONS 1 BIG))) (LENGTH BIG))");
    EXPECT_EQ(list.error, L"");
    EXPECT_EQ(list.value, L"1000000");
    const LispOutcome text =
        evaluateLine(L"(BEGIN (SETQ S \"0123456789ABCDEF\") (REPEAT 18 (SETQ S (STRCAT S S))) (STRLEN S))");
    EXPECT_EQ(text.error, L"");
    EXPECT_EQ(text.value, L"4194304");
    EXPECT_EQ(evaluateLine(L"(LENGTH BIG)").value, L"1000000");
    // Let go of, they no longer count.
    const std::size_t held = lispMemoryInUse();
    evaluateLine(L"(SETQ BIG NIL S NIL)");
    EXPECT_LT(lispMemoryInUse() + (std::size_t(60) << 20), held);
}

} // namespace
