// Selection edits on large drawings: MOVE of everything with its undo step,
// and SENDBACK of a tenth of the entities.
#include "draw_order.h"
#include "drawing_data.h"
#include "line.h"
#include "my_view.h"
#include "selection_transform.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kEntities = 100000;

void fillLines(DrawingData& drawing, int count)
{
    drawing.reset();
    drawing.model.entities.reserve(static_cast<std::size_t>(count) * 2);
    for (int i = 0; i < count; ++i) {
        auto line = std::make_shared<mmLine>();
        line->addPoint(mmPoint(i, 0, 0));
        line->addPoint(mmPoint(i, 1, 0));
        line->shown = true;
        line->updateGrips();
        line->updateExtent();
        line->id = drawing.model.nextEntityId();
        AddEntity(drawing.model, line);
    }
}

// Selects every entity as Ctrl+A does: flag and set.
void selectAll(EntitySpace& space)
{
    for (const EntityPtr& entity : space.entities) {
        entity->selected = true;
        space.selection.add(entity->id, false);
    }
}

void BM_SelectAllThenMove(benchmark::State& state)
{
    DrawingData drawing;
    fillLines(drawing, kEntities);
    CMyView view;
    view.drawing = &drawing;
    view.commandParams.pointA = mmPoint(0, 0, 0);
    view.commandParams.pointB = mmPoint(10, 5, 0);
    for (auto _ : state) {
        selectAll(drawing.model);
        moveSelection(view);
        state.PauseTiming();
        drawing.model.selection.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_SelectAllThenMove)->Unit(benchmark::kMillisecond);

void BM_SendBackTenth(benchmark::State& state)
{
    DrawingData drawing;
    CMyView view;
    view.drawing = &drawing;
    for (auto _ : state) {
        state.PauseTiming();
        fillLines(drawing, kEntities);
        for (int i = 0; i < kEntities; i += 10)
            drawing.model.selection.add(i, false);
        state.ResumeTiming();
        sendToBack(view);
    }
    state.SetItemsProcessed(state.iterations() * (kEntities / 10));
}
BENCHMARK(BM_SendBackTenth)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
