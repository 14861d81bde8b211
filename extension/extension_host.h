#pragma once

#include "document.h"
#include "host_context.h"
#include "module_events.h"
#include "module_host.h"
#include "tarvex_extension.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// One command or alias a module registered.
struct ExtCommandEntry {
    std::wstring name;        // compared ignoring case
    std::wstring target;      // a command: its name; an alias: the replacement
    std::wstring description; // the tooltip of its toolbar button
    std::wstring moduleName;  // upper case, for messages
    int32_t sequence = 0;     // 100000 and up, in registration order
    uint32_t commandId = 0;   // toolbar button id, 0 for none
    void* module = nullptr;   // where the command's function is looked up
};

class ExtensionHost;

// The main frame's window for modules: the target of TvPostMessage and of
// the blocking queued calls that carry module threads' API calls over to
// the UI thread. Lives on the UI thread.
class HostWindow : public QObject {
public:
    explicit HostWindow(ExtensionHost& host) : host_(host) {}
    bool event(QEvent* event) override;

private:
    ExtensionHost& host_;
};

// The module host: loads the modules, keeps their tables, tells them of the
// program's events, dispatches their commands and carries out their
// requests. Every table is filled and read on the UI thread.
class ExtensionHost : public ModuleHost,
                      public ModuleEventSink,
                      public DrawingModuleLink {
public:
    explicit ExtensionHost(HostContext& context);
    ~ExtensionHost() override;
    ExtensionHost(const ExtensionHost&) = delete;
    ExtensionHost& operator=(const ExtensionHost&) = delete;

    HostContext& context() { return context_; }
    HostWindow& window() { return *window_; }
    TvWindow windowHandle() { return reinterpret_cast<TvWindow>(window_.get()); }

    // ---- Loading ---------------------------------------------------------------

    // Opens every regular *.tvx file of the folder in name order, calls its
    // entry point and records its exports. A missing folder is no error.
    void loadExtensionModules(const QString& folder);

    // ---- Tables ----------------------------------------------------------------

    // The nine event handler lists, in load order.
    std::vector<TvObjectEventFn> createdHandlers, modifiedHandlers, deletedHandlers;
    std::vector<TvEventFn> openedHandlers, closeHandlers, startedHandlers, exitHandlers;
    std::vector<TvTextEventFn> beginHandlers, endHandlers;
    std::map<std::wstring, TvCallbackFn> moduleWtf1Entries, moduleWtf2Entries;
    std::map<wchar_t, TvDynamicCmdFn> prefixCommandEntries;
    std::map<wchar_t, TvUiEntryFn> prefixUiEntries;
    std::vector<TvCancelFn> cancelEntries;
    std::map<wchar_t, TvGetVarFn> prefixGetVarEntries;
    // The value entry of the module that claimed the command prefix.
    std::map<wchar_t, TvGetVarFn> expressionValueEntries;
    std::vector<ExtCommandEntry> extensionCommands;
    std::vector<ExtCommandEntry> extensionAliases;
    int32_t nextCommandSequence = 100000;
    // Modules' selection sets by number; never removed.
    std::vector<std::shared_ptr<std::vector<int32_t>>> selectionSets;

    // ---- Notifications -----------------------------------------------------------

    void onObjectCreated(int32_t id) override;
    void onObjectModified(int32_t id) override;
    void onObjectDeleted(int32_t id) override;
    void onCommandBegin(const std::wstring& text) override;
    void onCommandEnd(const std::wstring& name) override;
    void drawingOpened() override;
    void drawingClose() override;
    void applicationStarted();
    // The main frame is closing: OnApplicationExit, and from now on calls
    // from module threads return at once.
    void applicationExit();

    // The names of the registered commands, upper case.
    std::vector<std::wstring> commandNames() override;

    // ---- Commands ------------------------------------------------------------------

    void addCommand(const std::wstring& name, const std::wstring& target, const std::wstring& description,
                    const std::wstring& moduleName, void* module, uint32_t commandId);
    int callExtensionGetVar(CMyView& view, wchar_t ch, const std::wstring& text, std::wstring& result,
                            bool probe) override;
    int callExtensionExpression(CMyView& view, const std::wstring& text, std::wstring& result) override;
    int executeExtensionCommand(CMyView& view, std::wstring& text) override;
    int continueExtensionCommand(CMyView& view, int id) override;
    void sendExtensionInput(CMyView& view, int extensionCommandId) override;
    void cancelExtensionInput(CMyView& view, int extensionCommandId) override;
    void cancelExtensionWork() override;
    bool isCommandPrefix(wchar_t ch) override;
    bool moduleCommandCalled() const override;
    const std::vector<int32_t>* selectionSet(int index) override;
    // A toolbar button: every command bound to the id runs as a typed line.
    void OnModuleToolbarCommand(unsigned int id);

    // ---- Requests --------------------------------------------------------------------

    // A message posted to the main frame window.
    void handleMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
    void OnModuleWtf1(std::intptr_t lParam);
    void OnModuleWtf2(std::intptr_t lParam);
    void OnModuleRequest(std::intptr_t lParam);
    // Feeds a module's line to the command line.
    void feedLine(HostRequest& request, CMyView& view, CCustomEdit2& line);
    // A module's expression ended: the command its lines left waiting ends
    // too, so the user's next lines are never its input.
    void endFedCommand(CMyView& view, CCustomEdit2& line);
    void OnModuleTestMessage();
    // Handles the requests a module posts right after the last one.
    void takeFollowingRequests();

    // ---- Lines from module threads ------------------------------------------------

    // Runs work (lines for the command line) on the UI thread once the line is
    // free for them: no command of the user's running, no question of a
    // module waiting, no expression being typed. From a module thread; returns
    // when the work has run, or at closing without running it.
    void runThreadLines(std::function<void()> work);
    // The same for a module's request, which is marked handled once run.
    void queueThreadLines(std::function<void()> work, std::function<void()> done);
    // Runs the waiting lines the line is free for now (UI thread).
    void runWaitingThreadLines();
    void commandLineIdle() override;

    // ---- Toolbars ------------------------------------------------------------------------

    int toolbarCount = 0;
    int dockbarCount = 0;

    // ---- Faults and re-entry -----------------------------------------------------------

    // A module call that threw or was refused: the message goes into the
    // command history, or into a message box while there is no command line.
    void reportFault(const std::wstring& message);
    // Whether the function of the module command with this sequence, or the
    // prefix entry of this prefix command id, is being called now.
    bool commandRunning(int id) const;
    // Calls a module's UI entry with the record. One that throws is reported
    // and ends the view's prefix command (no view: none); one being called
    // already is not called again.
    void callUiEntry(CMyView* view, TvUiEntryFn entry, HostInputResult& input);

private:
    // A call into a module on the stack: the function and the command id it
    // serves (0 for none).
    struct RunningCall {
        const void* function;
        int id;
    };
    class CallFrame;

    int callValueEntry(CMyView& view, TvGetVarFn entry, const std::wstring& text, std::wstring& result);
    int callPrefixEntry(CMyView& view, wchar_t ch, TvDynamicCmdFn entry, int& step);
    int callCommand(CMyView& view, const ExtCommandEntry& entry, bool starting);
    bool functionRunning(const void* function) const;
    // A call that threw left the view's command state behind: the command
    // (module command sequence or prefix command id) ends and the prompt is
    // the idle one again.
    void endFailedCommand(CMyView& view, int id);
    template <class Fn, class... Args>
    void notify(const std::vector<Fn>& handlers, const wchar_t* event, Args... args);

    struct WaitingLines;
    bool lineFreeForThreads();
    void releaseWaitingLines();

    HostContext& context_;
    std::unique_ptr<HostWindow> window_;
    std::deque<std::shared_ptr<WaitingLines>> waitingLines_;
    bool runningWaitingLines_ = false;
    // Requests handled, and whether the next ones are being taken at once.
    // The built-in command a module's fed lines started and left running.
    int fedCommandId_ = 0;
    unsigned requestsHandled_ = 0;
    bool takingRequests_ = false;
    // The running command was left by lines of a module thread: more of
    // its lines may go on with it.
    bool threadCommand_ = false;
    std::vector<RunningCall> runningCalls_;
    // Event handlers fire often: each handler's fault is reported once.
    std::set<std::wstring> reportedHandlerFaults_;
};

// The host the exported functions act on; null before one is installed.
ExtensionHost* currentExtensionHost();
// Makes the host current and installs it as the program's module host, event
// sink and drawing link; nullptr uninstalls.
void installExtensionHost(ExtensionHost* host);

// Shows a module host failure (a message box with OK).
void showHostMessage(const std::wstring& text);
// Sets the request-handled flag (release).
void markRequestHandled();
