/*
 * Builds the main window around a tabbed area of drawing windows and passes shortcuts, drops and
 * file commands to the active drawing or the application. LoadFrame calls OnCreate, which makes
 * the ribbon, status bar and panes and then installs the frame's own members as program-wide
 * services; the destructor withdraws them. The drawing aid flags are kept apart from the status
 * bar, which shows them only when showToggleStates runs. A wanted regeneration waits as a flag in
 * AppState until the event loop is about to sleep, when a timer hands it to the active view.
 */
#include "main_frame.h"

#include "app_settings.h"
#include "app_state.h"
#include "child_frame.h"
#include "command_table.h"
#include "command_output_impl.h"
#include "document.h"
#include "drawing_view_widget.h"
#include "frame_services.h"
#include "gl_extension.h"
#include "my_view.h"
#include "offscreen_pictures.h"
#include "panes.h"
#include "panes_command_window.h"
#include "output_job_dialog.h"
#include "print_commands.h"
#include "application_menu.h"
#include "layer_combo.h"
#include "main_frame_commands.h"
#include "ribbon.h"
#include "ribbon_elements.h"
#include "properties_palette_hook.h"
#include "render_state.h"
#include "raster_insertion.h"
#include "selection_set.h"
#include "status_bar.h"
#include "tarvex_app.h"
#include "view_keys.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QProgressBar>
#include <QUrl>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

namespace {

// ---- The cursor pictures: dark on white, 24-bit ----------------------------

QImage whiteImage(int width, int height)
{
    // RGB888 stores three bytes a pixel, which bottomUpBgr relies on when it steps through a row
    // by x * 3.
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(Qt::white);
    return image;
}

QImage panHandImage()
{
    QImage image = whiteImage(32, 32);
    QPainter p(&image);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(8, 14, 17, 14), 4, 4);   // palm
    hand.addRoundedRect(QRectF(8, 5, 4, 12), 2, 2);     // fingers
    hand.addRoundedRect(QRectF(12, 3, 4, 13), 2, 2);
    hand.addRoundedRect(QRectF(16, 4, 4, 12), 2, 2);
    hand.addRoundedRect(QRectF(20, 7, 4, 10), 2, 2);
    hand.addRoundedRect(QRectF(3, 15, 8, 4), 2, 2);     // thumb
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    // The rounded rectangles overlap; simplified() merges them into one outline, without which the
    // finger edges would be drawn across the palm.
    p.drawPath(hand.simplified());
    return image;
}

QImage pickBoxImage()
{
    QImage image = whiteImage(16, 16);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(4, 4, 6, 6); // a 7 x 7 outline
    return image;
}

QImage crosshairImage()
{
    QImage image(1, 1, QImage::Format_RGB888);
    image.fill(Qt::black);
    return image;
}

QImage zoomImage()
{
    QImage image = whiteImage(32, 32);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 2));
    p.drawEllipse(QPointF(13, 13), 8, 8);
    p.setPen(QPen(Qt::black, 4));
    p.drawLine(QPointF(19, 19), QPointF(28, 28));
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(24, 4), QPointF(30, 4)); // plus
    p.drawLine(QPointF(27, 1), QPointF(27, 7));
    p.drawLine(QPointF(2, 29), QPointF(8, 29)); // minus
    return image;
}

// The picture as bottom-up rows of blue, green, red bytes without padding.
std::vector<unsigned char> bottomUpBgr(const QImage& image, bool invert)
{
    std::vector<unsigned char> bytes;
    bytes.reserve(static_cast<size_t>(image.width()) * static_cast<size_t>(image.height()) * 3);
    // OpenGL takes the first row of a texture as its bottom, while QImage stores the top row
    // first, so the rows are read from the last one up.
    for (int y = image.height() - 1; y >= 0; --y) {
        // QImage pads each row to a multiple of four bytes, so every row's start is asked for
        // instead of being counted on from the row before.
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            // Runs through bytes 2, 1, 0 of the pixel: red 10, green 20, blue 30 comes out as 30,
            // 20, 10, or as 225, 235, 245 when inverted.
            for (int c = 2; c >= 0; --c) {
                const unsigned char b = row[x * 3 + c];
                bytes.push_back(invert ? static_cast<unsigned char>(255 - b) : b);
            }
        }
    }
    return bytes;
}

