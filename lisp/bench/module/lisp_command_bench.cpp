// Lisp COMMAND feeding CIRCLE lines through the real host and the Lisp
// module: a typed expression is evaluated on the module's worker thread,
// which hands every line to this (the UI) thread, as in the program.
#include "command_session.h"
#include "extension_host.h"
#include "host_context.h"
#include "message_box.h"
#include "object.h"
#include "ui_thread.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace {

class SessionContext : public HostContext {
public:
    explicit SessionContext(CommandSession& session) : session_(session) {}
    CCustomEdit2* commandLine() override { return &session_.line; }
    CMyView* activeView() override { return &session_.view; }

private:
    CommandSession& session_;
};

int liveCircles(const CommandSession& session)
{
    int n = 0;
    for (const auto& entity : session.drawing.model.entities)
        n += !entity->erased && entity->typeCode == EntityTypeCircle ? 1 : 0;
    return n;
}

void BM_LispCommandCircles(benchmark::State& state)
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
    QFile::copy(QStringLiteral(TARVEX_MODULE_DIR "/TarvexLispExtension.tvx"),
                modules + QStringLiteral("/TarvexLispExtension.tvx"));
    host.loadExtensionModules(modules);
    if (!host.isCommandPrefix(L'(')) {
        state.SkipWithError("the Lisp module did not load");
        installExtensionHost(nullptr);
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

    host.applicationExit();
    installExtensionHost(nullptr);
    resetClosing();
    setMessageBoxHandler({});
}
BENCHMARK(BM_LispCommandCircles)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
