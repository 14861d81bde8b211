/*
 * Holds the error text buffer and the variable scopes of the interpreter. A scope maps names to
 * cells and refers to the scope outside it; lookups start at the innermost one and move outward. A
 * closure bound in the scope it was made in forms a reference cycle that counting alone cannot
 * free. To break it, endCall looks for such closures when a call is over and marks a scope that
 * has to stay, and later handle destructors repeat the search for marked scopes.
 */
#include "lisp_environment.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

void LispErrorText::clear() noexcept
{
    length_ = 0;
    buffer_[0] = L'\0';
}

void LispErrorText::set(std::wstring_view text) noexcept
{
    // Longer text is cut so that the terminating zero always fits.
    length_ = std::min(text.size(), capacity - 1);
    std::wmemcpy(buffer_, text.data(), length_);
    buffer_[length_] = L'\0';
}

LispEnvironment::LispEnvironment(const LispList& parameters, std::span<const LispCell> arguments,
                                 LispEnvironment* outer)
    : LispEnvironment()
{
    outer_ = LispEnvironmentRef(outer);
    bindings_.reserve(parameters.size());
    std::size_t i = 0;
    for (const LispCell& parameter : parameters) {
        // Missing arguments become nil and surplus ones are ignored. If a parameter name occurs
        // twice, the later argument wins.
        bindings_.insert_or_assign(parameter.text, i < arguments.size() ? arguments[i] : lispNil);
        ++i;
    }
}

LispEnvironmentRef LispEnvironment::make(const LispList& parameters, std::span<const LispCell> arguments,
                                         LispEnvironment* outer)
{
    return LispEnvironmentRef::adopt(new LispEnvironment(parameters, arguments, outer));
}

LispCell& LispEnvironment::operator[](const LispText& name)
{
    auto found = bindings_.find(name);
    if (found != bindings_.end())
        return found->second;
    // A missing name is added to this scope only, never to an outer one, as a symbol with empty
    // text, which lispIsNil does not take for nil.
    return bindings_.emplace(name, LispCell(LispCellType::Symbol, LispText())).first->second;
}

LispCell* LispEnvironment::binding(const LispText& name) noexcept
{
    auto found = bindings_.find(name);
    return found == bindings_.end() ? nullptr : &found->second;
}

LispCell* LispEnvironment::findBinding(const LispText& name) noexcept
{
    for (LispEnvironment* environment = this; environment; environment = environment->outer())
        if (LispCell* cell = environment->binding(name))
            return cell;
    return nullptr;
}

// Never returns null: when the name is bound nowhere, it sets the error text and returns the
// outermost scope, so callers must look at the error to tell the cases apart.
LispEnvironment* LispEnvironment::find(const LispText& name, LispErrorText& errorText)
{
    LispEnvironment* environment = this;
    for (;;) {
        if (environment->binding(name))
            return environment;
        if (!environment->outer())
            break;
        environment = environment->outer();
    }
    // Long names are cut so that the closing quote and line feed survive.
    constexpr std::size_t room = LispErrorText::capacity - 1 - std::char_traits<wchar_t>::length(L";error; undefined symbol '") - 2;
    std::wstring message = L";error; undefined symbol '";
    message += name.view().substr(0, room);
    message += L"'\n";
    errorText.set(message);
    return environment;
}

void LispEnvironment::endCall() noexcept
{
    if (references.load(std::memory_order_acquire) == 1)
        return; // the caller's reference is the last: freed as it goes
    dropIfOnlySelfReferenced(1);
    // Bindings that are still there mean the scope could not be emptied, so handles dropped later
    // try again.
    if (!bindings_.empty())
        outlivedCall_.store(true, std::memory_order_relaxed);
}

void LispEnvironment::dropIfOnlySelfReferenced(std::uint32_t held) noexcept
{
    // Closures bound here, directly or in lists that nothing else shares;
    // a large environment is left alone rather than searched each time.
    constexpr std::size_t searchLimit = 1024;
    std::size_t searched = 0;
    std::uint32_t inner = 0;
    std::vector<const LispList*> lists;
    auto count = [&](const LispCell& cell) {
        ++searched;
        if (cell.kind == LispCellType::Lambda && cell.env.get() == this)
            ++inner;
        // Skipping shared lists can only make the count of inner closures too low, and then the
        // scope is kept.
        if (cell.list.ownsStorageAlone())
            lists.push_back(&cell.list);
    };
    try {
        for (const auto& [name, cell] : bindings_)
            count(cell);
        while (!lists.empty() && searched <= searchLimit) {
            const LispList* list = lists.back();
            lists.pop_back();
            for (const LispCell& cell : *list)
                count(cell);
        }
    } catch (...) {
        return; // no memory to look: the environment stays
    }
    // Two closures bound here and one held reference must add up to exactly 3. A count of 4 means
    // someone outside still uses the scope.
    if (searched > searchLimit || inner == 0 || references.load(std::memory_order_acquire) != inner + held)
        return;
    // Cleared before the bindings go, because destroying their closures drops handles to this same
    // scope, which would otherwise start the search again.
    outlivedCall_.store(false, std::memory_order_relaxed);
    auto doomed = std::move(bindings_);
    bindings_.clear();
}

// Its initial reference belongs to no handle, so handles that come and go never bring the count to
// zero and delete this static object.
LispEnvironment globalEnvironment;