QIcon propertiesIcon(bool hiColour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QPen(hiColour ? QColor(30, 30, 30) : QColor(Qt::black), 1));
    p.setBrush(hiColour ? QColor(250, 240, 200) : QColor(Qt::white));
    p.drawRect(2, 1, 11, 13);
    p.setPen(QPen(hiColour ? QColor(192, 90, 0) : QColor(Qt::black), 1));
    // y takes the values 4, 7 and 10, which puts three lines on the sheet.
    for (int y = 4; y <= 11; y += 3)
        p.drawLine(4, y, 11, y);
    return QIcon(QPixmap::fromImage(image));
}

// Goes by the location alone, not by the file's extension or content: any local path passes, while
// a web address dragged from a browser does not.
bool isDrawingFile(const QUrl& url)
{
    return url.isLocalFile() && !url.toLocalFile().isEmpty();
}

} // namespace

// Puts the drawing aids into a known state before any window part exists. OnCreate later switches
// the snaps and tracking on and reads dynamic input, line weight and grid from the settings.
CMainFrame::CMainFrame()
    : recentCommands(appState().recentCommands),
      commandNames(appState().commandNames),
      lineTypes(masterLineTypes()),
      snapModes(appState().snapModes),
      osnapOn(appState().osnapOn),
      otrackOn(appState().otrackOn),
      dynInputOn(appState().dynInputOn),
      lineWeightOn(displaySettings().lineWeightDisplay),
      gridOn(renderState().gridDisplay),
      services_(*this),
      statusLink_(*this)
{
    gridOn = true;
    recentCommands.clear();
    commandNames.clear();
    snapModes = 0;
    osnapOn = false;
    otrackOn = false;
    dynInputOn = false;
    // A single shot of zero length fires once, on the event loop's next pass. The aboutToBlock
    // handler set up in OnCreate starts it.
    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(0);
    connect(&idleTimer_, &QTimer::timeout, this, &CMainFrame::idleRegeneration);
}

CMainFrame::~CMainFrame()
{
    updateAfterEvents_.reset(); // no update of a frame being taken apart
    // The drawing windows close while the frame they report to is whole.
    if (mdiArea_) {
        // subWindowList returns a list of its own, so deleting a window, which takes it out of the
        // area, does not disturb the loop.
        for (QMdiSubWindow* window : mdiArea_->subWindowList())
            delete window;
    }
    // Each service is withdrawn only if it is still this frame's own. One installed by other code
    // in the meantime stays in place, and no global is left pointing at a member that is about to
    // be destroyed.
    if (&frameServices() == &services_)
        setFrameServices(nullptr);
    if (&commandOutput() == commandOutput_.get())
        setCommandOutput(nullptr);
    if (&::statusBar() == &statusLink_)
        ::setStatusBar(nullptr);
    if (&printerMetricsSource() == &printerMetrics_)
        setPrinterMetricsSource(nullptr);
    if (&commandDialogs() == &commandDialogs_)
        setCommandDialogs(nullptr);
}

