/*
 * Starts the whole application against prepared files and settings and checks which drawings open,
 * what the user is told and what is left in the settings. A test first writes drawings, autosaves
 * and recovery entries, then calls start(), and afterwards looks at the MDI windows, the collected
 * messages and the recover file. The cases cover a plain start, recovery after a crash, a file
 * argument, unreadable files, the print switch and a clean exit. The order matters: what start()
 * is to find must be written before it runs.
 */
#include "app_fixture.h"
#include "app_settings.h"
#include "autosave.h"
#include "child_frame.h"
#include "document.h"
#include "drawing_data.h"
#include "dxf_writer.h"
#include "linetype_table.h"
#include "main_frame.h"
#include "settings_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include <unistd.h>

namespace {

// The fixture does not call start() itself, so each test can lay out its files and recovery
// settings first and then choose the arguments. GoogleTest builds a new fixture object for every
// test, so messages and windows do not carry over.
class StartUp : public ::testing::Test, public AppFixture {
protected:
    int drawingCount() const { return int(app->mainFrame()->mdiArea()->subWindowList().size()); }

    // Gives null when there are no windows, several windows, or one that is not a CChildFrame.
    // Tests therefore assert on the result once before they use it.
    CTarvexDoc* onlyDocument() const
    {
        const auto windows = app->mainFrame()->mdiArea()->subWindowList();
        if (windows.size() != 1)
            return nullptr;
        auto* frame = qobject_cast<CChildFrame*>(windows.front());
        return frame ? frame->document() : nullptr;
    }

    // A small drawing saved as DXF under the name.
    QString writeDrawing(const char* name)
    {
        // The content is DXF whatever the extension, so the same helper makes autosave files such
        // as plan.dxf.bak. A name with a folder in it, such as a/plan.dxf, needs that folder to
        // exist already.
        const std::string path = files.file(name);
        DrawingData drawing;
        drawing.reset();
        std::wstring error;
        EXPECT_TRUE(writeDxfDrawing(path, drawing, nullptr, error));
        return QString::fromStdString(path);
    }

