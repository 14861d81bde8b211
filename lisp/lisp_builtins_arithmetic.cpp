// +, -, *, /, the order tests, the bitwise built-ins and equality.

#include "lisp_builtins.h"
#include "lisp_eval.h"

#include <cmath>
#include <limits>
#include <vector>

double lispNumber(const LispCell& cell) noexcept
{
    switch (cell.kind) {
    case LispCellType::Real:
        return cell.real;
    case LispCellType::Integer:
        return cell.integer;
    default:
        return 0.0;
    }
}

bool lispIsNumber(const LispCell& cell) noexcept
{
    return cell.kind == LispCellType::Integer || cell.kind == LispCellType::Real;
}

std::int32_t lispSaturate(double value) noexcept
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

bool lispEqual(const LispCell& a, const LispCell& b)
{
    struct Pending {
        LispList::Iterator first;
        LispList::Iterator second;
    };
    std::vector<Pending> pending;
    const LispCell* x = &a;
    const LispCell* y = &b;
    for (;;) {
        lispStepCheck();
        if (x->kind == LispCellType::List) {
            if (x->list.size() != y->list.size())
                return false;
            pending.push_back({x->list.begin(), y->list.begin()});
        } else if (lispIsNumber(*x)) {
            if (!lispIsNumber(*y) || lispNumber(*x) != lispNumber(*y))
                return false;
        } else if (!(x->text == y->text)) {
            return false;
        }
        // The next pair of elements still to compare.
        while (!pending.empty() && pending.back().first == LispList::Iterator())
            pending.pop_back();
        if (pending.empty())
            return true;
        Pending& top = pending.back();
        x = &*top.first++;
        y = &*top.second++;
    }
}

namespace {

enum class Operation { Add, Subtract, Divide };

// Arithmetic on anything but numbers stops the evaluation: nil taken as 0
// would put a point read from nothing at the origin.
void requireNumbers(LispArguments arguments)
{
    for (const LispCell& argument : arguments)
        if (!lispIsNumber(argument))
            lispBadArgumentType();
}

LispCell runningValue(LispArguments arguments, Operation operation)
{
    requireNumbers(arguments);
    double value = lispNumber(arguments[0]);
    bool real = arguments[0].kind == LispCellType::Real;
    bool divisionByZero = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const double operand = lispNumber(arguments[i]);
        real = real || arguments[i].kind == LispCellType::Real;
        switch (operation) {
        case Operation::Add:
            value += operand;
            break;
        case Operation::Subtract:
            value -= operand;
            break;
        case Operation::Divide:
            divisionByZero = divisionByZero || operand == 0.0;
            value /= operand;
            break;
        }
    }
    if (real)
        return LispCell::realValue(value);
    if (divisionByZero)
        return lispNil;
    return LispCell::integerValue(lispSaturate(value));
}

// The first argument against each of the others.
template<typename Test>
LispCell orderTest(LispArguments arguments, Test test)
{
    if (arguments.empty())
        return lispNil;
    const double first = lispNumber(arguments[0]);
    for (std::size_t i = 1; i < arguments.size(); ++i)
        if (!test(first, lispNumber(arguments[i])))
            return lispNil;
    return lispTrue;
}

template<typename Combine>
LispCell bitwise(LispArguments arguments, Combine combine)
{
    if (arguments.empty())
        return LispCell::integerValue(0);
    for (const LispCell& argument : arguments)
        if (argument.kind != LispCellType::Integer)
            return lispNil;
    std::int32_t value = arguments[0].integer;
    for (std::size_t i = 1; i < arguments.size(); ++i)
        value = combine(value, arguments[i].integer);
    return LispCell::integerValue(value);
}

} // namespace

LispCell lispPlus(LispArguments arguments)
{
    return arguments.empty() ? LispCell::integerValue(0) : runningValue(arguments, Operation::Add);
}

LispCell lispMinus(LispArguments arguments)
{
    return arguments.empty() ? LispCell::integerValue(0) : runningValue(arguments, Operation::Subtract);
}

LispCell lispDivide(LispArguments arguments)
{
    return arguments.empty() ? lispNil : runningValue(arguments, Operation::Divide);
}

LispCell lispTimes(LispArguments arguments)
{
    requireNumbers(arguments);
    double value = 1.0;
    bool real = false;
    for (const LispCell& argument : arguments) {
        value *= lispNumber(argument);
        real = real || argument.kind == LispCellType::Real;
    }
    return real ? LispCell::realValue(value) : LispCell::integerValue(lispSaturate(value));
}

LispCell lispGreater(LispArguments arguments)
{
    return orderTest(arguments, [](double a, double b) { return a > b; });
}

LispCell lispLess(LispArguments arguments)
{
    return orderTest(arguments, [](double a, double b) { return a < b; });
}

LispCell lispLessOrEqual(LispArguments arguments)
{
    return orderTest(arguments, [](double a, double b) { return a <= b; });
}

LispCell lispComplement(LispArguments arguments)
{
    if (arguments.empty() || arguments[0].kind != LispCellType::Integer)
        return lispNil;
    return LispCell::integerValue(~arguments[0].integer);
}

LispCell lispLogand(LispArguments arguments)
{
    return bitwise(arguments, [](std::int32_t a, std::int32_t b) { return a & b; });
}

LispCell lispLogior(LispArguments arguments)
{
    return bitwise(arguments, [](std::int32_t a, std::int32_t b) { return a | b; });
}

LispCell lispEqualBuiltin(LispArguments arguments)
{
    return arguments.size() < 2 ? lispNil : lispAnswer(lispEqual(arguments[0], arguments[1]));
}

LispCell lispEqBuiltin(LispArguments arguments)
{
    return lispEqualBuiltin(arguments);
}

LispCell lispNotEqual(LispArguments arguments)
{
    return arguments.size() < 2 ? lispNil : lispAnswer(!lispEqual(arguments[0], arguments[1]));
}
