/*
 * Keeps what each built-in command does at its start, at once, or per input, in three maps.
 * Registration fills them on the first call of instance(), and lookups by state id or name read
 * them back.
 */
#include "command_registry.h"

#include "command_line.h"

#include <mutex>

void CommandContext::setPrompt(const std::wstring& prompt)
{
    line.setPrompt(prompt);
}

void CommandContext::message(const std::wstring& text)
{
    line.pendingMessage = text;
}

CommandRegistry& CommandRegistry::instance()
{
    static CommandRegistry registry;
    static std::once_flag once;
    // Register functions must use the reference they are given: calling instance() from inside
    // would enter call_once again on the same flag.
    std::call_once(once, [] { registerBuiltinCommands(registry); });
    return registry;
}

void CommandRegistry::setSteps(int stateId, CommandStep step)
{
    steps_[stateId] = step;
}

void CommandRegistry::setStart(const std::wstring& name, CommandStart start)
{
    starts_[name] = start;
}

void CommandRegistry::setAction(const std::wstring& name, CommandAction action)
{
    actions_[name] = action;
}

CommandStep CommandRegistry::steps(int stateId) const
{
    auto it = steps_.find(stateId);
    // Null means nothing is registered under that id.
    return it == steps_.end() ? nullptr : it->second;
}

CommandStart CommandRegistry::start(const std::wstring& name) const
{
    auto it = starts_.find(name);
    return it == starts_.end() ? nullptr : it->second;
}

CommandAction CommandRegistry::action(const std::wstring& name) const
{
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}
