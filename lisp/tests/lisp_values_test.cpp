// Value semantics of shared lists, closures, errors and the printer.

#include "lisp_builtins.h"
#include "lisp_host.h"
#include "lisp_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

// Rows evaluated in order: (text, printed value).
void expectValues(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> rows)
{
    // Rows share one global environment, so a later row reads what an earlier SETQ or DEFUN left
    // there. The error text must be empty as well, because a failed line can also print nil and
    // would otherwise pass for a correct nil.
    for (const auto& [text, value] : rows) {
        const LispOutcome outcome = evaluateLine(text);
        EXPECT_EQ(narrow(outcome.value), narrow(value)) << narrow(text);
        EXPECT_EQ(narrow(outcome.error), "") << narrow(text);
    }
}

// BASE is extended twice, and so is R, which is itself the tail of A. If APPEND wrote its new
// elements into storage that another holder reads, B's 4 would show up in A, or the 9 of R2 in A
// and R3. The LIST rows read the earlier holders again after each pair of extensions to catch
// that.
TEST(LispValues, ListsSharingStorageStayIndependent)
{
    buildGlobalEnvironment();
    expectValues({
        {L"(SETQ BASE (APPEND '(1) '(2)))", L"(1 2)"},
        {L"(SETQ A (APPEND BASE '(3)))", L"(1 2 3)"},
        {L"(SETQ B (APPEND BASE '(4 5)))", L"(1 2 4 5)"},
        {L"(LIST BASE A B)", L"((1 2) (1 2 3) (1 2 4 5))"},
        {L"(SETQ R (CDR A))", L"(2 3)"},
        {L"(SETQ R2 (APPEND R '(9)))", L"(2 3 9)"},
        {L"(SETQ R3 (APPEND R '(8)))", L"(2 3 8)"},
        {L"(LIST A R R2 R3)", L"((1 2 3) (2 3) (2 3 9) (2 3 8))"},
        {L"(SETQ C (CONS 0 A))", L"(0 1 2 3)"},
        {L"(SETQ S (SUBST 7 2 A))", L"(1 7 3)"},
        {L"A", L"(1 2 3)"},
        {L"(SETQ L '() I 0)", L"0"},
        {L"(WHILE (< I 100) (SETQ L (APPEND L (LIST I)) I (+ I 1)))", L"nil"},
        {L"(LIST (LENGTH L) (CAR L) (LAST L) (NTH 50 L))", L"(100 0 99 50)"},
        {L"(LENGTH (CDR (CDR L)))", L"98"},
    });
    // Walking a list by CDR visits every element once.
    expectValues({
        {L"(SETQ W L SUM 0)", L"0"},
        {L"(WHILE (CAR W) (SETQ SUM (+ SUM (CAR W)) W (CDR W)))", L"nil"},
        {L"SUM", L"4950"},
    });
}

// ADD5 and ADD7 come from one lambda text but from two calls, so each must find its own N: 10 + 5
// is 15 and 10 + 7 is 17. A SETQ whose last value is a closure is expected to print as empty text.
TEST(LispValues, ClosuresKeepTheirEnvironmentAlive)
{
    buildGlobalEnvironment();
    expectValues({
        {L"(DEFUN MAKE-ADDER (N) (LAMBDA (X) (+ X N)))", L"MAKE-ADDER"},
        {L"(SETQ ADD5 (MAKE-ADDER 5) ADD7 (MAKE-ADDER 7))", L""},
        {L"(LIST (ADD5 10) (ADD7 10))", L"(15 17)"},
        // A closure made by a closure reaches both environments.
        {L"(DEFUN CURRY (A) (LAMBDA (B) (LAMBDA (C) (LIST A B C))))", L"CURRY"},
        {L"(((CURRY 1) 2) 3)", L"(1 2 3)"},
        // A closure stored in a local of its own call (a cycle) still works
        // while it is alive, and the call's environment is freed once it is not.
        {L"(DEFUN KEEP (V / F) (SETQ F (LAMBDA () V)) (F))", L"KEEP"},
        {L"(KEEP 4)", L"4"},
        {L"(DEFUN LEAK (V / F) (SETQ F (LAMBDA () V)) F)", L"LEAK"},
        {L"((LEAK 6))", L"6"},
        // The global names a lambda reads are looked up when it runs.
        {L"(SETQ G (LAMBDA () LATER))", L""},
        {L"(SETQ LATER 3)", L"3"},
        {L"(G)", L"3"},
    });
}

