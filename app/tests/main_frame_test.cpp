/*
 * Builds the program's main window and checks its panes, status bar, stored settings, drawing
 * windows and the services that other code calls. The fixture gives each test temporary settings,
 * reset global state and a message box handler that records instead of asking. Settings must be
 * written before build(), since building the frame reads them into its flags and the global
 * display state. Calls from worker threads and idle work take effect only when the event loop
 * runs, so those tests pump or wait before they check.
 */
#include "app_state.h"
#include "child_frame.h"
#include "command_output_impl.h"
#include "document.h"
#include "drawing_view_widget.h"
#include "frame_services.h"
#include "main_frame.h"
#include "message_box.h"
#include "my_view.h"
#include "panes.h"
#include "panes_command_window.h"
#include "render_state.h"
#include "settings_store.h"
#include "status_bar.h"
#include "system_variables.h"
#include "temp_environment.h"

#include <QApplication>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <QThread>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Qt allows one application object per process, so an existing one is reused. The argument count
// and array are static because QApplication keeps referring to them for as long as it lives.
void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "main_frame_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// Runs the event loop for a while, waiting when idle as the program does.
void waitMs(int ms)
{
    QEventLoop loop;
    // The timer must be set before exec(), which returns only when something quits the loop.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A built main frame over fresh settings; message boxes are captured.
class MainFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }

    // The temporary settings folder comes first, so that whatever reads or stores settings later
    // works there. The global state is then put back to its defaults, because earlier tests in the
    // same process may have changed it.
    void SetUp() override
    {
        xdg_ = std::make_unique<ScopedTempXdg>();
        renderState() = RenderState{};
        displaySettings() = DisplaySettings{};
        InitSystemVariables();
        // Answers Yes to everything, so no test stops at a real box. The calling thread is
        // recorded too, which lets a test prove where a message was shown.
        previousHandler_ = setMessageBoxHandler([this](const QString& text, MessageQuestion) {
            messages_.push_back(text);
            messageThreads_.push_back(QThread::currentThread());
            return MessageAnswer::Yes;
        });
    }

    // The frame goes first, while the capturing handler and the temporary settings are still there
    // for anything it does on closing. The handler refers to this fixture, so it must be replaced
    // before the fixture is gone.
    void TearDown() override
    {
        frame_.reset();
        setMessageBoxHandler(previousHandler_);
        xdg_.reset();
    }

    // Kept out of SetUp so that a test can store settings first. The check is an EXPECT because a
    // gtest ASSERT cannot be used in a function that returns a value.
    CMainFrame& build()
    {
        frame_ = std::make_unique<CMainFrame>();
        EXPECT_TRUE(frame_->LoadFrame());
        return *frame_;
    }

    std::unique_ptr<ScopedTempXdg> xdg_;
    std::unique_ptr<CMainFrame> frame_;
    MessageBoxHandler previousHandler_;
    std::vector<QString> messages_;
    // Runs parallel to messages_: entry n is the thread on which message n was shown.
    std::vector<QThread*> messageThreads_;
};

// ---- Construction -----------------------------------------------------------

