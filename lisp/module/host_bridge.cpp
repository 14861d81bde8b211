// The module's side of the traffic with the program: its three entries, the
// expression worker, requests and the waits for their answers.
#include "lisp_module.h"

#include "lisp_environment.h"
#include "lisp_eval.h"
#include "lisp_printer.h"
#include "lisp_reader.h"

#include <algorithm>
#include <chrono>
#include <cwchar>
#include <thread>
#include <vector>

void pauseWorkerTurn();
void resumeWorkerTurn();

TvWindow hostWindow = nullptr;
HostRequest resultRequest{};
HostRequest inputRequest{};
HostRequest commandRequest{};
std::wstring commandRequestLine;
HostInputResult lastHostInput{};
std::wstring lastAnswerText;
std::atomic<bool> awaitingHostInput{false};
std::atomic<bool> lispFeedsCommandLine{false};
std::atomic<bool> evaluatingOnUiThread{false};

namespace {

// Set on the worker of a typed expression (or a Lisp-defined command), which
// runs as the prefix command the program holds for it; a loaded file's
// worker has no command.
thread_local bool workerHasCommand = false;

} // namespace

void copyCut(wchar_t* to, std::size_t size, std::wstring_view from)
{
    const std::size_t n = std::min(from.size(), size - 1);
    std::wmemcpy(to, from.data(), n);
    to[n] = L'\0';
}

std::wstring typedInput()
{
    std::size_t length = 0;
    GetInputText(nullptr, 0, length);
    std::wstring text(length + 1, L'\0');
    GetInputText(text.data(), text.size(), length);
    text.resize(std::wcslen(text.c_str()));
    return text;
}

void postHostRequest(HostRequest& request)
{
    if (directOutput() || evaluatingHere()) {
        if (request.action == 3)
            DisplayMsg(request.message);
        return;
    }
    if (lispModuleClosing())
        return;
    ClearThreadMsgPosted();
    if (!TvPostMessage(hostWindow, TvMsgRequest, 0, reinterpret_cast<std::intptr_t>(&request)))
        return;
    // The answer mostly comes within microseconds: yielding then, the next
    // line is posted before the program repaints, as a module's own lines
    // are. A request that waits longer (behind the user's command) sleeps.
    bool handled = false;
    IsThreadMsgPosted(handled);
    const auto yieldUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(5);
    while (!handled && !lispModuleClosing()) {
        if (std::chrono::steady_clock::now() < yieldUntil)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        IsThreadMsgPosted(handled);
    }
}

bool waitForHostInput()
{
    // The flag is cleared by the UI entry or by closing, each with a notify.
    awaitingHostInput.wait(true);
    return !lispModuleClosing();
}

bool canAskHost()
{
    return !evaluatingHere() && !lispModuleClosing() && !workerCancelled();
}

bool askHost(HostRequest& request)
{
    if (!canAskHost())
        return false;
    // A question of code without a command of its own would be taken as
    // the question of whatever command runs: it is answered nil at once.
    if (request.action == 1 && !workerHasCommand)
        return false;
    awaitingHostInput = true;
    pauseWorkerTurn();
    postHostRequest(request);
    const bool answered = waitForHostInput();
    resumeWorkerTurn();
    return answered;
}

bool answerCarriesInput()
{
    return lastHostInput.dynamicCommandId != 0 || lastHostInput.mode != 0;
}

namespace {

thread_local bool commandFed = false;

} // namespace

void noteCommandFed()
{
    commandFed = true;
}

void endFedCommand()
{
    if (!commandFed || evaluatingHere() || lispModuleClosing())
        return;
    commandFed = false;
    HostRequest request{};
    request.action = 4;
    postHostRequest(request);
}

void showOutput(std::wstring_view text)
{
    if (directOutput()) {
        const std::wstring shown(text.substr(0, TvRequestMessageSize - 1));
        DisplayMsg(shown.c_str());
        // The command line holds a message back for its next line, which
        // does not come while the evaluation runs: an empty message after it
        // shows it now (one pending is shown first; an empty one shows
        // nothing). The window then paints it, as when a worker prints.
        DisplayMsg(L"");
        lispPollNow();
        return;
    }
    if (evaluatingHere())
        return;
    auto request = std::make_unique<HostRequest>();
    request->action = 3;
    copyCut(request->message, TvRequestMessageSize, text);
    postHostRequest(*request);
}

namespace {

LispCell evaluate(std::wstring_view text, LispErrorText& error)
{
    error.clear();
    return lispEval(lispRead(text), &globalEnvironment, error);
}

// Every expression of the line in turn; the value of the last, or the first
// error, is the result.
void evaluateLine(std::wstring& text)
{
    std::vector<std::wstring> tokens = lispTokenize(text);
    // A ";" outside a string (strings are tokens of their own) starts the
    // line's comment.
    tokens.erase(std::find_if(tokens.begin(), tokens.end(),
                              [](const std::wstring& token) { return token.starts_with(L';'); }),
                 tokens.end());
    std::span<const std::wstring> rest(tokens);
    if (rest.empty()) {
        evaluateToText(text);
        return;
    }
    LispCell value;
    while (!rest.empty()) {
        // A stray closing parenthesis closes nothing; blanks after the last
        // expression are no expression.
        if (rest.front() == L")" || rest.front().empty()) {
            rest = rest.subspan(1);
            continue;
        }
        LispErrorText error;
        value = lispEval(lispReadFrom(rest), &globalEnvironment, error);
        if (!error.empty()) {
            text = std::wstring(error.view());
            return;
        }
    }
    text = lispToText(value);
}

void expressionWorker(std::wstring text)
{
    workerHasCommand = true;
    evaluateLine(text);
    resultRequest = HostRequest{};
    resultRequest.mode = 0;
    // Cancelled, the program has shown *Cancel* already: the request only
    // ends the command.
    copyCut(resultRequest.message, TvRequestMessageSize, workerCancelled() ? std::wstring() : text);
    resultRequest.action = 2;
    postHostRequest(resultRequest);
}

} // namespace

