// An evaluation stops when its flag is set from another thread (Esc) and
// when the values it keeps pass the memory bound; either way the thread is
// free for the next evaluation, and running out of memory gives back what
// the evaluation made.

#include "lisp_memory.h"
#include "lisp_stack.h"
#include "lisp_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

const std::wstring outOfMemory = L";error; out of memory!";

// Evaluates the line on a thread of the workers' size that watches a flag,
// set from this thread after the delay (before the start when negative).
LispOutcome evaluateCancelledAfter(const std::wstring& line, std::chrono::milliseconds delay)
{
    std::atomic<bool> cancel{delay.count() < 0};
    std::atomic<bool> started{false};
    LispOutcome outcome;
    std::thread setter([&] {
        while (!started)
            std::this_thread::yield();
        std::this_thread::sleep_for(delay);
        cancel = true;
    });
    onThreadWithStack(lispWorkerStackSize, [&] {
        LispCancelWatch watch(cancel);
        started = true;
        outcome = evaluateLine(line);
    });
    setter.join();
    return outcome;
}

TEST(LispCancel, ASetFlagEndsTheRunningEvaluationAtItsNextStep)
{
    buildGlobalEnvironment();
    evaluateLine(L"(DEFUN SPIN (N) (WHILE T (SETQ N (+ N 1))))");
    evaluateLine(L"(SETQ I 0)");
    const wchar_t* endless[] = {
        L"(WHILE T)",                                         // a loop with no form to step through
        L"(REPEAT 2000000000 1)",                             // nor here
        L"(WHILE T (SETQ I (+ I 1)))",                        // a global counter
        L"(SPIN 0)",                                          // inside a function
        L"(VL-REMOVE-IF (LAMBDA (X) (WHILE T)) '(1 2 3))",    // inside a built-in's own evaluation
        L"(COND ((WHILE T)) (T 1))",
    };
    for (const wchar_t* line : endless) {
        const auto begin = std::chrono::steady_clock::now();
        const LispOutcome outcome = evaluateCancelledAfter(line, std::chrono::milliseconds(30));
        EXPECT_EQ(outcome.error, lispCancelText) << narrow(line);
        EXPECT_EQ(outcome.value, L"nil") << narrow(line);
        EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5)) << narrow(line);
    }
    // What the loop bound before the cancel stays bound.
    EXPECT_NE(evaluateLine(L"I").value, L"0");
    EXPECT_EQ(evaluateLine(L"(+ 1 2)").value, L"3");
}

TEST(LispCancel, AFlagSetBeforehandStopsTheFirstFormAndOnlyWhileWatched)
{
    buildGlobalEnvironment();
    evaluateLine(L"(SETQ HIT 0)");
    const LispOutcome outcome = evaluateCancelledAfter(L"(SETQ HIT 1)", std::chrono::milliseconds(-1));
    EXPECT_EQ(outcome.error, lispCancelText);
    EXPECT_EQ(evaluateLine(L"HIT").value, L"0");

    // The same thread, no longer watching, evaluates to the end.
    std::atomic<bool> set{true};
    LispOutcome after;
    onThreadWithStack(lispWorkerStackSize, [&] {
        {
            LispCancelWatch watch(set);
        }
        after = evaluateLine(L"(REPEAT 3 (SETQ HIT (+ HIT 1)))");
    });
    EXPECT_EQ(after.error, L"");
    EXPECT_EQ(after.value, L"3");
}

// A single built-in over a list of a million and a half elements runs for
// a good part of a second; the flag stops it inside, with nothing after it
// in the line to notice the flag instead.
TEST(LispCancel, ABuiltInOverALongListStopsInsideAtTheFlag)
{
    buildGlobalEnvironment();
    ASSERT_EQ(evaluateLine(L"(BEGIN (SETQ BIG '()) (REPEAT 1500000 (SETQ BIG (CONS 1 BIG))) (LENGTH BIG))").value,
              L"1500000");
    const wchar_t* lines[] = {
        L"(SUBST 2 1 BIG)",
        L"(VL-REMOVE-NTH 0 BIG)",
        L"(STRCAT BIG)", // the list printed
        L"(MEMBER 2 BIG)",
    };
    for (const wchar_t* line : lines) {
        const LispOutcome outcome = evaluateCancelledAfter(line, std::chrono::milliseconds(30));
        EXPECT_EQ(outcome.error, lispCancelText) << narrow(line);
        EXPECT_EQ(outcome.value.substr(0, 40), L"nil") << narrow(line); // a whole value would be long
    }
    EXPECT_EQ(evaluateLine(L"(LENGTH (VL-REMOVE-NTH 0 (SUBST 2 1 '(1 1 3))))").value, L"2");
    evaluateLine(L"(SETQ BIG NIL)");
}

// A pattern whose piece between two stars nearly matches at every place of
// a text of a million characters takes seconds to answer; the flag stops it.
TEST(LispCancel, AWildcardMatchOverALongTextStopsInsideAtTheFlag)
{
    buildGlobalEnvironment();
    evaluateLine(L"(BEGIN (SETQ TEXT \"a\") (REPEAT 20 (SETQ TEXT (STRCAT TEXT TEXT))))");
    evaluateLine(L"(BEGIN (SETQ PIECE \"a\") (REPEAT 10 (SETQ PIECE (STRCAT PIECE PIECE))))");
    ASSERT_EQ(evaluateLine(L"(STRLEN TEXT)").value, L"1048576");
    const auto begin = std::chrono::steady_clock::now();
    const LispOutcome outcome
        = evaluateCancelledAfter(L"(WCMATCH TEXT (STRCAT \"*\" PIECE \"b*\"))", std::chrono::milliseconds(30));
    EXPECT_EQ(outcome.error, lispCancelText);
    EXPECT_EQ(outcome.value, L"nil");
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
    EXPECT_EQ(evaluateLine(L"(WCMATCH (STRCAT (SUBSTR TEXT 1 2000) \"b\") (STRCAT \"*\" PIECE \"b*\"))").value,
              L"T");
    evaluateLine(L"(SETQ TEXT NIL PIECE NIL)");
}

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
