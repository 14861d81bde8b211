// The user's work is never lost, in the running program: drawings in
// folders of any script open, autosave beside themselves, save under new
// names and open again; a file another program changed is not replaced
// unasked; a program killed after an autosave gets its work back at the
// next start on the file.
#include "../app_fixture.h"
#include "autosave.h"
#include "ctrl_s_save.h"
#include "document.h"
#include "first_view.h"
#include "keyboard_typing.h"
#include "object.h"
#include "running_program.h"
#include "save_as_answer.h"
#include "shown_drawing.h"
#include "temp_environment.h"
#include "wait_for.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

bool writeFile(const QString& path, const std::string& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

bool stamp(const QString& path, const QDateTime& time)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

// A LINE typed into the view, as a user types it.
void typeLine(CMainFrame* frame, QWidget* view, const char* from, const char* to)
{
    for (const char* typed : {"LINE", from, to, ""})
        enterTyped(frame, view, QString::fromLatin1(typed));
}

// Each row: a drawing in a folder of one script, saved as a name in a
// folder of another.
struct Place {
    const char* drawing;
    const char* savedAs;
};

TEST(FoldersOfAnyScript, OpenEditAutosaveSaveAsAndReopen)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    const Place places[] = {
        {"Чертежи и планы/план этажа.dxf", "Архив/копия плана.dxf"},
        {"σχέδια κάτοψης/κάτοψη.dxf", "αντίγραφα/κάτοψη δύο.DXF"},
        {"图纸 资料/平面图.dxf", "备份/平面图 副本.dxf"},
        {"Café déjà vu/Plan façade.dxf", "Entwürfe Größe/Ansicht Süd.dxf"},
        {"my  drawings /floor plan v2.dxf", " saved copies/floor plan final .dxf"},
    };
    const QString root = QString::fromStdString(run.files.path()) + '/';
    CMainFrame* frame = nullptr;
    int row = 0;
    for (const Place& place : places) {
        SCOPED_TRACE(place.drawing);
        const QString drawing = root + QString::fromUtf8(place.drawing);
        const QString savedAs = root + QString::fromUtf8(place.savedAs);
        ASSERT_TRUE(writeFile(drawing, EmptyDxf));
        FirstView first;
        if (!frame) {
            ASSERT_NO_FATAL_FAILURE(startOnDrawingFile(run, drawing.toStdString(), frame, first));
        } else {
            ASSERT_NE(run.app->OpenDocumentFile(drawing), nullptr);
            ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, first));
        }
        CTarvexDoc* document = first.child->document();
        ASSERT_EQ(document->pathName(), drawing);

        const std::string y = std::to_string(5 * row++);
        const std::string line = "0," + y + "-40," + y;
        typeLine(frame, first.widget, ("0," + y).c_str(), ("40," + y).c_str());
        ASSERT_TRUE(waitFor([&] { return lineTexts(*first.child) == std::vector<std::string>{line}; }));
        ASSERT_TRUE(document->isModified());

        // The autosave goes beside the drawing, in its folder.
        const QString backup = autosavePathFor(drawing);
        EXPECT_EQ(QFileInfo(backup).absolutePath(), QFileInfo(drawing).absolutePath());
        first.child->timerFired(CChildFrame::AutosaveTimer);
        ASSERT_TRUE(QFileInfo(backup).isFile()) << backup.toStdString();
        if (TARVEX_HAVE_EZDXF) {
            EXPECT_EQ(ezdxfPrints(LinesAndAuditScript, backup.toStdString()), line + " 0");
        }

        // Save As into a folder that exists, from the view's keys.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(savedAs).absolutePath()));
        {
            SaveAsAnswer answer(savedAs);
            frame->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(frame, 5000));
            first.widget->setFocus(Qt::OtherFocusReason);
            pressKey(frame, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
            ASSERT_TRUE(waitFor([&] { return document->pathName() == savedAs; })) << run.messages.join('|').toStdString();
            ASSERT_EQ(answer.proposed.size(), 1);
            EXPECT_EQ(QFileInfo(answer.proposed.front()).fileName(), QFileInfo(drawing).fileName());
        }
        EXPECT_FALSE(document->isModified());
        EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();

        // Closed without a question and opened again: the line is there.
        first.child->close();
        AppFixture::flushDeletes();
        ASSERT_TRUE(waitFor([&] { return frame->mdiArea()->subWindowList().isEmpty(); }));
        EXPECT_FALSE(QFileInfo::exists(backup)) << "the autosave outlived its drawing";
        ASSERT_NE(run.app->OpenDocumentFile(savedAs), nullptr) << run.messages.join('|').toStdString();
        FirstView reopened;
        ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, reopened));
        EXPECT_EQ(reopened.child->document()->pathName(), savedAs);
        EXPECT_EQ(lineTexts(*reopened.child), std::vector<std::string>{line});
        EXPECT_FALSE(reopened.child->document()->isModified());
        if (TARVEX_HAVE_EZDXF) {
            EXPECT_EQ(ezdxfPrints(LinesAndAuditScript, savedAs.toStdString()), line + " 0");
        }
        // The file first opened was never written.
        QFile original(drawing);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        EXPECT_EQ(original.readAll().toStdString(), std::string(EmptyDxf));
        reopened.child->close();
        AppFixture::flushDeletes();
        ASSERT_TRUE(waitFor([&] { return frame->mdiArea()->subWindowList().isEmpty(); }));
    }
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
}

