#pragma once

// The large drawing the view benchmarks work on: the file TARVEX_BENCH_DXF
// names (e.g. lines_1M.dxf from the test data's gen_large.py), read with one
// layout.

#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "linetype_table.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

// Null, with the benchmark marked skipped, when no file is named or it
// cannot be read.
inline std::unique_ptr<DrawingData> readBenchDrawing(benchmark::State& state)
{
    const char* path = std::getenv("TARVEX_BENCH_DXF");
    if (!path) {
        state.SkipWithError("set TARVEX_BENCH_DXF to a large DXF file");
        return nullptr;
    }
    masterLineTypes().clear();
    auto drawing = std::make_unique<DrawingData>();
    LayoutSpace& layout = drawing->addLayout();
    if (!readDxfDrawing(path, *drawing, defaultDxfHost(), &layout).opened()) {
        state.SkipWithError("the file could not be read");
        return nullptr;
    }
    return drawing;
}
