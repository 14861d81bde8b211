// Zoom extents over a large drawing: one pass over the model-space extents
// and the zoom window. The file comes from TARVEX_BENCH_DXF, e.g. lines_1M.dxf
// made by the test data's gen_large.py into a temporary or build folder.

#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "linetype_table.h"
#include "my_view.h"
#include "render_state.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

void BM_ZoomExtents(benchmark::State& state)
{
    const char* path = std::getenv("TARVEX_BENCH_DXF");
    if (!path) {
        state.SkipWithError("set TARVEX_BENCH_DXF to a large DXF file");
        return;
    }
    masterLineTypes().clear();
    auto drawing = std::make_unique<DrawingData>();
    LayoutSpace& layout = drawing->addLayout();
    if (!readDxfDrawing(path, *drawing, defaultDxfHost(), &layout).opened()) {
        state.SkipWithError("the file could not be read");
        return;
    }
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