// In KEEP, MAKE and NEST the call's environment holds F while F's closure holds that environment.
// MAKE adds a second path to F through the list G, and NEST puts one such cycle inside another.
// Counting live environments shows whether these cycles are released, which the printed values
// can't show.
TEST(LispValues, CallEnvironmentsGoWithTheirLastClosure)
{
    buildGlobalEnvironment();
    expectValues({
        // Closures bound in locals of their own call: cycles through the call's environment.
        {L"(DEFUN KEEP (V / F) (SETQ F (LAMBDA () V)) (F))", L"KEEP"},
        {L"(DEFUN MAKE (V / F G) (SETQ F (LAMBDA () V) G (LIST F 1)) F)", L"MAKE"},
        {L"(DEFUN NEST (V / F) (SETQ F (LAMBDA (W / H) (SETQ H (LAMBDA () (LIST V W))) H)) (F 2))", L"NEST"},
    });
    // The baseline is taken after the DEFUN rows, so whatever the definitions themselves keep
    // alive is already in it and only the calls below can change the count.
    const long before = LispEnvironment::liveCount();
    expectValues({
        {L"(KEEP 4)", L"4"},
        {L"((MAKE 5))", L"5"},
        {L"((NEST 1))", L"(1 2)"},
    });
    EXPECT_EQ(LispEnvironment::liveCount(), before);
    expectValues({
        {L"(SETQ HELD (MAKE 6) NESTED (NEST 3))", L""},
        {L"(LIST (HELD) (NESTED))", L"(6 (3 2))"},
    });
    // HELD and NESTED still refer to closures, so their environments must survive the end of the
    // calls. Overwriting both names with 0 drops the last outside references, and the count must
    // return exactly to the baseline.
    EXPECT_GT(LispEnvironment::liveCount(), before);
    expectValues({{L"(SETQ HELD 0 NESTED 0)", L"0"}});
    EXPECT_EQ(LispEnvironment::liveCount(), before);
}

// BIG's parameter LIMIT is 10, but the predicate reads the global 100. So 50 stays and only 200
// goes; with the parameter in force the result would be (1).
TEST(LispValues, VlRemoveIfRunsItsPredicateInTheGlobalEnvironment)
{
    buildGlobalEnvironment();
    expectValues({
        {L"(SETQ LIMIT 100)", L"100"},
        {L"(DEFUN BIG (L LIMIT) (VL-REMOVE-IF (LAMBDA (X) (> X LIMIT)) L))", L"BIG"},
        {L"(BIG '(1 50 200) 10)", L"(1 50)"},
    });
}

// Keeps each registration as owned strings, since the arguments are views and the test reads them
// only after the evaluation has returned.
class RecordingHost : public LispHost {
public:
    struct Command {
        std::wstring name, target, description, module;
        int toolbarId;
    };
    void addCommand(std::wstring_view name, std::wstring_view target, std::wstring_view description,
                    std::wstring_view moduleFile, int toolbarCommandId) override
    {
        commands.push_back({std::wstring(name), std::wstring(target), std::wstring(description),
                            std::wstring(moduleFile), toolbarCommandId});
    }
    std::vector<Command> commands;
};

TEST(LispValues, DefunOfACommandRegistersIt)
{
    buildGlobalEnvironment();
    // The global N is set first so that the last checks can tell whether the local N of HELLO, set
    // to 5 by the call, leaked out.
    evaluateLine(L"(SETQ N 'OUTER)");
    RecordingHost host;
    setLispHost(&host);
    const LispOutcome defined = evaluateLine(L"(DEFUN C:HELLO ( / N) (SETQ N 5))");
    evaluateLine(L"(DEFUN PLAIN () 1)");
    // The host is a local of this test, so it is detached before it goes out of scope; later
    // DEFUNs must not reach it through a dangling pointer.
    setLispHost(nullptr);

    EXPECT_EQ(defined.value, L"HELLO");
    // One entry for two DEFUNs shows that PLAIN, which has no C: prefix, was not registered.
    // ASSERT stops here on a mismatch because the next lines index the first entry.
    ASSERT_EQ(host.commands.size(), 1u);
    EXPECT_EQ(host.commands[0].name, L"HELLO");
    EXPECT_EQ(host.commands[0].target, L"(HELLO)");
    EXPECT_EQ(host.commands[0].description, L"");
    EXPECT_EQ(host.commands[0].module, L"TarvexLispExtension.tvx");
    EXPECT_EQ(host.commands[0].toolbarId, 0);

    EXPECT_EQ(evaluateLine(L"(HELLO)").value, L"5");
    EXPECT_EQ(evaluateLine(L"N").value, L"OUTER");
    // The function is bound under HELLO alone; the prefixed name gets no binding.
    EXPECT_EQ(globalEnvironment.binding(lispName(L"C:HELLO")), nullptr);
}

