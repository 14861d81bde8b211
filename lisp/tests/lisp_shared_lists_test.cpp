// Lists built by CONS, CDR and APPEND share their tails: every holder keeps
// the value it was given, the built-ins read through shared storage, and a
// long list is built, walked, compared, printed and freed in linear time
// without deep recursion.

#include "lisp_test_support.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

struct Row {
    const wchar_t* text;
    const wchar_t* value;
};

// Rows evaluated in order, each against its printed value.
void expectRows(std::initializer_list<Row> rows)
{
    for (const Row& row : rows) {
        const LispOutcome outcome = evaluateLine(row.text);
        EXPECT_EQ(narrow(outcome.value), narrow(row.value)) << narrow(row.text);
        EXPECT_EQ(narrow(outcome.error), "") << narrow(row.text);
    }
}

// A stack far smaller than any recursion as deep as these lists are long:
// half of it is kept free below the deepest evaluation.
constexpr std::size_t smallStack = 1024 * 1024;

TEST(LispSharedLists, HoldersKeepTheirValuesWhateverIsBuiltOnTheirTails)
{
    buildGlobalEnvironment();
    expectRows({
        // A short list given to two holders, each extended by CONS.
        {L"(SETQ BASE '(1 2 3))", L"(1 2 3)"},
        {L"(SETQ A (CONS 0 BASE) B (CONS 9 BASE))", L"(9 1 2 3)"},
        {L"(LIST A B BASE)", L"((0 1 2 3) (9 1 2 3) (1 2 3))"},
        // Longer ones, where the tail is shared rather than copied.
        {L"(SETQ BIG '(1 2 3 4 5 6 7 8 9 10))", L"(1 2 3 4 5 6 7 8 9 10)"},
        {L"(SETQ X (CONS 'A BIG) Y (CONS 'B BIG))", L"(B 1 2 3 4 5 6 7 8 9 10)"},
        {L"(SETQ X2 (CONS 'C X) Y2 (CONS 'D Y) X3 (CONS 'E X))", L"(E A 1 2 3 4 5 6 7 8 9 10)"},
        {L"(LIST X Y X2 Y2 X3)", L"((A 1 2 3 4 5 6 7 8 9 10) (B 1 2 3 4 5 6 7 8 9 10) (C A 1 2 3 4 5 6 7 8 9 10) "
                                 L"(D B 1 2 3 4 5 6 7 8 9 10) (E A 1 2 3 4 5 6 7 8 9 10))"},
        {L"BIG", L"(1 2 3 4 5 6 7 8 9 10)"},
        {L"(LIST (EQUAL (CDR X) (CDR Y)) (EQUAL (CDR (CDR X2)) BIG) (EQUAL X Y) (EQUAL X2 X3))", L"(T T nil nil)"},
        // CONS onto the rest of a list, and onto what MEMBER found.
        {L"(SETQ Z (CONS 'F (CDR BIG)))", L"(F 2 3 4 5 6 7 8 9 10)"},
        {L"(SETQ M (MEMBER 5 BIG))", L"(5 6 7 8 9 10)"},
        {L"(SETQ M2 (CONS 4 M))", L"(4 5 6 7 8 9 10)"},
        {L"(LIST (LENGTH Z) (LENGTH M) (LENGTH M2) (LENGTH BIG))", L"(10 6 7 10)"},
        // APPEND shares its last list: building on that list or on the
        // result leaves the others as they were.
        {L"(SETQ J (APPEND '(P Q) BIG))", L"(P Q 1 2 3 4 5 6 7 8 9 10)"},
        {L"(SETQ K (CONS 'R BIG) J2 (APPEND J '(S)) J3 (CONS 'T J))", L"(T P Q 1 2 3 4 5 6 7 8 9 10)"},
        {L"(LIST J K J2)", L"((P Q 1 2 3 4 5 6 7 8 9 10) (R 1 2 3 4 5 6 7 8 9 10) (P Q 1 2 3 4 5 6 7 8 9 10 S))"},
        {L"(LIST (CAR J) (CADR J) (NTH 2 J) (NTH 11 J) (LAST J) (LENGTH J))", L"(P Q 1 10 10 12)"},
        // Dotted pairs, nil and nested lists.
        {L"(CONS 1 2)", L"(1 . 2)"},
        {L"(CONS 0 (CONS 1 2))", L"(0 1 . 2)"},
        {L"(CDR (CONS 1 2))", L"2"},
        {L"(CONS 1 '())", L"(1)"},
        {L"(CONS 1 ())", L"(1)"},
        {L"(CONS '() '())", L"(())"},
        {L"(APPEND '() '())", L"()"},
        {L"(SETQ N (CONS '(1 2) '((3) 4)))", L"((1 2) (3) 4)"},
        {L"(CONS (CAR N) (CONS (CADR N) N))", L"((1 2) (3) (1 2) (3) 4)"},
        {L"(APPEND N (CONS 'X '(Y)))", L"((1 2) (3) 4 X Y)"},
        {L"N", L"((1 2) (3) 4)"},
    });
}

