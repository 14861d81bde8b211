// Zoom extents over a large drawing: one pass over the model-space extents
// and the zoom window. The file comes from TARVEX_BENCH_DXF, e.g. lines_1M.dxf
// made by the test data's gen_large.py into a temporary or build folder.

#include "bench_drawing.h"
#include "my_view.h"
#include "render_state.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

void BM_ZoomExtents(benchmark::State& state)
{
    std::unique_ptr<DrawingData> drawing = readBenchDrawing(state);
    if (!drawing)
        return;
    CMyView view;
    view.drawing = drawing.get();
    view.clientWidth = 1000;
    view.clientHeight = 800;
    view.prepareView(OpenedDrawingPreparation, false);
    std::wstring message;
    for (auto _ : state) {
        // Back to the opening view, so every round fits from the same start.
        view.prepareView(OpenedDrawingPreparation, false);
        benchmark::DoNotOptimize(view.zoomExtents(message));
    }
    state.counters["entities"] = static_cast<double>(drawing->model.entities.size());
}

} // namespace

BENCHMARK(BM_ZoomExtents)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
