// Lisp COMMAND feeding CIRCLE lines through the real host and the Lisp
// module: a typed expression is evaluated on the module's worker thread,
// which hands every line to this (the UI) thread, as in the program.
#include "bench_host.h"
#include "object.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <string>

namespace {

int liveCircles(const CommandSession& session)
{
    int n = 0;
    for (const auto& entity : session.drawing.model.entities)
        n += !entity->erased && entity->typeCode == EntityTypeCircle ? 1 : 0;
    return n;
}

void BM_LispCommandCircles(benchmark::State& state)
{
    LispBenchHost bench;
    CommandSession& session = bench.session;
    if (!bench.host.isCommandPrefix(L'(')) {
        state.SkipWithError("the Lisp module did not load");
        return;
    }
    const auto circles = static_cast<int>(state.range(0));
    const std::wstring program = L"(repeat " + std::to_wstring(circles) + L" (command \"CIRCLE\" '(0 0) 1))";
    bool finished = true;
    for (auto _ : state) {
        const int before = liveCircles(session);
        session.type(program);
        QElapsedTimer clock;
        clock.start();
        while (session.view.extensionCommandId != 0 && clock.elapsed() < 600000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        finished = finished && liveCircles(session) - before == circles;
    }
    if (!finished)
        state.SkipWithError("not every CIRCLE was drawn");

    bench.host.applicationExit();
}
BENCHMARK(BM_LispCommandCircles)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
