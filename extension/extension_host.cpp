/*
 * Loads extension modules, files their exported functions in handler lists and prefix tables, and
 * calls them for events, typed commands, values and view input. Event, command and value calls
 * share one pattern: functionRunning refuses re-entry, a CallFrame records the call while it runs,
 * and moduleCallReturned tells whether it came back. Lines sent by module threads wait in
 * waitingLines_ until the command line is free, then run on the UI thread. The API functions reach
 * the host through g_current, so installExtensionHost has to come before them.
 */
#include "extension_host.h"

#include "api_support.h"
#include "command_line.h"
#include "message_box.h"
#include "module_calls.h"
#include "my_view.h"
#include "text_buffers.h"
#include "ui_thread.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <cstdio>
#include <cwctype>
#include <dlfcn.h>

namespace {

// Not owned. It changes only through installExtensionHost, and the destructor clears it when it
// still points to the host being destroyed.
ExtensionHost* g_current = nullptr;

const std::wstring kWarning = L"Warning: Extension module ";
const std::wstring kDefaultEntryFailed = L"Warning: Extension module default command entry failed!\n";
const std::wstring kDefaultEntryRunning = L"Warning: Extension module default command entry is already running!\n";
const std::wstring kGetVarFailed = L"Warning: Extension module getVar entry failed!\n";

// Codes 35 to 42 are the characters from # to *. A module that leaves its prefix at 0 fails this
// test and gets no prefix entries.
bool validCommandPrefix(wchar_t c)
{
    return c >= 35 && c <= 42;
}

// Accepts ! (33) in addition to the command prefixes.
bool validValuePrefix(wchar_t c)
{
    return c == 33 || validCommandPrefix(c);
}

// Gives null when the module doesn't export the name. The signature isn't checked, so Fn must
// match what the module really exports.
template <class Fn>
Fn lookUp(void* handle, const char* name)
{
    return reinterpret_cast<Fn>(dlsym(handle, name));
}

// Brings entry points of different signatures to one pointer type, so that runningCalls_ can hold
// and compare them all.
const void* address(auto function)
{
    return reinterpret_cast<const void*>(function);
}

// A module function by the command's name; names whose UTF-8 form needs
// more than 199 bytes are never found.
TvCommandFn commandFunction(const ExtCommandEntry& entry)
{
    const QByteArray name = QString::fromStdWString(entry.target).toUtf8();
    if (name.size() > 199 || !entry.module)
        return nullptr;
    return lookUp<TvCommandFn>(entry.module, name.constData());
}

// The event a posted module message travels in.
class ModuleMessageEvent : public QEvent {
public:
    static QEvent::Type type()
    {
        // Registered once, on first use. The sender and HostWindow::event must see the same
        // number, or posted messages would not be recognised.
        static const QEvent::Type registered = static_cast<QEvent::Type>(QEvent::registerEventType());
        return registered;
    }
    ModuleMessageEvent(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
        : QEvent(type()), message(message), wParam(wParam), lParam(lParam)
    {
    }
    unsigned message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
};

} // namespace

// ---- Host window and installation ------------------------------------------

bool HostWindow::event(QEvent* event)
{
    // The type test is what makes the cast below valid; other events go on to QObject.
    if (event->type() == ModuleMessageEvent::type()) {
        auto* message = static_cast<ModuleMessageEvent*>(event);
        host_.handleMessage(message->message, message->wParam, message->lParam);
        return true;
    }
    return QObject::event(event);
}

bool TvPostMessage(TvWindow window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    ExtensionHost* host = currentExtensionHost();
    if (!host || !window || window != host->windowHandle() || !QCoreApplication::instance())
        return false;
    // Qt owns the event from here and deletes it after delivery. The call returns before the
    // module message has been handled.
    QCoreApplication::postEvent(&host->window(), new ModuleMessageEvent(message, wParam, lParam));
    return true;
}

ExtensionHost::ExtensionHost(HostContext& context) : context_(context), window_(std::make_unique<HostWindow>(*this))
{
}

ExtensionHost::~ExtensionHost()
{
    // Threads blocked in runThreadLines wait on entries of this host, so they are released first.
    // The installed pointer is cleared only if it is still this host, which leaves a host
    // installed later in place.
    releaseWaitingLines();
    if (g_current == this)
        installExtensionHost(nullptr);
}

ExtensionHost* currentExtensionHost()
{
    return g_current;
}

// The event sink, the module host and the drawing link must all follow the same host, so they are
// set together; null detaches them all.
void installExtensionHost(ExtensionHost* host)
{
    g_current = host;
    setModuleHost(host);
    installModuleEventSink(host);
    installDrawingModuleLink(host);
}

void showHostMessage(const std::wstring& text)
{
    showMessageBox(QString::fromStdWString(text));
}

// ---- Loading ---------------------------------------------------------------

void ExtensionHost::loadExtensionModules(const QString& folder)
{
    // Module commands are numbered from 100000, far above the prefix commands at 31000 plus the
    // character code (31035 to 31042). endFailedCommand tells the two kinds apart by this
    // boundary.
    nextCommandSequence = 100000;
    QDir dir(folder);
    if (!dir.exists())
        return;
    QFileInfoList files = dir.entryInfoList({QStringLiteral("*.tvx")}, QDir::Files | QDir::Hidden);
    // Directory order is not fixed; sorting by file name makes the load order, and with it the
    // order in which handlers are called, the same on each run.
    std::sort(files.begin(), files.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return a.fileName() < b.fileName(); });
    for (const QFileInfo& file : files) {
        const std::wstring name = file.fileName().toStdWString();
        // RTLD_NOW makes a module with unresolved symbols fail here and not in the middle of a
        // later call. RTLD_LOCAL keeps the entry names that modules have in common from clashing.
        // The handle has to stay open as long as the functions stored below are in use.
        void* handle = dlopen(QFile::encodeName(file.absoluteFilePath()).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            if (const char* error = dlerror())
                std::fprintf(stderr, "%s\n", error);
            showHostMessage(kWarning + name + L" failed to load!\n");
            continue;
        }
        wchar_t commandPrefix = 0;
        wchar_t valuePrefix = 0;
        if (auto entry = lookUp<TvEntryPointFn>(handle, "TarvexExtEntryPoint")) {
            int result = 0;
            // A failed entry point only brings a warning: the module's handlers and entries are
            // still collected below.
            if (!moduleCallReturned([&] { result = entry(&commandPrefix, &valuePrefix); }) || result == 0)
                showHostMessage(kWarning + name + L" entry point failed!\n");
        } else {
            showHostMessage(kWarning + name + L" doesn't have TarvexExtEntryPoint!\n");
        }

        // Exports are optional. A missing one is not added, so the lists never hold null, and the
        // function type is taken from the list itself.
        auto add = [handle](auto& list, const char* symbol) {
            using Fn = typename std::decay_t<decltype(list)>::value_type;
            if (auto fn = lookUp<Fn>(handle, symbol))
                list.push_back(fn);
        };
        add(createdHandlers, "OnObjectCreated");
        add(modifiedHandlers, "OnObjectModified");
        add(deletedHandlers, "OnObjectDeleted");
        add(openedHandlers, "OnDrawingOpened");
        add(closeHandlers, "OnDrawingClose");
        add(startedHandlers, "OnApplicationStarted");
        add(exitHandlers, "OnApplicationExit");
        add(beginHandlers, "OnCommandBegin");
        add(endHandlers, "OnCommandEnd");

        const std::wstring key = upperCase(name);
        if (auto fn = lookUp<TvCallbackFn>(handle, "TarvexExtWTF1"))
            moduleWtf1Entries.emplace(key, fn);
        if (auto fn = lookUp<TvCallbackFn>(handle, "TarvexExtWTF2"))
            moduleWtf2Entries.emplace(key, fn);
        if (validCommandPrefix(commandPrefix)) {
            if (auto fn = lookUp<TvDynamicCmdFn>(handle, "TarvexExtDynamicCmdEntry"))
                prefixCommandEntries.emplace(commandPrefix, fn);
            if (auto fn = lookUp<TvUiEntryFn>(handle, "TarvexExtUIEntry"))
                prefixUiEntries.emplace(commandPrefix, fn);
            if (auto fn = lookUp<TvCancelFn>(handle, "TarvexExtCancelEntry"))
                cancelEntries.push_back(fn);
        }
        if (validValuePrefix(valuePrefix)) {
            if (auto fn = lookUp<TvGetVarFn>(handle, "TarvexExtGetVarEntry")) {
                prefixGetVarEntries.emplace(valuePrefix, fn);
                // The same value function is also filed under the command prefix, where
                // callExtensionExpression looks it up. With command prefix 35 and value prefix 33
                // it is found by ! in one table and by # in the other.
                if (validCommandPrefix(commandPrefix))
                    expressionValueEntries.emplace(commandPrefix, fn);
            }
        }
    }
}

