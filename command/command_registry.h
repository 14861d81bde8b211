#pragma once

#include <map>
#include <string>

class CCustomEdit2;
class CMyView;
class DrawingData;
struct BuiltinCommand;

// What a command's start, step or action works with: the input line (its
// prompt, pending message and text mode), the view running the command and
// the drawing.
struct CommandContext {
    CCustomEdit2& line;
    CMyView& view;
    DrawingData* drawing;

    // The step's prompt, with the caret at its end.
    void setPrompt(const std::wstring& prompt);
    // A message for the history at the next echo.
    void message(const std::wstring& text);
};

// One input to the running command: the step accepts text by emptying it;
// text it cannot use stays and the step repeats. picked is set when the view
// has applied the input already (a pick).
using CommandStep = void (*)(CommandContext& ctx, std::wstring& text, bool picked);
// The start of a built-in name, replacing the table's plain start. False
// stops the interpreter at once (nothing recorded, the prompt unchanged).
using CommandStart = bool (*)(CommandContext& ctx, const BuiltinCommand& command);
// What a command does at once when it needs no input (or, for a selection
// command, when objects are selected before it starts).
using CommandAction = void (*)(CommandContext& ctx);

// The steps of every built-in state id and the starts and actions that
// replace the table's plain behaviour, keyed by id or by name. Each command
// registers its own from its own file (see registerBuiltinCommands), so
// work on separate commands never meets in one file.
class CommandRegistry {
public:
    // The registry with every built-in command registered (once).
    static CommandRegistry& instance();

    void setSteps(int stateId, CommandStep step);
    void setStart(const std::wstring& name, CommandStart start);
    void setAction(const std::wstring& name, CommandAction action);

    CommandStep steps(int stateId) const;
    CommandStart start(const std::wstring& name) const;
    CommandAction action(const std::wstring& name) const;

private:
    std::map<int, CommandStep> steps_;
    std::map<std::wstring, CommandStart> starts_;
    std::map<std::wstring, CommandAction> actions_;
};

// The table's own start for a command (drop the selection where it clears,
// enter the state, show the first prompt); custom starts call it around
// their own work.
bool startBuiltinPlain(CommandContext& ctx, const BuiltinCommand& command);

// Registers the built-in commands' steps, starts and actions; each command
// file adds its register function here.
void registerBuiltinCommands(CommandRegistry& registry);
