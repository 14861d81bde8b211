#pragma once

// The core built-ins, one group a file; lisp_global.cpp binds them.

#include "lisp_cell.h"

#include <cstdint>
#include <span>

using LispArguments = std::span<const LispCell>;

// The numeric value of a cell: a Real's real, an Integer's integer, 0 for
// any other kind.
double lispNumber(const LispCell& cell) noexcept;
bool lispIsNumber(const LispCell& cell) noexcept;
// Truncated toward zero and held to the 32-bit range (NaN gives 0).
std::int32_t lispSaturate(double value) noexcept;
// The equality of EQUAL, EQ and =, by the kind of the first value. Keeps its
// own stack, so any nesting compares.
bool lispEqual(const LispCell& a, const LispCell& b);

// Strings and wildcards.
LispCell lispStrcat(LispArguments arguments);
LispCell lispSubstr(LispArguments arguments);
LispCell lispStrlen(LispArguments arguments);
LispCell lispStrcase(LispArguments arguments);
LispCell lispWcmatch(LispArguments arguments);

// Arithmetic and comparison.
LispCell lispPlus(LispArguments arguments);
LispCell lispMinus(LispArguments arguments);
LispCell lispTimes(LispArguments arguments);
LispCell lispDivide(LispArguments arguments);
LispCell lispGreater(LispArguments arguments);
LispCell lispLess(LispArguments arguments);
LispCell lispLessOrEqual(LispArguments arguments);
LispCell lispComplement(LispArguments arguments);
LispCell lispLogand(LispArguments arguments);
LispCell lispLogior(LispArguments arguments);
LispCell lispEqualBuiltin(LispArguments arguments);
LispCell lispEqBuiltin(LispArguments arguments);
LispCell lispNotEqual(LispArguments arguments);

// Lists and conversions.
LispCell lispAppend(LispArguments arguments);
LispCell lispCar(LispArguments arguments);
LispCell lispCdr(LispArguments arguments);
LispCell lispCadr(LispArguments arguments);
LispCell lispCons(LispArguments arguments);
LispCell lispLength(LispArguments arguments);
LispCell lispListBuiltin(LispArguments arguments);
LispCell lispNullp(LispArguments arguments);
LispCell lispListp(LispArguments arguments);
LispCell lispAssoc(LispArguments arguments);
LispCell lispNth(LispArguments arguments);
LispCell lispSubst(LispArguments arguments);
LispCell lispItoa(LispArguments arguments);
LispCell lispAtoi(LispArguments arguments);

// List utilities.
LispCell lispMember(LispArguments arguments);
LispCell lispReverse(LispArguments arguments);
LispCell lispLast(LispArguments arguments);
LispCell lispVlRemove(LispArguments arguments);
LispCell lispVlRemoveNth(LispArguments arguments);
LispCell lispVlRemoveIf(LispArguments arguments);

// Geometry.
LispCell lispPolar(LispArguments arguments);
LispCell lispSqrt(LispArguments arguments);
LispCell lispSin(LispArguments arguments);
LispCell lispCos(LispArguments arguments);
LispCell lispAtan(LispArguments arguments);
LispCell lispAngle(LispArguments arguments);
LispCell lispDistance(LispArguments arguments);
LispCell lispInters(LispArguments arguments);