TEST_F(MainFrameTest, PanesCarryTheirCaptionsAndDockWhereTheyBelong)
{
    CMainFrame& frame = build();
    frame.show();

    struct PaneCase {
        CCustomPane* pane;
        const char* caption;
        int id;
        Qt::DockWidgetArea area;
        // The command pane may dock only at the bottom; the other two may go to any side.
        Qt::DockWidgetAreas allowed;
    };
    const PaneCase cases[] = {
        {frame.propertiesPane, "Properties", 150, Qt::RightDockWidgetArea, Qt::AllDockWidgetAreas},
        {frame.blockExplorerPane, "Block Explorer", 321, Qt::RightDockWidgetArea, Qt::AllDockWidgetAreas},
        {frame.commandPane, "Command Window", 320, Qt::BottomDockWidgetArea, Qt::BottomDockWidgetArea},
    };
    for (const PaneCase& c : cases) {
        // Ends the test on a missing pane, since the lines below use the pointer.
        ASSERT_NE(c.pane, nullptr) << c.caption;
        EXPECT_EQ(c.pane->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(c.pane->paneId(), c.id) << c.caption;
        EXPECT_EQ(frame.dockWidgetArea(c.pane), c.area) << c.caption;
        EXPECT_EQ(c.pane->allowedAreas(), c.allowed) << c.caption;
        EXPECT_TRUE(c.pane->isVisible()) << c.caption;
        ASSERT_NE(c.pane->hostedDialog(), nullptr) << c.caption;
        EXPECT_EQ(c.pane->widget(), c.pane->hostedDialog()) << c.caption;
        EXPECT_EQ(c.pane->hostedDialog()->palette().color(QPalette::Window), QColor(70, 70, 70)) << c.caption;
    }
    EXPECT_EQ(frame.propertiesPane->hostedDialog(), frame.propertiesPalette);
    EXPECT_EQ(frame.blockExplorerPane->hostedDialog(), frame.blockExplorer);
    EXPECT_EQ(frame.commandPane->hostedDialog(), frame.commandDialog);
    // The block explorer sits below the Properties pane.
    EXPECT_GT(frame.blockExplorerPane->geometry().top(), frame.propertiesPane->geometry().top());
    EXPECT_TRUE(frame.propertiesPaneVisible);
    EXPECT_TRUE(frame.commandPaneVisible);
    EXPECT_TRUE(frame.blockExplorerPaneVisible);
}

TEST_F(MainFrameTest, CreationSetsTitleTabsDrawingAidsAndCommandNames)
{
    CMainFrame& frame = build();
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Tarvex 2017"));
    EXPECT_TRUE(frame.windowState() & Qt::WindowMaximized);
    ASSERT_NE(frame.mdiArea(), nullptr);
    EXPECT_EQ(frame.mdiArea()->viewMode(), QMdiArea::TabbedView);
    EXPECT_TRUE(frame.mdiArea()->tabsClosable());
    // 0x2E has four bits set, 2 + 4 + 8 + 32, as many as the snap menu has entries, and those
    // start out checked.
    EXPECT_EQ(frame.snapModes, 0x2E);
    EXPECT_TRUE(frame.osnapOn);
    EXPECT_TRUE(frame.otrackOn);
    ASSERT_EQ(frame.commandNames.size(), 60u);
    EXPECT_EQ(frame.commandNames.front(), L"3DORBIT");
    EXPECT_EQ(frame.commandNames.back(), L"ZOOM");
    EXPECT_EQ(frame.activeChildFrame, nullptr);
    EXPECT_EQ(frame.currentView, nullptr);
    EXPECT_TRUE(frame.statusBarReady);
    EXPECT_FALSE(frame.LoadFrame()) << "the frame is built once";
}

TEST_F(MainFrameTest, ConstructionAloneTurnsTheGridOnAndNothingElse)
{
    // Set to false so that the constructor's change to the global flag can be seen.
    renderState().gridDisplay = false;
    // Made directly, not through build(), because LoadFrame must not run here.
    CMainFrame frame;
    EXPECT_TRUE(frame.gridOn);
    EXPECT_TRUE(renderState().gridDisplay);
    EXPECT_FALSE(frame.statusBarReady);
    EXPECT_EQ(frame.snapModes, 0);
    EXPECT_FALSE(frame.osnapOn);
    // Status-bar updates before the bar is built change nothing.
    frame.setCoordText(QStringLiteral("1,2"));
    frame.setSpaceText(true);
    frame.showProgress(QStringLiteral("x"));
    frame.setProgressPos(50);
    frame.hideProgress();
    // The bar is still null, so the five calls above must each cope without it.
    EXPECT_EQ(frame.statusBar, nullptr);
}

// ---- Drawing-aid settings ---------------------------------------------------

struct AidCase {
    const char* name;
    // An empty value means that the key is missing from the settings.
    std::optional<int> dynInput;
    std::optional<int> dispLineWeight;
    std::optional<int> dispGridLines;
    // The flags expected once the frame is built.
    bool dyn, lwt, grid;
};

class DrawingAidSettingsTest : public MainFrameTest, public ::testing::WithParamInterface<AidCase> {};

TEST_P(DrawingAidSettingsTest, TogglesFollowTheStoredValuesAndMissingOnesAreStoredAsOn)
{
    const AidCase& c = GetParam();
    const std::pair<const char*, std::optional<int>> stored[] = {
        {"dynInput", c.dynInput}, {"dispLineWeight", c.dispLineWeight}, {"dispGridLines", c.dispGridLines}};
    // Must happen before build(): the flags are settled there, and missing keys are stored then.
    for (const auto& [key, value] : stored)
        if (value)
            settings::writeInt(key, *value);

    CMainFrame& frame = build();
    EXPECT_EQ(frame.dynInputOn, c.dyn);
    EXPECT_EQ(frame.lineWeightOn, c.lwt);
    EXPECT_EQ(frame.gridOn, c.grid);
    // The values entity drawing and the scene pass read.
    EXPECT_EQ(displaySettings().lineWeightDisplay, c.lwt);
    EXPECT_EQ(renderState().gridDisplay, c.grid);
    // A stored number is left as it was, so 7 stays 7 although it just means "on"; a missing key
    // now reads 1.
    for (const auto& [key, value] : stored)
        EXPECT_EQ(settings::readInt(key), value ? *value : 1) << key;

    // The toggles show the flags.
    EXPECT_EQ(frame.statusBar->toggle(TarvexStatusBar::DynId)->isChecked(), c.dyn);
    EXPECT_EQ(frame.statusBar->toggle(TarvexStatusBar::LwtId)->isChecked(), c.lwt);
    EXPECT_EQ(frame.statusBar->toggle(TarvexStatusBar::GridId)->isChecked(), c.grid);
    // OSNAP has no stored value among these, so it is on in every case.
    EXPECT_TRUE(frame.statusBar->toggle(TarvexStatusBar::OsnapId)->isChecked());
}

INSTANTIATE_TEST_SUITE_P(
    Settings, DrawingAidSettingsTest,
    ::testing::Values(AidCase{"first_start", std::nullopt, std::nullopt, std::nullopt, true, true, true},
                      AidCase{"all_off", 0, 0, 0, false, false, false},
                      AidCase{"line_weight_7", std::nullopt, 7, 0, true, true, false}),
    [](const ::testing::TestParamInfo<AidCase>& info) { return std::string(info.param.name); });

// ---- Status bar -------------------------------------------------------------

TEST_F(MainFrameTest, StatusBarHasItsElementsInOrder)
{
    CMainFrame& frame = build();
    TarvexStatusBar* bar = frame.statusBar;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(frame.QMainWindow::statusBar(), bar);

    struct ElementCase {
        int id;
        const char* text;
        const char* tip;
    };
    // In order from left to right. The views' text setters rely on this order below, with
    // coordinates at 0 and MODEL/PAPER at 3.
    const ElementCase expected[] = {
        {101, "COORDS", "World coordinates"}, {103, "OSNAP", "Object snap"},
        {107, "OTRACK", "Object tracking lines"}, {106, "MODEL", "Model/Paper"},
        {108, "DYN", "Dynamic input"}, {109, "LWT", "Line weight"},
        {102, "GRID", "Grid lines"}, {-1, "", ""},
    };
    ASSERT_EQ(bar->elementCount(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(bar->elementId(i), expected[i].id) << i;
        EXPECT_EQ(bar->elementText(i), QString::fromLatin1(expected[i].text)) << i;
        EXPECT_EQ(bar->element(i)->toolTip(), QString::fromLatin1(expected[i].tip)) << i;
    }
    // The message text and the progress bar are extended elements, numbered separately from the
    // eight above.
    EXPECT_EQ(bar->textPane(), bar->extendedElement(0));
    EXPECT_EQ(bar->textPane()->id(), 338);
    EXPECT_TRUE(bar->extendedText().isEmpty());
    EXPECT_TRUE(bar->textPane()->alignment() & Qt::AlignRight);
    EXPECT_EQ(bar->progressBar(), bar->extendedElement(1));
    EXPECT_EQ(bar->progressBar()->size(), QSize(200, 22));
    EXPECT_EQ(bar->progressBar()->minimum(), 0);
    EXPECT_EQ(bar->progressBar()->maximum(), 100);
    EXPECT_EQ(bar->progressBar()->value(), 0);
    EXPECT_TRUE(bar->progressBar()->isHidden());

    // The text panes are wide enough for their sizing texts.
    const QFontMetrics metrics(bar->coordinatePane()->font());
    // Measured with the pane's own font, so the check holds whatever font the machine has: 44
    // signs for the coordinates and 47 for the message text.
    EXPECT_GE(bar->coordinatePane()->sizeHint().width(), metrics.horizontalAdvance(QString(44, '#')));
    EXPECT_GE(bar->textPane()->sizeHint().width(), metrics.horizontalAdvance(QString(47, '#')));
    EXPECT_EQ(bar->coordinatePane()->palette().color(QPalette::Window), QColor(0x50, 0x50, 0x50));
    EXPECT_EQ(bar->coordinatePane()->palette().color(QPalette::WindowText), QColor(Qt::white));

    // Menu 139 hangs off OSNAP, which stays a command of its own.
    QToolButton* osnap = bar->toggle(TarvexStatusBar::OsnapId);
    EXPECT_EQ(osnap->menu(), bar->snapMenu());
    EXPECT_EQ(osnap->popupMode(), QToolButton::MenuButtonPopup);
    QStringList items;
    for (QAction* action : bar->snapMenu()->actions()) {
        items << action->text();
        EXPECT_TRUE(action->isChecked()) << action->text().toStdString();
    }
    EXPECT_EQ(items, (QStringList{"End-Point", "Perpendicular", "Intersection", "Nearest"}));
}

// A click travels from the toggle as a command id to the frame, which changes its own flag and
// then sets the button to match. The button and the flag are therefore checked separately.
TEST_F(MainFrameTest, ToggleClicksSendTheirCommandAndTheFrameDecidesTheState)
{
    CMainFrame& frame = build();
    std::vector<int> commands;
    QObject::connect(frame.statusBar, &TarvexStatusBar::commandTriggered,
                     [&commands](int id) { commands.push_back(id); });
    QToolButton* grid = frame.statusBar->toggle(TarvexStatusBar::GridId);
    ASSERT_TRUE(grid->isChecked());
    grid->click();
    EXPECT_FALSE(frame.gridOn);
    EXPECT_FALSE(grid->isChecked());
    frame.statusBar->snapMenu()->actions().at(1)->trigger();
    EXPECT_FALSE(frame.statusBar->snapMenu()->actions().at(1)->isChecked());
    // Entry 1 of the snap menu is Perpendicular; its bit must have left the mask along with the
    // check mark.
    EXPECT_EQ(frame.snapModes & CMainFrame::SnapPerpendicular, 0);
    EXPECT_EQ(commands, (std::vector<int>{102, 32870}));
}

TEST_F(MainFrameTest, CoordinateAndSpaceTextsGoToTheirOwnElements)
{
    CMainFrame& frame = build();
    frame.setCoordText(QStringLiteral("12.5000,3.0000,0.0000"));
    EXPECT_EQ(frame.statusBar->elementText(0), QStringLiteral("12.5000,3.0000,0.0000"));
    frame.setSpaceText(true);
    EXPECT_EQ(frame.statusBar->elementText(3), QStringLiteral("PAPER"));
    EXPECT_EQ(frame.statusBar->elementText(0), QStringLiteral("12.5000,3.0000,0.0000"));
    // This is the free function, not the frame's member, and it must end up at the same bar.
    statusBar().setSpaceText(false); // the views' link
    EXPECT_EQ(frame.statusBar->elementText(3), QStringLiteral("MODEL"));
}

TEST_F(MainFrameTest, ProgressShowsMovesClampsAndHides)
{
    CMainFrame& frame = build();
    frame.show();
    QProgressBar* bar = frame.statusBar->progressBar();
    frame.showProgress(QStringLiteral("Initializing..."));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(frame.statusBar->extendedText(), QStringLiteral("Initializing..."));

    // QProgressBar ignores values outside its range, so the limiting has to be done before it. The
    // 150 after 100 would look right either way; the -7 that follows is the telling one, since an
    // ignored value would leave the bar at 100 instead of 0.
    const std::pair<int, int> positions[] = {{42, 42}, {100, 100}, {150, 100}, {-7, 0}, {0, 0}, {16, 16}};
    for (const auto& [position, shown] : positions) {
        frame.setProgressPos(position);
        EXPECT_EQ(bar->value(), shown) << position;
    }

    frame.hideProgress();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(frame.statusBar->extendedText().isEmpty());
}

// ---- Services for the lower folders ----------------------------------------

TEST_F(MainFrameTest, WorkerThreadCallsArePostedToTheUiThreadInOrder)
{
    CMainFrame& frame = build();
    frame.show();
    // The worker calls the same services as the UI thread would. They must return without waiting
    // for it: the UI thread is blocked in join() below, and a waiting call would hang both.
    std::thread worker([] {
        frameServices().showProgress(L"Loading...");
        frameServices().setProgressPos(30);
        frameServices().messageBox(L"ERROR: An unspecified error occurred.");
    });
    worker.join();
    // Nothing has happened yet: the calls wait for the UI thread.
    EXPECT_TRUE(frame.statusBar->progressBar()->isHidden());
    EXPECT_TRUE(messages_.empty());

    // Delivers the queued calls in the order they were made. The position 30 has to come after the
    // bar is shown, and the message comes last.
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame.statusBar->progressBar()->isVisible());
    EXPECT_EQ(frame.statusBar->extendedText(), QStringLiteral("Loading..."));
    EXPECT_EQ(frame.statusBar->progressBar()->value(), 30);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], QStringLiteral("ERROR: An unspecified error occurred."));
    // The box was opened on the frame's thread although a worker asked for it.
    EXPECT_EQ(messageThreads_[0], frame.thread());

    // On the UI thread the call runs at once.
    frameServices().hideProgress();
    EXPECT_FALSE(frame.statusBar->progressBar()->isVisible());
}

