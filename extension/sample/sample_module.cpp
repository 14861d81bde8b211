// A module for the tests: claims "#" (a line to a picked point, drawn by a
// thread of its own through requests) and "$" (values), records every event,
// has two commands, an alias and a toolbar, and refers to every function of
// the interface so that it loads only where all of them are exported.
#include "sample_proxies.h"
#include "sample_record.h"
#include "tarvex_extension.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <thread>

namespace {

// Shared by the event functions, the line thread and the test that reads it through
// SampleModuleRecord.
SampleRecord record;
std::atomic<bool> uiAnswered{false};
std::atomic<bool> stopping{false};
std::atomic<bool> lineRunning{false};
// The message carries only the address of this request, so it has static storage and outlives the
// call that posts it. There is just one, which is enough because lineRunning lets a single line
// thread run at a time.
HostRequest request;

// The same numbers go to AddCommand and to the toolbar, which is how a button finds its command.
constexpr unsigned int HelloButton = 42001;
constexpr unsigned int PointButton = 42002;

// The size is in characters, not bytes. Longer text is cut to size - 1 characters, and null is
// copied as empty text.
void copyText(wchar_t* to, std::size_t size, const wchar_t* from)
{
    std::wcsncpy(to, from ? from : L"", size - 1);
    // wcsncpy writes no terminator when the text fills the space, so the last place is always set.
    to[size - 1] = L'\0';
}

void pause()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Posts the request and waits until it is carried out; for a feed or a
// prompt also until the UI entry has the answer. False when the program
// closes meanwhile.
bool post(int action, int mode, const wchar_t* text, const wchar_t* message)
{
    // Both answers are cleared before posting. One left over from the previous request would end
    // the waits below at once.
    ClearThreadMsgPosted();
    uiAnswered = false;
    request = HostRequest{};
    request.action = action;
    request.mode = mode;
    copyText(request.text, TvRequestTextSize, text);
    copyText(request.message, TvRequestMessageSize, message);
    TvWindow window = nullptr;
    GetMainFrameWindow(window);
    if (!TvPostMessage(window, TvMsgRequest, 0, reinterpret_cast<std::intptr_t>(&request)))
        return false;
    bool handled = false;
    while (!handled) {
        if (stopping)
            return false;
        pause();
        IsThreadMsgPosted(handled);
    }
    // Action 0 is the feed and 1 the prompt. Their answer arrives through TarvexExtUIEntry,
    // separately from the handled flag, so both have to be seen; actions 2 and 3 are done after
    // the first wait.
    while ((action == 0 || action == 1) && !uiAnswered) {
        if (stopping)
            return false;
        pause();
    }
    return true;
}

// Runs on the line thread: prompts for a point, feeds LINE with its two points, shows a message
// and posts action 2 last. When a post before that fails, it returns at once and threadStage stays
// at 1.
void drawLineToPickedPoint()
{
    if (!post(1, 1, L"", L"Sample line to point: "))
        return;
    double x = record.lastX, y = record.lastY;
    // An input of type 1 already has its coordinates in lastX and lastY. Any other is read as
    // text: "6,8" gives two numbers and goes on, while "abc" gives none and ends in stage 3.
    if (record.lastInputType != 1 && std::swscanf(record.lastText, L"%lf,%lf", &x, &y) != 2) {
        post(2, 0, L"", L"");
        record.threadStage = 3;
        return;
    }
    wchar_t point[64];
    // The point is fed as typed text with four decimals, so 6 and 8 become "6.0000,8.0000".
    std::swprintf(point, 64, L"%.4f,%.4f", x, y);
    if (!post(0, 1, L"LINE", L""))
        return;
    // The answer comes back in the request's own text and must be copied now, because the next
    // post clears the request.
    copyText(record.feedAnswer, 300, request.text);
    // The feeds go in this order, start point, picked point and empty text, and the first that
    // fails stops the rest.
    if (!post(0, 1, L"0,0", L"") || !post(0, 1, point, L"") || !post(0, 1, L"", L""))
        return;
    if (!post(3, 0, L"", L"Sample line drawn"))
        return;
    post(2, 0, L"", L"");
    // Set after the last request, so whoever sees stage 2 knows that the line has been fed and the
    // closing request posted.
    record.threadStage = 2;
}

// Refers to every function of the interface.
[[maybe_unused]] void* const everyFunction[] = {
    reinterpret_cast<void*>(&AddCommand), reinterpret_cast<void*>(&IsThreadMsgPosted),
    reinterpret_cast<void*>(&ClearThreadMsgPosted), reinterpret_cast<void*>(&TvPostMessage),
    reinterpret_cast<void*>(&GetVersion), reinterpret_cast<void*>(&DoCommandLine),
    reinterpret_cast<void*>(&SendCommand), reinterpret_cast<void*>(&SaveCurrentCommand),
    reinterpret_cast<void*>(&RestoreCurrentCommand), reinterpret_cast<void*>(&SubCommandActivate),
    reinterpret_cast<void*>(&SubCommandDeactivate), reinterpret_cast<void*>(&DisplayPromptMsg),
    reinterpret_cast<void*>(&DisplayMsg), reinterpret_cast<void*>(&GetInputType),
    reinterpret_cast<void*>(&GetInputString), reinterpret_cast<void*>(&GetInputPoint),
    reinterpret_cast<void*>(&SetUserInputMode), reinterpret_cast<void*>(&GetVar),
    reinterpret_cast<void*>(&SetVarInt), reinterpret_cast<void*>(&SetVarDbl),
    reinterpret_cast<void*>(&SetVarString), reinterpret_cast<void*>(&setWorkingLayer),
    reinterpret_cast<void*>(&initGraphics), reinterpret_cast<void*>(&flushGraphics),
    reinterpret_cast<void*>(&Regen), reinterpret_cast<void*>(&Refresh),
    reinterpret_cast<void*>(&GetMainFrameWindow),
    reinterpret_cast<void*>(static_cast<void (*)(unsigned int, TvModule, const wchar_t*, TvToolbarButton*, int)>(
        &CreateExtensionToolbar)),
    reinterpret_cast<void*>(
        static_cast<void (*)(const wchar_t*, const wchar_t*, TvToolbarButton*, int)>(&CreateExtensionToolbar)),
    reinterpret_cast<void*>(&CreateExtensionDockbar), reinterpret_cast<void*>(&LoadXREF),
    reinterpret_cast<void*>(&ShowProgressBar), reinterpret_cast<void*>(&SetProgressBarPos),
    reinterpret_cast<void*>(&ShowStatusBar), reinterpret_cast<void*>(&addSelectionSet),
    reinterpret_cast<void*>(&addObjToSelectionSet), reinterpret_cast<void*>(&removeObjFromSelectionSet),
    reinterpret_cast<void*>(&addSelectedToSelectionSet), reinterpret_cast<void*>(&setSelectionSetVisible),
    reinterpret_cast<void*>(&addAllToSelectionSet), reinterpret_cast<void*>(&addObjectsToSelectionSet),
    reinterpret_cast<void*>(&getObjFromSelectionSet), reinterpret_cast<void*>(&getSelectionSetLength),
    reinterpret_cast<void*>(&releaseSelectionSet), reinterpret_cast<void*>(&GetNumSelected),
    reinterpret_cast<void*>(&getLayerIdFromLayerName), reinterpret_cast<void*>(&GetCurrentLayerId),
    reinterpret_cast<void*>(&GetCurrentLayerName), reinterpret_cast<void*>(&SetCurrentLayer),
    reinterpret_cast<void*>(&GetNumLayers), reinterpret_cast<void*>(&ResetLayerIterator),
    reinterpret_cast<void*>(&GetNextLayer), reinterpret_cast<void*>(&UpdateLayer),
    reinterpret_cast<void*>(&DeleteLayer), reinterpret_cast<void*>(&AllowTopMost),
    reinterpret_cast<void*>(&ExportBlockToImage), reinterpret_cast<void*>(&LineLengthSum),
    reinterpret_cast<void*>(&getObjectNearPoint),
};

} // namespace

