/*
 * Evaluates Lisp cells recursively: evaluate answers symbols and literals itself and hands
 * non-empty lists to evaluateList, which picks a special form by its head or else calls apply.
 * Failures travel in two ways. A text in error lets the walk go on, with symbols giving nil, while
 * an exception unwinds to the thread's outermost lispEval, which turns it into an error text. The
 * cancel flag, the step poll and the record of old global values belong to one thread; the stop
 * flag is shared by all.
 */
#include "lisp_eval.h"

#include "lisp_host.h"
#include "lisp_memory.h"
#include "lisp_printer.h"
#include "lisp_reader.h"
#include "lisp_stack.h"

#include <atomic>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// None of these derives from std::exception, so a handler for that type lets them pass on their
// way to lispEval.
struct NestingTooDeep {};
struct EvaluationStopped {};
struct EvaluationCancelled {};
struct BadArgumentType {};

std::atomic<bool> evaluationsStopped{false};

// The lispEval calls now nested on this thread; at 0 the next call is the outermost, the one that
// catches.
thread_local int activeEvaluations = 0;
thread_local const std::atomic<bool>* cancelFlag = nullptr;
thread_local const std::function<void()>* stepPoll = nullptr;
thread_local unsigned stepsSincePoll = 0;
// Some microseconds of evaluation between polls.
constexpr unsigned stepsBetweenPolls = 1024;

// Called at every form and every turn of a loop: cheap while nobody asks.
inline void stopIfAsked()
{
    if (stepPoll && ++stepsSincePoll >= stepsBetweenPolls) {
        // Reset before the call, so a poll that evaluates Lisp itself does not poll again at its
        // first step. The flags are read after the poll, so a cancel it asks for takes effect in
        // this same step.
        stepsSincePoll = 0;
        (*stepPoll)();
    }
    if (evaluationsStopped.load(std::memory_order_relaxed))
        throw EvaluationStopped{};
    if (cancelFlag && cancelFlag->load(std::memory_order_relaxed))
        throw EvaluationCancelled{};
}

// The values the global variables had before the outermost evaluation set
// them (none: unbound), so that one that runs out of memory can let go of
// what it made.
class GlobalBindingsBefore {
public:
    GlobalBindingsBefore() noexcept : outer_(current) { current = this; }
    ~GlobalBindingsBefore() { current = outer_; }
    GlobalBindingsBefore(const GlobalBindingsBefore&) = delete;
    GlobalBindingsBefore& operator=(const GlobalBindingsBefore&) = delete;

    // Before the name is bound anew in the environment.
    static void note(const LispEnvironment* environment, const LispText& name)
    {
        if (environment != &globalEnvironment || !current)
            return;
        auto& before = current->before_;
        // Only the first note of a name counts. With X at 7 before (SETQ X 1) and (SETQ X 2), a
        // second record would hold 1 and the 7 would be lost.
        if (before.find(name) != before.end())
            return;
        const LispCell* bound = globalEnvironment.binding(name);
        before.emplace(name, bound ? std::optional<LispCell>(*bound) : std::nullopt);
    }

    // Writes through the cells already there instead of operator[], which might have to allocate:
    // memory has just run out, and an exception leaving a noexcept function ends the program.
    void restore() noexcept
    {
        for (auto& [name, value] : before_) {
            if (!value) {
                globalEnvironment.unbind(name);
            } else if (LispCell* bound = globalEnvironment.binding(name)) {
                *bound = std::move(*value);
            }
        }
        before_.clear();
    }

private:
    std::unordered_map<LispText, std::optional<LispCell>, LispTextHash> before_;
    GlobalBindingsBefore* outer_;
    static thread_local GlobalBindingsBefore* current;
};

thread_local GlobalBindingsBefore* GlobalBindingsBefore::current = nullptr;

// None marks an ordinary call. A new form needs a name in specialForm's table and a case in
// evaluateList.
enum class Form { None, Quote, If, Cond, Not, And, Or, While, Repeat, Setq, Define, Defun, Lambda, Begin };