TEST_F(MainFrameTest, ServicesAreInstalledWithTheFrameAndRemovedWithIt)
{
    build();
    frameServices().messageBox(L"one");
    EXPECT_TRUE(frameServices().resetLineTypeComboFont());
    frame_.reset();
    // With the frame gone this text is dropped without a box, so "one" stays the only message, and
    // the font reset reports false.
    frameServices().messageBox(L"two");
    EXPECT_FALSE(frameServices().resetLineTypeComboFont());
    EXPECT_EQ(messages_, (std::vector<QString>{"one"}));
}

TEST_F(MainFrameTest, LineTypeHintIsShownOnceWhileTheVariableAllowsIt)
{
    build();
    // With the variable at 1 the first call shows the hint and sets it to 0, so the second call
    // shows nothing.
    ASSERT_TRUE(SetSysVarInt(L"SHOWLTYPEMSG", 1));
    frameServices().onLineTypeTip();
    frameServices().onLineTypeTip();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], QStringLiteral("If need more line types, update file tarv.lin\nin folder ") +
                                QCoreApplication::applicationDirPath() + QStringLiteral("/support"));
    EXPECT_EQ(GetSysVar(L"SHOWLTYPEMSG").intValue, 0);
    // The 0 is stored in the settings as well as held in the variable.
    EXPECT_EQ(settings::readInt("showLTypeMsg"), 0);
}

