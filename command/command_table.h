#pragma once

#include <array>
#include <string>

// One name of the built-in command table, in the order the interpreter
// compares them.
struct BuiltinCommand {
    const wchar_t* name;
    const wchar_t* alias;    // nullptr: none
    int stateId;             // 0: acts at once
    bool clears;             // the selection is dropped before the start
    const wchar_t* prompt;   // the first prompt; nullptr where the start makes its own
    // A selection command's prompt when objects are selected before it
    // starts (its step 2); nullptr when it has none.
    const wchar_t* selectedPrompt;
    bool recordFullName;     // recorded under its name when typed as its alias
};

inline constexpr std::size_t BuiltinCommandCount = 66;

const std::array<BuiltinCommand, BuiltinCommandCount>& builtinCommands();

// The entry whose name or alias equals the upper-case text; null when none.
const BuiltinCommand* findBuiltinCommand(const std::wstring& upperText);

// The names the floating command box offers, in their order.
const std::array<const wchar_t*, 60>& commandBoxNames();
