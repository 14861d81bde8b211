/*
 * Times two dialogs without a display: refilling the block explorer's grid from a drawing with
 * many blocks, and building the layer dialog over a drawing with many layers. Each benchmark fills
 * its drawing before the timed loop, so only the dialog's work is counted. The main function picks
 * the Qt platform and creates the application first, because widgets cannot exist without one.
 */
#include "block.h"
#include "block_explorer.h"
#include "drawing_data.h"
#include "layers_dialog.h"
#include "line.h"
#include "pooled_entity.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Pictures without a GL context, so that the grid's own work is measured.
class BlankRenderer : public BlockPictureRenderer {
public:
    bool init(int, int) override { return true; }
    std::optional<QImage> renderBlock(const EntityList&) override
    {
        QImage image(70, 70, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }
};

void ExplorerFill(benchmark::State& state)
{
    DrawingData drawing;
    drawing.reset();
    for (int i = 0; i < state.range(0); ++i) {
        auto block = std::make_shared<mmBlock>(L"B" + std::to_wstring(i), drawing.nextBlockId++, 0, 0, 0);
        block->addObject(makePooledEntity<mmLine>());
        addBlock(drawing.model, block);
    }
    // The explorer is built once, outside the loop; each pass times clear() together with the
    // refill, so every fill starts from a cleared explorer.
    CBlockExplorerDlg explorer([] { return std::make_unique<BlankRenderer>(); }, nullptr);
    for (auto _ : state) {
        explorer.clear();
        explorer.fillFromDrawing(&drawing);
        benchmark::DoNotOptimize(explorer.grid()->placeCount());
    }
}
BENCHMARK(ExplorerFill)->Arg(1000)->Unit(benchmark::kMillisecond);

void LayersDialogOpen(benchmark::State& state)
{
    DrawingData drawing;
    drawing.reset();
    // Ids start at 1, so the argument 5000 writes layers 1 to 4999.
    for (int i = 1; i < state.range(0); ++i)
        drawing.layers[i] = Layer::makeDefault(i, L"Layer " + std::to_wstring(i));
    const std::vector<LineType> lineTypes = {{L"ByLayer", L"", {}, 0}, {L"ByBlock", L"", {}, 0},
                                             {L"Continuous", L"", {}, 0}};
    for (auto _ : state) {
        // The dialog is local to the pass, so its destruction is timed too.
        CLayersDlg dialog(&drawing, lineTypes);
        benchmark::DoNotOptimize(dialog.rows().size());
    }
}
BENCHMARK(LayersDialogOpen)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must precede QApplication, which reads the platform in its constructor; the 0 keeps a value
    // already set by the caller.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
