// Printing a large drawing to PDF: the page picture alone, and the picture
// put on a PDF page. The drawing comes from TARVEX_BENCH_DXF, e.g.
// lines_1M.dxf made by the test data's gen_large.py into a temporary
// folder; without it an empty drawing shows what a print costs by itself.
// Peak memory is the process's maximum resident size; print_MB is what the
// print added to it, so run one benchmark per process (--benchmark_filter).

#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "framebuffer_host.h"
#include "headless_gl.h"
#include "linetype_table.h"
#include "opengl_view.h"
#include "print_picture.h"
#include "render_state.h"
#include "view_host.h"
#include "view_printing.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QDir>
#include <QGuiApplication>
#include <QPrinter>

#include <cstdlib>
#include <memory>

namespace {

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// One model view of an 800 x 700 window over the drawing, with the paper
// metrics assumed without a printer.
struct PrintSetup {
    HeadlessGLContext gl{800, 700};
    FramebufferHost host;
    DrawingData drawing;
    COpenGLView view;
    std::size_t entities = 0;
    double peakBeforePrint = 0.0;

    bool prepare(benchmark::State& state)
    {
        if (!gl.valid()) {
            state.SkipWithError("no headless GL");
            return false;
        }
        if (const char* path = std::getenv("TARVEX_BENCH_DXF")) {
            masterLineTypes().clear();
            LayoutSpace& layout = drawing.addLayout();
            if (!readDxfDrawing(path, drawing, defaultDxfHost(), &layout).opened()) {
                state.SkipWithError("TARVEX_BENCH_DXF could not be read");
                return false;
            }
        }
        entities = drawing.model.entities.size();
        gl.bindFramebuffer();
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        host.framebuffer = static_cast<unsigned int>(bound);
        renderState().viewsActivated = true;
        view.host = &host;
        view.drawing = &drawing;
        view.greyLevel = 1.0f;
        view.glReady = true;
        view.buildGlyphTable();
        view.OnSize(800, 700);
        view.printableWidth = 4864;
        view.printableHeight = 6408;
        view.printerDpi = 600;
        view.paperFrameWidth = 455;
        view.paperFrameHeight = 600;
        view.pixelsPerMm = 600 / 271.272;
        view.clearBackground();
        glPushMatrix();
        view.renderScene(); // the window's own pass, before any print
        glPopMatrix();
        glFinish();
        peakBeforePrint = peakMegabytes();
        return true;
    }
};

// The peak, and what printing added to the peak the drawing had reached.
void reportMemory(benchmark::State& state, const PrintSetup& setup)
{
    state.counters["peak_MB"] = peakMegabytes();
    state.counters["print_MB"] = peakMegabytes() - setup.peakBeforePrint;
    state.counters["entities"] = static_cast<double>(setup.entities);
}

void BM_PagePicture(benchmark::State& state)
{
    PrintSetup setup;
    if (!setup.prepare(state))
        return;
    for (auto _ : state) {
        PrintedPage page;
        std::wstring error;
        if (!renderToPrinter(setup.view, 4866, 6400, false, page, error)) {
            state.SkipWithError("no page picture");
            return;
        }
        benchmark::DoNotOptimize(page.picture.constBits());
    }
    reportMemory(state, setup);
}

void BM_PrintToPdf(benchmark::State& state)
{
    PrintSetup setup;
    if (!setup.prepare(state))
        return;
    const QString file = QDir::temp().filePath(QStringLiteral("tarvex_print_bench.pdf"));
    for (auto _ : state) {
        PrintedPage page;
        std::wstring error;
        QString failure;
        QPrinter printer;
        setupPdfPrinter(printer);
        printer.setOutputFileName(file);
        if (!renderToPrinter(setup.view, 4866, 6400, false, page, error) ||
            printPagePicture(printer, page, failure) != PrintOutcome::Printed) {
            state.SkipWithError("printing failed");
            return;
        }
    }
    QFile::remove(file);
    reportMemory(state, setup);
}

} // namespace

BENCHMARK(BM_PagePicture)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PrintToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
