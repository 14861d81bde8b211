/*
 * These tests drive a drawing's window: its autosave timer, its tabs and the highlight under a
 * resting cursor. They never wait for a timer; they call timerFired and then look at the interval
 * armed next, the files written, the recoverFile setting and the messages shown. ChildFrame starts
 * the application and picks up its first, untitled drawing, and Hover adds a view with a known
 * transform and one line to point at. An interval of 5 minutes after a firing means the autosave
 * was dealt with, and 2 seconds means it was put off.
 */
#include "app_fixture.h"
#include "app_settings.h"
#include "autosave.h"
#include "child_frame.h"
#include "document.h"
#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "main_frame.h"
#include "line.h"
#include "module_host.h"
#include "my_view.h"
#include "pooled_entity.h"
#include "system_variables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// In milliseconds, the unit of the frame timers: 5 * Minute is 300000.
constexpr int Minute = 60 * 1000;

// The application, its files and its messages belong to the fixture object, and gtest makes a new
// one for each test.
class ChildFrame : public ::testing::Test, public AppFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(start());
        // value(0) gives null for an empty list and the cast gives null for another kind of
        // window, so the check below covers both.
        frame = qobject_cast<CChildFrame*>(app->mainFrame()->mdiArea()->subWindowList().value(0));
        ASSERT_NE(frame, nullptr);
        doc = frame->document();
        ASSERT_NE(frame->activeView, nullptr);
    }

    QString recoverFile() const { return QString::fromStdWString(readRecoverFile()); }

    // Parses the file in full into a drawing that is then thrown away, so a file that merely
    // exists does not pass. A missing file gives false, which the tests use to show that no
    // autosave was written.
    static bool readsBack(const QString& path)
    {
        DrawingData drawing;
        return readDxfDrawing(path.toStdString(), drawing, defaultDxfHost(), nullptr).opened();
    }

    CChildFrame* frame = nullptr;
    CTarvexDoc* doc = nullptr;
};

TEST(AutosaveInterval, BelowOneMinuteCountsAsAnHour)
{
    struct Case {
        int minutes;
        int ms;
    };
    // Zero and negative values do not switch the autosave off: -5 and 0 both give 3600000 ms,
    // while 1 gives 60000 ms.
    for (const Case& c : {Case{-5, 60 * Minute}, Case{0, 60 * Minute}, Case{1, Minute}, Case{5, 5 * Minute}})
        EXPECT_EQ(CChildFrame::autosaveIntervalMs(c.minutes), c.ms) << c.minutes;
}

