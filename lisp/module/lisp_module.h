#pragma once

// The Lisp module's state and its bridge to the program. Lisp is evaluated
// on worker threads (typed expressions, Lisp-defined commands, loaded files)
// and on the UI thread ("!" values, the menu's Lisp files); evaluations never
// overlap, and the UI thread never waits for a worker.

#include "lisp_cell.h"
#include "lisp_global.h"
#include "tarvex_extension.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

class TvDbObject;

extern TvModule moduleInstance;
extern TvWindow hostWindow;
extern HostRequest resultRequest;
extern HostRequest inputRequest;
extern HostRequest commandRequest;
// The line of the last feed, whole: commandRequest's wholeText points here.
extern std::wstring commandRequestLine;
extern HostInputResult lastHostInput;
// The text of the last answer, whole however long it was typed.
extern std::wstring lastAnswerText;
extern std::atomic<bool> awaitingHostInput;
// Set while COMMAND feeds a line: what the command line then carries out
// comes from Lisp, not from the user.
extern std::atomic<bool> lispFeedsCommandLine;
extern std::atomic<bool> evaluatingOnUiThread;

// Copies text into a fixed buffer of `size` characters, cut to fit.
void copyCut(wchar_t* to, std::size_t size, std::wstring_view from);

// The command line's last input, whole; on the UI thread.
std::wstring typedInput();

// Records the UI thread (the one that loads the module).
void rememberUiThread();
// True on the UI thread while it evaluates: output goes straight to the
// command line and no request is posted.
bool directOutput();
// True when the caller evaluates on the UI thread: requests that need an
// answer cannot be served there.
bool evaluatingHere();

// Runs work as an evaluation on the UI thread. False (work not run) while a
// worker evaluates and does not wait for input.
bool evaluateOnUiThread(const std::function<void()>& work);
// Runs work, an evaluation on the UI thread, so that the program's window
// stays alive and Esc stops it with the cancel error. False when Esc did.
bool evaluateEscapably(const std::function<void()>& work);
// Starts a worker thread that evaluates in turn with the other workers.
void startWorker(std::function<void()> work);
// Esc: the running worker and those waiting for their turn stop at their
// next step with the cancel error, and ask the program nothing more.
void cancelWorkers();
// True on a worker that Esc cancelled.
bool workerCancelled();
// Answers every wait as cancelled and joins the workers.
void closeLispModule();
// True once closing has begun.
bool lispModuleClosing();

// Hands a request to the program and returns when it has been carried out.
void postHostRequest(HostRequest& request);
// Returns when TarvexExtUIEntry has delivered the awaited answer; false when
// the wait was cancelled.
bool waitForHostInput();
// False where no answer can come: on the UI thread, or once closing.
bool canAskHost();
// Asks the program (action 1 with the request's mode and message, or a feed
// with action 0) and waits for its answer. False when no answer can come.
bool askHost(HostRequest& request);
// True when the last answer carries input: false once a request was
// cancelled (Esc) or could not be answered by a running command.
bool answerCarriesInput();
// Marks that COMMAND fed a line; endFedCommand then asks the program to end
// the command those lines left waiting (a loaded file's expression ended).
void noteCommandFed();
void endFedCommand();
// Shows a text: directly on the UI thread, else by an action-3 request.
void showOutput(std::wstring_view text);

bool evaluateToText(std::wstring& text);
void evaluateToPointText(std::wstring& text, std::wstring& display);
void evaluateToSelectionSetText(std::wstring& text, std::wstring& display);
void evaluateToPickText(std::wstring& text, std::wstring& display);

// The host's built-ins bound into the global environment.
std::span<const LispBuiltinBinding> lispHostBuiltins();

// Groups of host built-ins.
LispCell lispCommand(std::span<const LispCell> arguments);
LispCell lispGetpoint(std::span<const LispCell> arguments);
LispCell lispGetdist(std::span<const LispCell> arguments);
LispCell lispGetstring(std::span<const LispCell> arguments);
LispCell lispGetreal(std::span<const LispCell> arguments);
LispCell lispGetint(std::span<const LispCell> arguments);
LispCell lispGetvar(std::span<const LispCell> arguments);
LispCell lispSetvar(std::span<const LispCell> arguments);
LispCell lispPrinc(std::span<const LispCell> arguments);
LispCell lispPrin1(std::span<const LispCell> arguments);
LispCell lispPrint(std::span<const LispCell> arguments);
LispCell lispPrompt(std::span<const LispCell> arguments);
LispCell lispRedraw(std::span<const LispCell> arguments);
LispCell lispTvRefresh(std::span<const LispCell> arguments);
LispCell lispTvWait(std::span<const LispCell> arguments);
// The entity named by the first argument, opened for read; null when the
// argument is no entity name or names none. The caller closes it.
TvDbObject* openNamedEntity(std::span<const LispCell> arguments);
LispCell lispTvEntext(std::span<const LispCell> arguments);
LispCell lispEntsel(std::span<const LispCell> arguments);
LispCell lispSsget(std::span<const LispCell> arguments);
LispCell lispSslength(std::span<const LispCell> arguments);
LispCell lispSsadd(std::span<const LispCell> arguments);
LispCell lispSsdel(std::span<const LispCell> arguments);
LispCell lispSsname(std::span<const LispCell> arguments);
LispCell lispEntget(std::span<const LispCell> arguments);
LispCell lispEntmod(std::span<const LispCell> arguments);
LispCell lispEntnext(std::span<const LispCell> arguments);
LispCell lispEntlast(std::span<const LispCell> arguments);
LispCell lispTblnext(std::span<const LispCell> arguments);