bool evaluateToText(std::wstring& text)
{
    LispErrorText error;
    const LispCell value = evaluate(text, error);
    if (!error.empty()) {
        text = std::wstring(error.view());
        return false;
    }
    text = lispToText(value);
    return true;
}

namespace {

template <typename Convert>
void evaluateForDisplay(std::wstring& text, std::wstring& display, Convert convert)
{
    LispErrorText error;
    const LispCell value = evaluate(text, error);
    if (!error.empty()) {
        text = display = L"nil";
        return;
    }
    display = lispToText(value);
    text = convert(value);
}

} // namespace

void evaluateToPointText(std::wstring& text, std::wstring& display)
{
    // A number where a point is asked is a distance, as when typed.
    evaluateForDisplay(text, display, [](const LispCell& value) {
        const bool number = value.kind == LispCellType::Integer || value.kind == LispCellType::Real;
        return number ? lispToText(value) : lispPointText(value);
    });
}

void evaluateToSelectionSetText(std::wstring& text, std::wstring& display)
{
    evaluateForDisplay(text, display, [](const LispCell& value) {
        // An entity, alone or as ENTSEL gives it, is handed over in a set
        // of its own: its id is no set's number.
        const bool picked = value.kind == LispCellType::List && !value.list.empty() &&
                            value.list[0].kind == LispCellType::EntityName;
        const LispCell* entity = value.kind == LispCellType::EntityName ? &value : picked ? &value.list[0] : nullptr;
        if (!entity)
            return lispCellText(value);
        int number = -1;
        addSelectionSet(number);
        addObjToSelectionSet(lispLeadingInteger(entity->text.view()), number);
        return std::to_wstring(number);
    });
}

void evaluateToPickText(std::wstring& text, std::wstring& display)
{
    evaluateForDisplay(text, display, [](const LispCell& value) {
        std::wstring pick;
        // An entity alone, or a set's first entity, is picked as ENTSEL's is.
        if (value.kind == LispCellType::EntityName)
            return value.text.str();
        if (value.kind == LispCellType::SelectionSet) {
            std::int32_t id = -1;
            getObjFromSelectionSet(id, 0, lispLeadingInteger(value.text.view()));
            return id < 0 ? pick : std::to_wstring(id);
        }
        if (value.kind != LispCellType::List)
            return pick;
        for (const LispCell& element : value.list) {
            if (element.kind == LispCellType::List) {
                for (const LispCell& part : element.list)
                    pick += lispToText(part) + L' ';
            } else if (element.kind == LispCellType::EntityName) {
                pick += element.text.str() + L' ';
            }
        }
        if (!pick.empty())
            pick.pop_back();
        return pick;
    });
}

extern "C" {

TARVEX_EXPORT int TarvexExtDynamicCmdEntry(int* step)
{
    if (*step <= 1) {
        GetMainFrameWindow(hostWindow);
        startWorker([text = typedInput()] { expressionWorker(text); });
    }
    ++*step;
    return 1;
}

TARVEX_EXPORT int TarvexExtUIEntry(HostInputResult* input)
{
    const std::wstring_view text(input->text, wcsnlen(input->text, TvRequestTextSize));
    copyCut(lastHostInput.text, TvRequestTextSize, text);
    lastAnswerText = text;
    // The record holds a line only so far: a typed answer that fills it is
    // read whole from the command line it came from.
    if (input->dynamicCommandId != 0 && text.size() == TvRequestTextSize - 1) {
        std::wstring whole = typedInput();
        if (whole.starts_with(text))
            lastAnswerText = std::move(whole);
    }
    lastHostInput.x = input->x;
    lastHostInput.y = input->y;
    lastHostInput.mode = input->mode;
    lastHostInput.dynamicCommandId = input->dynamicCommandId;
    lastHostInput.selectionCount = input->selectionCount;
    if (input->mode == 4 && input->selectionCount > 0)
        lastHostInput.selectedId = input->selectedId;
    awaitingHostInput = false;
    awaitingHostInput.notify_all();
    return 1;
}

TARVEX_EXPORT void TarvexExtCancelEntry()
{
    cancelWorkers();
}

TARVEX_EXPORT int TarvexExtGetVarEntry(const wchar_t* expression, wchar_t* result, int kind)
{
    std::wstring text(expression);
    std::wstring display;
    bool finished = true;
    const bool ran = evaluateOnUiThread([&] {
        finished = evaluateEscapably([&] {
            switch (kind) {
            case 0:
                evaluateToPointText(text, display);
                break;
            case 4:
                evaluateToPickText(text, display);
                break;
            case 5:
                evaluateToSelectionSetText(text, display);
                break;
            default:
                display = evaluateToText(text) ? text : std::wstring(L"nil");
                break;
            }
        });
    });
    // No value at all: the waiting command keeps its question.
    if (!ran || !finished) {
        copyCut(result, TvRequestMessageSize, L"");
        DisplayMsg(ran ? std::wstring(lispCancelText).c_str() : L";error; Lisp is busy!");
        return 2;
    }
    copyCut(result, TvRequestMessageSize, text);
    display.resize(std::min<std::size_t>(display.size(), TvRequestMessageSize - 1));
    DisplayMsg(display.c_str());
    return 1;
}

} // extern "C"