// ---- Faults and re-entry -----------------------------------------------------------

class ExtensionHost::CallFrame {
public:
    // Marks a function as running for as long as the frame lives. The destructor pops the last
    // entry, so frames must end in the reverse order of their creation, which scoping gives; a
    // copy would pop twice.
    CallFrame(std::vector<RunningCall>& calls, const void* function, int id) : calls_(calls)
    {
        calls_.push_back({function, id});
    }
    ~CallFrame() { calls_.pop_back(); }
    CallFrame(const CallFrame&) = delete;
    CallFrame& operator=(const CallFrame&) = delete;

private:
    std::vector<RunningCall>& calls_;
};

void ExtensionHost::reportFault(const std::wstring& message)
{
    // On another thread the report is queued to the window's thread with its own copy of the
    // message, and the caller goes on without waiting.
    if (!onUiThreadNow()) {
        QMetaObject::invokeMethod(window_.get(), [this, message] { reportFault(message); }, Qt::QueuedConnection);
        return;
    }
    CCustomEdit2* line = context_.commandLine();
    if (!line) {
        showHostMessage(message);
        return;
    }
    std::wstring text = message;
    // The warnings end in a newline for the message box; a history line is a line already, so
    // trailing newlines are cut.
    while (!text.empty() && text.back() == L'\n')
        text.pop_back();
    line->appendHistoryLine(text);
}

