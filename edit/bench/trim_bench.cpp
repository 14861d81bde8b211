// One TRIM pick with every entity of a 100,000-line drawing as a cutting
// edge: a grid of short vertical lines, the picked line running across the
// middle of them.

#include "drawing_data.h"
#include "line.h"
#include "my_view.h"
#include "pooled_entity.h"
#include "trim.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int LineCount = 100000;

EntityHandle<mmLine> makeLine(double x1, double y1, double x2, double y2)
{
    auto line = makePooledEntity<mmLine>();
    line->addPoint(mmPoint(x1, y1, 0));
    line->addPoint(mmPoint(x2, y2, 0));
    line->shown = true;
    line->updateGrips();
    line->updateExtent();
    return line;
}

void BM_TrimOnePickAgainstEveryLine(benchmark::State& state)
{
    DrawingData drawing;
    drawing.reset();
    CMyView view;
    view.drawing = &drawing;
    EntitySpace& space = drawing.model;
    // 1000 columns of 100 lines each; the picked line crosses one row.
    for (int i = 0; i < LineCount - 1; ++i) {
        const double x = (i % 1000) * 1.0;
        const double y = (i / 1000) * 10.0;
        auto line = makeLine(x, y, x, y + 8.0);
        line->id = space.nextEntityId();
        AddEntity(space, line);
    }
    auto picked = makeLine(-1.0, 504.0, 1000.0, 504.0);
    picked->id = space.nextEntityId();
    AddEntity(space, picked);
    for (const auto& e : space.entities)
        view.commandParams.idSet.insert(e->id);

    const std::size_t entityCount = space.entities.size();
    const int32_t nextId = space.nextId;
    const auto edges = view.commandParams.idSet;
    int pieces = 0;
    for (auto _ : state) {
        EditOutcome outcome;
        benchmark::DoNotOptimize(trimEntity(view, *picked, mmPoint(500.5, 504.0, 0.0), &outcome));
        pieces = static_cast<int>(outcome.createdIds.size());
        state.PauseTiming();
        space.entities.resize(entityCount);
        space.nextId = nextId;
        view.commandParams.idSet = edges;
        state.ResumeTiming();
    }
    if (pieces != 2)
        state.SkipWithError("the pick did not leave two pieces");
}
BENCHMARK(BM_TrimOnePickAgainstEveryLine)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
