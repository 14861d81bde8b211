#pragma once

#include <string>

// The command line's message output as the renderer sees it. The command
// line installs its own; until then messages go nowhere.
class CommandOutput {
public:
    virtual ~CommandOutput() = default;
    // Appends a line to the command history when command echo is on.
    virtual void echoMessage(const std::wstring& text);
};

// The installed output; a silent default when none is installed.
CommandOutput& commandOutput();
// Installs an output (not owned); nullptr goes back to the silent default.
void setCommandOutput(CommandOutput* output);