// Compares function addresses and not command ids, so a function reached by two names still counts
// as the same one.
bool ExtensionHost::functionRunning(const void* function) const
{
    return std::any_of(runningCalls_.begin(), runningCalls_.end(),
                       [function](const RunningCall& call) { return call.function == function; });
}

bool ExtensionHost::moduleCommandCalled() const
{
    // Command functions and prefix entries run with their command's id;
    // value and UI entries and event handlers with none.
    return std::any_of(runningCalls_.begin(), runningCalls_.end(), [](const RunningCall& call) { return call.id != 0; });
}

bool ExtensionHost::commandRunning(int id) const
{
    // Id 0 marks calls made without a command, so it is never reported as running.
    return id != 0 && std::any_of(runningCalls_.begin(), runningCalls_.end(),
                                  [id](const RunningCall& call) { return call.id == id; });
}

void ExtensionHost::endFailedCommand(CMyView& view, int id)
{
    // A command the module's lines left running keeps the input.
    if (id >= 100000 && view.commandId == id)
        view.endCommand();
    else if (id < 100000 && view.extensionCommandId == id)
        view.endExtensionCommand();
    CCustomEdit2* line = context_.commandLine();
    // The plain prompt returns only when neither kind of command is active; otherwise the
    // remaining command keeps its own.
    if (line && view.commandId == 0 && view.extensionCommandId == 0)
        line->setPrompt(L"> ");
}

// ---- Notifications -----------------------------------------------------------

