// Selection edits on large drawings: select all, MOVE of everything and its
// UNDO as the user runs them (Ctrl+A, MOVE ending the command, UNDO), and
// SENDBACK of a tenth of the entities.
//
// The drawing is TARVEX_BENCH_DXF (e.g. lines_1M.dxf) read as an open does;
// without it, 1,000,000 generated lines. Each step's time is a counter, with
// the process's peak and current resident memory after the step.
#include "draw_order.h"
#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "line.h"
#include "linetype_table.h"
#include "my_view.h"
#include "pooled_entity.h"
#include "selection_transform.h"
#include "system_variables.h"
#include "undo_steps.h"

#include "process_memory.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr int kGeneratedEntities = 1000000;
constexpr int kSendBackEntities = 100000;

void fillLines(DrawingData& drawing, int count)
{
    drawing.reset();
    drawing.model.entities.reserve(static_cast<std::size_t>(count) * 2);
    for (int i = 0; i < count; ++i) {
        auto line = makePooledEntity<mmLine>();
        line->addPoint(mmPoint(i, 0, 0));
        line->addPoint(mmPoint(i, 1, 0));
        line->shown = true;
        line->updateGrips();
        line->updateExtent();
        line->id = drawing.model.nextEntityId();
        AddEntity(drawing.model, line);
    }
}

// The bench file read as the document opens it, else generated lines.
bool loadDrawing(DrawingData& drawing, benchmark::State& state)
{
    const char* path = std::getenv("TARVEX_BENCH_DXF");
    if (!path) {
        fillLines(drawing, kGeneratedEntities);
        return true;
    }
    masterLineTypes().clear();
    LayoutSpace& layout = drawing.addLayout();
    if (!readDxfDrawing(path, drawing, defaultDxfHost(), &layout).opened()) {
        state.SkipWithError("TARVEX_BENCH_DXF could not be read");
        return false;
    }
    return true;
}

class StepClock {
public:
    explicit StepClock(benchmark::State& state) : state_(state) {}
    // Adds the time since the last mark to the step's counter (averaged over
    // the iterations; the first round, on memory the process never had, on
    // its own) with the memory after it.
    void mark(const std::string& step)
    {
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - last_).count();
        if (seconds_.count(step) == 0)
            state_.counters[step + "_first_s"] = seconds;
        seconds_[step] += seconds;
        state_.counters[step + "_s"] = benchmark::Counter(seconds_[step], benchmark::Counter::kAvgIterations);
        state_.counters[step + "_peak_MB"] = processStatusMegabytes("VmHWM");
        state_.counters[step + "_rss_MB"] = processStatusMegabytes("VmRSS");
        last_ = std::chrono::steady_clock::now();
    }
    void restart() { last_ = std::chrono::steady_clock::now(); }

private:
    benchmark::State& state_;
    std::map<std::string, double> seconds_;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// Ctrl+A, MOVE (whose end deselects), UNDO: the selection edit a user times.
void BM_SelectAllMoveUndo(benchmark::State& state)
{
    InitSystemVariables(); // the command end deselects as in the program
    // The program runs with threads, so its reference counts are atomic from
    // the start; so are this process's after one thread.
    std::thread([] {}).join();
    DrawingData drawing;
    if (!loadDrawing(drawing, state))
        return;
    state.counters["loaded_rss_MB"] = processStatusMegabytes("VmRSS");
    CMyView view;
    view.drawing = &drawing;
    view.textureCaching = true; // as the program runs on any GL above 1.1
    view.commandParams.pointA = mmPoint(0, 0, 0);
    view.commandParams.pointB = mmPoint(10, 5, 0);
    StepClock clock(state);
    for (auto _ : state) {
        // Each round starts as a freshly opened drawing: no undo steps.
        state.PauseTiming();
        drawing.undo.clear();
        state.ResumeTiming();
        clock.restart();
        view.selectAll();
        clock.mark("select_all");
        moveSelection(view);
        clock.mark("move");
        view.endCommand();
        clock.mark("end_command");
        undoLastStep(view);
        clock.mark("undo");
    }
    state.counters["entities"] = static_cast<double>(drawing.model.entities.size());
}
BENCHMARK(BM_SelectAllMoveUndo)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SendBackTenth(benchmark::State& state)
{
    DrawingData drawing;
    CMyView view;
    view.drawing = &drawing;
    for (auto _ : state) {
        state.PauseTiming();
        fillLines(drawing, kSendBackEntities);
        for (int i = 0; i < kSendBackEntities; i += 10)
            drawing.model.selection.add(i, false);
        state.ResumeTiming();
        sendToBack(view);
    }
    state.SetItemsProcessed(state.iterations() * (kSendBackEntities / 10));
}
BENCHMARK(BM_SendBackTenth)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
