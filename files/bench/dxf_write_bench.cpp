// Saving a large drawing, written to a file in the temporary folder (TMPDIR
// or /tmp).
//
// BM_SaveDrawing: TARVEX_BENCH_DXF (e.g. lines_1M.dxf) read, then saved as
// the document saves (dimension blocks built, then writeDxfDrawing). With
// TARVEX_BENCH_SAVE_TO the last save is kept there, to compare its bytes.
// BM_WriteMillionLines: 1,000,000 generated lines on 10 layers.
// Both report the file size and the process's peak and current resident
// memory.

#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_dimension_blocks.h"
#include "dxf_open.h"
#include "dxf_writer.h"
#include "frame_services.h"
#include "line.h"
#include "linetype_table.h"
#include "pooled_entity.h"

#include "process_memory.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

namespace {

constexpr int LineCount = 1000000;
constexpr int LayerCount = 10;

// Replaces the drawing's contents with LineCount lines, 1 to 50 units long, at random places and
// angles. The fixed seed gives each run the same geometry, so timings can be compared.
void fillDrawing(DrawingData& drawing)
{
    drawing.reset();
    for (int i = 1; i <= LayerCount; ++i) {
        drawing.layers[i] = Layer::makeDefault(i, L"L" + std::to_wstring(i - 1));
        // Colours run from 1 to 7 and start over: layer 8 gets (8 - 1) % 7 + 1 = 1.
        drawing.layers[i].colorIndex = (i - 1) % 7 + 1;
    }
    // Ids 1 to 10 are taken by the loop above, so the next new layer gets 11.
    drawing.nextLayerId = LayerCount + 1;
    std::mt19937 random(42);
    std::uniform_real_distribution<double> position(0.0, 10000.0);
    std::uniform_real_distribution<double> angle(0.0, 2.0 * 3.141592653589793);
    std::uniform_real_distribution<double> length(1.0, 50.0);
    drawing.model.entities.reserve(LineCount);
    for (int i = 0; i < LineCount; ++i) {
        auto line = makePooledEntity<mmLine>();
        // One draw per statement fixes their order; as arguments of a single call the order would
        // be unspecified and the geometry could differ between compilers.
        const double x = position(random);
        const double y = position(random);
        const double a = angle(random);
        const double l = length(random);
        line->addPoint({x, y, 0.0});
        line->addPoint({x + l * std::cos(a), y + l * std::sin(a), 0.0});
        line->layerId = i % LayerCount + 1;
        line->colorSetting = 256;
        line->lineWeightSetting = -1;
        line->lineTypeSetting = LineTypeByLayer;
        // The id is set before the move below, after which line must not be used.
        line->id = drawing.model.nextEntityId();
        drawing.model.appendEntity(std::move(line));
    }
}

std::filesystem::path benchOutput()
{
    // The process id keeps two benchmarks running at once from writing to the same file.
    return std::filesystem::temp_directory_path() / ("tarvex_write_bench_" + std::to_string(::getpid()) + ".dxf");
}

class CountingProgress : public FrameServices {
public:
    long long updates = 0;
    void showProgress(const std::wstring&) override { ++updates; }
    void setProgressPos(int) override { ++updates; }
    void hideProgress() override { ++updates; }
};

// Argument 1 shows the save's progress (counted), 0 leaves the no-op default.
void saveAndReport(benchmark::State& state, DrawingData& drawing, const std::filesystem::path& path)
{
    // Installed by address, so it has to be uninstalled before this function returns.
    CountingProgress progress;
    if (state.range(0) != 0)
        setFrameServices(&progress);
    // Taken before the first save, to tell the drawing's own memory from what saving adds. The
    // peak is not reset here, so it includes earlier work of the process.
    state.counters["drawing_rss_MB"] = processStatusMegabytes("VmRSS");
    state.counters["drawing_peak_MB"] = processStatusMegabytes("VmHWM");
    for (auto _ : state) {
        buildDimensionBlocks(drawing, nullptr);
        std::wstring error;
        if (!writeDxfDrawing(path, drawing, &drawing.imageDefs, error)) {
            state.SkipWithError("the drawing could not be written");
            // Leaves the loop instead of returning, so that the code below still uninstalls the
            // counter.
            break;
        }
    }
    std::error_code ec;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path, ec)) / 1e6;
    state.counters["saved_peak_MB"] = processStatusMegabytes("VmHWM");
    state.counters["saved_rss_MB"] = processStatusMegabytes("VmRSS");
    if (state.range(0) != 0) {
        setFrameServices(nullptr);
        // The count covers the whole loop: 300 updates over 3 saves report as 100.
        state.counters["progress_updates"] =
            static_cast<double>(progress.updates) / static_cast<double>(state.iterations());
    }
}

void BM_SaveDrawing(benchmark::State& state)
{
    const char* source = std::getenv("TARVEX_BENCH_DXF");
    if (!source) {
        state.SkipWithError("set TARVEX_BENCH_DXF to a large DXF file");
        return;
    }
    // The line type table outlives a single run, so entries from an earlier read are dropped
    // first.
    masterLineTypes().clear();
    DrawingData drawing;
    LayoutSpace& layout = drawing.addLayout();
    // Read once, outside the timed loop, so that only saving is measured.
    if (!readDxfDrawing(source, drawing, defaultDxfHost(), &layout).opened()) {
        state.SkipWithError("TARVEX_BENCH_DXF could not be read");
        return;
    }
    const char* keep = std::getenv("TARVEX_BENCH_SAVE_TO");
    const std::filesystem::path path = keep ? std::filesystem::path(keep) : benchOutput();
    saveAndReport(state, drawing, path);
    state.counters["entities"] = static_cast<double>(drawing.model.entities.size());
    // Only the temporary file is removed; one asked for by TARVEX_BENCH_SAVE_TO stays.
    if (!keep) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
}

void BM_WriteMillionLines(benchmark::State& state)
{
    DrawingData drawing;
    fillDrawing(drawing);
    const std::filesystem::path path = benchOutput();
    saveAndReport(state, drawing, path);
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

} // namespace

// A fixed count of 3 keeps the library from choosing its own number of these long saves.
BENCHMARK(BM_SaveDrawing)->Arg(0)->Arg(1)->ArgName("progress")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteMillionLines)->Arg(0)->Arg(1)->ArgName("progress")->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