bool CMainFrame::LoadFrame()
{
    if (created_)
        return false;
    if (OnCreate() != 0)
        return false;
    // Without a window manager the maximised state is not applied: the
    // window covers the screen's work area by itself.
    if (QScreen* display = screen())
        setGeometry(display->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    return true;
}

int CMainFrame::OnCreate()
{
    if (created_)
        return -1;
    // Set before the work starts, so a creation that fails halfway counts too: a second LoadFrame
    // on the same object returns false instead of building the parts twice.
    created_ = true;

    commandNames.assign(commandBoxNames().begin(), commandBoxNames().end());
    // The extension modules load before anything else of the frame exists.
    fireFrameCreating(*this);
    setAcceptDrops(true);
    createMdiArea();
    createShortcuts();
    if (!createRibbon())
        return -1;

    statusBar = new TarvexStatusBar(this);
    // Three things share this name: the frame's member statusBar, which hides QMainWindow's
    // function, and the global service reached with a leading ::. The qualifiers keep them apart.
    QMainWindow::setStatusBar(statusBar);
    connect(statusBar, &TarvexStatusBar::commandTriggered, this, &CMainFrame::OnCommand);

    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks);
    createDockingPanes();
    propertiesPane->setAllowedAreas(Qt::AllDockWidgetAreas);
    blockExplorerPane->setAllowedAreas(Qt::AllDockWidgetAreas);
    commandPane->setAllowedAreas(Qt::BottomDockWidgetArea);
    addDockWidget(Qt::RightDockWidgetArea, propertiesPane);
    addDockWidget(Qt::BottomDockWidgetArea, commandPane);
    // The split needs propertiesPane to be docked already; it then puts the Block Explorer below
    // it in the same column.
    splitDockWidget(propertiesPane, blockExplorerPane, Qt::Vertical);
    // The sizes act as shares when the column has another height: 400 to 200 gives Properties
    // about two thirds and the Block Explorer one third.
    resizeDocks({propertiesPane, blockExplorerPane}, {400, 200}, Qt::Vertical);
    resizeDocks({propertiesPane}, {200}, Qt::Horizontal);
    resizeDocks({commandPane}, {100}, Qt::Vertical);

    updateFrameTitle();

    // These three start from fixed values on each run; readDrawingAidSettings does not touch them.
    snapModes = SnapNearest | SnapEndPoint | SnapIntersection | SnapPerpendicular;
    osnapOn = true;
    otrackOn = true;
    readDrawingAidSettings();

    statusBarReady = true;
    // The elements must exist before showToggleStates, which returns at once without them, and the
    // settings must have been read by then, or the buttons would show the constructor's values.
    createStatusBar();
    showToggleStates();

    currentView = nullptr;
    firstRegenTimerId_ = startTimer(FirstRegenIntervalMs);
    // The command states are brought up to date after the events the
    // program handles, never by a poll while it rests.
    updateAfterEvents_ = std::make_unique<UpdateAfterEvents>([this] { updateCommandStates(); });
    updateCommandStates();

    // The output writes to commandDialog, so this has to come after createDockingPanes.
    commandOutput_ = std::make_unique<CommandWindowOutput>(commandDialog);
    setCommandOutput(commandOutput_.get());
    setFrameServices(&services_);
    ::setStatusBar(&statusLink_);
    setPrinterMetricsSource(&printerMetrics_);
    setCommandDialogs(&commandDialogs_);
    installRasterInsertion();

    // The deferred regeneration runs once the event loop has nothing else
    // to do.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread())) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            // aboutToBlock comes each time the loop is about to sleep, so a timer already waiting
            // is left alone. The pending timer wakes the loop again and idleRegeneration runs
            // outside this signal.
            if (appState().regenPending && !idleTimer_.isActive())
                idleTimer_.start();
        });
    }
    return 0;
}

void CMainFrame::createMdiArea()
{
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setViewMode(QMdiArea::TabbedView);
    mdiArea_->setTabShape(QTabWidget::Rounded);
    mdiArea_->setTabsClosable(true);
    mdiArea_->setTabsMovable(true);
    mdiArea_->setDocumentMode(true);
    // Every drawing window is maximised when added and stays so: the area
    // would otherwise restore the window left to its small normal size, and
    // its views would make their framebuffers anew at that size and again
    // when shown (a close shows the window left).
    mdiArea_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    setCentralWidget(mdiArea_);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &CMainFrame::onSubWindowActivated);
}

void CMainFrame::createShortcuts()
{
    newAction_ = new QAction(tr("&New"), this);
    newAction_->setShortcut(QKeySequence::New);
    connect(newAction_, &QAction::triggered, this, &CMainFrame::onFileNew);
    openAction_ = new QAction(tr("&Open"), this);
    openAction_->setShortcut(QKeySequence::Open);
    connect(openAction_, &QAction::triggered, this, &CMainFrame::onFileOpen);
    saveAction_ = new QAction(tr("&Save"), this);
    saveAction_->setShortcut(QKeySequence::Save);
    connect(saveAction_, &QAction::triggered, this, &CMainFrame::onFileSave);
    for (QAction* action : {newAction_, openAction_, saveAction_}) {
        action->setShortcutContext(Qt::WindowShortcut);
        // An action's shortcut works only once the action belongs to a widget; no menu holds
        // these, so the window itself takes them.
        addAction(action);
    }
    installPrintActions(*this);
    installOutputJobDialogs(this);
    installEditShortcuts();
}

