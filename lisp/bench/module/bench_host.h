#pragma once
// The real host with the Lisp module loaded, over a command session, as the
// module benchmarks drive it; the host is uninstalled again when it goes.
#include "command_session.h"
#include "extension_host.h"
#include "host_context.h"
#include "message_box.h"
#include "ui_thread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <dlfcn.h>

inline bool benchApplicationReady()
{
    static int argc = 1;
    static char name[] = "lisp_module_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    setMessageBoxHandler([](const QString&, MessageQuestion) { return MessageAnswer::Yes; });
    resetClosing();
    return true;
}

class LispBenchHost : public HostContext {
public:
    LispBenchHost()
    {
        installExtensionHost(&host);
        const QString modules = folder_.path() + QStringLiteral("/ExtensionModules");
        QDir().mkpath(modules);
        modulePath_ = modules + QStringLiteral("/TarvexLispExtension.tvx");
        QFile::copy(QStringLiteral(TARVEX_MODULE_DIR "/TarvexLispExtension.tvx"), modulePath_);
        host.loadExtensionModules(modules);
    }

    ~LispBenchHost() override
    {
        installExtensionHost(nullptr);
        resetClosing();
        setMessageBoxHandler({});
    }

    LispBenchHost(const LispBenchHost&) = delete;
    LispBenchHost& operator=(const LispBenchHost&) = delete;

    // An export of the loaded module; null when it did not load.
    void* symbol(const char* name) const
    {
        void* handle = dlopen(QFile::encodeName(modulePath_).constData(), RTLD_NOW | RTLD_NOLOAD);
        if (!handle)
            return nullptr;
        void* found = dlsym(handle, name);
        dlclose(handle); // the host keeps the module loaded
        return found;
    }

    CCustomEdit2* commandLine() override { return &session.line; }
    CMyView* activeView() override { return &session.view; }

private:
    bool ready_ = benchApplicationReady();
    QTemporaryDir folder_;
    QString modulePath_;

public:
    CommandSession session;
    ExtensionHost host{*this};
};
