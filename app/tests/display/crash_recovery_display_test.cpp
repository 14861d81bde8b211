// The program killed with kill -9 loses nothing: twin names keep their
// autosaves apart and the question names the file; every drawing left open,
// titled or untitled, comes back at the next plain start; a command left
// waiting at a prompt is autosaved all the same. Each killed program is a
// forked child.
#include "../app_fixture.h"
#include "autosave.h"
#include "ctrl_s_save.h"
#include "document.h"
#include "first_view.h"
#include "keyboard_typing.h"
#include "killed_program.h"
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

#include <sched.h>
#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

void typeLine(CMainFrame* frame, QWidget* view, const std::vector<const char*>& inputs)
{
    for (const char* typed : inputs)
        enterTyped(frame, view, QString::fromLatin1(typed));
}

// The forked program started on the drawing file, killed once its steps
// are done. beforeStart runs in the child before the program starts.
bool killedOnDrawing(const ScopedTempDir& folder, const SharedHome& home, const std::string& path,
                     const std::function<void(CMainFrame*, FirstView&)>& steps,
                     const std::function<void()>& beforeStart = {})
{
    if (!QDir().mkpath(QString::fromStdString(folder.file("tmp"))))
        return false;
    return runAndKill(folder.file("tmp"), folder.file("ready"), [&] {
        if (beforeStart)
            beforeStart();
        if (::testing::Test::HasFailure())
            return;
        AppFixture run;
        home.enter();
        CMainFrame* frame = nullptr;
        FirstView first;
        startOnDrawingFile(run, path, frame, first);
        if (!::testing::Test::HasFailure())
            steps(frame, first);
    });
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// plan.dwg and plan.dxf in one folder: the DWG's session, killed after its
// autosave, does not touch plan.dxf, which opens without a question; plan.dwg
// offers its own autosave, naming itself, and Ctrl+S asks where to put the
// DXF, never over plan.dxf unasked.
TEST(KilledProgram, TwinNamesKeepTheirAutosavesApart)
{
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ScopedTempDir folder;
    SharedHome home;
    const std::string dwg = folder.file("plan.dwg");
    const std::string dxf = folder.file("plan.dxf");
    std::filesystem::copy_file(std::filesystem::path(TARVEX_TESTDATA_DIR) / "libredwg" / "2004" / "HatchG.dwg", dwg);
    const std::string dxfBytes = emptyDxfWith("  0\nLINE\n  8\n0\n 10\n1.0\n 20\n1.0\n 11\n2.0\n 21\n2.0\n");
    std::ofstream(dxf) << dxfBytes;
    for (const std::string& file : {dwg, dxf})
        ASSERT_NO_FATAL_FAILURE(stampHourAgo(file));
    ASSERT_TRUE(killedOnDrawing(folder, home, dwg, [](CMainFrame* frame, FirstView& first) {
        typeLine(frame, first.widget, {"LINE", "500,500", "600,500", ""});
        EXPECT_TRUE(waitFor([&] {
            const auto lines = lineTexts(*first.child);
            return std::find(lines.begin(), lines.end(), "500,500-600,500") != lines.end();
        }));
        first.child->timerFired(CChildFrame::AutosaveTimer);
    }));
    const QString dwgAutosave = autosavePathFor(QString::fromStdString(dwg));
    ASSERT_TRUE(QFileInfo(dwgAutosave).isFile());

    AppFixture run;
    home.enter();
    run.answer = MessageAnswer::Yes;
    CMainFrame* frame = nullptr;
    FirstView first;
    ASSERT_NO_FATAL_FAILURE(startOnDrawingFile(run, dxf, frame, first));
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
    EXPECT_EQ(lineTexts(*first.child), std::vector<std::string>{"1,1-2,2"});

    ASSERT_NE(run.app->OpenDocumentFile(QString::fromStdString(dwg)), nullptr);
    ASSERT_EQ(run.messages.size(), 1);
    EXPECT_TRUE(run.messages.front().startsWith("plan.dwg has an autosave of ")) << run.messages.front().toStdString();
    CChildFrame* recovered = run.app->mainFrame()->activeMdiChild();
    ASSERT_NE(recovered, nullptr);
    CTarvexDoc* document = recovered->document();
    EXPECT_EQ(document->pathName(), QString::fromStdString(dwg));
    EXPECT_TRUE(document->isModified());
    const auto lines = lineTexts(*recovered);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "500,500-600,500"), lines.end());

    // Ctrl+S: straight to Save As with the DXF twin's name proposed.
    run.messages.clear();
    const QString chosen = QString::fromStdString(folder.file("plan from dwg.dxf"));
    SaveAsAnswer saveAs(chosen);
    ASSERT_TRUE(waitFor([&] { return startUpDone(*recovered); }));
    QWidget* widget = recovered->widgetOfView(recovered->views[0]);
    saveWithCtrlS(run, frame, widget, document);
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
    EXPECT_EQ(saveAs.proposed, QStringList{QString::fromStdString(dxf)});
    EXPECT_EQ(document->pathName(), chosen);
    EXPECT_EQ(readAll(dxf), dxfBytes);
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string saved = ezdxfPrints(LinesAndAuditScript, chosen.toStdString());
    EXPECT_NE(saved.find("500,500-600,500"), std::string::npos) << saved;
    EXPECT_TRUE(saved.ends_with(" 0")) << saved;
}

