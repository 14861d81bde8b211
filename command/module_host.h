#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CMyView;

// What the interpreter and the input line ask of the extension modules:
// value prefixes, aliases, command prefixes and module commands, and the
// selection sets modules keep. The module host implements it; the default
// knows no module, so every question answers "nothing registered".
class ModuleHost {
public:
    virtual ~ModuleHost() = default;

    // A module's value prefix: with probe set, 2 when ch is one; otherwise
    // the value entry is called with text and fills result (1), gives no
    // value now (3: the line gives the running command nothing), or fails
    // after its warning (-1). Any other result: not a value prefix.
    virtual int callExtensionGetVar(CMyView& view, wchar_t ch, const std::wstring& text, std::wstring& result,
                                    bool probe);
    // An expression of a module's command prefix typed while a command
    // waits, evaluated by that module as a value, as after its value
    // prefix: the same answers. 0 when no module evaluates it.
    virtual int callExtensionExpression(CMyView& view, const std::wstring& text, std::wstring& result);
    // Aliases (replacing text by their target), command prefixes and module
    // commands, in that order: 0 nothing matched, 1 finished, 2 continues,
    // -1 failed after a warning.
    virtual int executeExtensionCommand(CMyView& view, std::wstring& text);
    // The next step of the module command or dynamic entry with the id:
    // 0 none has it, 1 finished, 2 continues, -1 failed.
    virtual int continueExtensionCommand(CMyView& view, int id);
    // Hands the view's last input to the running dynamic entry's UI entry.
    virtual void sendExtensionInput(CMyView& view, int extensionCommandId);
    // Answers the running dynamic entry's pending question with no input
    // (the user cancelled it).
    virtual void cancelExtensionInput(CMyView& view, int extensionCommandId);
    // Esc while no module question waits: modules stop the work they run
    // on their own threads (a Lisp program).
    virtual void cancelExtensionWork();
    // Whether ch starts a module's expression (a command-prefix character).
    virtual bool isCommandPrefix(wchar_t ch);
    // The object ids of a module selection set; null when there is none.
    virtual const std::vector<int32_t>* selectionSet(int index);
    // The user's line has been handled: lines modules sent meanwhile may run.
    virtual void commandLineIdle();
    // A module command's function or a command prefix entry is being called
    // now, on this thread: the module may be halfway through changing the
    // drawing (a dialog it shows lets timers run meanwhile).
    virtual bool moduleCommandCalled() const;
};

// The installed host; the default knows no module.
ModuleHost& moduleHost();
// Installs a host (not owned); nullptr goes back to the default.
void setModuleHost(ModuleHost* host);
