// The frames of a drawing that holds one multi-line text of 100,000
// characters (words wrapped at a reference width, as a pasted document
// gives), on the headless GL context: its layout when the text changes, the
// first frame, a redraw of the whole text (zoom to extents) and of a zoomed-in
// part of it, a pan there, a hover over it, zoomed in and whole, and a small
// selection window within it.

#include "dxf_context.h"
#include "dxf_open.h"
#include "headless_bench_view.h"
#include "mtext.h"
#include "view_host.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int Width = 1280;
constexpr int Height = 900;
constexpr std::size_t Characters = 100000;
constexpr double TextHeight = 2.5;
constexpr double ReferenceWidth = 200.0;

// Words of a common filler text, repeated up to the length, with a
// paragraph break now and then; in group 3 pieces of 250 and a last group 1.
std::string longTextDxf()
{
    const char* const words[] = {"lorem", "ipsum", "dolor", "sit", "amet", "consectetur", "adipiscing", "elit",
                                 "sed", "do", "eiusmod", "tempor", "incididunt", "ut", "labore", "et"};
    std::string text;
    for (std::size_t n = 0; text.size() < Characters; ++n) {
        text += words[(n * 7) % std::size(words)];
        text += n % 97 == 96 ? "\\P" : " ";
    }
    text.resize(Characters);
    std::string pairs;
    std::size_t at = 0;
    for (; text.size() - at > 250; at += 250)
        pairs += "  3\n" + text.substr(at, 250) + "\n";
    pairs += "  1\n" + text.substr(at) + "\n";
    return "  0\nSECTION\n  2\nENTITIES\n  0\nMTEXT\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n" +
           std::to_string(TextHeight) + "\n 41\n" + std::to_string(ReferenceWidth) + "\n 71\n1\n" + pairs +
           "  0\nENDSEC\n  0\nEOF\n";
}

struct TextSetup : HeadlessBenchView {
    mmMText* text = nullptr;

    TextSetup() : HeadlessBenchView(Width, Height)
    {
        if (!error.empty())
            return;
        const std::filesystem::path file = std::filesystem::temp_directory_path() / "tarvex_mtext_bench.dxf";
        std::ofstream(file) << longTextDxf();
        LayoutSpace& layout = drawing.addLayout();
        const bool read = readDxfDrawing(file, drawing, defaultDxfHost(), &layout).opened();
        std::filesystem::remove(file);
        for (const EntityPtr& entity : drawing.model.entities)
            if (auto* found = dynamic_cast<mmMText*>(entity.get()))
                text = found;
        if (!read || !text) {
            error = "the text could not be read";
            return;
        }
        attach(Width, Height);
        view.updateModelMatrix();
        // Compiled for this view's background, as an opened drawing is.
        text->regenerate(view.glyphTable, 0.0f);
    }

    void frame()
    {
        view.sceneDirty = true;
        view.OnDraw();
        glFinish();
    }

    void zoomExtents()
    {
        std::wstring unused;
        view.zoomExtents(unused);
    }

    // The first lines at a readable size: about 20 pixels a line.
    void zoomToFirstLines() { view.zoomWindow(-5.0, -60.0, ReferenceWidth + 5.0, 5.0, 0); }
};

TextSetup& setup()
{
    static TextSetup shared;
    return shared;
}

bool ready(benchmark::State& state) { return benchViewReady(state, setup()); }

// What an edit of the text costs: the layout of every line.
void BM_MTextLayout(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state)
        setup().text->regenerate(setup().view.glyphTable, 0.0f);
    state.counters["characters"] = static_cast<double>(setup().text->text.size());
}
BENCHMARK(BM_MTextLayout)->Unit(benchmark::kMillisecond);

// After the layout: the first frame makes what the frames after it reuse.
void BM_MTextFirstFrame(benchmark::State& state)
{
    if (!ready(state))
        return;
    setup().zoomExtents();
    for (auto _ : state)
        setup().frame();
}
BENCHMARK(BM_MTextFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MTextRedrawWhole(benchmark::State& state)
{
    if (!ready(state))
        return;
    setup().zoomExtents();
    setup().frame();
    for (auto _ : state)
        setup().frame();
}
BENCHMARK(BM_MTextRedrawWhole)->Unit(benchmark::kMillisecond);

void BM_MTextRedrawZoomedIn(benchmark::State& state)
{
    if (!ready(state))
        return;
    setup().zoomToFirstLines();
    setup().frame();
    for (auto _ : state)
        setup().frame();
}
BENCHMARK(BM_MTextRedrawZoomedIn)->Unit(benchmark::kMillisecond);

// A pan down the text at the readable size, a line's height a frame.
void BM_MTextPan(benchmark::State& state)
{
    if (!ready(state))
        return;
    setup().zoomToFirstLines();
    setup().frame();
    double y = 0.0;
    for (auto _ : state) {
        y -= mmMText::LineSpacing * TextHeight;
        setup().view.zoomWindow(-5.0, y - 60.0, ReferenceWidth + 5.0, y + 5.0, 0);
        setup().frame();
    }
}
BENCHMARK(BM_MTextPan)->Unit(benchmark::kMillisecond);

// The pick test a hover runs, on a point beside the text's first line.
void BM_MTextHover(benchmark::State& state)
{
    if (!ready(state))
        return;
    setup().zoomToFirstLines();
    const ViewContext context = setup().view.entityContext(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(setup().text->hitTest(Width - 2, Height - 2, context, true));
}
BENCHMARK(BM_MTextHover)->Unit(benchmark::kMillisecond);

// The same with the whole text in view, the cursor at the view's centre.
void BM_MTextHoverWhole(benchmark::State& state)
{
    if (!ready(state))
        return;
    setup().zoomExtents();
    const ViewContext context = setup().view.entityContext(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(setup().text->hitTest(Width / 2, Height / 2, context, true));
}
BENCHMARK(BM_MTextHoverWhole)->Unit(benchmark::kMillisecond);

// The crossing test a window selection runs: a small window within the
// text's box, in the middle of its lines.
void BM_MTextSmallWindow(benchmark::State& state)
{
    if (!ready(state))
        return;
    setup().zoomExtents();
    const ViewContext context = setup().view.entityContext(false);
    const DrawingRect& box = setup().text->extent;
    const double x = (box.minX + box.maxX) / 2.0;
    const double y = (box.minY + box.maxY) / 2.0;
    const DrawingRect window{x, y, x + 0.5, y + 0.5};
    for (auto _ : state)
        benchmark::DoNotOptimize(setup().text->crossesRect(window, context, true));
}
BENCHMARK(BM_MTextSmallWindow)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
