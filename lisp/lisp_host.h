#pragma once

// What the interpreter needs of the program it runs in. The module sets its
// own host; without one, nothing is registered.

#include <string_view>

// The module file name under which Lisp-defined commands are registered.
inline constexpr std::wstring_view lispModuleFileName = L"TarvexLispExtension.tvx";

class LispHost {
public:
    virtual ~LispHost() = default;
    // Registers a command word that runs target through the module.
    virtual void addCommand(std::wstring_view name, std::wstring_view target, std::wstring_view description,
                            std::wstring_view moduleFile, int toolbarCommandId);
};

// The host of every evaluation; null restores the one that does nothing.
void setLispHost(LispHost* host) noexcept;
LispHost& lispHost() noexcept;
