// Evaluation speed of a counting loop, of a list grown by APPEND and of one
// grown by CONS then measured and reversed, with the process's peak resident
// memory. Run one benchmark at a time
// (--benchmark_filter) to see each one's own peak.

#include "lisp_environment.h"
#include "lisp_eval.h"
#include "lisp_global.h"
#include "lisp_reader.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>

namespace {

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void evaluate(const std::wstring& text, benchmark::State& state)
{
    LispErrorText error;
    lispEval(lispRead(text), &globalEnvironment, error);
    if (!error.empty())
        state.SkipWithError("evaluation failed");
}

void BM_WhileLoopMillion(benchmark::State& state)
{
    buildGlobalEnvironment();
    const double before = peakResidentMegabytes();
    for (auto _ : state) {
        evaluate(L"(SETQ I 0)", state);
        evaluate(L"(WHILE (< I 1000000) (SETQ I (+ I 1)))", state);
    }
    state.counters["peak_MB"] = peakResidentMegabytes();
    state.counters["peak_growth_MB"] = peakResidentMegabytes() - before;
}
BENCHMARK(BM_WhileLoopMillion)->Unit(benchmark::kMillisecond);

void BM_AppendDataLists(benchmark::State& state)
{
    buildGlobalEnvironment();
    const double before = peakResidentMegabytes();
    evaluate(L"(SETQ E '((-1 . 5) (0 . \"LINE\") (8 . \"0\") (10 1.0 2.0 0.0) (11 4.0 6.0 0.0) (62 . 1)))", state);
    for (auto _ : state) {
        evaluate(L"(SETQ L '() I 0)", state);
        evaluate(L"(WHILE (< I " + std::to_wstring(state.range(0)) + L") (SETQ L (APPEND L (LIST E)) I (+ I 1)))", state);
    }
    state.counters["peak_MB"] = peakResidentMegabytes();
    state.counters["peak_growth_MB"] = peakResidentMegabytes() - before;
    evaluate(L"(SETQ L 0)", state);
}
BENCHMARK(BM_AppendDataLists)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The idiom every program builds its lists with: CONS in a loop, then a walk
// of the whole list and a reversed copy.
void BM_ConsLengthReverse(benchmark::State& state)
{
    buildGlobalEnvironment();
    const double before = peakResidentMegabytes();
    const std::wstring count = std::to_wstring(state.range(0));
    for (auto _ : state) {
        evaluate(L"(SETQ L '() I 0)", state);
        evaluate(L"(WHILE (< I " + count + L") (SETQ L (CONS I L) I (+ I 1)))", state);
        evaluate(L"(SETQ N (LENGTH L) R (REVERSE L))", state);
        evaluate(L"(SETQ L 0 R 0)", state);
    }
    state.counters["peak_MB"] = peakResidentMegabytes();
    state.counters["peak_growth_MB"] = peakResidentMegabytes() - before;
}
BENCHMARK(BM_ConsLengthReverse)->Arg(10000)->Arg(50000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
