// The pick of a click over a large drawing shown whole: one in the middle of
// the window, where entities crowd, and one at its corner beyond them. The
// file comes from TARVEX_BENCH_DXF (e.g. lwpoly_100k.dxf of the test data's
// gen_large.py).

#include "bench_drawing.h"
#include "my_view.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

void pickAt(benchmark::State& state, PixelPoint pixel)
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
    if (!view.zoomExtents(message)) {
        state.SkipWithError("the drawing could not be fitted");
        return;
    }
    view.cursorPixel = pixel;
    int32_t hit = -1;
    for (auto _ : state) {
        hit = view.pickEntityAtCursor(view.currentZoom(), view.coordOffset.x, view.coordOffset.y);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["entities"] = static_cast<double>(drawing->model.entities.size());
    state.counters["hit"] = hit >= 0 ? 1.0 : 0.0;
}

void BM_ClickPickMiddle(benchmark::State& state)
{
    pickAt(state, {500, 400});
}

void BM_ClickPickCorner(benchmark::State& state)
{
    pickAt(state, {2, 2});
}

} // namespace

BENCHMARK(BM_ClickPickMiddle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickPickCorner)->Unit(benchmark::kMillisecond);