void CMainFrame::installEditShortcuts()
{
    // Each key is spelled out: a desktop's own bindings may have none for
    // Save As, and Redo answers Ctrl+Y as well as Ctrl+Shift+Z.
    const std::pair<QList<QKeySequence>, int> keys[] = {
        {{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, RibbonIds::FileSaveAs},
        {{QKeySequence(Qt::CTRL | Qt::Key_Z)}, RibbonIds::EditUndo},
        {{QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}, RibbonIds::EditRedo},
        {{QKeySequence(Qt::CTRL | Qt::Key_X)}, RibbonIds::EditCut},
        {{QKeySequence(Qt::CTRL | Qt::Key_C)}, RibbonIds::EditCopy},
        {{QKeySequence(Qt::CTRL | Qt::Key_V)}, RibbonIds::EditPaste},
    };
    for (const auto& [key, id] : keys) {
        auto* action = new QAction(this);
        action->setShortcuts(key);
        action->setShortcutContext(Qt::WindowShortcut);
        // The init capture gives the lambda its own copy of the number: before C++20 a structured
        // binding cannot be captured directly, and a reference would outlive the local table.
        connect(action, &QAction::triggered, this, [this, id = id] { onEditShortcut(id); });
        addAction(action);
    }
}

// Decides whether an editing key belongs to a text field, to the running command or to the
// drawing; only the last case reaches OnCommand. Example: Ctrl+Z in the command line while a
// command runs is no clipboard key, so the text field test lets it through, Esc ends the command,
// and undo follows if it is enabled.
void CMainFrame::onEditShortcut(int id)
{
    // Save As is no editing key: it answers wherever the keyboard is.
    if (id == RibbonIds::FileSaveAs) {
        OnCommand(id);
        return;
    }
    // A text field keeps its own editing keys. The command line's text is
    // its model's, which has no undo of its own: there only the clipboard
    // keys stay with the text. The view's own boxes are the view's.
    QWidget* focus = QApplication::focusWidget();
    const bool clipboard = id == RibbonIds::EditCut || id == RibbonIds::EditCopy || id == RibbonIds::EditPaste;
    const bool commandLine = commandDialog && (focus == commandDialog->inputLine() || focus == commandDialog->history());
    // qobject_cast gives null for a null pointer, so with no widget focused this is false and the
    // key goes on to the drawing.
    const bool textField = qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) ||
                           qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus);
    // A field in a palette stops all of these keys here, undo included; the command line stops
    // only cut, copy and paste; a box inside a drawing view stops none.
    if (textField && !insideDrawingView(focus) && (clipboard || !commandLine))
        return;
    CChildFrame* child = activeMdiChild();
    CMyView* view = child ? child->activeView : nullptr;
    // Either id being non-zero means a command is running, so both are tested here and again after
    // each Esc.
    const bool commandRuns = view && (view->commandId != 0 || view->extensionCommandId != 0);
    if (commandRuns && id == RibbonIds::EditPaste) {
        // A running command takes text: the clipboard's text is typed.
        if (commandDialog) {
            // Attached first, so that the text reaches the view whose command is running and not
            // one the model served before.
            attachCommandLine(view);
            for (QChar c : QGuiApplication::clipboard()->text())
                commandDialog->model().appendChar(c.unicode(), false);
        }
        return;
    }
    if (commandRuns && commandDialog) {
        // The shortcut's command word is never input to the running
        // command: that command ends first, as Esc ends it.
        attachCommandLine(view);
        // One Esc may not be enough to end a command, so up to three are sent, stopping as soon as
        // both ids are 0. The limit keeps a command that stays active from holding the loop for
        // ever; the shortcut is then dropped.
        for (int tries = 0; tries < 3 && (view->commandId != 0 || view->extensionCommandId != 0); ++tries)
            commandDialog->model().onKeyDown(keys::Esc);
        if (view->commandId != 0 || view->extensionCommandId != 0)
            return;
    }
    // Tested only after the running command has ended, so the answer takes account of what that
    // command left behind.
    if ((id == RibbonIds::EditUndo || id == RibbonIds::EditRedo) && !commandEnabled(id))
        return;
    OnCommand(id);
}

