#pragma once

#include "command_output.h"

#include <QPointer>

#include <string>

class CommandWindowShell;

// The renderer's messages go into the command window's history while the
// system variable CMDECHO is on. Calls from other threads are posted to the
// window's thread.
class CommandWindowOutput : public CommandOutput {
public:
    explicit CommandWindowOutput(CommandWindowShell* window) : window_(window) {}

    void echoMessage(const std::wstring& text) override;

private:
    QPointer<CommandWindowShell> window_;
};
