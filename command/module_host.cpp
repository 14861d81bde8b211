/*
 * Answers every ModuleHost question as if no module existed, with 0, false, null or no action, and
 * keeps the pointer to the host in use. That pointer starts at a built-in default object.
 */
#include "module_host.h"

int ModuleHost::callExtensionGetVar(CMyView&, wchar_t, const std::wstring&, std::wstring&, bool)
{
    return 0;
}

int ModuleHost::executeExtensionCommand(CMyView&, std::wstring&)
{
    return 0;
}

int ModuleHost::continueExtensionCommand(CMyView&, int)
{
    return 0;
}

void ModuleHost::sendExtensionInput(CMyView&, int) {}

void ModuleHost::cancelExtensionInput(CMyView&, int) {}
void ModuleHost::cancelExtensionWork() {}

bool ModuleHost::isCommandPrefix(wchar_t)
{
    return false;
}

const std::vector<int32_t>* ModuleHost::selectionSet(int)
{
    return nullptr;
}

void ModuleHost::commandLineIdle() {}

bool ModuleHost::moduleCommandCalled() const
{
    return false;
}

int ModuleHost::callExtensionExpression(CMyView&, const std::wstring&, std::wstring&)
{
    return 0;
}

namespace {

ModuleHost g_noModules;
ModuleHost* g_host = &g_noModules;

} // namespace

ModuleHost& moduleHost()
{
    return *g_host;
}

// Only the pointer is kept, so a host must be replaced here before it is destroyed.
void setModuleHost(ModuleHost* host)
{
    g_host = host ? host : &g_noModules;
}