// Two drawings never saved, each with a line and autosaved: both come back
// at the next plain start, each under its name, and the message names both.
TEST(KilledProgram, EveryUntitledDrawingComesBack)
{
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ScopedTempDir folder;
    SharedHome home;
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder.file("tmp"))));
    ASSERT_TRUE(runAndKill(folder.file("tmp"), folder.file("ready"), [&] {
        AppFixture run;
        home.enter();
        if (!run.start())
            return;
        CMainFrame* frame = run.app->mainFrame();
        FirstView first;
        waitForFirstView(frame, first);
        typeLine(frame, first.widget, {"LINE", "0,0", "10,0", ""});
        CTarvexDoc* second = run.app->OnFileNew();
        ASSERT_NE(second, nullptr);
        CChildFrame* child = second->childFrame;
        ASSERT_TRUE(waitFor([&] { return startUpDone(*child); }));
        QWidget* widget = child->widgetOfView(child->views[0]);
        widget->setFocus(Qt::OtherFocusReason);
        typeLine(frame, widget, {"LINE", "0,5", "20,5", ""});
        EXPECT_TRUE(waitFor([&] { return lineTexts(*child).size() == 1 && lineTexts(*first.child).size() == 1; }));
        first.child->timerFired(CChildFrame::AutosaveTimer);
        child->timerFired(CChildFrame::AutosaveTimer);
    }));

    AppFixture run;
    home.enter();
    ASSERT_TRUE(run.start());
    const auto windows = run.app->mainFrame()->mdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 2);
    std::vector<std::string> recovered;
    for (QMdiSubWindow* window : windows) {
        auto* child = qobject_cast<CChildFrame*>(window);
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(child->document()->isModified());
        EXPECT_TRUE(child->document()->pathName().isEmpty());
        for (const std::string& line : lineTexts(*child))
            recovered.push_back(child->document()->title().toStdString() + " " + line);
    }
    std::sort(recovered.begin(), recovered.end());
    EXPECT_EQ(recovered, (std::vector<std::string>{"Drawing1 0,0-10,0", "Drawing2 0,5-20,5"}));
    ASSERT_EQ(run.messages.size(), 1);
    EXPECT_TRUE(run.messages.front().contains("Recovered Drawing1 from its autosave of ")) << run.messages.front().toStdString();
    EXPECT_TRUE(run.messages.front().contains("Recovered Drawing2 from its autosave of ")) << run.messages.front().toStdString();

    // A new drawing takes a name none of them has.
    CTarvexDoc* fresh = run.app->OnFileNew();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->title(), "Drawing3");
}

// Typed into the drawing's model view as a user types: a line, waiting
// until the drawing holds it.
void drawLine(CMainFrame* frame, CChildFrame* child, const char* from, const char* to)
{
    ASSERT_TRUE(waitFor([&] { return startUpDone(*child); }));
    QWidget* widget = child->widgetOfView(child->views[0]);
    widget->setFocus(Qt::OtherFocusReason);
    const std::size_t before = lineTexts(*child).size();
    typeLine(frame, widget, {"LINE", from, to, ""});
    ASSERT_TRUE(waitFor([&] { return lineTexts(*child).size() == before + 1; }));
}

