// Reading a large DXF file: the pair layer alone, and the whole drawing.
// The file comes from TARVEX_BENCH_DXF, e.g. lines_1M.dxf made by the test
// data's gen_large.py into a temporary folder.

#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "dxf_pairs.h"
#include "linetype_table.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

const char* benchFile()
{
    return std::getenv("TARVEX_BENCH_DXF");
}

void BM_ReadPairs(benchmark::State& state)
{
    const char* path = benchFile();
    if (!path) {
        state.SkipWithError("set TARVEX_BENCH_DXF to a large DXF file");
        return;
    }
    std::size_t pairs = 0;
    for (auto _ : state) {
        DxfHandle context = dxfOpenRead(path);
        if (!context) {
            state.SkipWithError("cannot open TARVEX_BENCH_DXF");
            return;
        }
        pairs = 0;
        while (dxfReadPair(*context))
            ++pairs;
        benchmark::DoNotOptimize(context->pairCode);
        dxfClose(context);
    }
    state.counters["pairs"] = static_cast<double>(pairs);
}

void BM_ReadDrawing(benchmark::State& state)
{
    const char* path = benchFile();
    if (!path) {
        state.SkipWithError("set TARVEX_BENCH_DXF to a large DXF file");
        return;
    }
    std::size_t entities = 0;
    for (auto _ : state) {
        masterLineTypes().clear();
        DrawingData drawing;
        LayoutSpace& layout = drawing.addLayout();
        const DxfReadResult result = readDxfDrawing(path, drawing, defaultDxfHost(), &layout);
        if (!result.opened()) {
            state.SkipWithError("the file could not be read");
            return;
        }
        entities = drawing.model.entities.size();
        state.PauseTiming();
        {
            // Freeing a million entities is not part of reading.
            DrawingData discard;
            std::swap(discard.model.entities, drawing.model.entities);
        }
        state.ResumeTiming();
    }
    state.counters["entities"] = static_cast<double>(entities);
}

} // namespace

BENCHMARK(BM_ReadPairs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDrawing)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