TEST_F(ChildFrame, UntitledDrawingAutosavesIntoItsOwnPrivateFile)
{
    EXPECT_EQ(frame->frameTimerInterval(CChildFrame::AutosaveTimer), 5 * Minute);
    doc->setModified(true);
    frame->timerFired(CChildFrame::AutosaveTimer);

    const QString target = doc->untitledAutosavePath();
    ASSERT_FALSE(target.isEmpty());
    EXPECT_EQ(QFileInfo(target).absolutePath(), autosaveFolder());
    EXPECT_TRUE(QFileInfo(target).fileName().startsWith("Drawing"));
    EXPECT_TRUE(readsBack(target));
    EXPECT_EQ(recoverFile(), target);
    // An autosave is not a save: the drawing stays modified and still has no path.
    EXPECT_TRUE(doc->isModified());
    EXPECT_TRUE(doc->pathName().isEmpty());
    EXPECT_EQ(frame->frameTimerInterval(CChildFrame::AutosaveTimer), 5 * Minute);

    // The same file every time; a second untitled drawing has its own.
    frame->timerFired(CChildFrame::AutosaveTimer);
    EXPECT_EQ(doc->untitledAutosavePath(), target);
    CTarvexDoc* second = app->OnFileNew();
    ASSERT_NE(second, nullptr);
    second->childFrame->timerFired(CChildFrame::AutosaveTimer);
    EXPECT_NE(second->untitledAutosavePath(), target);
    // recoverFile holds one path, that of the latest autosave, so the second drawing's file has
    // replaced the first's.
    EXPECT_EQ(recoverFile(), second->untitledAutosavePath());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// A drawing never saved, autosaved, then saved under a name: its next
// autosave goes beside the file and replaces the first, so a crash then
// brings back the drawing once, under its name.
TEST_F(ChildFrame, ADrawingSavedUnderANameLeavesOneAutosave)
{
    frame->timerFired(CChildFrame::AutosaveTimer);
    const QString untitled = doc->untitledAutosavePath();
    ASSERT_TRUE(readsBack(untitled));
    const QString plan = QString::fromStdString(files.file("plan.dxf"));
    ASSERT_TRUE(doc->doSave(plan));
    frame->timerFired(CChildFrame::AutosaveTimer);
    // The untitled copy goes at the autosave after the save, once the drawing has its file beside
    // plan.dxf.
    EXPECT_FALSE(QFileInfo::exists(untitled));
    QStringList left;
    for (const DrawingAutosave& autosave : takeAutosavesToRecover())
        left.append(autosave.autosave + " for " + autosave.drawing);
    // A second entry would add a '|' and another path, so this also checks that there is exactly
    // one.
    EXPECT_EQ(left.join('|').toStdString(), (autosavePathFor(plan) + " for " + plan).toStdString());
}

TEST_F(ChildFrame, SavedDrawingAutosavesBesideItsFile)
{
    struct Case {
        const char* name;
        const char* backup;
    };
    // The suffix is added to the whole name and replaces nothing. Old.bak therefore autosaves to
    // Old.bak.bak and not over itself.
    for (const Case& c : {Case{"Site.DXF", "Site.DXF.bak"}, Case{"Yard.dwg.dxf", "Yard.dwg.dxf.bak"},
                          Case{"Old.bak", "Old.bak.bak"}}) {
        const QString path = QString::fromStdString(files.file(c.name));
        // The same document is saved under each name in turn, and its autosave and recoverFile
        // follow the latest name.
        ASSERT_TRUE(doc->doSave(path)) << c.name;
        frame->timerFired(CChildFrame::AutosaveTimer);
        const QString backup = QString::fromStdString(files.file(c.backup));
        EXPECT_TRUE(readsBack(backup)) << c.name;
        EXPECT_EQ(recoverFile(), backup);
        EXPECT_EQ(doc->pathName(), path);
    }
}

// A module host whose command code is, or is not, being called now.
class CallingModuleHost : public ModuleHost {
public:
    // Registers itself as the module host for as long as it lives and leaves none registered
    // afterwards, so a test keeps it in scope while it fires timers.
    CallingModuleHost() { setModuleHost(this); }
    ~CallingModuleHost() override { setModuleHost(nullptr); }
    bool moduleCommandCalled() const override { return calling; }
    bool calling = false;
};

// A command waiting for input is autosaved around, a module's too; a grip
// being dragged and a module's command code running put it off by two
// seconds.
TEST_F(ChildFrame, OnlyGripDragsAndRunningModuleCodePutTheAutosaveOff)
{
    struct Case {
        const char* name;
        int commandId;
        int extensionCommandId;
        bool moduleCalled;
        bool autosaved;
    };
    // The ids alone do not decide: 100000 and 4541 are autosaved while they wait and put off while
    // moduleCalled is true. CommandStateGripEdit is put off even with no module code running.
    const Case cases[] = {
        {"grip dragged", CommandStateGripEdit, 0, false, false},
        {"LINE waits", 4541, 0, false, true},
        {"module command waits", 100000, 0, false, true},
        {"module command's function runs", 100000, 0, true, false},
        {"Lisp command waits or runs on its thread", 0, 31000 + '(', false, true},
        {"Lisp command's entry runs", 0, 31000 + '(', true, false},
        {"module command's lines run LINE", 4541, 0, true, false},
    };
    CallingModuleHost host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what an earlier case wrote, so that readsBack below speaks for this firing
        // alone.
        QFile::remove(doc->untitledAutosavePath());
        frame->activeView->commandId = c.commandId;
        frame->activeView->extensionCommandId = c.extensionCommandId;
        host.calling = c.moduleCalled;
        frame->timerFired(CChildFrame::AutosaveTimer);
        // A put-off autosave tries again after 2000 ms instead of losing a whole interval.
        EXPECT_EQ(frame->frameTimerInterval(CChildFrame::AutosaveTimer), c.autosaved ? 5 * Minute : 2000);
        EXPECT_EQ(readsBack(doc->untitledAutosavePath()), c.autosaved);
    }
    frame->activeView->commandId = 0;
    frame->activeView->extensionCommandId = 0;
}

TEST_F(ChildFrame, ChangedIntervalTakesEffectAtTheNextArming)
{
    // Setting the variable leaves the running timer alone. The new value is read when a firing
    // arms the timer again, so 0 shows up as 60 minutes one firing later.
    SetSysVarInt(L"AUTOSAVEINTERVAL", 0);
    EXPECT_EQ(frame->frameTimerInterval(CChildFrame::AutosaveTimer), 5 * Minute);
    frame->timerFired(CChildFrame::AutosaveTimer);
    EXPECT_EQ(frame->frameTimerInterval(CChildFrame::AutosaveTimer), 60 * Minute);
    SetSysVarInt(L"AUTOSAVEINTERVAL", 7);
    frame->timerFired(CChildFrame::AutosaveTimer);
    EXPECT_EQ(frame->frameTimerInterval(CChildFrame::AutosaveTimer), 7 * Minute);
}