TEST(LispValues, DefunSplitsParametersFromLocals)
{
    buildGlobalEnvironment();
    // The module's own start-up definition.
    const LispOutcome defined = evaluateLine(
        L"(defun ssfilter (filt / chk ind cnt ss lst lout en ent r rc cs maxc) (setq ind 0) (setq cnt 0) "
        L"(setq lst ()) (setq ss (ssget \"X\")) (setq maxc (sslength ss)) (while (< ind maxc) (setq en (ssname ss ind)) "
        L"(setq ent (entget en)) (setq chk T) (setq r filt) (while (setq rc (car r)) (setq cs (assoc (car rc) ent)) "
        L"(if (not (eq rc cs)) (setq chk nil) ) (setq r (cdr r)) ) (if (eq chk T) (setq lst (append lst (list ent))) ) "
        L"(setq ind (+ ind 1)) ) (setq lout lst) )");
    EXPECT_EQ(defined.value, L"SSFILTER");
    EXPECT_EQ(defined.error, L"");
    // The names after the slash become DEFINE forms at the front of the body. The 20 elements are
    // one leading element, 12 locals and the 7 expressions of the body, so index 12 holds the last
    // local, MAXC.
    expectValues({
        {L"(CADR SSFILTER)", L"(FILT)"},
        {L"(LENGTH (NTH 2 SSFILTER))", L"20"},
        {L"(NTH 12 (NTH 2 SSFILTER))", L"(DEFINE MAXC 0)"},
    });
}

TEST(LispValues, ErrorTextsFitTheirBuffer)
{
    buildGlobalEnvironment();
    const std::wstring name(500, L'Q');
    const LispOutcome outcome = evaluateLine(L"(" + name + L")");
    // The 500-letter name can't fit, so the message fills the buffer up to its terminator. The
    // name is what gets shortened: the closing quote and line break must still be there.
    EXPECT_EQ(outcome.error.size(), LispErrorText::capacity - 1);
    EXPECT_TRUE(outcome.error.starts_with(L";error; undefined symbol 'QQQ"));
    EXPECT_TRUE(outcome.error.ends_with(L"Q'\n"));

    LispErrorText error;
    error.set(std::wstring(1000, L'x'));
    EXPECT_EQ(error.view().size(), 299u);
    EXPECT_EQ(error.c_str()[299], L'\0');
}

LispCell throwOutOfMemory(LispArguments)
{
    throw std::bad_alloc();
}

LispCell throwRange(LispArguments)
{
    throw std::out_of_range("index");
}

TEST(LispValues, ExceptionsBecomeErrorTexts)
{
    // These bindings add two built-ins that throw, to show that a C++ exception ends the line with
    // nil and an error text instead of leaving the evaluator. For out_of_range the text carries
    // the exception's own message, "index".
    const LispBuiltinBinding failing[] = {{L"EXHAUST", throwOutOfMemory}, {L"OVERRUN", throwRange}};
    buildGlobalEnvironment(failing);
    const LispOutcome memory = evaluateLine(L"(LIST 1 (EXHAUST))");
    EXPECT_EQ(memory.value, L"nil");
    EXPECT_EQ(memory.error, L";error; out of memory!");
    // Also from inside a built-in that evaluates Lisp itself.
    const LispOutcome nested = evaluateLine(L"(VL-REMOVE-IF (LAMBDA (X) (OVERRUN)) '(1 2))");
    EXPECT_EQ(nested.value, L"nil");
    EXPECT_EQ(nested.error, L";error; index!");
    EXPECT_EQ(evaluateLine(L"(+ 1 2)").value, L"3");
    buildGlobalEnvironment();
    // The global environment outlives this test, so both names are rebound to nil to keep the
    // throwing functions from being called through them later.
    globalEnvironment[lispName(L"EXHAUST")] = lispNil;
    globalEnvironment[lispName(L"OVERRUN")] = lispNil;
}

TEST(LispValues, TruthAndNil)
{
    // Nil is recognised by the exact text nil, even in a string, and case matters. The empty list,
    // 0 and the empty string all count as true.
    buildGlobalEnvironment();
    EXPECT_TRUE(lispIsNil(lispNil));
    EXPECT_TRUE(lispIsNil(LispCell::string(L"nil")));
    EXPECT_FALSE(lispIsNil(LispCell::string(L"NIL")));
    EXPECT_FALSE(lispIsNil(LispCell::listValue(LispList())));
    EXPECT_FALSE(lispIsNil(LispCell::integerValue(0)));
    EXPECT_FALSE(lispIsNil(LispCell::string(L"")));
    expectValues({
        {L"(WHILE \"nil\" (FOO))", L"nil"},
        {L"(AND 1 \"nil\")", L"nil"},
        {L"(COND (\"nil\" 1) (T 2))", L"2"},
    });
}

