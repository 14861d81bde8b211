// Selection over a large drawing: Ctrl+A, a crossing window over the middle
// of the drawing, and a hover pick that finds nothing. The file comes from
// TARVEX_BENCH_DXF, e.g. lwpoly_100k.dxf made by the test data's
// gen_large.py into a temporary or build folder.

#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "linetype_table.h"
#include "my_view.h"
#include "screen_conversion.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The drawing of TARVEX_BENCH_DXF, read once, shown whole in a 1000 x 800
// view.
struct LargeDrawing {
    std::unique_ptr<DrawingData> drawing = std::make_unique<DrawingData>();
    CMyView view;
    bool ready = false;

    LargeDrawing()
    {
        const char* path = std::getenv("TARVEX_BENCH_DXF");
        if (!path)
            return;
        masterLineTypes().clear();
        LayoutSpace& layout = drawing->addLayout();
        if (!readDxfDrawing(path, *drawing, defaultDxfHost(), &layout).opened())
            return;
        view.drawing = drawing.get();
        view.clientWidth = 1000;
        view.clientHeight = 800;
        view.prepareView(OpenedDrawingPreparation, false);
        std::wstring message;
        ready = view.zoomExtents(message);
    }
};

LargeDrawing& largeDrawing()
{
    static LargeDrawing instance;
    return instance;
}

void BM_SelectAll(benchmark::State& state)
{
    LargeDrawing& large = largeDrawing();
    if (!large.ready) {
        state.SkipWithError("set TARVEX_BENCH_DXF to a large DXF file");
        return;
    }
    for (auto _ : state) {
        large.view.selectAll();
        state.PauseTiming();
        large.view.deselectAll();
        state.ResumeTiming();
    }
    state.counters["entities"] = static_cast<double>(large.drawing->model.entities.size());
}

void BM_CrossingWindow(benchmark::State& state)
{
    LargeDrawing& large = largeDrawing();
    if (!large.ready) {
        state.SkipWithError("set TARVEX_BENCH_DXF to a large DXF file");
        return;
    }
    CMyView& view = large.view;
    // Right to left over the middle half of the window.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    view.pixelToWorld(750, 200, x0, y0, false);
    view.pixelToWorld(250, 600, x1, y1, false);
    std::size_t selected = 0;
    for (auto _ : state) {
        view.resetRubberRect(x0, y0);
        view.stretchRubberRect(x1, y1);
        benchmark::DoNotOptimize(SelectByWindow(view, false, true));
        state.PauseTiming();
        selected = static_cast<std::size_t>(view.getSelectedCount());
        view.deselectAll();
        state.ResumeTiming();
    }
    state.counters["selected"] = static_cast<double>(selected);
}

void BM_HoverMiss(benchmark::State& state)
{
    LargeDrawing& large = largeDrawing();
    if (!large.ready) {
        state.SkipWithError("set TARVEX_BENCH_DXF to a large DXF file");
        return;
    }
    CMyView& view = large.view;
    view.cursorPixel = {2, 2}; // the window's corner, beyond the drawing
    for (auto _ : state) {
        view.findEntityUnderCursor();
        benchmark::DoNotOptimize(view.hoverId);
    }
    if (view.hoverId != -1)
        state.SkipWithError("the corner pick found an entity");
}

} // namespace

BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrossingWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoverMiss)->Unit(benchmark::kMillisecond);
