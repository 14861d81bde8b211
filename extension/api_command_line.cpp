// The command line, prompts and input of the active view.
#include "api_support.h"
#include "command_line.h"
#include "my_view.h"
#include "text_buffers.h"
#include "ui_thread.h"

namespace {

struct SavedCommand {
    int id = 0;
    int step = 0;
};
SavedCommand savedCommand;

// A module command whose function runs lines would get them back as its
// own input, and run them again, without end. While they run its command
// is set aside, so they act as typed lines; it comes back when they leave no
// command running, and a command they leave running keeps the input.
class LinesOfRunningCommand {
public:
    LinesOfRunningCommand(const ExtensionHost& host, CMyView& view) : view_(view)
    {
        if (host.commandRunning(view.commandId)) {
            saved_ = {view.commandId, view.commandStep};
            view.commandId = 0;
            view.commandStep = 1;
        }
    }
    ~LinesOfRunningCommand()
    {
        if (saved_.id != 0 && view_.commandId == 0) {
            view_.commandId = saved_.id;
            view_.commandStep = saved_.step;
        }
    }
    LinesOfRunningCommand(const LinesOfRunningCommand&) = delete;
    LinesOfRunningCommand& operator=(const LinesOfRunningCommand&) = delete;

private:
    CMyView& view_;
    SavedCommand saved_;
};

// Runs work with the active view and its command line, on the UI thread;
// nothing without them.
template <class F>
void withCommandLine(F&& work)
{
    onUiThread([&] {
        const ApiTarget target = apiTarget();
        if (target.view && target.line)
            work(target);
    });
}

// Lines for the command line: a module thread's wait their turn, so that
// they never run into a command the user is giving.
template <class F>
void runLines(F&& work)
{
    if (onUiThreadNow()) {
        withCommandLine(work);
        return;
    }
    ExtensionHost* host = currentExtensionHost();
    if (host && !closingStarted())
        host->runThreadLines([&] { withCommandLine(work); });
}

} // namespace

void DoCommandLine(const wchar_t* text)
{
    const std::wstring whole = textOf(text);
    runLines([&](const ApiTarget& t) {
        const LinesOfRunningCommand setAside(*t.host, *t.view);
        // Every blank ends a piece; two blanks give an empty piece between
        // them, which acts as Enter alone.
        std::size_t start = 0;
        for (;;) {
            const std::size_t blank = whole.find(L' ', start);
            t.line->executeLine(whole.substr(start, blank == std::wstring::npos ? std::wstring::npos : blank - start));
            if (blank == std::wstring::npos)
                break;
            start = blank + 1;
        }
    });
}

void SendCommand(const wchar_t* text)
{
    const std::wstring line = textOf(text);
    runLines([&](const ApiTarget& t) {
        {
            const LinesOfRunningCommand setAside(*t.host, *t.view);
            t.line->sendCommand(line, 1);
        }
        // A prefix entry that sends the line itself is the one continuing.
        if (!t.host->commandRunning(t.view->extensionCommandId))
            t.host->continueExtensionCommand(*t.view, t.view->extensionCommandId);
    });
}

void SaveCurrentCommand()
{
    withCommandLine([&](const ApiTarget& t) {
        savedCommand = {t.view->commandId, t.view->commandStep};
        t.view->commandId = 0;
        t.view->commandStep = 1;
    });
}

void RestoreCurrentCommand()
{
    withCommandLine([&](const ApiTarget& t) {
        t.view->commandId = savedCommand.id;
        t.view->commandStep = savedCommand.step;
    });
}

void SubCommandActivate()
{
    withCommandLine([&](const ApiTarget& t) { t.view->moduleSubCommand = true; });
}

void SubCommandDeactivate()
{
    withCommandLine([&](const ApiTarget& t) { t.view->moduleSubCommand = false; });
}

void DisplayPromptMsg(const wchar_t* prompt)
{
    const std::wstring text = textOf(prompt);
    withCommandLine([&](const ApiTarget& t) { t.line->setPrompt(text); });
}

void DisplayMsg(const wchar_t* message)
{
    const std::wstring text = textOf(message);
    if (onUiThreadNow()) {
        withCommandLine([&](const ApiTarget& t) { t.line->addMessage(text); });
        return;
    }
    // No echo follows a module thread's message: it is shown now.
    withCommandLine([&](const ApiTarget& t) {
        t.line->addMessage(text);
        t.line->flushMessage();
    });
}

void GetInputType(int& type)
{
    withCommandLine([&](const ApiTarget& t) { type = t.view->inputType; });
}

void GetInputString(wchar_t* text)
{
    withCommandLine([&](const ApiTarget& t) { copyToBuffer(text, TvInputTextSize, t.view->inputText); });
}

void GetInputText(wchar_t* text, std::size_t size, std::size_t& length)
{
    withCommandLine([&](const ApiTarget& t) {
        length = t.view->inputText.size();
        copyToBuffer(text, size, t.view->inputText);
    });
}

void GetInputPoint(double& x, double& y, double& z)
{
    withCommandLine([&](const ApiTarget& t) {
        x = t.view->inputPoint.x;
        y = t.view->inputPoint.y;
        z = t.view->inputPoint.z;
    });
}

void SetUserInputMode(int mode, bool withBase, double x, double y, double z)
{
    withCommandLine([&](const ApiTarget& t) { applyUserInputMode(*t.view, t.line, mode, withBase, x, y, z); });
}

void AddCommand(const wchar_t* name, const wchar_t* target, const wchar_t* description, const wchar_t* moduleName,
                TvModule module, unsigned int commandId)
{
    const std::wstring n = textOf(name), t = textOf(target), d = textOf(description), m = textOf(moduleName);
    onUiThread([&] {
        if (ExtensionHost* host = currentExtensionHost())
            host->addCommand(n, t, d, m, module, commandId);
    });
}