    QString writeText(const char* name, const char* text)
    {
        // fileName() gives back the full path passed in here. The text reaches the disk when the
        // QFile is destroyed on return. The check is EXPECT because ASSERT cannot be used in a
        // function that returns a value.
        QFile file(QString::fromStdString(files.file(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    }

    bool fileTypesRegistered() const
    {
        // Registration is judged by the desktop entry in the fixture's own data folder. Tests use
        // it to tell a plain start, which registers the file types, from a recovery or a start
        // with a file that opens.
        return QFileInfo::exists(QString::fromStdString(xdg.dataHome()) + "/applications/tarvex.desktop");
    }
};

TEST_F(StartUp, EmptySettingsOpenANewDrawingWithTheDrawingAidsOn)
{
    ASSERT_TRUE(start());
    CMainFrame* frame = app->mainFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(onlyDocument(), nullptr);
    EXPECT_TRUE(onlyDocument()->pathName().isEmpty());
    EXPECT_TRUE(frame->dynInputOn);
    EXPECT_TRUE(frame->lineWeightOn);
    EXPECT_TRUE(frame->gridOn);
    struct Case {
        const char* name;
        int value;
    };
    for (const Case& c : {Case{"dynInput", 1}, Case{"dispLineWeight", 1}, Case{"dispGridLines", 1},
                          Case{"bkgColor", 0}, Case{"autoSaveInterval", 5}})
        EXPECT_EQ(settings::readInt(c.name), c.value) << c.name;
    EXPECT_TRUE(frame->windowTitle().endsWith("Tarvex 2017")) << frame->windowTitle().toStdString();
    EXPECT_TRUE(fileTypesRegistered());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(StartUp, RecoveryOpensTheAutosaveFileAndClearsIt)
{
    // Only the autosave is named here, with no drawing path beside it, so the drawing must come
    // back untitled. Its title is the file name without .bak.
    const QString backup = writeDrawing("Drawing1.bak");
    writeRegistryString(L"recoverFile", backup.toStdWString());
    ASSERT_TRUE(start());
    ASSERT_NE(onlyDocument(), nullptr);
    // A drawing never saved stays one, autosaving on into the same file.
    EXPECT_EQ(onlyDocument()->pathName(), "");
    EXPECT_EQ(onlyDocument()->title(), "Drawing1");
    EXPECT_EQ(onlyDocument()->untitledAutosavePath(), backup);
    EXPECT_TRUE(onlyDocument()->isModified());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().startsWith("Recovered Drawing1 from its autosave of ")) << messages.front().toStdString();
    // The value is emptied but its key stays in the settings, so both halves are checked.
    EXPECT_EQ(readRecoverFile(), L"");
    EXPECT_TRUE(settings::contains("recoverFile"));
    EXPECT_FALSE(fileTypesRegistered());
}

// The autosave of a saved drawing recovers under the drawing's own name:
// Ctrl+S writes that file, not the autosave.
TEST_F(StartUp, RecoveredDrawingSavesToItsOwnFile)
{
    // This text is not DXF, so the check for a leading SECTION further down can pass only if the
    // save really replaced the file.
    const QString plan = writeText("plan.dxf", "the version saved before the crash");
    const QString backup = writeDrawing("plan.dxf.bak");
    // The autosave must be newer than the drawing, here 10:20 against 9:00, since an autosave
    // older than its drawing is not recovered. setFileTime works only on an open file, hence the
    // open before it.
    for (const auto& [file, time] : {std::pair{plan, QTime(9, 0)}, std::pair{backup, QTime(10, 20)}}) {
        QFile stamped(file);
        ASSERT_TRUE(stamped.open(QIODevice::ReadWrite));
        stamped.setFileTime(QDateTime(QDate(2026, 3, 4), time), QFileDevice::FileModificationTime);
    }
    // Pairs the autosave with the drawing it belongs to. With this path the document takes
    // plan.dxf as its own name instead of starting untitled.
    writeRecoverDocument(plan);
    writeRegistryString(L"recoverFile", backup.toStdWString());
    ASSERT_TRUE(start());
    CTarvexDoc* document = onlyDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->pathName(), plan);
    EXPECT_EQ(document->title(), "plan.dxf");
    EXPECT_EQ(messages, QStringList{"Recovered " + plan + " from its autosave of 2026-03-04 10:20"});
    EXPECT_TRUE(document->isModified());
    // Taken just before the save, so an unchanged time afterwards shows that the save did not
    // write to the autosave.
    const QDateTime backupTime = QFileInfo(backup).lastModified();
    ASSERT_TRUE(document->doFileSave());
    QFile saved(plan);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("0\r\nSECTION"));
    EXPECT_EQ(QFileInfo(backup).lastModified(), backupTime);
}

// Every drawing left open by a crash comes back under its own path, twins
// of one name in two folders included, each named in the message; one saved
// after its autosave does not, as its file holds more.
TEST_F(StartUp, EveryListedDrawingIsRecoveredUnderItsOwnPath)
{
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(files.file("a"))));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(files.file("b"))));
    const QDateTime saved(QDate(2026, 3, 4), QTime(10, 0));
    // Writes a drawing and its autosave, stamps both and lists them as open at the crash. The
    // drawing is always saved at 10:00; 5 puts the autosave at 10:05, while -5 puts it at 9:55,
    // before the save, so that drawing must stay closed.
    const auto leave = [&](const char* name, int autosaveMinutes) {
        const QString drawing = writeDrawing(name);
        const QString autosave = writeDrawing((std::string(name) + ".bak").c_str());
        // Stamping comes after both files are written, as a later write would set the time to now.
        for (const auto& [file, time] : {std::pair{drawing, saved}, std::pair{autosave, saved.addSecs(60 * autosaveMinutes)}}) {
            QFile stamped(file);
            EXPECT_TRUE(stamped.open(QIODevice::ReadWrite));
            EXPECT_TRUE(stamped.setFileTime(time, QFileDevice::FileModificationTime));
        }
        listOpenAutosave({autosave, drawing}, QString());
        return drawing;
    };
    const QString first = leave("a/plan.dxf", 5);
    const QString second = leave("b/plan.dxf", 7);
    leave("saved after.dxf", -5);
    const QString untitled = writeDrawing("Drawing4.bak");
    // An untitled drawing is listed with an empty drawing path. Its autosave is also set as the
    // recover file below, and it must still open only once.
    listOpenAutosave({untitled, QString()}, QString());
    writeRegistryString(L"recoverFile", untitled.toStdWString());

    ASSERT_TRUE(start());
    QStringList open;
    for (QMdiSubWindow* window : app->mainFrame()->mdiArea()->subWindowList()) {
        const CTarvexDoc* document = qobject_cast<CChildFrame*>(window)->document();
        EXPECT_TRUE(document->isModified());
        open.append(document->pathName().isEmpty() ? document->title() : document->pathName());
    }
    // The drawings are expected in the order they were listed, and "saved after.dxf" is absent.
    EXPECT_EQ(open, (QStringList{first, second, "Drawing4"}));
    // One message carries all three lines, rather than one message for each drawing. Drawing4 was
    // never stamped, so its time is read from the file.
    EXPECT_EQ(messages, QStringList{"Recovered " + first + " from its autosave of 2026-03-04 10:05\n"
                                    "Recovered " + second + " from its autosave of 2026-03-04 10:07\n"
                                    "Recovered Drawing4 from its autosave of " +
                                    QFileInfo(untitled).lastModified().toString("yyyy-MM-dd HH:mm")});
    // Still listed while open, so a second crash finds them again.
    QStringList listed;
    for (const DrawingAutosave& left : takeAutosavesToRecover())
        listed.append(QFileInfo(left.autosave).fileName());
    EXPECT_EQ(listed, (QStringList{"plan.dxf.bak", "plan.dxf.bak", "Drawing4.bak"}));
}

