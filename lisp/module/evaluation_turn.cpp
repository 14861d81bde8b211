// Who evaluates: one worker at a time, in turn, and the UI thread only while
// no worker runs (a worker waiting for input does not run).
#include "lisp_module.h"

#include "lisp_eval.h"
#include "lisp_stack.h"

#include <pthread.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

std::mutex turnLock;
std::condition_variable turnChanged;
// Workers take their turns in the order they were started.
long nextTicket = 0;
long nowServing = 0;
std::set<long> abandonedTickets;
bool workerActive = false;  // a worker holds the turn
bool workerRunning = false; // ... and is not waiting for input
int uiEvaluations = 0;
std::atomic<bool> closing{false};
std::thread::id uiThread;
thread_local bool uiEvaluation = false;

struct Worker {
    pthread_t thread{};
    long ticket = 0;
    std::function<void()> work;
    std::atomic<bool> finished{false};
    std::atomic<bool> cancelled{false};
};
std::mutex workersLock;
std::vector<std::unique_ptr<Worker>> workers;
thread_local const Worker* currentWorker = nullptr;

void takeTurn(long ticket)
{
    std::unique_lock lock(turnLock);
    turnChanged.wait(lock, [ticket] { return nowServing == ticket && !workerActive && uiEvaluations == 0; });
    workerActive = true;
    workerRunning = true;
}

void endTurn()
{
    std::lock_guard lock(turnLock);
    workerActive = false;
    workerRunning = false;
    ++nowServing;
    while (abandonedTickets.erase(nowServing))
        ++nowServing;
    turnChanged.notify_all();
}

void* runWorker(void* argument)
{
    auto* worker = static_cast<Worker*>(argument);
    currentWorker = worker;
    takeTurn(worker->ticket);
    if (!closing) {
        LispCancelWatch watch(worker->cancelled);
        worker->work();
    }
    endTurn();
    worker->finished = true;
    return nullptr;
}

void joinFinished(bool all)
{
    std::vector<std::unique_ptr<Worker>> done;
    {
        std::lock_guard lock(workersLock);
        for (auto it = workers.begin(); it != workers.end();) {
            if (all || (*it)->finished) {
                done.push_back(std::move(*it));
                it = workers.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& worker : done)
        pthread_join(worker->thread, nullptr);
}

// Joins the workers when the module goes, also at the end of the process.
struct CloseAtUnload {
    ~CloseAtUnload() { closeLispModule(); }
};

} // namespace

// Entered by a worker around its wait for input, so that "!" may be
// evaluated meanwhile.
void pauseWorkerTurn()
{
    std::lock_guard lock(turnLock);
    workerRunning = false;
    turnChanged.notify_all();
}

void resumeWorkerTurn()
{
    std::unique_lock lock(turnLock);
    turnChanged.wait(lock, [] { return uiEvaluations == 0; });
    workerRunning = true;
}

void rememberUiThread()
{
    uiThread = std::this_thread::get_id();
    // Made after the interpreter's own statics, so it goes before them: the
    // workers are joined while the environment they use still exists.
    static CloseAtUnload closeAtUnload;
}

bool evaluatingHere()
{
    return uiEvaluation;
}

bool directOutput()
{
    return uiEvaluation && evaluatingOnUiThread && std::this_thread::get_id() == uiThread;
}

bool evaluateOnUiThread(const std::function<void()>& work)
{
    {
        std::lock_guard lock(turnLock);
        if (workerRunning)
            return false;
        ++uiEvaluations;
    }
    const bool outer = uiEvaluation;
    uiEvaluation = true;
    evaluatingOnUiThread = true;
    work();
    uiEvaluation = outer;
    std::lock_guard lock(turnLock);
    if (--uiEvaluations == 0) {
        evaluatingOnUiThread = false;
        turnChanged.notify_all();
    }
    return true;
}

void startWorker(std::function<void()> work)
{
    if (closing)
        return;
    joinFinished(false);
    auto worker = std::make_unique<Worker>();
    worker->work = std::move(work);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, lispWorkerStackSize);
    {
        std::lock_guard lock(turnLock);
        worker->ticket = nextTicket++;
    }
    std::lock_guard lock(workersLock);
    if (pthread_create(&worker->thread, &attributes, runWorker, worker.get()) == 0) {
        workers.push_back(std::move(worker));
    } else {
        std::lock_guard turn(turnLock);
        if (worker->ticket == nowServing && !workerActive) {
            ++nowServing;
            while (abandonedTickets.erase(nowServing))
                ++nowServing;
            turnChanged.notify_all();
        } else {
            abandonedTickets.insert(worker->ticket);
        }
    }
    pthread_attr_destroy(&attributes);
}

void cancelWorkers()
{
    std::lock_guard lock(workersLock);
    for (const auto& worker : workers)
        worker->cancelled = true;
}

bool workerCancelled()
{
    return currentWorker && currentWorker->cancelled;
}

bool lispModuleClosing()
{
    return closing;
}

void closeLispModule()
{
    closing = true;
    // A running program stops at its next form, a waiting one is answered.
    lispStopEvaluations();
    awaitingHostInput = false;
    awaitingHostInput.notify_all();
    joinFinished(true);
}