// Two saved drawings of one name in two folders and one never saved, each
// changed and autosaved, then the program killed: a plain start brings all
// three back, the saved ones under their own paths, and names each.
TEST(KilledProgram, EveryDrawingLeftOpenComesBackNamed)
{
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ScopedTempDir folder;
    SharedHome home;
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder.file("a"))));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder.file("b"))));
    const std::string first = folder.file("a/plan.dxf");
    const std::string second = folder.file("b/plan.dxf");
    for (const std::string& path : {first, second}) {
        std::ofstream(path) << EmptyDxf;
        ASSERT_NO_FATAL_FAILURE(stampHourAgo(path));
    }
    ASSERT_TRUE(killedOnDrawing(folder, home, first, [&](CMainFrame* frame, FirstView& shown) {
        ASSERT_NO_FATAL_FAILURE(drawLine(frame, shown.child, "0,0", "10,0"));
        CTarvexDoc* other = CTarvexApp::instance()->OpenDocumentFile(QString::fromStdString(second));
        ASSERT_NE(other, nullptr);
        ASSERT_NO_FATAL_FAILURE(drawLine(frame, other->childFrame, "0,5", "20,5"));
        CTarvexDoc* untitled = CTarvexApp::instance()->OnFileNew();
        ASSERT_NE(untitled, nullptr);
        ASSERT_NO_FATAL_FAILURE(drawLine(frame, untitled->childFrame, "0,9", "30,9"));
        // The untitled drawing autosaves last: recoverFile names only it.
        for (CChildFrame* child : {shown.child, other->childFrame, untitled->childFrame})
            child->timerFired(CChildFrame::AutosaveTimer);
    }));

    AppFixture run;
    home.enter();
    ASSERT_TRUE(run.start());
    std::vector<std::string> recovered;
    for (QMdiSubWindow* window : run.app->mainFrame()->mdiArea()->subWindowList()) {
        auto* child = qobject_cast<CChildFrame*>(window);
        ASSERT_NE(child, nullptr);
        const CTarvexDoc* document = child->document();
        EXPECT_TRUE(document->isModified());
        const QString name = document->pathName().isEmpty() ? document->title() : document->pathName();
        for (const std::string& line : lineTexts(*child))
            recovered.push_back(name.toStdString() + " " + line);
    }
    std::sort(recovered.begin(), recovered.end());
    std::vector<std::string> expected = {"Drawing1 0,9-30,9", first + " 0,0-10,0", second + " 0,5-20,5"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(recovered, expected);
    ASSERT_EQ(run.messages.size(), 1);
    for (const std::string& name : {first, second, std::string("Drawing1")})
        EXPECT_TRUE(run.messages.front().contains(QString::fromStdString("Recovered " + name + " from its autosave of ")))
            << run.messages.front().toStdString();
}

// LINE left at "Specify next point": the autosave comes all the same, with
// the segments drawn and without the one following the cursor.
TEST(KilledProgram, ACommandWaitingAtAPromptIsAutosaved)
{
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ScopedTempDir folder;
    SharedHome home;
    const std::string plan = folder.file("plan.dxf");
    std::ofstream(plan) << emptyDxfWith("  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 11\n40.0\n 21\n45.0\n");
    ASSERT_NO_FATAL_FAILURE(stampHourAgo(plan));
    ASSERT_TRUE(killedOnDrawing(folder, home, plan, [](CMainFrame* frame, FirstView& first) {
        typeLine(frame, first.widget, {"LINE", "0,20", "40,20", ""});
        typeLine(frame, first.widget, {"LINE", "0,30", "10,30"});
        EXPECT_TRUE(waitFor([&] { return first.view->commandId != 0 && lineTexts(*first.child).size() >= 3; }));
        first.child->timerFired(CChildFrame::AutosaveTimer);
        EXPECT_NE(first.view->commandId, 0) << "the command still waits";
    }));

    AppFixture run;
    home.enter();
    run.answer = MessageAnswer::Yes;
    CMainFrame* frame = nullptr;
    FirstView first;
    ASSERT_NO_FATAL_FAILURE(startOnDrawingFile(run, plan, frame, first));
    ASSERT_EQ(run.messages.size(), 1);
    EXPECT_TRUE(run.messages.front().startsWith("plan.dxf has an autosave of ")) << run.messages.front().toStdString();
    std::vector<std::string> lines = lineTexts(*first.child);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"0,0-40,45", "0,20-40,20", "0,30-10,30"}));
    saveWithCtrlS(run, frame, first.widget, first.child->document());
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    EXPECT_EQ(ezdxfPrints(LinesAndAuditScript, plan), "0,0-40,45 0,20-40,20 0,30-10,30 0");
}

} // namespace

