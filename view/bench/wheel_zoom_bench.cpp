// One wheel notch in and one out over a large drawing: the view's numbers and
// transforms only (the scene pass is not part of it). The file comes from
// TARVEX_BENCH_DXF, e.g. lines_1M.dxf.

#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "linetype_table.h"
#include "my_view.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

void BM_WheelStep(benchmark::State& state)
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
    view.zoomExtents(message);
    view.cursorPixel = PixelPoint{300, 200};
    for (auto _ : state) {
        ZoomByFactor(view, 120);
        ZoomByFactor(view, -120);
    }
    state.counters["entities"] = static_cast<double>(drawing->model.entities.size());
}

} // namespace

BENCHMARK(BM_WheelStep)->Unit(benchmark::kMicrosecond);