TEST_F(MainFrameTest, RendererMessagesReachTheCommandHistoryWhileEchoIsOn)
{
    CMainFrame& frame = build();
    commandOutput().echoMessage(L"Warning: first");
    ASSERT_TRUE(SetSysVarInt(L"CMDECHO", 0));
    commandOutput().echoMessage(L"Warning: hidden");
    ASSERT_TRUE(SetSysVarInt(L"CMDECHO", 1));
    std::thread worker([] { commandOutput().echoMessage(L"Warning: from a worker"); });
    // Joining first makes sure the worker's message is queued before the events are processed;
    // otherwise the check could run too early.
    worker.join();
    QCoreApplication::processEvents();
    // Each message starts on a new line. The one sent while CMDECHO was 0 is lost, not held back
    // until echo returns.
    EXPECT_EQ(frame.commandDialog->historyText(), QStringLiteral("\nWarning: first\nWarning: from a worker"));
}

// ---- Idle regeneration ------------------------------------------------------

TEST_F(MainFrameTest, PendingRegenerationIsClearedOnceTheLoopIsIdle)
{
    CMainFrame& frame = build();
    appState().regenPending = true;
    // The request is served when the loop falls idle, so the loop has to run for a moment. No
    // drawing is open here, and the flag must clear all the same.
    waitMs(50);
    EXPECT_FALSE(appState().regenPending);
    EXPECT_FALSE(frame.idleRegenerationArmed());
}

