// The frames of a large drawing on the headless GL context (Mesa's software
// renderer where there is no GPU): the first frame after an open (zoom to
// extents, the scene pass, the copy into the texture cache), a redraw from
// the texture cache, and a full regeneration. The drawing comes from
// TARVEX_BENCH_DXF (e.g. lines_1M.dxf of the test data's gen_large.py) and
// is read once per process; without it an empty drawing shows what a frame
// costs by itself. Memory counters: the process's current and peak resident
// set (VmRSS, VmHWM) after each step.

#include "dxf_context.h"
#include "dxf_open.h"
#include "headless_bench_view.h"
#include "linetype_table.h"
#include "process_memory.h"
#include "view_host.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int Width = 1280;
constexpr int Height = 900;

// Pages the process touched for the first time (minor faults) so far.
double minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_minflt);
}

void reportMemory(benchmark::State& state)
{
    state.counters["rss_MB"] = processStatusMegabytes("VmRSS");
    state.counters["peak_MB"] = processStatusMegabytes("VmHWM");
}

// One model view over the drawing, read once for every benchmark.
struct FrameSetup : HeadlessBenchView {
    double readSeconds = 0.0;
    bool firstFrameDrawn = false;

    FrameSetup() : HeadlessBenchView(Width, Height)
    {
        if (!error.empty())
            return;
        if (const char* path = std::getenv("TARVEX_BENCH_DXF")) {
            const auto start = std::chrono::steady_clock::now();
            LayoutSpace& layout = drawing.addLayout();
            if (!readDxfDrawing(path, drawing, defaultDxfHost(), &layout).opened()) {
                error = "TARVEX_BENCH_DXF could not be read";
                return;
            }
            readSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        view.textureCaching = true;
        attach(Width, Height);
    }

    void drawFirstFrame()
    {
        drawOpenedFirstFrame();
        firstFrameDrawn = true;
    }
};

FrameSetup& setup()
{
    static FrameSetup shared;
    return shared;
}

bool ready(benchmark::State& state) { return benchViewReady(state, setup()); }

// Once per process: the first frame is only first once.
void BM_FirstFrame(benchmark::State& state)
{
    if (!ready(state))
        return;
    const double faults = minorFaults();
    for (auto _ : state)
        setup().drawFirstFrame();
    state.counters["new_pages"] = minorFaults() - faults;
    state.counters["entities"] = static_cast<double>(setup().drawing.model.entities.size());
    state.counters["read_s"] = setup().readSeconds;
    reportMemory(state);
}
BENCHMARK(BM_FirstFrame)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

void BM_RedrawFromCache(benchmark::State& state)
{
    if (!ready(state))
        return;
    if (!setup().firstFrameDrawn)
        setup().drawFirstFrame();
    for (auto _ : state) {
        setup().view.OnDraw();
        glFinish();
    }
    reportMemory(state);
}
BENCHMARK(BM_RedrawFromCache)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_Regenerate(benchmark::State& state)
{
    if (!ready(state))
        return;
    if (!setup().firstFrameDrawn)
        setup().drawFirstFrame();
    const double faults = minorFaults();
    for (auto _ : state) {
        setup().view.regenDisplayLists = true;
        setup().view.sceneDirty = true;
        setup().view.OnDraw();
        glFinish();
    }
    state.counters["new_pages"] = benchmark::Counter(minorFaults() - faults, benchmark::Counter::kAvgIterations);
    reportMemory(state);
}
BENCHMARK(BM_Regenerate)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
