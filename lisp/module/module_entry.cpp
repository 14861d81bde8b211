// The module's entry point: the version check, the prefix characters, the
// commands and the interpreter's set-up.
#include "lisp_module.h"
#include "program_version.h"

#include "lisp_environment.h"
#include "lisp_eval.h"
#include "lisp_host.h"
#include "lisp_printer.h"
#include "lisp_reader.h"

#include <chrono>
#include <cwchar>
#include <iterator>
#include <random>
#include <string>

// Starts the module when the program calls the exported entry function. A version that is too old
// ends the start at once; otherwise the commands are registered and the interpreter's global
// environment is built. The module handle is stored before the first AddCommand call, because
// command registration passes it along, here and later when Lisp code adds commands through
// moduleHost. hostBuiltins is the table that ties Lisp names to the functions that need the
// program, and it goes into the environment when that is built.
TvModule moduleInstance = nullptr;

namespace {

// Returns the data lists of every entity that matches each filter pair.
constexpr std::wstring_view ssfilterSource =
    LR"LISP((defun ssfilter (filt / chk ind cnt ss lst lout en ent r rc cs maxc) (setq ind 0) (setq cnt 0) (setq lst ()) (setq ss (ssget "X")) (setq maxc (sslength ss)) (while (< ind maxc) (setq en (ssname ss ind)) (setq ent (entget en)) (setq chk T) (setq r filt) (while (setq rc (car r)) (setq cs (assoc (car rc) ent)) (if (not (eq rc cs)) (setq chk nil) ) (setq r (cdr r)) ) (if (eq chk T) (setq lst (append lst (list ent))) ) (setq ind (+ ind 1)) ) (setq lout lst) ))LISP";
// Stops the build when the length of the Lisp text changes, so an edit to it must update this
// count too.
static_assert(ssfilterSource.size() == 458);

constexpr wchar_t versionWarning[] = L"Warning: TarvexLispExtension requires Tarvex 2017 (v2.0) or later!";

class ModuleLispHost : public LispHost {
public:
    void addCommand(std::wstring_view name, std::wstring_view target, std::wstring_view description,
                    std::wstring_view moduleFile, int toolbarCommandId) override
    {
        // A string view need not end in a null character, so each is copied into a string that
        // does; the copies last until the call returns.
        AddCommand(std::wstring(name).c_str(), std::wstring(target).c_str(), std::wstring(description).c_str(),
                   std::wstring(moduleFile).c_str(), moduleInstance, static_cast<unsigned>(toolbarCommandId));
    }
} moduleHost;

constexpr LispBuiltinBinding hostBuiltins[] = {
    {L"COMMAND", lispCommand},   {L"GETPOINT", lispGetpoint},     {L"GETDIST", lispGetdist},
    {L"GETSTRING", lispGetstring}, {L"GETREAL", lispGetreal},     {L"GETINT", lispGetint},
    {L"GETVAR", lispGetvar},     {L"SETVAR", lispSetvar},         {L"ENTSEL", lispEntsel},
    {L"SSGET", lispSsget},       {L"SSLENGTH", lispSslength},     {L"SSADD", lispSsadd},
    {L"SSDEL", lispSsdel},       {L"SSNAME", lispSsname},         {L"PRINC", lispPrinc},
    {L"PRIN1", lispPrin1},       {L"PRINT", lispPrint},           {L"PROMPT", lispPrompt},
    {L"REDRAW", lispRedraw},     {L"TV-REFRESH", lispTvRefresh},  {L"TV-WAIT", lispTvWait},
    {L"TV-ENTEXT", lispTvEntext}, {L"ENTGET", lispEntget},       {L"ENTMOD", lispEntmod},
    {L"ENTNEXT", lispEntnext},   {L"ENTLAST", lispEntlast},       {L"TBLNEXT", lispTblnext},
};

void initLispModule()
{
    // A draw of 0 to 32767, so the base stays within 1,000,000 to 33,767,000.
    std::mt19937 generator(static_cast<unsigned>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    // Adding 1000 before multiplying keeps the base a multiple of 1000 and at least a million: a
    // draw of 5 gives 1,005,000.
    entityNameBase = (static_cast<std::int32_t>(std::uniform_int_distribution<int>(0, 32767)(generator)) + 1000) * 1000;
    setLispHost(&moduleHost);
    buildGlobalEnvironment(lispHostBuiltins());
    LispErrorText error;
    // Evaluating the DEFUN binds SSFILTER in the global environment, so this has to follow
    // buildGlobalEnvironment.
    lispEval(lispRead(ssfilterSource), &globalEnvironment, error);
}

const wchar_t* commandNames[] = {L"AppLoad", L"MnuLoad", L"LispEdit", L"LispPoly", L"TestLine"};
const wchar_t* commandDescriptions[] = {L"Load LISP file .lsp", L"Load menus and toolbars", L"Edit LISP file .lsp",
                                        L"Test polyline", L"Test line"};
// Matched by index with the two arrays above; a new command needs an entry in all three and a
// higher bound in the entry function's loop.
const unsigned commandButtons[] = {42771, 0, 42772, 0, 0};

} // namespace

std::span<const LispBuiltinBinding> lispHostBuiltins()
{
    return hostBuiltins;
}

extern "C" TARVEX_EXPORT int TarvexExtEntryPoint(wchar_t* commandPrefix, wchar_t* valuePrefix)
{
    wchar_t version[104] = {};
    GetVersion(version);
    // The length is bounded by the buffer, so a text that fills it without a terminator is not
    // read past its end. "2.0" is accepted; "1.9", or "2017" with no dot, is refused.
    if (!programVersionAccepted(std::wstring_view(version, wcsnlen(version, std::size(version))))) {
        TvMessageBox(versionWarning);
        return 0;
    }
    rememberUiThread();
    moduleInstance = TvModuleHandle();
    *commandPrefix = L'(';
    *valuePrefix = L'!';
    for (int i = 0; i < 5; ++i)
        AddCommand(commandNames[i], L"", commandDescriptions[i], lispModuleFileName.data(), moduleInstance,
                   commandButtons[i]);
    lastHostInput.selectionCount = 0;
    initLispModule();
    return 1;
}