// A drawing window in the frame, active, with its model view as the
// active view.
CChildFrame* openChild(CMainFrame& frame, const QString& title)
{
    auto* child = new CChildFrame(&frame);
    frame.addChildFrame(child);
    child->document()->setTitle(title);
    child->show();
    frame.mdiArea()->setActiveSubWindow(child);
    // Set by hand, so that the tests do not depend on the view having received focus.
    child->activeView = child->views.front();
    return child;
}

struct IdleCase {
    const char* name;
    // The command the view claims to be running; 0 means none.
    int commandId;
    bool regenerated;
};

class IdleRegenerationTest : public MainFrameTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleRegenerationTest, TheActiveViewIsRegeneratedUnlessACommandRuns)
{
    const IdleCase& c = GetParam();
    CMainFrame& frame = build();
    frame.show();
    CChildFrame* child = openChild(frame, QStringLiteral("site.dxf"));
    CMyView* view = child->activeView;
    auto* widget = qobject_cast<DrawingViewStandIn*>(child->widgetOfView(view));
    ASSERT_NE(widget, nullptr);
    renderState().viewsActivated = true;
    // The view's deferred activation and the frame's first-regeneration timer
    // regenerate on their own: let both run first.
    waitMs(std::max(CMyView::ActivationIntervalMs, CMainFrame::FirstRegenIntervalMs) * 2);
    // Put in place after the timers have run, so that any change seen later comes from the pending
    // request. A cleared sceneDirty and the repaint count taken here are the two marks of a
    // regeneration.
    view->commandId = c.commandId;
    view->sceneDirty = false;
    const int repaintsBefore = widget->repaintRequests();

