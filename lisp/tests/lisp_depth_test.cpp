// Runaway nesting gives ";error; nesting too deep!", never a crash, on the
// main thread and on a thread with the workers' stack size.

#include "lisp_stack.h"
#include "lisp_test_support.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <string>

namespace {

const std::wstring tooDeep = L";error; nesting too deep!";

void defineRecursion()
{
    buildGlobalEnvironment();
    evaluateLine(L"(DEFUN F (N) (IF (< N 1) 0 (+ 1 (F (- N 1)))))");
}

void recursionOutcomes()
{
    const LispOutcome thousand = evaluateLine(L"(F 1000)");
    EXPECT_EQ(thousand.value, L"1000");
    EXPECT_EQ(thousand.error, L"");

    const LispOutcome runaway = evaluateLine(L"(F 1000000)");
    EXPECT_EQ(runaway.value, L"nil");
    EXPECT_EQ(runaway.error, tooDeep);

    // An endless recursion whose SETQ would clear an ordinary error still ends.
    evaluateLine(L"(DEFUN G () (SETQ X (G)) (G))");
    const LispOutcome endless = evaluateLine(L"(G)");
    EXPECT_EQ(endless.value, L"nil");
    EXPECT_EQ(endless.error, tooDeep);

    // Evaluation works again afterwards.
    EXPECT_EQ(evaluateLine(L"(F 10)").value, L"10");
}

TEST(LispDepth, RecursionOnTheMainThread)
{
    defineRecursion();
    recursionOutcomes();
}

TEST(LispDepth, RecursionOnAWorkerSizedThread)
{
    defineRecursion();
    onThreadWithStack(lispWorkerStackSize, recursionOutcomes);
}

TEST(LispDepth, RecursionOnASmallStackStillStops)
{
    defineRecursion();
    onThreadWithStack(256 * 1024, [] {
        const LispOutcome runaway = evaluateLine(L"(F 1000000)");
        EXPECT_EQ(runaway.error, tooDeep);
    });
}

TEST(LispDepth, DeepTextsReadPrintAndEvaluate)
{
    buildGlobalEnvironment();
    // 100,000 opening parentheses: read (closed at the end), evaluated to the limit.
    const LispOutcome opens = evaluateLine(std::wstring(100000, L'('));
    EXPECT_EQ(opens.value, L"nil");
    EXPECT_EQ(opens.error, tooDeep);

    // A quoted list nested 10,000 deep reads, prints whole and compares.
    const std::wstring nested = std::wstring(10000, L'(') + L"1" + std::wstring(10000, L')');
    const LispOutcome quoted = evaluateLine(L"'" + nested);
    EXPECT_EQ(quoted.value, nested);
    EXPECT_EQ(quoted.error, L"");
    evaluateLine(L"(SETQ DEEP '" + nested + L")");
    EXPECT_EQ(evaluateLine(L"(EQUAL DEEP DEEP)").value, L"T");

    // The same nesting as code runs to the limit or through, never crashes.
    std::wstring code;
    for (int i = 0; i < 10000; ++i)
        code += L"(CAR ";
    code += L"'(1)" + std::wstring(10000, L')');
    const LispOutcome cars = evaluateLine(code);
    EXPECT_TRUE(cars.error.empty() || cars.error == tooDeep) << narrow(cars.error);
}

// Far deeper than comparing, printing or freeing by recursion could go.
TEST(LispDepth, AVeryDeepListIsBuiltComparedPrintedAndFreed)
{
    buildGlobalEnvironment();
    evaluateLine(L"(SETQ L '() I 0)");
    const LispOutcome built = evaluateLine(L"(WHILE (< I 300000) (SETQ L (LIST L) I (+ I 1)))");
    EXPECT_EQ(built.error, L"");
    EXPECT_EQ(evaluateLine(L"(EQUAL L (LIST (CAR L)))").value, L"T");
    EXPECT_EQ(evaluateLine(L"(STRLEN (STRCAT L))").value, L"600002");
    evaluateLine(L"(SETQ L 0)"); // frees the list
    EXPECT_EQ(evaluateLine(L"L").value, L"0");
}

} // namespace
