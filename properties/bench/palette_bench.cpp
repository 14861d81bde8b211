/*
 * Measures how long the palette takes to refresh and to apply an edit with many lines selected.
 * Selection builds a drawing of separate two-point lines, all selected, and binds a palette to it
 * through a minimal host. Each benchmark then drives that palette as the program would.
 */
#include "drawing_data.h"
#include "line.h"
#include "pooled_entity.h"
#include "properties_palette.h"

#include <benchmark/benchmark.h>

namespace {

class BenchHost : public PaletteHost {
public:
    DrawingData* bound = nullptr;
    DrawingData* drawing() override { return bound; }
    EntitySpace* activeSpace() override { return &bound->model; }
};

struct Selection {
    DrawingData drawing;
    BenchHost host;
    PropertyGridModel grid;
    // Declared last because it is built from grid and host, which must exist before it.
    PropertiesPalette palette{grid, host};

    explicit Selection(int count)
    {
        drawing.reset();
        host.bound = &drawing;
        for (int i = 0; i < count; ++i) {
            auto line = makePooledEntity<mmLine>();
            line->addPoint(mmPoint(i, 0, 0));
            line->addPoint(mmPoint(i, 1, 0));
            line->id = drawing.model.nextEntityId();
            drawing.model.appendEntity(line);
            drawing.model.selection.add(line->id, false);
        }
    }
};

void BM_RefreshWithLinesSelected(benchmark::State& state)
{
    Selection s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.palette.refreshValues();
        benchmark::DoNotOptimize(s.grid.sections.size());
    }
}
BENCHMARK(BM_RefreshWithLinesSelected)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_EditAppliedToLinesSelected(benchmark::State& state)
{
    Selection s(static_cast<int>(state.range(0)));
    s.palette.refreshValues();
    const int row = s.palette.rowId(RowStartX);
    double x = 0;
    for (auto _ : state) {
        // A new value on each pass keeps the edit real. The timing includes the undo snapshots
        // that onGridItemChanged takes.
        s.grid.SetItemDouble(row, x += 1);
        s.palette.onGridItemChanged(row);
    }
}
BENCHMARK(BM_EditAppliedToLinesSelected)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