namespace {

// What happens to the drawing's folder while the drawing is open.
enum class FolderChange { ReadOnly, Renamed, Deleted };

struct FolderRow {
    const char* name;
    FolderChange change;
};

// Root writes through any mode bits: for root the folder is mounted on
// itself, in a mount namespace of the killed program's own (gone with it),
// so that it can be remounted read-only. Runs in the child before the
// program and its threads start, so that all of them share the namespace.
void mountFolderOnItself(const std::filesystem::path& folder)
{
    if (::geteuid() != 0)
        return;
    ASSERT_EQ(::unshare(CLONE_NEWNS), 0) << "no mount namespace: " << std::strerror(errno);
    ASSERT_EQ(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0) << std::strerror(errno);
    ASSERT_EQ(::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr), 0) << std::strerror(errno);
}

void changeFolder(const std::filesystem::path& folder, FolderChange change)
{
    namespace fs = std::filesystem;
    switch (change) {
    case FolderChange::ReadOnly:
        if (::geteuid() == 0)
            ASSERT_EQ(::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0)
                << std::strerror(errno);
        else
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        break;
    case FolderChange::Renamed:
        fs::rename(folder, folder.string() + " (old)");
        break;
    case FolderChange::Deleted:
        fs::remove_all(folder);
        break;
    }
}

class FolderGoneWhileOpen : public ::testing::TestWithParam<FolderRow> {};

// The drawing's folder turns read-only, is renamed or is deleted while the
// drawing is open: its autosave goes to the private folder, which the
// message names, and after kill -9 a plain start brings the drawing back
// under its own path.
TEST_P(FolderGoneWhileOpen, TheAutosaveGoesToThePrivateFolderAndComesBack)
{
    const FolderRow& row = GetParam();
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ScopedTempDir folder;
    SharedHome home;
    const std::filesystem::path site = folder.file("site");
    ASSERT_TRUE(std::filesystem::create_directory(site));
    const std::string plan = (site / "plan.dxf").string();
    std::ofstream(plan) << EmptyDxf;
    ASSERT_NO_FATAL_FAILURE(stampHourAgo(plan));
    ASSERT_TRUE(killedOnDrawing(folder, home, plan, [&](CMainFrame* frame, FirstView& shown) {
        ASSERT_NO_FATAL_FAILURE(drawLine(frame, shown.child, "0,0", "10,0"));
        ASSERT_NO_FATAL_FAILURE(changeFolder(site, row.change));
        QStringList messages;
        setMessageBoxHandler([&](const QString& text, MessageQuestion) {
            messages.append(text);
            return MessageAnswer::No;
        });
        shown.child->timerFired(CChildFrame::AutosaveTimer);
        ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
        const QString privateFile = privateAutosavePathFor(QString::fromStdString(plan));
        EXPECT_TRUE(messages.front().contains(privateFile)) << messages.front().toStdString();
        EXPECT_TRUE(QFileInfo(privateFile).isFile());
        // Told once: the next autosave goes there quietly.
        shown.child->timerFired(CChildFrame::AutosaveTimer);
        EXPECT_EQ(messages.size(), 1) << messages.join('|').toStdString();
    }, [&] {
        if (row.change == FolderChange::ReadOnly)
            mountFolderOnItself(site);
    }));
    if (row.change == FolderChange::ReadOnly)
        std::filesystem::permissions(site, std::filesystem::perms::owner_all);

    AppFixture run;
    home.enter();
    ASSERT_TRUE(run.start());
    ASSERT_EQ(run.messages.size(), 1) << run.messages.join('|').toStdString();
    EXPECT_TRUE(run.messages.front().startsWith(QString::fromStdString("Recovered " + plan + " from its autosave of ")))
        << run.messages.front().toStdString();
    CChildFrame* recovered = run.app->mainFrame()->activeMdiChild();
    ASSERT_NE(recovered, nullptr);
    EXPECT_EQ(recovered->document()->pathName(), QString::fromStdString(plan));
    EXPECT_TRUE(recovered->document()->isModified());
    EXPECT_EQ(lineTexts(*recovered), std::vector<std::string>{"0,0-10,0"});
}

INSTANTIATE_TEST_SUITE_P(Folders, FolderGoneWhileOpen,
                         ::testing::Values(FolderRow{"read_only", FolderChange::ReadOnly},
                                           FolderRow{"renamed", FolderChange::Renamed},
                                           FolderRow{"deleted", FolderChange::Deleted}),
                         [](const ::testing::TestParamInfo<FolderRow>& info) { return std::string(info.param.name); });

} // namespace
