/*
 * These tests open a drawing that has a newer autosave beside it, and check what is asked, what is
 * loaded and which files survive. Each case writes its files with fixed times, sets the answer the
 * message box will get, and then opens plan.dxf, either named at start or through
 * OpenDocumentFile. The number of lines loaded tells which file was read: 1 is plan.dxf, 4 is
 * plan.bak and 10 is plan.dxf.bak. The files and the answer must be in place before the open,
 * because the question is asked during it.
 */
#include "app_fixture.h"
#include "autosave.h"
#include "child_frame.h"
#include "document.h"
#include "main_frame.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMdiArea>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A DXF of `count` lines, each one unit above the one before.
QByteArray linesDxf(int count)
{
    QByteArray dxf = "  0\nSECTION\n  2\nENTITIES\n";
    // One arg() call fills both %1, so each line is level: i = 3 runs from (0, 3) to (50, 3).
    for (int i = 0; i < count; ++i)
        dxf += QStringLiteral("  0\nLINE\n  8\n0\n 10\n0.0\n 20\n%1.0\n 11\n50.0\n 21\n%1.0\n").arg(i).toUtf8();
    return dxf + "  0\nENDSEC\n  0\nEOF\n";
}

// A failed ASSERT here returns from this helper alone. A test that must stop as well wraps the
// call in ASSERT_NO_FATAL_FAILURE.
void writeFile(const QString& path, const QByteArray& bytes, const QDateTime& modified)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    // Flush before setting the time: bytes still in the buffer would be written at close and move
    // the modification time to now.
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

// Counts all entities of the model, which equals the lines because linesDxf writes nothing else. A
// document without a drawing counts as 0.
std::size_t lineCount(const CTarvexDoc& document)
{
    return document.drawing ? document.drawing->model.entities.size() : 0;
}

// plan.dxf holds one line, saved an hour before its autosave plan.dxf.bak, which
// holds ten: what a session that ended without saving leaves.
struct CrashLeftovers {
    explicit CrashLeftovers(AppFixture& run)
        : plan(QString::fromStdString(run.files.file("plan.dxf"))),
          backup(QString::fromStdString(run.files.file("plan.dxf.bak")))
    {
        // Saved at 10:20 and autosaved at 11:20. A test that needs a file between the two has an
        // hour of room.
        const QDateTime saved(QDate(2026, 3, 4), QTime(10, 20));
        writeFile(plan, linesDxf(1), saved);
        writeFile(backup, linesDxf(10), saved.addSecs(3600));
    }

    // The time is read back from the autosave on disk and formatted in the current locale, so the
    // backup must still exist when this is called.
    QString question() const
    {
        return QStringLiteral("plan.dxf has an autosave of %1, newer than the file. Recover the autosave?")
            .arg(QLocale().toString(QFileInfo(backup).lastModified(), QLocale::ShortFormat));
    }

    QString plan;
    QString backup;
};

// Null when no drawing window is active, so callers check it before use.
CTarvexDoc* activeDocument(AppFixture& run)
{
    CChildFrame* child = run.app->mainFrame()->activeMdiChild();
    return child ? child->document() : nullptr;
}