// The head is matched by its spelling before any binding is looked up, so a variable named IF does
// not change what (IF ...) does.
Form specialForm(const LispCell& head) noexcept
{
    if (head.kind != LispCellType::Symbol)
        return Form::None;
    static constexpr std::pair<std::wstring_view, Form> forms[] = {
        {L"QUOTE", Form::Quote}, {L"IF", Form::If}, {L"COND", Form::Cond}, {L"NOT", Form::Not},
        {L"AND", Form::And}, {L"OR", Form::Or}, {L"WHILE", Form::While}, {L"REPEAT", Form::Repeat},
        {L"SETQ", Form::Setq}, {L"DEFINE", Form::Define}, {L"DEFUN", Form::Defun}, {L"LAMBDA", Form::Lambda},
        {L"BEGIN", Form::Begin},
    };
    const std::wstring_view name = head.text.view();
    // IF and OR have 2 characters, REPEAT and LAMBDA 6; a form with a shorter or longer name is
    // not found unless these limits move.
    if (name.size() < 2 || name.size() > 6)
        return Form::None;
    for (const auto& [formName, form] : forms)
        if (formName == name)
            return form;
    return Form::None;
}

LispCell evaluate(const LispCell& x, LispEnvironment* env, LispErrorText& error);

// Stops the nesting of list evaluations at the stack floor, and every
// evaluation once stopping was asked for.
struct NestingGuard {
    NestingGuard()
    {
        if (lispStackExhausted())
            throw NestingTooDeep{};
        stopIfAsked();
    }
};

LispCell evaluateSymbol(const LispCell& x, LispEnvironment* env, LispErrorText& error)
{
    // While an error stands every symbol is nil; an unbound one still
    // replaces the message.
    if (const LispCell* bound = env->findBinding(x.text))
        return error.empty() ? *bound : lispNil;
    env->find(x.text, error);
    return lispNil;
}

// ---- special forms ----

[[gnu::noinline]] LispCell evaluateIf(const LispList& form, LispEnvironment* env, LispErrorText& error)
{
    if (form.size() < 2)
        return lispNil;
    if (!lispIsNil(evaluate(form[1], env, error)))
        return form.size() >= 3 ? evaluate(form[2], env, error) : lispNil;
    return form.size() >= 4 ? evaluate(form[3], env, error) : lispNil;
}

// The first clause whose test is not nil decides, and its last value is the answer. A test
// standing alone answers with its own value: (COND (5)) gives 5.
[[gnu::noinline]] LispCell evaluateCond(const LispList& form, LispEnvironment* env, LispErrorText& error)
{
    for (std::size_t i = 1; i < form.size(); ++i) {
        const LispCell& clause = form[i];
        if (clause.kind != LispCellType::List || clause.list.empty())
            continue;
        LispCell value = evaluate(clause.list[0], env, error);
        if (lispIsNil(value))
            continue;
        for (std::size_t k = 1; k < clause.list.size(); ++k)
            value = evaluate(clause.list[k], env, error);
        return value;
    }
    return lispNil;
}

// AND and OR evaluate every operand, whatever the answer.
[[gnu::noinline]] LispCell evaluateAndOr(const LispList& form, LispEnvironment* env, LispErrorText& error, bool isAnd)
{
    bool allTrue = true;
    bool anyTrue = false;
    for (std::size_t i = 1; i < form.size(); ++i) {
        // Evaluated before it is combined, because && and || would skip the operand once the
        // answer is known. Without operands, AND answers true and OR false.
        const bool truth = !lispIsNil(evaluate(form[i], env, error));
        allTrue = allTrue && truth;
        anyTrue = anyTrue || truth;
    }
    return lispAnswer(isAnd ? allTrue : anyTrue);
}

[[gnu::noinline]] LispCell evaluateWhile(const LispList& form, LispEnvironment* env, LispErrorText& error)
{
    if (form.size() < 2)
        return lispNil;
    while (!lispIsNil(evaluate(form[1], env, error))) {
        // The loop (WHILE T) evaluates no list, so no NestingGuard runs in it; without this check
        // nothing could stop it.
        stopIfAsked();
        for (std::size_t i = 2; i < form.size(); ++i)
            evaluate(form[i], env, error);
    }
    return lispNil;
}

[[gnu::noinline]] LispCell evaluateRepeat(const LispList& form, LispEnvironment* env, LispErrorText& error)
{
    if (form.size() < 2)
        return lispNil;
    const LispCell count = evaluate(form[1], env, error);
    // The count is evaluated once, before the loop. A real such as 3.0 is not converted: it gives
    // nil, as 0 and negative counts do.
    if (count.kind != LispCellType::Integer || count.integer <= 0 || form.size() < 3)
        return lispNil;
    LispCell value;
    for (std::int32_t n = 0; n < count.integer; ++n) {
        stopIfAsked();
        for (std::size_t i = 2; i < form.size(); ++i)
            value = evaluate(form[i], env, error);
    }
    return value;
}

