#pragma once

// The programming interface of Tarvex for extension modules.
//
// A module is a shared library named *.tvx in the folder ExtensionModules
// beside the executable. It is opened with dlopen(RTLD_NOW | RTLD_LOCAL) and
// its undefined references to the functions below are resolved from the
// running Tarvex executable, so a module is linked without --no-undefined.
//
// Binary interface, as built here:
// - Wide text is wchar_t: 4 bytes (UTF-32) on Linux, zero-terminated. Every
//   buffer a function fills has the size given next to it; longer text is
//   cut to fit, always with its terminating zero.
// - Object ids are std::int32_t.
// - The functions are C++ functions (references, one overload): a module
//   must be built with this project's compiler and C++ library.
// - The functions a module exports for the host to find with dlsym (entry
//   point, event handlers, command functions) are extern "C".
// - A window handle is the opaque TvWindow; a module instance handle is the
//   module's own dlopen handle (TvModuleHandle() gives it).
// - An exception a module's function lets out stops at the host: the call
//   counts as failed, its message goes into the command history, and a
//   module command that threw is ended. A module function is never called
//   again while it runs (the host refuses with a message).
//
// Threads: the functions that touch the program's state may be called from
// a module's own thread; they are then carried out on the UI thread by a
// blocking queued call, and return at once, changing nothing, once the
// program has begun to close. Not marshalled: GetVersion, the request flag
// functions and TvPostMessage. flushGraphics runs on the UI thread too, and
// OnObjectCreated is always called there, also for the entities a module's
// thread adds. A module's thread never touches the program's data itself.
//
// With no drawing or view open, the functions change nothing and leave
// their out-values as the caller set them.

#include "export.h"
#include "point.h"

#include <cstddef>
#include <cstdint>
#include <dlfcn.h>

#define TARVEX_API TARVEX_EXPORT

// ---- Opaque handles and small records --------------------------------------

// The main frame window, the target of TvPostMessage.
struct TvWindowHandle;
using TvWindow = TvWindowHandle*;

// A module's own dlopen handle (what identifies a module to the host).
using TvModule = void*;

// One button of an extension toolbar: the image index within the toolbar's
// picture and the command id (42000 to 43000) a module command registered.
struct TvToolbarButton {
    int iBitmap;
    int idCommand;
};

// ---- Window messages to the main frame ----------------------------------------

constexpr unsigned TvAppMessage = 32768;
// lParam: the module's file name (wchar_t*, any case): its TarvexExtWTF1 or
// TarvexExtWTF2 is called on the UI thread.
constexpr unsigned TvMsgCallWtf1 = TvAppMessage + 1; // 32769
constexpr unsigned TvMsgCallWtf2 = TvAppMessage + 2; // 32770
// lParam: a HostRequest* (or null); always ends by setting the handled flag.
constexpr unsigned TvMsgRequest = TvAppMessage + 3; // 32771
// Sets a test text on the command window.
constexpr unsigned TvMsgTest = TvAppMessage + 4; // 32772

// ---- The request record -------------------------------------------------------

constexpr std::size_t TvRequestTextSize = 300;     // wchar_t, with the zero
constexpr std::size_t TvRequestMessageSize = 3000; // wchar_t, with the zero

// What a module asks of the UI thread (TvMsgRequest), and in the same layout
// what the host hands a module's TarvexExtUIEntry.
//  action: 0 run text as a line (mode: the send kind; 1 a plain line, 5 text
//          is a selection-set number; a line longer than text holds is
//          passed whole by wholeText, which the module keeps until the
//          request is handled), answered in text with the command
//          line's last message and in selectedId with 1 when the line
//          ended its command unfinished (refused or cancelled), else 0;
//          1 prompt with message and set input mode `mode` (base point
//          x, y when hasBase); 2 end the prefix command,
//          message added to the echoed line; 3 show message; 4 an
//          expression ended: the command its lines left waiting ends.
//  In an input result: mode = the input type (0 typed, 1 point, 4 one
//  object), x, y, z the point, selectedId, selectionCount, dynamicCommandId
//  (31000 + prefix character), text the input text. A result with
//  dynamicCommandId 0 carries no input: the request was cancelled (Esc) or
//  no command could take an answer.
struct HostRequest {
    std::int32_t action;
    std::int32_t mode;
    double x;
    double y;
    double z;
    bool hasBase;
    std::int32_t selectedId;
    std::int32_t selectionCount;
    std::int32_t dynamicCommandId;
    wchar_t text[TvRequestTextSize];
    wchar_t message[TvRequestMessageSize];
    // Action 0: the whole line, or null when text holds it all.
    const wchar_t* wholeText = nullptr;
};
using HostInputResult = HostRequest;