    appState().regenPending = true;
    waitMs(50);
    // The request is used up even while a command runs: it is dropped, not kept for when the
    // command ends.
    EXPECT_FALSE(appState().regenPending);
    EXPECT_EQ(view->sceneDirty, c.regenerated);
    EXPECT_EQ(widget->repaintRequests() > repaintsBefore, c.regenerated);

    // Nothing pending: an idle loop regenerates nothing.
    view->sceneDirty = false;
    waitMs(30);
    EXPECT_FALSE(view->sceneDirty);
    // Takes the made-up command back before TearDown destroys the frame.
    view->commandId = 0;
}

INSTANTIATE_TEST_SUITE_P(Commands, IdleRegenerationTest,
                         ::testing::Values(IdleCase{"no_command", 0, true}, IdleCase{"line_running", 5101, false}),
                         [](const ::testing::TestParamInfo<IdleCase>& info) { return std::string(info.param.name); });

// ---- The active drawing window ----------------------------------------------

TEST_F(MainFrameTest, TheActiveDrawingNamesTheWindowAndIsForgottenWhenItCloses)
{
    CMainFrame& frame = build();
    frame.show();
    CChildFrame* first = openChild(frame, QStringLiteral("site.dxf"));
    EXPECT_EQ(frame.activeChildFrame, first);
    EXPECT_EQ(frame.activeMdiChild(), first);
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("site.dxf - Tarvex 2017"));
    // Renaming the open document must reach the window title without the drawing being activated
    // again.
    first->document()->setTitle(QStringLiteral("site.bak"));
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("site.bak - Tarvex 2017"));

    CChildFrame* second = openChild(frame, QStringLiteral("Drawing2"));
    EXPECT_EQ(frame.activeChildFrame, second);
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Drawing2 - Tarvex 2017"));

    delete second;
    QCoreApplication::processEvents();
    // Only the address is compared, as the window behind it is already deleted.
    EXPECT_NE(frame.activeChildFrame, second);
    delete first;
    QCoreApplication::processEvents();
    // With the last drawing closed, both pointers must be null and the title must lose its
    // document part.
    EXPECT_EQ(frame.activeChildFrame, nullptr);
    EXPECT_EQ(frame.currentView, nullptr);
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Tarvex 2017"));
}