// Assigns pair by pair, so later values see earlier names: (SETQ A 1 B A) gives B the value 1. A
// last name without a value is ignored, and a failure leaves the earlier pairs assigned.
[[gnu::noinline]] LispCell evaluateSetq(const LispList& form, LispEnvironment* env, LispErrorText& error)
{
    LispCell last = lispNil;
    for (std::size_t i = 1; i + 1 < form.size(); i += 2) {
        const LispCell& name = form[i];
        if (name.kind != LispCellType::Symbol)
            continue;
        LispCell value = evaluate(form[i + 1], env, error);
        // A value whose evaluation failed is never assigned: the error stands.
        if (!error.empty())
            return lispNil;
        // For an unbound name this is the outermost environment, so SETQ inside a function makes a
        // new name global. The note has to come before operator[] creates the binding, or the name
        // would be recorded as already bound.
        LispEnvironment* target = env->find(name.text, error);
        GlobalBindingsBefore::note(target, name.text);
        (*target)[name.text] = value;
        error.clear(); // only the message of a name bound here for the first time
        last = std::move(value);
    }
    return last;
}

// Binds in env itself without looking outward, so inside a function the name hides an outer one.
// The locals of a DEFUN are made this way.
[[gnu::noinline]] LispCell evaluateDefine(const LispList& form, LispEnvironment* env, LispErrorText& error)
{
    if (form.size() < 3 || form[1].kind != LispCellType::Symbol)
        return lispNil;
    LispCell value = evaluate(form[2], env, error);
    GlobalBindingsBefore::note(env, form[1].text);
    (*env)[form[1].text] = value;
    return value;
}

// Keeps the whole (LAMBDA parameters body) list and adds the environment the form was evaluated
// in; callLambda reads the list's cells 1 and 2.
LispCell makeLambda(LispCell source, LispEnvironment* env)
{
    source.kind = LispCellType::Lambda;
    source.env = LispEnvironmentRef(env);
    return source;
}

std::vector<std::wstring> namesOf(const std::wstring& piece)
{
    const std::wstring trimmed = lispTrim(piece);
    if (trimmed.empty())
        return {};
    return lispSplit(trimmed, L" ");
}

// Rewrites the form as a LAMBDA: (DEFUN F (A B / C) X Y) becomes (LAMBDA (A B) (BEGIN (DEFINE C 0)
// X Y)). The BEGIN is needed because callLambda evaluates a single body cell, and the DEFINE gives
// each call its own C, starting at 0.
[[gnu::noinline]] LispCell evaluateDefun(const LispList& form, LispEnvironment* env)
{
    if (form.size() < 3 || form[1].kind != LispCellType::Symbol)
        return lispNil;
    std::wstring name = form[1].text.str();
    // C:FOO registers the command FOO with the target (FOO), and the function is bound as FOO,
    // without the prefix.
    if (name.starts_with(L"C:")) {
        name.erase(0, 2);
        lispHost().addCommand(name, L"(" + name + L")", L"", lispModuleFileName, 0);
    }

    // The parameter list as printed, between its first "(" and first ")".
    std::wstring parameterText;
    if (form[2].kind == LispCellType::List) {
        parameterText = lispToText(form[2]).substr(1);
        // Without a ")" find returns npos, and erase throws for a position past the end, so min
        // caps it at the size.
        parameterText.erase(std::min(parameterText.find(L')'), parameterText.size()));
    }
    // Parameters stand before the slash, locals after it. pieces[0] is read unchecked, so
    // lispSplit must return at least one piece even for the empty text left when form[2] is not a
    // list.
    const std::vector<std::wstring> pieces = lispSplit(parameterText, L"/");
    std::vector<LispCell> parameters;
    for (const std::wstring& parameter : namesOf(pieces[0]))
        parameters.push_back(LispCell::symbol(parameter));
    std::vector<LispCell> body{LispCell::symbol(L"BEGIN")};
    if (pieces.size() > 1)
        for (const std::wstring& local : namesOf(pieces[1]))
            body.push_back(LispCell::listValue(
                LispList{LispCell::symbol(L"DEFINE"), LispCell::symbol(local), LispCell::integerValue(0)}));
    for (std::size_t i = 3; i < form.size(); ++i)
        body.push_back(form[i]);

    LispCell source = LispCell::listValue(LispList{LispCell::symbol(L"LAMBDA"),
                                                   LispCell::listValue(LispList(std::move(parameters))),
                                                   LispCell::listValue(LispList(std::move(body)))});
    const LispText boundName = lispName(name);
    GlobalBindingsBefore::note(env, boundName);
    LispCell& bound = (*env)[boundName];
    bound = makeLambda(std::move(source), env);
    bound.text = boundName;
    return bound;
}