TEST_F(StartUp, RecoveryOfAMissingFileOpensNoDrawing)
{
    // A recover file that is gone gives neither a message nor a new drawing in its place, and the
    // entry is cleared so that it is not tried again.
    writeRegistryString(L"recoverFile", L"/no/such/folder/Drawing1.bak");
    ASSERT_TRUE(start());
    EXPECT_EQ(drawingCount(), 0);
    EXPECT_EQ(readRecoverFile(), L"");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(StartUp, FileArgumentIsOpenedAndRecoveryLeftForLater)
{
    const QString plan = writeDrawing("plan.dxf");
    // This path need not exist: with a file argument, recovery is not attempted and the entry must
    // survive unchanged for a later start.
    writeRegistryString(L"recoverFile", L"/x/Drawing1.bak");
    ASSERT_TRUE(start({plan}));
    ASSERT_NE(onlyDocument(), nullptr);
    EXPECT_EQ(onlyDocument()->pathName(), plan);
    EXPECT_TRUE(app->mainFrame()->windowTitle().startsWith("plan.dxf"));
    EXPECT_EQ(readRecoverFile(), L"/x/Drawing1.bak");
    EXPECT_FALSE(fileTypesRegistered());
}

TEST(StartUpWithBadFile, IsReportedAndANewDrawingOpens)
{
    struct Case {
        const char* name;
        const char* content; // null: the file does not exist
    };
    for (const Case& c : {Case{"notes.dxf", "just some text\n"}, Case{"missing.dxf", nullptr},
                          Case{"plan.dwg", "AC1018"}}) {
        SCOPED_TRACE(c.name);
        // The fixture is a local here, not a base class, so each row gets its own application,
        // folder and messages.
        AppFixture run;
        const QString path = QString::fromStdString(run.files.file(c.name));
        if (c.content) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        ASSERT_TRUE(run.start({path}));
        // Pending deletions run before the count, so a window only waiting to be deleted is not
        // taken for a second drawing.
        AppFixture::flushDeletes();
        const auto left = run.app->mainFrame()->mdiArea()->subWindowList();
        ASSERT_EQ(left.size(), 1);
        auto* frame = qobject_cast<CChildFrame*>(left.front());
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->document()->pathName().isEmpty());
        ASSERT_EQ(run.messages.size(), 1) << run.messages.join('\n').toStdString();
        EXPECT_FALSE(run.messages.front().isEmpty());
        if (QString(c.name).endsWith(".dwg")) {
            EXPECT_TRUE(run.messages.front().contains("DWG"));
        }
        // A plain start from here on: the file types are registered.
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(run.xdg.dataHome()) + "/applications/tarvex.desktop"));
    }
}