template <class Fn, class... Args>
void ExtensionHost::notify(const std::vector<Fn>& handlers, const wchar_t* event, Args... args)
{
    // The size is read again after every call.
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        // Copied out of the list, whose storage may move if the call adds a handler.
        const Fn handler = handlers[i];
        std::wstring fault;
        if (functionRunning(address(handler))) {
            // The handler's own work raised its event again.
            fault = L" is already running!\n";
        } else {
            // The frame ends with this branch, so the report below is made when the handler no
            // longer counts as running.
            CallFrame frame(runningCalls_, address(handler), 0);
            std::wstring what;
            if (!moduleCallReturned([&] { handler(args...); }, &what))
                fault = withFault(L" failed!\n", what);
        }
        if (fault.empty())
            continue;
        const std::wstring message = kWarning + moduleNameOf(address(handler)) + L" handler [" + event + L"]" + fault;
        // Each distinct message is reported once per host. Without this, a handler failing on
        // every modified object would fill the history.
        if (reportedHandlerFaults_.insert(message).second)
            reportFault(message);
    }
}

void ExtensionHost::onObjectCreated(int32_t id)
{
    notify(createdHandlers, L"OnObjectCreated", static_cast<unsigned int>(id));
}

void ExtensionHost::onObjectModified(int32_t id)
{
    notify(modifiedHandlers, L"OnObjectModified", static_cast<unsigned int>(id));
}

void ExtensionHost::onObjectDeleted(int32_t id)
{
    notify(deletedHandlers, L"OnObjectDeleted", static_cast<unsigned int>(id));
}

void ExtensionHost::onCommandBegin(const std::wstring& text)
{
    notify(beginHandlers, L"OnCommandBegin", text.c_str());
}

void ExtensionHost::onCommandEnd(const std::wstring& name)
{
    notify(endHandlers, L"OnCommandEnd", name.c_str());
}

void ExtensionHost::drawingOpened()
{
    notify(openedHandlers, L"OnDrawingOpened");
}

void ExtensionHost::drawingClose()
{
    notify(closeHandlers, L"OnDrawingClose");
}

void ExtensionHost::applicationStarted()
{
    notify(startedHandlers, L"OnApplicationStarted");
}

void ExtensionHost::applicationExit()
{
    // The handlers run before closing begins, while the host still serves their calls. After
    // beginClosing no waiting line is started any more, so what is left in the queue can only be
    // released.
    notify(exitHandlers, L"OnApplicationExit");
    beginClosing();
    // Calls still queued from module threads are dropped, which releases
    // those threads; a module polling for its request's answer stops too.
    QCoreApplication::removePostedEvents(window_.get());
    releaseWaitingLines();
    markRequestHandled();
}

std::vector<std::wstring> ExtensionHost::commandNames()
{
    std::vector<std::wstring> names;
    // Aliases are kept in a list of their own and are not among these names.
    for (const ExtCommandEntry& entry : extensionCommands)
        names.push_back(upperCase(entry.name));
    return names;
}

// ---- Commands ------------------------------------------------------------------

void ExtensionHost::addCommand(const std::wstring& name, const std::wstring& target, const std::wstring& description,
                               const std::wstring& moduleName, void* module, uint32_t commandId)
{
    ExtCommandEntry entry;
    entry.name = name;
    entry.description = description;
    entry.moduleName = upperCase(moduleName);
    // Aliases use up numbers too: a command, an alias and another command get 100000, 100001 and
    // 100002.
    entry.sequence = nextCommandSequence++;
    entry.commandId = commandId;
    entry.module = module;
    // Without a target the entry is a command, run by the module function of the same name. With
    // one it is an alias, whose target replaces the typed text in executeExtensionCommand.
    if (target.empty()) {
        entry.target = name;
        extensionCommands.push_back(std::move(entry));
    } else {
        entry.target = target;
        extensionAliases.push_back(std::move(entry));
    }
}

int ExtensionHost::callExtensionGetVar(CMyView& view, wchar_t ch, const std::wstring& text, std::wstring& result,
                                       bool probe)
{
    const auto found = prefixGetVarEntries.find(ch);
    if (found == prefixGetVarEntries.end())
        return 0;
    // A probe only asks whether the prefix has an entry: 2 says yes without calling the module, 0
    // above says no.
    if (probe)
        return 2;
    return callValueEntry(view, found->second, text, result);
}