static_assert(sizeof(wchar_t) == 4, "the interface's wide text is UTF-32");
static_assert(offsetof(HostRequest, hasBase) == 32);
static_assert(offsetof(HostRequest, selectedId) == 36);
static_assert(offsetof(HostRequest, dynamicCommandId) == 44);
static_assert(offsetof(HostRequest, text) == 48);
static_assert(offsetof(HostRequest, message) == 1248);
static_assert(offsetof(HostRequest, wholeText) == 13248);
static_assert(sizeof(HostRequest) == 13256);

// ---- Buffer sizes (wchar_t, with the terminating zero) --------------------

constexpr std::size_t TvVersionSize = 16;      // GetVersion
constexpr std::size_t TvInputTextSize = 3000;  // GetInputString
constexpr std::size_t TvVarValueSize = 310;    // GetVar
constexpr std::size_t TvLayerNameSize = 256;   // GetCurrentLayerName, GetNextLayer
constexpr std::size_t TvXrefResultSize = 256;  // LoadXREF

// ---- Functions a module exports (found with dlsym) ------------------------

extern "C" {
// Called once at load; writes the command prefix character (35 to 42) and
// the value prefix character (33, or 35 to 42), 0 for none. 0: failure.
using TvEntryPointFn = int (*)(wchar_t* commandPrefix, wchar_t* valuePrefix);
using TvObjectEventFn = void (*)(unsigned int objectId); // OnObjectCreated, OnObjectModified, OnObjectDeleted
using TvEventFn = void (*)(); // OnDrawingOpened, OnDrawingClose, OnApplicationStarted, OnApplicationExit
using TvTextEventFn = void (*)(const wchar_t* text); // OnCommandBegin, OnCommandEnd: valid during the call
using TvCallbackFn = void (*)(); // TarvexExtWTF1, TarvexExtWTF2
using TvDynamicCmdFn = int (*)(int* step); // TarvexExtDynamicCmdEntry
using TvUiEntryFn = int (*)(HostInputResult* input); // TarvexExtUIEntry
// TarvexExtCancelEntry, optional: the user pressed Esc while no question of
// the module waited; the module stops the work it runs on its own threads
// for its prefix commands (its prefix command still ends by its action-2
// request). Called on the UI thread; must not wait for the module's threads.
using TvCancelFn = void (*)();
// TarvexExtGetVarEntry: result holds TvRequestMessageSize wchar_t; returns
// 1 with the value in result, 2 when no value can be given now (the typed
// line then gives the running command nothing), 0 on failure.
using TvGetVarFn = int (*)(const wchar_t* expression, wchar_t* result, int kind);
// A module command, exported under the command's name.
using TvCommandFn = int (*)(int* step, unsigned int sequence);
}

// The calling module's own handle: the instance handle CreateExtensionToolbar,
// CreateExtensionDockbar and AddCommand take. Compiled into the module.
static inline TvModule TvModuleHandle()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&TvModuleHandle), &info) || !info.dli_fname)
        return nullptr;
    void* handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle); // only a reference was added
    return handle;
}

// ---- Module commands and requests ------------------------------------------

// Registers a command (empty target: served by the module's exported function
// named `name`) or an alias (the line `name` becomes `target`). commandId:
// 42000 to 43000 for a toolbar button, 0 for none.
TARVEX_API void AddCommand(const wchar_t* name, const wchar_t* target, const wchar_t* description,
                           const wchar_t* moduleName, TvModule module, unsigned int commandId);
