// MEMBER, REVERSE, LAST and the VL-REMOVE family.

#include "lisp_builtins.h"
#include "lisp_eval.h"

#include <vector>

namespace {

// Each test runs (EQ P1 P2) in the global environment, as a program that
// rebinds EQ would expect; its errors only mean "no match".
class EqTest {
public:
    explicit EqTest(const LispCell& item) : item_(item) {}

    bool operator()(const LispCell& element)
    {
        const LispCell arguments[] = {element, item_};
        LispEnvironmentRef scope = LispEnvironment::make(parameters_, arguments, &globalEnvironment);
        LispErrorText error;
        return !lispIsNil(lispEval(expression_, scope.get(), error));
    }

private:
    const LispCell& item_;
    const LispList parameters_{LispCell::symbol(L"P1"), LispCell::symbol(L"P2")};
    const LispCell expression_ = LispCell::listValue(LispList{LispCell::symbol(L"EQ"), parameters_[0], parameters_[1]});
};

bool isList(const LispCell& cell)
{
    return cell.kind == LispCellType::List;
}

} // namespace

LispCell lispMember(LispArguments arguments)
{
    if (arguments.size() < 2 || !isList(arguments[1]))
        return lispNil;
    EqTest matches(arguments[0]);
    const LispList& list = arguments[1].list;
    std::size_t index = 0;
    for (const LispCell& element : list) {
        if (matches(element))
            return LispCell::listValue(list.tail(index));
        ++index;
    }
    return LispCell::listValue(LispList());
}

LispCell lispReverse(LispArguments arguments)
{
    // nil, the empty list built on by CONS, reverses to itself.
    if (arguments.empty() || !isList(arguments[0]))
        return lispNil;
    return LispCell::listValue(arguments[0].list.reversed());
}

LispCell lispLast(LispArguments arguments)
{
    if (arguments.empty() || !isList(arguments[0]) || arguments[0].list.empty())
        return lispNil;
    return arguments[0].list.back();
}

LispCell lispVlRemove(LispArguments arguments)
{
    if (arguments.size() < 2 || !isList(arguments[1]))
        return lispNil;
    EqTest matches(arguments[0]);
    std::vector<LispCell> kept;
    for (const LispCell& element : arguments[1].list)
        if (!matches(element))
            kept.push_back(element);
    return LispCell::listValue(LispList(std::move(kept)));
}

// An index outside the list keeps the whole list.
LispCell lispVlRemoveNth(LispArguments arguments)
{
    if (arguments.size() < 2 || arguments[0].kind != LispCellType::Integer || !isList(arguments[1]))
        return lispNil;
    const LispList& list = arguments[1].list;
    const std::int32_t index = arguments[0].integer;
    std::vector<LispCell> kept;
    kept.reserve(list.size());
    std::int32_t at = 0;
    for (const LispCell& element : list) {
        lispStepCheck();
        if (at++ != index)
            kept.push_back(element);
    }
    return LispCell::listValue(LispList(std::move(kept)));
}

// The predicate's body runs with the global environment outside its
// parameters, not the environment the function was made in.
LispCell lispVlRemoveIf(LispArguments arguments)
{
    if (arguments.size() < 2 || !isList(arguments[1]) || arguments[0].kind != LispCellType::Lambda
        || arguments[0].list.size() < 3)
        return lispNil;
    const LispCell& function = arguments[0];
    std::vector<LispCell> kept;
    for (const LispCell& element : arguments[1].list) {
        LispEnvironmentRef scope = LispEnvironment::make(function.list[1].list, {&element, 1}, &globalEnvironment);
        LispErrorText error;
        if (lispIsNil(lispEval(function.list[2], scope.get(), error)))
            kept.push_back(element);
    }
    return LispCell::listValue(LispList(std::move(kept)));
}