int ExtensionHost::callExtensionExpression(CMyView& view, const std::wstring& text, std::wstring& result)
{
    // The first character selects the entry, but the whole text, prefix included, is passed on.
    // Empty text gives 0, as does an unknown prefix.
    const auto found = text.empty() ? expressionValueEntries.end() : expressionValueEntries.find(text[0]);
    if (found == expressionValueEntries.end())
        return 0;
    return callValueEntry(view, found->second, text, result);
}

// Answers 1 with the module's text in result, 3 when the module answered 2, and -1 when the entry
// was running, failed or answered 0. The result is written only in the first case.
int ExtensionHost::callValueEntry(CMyView& view, TvGetVarFn entry, const std::wstring& text, std::wstring& result)
{
    int kind = 1;
    // The kind passed to the module follows from what the view is waiting for. After
    // applyUserInputMode, mode 1 gives kind 0, mode 4 with its single pick gives kind 4, and mode
    // 3 gives kind 5. A request kind of 5 is left as it is and passes 1.
    if (view.valueRequestKind == 5) {
        kind = 1;
    } else if (view.inputMode == 1) {
        kind = 0;
        view.valueRequestKind = 1;
    } else if (view.inputMode == 2 && view.singlePick) {
        kind = 4;
        view.valueRequestKind = 4;
    } else if (view.inputMode == 2) {
        kind = 5;
        view.valueRequestKind = 3;
    } else {
        view.valueRequestKind = 0;
    }
    if (functionRunning(address(entry))) {
        reportFault(L"Warning: Extension module getVar entry is already running!\n");
        return -1;
    }
    std::vector<wchar_t> buffer(TvRequestMessageSize, L'\0');
    int answer = 0;
    bool returned = false;
    std::wstring what;
    {
        // This scope removes the frame before a result is reported, so a warning is not shown
        // while the entry still counts as running.
        CallFrame frame(runningCalls_, address(entry), 0);
        returned = moduleCallReturned([&] { answer = entry(text.c_str(), buffer.data(), kind); }, &what);
    }
    // The module may have filled the whole buffer; forcing the last character to zero ends the
    // text inside it.
    buffer.back() = L'\0';
    if (!returned) {
        reportFault(withFault(kGetVarFailed, what));
        return -1;
    }
    if (answer == 0) {
        showHostMessage(kGetVarFailed);
        return -1;
    }
    if (answer == 2)
        return 3;
    result = buffer.data();
    return 1;
}

int ExtensionHost::callPrefixEntry(CMyView& view, wchar_t ch, TvDynamicCmdFn entry, int& step)
{
    // The command id of a prefix: # has code 35 and gives 31035. continueExtensionCommand and
    // sendExtensionInput subtract 31000 to get the character back.
    const int id = 31000 + static_cast<int>(ch);
    if (functionRunning(address(entry))) {
        reportFault(kDefaultEntryRunning);
        return -1;
    }
    const int before = step;
    // The module works on a copy, so a call that fails or answers 0 leaves the step as it was.
    int copy = step;
    int result = 0;
    bool returned = false;
    std::wstring what;
    {
        CallFrame frame(runningCalls_, address(entry), id);
        returned = moduleCallReturned([&] { result = entry(&copy); }, &what);
    }
    if (!returned) {
        reportFault(withFault(kDefaultEntryFailed, what));
        endFailedCommand(view, id);
        return -1;
    }
    // An answer of 0 only warns, and the prefix command stays active; a call that didn't come back
    // has ended it above.
    if (result == 0) {
        showHostMessage(kDefaultEntryFailed);
        return -1;
    }
    step = copy;
    // 1 means the entry stayed at its step, 2 that it moved: with step 1, an entry that writes 2
    // gives 2.
    return step == before ? 1 : 2;
}

