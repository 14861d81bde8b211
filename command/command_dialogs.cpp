#include "command_dialogs.h"

std::vector<std::wstring> CommandDialogs::chooseRasterFiles()
{
    return {};
}

bool CommandDialogs::preparePlotScale(CMyView&)
{
    return false;
}

namespace {

CommandDialogs g_cancelled;
CommandDialogs* g_dialogs = &g_cancelled;

} // namespace

CommandDialogs& commandDialogs()
{
    return *g_dialogs;
}

void setCommandDialogs(CommandDialogs* dialogs)
{
    g_dialogs = dialogs ? dialogs : &g_cancelled;
}

void CommandDialogs::showLayerDialog() {}

std::wstring CommandDialogs::chooseCoordinateListFile()
{
    return {};
}
