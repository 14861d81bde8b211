// The list built-ins and the integer-text conversions.

#include "lisp_builtins.h"
#include "lisp_eval.h"
#include "lisp_printer.h"

#include <vector>

LispCell lispListBuiltin(LispArguments arguments)
{
    return LispCell::listValue(LispList(std::vector<LispCell>(arguments.begin(), arguments.end())));
}

LispCell lispCar(LispArguments arguments)
{
    if (arguments.empty() || arguments[0].list.empty())
        return lispNil;
    return arguments[0].list[0];
}

LispCell lispCdr(LispArguments arguments)
{
    if (arguments.empty() || arguments[0].list.size() < 2)
        return lispNil;
    const LispCell& list = arguments[0];
    if (lispIsPair(list))
        return list.list[2];
    LispCell rest = list;
    rest.list = list.list.tail(1);
    return rest;
}

LispCell lispCadr(LispArguments arguments)
{
    if (arguments.empty() || arguments[0].list.size() < 2)
        return lispNil;
    return arguments[0].list[1];
}

LispCell lispCons(LispArguments arguments)
{
    if (arguments.size() < 2)
        return lispNil;
    // nil is the empty list here: a list built by CONS onto nil ends there.
    if (arguments[1].kind == LispCellType::List || lispIsNil(arguments[1]))
        return LispCell::listValue(arguments[1].list.prepended(arguments[0]));
    return LispCell::listValue(LispList{arguments[0], lispDot, arguments[1]});
}

LispCell lispAppend(LispArguments arguments)
{
    if (arguments.size() < 2)
        return lispNil;
    // Two nils make nil, so a loop that appends until its list is empty ends.
    if (lispIsNil(arguments[0]) && lispIsNil(arguments[1]))
        return lispNil;
    return LispCell::listValue(arguments[0].list.appended(arguments[1].list));
}

LispCell lispLength(LispArguments arguments)
{
    if (arguments.empty())
        return lispNil;
    return LispCell::integerValue(lispSaturate(static_cast<double>(arguments[0].list.size())));
}

LispCell lispNullp(LispArguments arguments)
{
    return arguments.empty() ? lispNil : lispAnswer(arguments[0].list.empty());
}

LispCell lispListp(LispArguments arguments)
{
    return arguments.empty() ? lispNil : lispAnswer(arguments[0].kind == LispCellType::List);
}

// An entry's key matches when it is of the key's kind and EQUAL to it: group
// codes of entity data lists, names of a tally, symbols.
LispCell lispAssoc(LispArguments arguments)
{
    if (arguments.size() < 2)
        return lispNil;
    const LispCell& wanted = arguments[0];
    for (const LispCell& entry : arguments[1].list) {
        lispStepCheck();
        if (entry.list.empty())
            continue;
        const LispCell& key = entry.list[0];
        if (key.kind != wanted.kind)
            continue;
        if (wanted.kind == LispCellType::Integer ? key.integer == wanted.integer : lispEqual(wanted, key))
            return entry;
    }
    return lispNil;
}

LispCell lispNth(LispArguments arguments)
{
    if (arguments.size() < 2 || arguments[0].kind != LispCellType::Integer)
        return lispNil;
    const std::int32_t index = arguments[0].integer;
    if (index < 0 || static_cast<std::size_t>(index) >= arguments[1].list.size())
        return lispNil;
    return arguments[1].list[static_cast<std::size_t>(index)];
}

LispCell lispSubst(LispArguments arguments)
{
    if (arguments.size() < 3 || arguments[2].list.empty())
        return lispNil;
    std::vector<LispCell> elements;
    elements.reserve(arguments[2].list.size());
    for (const LispCell& element : arguments[2].list) {
        lispStepCheck();
        elements.push_back(lispEqual(element, arguments[1]) ? arguments[0] : element);
    }
    return LispCell::listValue(LispList(std::move(elements)));
}

LispCell lispItoa(LispArguments arguments)
{
    if (arguments.size() != 1 || arguments[0].kind != LispCellType::Integer)
        return lispNil;
    return LispCell::string(lispIntegerText(arguments[0].integer));
}

LispCell lispAtoi(LispArguments arguments)
{
    if (arguments.size() != 1 || arguments[0].kind != LispCellType::String)
        return lispNil;
    return LispCell::integerValue(lispLeadingInteger(arguments[0].text.view()));
}
