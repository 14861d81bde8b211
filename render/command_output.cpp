/*
 * Holds the one installed output for the whole program, falling back on an object that discards
 * messages.
 */
#include "command_output.h"

void CommandOutput::echoMessage(const std::wstring&) {}

namespace {
CommandOutput silentOutput;
CommandOutput* installedOutput = nullptr;
} // namespace

CommandOutput& commandOutput()
{
    return installedOutput ? *installedOutput : silentOutput;
}

void setCommandOutput(CommandOutput* output)
{
    installedOutput = output;
}