// An autosave that cannot be written says so once, naming the drawing and
// the reason, and again only when the reason changes or after it worked.
TEST_F(ChildFrame, AFailingAutosaveIsToldOnceAndAgainWhenItChanges)
{
    const QString gone = QString::fromStdString(files.file("gone"));
    ASSERT_TRUE(QDir().mkpath(gone));
    const QString plan = gone + "/plan.dxf";
    // The save must succeed while the folder exists, so that the drawing has a path there before
    // the folder is taken away.
    ASSERT_TRUE(doc->doSave(plan));
    ASSERT_TRUE(QDir(gone).removeRecursively());
    // Three failures for the same reason give one message.
    for (int i = 0; i < 3; ++i)
        frame->timerFired(CChildFrame::AutosaveTimer);
    ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
    EXPECT_TRUE(messages.front().startsWith("The folder of plan.dxf cannot take its autosave: it is autosaved to "))
        << messages.front().toStdString();
    EXPECT_TRUE(messages.front().contains("No such file or directory")) << messages.front().toStdString();
    // The autosave went to the private folder instead, so the timer takes the full interval and
    // not the short retry.
    EXPECT_EQ(frame->frameTimerInterval(CChildFrame::AutosaveTimer), 5 * Minute);
    // The private copy is what a crash now recovers.
    ASSERT_FALSE(recoverFile().isEmpty());
    EXPECT_TRUE(readsBack(recoverFile()));

    // The folder back: it works, quietly; gone again: told again.
    ASSERT_TRUE(QDir().mkpath(gone));
    // This success makes the window forget the failure it reported. The next one has the same
    // reason and is still told, which brings the count to 2.
    frame->timerFired(CChildFrame::AutosaveTimer);
    EXPECT_TRUE(readsBack(autosavePathFor(plan)));
    ASSERT_TRUE(QDir(gone).removeRecursively());
    frame->timerFired(CChildFrame::AutosaveTimer);
    EXPECT_EQ(messages.size(), 2);
}

