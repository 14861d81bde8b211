/*
 * Fills globalEnvironment with the constants, the core built-ins from a fixed table and the
 * built-ins the host passes in. Each name is simply assigned, so where a name comes twice the
 * later binding wins, and a second run resets these names but leaves all others as they are.
 */
#include "lisp_global.h"

#include "lisp_builtins.h"
#include "lisp_environment.h"

#include <numbers>

namespace {

// Names are in upper case, as symbols come from the reader. One function may serve several names,
// as EQUAL and = do.
constexpr LispBuiltinBinding coreBuiltins[] = {
    {L"APPEND", lispAppend}, {L"CAR", lispCar}, {L"CDR", lispCdr}, {L"CONS", lispCons},
    {L"LENGTH", lispLength}, {L"LIST", lispListBuiltin}, {L"NULLP", lispNullp},
    {L"+", lispPlus}, {L"-", lispMinus}, {L"*", lispTimes}, {L"/", lispDivide},
    {L">", lispGreater}, {L"<", lispLess}, {L"<=", lispLessOrEqual}, {L"~", lispComplement},
    {L"LISTP", lispListp}, {L"EQUAL", lispEqualBuiltin}, {L"EQ", lispEqBuiltin}, {L"=", lispEqualBuiltin},
    {L"/=", lispNotEqual}, {L"CADR", lispCadr}, {L"ASSOC", lispAssoc}, {L"NTH", lispNth}, {L"SUBST", lispSubst},
    {L"POLAR", lispPolar}, {L"SQRT", lispSqrt}, {L"SIN", lispSin}, {L"COS", lispCos}, {L"ATAN", lispAtan},
    {L"ANGLE", lispAngle}, {L"DISTANCE", lispDistance}, {L"INTERS", lispInters},
    {L"STRCAT", lispStrcat}, {L"SUBSTR", lispSubstr}, {L"STRLEN", lispStrlen}, {L"STRCASE", lispStrcase},
    {L"WCMATCH", lispWcmatch}, {L"ITOA", lispItoa}, {L"ATOI", lispAtoi},
    {L"LOGAND", lispLogand}, {L"LOGIOR", lispLogior},
    {L"MEMBER", lispMember}, {L"REVERSE", lispReverse}, {L"LAST", lispLast},
    {L"VL-REMOVE", lispVlRemove}, {L"VL-REMOVE-NTH", lispVlRemoveNth}, {L"VL-REMOVE-IF", lispVlRemoveIf},
};

} // namespace

std::span<const LispBuiltinBinding> lispCoreBuiltins()
{
    // The table has static storage, so the span stays valid for the whole run.
    return coreBuiltins;
}

void buildGlobalEnvironment(std::span<const LispBuiltinBinding> hostBuiltins)
{
    globalEnvironment[lispName(L"nil")] = lispNil;
    // As read, nil is NIL: bound, so that (SETQ X NIL) is no error.
    globalEnvironment[lispName(L"NIL")] = lispNil;
    globalEnvironment[lispName(L"T")] = lispTrue;
    globalEnvironment[lispName(L".")] = lispDot;
    for (const LispBuiltinBinding& builtin : coreBuiltins)
        globalEnvironment[lispName(builtin.name)] = LispCell::procValue(builtin.function);
    // Bound after the core table, so a host built-in replaces a core one of the same name. PI
    // follows, so a host cannot replace that one.
    for (const LispBuiltinBinding& builtin : hostBuiltins)
        globalEnvironment[lispName(builtin.name)] = LispCell::procValue(builtin.function);
    globalEnvironment[lispName(L"PI")] = LispCell::realValue(std::numbers::pi);
}