[[gnu::noinline]] LispCell evaluateBegin(const LispList& form, LispEnvironment* env, LispErrorText& error)
{
    if (form.size() == 1)
        return evaluate(form[0], env, error); // BEGIN alone: the unbound symbol
    LispCell value;
    for (std::size_t i = 1; i < form.size(); ++i)
        value = evaluate(form[i], env, error);
    return value;
}

// ---- application ----

// The argument vectors of calls are kept per thread and used again, so that
// a call allocates nothing and keeps its arguments off the stack.
struct ArgumentVector {
    // The vector is taken out of spare, so a call nested among the arguments gets a different one.
    ArgumentVector()
    {
        if (!spare.empty()) {
            cells = std::move(spare.back());
            spare.pop_back();
        }
    }
    ~ArgumentVector()
    {
        // The values go now and only empty storage is kept. Storage for more than 64 cells is
        // freed, so one long call does not hold on to it.
        cells.clear();
        if (cells.capacity() > 64)
            return;
        try {
            spare.push_back(std::move(cells));
        } catch (...) {
        }
    }
    std::vector<LispCell> cells;
    static thread_local std::vector<std::vector<LispCell>> spare;
};

thread_local std::vector<std::vector<LispCell>> ArgumentVector::spare;

// The call's environment is chained to the one the function was made in, not to the caller's, so
// free names are looked up where the function was defined. A function without an environment uses
// the global one.
LispCell callLambda(const LispCell& function, std::span<const LispCell> arguments, LispErrorText& error)
{
    if (function.list.size() < 3)
        return lispNil;
    LispEnvironment* outer = function.env ? function.env.get() : &globalEnvironment;
    LispEnvironmentRef call = LispEnvironment::make(function.list[1].list, arguments, outer);
    // Declared after call and so destroyed before it, while that reference still keeps the
    // environment alive. The result is already built by then.
    struct CallEnd {
        LispEnvironment* environment;
        ~CallEnd() { environment->endCall(); } // also when the evaluation is abandoned
    } end{call.get()};
    return evaluate(function.list[2], call.get(), error);
}

[[gnu::noinline]] LispCell apply(const LispList& form, LispEnvironment* env, LispErrorText& error)
{
    // A copy, so the function stays whole while it runs even if its body binds its own name anew.
    const LispCell head = evaluate(form[0], env, error);
    if (!error.empty())
        return lispNil;
    ArgumentVector argumentVector;
    std::vector<LispCell>& arguments = argumentVector.cells;
    for (std::size_t i = 1; i < form.size(); ++i)
        arguments.push_back(evaluate(form[i], env, error));
    // A function is not called on an argument that failed: a command or an
    // entity change would act on the nil standing in for it.
    const bool function = head.kind == LispCellType::Lambda || head.kind == LispCellType::Proc;
    if (function && !error.empty())
        return lispNil;
    switch (head.kind) {
    case LispCellType::Lambda:
        return callLambda(head, arguments, error);
    case LispCellType::Proc:
        return head.proc ? head.proc(arguments) : lispNil;
    // A head that is a plain value is the answer, but only after the other cells were evaluated:
    // (5 (SETQ A 1)) sets A and gives 5.
    case LispCellType::Integer:
    case LispCellType::Real:
    case LispCellType::String:
    case LispCellType::EntityName:
    case LispCellType::SelectionSet:
        return head;
    case LispCellType::Symbol:
    case LispCellType::List:
        break;
    }
    error.set(L";error; not a function!");
    return lispNil;
}

// Reads form[0] at once, so x must hold a non-empty list, as evaluate ensures. The larger forms
// are kept out of line, so their locals take stack only while such a form runs, not at every level
// of nesting.
LispCell evaluateList(const LispCell& x, LispEnvironment* env, LispErrorText& error)
{
    NestingGuard guard;
    const LispList& form = x.list;
    switch (specialForm(form[0])) {
    case Form::None:
        return apply(form, env, error);
    case Form::Quote:
        return form.size() >= 2 ? form[1] : lispNil;
    case Form::If:
        return evaluateIf(form, env, error);
    case Form::Cond:
        return evaluateCond(form, env, error);
    case Form::Not:
        return form.size() >= 2 ? lispAnswer(lispIsNil(evaluate(form[1], env, error))) : lispNil;
    case Form::And:
        return evaluateAndOr(form, env, error, true);
    case Form::Or:
        return evaluateAndOr(form, env, error, false);
    case Form::While:
        return evaluateWhile(form, env, error);
    case Form::Repeat:
        return evaluateRepeat(form, env, error);
    case Form::Setq:
        return evaluateSetq(form, env, error);
    case Form::Define:
        return evaluateDefine(form, env, error);
    case Form::Defun:
        return evaluateDefun(form, env);
    case Form::Lambda:
        return makeLambda(x, env);
    case Form::Begin:
        return evaluateBegin(form, env, error);
    }
    return lispNil;
}

