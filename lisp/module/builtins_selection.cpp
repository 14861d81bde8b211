// Picking entities and the program's selection sets.
#include "lisp_module.h"

#include "lisp_environment.h"
#include "lisp_eval.h"
#include "lisp_printer.h"

namespace {

// Entity names and selection sets both carry their number at the start of their text, so this
// reads either. It cannot tell them apart: callers check the cell's kind first.
std::int32_t idOf(const LispCell& cell)
{
    return lispLeadingInteger(cell.text.view());
}

// Every entity named by a data list in SSFILTER's value for the filter.
void addFiltered(const LispCell& filter, int number)
{
    // Without a function bound to this name the set simply stays empty, and lispSsget still
    // returns it.
    const LispCell* function = globalEnvironment.binding(lispName(L"SSFILTER"));
    if (!function || function->kind != LispCellType::Lambda)
        return;
    LispErrorText error;
    // The filter is quoted because lispEval evaluates arguments: a bare ((0 . "LINE")) would be
    // taken for a call.
    const LispCell call = LispCell::listValue(
        {LispCell::symbol(L"SSFILTER"), LispCell::listValue({LispCell::symbol(L"QUOTE"), filter})});
    const LispCell value = lispEval(call, &globalEnvironment, error);
    if (!error.empty() || value.kind != LispCellType::List)
        return;
    for (const LispCell& data : value.list) {
        if (data.kind != LispCellType::List || data.list.empty())
            continue;
        const LispCell& first = data.list[0];
        // Only the first pair of each data list is looked at, where lispEntget puts the entity's
        // name. Lists that begin otherwise are skipped.
        if (first.kind == LispCellType::List && first.list.size() >= 3 &&
            first.list[2].kind == LispCellType::EntityName)
            addObjToSelectionSet(idOf(first.list[2]), number);
    }
}

// True means only that the host answered. Callers must still compare lastHostInput.mode with the
// mode they asked for, since the answer may be of another kind.
bool askSelection(int mode, std::wstring_view prompt)
{
    if (!canAskHost())
        return false;
    inputRequest.action = 1;
    inputRequest.mode = mode;
    // The request record is shared with the point prompts, so a base point left by an earlier one
    // has to be switched off.
    inputRequest.hasBase = false;
    copyCut(inputRequest.message, TvRequestMessageSize, prompt.substr(0, TvRequestTextSize - 1));
    return askHost(inputRequest);
}

} // namespace

LispCell lispEntsel(std::span<const LispCell> arguments)
{
    const std::wstring prompt = arguments.empty() ? std::wstring(L"Select object: ") : arguments[0].text.str();
    if (!askSelection(4, prompt) || lastHostInput.mode != 4 || lastHostInput.selectionCount <= 0)
        return lispNil;
    return LispCell::listValue(
        {LispCell::entityName(lastHostInput.selectedId),
         LispCell::listValue({LispCell::realValue(lastHostInput.x), LispCell::realValue(lastHostInput.y),
                              LispCell::realValue(0.0)})});
}

// With "X" nobody is asked and a set always comes back, even an empty one. Any other first
// argument is the prompt, and then picking nothing gives nil.
LispCell lispSsget(std::span<const LispCell> arguments)
{
    if (!arguments.empty() && arguments[0].text == std::wstring_view(L"X")) {
        int number = 0;
        addSelectionSet(number);
        if (arguments.size() < 2)
            addAllToSelectionSet(number);
        else
            addFiltered(arguments[1], number);
        return LispCell::selectionSet(number);
    }
    const std::wstring prompt = arguments.empty() ? std::wstring(L"Select objects: ") : arguments[0].text.str();
    if (!askSelection(3, prompt) || lastHostInput.mode != 3 || lastHostInput.selectionCount < 1)
        return lispNil;
    int number = 0;
    // The set is made only after something was picked, so a cancelled prompt leaves no empty set
    // behind.
    addSelectionSet(number);
    addSelectedToSelectionSet(number);
    return LispCell::selectionSet(number);
}

LispCell lispSslength(std::span<const LispCell> arguments)
{
    if (arguments.size() != 1 || arguments[0].kind != LispCellType::SelectionSet)
        return lispNil;
    int length = 0;
    getSelectionSetLength(length, idOf(arguments[0]));
    return LispCell::integerValue(length);
}

// An entity alone starts a new set. With a set given, that set itself grows, and the returned cell
// carries the same number.
LispCell lispSsadd(std::span<const LispCell> arguments)
{
    if (arguments.empty() || arguments[0].kind != LispCellType::EntityName)
        return lispNil;
    int number = 0;
    if (arguments.size() == 1) {
        addSelectionSet(number);
    } else {
        if (arguments[1].kind != LispCellType::SelectionSet)
            return lispNil;
        number = idOf(arguments[1]);
    }
    addObjToSelectionSet(idOf(arguments[0]), number);
    return LispCell::selectionSet(number);
}

LispCell lispSsdel(std::span<const LispCell> arguments)
{
    if (arguments.size() != 2 || arguments[0].kind != LispCellType::EntityName ||
        arguments[1].kind != LispCellType::SelectionSet)
        return lispNil;
    removeObjFromSelectionSet(idOf(arguments[0]), idOf(arguments[1]));
    // The set was changed in place under its number, so the caller's own cell still names it and
    // can be returned.
    return arguments[1];
}

LispCell lispSsname(std::span<const LispCell> arguments)
{
    if (arguments.size() != 2 || arguments[0].kind != LispCellType::SelectionSet ||
        arguments[1].kind != LispCellType::Integer)
        return lispNil;
    // A negative index never reaches the program's list.
    if (arguments[1].integer < 0)
        return lispNil;
    // Starts at -1 so that an index which yields no entity is answered with nil.
    std::int32_t id = -1;
    getObjFromSelectionSet(id, arguments[1].integer, idOf(arguments[0]));
    return id < 0 ? lispNil : LispCell::entityName(id);
}
