// The messages modules post to the main frame window, carried out on the UI
// thread.
#include "api_support.h"
#include "command_line.h"
#include "extension_host.h"
#include "module_calls.h"
#include "my_view.h"
#include "text_buffers.h"
#include "ui_thread.h"

#include <QCoreApplication>

#include <chrono>
#include <cwchar>
#include <thread>
#include <memory>

namespace {

// A module that waits for the answer of a feed or a prompt while no prefix
// command runs (or no view is open) would wait for ever: every module's UI
// entry gets an answer of typed input with an empty text.
void answerWithoutCommand(ExtensionHost& host)
{
    auto input = std::make_unique<HostInputResult>();
    for (const auto& [ch, entry] : host.prefixUiEntries) {
        *input = HostInputResult{};
        input->selectedId = -1;
        host.callUiEntry(nullptr, entry, *input);
    }
}

// A text of the record, read no further than its array.
std::wstring boundedText(const wchar_t* text, std::size_t size)
{
    return std::wstring(text, wcsnlen(text, size));
}

// The module's question takes the input line; what the user had typed
// stays after it, as the start of the answer.
void showPromptLine(CCustomEdit2& line, const std::wstring& message)
{
    const std::wstring typed = line.userText();
    line.line = line.prompt;
    line.prompt = message;
    line.echoPrefix.clear();
    line.showNewPrompt();
    line.showPromptKeeping(typed);
}

void askForInput(ExtensionHost& host, const HostRequest& request, const std::wstring& message, CMyView& view,
                 CCustomEdit2& line)
{
    const bool waiting = view.extensionCommandId != 0 &&
                         host.prefixUiEntries.count(static_cast<wchar_t>(view.extensionCommandId - 31000));
    if (waiting)
        view.moduleInputPending = true;
    showPromptLine(line, message);
    if (!waiting) {
        answerWithoutCommand(host);
        return;
    }
    applyUserInputMode(view, &line, request.mode, request.hasBase, request.x, request.y, 0.0);
    invalidateView(view);
}

// The result goes into the history on a line of its own; the prompt of a
// command still waiting is shown again, with what the user is typing.
void endPrefixCommand(const std::wstring& message, CMyView& view, CCustomEdit2& line)
{
    const std::wstring typed = line.userText();
    line.flushMessage();
    if (!message.empty())
        line.appendHistoryLine(message);
    view.endExtensionCommand();
    view.requestRegen();
    // An expression the user is continuing over lines keeps its prompt.
    const bool continuing = !line.prompt.empty() && line.prompt[0] == L'(';
    if (!continuing) {
        if (view.commandId == 0 && view.extensionCommandId == 0)
            line.prompt = L"> ";
        line.showPromptKeeping(typed);
    }
    line.echoPrefix.clear();
}

// A module's message: a line of the history; the input line stays.
void showMessageLine(const std::wstring& message, CCustomEdit2& line)
{
    line.flushMessage();
    line.appendHistoryLine(message);
    line.lastMessage = message;
}

// The callback the named module registered; nothing for a name no module has.
void callModuleCallback(ExtensionHost& host, const std::map<std::wstring, TvCallbackFn>& entries, const wchar_t* name,
                        const wchar_t* callback)
{
    if (!name)
        return;
    const std::wstring key = upperCase(name);
    const auto found = entries.find(key);
    if (found == entries.end())
        return;
    const TvCallbackFn function = found->second;
    std::wstring what;
    if (!moduleCallReturned([&] { function(); }, &what))
        host.reportFault(withFault(L"Warning: Extension module " + key + L" callback [" + callback + L"] failed!\n", what));
}

} // namespace

void ExtensionHost::handleMessage(unsigned message, std::uintptr_t, std::intptr_t lParam)
{
    switch (message) {
    case TvMsgCallWtf1:
        OnModuleWtf1(lParam);
        break;
    case TvMsgCallWtf2:
        OnModuleWtf2(lParam);
        break;
    case TvMsgRequest: {
        const auto* request = reinterpret_cast<const HostRequest*>(lParam);
        const bool another = request && (request->action == 0 || request->action == 3);
        OnModuleRequest(lParam);
        if (another)
            takeFollowingRequests();
        break;
    }
    case TvMsgTest:
        OnModuleTestMessage();
        break;
    default:
        break;
    }
}

