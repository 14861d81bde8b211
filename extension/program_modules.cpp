// The module host of the running program: made when the main frame is
// created, over the frame's command line, view, status bar and ribbon.
#include "program_modules.h"

#include "command_line.h"
#include "extension_host.h"
#include "main_frame.h"
#include "panes_command_window.h"
#include "ribbon.h"
#include "tarvex_app.h"
#include "ui_thread.h"

#include <QCoreApplication>
#include <QAction>
#include <QIcon>
#include <QPixmap>

#include <memory>

namespace {

// Empty until setExtensionModuleFolder is called; extensionModuleFolder then falls back to the
// folder beside the executable.
QString g_moduleFolder;

// Holds just a reference to the frame and reads its dialog, view and ribbon pointers anew on every
// call, so the frame must outlive this object.
class MainFrameContext : public HostContext {
public:
    explicit MainFrameContext(CMainFrame& frame) : frame_(frame) {}

    CCustomEdit2* commandLine() override
    {
        return frame_.commandDialog ? &frame_.commandDialog->model() : nullptr;
    }
    CMyView* activeView() override { return frame_.currentView; }
    void setCommandWindowText(const QString& text) override
    {
        if (frame_.commandDialog)
            frame_.commandDialog->setWindowTitle(text);
    }
    void showProgress(const QString& text) override { frame_.showProgress(text); }
    void setProgressPos(int position) override
    {
        frame_.setProgressPos(position);
        frame_.update();
    }
    void hideProgress() override { frame_.hideProgress(); }
    void addToolbar(const QString& name, const std::vector<ModuleToolbarEntry>& buttons) override
    {
        if (!frame_.ribbonBar)
            return;
        QList<RibbonModuleButton> entries;
        for (const ModuleToolbarEntry& button : buttons)
            entries.append({static_cast<int>(button.commandId), QIcon(QPixmap::fromImage(button.image)), button.tooltip});
        const QList<QAction*> actions = frame_.ribbonBar->addModuleCategory(name, entries);
        for (QAction* action : actions) {
            // The command id travels as the action's data and is copied into the lambda, since the
            // button entry is gone by the time of a click.
            const unsigned int id = action->data().toUInt();
            // The host is looked up at click time instead of captured, so a click reaches
            // whichever host is current then and does nothing without one. With the action as
            // context, the connection ends when the action is destroyed.
            QObject::connect(action, &QAction::triggered, action, [id] {
                if (ExtensionHost* host = currentExtensionHost())
                    host->OnModuleToolbarCommand(id);
            });
        }
    }

private:
    CMainFrame& frame_;
};

// Waits for the main frame; then loads the modules and the host hears the
// program's events. A second frame (tests) gets a host of its own.
class ProgramModules : public ApplicationEventSink {
public:
    void frameCreating(CMainFrame& frame) override
    {
        // The context comes first because the host is built over it, and the host is installed
        // before the modules load, so that it is already the current one while they do.
        context_ = std::make_unique<MainFrameContext>(frame);
        host_ = std::make_unique<ExtensionHost>(*context_);
        resetClosing();
        installExtensionHost(host_.get());
        host_->loadExtensionModules(extensionModuleFolder());
    }
    void applicationStarted() override
    {
        if (host_)
            host_->applicationStarted();
    }
    void applicationExit() override
    {
        if (host_)
            host_->applicationExit();
    }

private:
    // Declared before host_, so it is destroyed after it: the host refers to this context.
    std::unique_ptr<MainFrameContext> context_;
    std::unique_ptr<ExtensionHost> host_;
};

ProgramModules& programModules()
{
    static ProgramModules modules;
    return modules;
}

// The comma expression registers the sink during static initialisation. The function-local static
// in programModules guarantees that the object is constructed by then.
[[maybe_unused]] const bool installed = (installApplicationEventSink(&programModules()), true);

} // namespace

QString extensionModuleFolder()
{
    return g_moduleFolder.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/ExtensionModules")
                                    : g_moduleFolder;
}

void setExtensionModuleFolder(const QString& folder)
{
    // Has an effect on loading only when called before frameCreating, which reads the folder once
    // per frame.
    g_moduleFolder = folder;
}