TEST(AutosaveOffer, ANewerAutosaveIsOfferedHoweverTheDrawingIsOpened)
{
    struct Case {
        const char* name;
        MessageAnswer answer;
        bool namedAtStart; // else opened (Ctrl+O, recent files, a drop) after a plain start
        std::size_t lines;
        // Yes brings in ten lines that plan.dxf does not hold, so the drawing counts as changed.
        // After No it matches its file.
        bool modified;
    };
    const Case cases[] = {
        {"named at start, Yes", MessageAnswer::Yes, true, 10, true},
        {"named at start, No", MessageAnswer::No, true, 1, false},
        {"opened later, Yes", MessageAnswer::Yes, false, 10, true},
        {"opened later, No", MessageAnswer::No, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, since messages is compared as a whole and a question left
        // from the case before would fail it.
        AppFixture run;
        const CrashLeftovers left(run);
        run.answer = c.answer;
        CTarvexDoc* document = nullptr;
        if (c.namedAtStart) {
            ASSERT_TRUE(run.start({left.plan}));
            document = activeDocument(run);
        } else {
            ASSERT_TRUE(run.start());
            document = run.app->OpenDocumentFile(left.plan);
        }
        ASSERT_NE(document, nullptr);
        // Comparing the whole list also proves that the question came once and nothing else was
        // said.
        EXPECT_EQ(run.messages, QStringList{left.question()});
        EXPECT_EQ(lineCount(*document), c.lines);
        // Either way the drawing is plan.dxf: Ctrl+S writes there.
        EXPECT_EQ(document->pathName(), left.plan);
        EXPECT_EQ(document->isModified(), c.modified);
        EXPECT_TRUE(QFileInfo::exists(left.backup));
    }
}

// plan.bak, left by an older version for plan.dxf or plan.dwg and newer than
// plan.dxf, is offered when plan.dxf has no newer autosave of its own, with
// a question that says so. Whatever the answer, it stays as it was: the new
// autosaves and the close leave it alone.
TEST(AutosaveOffer, AnOlderVersionsAutosaveIsOfferedAndKept)
{
    struct Case {
        const char* name;
        MessageAnswer answer;
        bool ownNewer; // plan.dxf.bak is newer than plan.dxf too
        std::size_t lines;
    };
    const Case cases[] = {
        {"Yes", MessageAnswer::Yes, false, 4},
        {"No", MessageAnswer::No, false, 1},
        {"its own autosave comes first", MessageAnswer::Yes, true, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppFixture run;
        const CrashLeftovers left(run);
        if (!c.ownNewer) {
            // Without its own autosave, plan.dxf has just plan.bak to offer. The third case keeps
            // both, and its own wins.
            ASSERT_TRUE(QFile::remove(left.backup));
        }
        const QString older = QString::fromStdString(run.files.file("plan.bak"));
        // One minute after plan.dxf, at 10:21: newer than the drawing, but older than the 11:20 of
        // plan.dxf.bak.
        ASSERT_NO_FATAL_FAILURE(writeFile(older, linesDxf(4), QFileInfo(left.plan).lastModified().addSecs(60)));
        run.answer = c.answer;
        ASSERT_TRUE(run.start({left.plan}));
        CTarvexDoc* document = activeDocument(run);
        ASSERT_NE(document, nullptr);
        const QString time = QLocale().toString(QFileInfo(older).lastModified(), QLocale::ShortFormat);
        EXPECT_EQ(run.messages, QStringList{c.ownNewer ? left.question()
                                                       : "plan.bak is an older autosave of " + time +
                                                             ", written by an older version, newer than plan.dxf. It "
                                                             "may belong to plan.dxf or plan.dwg. Recover that older "
                                                             "autosave?"});
        EXPECT_EQ(lineCount(*document), c.lines);
        EXPECT_EQ(document->pathName(), left.plan);
        EXPECT_EQ(document->isModified(), c.answer == MessageAnswer::Yes);

        CChildFrame* child = run.app->mainFrame()->activeMdiChild();
        // Autosaves now instead of after the interval. Where plan.dxf.bak was removed above, its
        // return shows that the new autosave went there and not to plan.bak.
        child->timerFired(CChildFrame::AutosaveTimer);
        EXPECT_TRUE(QFileInfo::exists(left.backup));
        document->setModified(false);
        child->close();
        AppFixture::flushDeletes();
        QFile kept(older);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), linesDxf(4));
        // The time is checked besides the bytes, because a rewrite with the same content would
        // show nowhere else.
        EXPECT_EQ(kept.fileTime(QFileDevice::FileModificationTime), QFileInfo(left.plan).lastModified().addSecs(60));
    }
}

TEST(AutosaveOffer, CancelOpensNothing)
{
    AppFixture run;
    const CrashLeftovers left(run);
    ASSERT_TRUE(run.start());
    run.answer = MessageAnswer::Cancel;
    EXPECT_EQ(run.app->OpenDocumentFile(left.plan), nullptr);
    AppFixture::flushDeletes();
    // The one window left is the drawing that the plain start opened.
    EXPECT_EQ(run.app->mainFrame()->mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(left.backup));
}

TEST(AutosaveOffer, NoQuestionWithoutANewerAutosave)
{
    struct Case {
        const char* name;
        // Changes the leftovers after they are written and before the application starts.
        std::function<void(const CrashLeftovers&)> prepare;
    };
    const Case cases[] = {
        {"autosave older than the file",
         [](const CrashLeftovers& left) {
             QFile file(left.plan);
             // ReadWrite keeps the content, where WriteOnly would truncate the file and lose the
             // one line expected below.
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 5, 1), QTime(9, 0)), QFileDevice::FileModificationTime));
         }},
        {"no autosave", [](const CrashLeftovers& left) { ASSERT_TRUE(QFile::remove(left.backup)); }},
        {"autosave is a folder",
         [](const CrashLeftovers& left) {
             ASSERT_TRUE(QFile::remove(left.backup));
             // The name exists but is not a file, so a bare existence test would not be enough to
             // pass this case.
             ASSERT_TRUE(QDir().mkdir(left.backup));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppFixture run;
        const CrashLeftovers left(run);
        c.prepare(left);
        // If a question did come up, Yes would recover the autosave, and the line count would show
        // it as well.
        run.answer = MessageAnswer::Yes;
        ASSERT_TRUE(run.start({left.plan}));
        CTarvexDoc* document = activeDocument(run);
        ASSERT_NE(document, nullptr);
        EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('\n').toStdString();
        EXPECT_EQ(lineCount(*document), 1u);
        EXPECT_FALSE(document->isModified());
    }
}

} // namespace