TEST_F(ChildFrame, NoAutosaveFolderIsToldOnce)
{
    // The data folder is a plain file: nothing can be made below it.
    const QString blocked = QString::fromStdString(files.file("blocked"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Copied into a string, because the setenv below may invalidate the pointer that getenv
    // returns.
    const std::string oldData = std::getenv("XDG_DATA_HOME");
    setenv("XDG_DATA_HOME", blocked.toUtf8().constData(), 1);
    frame->timerFired(CChildFrame::AutosaveTimer);
    frame->timerFired(CChildFrame::AutosaveTimer);
    // The environment belongs to the whole process, so it is put back right after the two firings,
    // before anything is checked.
    setenv("XDG_DATA_HOME", oldData.c_str(), 1);

    // No file could be reserved, so there is no path to keep and nothing for recoverFile to name.
    EXPECT_TRUE(doc->untitledAutosavePath().isEmpty());
    EXPECT_TRUE(recoverFile().isEmpty());
    EXPECT_EQ(frame->frameTimerInterval(CChildFrame::AutosaveTimer), 5 * Minute);
    EXPECT_EQ(messages, QStringList{"The autosave of Drawing1 failed: the drawing is not autosaved.\n"
                                    "The private folder for autosaves cannot be made."});
}

TEST_F(ChildFrame, ADrawingOnlyEverAddressesItsOwnViews)
{
    CTarvexDoc* second = app->OnFileNew();
    ASSERT_NE(second, nullptr);
    CChildFrame* secondFrame = second->childFrame;
    EXPECT_EQ(secondFrame->activeView, secondFrame->views[0]);

    // From here on frame and doc must not be used. The second window's timer has to work without
    // the first window's views.
    frame->close();
    flushDeletes();
    secondFrame->timerFired(CChildFrame::AutosaveTimer);
    EXPECT_FALSE(second->untitledAutosavePath().isEmpty());
    EXPECT_EQ(secondFrame->frameTimerInterval(CChildFrame::AutosaveTimer), 5 * Minute);
}

TEST_F(ChildFrame, TabsActivateTheirViews)
{
    EXPECT_EQ(frame->tabView()->count(), 2);
    EXPECT_EQ(frame->tabView()->tabText(0), "Model");
    EXPECT_EQ(frame->tabView()->tabText(1), "Layout1");
    EXPECT_EQ(frame->getViewOfTab(1), frame->views[1]);
    // Tabs run from 0 to 1 here, and an index outside that range gives null on either side.
    EXPECT_EQ(frame->getViewOfTab(2), nullptr);
    EXPECT_EQ(frame->getViewOfTab(-1), nullptr);
    EXPECT_EQ(CChildFrame::ofView(frame->views[1]), frame);
    // A layout's view points to its layout; the model's view has none.
    EXPECT_NE(frame->views[1]->layout, nullptr);
    EXPECT_EQ(frame->views[0]->layout, nullptr);

    frame->activateView(1);
    EXPECT_EQ(frame->currentTab, 1);
    EXPECT_EQ(frame->activeView, frame->views[1]);
    // There is no tab 5, so the request is ignored and Layout1 stays current.
    frame->activateView(5);
    EXPECT_EQ(frame->currentTab, 1);
}

// A model view whose stored transform maps drawing units to window pixels
// one to one on a 200 x 200 window, with a line across its middle.
class Hover : public ChildFrame {
protected:
    void SetUp() override
    {
        ChildFrame::SetUp();
        view = frame->views[0];
        frame->activeView = view;
        // A 200 x 200 pixel view at one pixel per unit, the origin at its
        // centre: window pixel (x, y) shows about (x - 100, 100 - y).
        view->clientWidth = 200;
        view->clientHeight = 200;
        ViewportListsRef vp = view->viewports();
        vp.viewportZoom[0] = 1.0f;
        vp.viewportPanX[0] = 0.0;
        vp.viewportPanY[0] = 0.0;
        vp.viewportShiftX[0] = 0.0f;
        vp.viewportShiftY[0] = 0.0f;
        // Must follow the zoom, pan and shift values above, since the transforms are worked out
        // from them.
        view->updateTransforms();
        auto line = makePooledEntity<mmLine>();
        line->addPoint(mmPoint(-80, 0, 0));
        line->addPoint(mmPoint(80, 0, 0));
        line->updateExtent();
        line->shown = true;
        // The id is taken from the model before the line is added, and kept so that the tests can
        // compare hoverId with it.
        line->id = frame->drawing.model.nextEntityId();
        lineId = line->id;
        ASSERT_TRUE(AddEntity(frame->drawing.model, line));
    }

    // One tick with the cursor at (x, y), after it moved or rested.
    void tick(int x, int y, bool moved)
    {
        // Sets the view's fields directly in place of real mouse events. sceneDirty is cleared
        // first, so that a true value afterwards comes from this tick.
        view->cursorPixel = {x, y};
        view->mouseMoved = moved;
        view->sceneDirty = false;
        frame->timerFired(CChildFrame::HoverTimer);
    }

    CMyView* view = nullptr;
    // -1 stands for no entity, as in hoverId.
    int lineId = -1;
};

TEST_F(Hover, RestingOnAnEntityHighlightsItAndLeavingClearsIt)
{
    // Pixel (100, 100) is the origin, right on the line. The tick clears mouseMoved, so the next
    // one finds the cursor at rest.
    tick(100, 100, true);
    EXPECT_EQ(view->hoverId, -1) << "the highlight never starts while the cursor moves";
    EXPECT_FALSE(view->mouseMoved);

    // The highlight is drawn over the cached scene: a hover change costs
    // no redraw of the drawing.
    tick(100, 100, false);
    EXPECT_EQ(view->hoverId, lineId);
    EXPECT_FALSE(view->sceneDirty);

    // Pixel (110, 101) is about (10, -1), one unit below the line. That is near enough to keep a
    // highlight already shown, even while the cursor moves.
    tick(110, 101, true);
    EXPECT_EQ(view->hoverId, lineId);

    // Pixel (100, 40) is about (0, 60), far above the line. Leaving clears the highlight at once,
    // without waiting for the cursor to rest.
    tick(100, 40, true);
    EXPECT_EQ(view->hoverId, -1);
    EXPECT_FALSE(view->sceneDirty);
}

TEST_F(Hover, NoHighlightWhileSelectedOrBusy)
{
    struct Case {
        const char* what;
        bool selected;
        int commandId;
        bool hoverEnabled;
    };
    // Each case sets one obstacle and keeps the other two conditions favourable, so a failure
    // points to the one named.
    for (const Case& c : {Case{"selection", true, 0, true}, Case{"command", false, 4541, true},
                          Case{"drawing not ready", false, 0, false}}) {
        if (c.selected)
            frame->drawing.model.selection.add(lineId);
        else
            frame->drawing.model.selection.clear();
        view->commandId = c.commandId;
        view->hoverEnabled = c.hoverEnabled;
        view->hoverId = -1;
        // The cursor rests on the line, which would start the highlight if nothing stood in its
        // way.
        tick(100, 100, false);
        EXPECT_EQ(view->hoverId, -1) << c.what;
        EXPECT_FALSE(view->sceneDirty) << c.what;
    }
}

} // namespace
