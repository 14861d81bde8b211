// SSGET "X" with a filter, through the real host and the Lisp module, over a
// drawing of lines with a circle every tenth entity; with the process's peak
// resident memory. The value prefix evaluates on this (the UI) thread, so a
// call returns with its answer.
#include "command_session.h"
#include "extension_host.h"
#include "host_context.h"
#include "message_box.h"
#include "tarvex_extension.h"
#include "ui_thread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <dlfcn.h>

#include <cwchar>
#include <string>

namespace {

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

class SessionContext : public HostContext {
public:
    explicit SessionContext(CommandSession& session) : session_(session) {}
    CCustomEdit2* commandLine() override { return &session_.line; }
    CMyView* activeView() override { return &session_.view; }

private:
    CommandSession& session_;
};

void BM_SsgetFilteredLines(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "lisp_module_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    setMessageBoxHandler([](const QString&) { return MessageAnswer::Yes; });

    CommandSession session;
    SessionContext context(session);
    resetClosing();
    ExtensionHost host(context);
    installExtensionHost(&host);
    QTemporaryDir folder;
    const QString modules = folder.path() + QStringLiteral("/ExtensionModules");
    QDir().mkpath(modules);
    const QString module = modules + QStringLiteral("/TarvexLispExtension.tvx");
    QFile::copy(QStringLiteral(TARVEX_MODULE_DIR "/TarvexLispExtension.tvx"), module);
    host.loadExtensionModules(modules);
    void* handle = dlopen(QFile::encodeName(module).constData(), RTLD_NOW | RTLD_NOLOAD);
    auto value = handle ? reinterpret_cast<TvGetVarFn>(dlsym(handle, "TarvexExtGetVarEntry")) : nullptr;
    if (!value) {
        state.SkipWithError("the Lisp module did not load");
        installExtensionHost(nullptr);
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

    dlclose(handle);
    installExtensionHost(nullptr);
    resetClosing();
    setMessageBoxHandler({});
}
BENCHMARK(BM_SsgetFilteredLines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
