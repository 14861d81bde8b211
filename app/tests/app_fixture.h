#pragma once

#include "message_box.h"
#include "tarvex_app.h"
#include "temp_environment.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <memory>

// One application per test with private settings and data folders; message
// boxes are captured, and questions answered with `answer`.
class AppFixture {
public:
    AppFixture()
    {
        setMessageBoxHandler([this](const QString& text, MessageQuestion question) {
            if (replaceAfterLosses && question == MessageQuestion::ReplaceFileAfterLosses)
                return MessageAnswer::Yes;
            messages.append(text);
            return answer;
        });
        app = std::make_unique<CTarvexApp>(argc_, argv_);
    }
    ~AppFixture()
    {
        app.reset();
        setMessageBoxHandler({});
    }
    AppFixture(const AppFixture&) = delete;
    AppFixture& operator=(const AppFixture&) = delete;

    // Runs start-up with these command-line arguments.
    bool start(const QStringList& arguments = {})
    {
        app->setArguments(arguments);
        return app->InitInstance();
    }

    // Lets closed windows go.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    ScopedTempXdg xdg;
    ScopedTempDir files;
    QStringList messages;
    MessageAnswer answer = MessageAnswer::No;
    // A Ctrl+S after an open that lost records replaces the file, as a user
    // saving a real drawing means; tests of that question clear this.
    bool replaceAfterLosses = true;
    std::unique_ptr<CTarvexApp> app;

private:
    int argc_ = 1;
    char programName_[10] = "app_tests";
    char* argv_[2] = {programName_, nullptr};
};

// A copy of a shared (read-only) drawing that a test may save over.
inline void copyWritable(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::filesystem::copy_file(from, to);
    std::filesystem::permissions(to, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}