void CMainFrame::createDockingPanes()
{
    const PropertiesPaletteParts palette = createPropertiesPalette(*this);
    propertiesPalette = palette.widget;
    selectionPalette = palette.palette;
    propertiesPane = new CCustomPane(QStringLiteral("Properties"), PropertiesPaneId, this);
    // QMainWindow's saveState and restoreState know a dock by its object name, so the names of the
    // three panes must differ and stay the same.
    propertiesPane->setObjectName(QStringLiteral("propertiesPane"));
    propertiesPane->create(propertiesPalette, PropertiesTemplate, QRect(0, 0, 200, 400));

    blockExplorer = new CBlockExplorerDlg(offscreenBlockRenderers(), &explorerCommandLine_);
    blockExplorerPane = new CCustomPane(QStringLiteral("Block Explorer"), BlockExplorerPaneId, this);
    blockExplorerPane->setObjectName(QStringLiteral("blockExplorerPane"));
    blockExplorerPane->create(blockExplorer, BlockExplorerTemplate, QRect(0, 0, 200, 200));

    commandDialog = new CommandWindowShell;
    commandPane = new CCustomPane(QStringLiteral("Command Window"), CommandPaneId, this);
    commandPane->setObjectName(QStringLiteral("commandPane"));
    commandPane->create(commandDialog, CommandTemplate, QRect(0, 0, 200, 100));
    // The command window can switch drawing aids as well; the status bar buttons follow through
    // this signal.
    connect(commandDialog, &CommandWindowShell::drawingAidsToggled, this, &CMainFrame::showToggleStates);

    propertiesPaneVisible = true;
    commandPaneVisible = true;
    blockExplorerPaneVisible = true;
    for (CCustomPane* pane : {propertiesPane, blockExplorerPane, commandPane})
        connect(pane, &CCustomPane::closedByUser, this, &CMainFrame::onPaneClosed);
    setDockingWindowIcons(true);
}

// Draws an icon for the Properties pane alone. The null test allows a call before the panes are
// made.
void CMainFrame::setDockingWindowIcons(bool hiColour)
{
    if (propertiesPane)
        propertiesPane->setWindowIcon(propertiesIcon(hiColour));
}

void CMainFrame::createStatusBar()
{
    if (statusBar)
        statusBar->createElements();
}

void CMainFrame::readDrawingAidSettings()
{
    dynInputOn = readRegistryToggle("dynInput");
    lineWeightOn = readRegistryToggle("dispLineWeight");
    gridOn = readRegistryToggle("dispGridLines");
}

// Copies the flags to the buttons and never the other way, so code that changes a flag has to call
// this or the bar keeps showing the old state. Each snap item tests its own bit of snapModes, so
// several can be ticked at once.
void CMainFrame::showToggleStates()
{
    if (!statusBar || !statusBar->hasElements())
        return;
    statusBar->setToggleChecked(TarvexStatusBar::OsnapId, osnapOn);
    statusBar->setToggleChecked(TarvexStatusBar::OtrackId, otrackOn);
    statusBar->setToggleChecked(TarvexStatusBar::DynId, dynInputOn);
    statusBar->setToggleChecked(TarvexStatusBar::LwtId, lineWeightOn);
    statusBar->setToggleChecked(TarvexStatusBar::GridId, gridOn);
    statusBar->setSnapItemChecked(TarvexStatusBar::SnapEndPointId, snapModes & SnapEndPoint);
    statusBar->setSnapItemChecked(TarvexStatusBar::SnapNearestId, snapModes & SnapNearest);
    statusBar->setSnapItemChecked(TarvexStatusBar::SnapIntersectionId, snapModes & SnapIntersection);
    statusBar->setSnapItemChecked(TarvexStatusBar::SnapPerpendicularId, snapModes & SnapPerpendicular);
}

void CMainFrame::setCoordText(const QString& text)
{
    if (!statusBarReady || !statusBar)
        return;
    // The coordinates go to element 0 and the space name to element 3; both numbers must agree
    // with the elements TarvexStatusBar creates.
    statusBar->setElementText(0, text);
}

void CMainFrame::setSpaceText(bool paper)
{
    if (!statusBarReady || !statusBar)
        return;
    statusBar->setElementText(3, paper ? QStringLiteral("PAPER") : QStringLiteral("MODEL"));
}

void CMainFrame::showProgress(const QString& text)
{
    if (!statusBarReady || !statusBar || !statusBar->progressBar())
        return;
    statusBar->setExtendedText(text);
    // Showing the bar leaves its value alone: it stands where it last stood until setProgressPos
    // is called.
    statusBar->progressBar()->show();
}

