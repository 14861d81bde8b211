/*
 * Gives each test a module host over a temporary folder, copies built modules into it, and reaches
 * loaded modules through their exports or through posted messages. The application object comes
 * first, then the host and the message box handler are installed, and the destructor takes both
 * out again. load() must run before symbol(), fixture() or sample(), because these only look up
 * modules that are already in the process.
 */
#include "module_test_support.h"

#include "drawing_data.h"
#include "message_box.h"
#include "object.h"
#include "ui_thread.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <dlfcn.h>

namespace {

// The application object is made once and kept until the process ends, so later tests find it and
// return early.
void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    // QCoreApplication keeps a reference to argc and uses argv for its whole life, so these must
    // be static and not locals.
    static int argc = 1;
    static char name[] = "extension_tests";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

QString builtPath(const QString& name)
{
    // A name missing from the first folder is taken from the fixture folder, without a check
    // there.
    const QString sample = QStringLiteral(TARVEX_MODULE_DIR "/") + name;
    return QFile::exists(sample) ? sample : QStringLiteral(TARVEX_FIXTURE_MODULE_DIR "/") + name;
}

} // namespace

ModuleHostTest::ModuleHostTest()
{
    ensureApplication();
    resetClosing();
    installExtensionHost(&host);
    // The answer Yes lets a question go on without a user. The handler holds this, so the
    // destructor clears it.
    setMessageBoxHandler([this](const QString& text, MessageQuestion) {
        messages.push_back(text.toStdWString());
        return MessageAnswer::Yes;
    });
    QDir(dir.path()).mkpath(QStringLiteral("ExtensionModules"));
}

ModuleHostTest::~ModuleHostTest()
{
    setMessageBoxHandler({});
    installExtensionHost(nullptr);
    resetClosing();
}

QString ModuleHostTest::moduleFolder() const
{
    return dir.path() + QStringLiteral("/ExtensionModules");
}

void ModuleHostTest::copyModule(const QString& builtName, const QString& asName)
{
    QFile::copy(builtPath(builtName), moduleFolder() + QLatin1Char('/') + asName);
}

void ModuleHostTest::load(const QStringList& modules)
{
    for (const QString& module : modules)
        copyModule(module, module);
    host.loadExtensionModules(moduleFolder());
}

void* ModuleHostTest::symbol(const QString& module, const char* name)
{
    const QByteArray path = QFile::encodeName(moduleFolder() + QLatin1Char('/') + module);
    // RTLD_NOLOAD yields a handle only for a module already loaded, but still adds a reference,
    // which dlclose() gives back.
    void* handle = dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return nullptr;
    void* found = dlsym(handle, name);
    dlclose(handle);
    return found;
}

FixtureRecord& ModuleHostTest::fixture(const QString& module)
{
    auto get = reinterpret_cast<FixtureRecord* (*)()>(symbol(module, "FixtureModuleRecord"));
    // The module must be loaded and export the function, since the pointer is called as it comes.
    return *get();
}

SampleRecord& ModuleHostTest::sample()
{
    auto get = reinterpret_cast<SampleRecord* (*)()>(symbol(QStringLiteral("SampleModule.tvx"), "SampleModuleRecord"));
    return *get();
}

bool ModuleHostTest::pumpUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    // A condition that already holds returns true without processing an event.
    while (!done()) {
        if (timer.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void ModuleHostTest::request(HostRequest& record)
{
    // Cleared first, or the mark of an earlier request would end the wait at once.
    ClearThreadMsgPosted();
    // Only the record's address travels, so the record must outlive the handling of the message.
    ASSERT_TRUE(TvPostMessage(host.windowHandle(), TvMsgRequest, 0, reinterpret_cast<std::intptr_t>(&record)));
    ASSERT_TRUE(pumpUntil([] {
        bool handled = false;
        IsThreadMsgPosted(handled);
        return handled;
    }));
}

std::size_t liveEntities(const CommandSession& session)
{
    std::size_t n = 0;
    // Empty slots are skipped as well as erased entities.
    for (const auto& entity : session.drawing.model.entities)
        n += entity && !entity->erased ? 1 : 0;
    return n;
}