// Starts a command or continues one at its current step. Answers 1 when the step is unchanged, 2
// when it moved or another command now has the input, and -1 when the call could not be made or
// failed.
int ExtensionHost::callCommand(CMyView& view, const ExtCommandEntry& entry, bool starting)
{
    // The record may move when the command registers another: work on a copy.
    const ExtCommandEntry command = entry;
    const std::wstring failed = kWarning + command.moduleName + L" command [" + command.name + L"] failed!\n";
    TvCommandFn function = commandFunction(command);
    if (function && functionRunning(address(function))) {
        // Started again by its own lines: calling it would recurse without end.
        reportFault(kWarning + command.moduleName + L" command [" + command.name + L"] is already running!\n");
        return -1;
    }
    // The view takes on the command before the function runs, because the function receives a
    // pointer to commandStep and the checks after the call compare commandId. Without a function
    // the view is left as it was.
    if (starting && function) {
        // Kept when the function returns 0: the next line continues it.
        view.commandStep = 1;
        // The sequence, not commandId from the entry, identifies the running command;
        // continueExtensionCommand searches for it when the next input arrives.
        view.commandId = command.sequence;
        view.openUndoStep(false);
    }
    if (!function) {
        showHostMessage(kWarning + command.moduleName +
                        (starting ? L" doesn't have function [" + command.target : L" doesn't have command [" + command.name) +
                        L"]!\n");
        return -1;
    }
    const int before = view.commandStep;
    int result = 0;
    bool returned = false;
    std::wstring what;
    {
        CallFrame frame(runningCalls_, address(function), command.sequence);
        returned = moduleCallReturned(
            [&] { result = function(&view.commandStep, static_cast<unsigned int>(command.sequence)); }, &what);
    }
    // A command that failed ends: kept running, every later line would
    // call it again and fail again.
    if (!returned || result == 0) {
        reportFault(withFault(failed, what));
        endFailedCommand(view, command.sequence);
        return -1;
    }
    // Lines the command ran left a command of their own running: that one
    // has the input now.
    if (view.commandId != command.sequence && view.commandId != 0)
        return 2;
    return view.commandStep == before ? 1 : 2;
}

int ExtensionHost::executeExtensionCommand(CMyView& view, std::wstring& text)
{
    // Aliases come first, so a target may be a prefix command or a plain one. The list is passed
    // through once and stops at the first match, so an alias of an alias is not followed. The
    // caller's text and the view's input text both change to the target.
    for (const ExtCommandEntry& alias : extensionAliases) {
        if (equalsIgnoringCase(alias.name, text)) {
            text = alias.target;
            view.inputText = text;
            break;
        }
    }
    const wchar_t first = text.empty() ? L'\0' : text[0];
    if (const auto prefix = prefixCommandEntries.find(first); prefix != prefixCommandEntries.end()) {
        // The step and id are set before the entry runs; the step is passed by reference, so
        // callPrefixEntry advances the view's own value.
        view.extensionStep = 1;
        view.extensionCommandId = 31000 + static_cast<int>(first);
        view.openUndoStep(true);
        return callPrefixEntry(view, first, prefix->second, view.extensionStep);
    }
    for (const ExtCommandEntry& command : extensionCommands) {
        if (equalsIgnoringCase(command.name, text))
            return callCommand(view, command, true);
    }
    // 0 tells the caller that no module took the text.
    return 0;
}

int ExtensionHost::continueExtensionCommand(CMyView& view, int id)
{
    // Id 31035 gives 35, the prefix #. A sequence such as 100000 gives 69000, which is cut to 16
    // bits as 3464; that is no valid prefix, so the search goes on to the numbered commands.
    const auto ch = static_cast<wchar_t>(static_cast<uint16_t>(id - 31000));
    if (const auto prefix = prefixCommandEntries.find(ch); prefix != prefixCommandEntries.end())
        return callPrefixEntry(view, ch, prefix->second, view.extensionStep);
    for (const ExtCommandEntry& command : extensionCommands) {
        if (command.sequence == id)
            return callCommand(view, command, false);
    }
    return 0;
}