void CMainFrame::setProgressPos(int position)
{
    if (!statusBarReady || !statusBar || !statusBar->progressBar())
        return;
    // The bar would ignore a value outside its range instead of clamping it.
    statusBar->progressBar()->setValue(std::clamp(position, 0, 100));
}

void CMainFrame::hideProgress()
{
    if (!statusBarReady || !statusBar || !statusBar->progressBar())
        return;
    statusBar->setExtendedText(QString());
    statusBar->progressBar()->hide();
}

// Makes the four overlay textures anew and publishes their names in AppState. It needs a current
// OpenGL context; without one it returns and the earlier names stay. On a dark background the
// pictures are inverted, so black lines on white become white lines on black.
void CMainFrame::loadOverlayTextures(bool darkBackground)
{
    if (!glContextCurrent())
        return;
    // Frees the textures of an earlier call, so that repeated calls do not pile them up. OpenGL
    // ignores names that are 0.
    glDeleteTextures(4, overlayTextures.data());
    glGenTextures(4, overlayTextures.data());
    // The order fixes the indices used below: 2 is the crosshair in the wrap test, and AppState
    // takes 0 to 3 by number.
    const QImage images[4] = {panHandImage(), pickBoxImage(), crosshairImage(), zoomImage()};
    for (int i = 0; i < 4; ++i) {
        const QImage& image = images[i];
        const std::vector<unsigned char> pixels = bottomUpBgr(image, darkBackground);
        glBindTexture(GL_TEXTURE_2D, overlayTextures[static_cast<size_t>(i)]);
        // The rows come without padding, while OpenGL by default expects each to start on a
        // multiple of four bytes. Rows of 48 or 96 bytes would fit that anyway, but a picture 15
        // pixels wide, with rows of 45 bytes, would come out skewed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The default minifying filter reads mipmaps. None are made here, so without this line the
        // texture would be incomplete and would not be applied.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // Repeating is OpenGL's default, so only the other three pictures need a wrap mode;
        // clamping keeps their opposite edges from showing at the border.
        if (i != 2) { // the crosshair pixel repeats over both bars
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        // The 3 is the old way of asking for three colour components. OpenGL copies the bytes
        // during the call, so pixels may go at the end of this turn.
        glTexImage2D(GL_TEXTURE_2D, 0, 3, image.width(), image.height(), 0, GL_BGR_EXT, GL_UNSIGNED_BYTE,
                     pixels.data());
    }
    AppState& state = appState();
    state.panCursorTexture = overlayTextures[0];
    state.pickBoxTexture = overlayTextures[1];
    state.crosshairTexture = overlayTextures[2];
    state.zoomCursorTexture = overlayTextures[3];
}

void CMainFrame::showPropertiesPane()
{
    if (!propertiesPane)
        return;
    propertiesPane->show();
    // Brings the pane to the front when it is tabbed behind another one; activateWindow then
    // matters when it floats as a window of its own.
    propertiesPane->raise();
    propertiesPane->activateWindow();
}

// Uses currentSubWindow because, unlike activeSubWindow, it still answers while another
// application is active. The result is null with no drawing open, so callers have to test it.
CChildFrame* CMainFrame::activeMdiChild() const
{
    return mdiArea_ ? qobject_cast<CChildFrame*>(mdiArea_->currentSubWindow()) : nullptr;
}

void CMainFrame::addChildFrame(CChildFrame* frame)
{
    if (!frame || !mdiArea_)
        return;
    // The area becomes the frame's parent and so deletes it with itself unless it is closed
    // earlier.
    mdiArea_->addSubWindow(frame);
    // Tabbed windows fill the area; one added while the main window is
    // still hidden would otherwise keep its small normal size.
    frame->setWindowState(frame->windowState() | Qt::WindowMaximized);
    // A closed frame must not stay addressed by commands and modules.
    connect(frame, &QObject::destroyed, this, [this](QObject* gone) {
        // When destroyed arrives, only the QObject part of the frame is left, so a cast to
        // CChildFrame would fail; the addresses are compared and nothing is read through them.
        if (static_cast<QObject*>(activeChildFrame) == gone) {
            activeChildFrame = nullptr;
            currentView = nullptr;
        }
        updateFrameTitle();
    });
    if (CTarvexDoc* document = frame->document()) {
        connect(document, &CTarvexDoc::titleChanged, this, &CMainFrame::updateFrameTitle);
        connect(document, &CTarvexDoc::modifiedChanged, this, &CMainFrame::updateFrameTitle);
        // A drawing read or saved under a name: its layers fill the combo
        // and its file joins the recent documents.
        connect(document, &CTarvexDoc::titleChanged, this, [this, frame, document] {
            // An empty path means the drawing has no file yet, so there is nothing to list.
            if (!document->pathName().isEmpty())
                addRecentDocument(document->pathName());
            // A drawing in a background tab can change its title too; only the one in front may
            // rebind the frame and refill the combo.
            if (frame == activeMdiChild()) {
                bindToChildFrame(frame);
                fillLayerCombo(frame);
            }
        });
    }
}

// Shows the document's title, a star if it is modified, and the program's title: a changed "plan"
// gives "plan* - " followed by FrameTitle. With no document, or one without a title, the program's
// title stands alone.
void CMainFrame::updateFrameTitle()
{
    const QString title = QString::fromLatin1(FrameTitle);
    CChildFrame* child = activeMdiChild();
    CTarvexDoc* document = child ? child->document() : nullptr;
    const bool modified = document && document->isModified();
    if (document && !document->title().isEmpty())
        setWindowTitle(document->title() + (modified ? QStringLiteral("*") : QString()) + QStringLiteral(" - ") +
                       title);
    else
        setWindowTitle(title);
}

// Qt sends null when no window is active any more; the cast then gives null and only the title is
// refreshed.
void CMainFrame::onSubWindowActivated(QMdiSubWindow* window)
{
    // Deactivation keeps the records of the last active frame and view.
    if (auto* child = qobject_cast<CChildFrame*>(window)) {
        activeChildFrame = child;
        currentView = child->activeView;
        bindToChildFrame(child);
        fillLayerCombo(child);
    }
    updateFrameTitle();
}

// A null view is ignored, which leaves the command line attached to the view it had.
void CMainFrame::attachCommandLine(CMyView* view)
{
    if (view && commandDialog)
        commandDialog->model().attach(view);
}

void CMainFrame::idleRegeneration()
{
    AppState& state = appState();
    if (!state.regenPending)
        return;
    CChildFrame* child = activeMdiChild();
    CMyView* view = child ? child->activeView : nullptr;
    // A view in the middle of a command is not asked to regenerate.
    if (view && view->commandId == 0)
        view->requestRegen();
    // Cleared whether or not a view was asked: if it stayed set, the aboutToBlock handler would
    // start the timer again before every sleep and the loop would never rest.
    state.regenPending = false;
}

void CMainFrame::openDroppedFiles(const QStringList& paths)
{
    CTarvexApp* app = CTarvexApp::instance();
    if (!app)
        return;
    // During a drop another program, such as a file manager, usually has the keyboard, so the
    // window is brought forward before the files open.
    activateWindow();
    for (const QString& path : paths)
        app->OpenDocumentFile(path);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasUrls())
        return;
    const QList<QUrl> urls = data->urls();
    // One local file among the URLs is enough, since dropEvent sorts out the others. Without the
    // acceptance here Qt would deliver no drop.
    if (std::any_of(urls.cbegin(), urls.cend(), isDrawingFile))
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasUrls())
        return;
    QStringList paths;
    for (const QUrl& url : data->urls())
        if (isDrawingFile(url))
            paths << url.toLocalFile();
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    openDroppedFiles(paths);
}

void CMainFrame::onFileNew()
{
    if (CTarvexApp* app = CTarvexApp::instance())
        app->OnFileNew();
}

void CMainFrame::onFileOpen()
{
    if (CTarvexApp* app = CTarvexApp::instance())
        app->OnFileOpen();
}

void CMainFrame::onFileSaveAs()
{
    CChildFrame* child = activeMdiChild();
    // Works on the drawing window in front; with none open the pointer is null and nothing
    // happens. onFileSave follows the same rule.
    if (CTarvexDoc* document = child ? child->document() : nullptr)
        document->doFileSaveAs();
}

void CMainFrame::onFileSave()
{
    CChildFrame* child = activeMdiChild();
    if (CTarvexDoc* document = child ? child->document() : nullptr)
        document->doFileSave();
}
