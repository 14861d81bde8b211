// Reading a large DXF file: the pair layer alone, and the whole drawing.
// The file comes from TARVEX_BENCH_DXF, e.g. lines_1M.dxf made by the test
// data's gen_large.py into a temporary folder.

#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "dxf_pairs.h"
#include "frame_services.h"
#include "linetype_table.h"

#include "process_memory.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <malloc.h>
#include <fstream>
#include <string>

namespace {

// Starts a new peak: the memory the last iteration freed goes back to the
// system, as in a fresh process, and the kernel sets VmHWM to VmRSS.
void resetPeakRss()
{
    malloc_trim(0);
    startNewResidentPeak();
}

// Peak and current resident memory of one iteration, in MB, and the peak
// beyond the memory held before the read per entity.
void setMemoryCounters(benchmark::State& state, double startBytes, double peakBytes,
                       double currentBytes, std::size_t entities)
{
    constexpr double Mb = 1024.0 * 1024.0;
    state.counters["start_MB"] = startBytes / Mb;
    state.counters["peak_MB"] = peakBytes / Mb;
    state.counters["current_MB"] = currentBytes / Mb;
    if (entities > 0)
        state.counters["peak_B_per_entity"] = (peakBytes - startBytes) / static_cast<double>(entities);
}

const char* benchFile()
{
    return std::getenv("TARVEX_BENCH_DXF");
}

void BM_ReadPairs(benchmark::State& state)
{
    const char* path = benchFile();
    if (!path) {
        state.SkipWithError("set TARVEX_BENCH_DXF to a large DXF file");
        return;
    }
    std::size_t pairs = 0;
    double start = 0.0, peak = 0.0, current = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeakRss();
        start = processStatusMegabytes("VmRSS") * 1048576.0;
        state.ResumeTiming();
        DxfHandle context = dxfOpenRead(path);
        if (!context) {
            state.SkipWithError("cannot open TARVEX_BENCH_DXF");
            return;
        }
        pairs = 0;
        while (dxfReadPair(*context))
            ++pairs;
        benchmark::DoNotOptimize(context->pairCode);
        state.PauseTiming();
        peak = processStatusMegabytes("VmHWM") * 1048576.0;
        current = processStatusMegabytes("VmRSS") * 1048576.0;
        state.ResumeTiming();
        dxfClose(context);
    }
    state.counters["pairs"] = static_cast<double>(pairs);
    setMemoryCounters(state, start, peak, current, 0);
}

// Counts the status bar's progress updates, as the window's would take them.
class CountingProgress : public FrameServices {
public:
    int updates = 0;
    void showProgress(const std::wstring&) override { ++updates; }
    void setProgressPos(int) override { ++updates; }
    void hideProgress() override { ++updates; }
};

// Installs the counter for one benchmark run, whichever way the run ends.
struct ProgressInstalled {
    explicit ProgressInstalled(FrameServices* services) { setFrameServices(services); }
    ~ProgressInstalled() { setFrameServices(nullptr); }
};

// Argument 1 shows the read's progress (counted), 0 leaves the no-op default.
void BM_ReadDrawing(benchmark::State& state)
{
    CountingProgress progress;
    const ProgressInstalled installed(state.range(0) != 0 ? &progress : nullptr);
    const char* path = benchFile();
    if (!path) {
        state.SkipWithError("set TARVEX_BENCH_DXF to a large DXF file");
        return;
    }
    std::size_t entities = 0;
    double start = 0.0, peak = 0.0, current = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        masterLineTypes().clear();
        resetPeakRss();
        start = processStatusMegabytes("VmRSS") * 1048576.0;
        state.ResumeTiming();
        DrawingData drawing;
        LayoutSpace& layout = drawing.addLayout();
        const DxfReadResult result = readDxfDrawing(path, drawing, defaultDxfHost(), &layout);
        if (!result.opened()) {
            state.SkipWithError("the file could not be read");
            return;
        }
        entities = drawing.model.entities.size();
        state.PauseTiming();
        peak = processStatusMegabytes("VmHWM") * 1048576.0;
        current = processStatusMegabytes("VmRSS") * 1048576.0;
        {
            // Freeing a million entities is not part of reading.
            DrawingData discard;
            std::swap(discard.model.entities, drawing.model.entities);
        }
        state.ResumeTiming();
    }
    state.counters["entities"] = static_cast<double>(entities);
    if (state.range(0) != 0)
        state.counters["progress_updates"] =
            static_cast<double>(progress.updates) / static_cast<double>(state.iterations());
    setMemoryCounters(state, start, peak, current, entities);
}

} // namespace

BENCHMARK(BM_ReadPairs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDrawing)->Arg(0)->Arg(1)->ArgName("progress")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