// A module feeding lines posts the next request as soon as the last is
// answered: taken at once, the lines of a Lisp program run together as a
// module's own lines do, instead of a repaint coming between every two.
// A short wait only, and a whole burst stays short, so the view still
// repaints while a long program runs.
void ExtensionHost::takeFollowingRequests()
{
    if (takingRequests_)
        return;
    takingRequests_ = true;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point burstEnd = Clock::now() + std::chrono::milliseconds(100);
    Clock::time_point quietEnd = Clock::now() + std::chrono::milliseconds(2);
    while (Clock::now() < quietEnd && Clock::now() < burstEnd && !closingStarted()) {
        const unsigned before = requestsHandled_;
        QCoreApplication::sendPostedEvents(&window(), 0);
        if (requestsHandled_ != before)
            quietEnd = Clock::now() + std::chrono::milliseconds(2);
        else
            std::this_thread::yield();
    }
    takingRequests_ = false;
}

void ExtensionHost::feedLine(HostRequest& request, CMyView& view, CCustomEdit2& line)
{
    const int before = view.commandId;
    view.moduleSubCommand = true;
    line.lastMessage.clear();
    line.commandEndedUnfinished = false;
    line.sendCommand(request.wholeText ? std::wstring(request.wholeText) : boundedText(request.text, TvRequestTextSize),
                     request.mode);
    copyToBuffer(request.text, TvRequestTextSize, line.lastMessage);
    request.selectedId = line.commandEndedUnfinished ? 1 : 0;
    if (view.commandId == 0)
        fedCommandId_ = 0;
    else if (before == 0)
        fedCommandId_ = view.commandId;
    if (view.extensionCommandId != 0 && prefixUiEntries.count(static_cast<wchar_t>(view.extensionCommandId - 31000)))
        sendExtensionInput(view, view.extensionCommandId);
    else
        answerWithoutCommand(*this);
    view.moduleSubCommand = false;
}

void ExtensionHost::endFedCommand(CMyView& view, CCustomEdit2& line)
{
    const int fed = fedCommandId_;
    fedCommandId_ = 0;
    if (fed == 0 || view.commandId != fed)
        return;
    view.moduleSubCommand = true;
    line.endBuiltinCommand();
    view.moduleSubCommand = false;
}

void ExtensionHost::OnModuleWtf1(std::intptr_t lParam)
{
    callModuleCallback(*this, moduleWtf1Entries, reinterpret_cast<const wchar_t*>(lParam), L"TarvexExtWTF1");
}

void ExtensionHost::OnModuleWtf2(std::intptr_t lParam)
{
    callModuleCallback(*this, moduleWtf2Entries, reinterpret_cast<const wchar_t*>(lParam), L"TarvexExtWTF2");
}

void ExtensionHost::OnModuleRequest(std::intptr_t lParam)
{
    ++requestsHandled_;
    auto* request = reinterpret_cast<HostRequest*>(lParam);
    if (request && request->action == 0) {
        // A line fed while the user gives a command waits for its end.
        queueThreadLines([this, request] {
            CMyView* view = context_.activeView();
            CCustomEdit2* line = context_.commandLine();
            if (view && line) {
                feedLine(*request, *view, *line);
            } else {
                request->text[0] = L'\0';
                answerWithoutCommand(*this);
            }
        }, [] { markRequestHandled(); });
        return;
    }
    if (request) {
        const std::wstring message = boundedText(request->message, TvRequestMessageSize);
        CMyView* view = context_.activeView();
        CCustomEdit2* line = context_.commandLine();
        if (view && line) {
            switch (request->action) {
            case 1:
                askForInput(*this, *request, message, *view, *line);
                break;
            case 2:
                endFedCommand(*view, *line);
                endPrefixCommand(message, *view, *line);
                break;
            case 4:
                endFedCommand(*view, *line);
                break;
            case 3:
                showMessageLine(message, *line);
                break;
            default:
                break;
            }
        } else if (request->action == 1) {
            answerWithoutCommand(*this);
        }
    }
    markRequestHandled();
}

void ExtensionHost::OnModuleTestMessage()
{
    context_.setCommandWindowText(QStringLiteral("Just checking!"));
}
