#include "app_fixture.h"
#include "autosave.h"
#include "child_frame.h"
#include "command_output.h"
#include "document.h"
#include "main_frame.h"
#include "panes_command_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The name the next Save As dialog proposes; the dialog is then cancelled,
// as a user who keeps the file does.
class SaveDialogWatch {
public:
    SaveDialogWatch()
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            proposed = dialog->selectedFiles().value(0);
            shown = true;
            dialog->reject();
        });
        timer_.start();
    }

    bool shown = false;
    QString proposed;

private:
    QTimer timer_;
};

class SaveGuard : public ::testing::Test, public AppFixture {
public:
    void SetUp() override
    {
        replaceAfterLosses = false;
        ASSERT_TRUE(start());
        frame = app->mainFrame()->activeMdiChild();
        if (!frame)
            frame = qobject_cast<CChildFrame*>(app->mainFrame()->mdiArea()->subWindowList().value(0));
        ASSERT_NE(frame, nullptr);
        doc = frame->document();
    }

    QString path(const char* name) const { return QString::fromStdString(files.file(name)); }

    CChildFrame* frame = nullptr;
    CTarvexDoc* doc = nullptr;
};

// Ctrl+S on what must not be replaced without a word: the file on disk stays
// as it was and the user hears why, or chooses in the Save As dialog.
TEST_F(SaveGuard, SavesLeaveFilesTheyMustNotReplace)
{
    struct Case {
        const char* name;
        std::function<void(SaveGuard&)> prepare; // leaves the document's path on plan.dxf's way
        const char* message;                     // part of the last message; empty: none
        bool dialog;                             // the Save As dialog was shown, with plan.dxf
    };
    const Case cases[] = {
        {"read-only file",
         [](SaveGuard& t) {
             QFile::setPermissions(t.path("plan.dxf"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
             t.doc->setPathName(t.path("plan.dxf"));
         },
         "the file is read-only", false},
        // Save As proposes the DXF name and is cancelled.
        {"DXF name of a DWG beside a file of that name",
         [](SaveGuard& t) { t.doc->setPathName(t.path("plan.dwg")); }, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path("plan.dxf"));
        writeBytes(path("plan.dxf"), "someone else's drawing");
        messages.clear();
        doc->setModified(true);
        c.prepare(*this);
        SaveDialogWatch watch;
        EXPECT_FALSE(doc->doFileSave());
        EXPECT_EQ(bytesOf(path("plan.dxf")), QByteArray("someone else's drawing"));
        EXPECT_TRUE(doc->isModified());
        EXPECT_EQ(watch.shown, c.dialog);
        if (c.dialog) {
            EXPECT_EQ(QFileInfo(watch.proposed).fileName(), "plan.dxf");
        }
        if (*c.message == '\0') {
            EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        } else {
            ASSERT_FALSE(messages.isEmpty());
            EXPECT_TRUE(messages.back().contains(c.message)) << messages.back().toStdString();
        }
        // Nothing half written is left beside it.
        for (const QString& name : QDir(QString::fromStdString(files.path())).entryList(QDir::Hidden | QDir::Files))
            EXPECT_FALSE(name.startsWith('.')) << name.toStdString();
    }
}

// A disk that takes no more (a file-size limit in a child process) keeps the
// old file, and the message says why.
TEST_F(SaveGuard, AFullDiskKeepsTheOldFileAndSaysWhy)
{
    writeBytes(path("plan.dxf"), "the old drawing");
    const QString report = path("report.txt");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        messages.clear();
        const bool saved = doc->OnSaveDocument(path("plan.dxf"));
        std::ofstream(report.toStdString()) << (saved ? "saved" : messages.join('|').toStdString());
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const QString said = QString::fromUtf8(bytesOf(report));
    EXPECT_TRUE(said.startsWith("Error saving DXF file!\n")) << said.toStdString();
    EXPECT_TRUE(said.contains("File too large")) << said.toStdString();
    EXPECT_EQ(bytesOf(path("plan.dxf")), QByteArray("the old drawing"));
}

// A drawing that lost a damaged record when it was opened says so, counts as
// changed, and asks before Ctrl+S writes it over its file.
TEST_F(SaveGuard, ADrawingThatLostSomethingAsksBeforeReplacingItsFile)
{
    // The second LINE lost the value line of its group 20.
    const QByteArray damaged = "0\nSECTION\n2\nENTITIES\n"
                               "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n"
                               "0\nLINE\n8\n0\n10\n0\n20\n11\n10\n21\n5\n"
                               "0\nCIRCLE\n8\n0\n10\n5\n20\n5\n40\n2\n"
                               "0\nENDSEC\n0\nEOF\n";
    writeBytes(path("site.dxf"), damaged);
    CTarvexDoc* opened = app->OpenDocumentFile(path("site.dxf"));
    ASSERT_NE(opened, nullptr);
    const std::wstring& history = app->mainFrame()->commandDialog->model().history;
    EXPECT_NE(history.find(L"Not read: 1 LINE (damaged)"), std::wstring::npos);
    EXPECT_TRUE(opened->isModified());
    EXPECT_EQ(opened->childFrame->drawing.model.entities.size(), 2u);

    messages.clear();
    answer = MessageAnswer::Cancel;
    EXPECT_FALSE(opened->doFileSave());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains("site.dxf")) << messages.front().toStdString();
    EXPECT_TRUE(messages.front().contains("Not read: 1 LINE (damaged)")) << messages.front().toStdString();
    EXPECT_EQ(bytesOf(path("site.dxf")), damaged);

    answer = MessageAnswer::Yes;
    EXPECT_TRUE(opened->doFileSave());
    EXPECT_FALSE(opened->isModified());
    EXPECT_NE(bytesOf(path("site.dxf")), damaged);
    // Saved once, the file is the drawing: the next save asks no more.
    messages.clear();
    opened->setModified(true);
    EXPECT_TRUE(opened->doFileSave());
    EXPECT_TRUE(messages.isEmpty());
}

// The autosave files of a drawing go with it when it is closed by the
// user's choice: saved or not, it needs them no more.
TEST_F(SaveGuard, ClosingADrawingRemovesItsAutosaveFiles)
{
    CChildFrame* untitled = frame;
    untitled->timerFired(CChildFrame::AutosaveTimer);
    const QString untitledBackup = untitled->document()->untitledAutosavePath();
    ASSERT_FALSE(untitledBackup.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(untitledBackup));

    writeBytes(path("plan.dxf"), "");
    doc->setPathName(path("plan.dxf"));
    untitled->timerFired(CChildFrame::AutosaveTimer);
    EXPECT_TRUE(QFileInfo::exists(path("plan.dxf.bak")));

    answer = MessageAnswer::No;
    doc->setModified(true);
    untitled->close();
    flushDeletes();
    EXPECT_FALSE(QFileInfo::exists(untitledBackup));
    EXPECT_FALSE(QFileInfo::exists(path("plan.dxf.bak")));
    EXPECT_TRUE(QFileInfo::exists(path("plan.dxf")));
}

// A drawing never touched closes without a question.
TEST_F(SaveGuard, AnUntouchedNewDrawingClosesWithoutAQuestion)
{
    messages.clear();
    frame->close();
    flushDeletes();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_TRUE(app->mainFrame()->mdiArea()->subWindowList().isEmpty());
}

} // namespace
