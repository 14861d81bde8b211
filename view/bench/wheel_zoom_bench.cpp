// One wheel notch in and one out over a large drawing: the view's numbers and
// transforms only (the scene pass is not part of it). The file comes from
// TARVEX_BENCH_DXF, e.g. lines_1M.dxf.

#include "bench_drawing.h"
#include "my_view.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

void BM_WheelStep(benchmark::State& state)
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