LispCell evaluate(const LispCell& x, LispEnvironment* env, LispErrorText& error)
{
    switch (x.kind) {
    case LispCellType::Symbol:
        return evaluateSymbol(x, env, error);
    case LispCellType::List:
    case LispCellType::Proc:
    case LispCellType::Lambda:
        // A closure still carries its LAMBDA form, so evaluating the closure itself makes a new
        // one over env.
        return x.list.empty() ? lispNil : evaluateList(x, env, error);
    case LispCellType::Integer:
    case LispCellType::Real:
    case LispCellType::String:
    case LispCellType::EntityName:
    case LispCellType::SelectionSet:
        break;
    }
    return x;
}

std::wstring widened(const char* text)
{
    std::wstring out;
    // Goes through unsigned char so that a byte such as 0xE9 becomes 233 and not a negative value
    // where char is signed.
    for (; text && *text; ++text)
        out += static_cast<wchar_t>(static_cast<unsigned char>(*text));
    return out;
}

struct ActiveEvaluation {
    ActiveEvaluation() { ++activeEvaluations; }
    ~ActiveEvaluation() { --activeEvaluations; }
    LispMemoryBoundScope bound;
};

} // namespace

LispCell lispEval(LispCell expression, LispEnvironment* environment, LispErrorText& errorText)
{
    if (!environment)
        environment = &globalEnvironment;
    if (activeEvaluations > 0) {
        // Inside a built-in: what fails here ends the outermost evaluation.
        ActiveEvaluation active;
        return evaluate(expression, environment, errorText);
    }
    // Stands outside the try block so that the handler can still restore from it. The
    // ActiveEvaluation inside has ended before any handler runs, so the memory bound no longer
    // applies there.
    GlobalBindingsBefore bindingsBefore;
    try {
        ActiveEvaluation active;
        return evaluate(expression, environment, errorText);
    } catch (const NestingTooDeep&) {
        errorText.set(L";error; nesting too deep!");
    } catch (const EvaluationStopped&) {
        errorText.set(L";error; evaluation stopped!");
    } catch (const EvaluationCancelled&) {
        errorText.set(lispCancelText);
    } catch (const BadArgumentType&) {
        errorText.set(L";error; bad argument type!");
    } catch (const std::bad_alloc&) {
        // The other endings keep the global values assigned so far.
        bindingsBefore.restore();
        errorText.set(L";error; out of memory!");
    } catch (const std::exception& failure) {
        errorText.set(L";error; " + widened(failure.what()) + L"!");
    } catch (...) {
        errorText.set(L";error; evaluation failed!");
    }
    return lispNil;
}

void lispBadArgumentType()
{
    // Only lispEval has a handler for this type, so a call outside an evaluation would end the
    // program.
    throw BadArgumentType{};
}

void lispStopEvaluations()
{
    evaluationsStopped.store(true);
}

// The flag is kept by address and must outlive the watch. An inner watch replaces the outer flag
// until it ends, so watches must end in reverse order on the thread that made them.
LispCancelWatch::LispCancelWatch(const std::atomic<bool>& flag) noexcept : outer_(cancelFlag)
{
    cancelFlag = &flag;
}

LispCancelWatch::~LispCancelWatch()
{
    cancelFlag = outer_;
}

// The poll is kept by address too. A lambda passed directly would become a temporary
// std::function, gone at the end of the statement.
LispStepPoll::LispStepPoll(const std::function<void()>& poll) noexcept : outer_(stepPoll)
{
    stepPoll = &poll;
}

LispStepPoll::~LispStepPoll()
{
    stepPoll = outer_;
}

void lispPollNow()
{
    // Leaves the step count and the flags alone: a cancel asked for in the poll ends the
    // evaluation at its next step.
    if (stepPoll)
        (*stepPoll)();
}

void lispStepCheck()
{
    // Outside an evaluation (its value printed afterwards) nothing catches
    // the end.
    if (activeEvaluations > 0)
        stopIfAsked();
}