extern "C" {

// Looked up by name by the test that loads the module. The address stays good when the entry point
// runs again, since that assigns to the same record.
TARVEX_API SampleRecord* SampleModuleRecord()
{
    return &record;
}

// Starts from a fresh record and clears stopping, which an earlier exit may have left set. With
// any version but the expected one it returns 0 before a command is added or a prefix set.
TARVEX_API int TarvexExtEntryPoint(wchar_t* commandPrefix, wchar_t* valuePrefix)
{
    record = SampleRecord{};
    stopping = false;
    wchar_t version[TvVersionSize] = {};
    GetVersion(version);
    if (std::wcscmp(version, L"2.0.0.0") != 0)
        return 0;
    TvModule self = TvModuleHandle();
    AddCommand(L"SampleHello", L"", L"Says hello", L"SampleModule.tvx", self, HelloButton);
    AddCommand(L"SamplePoint", L"", L"Takes a point", L"SampleModule.tvx", self, PointButton);
    // SL is the alias of the "#" prefix command. It has no button, so its id is 0.
    AddCommand(L"SL", L"#", L"", L"SampleModule.tvx", self, 0);
    registerProxyTour();
    *commandPrefix = L'#';
    *valuePrefix = L'$';
    return 1;
}

TARVEX_API void OnObjectCreated(unsigned int id)
{
    ++record.created;
    record.lastCreated = id;
}
TARVEX_API void OnObjectModified(unsigned int)
{
    ++record.modified;
}
TARVEX_API void OnObjectDeleted(unsigned int)
{
    ++record.deleted;
}
TARVEX_API void OnDrawingOpened()
{
    ++record.opened;
}
TARVEX_API void OnDrawingClose()
{
    ++record.closed;
}
TARVEX_API void OnApplicationStarted()
{
    ++record.started;
    TvToolbarButton buttons[] = {{0, static_cast<int>(HelloButton)}, {1, static_cast<int>(PointButton)}};
    CreateExtensionToolbar(0u, TvModuleHandle(), L"Sample", buttons, 2);
}
TARVEX_API void OnApplicationExit()
{
    ++record.exiting;
    // Ends the waiting loops in post, so a line thread still waiting for an answer gives up.
    stopping = true;
}
TARVEX_API void OnCommandBegin(const wchar_t* text)
{
    ++record.begun;
    copyText(record.lastBegin, 300, text);
}
TARVEX_API void OnCommandEnd(const wchar_t* text)
{
    ++record.ended;
    copyText(record.lastEnd, 300, text);
}

TARVEX_API void TarvexExtWTF1()
{
    ++record.wtf1;
}
TARVEX_API void TarvexExtWTF2()
{
    ++record.wtf2;
}

// Starts the line on a thread of its own, because post waits for the UI thread to carry each
// request out. A second call while that thread runs changes nothing and also returns 1.
TARVEX_API int TarvexExtDynamicCmdEntry(int*)
{
    if (lineRunning.exchange(true))
        return 1;
    // Set before the thread starts, so it cannot overwrite the stage the thread sets at its end.
    record.threadStage = 1;
    std::thread([] {
        drawLineToPickedPoint();
        lineRunning = false;
    }).detach();
    return 1;
}

TARVEX_API int TarvexExtUIEntry(HostInputResult* input)
{
    ++record.uiCalls;
    record.lastInputType = input->mode;
    record.lastX = input->x;
    record.lastY = input->y;
    record.lastDynamicId = input->dynamicCommandId;
    copyText(record.lastText, 300, input->text);
    // Set last: the line thread reads the fields above as soon as it sees this flag.
    uiAnswered = true;
    return 1;
}

// Kind 0 is answered with a fixed point and other kinds with the expression itself, so a test can
// tell what was passed in. The result must have room for TvRequestMessageSize characters.
TARVEX_API int TarvexExtGetVarEntry(const wchar_t* expression, wchar_t* result, int kind)
{
    record.lastValueKind = kind;
    if (kind == 0)
        copyText(result, TvRequestMessageSize, L"1,2,0");
    else
        copyText(result, TvRequestMessageSize, expression);
    return 1;
}

TARVEX_API int SampleHello(int* step, unsigned int sequence)
{
    ++record.helloCalls;
    record.lastStep = *step;
    record.lastSequence = sequence;
    DisplayMsg(L"Hello from the sample module");
    return 1;
}

// Works in two calls. The first, at step 1, prompts, asks for input and sets the step to 2; the
// next reads the answer.
TARVEX_API int SamplePoint(int* step, unsigned int sequence)
{
    record.lastStep = *step;
    record.lastSequence = sequence;
    if (*step == 1) {
        DisplayPromptMsg(L"Sample point: ");
        SetUserInputMode(1, false, 0.0, 0.0, 0.0);
        *step = 2;
        return 1;
    }
    double z = 0.0;
    GetInputPoint(record.pointX, record.pointY, z);
    int type = 0;
    GetInputType(type);
    // Type 0 is typed text, so the coordinates come from the string: "3,4" sets pointX to 3 and
    // pointY to 4.
    if (type == 0) {
        wchar_t text[TvInputTextSize] = {};
        GetInputString(text);
        std::swscanf(text, L"%lf,%lf", &record.pointX, &record.pointY);
    }
    DisplayMsg(L"Sample point taken");
    return 1;
}

} // extern "C"