// A file that cannot be read says why, named at start and opened later alike.
TEST(UnreadableFile, TheMessageSaysWhy)
{
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"missing.dxf", "missing.dxf does not exist."},
        {"loop.dxf", "loop.dxf: its symbolic links lead round in a loop."},
        {"dangling.dxf", "dangling.dxf is a link to a file that does not exist."},
        {"folder.dxf", "folder.dxf is a folder, not a drawing file."},
        {"locked.dxf", "locked.dxf: permission denied, this user may not read it."},
    };
    // Both ways of opening must give the same text, so the five cases run twice, each time with a
    // new application and folder.
    for (const bool atStart : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (atStart ? " at start" : " opened"));
            AppFixture run;
            const QString folder = QString::fromStdString(run.files.path());
            // QFile::link takes the target first and the link's name second. These two links point
            // at each other, while dangling.dxf points at gone.dxf, which is never created.
            ASSERT_TRUE(QFile::link(folder + "/loop2.dxf", folder + "/loop.dxf"));
            ASSERT_TRUE(QFile::link(folder + "/loop.dxf", folder + "/loop2.dxf"));
            ASSERT_TRUE(QFile::link(folder + "/gone.dxf", folder + "/dangling.dxf"));
            ASSERT_TRUE(QDir(folder).mkdir("folder.dxf"));
            QFile locked(folder + "/locked.dxf");
            ASSERT_TRUE(locked.open(QIODevice::WriteOnly));
            locked.close();
            // Leaves the owner write permission only, so reading is refused to an ordinary user.
            ASSERT_TRUE(locked.setPermissions(QFileDevice::WriteOwner));
            if (QByteArray(c.name) == "locked.dxf" && ::geteuid() == 0)
                continue; // the system lets root read it anyway
            const QString path = folder + "/" + c.name;
            if (atStart) {
                ASSERT_TRUE(run.start({path}));
            } else {
                ASSERT_TRUE(run.start());
                EXPECT_EQ(run.app->OpenDocumentFile(path), nullptr);
            }
            ASSERT_EQ(run.messages.size(), 1) << run.messages.join('|').toStdString();
            // Cutting the name off the end of the path leaves the folder with its slash, and the
            // reason starts with the name again. For /t/loop.dxf the last 8 characters go, leaving
            // /t/ to be followed by "loop.dxf: its symbolic links lead round in a loop."
            EXPECT_EQ(run.messages.front(), "Error reading drawing file!\n" + path.left(path.size() - int(std::strlen(c.name))) +
                                                c.reason);
        }
    }
}

TEST_F(StartUp, LaterOpensDoNotLoadTheLinetypesAgain)
{
    const QString plan = writeDrawing("plan.dxf");
    const QString site = writeDrawing("site.dxf");
    ASSERT_TRUE(start({plan}));
    const std::size_t loaded = masterLineTypes().size();
    // Shows that the table was filled at all; with an empty one, the equality below would prove
    // nothing.
    EXPECT_GE(loaded, 3u);
    ASSERT_NE(app->OpenDocumentFile(site), nullptr);
    EXPECT_EQ(masterLineTypes().size(), loaded);
}

TEST_F(StartUp, PrintSwitchStartsWithoutADrawing)
{
    const QString plan = writeDrawing("plan.dxf");
    // The file exists and could be opened, so the missing window is due to the switch alone.
    ASSERT_TRUE(start({"-p", plan}));
    EXPECT_EQ(drawingCount(), 0);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(StartUp, CleanExitClearsRecoverFile)
{
    ASSERT_TRUE(start());
    // Written after start(), because an entry present earlier would be used up by recovery and the
    // test would not show that ExitInstance clears it.
    writeRegistryString(L"recoverFile", L"/x/Drawing3.bak");
    app->ExitInstance();
    EXPECT_EQ(readRecoverFile(), L"");
}

} // namespace
