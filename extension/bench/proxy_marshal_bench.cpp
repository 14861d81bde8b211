// Time of one API call carried from a module thread to the UI thread: a
// worker opens and closes a line (two marshalled calls) while the UI thread
// serves the queued calls.

#include "drawing_data.h"
#include "extension_host.h"
#include "host_context.h"
#include "line.h"
#include "my_view.h"
#include "pooled_entity.h"
#include "tarvex_db.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class BenchContext : public HostContext {
public:
    CMyView* view = nullptr;
    CCustomEdit2* commandLine() override { return nullptr; }
    CMyView* activeView() override { return view; }
};

void BM_MarshalledOpenAndClose(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "extension_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    DrawingData drawing;
    drawing.reset();
    CMyView view;
    view.drawing = &drawing;
    BenchContext context;
    context.view = &view;
    ExtensionHost host(context);
    installExtensionHost(&host);
    auto line = makePooledEntity<mmLine>();
    line->addPoint(mmPoint(0, 0, 0));
    line->addPoint(mmPoint(1, 0, 0));
    line->id = drawing.model.nextEntityId();
    AddEntity(drawing.model, line);

    constexpr int Rounds = 1000;
    for (auto _ : state) {
        std::atomic<bool> done{false};
        const auto start = std::chrono::steady_clock::now();
        std::thread module([&] {
            for (int i = 0; i < Rounds; ++i) {
                TvDbObject* object = nullptr;
                tvdbOpenObject(object, line->id, 1);
                if (object != nullptr)
                    object->close();
            }
            done = true;
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        module.join();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // Items: marshalled calls (an open and a close per round).
    state.SetItemsProcessed(state.iterations() * Rounds * 2);
    installExtensionHost(nullptr);
}
BENCHMARK(BM_MarshalledOpenAndClose)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