TEST_F(MainFrameTest, SaveShortcutSavesTheActiveDrawing)
{
    CMainFrame& frame = build();
    frame.show();
    ScopedTempDir folder;
    CChildFrame* child = openChild(frame, QStringLiteral("site.dxf"));
    const QString path = QString::fromStdString(folder.file("site.dxf"));
    // Gives the document a file to go to, so saving needs no question; the empty message list
    // below confirms that none was asked.
    child->document()->setPathName(path);

    // Looks the action up by its shortcut, so the test also fails if the key is not bound on the
    // frame itself.
    QAction* save = nullptr;
    for (QAction* action : frame.actions())
        if (action->shortcut() == QKeySequence(QKeySequence::Save))
            save = action;
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    save->trigger();
    // The temporary folder was new, so the file can only come from this save.
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_TRUE(messages_.empty());
}

// ---- Dropped files ----------------------------------------------------------

TEST_F(MainFrameTest, OnlyLocalFilesAreAcceptedForDropping)
{
    CMainFrame& frame = build();
    EXPECT_TRUE(frame.acceptDrops());
    struct DropCase {
        const char* url;
        bool accepted;
    };
    const DropCase cases[] = {{"file:///tmp/site.dxf", true}, {"https://example.org/site.dxf", false}};
    for (const DropCase& c : cases) {
        QMimeData data;
        data.setUrls({QUrl(QString::fromLatin1(c.url))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Starts out refused, so an accepted event must have been accepted by the frame.
        enter.setAccepted(false);
        QCoreApplication::sendEvent(&frame, &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted) << c.url;
    }
}

// ---- The drawing view's stand-in ---------------------------------------------

TEST_F(MainFrameTest, StandInHooksTheViewUpAndLetsGoOfItWhenDetached)
{
    ASSERT_FALSE(drawingViewsUseGL());
    // Declared before the widget, so the widget is destroyed first and the view it points to is
    // still alive.
    CMyView view;
    std::unique_ptr<QWidget> widget(createDrawingViewWidget(&view));
    auto* standIn = qobject_cast<DrawingViewStandIn*>(widget.get());
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(drawingViewOf(widget.get()), &view);
    EXPECT_EQ(view.host, static_cast<ViewHost*>(standIn));
    EXPECT_EQ(view.window, static_cast<ViewWindow*>(&standIn->link()));
    EXPECT_EQ(view.timers, static_cast<ViewTimerService*>(&standIn->link().timers()));

    widget->resize(320, 200);
    // Qt holds back the resize event of a hidden widget until it is shown, so the view learns its
    // size here. The aspect ratio is 320 / 200 = 1.6.
    widget->show();
    EXPECT_EQ(view.clientWidth, 320);
    EXPECT_EQ(view.clientHeight, 200);
    EXPECT_DOUBLE_EQ(view.aspectRatio, 1.6);

    view.host->requestRepaint();
    EXPECT_EQ(standIn->repaintRequests(), 1);

    // A view timer fires through Qt and the view stops it itself.
    view.timers->startTimer(CMyView::TrackingTimer, 5);
    // The interval of a running timer; -1, as seen below, means that it has stopped.
    EXPECT_EQ(standIn->link().timers().interval(CMyView::TrackingTimer), 5);
    waitMs(50);
    EXPECT_EQ(standIn->link().timers().interval(CMyView::TrackingTimer), -1);

    // Cuts both directions: the widget forgets the view, and the view's host becomes null. Its
    // window and timers point to silent objects instead, so the view still has something to call.
    detachDrawingView(widget.get());
    EXPECT_EQ(drawingViewOf(widget.get()), nullptr);
    EXPECT_EQ(view.host, nullptr);
    EXPECT_EQ(view.window, &silentWindow());
    EXPECT_EQ(view.timers, &silentTimers());
    widget->resize(100, 100); // no longer reaches the view
    EXPECT_EQ(view.clientWidth, 320);
}

} // namespace
