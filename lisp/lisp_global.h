#pragma once

// The global environment's names: the constants, the built-ins and PI.

#include "lisp_cell.h"

#include <span>
#include <string_view>

struct LispBuiltinBinding {
    std::wstring_view name;
    LispBuiltin function;
};

// The built-ins that need no host, in the order they are bound.
std::span<const LispBuiltinBinding> lispCoreBuiltins();

// Binds "nil", "T", ".", the core built-ins, then the host's own built-ins
// and PI in globalEnvironment, replacing what those names were bound to.
void buildGlobalEnvironment(std::span<const LispBuiltinBinding> hostBuiltins = {});