// Packs the view's latest point, text and selection into one record for the UI entry of the active
// prefix. A prefix without such an entry is passed over silently.
void ExtensionHost::sendExtensionInput(CMyView& view, int extensionCommandId)
{
    const auto ch = static_cast<wchar_t>(static_cast<uint16_t>(extensionCommandId - 31000));
    const auto found = prefixUiEntries.find(ch);
    if (found == prefixUiEntries.end())
        return;
    auto input = std::make_unique<HostInputResult>();
    input->mode = view.inputType;
    input->x = view.inputPoint.x;
    input->y = view.inputPoint.y;
    input->z = view.inputPoint.z;
    // Stays -1 unless the input type is 4 and exactly one entity is selected.
    input->selectedId = -1;
    SelectionSet* selection = view.activeSelection();
    input->selectionCount = selection ? selection->count() : 0;
    input->dynamicCommandId = extensionCommandId;
    copyToBuffer(input->text, TvRequestTextSize, view.inputText);
    if (view.inputType == 4 && selection && selection->count() == 1) {
        // The id, the text and the point are copied before the view's selection and input are
        // cleared. The module therefore still sees a selection count of 1.
        input->selectedId = *selection->ids().begin();
        view.clearSelectionAndInput(false);
    }
    callUiEntry(&view, found->second, *input);
}

// Runs with frame id 0, so a UI entry doesn't count as a called command in moduleCommandCalled.
void ExtensionHost::callUiEntry(CMyView* view, TvUiEntryFn entry, HostInputResult& input)
{
    if (functionRunning(address(entry))) {
        reportFault(kDefaultEntryRunning);
        return;
    }
    int result = 0;
    bool returned = false;
    std::wstring what;
    {
        CallFrame frame(runningCalls_, address(entry), 0);
        returned = moduleCallReturned([&] { result = entry(&input); }, &what);
    }
    if (!returned) {
        reportFault(withFault(kDefaultEntryFailed, what));
        // The view may be null; the fault is then reported without a command to end.
        if (view)
            endFailedCommand(*view, input.dynamicCommandId);
        return;
    }
    if (result == 0)
        showHostMessage(kDefaultEntryFailed);
}

void ExtensionHost::cancelExtensionInput(CMyView&, int extensionCommandId)
{
    const auto found = prefixUiEntries.find(static_cast<wchar_t>(static_cast<uint16_t>(extensionCommandId - 31000)));
    if (found == prefixUiEntries.end())
        return;
    // No command id: the answer carries no input.
    auto input = std::make_unique<HostInputResult>();
    input->selectedId = -1;
    if (found->second(input.get()) == 0)
        showHostMessage(kDefaultEntryFailed);
}

void ExtensionHost::cancelExtensionWork()
{
    // Every entry gets its call: one that fails is reported and the loop goes on to the next.
    for (const TvCancelFn entry : cancelEntries) {
        std::wstring what;
        if (!moduleCallReturned([&] { entry(); }, &what))
            reportFault(withFault(L"Warning: Extension module " + moduleNameOf(address(entry)) + L" cancel entry failed!\n",
                                  what));
    }
}

bool ExtensionHost::isCommandPrefix(wchar_t ch)
{
    return prefixCommandEntries.count(ch) != 0;
}

const std::vector<int32_t>* ExtensionHost::selectionSet(int index)
{
    // An index out of range gives null. The returned list stays owned by selectionSets, so the
    // pointer is good only while that set is kept.
    if (index < 0 || static_cast<std::size_t>(index) >= selectionSets.size())
        return nullptr;
    return selectionSets[static_cast<std::size_t>(index)].get();
}

void ExtensionHost::OnModuleToolbarCommand(unsigned int id)
{
    // Goes by index and reads the size each time, because executeLine may register commands and
    // move the list. The search doesn't stop at the first match.
    for (std::size_t i = 0; i < extensionCommands.size(); ++i) {
        if (extensionCommands[i].commandId != id)
            continue;
        // The name is copied before the line runs, as the entry itself may move meanwhile.
        const std::wstring word = upperCase(extensionCommands[i].name);
        if (CCustomEdit2* line = context_.commandLine())
            line->executeLine(word);
    }
}

// ---- Lines from module threads ------------------------------------------------

struct ExtensionHost::WaitingLines {
    // The lines to run. The done callback may be empty, as it is for runThreadLines, where the
    // blocked thread itself is the one to be told.
    std::function<void()> work;
    std::function<void()> done;
    std::mutex lock;
    std::condition_variable ran;
    // Guarded by the lock. It remembers the signal, so a thread that starts waiting after the
    // lines have run does not sleep forever.
    bool finished = false;

