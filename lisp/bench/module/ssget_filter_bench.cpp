// SSGET "X" with a filter, through the real host and the Lisp module, over a
// drawing of lines with a circle every tenth entity; with the process's peak
// resident memory. The value prefix evaluates on this (the UI) thread, so a
// call returns with its answer.
#include "bench_host.h"
#include "tarvex_extension.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cwchar>
#include <string>

namespace {

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_SsgetFilteredLines(benchmark::State& state)
{
    LispBenchHost bench;
    CommandSession& session = bench.session;
    auto value = reinterpret_cast<TvGetVarFn>(bench.symbol("TarvexExtGetVarEntry"));
    if (!value) {
        state.SkipWithError("the Lisp module did not load");
        return;
    }

    const auto lines = static_cast<int>(state.range(0));
    for (int i = 0, n = 0; n < lines; ++i) {
        if (i % 10 == 9) {
            session.addCircle(i, 0, 1);
        } else {
            session.addLine(i, 0, i, 1);
            ++n;
        }
    }
    const double before = peakResidentMegabytes();
    std::wstring result(TvRequestMessageSize, L'\0');
    for (auto _ : state)
        value(L"(sslength (ssget \"X\" '((0 . \"LINE\"))))", result.data(), 1);
    if (std::wcstol(result.c_str(), nullptr, 10) != lines)
        state.SkipWithError("the selection set does not hold every line");
    state.counters["peak_MB"] = peakResidentMegabytes();
    state.counters["peak_growth_MB"] = peakResidentMegabytes() - before;
}
BENCHMARK(BM_SsgetFilteredLines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
