#pragma once

// The evaluator: the value of one expression in an environment.

#include "lisp_cell.h"
#include "lisp_environment.h"

#include <atomic>
#include <functional>
#include <string_view>

// Evaluates the expression. errorText is emptied by the caller before an
// evaluation and read afterwards: empty means no error. Evaluation nests no
// deeper than the calling thread's stack allows ("nesting too deep!"), and an
// exception inside it becomes an error text with the value nil. Values kept
// beyond the memory bound (lisp_memory.h) end it with "out of memory!", and
// the global variables it set then get back the values they had before it,
// so that what it made is freed. A null environment stands for the global
// one.
LispCell lispEval(LispCell expression, LispEnvironment* environment, LispErrorText& errorText);

// Ends every evaluation in progress, on any thread, at its next list form
// with the error text ";error; evaluation stopped!", and every later one at
// once: for a host that is going away while a Lisp program still runs.
void lispStopEvaluations();

// The error text of an evaluation cancelled through its flag.
inline constexpr std::wstring_view lispCancelText = L"*Cancel*";

// Ends the evaluation with ";error; bad argument type!": for a built-in
// given a value it cannot work on, where an answer made up for it (nil taken
// as 0) would go on unnoticed.
[[noreturn]] void lispBadArgumentType();

// While one lives, the evaluations of the calling thread watch the flag:
// once another thread sets it, the evaluation ends at its next step (a form
// or a turn of a loop) with the error text lispCancelText; what it bound so
// far stays bound.
class LispCancelWatch {
public:
    explicit LispCancelWatch(const std::atomic<bool>& flag) noexcept;
    ~LispCancelWatch();
    LispCancelWatch(const LispCancelWatch&) = delete;
    LispCancelWatch& operator=(const LispCancelWatch&) = delete;

private:
    const std::atomic<bool>* outer_;
};

// While one lives, the evaluations of the calling thread call poll every few
// thousand steps: an evaluation on a thread nothing else can interrupt (the
// UI thread) looks for Esc there, and keeps its window alive meanwhile.
class LispStepPoll {
public:
    explicit LispStepPoll(const std::function<void()>& poll) noexcept;
    ~LispStepPoll();
    LispStepPoll(const LispStepPoll&) = delete;
    LispStepPoll& operator=(const LispStepPoll&) = delete;

private:
    const std::function<void()>* outer_;
};

// Calls the calling thread's step poll now, when one lives: for a built-in
// that waits or shows output, so that the window keeps up with it.
void lispPollNow();

// The check the evaluator makes at every step, for a built-in's own loop
// over data of any size (a long list, the drawing's entities): now and then
// it calls the step poll, and once the evaluation is stopped or cancelled it
// ends it, as at a form. It ends it by an exception, so call it only where
// nothing would be left half done. Outside an evaluation it does nothing.
void lispStepCheck();