TARVEX_API void IsThreadMsgPosted(bool& handled);
TARVEX_API void ClearThreadMsgPosted();
// Posts a message to the main frame; any thread. False when the window is
// not the main frame's.
TARVEX_API bool TvPostMessage(TvWindow window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

// ---- Command line, prompts and input -----------------------------------------

TARVEX_API void GetVersion(wchar_t* version); // "2.0.0.0"; at most TvVersionSize
// Lines run as typed ones. Called from the function of the running module
// command, that command is set aside while they run: it comes back when
// they leave no command running, and a command they leave running keeps
// the input.
TARVEX_API void DoCommandLine(const wchar_t* text);
TARVEX_API void SendCommand(const wchar_t* text);
TARVEX_API void SaveCurrentCommand();
TARVEX_API void RestoreCurrentCommand();
TARVEX_API void SubCommandActivate();
TARVEX_API void SubCommandDeactivate();
TARVEX_API void DisplayPromptMsg(const wchar_t* prompt);
TARVEX_API void DisplayMsg(const wchar_t* message);
TARVEX_API void GetInputType(int& type);
TARVEX_API void GetInputString(wchar_t* text); // at most TvInputTextSize
// The last input however long: its length without the zero in length, and
// at most size wchar_t with the zero in text (none for null or size 0).
TARVEX_API void GetInputText(wchar_t* text, std::size_t size, std::size_t& length);
TARVEX_API void GetInputPoint(double& x, double& y, double& z);
// 0 none, 1 a point (with a rubber band from (x, y, z) when withBase),
// 3 objects, 4 one object, 5 free text.
TARVEX_API void SetUserInputMode(int mode, bool withBase, double x, double y, double z);

// ---- Variables, regeneration, graphics, toolbars, progress -------------------

TARVEX_API void GetVar(const wchar_t* name, wchar_t* value, bool& found); // at most TvVarValueSize
TARVEX_API void SetVarInt(const wchar_t* name, int value, bool& ok);
TARVEX_API void SetVarDbl(const wchar_t* name, double value, bool& ok);
TARVEX_API void SetVarString(const wchar_t* name, const wchar_t* value, bool& ok);
TARVEX_API void setWorkingLayer(const wchar_t* layerName);
TARVEX_API void initGraphics();
TARVEX_API void flushGraphics();
TARVEX_API void Regen();
TARVEX_API void Refresh();
TARVEX_API void GetMainFrameWindow(TvWindow& window);
// A module has no resources here: the images are the program's defaults.
TARVEX_API void CreateExtensionToolbar(unsigned int bitmapId, TvModule module, const wchar_t* name,
                                       TvToolbarButton* buttons, int count);
// The images are 16 x 16 cells of a BMP or PNG file, left to right.
TARVEX_API void CreateExtensionToolbar(const wchar_t* bitmapFile, const wchar_t* name, TvToolbarButton* buttons,
                                       int count);
TARVEX_API void CreateExtensionDockbar(unsigned int id, TvModule module, const wchar_t* name, void* dialog);
TARVEX_API void LoadXREF(const wchar_t* path, wchar_t* result); // empty text, at most TvXrefResultSize
TARVEX_API void ShowProgressBar(const wchar_t* text);
TARVEX_API void SetProgressBarPos(int position);
TARVEX_API void ShowStatusBar();

// ---- Selection sets -----------------------------------------------------------

TARVEX_API void addSelectionSet(int& number);
TARVEX_API void addObjToSelectionSet(std::int32_t id, int number);
TARVEX_API void removeObjFromSelectionSet(std::int32_t id, int number);
TARVEX_API void addSelectedToSelectionSet(int number);
TARVEX_API void setSelectionSetVisible(int number);
TARVEX_API void addAllToSelectionSet(int number);
TARVEX_API void addObjectsToSelectionSet(int number, unsigned int* typeCodes, unsigned int count);
TARVEX_API void getObjFromSelectionSet(std::int32_t& id, int index, int number);
TARVEX_API void getSelectionSetLength(int& length, int number);
TARVEX_API void releaseSelectionSet(int number);
TARVEX_API void GetNumSelected(int& count);

// ---- Layers and other services --------------------------------------------------

TARVEX_API void getLayerIdFromLayerName(const wchar_t* name, std::int32_t& id);
TARVEX_API void GetCurrentLayerId(std::int32_t& id);
TARVEX_API void GetCurrentLayerName(wchar_t* name); // at most TvLayerNameSize
TARVEX_API void SetCurrentLayer(std::int32_t id);
TARVEX_API void GetNumLayers(int& count);
TARVEX_API void ResetLayerIterator();
TARVEX_API void GetNextLayer(int& id, wchar_t* name, int& colourIndex, int& lineWidth, bool& shown); // name: TvLayerNameSize
TARVEX_API void UpdateLayer(std::int32_t id, const wchar_t* name, int colourIndex, int lineWidth, bool shown);
// Layer 0, the current layer and layers in use stay.
TARVEX_API void DeleteLayer(std::int32_t id);
TARVEX_API void AllowTopMost(bool allow);
// A message box with an OK button, on the UI thread.
TARVEX_API void TvMessageBox(const wchar_t* text);
TARVEX_API void ExportBlockToImage(const wchar_t* blockName, const wchar_t* fileName, int width, int height);
// sums holds count doubles; a boundary id that names no entity means none.
TARVEX_API void LineLengthSum(const std::int32_t* layerIds, double*& sums, int count, std::int32_t boundaryId);
TARVEX_API void getObjectNearPoint(mmPoint point, std::int32_t& id, mmPoint& nearPoint, const int* typeCodes,
                                   int count);
