#pragma once

#include "command_session.h"
#include "extension_host.h"
#include "fixture_record.h"
#include "sample_record.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The host's surroundings in a typed session: its command line and view
// (or none, while viewOpen is false), and a record of the frame's parts.
class SessionContext : public HostContext {
public:
    explicit SessionContext(CommandSession& session) : session_(session) {}
    bool viewOpen = true;
    QString commandWindowText;
    std::vector<std::pair<QString, std::vector<ModuleToolbarEntry>>> toolbars;

    CCustomEdit2* commandLine() override { return viewOpen ? &session_.line : nullptr; }
    CMyView* activeView() override { return viewOpen ? &session_.view : nullptr; }
    void setCommandWindowText(const QString& text) override { commandWindowText = text; }
    void addToolbar(const QString& name, const std::vector<ModuleToolbarEntry>& buttons) override
    {
        toolbars.emplace_back(name, buttons);
    }

private:
    CommandSession& session_;
};

// A typed session with a real module host installed. Modules are loaded by
// dlopen from copies in a folder of the test's own, so each test gets fresh
// module state; message boxes are captured.
class ModuleHostTest : public ::testing::Test {
protected:
    ModuleHostTest();
    ~ModuleHostTest() override;

    // Copies the built modules (file names as built) into the folder and
    // loads it.
    void load(const QStringList& modules);
    // The folder modules load from.
    QString moduleFolder() const;
    // Copies a built module into the folder under another name.
    void copyModule(const QString& builtName, const QString& asName);
    // A loaded copy's exported function.
    void* symbol(const QString& module, const char* name);
    FixtureRecord& fixture(const QString& module);
    SampleRecord& sample();

    // Lets the UI thread carry out posted messages and queued calls until
    // done() holds (or a few seconds pass). False on timeout.
    bool pumpUntil(const std::function<bool()>& done);
    // Posts a request as a module thread would and lets it be carried out.
    void request(HostRequest& record);

    CommandSession session;
    SessionContext context{session};
    ExtensionHost host{context};
    std::vector<std::wstring> messages;
    QTemporaryDir dir;
};

// The drawing's entities of model space that are not erased.
std::size_t liveEntities(const CommandSession& session);