TEST(LispPrinter, Values)
{
    // An entity name prints as base plus number in hexadecimal: 1000000 + 5 is f4245. The second
    // base checks that a sum beyond the signed 32-bit range prints as 80000000, with no minus
    // sign. The base is a global, so it is put back to 0 afterwards.
    entityNameBase = 1000000;
    EXPECT_EQ(lispToText(LispCell::entityName(5)), L"<Entity name: f4245>");
    entityNameBase = 0x7fffffff;
    EXPECT_EQ(lispToText(LispCell::entityName(1)), L"<Entity name: 80000000>");
    entityNameBase = 0;
    EXPECT_EQ(lispToText(LispCell::selectionSet(3)), L"<Selection set: 3>");
    EXPECT_EQ(lispToText(LispCell::selectionSet(255)), L"<Selection set: ff>");
    EXPECT_EQ(lispToText(LispCell::integerValue(-7)), L"-7");
    EXPECT_EQ(lispToText(LispCell::realValue(1.0 / 3.0)), L"0.333");
    EXPECT_EQ(lispToText(LispCell::realValue(2.0005)), L"2.001");
    EXPECT_EQ(lispToText(LispCell::realValue(-0.0004)), L"-0.000");
    EXPECT_EQ(lispToText(LispCell::string(L"a\"b")), L"\"a\"b\"");
    EXPECT_EQ(lispToText(LispCell::procValue(lispCar)), L"<Proc>");
    const std::wstring huge = lispToText(LispCell::realValue(1e300));
    char expected[400];
    std::snprintf(expected, sizeof expected, "%.3f", 1e300); // the test runs in the C locale
    EXPECT_EQ(narrow(huge), expected);
    // 1e300 has 301 digits before the point, then the point and three decimals, 305 characters in
    // all, so a short fixed buffer would not hold it.
    EXPECT_EQ(huge.size(), 305u);
    // The symbol with empty text prints nothing but keeps its separators, hence the two spaces.
    EXPECT_EQ(lispToText(LispCell::listValue(LispList{LispCell::integerValue(1), LispCell::symbol(L""), LispCell::integerValue(2)})), L"(1  2)");
}

TEST(LispPrinter, PointAndCellTexts)
{
    // Only lists of two or three numbers give a point text; four elements, an empty list or a bare
    // number give nil. Integers keep their form without decimals.
    EXPECT_EQ(lispPointText(lispRead(L"(10.0 5.0 0.0)")), L"10.000,5.000,0.000");
    EXPECT_EQ(lispPointText(lispRead(L"(10 5)")), L"10,5");
    EXPECT_EQ(lispPointText(lispRead(L"(1 2 3 4)")), L"nil");
    EXPECT_EQ(lispPointText(lispRead(L"()")), L"nil");
    EXPECT_EQ(lispPointText(LispCell::integerValue(5)), L"nil");
    // Here the selection set number is plain decimal, unlike the hexadecimal form lispToText gives
    // it.
    EXPECT_EQ(lispCellText(LispCell::selectionSet(12)), L"12");
    EXPECT_EQ(lispCellText(lispNil), L"nil");
}

TEST(LispGlobal, HoldsTheConstantsAndTheCoreBuiltins)
{
    buildGlobalEnvironment();
    // The exact count means that adding or removing a core built-in requires changing this number
    // too.
    EXPECT_EQ(lispCoreBuiltins().size(), 47u);
    for (const LispBuiltinBinding& builtin : lispCoreBuiltins()) {
        const LispCell* bound = globalEnvironment.binding(lispName(builtin.name));
        ASSERT_NE(bound, nullptr);
        EXPECT_EQ(bound->kind, LispCellType::Proc);
    }
    // The = and EQUAL names share one function, while EQ must have its own.
    EXPECT_EQ(globalEnvironment.binding(lispName(L"="))->proc, globalEnvironment.binding(lispName(L"EQUAL"))->proc);
    EXPECT_NE(globalEnvironment.binding(lispName(L"EQ"))->proc, globalEnvironment.binding(lispName(L"EQUAL"))->proc);
    for (const wchar_t* name : {L"nil", L"T", L"."})
        EXPECT_EQ(globalEnvironment.binding(lispName(name))->text.view(), name);
    EXPECT_EQ(globalEnvironment.binding(lispName(L"PI"))->real, 3.141592653589793);
    // NIL as read is bound too, to the same nil.
    ASSERT_NE(globalEnvironment.binding(lispName(L"NIL")), nullptr);
    EXPECT_EQ(globalEnvironment.binding(lispName(L"NIL"))->text.view(), L"nil");
}

} // namespace
