// Saving a large drawing: 1,000,000 lines on 10 layers, like the test data's
// lines_1M.dxf, written to a file in the temporary folder (TMPDIR or /tmp).
// Reports the file size and the process's peak resident memory.

#include "drawing_data.h"
#include "dxf_writer.h"
#include "line.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int LineCount = 1000000;
constexpr int LayerCount = 10;

void fillDrawing(DrawingData& drawing)
{
    drawing.reset();
    for (int i = 1; i <= LayerCount; ++i) {
        drawing.layers[i] = Layer::makeDefault(i, L"L" + std::to_wstring(i - 1));
        drawing.layers[i].colorIndex = (i - 1) % 7 + 1;
    }
    drawing.nextLayerId = LayerCount + 1;
    std::mt19937 random(42);
    std::uniform_real_distribution<double> position(0.0, 10000.0);
    std::uniform_real_distribution<double> angle(0.0, 2.0 * 3.141592653589793);
    std::uniform_real_distribution<double> length(1.0, 50.0);
    drawing.model.entities.reserve(LineCount);
    for (int i = 0; i < LineCount; ++i) {
        auto line = std::make_shared<mmLine>();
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
        line->id = drawing.model.nextEntityId();
        drawing.model.appendEntity(std::move(line));
    }
}

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_WriteMillionLines(benchmark::State& state)
{
    DrawingData drawing;
    fillDrawing(drawing);
    const double beforeWriting = peakResidentMegabytes();
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tarvex_write_bench_" + std::to_string(::getpid()) + ".dxf");
    for (auto _ : state) {
        std::wstring error;
        if (!writeDxfDrawing(path, drawing, nullptr, error)) {
            state.SkipWithError("the drawing could not be written");
            break;
        }
    }
    std::error_code ec;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path, ec)) / 1e6;
    state.counters["peak_MB_drawing"] = beforeWriting;
    state.counters["peak_MB_after_save"] = peakResidentMegabytes();
    std::filesystem::remove(path, ec);
}

} // namespace

BENCHMARK(BM_WriteMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