    void finish()
    {
        {
            // The lock is given up before the notification, so the woken thread can take it at
            // once.
            std::lock_guard guard(lock);
            finished = true;
        }
        ran.notify_all();
    }
};

bool ExtensionHost::lineFreeForThreads()
{
    CMyView* view = context_.activeView();
    CCustomEdit2* line = context_.commandLine();
    if (!view || !line)
        return true; // the lines then find no command line and do nothing
    // A word in the floating command box is a line being typed too.
    if (view->moduleInputPending || line->expressionMode || view->commandBoxShown)
        return false;
    // A command the user started keeps the input to itself, while one left running by earlier
    // thread lines may be fed by the next ones.
    return view->commandId == 0 || threadCommand_;
}

void ExtensionHost::queueThreadLines(std::function<void()> work, std::function<void()> done)
{
    auto waiting = std::make_shared<WaitingLines>();
    waiting->work = std::move(work);
    waiting->done = std::move(done);
    // The queue has no lock of its own, so this belongs on the UI thread. The lines may run before
    // this function returns if the command line is free.
    waitingLines_.push_back(std::move(waiting));
    runWaitingThreadLines();
}

// Blocks the calling thread until its lines have run or were released. It must come from a module
// thread: on the UI thread the wait would hold up the very thread that serves the queue.
void ExtensionHost::runThreadLines(std::function<void()> work)
{
    auto waiting = std::make_shared<WaitingLines>();
    waiting->work = std::move(work);
    const bool queued = onUiThread([&] {
        waitingLines_.push_back(waiting);
        runWaitingThreadLines();
    });
    // The work was not carried over to the UI thread, so nothing was put in the queue and nothing
    // would ever end the wait.
    if (!queued)
        return;
    std::unique_lock lock(waiting->lock);
    waiting->ran.wait(lock, [&] { return waiting->finished; });
}

void ExtensionHost::runWaitingThreadLines()
{
    // Running lines can lead back here, for example by queueing more. The outer loop picks those
    // up in order, so the inner call returns.
    if (runningWaitingLines_)
        return;
    runningWaitingLines_ = true;
    // Checked again before each entry, because the lines just run may have opened a prompt,
    // started a command or begun the closing.
    while (!waitingLines_.empty() && !closingStarted() && lineFreeForThreads()) {
        const std::shared_ptr<WaitingLines> next = waitingLines_.front();
        // Taken off the queue before it runs, so a release during the work cannot finish it a
        // second time; the local pointer keeps it alive.
        waitingLines_.pop_front();
        next->work();
        CMyView* view = context_.activeView();
        // Notes whether these lines left a command running. If one draws a first point and its
        // command waits for the next, the following entry in the queue is allowed to supply it.
        threadCommand_ = view && view->commandId != 0;
        // The callback comes before finish, so a waiting thread wakes only when everything is
        // over.
        if (next->done)
            next->done();
        next->finish();
    }
    runningWaitingLines_ = false;
}

void ExtensionHost::commandLineIdle()
{
    CMyView* view = context_.activeView();
    // Once the command is over the permission ends; otherwise the user's next command would accept
    // lines from threads.
    if (view && view->commandId == 0)
        threadCommand_ = false;
    if (waitingLines_.empty())
        return;
    // Queued and not called directly, so the command line finishes its current work before new
    // lines run in it.
    QMetaObject::invokeMethod(window_.get(), [this] { runWaitingThreadLines(); }, Qt::QueuedConnection);
}

void ExtensionHost::releaseWaitingLines()
{
    std::deque<std::shared_ptr<WaitingLines>> released;
    // The queue is emptied first, so a callback that reaches the queue again doesn't disturb this
    // loop.
    released.swap(waitingLines_);
    for (const auto& waiting : released) {
        if (waiting->done)
            waiting->done();
        // Finished without having run the work: the waiting thread goes on just as it would after
        // its lines had run.
        waiting->finish();
    }
}
