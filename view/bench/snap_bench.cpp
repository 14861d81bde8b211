// The mouse move over a large drawing with LINE running and OSNAP on: the
// snap pass visits every entity of the model. Once with the whole drawing
// in view, once zoomed in on its middle. The file comes from
// TARVEX_BENCH_DXF, e.g. lwpoly_100k.dxf made by the test data's
// gen_large.py.

#include "app_state.h"
#include "bench_drawing.h"
#include "my_view.h"
#include "render_state.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int LineCommand = 4541;

void snapMoves(benchmark::State& state, double zoomIn)
{
    std::unique_ptr<DrawingData> drawing = readBenchDrawing(state);
    if (!drawing)
        return;
    renderState().viewsActivated = true;
    appState() = AppState{};
    appState().osnapOn = true;
    CMyView view;
    view.drawing = drawing.get();
    view.glReady = true;
    view.viewHasFocus = true;
    view.clientWidth = 1000;
    view.clientHeight = 800;
    view.prepareView(OpenedDrawingPreparation, false);
    std::wstring message;
    view.zoomExtents(message);
    if (zoomIn > 1.0)
        view.zoomToScale(view.currentZoom() * zoomIn);
    view.startCommand(LineCommand);
    view.addCommandPoint(0.0, 0.0, 0.0);

    int snapped = 0;
    int step = 0;
    for (auto _ : state) {
        // Back and forth across the middle, a pixel at a time.
        const int x = 500 + (step % 40) - 20;
        const int y = 400 + (step % 30) - 15;
        ++step;
        view.onMouseMove(x, y);
        snapped += view.snapInfo.kind != 0;
    }
    state.counters["entities"] = static_cast<double>(drawing->model.entities.size());
    state.counters["snapped"] = benchmark::Counter(snapped, benchmark::Counter::kAvgIterations);
    view.endCommand();
    appState() = AppState{};
}

void BM_SnapMoveWholeDrawing(benchmark::State& state)
{
    snapMoves(state, 1.0);
}

void BM_SnapMoveZoomedIn(benchmark::State& state)
{
    snapMoves(state, 50.0);
}

} // namespace

BENCHMARK(BM_SnapMoveWholeDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapMoveZoomedIn)->Unit(benchmark::kMillisecond);