// Another program rewrote the file after the open: Ctrl+S asks before
// replacing it, and No keeps the other program's file and saves the
// drawing under the name Save As is given.
TEST(ChangedOnDisk, CtrlSAsksAndNoKeepsTheOtherProgramsFile)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    const QString plan = QString::fromStdString(run.files.file("plan.dxf"));
    const QString mine = QString::fromStdString(run.files.file("mine.dxf"));
    ASSERT_TRUE(writeFile(plan, EmptyDxf));
    CMainFrame* frame = nullptr;
    FirstView first;
    ASSERT_NO_FATAL_FAILURE(startOnDrawingFile(run, plan.toStdString(), frame, first));
    typeLine(frame, first.widget, "0,0", "40,0");
    ASSERT_TRUE(waitFor([&] { return lineTexts(*first.child).size() == 1; }));

    const std::string theirs = emptyDxfWith("  0\nLINE\n  8\n0\n 10\n5\n 20\n5\n 11\n6\n 21\n6\n");
    ASSERT_TRUE(writeFile(plan, theirs));
    run.answer = MessageAnswer::No;
    SaveAsAnswer saveAs(mine);
    CTarvexDoc* document = first.child->document();
    saveWithCtrlS(run, frame, first.widget, document);
    ASSERT_EQ(run.messages, QStringList{"plan.dxf was changed by another program since it was opened. Replace it?"});
    EXPECT_EQ(saveAs.proposed.size(), 1);
    QFile kept(plan);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll().toStdString(), theirs);
    EXPECT_EQ(document->pathName(), mine);
    EXPECT_FALSE(document->isModified());
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    EXPECT_EQ(ezdxfPrints(LinesAndAuditScript, mine.toStdString()), "0,0-40,0 0");
}

// The forked program: opens the drawing, adds a line, autosaves and waits
// to be killed. It never returns into the test; what fails ends it early.
[[noreturn]] void editAutosaveAndWait(const std::string& drawing, const std::string& tmp)
{
    // Its temporary folders go where the test cleans up.
    ::setenv("TMPDIR", tmp.c_str(), 1);
    {
        AppFixture run;
        CMainFrame* frame = nullptr;
        FirstView first;
        startOnDrawingFile(run, drawing, frame, first);
        if (::testing::Test::HasFatalFailure() || !run.messages.isEmpty())
            ::_exit(2);
        typeLine(frame, first.widget, "0,20", "40,20");
        if (!waitFor([&] { return lineTexts(*first.child).size() == 2; }))
            ::_exit(3);
        first.child->timerFired(CChildFrame::AutosaveTimer);
        for (;;)
            ::pause();
    }
}

// kill -9 after an autosave, then a start naming the file: the question,
// and Yes brings the line typed before the kill back, under the file's own
// name and changed; Ctrl+S writes it there.
TEST(KilledProgram, TheNextStartOnTheFileAsksAndBringsTheWorkBack)
{
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ScopedTempDir folder;
    const std::string plan = folder.file("plan.dxf");
    const std::string tmp = folder.file("tmp");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(tmp)));
    ASSERT_TRUE(writeFile(QString::fromStdString(plan),
                          emptyDxfWith("  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 11\n40.0\n 21\n45.0\n")));
    ASSERT_TRUE(stamp(QString::fromStdString(plan), QDateTime::currentDateTime().addSecs(-3600)));
    const QString backup = autosavePathFor(QString::fromStdString(plan));

    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0)
        editAutosaveAndWait(plan, tmp);
    // No program of this process runs yet: the wait is a plain one.
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 1200 && !QFileInfo(backup).isFile() && !ended; ++i) {
        ended = ::waitpid(program, &status, WNOHANG) == program;
        ::usleep(50000);
    }
    const bool autosaved = QFileInfo(backup).isFile();
    ::kill(program, SIGKILL);
    if (!ended)
        ::waitpid(program, &status, 0);
    ASSERT_TRUE(autosaved) << "the program ended (" << status << ") or never autosaved";

    AppFixture run;
    run.answer = MessageAnswer::Yes;
    CMainFrame* frame = nullptr;
    FirstView first;
    ASSERT_NO_FATAL_FAILURE(startOnDrawingFile(run, plan, frame, first));
    ASSERT_EQ(run.messages.size(), 1) << run.messages.join('|').toStdString();
    EXPECT_TRUE(run.messages.front().startsWith("plan.dxf has an autosave of ")) << run.messages.front().toStdString();
    CTarvexDoc* document = first.child->document();
    EXPECT_EQ(document->pathName(), QString::fromStdString(plan));
    EXPECT_TRUE(document->isModified());
    EXPECT_EQ(lineTexts(*first.child), (std::vector<std::string>{"0,0-40,45", "0,20-40,20"}));

    saveWithCtrlS(run, frame, first.widget, document);
    EXPECT_FALSE(document->isModified());
    EXPECT_EQ(run.messages.size(), 1) << run.messages.join('|').toStdString();
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    EXPECT_EQ(ezdxfPrints(LinesAndAuditScript, plan), "0,0-40,45 0,20-40,20 0");
}

} // namespace
