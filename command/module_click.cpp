// A click in a point step goes to the modules first.
#include "command_line.h"

#include "module_host.h"
#include "my_view.h"

bool CCustomEdit2::moduleClick(bool pending, int commandId)
{
    if (!view)
        return false;
    CMyView& v = *view;
    ModuleHost& modules = moduleHost();
    if (pending) {
        // The question goes to the history as a typed answer takes it: left
        // in the input line, it would start the next line typed.
        echoToHistory(line, true);
        prompt.clear();
        line.clear();
        caretColumn = 0;
        changed();
        // The entry reports nothing back: the click goes on to the command.
        modules.sendExtensionInput(v, v.extensionCommandId);
        return false;
    }
    const int result = modules.continueExtensionCommand(v, commandId);
    if (result == 0)
        return false;
    if (result == 1) {
        v.endCommand();
        v.requestRegen();
        prompt = L"> ";
        caretColumn = 2;
    }
    newLine();
    return true;
}