// A list grown by CONS in a loop spans several stretches of storage; every
// built-in reads it as the one list it is.
TEST(LispSharedLists, BuiltInsReadListsGrownByConsAsAWhole)
{
    buildGlobalEnvironment();
    expectRows({
        {L"(SETQ L '() I 0)", L"0"},
        {L"(WHILE (< I 3000) (SETQ L (CONS I L) I (+ I 1)))", L"nil"},
        {L"(LIST (LENGTH L) (CAR L) (CADR L) (NTH 1500 L) (NTH 2999 L) (NTH 3000 L) (LAST L))",
         L"(3000 2999 2998 1499 0 nil 0)"},
        {L"(SETQ R (REVERSE L) DONE 0)", L"0"},
        {L"(LIST (CAR R) (NTH 1024 R) (LAST R) (LENGTH R))", L"(0 1024 2999 3000)"},
        {L"(LIST (EQUAL L (REVERSE R)) (EQUAL L R) (EQUAL (CDR L) (CDR (REVERSE R))))", L"(T nil T)"},
        {L"(LENGTH (MEMBER 100 L))", L"101"},
        {L"(CAR (MEMBER 100 L))", L"100"},
        {L"(LENGTH (VL-REMOVE 7 L))", L"2999"},
        {L"(NTH 2991 (VL-REMOVE-NTH 5 L))", L"7"},
        {L"(NTH 1000 (SUBST 'HERE 1999 L))", L"HERE"},
        {L"(SETQ W L SUM 0)", L"0"},
        {L"(WHILE (CAR W) (SETQ SUM (+ SUM (CAR W)) W (CDR W)))", L"nil"},
        {L"SUM", L"4498500"},
        // Printed across the stretches, smallest case first.
        {L"(SETQ S '() I 0)", L"0"},
        {L"(WHILE (< I 12) (SETQ S (CONS I S) I (+ I 1)))", L"nil"},
        {L"S", L"(11 10 9 8 7 6 5 4 3 2 1 0)"},
        {L"(APPEND S '(X))", L"(11 10 9 8 7 6 5 4 3 2 1 0 X)"},
        {L"(APPEND '(X) S)", L"(X 11 10 9 8 7 6 5 4 3 2 1 0)"},
        // Data pairs collected by CONS, found by ASSOC.
        {L"(SETQ P '() I 0)", L"0"},
        {L"(WHILE (< I 50) (SETQ P (CONS (CONS I (* I I)) P) I (+ I 1)))", L"nil"},
        {L"(LIST (ASSOC 7 P) (ASSOC 49 P) (ASSOC 50 P) (CDR (ASSOC 0 P)))", L"((7 . 49) (49 . 2401) nil 0)"},
        // A fresh list put in front of a long one by APPEND, twice.
        {L"(SETQ F1 (APPEND (LIST 'A) L) F2 (APPEND (LIST 'B 'C) L) DONE 0)", L"0"},
        {L"(LIST (LENGTH F1) (CAR F1) (NTH 1 F1) (LENGTH F2) (NTH 2 F2) (LAST F2) (LENGTH L))",
         L"(3001 A 2999 3002 2999 0 3000)"},
    });
}

// Storage chained a hundred thousand stretches long: each step of the loop
// takes the place in front of the list for a second holder first.
TEST(LispSharedLists, ListsOfManyStretchesNeedNoDeepStack)
{
    buildGlobalEnvironment();
    onThreadWithStack(smallStack, [] {
        expectRows({
            {L"(SETQ L '() I 0)", L"0"},
            {L"(WHILE (< I 100000) (SETQ SIDE (CONS 'S L) L (CONS I L) I (+ I 1)))", L"nil"},
            {L"(LIST (LENGTH L) (LENGTH SIDE) (CAR SIDE) (NTH 50000 L) (LAST L))", L"(100000 100000 S 49999 0)"},
            {L"(EQUAL L (REVERSE (REVERSE L)))", L"T"},
            {L"(SETQ C (CDR SIDE) DONE 0)", L"0"},
            {L"(LIST (EQUAL C (CDR L)) (EQUAL SIDE L) (EQUAL (CDR C) (CDR (CDR L))))", L"(T nil T)"},
        });
        const LispOutcome printed = evaluateLine(L"L");
        EXPECT_EQ(printed.value.size(), 588891u);
        EXPECT_TRUE(printed.value.starts_with(L"(99999 99998 ")) << narrow(printed.value.substr(0, 40));
        EXPECT_TRUE(printed.value.ends_with(L" 2 1 0)"));
        expectRows({{L"(SETQ L 0 SIDE 0 C 0)", L"0"}});
    });
}

// A million elements by CONS in a WHILE loop, as a program builds them.
TEST(LispSharedLists, AMillionConsesAreBuiltWalkedComparedAndFreed)
{
    buildGlobalEnvironment();
    onThreadWithStack(smallStack, [] {
        expectRows({
            {L"(SETQ L '() I 0)", L"0"},
            {L"(WHILE (< I 1000000) (SETQ L (CONS I L) I (+ I 1)))", L"nil"},
            {L"(LIST (LENGTH L) (CAR L) (NTH 999999 L) (LAST L))", L"(1000000 999999 0 0)"},
            {L"(SETQ R (REVERSE L) DONE 0)", L"0"},
            {L"(LIST (CAR R) (LAST R) (EQUAL L R) (EQUAL L (REVERSE R)))", L"(0 999999 nil T)"},
            {L"(LENGTH (MEMBER 0 L))", L"1"},
        });
        const LispOutcome printed = evaluateLine(L"R");
        EXPECT_TRUE(printed.value.starts_with(L"(0 1 2 3 ")) << narrow(printed.value.substr(0, 40));
        EXPECT_TRUE(printed.value.ends_with(L" 999998 999999)"));
        expectRows({{L"(SETQ L 0 R 0)", L"0"}});
    });
}

} // namespace
